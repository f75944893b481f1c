// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractFileIconProvider>

// Icons and type names for file dialogs that never look inside a file: the
// default provider asks the MIME database, which reads a file's first bytes
// on the GUI thread, and a file such as /proc/kmsg or a FIFO then blocks the
// program for good. Only what stat tells counts here.
class TPlainIconProvider : public QAbstractFileIconProvider {
public:
  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo &info) const override;
  QString type(const QFileInfo &info) const override;
};
