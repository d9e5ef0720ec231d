/*
 * Shows the window's messages, yes/no questions and file and folder choices with Qt widgets
 * parented to owner_, which stays null, leaving the dialogs without a parent, until SetOwner is
 * called. OpenFile, OpenFiles and SaveFile all go through ChooseFiles, which builds one
 * QFileDialog per call from the request and turns each chosen name back into file-system bytes
 * with FileNameFromQString. The single-file calls fall back to the request's FileName when nothing
 * is chosen. OpenPage and OpenAddress hand a URL to the desktop and return whether it could be
 * started.
 */
#include "album/window/QtWindowDialogs.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QUrl>

#include "album/window/QtFileNames.h"

// MessageIcon::None keeps Qt's NoIcon; each other value picks the Qt icon of the same name.
void QtWindowDialogs::ShowMessage(const std::string& text, MessageIcon icon) {
  QMessageBox::Icon shown = QMessageBox::NoIcon;
  switch (icon) {
    case MessageIcon::None:
      break;
    case MessageIcon::Information:
      shown = QMessageBox::Information;
      break;
    case MessageIcon::Warning:
      shown = QMessageBox::Warning;
      break;
    case MessageIcon::Critical:
      shown = QMessageBox::Critical;
      break;
  }
  // The text is read as UTF-8, and exec blocks until the box is closed.
  QMessageBox box(shown, "Pictavo2004", QString::fromStdString(text), QMessageBox::Ok, owner_);
  box.exec();
}

bool QtWindowDialogs::Confirm(const std::string& question) {
  QMessageBox box(QMessageBox::Question, "Pictavo2004", QString::fromStdString(question),
                  QMessageBox::Yes | QMessageBox::No, owner_);
  // Enter answers No, so a key pressed by habit neither drops nor starts anything.
  box.setDefaultButton(QMessageBox::No);
  // Any outcome but Yes, including closing the box, gives false.
  return box.exec() == QMessageBox::Yes;
}

namespace {

// The first chosen file, or `otherwise` when the dialog gave none.
std::string FirstOr(const std::vector<std::string>& files, const std::string& otherwise) {
  return files.empty() ? otherwise : files.front();
}

}  // namespace

// A caller that passes an empty FileName gets "" back on cancel, which the window tests with
// IsBlank.
std::string QtWindowDialogs::OpenFile(const FileDialogRequest& request) {
  return FirstOr(ChooseFiles(request, Choice::Open), request.FileName);
}

std::vector<std::string> QtWindowDialogs::OpenFiles(const FileDialogRequest& request) {
  return ChooseFiles(request, Choice::OpenSeveral);
}

std::string QtWindowDialogs::SaveFile(const FileDialogRequest& request) {
  return FirstOr(ChooseFiles(request, Choice::Save), request.FileName);
}

// Builds a dialog from the request, runs it modally and returns every selected name converted back
// to bytes, or an empty vector when it is not accepted.
std::vector<std::string> QtWindowDialogs::ChooseFiles(const FileDialogRequest& request, Choice choice) {
  const bool save = choice == Choice::Save;
  QFileDialog dialog(owner_, QString::fromStdString(request.Title), QStringFromFileName(request.StartFolder));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Save accepts a name that does not exist yet; OpenSeveral allows several existing files; Open
  // allows exactly one existing file.
  dialog.setFileMode(save                              ? QFileDialog::AnyFile
                     : choice == Choice::OpenSeveral ? QFileDialog::ExistingFiles
                                                     : QFileDialog::ExistingFile);
  // With ConfirmOverwrite false the dialog takes an existing name without asking.
  if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.ConfirmOverwrite);
  // The pattern decides; letters match either case, as users of picture folders expect.
  const QString name = QString::fromStdString(request.FilterName).section(" (", 0, 0);
  dialog.setNameFilter(QString("%1 (%2)").arg(name, QString::fromStdString(request.FilterPattern)));
  dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
  // Preselects the suggested name, converted so that non-UTF-8 bytes survive.
  if (!request.FileName.empty()) dialog.selectFile(QStringFromFileName(request.FileName));
  std::vector<std::string> files;
  if (dialog.exec() != QDialog::Accepted) return files;
  // Surrogates that stand for non-UTF-8 bytes become those bytes again here.
  for (const QString& file : dialog.selectedFiles()) files.push_back(FileNameFromQString(file));
  return files;
}

std::string QtWindowDialogs::ChooseFolder(const std::string& title, const std::string& initialFolder, bool) {
  // Qt's folder dialog shows folders of the file system only.
  QString start = QStringFromFileName(initialFolder);
  // A start that names an existing file is replaced by its folder, so "/pics/a.jpg" starts the
  // dialog in "/pics".
  if (QFileInfo(start).isFile()) start = QFileInfo(start).absolutePath();
  QFileDialog dialog(owner_, QString::fromStdString(title), start);
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // Cancelling, or accepting with nothing selected, gives "".
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return "";
  return FileNameFromQString(dialog.selectedFiles().first());
}

bool QtWindowDialogs::OpenPage(const std::string& path) {
  // The path becomes a file URL through its wide form, so non-UTF-8 bytes reach the URL as the
  // file system's bytes.
  return QDesktopServices::openUrl(QUrl::fromLocalFile(QStringFromFileName(path)));
}

bool QtWindowDialogs::OpenAddress(const std::string& address) {
  // Strict parsing turns a malformed address into an invalid URL instead of repairing it, and
  // openUrl then reports failure.
  return QDesktopServices::openUrl(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}
