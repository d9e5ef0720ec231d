/*
 * Parses the command line into an AlbumModel and its options, then hands it to AlbumMaker and
 * writes the page beside the album. Arguments are read left to right: --help, --version,
 * --list-styles and --preview finish the run at once, while the others set flags or gather inputs
 * and titles. Inputs are checked and expanded only after the whole loop, so -o and the pictures
 * may come in any order. Titles and the one button style are applied to the pages last. A failure
 * before AlbumMaker runs writes nothing.
 */
#include "album/cli/CommandLine.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "album/AlbumMaker.h"
#include "album/AlbumPage.h"
#include "album/ButtonStyles.h"
#include "album/DataFolder.h"
#include "album/DateTimeText.h"
#include "album/PictavoProgram.h"
#include "album/PictureFiles.h"

namespace {

constexpr const char* kUsage =
    "usage: pictavo [--no-autoplay] [--small] [--fit] [--strict] [--no-page] [--style NAME] [--title TEXT]... -o ALBUM.swf PICTURE-OR-FOLDER...\n"
    "       pictavo --preview ALBUM.swf\n"
    "       pictavo --list-styles | --help | --version\n";

constexpr const char* kHelp =
    "Makes a photo album (a 300 x 200 SWF movie, one JPEG picture a frame) without a window.\n"
    "\n"
    "  -o ALBUM.swf       the album to write\n"
    "  PICTURE-OR-FOLDER  JPEG pictures, or folders whose *.jpg and *.jpeg files (any case;\n"
    "                     subfolders too, by name) are taken\n"
    "  --title TEXT       the title of the next picture (the first --title goes to the first picture);\n"
    "                     pictures without one show the date and time\n"
    "  --style NAME       the arrow buttons (default: the first style; none: no buttons)\n"
    "  --no-autoplay      stand on the first picture until a button is used\n"
    "  --small            store each picture larger than 600 x 400 pixels re-encoded at a reduced scale\n"
    "                     (still at least 600 x 400), so that an album of camera pictures is much smaller\n"
    "  --fit              keep each picture's proportions: scaled to fit inside the stage, centred on\n"
    "                     white (without it each picture is stretched to 300 x 200)\n"
    "  --strict           fail, writing nothing, when a folder's scan leaves anything out (a folder that\n"
    "                     cannot be read, a broken link, a file that is no regular file); without it each\n"
    "                     is named on stderr and the album is made of the rest\n"
    "  --no-page          write the album alone: without it the page ALBUM.html, which plays the album\n"
    "                     in a browser, and the player it loads (the folder pictavo-player) are written\n"
    "                     beside the album; the album's folder can be copied to a web site as it is\n"
    "  --preview ALBUM.swf  serve the album's page to this machine's browsers (on 127.0.0.1), print its\n"
    "                     address and open it in the default browser, until Ctrl+C\n"
    "  --list-styles      print the arrow styles, one a line\n"
    "  --help, --version\n"
    "\n"
    "An option's value may also follow it after '=': --title=TEXT, --style=NAME, --output=ALBUM.swf.\n"
    "\n"
    "Without arguments pictavo opens its window. Nothing is written when a run fails. When the album\n"
    "is written but its page cannot be, pictavo says why and exits with status 1.\n";

// Exit status 1 is a failed run and 2 is bad usage; success is 0.
constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

// Messages go to stderr; a success says nothing.
class ConsoleInterface : public UserInterface {
 public:
  // Information messages are dropped, so a successful run prints nothing; warnings and errors go
  // to stderr with the program's prefix.
  void ShowMessage(const std::string& text, MessageIcon icon) override {
    if (icon != MessageIcon::Information) std::cerr << "pictavo: " << text << "\n";
  }
  void SetBusy(bool) override {}
};

int Usage(const std::string& problem) {
  std::cerr << "pictavo: " << problem << "\n" << kUsage;
  return kBadUsage;
}

// stat follows symbolic links, so a link to a folder counts as a folder.
bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True for anything stat can reach, such as a pipe, a device or a folder, not only regular files.
bool Exists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0;
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  // With no arguments the usage goes to stderr with status 2.
  if (argc < 2) {
    std::cerr << kUsage;
    return kBadUsage;
  }
  bool autoplay = true;
  bool strict = false;
  bool small = false;
  bool fit = false;
  bool page = true;
  std::string style;
  bool styleGiven = false;
  std::vector<std::string> titles;
  std::string savePath;
  std::vector<std::string> inputs;
  bool optionsEnd = false;

  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // "--title=TEXT" gives the value in the same argument.
    std::string_view option = arg;
    std::optional<std::string> attached;
    // Only arguments starting with "--" are split, at the first '=': "--title=a=b" gives the
    // option "--title" with the value "a=b", while "-o=x" is not split and ends up as an unknown
    // option.
    if (const size_t equals = arg.find('='); arg.starts_with("--") && equals != std::string_view::npos) {
      option = arg.substr(0, equals);
      attached = std::string(arg.substr(equals + 1));
    }
    // An attached value wins. Otherwise the next argument is consumed by advancing i, even when it
    // starts with '-': "--title -x" gives the title "-x". False only when no argument is left.
    const auto value = [&](std::string& into) {
      if (attached) {
        into = *attached;
        return true;
      }
      if (i + 1 >= argc) return false;
      into = argv[++i];
      return true;
    };
    const bool takesValue = option == "--style" || option == "--title" || option == "--output" || option == "--preview";
    // This check comes first, so after "--" every argument, "--" included, is an input, and so is
    // "-", an empty argument or any argument not starting with '-'.
    if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-") {
      inputs.emplace_back(arg);
    } else if (attached && !takesValue) {
      return Usage(std::string(option) + " takes no value");
    } else if (arg == "--") {
      optionsEnd = true;
    } else if (arg == "--help" || arg == "-h") {
      std::cout << kUsage << "\n" << kHelp << "Help page: " << HelpPage() << "\n";
      return 0;
    } else if (arg == "--version") {
      std::cout << "pictavo " PICTAVO_VERSION "\n";
      return 0;
    } else if (arg == "--list-styles") {
      for (const std::string& name : FindButtonStyles(ImageFolder())) std::cout << name << "\n";
      return 0;
    } else if (arg == "--no-autoplay") {
      autoplay = false;
    } else if (arg == "--small") {
      small = true;
    } else if (arg == "--fit") {
      fit = true;
    } else if (arg == "--strict") {
      strict = true;
    } else if (arg == "--no-page") {
      page = false;
    } else if (option == "--preview") {
      std::string album;
      if (!value(album)) return Usage("--preview needs the album's path");
      // --preview must stand alone: "pictavo --preview a.swf" has argc 3, and "pictavo
      // --preview=a.swf" has argc 2. It hands only the program name and the album to
      // pictavo-preview.
      if (argc != (attached ? 2 : 3)) return Usage("--preview takes the album alone");
      return RunPictavoProgram("pictavo-preview", {argv[0], album});
    } else if (option == "--style") {
      // A repeated --style, like a repeated -o, keeps the last value.
      if (!value(style)) return Usage("--style needs a style name");
      styleGiven = true;
    } else if (option == "--title") {
      // Each --title appends one entry, in order, and value fills that new empty entry.
      if (!value(titles.emplace_back())) return Usage("--title needs a text");
    } else if (arg == "-o" || option == "--output") {
      if (!value(savePath)) return Usage("-o needs the album's path");
      if (savePath == "-") return Usage("an album is not written to standard output: give -o a file's path");
    } else {
      return Usage("unknown option " + std::string(arg));
    }
  }
  // Checked after the loop, so the album path and the pictures may be given in either order.
  if (savePath.empty()) return Usage("no album to write: give -o ALBUM.swf");
  if (inputs.empty()) return Usage("no pictures given");

  AlbumModel album;
  bool leftOut = false;
  // Inputs are expanded in the order given, and the first bad one ends the run before anything is
  // written.
  for (std::string input : inputs) {
    std::vector<std::string> found;
    if (IsFolder(input)) {
      const std::string folder = input;
      // Each skipped entry is named and the scan goes on; leftOut is kept only for --strict.
      for (const SkippedEntry& skipped : FindPictureFiles(input, found)) {
        std::cerr << "pictavo: skipped '" << skipped.Path << "': " << skipped.Reason << "\n";
        leftOut = true;
      }
      // A folder with no picture fails the whole run, even when other inputs gave pictures.
      if (found.empty()) {
        std::cerr << "pictavo: no picture (*.jpg, *.jpeg) in folder: " << folder << "\n";
        return kFailed;
      }
    } else if (FileExists(input)) {
      found.push_back(input);
    } else if (Exists(input)) {
      // A pipe or a device would hold the run that opens it.
      std::cerr << "pictavo: not a regular file: " << input << "\n";
      return kFailed;
    } else {
      std::cerr << "pictavo: no such picture or folder: " << input << "\n";
      return kFailed;
    }
    for (std::string& path : found) album.Pages.push_back({std::move(path), "", std::nullopt});
  }
  // --strict is tested only after every input is scanned, so all skipped entries have been named
  // first.
  if (strict && leftOut) {
    std::cerr << "pictavo: --strict: no album written, as the scan left files out\n";
    return kFailed;
  }
  // Titles go to pictures by position, so more titles than pictures is a usage error: 3 titles for
  // 2 pictures prints "3 titles for 2 pictures" and exits with status 2. Fewer titles leave the
  // later pages untitled.
  if (titles.size() > album.Pages.size()) {
    std::cerr << "pictavo: " << titles.size() << " titles for " << album.Pages.size() << " pictures\n";
    return kBadUsage;
  }

  AlbumOptions& options = album.Options;
  options.Autoplay = autoplay;
  options.Small = small;
  options.KeepProportions = fit;
  options.SavePath = savePath;
  options.ImageFolder = ImageFolder();
  // The date and time are read once for the whole run.
  options.BlankTitle = CurrentDateTime();
  const std::vector<std::string> styles = FindButtonStyles(options.ImageFolder);

  std::optional<std::string> buttonStyle;
  // Without --style the first listed style is used, or no buttons when none are found; "none"
  // means no buttons, and any other name must be in the list.
  if (!styleGiven) {
    if (!styles.empty()) buttonStyle = styles.front();
  } else if (style != "none") {
    if (std::find(styles.begin(), styles.end(), style) == styles.end()) {
      std::cerr << "pictavo: no button style named '" << style << "' (pictavo --list-styles lists them)\n";
      return kBadUsage;
    }
    buttonStyle = style;
  }
  // Every page gets the same style; only the first titles.size() pages get a title.
  for (size_t index = 0; index < album.Pages.size(); ++index) {
    AlbumPage& page = album.Pages[index];
    page.Style = buttonStyle;
    if (index < titles.size()) page.Title = titles[index];
  }

  ConsoleInterface console;
  // AlbumMaker reports its own failures through the console interface.
  if (!AlbumMaker(console).Create(album)) return kFailed;
  // With --no-page the run ends once the album is written.
  if (!page) return 0;
  std::string error;
  // The page is written only after the album, so when the page fails the album stays on disk and
  // the exit status is 1.
  if (!WriteAlbumPage(savePath, PlayerFolder(), error)) {
    std::cerr << "pictavo: the album " << savePath << " was written, its page was not: " << error << "\n";
    return kFailed;
  }
  return 0;
}
