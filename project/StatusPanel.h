// SPDX-License-Identifier: MIT
#pragma once

#include <QLabel>

// A status bar panel with a text such as "Characters to cursor: 100000000".
// Short of room it drops whole words from the front behind an ellipsis
// ("…to cursor: 100000000"), so a figure is never cut: a cut figure would
// read as another number. Its tool tip is then the whole text. It needs no
// more room than the ellipsis and the last two words ("…cursor: 100").
class TStatusPanel : public QLabel {
  Q_OBJECT
public:
  explicit TStatusPanel(const QString &text, QWidget *parent = nullptr);

  // The text as the panel shows it at its width.
  QString ShownText() const;
  QSize minimumSizeHint() const override;

protected:
  void paintEvent(QPaintEvent *event) override;
  bool event(QEvent *event) override;

private:
  QRect textArea() const;
  QString fitting(int width) const;
};
