// SPDX-License-Identifier: MIT
#pragma once

#include "project/SeqRec.h"

#include <QTreeWidgetItem>

// A node of the project tree: a group at the root, a sequence below it with
// the record of its file. Each level sorts by caption, without regard to case
// first, so that "a" and "B" stand in the order a reader expects.
class TProjectNode : public QTreeWidgetItem {
public:
  enum { GroupType = QTreeWidgetItem::UserType, SequenceType };

  // A group node.
  explicit TProjectNode(const QString &caption);
  // A sequence node.
  TProjectNode(const QString &caption, const TSeqRec &rec);

  bool IsSequence() const { return type() == SequenceType; }
  const TSeqRec &Rec() const { return FRec; }

  bool operator<(const QTreeWidgetItem &other) const override;

  // The icon of sequences, also in the project window's list.
  static const QIcon &SequenceIcon();

private:
  TSeqRec FRec;
};
