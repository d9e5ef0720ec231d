#pragma once

// True when there is a display to show the window on (Qt aborts without one).
bool HasDisplay();

// True for no arguments, or a project file (*.pictavo) alone.
bool IsWindowArguments(int argc, char** argv);

// Shows the album maker's window until it is closed, with the project file of the
// arguments open; the program's exit status.
int RunWindow(int& argc, char** argv);
