#include "album/DataFolder.h"

std::string ProgramDataFolder() { return "./"; }
std::string ImageFolder() { return ProgramDataFolder() + "image/"; }
std::string OutputFolder() { return ProgramDataFolder() + "output/"; }
std::string HelpPage() { return ProgramDataFolder() + "help.html"; }
