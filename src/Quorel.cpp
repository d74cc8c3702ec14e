// Quorel: GNSS baseline estimation from single-differenced code and phase.
int main() { return 0; }
