#pragma once

// True when there is a display to show the window on (Qt aborts without one).
bool HasDisplay();

// Whether a run with these arguments opens the window: none at all, or a project file
// alone, with a display.
bool WantsWindow(int argc, char** argv);

// Runs the window program, pictavo-window, with the same arguments (see
// RunPictavoProgram): the command line never loads the window toolkit.
int RunWindowProgram(int argc, char** argv);
