#pragma once

// Shows the album maker's window until it is closed; the program's exit status.
int RunWindow(int& argc, char** argv);
