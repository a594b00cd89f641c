// Tarifex: price quotes for the main program.
#include "apps/tarifex/ui/TarifexApp.h"

int main(int argc, char** argv) { return tarifex::RunTarifex(argc, argv); }
