// SPDX-License-Identifier: MIT
#include "analysis/WorkingForm.h"

#include "core/QtUserInterface.h"
#include "core/UserInterface.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

// Shows a small tool window with two progress bars, a log and one button while a command runs. A
// command calls Start, adds log lines, watches KeepRunning and ends with Finish. The button or the
// window's close box clears KeepRunning, which only asks the command to stop; the window stays
// until Finish hides it or the user closes it. The button's caption doubles as the state: "Cancel"
// while a stop can still be asked for, "Close" afterwards. The global pointer follows the form
// constructed last.
TformWorking *formWorking = nullptr;

namespace {

const QString CancelCaption = QStringLiteral("Cancel");
const QString CloseCaption = QStringLiteral("Close");

QWidget *progressPanel(QWidget *parent, QLabel *&label, const QString &caption, QProgressBar *&bar) {
  auto *panel = new QWidget(parent);
  auto *layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  label = new QLabel(caption, panel);
  // Both labels get the width of the same text, so the two bars start at the same column.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QStringLiteral("Partial Progress")) + 4);
  bar = new QProgressBar(panel);
  bar->setRange(0, 100);
  bar->setValue(0);
  bar->setTextVisible(false);
  layout->addWidget(label);
  layout->addWidget(bar, 1);
  return panel;
}

} // namespace

TformWorking::TformWorking(QWidget *parent) : QWidget(parent, Qt::Tool) {
  formWorking = this;
  setWindowTitle(QStringLiteral("Working..."));

  PanelProgress1 = progressPanel(this, LabelProgress1, QStringLiteral("Global Progress"), ProgressBar1);
  PanelProgress2 = progressPanel(this, Label1, QStringLiteral("Partial Progress"), ProgressBar2);
  Memo1 = new QPlainTextEdit(this);
  Memo1->setReadOnly(true);
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Panel1 = new QWidget(this);
  auto *bottom = new QHBoxLayout(Panel1);
  bottom->setContentsMargins(0, 0, 0, 0);
  ButtonCancelClose = new QPushButton(CancelCaption, Panel1);
  bottom->addStretch(1);
  bottom->addWidget(ButtonCancelClose);
  bottom->addStretch(1);

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(PanelProgress1);
  layout->addWidget(PanelProgress2);
  layout->addWidget(Memo1, 1);
  layout->addWidget(Panel1);
  resize(280, 307);

  connect(ButtonCancelClose, &QPushButton::clicked, this, &TformWorking::ButtonCancelCloseClick);
}

TformWorking::~TformWorking() {
  // A newer form may have taken the pointer over, and must keep it.
  if (formWorking == this)
    formWorking = nullptr;
}

void TformWorking::Start(int total) {
  // The first time over the middle of the main window; later where the user left it.
  if (!FPlaced && parentWidget()) {
    // Set once and never cleared, so later starts don't move the window.
    FPlaced = true;
    const QRect frame = parentWidget()->window()->frameGeometry();
    move(frame.center() - QPoint(width() / 2, height() / 2));
  }
  show();
  raise();
  // Repeated here because showEvent doesn't come when the window is already visible from an
  // earlier run.
  KeepRunning = true;
  ButtonCancelClose->setText(CancelCaption);
  Memo1->clear();
  // A negative total becomes 0, and Qt shows a bar with the range 0 to 0 as a busy indicator.
  ProgressBar1->setRange(0, std::max(total, 0));
  ProgressBar1->setValue(0);
  ProgressBar2->setValue(0);
  // Paints at once, since the command may keep the event loop waiting; AddLog does the same for
  // its line.
  repaint();
}

void TformWorking::AddLog(const std::string &line) {
  Memo1->appendPlainText(qs(line));
  Memo1->repaint();
}

void TformWorking::Finish(bool quiet) {
  if (!quiet && KeepRunning)
    AddLog("Done!");
  if (!quiet && !KeepRunning) {
    UI().Beep();
    AddLog("Canceled!");
    // Shown before the window is hidden, so the log stays in view until the message is answered.
    UI().ShowMessage("Process has been canceled.");
  }
  hide();
}

void TformWorking::showEvent(QShowEvent *event) {
  QWidget::showEvent(event);
  FormShow();
}

void TformWorking::FormShow() {
  KeepRunning = true;
  ButtonCancelClose->setText(CancelCaption);
}

void TformWorking::ButtonCancelCloseClick() {
  // The first click asks for the stop and changes the caption; a second click closes the window,
  // and closeEvent then lets it through because the caption is no longer "Cancel".
  if (ButtonCancelClose->text() == CancelCaption) {
    KeepRunning = false;
    ButtonCancelClose->setText(CloseCaption);
  } else
    close();
}

void TformWorking::closeEvent(QCloseEvent *event) {
  // Closing the window while a command runs is a cancel, not a way to lose
  // sight of it.
  if (ButtonCancelClose->text() == CancelCaption && isVisible()) {
    // Ignoring the event keeps the window open for the command's last log lines. A hidden window
    // skips this branch, because Finish leaves the caption at "Cancel" after a normal end and
    // closing must still work then.
    ButtonCancelCloseClick();
    event->ignore();
    return;
  }
  QWidget::closeEvent(event);
}
