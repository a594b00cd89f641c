// Tallyon: a see-through counting grid over the screen.
#include "apps/tallyon/ui/TallyonApp.h"

int main(int argc, char** argv) { return tallyon::RunTallyon(argc, argv); }
