// SPDX-License-Identifier: MIT
#include "cli/CliGui.h"

#include <cstdio>

namespace {

// Standard error holds the command's own messages: Qt's notes on the
// platform (such as a missing XDG_RUNTIME_DIR) stay out of it.
void keepCriticalMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

std::unique_ptr<QGuiApplication> OffscreenGuiApplication() {
  if (QCoreApplication::instance())
    return nullptr;
  qInstallMessageHandler(keepCriticalMessages);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quorvant-cli";
  static char *argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}
