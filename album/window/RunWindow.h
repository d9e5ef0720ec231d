#pragma once

// True when there is a display to show the window on (Qt aborts without one).
bool HasDisplay();

// Shows the album maker's window until it is closed; the program's exit status.
int RunWindow(int& argc, char** argv);
