// SPDX-License-Identifier: MIT
#include "analysis/AnalysisFixture.h"

#include "core/QtUserInterface.h"
#include "core/StringGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>

namespace {

// Drives a results window inside the main window and compares, byte for byte, what Copy and Copy
// to file deliver for the grid, text and image tabs. newWindow supplies a small grid and a
// two-line report; a test then picks a tab, runs a command and looks at the clipboard, a file in
// Dir or the main window's status text. Answers for dialogs are queued on UI before the command
// that will ask for them, and what was asked is read from UI afterwards. The last test looks at
// the menus instead.
class ResultsForm : public TAnalysisFixture {
protected:
  // Row 0 and column 0 hold headings, so the data block is columns 1 to 2 and rows 1 to 2. The
  // report carries 0xE9 as one Latin-1 byte, which lets a test notice when it comes out as two
  // UTF-8 bytes.
  TformResults *newWindow() {
    auto *results = new TformResults(Main.get());
    TStringGrid *grid = results->StringGrid1;
    grid->SetColCount(3);
    grid->SetRowCount(3);
    const char *cells[3][3] = {{"", "A", "B"}, {"1", "a", "b"}, {"2", "c", "d"}};
    // The array is indexed by row and then column, but SetCell takes the column first:
    // cells[1][2], "b", goes to column 2 of row 1.
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c)
        grid->SetCell(c, r, cells[r][c]);
    results->SetReport("line one\r\nsymbols \xE9\r\n");
    Main->AddChild(results);
    // Pending events, such as those of showing the child, are delivered before a test acts on the
    // window.
    QApplication::processEvents();
    return results;
  }

  // Takes the raw bytes of the text/plain format instead of the clipboard's decoded text, so that
  // CR LF and the one-byte symbols can be compared exactly.
  static QByteArray clipboardText() {
    return QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain"));
  }
};

TEST_F(ResultsForm, CopyOfGridBlocks) {
  TformResults *results = newWindow();
  results->SetActiveTab(results->tsGrid);
  struct TCase {
    TGridRect Block;
    QByteArray Text;
  };
  // A block is given as left, top, right, bottom: {2, 1, 2, 1} is the single cell in column 2 of
  // row 1, "b". Even one cell ends with CR LF.
  const std::vector<TCase> cases = {
      {{1, 1, 2, 2}, "a\tb\r\nc\td\r\n"},
      {{2, 1, 2, 1}, "b\r\n"},
  };
  for (const TCase &test : cases) {
    results->StringGrid1->SetSelection(test.Block);
    results->Copy1->trigger();
    EXPECT_EQ(clipboardText(), test.Text);
  }
  EXPECT_EQ(Main->StatusText(2), "Cells copied to Clipboard.");

  // Empty cells still give their separators.
  results->StringGrid1->SetRowCount(5);
  // The added cells are never filled. The block of three columns and two rows must therefore give
  // two tabs and a line end, twice.
  results->StringGrid1->SetColCount(4);
  results->StringGrid1->SetSelection({1, 3, 3, 4});
  results->Copy1Click();
  EXPECT_EQ(clipboardText(), "\t\t\r\n\t\t\r\n");

  // Ctrl+C in the grid is the window's Copy too.
  results->StringGrid1->SetSelection({1, 2, 2, 2});
  results->StringGrid1->setFocus();
  // A real key press tests the path from the keyboard to Copy. The block differs from the last one
  // copied, so a key that did nothing would leave the bare tabs on the clipboard and fail the
  // comparison.
  QTest::keyClick(results->StringGrid1, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(clipboardText(), "c\td\r\n");
}

TEST_F(ResultsForm, CopyOfTheTextSelectionInLatin1) {
  TformResults *results = newWindow();
  results->SetActiveTab(results->tsText);
  results->Memo1->selectAll();
  results->Copy1Click();
  EXPECT_EQ(clipboardText(), QByteArray("line one\r\nsymbols \xE9\r\n"));
  EXPECT_EQ(Main->StatusText(2), "Text copied to Clipboard.");
  // Moving the cursor without keeping its anchor drops the selection. Copy must then empty the
  // clipboard, not leave the earlier text there.
  results->Memo1->moveCursor(QTextCursor::End);
  results->Copy1Click();
  EXPECT_EQ(clipboardText(), QByteArray());
}

TEST_F(ResultsForm, CopyOnTheImageTabPutsTheImageOnTheClipboard) {
  TformResults *results = newWindow();
  // A plain fill of unequal width and height makes the size and one pixel enough to recognise the
  // image.
  QImage image(20, 10, QImage::Format_RGB32);
  image.fill(Qt::red);
  results->SetImage(image);
  results->SetActiveTab(results->tsImage);
  results->Copy1Click();
  EXPECT_TRUE(UI->Events.empty()); // no save dialog
  const QImage copied = QApplication::clipboard()->image();
  EXPECT_EQ(copied.size(), QSize(20, 10));
  EXPECT_EQ(copied.pixelColor(3, 3), QColor(Qt::red));
}

TEST_F(ResultsForm, CopyToFileWritesGridTextAndImage) {
  TformResults *results = newWindow();
  QImage image(8, 6, QImage::Format_RGB32);
  image.fill(Qt::blue);
  results->SetImage(image);
  struct TCase {
    QWidget *Tab;
    std::string File;
    std::string Bytes; // empty: an image file
    const char *Status;
  };
  // The order matters below: FileDialogs[0] belongs to the grid, FileDialogs[2] to the first
  // image, and report.txt must exist for the replace question.
  const std::vector<TCase> cases = {
      {results->tsGrid, "grid.txt", "\tA\tB\r\n1\ta\tb\r\n2\tc\td\r\n", "Cells saved to file."},
      {results->tsText, "report.txt", "line one\r\nsymbols \xE9\r\n", "Text saved to file."},
      {results->tsImage, "tree.bmp", "", "Image saved to file."},
      {results->tsImage, "tree.png", "", "Image saved to file."},
  };
  for (const TCase &test : cases) {
    SCOPED_TRACE(test.File);
    results->SetActiveTab(test.Tab);
    UI->AnswerFiles({Dir.File(test.File)});
    results->Copytofile1->trigger();
    const std::string written = TTempDir::Read(Dir.File(test.File));
    // Text is compared in full. Image bytes depend on the encoder, so an image is read back and
    // judged by its size and signature.
    if (!test.Bytes.empty())
      EXPECT_EQ(written, test.Bytes);
    else {
      const QImage read(qs(Dir.File(test.File)));
      EXPECT_EQ(read.size(), QSize(8, 6));
      // QImage can recognise a format by content, so loading alone would not show that the
      // extension chose it. The first two bytes do: "BM" for BMP, 0x89 and "P" for PNG.
      EXPECT_EQ(written.substr(0, 2), test.File.ends_with(".png") ? "\x89P" : "BM");
    }
    EXPECT_EQ(Main->StatusText(2), test.Status);
  }
  EXPECT_EQ(UI->FileDialogs[0].Title, "Save");
  EXPECT_EQ(UI->FileDialogs[2].DefaultSuffix, "bmp");

  // An existing file is replaced only after the question, and kept on No.
  results->SetActiveTab(results->tsGrid);
  UI->AnswerFiles({Dir.File("report.txt")});
  // The file name and the answer to the replace question are queued separately, both before the
  // command runs. With No, the report written in the loop must still be there.
  UI->Answers.push_back(TAnswer::No);
  results->Copytofile1Click();
  EXPECT_EQ(UI->Texts("question").back(), "Do you want to replace \"" + Dir.File("report.txt") + "\"?");
  EXPECT_EQ(TTempDir::Read(Dir.File("report.txt")), "line one\r\nsymbols \xE9\r\n");
  UI->AnswerFiles({Dir.File("report.txt")});
  UI->Answers.push_back(TAnswer::Yes);
  results->Copytofile1Click();
  EXPECT_EQ(TTempDir::Read(Dir.File("report.txt")), "\tA\tB\r\n1\ta\tb\r\n2\tc\td\r\n");

  // Cancel in the save dialog writes nothing.
  UI->AnswerCancel();
  results->Copytofile1Click();
  EXPECT_FALSE(std::filesystem::exists(Dir.File("nothing.txt")));
}

// A file name beyond Latin-1 keeps its bytes (the file system's own) in both
// tabs' files, while sequence symbols stay one byte each; the written text
// reads back as the window showed it.
TEST_F(ResultsForm, CopyToFileKeepsNamesBeyondLatin1) {
  const std::string name =
      Dir.Write("\xD0\x94\xD0\x9D\xD0\x9A-\xE5\xBA\x8F\xE5\x88\x97-\xC3\xA9.txt", "\xE9\xE9");
  auto *results = new TformResults(Main.get());
  TStringGrid *grid = results->StringGrid1;
  grid->SetColCount(2);
  grid->SetRowCount(2);
  grid->SetCell(0, 0, qs(name));
  grid->SetCell(1, 0, QString(QChar::fromLatin1('\xE9')));
  grid->SetCell(0, 1, QStringLiteral("Symbol"));
  grid->SetCell(1, 1, QStringLiteral("2"));
  // One text mixes a UTF-8 file name with lone 0xE9 bytes, which are not valid UTF-8. Writing
  // everything in either encoding would therefore break one of the two lines.
  const std::string report = "Processing " + name + "\r\nsymbols \xE9\xE9\r\n";
  results->SetReport(report);
  Main->AddChild(results);
  const struct {
    QWidget *Tab;
    const char *File;
    std::string Bytes;
  } cases[] = {
      {results->tsGrid, "grid.txt", name + "\t\xE9\r\nSymbol\t2\r\n"},
      {results->tsText, "report.txt", report},
  };
  for (const auto &test : cases) {
    SCOPED_TRACE(test.File);
    results->SetActiveTab(test.Tab);
    UI->AnswerFiles({Dir.File(test.File)});
    results->Copytofile1->trigger();
    EXPECT_EQ(TTempDir::Read(Dir.File(test.File)), test.Bytes);
  }
  EXPECT_EQ(TformResults::ReportText(TTempDir::Read(Dir.File("report.txt"))), results->Memo1->toPlainText());
}

TEST_F(ResultsForm, MenusTakeThePlaceOfTheMainWindowsEditAndMatrix) {
  TformResults *results = newWindow();
  const QList<QMenu *> menus = Main->VisibleMenus();
  EXPECT_TRUE(menus.contains(results->Edit1));
  EXPECT_TRUE(menus.contains(results->Matrix1));
  EXPECT_FALSE(menus.contains(Main->Edit1));
  // Separators become "-", so one comparison covers the texts, their order and the grouping.
  QStringList items;
  for (QAction *action : results->Matrix1->actions())
    items << (action->isSeparator() ? "-" : action->text());
  EXPECT_EQ(items, (QStringList{"New Matrix Window", "-", "Build Phylogenetic Tree"}));
  EXPECT_EQ(results->Copy1->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));
}

} // namespace
