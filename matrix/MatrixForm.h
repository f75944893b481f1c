// SPDX-License-Identifier: MIT
#pragma once

#include "matrix/MatrixGrid.h"
#include "workbench/ChildForm.h"

#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class TPhyloTree;
struct TRecPhylipMatrix;
class TStringGrid;

// A square matrix of numbers with titled rows and columns, usually distances
// between sequences: edited cell by cell, summarised, changed range by range
// with the calculator, read and written as text, and turned into a tree.
class TformMatrix : public TChildForm {
  Q_OBJECT
public:
  explicit TformMatrix(QWidget *parent = nullptr);
  ~TformMatrix() override;

  // Creates a matrix window in the main window's work area. An owner other
  // than the main window closes the matrix window when it goes.
  static TformMatrix *CreateMatrixWindow(QObject *owner);

  QList<TMergedMenu> MergedMenus() const override;
  // Not while a file is being read into the window.
  bool CloseQuery() override { return !FReading; }

  // Grid editing, statistics and calculator.
  void setMatrixSize(TMatrixGrid &grid, int n);
  bool updateRangeStatistics(TMatrixGrid &grid);
  void calcRange(TMatrixGrid &grid);
  void clearSelectedCells(TMatrixGrid &grid);

  // Matrix in and out. The file dialogs' filter chooses the format.
  static constexpr const char *PhylipFilter = "PHYLIP files (*.phy *.phylip *.dist)";
  static constexpr const char *PhylipSquareFilter = "PHYLIP square matrix (*.phy)";
  static constexpr const char *PhylipLowerFilter = "PHYLIP lower-triangular matrix (*.phy)";
  void pasteText(const std::string &text);
  void pasteFromClipboard();
  void pasteDemo();
  void openFromTextFile();
  void saveToTextFile();
  void copySelectionFrom(TStringGrid &source);
  void buildTree();

  // Menu commands.
  void PastefromClipboard1Click();
  void PasteDemo1Click();
  void NewMatrixWindow1Click();
  void OpenfromTextFile1Click();
  void SavetoTextFile1Click();
  void BuildPhylogeneticTree1Click();

  // Events.
  void sgMatrixSelectCell(int col, int row);
  void sgMatrixMouseUp();
  void sgMatrixMouseMove();
  bool sgMatrixKeyPress(const QString &text);
  bool sgMatrixKeyDown(int key);
  bool EditCurrentCellKeyDown(int key);
  bool EditCalcKeyDown(int key);
  bool cbOperatorKeyDown(int key);
  void cbFixTitlesClick();
  void SpinEdit1Changed(int value);

  QTabWidget *PageControl1;
  QWidget *tsEditMatrix;
  QWidget *tsBuildTree;
  TMatrixGrid *sgMatrix;

  QGroupBox *gbRange;
  QRadioButton *rbAll;
  QRadioButton *rbSelected;
  QRadioButton *rbUpper;
  QRadioButton *rbDiagonal;
  QRadioButton *rbLower;
  QGroupBox *gbRangeStatistics;
  QLabel *Label1;
  QLineEdit *EditSize;
  QSpinBox *SpinEdit1;
  QLabel *Label2;
  QLabel *Label3;
  QLabel *Label4;
  QLineEdit *EditMin;
  QLineEdit *EditMax;
  QLineEdit *EditAvg;
  QGroupBox *gbCalc;
  QLabel *Label5;
  QComboBox *cbOperator;
  QLineEdit *EditCalc;
  QLabel *Label6;
  QWidget *Panel1;
  QComboBox *cbRange;
  QLineEdit *EditCurrentCell;
  QCheckBox *cbFixTitles;

  QLabel *Panel2;
  QGroupBox *gbMethod;
  QRadioButton *rbUPGMA;
  QRadioButton *rbWPGMA;
  QRadioButton *rbNeighborJoining;
  QGroupBox *GroupBox2;
  QLabel *Label7;
  QComboBox *cbImageWidth;
  QLabel *Label8;
  QComboBox *cbImageHeight;
  QCheckBox *cbShowNodeLabel;
  QCheckBox *cbToScale;
  QCheckBox *cbFitToTree;
  QCheckBox *cbMidpointRoot;
  QLabel *Label11;
  QComboBox *cbLabelWidth;
  QLabel *Label9;
  QLineEdit *EditTreeTitle;
  QLabel *Label10;
  QLineEdit *EditTreeSubTitle;

  QMenu *Matrix1;
  QAction *PastefromClipboard1;
  QAction *PasteDemo1;
  QAction *NewMatrixWindow1;
  QAction *OpenfromTextFile1;
  QAction *SavetoTextFile1;
  QAction *BuildPhylogeneticTree1;

  // The window's own tree builder; each build reuses it.
  std::unique_ptr<TPhyloTree> phyloTree;

protected:
  void showEvent(QShowEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void FormCreate();
  void FormShow();
  void createEditMatrixTab();
  void createBuildTreeTab();
  void createMenu();
  void showTree();

  // Reads a PHYLIP file on a worker thread while the program keeps painting
  // (input waits until the reading is done); 0, errno or -1 as ReadPhylipFile.
  int readPhylip(const std::string &fileName, TRecPhylipMatrix &matrix, std::string &error);

  bool FShown = false;
  bool FReading = false;
};
