// SPDX-License-Identifier: MIT
#pragma once

#include "app/MainWorkbench.h"
#include "workbench/ChildForm.h"

#include <QList>
#include <QMainWindow>

#include <string>

class QAction;
class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QMenu;

// The frame of the program: the work area with its child windows, the menu
// bar, the status bar and the services other windows call.
class TFormMain : public QMainWindow {
  Q_OBJECT
public:
  explicit TFormMain(QWidget *parent = nullptr);
  ~TFormMain() override;

  const QString AppTitle;

  // Sets a status panel (0 "Module", 1 "Status", 2 "Task") and repaints it at once.
  void StatusBar(int panel, const QString &text);
  void StatusBar(int panel, const std::string &text);
  QString StatusText(int panel) const;
  // True when no such file exists, or when the user agrees to replace it.
  bool SaveIfFileExists(const std::string &fileName);

  // Shows `form` in the work area; `deleteOnClose` frees it when it is closed.
  QMdiSubWindow *AddChild(TChildForm *form, bool deleteOnClose = true);
  QMdiArea *WorkArea() const { return MdiArea; }
  // The menus now on the menu bar, in order.
  QList<QMenu *> VisibleMenus() const;
  // Asks every child window whether it may close.
  bool CloseQueryChildren();

  void MenuItem2Click();
  void About1Click();

  // The commands of the menus, connected to their entries in createMenus;
  // each forwards to the feature that implements it.
  // File (project/ProjectCommands.h)
  void NewProject1Click();
  void OpenProject1Click();
  void SaveProject1Click();
  void SaveProjectAs1Click();
  // Sequence (project/ProjectCommands.h, generate/GenerateCommands.h)
  void GenerateSequenceExecute();
  void OpenSequenceExecute();
  void AddSequenceToProjectExecute();
  // Edit (transform/TransformCommands.h)
  void FractionateSequence1Click();
  void ChangeAlphabet1Click();
  void MakeSurrogateFiles1Click();
  void SplitFastaRecords1Click();
  // Calc (analysis/CalcCommands.h)
  void Entropy1Click();
  void GrammaticalComplexity1Click();
  void AlgorithmicDistance1Click();
  void SurrogateStatistics1Click();
  void SymbolStatistics1Click();
  void ComplexityProfile1Click();
  // Matrix (matrix/MatrixCommands.h)
  void NewMatrixWindow1Click();
  void OpenfromTextFile1Click();

  // Menus and their entries.
  QMenu *File1;
  QMenu *Sequence1;
  QMenu *Edit1;
  QMenu *Calc1;
  QMenu *Matrix1;
  QMenu *Help1;
  QAction *NewProject1;
  QAction *OpenProject1;
  QAction *SaveProject1;
  QAction *SaveProjectAs1;
  QAction *MenuItem2;
  QAction *GenerateSequence;
  QAction *OpenSequence;
  QAction *AddSequenceToProject;
  QAction *FractionateSequence1;
  QAction *ChangeAlphabet1;
  QAction *MakeSurrogateFiles1;
  QAction *Entropy1;
  QAction *GrammaticalComplexity1;
  QAction *AlgorithmicDistance1;
  QAction *SurrogateStatistics1;
  QAction *SymbolStatistics1;
  QAction *ComplexityProfile1;
  QAction *SplitFastaRecords1;
  QAction *NewMatrixWindow1;
  QAction *OpenfromTextFile1;
  QAction *About1;

protected:
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void createMenus();
  void MergeMenus();
  void showTaskText();

  QMdiArea *MdiArea;
  QLabel *Panels[3];
  QList<TMergedMenu> MainMenus;
  TMainWorkbench Bench{this};
};

// The program's one main window.
extern TFormMain *FormMain;
