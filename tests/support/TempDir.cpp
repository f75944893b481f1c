// SPDX-License-Identifier: MIT
#include "TempDir.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <sys/stat.h>

// Makes a uniquely named folder on construction and deletes it with its contents on destruction;
// in between, File builds names inside it, and Write and Read move raw bytes to and from files.
TTempDir::TTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "quorvant-test-XXXXXX").string();
  // mkdtemp replaces the X letters in place, so it needs a writable buffer, and `pattern` holds
  // the real name afterwards.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error("cannot create a temporary folder");
  FPath = pattern;
}

TTempDir::~TTempDir() {
  // Errors are collected here and ignored, since an exception leaving a destructor would end the
  // program.
  std::error_code error;
  // Tests make folders read-only to force failures; open them up again first.
  for (auto it = std::filesystem::recursive_directory_iterator(FPath, error);
       it != std::filesystem::recursive_directory_iterator(); it.increment(error))
    if (it->is_directory(error))
      ::chmod(it->path().c_str(), 0755);
  ::chmod(FPath.c_str(), 0755);
  std::filesystem::remove_all(FPath, error);
}

std::string TTempDir::File(const std::string &name) const { return FPath + "/" + name; }

std::string TTempDir::Write(const std::string &name, const std::string &bytes) const {
  std::string fileName = File(name);
  // Lets `name` contain folders, as in "sub/a.txt"; folders that exist already are no error.
  std::filesystem::create_directories(std::filesystem::path(fileName).parent_path());
  // An earlier file of that name is replaced. The stream closes on return, so the bytes are
  // written out before the caller uses the name.
  std::ofstream out(fileName, std::ios::binary | std::ios::trunc);
  out << bytes;
  return fileName;
}

std::string TTempDir::Read(const std::string &fileName) {
  std::ifstream in(fileName, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
