// SPDX-License-Identifier: MIT
#pragma once

#include "workbench/Workbench.h"

// Connects the abstract TWorkbench, which features call, to the program's real windows. The main
// window holds one such object, registers it in its constructor and withdraws it in its
// destructor. The forward declaration is enough here, as the functions that use the main window
// are defined elsewhere.
class TFormMain;

// The workbench of the program: the main window and the long-lived windows
// of every feature, which only this layer knows together.
class TMainWorkbench : public TWorkbench {
public:
  // `main` is only stored: the main window is still under construction when it creates this
  // member.
  explicit TMainWorkbench(TFormMain *main) : FMain(main) {}

  QString AppTitle() const override;
  QMainWindow *MainWindow() const override;
  QMdiArea *WorkArea() const override;
  QMdiSubWindow *AddChild(TChildForm *form, bool deleteOnClose = true) override;
  void StatusBar(int panel, const std::string &text) override;
  bool SaveIfFileExists(const std::string &fileName) override;
  std::vector<QAction *> CommandActions() const override;
  std::vector<QAction *> SequenceActions() const override;

  std::vector<std::string> SelectedFiles() const override;
  std::string SelectedGroup() const override;
  std::vector<std::string> GroupNames() const override;
  std::string DefaultPath() const override;
  void AddSequence(const std::string &caption, const std::string &fileName) override;
  void AddSequenceToGroup(const std::string &fileName, const std::string &groupCaption) override;
  bool ChooseSequences(std::vector<std::string> &files, QString &group) override;
  void ShowSequence(const std::vector<std::string> &lines, const std::string &caption,
                    bool modified) override;

  void AskCharacterSets(const QString &caption) override;
  TByteSet InvalidCharacters() const override;

  void MatrixFromGrid(QObject *owner, TStringGrid &grid, bool buildTree) override;

private:
  // Not owned; it is the window that contains this object.
  TFormMain *FMain;
};
