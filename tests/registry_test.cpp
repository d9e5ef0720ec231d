#include "platform/runtime/Registry.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

using namespace platform;

namespace {

class Registry : public ::testing::Test {
 protected:
  void SetUp() override { setenv("VANTOR_REGISTRY", path_.c_str(), 1); }
  void TearDown() override { unsetenv("VANTOR_REGISTRY"); }

  void WriteText(const std::string& text) { std::ofstream(path_, std::ios::binary) << text; }

  // Sets the file's modification time `secondsAgo` seconds back, to the nanosecond.
  void SetModified(time_t secondsAgo) {
    const timespec times[2] = {{0, UTIME_OMIT}, {time(nullptr) - secondsAgo, 123}};
    ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  }

  std::string Query(const std::string& key, const std::string& name = "") {
    std::string value;
    return SUCCEEDED(RegQueryValue(key, name, value)) ? value : "<none>";
  }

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
  struct stat before {};
  ASSERT_EQ(stat(path_.c_str(), &before), 0);

  // The same size, inode and time: taken for unchanged.
  {
    std::fstream file(path_, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(9);
    file << "two";
  }
  const timespec times[2] = {{0, UTIME_OMIT}, before.st_mtim};
  ASSERT_EQ(utimensat(AT_FDCWD, path_.c_str(), times, 0), 0);
  EXPECT_EQ(Query("Key"), "one");

  SetModified(1800);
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
  ASSERT_EQ(truncate(huge.c_str(), off_t{300} << 20), 0);  // sparse
  setenv("VANTOR_REGISTRY", huge.c_str(), 1);
  EXPECT_EQ(Query("Key"), "<none>");
}

TEST_F(Registry, WritersInSeveralProcessesLoseNothing) {
  constexpr int kProcesses = 4, kKeys = 50;
  pid_t children[kProcesses];
  for (int p = 0; p < kProcesses; ++p) {
    children[p] = fork();
    ASSERT_GE(children[p], 0);
    if (children[p] == 0) {
      bool ok = true;
      for (int k = 0; k < kKeys; ++k) {
        ok = ok && SUCCEEDED(RegSetValue("P" + std::to_string(p) + "\\K" + std::to_string(k), "", "v"));
      }
      _exit(ok ? 0 : 1);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  int kept = 0;
  for (int p = 0; p < kProcesses; ++p)
    for (int k = 0; k < kKeys; ++k) kept += Query("P" + std::to_string(p) + "\\K" + std::to_string(k)) == "v";
  EXPECT_EQ(kept, kProcesses * kKeys);
}

}  // namespace
