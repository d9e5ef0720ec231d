#include "album/WindowProgram.h"
#include "album/cli/CommandLine.h"

// Without arguments, or with a project file alone, Pictavo opens its window, or without a
// display says how to use the command line; with arguments it makes an album from the
// command line.
int main(int argc, char** argv) { return WantsWindow(argc, argv) ? RunWindowProgram(argc, argv) : RunCommandLine(argc, argv); }
