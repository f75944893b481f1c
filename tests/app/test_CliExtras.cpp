// SPDX-License-Identifier: MIT
// FASTA records, complexity profiles, PHYLIP input, neighbor joining, SVG
// pictures and JSON documents of quorvant-cli, each checked against the
// figures the program gives by another road.

#include "CliRun.h"

#include "cli/CliJson.h"
#include "support/TempDir.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Checks results of the subcommands against each other: a figure from one output format or option
// is compared with the same figure from a table, a separate run or a calculation in the test.
// Tables pass through rows, which drops the header, and JSON passes through parsed, which fails
// the test on a syntax error. The helper kOf measures a piece of text in a run of its own and so
// supplies expected values for records and windows. Runs that draw random numbers and are compared
// must be given the same seed.
QJsonObject parsed(const std::string &text) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << text;
  return document.object();
}

// The cells of the tab-separated rows after the header.
std::vector<std::vector<std::string>> rows(const std::string &table) {
  std::vector<std::vector<std::string>> result;
  std::istringstream lines(table);
  std::string line;
  // Takes the first line off without storing it, whatever it holds, so table[0] is the first data
  // row. For PHYLIP output this drops the line with the count.
  std::getline(lines, line);
  while (std::getline(lines, line)) {
    std::vector<std::string> cells;
    std::istringstream in(line);
    std::string cell;
    // An empty cell inside a row is kept, but one after the last tab is lost, because getline
    // finds no more characters there. Column numbers stay right up to that point.
    while (std::getline(in, cell, '\t'))
      cells.push_back(cell);
    result.push_back(cells);
  }
  return result;
}

// Measures text as a file of its own with the default charset and returns the K cell as text, so
// callers compare it exactly. Each call writes to part.txt, so a test must not keep a file of its
// own under that name. The checked at() calls throw on a missing row or column instead of reading
// past the end.
std::string kOf(TTempDir &dir, const std::string &text) {
  const TCliResult run = RunCli("complexity", {dir.Write("part.txt", text)});
  EXPECT_EQ(run.Status, 0) << run.Err;
  return rows(run.Out).at(0).at(3);
}

// Two records of 22 letters each. The first is on one line and followed by a note line, the second
// is broken over two lines, so a reader has to drop headers, notes and line breaks to get the
// sequences.
const std::string Records =
    ">first record\nABRACADABRAABRACADABRA\n;note\n>second\nMISSISSIPPI\nMISSISSIPPI\n";

TEST(CliFasta, RecordsJoinedOrSplit) {
  TTempDir dir;
  const std::string file = dir.Write("r.fa", Records);
  const TCliResult joined = RunCli("complexity", {"--charset", "fasta", file});
  ASSERT_EQ(joined.Status, 0) << joined.Err;
  // Both records count as one sequence: 22 + 22 = 44.
  EXPECT_EQ(rows(joined.Out).at(0).at(1), "44");
  EXPECT_EQ(rows(joined.Out).at(0).at(3), kOf(dir, "ABRACADABRAABRACADABRAMISSISSIPPIMISSISSIPPI"));

  const TCliResult split = RunCli("complexity", {"--split-records", file});
  ASSERT_EQ(split.Status, 0) << split.Err;
  const auto table = rows(split.Out);
  ASSERT_EQ(table.size(), 2u);
  // The name is the whole header line after the ">", with its space, and no longer the file name.
  EXPECT_EQ(table[0][0], "first record");
  EXPECT_EQ(table[1][0], "second");
  EXPECT_EQ(table[0][3], kOf(dir, "ABRACADABRAABRACADABRA"));
  EXPECT_EQ(table[1][3], kOf(dir, "MISSISSIPPIMISSISSIPPI"));
  // Records of one file share its path, so name and path together tell where a row comes from.
  EXPECT_EQ(table[1][5], file);

  EXPECT_EQ(RunCli("complexity", {"--charset", "fastq", file}).Status, 2);
}

TEST(CliProfile, EveryWindowIsMeasuredAlone) {
  // The text moves from a single letter to repeats of two and three letters and then to a mirrored
  // pattern, so windows have different content to measure.
  TTempDir dir;
  const std::string text = "aaaaaaaaaaaaabababababababcabcabcabcabcxyzzyxxyzzyx";
  const std::string file = dir.Write("s.txt", text);
  const TCliResult run = RunCli("complexity", {"--window", "12", "--step", "5", file});
  ASSERT_EQ(run.Status, 0) << run.Err;
  EXPECT_EQ(run.Out.substr(0, run.Out.find('\n')), "name\tstart\tend\tK\tK_per_symbol");
  const auto table = rows(run.Out);
  // Windows that would run past the end are left out, so the division rounds down. With size 23,
  // window 5 and step 9, for instance, it would give 18 / 9 + 1 = 3.
  ASSERT_EQ(table.size(), (text.size() - 12) / 5 + 1);
  for (std::size_t i = 0; i < table.size(); ++i) {
    // Positions count from 1 and the end is inclusive. Window 1 covers 6 to 17, which is
    // text.substr(5, 12).
    EXPECT_EQ(table[i][1], std::to_string(i * 5 + 1));
    EXPECT_EQ(table[i][2], std::to_string(i * 5 + 12));
    EXPECT_EQ(table[i][3], kOf(dir, text.substr(i * 5, 12))) << "window " << i;
  }
  // A window needs at least two symbols, a step needs a window and must not be 0, and a profile
  // can't be combined with a report or a corpus. Each of these is wrong usage.
  for (const auto &args : std::vector<std::vector<std::string>>{{"--window", "1", file},
                                                                {"--step", "2", file},
                                                                {"--window", "4", "--step", "0", file},
                                                                {"--window", "4", "--report", file},
                                                                {"--window", "4", "--corpus", file, file}})
    EXPECT_EQ(RunCli("complexity", args).Status, 2) << args[0] << " " << args[1];
}

// The lower triangle of the matrix: each row holds the distances to the taxa above it, so the
// first has a name and no number.
const std::string DemoPhylip =
    "5\nHuman\nChimpanzee 0.095\nGorilla 0.113 0.118\nOrangutan 0.183 0.201 0.195\n"
    "Gibbon 0.212 0.225 0.225 0.222\n";
const std::string DemoNj = "((Human:0.042375,Chimpanzee:0.052625):0.007875,Gorilla:0.060125,"
                           "(Orangutan:0.0971666666666667,Gibbon:0.124833333333333):0.038875);\n";

TEST(CliTreeFormats, PhylipNeighborJoiningSvgAndJson) {
  TTempDir dir;
  const std::string phy = dir.Write("demo.phy", DemoPhylip);
  // The same text under two names: the ending .phy is enough to have it read as PHYLIP, while the
  // .txt file is passed with --format.
  const std::string txt = dir.Write("demo.txt", DemoPhylip);
  EXPECT_EQ(RunCli("tree", {"--method", "nj", phy}).Out, DemoNj);
  EXPECT_EQ(RunCli("tree", {"--method", "nj", "--format", "phylip", txt}).Out, DemoNj);
  // The pair-group tree of the same matrix read from PHYLIP.
  EXPECT_EQ(RunCli("tree", {phy}).Out.substr(0, 14), "(Gibbon:0.1105");
  // The broken row is the first one, so the message counts rows from 1.
  EXPECT_EQ(RunCli("tree", {"--format", "phylip", dir.Write("bad.phy", "2\na 0 x\nb 1 0\n")}).Err,
            "quorvant-cli tree: ERROR reading matrix from " + dir.File("bad.phy") +
                ": row 1 holds a distance that is not a number\n");

  const std::string svg = dir.File("tree.svg");
  // The title holds an ampersand, which has to be escaped or the SVG would not be well-formed XML.
  const TCliResult drawn = RunCli("tree", {"--image", svg, "--title", "Apes & men", phy});
  ASSERT_EQ(drawn.Status, 0) << drawn.Err;
  const std::string picture = TTempDir::Read(svg);
  EXPECT_EQ(picture.substr(0, 5), "<?xml");
  // The angle brackets around each label make sure that it is the complete text of an element and
  // not part of a longer one.
  for (const char *label : {">Human<", ">Gibbon<", ">Apes &amp; men<", ">demo.phy<"})
    EXPECT_NE(picture.find(label), std::string::npos) << label;

  const QJsonObject tree = parsed(RunCli("tree", {"--method", "nj", "--json", phy}).Out);
  // The JSON string lacks the line feed that ends the plain Newick output.
  EXPECT_EQ(tree["newick"].toString().toStdString() + "\n", DemoNj);
  EXPECT_EQ(tree["taxa"].toInt(), 5);
  const QJsonArray nodes = tree["nodes"].toArray();
  ASSERT_EQ(nodes.size(), 10);
  EXPECT_EQ(nodes[1].toObject()["label"].toString(), "Human");
  // The same branch length as in DemoNj, so the node list and the Newick text describe one tree.
  EXPECT_DOUBLE_EQ(nodes[1].toObject()["length"].toDouble(), 0.042375);
  EXPECT_EQ(nodes[9].toObject()["kind"].toString(), "inner");
}

TEST(CliJson, SameFiguresAsTheTables) {
  TTempDir dir;
  const std::string file = dir.Write("s.txt", "abracadabra abracadabra");
  const auto table = rows(RunCli("complexity", {file}).Out);
  const QJsonObject complexity = parsed(RunCli("complexity", {"--json", file}).Out);
  const QJsonObject first = complexity["sequences"].toArray()[0].toObject();
  // JSON numbers are turned into text to match the table cells, which checks integers exactly.
  EXPECT_EQ(first["name"].toString().toStdString(), table[0][0]);
  EXPECT_EQ(std::to_string(first["length"].toInt()), table[0][1]);
  EXPECT_EQ(std::to_string(first["K"].toInt()), table[0][3]);
  EXPECT_EQ(first["path"].toString().toStdString(), file);

  // The text has 23 symbols, so windows of 5 start at 1, 10 and 19, and the third ends exactly at
  // the last symbol.
  const QJsonObject profile =
      parsed(RunCli("complexity", {"--json", "--window", "5", "--step", "9", file}).Out);
  const QJsonArray windows = profile["sequences"].toArray()[0].toObject()["windows"].toArray();
  ASSERT_EQ(windows.size(), 3);
  EXPECT_EQ(windows[2].toObject()["start"].toInt(), 19);
  EXPECT_DOUBLE_EQ(windows[2].toObject()["K_per_symbol"].toDouble(),
                   windows[2].toObject()["K"].toInt() / 5.0);

  // The numbers and the JSON come from separate runs, and the shared seed makes them the same
  // series.
  const TCliResult numbers = RunCli("generate", {"--length", "6", "--seed", "7"});
  const QJsonObject generated = parsed(RunCli("generate", {"--length", "6", "--seed", "7", "--json"}).Out);
  std::string lines;
  // Rebuilds the plain output from the JSON values with 15 significant digits and CR LF after
  // each, so equality shows that JSON loses no printed digit.
  for (const QJsonValue value : generated["values"].toArray())
    lines += QByteArray::number(value.toDouble(), 'g', 15).toStdString() + "\r\n";
  EXPECT_EQ(lines, numbers.Out);
  const QJsonObject symbols =
      parsed(RunCli("generate", {"--length", "6", "--seed", "7", "--output", "symbols-line", "--json"}).Out);
  const std::string line =
      RunCli("generate", {"--length", "6", "--seed", "7", "--output", "symbols-line"}).Out;
  // The line end belongs to the plain output and is not part of the symbols.
  EXPECT_EQ(symbols["symbols"].toString().toStdString() + "\r\n", line);
  EXPECT_EQ(RunCli("generate", {"--json", "--debug", "--output", "symbols-line"}).Status, 2);
}

TEST(CliJson, WriterEscapesTextsAndNumbers) {
  struct {
    std::string Text, Json;
  } cases[] = {{"plain", "\"plain\""},
               {"quote \" and \\", "\"quote \\\" and \\\\\""},
               {"\r\n\t\x01\x7f", "\"\\r\\n\\t\\u0001\\u007f\""},
               {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
               // Invalid bytes become U+FFFD: the document stays valid UTF-8.
               {"\xff\xc3", "\"\xef\xbf\xbd\xef\xbf\xbd\""}};
  for (const auto &c : cases)
    EXPECT_EQ(JsonString(c.Text), c.Json);
  TJsonWriter json;
  // The writer sets the commas itself. The second value is infinite, which JSON can't express, so
  // it becomes null. A key has to come before the array, as arrays inside an object need a name.
  json.BeginObject()
      .Field("a", 0.000001)
      .Field("b", 1.0 / 0.0)
      .Key("c")
      .BeginArray()
      .Integer(1)
      .Null()
      .EndArray();
  json.EndObject();
  EXPECT_EQ(json.Text(), "{\"a\":1E-6,\"b\":null,\"c\":[1,null]}\n");
  // Qt must accept the text as well, so the expected string above is not just a fixed spelling.
  EXPECT_FALSE(parsed(json.Text()).isEmpty());
}

// A periodic text beats every surrogate: p = 1 / (N + 1); the JSON document
// carries the surrogates' complexities, from which sd and z follow.
TEST(CliSurrogateSignificance, KnownPValueAndFiguresFromTheSurrogates) {
  TTempDir dir;
  std::string periodic;
  for (int i = 0; i < 200; ++i)
    periodic += "ab";
  const std::string file = dir.Write("ab.txt", periodic);
  // The later JSON run uses the same seed and count, so both draw the same surrogates and their
  // figures can be compared.
  const auto table = rows(RunCli("surrogates", {"--seed", "5", "--count", "9", file}).Out);
  ASSERT_EQ(table.size(), 1u);
  ASSERT_EQ(table[0].size(), 12u);
  // With 9 surrogates and none as simple as the text, p = 1 / (9 + 1) = 0.1, the smallest value
  // this count can give.
  EXPECT_EQ(table[0][10], "0.1");

  const QJsonObject document =
      parsed(RunCli("surrogates", {"--seed", "5", "--count", "9", "--json", file}).Out);
  const QJsonObject r = document["sequences"].toArray()[0].toObject();
  const QJsonArray ks = r["surrogates"].toArray();
  ASSERT_EQ(ks.size(), 9);
  double mean = 0, squares = 0;
  for (const QJsonValue k : ks)
    mean += k.toDouble() / 9;
  // The deviations need the finished mean, so they take a second pass.
  for (const QJsonValue k : ks)
    squares += (k.toDouble() - mean) * (k.toDouble() - mean);
  // Divides by N - 1 = 8, as for the standard deviation of a sample. Dividing by 9 would miss the
  // program's figure.
  const double sd = std::sqrt(squares / 8);
  EXPECT_NEAR(r["C"].toDouble(), mean, 1e-9);
  EXPECT_NEAR(r["sd"].toDouble(), sd, 1e-9);
  // The sign is positive when the text is simpler than its surrogates, because its own complexity
  // is subtracted from their mean.
  EXPECT_NEAR(r["z"].toDouble(), (mean - r["Cm"].toDouble()) / sd, 1e-9);
  EXPECT_DOUBLE_EQ(r["p"].toDouble(), 0.1);
  EXPECT_EQ(std::to_string(r["Cm"].toInt()), table[0][2]);
  EXPECT_NEAR(std::stod(table[0][8]), sd, 1e-9);
}

TEST(CliJson, EntropyAndSymbols) {
  TTempDir dir;
  const std::string file = dir.Write("r.fa", Records);
  const auto table = rows(RunCli("entropy", {"--split-records", file}).Out);
  const QJsonArray records =
      parsed(RunCli("entropy", {"--split-records", "--json", file}).Out)["sequences"].toArray();
  ASSERT_EQ(table.size(), 2u);
  ASSERT_EQ(records.size(), 2);
  for (int i = 0; i < 2; ++i) {
    const QJsonObject r = records[i].toObject();
    EXPECT_EQ(r["name"].toString().toStdString(), table[i][0]);
    EXPECT_EQ(std::to_string(r["length"].toInt()), table[i][1]);
    // The table cell is rounded to its printed digits, so it can differ slightly from the JSON
    // number.
    EXPECT_NEAR(r["H"].toDouble(), std::stod(table[i][3]), 1e-14);
  }
  // The second record alone is the text of a file of its own.
  const auto alone = rows(RunCli("entropy", {dir.Write("m.txt", "MISSISSIPPIMISSISSIPPI")}).Out);
  EXPECT_EQ(table[1][3], alone[0][3]);

  // Five bytes and five different symbols. The last one, 0xE9, is not valid UTF-8 by itself.
  const QJsonObject symbols = parsed(RunCli("symbols", {"--json", dir.Write("s", "ba\r\n\xE9")}).Out);
  const QJsonArray list = symbols["symbols"].toArray();
  ASSERT_EQ(list.size(), 5);
  // Symbols appear in the order of the text, so b comes before a.
  EXPECT_EQ(list[0].toObject()["symbol"].toString(), "b");
  EXPECT_EQ(list[2].toObject()["symbol"].toString(), "\r");
  // The code is the unsigned byte value 233; read as a signed char it would be negative.
  EXPECT_EQ(list[4].toObject()["code"].toInt(), 0xE9);
  // The byte is shown as the character U+00E9, its Latin-1 meaning, and not as the replacement
  // character that JsonString gives for invalid UTF-8.
  EXPECT_EQ(list[4].toObject()["symbol"].toString(), QString(QChar(0xE9)));
  EXPECT_EQ(list[4].toObject()["frequency"].toInt(), 1);
}

// PHYLIP and JSON carry the figures of the table; the PHYLIP block goes on
// into quorvant-cli tree.
TEST(CliDistanceFormats, PhylipAndJsonMatchTheTable) {
  TTempDir dir;
  const std::vector<std::string> files = {dir.Write("x1", "ACGTACGTAGGCT"), dir.Write("x2", "ACGTACGTAGGCA"),
                                          dir.Write("x3", "TTTTGGGGCCCCAAAA")};
  const auto table = rows(RunCli("distance", {"--matrix", "d", files[0], files[1], files[2]}).Out);
  const TCliResult phylip = RunCli("distance", {"--format", "phylip", files[0], files[1], files[2]});
  ASSERT_EQ(phylip.Status, 0) << phylip.Err;
  const std::string phy = dir.Write("d.phy", phylip.Out);
  const auto lines = rows(phylip.Out); // the rows after the count line
  ASSERT_EQ(lines.size(), 3u);
  for (int j = 0; j < 3; ++j) {
    // PHYLIP rows hold no tabs, so rows leaves each as a single cell. It is split at blanks here,
    // which works because these names contain none.
    std::istringstream row(lines[j][0]);
    std::string name;
    row >> name;
    EXPECT_EQ(name, table[j][0]);
    for (int i = 0; i < 3; ++i) {
      // A row that has run out of numbers leaves -1 in place, which matches no distance.
      double value = -1;
      row >> value;
      // PHYLIP has zeros on the diagonal, where the table has the cost of a file with itself.
      // Other cells are looked up in the lower triangle for both orders, and the + 1 skips the
      // name: i = 0, j = 2 reads table[2][1].
      EXPECT_DOUBLE_EQ(value, i == j ? 0 : std::stod(table[std::max(i, j)][std::min(i, j) + 1]))
          << i << "," << j;
    }
  }
  // The output has to be readable as input by another subcommand, not just look right.
  EXPECT_EQ(RunCli("tree", {"--method", "nj", phy}).Status, 0);

  const auto blockD = rows(RunCli("distance", {"--matrix", "D", files[0], files[1], files[2]}).Out);
  const QJsonObject json = parsed(RunCli("distance", {"--json", files[0], files[1], files[2]}).Out);
  EXPECT_EQ(json["names"].toArray()[2].toString(), "x3");
  // Unlike PHYLIP, JSON keeps the full matrices, so the diagonal is compared as well. D holds
  // integers and is matched as text, d as numbers.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      EXPECT_EQ(std::to_string(json["D"].toArray()[i].toArray()[j].toInt()), blockD[i][j + 1]);
      EXPECT_DOUBLE_EQ(json["d"].toArray()[i].toArray()[j].toDouble(), std::stod(table[i][j + 1]));
    }
  EXPECT_EQ(RunCli("distance", {"--format", "xml", files[0]}).Status, 2);
}

TEST(CliFasta, SurrogatesOfEachRecord) {
  TTempDir dir;
  const std::string file = dir.Write("r.fa", Records);
  const auto split = rows(RunCli("surrogates", {"--split-records", "--seed", "1", "--count", "3", file}).Out);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0][0], "first record");
  EXPECT_EQ(split[1][0], "second");
  // The complexity of the record itself doesn't depend on the random surrogates, so it must equal
  // the K of the same text in a file of its own.
  EXPECT_EQ(split[0][2], kOf(dir, "ABRACADABRAABRACADABRA"));
  // The 22 letters of MISSISSIPPI written twice, without the line break between them.
  EXPECT_EQ(split[1][5], "22");
  EXPECT_EQ(split[1][7], file);
}

} // namespace
