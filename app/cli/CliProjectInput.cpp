// SPDX-License-Identifier: MIT
#include "cli/CliProjectInput.h"

#include "cli/CliCommands.h"
#include "project/Project.h"

// Builds an analysis command's list of input files from the command line and, on request, from one
// group of a project. ProjectInputOptions declares the two options that ProjectInputFiles reads
// after parsing; the latter then opens the project, finds the group and appends its files to the
// positional ones.
const char *const ProjectHelp =
    "  --project FILE      with --group: after the files named, the sequences of a\n"
    "  --group NAME        group of that project (the first group of that name);\n"
    "                      relative names of its tree file are taken from the\n"
    "                      project file's folder\n";

void ProjectInputOptions(TCliArgs &options) { options.Option("project").Option("group"); }

int ProjectInputFiles(const std::string &command, const TCliArgs &options, std::vector<std::string> &files) {
  files = options.Positional();
  if (options.Has("project") != options.Has("group"))
    return CliUsageError(command, "--project and --group go together");
  // The list may still be empty here; that is left to the caller.
  if (!options.Has("project"))
    return ExitOk;
  // Never the current folder: the project's own folder resolves its names.
  TProject project;
  // The outcome converts to true on failure and then carries the message.
  if (TOutcome failed = project.Open(TProjectFile::ExpandFileName(options.Value("project")))) {
    CliFail(command, failed->Message);
    return ExitInputError;
  }
  const std::string group = options.Value("group");
  // An optional index, since 0 is a valid group.
  const std::optional<std::size_t> found = project.FindGroup(group);
  if (!found) {
    CliFail(command, "the project " + project.FileName + " has no group \"" + group + "\"");
    return ExitInputError;
  }
  for (const std::string &fileName : project.GroupFiles(*found))
    files.push_back(fileName);
  return ExitOk;
}
