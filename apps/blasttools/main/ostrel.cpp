// Ostrel: installs the newest NCBI BLAST+ programs for the user.
#include "apps/blasttools/ui/OstrelApp.h"

int main(int argc, char** argv) { return blasttools::RunOstrel(argc, argv); }
