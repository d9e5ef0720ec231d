#include <gtest/gtest.h>
#include <sys/stat.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <regex>
#include <fstream>
#include <sstream>

#include "tests/album/AlbumReading.h"
#include "tests/album/TestJpeg.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TempDir.h"

using namespace swftest;

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

class CommandLine : public ::testing::Test {
 protected:
  // `launcher` goes before the program (another user, another environment). A run
  // that hangs is ended, and fails.
  Outcome Run(const std::string& arguments, const std::string& launcher = "", const std::string& program = PICTAVO_TOOL) {
    const std::string command = "timeout -k 5 60 " + launcher + program + " " + arguments + " > " +
                                dir_.File("out.txt") + " 2> " + dir_.File("err.txt");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContents(dir_.File("out.txt")),
            FileContents(dir_.File("err.txt"))};
  }

  void WritePicture(const std::string& name, char mark) {
    std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
    Bytes bytes = ReadFileBytes(std::string(FIXTURES_DIR) + "/quadrants.jpg");
    bytes.push_back(static_cast<uint8_t>(mark));
    known_[std::string(1, mark)] = bytes;
    std::ofstream(dir_.File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  // The program's own lines of stderr (the leak checker may add its own).
  static std::string Said(const std::string& err) {
    std::istringstream lines(err);
    std::string said;
    for (std::string line; std::getline(lines, line);)
      if (line.rfind("pictavo: ", 0) == 0) said += line + "\n";
    return said;
  }

  // The marks of the album's pictures, frame by frame.
  std::string Marks(const std::string& album) {
    std::string marks;
    for (const AlbumFrame& frame : ReadAlbum(album, known_).frames)
      for (const std::string& picture : frame.pictures) marks += picture;
    return marks;
  }

  TempDir dir_;
  std::map<std::string, Bytes> known_;
};

TEST_F(CommandLine, AlbumFromAFolder) {
  WritePicture("pics/b.jpg", 'b');
  WritePicture("pics/A.jpg", 'a');
  WritePicture("pics/sub/c.jpg", 'c');
  // Camera names: .jpg and .jpeg in any case, in name order.
  WritePicture("pics/d.JPG", 'd');
  WritePicture("pics/E.jpeg", 'e');
  WritePicture("pics/f.Jpg", 'f');
  WritePicture("pics/g.png", 'g');
  const std::string album = dir_.File("album.swf");
  const Outcome outcome = Run("--title First -o " + album + " " + dir_.File("pics"));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Album read = ReadAlbum(album, known_);
  ASSERT_EQ(read.file.frameCount, 7);
  std::string marks;
  for (const AlbumFrame& frame : read.frames)
    for (const std::string& picture : frame.pictures) marks += picture;
  EXPECT_EQ(marks, "abdefc");
  // The first style by default: next and last on the first picture.
  EXPECT_EQ(read.frames[0].buttons.size(), 2u);
  EXPECT_TRUE(read.frames[0].actions.empty());  // Autoplay

  const Outcome plain = Run("--no-autoplay --style none -o " + album + " " + dir_.File("pics/b.jpg") + " " +
                            dir_.File("pics/sub"));
  ASSERT_EQ(plain.status, 0) << plain.err;
  const Album second = ReadAlbum(album, known_);
  ASSERT_EQ(second.file.frameCount, 3);
  EXPECT_EQ(second.frames[0].actions, (std::vector<std::vector<uint8_t>>{{0x07}}));
  for (const AlbumFrame& frame : second.frames) EXPECT_TRUE(frame.buttons.empty());
}

// Each --title goes to its picture in order, the last one too; a picture without one
// shows the date and time. The titles are read back from the album's glyphs.
TEST_F(CommandLine, EachTitleReachesItsPicture) {
  WritePicture("a.jpg", 'a');
  WritePicture("b.jpg", 'b');
  WritePicture("c.jpg", 'c');
  const auto titles = [&](const std::string& options, const std::string& pictures) {
    const std::string album = dir_.File("album.swf");
    const Outcome outcome = Run(options + " -o " + album + " " + pictures);
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    std::vector<std::string> outlines;
    for (const AlbumFrame& frame : ReadAlbum(album, known_).frames)
      for (const AlbumTitle& title : frame.titles) outlines.push_back(title.outline);
    return outlines;
  };
  const std::string a = dir_.File("a.jpg");
  const std::string one = titles("--title One", a).at(0), two = titles("--title Two", a).at(0);
  ASSERT_NE(one, two);
  const std::vector<std::string> drawn =
      titles("--title One --title Two", a + " " + dir_.File("b.jpg") + " " + dir_.File("c.jpg"));
  ASSERT_EQ(drawn.size(), 3u);
  EXPECT_EQ(drawn[0], one);
  EXPECT_EQ(drawn[1], two);
  EXPECT_NE(drawn[2], one);
  EXPECT_NE(drawn[2], two);
}

// Names that are no UTF-8 (Latin-1 here) reach the files they name, byte for byte.
TEST_F(CommandLine, NamesThatAreNoUtf8) {
  WritePicture("pics/caf\xE9.jpg", 'a');
  WritePicture("b\xFF.jpg", 'b');
  const std::string album = dir_.File("alb\xFF.swf");
  const Outcome outcome = Run("-o '" + album + "' " + dir_.File("pics") + " '" + dir_.File("b\xFF.jpg") + "'");
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Album read = ReadAlbum(album, known_);
  std::string marks;
  for (const AlbumFrame& frame : read.frames)
    for (const std::string& picture : frame.pictures) marks += picture;
  EXPECT_EQ(marks, "ab");
  std::vector<std::string> albums;
  for (const std::string& name : FolderEntries(dir_.Path()))
    if (name.ends_with(".swf")) albums.push_back(name);
  EXPECT_EQ(albums, std::vector<std::string>{"alb\xFF.swf"});
}

// A title in any language is drawn; one with a character no installed font has ends
// the run, naming it, and writes nothing.
TEST_F(CommandLine, TitlesInAnyLanguage) {
  WritePicture("pics/a.jpg", 'a');
  const auto titleOutline = [&](const std::string& title) {
    const std::string album = dir_.File("album.swf");
    const Outcome outcome = Run("--title '" + title + "' -o " + album + " " + dir_.File("pics"));
    EXPECT_EQ(outcome.status, 0) << outcome.err;
    const Album read = ReadAlbum(album, known_);
    std::string outline;
    for (const ShapeRecord& r : read.fonts.at(0).glyphs.at(0))
      outline += std::to_string(r.kind) + ":" + std::to_string(r.dx) + "," + std::to_string(r.ay) + " ";
    return outline;
  };
  const std::string greek = titleOutline("\u0395\u03bb\u03bb\u03ac\u03b4\u03b1");
  EXPECT_NE(greek, titleOutline("??????"));
  EXPECT_GT(greek.size(), 200u);

  const std::string refused = dir_.File("refused.swf");
  const Outcome outcome = Run("--title 'x \u16a0' -o " + refused + " " + dir_.File("pics"));
  EXPECT_NE(outcome.status, 0);
  EXPECT_EQ(Said(outcome.err), "pictavo: no installed font can draw U+16A0 in 'x \u16a0'\n");
  EXPECT_FALSE(std::filesystem::exists(refused));
}

TEST_F(CommandLine, InformationOptions) {
  const Outcome help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: pictavo [--no-autoplay] [--small] [--fit] [--strict] [--no-page] [--style NAME] [--title TEXT]... -o ALBUM.swf"),
            std::string::npos);
  EXPECT_NE(help.out.find("pictavo --preview ALBUM.swf\n"), std::string::npos);
  EXPECT_NE(help.out.find("help.html"), std::string::npos);
  const Outcome styles = Run("--list-styles");
  EXPECT_EQ(styles.status, 0);
  EXPECT_EQ(styles.out, "arrow\nround\nsquare\n");
  EXPECT_EQ(Run("--version").status, 0);
}

// --fit places the (4:3) picture inside the stage; --small stores a large picture reduced.
TEST_F(CommandLine, FitAndSmallReachTheAlbum) {
  WritePicture("p.jpg", 'p');
  const Bytes large = MakeJpeg(1600, 1200);
  std::ofstream(dir_.File("large.JPG"), std::ios::binary).write(reinterpret_cast<const char*>(large.data()), large.size());
  const std::string album = dir_.File("album.swf");
  const std::string pictures = dir_.File("p.jpg") + " " + dir_.File("large.JPG");
  const auto place = [](const Album& read) {
    const RectRecord& r = read.frames.at(0).placements.at(0);
    return std::array{r.xmin, r.ymin, r.xmax, r.ymax};
  };

  ASSERT_EQ(Run("-o " + album + " " + pictures).status, 0);
  const Album plain = ReadAlbum(album, known_);
  EXPECT_EQ(place(plain), (std::array{0, 0, 6000, 4000}));
  EXPECT_EQ(DecodedSize(JpegInBitmap(plain.frames.at(2).pictureData.at(0))).width, 1600);

  const Outcome fitted = Run("--fit --small -o " + album + " " + pictures);
  ASSERT_EQ(fitted.status, 0) << fitted.err;
  const Album read = ReadAlbum(album, known_);
  EXPECT_EQ(place(read), (std::array{333, 0, 5667, 4000}));
  EXPECT_EQ(read.frames.at(0).pictures, std::vector<std::string>{"p"});
  EXPECT_EQ(DecodedSize(JpegInBitmap(read.frames.at(2).pictureData.at(0))).width, 600);  // scaled by 3/8

  EXPECT_EQ(Run("--small=yes -o " + album + " " + pictures).status, 2);
}

// "--title=TEXT" is "--title TEXT": the same album, byte for byte.
TEST_F(CommandLine, ValuesMayFollowTheirOptionAfterAnEqualsSign) {
  WritePicture("p.jpg", 'p');
  const std::string p = dir_.File("p.jpg");
  ASSERT_EQ(Run("--title 'A = B' --style none -o " + dir_.File("apart.swf") + " " + p).status, 0);
  const Outcome joined = Run("'--title=A = B' --style=none --output=" + dir_.File("joined.swf") + " " + p);
  ASSERT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(FileContents(dir_.File("joined.swf")), FileContents(dir_.File("apart.swf")));
}

// Every failure says why on stderr, exits non-zero and writes nothing.
TEST_F(CommandLine, FailuresWriteNothing) {
  WritePicture("p.jpg", 'p');
  std::ofstream(dir_.File("text.jpg")) << "not a picture";
  const std::string album = dir_.File("album.swf");
  const std::string p = dir_.File("p.jpg");
  const struct {
    std::string arguments;
    std::string says;
  } cases[] = {
      {"-o " + album + " " + dir_.File("missing.jpg"), dir_.File("missing.jpg")},
      {"-o " + album + " " + p + " " + dir_.File("text.jpg"), dir_.File("text.jpg")},
      {"-o " + dir_.File("no/such/folder.swf") + " " + p, "no/such/folder.swf"},
      {"--style nosuch -o " + album + " " + p, "nosuch"},
      {"--title a --title b -o " + album + " " + p, "titles"},
      {"--frobnicate -o " + album + " " + p, "--frobnicate"},
      {"--no-autoplay=yes -o " + album + " " + p, "--no-autoplay takes no value"},
      {"-o - " + p, "standard output"},
      {"--output=- " + p, "standard output"},
      {p, "-o"},
      {"", "usage"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const Outcome outcome = Run(c.arguments);
    EXPECT_NE(outcome.status, 0);
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome.err;
    EXPECT_FALSE(std::filesystem::exists(album));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("album.html")));
    EXPECT_FALSE(std::filesystem::exists(dir_.File("pictavo-player")));
  }
}

// %XX in a relative address, decoded.
std::string Decoded(const std::string& address) {
  std::string text;
  for (size_t k = 0; k < address.size(); ++k) {
    if (address[k] == '%' && k + 2 < address.size()) {
      text += static_cast<char>(std::stoi(address.substr(k + 1, 2), nullptr, 16));
      k += 2;
    } else {
      text += address[k];
    }
  }
  return text;
}

// The page beside the album names the album and the player's script, both beside it;
// the player holds what the page loads and its licences, no source maps. A second run
// replaces them and leaves nothing else behind; --no-page writes the album alone.
TEST_F(CommandLine, WritesAPageThatNamesFilesBesideIt) {
  WritePicture("p.jpg", 'p');
  const std::string site = dir_.File("site/");
  std::filesystem::create_directories(site);
  const std::string player = std::filesystem::path(PICTAVO_TOOL).parent_path().string() + "/player/";
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const Outcome outcome = Run("-o '" + site + "my album.swf' " + dir_.File("p.jpg"));
    ASSERT_EQ(outcome.status, 0) << outcome.err;
    EXPECT_EQ(Said(outcome.err), "");
    EXPECT_EQ(FolderEntries(site), (std::vector<std::string>{"my album.html", "my album.swf", "pictavo-player"}));
    const std::string page = FileContents(site + "my album.html");
    EXPECT_NE(page.find("<title>my album</title>"), std::string::npos);
    std::vector<std::string> named;
    static const std::regex reference(R"re((?:src="|new URL\(")([^"]+)")re");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), reference); it != std::sregex_iterator(); ++it)
      named.push_back((*it)[1]);
    EXPECT_EQ(named, (std::vector<std::string>{"pictavo-player/ruffle.js", "my%20album.swf"}));
    for (const std::string& address : named) EXPECT_TRUE(std::filesystem::is_regular_file(site + Decoded(address))) << address;
    const std::vector<std::string> copied = FolderEntries(site + "pictavo-player");
    EXPECT_EQ(copied, FolderEntries(player));
    for (const char* name : {"ruffle.js", "LICENSE_MIT", "LICENSE_APACHE"})
      EXPECT_NE(std::find(copied.begin(), copied.end(), name), copied.end()) << name;
    for (const std::string& name : copied) {
      EXPECT_FALSE(name.ends_with(".map")) << name;
      EXPECT_EQ(ReadFileBytes(site + "pictavo-player/" + name), ReadFileBytes(player + name)) << name;
    }
  }
  ASSERT_EQ(Run("--no-page -o " + dir_.File("alone.swf") + " " + dir_.File("p.jpg")).status, 0);
  EXPECT_TRUE(std::filesystem::exists(dir_.File("alone.swf")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("alone.html")));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("pictavo-player")));
}

// --preview prints the page's address, says when no browser could be opened and
// serves on, until SIGINT; an album without its page is refused, naming the page.
TEST_F(CommandLine, PreviewServesUntilInterrupted) {
  WritePicture("p.jpg", 'p');
  const std::string album = dir_.File("album.swf");
  ASSERT_EQ(Run("-o " + album + " " + dir_.File("p.jpg")).status, 0);
  // A desktop whose xdg-open finds no browser.
  std::filesystem::create_directories(dir_.File("bin"));
  std::ofstream(dir_.File("bin/xdg-open")) << "#!/bin/sh\nexit 3\n";
  std::filesystem::permissions(dir_.File("bin/xdg-open"), std::filesystem::perms::owner_all);
  // Its output files are there before it starts, for the reads below to poll.
  for (const char* name : {"preview.out", "preview.err"}) std::ofstream{dir_.File(name)};
  const pid_t preview = fork();
  ASSERT_GE(preview, 0);
  if (preview == 0) {
    setenv("PATH", (dir_.File("bin") + ":/usr/bin:/bin").c_str(), 1);
    freopen(dir_.File("preview.out").c_str(), "w", stdout);
    freopen(dir_.File("preview.err").c_str(), "w", stderr);
    execl(PICTAVO_TOOL, PICTAVO_TOOL, "--preview", album.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string address, err;
  for (int k = 0; k < 300 && (address.empty() || !err.ends_with("in a browser\n")); ++k) {
    usleep(100000);
    const std::string out = FileContents(dir_.File("preview.out"));
    const size_t at = out.find("http://");
    if (at != std::string::npos) address = out.substr(at, out.find('\n', at) - at);
    err = Said(FileContents(dir_.File("preview.err")));
  }
  EXPECT_TRUE(address.starts_with("http://127.0.0.1:") && address.ends_with("/album.html")) << address;
  EXPECT_EQ(err, "pictavo: xdg-open could not open a browser; open " + address + " in a browser\n");
  const std::string fetch = "curl -s -o /dev/null -w '%{http_code}' '" + address + "' > " + dir_.File("status.txt");
  EXPECT_EQ(std::system(fetch.c_str()), 0);
  EXPECT_EQ(FileContents(dir_.File("status.txt")), "200");
  kill(preview, SIGINT);
  int status = 0;
  ASSERT_EQ(waitpid(preview, &status, 0), preview);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

  std::filesystem::remove(dir_.File("album.html"));
  const Outcome refused = Run("--preview " + album);
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(Said(refused.err), "pictavo: Cannot preview the album '" + album + "': its page '" + dir_.File("album.html") +
                                   "' is missing (make the album again with its page).\n");
  EXPECT_EQ(Run("--preview " + album + " " + album).status, 2);
}

// When the page cannot be made the album is still written, and the run says why,
// naming the file, and fails; no page is left that names a missing player.
TEST_F(CommandLine, SaysWhyThePageCannotBeMade) {
  WritePicture("p.jpg", 'p');
  // A copy of the program whose data folder has no player.
  const std::string program = dir_.File("program/pictavo");
  std::filesystem::create_directories(dir_.File("program/image"));
  std::filesystem::copy_file(PICTAVO_TOOL, program);
  std::filesystem::create_directories(dir_.File("blocked"));
  std::ofstream(dir_.File("blocked/pictavo-player")) << "a file of the user's";
  std::filesystem::create_directories(dir_.File("folder/album.html"));
  const struct {
    std::string album, program, says;
    bool playerCopied;
  } cases[] = {
      {dir_.File("missing/album.swf"), program,
       "The player cannot be found: '" + dir_.File("program/player/ruffle.js") + "' is missing", false},
      {dir_.File("blocked/album.swf"), PICTAVO_TOOL,
       "Cannot put the player in '" + dir_.File("blocked/pictavo-player") + "': a file of that name is in the way.", false},
      {dir_.File("folder/album.swf"), PICTAVO_TOOL,
       "The album's page could not be written: cannot write '" + dir_.File("folder/album.html") + "'", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.album);
    std::filesystem::create_directories(std::filesystem::path(c.album).parent_path());
    const Outcome outcome = Run("--style none -o " + c.album + " " + dir_.File("p.jpg"), "", c.program);
    EXPECT_EQ(outcome.status, 1);
    EXPECT_NE(Said(outcome.err).find("pictavo: the album " + c.album + " was written, its page was not: " + c.says),
              std::string::npos) << outcome.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(c.album));
    const std::string folder = std::filesystem::path(c.album).parent_path().string();
    EXPECT_FALSE(std::filesystem::is_regular_file(folder + "/album.html"));
    EXPECT_EQ(std::filesystem::is_directory(folder + "/pictavo-player"), c.playerCopied);
    for (const std::string& name : FolderEntries(folder)) EXPECT_FALSE(name.starts_with(".pictavo-player")) << name;
  }
  EXPECT_EQ(FileContents(dir_.File("blocked/pictavo-player")), "a file of the user's");
}

// Each entry a folder's scan leaves out is named; the album is made of the rest, or
// with --strict not at all. Nothing is opened that could hold the run.
TEST_F(CommandLine, NamesWhatAFolderScanLeavesOut) {
  WritePicture("pics/a.jpg", 'a');
  const std::string pics = dir_.File("pics/");
  ASSERT_EQ(mkfifo((pics + "fifo.jpg").c_str(), 0644), 0);
  std::filesystem::create_symlink(pics + "gone.jpg", pics + "broken.jpg");
  std::filesystem::create_symlink("loop.jpg", pics + "loop.jpg");
  const std::string album = dir_.File("album.swf");

  const Outcome outcome = Run("-o " + album + " " + dir_.File("pics"));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Said(outcome.err), "pictavo: skipped '" + pics + "broken.jpg': it is a broken link\n"
                         "pictavo: skipped '" + pics + "fifo.jpg': it is not a regular file\n"
                         "pictavo: skipped '" + pics + "loop.jpg': cannot follow the link: Too many levels of symbolic links\n");
  EXPECT_EQ(Marks(album), "a");

  std::filesystem::remove(album);
  const Outcome strict = Run("--strict -o " + album + " " + dir_.File("pics"));
  EXPECT_NE(strict.status, 0);
  EXPECT_NE(strict.err.find(Said(outcome.err)), std::string::npos) << strict.err;
  EXPECT_NE(strict.err.find("--strict"), std::string::npos) << strict.err;
  EXPECT_FALSE(std::filesystem::exists(album));

  // Given one by one, a pipe is refused.
  const Outcome fifo = Run("-o " + album + " " + pics + "a.jpg " + pics + "fifo.jpg");
  EXPECT_NE(fifo.status, 0);
  EXPECT_EQ(Said(fifo.err), "pictavo: not a regular file: " + pics + "fifo.jpg\n");
  EXPECT_FALSE(std::filesystem::exists(album));

  // A folder without a picture fails the run, whatever the others give.
  std::filesystem::create_directories(dir_.File("empty"));
  const Outcome empty = Run("-o " + album + " " + pics + "a.jpg " + dir_.File("empty"));
  EXPECT_NE(empty.status, 0);
  EXPECT_EQ(Said(empty.err), "pictavo: no picture (*.jpg, *.jpeg) in folder: " + dir_.File("empty") + "\n");
  EXPECT_FALSE(std::filesystem::exists(album));
}

// A folder its user cannot read: the run is made as nobody when the test runs as
// root (root reads every folder), with a copy of the tests' registry it can read.
TEST_F(CommandLine, NamesAFolderItCannotRead) {
  WritePicture("pics/a.jpg", 'a');
  WritePicture("pics/locked/b.jpg", 'b');
  const std::string pics = dir_.File("pics/");
  std::filesystem::create_directories(dir_.File("out"));
  std::filesystem::copy_file(std::getenv("VANTOR_REGISTRY"), dir_.File("registry.reg"));
  ASSERT_EQ(chmod(dir_.Path().c_str(), 0755), 0);
  ASSERT_EQ(chmod(dir_.File("registry.reg").c_str(), 0644), 0);
  ASSERT_EQ(chmod(dir_.File("out").c_str(), 0777), 0);
  ASSERT_EQ(chmod((pics + "locked").c_str(), 0), 0);
  const std::string launcher = "env VANTOR_REGISTRY=" + dir_.File("registry.reg") + " " +
                               (geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "");
  const std::string album = dir_.File("out/album.swf");

  const Outcome outcome = Run("-o " + album + " " + pics, launcher);
  EXPECT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(Said(outcome.err), "pictavo: skipped '" + pics + "locked/': cannot read the folder: Permission denied\n");
  EXPECT_EQ(Marks(album), "a");

  std::filesystem::remove(album);
  EXPECT_NE(Run("--strict -o " + album + " " + pics, launcher).status, 0);
  EXPECT_FALSE(std::filesystem::exists(album));
  chmod((pics + "locked").c_str(), 0755);
}

// A save path that is one of the album's pictures, under any name, is refused before
// anything is written; the picture stays as it was.
TEST_F(CommandLine, RefusesToSaveOverAPicture) {
  WritePicture("pics/a.jpg", 'a');
  WritePicture("pics/b.jpg", 'b');
  const std::string a = dir_.File("pics/a.jpg");
  std::filesystem::create_hard_link(a, dir_.File("hard.swf"));
  std::filesystem::create_symlink(a, dir_.File("soft.swf"));
  const Bytes before = ReadFileBytes(a);
  for (const std::string& savePath : {a, dir_.File("pics/../pics/./a.jpg"), dir_.File("hard.swf"), dir_.File("soft.swf")}) {
    SCOPED_TRACE(savePath);
    const Outcome outcome = Run("-o " + savePath + " " + dir_.File("pics/b.jpg") + " " + dir_.File("pics"));
    EXPECT_NE(outcome.status, 0);
    EXPECT_EQ(Said(outcome.err), "pictavo: Cannot save the album as '" + savePath + "': it is the picture '" + a +
                               "' of the album.\n");
    EXPECT_EQ(ReadFileBytes(a), before);
  }
}

}  // namespace
