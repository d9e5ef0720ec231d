#include "album/cli/CommandLine.h"
#include "album/window/RunWindow.h"

int main(int argc, char** argv) { return argc < 2 ? RunWindow(argc, argv) : RunCommandLine(argc, argv); }
