#include "cli/CliGui.h"

std::unique_ptr<QGuiApplication> OffscreenGuiApplication() {
  if (QCoreApplication::instance())
    return nullptr;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quorvant-cli";
  static char *argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}
