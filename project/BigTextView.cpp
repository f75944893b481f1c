// SPDX-License-Identifier: MIT
#include "project/BigTextView.h"

#include "project/LatinText.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cstring>

namespace {

// Lines per chunk: a lookup scans at most this many lines.
constexpr std::size_t ChunkLines = 1024;

// Scroll bars work in int while rows and columns are counted in size_t, so a larger value stops at
// INT_MAX instead of turning negative.
int clampToInt(std::size_t value) { return static_cast<int>(std::min<std::size_t>(value, INT_MAX)); }

} // namespace

// The index is built even for the empty text, since other methods read FChunks.back() and count on
// at least one chunk with one line.
TBigTextView::TBigTextView(QWidget *parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setCursor(Qt::IBeamCursor);
  buildIndex();
}

void TBigTextView::SetText(std::string text) {
  FText = std::move(text);
  FCaret = FAnchor = 0;
  FModified = false;
  buildIndex();
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  viewport()->update();
}

// A remembered column counts from the start of a row, so it means nothing once the rows change.
// The rows are counted before the caret is looked for, because its row comes from those counts.
void TBigTextView::SetWordWrap(bool wrap) {
  FWrap = wrap;
  FGoalColumn = static_cast<std::size_t>(-1);
  countRows();
  ensureCaretVisible();
  viewport()->update();
}

// Splits the text into lines with one pass over all of it and groups them into chunks, then has
// countRows fill in the rows. It must run after every change of FText, since offsets, lengths and
// rows all come from here. There is one line more than there are breaks: "ab\ncd\n" has lines of
// lengths 2, 2 and 0, and an empty text has one empty line.
void TBigTextView::buildIndex() {
  FChunks.clear();
  // The cached line starts are known by chunk number only and would pass for those of the new
  // text. countRows may ask for them below, so they are dropped first.
  FCachedChunk = static_cast<std::size_t>(-1);
  FMaxLength = 0;
  const char *data = FText.data();
  const std::size_t size = FText.size();
  std::size_t start = 0, line = 0;
  TChunk chunk{0, 0, 0, 0, 0, 0};
  for (;;) {
    const void *found = std::memchr(data + start, '\n', size - start);
    const std::size_t end = found ? static_cast<std::size_t>(static_cast<const char *>(found) - data) : size;
    chunk.MaxLength = std::max(chunk.MaxLength, end - start);
    ++chunk.Lines;
    ++line;
    if (!found)
      break;
    start = end + 1;
    // Checked only after a break was found, so at least one more line follows and a new chunk is
    // never left empty. A text of exactly 1024 lines stays in one chunk; 1025 lines give chunks of
    // 1024 and 1.
    if (chunk.Lines == ChunkLines) {
      FChunks.push_back(chunk);
      chunk = TChunk{start, line, 0, 0, 0, 0};
    }
  }
  FChunks.push_back(chunk);
  for (const TChunk &c : FChunks)
    FMaxLength = std::max(FMaxLength, c.MaxLength);
  countRows();
}

// Division rounded up, with an empty line still taking one row. At 80 columns, lengths 0 and 80
// give 1 row, 81 gives 2 and 160 gives 2. FColumns must be at least 1, which countRows sees to.
std::size_t TBigTextView::rowsOfLength(std::size_t length) const {
  if (!FWrap || length <= FColumns)
    return 1;
  return (length + FColumns - 1) / FColumns;
}

// Gives each chunk its number of rows and the sum of those before it, which is what the row
// lookups search. It depends on the wrap mode, the width and the font, so it runs again when one
// of them changes, without a new buildIndex.
void TBigTextView::countRows() {
  FColumns = FWrap ? static_cast<std::size_t>(std::max(1, visibleColumns())) : 1;
  std::size_t before = 0;
  for (std::size_t k = 0; k < FChunks.size(); ++k) {
    TChunk &chunk = FChunks[k];
    chunk.RowsBefore = before;
    // When even the longest line fits the width, each line is one row and the chunk's text need
    // not be read again. Only chunks with longer lines pay for a scan.
    if (!FWrap || chunk.MaxLength <= FColumns) {
      chunk.Rows = chunk.Lines;
    } else {
      const std::vector<std::size_t> &starts = lineStarts(k);
      chunk.Rows = 0;
      for (std::size_t i = 0; i < chunk.Lines; ++i)
        chunk.Rows += rowsOfLength(starts[i + 1] - 1 - starts[i]);
    }
    before += chunk.Rows;
  }
  updateScrollBars();
}

// Finds the line starts by scanning the chunk's text, unless they are those already cached. The
// reference is to the single shared cache: a call for another chunk overwrites it, so it must not
// be kept across one.
const std::vector<std::size_t> &TBigTextView::lineStarts(std::size_t chunk) const {
  if (chunk == FCachedChunk)
    return FCachedStarts;
  FCachedStarts.clear();
  const TChunk &c = FChunks[chunk];
  const char *data = FText.data();
  std::size_t start = c.Offset;
  for (std::size_t i = 0; i < c.Lines; ++i) {
    FCachedStarts.push_back(start);
    const void *found = std::memchr(data + start, '\n', FText.size() - start);
    // The last line of the text has no break, so one is assumed at size(), and start[i + 1] - 1 -
    // start[i] is the length of every line. "ab\nc" gives starts 0, 3, 5 and so lengths 2 and 1.
    // This happens only on the last pass of the last chunk, so no scan starts past the end.
    start = found ? static_cast<std::size_t>(static_cast<const char *>(found) - data) + 1 : FText.size() + 1;
  }
  FCachedStarts.push_back(start);
  FCachedChunk = chunk;
  return FCachedStarts;
}

// Finds the first chunk that starts after the position and steps back one. The first chunk has
// offset 0, so there is always one to step back to.
std::size_t TBigTextView::chunkOfPosition(std::size_t position) const {
  auto it = std::upper_bound(FChunks.begin(), FChunks.end(), position,
                             [](std::size_t p, const TChunk &c) { return p < c.Offset; });
  return static_cast<std::size_t>(it - FChunks.begin()) - 1;
}

// Division is enough because every chunk but the last holds exactly ChunkLines lines.
std::size_t TBigTextView::chunkOfLine(std::size_t line) const {
  return std::min(line / ChunkLines, FChunks.size() - 1);
}

std::size_t TBigTextView::LineCount() const { return FChunks.back().FirstLine + FChunks.back().Lines; }

std::size_t TBigTextView::LineOf(std::size_t position) const {
  const std::size_t k = chunkOfPosition(position);
  const std::vector<std::size_t> &starts = lineStarts(k);
  auto it = std::upper_bound(starts.begin(), starts.end() - 1, position);
  return FChunks[k].FirstLine + static_cast<std::size_t>(it - starts.begin()) - 1;
}

// The line must be below LineCount(), since the index into the starts is not checked.
std::size_t TBigTextView::LineStart(std::size_t line) const {
  const std::size_t k = chunkOfLine(line);
  return lineStarts(k)[line - FChunks[k].FirstLine];
}

std::size_t TBigTextView::totalRows() const { return FChunks.back().RowsBefore + FChunks.back().Rows; }

// Starts from the rows before the chunk, adds those of the chunk's earlier lines, then divides the
// column within the line by the width. At 80 columns in a line of 160, column 80 becomes column 0
// of the second row, while column 160 would be a third row and is held on the second at column 80.
TBigTextView::TRowPlace TBigTextView::placeOf(std::size_t position) const {
  const std::size_t k = chunkOfPosition(position);
  const std::vector<std::size_t> &starts = lineStarts(k);
  const std::size_t i = static_cast<std::size_t>(
      std::upper_bound(starts.begin(), starts.end() - 1, position) - starts.begin() - 1);
  std::size_t row = FChunks[k].RowsBefore;
  for (std::size_t j = 0; j < i; ++j)
    row += rowsOfLength(starts[j + 1] - 1 - starts[j]);
  const std::size_t column = position - starts[i];
  const std::size_t length = starts[i + 1] - 1 - starts[i];
  // The caret after a full row's last character stays on that row.
  const std::size_t inLine = FWrap ? std::min(column / FColumns, rowsOfLength(length) - 1) : 0;
  return {row + inLine, column - inLine * (FWrap ? FColumns : 0)};
}

// The reverse of placeOf: finds the chunk by its RowsBefore, then walks its lines until the row
// falls inside one. At 80 columns, the third row of a 200 character line skips 160 and has 40
// characters. Unwrapped, the row is the whole line without its break.
std::pair<std::size_t, std::size_t> TBigTextView::rowRange(std::size_t row) const {
  auto it = std::upper_bound(FChunks.begin(), FChunks.end(), row,
                             [](std::size_t r, const TChunk &c) { return r < c.RowsBefore; });
  const std::size_t k = static_cast<std::size_t>(it - FChunks.begin()) - 1;
  const std::vector<std::size_t> &starts = lineStarts(k);
  std::size_t before = FChunks[k].RowsBefore;
  for (std::size_t i = 0; i < FChunks[k].Lines; ++i) {
    const std::size_t length = starts[i + 1] - 1 - starts[i];
    const std::size_t rows = rowsOfLength(length);
    // The chunk's last line is taken even when the row lies beyond it, so a row past the end of
    // the text gives the last row.
    if (row < before + rows || i + 1 == FChunks[k].Lines) {
      if (!FWrap)
        return {starts[i], length};
      const std::size_t skip = std::min(row - before, rows - 1) * FColumns;
      return {starts[i] + skip, std::min(FColumns, length - skip)};
    }
    before += rows;
  }
  return {FText.size(), 0};
}

// Never zero, as pixel heights are divided by it.
int TBigTextView::lineHeight() const { return std::max(1, fontMetrics().lineSpacing()); }

int TBigTextView::visibleRows() const { return std::max(1, viewport()->height() / lineHeight()); }

// Measured by the width of 'M', so in a proportional font it is an estimate. The result is at
// least 1 even in a view with no width, because it becomes the divisor FColumns.
int TBigTextView::visibleColumns() const {
  return std::max(1, viewport()->width() / std::max(1, fontMetrics().horizontalAdvance(QLatin1Char('M'))));
}

std::size_t TBigTextView::horizontalOffset() const {
  return FWrap ? 0 : static_cast<std::size_t>(horizontalScrollBar()->value());
}

// The vertical bar counts rows and the horizontal one characters, not pixels. The vertical maximum
// leaves a full page at the end: 100 rows with 30 on screen scroll to 70. The page steps also
// serve resizeEvent as the record of the size before a resize.
void TBigTextView::updateScrollBars() {
  const std::size_t rows = totalRows();
  const int page = visibleRows();
  verticalScrollBar()->setPageStep(page);
  verticalScrollBar()->setRange(0, clampToInt(rows > static_cast<std::size_t>(page) ? rows - page : 0));
  const int columns = visibleColumns();
  horizontalScrollBar()->setPageStep(columns);
  // The extra column leaves room for the caret after the longest line: 100 characters in 80
  // columns scroll to 21.
  horizontalScrollBar()->setRange(
      0, FWrap
             ? 0
             : clampToInt(FMaxLength + 1 > static_cast<std::size_t>(columns) ? FMaxLength + 1 - columns : 0));
}

// Scrolls by the least that brings the caret in: with rows 0 to 29 on screen, a caret on row 30
// moves the top to row 1. The scroll ranges must be up to date, since setValue holds the value
// within them.
void TBigTextView::ensureCaretVisible() {
  const TRowPlace place = placeOf(FCaret);
  QScrollBar *vertical = verticalScrollBar();
  const std::size_t first = static_cast<std::size_t>(vertical->value());
  const std::size_t rows = static_cast<std::size_t>(visibleRows());
  if (place.Row < first)
    vertical->setValue(clampToInt(place.Row));
  else if (place.Row >= first + rows)
    vertical->setValue(clampToInt(place.Row - rows + 1));
  if (!FWrap) {
    QScrollBar *horizontal = horizontalScrollBar();
    const std::size_t left = static_cast<std::size_t>(horizontal->value());
    const std::size_t columns = static_cast<std::size_t>(visibleColumns());
    if (place.Column < left)
      horizontal->setValue(clampToInt(place.Column));
    else if (place.Column >= left + columns)
      horizontal->setValue(clampToInt(place.Column - columns + 1));
  }
}

// The page size is passed in rather than measured, so that resizeEvent can ask about the size the
// view had before.
bool TBigTextView::caretWithin(std::size_t rows, std::size_t columns) const {
  const TRowPlace place = placeOf(FCaret);
  const auto first = static_cast<std::size_t>(verticalScrollBar()->value());
  if (place.Row < first || place.Row >= first + rows)
    return false;
  const std::size_t left = horizontalOffset();
  return FWrap || (place.Column >= left && place.Column < left + columns);
}

bool TBigTextView::CaretShown() const {
  return caretWithin(static_cast<std::size_t>(visibleRows()), static_cast<std::size_t>(visibleColumns()));
}

// Positions past the end are held at the end, so callers may pass FCaret + 1 freely. The
// remembered column is forgotten on every move; vertical moves put it back afterwards.
void TBigTextView::SetCaret(std::size_t position, bool keepAnchor) {
  FCaret = std::min(position, FText.size());
  FGoalColumn = static_cast<std::size_t>(-1);
  if (!keepAnchor)
    FAnchor = FCaret;
  ensureCaretVisible();
  viewport()->update();
}

QString TBigTextView::SelectedText() const {
  return BytesToText(FText.data() + SelectionStart(), SelectionEnd() - SelectionStart());
}

// An empty selection leaves the clipboard as it is.
void TBigTextView::Copy() {
  if (SelectionEnd() > SelectionStart())
    QApplication::clipboard()->setText(SelectedText());
}

void TBigTextView::Cut() {
  Copy();
  DeleteSelection();
}

void TBigTextView::Paste() {
  std::string bytes = TextToBytes(QApplication::clipboard()->text());
  // Lines here end in '\n' alone, so the '\r' of pasted line ends is dropped before the text goes
  // in.
  bytes.erase(std::remove(bytes.begin(), bytes.end(), '\r'), bytes.end());
  Insert(bytes);
}

void TBigTextView::DeleteSelection() { Insert({}); }

// Sets the caret directly instead of through SetCaret, which would scroll the view to the end of
// the text.
void TBigTextView::SelectAll() {
  FAnchor = 0;
  FCaret = FText.size();
  viewport()->update();
}

// The one place where the text is edited: typing, pasting and deleting all come here. With nothing
// to insert and nothing selected it returns before the modified mark is set. Each call indexes the
// whole text again, so a long insertion should come as one string.
void TBigTextView::Insert(const std::string &bytes) {
  const std::size_t start = SelectionStart();
  if (bytes.empty() && SelectionEnd() == start)
    return;
  FText.replace(start, SelectionEnd() - start, bytes);
  FModified = true;
  // The index must match the new text before SetCaret looks up the caret's row in it.
  buildIndex();
  SetCaret(start + bytes.size());
}

bool TBigTextView::event(QEvent *event) {
  // Keys the view handles itself win over the window's shortcuts, as in the
  // text editor.
  if (event->type() == QEvent::ShortcutOverride) {
    auto *key = static_cast<QKeyEvent *>(event);
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) ||
        key->matches(QKeySequence::Paste) || key->matches(QKeySequence::SelectAll)) {
      // An accepted override makes Qt deliver the key as an ordinary key press, which
      // keyPressEvent then handles. The keys tested here are the ones it tests first.
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TBigTextView::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Copy))
    return Copy();
  if (event->matches(QKeySequence::Cut))
    return Cut();
  if (event->matches(QKeySequence::Paste))
    return Paste();
  if (event->matches(QKeySequence::SelectAll))
    return SelectAll();
  const bool extend = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const TRowPlace place = placeOf(FCaret);
  const std::size_t rows = totalRows();
  // Moves to a row while keeping the column the movement began with. From column 50 through a row
  // of 10 characters the caret stands at 10, but the goal stays 50 for the next row. SetCaret
  // clears the goal, so it is read before and stored again after.
  const auto toRow = [&](std::size_t row) {
    const std::size_t goal = FGoalColumn != static_cast<std::size_t>(-1) ? FGoalColumn : place.Column;
    const auto [start, length] = rowRange(std::min(row, rows - 1));
    SetCaret(start + std::min(goal, length), extend);
    FGoalColumn = goal;
  };
  const std::size_t page = static_cast<std::size_t>(visibleRows());
  switch (event->key()) {
  case Qt::Key_Left: return SetCaret(FCaret > 0 ? FCaret - 1 : 0, extend);
  case Qt::Key_Right: return SetCaret(FCaret + 1, extend);
  // The counts are unsigned, so moves up are checked before subtracting; moves down need no check,
  // as toRow stops at the last row.
  case Qt::Key_Up: return toRow(place.Row > 0 ? place.Row - 1 : 0);
  case Qt::Key_Down: return toRow(place.Row + 1);
  case Qt::Key_PageUp: return toRow(place.Row > page ? place.Row - page : 0);
  case Qt::Key_PageDown: return toRow(place.Row + page);
  case Qt::Key_Home: return SetCaret(control ? 0 : rowRange(place.Row).first, extend);
  case Qt::Key_End: {
    if (control)
      return SetCaret(FText.size(), extend);
    const auto [start, length] = rowRange(place.Row);
    return SetCaret(start + length, extend);
  }
  case Qt::Key_Backspace:
    // With no selection the anchor steps back one character, making a selection of one to delete.
    // At the start of the text it stays empty and nothing happens. Delete does the same forwards.
    if (SelectionEnd() == SelectionStart() && FCaret > 0)
      FAnchor = FCaret - 1;
    return DeleteSelection();
  case Qt::Key_Delete:
    if (SelectionEnd() == SelectionStart())
      FAnchor = std::min(FCaret + 1, FText.size());
    return DeleteSelection();
  case Qt::Key_Return:
  case Qt::Key_Enter: return Insert("\n");
  default: break;
  }
  const QString text = event->text();
  // Keys such as Escape carry a control character as their text, so only printable characters and
  // tabs are typed in. The rest go to the base class.
  if (!text.isEmpty() && !control &&
      std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint() || c == '\t'; }))
    return Insert(TextToBytes(text));
  QAbstractScrollArea::keyPressEvent(event);
}

// Points above the view count as its first row and points below the text as the last row. Within
// the row, the widths are added up until the point lies left of a character's middle: with
// characters 10 wide, x = 14 gives the place before the second one and x = 15 the place after it.
std::size_t TBigTextView::positionAt(const QPoint &point) const {
  const std::size_t row = std::min(static_cast<std::size_t>(verticalScrollBar()->value()) +
                                       static_cast<std::size_t>(std::max(0, point.y()) / lineHeight()),
                                   totalRows() - 1);
  const auto [start, length] = rowRange(row);
  const std::size_t left = std::min(horizontalOffset(), length);
  const QFontMetrics metrics = fontMetrics();
  int x = 0;
  for (std::size_t i = left; i < length; ++i) {
    // Through unsigned char, so that bytes from 0x80 up are measured as the same characters
    // BytesToText draws.
    const int advance = metrics.horizontalAdvance(QChar(static_cast<unsigned char>(FText[start + i])));
    if (point.x() < x + advance / 2)
      return start + i;
    x += advance;
  }
  return start + length;
}

void TBigTextView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    SetCaret(positionAt(event->position().toPoint()), event->modifiers() & Qt::ShiftModifier);
}

// The anchor set by the press stays, so dragging extends the selection, and SetCaret scrolls when
// the caret leaves the screen.
void TBigTextView::mouseMoveEvent(QMouseEvent *event) {
  if (event->buttons() & Qt::LeftButton)
    SetCaret(positionAt(event->position().toPoint()), true);
}

// The bars move by rows and characters, not pixels, so nothing is shifted: paintEvent reads their
// values and draws everything again.
void TBigTextView::scrollContentsBy(int, int) { viewport()->update(); }

void TBigTextView::resizeEvent(QResizeEvent *event) {
  QAbstractScrollArea::resizeEvent(event);
  // The rows are still those of the old size, and the scroll bars' pages
  // hold its rows and columns. The text at the top stays at the top, and a
  // caret that was on screen stays on screen.
  const bool caretShown = caretWithin(static_cast<std::size_t>(verticalScrollBar()->pageStep()),
                                      static_cast<std::size_t>(horizontalScrollBar()->pageStep()));
  // Kept as a character position, because row numbers change with the width: position 800 of one
  // long line is row 10 at 80 columns and row 20 at 40.
  const std::size_t top = rowRange(static_cast<std::size_t>(verticalScrollBar()->value())).first;
  // Counting rows may scan the long lines again, so it is done only when the wrap width really
  // changed.
  if (FWrap && static_cast<std::size_t>(visibleColumns()) != FColumns)
    countRows();
  else
    updateScrollBars();
  verticalScrollBar()->setValue(clampToInt(placeOf(top).Row));
  if (caretShown)
    ensureCaretVisible();
}

void TBigTextView::changeEvent(QEvent *event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange) {
    // A new font changes how many rows and columns fit but not the text, so the line index stays
    // valid.
    countRows();
    viewport()->update();
  }
}

void TBigTextView::paintEvent(QPaintEvent *) {
  QPainter painter(viewport());
  const QPalette &colours = palette();
  painter.fillRect(viewport()->rect(), colours.base());
  painter.setFont(font());
  const QFontMetrics metrics = fontMetrics();
  const int height = lineHeight();
  const std::size_t first = static_cast<std::size_t>(verticalScrollBar()->value());
  const std::size_t rows = totalRows();
  const std::size_t left = horizontalOffset();
  const std::size_t columns = static_cast<std::size_t>(visibleColumns()) + 1;
  // Looked up once before the loop, since the caret may be in a chunk far from the screen and
  // would push the visible one out of the cache for every row.
  const TRowPlace caret = placeOf(FCaret);
  const std::size_t selectionStart = SelectionStart(), selectionEnd = SelectionEnd();
  // One row more than fits whole, for the one cut off at the bottom; the extra column above does
  // the same at the right edge. The work depends on the size of the view, not on the length of the
  // lines drawn.
  for (int r = 0; r <= visibleRows() && first + r < rows; ++r) {
    const auto [start, length] = rowRange(first + r);
    const std::size_t from = std::min(left, length);
    const std::size_t count = std::min(columns, length - from);
    const QString text = BytesToText(FText.data() + start + from, count);
    const int top = r * height;
    const std::size_t begin = start + from, end = begin + count;
    if (selectionStart < end && selectionEnd > begin) {
      const int x0 = metrics.horizontalAdvance(
          text.left(static_cast<qsizetype>(std::max(selectionStart, begin) - begin)));
      const int x1 =
          metrics.horizontalAdvance(text.left(static_cast<qsizetype>(std::min(selectionEnd, end) - begin)));
      painter.fillRect(QRect(x0, top, x1 - x0, height), colours.highlight());
      painter.setPen(colours.text().color());
      painter.drawText(0, top + metrics.ascent(), text);
      painter.save();
      // The whole row is drawn a second time in the selection's colour, clipped to the selected
      // part, so its characters stay exactly where the first drawing put them. The restore keeps
      // the clip from the rows that follow.
      painter.setClipRect(QRect(x0, top, x1 - x0, height));
      painter.setPen(colours.highlightedText().color());
      painter.drawText(0, top + metrics.ascent(), text);
      painter.restore();
    } else {
      painter.setPen(colours.text().color());
      painter.drawText(0, top + metrics.ascent(), text);
    }
    // A caret scrolled off to the left is not drawn; the test also keeps the unsigned subtraction
    // below from wrapping round.
    if (caret.Row == first + r && caret.Column >= from) {
      const int x =
          metrics.horizontalAdvance(text.left(static_cast<qsizetype>(std::min(caret.Column - from, count))));
      painter.fillRect(QRect(x, top, 1, height), colours.text());
    }
  }
}
