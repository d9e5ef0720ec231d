#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/album/AlbumReading.h"
#include "tests/support/TempDir.h"

using namespace swftest;

namespace {

struct Outcome {
  int status = -1;
  std::string out, err;
};

std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class CommandLine : public ::testing::Test {
 protected:
  Outcome Run(const std::string& arguments) {
    const std::string command = std::string(PICTAVO_TOOL) + " " + arguments + " > " + dir_.File("out.txt") + " 2> " +
                                dir_.File("err.txt");
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(dir_.File("out.txt")), Slurp(dir_.File("err.txt"))};
  }

  void WritePicture(const std::string& name, char mark) {
    std::filesystem::create_directories(std::filesystem::path(dir_.File(name)).parent_path());
    Bytes bytes = ReadFileBytes(std::string(FIXTURES_DIR) + "/quadrants.jpg");
    bytes.push_back(static_cast<uint8_t>(mark));
    known_[std::string(1, mark)] = bytes;
    std::ofstream(dir_.File(name), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  }

  TempDir dir_;
  std::map<std::string, Bytes> known_;
};

TEST_F(CommandLine, AlbumFromAFolder) {
  WritePicture("pics/b.jpg", 'b');
  WritePicture("pics/A.jpg", 'a');
  WritePicture("pics/sub/c.jpg", 'c');
  WritePicture("pics/d.JPG", 'd');
  const std::string album = dir_.File("album.swf");
  const Outcome outcome = Run("--title First -o " + album + " " + dir_.File("pics"));
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  const Album read = ReadAlbum(album, known_);
  ASSERT_EQ(read.file.frameCount, 4);
  std::string marks;
  for (const AlbumFrame& frame : read.frames)
    for (const std::string& picture : frame.pictures) marks += picture;
  EXPECT_EQ(marks, "abc");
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

TEST_F(CommandLine, InformationOptions) {
  const Outcome help = Run("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: pictavo [--no-autoplay] [--style NAME] [--title TEXT]... -o ALBUM.swf"),
            std::string::npos);
  EXPECT_NE(help.out.find("help.html"), std::string::npos);
  const Outcome styles = Run("--list-styles");
  EXPECT_EQ(styles.status, 0);
  EXPECT_EQ(styles.out, "arrow\nround\nsquare\n");
  EXPECT_EQ(Run("--version").status, 0);
}

// "--title=TEXT" is "--title TEXT": the same album, byte for byte.
TEST_F(CommandLine, ValuesMayFollowTheirOptionAfterAnEqualsSign) {
  WritePicture("p.jpg", 'p');
  const std::string p = dir_.File("p.jpg");
  ASSERT_EQ(Run("--title 'A = B' --style none -o " + dir_.File("apart.swf") + " " + p).status, 0);
  const Outcome joined = Run("'--title=A = B' --style=none --output=" + dir_.File("joined.swf") + " " + p);
  ASSERT_EQ(joined.status, 0) << joined.err;
  EXPECT_EQ(Slurp(dir_.File("joined.swf")), Slurp(dir_.File("apart.swf")));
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
  }
}

}  // namespace
