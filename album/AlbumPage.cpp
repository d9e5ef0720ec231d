/*
 * Writes an HTML page beside an album movie that plays it in a player copied next to it.
 * WriteAlbumPage refuses a page path equal to the album's, has CopyPlayer fill a fresh hidden
 * folder with the player's regular files, has SwapInPlayer put that folder under the player
 * folder's name, and only then replaces the page through platform::ReplaceFile. Each helper
 * removes its copy when it fails and leaves the reason in `error`, so the old player and page stay
 * as they were. AlbumPageText builds the page from the album's escaped name and escaped file
 * address.
 */
#include "album/AlbumPage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "album/RandomToken.h"
#include "platform/system/ReplaceFile.h"

namespace {

namespace fs = std::filesystem;

// The file the page loads; a player folder without it is no player.
constexpr const char* kPlayerScript = "ruffle.js";

// Called right after the failing call, before another call can change errno.
std::string Reason(int error) { return std::strerror(error); }

// Escapes the characters that matter in element text and double-quoted attributes, where the title
// ends up; "A&B" becomes "A&amp;B".
std::string EscapeHtml(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      case '"': escaped += "&quot;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

// A bare name such as "album.swf" has an empty parent, so the current folder "." stands in for it.
fs::path FolderOf(const std::string& albumPath) {
  const fs::path folder = fs::path(albumPath).parent_path();
  return folder.empty() ? fs::path(".") : folder;
}

// Copies the player's regular files into a fresh hidden folder beside the album; its
// path, or "" with the reason in `error`.
fs::path CopyPlayer(const fs::path& from, const fs::path& albumFolder, std::string& error) {
  std::error_code code;
  // Checked before any folder is made, so a missing player leaves nothing behind.
  if (!fs::is_regular_file(from / kPlayerScript, code)) {
    error = "The player cannot be found: '" + (from / kPlayerScript).string() +
            "' is missing (Pictavo's installation is incomplete).";
    return {};
  }
  // Made with the user's umask, as the folder the web host is to read.
  fs::path copy;
  int made = 0;
  // A clash of names (EEXIST) draws a new token; any other mkdir failure ends the loop with errno
  // still set for the message. The 0777 mode is narrowed by the umask.
  do {
    copy = albumFolder / (".pictavo-player-" + RandomToken());
    made = mkdir(copy.c_str(), 0777);
  } while (made != 0 && errno == EEXIST);
  if (made != 0) {
    error = "Cannot make a folder in '" + albumFolder.string() + "' for the player: " + Reason(errno);
    return {};
  }
  // Removes the half-filled copy and returns an empty path, which the caller reads as failure.
  const auto fail = [&](const std::string& reason) {
    error = reason;
    fs::remove_all(copy, code);
    return fs::path();
  };
  fs::directory_iterator entries(from, code);
  if (code) return fail("Cannot read the player's folder '" + from.string() + "': " + code.message());
  for (const fs::directory_entry& entry : entries) {
    // Subfolders and other entries that are not regular files are skipped, so the copy is flat.
    if (!entry.is_regular_file(code)) continue;
    const fs::path target = copy / entry.path().filename();
    // The folder is fresh, so no target exists yet.
    if (!fs::copy_file(entry.path(), target, code))
      return fail("Cannot copy the player's file '" + entry.path().string() + "' to '" + target.string() +
                  "': " + code.message());
  }
  return copy;
}

// Puts the copy in the place of pictavo-player/, whose earlier version is removed.
bool SwapInPlayer(const fs::path& copy, const fs::path& player, std::string& error) {
  std::error_code code;
  // symlink_status looks at the name itself: a symbolic link, even one to a folder, is not a
  // directory here and counts as in the way.
  const fs::file_status status = fs::symlink_status(player, code);
  const auto fail = [&](const std::string& reason) {
    error = reason;
    fs::remove_all(copy, code);
    return false;
  };
  if (fs::exists(status) && !fs::is_directory(status))
    return fail("Cannot put the player in '" + player.string() + "': a file of that name is in the way.");
  // No player yet: a plain rename moves the copy into place.
  if (!fs::exists(status)) {
    if (rename(copy.c_str(), player.c_str()) != 0)
      return fail("Cannot put the player in '" + player.string() + "': " + Reason(errno));
    return true;
  }
  // Exchanged, the folder never stands half old and half new.
  if (renameat2(AT_FDCWD, copy.c_str(), AT_FDCWD, player.c_str(), RENAME_EXCHANGE) != 0)
    return fail("Cannot replace the player in '" + player.string() + "': " + Reason(errno));
  // A leftover old folder does not affect the page, so a failed removal still counts as success.
  fs::remove_all(copy, code);
  return true;
}

}  // namespace

// Each byte outside letters, digits and "-._~" becomes '%' and two hex digits, high nibble first:
// a space gives "%20", the byte 0xC3 gives "%C3". Reading bytes as unsigned keeps c >> 4 within
// 0..15.
std::string EscapeAddress(const std::string& name) {
  static const char digits[] = "0123456789ABCDEF";
  std::string address;
  for (const unsigned char c : name) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      address += static_cast<char>(c);
    } else {
      address += '%';
      address += digits[c >> 4];
      address += digits[c & 15];
    }
  }
  return address;
}

// Only the last extension changes: "a.b.swf" gives "a.b.html", "photos" gives "photos.html", and
// "x.html" stays the same, which WriteAlbumPage refuses.
std::string AlbumPagePath(const std::string& albumPath) {
  fs::path page(albumPath);
  page.replace_extension(".html");
  return page.string();
}

// The title is the name without its extension; the movie is the full file name, percent-escaped so
// it fits both the script's string and a relative address. publicPath ends in '/', so the player
// loads its other files from its folder.
std::string AlbumPageText(const std::string& albumPath) {
  const fs::path album(albumPath);
  const std::string title = EscapeHtml(album.stem().string());
  const std::string movie = EscapeAddress(album.filename().string());
  const std::string player = kPlayerFolderName;
  return "<!doctype html>\n"
         "<html lang=\"en\">\n"
         "<head>\n"
         "<meta charset=\"utf-8\">\n"
         "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
         "<meta name=\"generator\" content=\"Pictavo\">\n"
         "<title>" + title + "</title>\n"
         "<style>\n"
         "  html, body { margin: 0; height: 100%; background: #303030; color: #f0f0f0; font: 14px sans-serif; }\n"
         "  body { display: flex; flex-direction: column; align-items: center; justify-content: center; gap: 12px; }\n"
         "  #album { width: 300px; height: 200px; background: #fff; }\n"
         "  #album.large { width: 600px; height: 400px; }\n"
         "  #album ruffle-player { display: block; width: 100%; height: 100%; }\n"
         "  button { font: inherit; padding: 2px 12px; }\n"
         "</style>\n"
         "<script>\n"
         "  window.RufflePlayer = { config: {\n"
         "    publicPath: \"" + player + "/\", polyfills: false, autoplay: \"on\", unmuteOverlay: \"hidden\",\n"
         "    splashScreen: false, contextMenu: \"off\", letterbox: \"on\", warnOnUnsupportedContent: false,\n"
         "  } };\n"
         "</script>\n"
         "<script src=\"" + player + "/" + kPlayerScript + "\"></script>\n"
         "</head>\n"
         "<body>\n"
         "<div id=\"album\"></div>\n"
         "<button id=\"size\" type=\"button\" title=\"Show the album twice as large\">2&times;</button>\n"
         "<noscript>This album plays in a browser with JavaScript turned on.</noscript>\n"
         "<script>\n"
         "  const album = document.getElementById(\"album\");\n"
         "  const player = window.RufflePlayer.newest().createPlayer();\n"
         "  album.appendChild(player);\n"
         // The player would take a bare relative address from its own folder.
         "  player.ruffle().load(new URL(\"" + movie + "\", document.baseURI).href);\n"
         "  const size = document.getElementById(\"size\");\n"
         "  size.addEventListener(\"click\", () => {\n"
         "    const large = album.classList.toggle(\"large\");\n"
         "    size.innerHTML = large ? \"1&times;\" : \"2&times;\";\n"
         "    size.title = large ? \"Show the album at its own size\" : \"Show the album twice as large\";\n"
         "  });\n"
         "</script>\n"
         "</body>\n"
         "</html>\n";
}

bool WriteAlbumPage(const std::string& albumPath, const std::string& playerFolder, std::string& error) {
  const std::string page = AlbumPagePath(albumPath);
  if (page == albumPath) {
    error = "Cannot write a page beside the album '" + albumPath + "': the page would replace it.";
    return false;
  }
  const fs::path folder = FolderOf(albumPath);
  // The old player stays in use until the whole new copy exists.
  const fs::path copy = CopyPlayer(playerFolder, folder, error);
  // The page is written only once the player is in place.
  if (copy.empty() || !SwapInPlayer(copy, folder / kPlayerFolderName, error)) return false;
  const std::string text = AlbumPageText(albumPath);
  std::string reason;
  // ReplaceFile is given the expected size and a writer that returns 0 or the errno of its
  // failure.
  const bool written = platform::ReplaceFile(page, text.size(), [&text](int fd) {
    for (size_t done = 0; done < text.size();) {
      // A short write resumes at `done`; an interrupted one (EINTR) is retried.
      const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
      if (n < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += static_cast<size_t>(n);
    }
    return 0;
  }, reason);
  if (!written) error = "The album's page could not be written: " + reason;
  return written;
}
