#include "platform/system/ReplaceFile.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using swftest::FileContents;
using swftest::FolderEntries;

void Put(const std::string& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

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
  EXPECT_EQ(FileContents(path), "first");
  ASSERT_TRUE(Replace(path, "second, longer"));
  EXPECT_EQ(FileContents(path), "second, longer");
  ASSERT_TRUE(Replace(path, "3"));
  EXPECT_EQ(FileContents(path), "3");
  EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{"movie.swf"});
}

TEST_F(ReplaceFileTest, NamesOfTheLongestLengthAreWrittenAndReplaced) {
  const std::string name(255, 'n');
  ASSERT_TRUE(Replace(File(name), "new"));
  ASSERT_TRUE(Replace(File(name), "replaced"));
  EXPECT_EQ(FileContents(File(name)), "replaced");
  EXPECT_EQ(FolderEntries(dir_.Path()), std::vector<std::string>{name});
}

TEST_F(ReplaceFileTest, ALinkIsFollowedAndStaysALink) {
  Put(File("target.swf"), "old");
  fs::create_symlink("target.swf", File("link.swf"));
  fs::create_symlink("nowhere.swf", File("dangling.swf"));

  ASSERT_TRUE(Replace(File("link.swf"), "through the link"));
  EXPECT_TRUE(fs::is_symlink(File("link.swf")));
  EXPECT_EQ(FileContents(File("target.swf")), "through the link");

  ASSERT_TRUE(Replace(File("dangling.swf"), "made"));
  EXPECT_TRUE(fs::is_symlink(File("dangling.swf")));
  EXPECT_EQ(FileContents(File("nowhere.swf")), "made");
}

// A file that cannot be replaced keeps its inode, owner, mode and other names, and no
// scratch file is left beside it.
TEST_F(ReplaceFileTest, AFileThatCannotBeReplacedIsWrittenInPlace) {
  struct Case {
    const char* name;
    bool superuserOnly;  // only the superuser gives a file away
    std::function<void(const std::string&)> prepare;
  };
  const Case cases[] = {
      {"two names", false, [this](const std::string& path) { fs::create_hard_link(path, File("two.swf")); }},
      {"another owner's", true, [](const std::string& path) { ASSERT_EQ(chown(path.c_str(), 4321, 4321), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.superuserOnly && geteuid() != 0) continue;
    for (const auto& entry : fs::directory_iterator(dir_.Path())) fs::remove(entry.path());
    const std::string path = File("one.swf");
    Put(path, "old contents, long");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    c.prepare(path);
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);

    ASSERT_TRUE(Replace(path, "new"));
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(FileContents(path), "new");
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(FolderEntries(dir_.Path()).size(), before.st_nlink);
    if (before.st_nlink == 2) {
      EXPECT_EQ(FileContents(File("two.swf")), "new");
    }
  }
}

// What happens in `run` in a child process, which is stopped after a few seconds, so
// that a write which waits for ever fails the test instead of holding it.
struct Bounded {
  bool finished = false;
  bool ok = false;
  std::string error;
};

Bounded RunBounded(const std::function<bool(std::string&)>& run) {
  int channel[2];
  if (pipe(channel) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    alarm(5);
    std::string error;
    const std::string report = (run(error) ? "1" : "0") + error;
    (void)!write(channel[1], report.data(), report.size());
    _exit(0);
  }
  close(channel[1]);
  std::string report;
  char buffer[256];
  for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;) report.append(buffer, got);
  close(channel[0]);
  int status = 0;
  waitpid(child, &status, 0);
  Bounded result;
  result.finished = WIFEXITED(status) && !report.empty();
  result.ok = result.finished && report[0] == '1';
  if (result.finished) result.error = report.substr(1);
  return result;
}

// A pipe, a socket or a device is not a movie file: each is refused at once with the
// reason, whether or not a pipe has a reader, and reached by whatever name.
TEST_F(ReplaceFileTest, PipesSocketsAndDevicesAreRefusedWithoutWaiting) {
  ASSERT_EQ(mkfifo(File("pipe").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo(File("read pipe").c_str(), 0600), 0);
  const int reader = open(File("read pipe").c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  fs::create_symlink("pipe", File("link to pipe"));
  const int socketFd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = File("socket");
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(bind(socketFd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A pipe's own descriptor, whose name leads nowhere a path can follow.
  int unnamed[2];
  ASSERT_EQ(pipe(unnamed), 0);

  for (const std::string& path : {File("pipe"), File("read pipe"), File("link to pipe"), socketPath,
                                  "/proc/self/fd/" + std::to_string(unnamed[1]), std::string("/dev/null")}) {
    SCOPED_TRACE(path);
    const Bounded outcome = RunBounded([&path](std::string& error) { return Replace(path, "not here", &error); });
    ASSERT_TRUE(outcome.finished) << "the write waited";
    EXPECT_FALSE(outcome.ok);
    EXPECT_EQ(outcome.error, "cannot write '" + path + "': it is not a regular file");
  }
  char got[16];
  EXPECT_LE(read(reader, got, sizeof got), 0);
  int waiting = -1;
  ASSERT_EQ(ioctl(unnamed[0], FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 0);
  EXPECT_TRUE(fs::is_fifo(File("pipe")));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
  close(reader);
  close(socketFd);
  close(unnamed[0]);
  close(unnamed[1]);
}

TEST_F(ReplaceFileTest, FailuresSayWhyAndKeepTheOldFile) {
  Put(File("movie.swf"), "keep me");
  std::string error;
  EXPECT_FALSE(platform::ReplaceFile(File("movie.swf"), 5, [](int) { return ENOSPC; }, error));
  EXPECT_NE(error.find(std::strerror(ENOSPC)), std::string::npos) << error;
  EXPECT_EQ(FileContents(File("movie.swf")), "keep me");

  fs::create_directory(File("folder"));
  EXPECT_FALSE(Replace(File("folder"), "x", &error));
  EXPECT_NE(error.find("it is a folder"), std::string::npos) << error;

  EXPECT_FALSE(Replace(File("missing/movie.swf"), "x", &error));
  EXPECT_NE(error.find("missing/movie.swf"), std::string::npos) << error;
  EXPECT_FALSE(Replace("", "x", &error));
  EXPECT_EQ(FolderEntries(dir_.Path()), (std::vector<std::string>{"folder", "movie.swf"}));
}

// The process dies half way through the write: killed, or stopped by the file size
// limit's signal. The old file stays whole and nothing else is left in the folder.
// A file with two names is written in place, but only once the whole new file is.
TEST_F(ReplaceFileTest, AProcessDyingMidWriteLeavesTheOldFileAndNothingElse) {
  const std::string big(1 << 20, 'b');
  struct Case {
    const char* name;
    bool twoNames;
    bool sizeLimit;
  };
  for (const Case& c : {Case{"killed", false, false}, Case{"file size limit", false, true},
                        Case{"killed, two names", true, false}, Case{"file size limit, two names", true, true}}) {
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
    EXPECT_EQ(FileContents(path), "keep me");
    EXPECT_EQ(FolderEntries(dir.Path()).size(), c.twoNames ? 2u : 1u);
  }
}

// A process killed at any moment while a file with two names is written leaves it
// holding the old bytes or the new ones. Only once the whole new file is written and
// on disk, while it is copied over the old one, may a kill leave part of each.
TEST_F(ReplaceFileTest, AKilledInPlaceWriteLeavesTheOldOrTheNewFile) {
  const std::string path = File("movie.swf");
  const std::string old(10 << 20, 'o');  // longer than the new file, whose end must go
  std::string fresh(8 << 20, 0);
  for (size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<char>('a' + i % 23);
  std::mt19937 random(20240611);
  for (int round = 0; round < 6; ++round) {
    const int delayMs = std::uniform_int_distribution<int>(2, 300)(random);
    SCOPED_TRACE("killed after " + std::to_string(delayMs) + " ms");
    Put(path, old);
    fs::create_hard_link(path, File("other.swf"));
    int phase[2];
    ASSERT_EQ(pipe(phase), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(phase[0]);
      std::string error;
      platform::ReplaceFile(path, fresh.size(), [&](int fd) {
        (void)!write(phase[1], "s", 1);
        for (size_t at = 0; at < fresh.size(); at += 1 << 18) {
          if (int code = WriteAll(fd, fresh.data() + at, 1 << 18)) return code;
          usleep(1000);
        }
        (void)!write(phase[1], "w", 1);
        return 0;
      }, error);
      _exit(0);
    }
    close(phase[1]);
    char started = 0;
    ASSERT_EQ(read(phase[0], &started, 1), 1);
    usleep(delayMs * 1000);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    char written = 0;
    const bool wholeNewFileWritten = read(phase[0], &written, 1) == 1;
    close(phase[0]);

    const std::string now = FileContents(path);
    EXPECT_TRUE(now == old || now == fresh || wholeNewFileWritten)
        << "a mix of " << now.size() << " bytes while the new file was being written";
    EXPECT_EQ(FolderEntries(dir_.Path()), (std::vector<std::string>{"movie.swf", "other.swf"}));
    fs::remove(File("other.swf"));
  }
}

}  // namespace
