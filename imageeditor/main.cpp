/*
 * Passes the command line on; RunPaintProgram's result is the exit status.
 */
#include "imageeditor/app/paint_application.h"

int main(int argc, char** argv) { return tav::paint::RunPaintProgram(argc, argv); }
