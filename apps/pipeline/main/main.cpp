// TorvaneFlowrigline: chains NCBI E-utilities, BLAST+ and PHAST tasks over one results table.
#include "apps/pipeline/ui/TorvaneApp.h"

int main(int argc, char** argv) { return pipeline::RunTorvane(argc, argv); }
