// Setting and reading the inputs of the run.
#pragma once

class QuorelC;

// Hands every selected file name to its reader.
void SetFiles(QuorelC& qc);

// Makes every selected reader read its file and drops the satellite systems
// without data.
void ReadFiles(QuorelC& qc);
