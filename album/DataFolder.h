#pragma once

#include <string>

// The program's data folder, with a trailing '/': the executable's own folder when
// it holds image/ (the build tree), else <executable folder>/../share/pictavo/.
std::string ProgramDataFolder();
std::string ImageFolder();
std::string OutputFolder();
std::string HelpPage();
// The player that album pages load, copied beside each album.
std::string PlayerFolder();
