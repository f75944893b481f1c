// SPDX-License-Identifier: MIT
#include "grammar/ComplexityReport.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// Pins the text report and the grid row to exact strings, line ends included. The tests load a
// sequence, run a grammar on it and hand both to the formatting functions, so a report depends on
// a finished run and on the sequence that run used. Dates come in through the options and elapsed
// time is read back from the same grammar, which keeps the expected text repeatable.
const std::string Stars(60, '*');

TEST(ComplexityReport, SectionOfOneFile) {
  TTempDir dir;
  std::string file = dir.Write("abc.seq", "abcabcabc");
  TSequence sequence;
  ASSERT_TRUE(sequence.LoadFromFile(file));
  TGrammar grammar;
  ASSERT_TRUE(grammar.Run(sequence));
  TComplexityReportOptions options;
  options.DateText = "22/12/2026 10:11:12";
  // The 8 is the list plus the rules: [4][4][3]c costs 4, and the right-hand sides ab and [3]c
  // cost 2 each.
  EXPECT_EQ(ComplexityReportSection(grammar, sequence, file, options),
            Stars +
                "\r\n"
                "Quorvant 2.1 (Build 0.97)\r\n"
                "Compute Grammar Complexity 22/12/2026 10:11:12\r\n"
                "Sequence File = " +
                file +
                "\r\n"
                "\r\n"
                "Sequence Length = 9\r\n"
                "Alphabet Size = 3 letters\r\n"
                "Alphabet: abc\r\n"
                "\r\n"
                "Grammatical Complexity = 8\r\n"
                "\r\n"
                "Time needed: " +
                grammar.GetTimeText(".") +
                "\r\n"
                "\r\n"
                "Grammar Sequence: [4][4][3]c\r\n"
                "\r\n"
                "Grammar Rules Found:\r\n"
                "[3]-->ab\r\n"
                "[4]-->[3]c\r\n"
                "\r\n"
                "\r\n");
}

TEST(ComplexityReport, CorpusFrequenciesAndSteps) {
  TTempDir dir;
  std::string c1 = dir.Write("c1", "ab"), c2 = dir.Write("c2", "c"), file = dir.Write("f", "abcabc");
  TSequence sequence;
  ASSERT_TRUE(sequence.LoadFromFile(c1));
  ASSERT_TRUE(sequence.AddFile(c2));
  // The two corpus files are merged to "abc" and loaded again as one text before the measured file
  // is added, giving "abcabcabc", 9 symbols in all.
  std::string corpus = sequence.GetText();
  sequence.LoadFromString(corpus);
  ASSERT_TRUE(sequence.AddFile(file));
  TGrammar grammar;
  grammar.SetStepByStep(true);
  ASSERT_TRUE(grammar.Run(sequence));

  TComplexityReportOptions options;
  options.DateText = "now";
  options.Title = "Title";
  options.CorpusMode = true;
  // The header text brings its own leading line break and a blank line at its end, so the report
  // adds no separator around it.
  options.CorpusHeader = CorpusHeaderText({c1, c2});
  options.RuleFrequency = true;
  options.StepByStep = true;
  EXPECT_EQ(options.CorpusHeader, "\r\nCorpus Sequence (CS):\r\n" + c1 + "\r\n+ " + c2 + "\r\n\r\n");
  const std::string text = ComplexityReportSection(grammar, sequence, file, options);
  const std::string head = Stars +
                           "\r\nTitle\r\nCompute Grammar Complexity now\r\n\r\n"
                           "Corpus Sequence (CS):\r\n" +
                           c1 + "\r\n+ " + c2 + "\r\n\r\nSequence File = CS + " + file +
                           "\r\n\r\nSequence Length = 9\r\n";
  // Only the start and the end of the section are compared, which leaves out the part between them
  // that holds the elapsed time.
  EXPECT_EQ(text.substr(0, head.size()), head);
  const std::string tail = "Grammar Rules Found:\r\n"
                           "Freq.\tRule\tExpands to\r\n"
                           "3\t[3]-->ab\tab\r\n"
                           "3\t[4]-->[3]c\tabc\r\n"
                           "\r\n\r\n"
                           "Step by Step results: \r\n" +
                           grammar.StepText();
  // Without this check a shorter text would make the unsigned subtraction below wrap, and substr
  // would throw instead of reporting a mismatch.
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(CorpusHeaderText({}), "\r\n");
}

TEST(ComplexityReport, GridRows) {
  TSequence sequence;
  sequence.LoadFromString("abcabcabc");
  TGrammar grammar;
  ASSERT_TRUE(grammar.Run(sequence));
  EXPECT_EQ(
      ComplexityGridRow(grammar, sequence, "/data/s/abc.seq", "."),
      (std::vector<std::string>{"abc.seq", "9", "3", "8", grammar.GetTimeText("."), "/data/s/abc.seq"}));
  // Too short for a grammar: no K and no time, the rest is known.
  sequence.LoadFromString("a");
  TGrammar failed;
  ASSERT_FALSE(failed.Run(sequence));
  // The columns keep their places when the run failed: K and time become empty strings rather than
  // being dropped, so the path is still the sixth.
  EXPECT_EQ(ComplexityGridRow(failed, sequence, "/data/one", "."),
            (std::vector<std::string>{"one", "1", "1", "", "", "/data/one"}));
  EXPECT_EQ(ComplexityGridHeader().size(), 6u);
}

} // namespace
