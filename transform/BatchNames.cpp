// SPDX-License-Identifier: MIT
#include "transform/BatchNames.h"

#include "core/Globals.h"

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

// Makes output names from source names and a template, and finds an output that would land on an
// input. FileNameValue supplies a value, FillTemplate puts it in the template, and the finished
// names go to PreviewText for display or to FindSourceTarget for comparison. The naming functions
// work on text alone; FindSourceTarget also asks the file system, so its answer holds for the
// moment of the call.
std::string FileNameValue(const std::string &sourceFile) {
  fs::path path(sourceFile);
  std::string name = path.filename().string();
  std::string extension = path.extension().string();
  if (!extension.empty())
    ReplaceFirst(extension, "", name);
  return name;
}

std::string FillTemplate(const std::string &fileTemplate, const std::vector<TRecPlaceholder> &values) {
  std::string result = fileTemplate;
  // Each replacement works on the result of the one before: "%AlphabetName%_%FileName%.txt" with x
  // and New_1 becomes "%AlphabetName%_x.txt" and then "New_1_x.txt".
  for (const TRecPlaceholder &value : values)
    ReplaceFirst(value.Name, value.Value, result);
  return result;
}

std::string ChangeTemplateFolder(const std::string &fileTemplate, const std::string &folder) {
  std::size_t slash = fileTemplate.rfind('/');
  // A template without a slash is all file part.
  std::string filePart = slash == std::string::npos ? fileTemplate : fileTemplate.substr(slash + 1);
  return JoinPath(folder, filePart);
}

std::string PreviewText(const std::vector<std::string> &targets) {
  std::string text = std::to_string(targets.size()) + " sequence files to create: \r\n\r\n";
  for (const std::string &target : targets)
    text += target + "\r\n";
  return text;
}

namespace {

std::string canonicalName(const std::string &name) {
  std::error_code error;
  fs::path path = fs::absolute(name, error);
  // The weak form also accepts a path whose last parts do not exist yet, as is usual for a target.
  // If resolving fails, the absolute path is used with its "." and ".." parts removed by text
  // alone.
  fs::path canonical = fs::weakly_canonical(path, error);
  return (error ? path : canonical).lexically_normal().string();
}

} // namespace

std::string FindSourceTarget(const std::vector<std::string> &sources,
                             const std::vector<std::string> &targets) {
  // Sources are known by their resolved names and, when they exist, by their
  // device and inode, which also catches hard links.
  std::set<std::string> names;
  std::set<std::pair<dev_t, ino_t>> inodes;
  for (const std::string &source : sources) {
    names.insert(canonicalName(source));
    struct stat info {};
    // A source that cannot be examined is still known by its name.
    if (::stat(source.c_str(), &info) == 0)
      inodes.insert({info.st_dev, info.st_ino});
  }
  for (const std::string &target : targets) {
    struct stat info {};
    // This follows links, so a target that is a link to a source is found here. A target that does
    // not exist yet can match only by name, below.
    if (::stat(target.c_str(), &info) == 0 && inodes.count({info.st_dev, info.st_ino}))
      return target;
    if (names.count(canonicalName(target)))
      return target;
  }
  return {};
}

std::string SourceTargetMessage(const std::string &target) {
  return "The target \"" + target + "\" is one of the source files. No file has been written.";
}
