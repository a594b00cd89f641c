// Dravin ("Database builder"): builds BLAST databases with makeblastdb.
#include "apps/blasttools/ui/DravinApp.h"

int main(int argc, char** argv) { return blasttools::RunDravin(argc, argv); }
