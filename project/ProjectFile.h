// SPDX-License-Identifier: MIT
#pragma once

#include "core/Failure.h"

#include <string>

// Where the main window, the project window and its tree panel were when the
// project was saved. A value of -1 means "not stored": keep the current one.
struct TRecProjectLayout {
  int MainLeft = 10;
  int MainTop = 10;
  int MainWidth = 700;
  int MainHeight = 500;
  std::string MainWindowState = "Normal"; // "Maximized", "Minimized" or "Normal"
  int ProjectLeft = 10;
  int ProjectTop = 10;
  int ProjectWidth = 500;
  int ProjectHeight = -1; // written, never applied
  int PanelSequenceWidth = -1;
};

struct TRecProjectSettings {
  std::string ProjectName = "Untitled";
  std::string Description;
  std::string DefaultPath;
  TRecProjectLayout Layout;
};

// The project file: an INI text with Windows rules (names match without
// regard to case, values are trimmed), read and written by SimpleIni. A save
// changes only the program's own keys and keeps everything else in the file.
class TProjectFile {
public:
  // Fills `settings` from the file; keys that are missing or not numbers keep
  // the values `settings` came with, except the Default Path, which defaults
  // to the file's folder. A missing file is no error; one that exists but
  // cannot be read is a failure, its Message shown without the cause.
  static TOutcome Read(const std::string &fileName, TRecProjectSettings &settings);
  // Replaces the file atomically.
  static TOutcome Write(const std::string &fileName, const TRecProjectSettings &settings);

  // The full name of `fileName` against the current folder.
  static std::string ExpandFileName(const std::string &fileName);
  // The folder of a full file name, with a trailing separator.
  static std::string FolderOf(const std::string &fileName);
  // The folder new files go to: the stored one if it can be made the current
  // folder, else the project file's folder, else the current folder as it is.
  // Leaves the process in the folder it returns.
  static std::string ResolveDefaultPath(const std::string &stored, const std::string &projectFileName);
  // The name of the tree file that goes with a project file.
  static std::string TreeFileName(const std::string &projectFileName) { return projectFileName + "_tv"; }
};
