#pragma once

#include <string>

// The current date and time in the general format of the user's locale (the C
// library's %x %X under LC_TIME of the environment): what a page without a title shows.
std::string CurrentDateTime();
