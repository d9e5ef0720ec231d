#pragma once

#include <QFile>
#include <QString>

#include <memory>
#include <string>

// Paths in the album are the file system's bytes. Qt reads bytes that are no UTF-8 as
// U+FFFD, which names another file, so paths cross the window's edge through
// platform::FileNameToWide and back: such bytes ride in a QString as U+DC80..U+DCFF.
QString QStringFromFileName(const std::string& path);
// Text with a lone surrogate that stands for no byte (none that Qt or a name read here
// gives) has no file name: then each lone surrogate becomes U+FFFD.
std::string FileNameFromQString(const QString& text);

// The regular file at `path` open for reading, else nullptr. It is opened by its bytes,
// since Qt's own file engine cannot name every file, and without blocking: a pipe or a
// device named like a picture would hold the window in the decoder.
std::unique_ptr<QFile> OpenFileForReading(const std::string& path);
