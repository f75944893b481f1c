// SPDX-License-Identifier: MIT
#include "CliRun.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

// The sample project, whose tree file names its sequences relative to its folder.
const std::string Sample =
    std::filesystem::path(QUORVANT_TEST_DATA "/../../../samples/chaos-and-noise").lexically_normal().string();

// The table without its "seconds" column, which differs from run to run.
std::string withoutSeconds(const std::string &table) {
  // Rows are rebuilt one by one, each ending in a line feed, so both tables compared must pass
  // through here.
  std::istringstream lines(table);
  std::string line, kept;
  while (std::getline(lines, line)) {
    std::size_t fourth = 0;
    // Steps to the fourth TAB. The first search starts at 0 and later ones just past the TAB found
    // before; a row with fewer TABs ends the loop with npos.
    for (int tab = 0; tab < 4 && fourth != std::string::npos; ++tab)
      fourth = line.find('\t', fourth + (tab ? 1 : 0));
    const std::size_t fifth = fourth == std::string::npos ? fourth : line.find('\t', fourth + 1);
    // Cuts from the fourth TAB up to the fifth, which stays as the separator: a, b, c, d, 5, p
    // becomes a, b, c, d, p. A row without a fifth TAB is kept whole.
    kept += (fifth == std::string::npos ? line : line.substr(0, fourth) + line.substr(fifth)) + "\n";
  }
  return kept;
}

// A group of a project gives the same rows as naming its files in full (the
// path column too), whatever folder the command runs in.
TEST(CliProjectInput, AGroupGivesTheRowsOfItsFiles) {
  // The order matters: rows are compared as text, so this must be the order of the files in the
  // group Noise.
  const std::vector<std::string> noise = {Sample + "/noise/gaussian.txt", Sample + "/noise/white.txt"};
  struct {
    const char *command;
    std::vector<std::string> options;
  } cases[] = {
      {"entropy", {}},
      {"complexity", {}},
      {"surrogates", {"--count", "2", "--seed", "7"}},
      {"distance", {}},
  };
  // The project is named relative to its own folder, while the named files are read from /. Equal
  // output thus shows that the paths are resolved from the project and printed in full. surrogates
  // has a fixed seed so that its two runs can agree.
  for (const auto &c : cases) {
    std::vector<std::string> fromProject = c.options, named = c.options;
    for (const char *word : {"--project", "Quorvant.qvp", "--group", "Noise"})
      fromProject.push_back(word);
    named.insert(named.end(), noise.begin(), noise.end());
    const TCliResult project = RunCli(c.command, fromProject, "cd " + ShellQuoted(Sample) + " &&");
    const TCliResult files = RunCli(c.command, named, "cd / &&");
    EXPECT_EQ(project.Status, 0) << c.command << ": " << project.Err;
    EXPECT_EQ(files.Status, 0) << c.command << ": " << files.Err;
    if (std::string(c.command) == "complexity")
      EXPECT_EQ(withoutSeconds(project.Out), withoutSeconds(files.Out));
    else
      EXPECT_EQ(project.Out, files.Out) << c.command;
  }

  // Files named come first.
  const std::string henon = Sample + "/maps/henon-x.txt";
  const TCliResult both =
      RunCli("entropy", {henon, "--project", Sample + "/Quorvant.qvp", "--group", "Noise"});
  EXPECT_EQ(both.Status, 0) << both.Err;
  EXPECT_EQ(both.Out, RunCli("entropy", {henon, noise[0], noise[1]}).Out);
}

TEST(CliProjectInput, Refusals) {
  TTempDir dir;
  // Half an option pair is a usage error (2); a project or group that cannot be used is a failed
  // run (1). Group names are matched by case, so noise does not find Noise, and a folder given as
  // the project cannot be read.
  struct {
    const char *name;
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {"group without project", {"--group", "Noise"}, 2, "--project and --group go together"},
      {"project without group",
       {"--project", Sample + "/Quorvant.qvp"},
       2,
       "--project and --group go together"},
      {"no such group",
       {"--project", Sample + "/Quorvant.qvp", "--group", "noise"},
       1,
       "has no group \"noise\""},
      {"unreadable project", {"--project", dir.Path(), "--group", "Noise"}, 1, "could not be read"},
  };
  for (const auto &c : cases) {
    const TCliResult run = RunCli("entropy", c.args);
    EXPECT_EQ(run.Status, c.status) << c.name;
    EXPECT_NE(run.Err.find(c.message), std::string::npos) << c.name << ": " << run.Err;
    // Table rows hold TABs, so their absence shows that no part of a table was written before the
    // refusal.
    EXPECT_EQ(run.Out.find("\t"), std::string::npos) << c.name;
  }
}

} // namespace
