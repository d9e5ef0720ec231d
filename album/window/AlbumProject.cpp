/*
 * Turns an AlbumProject into an indented JSON object and back. SaveProject writes each picture's
 * path, title and style name, with an empty name when StyleNameAt finds none, and hands the bytes
 * to platform::ReplaceFile. LoadProject checks the file's size, the JSON, the format key and the
 * version, then rebuilds the pictures and turns each style name back into an index with
 * StyleIndexOf. Both report failure as a message naming the file instead of throwing. On load, a
 * style name that is not in the list becomes a warning and leaves that picture with no style.
 */
#include "album/window/AlbumProject.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <unistd.h>

#include <cerrno>
#include <memory>

#include "album/ButtonStyles.h"
#include "album/window/QtFileNames.h"
#include "platform/system/ReplaceFile.h"

namespace {

// The key that marks a JSON object as a project; its value is the format version, which
// LoadProject checks.
const char* const FormatKey = "pictavoProject";
constexpr int FormatVersion = 1;

// A project of the most pictures an album holds is far smaller.
constexpr qint64 MaxProjectBytes = 64 * 1024 * 1024;

// Paths are the file system's bytes; one that is no UTF-8 is kept in base64 beside a
// readable form.
void PutPath(QJsonObject& object, const char* key, const std::string& path) {
  // If the UTF-8 round trip changes the bytes, the path was not valid UTF-8 (a lone byte 0xE9, for
  // example, decodes to a replacement character), so the raw bytes are also stored in base64 under
  // key + "Bytes".
  const QByteArray bytes = QByteArray::fromStdString(path);
  const QString text = QString::fromUtf8(bytes);
  object[key] = text;
  if (text.toUtf8() != bytes) object[QString(key) + "Bytes"] = QString::fromLatin1(bytes.toBase64());
}

std::string GetPath(const QJsonObject& object, const char* key) {
  // The base64 form wins over the readable text when both are present, so a non-UTF-8 path comes
  // back byte for byte; a missing key gives an empty path.
  const QJsonValue bytes = object[QString(key) + "Bytes"];
  if (bytes.isString()) return QByteArray::fromBase64(bytes.toString().toLatin1()).toStdString();
  return object[key].toString().toStdString();
}

}  // namespace

std::string SaveProject(const std::string& path, const AlbumProject& project, const std::vector<std::string>& styles) {
  QJsonArray pictures;
  for (const ProjectPicture& picture : project.Pictures) {
    // A picture without a path is left out, since LoadProject rejects any entry whose path is
    // empty.
    if (picture.Path.empty()) continue;
    QJsonObject entry;
    PutPath(entry, "path", picture.Path);
    entry["title"] = QString::fromStdString(picture.Title);
    entry["style"] = QString::fromStdString(StyleNameAt(styles, picture.Style).value_or(""));
    pictures.append(entry);
  }
  QJsonObject root;
  root[FormatKey] = FormatVersion;
  root["pictures"] = pictures;
  root["autoplay"] = project.Autoplay;
  root["small"] = project.Small;
  root["keepProportions"] = project.KeepProportions;
  PutPath(root, "savePath", project.SavePath);
  const QByteArray text = QJsonDocument(root).toJson(QJsonDocument::Indented);

  std::string error;
  // ReplaceFile gets the exact size and a callback that writes through the descriptor and returns
  // 0 on success or an errno value.
  const bool written = platform::ReplaceFile(path, static_cast<uint64_t>(text.size()), [&](int fd) {
    for (qsizetype done = 0; done < text.size();) {
      const ssize_t wrote = write(fd, text.constData() + done, static_cast<size_t>(text.size() - done));
      // Interrupted writes are retried, while a write of 0 bytes is reported as EIO so that the
      // loop cannot spin forever.
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) return wrote < 0 ? errno : EIO;
      done += wrote;
    }
    return 0;
  }, error);
  return written ? "" : "Cannot save the project as '" + path + "': " + error;
}

LoadedProject LoadProject(const std::string& path, const std::vector<std::string>& styles) {
  LoadedProject loaded;
  const auto fail = [&](const std::string& reason) {
    loaded.Error = "Cannot open the project '" + path + "': " + reason;
    return loaded;
  };
  const std::unique_ptr<QFile> file = OpenFileForReading(path);
  // With no open file, access tells a missing path apart from one that exists but cannot be read
  // as a regular file.
  if (!file) return fail(access(path.c_str(), F_OK) != 0 ? "it does not exist." : "it is not a regular file that can be read.");
  if (file->size() > MaxProjectBytes) return fail("it is too large to be a project file.");
  // The read is capped at the limit plus one byte, whatever size() reported.
  const QByteArray text = file->read(MaxProjectBytes + 1);
  QJsonParseError parse{};
  const QJsonDocument document = QJsonDocument::fromJson(text, &parse);
  if (parse.error != QJsonParseError::NoError)
    return fail("it is not a project file (" + parse.errorString().toStdString() + " at byte " +
                std::to_string(parse.offset) + ").");
  const QJsonObject root = document.object();
  // A document whose top level is an array gives an empty object here, so it also fails this
  // check.
  if (!root[FormatKey].isDouble()) return fail("it is not a project file.");
  // A file of version 2, for example, is refused with "another version (2)".
  if (root[FormatKey].toInt() != FormatVersion)
    return fail("it is a project file of another version (" + std::to_string(root[FormatKey].toInt()) + ").");
  if (!root["pictures"].isArray()) return fail("it lists no pictures.");

  AlbumProject& project = loaded.Project;
  for (const QJsonValue& value : root["pictures"].toArray()) {
    // A non-object entry becomes an empty object and fails for lacking a path; the count starts at
    // 1, so the third entry is reported as "picture 3".
    const QJsonObject entry = value.toObject();
    ProjectPicture picture{GetPath(entry, "path"), entry["title"].toString().toStdString(), std::nullopt};
    if (picture.Path.empty()) return fail("picture " + std::to_string(project.Pictures.size() + 1) + " has no path.");
    const std::string style = entry["style"].toString().toStdString();
    // An empty name means no style; an unknown name leaves Style empty and adds a warning, and the
    // load still succeeds.
    if (!style.empty()) {
      picture.Style = StyleIndexOf(styles, style);
      if (!picture.Style)
        loaded.Warnings.push_back("The button style '" + style + "' of the picture '" + picture.Path +
                                  "' is not in the list of styles: that picture has none.");
    }
    project.Pictures.push_back(std::move(picture));
  }
  // Missing options take the same defaults that AlbumProject starts with.
  project.Autoplay = root["autoplay"].toBool(true);
  project.Small = root["small"].toBool(false);
  project.KeepProportions = root["keepProportions"].toBool(false);
  project.SavePath = GetPath(root, "savePath");
  return loaded;
}
