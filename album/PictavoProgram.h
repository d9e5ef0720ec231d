#pragma once

#include <string>
#include <vector>

// Runs one of Pictavo's own programs in place of this process, with `argv` as given
// (argv[0] stays the name Pictavo was called by, which the desktop knows it by): beside
// this program in the build tree, in ../libexec/pictavo/ installed.
// What a command needs only now and then (the window toolkit, the Preview's HTTP server)
// lives in such a program, so that making an album never loads it. Returns only when
// the program could not be started, with the reason on stderr and exit status 127.
int RunPictavoProgram(const char* name, const std::vector<std::string>& argv);
