// Dereplicator: clusters nucleotide sequences with CD-HIT and shows the cluster statistics.
#include "apps/dereplicator/ui/DereplicatorApp.h"

int main(int argc, char** argv) { return dereplicator::RunDereplicator(argc, argv); }
