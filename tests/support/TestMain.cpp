// SPDX-License-Identifier: MIT
#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

// Widget tests run without a display unless told otherwise, and every test
// starts from the same locale.
int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLocale::setDefault(QLocale::c());
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
