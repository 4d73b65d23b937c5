#include "frame/program_main.h"

int main(int argc, char** argv) { return tav::RunProgram(argc, argv); }
