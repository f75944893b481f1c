// SPDX-License-Identifier: MIT
#pragma once

#include "core/FileWatch.h"
#include "project/StatusPanel.h"
#include "workbench/ChildForm.h"

#include <string>
#include <vector>

class QAction;
class QMenu;
class QPlainTextEdit;
class QStatusBar;
class TBigTextView;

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
  // The window's text as bytes, lines ending in '\n'.
  std::string Text() const;
  // True while the text is shown by `BigSequence` rather than `MemoSequence`.
  bool ShowsBigText() const;

  // Texts of more characters than this are shown by `BigSequence`: the text
  // editor lays out the whole text, which freezes the window for seconds.
  static inline std::size_t BigTextThreshold = 1 << 20;

  std::string FileName;
  // The file as it was read or last saved here.
  TFileWatch OnDisk;

  QPlainTextEdit *MemoSequence;
  TBigTextView *BigSequence;
  QStatusBar *StatusBar1;
  TStatusPanel *Panels[4];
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
  void showText(std::string text, bool modified);
  // Figures already shown (the window had the focus before its text came)
  // are made anew for the text now in the editor.
  void refreshStatusBar();
  void setStatusTexts(const QString &place, std::size_t lines, std::size_t characters, std::size_t toCursor);

  bool FStatusShown = false;
  bool FResizing = false; // the editor's page is taking a resize passed on here
};
