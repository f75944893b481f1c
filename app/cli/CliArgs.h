// SPDX-License-Identifier: MIT
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

// Long options of a subcommand: "--name value", "--name=value", flags and
// repeated options; "--" ends the options, so file names may begin with a dash.
class TCliArgs {
public:
  // Declares an option that takes a value / a flag without one.
  TCliArgs &Option(const std::string &name);
  TCliArgs &Flag(const std::string &name);
  // Also accepts the short form `shortName` ("-o") for option `name`.
  TCliArgs &Alias(const std::string &shortName, const std::string &name);

  // False with a message in `error` for an unknown option or a missing value.
  bool Parse(const std::vector<std::string> &args, std::string &error);

  bool Has(const std::string &name) const;
  std::string Value(const std::string &name, const std::string &fallback = {}) const;
  const std::vector<std::string> &Values(const std::string &name) const;
  const std::vector<std::string> &Positional() const { return FPositional; }

private:
  std::set<std::string> FOptions, FFlags;
  std::map<std::string, std::string> FAliases;
  std::map<std::string, std::vector<std::string>> FValues;
  std::vector<std::string> FPositional;
};
