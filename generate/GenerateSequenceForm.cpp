// SPDX-License-Identifier: MIT
#include "generate/GenerateSequenceForm.h"

#include "core/Globals.h"
#include "core/Progress.h"
#include "core/QtUserInterface.h"
#include "core/UserInterface.h"
#include "workbench/Workbench.h"
#include "workbench/StatusBarProgress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>
#include <new>

// Builds and runs the dialog that generates a sequence and saves it to a file. Clicks on the
// output and source buttons go through updateControls, which enables just the fields that apply.
// OK checks the input, lets Generator compute the values, saves them, and for symbol output
// partitions them and saves again. The results stay in the dialog's members after it closes, where
// the caller that ran it reads them. This pointer leads to the dialog built last and is null when
// that one is gone.
TformGenerateSequence *formGenerateSequence = nullptr;

namespace {

// Has static storage because Generator keeps its address, which must stay valid for as long as a
// dialog can generate.
TStatusBarProgress statusBarProgress;

// The width is an upper limit, not a fixed size, so a layout may still make the field narrower.
QLineEdit *edit(const QString &text, QWidget *parent, int width) {
  auto *field = new QLineEdit(text, parent);
  field->setMaximumWidth(width);
  return field;
}

} // namespace

// Creates the widgets group by group, then fills in what depends on several of them. The order
// matters at the end: selectAlphabet and updateControls touch widgets from nearly all the groups,
// so they can run only when those exist.
TformGenerateSequence::TformGenerateSequence(QWidget *parent)
    : QDialog(parent), Generator(DecimalSeparator()) {
  formGenerateSequence = this;
  setWindowTitle(QStringLiteral("FormGenerateSequence"));
  setModal(true);
  Generator.Progress = &statusBarProgress;

  gbOutput = new QGroupBox(tr("Output"), this);
  RadioButtonNumbers = new QRadioButton(tr("Numbers, 1 per Line"), gbOutput);
  RadioButtonSymbols1perLine = new QRadioButton(tr("Symbols, 1 per Line"), gbOutput);
  RadioButtonSymbolsAllIn1Line = new QRadioButton(tr("Symbols, All In 1 Line"), gbOutput);
  RadioButtonEmpty = new QRadioButton(tr("Empty"), gbOutput);
  // setChecked does not emit clicked, so presetting a button never runs updateControls or
  // sourceClick while later widgets are still uninitialized pointers. The constructor calls
  // updateControls itself at its end.
  RadioButtonNumbers->setChecked(true);
  auto *outputLayout = new QVBoxLayout(gbOutput);
  for (QRadioButton *button :
       {RadioButtonNumbers, RadioButtonSymbols1perLine, RadioButtonSymbolsAllIn1Line, RadioButtonEmpty}) {
    outputLayout->addWidget(button);
    connect(button, &QRadioButton::clicked, this, &TformGenerateSequence::updateControls);
  }
  outputLayout->addStretch();

  gbSequence = new QGroupBox(tr("Sequence"), this);
  LabelLength = new QLabel(tr("Length:"), gbSequence);
  EditLength = edit(QStringLiteral("100"), gbSequence, 90);
  LabelAlphabetSize = new QLabel(tr("Alphabet Size:"), gbSequence);
  EditAlphabetSize = edit(QStringLiteral("2"), gbSequence, 90);
  auto *sequenceLayout = new QGridLayout(gbSequence);
  sequenceLayout->addWidget(LabelLength, 0, 0);
  sequenceLayout->addWidget(EditLength, 0, 1);
  sequenceLayout->addWidget(LabelAlphabetSize, 1, 0);
  sequenceLayout->addWidget(EditAlphabetSize, 1, 1);
  sequenceLayout->setRowStretch(2, 1);

  gbPartition = new QGroupBox(tr("Partition"), this);
  rbEqualFrequency = new QRadioButton(tr("Equal Frequency"), gbPartition);
  rbEqualIntervals = new QRadioButton(tr("Equal Intervals"), gbPartition);
  rbMultiplesOfRMS = new QRadioButton(tr("Multiples of R.M.S."), gbPartition);
  // Radio buttons exclude each other per parent widget, so each group box keeps its own choice and
  // this one does not clear the output or source choice.
  rbEqualFrequency->setChecked(true);
  auto *partitionLayout = new QVBoxLayout(gbPartition);
  partitionLayout->addWidget(rbEqualFrequency);
  partitionLayout->addWidget(rbEqualIntervals);
  partitionLayout->addWidget(rbMultiplesOfRMS);
  partitionLayout->addStretch();

  gbSource = new QGroupBox(tr("Source"), this);
  RadioButtonWhiteNoise = new QRadioButton(tr("White Noise"), gbSource);
  RadioButtonExponentialNoise = new QRadioButton(tr("Exponential Noise"), gbSource);
  RadioButtonGaussianNoise = new QRadioButton(tr("Gaussian Noise"), gbSource);
  RadioButtonBernoulli = new QRadioButton(tr("Bernoulli"), gbSource);
  RadioButtonLogisticMap = new QRadioButton(tr("Logistic Map"), gbSource);
  RadioButtonHenonX = new QRadioButton(tr("Henon: X"), gbSource);
  RadioButtonHenonY = new QRadioButton(tr("Y"), gbSource);
  RadioButtonLorenzX = new QRadioButton(tr("Lorenz: X"), gbSource);
  RadioButtonLorenzY = new QRadioButton(tr("Y"), gbSource);
  RadioButtonLorenzZ = new QRadioButton(tr("Z"), gbSource);
  RadioButtonSineWave = new QRadioButton(tr("Sine Wave"), gbSource);
  RadioButtonWhiteNoise->setChecked(true);
  LabelBernoulli_n = new QLabel(tr("n ="), gbSource);
  EditBernoulli_n = edit(QStringLiteral("1"), gbSource, 70);
  LabelBernoulli_p = new QLabel(tr("p ="), gbSource);
  // ".5" where the locale writes ".", ",5" where it writes ",": the default
  // must read back in the user's locale.
  EditBernoulli_p = edit(qs(DecimalSeparator() + "5"), gbSource, 70);
  LabelLogisticMapR = new QLabel(tr("R ="), gbSource);
  EditLogisticMapR = edit(QStringLiteral("4"), gbSource, 70);
  LabelSineWave = new QLabel(tr("T ="), gbSource);
  EditSineWave = edit(QStringLiteral("50"), gbSource, 70);
  auto *sourceLayout = new QGridLayout(gbSource);
  // Places widgets in consecutive columns of row r. A null entry still advances the column, so in
  // row 4 the "p =" label lands in column 1, right under "n =", with column 0 left blank.
  auto row = [&](int r, std::initializer_list<QWidget *> widgets) {
    int column = 0;
    for (QWidget *widget : widgets) {
      if (widget)
        sourceLayout->addWidget(widget, r, column);
      ++column;
    }
  };
  row(0, {RadioButtonWhiteNoise});
  row(1, {RadioButtonExponentialNoise});
  row(2, {RadioButtonGaussianNoise});
  row(3, {RadioButtonBernoulli, LabelBernoulli_n, EditBernoulli_n});
  row(4, {nullptr, LabelBernoulli_p, EditBernoulli_p});
  row(5, {RadioButtonLogisticMap, LabelLogisticMapR, EditLogisticMapR});
  // Packs the buttons of one system into a single line across columns 0 to 2, so they don't take
  // the column widths of the labels and edit fields. They remain children of gbSource and
  // therefore exclude the other sources too.
  auto coordinates = [&](int r, std::initializer_list<QWidget *> widgets) {
    auto *line = new QHBoxLayout;
    for (QWidget *widget : widgets)
      line->addWidget(widget);
    line->addStretch();
    sourceLayout->addLayout(line, r, 0, 1, 3);
  };
  coordinates(6, {RadioButtonHenonX, RadioButtonHenonY});
  coordinates(7, {RadioButtonLorenzX, RadioButtonLorenzY, RadioButtonLorenzZ});
  row(8, {RadioButtonSineWave, LabelSineWave, EditSineWave});
  sourceLayout->setColumnStretch(3, 1);
  sourceLayout->setRowStretch(9, 1);
  for (QRadioButton *button :
       {RadioButtonWhiteNoise, RadioButtonExponentialNoise, RadioButtonGaussianNoise, RadioButtonBernoulli,
        RadioButtonLogisticMap, RadioButtonHenonX, RadioButtonHenonY, RadioButtonLorenzX, RadioButtonLorenzY,
        RadioButtonLorenzZ, RadioButtonSineWave})
    connect(button, &QRadioButton::clicked, this, &TformGenerateSequence::sourceClick);

  gbAlphabet = new QGroupBox(tr("Alphabet"), this);
  cbAlphabets = new QComboBox(gbAlphabet);
  cbAlphabets->setEditable(false);
  cbAlphabets->setToolTip(tr("Alphabet"));
  cbAlphabets->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  cbAlphabets->setMinimumContentsLength(24);
  auto *alphabetLayout = new QVBoxLayout(gbAlphabet);
  alphabetLayout->addWidget(cbAlphabets);

  gbSaveSequenceAs = new QGroupBox(tr("Save Sequence As"), this);
  Label1 = new QLabel(tr("Path:"), gbSaveSequenceAs);
  EditPath = new QLineEdit(gbSaveSequenceAs);
  Label2 = new QLabel(tr("File Name:"), gbSaveSequenceAs);
  EditFileName = new QLineEdit(gbSaveSequenceAs);
  BitBtnFileSave = new QToolButton(gbSaveSequenceAs);
  BitBtnFileSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  BitBtnFileSave->setToolTip(tr("Save"));
  cbShowInTextWindow = new QCheckBox(tr("Show in Text Window"), gbSaveSequenceAs);
  cbAddToProject = new QCheckBox(tr("Add to Project"), gbSaveSequenceAs);
  cbShowInTextWindow->setChecked(true);
  cbAddToProject->setChecked(true);
  auto *saveLayout = new QGridLayout(gbSaveSequenceAs);
  saveLayout->addWidget(Label1, 0, 0);
  saveLayout->addWidget(EditPath, 0, 1, 1, 2);
  saveLayout->addWidget(Label2, 1, 0);
  saveLayout->addWidget(EditFileName, 1, 1);
  saveLayout->addWidget(BitBtnFileSave, 1, 2);
  auto *checks = new QHBoxLayout;
  checks->addWidget(cbShowInTextWindow);
  checks->addWidget(cbAddToProject);
  checks->addStretch();
  saveLayout->addLayout(checks, 2, 0, 1, 3);
  saveLayout->setColumnStretch(1, 1);
  connect(BitBtnFileSave, &QToolButton::clicked, this, &TformGenerateSequence::BitBtnFileSaveClick);

  PanelLeft = new QWidget(this);
  ButtonOK = new QPushButton(tr("&OK"), PanelLeft);
  ButtonCancel = new QPushButton(tr("&Cancel"), PanelLeft);
  cbDebugMode = new QCheckBox(tr("Debug Mode"), PanelLeft);
  // Enter presses OK from the edit fields.
  ButtonOK->setDefault(true);
  ButtonOK->setAutoDefault(true);
  auto *panelLayout = new QVBoxLayout(PanelLeft);
  panelLayout->setContentsMargins(0, 0, 0, 0);
  panelLayout->addWidget(ButtonOK);
  panelLayout->addWidget(ButtonCancel);
  panelLayout->addStretch();
  panelLayout->addWidget(cbDebugMode);
  connect(ButtonOK, &QPushButton::clicked, this, &TformGenerateSequence::ButtonOKClick);
  connect(ButtonCancel, &QPushButton::clicked, this, &TformGenerateSequence::ButtonCancelClick);

  auto *grid = new QGridLayout(this);
  grid->addWidget(gbOutput, 0, 0);
  // Spans rows 0 to 2, beside the output, sequence and partition boxes stacked in column 0.
  grid->addWidget(gbSource, 0, 1, 3, 1);
  grid->addWidget(gbSequence, 1, 0);
  grid->addWidget(gbPartition, 2, 0);
  grid->addWidget(gbAlphabet, 3, 0, 1, 2);
  grid->addWidget(gbSaveSequenceAs, 4, 0, 1, 2);
  grid->addWidget(PanelLeft, 0, 2, 5, 1);
  grid->setColumnStretch(1, 1);

  // Esc presses Cancel: QDialog rejects on Esc, which is what Cancel does.
  EditFileName->setText(qs(DefaultFileName(smWhiteNoise)));
  // Connected only now, when cbAlphabets and gbAlphabet exist, because the slot rebuilds both. The
  // initial text "2" was set without a signal reaching it, so the next line fills the list by
  // hand.
  connect(EditAlphabetSize, &QLineEdit::textChanged, this, &TformGenerateSequence::EditAlphabetSizeChange);
  selectAlphabet();
  updateControls();
}

// Clears the global pointer only if it still refers to this dialog, so destroying an older
// instance does not unregister a newer one.
TformGenerateSequence::~TformGenerateSequence() {
  if (formGenerateSequence == this)
    formGenerateSequence = nullptr;
}

// Numbers is the fallback: it is returned when its button is checked and also if none is.
TOutputMode TformGenerateSequence::outputMode() const {
  if (RadioButtonSymbols1perLine->isChecked())
    return TOutputMode::SymbolsPerLine;
  if (RadioButtonSymbolsAllIn1Line->isChecked())
    return TOutputMode::SymbolsInLine;
  if (RadioButtonEmpty->isChecked())
    return TOutputMode::Empty;
  return TOutputMode::Numbers;
}

// Pairs each button with its code explicitly, so the codes need not follow the order of the
// buttons on screen. As the buttons exclude each other, at most one entry matches; smNone means
// that none is checked.
int TformGenerateSequence::getSourceMode() const {
  const std::pair<QRadioButton *, int> order[] = {{RadioButtonWhiteNoise, smWhiteNoise},
                                                  {RadioButtonExponentialNoise, smExponentialNoise},
                                                  {RadioButtonGaussianNoise, smGaussianNoise},
                                                  {RadioButtonBernoulli, smBernoulli},
                                                  {RadioButtonLogisticMap, smLogisticMap},
                                                  {RadioButtonHenonX, smHenonX},
                                                  {RadioButtonHenonY, smHenonY},
                                                  {RadioButtonLorenzX, smLorenzX},
                                                  {RadioButtonLorenzY, smLorenzY},
                                                  {RadioButtonLorenzZ, smLorenzZ},
                                                  {RadioButtonSineWave, smSineWave}};
  for (const auto &[button, code] : order)
    if (button->isChecked())
      return code;
  return smNone;
}

// Takes a snapshot of the input. The edit fields are handed over as typed, without conversion or
// checks here; userInputOK passes this snapshot to InputError before GenerateValues takes a second
// one for Generator.
TRecGenerateSettings TformGenerateSequence::settings() const {
  TRecGenerateSettings s;
  s.Output = outputMode();
  s.Source = getSourceMode();
  s.Length = ss(EditLength->text());
  s.AlphabetSize = ss(EditAlphabetSize->text());
  s.BernoulliN = ss(EditBernoulli_n->text());
  s.BernoulliP = ss(EditBernoulli_p->text());
  s.LogisticR = ss(EditLogisticMapR->text());
  s.SineT = ss(EditSineWave->text());
  s.Alphabet = ss(cbAlphabets->currentText());
  // Equal frequency is also the answer when no partition button is checked.
  s.Partition = rbEqualIntervals->isChecked()   ? TPartitionMethod::EqualIntervals
                : rbMultiplesOfRMS->isChecked() ? TPartitionMethod::MultiplesOfRMS
                                                : TPartitionMethod::EqualFrequency;
  s.DebugMode = cbDebugMode->isChecked();
  return s;
}

// Asks ControlState which parts apply to the current output and source, and applies the answer to
// the widgets. It changes no value or choice, so text typed in a disabled field is still there
// when the field is enabled again.
void TformGenerateSequence::updateControls() {
  TRecControlState state = ControlState(outputMode(), getSourceMode());
  auto enable = [](std::initializer_list<QWidget *> widgets, bool on) {
    for (QWidget *widget : widgets)
      widget->setEnabled(on);
  };
  enable({gbSource, RadioButtonWhiteNoise, RadioButtonExponentialNoise, RadioButtonGaussianNoise,
          RadioButtonBernoulli, RadioButtonLogisticMap, RadioButtonHenonX, RadioButtonHenonY,
          RadioButtonLorenzX, RadioButtonLorenzY, RadioButtonLorenzZ, RadioButtonSineWave},
         state.Source);
  // A disabled box disables its children whatever their own flags say, while an enabled box leaves
  // them to those flags. That is why length and alphabet size are set separately below.
  enable({gbSequence}, state.Sequence);
  enable({LabelLength, EditLength}, state.Length);
  enable({LabelAlphabetSize, EditAlphabetSize}, state.AlphabetSize);
  enable({gbPartition, rbEqualFrequency, rbEqualIntervals, rbMultiplesOfRMS}, state.Partition);
  enable({gbAlphabet, cbAlphabets}, state.Alphabet);
  // These fields sit inside gbSource, so they are usable only if both state.Source and their own
  // flag are true.
  enable({LabelBernoulli_n, EditBernoulli_n, LabelBernoulli_p, EditBernoulli_p}, state.BernoulliFields);
  enable({LabelLogisticMapR, EditLogisticMapR}, state.LogisticField);
  enable({LabelSineWave, EditSineWave}, state.SineField);
}

// Replaces the file name with the default for the chosen source, including a name the user typed.
// Since clicked also fires for a button that is already checked, clicking the same source again
// restores its default name.
void TformGenerateSequence::sourceClick() {
  updateControls();
  EditFileName->setText(qs(DefaultFileName(getSourceMode())));
}

void TformGenerateSequence::EditAlphabetSizeChange() { selectAlphabet(); }

// Rebuilds the list of alphabets for the size in the edit field. It runs on each change of that
// text and whenever the dialog is shown, and each successful run moves the choice back to the
// first entry.
void TformGenerateSequence::selectAlphabet() {
  const std::string text = ss(EditAlphabetSize->text());
  // The field is briefly empty while the user replaces a number, so this is no error; the old list
  // and title stay until a digit follows.
  if (text.empty())
    return;
  std::int64_t size = 0;
  try {
    // Converted before the list is cleared, so text that is not a number reports an error and
    // leaves the previous choices in place.
    size = ReadWholeNumber(text);
  } catch (const EConvertError &e) {
    UI().ShowError(e.what());
    return;
  }
  cbAlphabets->clear();
  for (const std::string &choice : AlphabetChoices(size))
    cbAlphabets->addItem(qs(choice));
  cbAlphabets->setCurrentIndex(0);
  // Uses the text as typed: "4" gives "Alphabet: First 4 letters in", completed by the list below
  // the title.
  gbAlphabet->setTitle(QStringLiteral("Alphabet: First ") + qs(text) + QStringLiteral(" letters in"));
}

// Input can fail in two ways: a field that does not convert throws, and one that converts but is
// not acceptable yields a message. Both are shown here, so the caller only needs to stop; an empty
// message means the input passed.
bool TformGenerateSequence::userInputOK() {
  std::string message;
  try {
    message = InputError(settings(), DecimalSeparator());
  } catch (const EConvertError &e) {
    UI().ShowError(e.what());
    return false;
  }
  if (message.empty())
    return true;
  UI().ShowMessage(message);
  return false;
}

// Generates and saves one sequence, returning whether generation succeeded. A failed save does not
// change the result: it is reported, and the dialog can still be accepted. The input must have
// passed userInputOK first.
bool TformGenerateSequence::GenerateValues() {
  Generator.valueList.clear();
  // The dialog object can be shown and run many times, so traces of the previous run are removed
  // before anything can return early.
  savedOK = false;
  sequenceFileName.clear();
  sequenceFullName = JoinPath(ss(EditPath->text()), ss(EditFileName->text()));
  // Asked before generating, so a refusal costs no computation. It is also the only question for
  // this run: the second save in ButtonOKClick replaces the file without asking again. With no
  // workbench the question is skipped.
  if (Workbench() && !Workbench()->SaveIfFileExists(sequenceFullName))
    return false;
  // Settings and decimal separator are handed over for each run, as Generator otherwise keeps
  // those of the previous run or of its construction.
  Generator.Settings = settings();
  Generator.SetDecimalSeparator(DecimalSeparator());
  generatedOK = Generator.GenerateValues();
  // Tested apart from generatedOK, so a recorded failure is shown whatever the call returned.
  if (Generator.Failure)
    UI().ShowMessage(Generator.Failure->Text());
  sequenceLength = Generator.sequenceLength;
  SaveSequence();
  return generatedOK;
}

// Writes Generator's current text to sequenceFullName, which GenerateValues must have set. It runs
// once after generating and, for symbol output, again after partitioning, when the same file is
// replaced. Without a generated sequence it does nothing, so no file is created.
void TformGenerateSequence::SaveSequence() {
  if (!generatedOK)
    return;
  sequenceFileName = ss(EditFileName->text());
  if (const TOutcome failure = AtomicWriteFile(sequenceFullName, Generator.Text()))
    UI().ShowMessage(WithCause("ERROR saving sequence to " + sequenceFullName, failure));
  else
    savedOK = true;
}

// Ends in one of three ways: wrong input leaves the dialog open for correction, a refused
// overwrite or failed generation rejects it, and otherwise it is accepted. Only acceptance makes
// the caller use the results.
void TformGenerateSequence::ButtonOKClick() {
  TOutputMode mode = outputMode();
  // Handled before userInputOK, since an empty sequence needs no length, source or alphabet, and
  // bad text in those fields must not block it.
  if (mode == TOutputMode::Empty) {
    // An empty sequence still gets its file, so the project entry and the
    // window refer to a real one.
    Generator.values.clear();
    // Drops values of an earlier run, which would otherwise remain in Generator beside an empty
    // file.
    Generator.valueList.clear();
    savedOK = false;
    sequenceFileName = ss(EditFileName->text());
    sequenceFullName = JoinPath(ss(EditPath->text()), sequenceFileName);
    if (Workbench() && !Workbench()->SaveIfFileExists(sequenceFullName)) {
      reject();
      return;
    }
    // The empty second argument creates a file with no content; if that fails, savedOK stays false
    // from above and the dialog is still accepted.
    if (const TOutcome failure = AtomicWriteFile(sequenceFullName, {}))
      UI().ShowMessage(WithCause("ERROR saving sequence to " + sequenceFullName, failure));
    else
      savedOK = true;
    accept();
    return;
  }
  if (!userInputOK())
    return;
  if (!GenerateValues()) {
    reject();
    return;
  }
  try {
    if (mode != TOutputMode::Numbers) {
      // The argument separates the symbols: a line break puts each on its own line, an empty
      // string joins them, so A, B, A becomes ABA.
      Generator.PartitionValues(mode == TOutputMode::SymbolsPerLine ? "\r\n" : "");
      SaveSequence();
    }
  } catch (const std::bad_alloc &) {
    UI().ShowMessage("Not enough memory to generate the sequence " + sequenceFullName);
    reject();
    return;
  }
  accept();
}

void TformGenerateSequence::ButtonCancelClick() { reject(); }

// Only fills in the path and name fields from a file dialog. Nothing is written until OK, and
// cancelling leaves both fields as they were.
void TformGenerateSequence::BitBtnFileSaveClick() {
  TFileDialogOptions options;
  options.Title = "Save";
  options.InitialDir = ss(EditPath->text());
  options.FileName = ss(EditFileName->text());
  TFileDialogResult result = UI().SaveFile(options);
  if (!result.Accepted())
    return;
  // Splits the first chosen file into its folder and name: data/x.txt gives data for the path
  // field, after CleanFolder, and x.txt for the name field.
  std::filesystem::path chosen(result.Files.front());
  EditPath->setText(qs(CleanFolder(chosen.parent_path().string())));
  EditFileName->setText(qs(chosen.filename().string()));
}

// Prepares the dialog each time it is shown. The path returns to the workbench's default, or to
// empty without a workbench, while the file name and the other input keep their last values.
void TformGenerateSequence::FormShow() {
  selectAlphabet();
  updateControls();
  if (Workbench())
    Workbench()->StatusBar(0, "Generate New Sequence");
  EditPath->setText(qs(Workbench() ? Workbench()->DefaultPath() : std::string()));
  // Cleared so that SaveSequence and the caller cannot take the success of an earlier showing for
  // that of this one.
  generatedOK = false;
  savedOK = false;
  // A disabled widget cannot take the focus, and the partition box may be disabled by the output
  // mode kept from last time.
  if (rbEqualFrequency->isEnabled())
    rbEqualFrequency->setFocus();
}

void TformGenerateSequence::FormClose() {
  if (Workbench())
    Workbench()->StatusBar(0, std::string());
}

// A spontaneous event comes from the window system, for example when a minimized window is
// restored. Running FormShow then would overwrite the path the user has typed.
void TformGenerateSequence::showEvent(QShowEvent *event) {
  QDialog::showEvent(event);
  if (!event->spontaneous())
    FormShow();
}

// accept, reject, Esc and the window's close button all end up here, so the status bar text set by
// FormShow is cleared however the dialog ends.
void TformGenerateSequence::done(int result) {
  FormClose();
  QDialog::done(result);
}
