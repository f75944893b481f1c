#pragma once

#include "project/ChildForm.h"

#include <string>
#include <vector>

class QTreeWidgetItem;

// The one project window: the open project's groups and sequences, and the
// questions every command asks before it runs. File names are full names,
// UTF-8.
class TformProject : public TChildForm {
  Q_OBJECT
public:
  explicit TformProject(QWidget *parent = nullptr);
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
};

// The program's one project window.
extern TformProject *formProject;
