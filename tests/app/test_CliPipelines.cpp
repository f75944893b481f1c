// SPDX-License-Identifier: MIT
// The command line in shell pipelines: standard input and output, one exit
// status and message shape for every subcommand, names that are unique and
// safe in every format, and the reading options of FASTA files.

#include "CliRun.h"

#include "support/Sanitized.h"
#include "support/TempDir.h"

#include "analysis/ProfilePlot.h"
#include "core/Sequences.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <map>

namespace {

// Four records, made so that reading shows: the first two run over two lines (15 + 4 letters) and
// differ in two letters, and their headers hold a blank. With --split-records they are four
// sequences, without it the file counts as one. Other tests search for these names, so a change
// here reaches far.
const std::string Fasta = ">Homo sapiens\nACGTACGTTTGACCA\nACGT\n>Pan troglodytes\nACGTACGTTTGACCT\nACGA\n"
                          ">Gorilla\nACGAACGTTAGACCT\n>Mus\nTTTTGGGGCCCCAAAAGT\n";

// Runs a shell pipeline with CLI standing for the built program.
TCliResult shell(const std::string &pipeline) {
  // The captured streams get a folder of their own, apart from the folders the tests make and
  // compare.
  TTempDir streams;
  // The redirections are appended to the text, so they bind to the last command of the pipeline.
  // Out and Err are that command's streams; what an earlier stage writes to standard error is not
  // captured.
  const std::string line = "CLI=" + ShellQuoted(QUORVANT_CLI) + "; " + pipeline + " > " +
                           ShellQuoted(streams.File("out")) + " 2> " + ShellQuoted(streams.File("err"));
  TCliResult result;
  // std::system runs sh, which need not know pipefail, so bash is started inside it. With pipefail
  // a failing first stage makes the status nonzero even if the last stage succeeds. The whole line
  // is quoted a second time because it passes through two shells.
  const int raw = std::system(("bash -c " + ShellQuoted("set -o pipefail; " + line)).c_str());
  // std::system returns a wait status, not an exit status. Anything but a normal exit becomes -1,
  // a value that no test expects.
  result.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  result.Out = TTempDir::Read(streams.File("out"));
  result.Err = TTempDir::Read(streams.File("err"));
  return result;
}

// Every file under a folder with its bytes.
std::map<std::string, std::string> snapshot(const std::string &folder) {
  // Keyed by path, so two snapshots differ when an entry is added, removed, or changed in content.
  std::map<std::string, std::string> files;
  // The symbolic link is asked about first, because is_regular_file follows links and would record
  // the target's bytes. A link is stored as its target path, so one replaced by a regular file
  // shows up as a change.
  for (const auto &entry : std::filesystem::recursive_directory_iterator(folder))
    files[entry.path().string()] = entry.is_symlink()
                                       ? "link " + std::filesystem::read_symlink(entry.path()).string()
                                   : entry.is_regular_file() ? TTempDir::Read(entry.path().string())
                                                             : "folder";
  return files;
}

// The same data goes once through a matrix file and once through pipes, and the two trees must
// agree byte for byte. The file run comes first because it supplies both the expected tree and the
// matrix that -o - is compared with.
TEST(CliPipeline, FastaThroughDistanceAndTreeGivesTheNewickOfTheFiles) {
  TTempDir dir;
  const std::string fasta = dir.Write("x.fa", Fasta);
  const std::string matrix = dir.File("m.phy");
  ASSERT_EQ(
      RunCli("distance", {"--charset", "fasta", "--split-records", "--format", "phylip", "-o", matrix, fasta})
          .Status,
      0);
  const TCliResult onFiles = RunCli("tree", {"--method", "nj", matrix});
  ASSERT_EQ(onFiles.Status, 0) << onFiles.Err;
  // CLI is left for bash to expand, inside double quotes so that a path with blanks stays one
  // word. The lone - makes each stage take its input from the pipe.
  const TCliResult piped = shell(
      "cat " + ShellQuoted(fasta) +
      " | \"$CLI\" distance --charset fasta --split-records --format phylip - | \"$CLI\" tree --method nj -");
  EXPECT_EQ(piped.Status, 0) << piped.Err;
  EXPECT_EQ(piped.Out, onFiles.Out);
  // Two empty outputs would also be equal, so one known name has to be present.
  EXPECT_NE(piped.Out.find("Gorilla"), std::string::npos);
  // -o - is standard output; - read twice is refused.
  EXPECT_EQ(
      shell("\"$CLI\" distance --charset fasta --split-records --format phylip -o - " + ShellQuoted(fasta))
          .Out,
      TTempDir::Read(matrix));
  // Standard input can be read once, so naming it twice is a usage error (2) rather than a failed
  // run (1).
  EXPECT_EQ(shell("\"$CLI\" entropy - - < " + ShellQuoted(fasta)).Status, 2);
}

// A tree from every format distance writes, read by its content.
TEST(CliPipeline, TreeReadsEveryDistanceFormat) {
  TTempDir dir;
  const std::string fasta = dir.Write("x.fa", Fasta);
  // --names id cuts each header at its first blank, so Homo sapiens becomes Homo. The names then
  // hold no blanks, and no format has a reason to spell them differently.
  const std::string base =
      "\"$CLI\" distance --charset fasta --split-records --names id " + ShellQuoted(fasta);
  const std::string expected = shell(base + " --format phylip | \"$CLI\" tree -").Out;
  // Stops here if the reference tree is empty, since the comparisons below would then say nothing.
  ASSERT_NE(expected.find("Homo"), std::string::npos);
  // Each variant must lead to the very tree that PHYLIP gave. They cover a bare format, a single
  // matrix picked with --matrix, both together, and JSON, all without telling tree which one it
  // gets.
  for (const char *format :
       {"--format lsmat", "--format table", "--matrix d", "--format lsmat --matrix d", "--json"})
    EXPECT_EQ(shell(base + " " + format + " | \"$CLI\" tree -").Out, expected) << format;
  // The stream is the default output of distance, this time read with --matrix D. A different
  // result shows that the option has an effect on which values tree takes.
  EXPECT_NE(shell(base + " | \"$CLI\" tree --matrix D -").Out, expected);
}

// One row per convention, for every subcommand where it applies.
TEST(CliPipeline, EverySubcommandKeepsTheExitStatusesAndMessages) {
  TTempDir dir;
  const std::string seq = dir.Write("x.fa", Fasta);
  // The matrix comes from the program itself, so it is in a form that tree accepts. Without
  // --split-records the file is one sequence, so the matrix holds a single name.
  const std::string matrix = dir.Write("m.txt", RunCli("distance", {"--matrix", "d", seq}).Out);
  const std::string link = dir.File("link");
  // Links to the two inputs are used further down as output paths: the names differ from the
  // input's, but writing through them would overwrite it.
  std::filesystem::create_symlink(seq, link);
  const std::string matrixLink = dir.File("matrix-link");
  std::filesystem::create_symlink(matrix, matrixLink);
  // This path is not created; the cases for unreadable input depend on its absence.
  const std::string missing = dir.File("missing");
  // Kept apart: the check that files stay as they were reads them all.
  TTempDir hugeDir;
  const std::string huge = hugeDir.File("huge");
  {
    // Sparse: 2 GiB of file, no disk taken.
    const int fd = ::open(huge.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    // The cast comes before the shift because 2 << 30 is 2147483648, one more than a 32-bit int
    // can hold.
    ASSERT_EQ(::ftruncate(fd, off_t(2) << 30), 0);
    ::close(fd);
  }
  const std::string noSuch = ": No such file or directory";
  // One run and what it must give. Env is shell text put before the command, and a nonempty
  // Redirect sends the run through std::system instead of RunCli. Oom stands last with a default,
  // so the other rows can leave it out.
  struct TCase {
    std::string Name, Command;
    std::vector<std::string> Args;
    std::string Env, Redirect;
    int Status;
    std::string Err; // the start of the one line on standard error
    bool Oom = false;
  };
  std::vector<TCase> cases;
  // support needs its replicates and at least three sequences.
  const std::vector<std::string> supportArgs = {"--replicates", "2", dir.Write("y.fa", "ACGTTGCAAC"),
                                                dir.Write("z.fa", "TTGACCAGTA")};
  // A new subcommand has to be added here to be held to the shared conventions. Each name yields
  // five cases, except generate, which reads no input and has four: 39 in all, to which six output
  // cases are added below.
  const std::vector<std::string> commands = {"complexity", "distance",   "entropy", "generate",
                                             "support",    "surrogates", "symbols", "tree"};
  for (const std::string &command : commands) {
    const std::string prefix = "quorvant-cli " + command + ": ";
    const bool generate = command == "generate", tree = command == "tree";
    const std::vector<std::string> extra = command == "support" ? supportArgs : std::vector<std::string>{};
    // Puts the input under test last, after whatever the subcommand needs besides. For support the
    // two small files come first, so the missing or huge file is the third sequence.
    auto with = [&](const std::string &input) {
      std::vector<std::string> args = extra;
      args.push_back(input);
      return args;
    };
    cases.push_back({"version", command, {"--version"}, "", "", 0, ""});
    // A usage error gives status 2, and its message starts with the program and subcommand, as the
    // failures of status 1 do.
    cases.push_back(
        {"usage", command, {"--no-such-option"}, "", "", 2, prefix + "unknown option --no-such-option"});
    // The tree command reads a matrix and words its message differently, but both forms end in the
    // path and the system's reason.
    if (!generate)
      cases.push_back(
          {"unreadable", command, with(missing), "", "", 1,
           prefix + (tree ? "ERROR reading matrix from " : "Sequence File not found: ") + missing + noSuch});
    // On Linux each write to /dev/full fails with "No space left on device". A program that
    // ignored the result of its last flush would exit with 0 here.
    cases.push_back({"full", command, generate ? std::vector<std::string>{} : with(tree ? matrix : seq), "",
                     "> /dev/full", 1, prefix + "cannot write to standard output: No space left on device"});
    // ulimit -v counts KiB, so 1048576 is 1 GiB of address space: less than the 2 GiB file, and
    // too little for generate at a length of 400000000. The limit holds for the shell that starts
    // the program, not for the test itself.
    cases.push_back(
        {"oom", command, generate ? std::vector<std::string>{"--length", "400000000"} : with(huge),
         "ulimit -v 1048576;", "", 1,
         prefix + (generate ? "ERROR in White algorithm: not enough memory" : "Not enough memory"), true});
  }
  // The message quotes both paths as they were given, not the resolved target, so the user
  // recognises what was typed.
  cases.push_back({"output is input",
                   "distance",
                   {"-o", link, seq},
                   "",
                   "",
                   1,
                   "quorvant-cli distance: the output " + link + " is the input " + seq});
  const std::string hard = dir.File("hard");
  // A hard link has no target to resolve: both names are equal entries for one file. Comparing
  // paths, even canonical ones, cannot find this case; comparing the identity of the files can.
  std::filesystem::create_hard_link(seq, hard);
  cases.push_back({"output is a hard link of the input",
                   "distance",
                   {"-o", hard, seq},
                   "",
                   "",
                   1,
                   "quorvant-cli distance: the output " + hard + " is the input " + seq});
  // Here the two spellings differ as text but name one file through the extra /./ step.
  cases.push_back({"output is the input spelled otherwise",
                   "distance",
                   {"-o", dir.Path() + "/./x.fa", seq},
                   "",
                   "",
                   1,
                   "quorvant-cli distance: the output " + dir.Path() + "/./x.fa is the input " + seq});
  // The next three cases show that the check covers each option that writes a file, not just -o:
  // the plot, the tree image and the name map.
  cases.push_back({"plot is input",
                   "complexity",
                   {"--window", "4", "--plot", link, seq},
                   "",
                   "",
                   1,
                   "quorvant-cli complexity: the output " + link + " is the input " + seq});
  cases.push_back({"image is input",
                   "tree",
                   {"--image", matrixLink, matrix},
                   "",
                   "",
                   1,
                   "quorvant-cli tree: the output " + matrixLink + " is the input " + matrix});
  // The name map belongs to strict PHYLIP names, so those options are needed to get as far as the
  // check on the output path.
  cases.push_back({"name map is input",
                   "distance",
                   {"--format", "phylip", "--phylip-names", "strict", "--name-map", link, seq},
                   "",
                   "",
                   1,
                   "quorvant-cli distance: the output " + link + " is the input " + seq});
  // Taken after the last fixture is written. Anything added to this folder later would make each
  // comparison in the loop fail.
  const auto before = snapshot(dir.Path());
  for (const TCase &c : cases) {
    if (c.Oom && Sanitized)
      continue; // the address sanitizer reserves more than the limit
    std::vector<std::string> args = c.Args;
    TCliResult r;
    // RunCli takes the command, its arguments and the shell text before them, with no place for a
    // redirection. Cases that send standard output elsewhere therefore build their own command
    // line.
    if (c.Redirect.empty()) {
      r = RunCli(c.Command, args, c.Env);
    } else {
      std::string line = ShellQuoted(QUORVANT_CLI) + " " + c.Command;
      for (const std::string &arg : args)
        line += " " + ShellQuoted(arg);
      TTempDir streams;
      const int raw =
          std::system((line + " " + c.Redirect + " 2> " + ShellQuoted(streams.File("err"))).c_str());
      // Out stays empty on this path. That does no harm, because the redirected cases expect
      // status 1 and Out is compared for status 0 alone.
      r.Status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
      r.Err = TTempDir::Read(streams.File("err"));
    }
    const std::string what = c.Command + " " + c.Name;
    EXPECT_EQ(r.Status, c.Status) << what << ": " << r.Err;
    if (c.Status == 0) {
      EXPECT_EQ(r.Out, "quorvant-cli 2.1 (Build 0.97)\n") << what;
      EXPECT_EQ(r.Err, "") << what;
    } else {
      // rfind with position 0 can match at the start alone, so this is a test for a prefix. The
      // rest of the line may vary.
      EXPECT_EQ(r.Err.rfind(c.Err, 0), 0u) << what << ": " << r.Err;
    }
    // A failed run reports itself in exactly one line. Usage errors (2) and runs out of memory are
    // held to the prefix alone.
    if (c.Status == 1 && !c.Oom) {
      EXPECT_EQ(std::count(r.Err.begin(), r.Err.end(), '\n'), 1) << what << ": " << r.Err;
    }
    // Compared after each case, so the run that touched an input or left a partial output behind
    // is named in the failure.
    EXPECT_EQ(snapshot(dir.Path()), before) << what;
  }
}

// Every help text fits a terminal of 80 columns, and so do the man pages
// made from it.
TEST(CliHelp, EveryHelpFitsEightyColumns) {
  for (const std::vector<std::string> &args : {std::vector<std::string>{"--help"},
                                               {"complexity", "--help"},
                                               {"distance", "--help"},
                                               {"entropy", "--help"},
                                               {"generate", "--help"},
                                               {"support", "--help"},
                                               {"surrogates", "--help"},
                                               {"symbols", "--help"},
                                               {"tree", "--help"}}) {
    // The first word takes the place of the subcommand and the rest are its arguments. For the
    // general help that leaves --help itself with an empty list.
    const TCliResult r = RunCli(args.front(), {args.begin() + 1, args.end()});
    EXPECT_EQ(r.Status, 0) << args.front();
    std::size_t start = 0;
    // end - start is the length without the line feed, so 80 passes and 81 fails. It counts bytes,
    // so a character outside ASCII would count for more than one column.
    for (std::size_t end; (end = r.Out.find('\n', start)) != std::string::npos; start = end + 1)
      EXPECT_LE(end - start, 80u) << args.front() << ": " << r.Out.substr(start, end - start);
  }
}

// By default a file is named by its base name, so a/x.fa and b/x.fa would give two rows that
// cannot be told apart. The program refuses this with both paths in the message and nothing on
// standard output; --names path or --names id resolves it.
TEST(CliNames, SameBaseNamesAreRefusedAndOtherNamesResolveThem) {
  TTempDir dir;
  std::filesystem::create_directories(dir.File("a"));
  std::filesystem::create_directories(dir.File("b"));
  const std::string a = dir.Write("a/x.fa", ">r1 first\nACGTACGT\n");
  const std::string b = dir.Write("b/x.fa", ">r2 second\nACGTTTTT\n");
  for (const char *command : {"complexity", "distance", "entropy"}) {
    const TCliResult clash = RunCli(command, {a, b});
    EXPECT_EQ(clash.Status, 2) << command;
    EXPECT_NE(clash.Err.find(a), std::string::npos) << clash.Err;
    EXPECT_NE(clash.Err.find(b), std::string::npos) << clash.Err;
    EXPECT_EQ(clash.Out, "") << command;
    const TCliResult paths = RunCli(command, {"--names", "path", a, b});
    EXPECT_EQ(paths.Status, 0) << paths.Err;
    // The TAB after the path shows that the full path is a cell of its own, not part of a longer
    // text.
    EXPECT_NE(paths.Out.find(a + "\t"), std::string::npos) << paths.Out;
  }
  const TCliResult ids = RunCli("entropy", {"--charset", "fasta", "--names", "id", a, b});
  // The inner find gives the end of the header line and the outer one the end of the first row, so
  // the text compared is those two lines. ACGTACGT has 8 letters of 4 kinds, each used twice; this
  // even use is printed as H = 1.
  EXPECT_EQ(ids.Out.substr(0, ids.Out.find('\n', ids.Out.find('\n') + 1)),
            "name\tlength\talphabet\tH\tpath\nr1\t8\t4\t1\t" + a);
  // Two records that share the id r1 clash within one file as well. Their full headers, r1 a and
  // r1 b, differ, so the default naming accepts the same file.
  const std::string twice = dir.Write("twice.fa", ">r1 a\nACGT\n>r1 b\nAAAA\n");
  EXPECT_EQ(RunCli("entropy", {"--split-records", "--names", "id", twice}).Status, 2);
  const TCliResult headers = RunCli("entropy", {"--split-records", twice});
  EXPECT_EQ(headers.Status, 0);
  EXPECT_NE(headers.Out.find("\nr1 b\t"), std::string::npos) << headers.Out;
}

// Names holding a TAB, a line feed or bytes that are not UTF-8.
TEST(CliNames, OddNamesAreSafeInEveryFormat) {
  TTempDir dir;
  const std::string tab = dir.Write("a\tb", "ACGTACGTAC");
  const std::string lf = dir.Write("c\nd", "ACGGACGTTT");
  // A lone byte E9 is an e with an acute accent in Latin-1 but is not valid UTF-8. It tests names
  // that cannot be put into JSON as they are.
  const std::string latin = dir.Write("caf\xe9", "AAGTACCTAC");
  const std::vector<std::string> files = {tab, lf, latin};
  for (const char *command : {"complexity", "entropy", "surrogates", "distance"}) {
    const TCliResult r = RunCli(command, files);
    ASSERT_EQ(r.Status, 0) << command << r.Err;
    const std::string head = r.Out.substr(0, r.Out.find('\n'));
    // The header sets the number of TABs for the rows that follow. A TAB from a name would add a
    // field and a line feed would split a row, and either would break the count.
    const auto fields = std::count(head.begin(), head.end(), '\t');
    std::size_t pos = 0, rows = 0;
    while (pos < r.Out.size()) {
      const std::size_t end = r.Out.find('\n', pos);
      const std::string row = r.Out.substr(pos, end - pos);
      // Empty lines and lines made of TABs alone carry no data, so they are neither compared nor
      // counted.
      if (!row.empty() && row.find_first_not_of('\t') != std::string::npos) {
        EXPECT_EQ(std::count(row.begin(), row.end(), '\t'), fields) << command << ": " << row;
        ++rows;
      }
      pos = end + 1;
    }
    // At least the header and one row for each of the three files; without this a loop that saw no
    // rows would pass.
    EXPECT_GE(rows, 4u) << command;
    // The expected text is a backslash followed by a letter, two visible characters in place of
    // the control character.
    EXPECT_NE(r.Out.find("a\\tb"), std::string::npos) << command;
    EXPECT_NE(r.Out.find("c\\nd"), std::string::npos) << command;
  }
  // PHYLIP output refuses such a name instead of escaping it, and does so before any of the matrix
  // is written.
  for (const std::string &name : {tab, lf}) {
    const TCliResult phylip = RunCli("distance", {"--format", "phylip", name, latin});
    EXPECT_EQ(phylip.Status, 1);
    EXPECT_EQ(phylip.Out, "");
    EXPECT_NE(phylip.Err.find("holds a TAB, CR or LF"), std::string::npos) << phylip.Err;
  }
  // Blanks are written as underscores in PHYLIP, so p q and p_q would become one name. The message
  // quotes both originals, since the written form would not tell them apart.
  const TCliResult same =
      RunCli("distance", {"--format", "phylip", dir.Write("p q", "ACGT"), dir.Write("p_q", "ACGA")});
  EXPECT_EQ(same.Status, 1);
  EXPECT_NE(same.Err.find("\"p q\" and \"p_q\""), std::string::npos) << same.Err;
  // JSON: valid UTF-8 throughout, and the raw bytes lead back to the files.
  for (const char *command : {"complexity", "entropy", "distance"}) {
    const TCliResult json = RunCli(command, {"--json", tab, lf, latin});
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(json.Out), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << command;
    std::vector<std::string> names, bytes;
    // The two layouts differ. distance has an array name_bytes beside names, with an entry for
    // each of the three; the others add name_bytes to a sequence when its name is not valid UTF-8,
    // here one of three.
    if (std::string(command) == "distance") {
      for (const QJsonValue v : doc.object()["names"].toArray())
        names.push_back(v.toString().toStdString());
      for (const QJsonValue v : doc.object()["name_bytes"].toArray())
        bytes.push_back(QByteArray::fromHex(v.toString().toLatin1()).toStdString());
      ASSERT_EQ(bytes.size(), 3u);
      EXPECT_EQ(bytes[2], "caf\xe9");
    } else {
      for (const QJsonValue v : doc.object()["sequences"].toArray()) {
        names.push_back(v.toObject()["name"].toString().toStdString());
        if (v.toObject().contains("name_bytes"))
          bytes.push_back(
              QByteArray::fromHex(v.toObject()["name_bytes"].toString().toLatin1()).toStdString());
      }
      EXPECT_EQ(bytes, std::vector<std::string>{"caf\xe9"}) << command;
    }
    // Parsing turns the JSON escapes back into a real TAB and line feed. The byte E9 has become
    // U+FFFD, the bytes EF BF BD in UTF-8, which is why the raw bytes are given separately.
    EXPECT_EQ(names, (std::vector<std::string>{"a\tb", "c\nd", "caf\xef\xbf\xbd"})) << command;
  }
}

// The headers keep their blanks here, as no --names id is given. They come out of tree with
// underscores, so each name stays one word in both the PHYLIP matrix and the Newick text.
TEST(CliNames, BlanksRoundTripThroughPhylipAndTree) {
  TTempDir dir;
  const TCliResult tree = shell("\"$CLI\" distance --charset fasta --split-records --format phylip " +
                                ShellQuoted(dir.Write("x.fa", Fasta)) + " | \"$CLI\" tree -");
  EXPECT_EQ(tree.Status, 0) << tree.Err;
  EXPECT_NE(tree.Out.find("Homo_sapiens"), std::string::npos) << tree.Out;
  EXPECT_NE(tree.Out.find("Pan_troglodytes"), std::string::npos) << tree.Out;
}

// PHYLIP's own neighbor program reads the strict names.
TEST(CliNames, StrictPhylipNamesAreReadByPhylipNeighbor) {
  if (std::system("command -v phylip > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "PHYLIP is not installed";
  TTempDir dir;
  const std::string fasta = dir.Write("x.fa", ">a very long name one\nACGTACGTTTGA\n>a very long name two\n"
                                              "ACGTACGTTTGT\n>other\nTTTTGGGGCCCA\n");
  // The matrix is written to infile because neighbor looks for that name in its current folder.
  const TCliResult r =
      RunCli("distance", {"--charset", "fasta", "--split-records", "--format", "phylip", "--phylip-names",
                          "strict", "--name-map", dir.File("map.tsv"), "-o", dir.File("infile"), fasta});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Err, "");
  const std::string map = TTempDir::Read(dir.File("map.tsv"));
  // Strict names have ten characters at most and lose their blanks. Both long headers shorten to
  // averylongn; the first keeps it, and the second is cut to eight characters plus _1, ten again.
  // The map leads each short name back to its header.
  EXPECT_EQ(map, "averylongn\ta very long name one\naverylon_1\ta very long name two\nother\tother\n");
  // The program is driven by a menu: Y accepts the settings as shown. It writes outtree to the
  // current folder, hence the cd.
  const int ran = std::system(
      ("cd " + ShellQuoted(dir.Path()) + " && printf 'Y\\n' | phylip neighbor > /dev/null 2>&1").c_str());
  EXPECT_EQ(ran, 0);
  const std::string tree = TTempDir::Read(dir.File("outtree"));
  for (const char *name : {"averylongn", "averylon_1", "other"})
    EXPECT_NE(tree.find(name), std::string::npos) << tree;
  // Shortened names could not be traced back without a map, so strict names without --name-map are
  // a usage error.
  EXPECT_EQ(RunCli("distance", {"--format", "phylip", "--phylip-names", "strict", fasta}).Status, 2);
}

// The reading options: the K of a copy read so is the K of the plain copy.
TEST(CliReading, FoldCaseDropGzipAndFastqGiveTheKOfThePlainCopy) {
  TTempDir dir;
  std::string upper = ">chr\n", masked = ">chr\n", gapped = ">chr\n";
  for (int i = 0; i < 40; ++i) {
    const std::string piece = i % 3 ? "ACGTTGCA" : "GGATCCAT";
    // Three copies are built side by side: full lines, lines with every second one in lower case,
    // and lines with N- in the middle, such as GGATN-CCAT. Each line has eight letters before the
    // gaps go in.
    upper += piece + "\n";
    masked += (i % 2 ? piece : std::string("acgttgca")).substr(0, 8) + "\n";
    gapped += piece.substr(0, 4) + "N-" + piece.substr(4) + "\n";
  }
  // masked's lower-case parts read as upper case must be upper's letters.
  std::string maskedUpper = masked;
  // The cast is needed because toupper is undefined for negative values, which a plain char can
  // hold.
  for (char &c : maskedUpper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The even lines of masked are acgttgca whatever the piece was, so the first text in upper can
  // differ from it in more than case. From here on the two differ in case alone.
  upper = maskedUpper;
  const std::string plain = dir.Write("plain.fa", upper);
  const std::string soft = dir.Write("soft.fa", masked);
  // gzip replaces its input with the .gz file, so it gets a copy of its own and plain.fa remains
  // for the comparisons.
  dir.Write("gz.fa", upper);
  ASSERT_EQ(std::system(("gzip -9 " + ShellQuoted(dir.File("gz.fa"))).c_str()), 0);
  const std::string gz = dir.File("gz.fa.gz");
  std::string fastq;
  std::size_t line = 0;
  // Starts after the header and turns each of the 40 lines into a read. Joined in order, the reads
  // hold the same letters as the FASTA record, and the quality line has as many characters as the
  // letters, as FASTQ demands.
  for (std::size_t pos = upper.find('\n') + 1; pos < upper.size(); pos = upper.find('\n', pos) + 1, ++line) {
    const std::string letters = upper.substr(pos, upper.find('\n', pos) - pos);
    fastq +=
        "@read" + std::to_string(line) + "\n" + letters + "\n+\n" + std::string(letters.size(), 'I') + "\n";
  }
  const std::string fq = dir.Write("reads.fq", fastq);
  // Reduces the first row to its second and fourth columns, which leaves out the file name that
  // differs between the copies. A row with too few columns is returned whole, so it shows up in
  // the failure message.
  auto kOf = [](const std::vector<std::string> &args) {
    const TCliResult r = RunCli("complexity", args);
    EXPECT_EQ(r.Status, 0) << r.Err;
    const std::string row = r.Out.substr(r.Out.find('\n') + 1);
    std::vector<std::string> cells;
    std::size_t from = 0;
    for (std::size_t tab; (tab = row.find('\t', from)) != std::string::npos; from = tab + 1)
      cells.push_back(row.substr(from, tab - from));
    return cells.size() > 3 ? cells[1] + " " + cells[3] : row;
  };
  const std::string expected = kOf({"--charset", "fasta", plain});
  // The counter-check: without --fold-case lower-case letters are other symbols and the result
  // must change. If it did not, the next line would prove nothing.
  EXPECT_NE(kOf({"--charset", "fasta", soft}), expected);
  EXPECT_EQ(kOf({"--charset", "fasta", "--fold-case", soft}), expected);
  EXPECT_EQ(kOf({"--charset", "fasta", gz}), expected);
  EXPECT_EQ(kOf({"--charset", "fasta", fq}), expected);
  // Dropping N and - while reading must equal a file from which they were erased beforehand. The
  // header >chr holds neither character, so erasing them from the whole text is harmless.
  EXPECT_EQ(kOf({"--charset", "fasta", "--drop", "N-", dir.Write("gapped.fa", gapped)}),
            kOf({"--charset", "fasta", dir.Write("ungapped.fa", [&] {
                   std::string g = gapped;
                   std::erase(g, 'N');
                   std::erase(g, '-');
                   return g;
                 }())}));
  // The raw sets read a compressed file as the bytes it is.
  EXPECT_NE(kOf({"--charset", "none", gz}), kOf({"--charset", "none", plain}));
  // A file that starts like FASTQ and breaks the layout is reported.
  const TCliResult broken =
      RunCli("complexity", {"--charset", "fasta", dir.Write("broken.fq", "@r1\nACGT\n+\nII\n")});
  EXPECT_EQ(broken.Status, 1);
  EXPECT_NE(broken.Err.find("FASTQ layout broken at line 4"), std::string::npos) << broken.Err;
  // Folding case is refused with status 2 when no --charset is given with it.
  EXPECT_EQ(RunCli("complexity", {"--fold-case", plain}).Status, 2);
}

// A K table names its reading, and a table of the old version is refused.
TEST(CliReading, KTablesHoldTheReadingAndOldTablesAreRefused) {
  TTempDir dir;
  const std::string fasta = dir.Write("x.fa", Fasta);
  // Shard 1/1 is the whole work in one part, which makes distance write its K table instead of a
  // matrix.
  const TCliResult table =
      RunCli("distance", {"--charset", "fasta", "--fold-case", "--split-records", "--shard", "1/1", fasta});
  ASSERT_EQ(table.Status, 0) << table.Err;
  EXPECT_NE(table.Out.find("reading\tcharset=fasta fold-case records\n"), std::string::npos) << table.Out;
  std::string old = table.Out;
  // Turns the version field from 2 to 1 and leaves the rest as written, so the version is the sole
  // reason for the refusal. The search takes the first TAB, 2, line feed in the table.
  old.replace(old.find("\t2\n"), 3, "\t1\n");
  const TCliResult merged = RunCli("distance", {"--merge", dir.Write("k1.tsv", old)});
  EXPECT_EQ(merged.Status, 1);
  EXPECT_NE(merged.Err.find("another version (1)"), std::string::npos) << merged.Err;
  // A shard of standard input is refused as a usage error.
  EXPECT_EQ(RunCli("distance", {"--shard", "1/2", "-"}).Status, 2);
}

// lsmat for scikit-bio and pandas, the hollow diagonal, and no similarity
// where a distance format is asked for.
TEST(CliMatrices, LsmatHollowAndSimilarityRefusal) {
  TTempDir dir;
  const std::string fasta = dir.Write("x.fa", Fasta);
  const std::string lsmat = dir.File("m.lsmat");
  ASSERT_EQ(
      RunCli("distance", {"--charset", "fasta", "--split-records", "--format", "lsmat", "-o", lsmat, fasta})
          .Status,
      0);
  // The header starts with an empty cell above the row names, names keep their blanks, and the
  // first diagonal value is a plain 0.
  EXPECT_EQ(
      TTempDir::Read(lsmat).rfind("\tHomo sapiens\tPan troglodytes\tGorilla\tMus\nHomo sapiens\t0\t", 0), 0u);
  // Status 77 means that pandas or skbio cannot be imported, and the check is then passed over. A
  // failed assertion ends Python with 1, so the two outcomes stay apart.
  const std::string script =
      dir.Write("read.py", "import sys\n"
                           "try:\n"
                           "    import pandas, skbio\n"
                           "except ImportError:\n"
                           "    sys.exit(77)\n"
                           "m = skbio.DistanceMatrix.read(sys.argv[1], format='lsmat')\n"
                           "f = pandas.read_csv(sys.argv[1], sep='\\t', index_col=0)\n"
                           "assert list(m.ids) == list(f.columns) == list(f.index)\n"
                           "assert abs(m['Gorilla', 'Mus'] - f.loc['Gorilla', 'Mus']) < 1e-12\n");
  const int raw = std::system(("/usr/bin/python3 " + ShellQuoted(script) + " " + ShellQuoted(lsmat)).c_str());
  if (WEXITSTATUS(raw) != 77) {
    EXPECT_EQ(WEXITSTATUS(raw), 0);
  }
  // D(x,x) and d(x,x) are not 0 unless --hollow says so.
  const std::string table = RunCli("distance", {"--matrix", "D", fasta}).Out;
  const std::string hollow = RunCli("distance", {"--matrix", "D", "--hollow", fasta}).Out;
  const std::string firstRow = table.substr(table.find('\n') + 1),
                    hollowRow = hollow.substr(hollow.find('\n') + 1);
  EXPECT_NE(firstRow, "x.fa\t0\n");
  EXPECT_EQ(hollowRow, "x.fa\t0\n");
  // These formats are read as distances, so asking for s is a usage error and not a matrix that a
  // reader would misunderstand.
  for (const char *format : {"phylip", "lsmat"}) {
    const TCliResult s = RunCli("distance", {"--format", format, "--matrix", "s", fasta});
    EXPECT_EQ(s.Status, 2) << format;
    EXPECT_NE(s.Err.find("s is a similarity"), std::string::npos) << s.Err;
  }
}

// The cache answers only for the same reading of the same symbols.
TEST(CliReading, TheCacheKeyHoldsTheReading) {
  TTempDir dir;
  const std::string fasta = dir.Write("x.fa", Fasta);
  const std::string cache = dir.File("cache");
  // Returns standard error, where --stats puts its line; the matrix on standard output is not
  // looked at. Each call uses the same cache folder, so the order of the three calls below
  // matters.
  auto stats = [&](const std::vector<std::string> &reading) {
    std::vector<std::string> args = reading;
    for (const std::string &arg : {std::string("--stats"), std::string("--cache"), cache, fasta})
      args.push_back(arg);
    return RunCli("distance", args).Err;
  };
  // The cache is empty at first, so both engine runs are made. The second call has the same
  // reading and finds both results stored.
  EXPECT_EQ(stats({"--charset", "fasta"}), "engine runs: 2; from the cache: 0\n");
  EXPECT_EQ(stats({"--charset", "fasta"}), "engine runs: 0; from the cache: 2\n");
  // The file is upper case already: the same symbols, another reading.
  EXPECT_EQ(stats({"--charset", "fasta", "--fold-case"}), "engine runs: 2; from the cache: 0\n");
}

// The progress line of every subcommand whose run can be long: forced by
// --progress, silenced by --quiet, and absent by default where standard
// error is not a terminal; it never changes what is written.
TEST(CliProgress, ShownOnlyWhereAsked) {
  TTempDir dir;
  const std::string fasta = dir.Write("x.fa", Fasta);
  const std::string other = dir.Write("y.fa", ">Canis\nACGAACGTTAGACCTTTGA\n");
  const std::string phylip = dir.Write("m.phy", "3\na 0 1 2\nb 1 0 2\nc 2 2 0\n");
  // Each entry needs arguments that succeed and give the same output on each run, because four
  // runs are compared byte for byte. That is why the seed is fixed for surrogates and support.
  // support appears twice, whole and as a shard.
  const struct {
    std::string Command;
    std::vector<std::string> Args;
  } commands[] = {{"complexity", {"--window", "20", fasta}},
                  {"distance", {fasta}},
                  {"surrogates", {"--seed", "1", fasta}},
                  {"support", {"--replicates", "3", "--seed", "1", fasta, other}},
                  {"support", {"--replicates", "3", "--seed", "1", "--shard", "1/2", fasta, other}},
                  {"generate", {"--length", "20"}},
                  {"tree", {"--method", "nj", phylip}},
                  {"entropy", {fasta, other}},
                  {"symbols", {fasta}}};
  // The row without options has to stay first: its output is the reference for the other three.
  // The last row shows that --quiet wins over --progress.
  const struct {
    std::vector<std::string> Options;
    bool Shown;
  } cases[] = {{{}, false}, {{"--progress"}, true}, {{"--quiet"}, false}, {{"--progress", "--quiet"}, false}};
  for (const auto &command : commands) {
    std::string plain;
    for (const auto &c : cases) {
      std::vector<std::string> args = c.Options;
      args.insert(args.end(), command.Args.begin(), command.Args.end());
      const TCliResult r = RunCli(command.Command, args);
      const std::string shown = command.Command + " " + (c.Options.empty() ? "" : c.Options.front());
      EXPECT_EQ(r.Status, 0) << shown << ": " << r.Err;
      // The line counts as shown when standard error starts with a carriage return and the prefix
      // and holds a percent sign. The result is compared with Shown, so one check covers both
      // presence and absence.
      EXPECT_EQ(r.Err.find("\rquorvant-cli " + command.Command + ": ") == 0 &&
                    r.Err.find('%') != std::string::npos,
                c.Shown)
          << shown << ": " << r.Err;
      if (!c.Shown) {
        EXPECT_EQ(r.Err, "") << shown;
      } else {
        // Ending in a carriage return leaves the cursor at the start of the line, so the next text
        // begins there.
        EXPECT_EQ(r.Err.back(), '\r') << shown << ": the line is cleared at the end";
      }
      if (c.Options.empty())
        plain = r.Out;
      EXPECT_EQ(r.Out, plain) << shown << ": the line goes to standard error only";
    }
  }
}

// On a terminal a run of more than a second shows the line unasked, with
// the time left, and clears it at the end.
TEST(CliProgress, ATerminalShowsALongRun) {
  if (std::system("command -v script > /dev/null 2>&1") != 0)
    GTEST_SKIP() << "script (util-linux) is not installed";
  TTempDir dir;
  const std::string seq = dir.File("long.txt");
  // The input is generated, long enough that the run below takes more than a second; a shorter one
  // might end before the line appears.
  ASSERT_EQ(RunCli("generate",
                   {"--length", "400000", "--output", "symbols-line", "--alphabet-size", "4", "-o", seq})
                .Status,
            0);
  // Standard output is thrown away inside the terminal session, so what remains on the terminal is
  // the progress line from standard error. One thread keeps the run from getting too short on a
  // machine with many cores.
  const std::string run = ShellQuoted(QUORVANT_CLI) + " surrogates --count 150 --threads 1 --seed 1 " +
                          ShellQuoted(seq) + " > /dev/null";
  // script gives the program a pseudo-terminal and copies what appears there to its own standard
  // output, so the line is found in Out, not in Err. -e passes on the program's exit status, and
  // /dev/null takes the typescript.
  const TCliResult r = shell("script -qec " + ShellQuoted(run) + " /dev/null");
  EXPECT_EQ(r.Status, 0);
  EXPECT_NE(r.Out.find("\rquorvant-cli surrogates: long.txt"), std::string::npos) << r.Out;
  EXPECT_NE(r.Out.find("left"), std::string::npos) << r.Out;
  EXPECT_EQ(r.Out.back(), '\r') << "the line is cleared at the end";
}

// The plot the Complexity Profile window shows, as PNG or SVG.
TEST(CliPlot, ComplexityPlotIsThePictureOfTheWindow) {
  TTempDir dir;
  std::string text;
  // An irregular text that is the same on each run: i = 2 gives index 4, a T, and i = 7 gives (49
  // + 1) % 12 = 2, a G. The windows then have something to differ in.
  for (int i = 0; i < 300; ++i)
    text += "ACGTTGCAAGGT"[(i * i + i / 7) % 12];
  const std::string file = dir.Write("s.txt", text);
  const std::string png = dir.File("p.png");
  // With the plot going to a file, the table still goes to standard output, as the check on its
  // first header cell shows.
  const TCliResult r = RunCli("complexity", {"--window", "60", "--step", "20", "--plot", png, file});
  ASSERT_EQ(r.Status, 0) << r.Err;
  EXPECT_EQ(r.Out.substr(0, 5), "name\t");
  // The expected picture is drawn in this process from the same library functions. Window, step,
  // titles and size must match what the command uses, or the images differ.
  TSequence sequence;
  sequence.LoadFromString(text);
  std::vector<TRecProfileWindow> windows;
  ComplexityProfile(sequence, 60, 20, windows);
  const QImage expected =
      DrawComplexityProfile(windows, "Complexity Profile of s.txt", "window 60, step 20", 640, 360, ".");
  // An image loaded from PNG can have another pixel format than the drawn one, and images of
  // different formats do not compare equal, so it is converted first.
  EXPECT_EQ(QImage(QString::fromStdString(png)).convertToFormat(expected.format()), expected);
  // With --plot - the picture takes the place of the table on standard output: the first bytes are
  // the XML declaration, with nothing before them.
  const TCliResult svg =
      RunCli("complexity", {"--window", "60", "--plot", "-", "--image-format", "svg", file});
  EXPECT_EQ(svg.Status, 0);
  EXPECT_EQ(svg.Out.rfind("<?xml", 0), 0u) << svg.Out.substr(0, 40);
  EXPECT_NE(svg.Out.find("Complexity Profile of s.txt"), std::string::npos);
  // Sent to standard output without --image-format, or asked for without --window, a plot is a
  // usage error. Naming the input as the plot file is a failed run instead, and the input must
  // keep its text.
  EXPECT_EQ(RunCli("complexity", {"--window", "60", "--plot", "-", file}).Status, 2);
  EXPECT_EQ(RunCli("complexity", {"--plot", png, file}).Status, 2);
  EXPECT_EQ(RunCli("complexity", {"--window", "60", "--plot", file, file}).Status, 1);
  EXPECT_EQ(TTempDir::Read(file), text);
}

} // namespace
