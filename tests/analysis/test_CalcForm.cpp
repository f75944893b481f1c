// SPDX-License-Identifier: MIT
#include "AnalysisFixture.h"

#include "analysis/CalcForm.h"
#include "core/QtUserInterface.h"
#include "project/ProjectForm.h"
#include "project/SelectSequenceForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QGroupBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

namespace {

// Drives the calculation dialog through its own widgets and compares tabs, captions, defaults and
// the chosen corpus with what a user should see. The fixture supplies the dialog as formCalc, the
// project, the user interface that records messages and a temporary folder, and selectGroup puts
// named texts into group "G". A case that opens the sequence selection dialog queues its answer
// with a zero timer first, because the click does not return until that dialog is closed.
class CalcForm : public TAnalysisFixture {};

TEST_F(CalcForm, TabsShownPerPage) {
  TformCalc *calc = formCalc;
  struct TCase {
    QWidget *Page;
    std::vector<QWidget *> Shown;
    // Expected state of the corpus box, shown in these cases for the grammar and distance pages
    // alone.
    bool Corpus;
  };
  const std::vector<TCase> cases = {
      {calc->tsCharacters, {calc->tsCharacters}, false},
      {calc->tsEntropy, {calc->tsCharacters, calc->tsEntropy}, false},
      {calc->tsGrammar, {calc->tsCharacters, calc->tsGrammar}, true},
      {calc->tsDistances, {calc->tsCharacters, calc->tsGrammar, calc->tsDistances}, true},
      {calc->tsSurrogateStatistics,
       {calc->tsCharacters, calc->tsGrammar, calc->tsSurrogateStatistics},
       false},
  };
  for (const TCase &test : cases) {
    // One dialog goes through all the cases, so each call has to hide what the case before it
    // showed: the entropy tab of the second case must be gone in the third.
    calc->MakeVisible(test.Page);
    std::vector<QWidget *> shown;
    // Collected from left to right, so the comparison below covers the order of the tabs as well
    // as their number.
    for (int i = 0; i < calc->PageControl1->count(); ++i)
      if (calc->PageControl1->isTabVisible(i))
        shown.push_back(calc->PageControl1->widget(i));
    EXPECT_EQ(shown, test.Shown);
    EXPECT_EQ(calc->PageControl1->currentWidget(), test.Page);
    // isHidden asks about the box itself, while isVisible would also be false as long as the
    // dialog is not on screen.
    EXPECT_EQ(!calc->gbCorpus->isHidden(), test.Corpus);
  }
}

// The surrogate choices are offered, "Only Symbols" first and chosen, and the
// tree support is off until asked for.
TEST_F(CalcForm, PreserveChoicesAndSupportDefaults) {
  QStringList items;
  for (int i = 0; i < formCalc->cbPreserve->count(); ++i)
    items << formCalc->cbPreserve->itemText(i);
  // One joined string checks number, wording and order of the entries at once.
  EXPECT_EQ(items.join('|').toStdString(),
            "Only Symbols|Symbol Frequencies|Pairs and Symbols|Triples, Pairs, Symbols");
  EXPECT_TRUE(formCalc->cbPreserve->isEnabled());
  EXPECT_EQ(formCalc->cbPreserve->currentIndex(), 0);
  EXPECT_EQ(formCalc->seSupportReplicates->value(), 0);
  EXPECT_EQ(formCalc->seSupportBlock->value(), 0);
  EXPECT_EQ(formCalc->cbSupportMethod->currentText().toStdString(), "UPGMA");
}

TEST_F(CalcForm, CharacterSetsAndTitle) {
  TformCalc *calc = formCalc;
  EXPECT_EQ(calc->cbInvalidCharacters->currentIndex(), 0);
  // Indexed like the combo box; the third entry excludes nothing.
  const TByteSet presets[] = {ExcludedBytes(TCharacterSet::ControlExceptCrLf),
                              ExcludedBytes(TCharacterSet::Control), TByteSet(),
                              ExcludedBytes(TCharacterSet::Fasta)};
  ASSERT_EQ(calc->cbInvalidCharacters->count(), 4);
  EXPECT_EQ(calc->cbInvalidCharacters->itemText(1), "Control Codes (0..31)");
  for (int i = 0; i < 4; ++i) {
    calc->cbInvalidCharacters->setCurrentIndex(i);
    EXPECT_EQ(calc->getInvalidCharacters(), presets[i]);
  }
  // Bytes 10 and 13 are LF and CR, which the first preset lets through as symbols.
  EXPECT_FALSE(presets[0][10] || presets[0][13]);
  // The loop has left the last preset chosen, so a full set here shows that the invalid characters
  // do not narrow the valid ones.
  EXPECT_TRUE(calc->getValidCharacters().all());
  calc->cbInvalidCharacters->setCurrentIndex(0);

  // A new project has one empty group, selected.
  calc->FormShow();
  EXPECT_EQ(calc->PanelTitle->text(),
            qs("Use 0 Sequences from group \"" + formProject->getSelectedGroup() + "\""));
  selectGroup({{"a", "ab"}, {"b", "ba"}});
  calc->FormShow();
  EXPECT_EQ(calc->PanelTitle->text(), "Use 2 Sequences from group \"G\"");
}

TEST_F(CalcForm, StepByStepWarnsWhenChecked) {
  formCalc->cbStepByStep->click();
  ASSERT_EQ(UI->Messages().size(), 1u);
  EXPECT_EQ(UI->Messages()[0],
            "WARNING! With the option \"Get step by step results\" checked you will decrement the "
            "performance of your system for large sequences (length > 2000).");
  EXPECT_TRUE(formCalc->cbStepByStep->isChecked());
  formCalc->cbStepByStep->click();
  // Unchecking gives no second warning, so the count is still one.
  EXPECT_EQ(UI->Messages().size(), 1u);
}

TEST_F(CalcForm, CorpusChoice) {
  const std::vector<std::string> files = selectGroup({{"c1", "ab"}, {"c2", "ba"}});
  formCalc->MakeVisible(formCalc->tsGrammar);
  // Leaving the selection dialog with Cancel unchecks the box again.
  QTimer::singleShot(0, FormSelectSequence, [] { FormSelectSequence->reject(); });
  formCalc->cbAddCorpus->click();
  EXPECT_FALSE(formCalc->cbAddCorpus->isChecked());
  EXPECT_TRUE(formCalc->PanelCorpus->isHidden());
  EXPECT_TRUE(formCalc->getCorpusFiles().empty());

  // OK with both sequences of the group chosen.
  QTimer::singleShot(0, FormSelectSequence, [] {
    FormSelectSequence->cbSelectGroup->setCurrentText("G");
    // The list needs the group's sequences in it before selectAll can pick them.
    FormSelectSequence->cbSelectGroupChange();
    FormSelectSequence->lbSelectSequences->selectAll();
    FormSelectSequence->accept();
  });
  formCalc->cbAddCorpus->click();
  EXPECT_TRUE(formCalc->cbAddCorpus->isChecked());
  EXPECT_FALSE(formCalc->PanelCorpus->isHidden());
  EXPECT_EQ(formCalc->PanelCorpus->text(),
            "Make the Corpus Sequence \nconcatenating 2 sequences from group \n\"G\"");
  EXPECT_EQ(formCalc->getCorpusFiles(), files);

  // No answer is queued here: unchecking drops the corpus without opening the dialog again.
  formCalc->cbAddCorpus->click();
  EXPECT_TRUE(formCalc->PanelCorpus->isHidden());
  EXPECT_TRUE(formCalc->getCorpusFiles().empty());
}

// A long group name wraps inside the corpus panel rather than widening the
// dialog, and the dialog keeps its size when the box is checked and unchecked.
TEST_F(CalcForm, CorpusPanelKeepsTheDialogSize) {
  const std::string longGroup = "a group whose name is far longer than the dialog is wide, and more";
  formProject->AddSequenceToGroup(Dir.Write("c1", "ab"), longGroup);
  formProject->groupExists(longGroup, true);
  formCalc->MakeVisible(formCalc->tsGrammar);
  formCalc->show();
  // The layout has to settle before its size serves as the reference.
  QApplication::processEvents();
  const QSize before = formCalc->size();
  QTimer::singleShot(0, FormSelectSequence, [&] {
    FormSelectSequence->cbSelectGroup->setCurrentText(QString::fromStdString(longGroup));
    FormSelectSequence->cbSelectGroupChange();
    FormSelectSequence->lbSelectSequences->selectAll();
    FormSelectSequence->accept();
  });
  formCalc->cbAddCorpus->click();
  ASSERT_TRUE(formCalc->cbAddCorpus->isChecked());
  QApplication::processEvents();
  EXPECT_EQ(formCalc->size(), before);
  // The same dialog size would not reveal a panel that runs past its box, so the right edges are
  // compared too.
  EXPECT_LE(formCalc->PanelCorpus->geometry().right(), formCalc->gbCorpus->contentsRect().right());
  formCalc->cbAddCorpus->click();
  QApplication::processEvents();
  EXPECT_EQ(formCalc->size(), before);
  formCalc->hide();
}

} // namespace
