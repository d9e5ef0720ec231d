#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Put(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Writes every byte, going on after short writes; 0 or the errno.
int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written <= 0) return written < 0 ? errno : EIO;
    data += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

// Writes `content` in two pieces, so that a failure can strike between them.
std::function<int(int)> Writer(const std::string& content, const std::function<void()>& between = {}) {
  return [content, between](int fd) {
    const size_t half = content.size() / 2;
    if (int code = WriteAll(fd, content.data(), half)) return code;
    if (between) between();
    return WriteAll(fd, content.data() + half, content.size() - half);
  };
}

bool Replace(const std::string& path, const std::string& content, std::string* error = nullptr) {
  std::string reason;
  const bool ok = platform::ReplaceFile(path, content.size(), Writer(content), reason);
  if (error) *error = reason;
  return ok;
}

class ReplaceFileTest : public ::testing::Test {
 protected:
  std::string File(const std::string& name) const { return dir_.File(name); }
  swftest::TempDir dir_;
};

TEST_F(ReplaceFileTest, WritesANewFileAndReplacesAnOldOneWithoutLeftovers) {
  const std::string path = File("movie.swf");
  ASSERT_TRUE(Replace(path, "first"));
  EXPECT_EQ(Read(path), "first");
  ASSERT_TRUE(Replace(path, "second, longer"));
  EXPECT_EQ(Read(path), "second, longer");
  ASSERT_TRUE(Replace(path, "3"));
  EXPECT_EQ(Read(path), "3");
  EXPECT_EQ(Names(dir_.Path()), std::set<std::string>{"movie.swf"});
}

TEST_F(ReplaceFileTest, NamesOfTheLongestLengthAreWrittenAndReplaced) {
  const std::string name(255, 'n');
  ASSERT_TRUE(Replace(File(name), "new"));
  ASSERT_TRUE(Replace(File(name), "replaced"));
  EXPECT_EQ(Read(File(name)), "replaced");
  EXPECT_EQ(Names(dir_.Path()), std::set<std::string>{name});
}

TEST_F(ReplaceFileTest, ALinkIsFollowedAndStaysALink) {
  Put(File("target.swf"), "old");
  fs::create_symlink("target.swf", File("link.swf"));
  fs::create_symlink("nowhere.swf", File("dangling.swf"));

  ASSERT_TRUE(Replace(File("link.swf"), "through the link"));
  EXPECT_TRUE(fs::is_symlink(File("link.swf")));
  EXPECT_EQ(Read(File("target.swf")), "through the link");

  ASSERT_TRUE(Replace(File("dangling.swf"), "made"));
  EXPECT_TRUE(fs::is_symlink(File("dangling.swf")));
  EXPECT_EQ(Read(File("nowhere.swf")), "made");
}

TEST_F(ReplaceFileTest, AFileWithTwoNamesIsWrittenInPlace) {
  Put(File("one.swf"), "old contents, long");
  fs::create_hard_link(File("one.swf"), File("two.swf"));
  ASSERT_TRUE(Replace(File("one.swf"), "new"));
  EXPECT_EQ(Read(File("one.swf")), "new");
  EXPECT_EQ(Read(File("two.swf")), "new");
  EXPECT_EQ(fs::hard_link_count(File("one.swf")), 2u);
}

TEST_F(ReplaceFileTest, PipesAndDevicesAreWrittenNotReplaced) {
  ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
  const int reader = open(File("pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_TRUE(Replace(File("pipe"), "down the pipe"));
  char got[32] = {};
  EXPECT_EQ(read(reader, got, sizeof got), 13);
  EXPECT_STREQ(got, "down the pipe");
  close(reader);
  EXPECT_TRUE(fs::is_fifo(File("pipe")));

  ASSERT_TRUE(Replace("/dev/null", "nothing"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

TEST_F(ReplaceFileTest, AWritableFileInAFolderTheCallerCannotWriteIsWrittenInPlace) {
  if (geteuid() == 0) GTEST_SKIP() << "the superuser may write every folder";
  fs::create_directory(File("locked"));
  Put(File("locked/movie.swf"), "old");
  fs::permissions(File("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  const bool ok = Replace(File("locked/movie.swf"), "new");
  fs::permissions(File("locked"), fs::perms::owner_all);
  EXPECT_TRUE(ok);
  EXPECT_EQ(Read(File("locked/movie.swf")), "new");
}

TEST_F(ReplaceFileTest, FailuresSayWhyAndKeepTheOldFile) {
  Put(File("movie.swf"), "keep me");
  std::string error;
  EXPECT_FALSE(platform::ReplaceFile(File("movie.swf"), 5, [](int) { return ENOSPC; }, error));
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(Read(File("movie.swf")), "keep me");

  fs::create_directory(File("folder"));
  EXPECT_FALSE(Replace(File("folder"), "x", &error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;

  EXPECT_FALSE(Replace(File("missing/movie.swf"), "x", &error));
  EXPECT_NE(error.find("missing/movie.swf"), std::string::npos) << error;
  EXPECT_FALSE(Replace("", "x", &error));
  EXPECT_EQ(Names(dir_.Path()), (std::set<std::string>{"folder", "movie.swf"}));
}

// The process dies half way through the write: killed, or stopped by the file size
// limit's signal. The old file stays whole and nothing else is left in the folder.
// A file with two names is written in place, but only once room for all of it was
// reserved, which the limit refuses.
TEST_F(ReplaceFileTest, AProcessDyingMidWriteLeavesTheOldFileAndNothingElse) {
  const std::string big(1 << 20, 'b');
  struct Case {
    const char* name;
    bool twoNames;
    bool sizeLimit;
  };
  for (const Case& c : {Case{"killed", false, false}, Case{"file size limit", false, true},
                        Case{"file size limit, two names", true, true}}) {
    SCOPED_TRACE(c.name);
    swftest::TempDir dir;
    const std::string path = dir.File("movie.swf");
    Put(path, "keep me");
    if (c.twoNames) fs::create_hard_link(path, dir.File("other.swf"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      rlimit limit{};
      limit.rlim_cur = limit.rlim_max = 64 * 1024;
      if (c.sizeLimit) setrlimit(RLIMIT_FSIZE, &limit);
      std::string error;
      platform::ReplaceFile(path, big.size(), Writer(big, [&c] {
                              if (!c.sizeLimit) raise(SIGKILL);
                            }),
                            error);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(Read(path), "keep me");
    EXPECT_EQ(Names(dir.Path()).size(), c.twoNames ? 2u : 1u);
  }
}

}  // namespace
