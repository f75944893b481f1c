#include "core/Globals.h"

#include <filesystem>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

// A name joined to no folder cannot always be made absolute; the join must
// still give a name, never throw out of a dialog.
TEST(JoinPath, EmptyFolderWithoutAnAbsoluteName) {
  EXPECT_EQ(JoinPath("", ""), "");

  const std::filesystem::path home = std::filesystem::current_path();
  const std::filesystem::path gone = std::filesystem::temp_directory_path() /
                                     ("quorvant-gone-" + std::to_string(::getpid()));
  std::filesystem::create_directory(gone);
  ASSERT_EQ(::chdir(gone.c_str()), 0);
  std::filesystem::remove(gone);
  std::string joined;
  EXPECT_NO_THROW(joined = JoinPath("", "sub/../a.txt"));
  EXPECT_EQ(joined, "a.txt");
  std::filesystem::current_path(home);
}

} // namespace
