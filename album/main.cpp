#include "album/cli/CommandLine.h"

// With arguments Pictavo makes an album from the command line.
int main(int argc, char** argv) { return RunCommandLine(argc, argv); }
