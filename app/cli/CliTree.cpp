// SPDX-License-Identifier: MIT
// quorvant-cli tree: the tree of a matrix text file (the matrix window's
// format, titles included, or PHYLIP), as Newick text and optionally as a
// picture like the one the Build Tree tab draws.

#include "cli/CliArgs.h"
#include "cli/CliCommands.h"
#include "cli/CliAnalysisInput.h"
#include "cli/CliGui.h"
#include "cli/CliJson.h"
#include "cli/CliOutput.h"
#include "cli/CliPictures.h"
#include "cli/CliProgress.h"
#include "cli/CliTreeJson.h"

#include "core/Globals.h"
#include "matrix/MatrixText.h"
#include "matrix/Newick.h"
#include "matrix/PhylipText.h"
#include "matrix/PhyloTree.h"
#include "matrix/TextGrid.h"
#include "matrix/TreeRooting.h"
#include "matrix/TreeDrawing.h"
#include "matrix/TreeValues.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace {

// Gets a tree either by parsing Newick text or by building it from a distance matrix, then
// optionally re-roots it, draws it and writes it as Newick or JSON. A matrix takes one of two
// ways: pipes, standard input, JSON and three-block tables are read whole into a grid, while plain
// matrix and PHYLIP files are streamed into a lower triangle to save memory. The options are
// checked before any file is read. One TPhyloTree carries the settings, the nodes and the drawing
// options through all steps, so rooting must come before drawing and writing. Helpers that return
// an exit status have already reported their failure.
const std::string helpText =
    std::string("Usage: quorvant-cli tree [OPTIONS] MATRIXFILE\n"
                "       quorvant-cli tree [OPTIONS] --newick TREEFILE\n"
                "\n"
                "Reads a distance matrix in the matrix window's text format (row 0 the\n"
                "matrix title and the column titles, column 0 the taxon names, cells\n"
                "separated by TAB; also what distance writes with --format lsmat), the\n"
                "three blocks of distance's table format or its JSON document (the d\n"
                "block, or the one --matrix names) or the PHYLIP format, builds its tree\n"
                "and writes it in Newick notation to standard output. MATRIXFILE \"-\" is\n"
                "standard input. Only the strict lower triangle is\n"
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
                "  --format FORMAT      matrix (the matrix window's text, or distance's table)\n"
                "                       or phylip (square or lower-triangular, names of 10\n"
                "                       characters or relaxed); by default told by the\n"
                "                       content: a first line holding one whole number is\n"
                "                       PHYLIP, a text that begins with \"{\" distance's JSON\n"
                "  --matrix M           from distance's table of three blocks or its JSON:\n"
                "                       the block D or d (the default)\n"
                "  --image FILE         also draw the tree into FILE: SVG when the name ends\n"
                "                       in .svg (labels stay text), PNG for .png, otherwise BMP;\n"
                "                       - writes the picture to standard output instead of the\n"
                "                       Newick text, and needs --image-format\n"
                "  --image-format F     png, bmp or svg, whatever the name's ending\n"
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
                "                       children, join value and branch length)\n") +
    TCliProgress::Help(23) +
    "  -h, --help           show this text\n"
    "\n"
    "Exit status: 0 success, 1 the file could not be read, holds no taxon or a\n"
    "distance that is not a number, or the image or standard output could not\n"
    "be written, or the image is the matrix file, 2 a wrong option or value.\n";

int usage(const std::string &message) { return CliUsageError("tree", message); }

// Yields the fallback when the option is absent. The range is tested on the 64-bit number, not on
// the int: 4294967297 would shrink to 1 in the cast but is still refused. Since value is assigned
// even when the result is false, callers must not use it then. The lower limit varies because a
// label width of 0 is allowed while an image needs at least 1 pixel.
bool readPixels(const TCliArgs &cli, const std::string &name, int fallback, int min, int &value) {
  std::int64_t number = fallback;
  if (cli.Has(name) && !TryStrToInt(cli.Value(name), number))
    return false;
  value = static_cast<int>(number);
  return number >= min && number <= 10000;
}

// PHYLIP begins with a line that holds the number of taxa alone.
bool looksLikePhylip(const std::string &text) {
  // Blank lines and indentation before the number are skipped. A first line "  12" counts as
  // PHYLIP; "12 5" does not, because the space between the numbers is not a digit.
  std::size_t pos = text.find_first_not_of(" \t\r\n");
  if (pos == std::string::npos)
    return false;
  const std::size_t end = text.find_first_of("\r\n", pos);
  const std::string line =
      TrimBlanks(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
  return !line.empty() && line.find_first_not_of("0123456789") == std::string::npos;
}

// From distance's table of three blocks (D, d and s, an empty row between
// them) the lines of the block `title` ("D(x,y)"); other texts unchanged.
std::string tableBlock(const std::string &text, const std::string &title) {
  // Searching backwards from position 0 can match only at the very start, which makes this a cheap
  // prefix test.
  if (text.rfind("D(x,y)\t", 0) != 0)
    return text;
  std::string block;
  bool inBlock = false;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // A last line without a line break ends at the end of the text; pos then moves past the size
    // and the loop stops.
    if (end == std::string::npos)
      end = text.size();
    const std::string line = text.substr(pos, end - pos + 1);
    pos = end + 1;
    // The title is compared with its case, so "d(x,y)" passes over the D block. Empty rows before
    // the wanted block are ignored, and the first one after its start ends it. If the title does
    // not occur, the result is empty.
    if (line.rfind(title + "\t", 0) == 0)
      inBlock = true;
    else if (inBlock && line.find_first_not_of("\t\r\n") == std::string::npos)
      break;
    if (inBlock)
      block += line;
  }
  return block;
}

// The picture in the chosen format, as bytes.
bool treePicture(TPhyloTree &tree, const std::string &format, std::string &bytes) {
  // SVG is text and comes straight from the tree; the other formats are encoded from a drawn
  // image. An empty SVG counts as a failure.
  if (format == "svg") {
    bytes = TreeSvg(tree).toStdString();
    return !bytes.empty();
  }
  return ImageBytes(DrawTree(tree), format, bytes);
}

// The names and one block (D or d) of the JSON document distance writes.
bool jsonMatrix(const std::string &text, const std::string &block, TRecPhylipMatrix &matrix,
                std::string &error) {
  QJsonParseError parse{};
  // Valid JSON that is not an object gives an empty object here, so it passes the parse check and
  // is refused below for having no names.
  const QJsonObject document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &parse).object();
  if (parse.error != QJsonParseError::NoError) {
    error = "not a JSON document: " + parse.errorString().toStdString();
    return false;
  }
  const QJsonArray names = document.value(QStringLiteral("names")).toArray();
  const QJsonArray rows = document.value(QString::fromStdString(block)).toArray();
  // A missing key reads as an empty array, so this one test covers a missing "names", a missing
  // block and a wrong number of rows.
  if (names.isEmpty() || rows.size() != names.size()) {
    error = "the JSON document has no \"names\" with a \"" + block + "\" matrix of as many rows";
    return false;
  }
  for (qsizetype i = 0; i < names.size(); ++i) {
    matrix.Names.push_back(names[i].toString().toStdString());
    const QJsonArray row = rows[i].toArray();
    // Together with the row count this guarantees a square matrix. Rows accepted before a failure
    // stay in matrix, so the caller must drop it when the result is false.
    if (row.size() != names.size()) {
      error = "row " + std::to_string(i + 1) + " of \"" + block + "\" does not hold a value for every name";
      return false;
    }
    matrix.Rows.emplace_back();
    for (const QJsonValue value : row) {
      if (!value.isDouble()) {
        error = "row " + std::to_string(i + 1) + " of \"" + block + "\" holds a value that is not a number";
        return false;
      }
      matrix.Rows.back().push_back(value.toDouble());
    }
  }
  return true;
}

std::string baseName(const std::string &fileName) {
  // "data/m.txt" gives "m.txt"; a name without a slash, such as "-", is returned unchanged.
  std::size_t slash = fileName.find_last_of('/');
  return slash == std::string::npos ? fileName : fileName.substr(slash + 1);
}

// The first bytes of a file, to tell its format without reading it whole.
std::string headOf(const std::string &fileName) {
  std::string head(65536, '\0');
  // With O_NONBLOCK, opening a FIFO does not wait for a writer. If the file cannot be opened, the
  // empty result makes the caller assume a plain matrix, and the attempt to read it then brings up
  // the error.
  const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0)
    return {};
  // A single read is enough, because the format tests look only at the beginning of the text. A
  // short file shrinks the buffer to its size, and a read error leaves it empty.
  const ssize_t got = ::read(fd, head.data(), head.size());
  ::close(fd);
  head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
  return head;
}

// Only the first character that is not blank counts; whether the rest is valid JSON is found out
// when it is parsed.
bool isJson(const std::string &text) {
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  return first != std::string::npos && text[first] == '{';
}

// The same prefix makes tableBlock cut out a block, so the two tests must stay in step.
bool isTable(const std::string &text) { return text.rfind("D(x,y)\t", 0) == 0; }

// The tree of a grid read whole: standard input, distance's three-block
// table and its JSON.
int buildFromText(const std::string &fileName, const std::string &text, const std::string &format,
                  const std::string &block, TPhyloTree &tree) {
  std::string error;
  TTextGrid grid;
  TRecPhylipMatrix matrix;
  // JSON and PHYLIP both fill matrix and share the conversion to a grid below; the matrix format
  // fills the grid directly.
  if (format == "json" && !jsonMatrix(text, block, matrix, error)) {
    CliFail("tree", "ERROR reading matrix from " + fileName + ": " + error);
    return ExitInputError;
  }
  if (format == "phylip" && !ParsePhylip(text, matrix, error)) {
    CliFail("tree", "ERROR reading matrix from " + fileName + ": " + error);
    return ExitInputError;
  }
  // With the block "d" the title looked for is "d(x,y)". A plain matrix without the table's first
  // line passes through tableBlock unchanged.
  if (format == "matrix")
    ReadMatrixText(grid, tableBlock(text, block + "(x,y)"));
  else
    PhylipToGrid(matrix, ".", grid);
  // Row 0 holds the titles, so a grid needs at least two rows to have one taxon.
  if (grid.RowCount() < 2) {
    CliFail("tree", "ERROR: the matrix in " + fileName + " has no taxon");
    return ExitInputError;
  }
  // BuildTree reports the cell it could not read as a number through these two, and the message
  // names it.
  int failCol = 0, failRow = 0;
  if (!tree.BuildTree(grid, ".", failCol, failRow)) {
    CliFail("tree", NonNumericMessage(failCol, failRow));
    return ExitInputError;
  }
  return ExitOk;
}

// The tree of the matrix file in whatever format distance writes, told by
// its content unless --format says; plain matrices and PHYLIP files are read
// line by line straight into the triangle the tree is built in. ExitOk, or
// the exit status of the failure, whose message it has written.
int buildFromMatrix(const TCliArgs &cli, const std::string &fileName, TPhyloTree &tree) {
  const std::string block = cli.Value("matrix", "d");
  // A pipe can be read only once: it is read whole, as standard input is,
  // never sniffed first.
  struct stat info {};
  // The name "-" is tested first, so stat is not called for standard input. stat follows links, so
  // a link to a pipe is recognised too. When stat fails, the file is treated as an ordinary one
  // and reading it reports the problem.
  const bool whole = fileName == "-" || (::stat(fileName.c_str(), &info) == 0 && S_ISFIFO(info.st_mode));
  std::string text = whole ? std::string() : headOf(fileName);
  if (whole && !ReadInputBytes("tree", fileName, text, "ERROR reading matrix from " + fileName))
    return ExitInputError;
  // The content decides only when --format is absent; a JSON file given with --format matrix is
  // thus read as matrix text. "json" can come only from this detection, since RunTree accepts just
  // matrix and phylip as values.
  std::string format = cli.Value("format");
  if (format.empty())
    format = isJson(text) ? "json" : looksLikePhylip(text) ? "phylip" : "matrix";
  // The streaming readers below are used only for plain matrix and PHYLIP files. Text already read
  // whole must be parsed from memory, and JSON and three-block tables need a block picked out
  // first.
  if (whole || format == "json" || (format == "matrix" && isTable(text))) {
    // For an ordinary file text holds only the head so far, which may cut the matrix short.
    if (!whole && !ReadInputBytes("tree", fileName, text, "ERROR reading matrix from " + fileName))
      return ExitInputError;
    return buildFromText(fileName, text, format, block, tree);
  }
  std::string error;
  std::vector<std::string> names;
  std::vector<double> lower;
  int failCol = 0, failRow = 0;
  // The sign tells the outcome: 0 is success, a positive value is an error code that goes into the
  // message, and a negative value means the content was wrong, described by error for PHYLIP and
  // by failCol and failRow for a matrix.
  int read = 0;
  // The triangle grows with the square of the number of taxa, so running out of memory is an
  // expected failure of a large file and gets a message instead of ending the program.
  try {
    read = format == "phylip" ? ReadPhylipLower(fileName, names, lower, error)
                              : ReadMatrixLower(fileName, names, lower, failCol, failRow);
  } catch (const std::bad_alloc &) {
    CliFail("tree", "Not enough memory to read the matrix from " + fileName);
    return ExitInputError;
  }
  if (read > 0) {
    CliFail("tree", "ERROR reading matrix from " + fileName, read);
    return ExitInputError;
  }
  if (read < 0 && format == "phylip") {
    CliFail("tree", "ERROR reading matrix from " + fileName + ": " + error);
    return ExitInputError;
  }
  if (read < 0) {
    CliFail("tree", NonNumericMessage(failCol, failRow));
    return ExitInputError;
  }
  // A file can be read without error and still hold no names; BuildTree is not called for it.
  if (names.empty()) {
    CliFail("tree", "ERROR: the matrix in " + fileName + " has no taxon");
    return ExitInputError;
  }
  // The triangle is moved, not copied, so that it is not held in memory twice. From here on lower
  // must not be used; names is passed without a move and still supplies the count for the message.
  try {
    tree.BuildTree(names, std::move(lower));
  } catch (const std::bad_alloc &) {
    CliFail("tree", TreeMemoryMessage(static_cast<int>(names.size())));
    return ExitInputError;
  }
  return ExitOk;
}

} // namespace

int RunTree(const std::vector<std::string> &args) {
  TCliArgs cli;
  cli.Option("method").Option("image").Option("width").Option("height").Option("label-width");
  cli.Option("title").Option("subtitle").Option("format").Flag("show-node-labels").Flag("json").Flag("help");
  cli.Option("matrix").Option("image-format").Alias("-h", "help");
  cli.Option("newick").Option("outgroup").Flag("midpoint").Flag("to-scale").Flag("fit");
  TCliProgress::Declare(cli);
  std::string error;
  if (!cli.Parse(args, error))
    return usage(error);
  if (cli.Has("help")) {
    WriteOut(helpText);
    return ExitOk;
  }
  // Tells the two sources of the tree apart: with --newick no positional file may be given,
  // without it exactly one is required.
  const bool given = cli.Has("newick");
  if (given && !cli.Positional().empty())
    return usage("--newick draws a tree of its own; no matrix file is read with it");
  if (!given && cli.Positional().size() != 1)
    return usage(cli.Positional().empty() ? "a matrix file is needed" : "only one matrix file is read");
  if (cli.Has("midpoint") && cli.Has("outgroup"))
    return usage("--midpoint and --outgroup each give the root; choose one");

  TPhyloTree tree;
  // The text is kept next to tree.Method because TreeJson writes it at the end. It is checked with
  // --newick too, although no matrix is built into a tree then.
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

  // From here on both sources share one name, used for messages, for the default subtitle and to
  // compare with the image file.
  const std::string fileName = given ? cli.Value("newick") : cli.Positional().front();
  if (cli.Has("matrix") && cli.Value("matrix") != "D" && cli.Value("matrix") != "d")
    return usage("--matrix takes D or d: s is a similarity, not a distance");
  if (cli.Has("format") && cli.Value("format") != "matrix" && cli.Value("format") != "phylip")
    return usage("unknown format " + cli.Value("format") + " (matrix or phylip)");
  const std::string imageName = cli.Value("image");
  const std::string imageFormat = cli.Value("image-format");
  if (cli.Has("image-format") && imageFormat != "png" && imageFormat != "bmp" && imageFormat != "svg")
    return usage("--image-format takes png, bmp or svg");
  // The name "-" has no ending that could tell the format.
  if (imageName == "-" && imageFormat.empty())
    return usage(
        "--image - writes to standard output: say which picture with --image-format png, bmp or svg");
  // Standard output carries one result only: the picture or the JSON document.
  if (imageName == "-" && cli.Has("json"))
    return usage("--image - writes the picture to standard output, not the JSON document");
  // Runs before the input is read, so an image that would overwrite its own matrix or tree file is
  // refused early, with the status of an input error and not of a usage error.
  if (cli.Has("image") && !OutputIsNotInput("tree", imageName, {fileName}))
    return ExitInputError;
  if (given) {
    std::string text;
    if (!ReadInputBytes("tree", fileName, text, "ERROR reading tree from " + fileName))
      return ExitInputError;
    if (!ParseNewick(text, tree, error)) {
      CliFail("tree", "ERROR reading tree from " + fileName + ": " + error);
      return ExitInputError;
    }
    // Newick text may parse and still yield no leaf, which leaves nothing to root or draw.
    if (tree.LeafCount == 0) {
      CliFail("tree", "ERROR: the tree in " + fileName + " has no taxon");
      return ExitInputError;
    }
  } else {
    // The matrix is read under its name, then the joins count.
    TCliProgress progress("tree", cli);
    progress.Item(fileName, 0, 1);
    // The tree borrows the pointer, and progress ends with this block. It is reset right after
    // building, on failure as well, because the tree lives on and would otherwise keep a dangling
    // pointer.
    tree.Progress = &progress;
    const int status = buildFromMatrix(cli, fileName, tree);
    tree.Progress = nullptr;
    if (status != ExitOk)
      return status;
    // An outcome that tests true is a failure. The check comes before rooting and output, so a
    // tree with values that are not finite is not written.
    if (const TOutcome failure = NonFiniteTreeFailure(tree)) {
      CliFail("tree", failure->Text());
      return ExitInputError;
    }
    // Only a warning: the tree is still written and the exit status stays 0. Neighbor joining can
    // give negative branch lengths even for distances that are all positive.
    if (HasNegativeTreeValue(tree))
      CliFail("tree", "warning: the tree has negative distances or branch lengths");
  }
  // Rooting changes the tree itself, whether it was built or parsed, so the picture, the Newick
  // text and the JSON document all show the new root.
  if (cli.Has("midpoint") && !RootAtMidpoint(tree)) {
    CliFail("tree", "ERROR: a tree of one taxon has no midpoint");
    return ExitInputError;
  }
  if (cli.Has("outgroup") && !RootAtOutgroup(tree, cli.Value("outgroup"), error)) {
    CliFail("tree", "ERROR rooting the tree: " + error);
    return ExitInputError;
  }
  tree.ToScale = cli.Has("to-scale");
  tree.FitToTree = cli.Has("fit");

  if (cli.Has("image")) {
    // The title texts matter only for the picture and are set only here, before the tree is drawn.
    tree.Title = cli.Value("title", "Phylogenetic Tree for Matrix File");
    tree.SubTitle = cli.Value("subtitle", baseName(fileName));
    tree.Footer = "Quorvant 2.1 (Build 0.97)";
    tree.ShowNodeLabel = cli.Has("show-node-labels");
    // Texts need a font database, which a GUI application without a display provides.
    const std::unique_ptr<QGuiApplication> app = OffscreenGuiApplication();
    std::string picture;
    // An explicit --image-format is passed along with the name, which is how "-" gets a format at
    // all.
    if (!treePicture(tree, PictureFormat(imageName, imageFormat), picture)) {
      CliFail("tree", "ERROR saving image to " + imageName);
      return ExitInputError;
    }
    // The picture takes the place of the Newick text, so the command ends here; text after it
    // would corrupt the image data.
    if (imageName == "-") {
      WriteOut(picture);
      return FinishStandardOutput("tree", ExitOk);
    }
    // The picture is saved before the tree is written, so if this fails, standard output gets no
    // Newick or JSON.
    if (!WriteOutput("tree", imageName, picture, "ERROR saving image to " + imageName))
      return ExitInputError;
  }

  // The line break belongs to the Newick form only; with --json the whole text is replaced by the
  // document.
  std::string newick = NewickText(tree) + "\n";
  if (cli.Has("json"))
    newick = TreeJson(tree, method);
  WriteOut(newick);
  return FinishStandardOutput("tree", ExitOk);
}
