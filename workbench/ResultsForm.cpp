// SPDX-License-Identifier: MIT
#include "workbench/ResultsForm.h"

#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "workbench/Workbench.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QEvent>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextOption>
#include <QVBoxLayout>

#include <algorithm>
#include <cstring>

namespace {

void status(const std::string &text) {
  // Without a main window the text is dropped, so the copy and save methods need no test of their
  // own.
  if (TWorkbench *workbench = Workbench())
    workbench->StatusBar(2, text);
}

// The clipboard and the files carry text in the 8-bit Latin-1 code page, in
// which every sequence byte is one character.
void putText(const QString &text) {
  auto *data = new QMimeData;
  data->setData(QStringLiteral("text/plain"), text.toLatin1());
  // The clipboard takes ownership of data, so it must not be deleted here.
  QApplication::clipboard()->setMimeData(data);
}

// The memo shows line breaks as paragraphs; the program's texts end lines
// with CR LF.
QString withCrLf(QString text) {
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  // Existing CR LF pairs are folded to LF first; otherwise the last replacement would turn them
  // into CR CR LF.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\n'), QStringLiteral("\r\n"));
  return text;
}

// The bytes of a text shown from bytes: a single character up to U+00FF is
// a sequence symbol, one byte; any other text is UTF-8, the bytes of the
// file names it holds.
QByteArray bytesOf(const QString &text) {
  // "é" alone becomes the byte E9, while in a longer text such as "é.txt" it becomes the two bytes
  // C3 A9.
  if (text.size() == 1 && text[0].unicode() <= 0xFF)
    return text.toLatin1();
  return text.toUtf8();
}

// A memo's lines: Latin-1 where every character fits (a line of symbol
// bytes), else UTF-8, as ReportText read them.
QByteArray memoBytes(const QString &text) {
  QByteArray bytes;
  const QStringList lines = text.split(QChar('\n'));
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QString &line = lines[i];
    // Decided line by line, so one file name outside Latin-1 does not change how the symbol lines
    // are encoded. A CR left at the end of a line fits Latin-1 and does not affect the choice.
    const bool latin1 = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() <= 0xFF; });
    bytes += latin1 ? line.toLatin1() : line.toUtf8();
    // The break goes between lines only, so a text without a final line break does not gain one.
    if (i + 1 < lines.size())
      bytes += '\n';
  }
  return bytes;
}

// Lines ending in CR LF, as withCrLf ends them.
QByteArray crLfBytes(QByteArray bytes) {
  bytes.replace("\r\n", "\n");
  bytes.replace("\n", "\r\n");
  return bytes;
}

// A cell is one line: a line break in it (the line feed of Symbol
// Statistics) shows as the invisible character it is, not as an elided
// second line. The cell keeps the byte for Copy.
class TOneLineDelegate : public QStyledItemDelegate {
public:
  using QStyledItemDelegate::QStyledItemDelegate;
  QString displayText(const QVariant &value, const QLocale &locale) const override {
    // The base class can already have turned a line feed into a line separator, so the separators
    // are removed as well as the raw breaks. Only the displayed copy changes.
    QString text = QStyledItemDelegate::displayText(value, locale);
    text.remove(QChar::LineSeparator)
        .remove(QChar::ParagraphSeparator)
        .remove(QChar('\n'))
        .remove(QChar('\r'));
    return text;
  }
};

bool endsWithPng(const std::string &fileName) {
  return QString::fromStdString(fileName).endsWith(QStringLiteral(".png"), Qt::CaseInsensitive);
}

} // namespace

TformResults::TformResults(QWidget *parent) : TChildForm(parent) {
  setWindowTitle(QStringLiteral("FormResults"));
  resize(639, 373);

  PageControl1 = new QTabWidget(this);
  tsText = new QWidget;
  tsGrid = new QWidget;
  tsImage = new QWidget;
  PageControl1->addTab(tsText, QStringLiteral("Text"));
  PageControl1->addTab(tsGrid, QStringLiteral("Grid"));
  PageControl1->addTab(tsImage, QStringLiteral("Image"));

  Memo1 = new QPlainTextEdit(tsText);
  QFont font(QStringLiteral("Courier New"));
  font.setStyleHint(QFont::Monospace);
  Memo1->setFont(font);
  QPalette palette = Memo1->palette();
  palette.setColor(QPalette::Text, Qt::black);
  Memo1->setPalette(palette);
  // A wrapped line would break the columns of a report.
  Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
  Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  auto *textLayout = new QVBoxLayout(tsText);
  textLayout->setContentsMargins(0, 0, 0, 0);
  textLayout->addWidget(Memo1);

  StringGrid1 = new TStringGrid(tsGrid);
  StringGrid1->SetFixedRows(1);
  StringGrid1->SetFixedCols(1);
  StringGrid1->SetEditing(false);
  StringGrid1->setItemDelegate(new TOneLineDelegate(StringGrid1));
  auto *gridLayout = new QVBoxLayout(tsGrid);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  gridLayout->addWidget(StringGrid1);

  ImageArea = new QScrollArea(tsImage);
  ImageArea->setBackgroundRole(QPalette::Base);
  Image1 = new QLabel;
  Image1->setGeometry(8, 8, 281, 305);
  auto *holder = new QWidget;
  Image1->setParent(holder);
  // right() is left + width - 1, so adding 9 leaves 8 pixels beyond the label: with right() at 288
  // the holder is 297 wide.
  holder->resize(Image1->geometry().right() + 9, Image1->geometry().bottom() + 9);
  // The scroll area takes ownership of holder, and Image1 goes with it as its child.
  ImageArea->setWidget(holder);
  auto *imageLayout = new QVBoxLayout(tsImage);
  imageLayout->setContentsMargins(0, 0, 0, 0);
  imageLayout->addWidget(ImageArea);

  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(PageControl1);

  Edit1 = new QMenu(QStringLiteral("Edit"), this);
  Copy1 = Edit1->addAction(QStringLiteral("Copy"));
  Copy1->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
  Copytofile1 = Edit1->addAction(QStringLiteral("Copy to file..."));
  Matrix1 = new QMenu(QStringLiteral("Matrix"), this);
  NewMatrixWindow1 = Matrix1->addAction(QStringLiteral("New Matrix Window"));
  N1 = Matrix1->addSeparator();
  BuildPhylogeneticTree1 = Matrix1->addAction(QStringLiteral("Build Phylogenetic Tree"));

  // Ctrl+C in the memo or the grid is the window's Copy, not the widget's own.
  Memo1->installEventFilter(this);
  StringGrid1->installEventFilter(this);

  connect(Copy1, &QAction::triggered, this, &TformResults::Copy1Click);
  connect(Copytofile1, &QAction::triggered, this, &TformResults::Copytofile1Click);
  connect(NewMatrixWindow1, &QAction::triggered, this, &TformResults::NewMatrixWindow1Click);
  connect(BuildPhylogeneticTree1, &QAction::triggered, this, &TformResults::BuildPhylogeneticTree1Click);
}

TformResults::~TformResults() = default;

QList<TMergedMenu> TformResults::MergedMenus() const { return {{2, Edit1}, {4, Matrix1}}; }

bool TformResults::eventFilter(QObject *watched, QEvent *event) {
  // The event type is tested before the cast, because only key events may be read as QKeyEvent.
  if ((event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) &&
      static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
    // Accepting the override makes Qt deliver the keys as an ordinary KeyPress instead of firing a
    // shortcut; the copy then runs on that KeyPress. Returning true in both cases keeps the
    // widget's own copy from running.
    if (event->type() == QEvent::ShortcutOverride)
      event->accept();
    else
      Copy1Click();
    return true;
  }
  return TChildForm::eventFilter(watched, event);
}

void TformResults::showEvent(QShowEvent *event) {
  TChildForm::showEvent(event);
  // In the work area the frame takes the design size, not the window inside it.
  auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
  // FSized is set only once a frame is found, so a first show outside the work area leaves the
  // sizing to a later one. After that, showing the window again keeps the size the user gave it.
  if (FSized || !frame)
    return;
  FSized = true;
  // Frame size minus window size is the border. A 616 x 338 frame around a 600 x 300 window has a
  // border of 16 x 38, so the frame becomes 655 x 411.
  frame->resize(frame->size() - size() + QSize(639, 373));
  // Where the work area has room, the whole window is inside it.
  if (QWidget *area = frame->parentWidget()) {
    const QSize room = area->size() - frame->size();
    // With an area 800 wide and a frame 655 wide the room is 145, so x = 200 moves to 145. The max
    // with 0 keeps the upper bound from falling below the lower one, which std::clamp requires; a
    // frame larger than the area then goes to 0.
    frame->move(std::clamp(frame->x(), 0, std::max(room.width(), 0)),
                std::clamp(frame->y(), 0, std::max(room.height(), 0)));
  }
}

void TformResults::HideTab(QWidget *tab) { PageControl1->setTabVisible(PageControl1->indexOf(tab), false); }

bool TformResults::TabVisible(QWidget *tab) const {
  return PageControl1->isTabVisible(PageControl1->indexOf(tab));
}

void TformResults::SetActiveTab(QWidget *tab) { PageControl1->setCurrentWidget(tab); }

QWidget *TformResults::ActiveTab() const { return PageControl1->currentWidget(); }

void TformResults::SetImage(const QImage &image) {
  // Copy and Copy to file use this image, not the label's pixmap.
  FImage = image;
  Image1->setPixmap(QPixmap::fromImage(image));
  Image1->resize(image.size());
  // Must follow the resize of Image1, whose new geometry it reads; the scroll range depends on the
  // holder's size.
  Image1->parentWidget()->resize(Image1->geometry().right() + 9, Image1->geometry().bottom() + 9);
}

void TformResults::SetReport(const std::string &text) {
  FReportBytes = text;
  // Kept as decoded, with LF line ends, because MemoCopyToFile compares it with the memo's plain
  // text to see whether the user edited the report.
  FReportShown = ReportText(text);
  Memo1->setPlainText(FReportShown);
}

// Measures the memo's current text and font, so it has to run after SetReport. The first pass
// finds the widest cell of each column, the second adds the widths up to tab positions.
void TformResults::AlignReportColumns() {
  const QFontMetricsF metrics(Memo1->font());
  std::vector<qreal> widths;
  for (const QString &line : Memo1->toPlainText().split(QChar('\n'))) {
    const QStringList cells = line.split(QChar('\t'));
    // The last cell of a line needs no stop after it.
    for (qsizetype i = 0; i + 1 < cells.size(); ++i) {
      // i rises by one from 0 in each line, so widths is at most one entry short and a single
      // push_back is enough.
      if (widths.size() <= static_cast<std::size_t>(i))
        widths.push_back(0);
      widths[i] = std::max(widths[i], metrics.horizontalAdvance(cells[i]));
    }
  }
  const qreal gap = metrics.horizontalAdvance(QStringLiteral("  "));
  QList<QTextOption::Tab> stops;
  qreal at = 0;
  for (qreal width : widths) {
    // Stops are distances from the line's start, not from the previous stop: widths 40 and 60 with
    // a gap of 16 give stops at 56 and 132.
    at += width + gap;
    stops.append(QTextOption::Tab(at, QTextOption::LeftTab));
  }
  // Starts from the document's current option so that its other settings survive the change of
  // tabs.
  QTextOption option = Memo1->document()->defaultTextOption();
  option.setTabs(stops);
  Memo1->document()->setDefaultTextOption(option);
}

void TformResults::FitColumns() { StringGrid1->resizeColumnsToContents(); }

QString TformResults::ReportText(const std::string &text) {
  // File names are UTF-8, sequence symbols single bytes: each line is read
  // as UTF-8 when it is valid UTF-8, otherwise as Latin-1.
  QString result;
  std::size_t start = 0;
  // The <= lets an empty text and the empty piece after a final line feed pass through once. The
  // loop ends because the last piece sets start to size + 1.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    // fromRawData does not copy the bytes; line is valid only while text is alive and unchanged.
    const QByteArray line = QByteArray::fromRawData(text.data() + start, static_cast<qsizetype>(end - start));
    QString decoded = QString::fromUtf8(line);
    // fromUtf8 puts U+FFFD in place of invalid bytes, so finding it sends the line to Latin-1: a
    // lone byte E9 is then read as "é". A line that holds the bytes of U+FFFD itself is left as
    // UTF-8.
    if (decoded.contains(QChar::ReplacementCharacter) && !line.contains("\xEF\xBF\xBD"))
      decoded = QString::fromLatin1(line);
    result += decoded;
    if (end < text.size())
      result += QChar('\n');
    start = end + 1;
  }
  // Splitting at LF left the CR at the end of each piece, so the pairs are folded here, after
  // joining.
  result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return result;
}

void TformResults::Copy1Click() {
  QWidget *tab = ActiveTab();
  if (tab == tsGrid)
    StringGridCopy(StringGrid1);
  else if (tab == tsText)
    MemoCopy(Memo1);
  else if (tab == tsImage)
    ImageCopy();
}

void TformResults::Copytofile1Click() {
  QWidget *tab = ActiveTab();
  if (tab == tsGrid)
    StringGridCopyToFile(StringGrid1);
  else if (tab == tsText)
    MemoCopyToFile(Memo1);
  else if (tab == tsImage)
    ImageCopyToFile();
}

// The bounds of rect are inclusive, and a rect whose Bottom is above its Top gives no bytes. Two
// cells "A" and "B" in one row give A, TAB, B, CR LF.
QByteArray TformResults::GridBlockBytes(const TStringGrid &grid, const TGridRect &rect) {
  QByteArray bytes;
  for (int row = rect.Top; row <= rect.Bottom; ++row) {
    for (int col = rect.Left; col <= rect.Right; ++col) {
      // Encoded cell by cell, because bytesOf tells a symbol from a name by the length of the
      // cell's text; a joined row would lose that distinction.
      bytes += bytesOf(grid.Cells(col, row));
      if (col < rect.Right)
        bytes += '\t';
    }
    bytes += "\r\n";
  }
  return bytes;
}

// Same layout as GridBlockBytes, but in characters: the encoding is left to putText.
QString TformResults::GridBlockText(const TStringGrid &grid, const TGridRect &rect) {
  QString text;
  for (int row = rect.Top; row <= rect.Bottom; ++row) {
    for (int col = rect.Left; col <= rect.Right; ++col) {
      text += grid.Cells(col, row);
      if (col < rect.Right)
        text += QChar('\t');
    }
    text += QStringLiteral("\r\n");
  }
  return text;
}

void TformResults::StringGridCopy(TStringGrid *grid) {
  putText(GridBlockText(*grid, grid->Selection()));
  status("Cells copied to Clipboard.");
}

void TformResults::MemoCopy(QPlainTextEdit *memo) {
  // selectedText() separates lines with U+2029 instead of a line feed, which withCrLf converts.
  putText(withCrLf(memo->textCursor().selectedText()));
  status("Text copied to Clipboard.");
}

void TformResults::ImageCopy() {
  auto *data = new QMimeData;
  data->setImageData(FImage);
  // Image and text travel in the same clipboard entry, so the receiving program takes the format
  // it can use.
  if (!NewickText.empty())
    data->setText(QString::fromStdString(NewickText));
  QApplication::clipboard()->setMimeData(data);
  status("Image copied to Clipboard.");
}

std::string TformResults::askFileName(const std::string &filter, const std::string &suffix) {
  TFileDialogOptions options;
  options.Title = "Save";
  options.Filter = filter;
  options.DefaultSuffix = suffix;
  const TFileDialogResult answer = UI().SaveFile(options);
  if (!answer.Accepted())
    return {};
  const std::string fileName = answer.Files.front();
  // The replace question needs the main window and is skipped without one. Declining it ends like
  // declining the dialog, with an empty name on which the callers stop.
  if (Workbench() && !Workbench()->SaveIfFileExists(fileName))
    return {};
  return fileName;
}

bool TformResults::writeFile(const std::string &fileName, const QByteArray &data) {
  // Zero means success. A failure is reported here, so callers only add their status text when the
  // result is true.
  const int error = ErrorOf(AtomicWriteFile(fileName, data.toStdString()));
  if (error != 0) {
    UI().ShowError("Cannot write \"" + fileName + "\": " + std::strerror(error));
    return false;
  }
  return true;
}

void TformResults::StringGridCopyToFile(TStringGrid *grid) {
  const std::string fileName = askFileName("Text files (*.txt);;All files (*)", "txt");
  if (fileName.empty())
    return;
  // Covers the whole grid with its fixed row and column, whatever is selected. The bounds are
  // inclusive: 3 columns and 5 rows give 0 to 2 and 0 to 4.
  const TGridRect whole{0, 0, grid->ColCount() - 1, grid->RowCount() - 1};
  if (writeFile(fileName, GridBlockBytes(*grid, whole)))
    status("Cells saved to file.");
}

void TformResults::MemoCopyToFile(QPlainTextEdit *memo) {
  const std::string fileName = askFileName("Text files (*.txt);;All files (*)", "txt");
  if (fileName.empty())
    return;
  const QString shown = memo->toPlainText();
  // An unedited report is written from its original bytes, because decoding loses which encoding a
  // line had: "é" stored as C3 A9 would come back from memoBytes as the single byte E9. Edited
  // text, or another memo, has to be encoded anew.
  const QByteArray bytes = memo == Memo1 && shown == FReportShown
                               ? crLfBytes(QByteArray::fromStdString(FReportBytes))
                               : memoBytes(withCrLf(shown));
  if (writeFile(fileName, bytes))
    status("Text saved to file.");
}

void TformResults::ImageCopyToFile() {
  // The SVG and Newick choices are offered only when the creator of the window has supplied that
  // data.
  const std::string fileName = askFileName(std::string("Bit map files (*.bmp);;PNG files (*.png)") +
                                               (SvgImage.isEmpty() ? "" : ";;SVG files (*.svg)") +
                                               (NewickText.empty() ? "" : ";;Newick files (*.nwk *.newick)"),
                                           "bmp");
  if (fileName.empty())
    return;
  const QString name = QString::fromStdString(fileName);
  // The ending of the name selects the format, not the filter chosen in the dialog.
  if (!SvgImage.isEmpty() && name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive)) {
    if (writeFile(fileName, SvgImage))
      status("Image saved to file.");
    return;
  }
  if (!NewickText.empty() && (name.endsWith(QStringLiteral(".nwk"), Qt::CaseInsensitive) ||
                              name.endsWith(QStringLiteral(".newick"), Qt::CaseInsensitive))) {
    // The file gets a final line feed that the clipboard text does not have.
    if (writeFile(fileName, QByteArray::fromStdString(NewickText + "\n")))
      status("Tree saved to file.");
    return;
  }
  QByteArray data;
  // The picture is encoded in memory first, so an encoding error is reported before the target
  // file is touched, and the write itself goes through writeFile like the other formats.
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, endsWithPng(fileName) ? "png" : "bmp");
  if (!writer.write(FImage)) {
    UI().ShowError("Cannot write \"" + fileName + "\": " + writer.errorString().toStdString());
    return;
  }
  if (writeFile(fileName, data))
    status("Image saved to file.");
}

namespace {

// Shared by the two Matrix commands, which refuse the same selections.
const char *const squareMessage = "You must select a square matrix greater or equal than 2 x 2";

} // namespace

bool TformResults::isSquareSelection() const {
  TGridRect s = StringGrid1->Selection();
  // Both ends of the selection count, hence the + 1: columns 1 to 4 are 4 columns. A single cell
  // is square but is refused by the minimum of 2.
  int cols = s.Right - s.Left + 1, rows = s.Bottom - s.Top + 1;
  return cols == rows && cols >= 2;
}

void TformResults::NewMatrixWindow1Click() {
  // Only while the grid is on the tab that is shown.
  if (PageControl1->currentWidget() != tsGrid)
    return;
  if (!isSquareSelection()) {
    UI().Beep();
    UI().ShowMessage(squareMessage);
    return;
  }
  // The false is what sets this call apart from BuildPhylogeneticTree1Click, which passes true for
  // the same grid.
  if (TWorkbench *workbench = Workbench())
    workbench->MatrixFromGrid(this, *StringGrid1, false);
}

void TformResults::BuildPhylogeneticTree1Click() {
  // Tested before the workbench is called, so MatrixFromGrid is reached from here only with a
  // square selection of at least 2 x 2.
  if (!isSquareSelection()) {
    UI().Beep();
    UI().ShowMessage(squareMessage);
    return;
  }
  if (TWorkbench *workbench = Workbench())
    workbench->MatrixFromGrid(this, *StringGrid1, true);
}
