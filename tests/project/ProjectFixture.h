// SPDX-License-Identifier: MIT
#pragma once

#include "app/MainForm.h"
#include "project/ProjectForm.h"

#include "support/TempDir.h"

#include <QString>

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

class QTreeWidgetItem;

// A main window with its project window, started in a fresh folder (where no
// "Quorvant.qvp" exists) and shown offscreen, so clicks and keys reach the
// real widgets. The folder the tests started in comes back afterwards, since
// opening a project changes the current folder.
class TProjectFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // The group of that caption, or its sequence of that caption.
  QTreeWidgetItem *node(const QString &group, const QString &sequence = {}) const;
  void clickTree(QTreeWidgetItem *item) const;
  // A click on a line of the project window's list, Ctrl held to add to the selection.
  void clickList(int row, bool add = false) const;
  // "caption{file,file}|caption{}" of the whole tree, file names without folder.
  std::string treeText() const;

  TTempDir Dir;
  std::unique_ptr<TFormMain> Main;
  TformProject *Project = nullptr;

private:
  std::filesystem::path FStartDir;
};
