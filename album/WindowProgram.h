#pragma once

// True when there is a display to show the window on (Qt aborts without one).
bool HasDisplay();

// Whether a run with these arguments opens the window: none at all, or a project file
// alone, with a display.
bool WantsWindow(int argc, char** argv);

// Runs the window program, pictavo-window, with the same arguments: beside this
// program in the build tree, in ../libexec/pictavo/ installed. Returns only when it could
// not be started, with the reason on stderr and exit status 127.
int RunWindowProgram(int argc, char** argv);
