// quorvant-cli tree: the tree of a matrix text file (the matrix window's
// format, titles included, or PHYLIP), as Newick text and optionally as a
// picture like the one the Build Tree tab draws.

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliGui.h"
#include "cli/CliJson.h"
#include "cli/CliTreeJson.h"

#include "core/Globals.h"
#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhylipText.h"
#include "matrix/PhyloTree.h"
#include "matrix/TreeRooting.h"
#include "matrix/TreeDrawing.h"

#include <QGuiApplication>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

namespace {

const char *const helpText =
    "Usage: quorvant-cli tree [OPTIONS] MATRIXFILE\n"
    "       quorvant-cli tree [OPTIONS] --newick TREEFILE\n"
    "\n"
    "Reads a distance matrix in the matrix window's text format (row 0 the\n"
    "matrix title and the column titles, column 0 the taxon names, cells\n"
    "separated by TAB) or in the PHYLIP format, builds its tree and writes it\n"
    "in Newick notation to standard output. Only the strict lower triangle is\n"
    "read; an empty cell is distance 0. For the pair-group methods branch\n"
    "lengths are differences of node heights, a node's height being half its\n"
    "join distance; neighbor joining has branch lengths of its own and its\n"
    "tree is written unrooted (three branches at the top).\n"
    "\n"
    "Options:\n"
    "  --method NAME        upgma (the default: new distances are the means\n"
    "                       weighted by cluster size), wpgma (both parts\n"
    "                       weigh the same) or nj (neighbor joining, drawn\n"
    "                       rooted at its last join)\n"
    "  --format FORMAT      matrix (the matrix window's text) or phylip (square\n"
    "                       or lower-triangular, names of 10 characters or\n"
    "                       relaxed); the default is phylip for names ending in\n"
    "                       .phy, .phylip or .dist, else matrix\n"
    "  --image FILE         also draw the tree into FILE: SVG when the name ends\n"
    "                       in .svg (labels stay text), PNG for .png, otherwise BMP\n"
    "  --width N            image width in pixels, 1 to 10000 (default 300)\n"
    "  --height N           image height in pixels, 1 to 10000 (default 300)\n"
    "  --label-width N      pixels kept right of the taxa for their names,\n"
    "                       0 to 10000 (default 50)\n"
    "  --title TEXT         title above the tree (default \"Phylogenetic Tree\n"
    "                       for Matrix File\")\n"
    "  --subtitle TEXT      subtitle (default the matrix file's name)\n"
    "  --show-node-labels   draw the root and the inner nodes with their labels\n"
    "  --to-scale           draw branch lengths to scale, with a scale bar\n"
    "  --fit                fit the picture to the tree: a row of 12 pixels per\n"
    "                       taxon at least, and the label width of the longest name\n"
    "  --midpoint           root the tree in the middle of its longest path\n"
    "                       between two taxa (for neighbor joining above all)\n"
    "  --outgroup NAME      root the tree on the branch above the taxon NAME\n"
    "  --newick FILE        read a tree in Newick notation from FILE instead of\n"
    "                       building one from a matrix, and write or draw it\n"
    "  --json               write one JSON document instead of the Newick line:\n"
    "                       method, newick, and the nodes (index, kind, label,\n"
    "                       children, join value and branch length)\n"
    "  --help               show this text\n"
    "\n"
    "Exit status: 0 success, 1 the file could not be read, holds no taxon or a\n"
    "distance that is not a number, or the image could not be written, 2 a\n"
    "wrong option or value.\n";

int usage(const std::string &message) {
  std::fprintf(stderr, "quorvant-cli tree: %s\n", message.c_str());
  return ExitUsage;
}

bool readPixels(const TCliArgs &cli, const std::string &name, int fallback, int min, int &value) {
  std::int64_t number = fallback;
  if (cli.Has(name) && !TryStrToInt(cli.Value(name), number))
    return false;
  value = static_cast<int>(number);
  return number >= min && number <= 10000;
}

bool isPhylipName(const std::string &fileName) {
  const QString name = QString::fromStdString(fileName);
  for (const char *suffix : {".phy", ".phylip", ".dist"})
    if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
      return true;
  return false;
}

std::string baseName(const std::string &fileName) {
  std::size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// Reads the matrix file and builds its tree; ExitOk or the exit status of
// the failure, whose message it has written.
int buildFromMatrix(const TCliArgs &cli, const std::string &fileName, TPhyloTree &tree) {
  std::string error;
  const std::string format = cli.Value("format", isPhylipName(fileName) ? "phylip" : "matrix");
  if (format != "matrix" && format != "phylip")
    return usage("unknown format " + format + " (matrix or phylip)");
  // Read line by line straight into the triangle the tree is built in.
  std::vector<std::string> names;
  std::vector<double> lower;
  int failCol = 0, failRow = 0;
  const int read = format == "phylip" ? ReadPhylipLower(fileName, names, lower, error)
                                      : ReadMatrixLower(fileName, names, lower, failCol, failRow);
  if (read > 0) {
    std::fprintf(stderr, "ERROR reading matrix from %s\n", fileName.c_str());
    return ExitInputError;
  }
  if (read < 0 && format == "phylip") {
    std::fprintf(stderr, "ERROR reading matrix from %s: %s\n", fileName.c_str(), error.c_str());
    return ExitInputError;
  }
  if (read < 0) {
    std::fprintf(stderr, "%s\n", NonNumericMessage(failCol, failRow).c_str());
    return ExitInputError;
  }
  if (names.empty()) {
    std::fprintf(stderr, "ERROR: the matrix in %s has no taxon\n", fileName.c_str());
    return ExitInputError;
  }
  tree.BuildTree(names, std::move(lower));

  return ExitOk;
}

} // namespace

int RunTree(const std::vector<std::string> &args) {
  TCliArgs cli;
  cli.Option("method").Option("image").Option("width").Option("height").Option("label-width");
  cli.Option("title").Option("subtitle").Option("format").Flag("show-node-labels").Flag("json").Flag("help");
  cli.Option("newick").Option("outgroup").Flag("midpoint").Flag("to-scale").Flag("fit");
  std::string error;
  if (!cli.Parse(args, error))
    return usage(error);
  if (cli.Has("help")) {
    std::fputs(helpText, stdout);
    return ExitOk;
  }
  const bool given = cli.Has("newick");
  if (given && !cli.Positional().empty())
    return usage("--newick draws a tree of its own; no matrix file is read with it");
  if (!given && cli.Positional().size() != 1)
    return usage(cli.Positional().empty() ? "a matrix file is needed"
                                          : "only one matrix file is read");
  if (cli.Has("midpoint") && cli.Has("outgroup"))
    return usage("--midpoint and --outgroup each give the root; choose one");

  TPhyloTree tree;
  std::string method = cli.Value("method", "upgma");
  if (method == "upgma")
    tree.Method = TTreeMethod::UPGMA;
  else if (method == "wpgma")
    tree.Method = TTreeMethod::WPGMA;
  else if (method == "nj")
    tree.Method = TTreeMethod::NeighborJoining;
  else
    return usage("unknown method " + method);
  if (!readPixels(cli, "width", 300, 1, tree.ImageWidth))
    return usage("--width must be a whole number from 1 to 10000");
  if (!readPixels(cli, "height", 300, 1, tree.ImageHeight))
    return usage("--height must be a whole number from 1 to 10000");
  if (!readPixels(cli, "label-width", 50, 0, tree.LabelWidth))
    return usage("--label-width must be a whole number from 0 to 10000");

  const std::string fileName = given ? cli.Value("newick") : cli.Positional().front();
  if (given) {
    std::string text;
    if (ReadWholeFile(fileName, text) != 0) {
      std::fprintf(stderr, "ERROR reading tree from %s\n", fileName.c_str());
      return ExitInputError;
    }
    if (!ParseNewick(text, tree, error)) {
      std::fprintf(stderr, "ERROR reading tree from %s: %s\n", fileName.c_str(), error.c_str());
      return ExitInputError;
    }
    if (tree.LeafCount == 0) {
      std::fprintf(stderr, "ERROR: the tree in %s has no taxon\n", fileName.c_str());
      return ExitInputError;
    }
  } else {
    const int status = buildFromMatrix(cli, fileName, tree);
    if (status != ExitOk)
      return status;
  }
  if (cli.Has("midpoint") && !RootAtMidpoint(tree)) {
    std::fprintf(stderr, "ERROR: a tree of one taxon has no midpoint\n");
    return ExitInputError;
  }
  if (cli.Has("outgroup") && !RootAtOutgroup(tree, cli.Value("outgroup"), error)) {
    std::fprintf(stderr, "ERROR rooting the tree: %s\n", error.c_str());
    return ExitInputError;
  }
  tree.ToScale = cli.Has("to-scale");
  tree.FitToTree = cli.Has("fit");

  if (cli.Has("image")) {
    tree.Title = cli.Value("title", "Phylogenetic Tree for Matrix File");
    tree.SubTitle = cli.Value("subtitle", baseName(fileName));
    tree.Footer = "Quorvant 2.1 (Build 0.97)";
    tree.ShowNodeLabel = cli.Has("show-node-labels");
    const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
    const std::string imageName = cli.Value("image");
    if (!SaveTree(tree, imageName)) {
      std::fprintf(stderr, "ERROR saving image to %s\n", imageName.c_str());
      return ExitInputError;
    }
  }

  std::string newick = NewickText(tree) + "\n";
  if (cli.Has("json"))
    newick = TreeJson(tree, method);
  if (std::fwrite(newick.data(), 1, newick.size(), stdout) != newick.size() ||
      std::fflush(stdout) != 0) {
    std::fprintf(stderr, "ERROR writing to standard output\n");
    return ExitInputError;
  }
  return ExitOk;
}
