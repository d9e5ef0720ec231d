/*
 * Exercises the file-backed registry named by VANTOR_REGISTRY. Keys and value names match in any
 * case, and values with quotes, backslashes and line breaks round-trip. A cached read is kept
 * until the file's size, inode or modification time changes, unless that time is too recent to
 * trust. Pipes, devices, folders and an oversized file are not read. Writers in separate processes
 * or threads all keep their values.
 */
#include "platform/runtime/Registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TempDir.h"

using namespace platform;

namespace {

class Registry : public ::testing::Test {
 protected:
  // Each test points the registry at a file in its own temporary folder before any registry call.
  void SetUp() override { setenv("VANTOR_REGISTRY", path_.c_str(), 1); }
  void TearDown() override { unsetenv("VANTOR_REGISTRY"); }

  // Binary mode writes the text byte for byte, so the CRLF line ends reach the file unchanged.
  void WriteText(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  // Sets the file's modification time `secondsAgo` seconds back, to the nanosecond.
  void SetModified(time_t secondsAgo) {
    // UTIME_OMIT leaves the access time alone, so only the modification time is set.
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - secondsAgo, 123}};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  }

  // Writes "two" over the value "one" of "[Key]\n@=\"one\"\n", keeping the file's size,
  // inode and modification time: a change that leaves the file looking the same.
  void ChangeUnseen() {
    struct stat before {};
    ASSERT_EQ(stat(path_.c_str(), &before), 0);
    {
      std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
      // Offset 9 lies just past "[Key]\n@=\"", at the first byte of "one", so "two" replaces it
      // with the same length.
      file.seekp(9);
      file << "two";
    }
    // Restoring the exact nanosecond time from before the write hides the change from a size,
    // inode and time check.
    const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  }

  std::string Query(const std::string& key, const std::string& name = "") {
    std::string value;
    return SUCCEEDED(RegQueryValue(key, name, value)) ? value : "<none>";
  }

  // dir_ is declared before path_, so the folder exists when path_ is built from it.
  swftest::TempDir dir_;
  std::string path_ = dir_.File("registry.reg");
};

TEST_F(Registry, ValuesRoundTripWhateverTheirCaseAndLineEnds) {
  ASSERT_EQ(RegSetValue("Vantor.swfMovie\\CLSID", "", "{1}"), S_OK);
  ASSERT_EQ(RegSetValue("Vantor.swfMovie", "Quoted \"name\"", "line\none \\ two"), S_OK);
  EXPECT_EQ(Query("vantor.swfmovie\\clsid"), "{1}");
  EXPECT_EQ(Query("VANTOR.SWFMOVIE", "quoted \"NAME\""), "line\none \\ two");
  EXPECT_TRUE(RegKeyExists("Vantor.swfMovie"));
  ASSERT_EQ(RegDeleteTree("vantor.SWFMOVIE"), S_OK);
  EXPECT_FALSE(RegKeyExists("Vantor.swfMovie\\CLSID"));

  WriteText("[A\\B]\r\n@=\"one\"\r\n\"Name\"=\"two\"\r\n[C]\r\n");
  EXPECT_EQ(Query("a\\b"), "one");
  EXPECT_EQ(Query("A\\B", "name"), "two");
  EXPECT_TRUE(RegKeyExists("c"));
}

TEST_F(Registry, AnUnchangedFileIsNotReadAgain) {
  WriteText("[Key]\n@=\"one\"\n");
  SetModified(3600);
  EXPECT_EQ(Query("Key"), "one");
  // The same size, inode and time: taken for unchanged.
  ChangeUnseen();
  EXPECT_EQ(Query("Key"), "one");

  SetModified(1800);
  // A new modification time alone makes the file be read again.
  EXPECT_EQ(Query("Key"), "two");
}

TEST_F(Registry, AFileChangedJustNowIsReadAgainThoughItLooksTheSame) {
  WriteText("[Key]\n@=\"one\"\n");
  SetModified(0);
  EXPECT_EQ(Query("Key"), "one");
  // Changed within the file system's timestamp granularity.
  ChangeUnseen();
  // With the time set to now, the cached copy is not trusted, though size, inode and time all
  // match.
  EXPECT_EQ(Query("Key"), "two");
}

TEST_F(Registry, OnlyRegularFilesAreRead) {
  ASSERT_EQ(mkfifo(path_.c_str(), 0600), 0);
  EXPECT_EQ(Query("Key"), "<none>");
  EXPECT_EQ(RegSetValue("Key", "", "one"), E_ACCESSDENIED);
  struct stat status {};
  ASSERT_EQ(stat(path_.c_str(), &status), 0);
  EXPECT_TRUE(S_ISFIFO(status.st_mode));  // left as it was

  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    setenv("VANTOR_REGISTRY", device, 1);
    EXPECT_EQ(Query("Key"), "<none>") << device;
  }
  setenv("VANTOR_REGISTRY", dir_.Path().c_str(), 1);
  EXPECT_FALSE(RegKeyExists("Key"));

  const std::string huge = dir_.File("huge.reg");
  { std::ofstream(huge) << "[Key]\n@=\"one\"\n"; }
  // Shifting 300 by 20 gives a 300 MiB sparse file, which is refused though it starts with a valid
  // key.
  ASSERT_EQ(truncate(huge.c_str(), off_t{300} << 20), 0);  // sparse
  setenv("VANTOR_REGISTRY", huge.c_str(), 1);
  EXPECT_EQ(Query("Key"), "<none>");
}

// Writers in other processes, or in other threads of this one, each keep what the
// others wrote.
TEST_F(Registry, WritersInSeveralProcessesOrThreadsLoseNothing) {
  // Four writers of fifty keys each must leave all 200 values.
  constexpr int kWriters = 4, kKeys = 50;
  auto write = [](int writer) {
    bool ok = true;
    for (int k = 0; k < kKeys; ++k) {
      ok = ok && SUCCEEDED(RegSetValue("W" + std::to_string(writer) + "\\K" + std::to_string(k), "", "v"));
    }
    return ok;
  };
  auto kept = [this] {
    int count = 0;
    for (int w = 0; w < kWriters; ++w)
      for (int k = 0; k < kKeys; ++k) count += Query("W" + std::to_string(w) + "\\K" + std::to_string(k)) == "v";
    return count;
  };

  pid_t children[kWriters];
  for (int w = 0; w < kWriters; ++w) {
    children[w] = fork();
    ASSERT_GE(children[w], 0);
    // _exit ends the child without running teardown or exit handlers inherited from the parent.
    if (children[w] == 0) _exit(write(w) ? 0 : 1);
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(kept(), kWriters * kKeys) << "written by processes";

  for (int w = 0; w < kWriters; ++w) ASSERT_EQ(RegDeleteTree("W" + std::to_string(w)), S_OK);
  ASSERT_EQ(kept(), 0);
  std::atomic<int> failed{0};
  std::vector<std::thread> threads;
  // w is captured by value, so each thread writes its own keys, while failed is shared.
  for (int w = 0; w < kWriters; ++w) threads.emplace_back([&, w] { failed += !write(w); });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(kept(), kWriters * kKeys) << "written by threads";
}

}  // namespace
