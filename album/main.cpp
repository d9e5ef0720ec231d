#include "album/cli/CommandLine.h"
#include "album/window/RunWindow.h"

// Without arguments, or with a project file alone, Pictavo opens its window, or without a
// display says how to use the command line; with arguments it makes an album from the
// command line.
int main(int argc, char** argv) { return IsWindowArguments(argc, argv) && HasDisplay() ? RunWindow(argc, argv) : RunCommandLine(argc, argv); }
