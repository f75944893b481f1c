// SPDX-License-Identifier: MIT
#include "project/ProjectNode.h"

#include "core/QtUserInterface.h"

#include <QApplication>
#include <QStyle>

namespace {

// Made once: a style makes a new icon, and decodes its images, at every call.
const QIcon &groupIcon() {
  static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_DirIcon);
  return icon;
}

} // namespace

// One shared icon for every caller. The static is filled on the first call, which needs a running
// QApplication because the style comes from it.
const QIcon &TProjectNode::SequenceIcon() {
  static const QIcon icon = QApplication::style()->standardIcon(QStyle::SP_FileIcon);
  return icon;
}

TProjectNode::TProjectNode(const QString &caption) : QTreeWidgetItem(GroupType) {
  setText(0, caption);
  setIcon(0, groupIcon());
  // Tree items are not editable by default, so the flag is added to the ones already set.
  setFlags(flags() | Qt::ItemIsEditable);
}

TProjectNode::TProjectNode(const QString &caption, const TSeqRec &rec)
    : QTreeWidgetItem(SequenceType), FRec(rec) {
  setText(0, caption);
  setIcon(0, SequenceIcon());
  setToolTip(0, qs(rec.Path));
  setFlags(flags() | Qt::ItemIsEditable);
}

// Case only breaks ties: "a" comes before "B", while "A" and "a" are equal in the first comparison
// and the second puts "A" ahead. Identical captions give false both ways, as a sort requires.
bool TProjectNode::operator<(const QTreeWidgetItem &other) const {
  const QString a = text(0);
  const QString b = other.text(0);
  int order = QString::compare(a, b, Qt::CaseInsensitive);
  return order != 0 ? order < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
}
