// SPDX-License-Identifier: MIT
#include "core/QtUserInterface.h"

#include <QApplication>
#include "core/PlainIconProvider.h"

#include <QFileDialog>
#include <QFont>
#include <QFontDialog>
#include <QInputDialog>
#include <QMessageBox>

// Shows each message, question and chooser as a modal Qt dialog, owned by whichever window is
// active at the time of the call; with none active the owner is null and the dialog stands alone.
// Texts pass through qs on the way in and ss on the way out. The file and folder choosers all go
// through plain before they are shown; opening and saving also share prepare, which applies the
// options, and run, which shows the dialog and collects the answer.
QWidget *TQtUserInterface::parentWindow() { return QApplication::activeWindow(); }

void TQtUserInterface::ShowMessage(const std::string &text) {
  QMessageBox::information(parentWindow(), QApplication::applicationDisplayName(), qs(text));
}

void TQtUserInterface::ShowError(const std::string &text) {
  QMessageBox::critical(parentWindow(), QApplication::applicationDisplayName(), qs(text));
}

// No is the default button, so pressing Enter at once declines; only an explicit Yes gives true.
bool TQtUserInterface::AskYesNo(const std::string &text) {
  return QMessageBox::question(parentWindow(), QApplication::applicationDisplayName(), qs(text),
                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No) == QMessageBox::Yes;
}

TAnswer TQtUserInterface::AskYesNoCancel(const std::string &text) {
  switch (QMessageBox::question(parentWindow(), QApplication::applicationDisplayName(), qs(text),
                                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                                QMessageBox::Cancel)) {
  case QMessageBox::Yes: return TAnswer::Yes;
  case QMessageBox::No: return TAnswer::No;
  // Whatever is neither Yes nor No counts as Cancel, which is also the default button.
  default: return TAnswer::Cancel;
  }
}

void TQtUserInterface::Beep() { QApplication::beep(); }

namespace {
// Qt's own dialog, never the desktop's: only it takes an icon provider, and
// the provider is what keeps file contents unread on the GUI thread.
void plain(QFileDialog &dialog) {
  // The dialog does not take ownership of its icon provider, so the provider must outlive it; one
  // static object serves every dialog.
  static TPlainIconProvider provider;
  // This comes first because a native dialog would ignore the provider set next.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&provider);
}

void prepare(QFileDialog &dialog, const TFileDialogOptions &options) {
  plain(dialog);
  dialog.setWindowTitle(qs(options.Title));
  // Qt wants the filters as a list: "Text (*.txt);;All (*)" becomes two entries. Options left
  // empty keep the dialog's own defaults.
  if (!options.Filter.empty())
    dialog.setNameFilters(qs(options.Filter).split(QStringLiteral(";;")));
  if (!options.InitialDir.empty())
    dialog.setDirectory(qs(options.InitialDir));
  // The directory is already set here, so a bare file name is selected inside it.
  if (!options.FileName.empty())
    dialog.selectFile(qs(options.FileName));
  if (!options.DefaultSuffix.empty())
    dialog.setDefaultSuffix(qs(options.DefaultSuffix));
}

// A cancelled dialog gives a result with no files added, so callers can tell it by an empty Files.
TFileDialogResult run(QFileDialog &dialog) {
  TFileDialogResult result;
  if (dialog.exec() != QDialog::Accepted)
    return result;
  for (const QString &file : dialog.selectedFiles())
    result.Files.push_back(ss(file));
  result.SelectedFilter = ss(dialog.selectedNameFilter());
  return result;
}
} // namespace

TFileDialogResult TQtUserInterface::OpenFiles(const TFileDialogOptions &options) {
  QFileDialog dialog(parentWindow());
  prepare(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // ExistingFiles allows several names and ExistingFile just one; both insist that the file is
  // there.
  dialog.setFileMode(options.MultiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
  return run(dialog);
}

TFileDialogResult TQtUserInterface::SaveFile(const TFileDialogOptions &options) {
  QFileDialog dialog(parentWindow());
  prepare(dialog, options);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // Unlike the opening modes, AnyFile accepts a name that does not exist yet.
  dialog.setFileMode(QFileDialog::AnyFile);
  // Callers ask about replacing a file themselves.
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  return run(dialog);
}

std::optional<std::string> TQtUserInterface::ChooseFolder(const std::string &caption,
                                                          const std::string &startDir) {
  QFileDialog dialog(parentWindow(), qs(caption), qs(startDir));
  plain(dialog);
  dialog.setFileMode(QFileDialog::Directory);
  dialog.setOption(QFileDialog::ShowDirsOnly);
  // The test for an empty selection keeps front() from being called on an empty list.
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return std::nullopt;
  return ss(dialog.selectedFiles().front());
}

std::optional<std::string> TQtUserInterface::InputBox(const std::string &caption, const std::string &prompt,
                                                      const std::string &defaultText) {
  bool ok = false;
  QString text =
      QInputDialog::getText(parentWindow(), qs(caption), qs(prompt), QLineEdit::Normal, qs(defaultText), &ok);
  // The flag, not the text, tells a cancel: an accepted empty field returns an empty string, a
  // cancelled one nullopt.
  if (!ok)
    return std::nullopt;
  return ss(text);
}

std::optional<std::string> TQtUserInterface::ChooseFont(const std::string &current) {
  QFont font;
  // The font travels as the text that QFont::toString writes, so a returned choice can be passed
  // in again as `current`.
  font.fromString(qs(current));
  bool ok = false;
  QFont chosen = QFontDialog::getFont(&ok, font, parentWindow());
  // On cancel getFont still returns a font, the initial one, so only the flag shows that nothing
  // was chosen.
  if (!ok)
    return std::nullopt;
  return ss(chosen.toString());
}
