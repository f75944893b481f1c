// SPDX-License-Identifier: MIT
#include "project/ProjectFile.h"

#include "core/Globals.h"

// Keys and values stay UTF-8 bytes; names compare without regard to ASCII case.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <unistd.h>

namespace {

const char *const PropertiesSection = "Quorvant Project Properties";
const char *const WindowSection = "Project Window";

void newIni(CSimpleIniA &ini) {
  ini.SetUnicode(true);
  // Duplicate keys are all kept; the first one counts, as in Windows' INI reader.
  ini.SetMultiKey(true);
  // Plain "key=value" lines, as every INI reader expects them.
  ini.SetSpaces(false);
}

// Loads the file as it is; a missing file gives an empty INI.
TOutcome loadIni(const std::string &fileName, CSimpleIniA &ini) {
  newIni(ini);
  // Opened without waiting: a FIFO or a device must not hold the program.
  std::string data;
  if (TOutcome failed = ReadWholeFile(fileName, data)) {
    if (failed->Error == ENOENT)
      return std::nullopt;
    return FailureOf(failed->Error, "the project file \"" + fileName + "\" could not be read");
  }
  // The INI reader stops at a NUL byte and a save would then drop every
  // line after it; a blank keeps those lines.
  std::replace(data.begin(), data.end(), '\0', ' ');
  if (ini.LoadData(data) < 0)
    return FailureOf(0, "the project file \"" + fileName + "\" could not be read");
  return std::nullopt;
}

std::string readText(const CSimpleIniA &ini, const char *section, const char *key,
                     const std::string &defaultValue) {
  const char *value = ini.GetValue(section, key, nullptr);
  return value ? std::string(value) : defaultValue;
}

void readInt(const CSimpleIniA &ini, const char *key, int &value) {
  const char *text = ini.GetValue(WindowSection, key, nullptr);
  std::int64_t number = 0;
  if (text && TryStrToInt(text, number) && number >= INT32_MIN && number <= INT32_MAX)
    value = static_cast<int>(number);
}

// Every value is one line of the file.
void writeText(CSimpleIniA &ini, const char *section, const char *key, std::string value) {
  std::replace_if(
      value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  ini.SetValue(section, key, value.c_str(), nullptr, true);
}

void writeInt(CSimpleIniA &ini, const char *key, int value) {
  ini.SetValue(WindowSection, key, std::to_string(value).c_str(), nullptr, true);
}

} // namespace

TOutcome TProjectFile::Read(const std::string &fileName, TRecProjectSettings &settings) {
  CSimpleIniA ini;
  if (TOutcome failed = loadIni(fileName, ini))
    return failed;
  settings.ProjectName = readText(ini, PropertiesSection, "Project Name", "Untitled");
  settings.Description = readText(ini, PropertiesSection, "Description", "");
  settings.DefaultPath = readText(ini, PropertiesSection, "Default Path", "");
  // An empty value means that no folder was ever chosen.
  if (settings.DefaultPath.empty())
    settings.DefaultPath = FolderOf(fileName);
  TRecProjectLayout &layout = settings.Layout;
  readInt(ini, "Main.Left", layout.MainLeft);
  readInt(ini, "Main.Top", layout.MainTop);
  readInt(ini, "Main.Width", layout.MainWidth);
  readInt(ini, "Main.Height", layout.MainHeight);
  layout.MainWindowState = readText(ini, WindowSection, "Main.WindowState", "Normal");
  readInt(ini, "Project.Left", layout.ProjectLeft);
  readInt(ini, "Project.Top", layout.ProjectTop);
  readInt(ini, "Project.Width", layout.ProjectWidth);
  readInt(ini, "PanelSequence.Width", layout.PanelSequenceWidth);
  return std::nullopt;
}

TOutcome TProjectFile::Write(const std::string &fileName, const TRecProjectSettings &settings) {
  CSimpleIniA ini;
  if (TOutcome failed = loadIni(fileName, ini))
    return failed;
  writeText(ini, PropertiesSection, "Project Name", settings.ProjectName);
  writeText(ini, PropertiesSection, "Description", settings.Description);
  writeText(ini, PropertiesSection, "Default Path", settings.DefaultPath);
  const TRecProjectLayout &layout = settings.Layout;
  writeInt(ini, "Main.Left", layout.MainLeft);
  writeInt(ini, "Main.Top", layout.MainTop);
  writeInt(ini, "Main.Width", layout.MainWidth);
  writeInt(ini, "Main.Height", layout.MainHeight);
  writeText(ini, WindowSection, "Main.WindowState", layout.MainWindowState);
  writeInt(ini, "Project.Left", layout.ProjectLeft);
  writeInt(ini, "Project.Top", layout.ProjectTop);
  writeInt(ini, "Project.Width", layout.ProjectWidth);
  writeInt(ini, "Project.Height", layout.ProjectHeight);
  writeInt(ini, "PanelSequence.Width", layout.PanelSequenceWidth);
  std::string data;
  if (ini.Save(data) < 0)
    return FailureOf(0, "the project could not be written");
  // Lines end with CR LF, as Windows INI readers expect.
  std::string text;
  text.reserve(data.size() + data.size() / 16);
  for (char c : data) {
    if (c == '\n' && (text.empty() || text.back() != '\r'))
      text += '\r';
    text += c;
  }
  // The cause alone, as the callers name the file.
  if (int rc = ErrorOf(AtomicWriteFile(fileName, text)); rc != 0)
    return FailureOf(rc);
  return std::nullopt;
}

std::string TProjectFile::ExpandFileName(const std::string &fileName) {
  std::error_code failed;
  std::filesystem::path full = std::filesystem::absolute(fileName, failed);
  if (failed)
    return fileName;
  return full.lexically_normal().string();
}

std::string TProjectFile::FolderOf(const std::string &fileName) {
  std::string folder = std::filesystem::path(fileName).parent_path().string();
  if (folder.empty() || folder.back() != '/')
    folder += '/';
  return folder;
}

std::string TProjectFile::ResolveDefaultPath(const std::string &stored, const std::string &projectFileName) {
  if (!stored.empty() && ::chdir(stored.c_str()) == 0)
    return stored;
  std::string folder = FolderOf(projectFileName);
  if (::chdir(folder.c_str()) == 0)
    return folder;
  std::error_code failed;
  return std::filesystem::current_path(failed).string();
}
