// SPDX-License-Identifier: MIT
#pragma once

#include "app/MainForm.h"
#include "project/ProjectForm.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// A main window with its project window, opened in a fresh current folder;
// the project starts with its one group "New group".
class TTransformFormsFixture : public ::testing::Test {
protected:
  TTempDir dir;
  std::filesystem::path previousFolder = std::filesystem::current_path();
  std::unique_ptr<TScriptedUserInterface> ui;
  std::unique_ptr<TFormMain> main;
  TformProject *project = nullptr;

  void SetUp() override {
    std::filesystem::current_path(dir.Path());
    ui = std::make_unique<TScriptedUserInterface>();
    main = std::make_unique<TFormMain>();
    project = new TformProject;
    ui->Clear();
  }
  void TearDown() override {
    main.reset();
    ui.reset();
    std::filesystem::current_path(previousFolder);
  }

  // Puts the files into a group and selects the group.
  void select(const std::vector<std::string> &files, const std::string &group = "Seqs") {
    for (const std::string &f : files)
      project->AddSequenceToGroup(f, group);
    project->groupExists(group, true);
  }
};
