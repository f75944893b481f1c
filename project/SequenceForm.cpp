// SPDX-License-Identifier: MIT
#include "project/SequenceForm.h"

#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/UserInterface.h"
#include "project/BigTextView.h"
#include "project/LatinText.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QStatusBar>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cstring>
#include <filesystem>

namespace {

// Shows one sequence in a window where it can be edited and saved. The text lives in one of two
// editors: MemoSequence, or BigSequence once it is larger than BigTextThreshold; showText makes
// the choice and the other methods ask ShowsBigText which one to use. In the editors lines end in
// LF; Open converts to that and fileText turns it into CR LF for saving. While FileName equals
// Untitled the window has no file, and Save goes through SaveAs.
const std::string Untitled = "Untitled";

// The status panels' designed widths, the least they take; the last one
// also takes the rest of the bar. Where long figures leave too little room
// for every whole text, the panels drop words in front of their figures.
const int PanelWidths[4] = {110, 80, 120, 0};

std::string withoutFolder(const std::string &fileName) {
  return std::filesystem::path(fileName).filename().string();
}

} // namespace

TformSequence::TformSequence(QWidget *parent) : TChildForm(parent), FileName(Untitled) {
  setCaption(Untitled);
  resize(520, 360);
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);

  MemoSequence = new QPlainTextEdit(this);
  QFont font(QStringLiteral("Courier New"), 10);
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  MemoSequence->setFont(font);
  MemoSequence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Wraps may fall at any character: sequences have no words.
  MemoSequence->setWordWrapMode(QTextOption::WrapAnywhere);
  MemoSequence->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  MemoSequence->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  MemoSequence->installEventFilter(this);
  // The filter sits on both editor and viewport because keys and focus reach the editor, while
  // mouse and resize events reach the viewport.
  MemoSequence->viewport()->installEventFilter(this);
  layout->addWidget(MemoSequence, 1);

  BigSequence = new TBigTextView(this);
  BigSequence->setFont(font);
  BigSequence->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  BigSequence->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  BigSequence->installEventFilter(this);
  BigSequence->viewport()->installEventFilter(this);
  // An explicit hide, so that ShowsBigText is false from the start, even before the window is
  // shown.
  BigSequence->hide();
  layout->addWidget(BigSequence, 1);

  StatusBar1 = new QStatusBar(this);
  StatusBar1->setSizeGripEnabled(false);
  // These placeholders stay until UpdateStatusBar runs for the first time.
  const char *const texts[4] = {"Row YYY: Col XXX", "Lines: XXX", "Characters: XXX",
                                "Characters to cursor: XXX"};
  for (int i = 0; i < 4; ++i) {
    Panels[i] = new TStatusPanel(QString::fromLatin1(texts[i]), StatusBar1);
    Panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (PanelWidths[i] > 0)
      Panels[i]->setMinimumWidth(PanelWidths[i]);
    StatusBar1->addWidget(Panels[i], PanelWidths[i] > 0 ? 0 : 1);
  }
  layout->addWidget(StatusBar1);

  Sequence1 = new QMenu(tr("Sequence"), this);
  // The workbench's actions are only listed here; adding an existing action to a menu does not
  // make the menu its owner.
  if (Workbench())
    for (QAction *action : Workbench()->SequenceActions())
      Sequence1->addAction(action);
  Close1 = Sequence1->addAction(tr("&Close"));
  Save1 = Sequence1->addAction(tr("&Save"));
  Saveas1 = Sequence1->addAction(tr("Save &as..."));
  Print1 = Sequence1->addAction(tr("&Print"));
  Printersetup1 = Sequence1->addAction(tr("Printer setup..."));
  Print1->setEnabled(false);
  Printersetup1->setEnabled(false);
  connect(Close1, &QAction::triggered, this, [this] {
    // Inside a subwindow it is the frame that has to close; the form closes itself only when it
    // stands alone.
    if (auto *window = qobject_cast<QMdiSubWindow *>(parentWidget()))
      window->close();
    else
      close();
  });
  connect(Save1, &QAction::triggered, this, [this] { Save(); });
  connect(Saveas1, &QAction::triggered, this, [this] { SaveAs(); });

  Edit1 = new QMenu(tr("&Edit"), this);
  Cut1 = Edit1->addAction(tr("Cu&t"));
  Cut1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
  Copy1 = Edit1->addAction(tr("&Copy"));
  Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Paste1 = Edit1->addAction(tr("&Paste"));
  Paste1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_V));
  Delete1 = Edit1->addAction(tr("De&lete"));
  Delete1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
  Edit1->addSeparator();
  SelectAll1 = Edit1->addAction(tr("Select &all"));
  SelectAll1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  Edit1->addSeparator();
  WordWrap1 = Edit1->addAction(tr("Word Wrap"));
  WordWrap1->setCheckable(true);
  WordWrap1->setChecked(true);
  Font1 = Edit1->addAction(tr("&Font..."));
  // Each edit command picks the editor when it is triggered, not when it is connected, because
  // showText can swap the two at any time.
  connect(Cut1, &QAction::triggered, this,
          [this] { ShowsBigText() ? BigSequence->Cut() : MemoSequence->cut(); });
  connect(Copy1, &QAction::triggered, this,
          [this] { ShowsBigText() ? BigSequence->Copy() : MemoSequence->copy(); });
  connect(Paste1, &QAction::triggered, this,
          [this] { ShowsBigText() ? BigSequence->Paste() : MemoSequence->paste(); });
  connect(Delete1, &QAction::triggered, this, [this] {
    if (ShowsBigText())
      BigSequence->DeleteSelection();
    else
      MemoSequence->textCursor().removeSelectedText();
  });
  connect(SelectAll1, &QAction::triggered, this,
          [this] { ShowsBigText() ? BigSequence->SelectAll() : MemoSequence->selectAll(); });
  connect(WordWrap1, &QAction::triggered, this, &TformSequence::WordWrap1Click);
  connect(Font1, &QAction::triggered, this, &TformSequence::Font1Click);
}

// The window is made before the file is read, so a failed Open has to close it again; nothing was
// loaded, so there are no changes to ask about. Without a subwindow to hold it, the form is set to
// delete itself on closing. Returns null on failure, when the form must not be used any more.
TformSequence *TformSequence::OpenInNewWindow(const std::string &fileName) {
  auto *form = new TformSequence;
  QMdiSubWindow *window = Workbench() ? Workbench()->AddChild(form) : nullptr;
  if (!window)
    form->setAttribute(Qt::WA_DeleteOnClose);
  if (form->Open(fileName))
    return form;
  if (window)
    window->close();
  else
    form->close();
  return nullptr;
}

void TformSequence::setCaption(const std::string &caption) { setWindowTitle(qs(caption)); }

// Asks for the explicit hidden state rather than isVisible, which would also be false while the
// whole window is not yet shown, as when a file is loaded first.
bool TformSequence::ShowsBigText() const { return !BigSequence->isHidden(); }

bool TformSequence::Modified() const {
  return ShowsBigText() ? BigSequence->IsModified() : MemoSequence->document()->isModified();
}

std::string TformSequence::Text() const {
  return ShowsBigText() ? BigSequence->Text() : TextToBytes(MemoSequence->toPlainText());
}

// Every new text comes in through here, with LF line ends. The editor not in use is emptied, so
// the text is not held twice. A text of exactly BigTextThreshold bytes still goes to MemoSequence.
void TformSequence::showText(std::string text, bool modified) {
  const bool big = text.size() > BigTextThreshold;
  if (big) {
    MemoSequence->clear();
    BigSequence->SetText(std::move(text));
    BigSequence->SetModified(modified);
  } else {
    BigSequence->SetText({});
    MemoSequence->setPlainText(BytesToText(text));
    MemoSequence->moveCursor(QTextCursor::Start);
    // Set after the text, because filling the editor resets the flag.
    MemoSequence->document()->setModified(modified);
  }
  // The focus is looked up before the editors are swapped, since hiding the focused one moves the
  // focus elsewhere. It is then given to the editor now shown, but only if one of the two had it.
  QWidget *focused = focusWidget();
  const bool hadFocus = focused == MemoSequence || focused == BigSequence;
  MemoSequence->setVisible(!big);
  BigSequence->setVisible(big);
  if (hadFocus)
    (big ? static_cast<QWidget *>(BigSequence) : MemoSequence)->setFocus();
}

QList<TMergedMenu> TformSequence::MergedMenus() const { return {{1, Sequence1}, {2, Edit1}}; }

// A read error returns before anything is changed, so the window keeps its text, name and caption.
bool TformSequence::Open(const std::string &fileName) {
  std::string data;
  if (ReadWholeFile(fileName, data)) {
    UI().ShowMessage("ERROR opening Sequence " + fileName);
    return false;
  }
  // The file as lines: CR LF, LF and CR all end a line; the line break after
  // the last line is not a line of its own.
  std::string text;
  text.reserve(data.size());
  // For example, "AC\r\nGT\rA\n" becomes "AC\nGT\nA\n", and the step below drops the last LF. Only
  // one is dropped: a file ending in two line breaks keeps an empty last line.
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (data[i] == '\r') {
      text += '\n';
      if (i + 1 < data.size() && data[i + 1] == '\n')
        ++i;
    } else {
      text += data[i];
    }
  }
  if (!text.empty() && text.back() == '\n')
    text.pop_back();
  showText(std::move(text), false);
  FileName = fileName;
  OnDisk.Forget();
  // The watch gets the bytes as they were read, not the text with its converted line ends.
  OnDisk.Remember(fileName, data);
  setCaption(withoutFolder(fileName));
  refreshStatusBar();
  return true;
}

// Joins the lines with LF and drops a CR only where an LF follows: "AC\r\nGT" and "A" give
// "AC\nGT\nA". FileName is left alone, so a window that has never opened or saved a file is still
// Untitled and its first Save asks for a name.
void TformSequence::New(const std::vector<std::string> &lines, const std::string &caption, bool modified) {
  std::string text;
  for (std::size_t k = 0; k < lines.size(); ++k) {
    if (k > 0)
      text += '\n';
    // A line may hold several (the symbols one per line).
    for (std::size_t i = 0; i < lines[k].size(); ++i) {
      if (lines[k][i] == '\r' && i + 1 < lines[k].size() && lines[k][i + 1] == '\n')
        continue;
      text += lines[k][i];
    }
  }
  showText(std::move(text), modified);
  setCaption(caption);
  refreshStatusBar();
}

// The reverse of the conversion in Open: "AC\nGT" is written as "AC\r\nGT\r\n", and reading that
// back drops the final break again. An empty text gives an empty file, without a line break.
std::string TformSequence::fileText() const {
  const std::string bytes = Text();
  if (bytes.empty())
    return {};
  std::string file;
  // An estimate only: each LF adds one byte, so the extra eighth is enough for lines of eight
  // bytes or more including the LF. With shorter lines the string simply grows.
  file.reserve(bytes.size() + bytes.size() / 8 + 2);
  for (char c : bytes) {
    if (c == '\n')
      file += "\r\n";
    else
      file += c;
  }
  file += "\r\n";
  return file;
}

// Returns true only once the file is written. After a refusal or an error the modified flag stays
// as it was, so CloseQuery still knows of unsaved changes.
bool TformSequence::Save() {
  if (FileName == Untitled)
    return SaveAs();
  if (!OnDisk.MayReplace({FileName}, [](const std::string &q) { return UI().AskYesNo(q); }))
    return false;
  const std::string text = fileText();
  if (int error = ErrorOf(AtomicWriteFile(FileName, text))) {
    UI().ShowError(FileName + ": " + std::strerror(error));
    return false;
  }
  // Remembers the bytes just written, so that the next Save is checked against this state and not
  // the one first read.
  OnDisk.Remember(FileName, text);
  if (ShowsBigText())
    BigSequence->SetModified(false);
  else
    MemoSequence->document()->setModified(false);
  return true;
}

bool TformSequence::SaveAs() {
  TFileDialogOptions options;
  options.Title = "Save";
  // A window without a file proposes its caption, which New may have set to something more telling
  // than Untitled.
  options.FileName = FileName == Untitled ? ss(windowTitle()) : FileName;
  TFileDialogResult result = UI().SaveFile(options);
  if (!result.Accepted())
    return false;
  const std::string chosen = result.Files.front();
  std::error_code error;
  // The form of exists that takes an error code does not throw; if the lookup fails, it counts as
  // not existing and no question is asked.
  if (std::filesystem::exists(chosen, error) &&
      !UI().AskYesNo("\"" + withoutFolder(chosen) + "\" already exists\nReplace it?"))
    return false;
  // Save writes to FileName, so the new name has to be in place first.
  FileName = chosen;
  setCaption(withoutFolder(chosen));
  return Save();
}

bool TformSequence::CloseQuery() {
  if (!Modified())
    return true;
  switch (UI().AskYesNoCancel("Save changes to " + ss(windowTitle()) + "?")) {
  // A save that fails or is cancelled returns false, and so the window stays open with its text.
  case TAnswer::Yes: return Save();
  case TAnswer::No: return true;
  case TAnswer::Cancel: break;
  }
  return false;
}

// Leaves the placeholders alone until an event in an editor has filled the panels once; after
// that, each newly loaded text refreshes them.
void TformSequence::refreshStatusBar() {
  if (FStatusShown)
    UpdateStatusBar();
}

void TformSequence::UpdateStatusBar() {
  FStatusShown = true;
  if (ShowsBigText()) {
    const TBigTextView *view = BigSequence;
    const std::size_t line = view->LineOf(view->Position());
    const std::size_t characters = view->Text().size();
    setStatusTexts(
        QStringLiteral("Line %1: Col %2").arg(line + 1).arg(view->Position() - view->LineStart(line) + 1),
        characters == 0 ? 0 : view->LineCount(), characters, view->SelectionStart());
    return;
  }
  QTextCursor cursor = MemoSequence->textCursor();
  const QTextDocument *document = MemoSequence->document();
  // The document counts a closing paragraph separator that is not part of the text: "ACGT\nAC"
  // reports 8 and is shown as 7 characters in 2 lines. An empty document still has one block, so
  // its line count is set to 0 separately.
  const int characters = document->characterCount() - 1;
  const int lines = characters == 0 ? 0 : document->blockCount();
  setStatusTexts(
      QStringLiteral("Line %1: Col %2").arg(cursor.blockNumber() + 1).arg(cursor.positionInBlock() + 1),
      static_cast<std::size_t>(lines), static_cast<std::size_t>(characters),
      static_cast<std::size_t>(cursor.selectionStart()));
}

// Both editors report through here, so the panels read the same for either. The minimum widths are
// worked out after the new texts are set, because they depend on the figures now shown.
void TformSequence::setStatusTexts(const QString &place, std::size_t lines, std::size_t characters,
                                   std::size_t toCursor) {
  Panels[0]->setText(place);
  Panels[1]->setText(QStringLiteral("Lines: %1").arg(lines));
  Panels[2]->setText(QStringLiteral("Characters: %1").arg(characters));
  Panels[3]->setText(QStringLiteral("Characters to cursor: %1").arg(toCursor));
  // Never narrower than the figure and the word before it.
  for (int i = 0; i < 4; ++i)
    Panels[i]->setMinimumWidth(std::max(PanelWidths[i], Panels[i]->minimumSizeHint().width()));
}

void TformSequence::WordWrap1Click() {
  // The editor's mode decides, not the menu's check mark, which a click has already flipped. Both
  // editors are switched together, so the setting holds when a later text brings up the other one.
  bool wrapping = MemoSequence->lineWrapMode() != QPlainTextEdit::NoWrap;
  MemoSequence->setLineWrapMode(wrapping ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
  MemoSequence->setHorizontalScrollBarPolicy(wrapping ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  BigSequence->SetWordWrap(!wrapping);
  BigSequence->setHorizontalScrollBarPolicy(wrapping ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
  WordWrap1->setChecked(!wrapping);
}

void TformSequence::Font1Click() {
  // The font travels as the text form of QFont in both directions. No choice, or a text that QFont
  // cannot parse, leaves both editors as they are.
  if (std::optional<std::string> chosen = UI().ChooseFont(ss(MemoSequence->font().toString()))) {
    QFont font;
    if (font.fromString(qs(*chosen))) {
      MemoSequence->setFont(font);
      BigSequence->setFont(font);
    }
  }
}

bool TformSequence::eventFilter(QObject *watched, QEvent *event) {
  // The text editor keeps its top line through a resize, which can leave the
  // caret out of sight; as in the big view, a caret that was on screen stays
  // there. The editor lays its text out anew as it takes the resize, so it
  // gets the event here and the caret is brought into view after that.
  if (watched == MemoSequence->viewport() && event->type() == QEvent::Resize && !FResizing) {
    const QSize old = static_cast<QResizeEvent *>(event)->oldSize();
    // Measured against the old size and before the editor takes the resize; afterwards it would no
    // longer tell whether the caret had been on screen.
    const bool caretShown = QRect(QPoint(), old).contains(MemoSequence->cursorRect());
    // Sending the event runs this filter again; the flag makes that inner pass skip this branch
    // and go on to the editor instead of recursing.
    FResizing = true;
    QCoreApplication::sendEvent(watched, event);
    FResizing = false;
    if (caretShown)
      MemoSequence->ensureCursorVisible();
    // The editor has already had the event, so it must not be delivered a second time.
    return true;
  }
  // The panels follow the caret through these events: a mouse release in a viewport, and a key
  // release or gained focus in an editor.
  const bool editor = watched == MemoSequence || watched == BigSequence;
  const bool page = watched == MemoSequence->viewport() || watched == BigSequence->viewport();
  if ((page && event->type() == QEvent::MouseButtonRelease) ||
      (editor && (event->type() == QEvent::FocusIn || event->type() == QEvent::KeyRelease)))
    UpdateStatusBar();
  return TChildForm::eventFilter(watched, event);
}
