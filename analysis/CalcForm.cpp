// SPDX-License-Identifier: MIT
#include "analysis/CalcForm.h"

#include "core/QtUserInterface.h"
#include "core/Shuffle.h"
#include "core/UserInterface.h"
#include "workbench/Workbench.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

// Builds the modal options dialog that the Calc commands share and answers their questions about
// it afterwards. The constructor makes the tabs once and publishes the form through formCalc; a
// command then calls MakeVisible to pick its tabs and opens the dialog, and FormShow renews the
// title from the workbench. The widgets hold the state from one opening to the next, and the
// getters read it on demand. Ticking the corpus or cache box opens a chooser at once, and the tick
// is taken back when nothing was chosen.
TformCalc *formCalc = nullptr;

namespace {

// The panels that describe the current choice: bold on the info colour.
QLabel *infoPanel(const QString &text, QWidget *parent) {
  auto *panel = new QLabel(text, parent);
  // A QLabel otherwise guesses whether its text is markup, and these panels show group names and
  // folder paths that have to appear letter by letter.
  panel->setTextFormat(Qt::PlainText);
  // Needed for the background role below to show: without it the label leaves its background to
  // the parent.
  panel->setAutoFillBackground(true);
  panel->setBackgroundRole(QPalette::ToolTipBase);
  panel->setForegroundRole(QPalette::ToolTipText);
  QFont font = panel->font();
  font.setBold(true);
  panel->setFont(font);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setMargin(4);
  return panel;
}

} // namespace

TformCalc::TformCalc(QWidget *parent) : QDialog(parent) {
  // Registers the form for the commands, which reach it through this pointer alone; the destructor
  // takes the entry back.
  formCalc = this;
  setWindowTitle(QStringLiteral("Calc"));
  setModal(true);

  PanelTitle = infoPanel(QStringLiteral("Use X sequences from group Y"), this);
  PanelTitle->setAlignment(Qt::AlignCenter);
  PageControl1 = new QTabWidget(this);

  // Made without a parent, because addTab below hands the page to the tab widget, which owns it
  // from then on. The other pages are made the same way.
  tsCharacters = new QWidget;
  {
    auto *group = new QGroupBox(QStringLiteral("Character Sets"), tsCharacters);
    auto *form = new QFormLayout(group);
    cbValidCharacters = new QComboBox(group);
    cbValidCharacters->addItem(QStringLiteral("All"));
    cbValidCharacters->setCurrentIndex(0);
    form->addRow(QStringLiteral("Valid Characters"), cbValidCharacters);
    cbInvalidCharacters = new QComboBox(group);
    // getInvalidCharacters turns the chosen index straight back into a TCharacterSet, so this list
    // has to run in the order of the enumeration, without gaps.
    for (TCharacterSet set : {TCharacterSet::ControlExceptCrLf, TCharacterSet::Control, TCharacterSet::None,
                              TCharacterSet::Fasta})
      cbInvalidCharacters->addItem(QString::fromLatin1(CharacterSetCaption(set)));
    cbInvalidCharacters->setCurrentIndex(0);
    form->addRow(QStringLiteral("Invalid Characters"), cbInvalidCharacters);
    auto *layout = new QVBoxLayout(tsCharacters);
    layout->addWidget(group);
    layout->addStretch(1);
  }
  PageControl1->addTab(tsCharacters, QStringLiteral("Characters"));

  tsEntropy = new QWidget;
  {
    cbShannonEntropy = new QCheckBox(QStringLiteral("Shannon Entropy: H"), tsEntropy);
    cbShannonEntropy->setChecked(true);
    // Ticked and disabled, so the box informs the user and offers no choice.
    cbShannonEntropy->setEnabled(false);
    auto *layout = new QVBoxLayout(tsEntropy);
    layout->addWidget(cbShannonEntropy);
    layout->addStretch(1);
  }
  PageControl1->addTab(tsEntropy, QStringLiteral("Entropy"));

  tsGrammar = new QWidget;
  {
    // One compression procedure exists; it runs whichever method is chosen.
    auto *method = new QGroupBox(QStringLiteral("Grammar Method"), tsGrammar);
    auto *methods = new QVBoxLayout(method);
    rbTalvorn = new QRadioButton(QStringLiteral("TALVORN"), method);
    rbShortest = new QRadioButton(QStringLiteral("Shortest Words First"), method);
    rbLongest = new QRadioButton(QStringLiteral("Longest Words First"), method);
    rbMaximum = new QRadioButton(QStringLiteral("Maximum Gain per Step"), method);
    // Radio buttons with the same parent exclude each other, so this one tick settles the state of
    // all four.
    rbTalvorn->setChecked(true);
    for (QRadioButton *button : {rbTalvorn, rbShortest, rbLongest, rbMaximum})
      methods->addWidget(button);
    methods->addStretch(1);

    cbStepByStep = new QCheckBox(QStringLiteral("Get step by step results"), tsGrammar);
    cbRuleFrequency = new QCheckBox(QStringLiteral("Rule Frequency in results"), tsGrammar);
    gbCorpus = new QGroupBox(QStringLiteral("Corpus"), tsGrammar);
    auto *corpus = new QVBoxLayout(gbCorpus);
    cbAddCorpus = new QCheckBox(QStringLiteral("Add a Corpus before each sequence"), gbCorpus);
    PanelCorpus = infoPanel(QStringLiteral("Concat X sequences from group Y"), gbCorpus);
    PanelCorpus->setWordWrap(true);
    // The panel keeps its room while hidden and a long group name wraps, so
    // the dialog keeps its size whether a corpus is chosen or not.
    QSizePolicy policy(QSizePolicy::Ignored, PanelCorpus->sizePolicy().verticalPolicy());
    policy.setRetainSizeWhenHidden(true);
    PanelCorpus->setSizePolicy(policy);
    // Room for its three lines and one more should a long group name wrap.
    PanelCorpus->setMinimumHeight(4 * PanelCorpus->fontMetrics().lineSpacing() + 2 * PanelCorpus->margin() +
                                  4);
    PanelCorpus->hide();
    corpus->addWidget(cbAddCorpus);
    corpus->addWidget(PanelCorpus);
    corpus->addStretch(1);
    // Starts hidden; MakeVisible brings it back for the commands that take a corpus.
    gbCorpus->hide();

    auto *options = new QVBoxLayout;
    options->addWidget(cbStepByStep);
    options->addWidget(cbRuleFrequency);
    options->addWidget(gbCorpus, 1);
    options->addStretch(0);
    auto *layout = new QHBoxLayout(tsGrammar);
    layout->addWidget(method);
    layout->addLayout(options, 1);
  }
  PageControl1->addTab(tsGrammar, QStringLiteral("Complexity"));

  tsDistances = new QWidget;
  {
    // The command always builds all three matrices.
    auto *group = new QGroupBox(QStringLiteral("Build Matrix for:"), tsDistances);
    auto *boxes = new QVBoxLayout(group);
    CheckBoxAlgorithmDistance = new QCheckBox(QStringLiteral("Algorithmic Distance: D(x,y)"), group);
    CheckBoxRelativeDistance = new QCheckBox(QStringLiteral("Relative Distance: d(x,y)"), group);
    CheckBoxSimilarityFactor = new QCheckBox(QStringLiteral("Similarity Factor: s(x,y)"), group);
    for (QCheckBox *box : {CheckBoxAlgorithmDistance, CheckBoxRelativeDistance, CheckBoxSimilarityFactor}) {
      box->setChecked(true);
      box->setEnabled(false);
      boxes->addWidget(box);
    }
    // K values kept from earlier runs spare the engine runs of sequences
    // compared before, e.g. when one sequence joins a group.
    cbKCache = new QCheckBox(QStringLiteral("Keep K values in a cache folder"), tsDistances);
    LabelKCache = infoPanel(QString(), tsDistances);
    LabelKCache->setVisible(false);
    gbSupport = new QGroupBox(QStringLiteral("Tree Support"), tsDistances);
    auto *support = new QFormLayout(gbSupport);
    seSupportReplicates = new QSpinBox(gbSupport);
    seSupportReplicates->setRange(0, 10000);
    seSupportReplicates->setValue(0);
    // A QSpinBox shows this text in place of its minimum, so it stands for 0, the value with which
    // the distance command leaves out the tree support.
    seSupportReplicates->setSpecialValueText(QStringLiteral("0 (off)"));
    support->addRow(QStringLiteral("Support replicates"), seSupportReplicates);
    seSupportBlock = new QSpinBox(gbSupport);
    seSupportBlock->setRange(0, 100000000);
    seSupportBlock->setValue(0);
    // Tied to the minimum of 0 again, which reaches the bootstrap as a Block of 0. By the rule in
    // the text, n = 10000 gives 100 and n = 900 gives 50.
    seSupportBlock->setSpecialValueText(QStringLiteral("Automatic: max(50, sqrt(n))"));
    support->addRow(QStringLiteral("Block length"), seSupportBlock);
    cbSupportMethod = new QComboBox(gbSupport);
    // Both the order and the wording count: the distance command casts the index to a tree method
    // and prints the chosen text in its report and under the tree's title.
    cbSupportMethod->addItems(
        {QStringLiteral("UPGMA"), QStringLiteral("WPGMA"), QStringLiteral("Neighbor Joining")});
    support->addRow(QStringLiteral("Method"), cbSupportMethod);
    auto *layout = new QVBoxLayout(tsDistances);
    layout->addWidget(group);
    layout->addWidget(cbKCache);
    layout->addWidget(LabelKCache);
    layout->addWidget(gbSupport);
    layout->addStretch(1);
  }
  PageControl1->addTab(tsDistances, QStringLiteral("Distances"));

  tsSurrogateStatistics = new QWidget;
  {
    auto *group = new QGroupBox(QStringLiteral("Generate Surrogates"), tsSurrogateStatistics);
    auto *form = new QFormLayout(group);
    seCount = new QSpinBox(group);
    // Starts at 1, so the surrogate command cannot be asked for figures from no surrogates at all.
    seCount->setRange(1, 1000);
    seCount->setValue(10);
    form->addRow(QStringLiteral("Surrogate Count"), seCount);
    cbPreserve = new QComboBox(group);
    // The position in this list is what the surrogate command casts to TPreserve, so a new item
    // has to go where the enumeration has it.
    for (TPreserve preserve :
         {TPreserve::Symbols, TPreserve::Frequencies, TPreserve::Pairs, TPreserve::Triples})
      cbPreserve->addItem(QString::fromLatin1(PreserveCaption(preserve)));
    cbPreserve->setCurrentIndex(0);
    form->addRow(QStringLiteral("Preserve"), cbPreserve);
    cbAddEntropyValues = new QCheckBox(QStringLiteral("Add Entropy Values"), group);
    cbAddEntropyValues->setEnabled(false);
    form->addRow(cbAddEntropyValues);
    cbAddExceptionalWords = new QCheckBox(QStringLiteral("Add Exceptional Words"), group);
    cbAddExceptionalWords->setEnabled(false);
    form->addRow(cbAddExceptionalWords);
    LabelMaxWordLength = new QLabel(QStringLiteral("Max Word Length"), group);
    LabelMaxWordLength->setEnabled(false);
    seMaxWordLength = new QSpinBox(group);
    seMaxWordLength->setRange(1, 1000);
    seMaxWordLength->setValue(10);
    seMaxWordLength->setEnabled(false);
    form->addRow(LabelMaxWordLength, seMaxWordLength);
    auto *layout = new QVBoxLayout(tsSurrogateStatistics);
    layout->addWidget(group);
    layout->addStretch(1);
  }
  PageControl1->addTab(tsSurrogateStatistics, QStringLiteral("Surrogates"));

  ButtonOK = new QPushButton(QStringLiteral("OK"), this);
  // Lets the Enter key press OK.
  ButtonOK->setDefault(true);
  ButtonCancel = new QPushButton(QStringLiteral("Cancel"), this);
  auto *buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ButtonOK);
  buttons->addWidget(ButtonCancel);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PanelTitle);
  layout->addWidget(PageControl1, 1);
  layout->addLayout(buttons);
  resize(466, 265);

  // The boxes use clicked and not toggled: it comes from the user's own click, so the
  // setChecked(false) calls inside the handlers do not start them a second time.
  connect(cbStepByStep, &QCheckBox::clicked, this, &TformCalc::cbStepByStepClick);
  connect(cbAddCorpus, &QCheckBox::clicked, this, &TformCalc::cbAddCorpusClick);
  connect(cbKCache, &QCheckBox::clicked, this, &TformCalc::cbKCacheClick);
  connect(ButtonOK, &QPushButton::clicked, this, &TformCalc::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TformCalc::ButtonCancelClick);
}

TformCalc::~TformCalc() {
  // Clears the pointer only if it still means this form; a form made later has put itself there
  // and must stay reachable.
  if (formCalc == this)
    formCalc = nullptr;
}

void TformCalc::MakeVisible(QWidget *page) {
  gbCorpus->hide();
  const bool entropy = page == tsEntropy;
  // The Complexity tab goes with the distance and surrogate commands as well, since these also run
  // the grammar engine.
  const bool grammar = page == tsGrammar || page == tsDistances || page == tsSurrogateStatistics;
  PageControl1->setTabVisible(PageControl1->indexOf(tsCharacters), true);
  PageControl1->setTabVisible(PageControl1->indexOf(tsEntropy), entropy);
  PageControl1->setTabVisible(PageControl1->indexOf(tsGrammar), grammar);
  PageControl1->setTabVisible(PageControl1->indexOf(tsDistances), page == tsDistances);
  PageControl1->setTabVisible(PageControl1->indexOf(tsSurrogateStatistics), page == tsSurrogateStatistics);
  // Hidden for the surrogate command, which asks for no corpus. Hiding does not untick the box
  // inside, so getCorpusFiles would still return the files chosen earlier.
  gbCorpus->setVisible(page == tsGrammar || page == tsDistances);
  // Set last, when the tab of this page is visible again: hiding the current tab makes the tab
  // widget move on to another one.
  PageControl1->setCurrentWidget(page);
}

TByteSet TformCalc::getInvalidCharacters() const {
  // The items follow the order of the character sets.
  const int index = cbInvalidCharacters->currentIndex();
  // Without a choice the index is -1. That, or an index beyond Fasta, which is taken as the last
  // set, gives an empty set, so no byte is excluded.
  if (index < 0 || index > static_cast<int>(TCharacterSet::Fasta))
    return {};
  return ExcludedBytes(static_cast<TCharacterSet>(index));
}

// Sets all the bits, so every byte value counts as valid, in line with the single item of the
// combo box.
TByteSet TformCalc::getValidCharacters() const { return TByteSet().set(); }

std::vector<std::string> TformCalc::getCorpusFiles() const {
  // Unticking the box leaves CorpusFiles as it was, so the tick decides and not whether the list
  // is empty.
  if (!cbAddCorpus->isChecked())
    return {};
  return CorpusFiles;
}

void TformCalc::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  // Runs at each showing, so the title follows the selection of that moment although the form
  // itself is made only once.
  FormShow();
}

void TformCalc::FormShow() {
  // An index of -1 means that nothing is chosen; the first item then takes its place, here and in
  // the box below.
  if (cbValidCharacters->currentIndex() < 0)
    cbValidCharacters->setCurrentIndex(0);
  if (cbInvalidCharacters->currentIndex() < 0)
    cbInvalidCharacters->setCurrentIndex(0);
  // Without a workbench the title simply names 0 sequences and an empty group.
  const std::size_t count = Workbench() ? Workbench()->SelectedFiles().size() : 0;
  const std::string group = Workbench() ? Workbench()->SelectedGroup() : std::string();
  PanelTitle->setText(qs("Use " + std::to_string(count) + " Sequences from group \"" + group + "\""));
}

void TformCalc::cbStepByStepClick() { verifyGetStepByStepResults(); }

void TformCalc::verifyGetStepByStepResults() {
  // Only warns: the tick stays whatever the user thinks of the message, and taking it away shows
  // nothing.
  if (cbStepByStep->isChecked())
    UI().ShowMessage("WARNING! With the option \"Get step by step results\" checked you will decrement the "
                     "performance of your system for large sequences (length > 2000).");
}

void TformCalc::cbAddCorpusClick() {
  if (cbAddCorpus->isChecked()) {
    QString group;
    // The member list is handed over to be filled in place, and group receives the name shown in
    // the panel. Without a workbench this counts as nothing chosen.
    const bool chosen = Workbench() && Workbench()->ChooseSequences(CorpusFiles, group);
    if (chosen)
      PanelCorpus->setText(qs("Make the Corpus Sequence \nconcatenating " +
                              std::to_string(CorpusFiles.size()) + " sequences from group \n\"") +
                           group + QStringLiteral("\""));
    else {
      // With the tick gone, getCorpusFiles returns an empty list, whatever CorpusFiles holds after
      // the chooser was left.
      cbAddCorpus->setChecked(false);
      PanelCorpus->setText(QStringLiteral("Concat X sequences from group Y"));
    }
  }
  // Reads the box again instead of using chosen, so it covers a refused choice and a plain untick
  // alike.
  PanelCorpus->setVisible(cbAddCorpus->isChecked());
}

std::string TformCalc::getKCacheFolder() const {
  // The label is the only place where the folder is kept, so its text has to remain the bare path.
  // An empty result makes the distance command work without a cache.
  return cbKCache->isChecked() ? ss(LabelKCache->text()) : std::string();
}

void TformCalc::cbKCacheClick() {
  if (cbKCache->isChecked()) {
    const std::optional<std::string> folder =
        UI().ChooseFolder("K cache folder", Workbench() ? Workbench()->DefaultPath() : std::string());
    // A chooser left without a folder and an empty path end alike: the box is unticked, as a
    // ticked one has to stand for a usable path.
    if (folder && !folder->empty())
      LabelKCache->setText(qs(*folder));
    else
      cbKCache->setChecked(false);
  }
  // After an untick the label keeps the old path but is hidden, and getKCacheFolder ignores it;
  // the next tick asks for a folder again.
  LabelKCache->setVisible(cbKCache->isChecked());
}

// Ends exec with the code Accepted, the one result on which askOptions lets a command go on.
void TformCalc::ButtonOKClick() { accept(); }

// Ends exec with another code and resets nothing: the widgets keep what was changed, and the next
// command finds it there.
void TformCalc::ButtonCancelClick() { reject(); }
