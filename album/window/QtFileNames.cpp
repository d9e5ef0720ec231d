#include "album/window/QtFileNames.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system/CodePage.h"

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
  // Looked at before it is opened, as opening some devices already does something.
  struct stat info {};
  if (stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
  const int descriptor = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) return nullptr;
  auto file = std::make_unique<QFile>();
  // The file may have been replaced since it was looked at.
  if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode) ||
      !file->open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
    close(descriptor);
    return nullptr;
  }
  return file;
}
