// What a folder scan takes and what it names as left out.
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iostream>

#include "album/PictureFiles.h"
#include "tests/support/TempDir.h"

using namespace swftest;

// For the test's messages.
std::ostream& operator<<(std::ostream& out, const SkippedEntry& entry) {
  // Prints an entry as {path, reason}, both for gtest's failure messages and for the child process
  // in NamesAFolderItCannotRead, which reports its skips on stderr.
  return out << "{" << entry.Path << ", " << entry.Reason << "}";
}

namespace {

namespace fs = std::filesystem;

// Parent folders are made first so a nested name such as "sub/b.jpg" needs one call; the single
// byte "x" is not a picture, since these scans go by name and file kind alone.
void Touch(const std::string& path) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path) << "x";
}

using Skips = std::vector<SkippedEntry>;

TEST(FolderScan, TakesRegularFilesAndNamesWhatItLeavesOut) {
  TempDir dir;
  const std::string p = dir.File("pics/");
  Touch(p + "a.jpg");
  Touch(p + "sub/b.jpg");
  // fifo.txt and the link "broken" show up in neither list: an entry whose name misses "*.jpg" is
  // dropped silently, yet folderlink is still named as skipped.
  ASSERT_EQ(mkfifo((p + "fifo.jpg").c_str(), 0644), 0);
  ASSERT_EQ(mkfifo((p + "fifo.txt").c_str(), 0644), 0);
  fs::create_symlink(p + "a.jpg", p + "link.jpg");
  fs::create_symlink(p + "fifo.jpg", p + "fifolink.jpg");
  fs::create_symlink(p + "nowhere/c.jpg", p + "broken.jpg");
  fs::create_symlink(p + "nowhere", p + "broken");  // not named like a picture
  // The relative target points at the link itself, so resolving it fails with ELOOP, whose message
  // text ends the expected reason.
  fs::create_symlink("loop.jpg", p + "loop.jpg");
  fs::create_symlink(p + "sub", p + "folderlink");

  std::string folder = dir.File("pics");
  std::vector<std::string> found;
  const Skips skipped = FindFiles(folder, "*", "*.jpg", found);
  EXPECT_EQ(found, (std::vector<std::string>{p + "a.jpg", p + "link.jpg", p + "sub/b.jpg"}));
  EXPECT_EQ(skipped, (Skips{{p + "broken.jpg", "it is a broken link"},
                            {p + "fifo.jpg", "it is not a regular file"},
                            {p + "fifolink.jpg", "it is not a regular file"},
                            {p + "folderlink", "it is a link to a folder, and links to folders are not followed"},
                            {p + "loop.jpg", "cannot follow the link: Too many levels of symbolic links"}}));

  // A folder that cannot be opened is one skip, named with a trailing slash as a folder path.
  std::string missing = dir.File("missing");
  EXPECT_EQ(FindFiles(missing, "*", "*.jpg", found),
            (Skips{{dir.File("missing/"), "cannot read the folder: No such file or directory"}}));
}

TEST(FolderScan, TakesCameraNamesInTheOrderPeopleReadThem) {
  for (const char* name : {"a.jpg", "IMG_0001.JPG", "b.jpeg", "c.JPEG", "d.Jpg", ".jpg", "x.jpg.JPEG"})
    EXPECT_TRUE(IsJpegName(name)) << name;
  for (const char* name : {"a.jpe", "a.png", "jpg", "a.jpgx", "a_jpg", "a.jpg.txt", "a.j peg"})
    EXPECT_FALSE(IsJpegName(name)) << name;

  // Expected order: DCIM before IMG because D sorts before I, case is folded so img_0002 sits
  // among the IMG names, and IMG_10 comes after IMG_0003 because its number is larger.
  TempDir dir;
  const std::string p = dir.File("camera/");
  for (const char* name :
       {"IMG_0003.Jpg", "IMG_0001.JPG", "IMG_10.jpg", "img_0002.jpeg", "DCIM/IMG_0004.JPEG", "notes.txt", "IMG_0005.PNG"})
    Touch(p + name);
  std::string folder = dir.File("camera");
  std::vector<std::string> found;
  EXPECT_EQ(FindPictureFiles(folder, found), Skips{});
  EXPECT_EQ(found, (std::vector<std::string>{p + "DCIM/IMG_0004.JPEG", p + "IMG_0001.JPG", p + "img_0002.jpeg",
                                             p + "IMG_0003.Jpg", p + "IMG_10.jpg"}));
}

// Root reads every folder, so the scan runs as nobody in a child process when the
// test runs as root; the child's exit status tells whether it saw what it should.
TEST(FolderScan, NamesAFolderItCannotRead) {
  TempDir dir;
  const std::string p = dir.File("pics/");
  Touch(p + "a.jpg");
  Touch(p + "locked/b.jpg");
  // The temporary folder must be searchable by uid 65534, or the scan would fail at pics itself
  // rather than only at locked.
  ASSERT_EQ(chmod(dir.Path().c_str(), 0755), 0);
  ASSERT_EQ(chmod((p + "locked").c_str(), 0), 0);
  const auto scan = [&] {
    // Groups and gid are dropped before uid, because once setuid leaves root the other two calls
    // are refused; exit 2 keeps a failed drop apart from a wrong result, which is exit 1.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) std::_Exit(2);
    std::string folder = p;
    std::vector<std::string> found;
    const Skips skipped = FindFiles(folder, "*", "*.jpg", found);
    const bool expected = found == std::vector<std::string>{p + "a.jpg"} &&
                          skipped == Skips{{p + "locked/", "cannot read the folder: Permission denied"}};
    for (const SkippedEntry& entry : skipped) std::cerr << entry << "\n";
    std::_Exit(expected ? 0 : 1);
  };
  EXPECT_EXIT(scan(), ::testing::ExitedWithCode(0), "");
  // Gives locked its permissions back, so b.jpg inside it can be deleted again.
  chmod((p + "locked").c_str(), 0755);
}

}  // namespace
