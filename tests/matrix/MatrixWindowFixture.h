// SPDX-License-Identifier: MIT
#pragma once

#include "app/MainForm.h"

#include "support/MdiWindows.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

class TformMatrix;

// The main window, shown offscreen, and the windows it opens in its work area.
class TMatrixWindowFixture : public ::testing::Test {
protected:
  void SetUp() override {
    Main = std::make_unique<TFormMain>();
    Main->show();
  }
  void TearDown() override {
    Main->WorkArea()->closeAllSubWindows();
    QApplication::processEvents();
    Main.reset();
  }

  // The windows of one kind, in the order they were opened.
  template <class T> QList<T *> windows() const { return WindowsOf<T>(Main->WorkArea()); }
  template <class T> T *last() const {
    const QList<T *> list = windows<T>();
    return list.isEmpty() ? nullptr : list.last();
  }

  // A window as Matrix > New Matrix Window opens it.
  TformMatrix *newWindow() {
    Main->NewMatrixWindow1Click();
    return last<TformMatrix>();
  }

  std::unique_ptr<TFormMain> Main;
};
