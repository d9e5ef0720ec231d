#pragma once

#include <string>

// pictavo --preview ALBUM.swf: serves the album's page on 127.0.0.1, prints its
// address, opens it in the default browser and serves until SIGINT or SIGTERM.
// Returns the exit status.
int RunPreview(const std::string& albumPath);
