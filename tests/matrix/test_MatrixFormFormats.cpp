// SPDX-License-Identifier: MIT
#include "MatrixWindowFixture.h"

#include "matrix/MatrixForm.h"

#include "workbench/ResultsForm.h"
#include "core/StringGrid.h"
#include "support/ScriptedUserInterface.h"
#include "support/TempDir.h"
#include "core/Numbers.h"
#include "matrix/MatrixModel.h"
#include "matrix/PhylipText.h"
#include "matrix/TextGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>

#include <algorithm>
#include <cmath>
#include <random>

#include <gtest/gtest.h>

namespace {

using MatrixFormFormats = TMatrixWindowFixture;

// Drives the matrix window through its click handlers and checks what comes out: a neighbor
// joining tree in a results window, PHYLIP files on disk, and a grid filled from a PHYLIP file.
// Dialogs are answered by a scripted user interface, so an answer has to be queued before the
// click that asks for it. The filter passed with an answer picks the PHYLIP shape on saving and
// the PHYLIP reader on opening, while the SVG export goes by the file name alone. Windows opened
// by a handler are fetched afterwards with last<>(), and errors and messages are read back from
// the script.
TEST_F(MatrixFormFormats, NeighborJoiningIsTheThirdMethod) {
  TScriptedUserInterface ui;
  TformMatrix *form = newWindow();
  EXPECT_EQ(form->rbNeighborJoining->text(), "Neighbor Joining");
  form->PasteDemo1Click();
  form->rbNeighborJoining->setChecked(true);
  form->BuildPhylogeneticTree1Click();
  TformResults *results = last<TformResults>();
  ASSERT_NE(results, nullptr);
  // The branches add up to the matrix: Human 0.042375 plus Chimpanzee 0.052625 is their distance
  // 0.095. The outer bracket holds three entries instead of two, since an unrooted tree has no
  // branch to split at the top.
  EXPECT_EQ(results->NewickText, "((Human:0.042375,Chimpanzee:0.052625):0.007875,Gorilla:0.060125,"
                                 "(Orangutan:0.0971666666666667,Gibbon:0.124833333333333):0.038875);");
  EXPECT_EQ(results->Image().size(), QSize(300, 300));

  // Saved as SVG from the results window, by the file name.
  TTempDir dir;
  ui.AnswerFiles({dir.File("tree.svg")});
  results->Copytofile1Click();
  EXPECT_NE(ui.FileDialogs.back().Filter.find("SVG files (*.svg)"), std::string::npos);
  const std::string svg = TTempDir::Read(dir.File("tree.svg"));
  EXPECT_EQ(svg.substr(0, 5), "<?xml");
  for (const char *label : {">Human<", ">Orangutan<", ">Phylogenetic Tree for Demo Matrix<"})
    EXPECT_NE(svg.find(label), std::string::npos) << label;
  EXPECT_TRUE(ui.Texts("error").empty());
}

// The filter chosen in the dialog decides the format of the file.
TEST_F(MatrixFormFormats, PhylipSavedAndOpenedByTheFilter) {
  TScriptedUserInterface ui;
  TTempDir dir;
  TformMatrix *form = newWindow();
  form->PasteDemo1Click();
  // The second argument is the filter the scripted dialog reports as chosen. Both files end in
  // .phy, so the name could not tell the two shapes apart.
  ui.AnswerFiles({dir.File("lower.phy")}, TformMatrix::PhylipLowerFilter);
  form->SavetoTextFile1Click();
  ui.AnswerFiles({dir.File("square.phy")}, TformMatrix::PhylipSquareFilter);
  form->SavetoTextFile1Click();
  // Names are padded to ten characters and a blank precedes each distance. Human, the first row of
  // a lower triangle, has no distances and is written as its padded name alone.
  EXPECT_EQ(TTempDir::Read(dir.File("lower.phy")),
            "5\nHuman     \nChimpanzee 0.095\nGorilla    0.113 0.118\nOrangutan  0.183 0.201 0.195\n"
            "Gibbon     0.212 0.225 0.225 0.222\n");
  // The first 41 characters cover the count, the whole Human row with its diagonal 0, and the
  // start of the next row, which is enough to tell the square shape from the triangle.
  EXPECT_EQ(TTempDir::Read(dir.File("square.phy")).substr(0, 41),
            "5\nHuman      0 0.095 0.113 0.183 0.212\nCh");
  EXPECT_EQ(form->windowTitle(), "Matrix - square.phy");

  for (const char *name : {"lower.phy", "square.phy"}) {
    ui.AnswerFiles({dir.File(name)}, TformMatrix::PhylipFilter);
    Main->OpenfromTextFile1Click();
    TformMatrix *opened = last<TformMatrix>();
    // Opening from the main window must give the matrix a window of its own. If the last window
    // were still the form that was saved, the cell comparison below would compare it with itself.
    ASSERT_NE(opened, form);
    EXPECT_EQ(opened->sgMatrix->RowCount(), 6) << name;
    EXPECT_EQ(opened->sgMatrix->Cells(5, 0), "Gibbon");
    EXPECT_EQ(opened->sgMatrix->Cells(0, 4), "Orangutan");
    // Only the ten cells below the diagonal are compared, as the lower triangular file carries no
    // others. Row 1 has no cell left of the diagonal, so the loop starts at row 2.
    for (int row = 2; row <= 5; ++row)
      for (int col = 1; col < row; ++col)
        EXPECT_EQ(opened->sgMatrix->Cells(col, row), form->sgMatrix->Cells(col, row)) << name;
    EXPECT_EQ(opened->windowTitle(), QString("Matrix - ") + name);
  }
  // Read as the program's own text, the same file is not a PHYLIP matrix.
  ui.AnswerFiles({dir.Write("bad.phy", "2\nx 0 y\n")}, TformMatrix::PhylipFilter);
  // The text also lacks its second row, but reading stops at the first fault, the "y" in row 1,
  // and the message gives that row.
  newWindow()->OpenfromTextFile1Click();
  EXPECT_EQ(ui.Texts("error").back(), "ERROR reading matrix from " + dir.File("bad.phy") +
                                          ": row 1 holds a distance that is not a number");

  // A cell that is not a number is not written as PHYLIP.
  form->sgMatrix->SetCell(1, 3, "abc");
  ui.AnswerFiles({dir.File("never.phy")}, TformMatrix::PhylipSquareFilter);
  form->SavetoTextFile1Click();
  // A refused save must leave no file behind, not even an empty one.
  EXPECT_FALSE(QFile::exists(QString::fromStdString(dir.File("never.phy"))));
  EXPECT_EQ(ui.Messages().size(), 1u);
}

// A PHYLIP matrix opened in the window shows in every cell the text the
// string grid showed: the matrix read whole and written cell by cell as
// text. Values of every length, long names and a long value in the last
// row, so that the fitted columns must look at all rows.
TEST_F(MatrixFormFormats, PhylipCellsShowTheTextsOfTheStringGrid) {
  TScriptedUserInterface ui;
  TTempDir dir;
  const int n = 40;
  // The fixed seed makes a failure repeatable. The expected texts are derived from the same
  // values, so no particular number matters.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  for (bool lowerTriangular : {false, true}) {
    std::vector<std::string> names;
    std::vector<double> lower;
    for (int j = 0; j < n; ++j) {
      names.push_back(j == 17 ? "Pan_troglodytes_schweinfurthii" : "t" + std::to_string(j));
      // The power j % 9 sets the length of a row's values: row 9 rounds to 0 or 1 and so holds 0
      // or 0.001, while row 8 reaches up to 100000 with three decimals. The one tiny value sits in
      // row 39, the last, at i = 3.
      for (int i = 0; i < j; ++i)
        lower.push_back(j == n - 1 && i == 3 ? 1.23456789012345e-16
                                             : std::round(uniform(random) * std::pow(10, j % 9)) / 1000);
    }
    const std::string text = PhylipText(names, lower, lowerTriangular);
    TRecPhylipMatrix matrix;
    std::string error;
    ASSERT_TRUE(ParsePhylip(text, matrix, error)) << error;
    TTextGrid expected;
    PhylipToGrid(matrix, ".", expected);

    ui.AnswerFiles({dir.Write("m.phy", text)}, TformMatrix::PhylipFilter);
    Main->OpenfromTextFile1Click();
    TformMatrix *form = last<TformMatrix>();
    TMatrixGrid *grid = form->sgMatrix;
    // The model counts the title row and column as well, even while the view hides them, so 40
    // taxa give 41 lines each way.
    ASSERT_EQ(grid->model()->rowCount(), n + 1);
    ASSERT_EQ(grid->model()->columnCount(), n + 1);
    for (int row = 0; row <= n; ++row)
      for (int col = 0; col <= n; ++col) {
        const QModelIndex index = grid->model()->index(row, col);
        EXPECT_EQ(index.data().toString().toStdString(), expected.Cell(col, row)) << col << "," << row;
        // The title cells stay in the model but must not be selectable. The cast to bool lets the
        // flag be compared with the condition.
        EXPECT_EQ(bool(index.flags() & Qt::ItemIsSelectable), col > 0 && row > 0) << col << "," << row;
        // No text is cut: values in their columns, titles in the header strips.
        if (row > 0 && col > 0) {
          EXPECT_GE(grid->columnWidth(col), grid->sizeHintForIndex(index).width()) << col << "," << row;
        }
      }
    // Pending layout events have to run first, or the header sizes measured below could be out of
    // date.
    QApplication::processEvents();
    for (int i = 1; i <= n; ++i) {
      // Sections count from 1 because section 0 is the hidden title line, whereas names counts
      // from 0: section 1 shows names[0].
      EXPECT_EQ(grid->model()->headerData(i, Qt::Horizontal).toString().toStdString(), names[i - 1]);
      EXPECT_EQ(grid->model()->headerData(i, Qt::Vertical).toString().toStdString(), names[i - 1]);
      EXPECT_GE(grid->columnWidth(i), grid->horizontalHeader()->sectionSizeHint(i)) << i;
      const QModelIndex title = grid->model()->index(i, 0);
      // The row titles are drawn in the vertical header, so its width is held against the size
      // hint of the hidden cell in column 0 with the same text.
      EXPECT_GE(grid->verticalHeader()->width(), grid->sizeHintForIndex(title).width()) << i;
    }
    // While the titles are fixed the header strips show them, and the cells behind them are hidden
    // so that no title appears twice.
    EXPECT_TRUE(grid->isRowHidden(0));
    EXPECT_TRUE(grid->isColumnHidden(0));
    // Unfixed, the titles are cells again.
    form->cbFixTitles->click();
    // click() toggles the box, so these checks depend on the titles being fixed when the window
    // opens.
    EXPECT_FALSE(grid->isRowHidden(0));
    EXPECT_FALSE(grid->isColumnHidden(0));
    EXPECT_TRUE(grid->horizontalHeader()->isHidden());
    EXPECT_TRUE(grid->verticalHeader()->isHidden());
    // arg() replaces both places of %1, giving "40 x 40": the size counts taxa and leaves out the
    // title lines.
    EXPECT_EQ(form->EditSize->text(), QString("%1 x %1").arg(n));
    // The lower triangle is enough to find the maximum: the values are not negative, the diagonal
    // adds at most 0, and the upper half mirrors the lower or is empty.
    EXPECT_EQ(form->EditMax->text().toStdString(), FloatToStr(*std::max_element(lower.begin(), lower.end())));
  }
  EXPECT_TRUE(ui.Texts("error").empty());
  EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
