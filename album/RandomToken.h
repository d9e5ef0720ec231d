#pragma once

#include <string>

// 32 hexadecimal digits from the kernel's random generator, that other users of the
// machine cannot guess.
std::string RandomToken();
