// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QWidget>

class QMenu;

// A menu that a child window brings, with the group index of the main
// window's menu it takes the place of while the child window is active.
struct TMergedMenu {
  int GroupIndex;
  QMenu *Menu;
};

// A window inside the main window's work area.
class TChildForm : public QWidget {
  Q_OBJECT
public:
  using QWidget::QWidget;

  virtual QList<TMergedMenu> MergedMenus() const { return {}; }
  // Asked before the window or the program closes; false keeps both open.
  virtual bool CloseQuery() { return true; }

protected:
  void closeEvent(QCloseEvent *event) override;
};
