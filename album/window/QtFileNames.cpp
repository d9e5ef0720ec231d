#include "album/window/QtFileNames.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/CodePage.h"

QString QStringFromFileName(const std::string& path) {
  const std::u16string wide = platform::FileNameToWide(path);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FileNameFromQString(const QString& text) {
  const std::u16string_view wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
  std::string path;
  if (!platform::FileNameFromWide(wide, path)) path = platform::WideToUtf8(wide);
  return path;
}

std::unique_ptr<QFile> OpenFileForReading(const std::string& path) {
  auto file = std::make_unique<QFile>();
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0 && !file->open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) close(fd);
  return file;
}
