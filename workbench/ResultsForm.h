// SPDX-License-Identifier: MIT
#pragma once

#include "workbench/ChildForm.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QScrollArea;
class QTabWidget;
class TStringGrid;
struct TGridRect;

// The output window of one analysis run or tree drawing: a text report, a
// table and an image, each on its own tab. Its creator hides the tabs it does
// not use, sets the caption, makes one tab active and fills the rest; the
// window itself only copies and saves. Its Edit (group 2) and Matrix
// (group 4) menus replace the main window's while it is active.
class TformResults : public TChildForm {
  Q_OBJECT
public:
  explicit TformResults(QWidget *parent = nullptr);
  ~TformResults() override;

  QList<TMergedMenu> MergedMenus() const override;

  // A hidden tab has no tab button and cannot be shown.
  void HideTab(QWidget *tab);
  bool TabVisible(QWidget *tab) const;
  void SetActiveTab(QWidget *tab);
  QWidget *ActiveTab() const;
  // The picture of the Image tab; Image1 takes its size.
  void SetImage(const QImage &image);
  const QImage &Image() const { return FImage; }
  // The tree of the picture in Newick notation, when the picture is a tree:
  // Copy puts it on the clipboard beside the image, and Copy to file writes
  // it to a .nwk or .newick file.
  std::string NewickText;
  // The same picture as SVG, when the program can draw it as one: Copy to
  // file writes it to a .svg file.
  QByteArray SvgImage;
  // The memo's text from a report of the program (CR LF line ends).
  void SetReport(const std::string &text);
  // Tab stops on the memo that line up the columns of a TAB-separated
  // report; the text keeps its one TAB between columns.
  void AlignReportColumns();
  // Widens the grid's columns to their texts.
  void FitColumns();

  // Edit > Copy and Edit > Copy to file... act on the tab that is shown.
  void Copy1Click();
  void Copytofile1Click();
  // The selected block: TAB between cells, CR LF after every row, as
  // Latin-1 text on the clipboard.
  void StringGridCopy(TStringGrid *grid);
  // The memo's selection on the clipboard.
  void MemoCopy(QPlainTextEdit *memo);
  void ImageCopy();
  void StringGridCopyToFile(TStringGrid *grid);
  void MemoCopyToFile(QPlainTextEdit *memo);
  void ImageCopyToFile();

  // The Matrix menu's commands and their shared test; defined with the
  // matrix window, which they open.
  void NewMatrixWindow1Click();
  void BuildPhylogeneticTree1Click();
  bool isSquareSelection() const;

  // The text of a block of cells as Copy writes it.
  static QString GridBlockText(const TStringGrid &grid, const TGridRect &rect);
  // A report as the memo shows it: UTF-8 lines (file names) stay UTF-8,
  // other lines are single bytes.
  static QString ReportText(const std::string &text);
  // The cells as a file holds them: symbols one byte each, names in UTF-8.
  static QByteArray GridBlockBytes(const TStringGrid &grid, const TGridRect &rect);

  QTabWidget *PageControl1;
  QWidget *tsText;
  QWidget *tsGrid;
  QWidget *tsImage;
  TStringGrid *StringGrid1;
  QPlainTextEdit *Memo1;
  QScrollArea *ImageArea;
  QLabel *Image1;
  QMenu *Edit1;
  QAction *Copy1;
  QAction *Copytofile1;
  QMenu *Matrix1;
  QAction *NewMatrixWindow1;
  QAction *N1;
  QAction *BuildPhylogeneticTree1;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  // The save dialog and the replace question; empty when the user declined.
  std::string askFileName(const std::string &filter, const std::string &suffix);
  bool writeFile(const std::string &fileName, const QByteArray &data);

  QImage FImage;
  bool FSized = false;
  // The report's own bytes, written back as they came while the memo
  // still shows them unchanged.
  std::string FReportBytes;
  QString FReportShown;
};
