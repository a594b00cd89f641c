// DnaWelto: assembles capillary reads into a contig beside their chromatograms.
#include "apps/dnawelto/ui/WeltoMain.h"

int main(int argc, char** argv) { return dnawelto::RunMainProgram(argc, argv); }
