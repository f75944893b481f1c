// SPDX-License-Identifier: MIT
#include "app/MainForm.h"

#include "analysis/CalcCommands.h"
#include "analysis/WorkingForm.h"
#include "core/QtUserInterface.h"
#include "core/UserInterface.h"
#include "generate/GenerateCommands.h"
#include "matrix/MatrixCommands.h"
#include "project/ProjectCommands.h"
#include "transform/TransformCommands.h"
#include "workbench/CommandLock.h"

#include <QAction>
#include <QCoreApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <filesystem>

// Builds the main window around an MDI area, three status panels and a menu bar that is put
// together anew from its own menus and those of the current child window. The constructor
// publishes the window through FormMain and its workbench through SetWorkbench, and the destructor
// takes both back. Menu entries lead to click handlers, which mostly forward to the features'
// commands. Closing goes through closeEvent, which first waits for a running command and then asks
// the child windows.
TFormMain *FormMain = nullptr;

TFormMain::TFormMain(QWidget *parent)
    : QMainWindow(parent), AppTitle(QStringLiteral("Quorvant 2.1 (Build 0.97)")) {
  FormMain = this;
  // Bench is a member, so the registered pointer is valid only as long as this window; the
  // destructor withdraws it.
  SetWorkbench(&Bench);
  setWindowTitle(AppTitle);
  setWindowIcon(QIcon(QStringLiteral(":/quorvant.png")));
  resize(700, 500);

  MdiArea = new QMdiArea(this);
  MdiArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  MdiArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setCentralWidget(MdiArea);
  // The signal also comes when no child is left active, so the bar then falls back to the
  // program's own menus.
  connect(MdiArea, &QMdiArea::subWindowActivated, this, [this] { MergeMenus(); });

  // The panel texts start empty; a longer text widens its panel instead of
  // being cut off.
  const int widths[3] = {150, 150, 0};
  // A stretch of 0 keeps the first two panels near the width of their text, at least 150 pixels;
  // the third, with width 0, gets stretch 1 and takes the rest of the bar.
  for (int i = 0; i < 3; ++i) {
    Panels[i] = new QLabel(this);
    Panels[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    if (widths[i] > 0)
      Panels[i]->setMinimumWidth(widths[i]);
    Panels[i]->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(Panels[i], widths[i] > 0 ? 0 : 1);
  }
  // The Task panel shows its text on one line, elided to the room it has,
  // with the whole text as its tooltip; the bar keeps its height.
  Panels[2]->setSizePolicy(QSizePolicy::Ignored, Panels[2]->sizePolicy().verticalPolicy());
  Panels[2]->installEventFilter(this);
  // Must come after MdiArea is set, because createMenus ends in MergeMenus, which reads it.
  createMenus();
}

TFormMain::~TFormMain() {
  // Child windows close while the base class tears down; the menus are gone by then.
  disconnect(MdiArea, nullptr, this, nullptr);
  // Each global is cleared only while it still refers to this window, so a registration made by
  // another one would survive.
  if (FormMain == this)
    FormMain = nullptr;
  if (Workbench() == &Bench)
    SetWorkbench(nullptr);
}

// The menus are created as children of this window and not through the menu bar, so MergeMenus can
// take them off the bar and put them back. MainMenus is filled last, when the menus it refers to
// exist.
void TFormMain::createMenus() {
  File1 = new QMenu(tr("&File"), this);
  NewProject1 = File1->addAction(tr("&New Project"));
  connect(NewProject1, &QAction::triggered, this, &TFormMain::NewProject1Click);
  OpenProject1 = File1->addAction(tr("&Open Project..."));
  connect(OpenProject1, &QAction::triggered, this, &TFormMain::OpenProject1Click);
  SaveProject1 = File1->addAction(tr("&Save Project"));
  connect(SaveProject1, &QAction::triggered, this, &TFormMain::SaveProject1Click);
  SaveProjectAs1 = File1->addAction(tr("Save Project &As..."));
  connect(SaveProjectAs1, &QAction::triggered, this, &TFormMain::SaveProjectAs1Click);
  File1->addSeparator();
  MenuItem2 = File1->addAction(tr("&Exit"));
  connect(MenuItem2, &QAction::triggered, this, &TFormMain::MenuItem2Click);

  Sequence1 = new QMenu(tr("&Sequence"), this);
  GenerateSequence = Sequence1->addAction(tr("Generate"));
  GenerateSequence->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_G));
  connect(GenerateSequence, &QAction::triggered, this, &TFormMain::GenerateSequenceExecute);
  OpenSequence = Sequence1->addAction(tr("Open"));
  OpenSequence->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
  connect(OpenSequence, &QAction::triggered, this, &TFormMain::OpenSequenceExecute);
  Sequence1->addSeparator();
  AddSequenceToProject = Sequence1->addAction(tr("Add to Project"));
  AddSequenceToProject->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
  connect(AddSequenceToProject, &QAction::triggered, this, &TFormMain::AddSequenceToProjectExecute);
  // The shortcuts also work while a child window brings its own Sequence menu.
  addAction(GenerateSequence);
  addAction(OpenSequence);
  addAction(AddSequenceToProject);

  Edit1 = new QMenu(tr("Edit"), this);
  FractionateSequence1 = Edit1->addAction(tr("Fractionate Sequence"));
  connect(FractionateSequence1, &QAction::triggered, this, &TFormMain::FractionateSequence1Click);
  ChangeAlphabet1 = Edit1->addAction(tr("Change Alphabet"));
  connect(ChangeAlphabet1, &QAction::triggered, this, &TFormMain::ChangeAlphabet1Click);
  Edit1->addSeparator();
  MakeSurrogateFiles1 = Edit1->addAction(tr("Make Surrogate Files"));
  connect(MakeSurrogateFiles1, &QAction::triggered, this, &TFormMain::MakeSurrogateFiles1Click);
  SplitFastaRecords1 = Edit1->addAction(tr("Split FASTA records"));
  connect(SplitFastaRecords1, &QAction::triggered, this, &TFormMain::SplitFastaRecords1Click);

  Calc1 = new QMenu(tr("&Calc"), this);
  Entropy1 = Calc1->addAction(tr("Entropy"));
  connect(Entropy1, &QAction::triggered, this, &TFormMain::Entropy1Click);
  Calc1->addSeparator();
  GrammaticalComplexity1 = Calc1->addAction(tr("&Grammatical Complexity"));
  connect(GrammaticalComplexity1, &QAction::triggered, this, &TFormMain::GrammaticalComplexity1Click);
  ComplexityProfile1 = Calc1->addAction(tr("Complexity Profile"));
  connect(ComplexityProfile1, &QAction::triggered, this, &TFormMain::ComplexityProfile1Click);
  Calc1->addSeparator();
  AlgorithmicDistance1 = Calc1->addAction(tr("Algorithmic Distance"));
  connect(AlgorithmicDistance1, &QAction::triggered, this, &TFormMain::AlgorithmicDistance1Click);
  Calc1->addSeparator();
  SurrogateStatistics1 = Calc1->addAction(tr("Surrogate Statistics"));
  connect(SurrogateStatistics1, &QAction::triggered, this, &TFormMain::SurrogateStatistics1Click);
  Calc1->addSeparator();
  SymbolStatistics1 = Calc1->addAction(tr("Symbol Statistics"));
  connect(SymbolStatistics1, &QAction::triggered, this, &TFormMain::SymbolStatistics1Click);

  Matrix1 = new QMenu(tr("Matrix"), this);
  NewMatrixWindow1 = Matrix1->addAction(tr("New Matrix Window"));
  OpenfromTextFile1 = Matrix1->addAction(tr("Open from Text File"));
  connect(NewMatrixWindow1, &QAction::triggered, this, &TFormMain::NewMatrixWindow1Click);
  connect(OpenfromTextFile1, &QAction::triggered, this, &TFormMain::OpenfromTextFile1Click);

  Help1 = new QMenu(tr("Help"), this);
  About1 = Help1->addAction(tr("About"));
  connect(About1, &QAction::triggered, this, &TFormMain::About1Click);

  // The number is the group index: MergeMenus sorts by it and uses it to match a child's menu to
  // the one it replaces.
  MainMenus = {{0, File1}, {1, Sequence1}, {2, Edit1}, {3, Calc1}, {4, Matrix1}, {6, Help1}};
  MergeMenus();
}

// Starts from a copy of MainMenus, so a child's replacements last only until the next merge. For
// example, a child with menus of groups 1 and 5 replaces Sequence by the first, and the second,
// matching no group, is appended and then sorted between Matrix (4) and Help (6).
void TFormMain::MergeMenus() {
  QList<TMergedMenu> menus = MainMenus;
  // Unlike activeSubWindow, this still gives the child window while another application is in
  // front, so its menus stay on the bar.
  QMdiSubWindow *current = MdiArea->currentSubWindow();
  if (auto *child = current ? qobject_cast<TChildForm *>(current->widget()) : nullptr) {
    for (const TMergedMenu &merged : child->MergedMenus()) {
      auto same = std::find_if(menus.begin(), menus.end(),
                               [&](const TMergedMenu &m) { return m.GroupIndex == merged.GroupIndex; });
      if (same != menus.end())
        same->Menu = merged.Menu;
      else
        menus.append(merged);
    }
  }
  std::stable_sort(menus.begin(), menus.end(),
                   [](const TMergedMenu &a, const TMergedMenu &b) { return a.GroupIndex < b.GroupIndex; });
  // Clearing only takes the menus off the bar. addMenu with an existing menu does not pass
  // ownership to the bar, so the same menus can be added again.
  menuBar()->clear();
  for (const TMergedMenu &m : menus)
    menuBar()->addMenu(m.Menu);
}

// Reads the bar itself and not MainMenus, so menus brought by the current child are included.
// Actions without a menu are passed over.
QList<QMenu *> TFormMain::VisibleMenus() const {
  QList<QMenu *> menus;
  for (QAction *action : menuBar()->actions())
    if (action->menu())
      menus.append(action->menu());
  return menus;
}

void TFormMain::StatusBar(int panel, const QString &text) {
  if (panel < 0 || panel > 2)
    return;
  // The tooltip is where the whole task text is kept; showTaskText and StatusText read it back, as
  // the label may hold only a shortened form.
  if (panel == 2) {
    Panels[2]->setToolTip(text);
    showTaskText();
  } else {
    Panels[panel]->setText(text);
  }
  // Draws now instead of at the next turn of the event loop, which may be far off while a command
  // works on this thread.
  Panels[panel]->repaint();
}

// Fits the text kept in the tooltip to the panel, so it can be called again after a resize without
// losing the part that was cut. "Step 1\r\n  Step 2" becomes "Step 1 Step 2": line breaks turn
// into blanks and simplified merges runs of them.
void TFormMain::showTaskText() {
  QString line = Panels[2]->toolTip();
  line.replace(QStringLiteral("\r\n"), QStringLiteral(" "))
      .replace(QChar('\n'), QChar(' '))
      .replace(QChar('\r'), QChar(' '));
  // With a contents width of 200 and a margin of 4 the text gets 192 pixels; a negative result
  // counts as 0 below.
  const int room = Panels[2]->contentsRect().width() - 2 * Panels[2]->margin();
  Panels[2]->setText(
      Panels[2]->fontMetrics().elidedText(line.simplified(), Qt::ElideRight, std::max(room, 0)));
}

// A resize changes how much of the task text fits, so it is shortened anew. The event still goes
// on to the base class and is not swallowed here.
bool TFormMain::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Panels[2] && event->type() == QEvent::Resize)
    showTaskText();
  return QMainWindow::eventFilter(watched, event);
}

void TFormMain::StatusBar(int panel, const std::string &text) { StatusBar(panel, qs(text)); }

// For panel 2 the caller gets the whole text, not the shortened one on the label. A number outside
// 0 to 2 gives an empty string.
QString TFormMain::StatusText(int panel) const {
  if (panel == 2)
    return Panels[2]->toolTip();
  return panel >= 0 && panel <= 2 ? Panels[panel]->text() : QString();
}

bool TFormMain::SaveIfFileExists(const std::string &fileName) {
  // With an error code passed, a failed check does not throw out of the command that asks.
  std::error_code error;
  if (!std::filesystem::exists(fileName, error))
    return true;
  return UI().AskYesNo("Do you want to replace \"" + fileName + "\"?");
}

namespace {

// A window a command opens stands one title bar below and right of the one
// opened before it, so it never hides it; at the work area's edge it starts
// again from the top or the left.
void cascade(QMdiArea *area, QMdiSubWindow *window) {
  QMdiSubWindow *previous = nullptr;
  // The last match in creation order is the youngest one. Windows that are hidden, minimized,
  // maximized or kept after closing do not count.
  for (QMdiSubWindow *other : area->subWindowList(QMdiArea::CreationOrder))
    if (other != window && other->testAttribute(Qt::WA_DeleteOnClose) && other->isVisible() &&
        !other->isMinimized() && !other->isMaximized())
      previous = other;
  if (!previous)
    return;
  const int step = window->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
  // With a step of 24 and the previous window at (48, 48) the new one goes to (72, 72). If it is
  // 400 wide in an area of 450, its right edge at 472 is too far, so x starts again at 0 while y
  // stays 72.
  QPoint at = previous->pos() + QPoint(step, step);
  const QSize room = area->viewport()->size();
  if (at.x() + window->width() > room.width())
    at.setX(0);
  if (at.y() + window->height() > room.height())
    at.setY(0);
  window->move(at);
}

} // namespace

// addSubWindow wraps the form in a frame window that becomes its parent. The close attribute is
// set on both, so frame and form are either both freed or both kept. The final merge brings the
// form's menus to the bar if it is now the current child.
QMdiSubWindow *TFormMain::AddChild(TChildForm *form, bool deleteOnClose) {
  QMdiSubWindow *window = MdiArea->addSubWindow(form);
  window->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
  form->setAttribute(Qt::WA_DeleteOnClose, deleteOnClose);
  form->show();
  if (deleteOnClose && !window->isMaximized())
    cascade(MdiArea, window);
  MergeMenus();
  return window;
}

// The first refusal ends the round, so later windows are not asked. Nothing is closed here, and
// widgets that are not a TChildForm are not asked.
bool TFormMain::CloseQueryChildren() {
  for (QMdiSubWindow *window : MdiArea->subWindowList()) {
    if (auto *child = qobject_cast<TChildForm *>(window->widget()))
      if (!child->CloseQuery())
        return false;
  }
  return true;
}

// While a command is busy the event is refused and the close is tried again every 50 ms.
// `stopping` is static, so it outlives the single event and the retries do not ask the user again.
// Once no command is busy, the child windows are asked, and a single refusal keeps the program
// open.
void TFormMain::closeEvent(QCloseEvent *event) {
  // A running command is stopped first, once the user agrees: it ends after
  // its current item and the window closes then, so no file is left half
  // written and no result window appears on a closing program.
  static bool stopping = false;
  if (TCommandLock::Busy()) {
    event->ignore();
    if (!stopping) {
      if (!UI().AskYesNo("A command is still running. Stop it and close the program?"))
        return;
      stopping = true;
      if (formWorking)
        formWorking->KeepRunning = false;
    }
    // The delay gives the command time to reach its next KeepRunning check. The timer is tied to
    // this window and does nothing once the window is destroyed.
    QTimer::singleShot(50, this, &QWidget::close);
    return;
  }
  // Reset even if a child then refuses to close, so a later close during another command asks the
  // user again.
  stopping = false;
  if (CloseQueryChildren()) {
    event->accept();
    QCoreApplication::quit();
  } else
    event->ignore();
}

// Takes the way through closeEvent, so Exit asks the same questions as the window's close button.
void TFormMain::MenuItem2Click() { close(); }

void TFormMain::About1Click() {
  UI().ShowMessage("Grammatical Complexity Analysis for Windows\n" + AppTitle.toStdString() +
                   " of August, 2003");
}

// The triggered signal carries a checked flag; these handlers take no argument, so the connection
// drops it and they can also be called directly.
void TFormMain::NewProject1Click() { ProjectCommands::NewProject1Click(); }
void TFormMain::OpenProject1Click() { ProjectCommands::OpenProject1Click(); }
void TFormMain::SaveProject1Click() { ProjectCommands::SaveProject1Click(); }
void TFormMain::SaveProjectAs1Click() { ProjectCommands::SaveProjectAs1Click(); }
void TFormMain::GenerateSequenceExecute() { GenerateCommands::GenerateSequenceExecute(); }
void TFormMain::OpenSequenceExecute() { ProjectCommands::OpenSequenceExecute(); }
void TFormMain::AddSequenceToProjectExecute() { ProjectCommands::AddSequenceToProjectExecute(); }
void TFormMain::FractionateSequence1Click() { TransformCommands::FractionateSequence1Click(); }
void TFormMain::ChangeAlphabet1Click() { TransformCommands::ChangeAlphabet1Click(); }
void TFormMain::MakeSurrogateFiles1Click() { TransformCommands::MakeSurrogateFiles1Click(); }
void TFormMain::SplitFastaRecords1Click() { TransformCommands::SplitFastaRecords1Click(); }
void TFormMain::Entropy1Click() { CalcCommands::Entropy1Click(); }
void TFormMain::GrammaticalComplexity1Click() { CalcCommands::GrammaticalComplexity1Click(); }
void TFormMain::AlgorithmicDistance1Click() { CalcCommands::AlgorithmicDistance1Click(); }
void TFormMain::SurrogateStatistics1Click() { CalcCommands::SurrogateStatistics1Click(); }
void TFormMain::SymbolStatistics1Click() { CalcCommands::SymbolStatistics1Click(); }
void TFormMain::ComplexityProfile1Click() { CalcCommands::ComplexityProfile1Click(); }
void TFormMain::NewMatrixWindow1Click() { MatrixCommands::NewMatrixWindow1Click(); }
void TFormMain::OpenfromTextFile1Click() { MatrixCommands::OpenfromTextFile1Click(); }
