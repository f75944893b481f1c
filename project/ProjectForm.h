// SPDX-License-Identifier: MIT
#pragma once

#include "core/FileWatch.h"
#include "workbench/ChildForm.h"
#include "project/Project.h"
#include "project/ProjectFile.h"

#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QSplitter;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TProjectNode;
class TStringGrid;

// The one project window: a view of the open project (TProject), its groups
// and sequences in the tree and the list, its properties in the grid, and
// the questions every command asks before it runs. Each level of the tree
// stands in the model's order, so a node's indices are its entry's indices.
// File names are full names, UTF-8.
class TformProject : public TChildForm {
  Q_OBJECT
public:
  // Opens `projectFile`, which must exist, or without one the default
  // project of the current folder.
  explicit TformProject(QWidget *parent = nullptr, const std::string &projectFile = {});
  ~TformProject() override;

  // The input of every command: the selected list items, else the selected
  // sequence, else all sequences of the selected group; may be empty.
  std::vector<std::string> getSelectedFiles() const;
  std::string getSelectedGroup() const;
  std::vector<std::string> getGroupsList() const;
  std::vector<std::string> getGroupSequenceList(const std::string &groupCaption) const;
  bool groupExists(const std::string &groupCaption, bool select);
  std::string getDefaultPath() const;
  QTreeWidgetItem *AddGroup(const std::string &caption);
  QTreeWidgetItem *AddSequence(const std::string &caption, const std::string &fileName);
  QTreeWidgetItem *AddSequenceToGroup(const std::string &fileName, const std::string &groupCaption);

  // The project as a whole.
  void NewProject();
  // A project file that does not exist opens as a new project of that name,
  // unless `mustExist` (a file named on the command line) makes that a failure.
  bool OpenProject(const std::string &fileName, bool mustExist = false);
  bool OpenProjectDefault();
  // The caller stores the name in ProjectFileName when this returns true.
  bool SaveProject(const std::string &fileName);
  // Asks for a file name, then saves there; true when the project was saved.
  bool SaveProjectAs();
  // After New Project the project has no file of its own, although
  // ProjectFileName still names the project that was open before.
  bool isUntitled() const;
  bool TreeViewSaveAsText(const std::string &fileName);
  bool TreeViewLoadFromText(const std::string &fileName, std::string &error);
  std::string getPropertyValue(const std::string &name) const;
  void setPropertyValue(const std::string &name, const std::string &value);

  // Shows the list of the selected group or the file of the selected sequence.
  void ListView1Memo1Update();
  void ComboBox1Change();
  void DeleteSelectedNode();
  // Opens the first selected file of the list in a sequence window.
  void ListView1DblClick();
  void sgProjectPropertiesDblClick(int row);

  bool CloseQuery() override;

  TProject Project;
  std::string ProjectFileName;
  // The project's two files as they were read or last written here.
  TFileWatch ProjectFiles;
  bool &Modified = Project.Modified;

  QTabWidget *PageControlProject;
  QWidget *TabSheetSequences;
  QWidget *TabSheetProjectProperties;
  QSplitter *Splitter1;
  QWidget *PanelSequence;
  QWidget *PanelTopSequence;
  QToolButton *SpeedButtonInsertNode;
  QToolButton *SpeedButtonDeleteNode;
  QTreeWidget *TreeViewObjects;
  QWidget *PanelListView1;
  QWidget *PanelTopListView1;
  QComboBox *ComboBox1;
  QTreeWidget *ListView1;
  QWidget *PanelMemo1;
  QLabel *PanelTopMemo1;
  QPlainTextEdit *Memo1;
  TStringGrid *sgProjectProperties;

protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  TProjectNode *selectedNode() const;
  TProjectNode *groupOf(TProjectNode *node) const;
  TProjectNode *findGroup(const std::string &caption) const;
  TProject::TSelection selection() const;
  std::size_t groupIndex(const QTreeWidgetItem *group) const;
  void TreeViewObjectsChange();
  QTreeWidgetItem *listItem(const TProjectNode *node) const;
  void fitColumns();
  void applyLayout(const TRecProjectLayout &layout);
  TRecProjectLayout currentLayout() const;
  QWidget *frameWindow() const;
  void status(int panel, const std::string &text) const;
  void clearProject();

  TProjectNode *FListedGroup = nullptr; // the group the list shows
  int FPanelSequenceWidth = 177;
  bool FLoading = false;
};

// The program's one project window.
extern TformProject *formProject;
