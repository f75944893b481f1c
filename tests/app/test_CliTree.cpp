// SPDX-License-Identifier: MIT
#include "CliRun.h"
#include "support/TempDir.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs the built program, which draws without a display on its own.
TCliResult runTree(const std::vector<std::string> &args) {
  // Both variables are taken out of the child's environment, so a platform or display set for the
  // tests cannot hide a failure to draw without one.
  return RunCli("tree", args, "env -u QT_QPA_PLATFORM -u DISPLAY");
}

// Only the cells below the diagonal are filled, and the lines end in CRLF. The matrix must
// therefore be readable from one triangle.
const std::string Demo = "Demo Matrix\tHuman\tChimpanzee\tGorilla\tOrangutan\tGibbon\r\n"
                         "Human\t\t\t\t\t\r\n"
                         "Chimpanzee\t0.095\t\t\t\t\r\n"
                         "Gorilla\t0.113\t0.118\t\t\t\r\n"
                         "Orangutan\t0.183\t0.201\t0.195\t\t\r\n"
                         "Gibbon\t0.212\t0.225\t0.225\t0.222\t\r\n";

} // namespace

TEST(CliTree, WritesNewickByMethod) {
  TTempDir dir;
  std::string file = dir.Write("demo.txt", Demo);
  // Joins stand at half the distance: Human and Chimpanzee at 0.095 / 2 = 0.0475. The methods part
  // at Orangutan. UPGMA averages over the three taxa, (0.183 + 0.201 + 0.195) / 3 / 2 = 0.0965;
  // WPGMA gives the Human-Chimpanzee pair and Gorilla equal weight, (0.192 + 0.195) / 2 / 2 =
  // 0.09675.
  struct {
    std::vector<std::string> Args;
    std::string Out;
  } cases[] = {
      {{file},
       "(Gibbon:0.1105,(Orangutan:0.0965,(Gorilla:0.05775,(Human:0.0475,Chimpanzee:0.0475)"
       ":0.01025):0.03875):0.014);\n"},
      {{"--method", "wpgma", file},
       "(Gibbon:0.1109375,(Orangutan:0.09675,(Gorilla:0.05775,(Human:0.0475,Chimpanzee:0.0475)"
       ":0.01025):0.039):0.0141875);\n"},
  };
  for (const auto &c : cases) {
    TCliResult r = runTree(c.Args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    EXPECT_EQ(r.Out, c.Out);
  }
}

TEST(CliTree, DrawsTheImageByItsName) {
  TTempDir dir;
  std::string file = dir.Write("demo.txt", Demo);
  TCliResult r = runTree({"--image", dir.File("tree.png"), "--width", "400", "--height", "200",
                          "--label-width", "80", "--title", "Primates", "--show-node-labels", file});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // A PNG file starts with a byte that is not a letter, so its name stands at positions 1 to 3.
  EXPECT_EQ(TTempDir::Read(dir.File("tree.png")).substr(1, 3), "PNG");
  QImage image(QString::fromStdString(dir.File("tree.png")));
  EXPECT_EQ(image.size(), QSize(400, 200));
  // Taxa stand at x = 400 - 20 - 80; the title is drawn at the top left.
  EXPECT_EQ(image.pixel(299, 100), qRgb(255, 255, 225));
  EXPECT_EQ(image.pixel(300, 100), qRgb(255, 255, 255));
  // One black pixel anywhere in the title's corner is enough, so the test does not depend on the
  // shapes of a particular font.
  bool title = false;
  for (int y = 5; y < 18; ++y)
    for (int x = 10; x < 50; ++x)
      title = title || image.pixel(x, y) == qRgb(0, 0, 0);
  EXPECT_TRUE(title);

  // Here the extension alone selects the format; BMP files start with "BM".
  ASSERT_EQ(runTree({"--image", dir.File("tree.bmp"), file}).Status, 0);
  EXPECT_EQ(TTempDir::Read(dir.File("tree.bmp")).substr(0, 2), "BM");
}

TEST(CliTree, Failures) {
  TTempDir dir;
  std::string bad = Demo;
  // The value stands in Orangutan's row and Chimpanzee's column, taxa 4 and 2 counted from 1,
  // which the message gives as cell (2,4).
  bad.replace(bad.find("0.201"), 5, "n/a");
  // The whole table is built before the loop starts, so d.txt, written by the case of the image
  // that cannot be saved, exists when the later cases name it. Their status 2 thus comes from the
  // options and not from an absent file.
  struct {
    std::vector<std::string> Args;
    int Status;
    std::string Err; // a part of the error text
  } cases[] = {
      {{dir.Write("bad.txt", bad)}, 1, "ERROR: Non numeric value in cell (2,4)."},
      {{dir.File("missing.txt")}, 1, "ERROR reading matrix from"},
      {{dir.Path()}, 1, "ERROR reading matrix from"},
      {{dir.Write("empty.txt", "")}, 1, "has no taxon"},
      {{"--image", dir.File("no/such/folder.bmp"), dir.Write("d.txt", Demo)},
       1,
       "ERROR saving image to " + dir.File("no/such/folder.bmp") + ": No such file or directory"},
      {{"--method", "fitch", dir.File("d.txt")}, 2, "unknown method fitch"},
      {{"--width", "0", dir.File("d.txt")}, 2, "--width"},
      {{"--label-width", "wide", dir.File("d.txt")}, 2, "--label-width"},
      {{}, 2, "a matrix file is needed"},
  };
  for (const auto &c : cases) {
    TCliResult r = runTree(c.Args);
    EXPECT_EQ(r.Status, c.Status) << c.Err;
    EXPECT_NE(r.Err.find(c.Err), std::string::npos) << r.Err;
    // The image case has a valid matrix, yet it too must print no tree once saving has failed.
    EXPECT_EQ(r.Out, "");
  }
}

TEST(CliTree, HelpExplainsEveryOption) {
  TCliResult r = runTree({"--help"});
  EXPECT_EQ(r.Status, 0);
  // An option added to the program is checked only once it is listed here.
  for (const char *option :
       {"--method", "--image", "--width", "--height", "--label-width", "--title", "--subtitle",
        "--show-node-labels", "--to-scale", "--fit", "--midpoint", "--outgroup", "--newick"})
    EXPECT_NE(r.Out.find(option), std::string::npos) << option;
}

// A tree someone else built, rooted anew and drawn to scale and fitted.
TEST(CliTree, DrawsANewickTreeRootedAnew) {
  TTempDir dir;
  const std::string file = dir.Write(
      "given.nwk", "(Gibbon:0.12,(Orangutan:0.1,(Gorilla:0.06,(Human:0.05,Chimp:0.04):0.01):0.04):0.01);\n");
  TCliResult r = runTree({"--newick", file});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out, "(Gibbon:0.12,(Orangutan:0.1,(Gorilla:0.06,(Human:0.05,Chimp:0.04):0.01):0.04):0.01);\n");
  // Gibbon's branch of 0.12 is halved to 0.06. The other half joins the 0.01 that led from the old
  // root to the remaining taxa, which makes 0.07 and leaves all distances between taxa as they
  // were.
  r = runTree({"--newick", file, "--outgroup", "Gibbon"});
  ASSERT_EQ(r.Status, 0) << r.Err;
  // The old root joined only two branches and goes; the middle of Gibbon's branch is the root.
  EXPECT_EQ(r.Out, "(Gibbon:0.06,(Orangutan:0.1,(Gorilla:0.06,(Human:0.05,Chimp:0.04):0.01):0.04):0.07);\n");
  r = runTree({"--newick", file, "--midpoint", "--to-scale", "--fit", "--image", dir.File("t.png")});
  ASSERT_EQ(r.Status, 0) << r.Err;
  QImage image(QString::fromStdString(dir.File("t.png")));
  // No size is asked for, so only a lower bound of the fitted image is tested.
  EXPECT_GE(image.height(), 300);
  EXPECT_GE(image.width(), 300);

  // Status 1 stands for trees that cannot be read or used, among them an outgroup that the tree
  // does not hold. Status 2 stands for options that exclude each other, which is wrong whatever
  // the file contains.
  const struct {
    std::vector<std::string> Args;
    int Status;
    std::string Err;
  } failures[] = {{{"--newick", dir.Write("bad.nwk", "(a,b")}, 1, "ERROR reading tree from"},
                  {{"--newick", dir.File("missing.nwk")}, 1, "ERROR reading tree from"},
                  {{"--newick", dir.Write("empty.nwk", ";\n")}, 1, "has no taxon"},
                  {{"--newick", file, "--outgroup", "Bonobo"}, 1, "no taxon is called Bonobo"},
                  {{"--newick", file, file}, 2, "no matrix file is read with it"},
                  {{"--newick", file, "--midpoint", "--outgroup", "Gibbon"}, 2, "choose one"}};
  for (const auto &c : failures) {
    TCliResult f = runTree(c.Args);
    EXPECT_EQ(f.Status, c.Status) << c.Err;
    EXPECT_NE(f.Err.find(c.Err), std::string::npos) << f.Err;
  }
}

// Cells of 1E308 overflow when averaged (and neighbor joining then
// subtracts infinities): every method refuses the tree and names the cells
// the join came from, instead of writing INF or NAN.
TEST(CliTree, NonFiniteTreesAreRefusedWithTheirCells) {
  TTempDir dir;
  const std::string file = dir.Write("big.txt", "Matrix\tA\tB\tC\r\n"
                                                "A\t0\t1E308\t1E308\r\n"
                                                "B\t1E308\t0\t1E308\r\n"
                                                "C\t1E308\t1E308\t0\r\n");
  // The averaging methods join A and B first and then average their distances to C. The sum of
  // 2E308 exceeds the largest double, about 1.8E308, so the cells (1,3) and (2,3) are named.
  const struct {
    const char *Method, *Cells;
  } cases[] = {{"upgma", "cells (1,3), (2,3)"}, {"wpgma", "cells (1,3), (2,3)"}, {"nj", "cell (1,2)"}};
  for (const auto &c : cases) {
    const TCliResult r = RunCli("tree", {"--method", c.Method, file});
    EXPECT_EQ(r.Status, 1) << c.Method;
    EXPECT_EQ(r.Out, "") << c.Method;
    // The whole text is compared, so a second message would fail the test.
    EXPECT_EQ(r.Err, std::string("quorvant-cli tree: ERROR: the distances in ") + c.Cells +
                         " give a tree value that is not a finite number.\n")
        << c.Method;
  }
}

// Negative distances are accepted, and said once on standard error.
TEST(CliTree, NegativeDistancesGiveOneWarning) {
  TTempDir dir;
  // Each row ends at its diagonal cell, which is accepted as a lower triangle. Two cells are
  // negative, and UPGMA joins A and C first at -2 / 2 = -1, so there is more than one occasion to
  // warn.
  const std::string file = dir.Write("neg.txt", "Matrix\tA\tB\tC\r\nA\t0\r\nB\t-1\t0\r\nC\t-2\t2\t0\r\n");
  for (const char *method : {"upgma", "nj"}) {
    const TCliResult r = RunCli("tree", {"--method", method, file});
    EXPECT_EQ(r.Status, 0) << method;
    EXPECT_NE(r.Out.find("A:"), std::string::npos) << method;
    // Equality, not a search, proves that the warning comes once. The status stays 0 because the
    // tree is still written.
    EXPECT_EQ(r.Err, "quorvant-cli tree: warning: the tree has negative distances or branch lengths\n")
        << method;
  }
}
