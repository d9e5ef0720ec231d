#include "album/window/RunWindow.h"

// Pictavo's window, started by pictavo with its arguments when a window is wanted.
int main(int argc, char** argv) { return RunWindow(argc, argv); }
