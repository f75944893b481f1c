// SPDX-License-Identifier: MIT
#include "TransformFormsFixture.h"

#include "analysis/CalcForm.h"
#include "core/Globals.h"
#include "core/StringGrid.h"
#include "transform/ChangeAlphabetForm.h"
#include "transform/FractionateSequenceForm.h"
#include "transform/GenerateSurrogatesForm.h"

#include <QRadioButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QAction>
#include <QCheckBox>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <memory>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

// Drives the Change Alphabet, Fractionate Sequence and Generate Surrogates dialogs through their
// widgets, with a real main window and project behind them. Each dialog has a fixture that creates
// its form after those windows and destroys it first. A test writes source files, selects them as
// a group, shows the form, edits grids and fields, and presses its buttons. It then compares the
// recorded messages, the files in the temporary folder and the project's groups. Answers to input
// and folder dialogs must be queued before the click that asks for them.
std::string code(int b) { return std::string(1, '\0') + "#" + std::to_string(b); }
// Takes the length explicitly because the texts made by code() begin with a NUL, at which a plain
// C string would end. Latin-1 turns each byte into exactly one character.
QString cell(const std::string &bytes) { return QString::fromLatin1(bytes.data(), bytes.size()); }

class TransformForms : public TTransformFormsFixture {
protected:
  // Sorted because a directory iterator gives no fixed order. Subfolders are listed too, so a
  // comparison also notices a folder created by mistake.
  std::vector<std::string> folderFiles() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir.Path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
  // Splits at CR LF and keeps blank lines as empty strings. Text after the last CR LF is dropped,
  // so "a\r\nb" gives only "a".
  static std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> result;
    std::size_t start = 0, end;
    while ((end = text.find("\r\n", start)) != std::string::npos) {
      result.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return result;
  }
};

TEST_F(TransformForms, EditCommandsRefuseAnEmptySelection) {
  TFormChangeAlphabet alphabet;
  TFormFractionateSequence fractions;
  TFormGenerateSurrogates surrogates;
  // The project's initial group holds no files, so selecting it makes the selection empty without
  // removing anything.
  project->groupExists("New group", true);
  ASSERT_TRUE(project->getSelectedFiles().empty());
  main->ChangeAlphabet1->trigger();
  main->FractionateSequence1->trigger();
  main->MakeSurrogateFiles1->trigger();
  // The messages stand in the order of the three triggers. The second differs because
  // fractionating works on a single sequence.
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"You must select at least one sequence",
                                                      "You must select one sequence to fractionate",
                                                      "You must select at least one sequence"}));
  EXPECT_FALSE(surrogates.isVisible());
  EXPECT_FALSE(alphabet.isVisible());
  EXPECT_FALSE(fractions.isVisible());
}

// --- Change Alphabet ---

class ChangeAlphabet : public TransformForms {
protected:
  std::unique_ptr<TFormChangeAlphabet> form;
  void SetUp() override {
    TransformForms::SetUp();
    form = std::make_unique<TFormChangeAlphabet>();
  }
  void TearDown() override {
    // The form has to go before the base class destroys the main window and the scripted user
    // interface. Left to the member's own destructor, it would outlive both.
    form.reset();
    TransformForms::TearDown();
  }
  // Fills a block of cells with one key press: the selection is given as columns and rows, both
  // ends included. For example, type(1, 1, 2, 3, 'z') sets columns 1 and 2 in rows 1 to 3, which
  // is six cells.
  void type(int left, int top, int right, int bottom, char c) {
    form->sgAlphabets->SetSelection({left, top, right, bottom});
    form->sgAlphabetsKeyPress(QChar(c));
  }
  // Includes column 0, which holds the alphabet's name, so the symbols start at index 1.
  QStringList row(int r) const {
    QStringList cells;
    for (int c = 0; c < form->sgAlphabets->ColCount(); ++c)
      cells << form->sgAlphabets->Cells(c, r);
    return cells;
  }
};

TEST_F(ChangeAlphabet, ShowingBuildsTheOldRowTitleTemplatesAndGroups) {
  select({dir.Write("a.txt", "ACGT\r\n"), dir.Write("b.txt", "TGCA\r\n")});
  form->show();
  EXPECT_EQ(form->windowTitle(), "Change Alphabet");
  EXPECT_EQ(form->PanelTitle->text(), "Use 2 Sequences from group \"Seqs\"");
  // The old row holds each distinct byte of all sources once, in ascending order. Line feed and
  // carriage return appear as codes and count as symbols, which makes the size 6 rather than 4.
  EXPECT_EQ(row(0), (QStringList{"Old", cell(code(10)), cell(code(13)), "A", "C", "G", "T"}));
  EXPECT_EQ(form->EditOldAlphabetSize->text(), "6");
  EXPECT_EQ(form->sgAlphabets->Cells(0, 1), "New_1");
  ASSERT_EQ(form->cbSaveSequenceFileAs->count(), 2);
  EXPECT_EQ(form->cbSaveSequenceFileAs->itemText(0),
            QString::fromStdString(dir.Path() + "/%FileName%_%AlphabetName%.txt"));
  EXPECT_EQ(form->cbSaveSequenceFileAs->currentText(),
            QString::fromStdString(dir.Path() + "/%AlphabetName%_%FileName%.txt"));
  EXPECT_EQ(form->cbAddSequenceToGroup->currentText(), "Seqs");
  EXPECT_TRUE(form->ButtonFileNames->isEnabled());
  // Showing the form with readable sources must raise no message or question.
  EXPECT_TRUE(ui->Events.empty());

  // The first name comes back on the next showing.
  form->sgAlphabets->SetCell(0, 1, "Mine");
  form->hide();
  form->show();
  EXPECT_EQ(form->sgAlphabets->Cells(0, 1), "New_1");
}

TEST_F(ChangeAlphabet, GattacaBecomesPurinesAndPyrimidines) {
  std::string source = dir.Write("g.txt", "GATTACA\r\n");
  select({source});
  form->show();
  // Columns: 1 LF, 2 CR, 3 A, 4 C, 5 G, 6 T.
  type(3, 1, 3, 1, 'R');
  type(5, 1, 5, 1, 'R');
  type(4, 1, 4, 1, 'Y');
  type(6, 1, 6, 1, 'Y');
  // The size counts distinct new symbols, not filled cells: four cells hold only R and Y.
  EXPECT_EQ(form->EditSelectedAlphabetSize->text(), "2");
  // Typing never fills the name column.
  type(0, 1, 2, 1, 'X');
  EXPECT_EQ(form->sgAlphabets->Cells(0, 1), "New_1");
  // The selection also covers columns 1 and 2, and they stay empty as well: a selection that
  // touches the name column takes no typed character at all.
  EXPECT_EQ(form->sgAlphabets->Cells(1, 1), "");
  form->ButtonSave->click();
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"Alphabet changed"}));
  // G and A become R, T and C become Y. The cells for LF and CR were left empty, so those bytes
  // are dropped and the file ends without a line break.
  EXPECT_EQ(TTempDir::Read(dir.File("New_1_g.txt")), "RRYYRYR");
}

TEST_F(ChangeAlphabet, CopyPreviousOnTheFirstAlphabetCopiesTheOldRow) {
  std::string source = dir.Write("g.txt", "GA T\r\n");
  select({source});
  form->show();
  // The source has six distinct symbols: LF, CR, space, A, G and T. Columns 0 to 6 therefore cover
  // the whole row with its name.
  form->sgAlphabets->SetSelection({0, 1, 6, 1});
  form->ButtonCopyPrevious->click();
  QStringList old = row(0);
  QStringList copied = row(1);
  // The first new alphabet has no new one before it, so the copy comes from the old row. Only the
  // symbols are copied; the name in column 0 stays.
  EXPECT_EQ(copied.mid(1), old.mid(1));
  EXPECT_EQ(copied[0], "New_1");
  form->ButtonSave->click();
  // Printable symbols map to themselves; control codes and the space go.
  EXPECT_EQ(TTempDir::Read(dir.File("New_1_g.txt")), "GAT");
}

TEST_F(ChangeAlphabet, RenamingIntoAnExistingName) {
  select({dir.Write("a.txt", "AC")});
  form->show();
  form->SpinEdit1->setValue(3);
  // One row for the old alphabet plus three new ones.
  EXPECT_EQ(form->sgAlphabets->RowCount(), 4);
  EXPECT_EQ(row(3)[0], "New_3");
  // The steps build on each other. Row 3 asks for a name that row 1 holds and gets an underscore
  // added. An empty optional stands for a cancelled input box and leaves the name alone.
  struct {
    int Row;
    std::optional<std::string> Answer;
    const char *Name;
  } steps[] = {{3, "New_1", "New_1_"},
               // Alphabet 1 takes the name of alphabet 3 unchanged; both then share it.
               {1, "New_1_", "New_1_"},
               {2, std::nullopt, "New_2"}};
  for (const auto &s : steps) {
    // setCurrentCell takes the row first, while Cells and SetCell take the column first.
    form->sgAlphabets->setCurrentCell(s.Row, 0);
    ui->TextAnswers.push_back(s.Answer);
    form->ButtonEdit->click();
    EXPECT_EQ(form->sgAlphabets->Cells(0, s.Row), s.Name);
  }
  EXPECT_EQ(ui->Texts("input").size(), 3u);
}

TEST_F(ChangeAlphabet, ValidationStopsBeforeWriting) {
  select({dir.Write("a.txt", "AC")});
  form->show();
  form->SpinEdit1->setValue(2);
  // Fills both alphabets for the two symbols A and C, so that the form starts out valid and each
  // case adds one fault.
  type(1, 1, 2, 2, 'x');
  // The cases run on the same form, and each first repairs the fault of the one before. This also
  // fixes the order of the checks: names, sizes, target template, group. A FocusRow of -1 means
  // that the grid's current cell is not checked.
  struct {
    std::function<void()> Change;
    std::string Message;
    int FocusRow;
  } cases[] = {
      {[&] {
         // Unlike a typed character, the Delete key does act on the name column, which leaves
         // alphabet 2 without a name.
         form->sgAlphabets->SetSelection({0, 2, 0, 2});
         form->sgAlphabetsKeyDown(Qt::Key_Delete);
       },
       "Invalid alphabet name for alphabet 2", 2},
      {[&] {
         form->sgAlphabets->SetCell(0, 2, "N2");
         // Clearing both symbols of alphabet 1 leaves it with no new symbol at all, which is
         // refused as an invalid size.
         form->sgAlphabets->SetSelection({1, 1, 2, 1});
         form->sgAlphabetsKeyDown(Qt::Key_Delete);
       },
       "Invalid alphabet size for alphabet \"New_1\"", 1},
      {[&] {
         type(1, 1, 2, 1, 'y');
         form->cbSaveSequenceFileAs->setEditText("");
       },
       "You must select where to save file sequences", -1},
      {[&] {
         form->cbSaveSequenceFileAs->setCurrentIndex(0);
         form->cbAddSequenceToGroup->setEditText("");
       },
       "You must select an existing group, or type a new group name to add sequences", -1},
  };
  for (const auto &c : cases) {
    ui->Clear();
    c.Change();
    form->ButtonSave->click();
    EXPECT_EQ(ui->Messages(), (std::vector<std::string>{c.Message}));
    if (c.FocusRow > 0) {
      EXPECT_EQ(form->sgAlphabets->currentRow(), c.FocusRow);
      EXPECT_EQ(form->sgAlphabets->currentColumn(), 0);
    }
    // A refused save must leave the folder with nothing but the source.
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"a.txt"}));
  }
}

TEST_F(ChangeAlphabet, TwoSourcesThreeAlphabetsPreviewWriteAndRegisterSix) {
  std::string a = dir.Write("a.txt", "AC");
  std::string b = dir.Write("b.txt", "CA");
  select({a, b});
  form->show();
  form->SpinEdit1->setValue(3);
  type(1, 1, 2, 3, 'z');
  form->cbAddSequenceToGroup->setEditText("Out");
  // Targets are listed source by source, with the alphabets in order inside each: New_1_a,
  // New_2_a, New_3_a, then the same for b.
  std::vector<std::string> expected;
  for (const char *source : {"a", "b"})
    for (const char *alphabet : {"New_1", "New_2", "New_3"})
      expected.push_back(dir.File(std::string(alphabet) + "_" + source + ".txt"));
  form->ButtonFileNames->click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  std::string preview = ui->Messages()[0];
  EXPECT_EQ(preview.substr(0, preview.find("\r\n")), "6 sequence files to create: ");
  std::vector<std::string> listed = lines(preview);
  // Skips the heading and the blank line below it; the remaining lines must be the targets in
  // order.
  EXPECT_EQ(std::vector<std::string>(listed.begin() + 2, listed.end()), expected);

  ui->Clear();
  form->ButtonSave->click();
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"Alphabet changed"}));
  // Each alphabet maps both A and C to z, so every target reads "zz" whichever source it came
  // from.
  for (const std::string &target : expected)
    EXPECT_EQ(TTempDir::Read(target), "zz");
  std::vector<std::string> registered = project->getGroupSequenceList("Out");
  // Both lists are sorted, so this checks which files are registered and not their order.
  std::sort(registered.begin(), registered.end());
  std::vector<std::string> sorted = expected;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(registered, sorted);
  // The project window shows the group with its new files at once.
  EXPECT_EQ(project->getSelectedGroup(), "Out");
  EXPECT_EQ(project->ListView1->topLevelItemCount(), 6);
}

TEST_F(ChangeAlphabet, MissingSourceReportedAtShowingAndAtSave) {
  std::string good = dir.Write("a.txt", "AC");
  std::string gone = dir.File("gone.txt");
  select({good, gone});
  form->show();
  // The missing file is reported twice on showing, once as not found and once as not loaded. The
  // form still opens and builds the old row from the readable source, hence the size of 2.
  EXPECT_EQ(ui->Messages(),
            (std::vector<std::string>{"Sequence File not found: " + gone, "Couldn't load " + gone + "\r\n"}));
  EXPECT_EQ(form->EditOldAlphabetSize->text(), "2");
  type(1, 1, 2, 1, 'q');
  ui->Clear();
  form->ButtonSave->click();
  // The error names both source and target. It does not stop the run: the good source is still
  // converted.
  EXPECT_EQ(ui->Messages(),
            (std::vector<std::string>{"Alphabet changed with errors: \r\nFile error changing "
                                      "alphabet from \"" +
                                      gone + "\" to \"" + dir.File("New_1_gone.txt") + "\"\r\n"}));
  EXPECT_EQ(TTempDir::Read(dir.File("New_1_a.txt")), "qq");
  EXPECT_FALSE(fs::exists(dir.File("New_1_gone.txt")));
}

TEST_F(ChangeAlphabet, TargetThatIsASourceIsRefused) {
  std::string a = dir.Write("a.txt", "AC");
  std::string b = dir.Write("b.txt", "CA");
  select({a, b});
  form->show();
  type(1, 1, 2, 1, 'x');
  // With the alphabet named "txt", the template below turns a.txt into a.txt again, so each target
  // would be its own source.
  form->sgAlphabets->SetCell(0, 1, "txt");
  form->cbSaveSequenceFileAs->setEditText(QString::fromStdString(dir.Path() + "/%FileName%.%AlphabetName%"));
  form->ButtonSave->click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].find(a), std::string::npos);
  EXPECT_EQ(TTempDir::Read(a), "AC");
  EXPECT_EQ(TTempDir::Read(b), "CA");
  // The refusal comes before the first write, so neither source is replaced and no other file
  // appears.
  EXPECT_EQ(folderFiles(), (std::vector<std::string>{"a.txt", "b.txt"}));
  EXPECT_TRUE(project->getGroupSequenceList("Seqs").size() == 2);
}

// --- Fractionate Sequence ---

class Fractionate : public TransformForms {
protected:
  std::unique_ptr<TFormFractionateSequence> form;
  void SetUp() override {
    TransformForms::SetUp();
    form = std::make_unique<TFormFractionateSequence>();
  }
  void TearDown() override {
    form.reset();
    TransformForms::TearDown();
  }
  using TRow = std::vector<QString>;
  // Reads start, end, length and name. Column 5, which shows the fraction's text, is left out.
  TRow row(int r) const {
    return {form->sgFractions->Cells(1, r), form->sgFractions->Cells(2, r), form->sgFractions->Cells(3, r),
            form->sgFractions->Cells(4, r)};
  }
  // Acts like a user who types a value and presses Return: the cell is set, made current, and the
  // key release is sent so that the form works out the dependent cells. Note that SetCell takes
  // the column first and setCurrentCell the row.
  void confirm(int col, int r, const QString &text) {
    form->sgFractions->SetCell(col, r, text);
    form->sgFractions->setCurrentCell(r, col);
    form->sgFractionsKeyUp(Qt::Key_Return);
  }
};

TEST_F(Fractionate, GeneratedRowsFromWindowAndOverlap) {
  select({dir.Write("seq.txt", std::string(1000, 'A'))});
  form->show();
  EXPECT_EQ(form->PanelTitle->text(), "Use \"seq.txt\" Sequence from group \"Seqs\"");
  EXPECT_EQ(form->EditLength->text(), "1000");
  // The window can be no longer than the sequence.
  EXPECT_EQ(form->seWindow->maximum(), 1000);
  EXPECT_EQ(form->cbSaveSequenceFileAs->currentText(), QString::fromStdString(dir.Path() + "/%SeqName%"));
  confirm(1, 1, "1");
  confirm(2, 1, "100");
  // Confirming start 1 and end 100 fills in the length, 100 - 1 + 1 = 100, and the name. The
  // window box takes over the same length.
  EXPECT_EQ(row(1), (TRow{"1", "100", "100", "w1"}));
  EXPECT_EQ(form->seWindow->value(), 100);
  form->seOverlap->setValue(10);
  form->seCount->setValue(3);
  EXPECT_EQ(row(1), (TRow{"1", "100", "100", "w1"}));
  // Each row starts one window less the overlap after the previous one: 100 - 10 = 90, so the
  // starts are 1, 91 and 181. Row 1 is the pattern and does not change.
  EXPECT_EQ(row(2), (TRow{"91", "190", "100", "w2"}));
  EXPECT_EQ(row(3), (TRow{"181", "280", "100", "w3"}));
  // Count 3 to 2 to 3 regenerates the rows below row 1, now without overlap.
  form->seOverlap->setValue(0);
  form->seCount->setValue(2);
  form->seCount->setValue(3);
  EXPECT_EQ(row(2), (TRow{"101", "200", "100", "w2"}));
  EXPECT_EQ(row(3), (TRow{"201", "300", "100", "w3"}));
  // A length confirmed with Return gives the end.
  confirm(3, 1, "50");
  EXPECT_EQ(row(1), (TRow{"1", "50", "50", "w1"}));
}

TEST_F(Fractionate, SaveWritesCrLfLinesAndRegisters) {
  std::string source = dir.Write("seq.txt", "AC\nGT\nAC");
  select({source});
  form->cbShowFractions->setChecked(true);
  form->show();
  confirm(1, 1, "1");
  confirm(2, 1, "5");
  form->seCount->setValue(3);
  form->sgFractions->SetCell(1, 3, "50"); // beyond the end
  // The text column shows a middle dot in place of the line break, which counts as one position: 1
  // to 5 are A, C, the break, G and T.
  EXPECT_EQ(form->sgFractions->Cells(5, 1), QString::fromUtf8("AC\u00b7GT"));
  form->cbAddSequenceToGroup->setEditText("Windows");
  form->ButtonFileNames->click();
  std::vector<std::string> expected = {dir.File("w1"), dir.File("w2"), dir.File("w3")};
  std::string list = "3 sequence files to create: \r\n\r\n";
  for (const std::string &t : expected)
    list += t + "\r\n";
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{list}));
  ui->Clear();
  form->ButtonSave->click();
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"3 sequence files created: \r\n\r\n" + expected[0] +
                                                      "\r\n" + expected[1] + "\r\n" + expected[2] + "\r\n"}));
  // The fraction itself has no break after "GT"; writing adds the last CR LF.
  EXPECT_EQ(TTempDir::Read(expected[0]), "AC\r\nGT\r\n");
  // Positions 6 to 10: the line break that ends "GT", then "AC".
  EXPECT_EQ(TTempDir::Read(expected[1]), "\r\nAC\r\n");
  EXPECT_TRUE(fs::exists(expected[2]));
  // A start of 50 lies beyond the 8 positions of the source. The file is still created and
  // registered, but it is empty.
  EXPECT_EQ(TTempDir::Read(expected[2]), "");
  EXPECT_EQ(project->getGroupSequenceList("Windows"), expected);
}

TEST_F(Fractionate, FailuresAndRefusals) {
  std::string source = dir.Write("seq", "ACGT");
  select({source});
  form->show();
  confirm(1, 1, "1");
  confirm(2, 1, "2");
  form->seCount->setValue(2);
  // The cases share one form, so each starts from the state the previous one left. All of them
  // must leave the source unchanged and the folder without new entries.
  struct {
    std::function<void()> Change;
    std::string Message;
  } cases[] = {
      {[&] {
         // Two folder levels are missing, so the first fraction cannot be created and the message
         // names its target, w1.
         form->cbSaveSequenceFileAs->setEditText(
             QString::fromStdString(dir.Path() + "/gone/deeper/%SeqName%"));
       },
       "Error creating sequence " + dir.File("gone/deeper/w1")},
      {[&] {
         // Restores the usable template first, so that the empty name in row 2 is the only fault
         // left.
         form->cbSaveSequenceFileAs->setCurrentIndex(0);
         form->sgFractions->SetCell(4, 2, "");
       },
       "Invalid sequence name for sequence fraction 2"},
      // The fraction would be written over the sequence it is cut from.
      {[&] { form->sgFractions->SetCell(4, 2, "seq.txt"); }, ""},
  };
  for (const auto &c : cases) {
    ui->Clear();
    c.Change();
    form->ButtonSave->click();
    ASSERT_EQ(ui->Messages().size(), 1u);
    // An empty Message marks the case that is checked only by looking for the source's path in the
    // text.
    if (!c.Message.empty())
      EXPECT_EQ(ui->Messages()[0], c.Message);
    else
      EXPECT_NE(ui->Messages()[0].find(source), std::string::npos);
    EXPECT_EQ(folderFiles(), (std::vector<std::string>{"seq"}));
    EXPECT_EQ(TTempDir::Read(source), "ACGT");
  }
}

TEST_F(Fractionate, ChangeFolderAndTheFileNamesButton) {
  select({dir.Write("seq.txt", "ACGT")});
  form->show();
  // An empty answer cancels the folder dialog, and the template must stay as it was.
  ui->TextAnswers.push_back(std::nullopt);
  form->sbChangeFolder->click();
  EXPECT_EQ(form->cbSaveSequenceFileAs->currentText(), QString::fromStdString(dir.Path() + "/%SeqName%"));
  ui->TextAnswers.push_back("/new");
  form->sbChangeFolder->click();
  // Only the folder part is replaced; the %SeqName% placeholder stays.
  EXPECT_EQ(form->cbSaveSequenceFileAs->currentText(), "/new/%SeqName%");
  EXPECT_EQ(ui->Texts("folder"), (std::vector<std::string>(2, "Target folder for file sequences")));
  form->cbSaveSequenceFileAs->setEditText("");
  // The button follows the template's text as it is edited: disabled when empty, enabled again
  // once there is text.
  EXPECT_FALSE(form->ButtonFileNames->isEnabled());
  form->cbSaveSequenceFileAs->setEditText("/x/%SeqName%");
  EXPECT_TRUE(form->ButtonFileNames->isEnabled());
}

// --- Surrogate files ---

class Surrogates : public TransformForms {
protected:
  // The options window that the character set button opens. It is created before the form and
  // destroyed after it, so it exists for as long as the form can use it.
  std::unique_ptr<TformCalc> calc;
  std::unique_ptr<TFormGenerateSurrogates> form;
  void SetUp() override {
    TransformForms::SetUp();
    calc = std::make_unique<TformCalc>();
    form = std::make_unique<TFormGenerateSurrogates>();
  }
  void TearDown() override {
    form.reset();
    calc.reset();
    TransformForms::TearDown();
  }
};

TEST_F(Surrogates, TwoSourcesThreeEachPreviewSaveAndRegister) {
  select({dir.Write("a.txt", "ACGT"), dir.Write("b.txt", "GGCC")});
  form->show();
  EXPECT_EQ(form->windowTitle(), "Generate Surrogates");
  EXPECT_EQ(form->PanelTitle->text(), "Use 2 Sequences from group \"Seqs\"");
  EXPECT_EQ(form->seCount->value(), 10);
  EXPECT_TRUE(form->RadioGroup1->isEnabled());
  EXPECT_TRUE(form->rbOnlySymbols->isChecked());
  EXPECT_EQ(form->rbTriplesPairsSymbols->text(), "Triples, Pairs, Symbols");
  EXPECT_EQ(form->cbSaveSequenceFileAs->currentText(),
            QString::fromStdString(dir.Path() + "/%FileName%_%SurrogateNumber%.txt"));
  EXPECT_EQ(form->cbAddSequenceToGroup->currentText(), "New group");
  form->seCount->setValue(3);
  ui->TextAnswers.push_back(dir.File("out"));
  // The chosen folder must exist before saving, because the surrogate writer does not create a
  // missing one.
  fs::create_directory(dir.File("out"));
  form->sbChangeFolder->click();
  form->cbAddSequenceToGroup->setEditText("Random");
  std::vector<std::string> expected;
  for (const char *name : {"a_1", "a_2", "a_3", "b_1", "b_2", "b_3"})
    expected.push_back(dir.File("out/" + std::string(name) + ".txt"));
  form->ButtonFileNames->click();
  std::string report;
  for (const std::string &t : expected)
    report += t + "\r\n";
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"6 sequence files to create: \r\n\r\n" + report}));
  ui->Clear();
  form->ButtonSave->click();
  EXPECT_EQ(ui->Messages(),
            (std::vector<std::string>{"6 surrogate sequence files created: \r\n\r\n" + report}));
  // Compared unsorted: the group must list the files in the order in which they were written.
  EXPECT_EQ(project->getGroupSequenceList("Random"), expected);
}

TEST_F(Surrogates, CharacterSetChosenThroughTheOptionsDialog) {
  std::string lines;
  for (int i = 0; i < 40; ++i)
    lines += "ACGT\r\n";
  select({dir.Write("s.txt", lines)});
  form->show();
  form->seCount->setValue(4);
  // Gathers the symbols of all four surrogates. The files are read anew on each call, so the
  // second call sees what the second save wrote over the same names.
  auto symbols = [&] {
    std::set<char> found;
    for (int j = 1; j <= 4; ++j) {
      std::string text = TTempDir::Read(dir.File("s_" + std::to_string(j) + ".txt"));
      found.insert(text.begin(), text.end());
    }
    return found;
  };
  form->ButtonSave->click();
  EXPECT_EQ(symbols(), (std::set<char>{'A', 'C', 'G', 'T', '\r', '\n'}));
  // 40 lines of 6 bytes each make 240, as CR and LF are still kept and shuffled with the letters.
  EXPECT_EQ(TTempDir::Read(dir.File("s_1.txt")).size(), 240u);

  QString caption;
  QWidget *page = nullptr;
  // Has to be queued before the click, because the click returns only after the dialog is closed.
  // The timer fires inside the dialog's event loop, notes the title and page, changes the choice
  // and closes the dialog.
  QTimer::singleShot(0, [&] {
    caption = calc->windowTitle();
    page = calc->PageControl1->currentWidget();
    calc->cbInvalidCharacters->setCurrentIndex(1);
    calc->ButtonCancelClick();
  });
  form->ButtonCharacters->click();
  EXPECT_EQ(caption, "Select Character Sets for Surrogate Files");
  EXPECT_EQ(page, calc->tsCharacters);
  form->ButtonSave->click();
  EXPECT_EQ(symbols(), (std::set<char>{'A', 'C', 'G', 'T'}));
  // Without CR and LF each of the 40 lines gives 4 symbols, 160 in all.
  EXPECT_EQ(TTempDir::Read(dir.File("s_1.txt")).size(), 160u);
}

TEST_F(Surrogates, MissingFolderAndSourceAsTarget) {
  std::string source = dir.Write("s.txt", "ACGT");
  select({source});
  form->show();
  form->seCount->setValue(2);
  form->cbSaveSequenceFileAs->setEditText(
      QString::fromStdString(dir.Path() + "/nofolder/%FileName%_%SurrogateNumber%"));
  form->ButtonSave->click();
  // Both targets fail and each gets its own line. The heading counts files actually written, hence
  // 0, and nothing is registered in the group.
  EXPECT_EQ(ui->Messages(),
            (std::vector<std::string>{"0 surrogate sequence files created: \r\n\r\nIO Error 2 in " +
                                      dir.File("nofolder/s_1") + "\r\nIO Error 2 in " +
                                      dir.File("nofolder/s_2") + "\r\n"}));
  EXPECT_EQ(project->getGroupSequenceList("New group"), std::vector<std::string>{});

  // The second surrogate would replace its own source.
  ui->Clear();
  form->cbSaveSequenceFileAs->setEditText(
      QString::fromStdString(dir.Path() + "/%FileName%.%SurrogateNumber%"));
  // With the new name s.2, the template's base name and number 2 give exactly the source's path,
  // while number 1 gives the harmless s.1.
  fs::rename(source, dir.File("s.2"));
  project->AddSequenceToGroup(dir.File("s.2"), "Other");
  // The form takes up its sources when it is shown, so it must be shown again to work on the
  // renamed file.
  form->hide();
  form->show();
  // Set again after the showing, which fills in a template of its own.
  form->cbSaveSequenceFileAs->setEditText(
      QString::fromStdString(dir.Path() + "/%FileName%.%SurrogateNumber%"));
  form->ButtonSave->click();
  ASSERT_EQ(ui->Messages().size(), 1u);
  EXPECT_NE(ui->Messages()[0].find(dir.File("s.2")), std::string::npos);
  EXPECT_EQ(TTempDir::Read(dir.File("s.2")), "ACGT");
  // The first target, s.1, would not have clashed, yet it is absent: all targets are checked
  // before the first is written.
  EXPECT_EQ(folderFiles(), (std::vector<std::string>{"s.2"}));
}

} // namespace
