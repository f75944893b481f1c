// SPDX-License-Identifier: MIT
#include "core/PlainIconProvider.h"

#include <QApplication>
#include <QFileInfo>
#include <QStyle>

// Supplies icons from the application's current style and translated type names for files. The
// overload for a file picks Drive, Folder or File and passes it on to this one. The style is
// looked up at each call, so later icons follow a style change.
QIcon TPlainIconProvider::icon(IconType type) const {
  QStyle *style = QApplication::style();
  switch (type) {
  case Computer: return style->standardIcon(QStyle::SP_ComputerIcon);
  case Desktop: return style->standardIcon(QStyle::SP_DesktopIcon);
  case Trashcan: return style->standardIcon(QStyle::SP_TrashIcon);
  case Network: return style->standardIcon(QStyle::SP_DriveNetIcon);
  case Drive: return style->standardIcon(QStyle::SP_DriveHDIcon);
  case Folder: return style->standardIcon(QStyle::SP_DirIcon);
  case File: break;
  }
  return style->standardIcon(QStyle::SP_FileIcon);
}

QIcon TPlainIconProvider::icon(const QFileInfo &info) const {
  // A root is also a directory, so it must be tested first.
  if (info.isRoot())
    return icon(Drive);
  if (info.isDir())
    return icon(Folder);
  return icon(File);
}

QString TPlainIconProvider::type(const QFileInfo &info) const {
  if (info.isRoot())
    return QApplication::translate("TPlainIconProvider", "Drive");
  if (info.isDir())
    return QApplication::translate("TPlainIconProvider", "Folder");
  // isDir follows links, so a link to a folder has already been named Folder.
  if (info.isSymLink())
    return QApplication::translate("TPlainIconProvider", "Shortcut");
  const QString suffix = info.suffix();
  // "a.tar.gz" gives "gz File", since suffix() takes only the part after the last dot.
  return suffix.isEmpty() ? QApplication::translate("TPlainIconProvider", "File")
                          : suffix + QLatin1Char(' ') + QApplication::translate("TPlainIconProvider", "File");
}
