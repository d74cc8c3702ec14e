// A-priori receiver positions.
#pragma once

class QuorelC;

// Reports the receivers and fixes the a-priori positions of base and rover.
void GetReceiverProperties(QuorelC& qc);
