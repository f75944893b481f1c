// SPDX-License-Identifier: MIT
#include "analysis/ComplexityAnalysis.h"

#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <regex>
#include <thread>

namespace {

// The report and the grid rows with the folder of the test files as "<dir>"
// and the run time as "<time>", the two things that change between runs.
std::string normalized(std::string text, const std::string &dir) {
  // Each search starts again at the front and ends because "<dir>" does not contain the folder
  // path; dir must not be empty, as an empty text would be found forever.
  for (std::size_t at; (at = text.find(dir)) != std::string::npos;)
    text.replace(at, dir.size(), "<dir>");
  // The class takes digits, point, minus and E, so "1.5E-05 seconds" is replaced as a whole.
  return std::regex_replace(text, std::regex("[0-9.E-]+ seconds"), "<time> seconds");
}

// Joins the cells of a row with tabs and ends each row with a line feed, so empty cells stay
// visible as neighbouring tabs.
std::string rowsText(const std::vector<std::vector<std::string>> &rows) {
  std::string text;
  for (const auto &row : rows) {
    for (std::size_t c = 0; c < row.size(); ++c)
      text += (c ? "\t" : "") + row[c];
    text += "\n";
  }
  return text;
}

// Splits at CR LF and keeps the rest after the last one, even when empty: "a\r\n" gives "a" and
// "", and an empty text gives one empty line. A lone line feed stays inside its line.
std::vector<std::string> lines(const std::string &text) {
  std::vector<std::string> result;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    result.push_back(text.substr(start, end - start));
  result.push_back(text.substr(start));
  return result;
}

// Compares line by line, so a failure names the line; QUORVANT_UPDATE_GOLDEN=1
// writes the golden file instead.
void expectGolden(const std::string &actual, const std::string &goldenFile) {
  // The value is not looked at: once the variable is set, nothing is compared. Binary mode keeps
  // the CR LF of the report as it is.
  if (std::getenv("QUORVANT_UPDATE_GOLDEN")) {
    std::ofstream(goldenFile, std::ios::binary) << actual;
    return;
  }
  const std::string golden = TTempDir::Read(goldenFile);
  ASSERT_FALSE(golden.empty()) << goldenFile;
  const std::vector<std::string> want = lines(golden), got = lines(actual);
  // Runs to the longer of the two, so with 3 wanted and 2 actual lines the third is reported as
  // "<missing>".
  for (std::size_t i = 0; i < std::max(want.size(), got.size()); ++i)
    EXPECT_EQ(i < got.size() ? got[i] : "<missing>", i < want.size() ? want[i] : "<missing>")
        << goldenFile << " line " << i + 1;
}

// Name serves both as the test's suffix and as the folder of its golden files, so it must be
// unique and use characters that GoogleTest allows in a name.
struct TReportCase {
  const char *Name;
  std::vector<std::pair<std::string, std::string>> Files;  // name, bytes
  std::vector<std::pair<std::string, std::string>> Corpus; // name, bytes
  bool StepByStep = false;
  bool RuleFrequency = false;
};

class ComplexityReport : public ::testing::TestWithParam<TReportCase> {};

TEST_P(ComplexityReport, SectionsAndRowsMatchTheGoldenFiles) {
  const TReportCase &test = GetParam();
  TTempDir dir;
  std::vector<std::string> files, corpus;
  for (const auto &[name, bytes] : test.Files)
    files.push_back(dir.Write(name, bytes));
  for (const auto &[name, bytes] : test.Corpus)
    corpus.push_back(dir.Write(name, bytes));
  TComplexityAnalysis analysis;
  analysis.StepByStep = test.StepByStep;
  analysis.RuleFrequency = test.RuleFrequency;
  TRecAnalysisTexts texts;
  // The date would differ from run to run and normalized() does not replace it, so it is fixed
  // here.
  texts.DateText = "22/12/2026 04:05:06";
  TProgress progress;
  ASSERT_TRUE(analysis.Run(files, corpus, ExcludedBytes(TCharacterSet::ControlExceptCrLf), progress, texts));
  EXPECT_EQ(analysis.Rows.size(), files.size());

  const std::string data = std::string(QUORVANT_TEST_DATA) + "/" + test.Name;
  expectGolden(normalized(analysis.Report, dir.Path()), data + "/report.txt");
  expectGolden(normalized(rowsText(analysis.Rows), dir.Path()), data + "/rows.txt");
}

const std::string abc = "abcabcabc";

// The two trailing flags are positional, StepByStep before RuleFrequency, hence the "false, true"
// of rule_frequency.
INSTANTIATE_TEST_SUITE_P(
    Cases, ComplexityReport,
    ::testing::Values(TReportCase{"plain", {{"abc.txt", abc}}, {}},
                      TReportCase{"crlf", {{"abc.txt", abc + "\r\n"}}, {}},
                      TReportCase{"rule_frequency", {{"abc.txt", abc}}, {}, false, true},
                      TReportCase{"step_by_step", {{"abc.txt", abc}}, {}, true},
                      TReportCase{"corpus", {{"f.txt", abc}}, {{"c1.txt", "xyz"}, {"c2.txt", "zyx"}}},
                      // The one-symbol file has no grammar: no section, a row without K and time.
                      TReportCase{"one_symbol", {{"abc.txt", abc}, {"one.txt", "a"}}, {}}),
    [](const auto &info) { return std::string(info.param.Name); });

TEST(ComplexityAnalysis, MissingFileIsReportedAndTheRunGoesOn) {
  TTempDir dir;
  TScriptedUserInterface ui;
  TComplexityAnalysis analysis;
  TProgress progress;
  const std::string gone = dir.File("gone.txt");
  ASSERT_TRUE(analysis.Run({gone, dir.Write("abc.txt", abc)}, {}, {}, progress, {}));
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Sequence File not found: " + gone}));
  ASSERT_EQ(analysis.Rows.size(), 2u);
  // The missing file keeps its place with zero counts, blank cells and the full path, so rows
  // still line up with the input files.
  EXPECT_EQ(analysis.Rows[0], (std::vector<std::string>{"gone.txt", "0", "0", "", "", gone}));
  EXPECT_EQ(analysis.Rows[1][3], "8");
}

// The engine runs on a worker, but the progress (which touches widgets in
// the program) hears of it only on the thread that started the analysis,
// the log lines in order and the status cleared at the end.
TEST(ComplexityAnalysis, ProgressIsReportedOnTheCallingThreadOnly) {
  struct TRecording : TProgress {
    void Status(int panel, const std::string &text) override {
      check();
      // Overwrites, so what stays is the last text of each panel, and a panel has an entry just
      // when it was written to.
      Panels[panel] = text;
    }
    void Position(std::int64_t, std::int64_t) override { check(); }
    void Log(const std::string &line) override {
      check();
      Lines.push_back(line);
    }
    bool KeepRunning() override {
      check();
      return true;
    }
    void check() { EXPECT_EQ(std::this_thread::get_id(), Caller); }
    // Taken when the object is built, which must therefore happen on the thread that calls Run.
    std::thread::id Caller = std::this_thread::get_id();
    std::map<int, std::string> Panels;
    std::vector<std::string> Lines;
  };
  TTempDir dir;
  TRecording progress;
  TComplexityAnalysis analysis;
  ASSERT_TRUE(analysis.Run({dir.Write("a.txt", abc), dir.Write("b.txt", abc + abc)}, {}, {}, progress, {}));
  EXPECT_EQ(progress.Lines, (std::vector<std::string>{"Processing a.txt", "Processing b.txt"}));
  EXPECT_EQ(progress.Panels, (std::map<int, std::string>{{0, ""}, {1, ""}, {2, ""}}));
  ASSERT_EQ(analysis.Rows.size(), 2u);
}

} // namespace
