// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractScrollArea>

#include <cstddef>
#include <string>
#include <vector>

// A plain text too long for the text editor's layout (millions of symbols on
// one line), shown by laying out only the rows on screen. The text is kept as
// bytes, one character each, lines ending in '\n'. Rows wrap at the view's
// width at any character, or not at all.
class TBigTextView : public QAbstractScrollArea {
  Q_OBJECT
public:
  explicit TBigTextView(QWidget *parent = nullptr);

  // The caret goes to the start of the text; the modified mark is cleared.
  void SetText(std::string text);
  const std::string &Text() const { return FText; }

  bool IsModified() const { return FModified; }
  void SetModified(bool modified) { FModified = modified; }
  bool WordWrap() const { return FWrap; }
  void SetWordWrap(bool wrap);

  std::size_t Position() const { return FCaret; }
  std::size_t SelectionStart() const { return std::min(FCaret, FAnchor); }
  std::size_t SelectionEnd() const { return std::max(FCaret, FAnchor); }
  // Moves the caret; the selection runs from the anchor, which stays put
  // only when `keepAnchor`.
  void SetCaret(std::size_t position, bool keepAnchor = false);
  // True when the caret lies within the whole rows (and, unwrapped, the
  // columns) on screen.
  bool CaretShown() const;

  std::size_t LineCount() const;
  // The line (from 0) that holds `position`, and where a line starts.
  std::size_t LineOf(std::size_t position) const;
  std::size_t LineStart(std::size_t line) const;
  QString SelectedText() const;

  void Copy();
  void Cut();
  void Paste();
  void DeleteSelection();
  void SelectAll();
  // Replaces the selection by `bytes`.
  void Insert(const std::string &bytes);

protected:
  bool event(QEvent *event) override;
  void paintEvent(QPaintEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;
  void keyPressEvent(QKeyEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void scrollContentsBy(int dx, int dy) override;
  void changeEvent(QEvent *event) override;

private:
  // Lines in groups of a fixed count, so that finding a line or a row looks
  // at one group only.
  struct TChunk {
    std::size_t Offset;
    std::size_t FirstLine;
    std::size_t Lines;
    std::size_t MaxLength;
    std::size_t RowsBefore;
    std::size_t Rows;
  };
  // A place on screen: the row over the whole text and the character in it.
  struct TRowPlace {
    std::size_t Row;
    std::size_t Column;
  };

  void buildIndex();
  void countRows();
  void updateScrollBars();
  void ensureCaretVisible();
  bool caretWithin(std::size_t rows, std::size_t columns) const;
  std::size_t chunkOfPosition(std::size_t position) const;
  std::size_t chunkOfLine(std::size_t line) const;
  // The starts of the chunk's lines and, last, one past the end of its last
  // line's break; kept for the chunk last asked for.
  const std::vector<std::size_t> &lineStarts(std::size_t chunk) const;
  std::size_t rowsOfLength(std::size_t length) const;
  std::size_t totalRows() const;
  TRowPlace placeOf(std::size_t position) const;
  // The first character of `row` and the number of characters in it.
  std::pair<std::size_t, std::size_t> rowRange(std::size_t row) const;
  std::size_t positionAt(const QPoint &point) const;
  int visibleRows() const;
  int visibleColumns() const;
  int lineHeight() const;
  std::size_t horizontalOffset() const;

  std::string FText;
  std::vector<TChunk> FChunks;
  std::size_t FMaxLength = 0;
  mutable std::size_t FCachedChunk = static_cast<std::size_t>(-1);
  mutable std::vector<std::size_t> FCachedStarts;
  std::size_t FCaret = 0;
  // The column that moves up and down keep to, through shorter rows.
  std::size_t FGoalColumn = static_cast<std::size_t>(-1);
  std::size_t FAnchor = 0;
  bool FModified = false;
  bool FWrap = true;
  std::size_t FColumns = 1;
};
