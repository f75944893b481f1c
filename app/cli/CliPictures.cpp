#include "cli/CliPictures.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QString>

#include <cstdio>

namespace {

// Standard error holds the command's own messages: Qt's notes on the
// platform (such as a missing XDG_RUNTIME_DIR) stay out of it.
void keepCriticalMessages(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtCriticalMsg || type == QtFatalMsg)
    std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

std::unique_ptr<QGuiApplication> OffscreenApplication() {
  if (QCoreApplication::instance())
    return nullptr;
  qInstallMessageHandler(keepCriticalMessages);
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "quorvant-cli";
  static char *argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

std::string PictureFormat(const std::string &fileName, const std::string &format) {
  if (!format.empty())
    return format;
  const QString name = QString::fromStdString(fileName);
  if (name.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive))
    return "svg";
  return name.endsWith(QStringLiteral(".png"), Qt::CaseInsensitive) ? "png" : "bmp";
}

bool ImageBytes(const QImage &image, const std::string &format, std::string &bytes) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, format == "png" ? "PNG" : "BMP"))
    return false;
  bytes = data.toStdString();
  return true;
}
