#pragma once

#include "core/FileWatch.h"
#include "workbench/ChildForm.h"

#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QStatusBar;

// A sequence file shown as editable plain text. Every byte is one character
// (Latin-1), so any sequence file is shown and saved back unchanged.
class TformSequence : public TChildForm {
  Q_OBJECT
public:
  explicit TformSequence(QWidget *parent = nullptr);

  // Creates a window in the main window's work area and opens `fileName` in
  // it; on failure the window is closed again and null is returned.
  static TformSequence *OpenInNewWindow(const std::string &fileName);

  // Loads the file; false after the error message.
  bool Open(const std::string &fileName);
  // Shows text that has no file yet (a generated sequence).
  void New(const std::vector<std::string> &lines, const std::string &caption, bool modified);
  bool Save();
  bool SaveAs();

  bool CloseQuery() override;
  QList<TMergedMenu> MergedMenus() const override;

  // Updates the caret position and text size panels.
  void UpdateStatusBar();
  void WordWrap1Click();
  void Font1Click();

  bool Modified() const;

  std::string FileName;
  // The file as it was read or last saved here.
  TFileWatch OnDisk;

  QPlainTextEdit *MemoSequence;
  QStatusBar *StatusBar1;
  QLabel *Panels[4];
  QMenu *Sequence1;
  QMenu *Edit1;
  QAction *Close1;
  QAction *Save1;
  QAction *Saveas1;
  QAction *Print1;
  QAction *Printersetup1;
  QAction *Cut1;
  QAction *Copy1;
  QAction *Paste1;
  QAction *Delete1;
  QAction *SelectAll1;
  QAction *WordWrap1;
  QAction *Font1;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void setCaption(const std::string &caption);
  std::string fileText() const;
  // Figures already shown (the window had the focus before its text came)
  // are made anew for the text now in the editor.
  void refreshStatusBar();

  bool FStatusShown = false;
};
