// SPDX-License-Identifier: MIT
#include "generate/GenerateSequenceForm.h"

#include "project/ProjectFixture.h"
#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "project/SequenceForm.h"
#include "support/MdiWindows.h"
#include "support/ScriptedUserInterface.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

namespace {

// Drives the dialog that generates sequences, alone and through the main window's command, and
// checks its input tests, enabled controls, written files, project entries and text windows. SetUp
// points the project's default path at a temporary folder before it makes the dialog; generate()
// then fills in the shown dialog and presses OK. Where messages or questions are expected, a
// TScriptedUserInterface records them and gives prepared answers. Several runs within one test use
// the same dialog object, so their order matters.
class GenerateSequenceForm : public TProjectFixture {
protected:
  void SetUp() override {
    TProjectFixture::SetUp();
    // The ending slash is relied on: the test of a failing write appends a folder name straight to
    // the path field.
    Project->setPropertyValue("Default Path", Dir.Path() + "/");
    Dialog = new TformGenerateSequence(Main.get());
  }

  // Runs the Generate command; `inDialog` sets the fields while the dialog
  // is shown, then OK is pressed.
  void generate(const std::function<void(TformGenerateSequence &)> &inDialog) {
    // Queued before the command is triggered, because trigger() does not return until the dialog
    // is closed; the timer fires in the dialog's own event loop. The lambda holds a copy of
    // inDialog.
    QTimer::singleShot(0, Dialog, [this, inDialog] {
      inDialog(*Dialog);
      Dialog->ButtonOK->click();
      // A refused input leaves the dialog open; end it like the user would.
      if (Dialog->isVisible())
        Dialog->ButtonCancel->click();
    });
    Main->GenerateSequence->trigger();
    // Handles what is still queued after the command, so that callers find the windows in their
    // final state.
    QApplication::processEvents();
  }

  QList<TformSequence *> windows() const { return WindowsOf<TformSequence>(Main->WorkArea()); }

  // Splits at CR LF. A line end at the very end adds no empty line, so "a\r\nb" and "a\r\nb\r\n"
  // both give two lines, but "a\r\n\r\n" gives "a" and an empty one.
  static std::vector<std::string> lines(const std::string &text) {
    std::vector<std::string> result;
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos)
        end = text.size();
      result.push_back(text.substr(start, end - start));
      // After a last line without CR LF this lies past the end of the text, which ends the loop.
      start = end + 2;
    }
    return result;
  }

  TformGenerateSequence *Dialog = nullptr;
};

using TFieldOf = QLineEdit *TformGenerateSequence::*;
using TButtonOf = QRadioButton *TformGenerateSequence::*;

// Only fields that the chosen output and source use are checked: an alphabet size of 1 passes for
// numbers, and "x" as logistic R passes for white noise. A number out of range is a "message", a
// text that is no number an "error". The limits are tried from both sides where it matters: 223
// letters pass and 224 do not.
TEST_F(GenerateSequenceForm, UserInputOKChecksTheFieldsInUse) {
  const struct {
    // Pointers to members let the table name the buttons and fields before there is a dialog to
    // take them from.
    TButtonOf Output, Source;
    // Fields that are not listed keep the defaults of a new dialog.
    std::vector<std::pair<TFieldOf, const char *>> Fields;
    std::string Kind, Text; // Kind empty: the input passes
  } cases[] = {
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonWhiteNoise,
       {{&TformGenerateSequence::EditLength, "1"}},
       "message",
       "Sequence Length < 2"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonWhiteNoise,
       {{&TformGenerateSequence::EditLength, "2"}, {&TformGenerateSequence::EditAlphabetSize, "1"}},
       "",
       ""},
      {&TformGenerateSequence::RadioButtonSymbols1perLine,
       &TformGenerateSequence::RadioButtonWhiteNoise,
       {{&TformGenerateSequence::EditAlphabetSize, "1"}},
       "message",
       "Alphabet Size < 2"},
      {&TformGenerateSequence::RadioButtonSymbolsAllIn1Line,
       &TformGenerateSequence::RadioButtonWhiteNoise,
       {{&TformGenerateSequence::EditAlphabetSize, "224"}},
       "message",
       "Alphabet Size > 223"},
      {&TformGenerateSequence::RadioButtonSymbolsAllIn1Line,
       &TformGenerateSequence::RadioButtonWhiteNoise,
       {{&TformGenerateSequence::EditAlphabetSize, "223"}},
       "",
       ""},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonLogisticMap,
       {{&TformGenerateSequence::EditLogisticMapR, "3.7"}},
       "",
       ""},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonLogisticMap,
       {{&TformGenerateSequence::EditLogisticMapR, "4.5"}},
       "message",
       "Logistic R > 4"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonLogisticMap,
       {{&TformGenerateSequence::EditLogisticMapR, "0"}},
       "message",
       "Logistic R <= 0"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonWhiteNoise,
       {{&TformGenerateSequence::EditLogisticMapR, "x"}},
       "",
       ""},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonBernoulli,
       {{&TformGenerateSequence::EditBernoulli_p, "1"}},
       "message",
       "Bernoulli p >= 1"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonBernoulli,
       {{&TformGenerateSequence::EditBernoulli_p, "0"}},
       "message",
       "Bernoulli p <= 0"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonBernoulli,
       {{&TformGenerateSequence::EditBernoulli_n, "-1"}},
       "message",
       "Bernoulli n < 0"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonBernoulli,
       {{&TformGenerateSequence::EditBernoulli_n, "0"}, {&TformGenerateSequence::EditBernoulli_p, ".5"}},
       "",
       ""},
      {&TformGenerateSequence::RadioButtonSymbols1perLine,
       &TformGenerateSequence::RadioButtonLogisticMap,
       {{&TformGenerateSequence::EditLength, "1"}, {&TformGenerateSequence::EditLogisticMapR, "9"}},
       "message",
       "Sequence Length < 2"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonWhiteNoise,
       {{&TformGenerateSequence::EditLength, "abc"}},
       "error",
       "'abc' is not a valid integer value"},
      {&TformGenerateSequence::RadioButtonNumbers,
       &TformGenerateSequence::RadioButtonLogisticMap,
       {{&TformGenerateSequence::EditLogisticMapR, "four"}},
       "error",
       "'four' is not a valid floating point value"},
  };
  for (const auto &c : cases) {
    // A new dialog for each case, so that the texts of one case cannot reach the next.
    TformGenerateSequence dialog;
    (dialog.*c.Output)->click();
    (dialog.*c.Source)->click();
    for (const auto &[field, text] : c.Fields)
      (dialog.*field)->setText(QString::fromLatin1(text));
    // Made only after the fields are filled, so that it records nothing but what userInputOK
    // reports.
    TScriptedUserInterface ui;
    std::ostringstream name;
    name << c.Kind << " " << c.Text;
    EXPECT_EQ(dialog.userInputOK(), c.Kind.empty()) << name.str();
    // The whole list is compared, so just one message of that kind may appear: with length 1 and R
    // 9 only the length is reported.
    if (c.Kind.empty())
      EXPECT_TRUE(ui.Events.empty()) << name.str();
    else
      EXPECT_EQ(ui.Texts(c.Kind), std::vector<std::string>{c.Text}) << name.str();
  }
}

// Numbers output turns off the alphabet size, the partition and the alphabet; the fields of a
// source are on only while that source is chosen. Empty turns off everything except the output and
// save boxes.
TEST_F(GenerateSequenceForm, UpdateControlsFollowsOutputAndSource) {
  const struct {
    TButtonOf Output, Source;
    // Each flag covers several widgets, such as a field and its label; the list named expected
    // spells them out.
    bool Source_, Sequence, Length, AlphabetSize, Partition, Alphabet, Bernoulli, Logistic, Sine;
  } cases[] = {
      {&TformGenerateSequence::RadioButtonNumbers, &TformGenerateSequence::RadioButtonWhiteNoise, 1, 1, 1, 0,
       0, 0, 0, 0, 0},
      {&TformGenerateSequence::RadioButtonSymbols1perLine, &TformGenerateSequence::RadioButtonBernoulli, 1, 1,
       1, 1, 1, 1, 1, 0, 0},
      {&TformGenerateSequence::RadioButtonSymbolsAllIn1Line, &TformGenerateSequence::RadioButtonLogisticMap,
       1, 1, 1, 1, 1, 1, 0, 1, 0},
      {&TformGenerateSequence::RadioButtonNumbers, &TformGenerateSequence::RadioButtonSineWave, 1, 1, 1, 0, 0,
       0, 0, 0, 1},
      {&TformGenerateSequence::RadioButtonEmpty, &TformGenerateSequence::RadioButtonSineWave, 0, 0, 0, 0, 0,
       0, 0, 0, 0},
      // Back from Empty: Length is usable again, Alphabet Size is not.
      {&TformGenerateSequence::RadioButtonNumbers, &TformGenerateSequence::RadioButtonGaussianNoise, 1, 1, 1,
       0, 0, 0, 0, 0, 0},
  };
  TformGenerateSequence &d = *Dialog;
  d.show();
  int row = 0;
  // The rows run in order on one dialog, so each also tests the change from the row before it.
  for (const auto &c : cases) {
    (d.*c.Output)->click();
    // click() does nothing on a disabled button, which is the state of the sources under Empty.
    // setChecked() works there but emits no clicked signal, hence the explicit updateControls()
    // below.
    if ((d.*c.Source)->isEnabled())
      (d.*c.Source)->click();
    else
      (d.*c.Source)->setChecked(true);
    d.updateControls();
    // Boxes are listed along with some of their members, because a Qt widget also counts as
    // disabled when its parent is.
    const std::pair<QWidget *, bool> expected[] = {{d.gbSource, c.Source_},
                                                   {d.RadioButtonWhiteNoise, c.Source_},
                                                   {d.gbSequence, c.Sequence},
                                                   {d.EditLength, c.Length},
                                                   {d.LabelLength, c.Length},
                                                   {d.EditAlphabetSize, c.AlphabetSize},
                                                   {d.gbPartition, c.Partition},
                                                   {d.rbEqualIntervals, c.Partition},
                                                   {d.gbAlphabet, c.Alphabet},
                                                   {d.cbAlphabets, c.Alphabet},
                                                   {d.EditBernoulli_n, c.Bernoulli},
                                                   {d.EditBernoulli_p, c.Bernoulli},
                                                   {d.EditLogisticMapR, c.Logistic},
                                                   {d.LabelLogisticMapR, c.Logistic},
                                                   {d.EditSineWave, c.Sine},
                                                   {d.LabelSineWave, c.Sine},
                                                   {d.gbOutput, true},
                                                   {d.gbSaveSequenceAs, true}};
    for (const auto &[widget, enabled] : expected)
      EXPECT_EQ(widget->isEnabled(), enabled)
          << "row " << row << " " << ss(widget->objectName()) << " " << widget->metaObject()->className();
    ++row;
  }
  d.hide();
}

// Each band is tested at both its ends. A fixed alphabet is offered only if it has enough letters:
// amino, with 20, still appears for size 20 and is gone at 21. Longer ones are held back while
// shorter ones will do: the 16 hexadecimal digits appear from size 11 on, and the alphabets of 36
// and 52 letters from 27 on.
TEST_F(GenerateSequenceForm, SelectAlphabetOffersTheAlphabetsLongEnough) {
  const std::string az = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  const std::string azDigits = az + "0123456789";
  const std::string both = az + "abcdefghijklmnopqrstuvwxyz";
  const std::string bothDigits = both + "0123456789";
  const std::string amino = "GADPSCNEKVQTMLIRHFYW";
  const struct {
    std::vector<const char *> Sizes;
    std::vector<std::string> Choices;
  } bands[] = {
      {{"2"}, {"01", "ACGT", "0123456789", amino, az}},
      {{"3"}, {"012", "ACGT", "0123456789", amino, az}},
      {{"4"}, {"ACGT", "0123456789", amino, az}},
      {{"5", "10"}, {"0123456789", amino, az}},
      {{"11", "16"}, {"0123456789ABCDEF", amino, az}},
      {{"17", "20"}, {amino, az}},
      {{"21", "26"}, {az}},
      {{"27", "36"}, {azDigits, both}},
      {{"37", "52"}, {both}},
      {{"53", "62"}, {bothDigits}},
      {{"63", "223"}, {}},
  };
  for (const auto &band : bands)
    for (const char *size : band.Sizes) {
      Dialog->EditAlphabetSize->setText(QString::fromLatin1(size));
      std::vector<std::string> offered;
      for (int i = 0; i < Dialog->cbAlphabets->count(); ++i)
        offered.push_back(ss(Dialog->cbAlphabets->itemText(i)));
      std::vector<std::string> expected = band.Choices;
      // This choice closes the list at every size tried, so it is added here and not in each band;
      // from size 63 on it is the only one.
      expected.push_back("All printable ascii characters");
      EXPECT_EQ(offered, expected) << size;
      // Refilling the list selects its first entry again.
      EXPECT_EQ(Dialog->cbAlphabets->currentIndex(), 0);
      EXPECT_EQ(ss(Dialog->gbAlphabet->title()), std::string("Alphabet: First ") + size + " letters in");
    }

  // An emptied field or a text that is no number leaves the choices as they were.
  Dialog->EditAlphabetSize->setText("4");
  TScriptedUserInterface ui;
  for (const char *text : {"", "4x"}) {
    Dialog->EditAlphabetSize->setText(QString::fromLatin1(text));
    // Five are the choices for size 4: ACGT, the ten digits, amino, A to Z and the printable
    // characters.
    EXPECT_EQ(Dialog->cbAlphabets->count(), 5) << text;
    EXPECT_EQ(Dialog->gbAlphabet->title(), "Alphabet: First 4 letters in");
  }
  // The empty field causes no error, since a user who retypes the size passes through it; only
  // "4x" is reported.
  EXPECT_EQ(ui.Texts("error"), std::vector<std::string>{"'4x' is not a valid integer value"});
}

TEST_F(GenerateSequenceForm, ChoosingASourceSetsItsDefaultFileName) {
  const std::pair<TButtonOf, const char *> cases[] = {
      {&TformGenerateSequence::RadioButtonExponentialNoise, "ExponentialNoise.txt"},
      {&TformGenerateSequence::RadioButtonGaussianNoise, "GaussianNoise.txt"},
      {&TformGenerateSequence::RadioButtonBernoulli, "Bernoulli.txt"},
      {&TformGenerateSequence::RadioButtonLogisticMap, "LogisticMap.txt"},
      {&TformGenerateSequence::RadioButtonHenonX, "HenonX.txt"},
      {&TformGenerateSequence::RadioButtonHenonY, "HenonY.txt"},
      {&TformGenerateSequence::RadioButtonLorenzX, "LorenzX.txt"},
      {&TformGenerateSequence::RadioButtonLorenzY, "LorenzY.txt"},
      {&TformGenerateSequence::RadioButtonLorenzZ, "LorenzZ.txt"},
      {&TformGenerateSequence::RadioButtonSineWave, "SineWave.txt"},
      {&TformGenerateSequence::RadioButtonWhiteNoise, "WhiteNoise.txt"},
  };
  EXPECT_EQ(Dialog->EditFileName->text(), "WhiteNoise.txt");
  for (const auto &[button, name] : cases) {
    // A name of the user's own is put in before each click, so the check proves that the click
    // itself replaces it.
    Dialog->EditFileName->setText("mine.txt");
    (Dialog->*button)->click();
    EXPECT_EQ(Dialog->EditFileName->text(), name);
  }
}

TEST_F(GenerateSequenceForm, GenerateFollowsItsTwoCheckBoxes) {
  const struct { bool Add, Show; } cases[] = {{true, true}, {false, true}, {true, false}};
  int made = 0;
  for (const auto &c : cases) {
    // A new name for each case, so that no question about replacing a file comes up.
    std::string name = "gen" + std::to_string(++made) + ".txt";
    std::string panelWhileShown, pathWhileShown;
    generate([&](TformGenerateSequence &d) {
      // Read while the dialog is open and checked after it has closed, when the status text must
      // be empty again.
      panelWhileShown = ss(Main->StatusText(0));
      pathWhileShown = ss(d.EditPath->text());
      d.EditFileName->setText(qs(name));
      d.cbAddToProject->setChecked(c.Add);
      d.cbShowInTextWindow->setChecked(c.Show);
    });
    EXPECT_EQ(panelWhileShown, "Generate New Sequence");
    EXPECT_EQ(pathWhileShown, Dir.Path() + "/");
    EXPECT_EQ(ss(Main->StatusText(0)), "");
    std::string file = Dir.File(name);
    // The default length is 100, written as one number a line.
    EXPECT_EQ(lines(TTempDir::Read(file)).size(), 100u);
    std::vector<std::string> inProject = Project->getGroupSequenceList("New group");
    // Counting, rather than searching, would also show a file that was added twice.
    EXPECT_EQ(std::count(inProject.begin(), inProject.end(), file), c.Add ? 1 : 0) << name;
    bool shown = false;
    for (TformSequence *form : windows())
      if (form->windowTitle() == qs(name)) {
        shown = true;
        EXPECT_FALSE(form->Modified());
        // As many blocks as numbers, so the window has no empty last line.
        EXPECT_EQ(form->MemoSequence->document()->blockCount(), 100);
        // The generated name appears only in the title; the form itself still counts as untitled.
        EXPECT_EQ(form->FileName, "Untitled");
      }
    EXPECT_EQ(shown, c.Show) << name;
  }
}

TEST_F(GenerateSequenceForm, SymbolFilesUseTheFirstLettersOfTheChosenAlphabet) {
  const struct {
    TButtonOf Output;
    const char *Size;
    bool Debug;
    std::string Letters;
    // With one symbol a line the file has 101 lines for 100 symbols: one line is empty, as the
    // joined text below is still 100 long.
    std::size_t Lines;
  } cases[] = {
      {&TformGenerateSequence::RadioButtonSymbols1perLine, "2", false, "01", 101},
      {&TformGenerateSequence::RadioButtonSymbolsAllIn1Line, "4", false, "ACGT", 1},
      {&TformGenerateSequence::RadioButtonNumbers, "4", true, "", 100},
  };
  for (const auto &c : cases) {
    TScriptedUserInterface ui;
    // In the first case there is no file yet, so the answer goes unused.
    ui.Answers = {TAnswer::Yes}; // the file of the case before
    generate([&](TformGenerateSequence &d) {
      (d.*c.Output)->click();
      d.RadioButtonGaussianNoise->click();
      // Setting the size refills the alphabets and selects the first: "01" for 2 and "ACGT" for 4,
      // which gives the letters expected.
      d.EditAlphabetSize->setText(QString::fromLatin1(c.Size));
      d.cbDebugMode->setChecked(c.Debug);
      d.cbAddToProject->setChecked(false);
      d.cbShowInTextWindow->setChecked(false);
    });
    std::vector<std::string> file = lines(TTempDir::Read(Dir.File("GaussianNoise.txt")));
    ASSERT_EQ(file.size(), c.Lines) << c.Size;
    std::string symbols;
    for (const std::string &line : file)
      symbols += line;
    if (c.Letters.empty()) {
      // Debug Mode leaves a numbers file as plain numbers.
      for (const std::string &line : file) {
        double v;
        EXPECT_TRUE(TryStrToFloat(line, v)) << line;
      }
      continue;
    }
    EXPECT_EQ(symbols.size(), 100u);
    EXPECT_EQ(symbols.find_first_not_of(c.Letters), std::string::npos) << symbols;
    // Each letter must occur, so a partition that puts all values into one part is caught.
    for (char letter : c.Letters)
      EXPECT_NE(symbols.find(letter), std::string::npos) << letter;
  }
}

TEST_F(GenerateSequenceForm, AnExistingTargetIsReplacedOnlyAfterYes) {
  std::string file = Dir.Write("WhiteNoise.txt", "keep");
  for (TAnswer answer : {TAnswer::No, TAnswer::Yes}) {
    TScriptedUserInterface ui;
    ui.Answers = {answer};
    // Changes nothing, so OK runs with the defaults, and these lead to the WhiteNoise.txt written
    // above.
    generate([](TformGenerateSequence &) {});
    EXPECT_EQ(ui.Texts("question"), std::vector<std::string>{"Do you want to replace \"" + file + "\"?"});
    bool replaced = answer == TAnswer::Yes;
    // After No the old content stays and neither a window nor an entry is made. As No comes first,
    // the single window and entry after Yes can only be from the second run.
    EXPECT_EQ(TTempDir::Read(file) == "keep", !replaced);
    EXPECT_EQ(windows().size(), replaced ? 1 : 0);
    EXPECT_EQ(Project->getGroupSequenceList("New group").size(), replaced ? 1u : 0u);
  }
}

TEST_F(GenerateSequenceForm, EmptyOutputCreatesAnEmptyFile) {
  generate([](TformGenerateSequence &d) {
    d.RadioButtonEmpty->click();
    d.EditFileName->setText("empty.txt");
  });
  std::string file = Dir.File("empty.txt");
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(std::filesystem::file_size(file), 0u);
  // An empty file counts as saved, so it gets its window and its project entry like any other.
  EXPECT_TRUE(Dialog->savedOK);
  ASSERT_EQ(windows().size(), 1);
  EXPECT_EQ(windows()[0]->windowTitle(), "empty.txt");
  EXPECT_FALSE(windows()[0]->Modified());
  EXPECT_EQ(Project->getGroupSequenceList("New group"), std::vector<std::string>{file});
}

TEST_F(GenerateSequenceForm, FailuresOfTheSourceAndOfTheWrite) {
  {
    // The source fails: nothing is written, added or shown.
    TScriptedUserInterface ui;
    generate([](TformGenerateSequence &d) {
      d.RadioButtonSineWave->click();
      d.updateControls();
      // The value 0 gets past the check of the fields and fails only in the source, as the single
      // message shows.
      d.EditSineWave->setText("0");
    });
    EXPECT_EQ(ui.Messages(), std::vector<std::string>{"ERROR in SineWave algorithm"});
    EXPECT_FALSE(std::filesystem::exists(Dir.File("SineWave.txt")));
    EXPECT_TRUE(windows().isEmpty());
    EXPECT_TRUE(Project->getGroupSequenceList("New group").empty());
  }
  {
    // The write fails: the dialog still closes with OK and the window is
    // marked modified.
    TScriptedUserInterface ui;
    std::string target = Dir.File("missing") + "/WhiteNoise.txt";
    generate([](TformGenerateSequence &d) {
      // The dialog still has the sine source from the first block; this click also sets the file
      // name back to WhiteNoise.txt.
      d.RadioButtonWhiteNoise->click();
      // The folder does not exist and the path has no ending slash; the target in the message
      // shows that one is put in.
      d.EditPath->setText(d.EditPath->text() + "missing");
    });
    EXPECT_EQ(ui.Messages(),
              std::vector<std::string>{"ERROR saving sequence to " + target + ": No such file or directory"});
    ASSERT_EQ(windows().size(), 1);
    // The mark is kept because the 100 numbers are in the window but not on disk.
    EXPECT_TRUE(windows()[0]->Modified());
    EXPECT_EQ(windows()[0]->MemoSequence->document()->blockCount(), 100);
    EXPECT_EQ(Project->getGroupSequenceList("New group"), std::vector<std::string>{target});
  }
}

TEST_F(GenerateSequenceForm, FileButtonSplitsTheChosenName) {
  TScriptedUserInterface ui;
  // The answer that the scripted file dialog gives in place of a user's choice.
  ui.AnswerFiles({"/data/series/mine.txt"});
  Dialog->EditPath->setText("/start/");
  Dialog->BitBtnFileSave->click();
  ASSERT_EQ(ui.FileDialogs.size(), 1u);
  EXPECT_EQ(ui.FileDialogs[0].Title, "Save");
  // The dialog must open with what the two fields hold at that moment, not with the project's
  // default path.
  EXPECT_EQ(ui.FileDialogs[0].InitialDir, "/start/");
  EXPECT_EQ(ui.FileDialogs[0].FileName, "WhiteNoise.txt");
  // The name is split after its last slash, which stays with the path.
  EXPECT_EQ(Dialog->EditPath->text(), "/data/series/");
  EXPECT_EQ(Dialog->EditFileName->text(), "mine.txt");
}

TEST_F(GenerateSequenceForm, NumbersFollowTheLocale) {
  // This changes the default for the whole process. The guard below sets it back in its
  // destructor, so that also happens when a failing ASSERT leaves the test early.
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  struct TRestore {
    ~TRestore() { QLocale::setDefault(QLocale::c()); }
  } restore;
  // A dialog of its own, as the one from SetUp got its texts before the locale was changed.
  TformGenerateSequence dialog(Main.get());
  // The default of .5 with the German decimal comma; the check of the input must accept the same
  // form.
  EXPECT_EQ(dialog.EditBernoulli_p->text(), ",5");
  dialog.RadioButtonBernoulli->click();
  TScriptedUserInterface ui;
  EXPECT_TRUE(dialog.userInputOK());

  dialog.RadioButtonGaussianNoise->click();
  // Unlike a numbers file, a symbol file in debug mode also lists the numbers and bounds, which
  // makes the decimal sign visible.
  dialog.cbDebugMode->setChecked(true);
  dialog.RadioButtonSymbolsAllIn1Line->click();
  dialog.EditPath->setText(qs(Dir.Path() + "/"));
  // Calls the handler directly, so no event loop and no shown dialog is needed.
  dialog.ButtonOKClick();
  EXPECT_TRUE(dialog.savedOK);
  std::vector<std::string> file = lines(TTempDir::Read(Dir.File("GaussianNoise.txt")));
  // The parts add up to 3 + 100 + 3 + 2 + 1 = 109 lines.
  ASSERT_EQ(file.size(), 109u); // 3 titles, 100 numbers, 3 bounds, 2 empty lines, symbols
  for (std::size_t k = 1; k <= 100; ++k)
    EXPECT_EQ(file[k].find('.'), std::string::npos) << file[k];
  // Finding no point is not enough, as whole numbers have none either; a comma proves that the
  // locale was used.
  EXPECT_NE(file[1].find(','), std::string::npos);
  EXPECT_EQ(file.back().find_first_not_of("01"), std::string::npos);
  EXPECT_TRUE(ui.Events.empty());
}

} // namespace
