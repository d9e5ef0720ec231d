#pragma once

// Shows the album maker's window until it is closed, with the project file of the
// arguments open; the program's exit status.
int RunWindow(int& argc, char** argv);
