#pragma once

#include <string>

// The page beside an album: ALBUM.html next to ALBUM.swf shows the album in the
// bundled player, which is copied next to it as pictavo-player/. The folder that
// holds the three can be copied to any static web host as it is.

// The player's folder beside an album.
inline constexpr const char* kPlayerFolderName = "pictavo-player";

// A file name as a relative address: every byte but the unreserved ones escaped, so
// that spaces, '#', '?', '%' and any non-ASCII byte reach the server as they are.
std::string EscapeAddress(const std::string& name);

// ALBUM.html beside ALBUM.swf (the album's name without its last extension).
std::string AlbumPagePath(const std::string& albumPath);

// The page's text: the album centred at its stage size with a button that doubles it,
// the album's name as its title, the movie and the player by relative addresses.
std::string AlbumPageText(const std::string& albumPath);

// Copies the player's files from `playerFolder` (the program's data folder's player/)
// into pictavo-player/ beside the album, then writes the page. The folder is swapped
// in whole and the page is replaced whole, so a failure leaves what was there before.
// On failure returns false with the reason, naming the file, in `error`.
bool WriteAlbumPage(const std::string& albumPath, const std::string& playerFolder, std::string& error);
