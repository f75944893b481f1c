// SPDX-License-Identifier: MIT
#include "cli/CliArgs.h"

// Sorts a subcommand's arguments into option values and positional words. Option, Flag and Alias
// fill the tables of accepted names and return the object so that calls can be chained; they must
// come before Parse, which looks names up there. Parse appends to FValues and FPositional, and the
// other methods read what it left.
TCliArgs &TCliArgs::Option(const std::string &name) {
  FOptions.insert(name);
  return *this;
}

TCliArgs &TCliArgs::Flag(const std::string &name) {
  FFlags.insert(name);
  return *this;
}

TCliArgs &TCliArgs::Alias(const std::string &shortName, const std::string &name) {
  FAliases[shortName] = name;
  return *this;
}

bool TCliArgs::Parse(const std::vector<std::string> &args, std::string &error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string arg = args[i];
    if (arg == "--") {
      FPositional.insert(FPositional.end(), args.begin() + static_cast<long>(i) + 1, args.end());
      return true;
    }
    // Only a whole argument matches an alias: "-o" is replaced, "-o=x" is not and ends as an
    // unknown option.
    if (auto alias = FAliases.find(arg); alias != FAliases.end())
      arg = "--" + alias->second;
    if (arg.size() < 3 || arg.compare(0, 2, "--") != 0) {
      if (arg.size() > 1 && arg[0] == '-') {
        error = "unknown option " + arg;
        return false;
      }
      FPositional.push_back(arg);
      continue;
    }
    std::string name = arg.substr(2);
    std::string value;
    bool hasValue = false;
    // The first "=" splits, so "--name=a=b" gives the value "a=b".
    if (std::size_t eq = name.find('='); eq != std::string::npos) {
      value = name.substr(eq + 1);
      name.resize(eq);
      hasValue = true;
    }
    if (FFlags.count(name)) {
      if (hasValue) {
        error = "option --" + name + " takes no value";
        return false;
      }
      // The empty entry is what makes Has true for a flag.
      FValues[name].push_back({});
    } else if (FOptions.count(name)) {
      if (!hasValue) {
        if (i + 1 >= args.size()) {
          error = "option --" + name + " needs a value";
          return false;
        }
        value = args[++i];
      }
      FValues[name].push_back(value);
    } else {
      error = "unknown option --" + name;
      return false;
    }
  }
  return true;
}

bool TCliArgs::Has(const std::string &name) const { return FValues.count(name) > 0; }

std::string TCliArgs::Value(const std::string &name, const std::string &fallback) const {
  auto it = FValues.find(name);
  // When an option is repeated, the last value wins; Values keeps them all.
  return it == FValues.end() ? fallback : it->second.back();
}

const std::vector<std::string> &TCliArgs::Values(const std::string &name) const {
  static const std::vector<std::string> none;
  auto it = FValues.find(name);
  return it == FValues.end() ? none : it->second;
}
