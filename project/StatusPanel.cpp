// SPDX-License-Identifier: MIT
#include "project/StatusPanel.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>

namespace {

const QString Ellipsis = QString(QChar(0x2026));

} // namespace

TStatusPanel::TStatusPanel(const QString &text, QWidget *parent) : QLabel(text, parent) {
  setTextFormat(Qt::PlainText);
}

QString TStatusPanel::fitting(int width) const {
  const QFontMetrics metrics = fontMetrics();
  const QString whole = text();
  if (metrics.horizontalAdvance(whole) <= width)
    return whole;
  QString shown;
  for (qsizetype space = whole.indexOf(QChar(' ')); space >= 0; space = whole.indexOf(QChar(' '), space + 1)) {
    shown = Ellipsis + whole.mid(space + 1);
    if (metrics.horizontalAdvance(shown) <= width)
      return shown;
  }
  return shown.isEmpty() ? whole : shown;
}

QRect TStatusPanel::textArea() const {
  // Where QLabel puts a left-aligned text: inside the margin, and an indent
  // of half an x beside a frame unless one is set.
  const int left = indent() >= 0 ? indent() : (frameWidth() > 0 ? fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 : 0);
  return contentsRect().adjusted(margin() + left, margin(), -margin(), -margin());
}

QString TStatusPanel::ShownText() const { return fitting(textArea().width()); }

QSize TStatusPanel::minimumSizeHint() const {
  // The figure and the word before it, which tells panels apart.
  const QString whole = text();
  const qsizetype last = whole.lastIndexOf(QChar(' '));
  const qsizetype space = last <= 0 ? -1 : whole.lastIndexOf(QChar(' '), last - 1);
  const QString least = space < 0 ? whole : Ellipsis + whole.mid(space + 1);
  const QSize full = QLabel::minimumSizeHint();
  const int frame = full.width() - fontMetrics().horizontalAdvance(whole);
  return QSize(frame + fontMetrics().horizontalAdvance(least), full.height());
}

void TStatusPanel::paintEvent(QPaintEvent *event) {
  QFrame::paintEvent(event);
  QPainter painter(this);
  const QRect area = textArea();
  style()->drawItemText(&painter, area, QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                        isEnabled(), fitting(area.width()), foregroundRole());
}

bool TStatusPanel::event(QEvent *event) {
  // The whole text as the tool tip, while words are dropped.
  if (event->type() == QEvent::ToolTip)
    setToolTip(ShownText() == text() ? QString() : text());
  return QLabel::event(event);
}
