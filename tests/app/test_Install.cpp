// SPDX-License-Identifier: MIT
// What cmake --install puts into a prefix besides the programs: man pages
// that man renders, the bash completion, the project file type and the
// desktop entry that opens a project.

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Installs the finished build into a temporary prefix and examines the result from outside,
// through shell commands whose exit status or redirected output is then compared. Pages,
// completion and desktop files are looked up under the prefix's share folder, so the install has
// to succeed before anything else is checked. The second test needs no prefix: it starts the built
// window program itself and reads what it prints.
TEST(Install, DocumentationAndDesktopIntegrationAreInstalled) {
  TTempDir prefix;
  const std::string install = std::string(QUORVANT_CMAKE) + " --install '" + QUORVANT_BUILD_DIR +
                              "' --prefix '" + prefix.Path() + "' > /dev/null";
  ASSERT_EQ(std::system(install.c_str()), 0);
  const std::string share = prefix.File("share");
  for (const std::string page :
       {"quorvant", "quorvant-cli", "quorvant-cli-complexity", "quorvant-cli-distance",
        "quorvant-cli-entropy", "quorvant-cli-generate", "quorvant-cli-support", "quorvant-cli-surrogates",
        "quorvant-cli-symbols", "quorvant-cli-tree"}) {
    const std::string file = share + "/man/man1/" + page + ".1";
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // A pipe ends with the status of its last command, so a page that man cannot render shows up
    // as grep finding nothing. The bare -- keeps grep from taking --help as its own option.
    const std::string render = "man -l '" + file + "' 2>&1 | grep -q -- '--help'";
    EXPECT_EQ(std::system(render.c_str()), 0) << page;
  }
  // The completion offers the subcommands and a subcommand's own options.
  const std::string completion = share + "/bash-completion/completions/quorvant-cli";
  // The outer shell expands $PATH, while the single quotes leave ${COMPREPLY[*]} for bash.
  // COMP_CWORD counts from 0: in "quorvant-cli distance --names i" the word being completed is
  // number 3, "i".
  const std::string complete =
      "PATH='" + prefix.File("bin") + "':$PATH bash -c '. \"" + completion +
      "\"; COMP_WORDS=(quorvant-cli di); COMP_CWORD=1; _quorvant_cli; echo \"${COMPREPLY[*]}\";"
      " COMP_WORDS=(quorvant-cli tree --im); COMP_CWORD=2; _quorvant_cli;"
      " echo \"${COMPREPLY[*]}\"; COMP_WORDS=(quorvant-cli distance --names i); COMP_CWORD=3;"
      " _quorvant_cli; echo \"${COMPREPLY[*]}\"' > '" +
      prefix.File("completed") + "'";
  ASSERT_EQ(std::system(complete.c_str()), 0);
  // One line for each echo: "di" gives distance, "--im" after tree gives two options, and "i"
  // after --names gives the value id.
  EXPECT_EQ(TTempDir::Read(prefix.File("completed")), "distance\n--image --image-format\nid\n");
  EXPECT_NE(TTempDir::Read(share + "/mime/packages/quorvant.xml").find("<glob pattern=\"*.qvp\"/>"),
            std::string::npos);
  const std::string desktop = TTempDir::Read(share + "/applications/quorvant.desktop");
  // The newline in the searched text makes sure that nothing follows %f.
  EXPECT_NE(desktop.find("Exec=quorvant %f\n"), std::string::npos);
  EXPECT_NE(desktop.find("MimeType=application/x-quorvant-project;"), std::string::npos);
}

// Answered before any window: no display is needed.
TEST(Install, ProgramAnswersVersionAndHelpWithoutADisplay) {
  TTempDir streams;
  // The xcb platform needs an X display, so a program that started its windows before looking at
  // the options would fail here.
  const std::string run =
      std::string("env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb '") + QUORVANT_GUI + "'";
  ASSERT_EQ(std::system((run + " --version > '" + streams.File("v") + "'").c_str()), 0);
  EXPECT_EQ(TTempDir::Read(streams.File("v")), "Quorvant 2.1 (Build 0.97)\n");
  ASSERT_EQ(std::system((run + " --help > '" + streams.File("h") + "'").c_str()), 0);
  // Searching backwards from position 0 can match only at the very start, so this tests a prefix
  // and leaves the rest of the help free to change.
  EXPECT_EQ(TTempDir::Read(streams.File("h")).rfind("Usage: quorvant [PROJECT.qvp]\n", 0), 0u);
  EXPECT_NE(std::system((run + " --no-such-option 2> /dev/null").c_str()), 0);
}

} // namespace
