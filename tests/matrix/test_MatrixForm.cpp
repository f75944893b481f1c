// SPDX-License-Identifier: MIT
#include "MatrixWindowFixture.h"

#include "matrix/MatrixForm.h"

#include "workbench/ResultsForm.h"
#include "core/StringGrid.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QLocale>
#include <QMimeData>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MatrixForm : public TMatrixWindowFixture {
protected:
  // The order is size, minimum, maximum, average, and every expected list in the tests follows it.
  static QStringList statistics(TformMatrix *form) {
    return {form->EditSize->text(), form->EditMin->text(), form->EditMax->text(), form->EditAvg->text()};
  }

  // Cells takes the column first. The title column is part of the list, and its length is
  // ColCount, so comparing a row checks the width of the grid too.
  static QStringList row(TMatrixGrid *grid, int r) {
    QStringList cells;
    for (int c = 0; c < grid->ColCount(); ++c)
      cells << grid->Cells(c, r);
    return cells;
  }
};

} // namespace

TEST_F(MatrixForm, NewWindowAndDemoStatistics) {
  TformMatrix *form = newWindow();
  EXPECT_EQ(form->windowTitle(), "Matrix");
  EXPECT_EQ(statistics(form), (QStringList{"5 x 5", "0", "0", "0"}));
  EXPECT_EQ(row(form->sgMatrix, 0), (QStringList{"", "1", "2", "3", "4", "5"}));
  EXPECT_EQ(row(form->sgMatrix, 3), (QStringList{"3", "", "", "", "", ""}));
  EXPECT_EQ(form->cbOperator->currentText(), "*");
  EXPECT_EQ(form->cbImageWidth->currentText(), "300");
  EXPECT_EQ(form->cbImageHeight->currentText(), "300");
  EXPECT_EQ(form->cbLabelWidth->currentText(), "50");
  EXPECT_TRUE(form->rbUPGMA->isChecked());

  form->PasteDemo1Click();
  EXPECT_EQ(form->EditTreeTitle->text(), "Phylogenetic Tree for Demo Matrix");
  EXPECT_EQ(statistics(form), (QStringList{"5 x 5", "0", "0", "0"})); // not yet recomputed
  EXPECT_TRUE(form->updateRangeStatistics(*form->sgMatrix));
  // The average runs over all 25 cells with the blank ones as 0: the distances below the diagonal
  // add up to 1.789, and 1.789 / 25 = 0.07156. The blanks also make the minimum 0.
  EXPECT_EQ(statistics(form), (QStringList{"5 x 5", "0", "0.225", "0.07156"}));
}

TEST_F(MatrixForm, CalculatorRunsOnReturnOnly) {
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  form->rbDiagonal->setChecked(true);
  form->cbOperator->setCurrentText("+");
  form->EditCalc->setText("1");
  // Qt reports the keypad's Enter as Key_Enter and the main key as Key_Return. Only the second may
  // run the calculator, so the diagonal must still be empty after this one.
  QTest::keyClick(form->EditCalc, Qt::Key_Enter, Qt::KeypadModifier);
  EXPECT_EQ(form->sgMatrix->Cells(1, 1), "");
  QTest::keyClick(form->EditCalc, Qt::Key_Return);
  for (int i = 1; i <= 5; ++i)
    EXPECT_EQ(form->sgMatrix->Cells(i, i), "1");
  EXPECT_EQ(form->sgMatrix->Cells(2, 1), "");
  // Five cells of 1 among 25 give 5 / 25 = 0.2, so the calculator has recomputed the figures
  // without a separate call.
  EXPECT_EQ(statistics(form), (QStringList{"5 x 5", "0", "1", "0.2"}));
  // Return in the operator box runs the same calculation as in the value box, here 1 + 1 = 2 on
  // the diagonal.
  QTest::keyClick(form->cbOperator, Qt::Key_Return);
  EXPECT_EQ(form->sgMatrix->Cells(3, 3), "2");

  form->EditCalc->setText("x");
  QTest::keyClick(form->EditCalc, Qt::Key_Return);
  // An operand that is no number is reported once, and the cells keep the 2 of the last good run.
  EXPECT_EQ(ui.Texts("error"), (std::vector<std::string>{"'x' is not a valid floating point value"}));
  EXPECT_EQ(form->sgMatrix->Cells(3, 3), "2");
}

TEST_F(MatrixForm, SpinnerHidesAndShowsCells) {
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  // The spinner counts taxa, so 3 gives four columns and four rows with the titles.
  form->SpinEdit1->setValue(3);
  EXPECT_EQ(form->sgMatrix->ColCount(), 4);
  EXPECT_EQ(form->sgMatrix->RowCount(), 4);
  EXPECT_EQ(row(form->sgMatrix, 0), (QStringList{"Demo Matrix", "1", "2", "3"}));
  EXPECT_EQ(row(form->sgMatrix, 3), (QStringList{"3", "0.113", "0.118", ""}));
  EXPECT_EQ(form->EditSize->text(), "3 x 3");
  // Growing again must bring back the texts of the columns and rows cut off before, titles
  // included: shrinking hides cells and does not erase them.
  form->SpinEdit1->setValue(5);
  EXPECT_EQ(row(form->sgMatrix, 5), (QStringList{"5", "0.212", "0.225", "0.225", "0.222", ""}));
  EXPECT_EQ(form->sgMatrix->Cells(4, 0), "4");
}

TEST_F(MatrixForm, KeysOfTheGrid) {
  TformMatrix *form = newWindow();
  form->PageControl1->setCurrentWidget(form->tsBuildTree);
  // setCurrentCell is Qt's and takes the row first, whereas Cells takes the column first: row 2,
  // column 3 here is Cells(3, 2) below.
  form->sgMatrix->setCurrentCell(2, 3);
  QTest::keyClicks(form->sgMatrix, "q"); // not a number character
  EXPECT_EQ(form->PageControl1->currentWidget(), form->tsBuildTree);
  QTest::keyClicks(form->sgMatrix, "7");
  EXPECT_EQ(form->PageControl1->currentWidget(), form->tsEditMatrix);
  EXPECT_EQ(form->EditCurrentCell->text(), "7");
  // The typed character has started the new text of the cell, and the cursor stands behind it so
  // that a second digit would follow the 7 instead of preceding it.
  EXPECT_EQ(form->EditCurrentCell->cursorPosition(), 1);
  // Return in the edit line writes the text to the current cell and recomputes the figures, hence
  // the maximum of 7.
  QTest::keyClick(form->EditCurrentCell, Qt::Key_Return);
  EXPECT_EQ(form->sgMatrix->Cells(3, 2), "7");
  EXPECT_EQ(form->EditMax->text(), "7");

  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c)
      form->sgMatrix->SetCell(c, r, "9");
  // The rectangle reads left, top, right, bottom: columns 1 to 2 and rows 1 to 3, the cells just
  // filled. Cell (3,2) lies one column outside and must keep its 7 when Delete is pressed.
  form->sgMatrix->SetSelection({1, 1, 2, 3});
  QTest::keyClick(form->sgMatrix, Qt::Key_Delete);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 2; ++c)
      EXPECT_EQ(form->sgMatrix->Cells(c, r), "");
  EXPECT_EQ(form->sgMatrix->Cells(3, 2), "7");
  EXPECT_EQ(form->EditMax->text(), "7"); // not recomputed

  form->sgMatrix->setCurrentCell(2, 3);
  // Moving the current cell updates both the range box, which names the column first, and the edit
  // line, which takes the text of the cell.
  EXPECT_EQ(form->cbRange->currentText(), "(X,Y) = (3,2)");
  EXPECT_EQ(form->EditCurrentCell->text(), "7");
}

TEST_F(MatrixForm, FixTitlesMakesTitlesSelectable) {
  TformMatrix *form = newWindow();
  EXPECT_EQ(form->sgMatrix->FixedRows(), 1);
  // The window starts with titles fixed, so the first click releases the title row and column and
  // the second fixes them again.
  form->cbFixTitles->click();
  EXPECT_EQ(form->sgMatrix->FixedRows(), 0);
  EXPECT_EQ(form->sgMatrix->FixedCols(), 0);
  form->cbFixTitles->click();
  EXPECT_EQ(form->sgMatrix->FixedCols(), 1);
}

TEST_F(MatrixForm, PasteFromClipboard) {
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  // A QMimeData without content stands for a clipboard that holds no text. The clipboard takes
  // ownership of the object, so it is not deleted here.
  QApplication::clipboard()->setMimeData(new QMimeData);
  form->PastefromClipboard1Click();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"Clipboard text has not TEXT format"}));
  EXPECT_EQ(row(form->sgMatrix, 0), (QStringList{"", "1", "2", "3", "4", "5"}));
  // Tabs part the cells, so the title "a b" stays whole in spite of its space. The 3 x 3 block
  // lands on the top left corner, titles included; the grid keeps its size, and the titles 3 to 5
  // beyond the block stay.
  QApplication::clipboard()->setText("M\ta b\tc\r\na b\t\t\r\nc\t0.5\t\r\n");
  form->PastefromClipboard1Click();
  EXPECT_EQ(row(form->sgMatrix, 0), (QStringList{"M", "a b", "c", "3", "4", "5"}));
  EXPECT_EQ(row(form->sgMatrix, 2), (QStringList{"c", "0.5", "", "", "", ""}));
}

TEST_F(MatrixForm, SaveAndOpen) {
  TScriptedUserInterface ui;
  TTempDir dir;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  // The scripted answer has to be queued before the command runs, since the file dialog takes it
  // during the call.
  ui.AnswerFiles({dir.File("demo.txt")});
  form->SavetoTextFile1Click();
  EXPECT_EQ(form->windowTitle(), "Matrix - demo.txt");
  // The first 55 characters are exactly the title line: tabs between the titles and CR LF at its
  // end.
  EXPECT_EQ(TTempDir::Read(dir.File("demo.txt")).substr(0, 55),
            "Demo Matrix\tHuman\tChimpanzee\tGorilla\tOrangutan\tGibbon\r\n");

  ui.AnswerFiles({dir.File("demo.txt")});
  Main->OpenfromTextFile1Click();
  TformMatrix *opened = windows<TformMatrix>().last();
  // Were this the window that saved the file, the comparisons below would hold the grid against
  // itself, so the test stops here.
  ASSERT_NE(opened, form);
  EXPECT_EQ(ui.FileDialogs.back().Title, "Open matrix from Text File");
  EXPECT_EQ(opened->windowTitle(), "Matrix - demo.txt");
  EXPECT_EQ(opened->EditTreeTitle->text(), "Phylogenetic Tree for Matrix File");
  EXPECT_EQ(opened->EditTreeSubTitle->text(), "demo.txt");
  ASSERT_EQ(opened->sgMatrix->RowCount(), 6);
  for (int r = 0; r < 6; ++r)
    EXPECT_EQ(row(opened->sgMatrix, r), row(form->sgMatrix, r));
  // Opening a file computes the figures by itself, unlike pasting the demo, which leaves them at
  // 0.
  EXPECT_EQ(statistics(opened), (QStringList{"5 x 5", "0", "0.225", "0.07156"}));

  // Answering No to the replace question writes nothing.
  opened->sgMatrix->SetCell(1, 2, "9");
  ui.AnswerFiles({dir.File("demo.txt")});
  ui.Answers.push_back(TAnswer::No);
  opened->SavetoTextFile1Click();
  EXPECT_NE(TTempDir::Read(dir.File("demo.txt")).find("0.095"), std::string::npos);
  ui.AnswerCancel();
  opened->SavetoTextFile1Click();
  // The cancelled file dialog ends the command before the replace question, so the count stays at
  // the one question of the save before it.
  EXPECT_EQ(ui.Texts("question").size(), 1u);
}

TEST_F(MatrixForm, FilesThatFailChangeNothing) {
  TScriptedUserInterface ui;
  TTempDir dir;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  // The folder "missing" does not exist, so the file cannot be created, and the message ends with
  // the system's reason. The two failed reads below, of an absent file and of a folder, give no
  // reason.
  ui.AnswerFiles({dir.File("missing/m.txt")});
  form->SavetoTextFile1Click();
  ui.AnswerFiles({dir.File("missing.txt")});
  form->OpenfromTextFile1Click();
  ui.AnswerFiles({dir.Path()});
  form->OpenfromTextFile1Click();
  EXPECT_EQ(ui.Texts("error"),
            (std::vector<std::string>{"ERROR saving matrix to " + dir.File("missing/m.txt") +
                                          ": No such file or directory",
                                      "ERROR reading matrix from " + dir.File("missing.txt"),
                                      "ERROR reading matrix from " + dir.Path()}));
  // A successful save or open puts the file name in the window title, and opening puts it in the
  // subtitle too; after three failures neither may show one.
  EXPECT_EQ(form->windowTitle(), "Matrix");
  EXPECT_EQ(form->sgMatrix->Cells(0, 0), "Demo Matrix");
  EXPECT_EQ(form->EditTreeSubTitle->text(), "");
}

TEST_F(MatrixForm, BuildTreeShowsThePictureAndKeepsTheMatrix) {
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  form->rbWPGMA->setChecked(true);
  form->BuildPhylogeneticTree1Click();
  form->rbUPGMA->setChecked(true);
  form->cbImageWidth->setCurrentText("400");
  form->cbLabelWidth->setCurrentText("75"); // typed, not one of the items
  form->BuildPhylogeneticTree1Click();
  // The windows come in the order they were made: the first result is the WPGMA tree at 300 wide,
  // the second the UPGMA tree at 400.
  QList<TformResults *> results = windows<TformResults>();
  ASSERT_EQ(results.size(), 2);
  for (TformResults *r : results) {
    EXPECT_EQ(r->windowTitle(), "Results - Phylogenetic Tree");
    EXPECT_FALSE(r->TabVisible(r->tsText));
    EXPECT_FALSE(r->TabVisible(r->tsGrid));
    EXPECT_EQ(r->ActiveTab(), r->tsImage);
    EXPECT_EQ(r->Image().height(), 300);
  }
  EXPECT_EQ(results[0]->Image().width(), 300);
  EXPECT_EQ(results[1]->Image().width(), 400);
  // The plot area ends where the taxa stand, 400 - 20 - 75.
  EXPECT_EQ(results[1]->Image().pixel(304, 50), qRgb(255, 255, 225));
  EXPECT_EQ(results[1]->Image().pixel(305, 50), qRgb(255, 255, 255));
  // The two methods differ in the last join. UPGMA weighs the four Gibbon distances alike: (0.212
  // + 0.225 + 0.225 + 0.222) / 4 = 0.221, half of it 0.1105. WPGMA halves the weight at each join:
  // 0.2185, then 0.22175, then 0.221875, half of it 0.1109375.
  EXPECT_NE(results[0]->NewickText.find("Gibbon:0.1109375"), std::string::npos);
  EXPECT_NE(results[1]->NewickText.find("Gibbon:0.1105"), std::string::npos);
  // Building reads the grid and must leave its titles and size as they were.
  EXPECT_EQ(form->sgMatrix->Cells(1, 0), "Human");
  EXPECT_EQ(form->sgMatrix->ColCount(), 6);
  EXPECT_TRUE(ui.Events.empty());
}

// The publishing options of the Build Tree tab reach the picture and the
// Newick text: the neighbor-joining demo rooted at its midpoint, fitted.
TEST_F(MatrixForm, BuildTreeDrawsToScaleFittedAndMidpointRooted) {
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  form->rbNeighborJoining->setChecked(true);
  form->cbImageHeight->setCurrentText("100");
  form->cbToScale->setChecked(true);
  form->cbFitToTree->setChecked(true);
  form->cbMidpointRoot->setChecked(true);
  form->BuildPhylogeneticTree1Click();
  TformResults *results = windows<TformResults>().last();
  // Five rows of 12 pixels and the scale bar need more than 100.
  EXPECT_EQ(results->Image().height(), 40 + 20 + 5 * 12 + 16);
  // Rooted anew, the tree is written with a root of two branches.
  const std::string &newick = results->NewickText;
  // Commas at depth 1 part the branches of the root, so one comma means two branches. Commas
  // deeper in the text belong to inner nodes and are not counted.
  int depth = 0, topCommas = 0;
  for (char c : newick) {
    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
    topCommas += c == ',' && depth == 1;
  }
  EXPECT_EQ(topCommas, 1) << newick;
  EXPECT_TRUE(ui.Events.empty());
}

TEST_F(MatrixForm, TreeWindowCopiesNewickBesideThePicture) {
  TScriptedUserInterface ui;
  TTempDir dir;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  form->BuildPhylogeneticTree1Click();
  TformResults *results = windows<TformResults>().last();
  // Each branch is half the joining distance less the height already below it: Human and
  // Chimpanzee join at 0.095, giving 0.0475 each; Gorilla joins at 0.1155, giving 0.05775; the
  // branch between is 0.05775 - 0.0475 = 0.01025.
  const std::string newick =
      "(Gibbon:0.1105,(Orangutan:0.0965,(Gorilla:0.05775,(Human:0.0475,Chimpanzee:0.0475)"
      ":0.01025):0.03875):0.014);";
  // One copy puts both forms on the clipboard, so a program that takes pictures and one that takes
  // text each find their own.
  results->Copy1Click();
  const QMimeData *data = QApplication::clipboard()->mimeData();
  EXPECT_TRUE(data->hasImage());
  EXPECT_EQ(data->text().toStdString(), newick);

  // The answers are used in the order queued, one for each call below. The ending of the name
  // picks the format: .nwk writes the Newick text with a line end, .bmp a bitmap, whose first two
  // bytes are "BM".
  ui.AnswerFiles({dir.File("tree.nwk")});
  ui.AnswerFiles({dir.File("tree.bmp")});
  results->Copytofile1Click();
  results->Copytofile1Click();
  EXPECT_EQ(TTempDir::Read(dir.File("tree.nwk")), newick + "\n");
  EXPECT_EQ(TTempDir::Read(dir.File("tree.bmp")).substr(0, 2), "BM");
  EXPECT_NE(ui.FileDialogs.front().Filter.find("*.nwk"), std::string::npos);
}

// The demo matrix with every distance 1E308: the averaging overflows and the
// window refuses the tree, naming the cells of the join.
TEST_F(MatrixForm, BuildTreeRefusesValuesThatAreNotFinite) {
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  // Only the cells below the diagonal are filled. Each 1E308 is still a finite double and passes
  // as a number; the sum of two exceeds the largest double, about 1.8E308, and becomes infinite.
  for (int row = 1; row < form->sgMatrix->RowCount(); ++row)
    for (int col = 1; col < row; ++col)
      form->sgMatrix->SetCell(col, row, "1E308");
  form->BuildPhylogeneticTree1Click();
  ASSERT_EQ(ui.Messages().size(), 1u);
  // rfind with position 0 tests the start of the message only, so the cells named after it are
  // left open.
  EXPECT_EQ(ui.Messages()[0].rfind("ERROR: the distances in cells (", 0), 0u) << ui.Messages()[0];
  EXPECT_NE(ui.Messages()[0].find("give a tree value that is not a finite number."), std::string::npos);
  EXPECT_TRUE(windows<TformResults>().isEmpty());
}

TEST_F(MatrixForm, BuildTreeRefusesCellsThatAreNotNumbers) {
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  form->sgMatrix->SetCell(2, 4, "abc");
  form->BuildPhylogeneticTree1Click();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"ERROR: Non numeric value in cell (2,4)."}));
  EXPECT_TRUE(windows<TformResults>().isEmpty());
  // The window moves the current cell to the one it refused, column 2 and row 4, so the user can
  // correct it at once.
  EXPECT_EQ(form->sgMatrix->currentColumn(), 2);
  EXPECT_EQ(form->sgMatrix->currentRow(), 4);

  // Without clearing, the message about cell (2,4) would still be in the list compared below.
  ui.Clear();
  // With no taxon there are no cells to average, and the figures must read 0 instead of the result
  // of a division by zero.
  form->SpinEdit1->setValue(0);
  EXPECT_EQ(statistics(form), (QStringList{"0 x 0", "0", "0", "0"}));
  form->BuildPhylogeneticTree1Click();
  EXPECT_EQ(ui.Messages(), (std::vector<std::string>{"The matrix has no taxon to build a tree from."}));
  EXPECT_TRUE(windows<TformResults>().isEmpty());
}

namespace {

// The grid of a distance analysis of three files: titles as ordinary cells.
TformResults *distanceResults(TFormMain &main) {
  auto *results = new TformResults;
  main.AddChild(results);
  TStringGrid *grid = results->StringGrid1;
  // With no fixed cells the titles can be part of a selection, which the tests need to pass them
  // on to a matrix window.
  grid->SetFixedCols(0);
  grid->SetFixedRows(0);
  grid->SetColCount(4);
  grid->SetRowCount(5);
  const char *cells[4][4] = {{"D(x,y)", "/d/a.txt", "/d/b.txt", "/d/c.txt"},
                             {"/d/a.txt", "0", "12", "30"},
                             {"/d/b.txt", "12", "0", "28"},
                             {"/d/c.txt", "30", "28", "0"}};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      grid->SetCell(c, r, cells[r][c]);
  results->SetActiveTab(results->tsGrid);
  return results;
}

} // namespace

TEST_F(MatrixForm, ResultsGridBlockGivesMatrixAndTree) {
  TScriptedUserInterface ui;
  TformResults *results = distanceResults(*Main);
  results->StringGrid1->SetSelection({0, 0, 3, 3});
  results->SetActiveTab(results->tsText);
  // One command opens two windows, a matrix window holding the selected block and a results window
  // with its tree.
  results->BuildPhylogeneticTree1Click(); // whichever tab is shown
  ASSERT_EQ(windows<TformMatrix>().size(), 1);
  TformMatrix *matrix = windows<TformMatrix>().first();
  EXPECT_EQ(row(matrix->sgMatrix, 0), (QStringList{"D(x,y)", "/d/a.txt", "/d/b.txt", "/d/c.txt"}));
  EXPECT_EQ(matrix->EditTreeTitle->text(), "Phylogenetic tree for D(x,y)");
  TformResults *tree = windows<TformResults>().last();
  ASSERT_NE(tree, results);
  // The files a and b join at 12, so each gets 6. Then c joins at (30 + 28) / 2 = 29, which gives
  // 14.5 for c and 14.5 - 6 = 8.5 for the branch above a and b.
  EXPECT_EQ(tree->NewickText, "(/d/c.txt:14.5,(/d/a.txt:6,/d/b.txt:6):8.5);");

  results->SetActiveTab(results->tsGrid);
  results->NewMatrixWindow1Click();
  ASSERT_EQ(windows<TformMatrix>().size(), 2);
  // The distances stand on both sides of the diagonal here: 2 * (12 + 30 + 28) / 9 =
  // 15.5555555555556.
  EXPECT_EQ(windows<TformMatrix>().last()->EditAvg->text(), "15.5555555555556");
  EXPECT_TRUE(ui.Events.empty());

  // Closing the results window closes the matrix windows made from it, not the tree.
  TformMatrix *own = newWindow();
  QPointer<TformMatrix> guard(own);
  results->parentWidget()->close();
  QApplication::processEvents();
  EXPECT_EQ(windows<TformMatrix>(), QList<TformMatrix *>{own});
  EXPECT_EQ(windows<TformResults>(), QList<TformResults *>{tree});
}

TEST_F(MatrixForm, ResultsCommandsRefuseBlocksThatAreNotSquare) {
  TformResults *results = distanceResults(*Main);
  // The first block is square but only 1 x 1; the second is three columns by two rows. Each fails
  // a different half of the condition.
  for (TGridRect block : {TGridRect{1, 1, 1, 1}, TGridRect{1, 1, 3, 2}}) {
    results->StringGrid1->SetSelection(block);
    EXPECT_FALSE(results->isSquareSelection());
    TScriptedUserInterface ui;
    results->NewMatrixWindow1Click();
    results->BuildPhylogeneticTree1Click();
    // Each of the two commands beeps once and shows the message once; the script is made anew for
    // each block, so the counts do not add up.
    EXPECT_EQ(ui.Beeps(), 2);
    EXPECT_EQ(ui.Messages(),
              (std::vector<std::string>(2, "You must select a square matrix greater or equal than 2 x 2")));
  }
  // New Matrix Window does nothing while the grid is not shown.
  results->StringGrid1->SetSelection({1, 1, 3, 3});
  results->SetActiveTab(results->tsText);
  TScriptedUserInterface ui;
  results->NewMatrixWindow1Click();
  EXPECT_TRUE(ui.Events.empty());
  EXPECT_TRUE(windows<TformMatrix>().isEmpty());
}

// The range under a held left button stays shown while the current cell
// follows the mouse; releasing the button shows the current cell again.
TEST_F(MatrixForm, DragShowsTheSelectedRange) {
  TformMatrix *form = newWindow();
  QApplication::processEvents();
  QWidget *viewport = form->sgMatrix->viewport();
  // Takes the column first, as the grid's own methods do, and turns it round for the Qt model,
  // whose index takes the row first.
  auto centre = [&](int col, int row) {
    return form->sgMatrix->visualRect(form->sgMatrix->model()->index(row, col)).center();
  };
  QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, centre(1, 1));
  QTest::mouseMove(viewport, centre(2, 2));
  QTest::mouseMove(viewport, centre(3, 2));
  EXPECT_EQ(form->sgMatrix->currentColumn(), 3);
  // The range keeps the corner where the button went down and follows the mouse with the other,
  // although the current cell is already (3,2).
  EXPECT_EQ(form->cbRange->currentText(), "(1,1) ... (3,2)");
  QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, centre(3, 2));
  QApplication::processEvents();
  EXPECT_EQ(form->cbRange->currentText(), "(X,Y) = (3,2)");
}

// Each new tree window stands apart from the one before it, inside the work area.
TEST_F(MatrixForm, NewTreeWindowsCascadeInsideTheWorkArea) {
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  std::vector<QRect> frames;
  for (int i = 0; i < 8; ++i) {
    form->BuildPhylogeneticTree1Click();
    frames.push_back(last<TformResults>()->parentWidget()->geometry());
  }
  // The frames are placed in the coordinates of the work area's viewport, so the area to compare
  // with starts at 0,0.
  const QRect area(QPoint(0, 0), Main->WorkArea()->viewport()->size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_TRUE(area.contains(frames[i])) << i;
    // Only neighbours in time are compared, so the cascade may start over and reuse an earlier
    // place.
    if (i > 0) {
      EXPECT_NE(frames[i].topLeft(), frames[i - 1].topLeft()) << i;
    }
  }
}

// Under a comma locale the demo's "0.095" reads, and the figures come out
// with commas.
TEST_F(MatrixForm, DemoBuildsUnderACommaLocale) {
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  // The default locale holds for the whole process. The destructor sets it back even when an
  // ASSERT leaves the test early; without it the tests that follow would read and write commas.
  struct TRestore {
    ~TRestore() { QLocale::setDefault(QLocale::c()); }
  } restore;
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  ASSERT_TRUE(form->updateRangeStatistics(*form->sgMatrix));
  EXPECT_EQ(form->EditMax->text(), "0,225");
  EXPECT_EQ(form->EditAvg->text(), "0,07156");
  form->BuildPhylogeneticTree1Click();
  EXPECT_TRUE(ui.Messages().empty());
  ASSERT_NE(last<TformResults>(), nullptr);
  EXPECT_EQ(last<TformResults>()->windowTitle(), "Results - Phylogenetic Tree");
}
