// SPDX-License-Identifier: MIT
#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

// What the three transformation dialogs share: the title with the sequences
// they work on, the output file name template with its folder button and
// preview, the group that receives the new files, and Save and Close.
class TBatchDialog : public QDialog {
  Q_OBJECT
public:
  QLabel *PanelTitle;
  QGroupBox *gbSaveSequenceFileAs;
  QComboBox *cbSaveSequenceFileAs;
  QToolButton *sbChangeFolder;
  QPushButton *ButtonFileNames;
  QGroupBox *gbAddSequenceToGroup;
  QComboBox *cbAddSequenceToGroup;
  QPushButton *ButtonSave;
  QPushButton *ButtonClose;

  // The files the dialog works on, taken from the project when it is shown.
  std::vector<std::string> sourceFiles;

  void sbChangeFolderClick();
  void cbSaveSequenceFileAsChange();
  void ButtonFileNamesClick();
  void ButtonSaveClick();
  void ButtonCloseClick();

  // The names Save writes, in the order it writes them.
  virtual std::vector<std::string> targetFileNames() const = 0;

protected:
  TBatchDialog(QWidget *parent, const QString &templateCaption);

  // The dialog's own part, between the title and the template box.
  QVBoxLayout *ClientLayout;

  void showEvent(QShowEvent *event) override;
  virtual void FormShow() = 0;

  // Takes the project's selection into sourceFiles.
  void takeSourceFiles();
  void setTemplates(const std::vector<std::string> &templates, int selected);
  // The project's groups; `selectSecond` picks the second one when there is one.
  void setGroups(bool selectSecond);
  std::string templateText() const;
  std::string groupText() const;
  // Registers a written file in the group; the project window shows it at once.
  static void registerFile(const std::string &fileName, const std::string &group);

  // The dialog's own checks before the shared ones; false stops Save.
  virtual bool checkOwn() { return true; }
  // The files the batch reads, which it must not write over.
  virtual std::vector<std::string> batchSources() const { return sourceFiles; }
  virtual void runBatch(const std::string &group) = 0;
};
