// SPDX-License-Identifier: MIT
#pragma once

#include <string>

// A fresh folder under the system's temporary folder, removed with its
// contents when the object goes.
class TTempDir {
public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir &) = delete;
  TTempDir &operator=(const TTempDir &) = delete;

  const std::string &Path() const { return FPath; }
  // The full name of `name` inside the folder.
  std::string File(const std::string &name) const;
  // Writes `bytes` to `name` inside the folder and returns its full name.
  std::string Write(const std::string &name, const std::string &bytes) const;
  // The bytes of a file, empty when it cannot be read.
  static std::string Read(const std::string &fileName);

private:
  std::string FPath;
};
