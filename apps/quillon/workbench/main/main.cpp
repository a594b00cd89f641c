// Quillon: the NGS read workbench.
#include "apps/quillon/workbench/QuillonApp.h"

int main(int argc, char** argv) { return quillon::RunQuillon(argc, argv); }
