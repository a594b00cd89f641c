// Kelvane: downloads and unpacks NCBI BLAST databases.
#include "apps/blasttools/ui/KelvaneApp.h"

int main(int argc, char** argv) { return blasttools::RunKelvane(argc, argv); }
