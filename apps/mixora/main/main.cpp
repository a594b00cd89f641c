// Mixora: designs polynucleotide probe mixes.
#include "apps/mixora/ui/MixoraApp.h"

int main(int argc, char** argv) { return mixora::RunMixora(argc, argv); }
