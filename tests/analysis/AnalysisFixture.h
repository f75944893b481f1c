// SPDX-License-Identifier: MIT
#pragma once

#include "workbench/ResultsForm.h"
#include "app/MainForm.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The main window with the project window, the progress window, the options
// dialog and the selection dialog, shown offscreen in a fresh folder, and a
// scripted user interface that records every message and beep.
class TAnalysisFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the files (name, bytes) into the folder, puts them into the
  // project group "G" and selects the group; returns the full names.
  std::vector<std::string> selectGroup(const std::vector<std::pair<std::string, std::string>> &files);
  // Runs a Calc command, closing its options dialog with OK (or Cancel).
  void run(void (TFormMain::*command)(), bool ok = true);
  // Calls `hook` with every line the progress window logs while it lives.
  void onLog(std::function<void(const QString &line)> hook);
  // The log of the progress window, one entry per line.
  QStringList log() const;

  std::vector<TformResults *> resultsWindows() const;
  TformResults *lastResults() const;
  // Every cell of the results grid, rows of tab-separated texts.
  static std::vector<std::string> gridRows(const TformResults *results);

  TTempDir Dir;
  std::unique_ptr<TScriptedUserInterface> UI;
  std::unique_ptr<TFormMain> Main;

private:
  std::filesystem::path FStartDir;
};
