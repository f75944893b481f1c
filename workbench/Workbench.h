// SPDX-License-Identifier: MIT
#pragma once

#include "core/Sequences.h"

#include <QString>

#include <string>
#include <vector>

class QAction;
class QMainWindow;
class QMdiArea;
class QMdiSubWindow;
class QObject;
class TChildForm;
class TStringGrid;

// What a feature window may ask of the program around it. The feature
// windows know this interface instead of the main window and each other's
// windows; the program (app/) implements it over the windows of every
// feature, so the features stay independent of one another.
class TWorkbench {
public:
  virtual ~TWorkbench() = default;

  // The frame.
  virtual QString AppTitle() const = 0;
  virtual QMainWindow *MainWindow() const = 0;
  virtual QMdiArea *WorkArea() const = 0;
  // Shows `form` in the work area and merges its menus into the menu bar;
  // `deleteOnClose` frees it when it is closed.
  virtual QMdiSubWindow *AddChild(TChildForm *form, bool deleteOnClose = true) = 0;
  // Sets a status panel (0 "Module", 1 "Status", 2 "Task") and repaints it at once.
  virtual void StatusBar(int panel, const std::string &text) = 0;
  // True when no such file exists, or when the user agrees to replace it.
  virtual bool SaveIfFileExists(const std::string &fileName) = 0;
  // The menu entries a running command disables (see TCommandLock).
  virtual std::vector<QAction *> CommandActions() const = 0;
  // The main window's Generate and Open entries, which child windows with a
  // Sequence menu of their own show there too.
  virtual std::vector<QAction *> SequenceActions() const = 0;

  // The project.
  virtual std::vector<std::string> SelectedFiles() const = 0;
  virtual std::string SelectedGroup() const = 0;
  virtual std::vector<std::string> GroupNames() const = 0;
  virtual std::string DefaultPath() const = 0;
  // Adds a file to the selected group, or to a named group made if missing.
  virtual void AddSequence(const std::string &caption, const std::string &fileName) = 0;
  virtual void AddSequenceToGroup(const std::string &fileName, const std::string &groupCaption) = 0;
  // Asks for sequences of one group; false when none were chosen.
  virtual bool ChooseSequences(std::vector<std::string> &files, QString &group) = 0;
  // Shows generated lines in a new sequence window; `modified` when it is not saved.
  virtual void ShowSequence(const std::vector<std::string> &lines, const std::string &caption,
                            bool modified) = 0;

  // The analyses' character sets.
  virtual void AskCharacterSets(const QString &caption) = 0;
  virtual TByteSet InvalidCharacters() const = 0;

  // The results window's Matrix menu: the selected square block of `grid`
  // goes to a new matrix window owned by `owner`, and on to a tree if asked.
  virtual void MatrixFromGrid(QObject *owner, TStringGrid &grid, bool buildTree) = 0;
};

// The program's workbench; null while no main window exists.
TWorkbench *Workbench();
void SetWorkbench(TWorkbench *workbench);
