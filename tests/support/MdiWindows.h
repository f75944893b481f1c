// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QMdiArea>
#include <QMdiSubWindow>

// The windows of one kind in a work area, in the order they were opened.
template <class T> QList<T *> WindowsOf(const QMdiArea *area) {
  QList<T *> list;
  for (QMdiSubWindow *frame : area->subWindowList())
    if (auto *form = qobject_cast<T *>(frame->widget()))
      list.append(form);
  return list;
}

// Their frames, to close or delete them.
template <class T> QList<QMdiSubWindow *> FramesOf(const QMdiArea *area) {
  QList<QMdiSubWindow *> list;
  for (QMdiSubWindow *frame : area->subWindowList())
    if (qobject_cast<T *>(frame->widget()))
      list.append(frame);
  return list;
}
