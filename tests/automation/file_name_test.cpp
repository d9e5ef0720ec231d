/*
 * Tests, under code pages 1252 and 936 in turn, how names handed to the movie and object members
 * as 16-bit text reach the file system. SetUp switches the process's ANSI code page to the
 * parameter and TearDown puts 1252 back, so each test runs wholly under one page. Each name is
 * written twice, through In as a caller passes it and through Utf8In as bytes on disk, so a test
 * can act through one spelling and check through the other. Names with no UTF-8 form must be
 * refused and write nothing. Text drawn inside a movie is expected in the code page instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/system/CodePage.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"
#include "tests/support/WavFile.h"

using namespace swftest;
using platform::Bstr;

namespace {

// Widens each byte to one char16_t, which keeps the text only while it is ASCII; In relies on this
// for the folder path.
std::u16string Wide(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

// Reads the last error description as 16-bit text, so it can be searched for a non-ASCII name such
// as 日本.jpg.
std::u16string LastError() {
  Bstr text;
  GetErrorDescription(text.Out());
  return std::u16string(text.View());
}

// File names reach the file system in UTF-8 under every code page; texts drawn in a
// movie stay in the code page.
class FileNames : public ::testing::TestWithParam<unsigned> {
 protected:
  // An ASSERT here stops the test before any call runs under the wrong code page.
  void SetUp() override { ASSERT_TRUE(platform::SetAnsiCodePage(GetParam())); }
  void TearDown() override { ASSERT_TRUE(platform::SetAnsiCodePage(1252)); }

  ComPtr<IswfObject> Object() { return Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject); }
  // In gives the name as a caller passes it and Utf8In gives the same file as its bytes on disk;
  // checking one against the other tests the conversion.
  std::u16string In(const std::u16string& name) const { return Wide(dir_.Path() + "/") + name; }
  std::string Utf8In(const std::string& name) const { return dir_.File(name); }

  TempDir dir_;
  // Made fresh for each test, since gtest builds a new fixture for every test.
  ComPtr<IswfMovie> movie_ = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
};

TEST_P(FileNames, MoviesGoToTheFilesTheirNamesSay) {
  const struct {
    std::u16string name;
    std::string utf8;
  } files[] = {
      {u"日本.swf", "日本.swf"}, {u"中国.swf", "中国.swf"}, {u"café.swf", "café.swf"}, {u"🎬.swf", "🎬.swf"},
      // Bytes that are no UTF-8 come as U+DC00 + byte, as Python's os.fsdecode gives them.
      {u"album\xDCFF.swf", "album\xFF.swf"}, {u"caf\xDCE9.swf", "caf\xE9.swf"}};
  // Each file gets a different frame width, 200 for the first up to 700 for the sixth, so a name
  // that reached another file shows up as the wrong width.
  int32_t width = 100;
  for (const auto& f : files) {
    ASSERT_EQ(movie_->SetSize(width += 100, 100), S_OK);
    ASSERT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr(In(f.name))), S_OK) << f.utf8;
  }
  // Reset so the second loop steps through the same widths as the first.
  width = 100;
  for (const auto& f : files) {
    ASSERT_TRUE(std::filesystem::exists(Utf8In(f.utf8))) << f.utf8;
    EXPECT_EQ(ReadSwf(Utf8In(f.utf8)).frameSize.xmax, (width += 100)) << f.utf8 << " holds another movie";
    VARIANT content;
    ASSERT_EQ(movie_->ReadFileContent(Bstr(In(f.name)), &content), S_OK);
    ASSERT_NE(content.parray, nullptr) << f.utf8;
    // The test expects the array to be one element longer than the file on disk.
    EXPECT_EQ(content.parray->rgsabound[0].cElements, std::filesystem::file_size(Utf8In(f.utf8)) + 1);
    VariantClear(&content);
  }
  // Exactly six entries: no two names collapsed into one file and nothing extra was written.
  EXPECT_EQ(FolderEntries(dir_.Path()).size(), std::size(files));
}

TEST_P(FileNames, PicturesAndSoundsAreReadFromTheirNames) {
  const auto wav = WavFile().Format(1, 22050, 16).Data16({1, 2, 3, 4}).Bytes();
  auto object = Object();
  const struct {
    std::u16string name;
    std::string bytes;
  } files[] = {{u"café", "café"}, {u"音", "音"}, {u"caf\xDCE9", "caf\xE9"}};  // the last in Latin-1
  for (const auto& f : files) {
    std::filesystem::copy_file(std::string(FIXTURES_DIR) + "/quadrants.jpg", Utf8In(f.bytes + ".jpg"));
    std::ofstream(Utf8In(f.bytes + ".wav"), std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
    EXPECT_EQ(object->MakePicture(0, 0, 100, 100, 32, 24, Bstr(In(f.name + u".jpg"))), S_OK) << LastErrorText();
    // A shape must exist before SetBitmapFillJpeg can fill it.
    ASSERT_EQ(object->MakeRectangle(0, 0, 10, 10), S_OK);
    EXPECT_EQ(object->SetBitmapFillJpeg(32, 24, Bstr(In(f.name + u".jpg"))), S_OK) << LastErrorText();
    EXPECT_EQ(object->MakeSound(Bstr(In(f.name + u".wav"))), S_OK) << LastErrorText();
  }

  // A reason names the file as the caller wrote it.
  EXPECT_EQ(object->MakePicture(0, 0, 100, 100, 32, 24, Bstr(In(u"日本.jpg"))), E_FAIL);
  // 日本.jpg was never created, so MakePicture fails, and its reason must carry the name as given.
  EXPECT_NE(LastError().find(u"日本.jpg"), std::u16string::npos);
}

// The temporary file's path goes out as 16-bit text and comes back as a file name.
TEST_P(FileNames, TheTemporaryFolderMayHaveAnyName) {
  const struct {
    std::u16string name;
    std::string bytes;
  } folders[] = {{u"暂存", "暂存"}, {u"tmp\xDCE9", "tmp\xE9"}};  // the last in Latin-1
  for (const auto& f : folders) {
    std::filesystem::create_directory(Utf8In(f.bytes));
    // The trailing slash makes the argument a folder, into which the temporary file is placed.
    ASSERT_EQ(movie_->SetTempDir(Bstr(In(f.name + u"/"))), S_OK);
    ASSERT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr(In(f.name + u"/test.swf"))), S_OK);
    VARIANT content;
    ASSERT_EQ(movie_->get_Content(&content), S_OK);
    EXPECT_NE(content.parray, nullptr) << f.bytes;
    VariantClear(&content);
    // DeleteTempFile must remove the file written at f.name/test.swf; the check looks for it under
    // its byte name.
    ASSERT_EQ(movie_->DeleteTempFile(), S_OK);
    EXPECT_FALSE(std::filesystem::exists(Utf8In(f.bytes + "/test.swf")));
  }
  Bstr name;
  // Only the bare name is reported, without its folder.
  ASSERT_EQ(movie_->get_filename(name.Out()), S_OK);
  EXPECT_EQ(name.View(), u"test.swf");
}

// Each would name another file: refused with a reason, and nothing is written.
TEST_P(FileNames, NamesWithNoUtf8FormAreRefused) {
  // The only real file; each bad name below would name it, or another file, if its bad code unit
  // were dropped or the string were cut at its NUL.
  std::filesystem::copy_file(std::string(FIXTURES_DIR) + "/quadrants.jpg", Utf8In("a.jpg"));
  auto object = Object();
  // U+D800 is an unpaired high surrogate; U+DC00 and U+DC7F would stand for bytes below 0x80,
  // which are valid UTF-8 by themselves; the last name holds an embedded NUL.
  for (const std::u16string& bad : {std::u16string(u"a\xD800.jpg"), std::u16string(u"a\xDC00.jpg"),
                                    std::u16string(u"a\xDC7F.jpg"), std::u16string(u"a.jpg\0x", 7)}) {
    const Bstr name(In(bad));
    const struct {
      const char* member;
      std::function<HRESULT()> call;
    } calls[] = {
        {"WriteMovie", [&] { return movie_->WriteMovie(kWriteMovieGuard, name); }},
        {"SetTempDir", [&] { return movie_->SetTempDir(name); }},
        {"ReadFileContent",
         [&] {
           VARIANT content;
           const HRESULT hr = movie_->ReadFileContent(name, &content);
           VariantClear(&content);
           return hr;
         }},
        {"MakePicture", [&] { return object->MakePicture(0, 0, 10, 10, 32, 24, name); }},
        {"MakeSound", [&] { return object->MakeSound(name); }},
        {"SetBitmapFillJpeg",
         [&] {
           object->MakeRectangle(0, 0, 10, 10);
           return object->SetBitmapFillJpeg(32, 24, name);
         }},
    };
    for (const auto& c : calls) {
      EXPECT_EQ(c.call(), E_INVALIDARG) << c.member;
      EXPECT_NE(LastErrorText().find("file name"), std::string::npos) << c.member;
    }
  }
  // Only a.jpg remains, so no refused call wrote anything.
  EXPECT_EQ(FolderEntries(dir_.Path()).size(), 1u);
}

TEST_P(FileNames, TextsInTheMovieStayInTheCodePage) {
  auto text = Object();
  ASSERT_EQ(text->MakeEditText(0, 0, 100, 20, Bstr(u"é中")), S_OK);
  ASSERT_EQ(movie_->AddObject(text.get()), S_OK);
  ASSERT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr(In(u"é.swf"))), S_OK);
  // The text is searched for in the body of the movie's first tag, and that body is printed in hex
  // if the search fails.
  const Bytes body = ReadSwf(Utf8In("é.swf")).tags.at(0).body;
  const std::string expected = GetParam() == 936 ? "\xA8\xA6\xD6\xD0" : "\xE9?";
  EXPECT_NE(std::string(body.begin(), body.end()).find(expected + '\0'), std::string::npos) << Hex(body);
}

// Every test runs once under each code page.
INSTANTIATE_TEST_SUITE_P(CodePages, FileNames, ::testing::Values(1252u, 936u));

}  // namespace
