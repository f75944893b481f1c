// SPDX-License-Identifier: MIT
#pragma once

#include "cli/CliArgs.h"

#include <string>
#include <vector>

// A project's group as the input of an analysis subcommand:
// --project FILE --group NAME.

// Declares the two options.
void ProjectInputOptions(TCliArgs &options);
extern const char *const ProjectHelp;

// The files named on the command line, then the full names of the
// sequences of the first group of that caption, in the project's order.
// Returns 0, or the exit status after telling standard error why: a usage
// error for one option without the other, an input error for a project that
// cannot be read or has no such group.
int ProjectInputFiles(const std::string &command, const TCliArgs &options, std::vector<std::string> &files);
