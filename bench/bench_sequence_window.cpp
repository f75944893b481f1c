// SPDX-License-Identifier: MIT
// The sequence window on a one-line file of N random symbols, shown in the
// main window (offscreen unless QT_QPA_PLATFORM says otherwise): the time the
// GUI thread is blocked while the file opens and first paints, the CPU used
// by the idle window, and the slowest answer to a key (caret moves, with the
// status bar and repaint). The view for big texts is timed against the text
// editor it replaces, which is timed only up to 10^7 symbols (at 10^8 it
// needs minutes). Arguments: the lengths, default 10000000 100000000;
// --per-line writes one symbol per line (CR LF after each) instead.

#include "app/MainForm.h"
#include "project/BigTextView.h"
#include "project/SequenceForm.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QTimer>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using TClock = std::chrono::steady_clock;

double seconds(TClock::time_point from, TClock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

double cpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct TRecFigures {
  double Open = 0;
  double IdleCpu = 0;
  double SlowestKey = 0;
  double Typing = 0;
};

void settle() {
  for (int i = 0; i < 3; ++i)
    QApplication::processEvents();
}

TRecFigures run(TFormMain &main, const std::string &file, bool bigView) {
  TformSequence::BigTextThreshold = bigView ? std::size_t(1) << 20 : std::numeric_limits<std::size_t>::max();
  TRecFigures figures;
  TClock::time_point start = TClock::now();
  TformSequence *form = TformSequence::OpenInNewWindow(file);
  if (!form) {
    std::fprintf(stderr, "open failed\n");
    std::exit(1);
  }
  settle();
  figures.Open = seconds(start, TClock::now());

  const double before = cpuSeconds();
  const TClock::time_point idleStart = TClock::now();
  QEventLoop loop;
  QTimer::singleShot(2000, &loop, &QEventLoop::quit);
  loop.exec();
  figures.IdleCpu = (cpuSeconds() - before) / seconds(idleStart, TClock::now());

  QWidget *editor = form->focusWidget() ? form->focusWidget() : form;
  struct TKey {
    int Key;
    Qt::KeyboardModifiers Modifiers;
  };
  const TKey keys[] = {{Qt::Key_Right, {}},
                       {Qt::Key_Down, {}},
                       {Qt::Key_PageDown, {}},
                       {Qt::Key_End, Qt::ControlModifier},
                       {Qt::Key_Left, {}},
                       {Qt::Key_Up, {}},
                       {Qt::Key_Home, Qt::ControlModifier}};
  for (const TKey &key : keys) {
    TClock::time_point pressed = TClock::now();
    QKeyEvent press(QEvent::KeyPress, key.Key, key.Modifiers);
    QKeyEvent release(QEvent::KeyRelease, key.Key, key.Modifiers);
    QApplication::sendEvent(editor, &press);
    QApplication::sendEvent(editor, &release);
    settle();
    figures.SlowestKey = std::max(figures.SlowestKey, seconds(pressed, TClock::now()));
  }
  // A symbol typed at the start and taken back again.
  TClock::time_point typed = TClock::now();
  for (int key : {int(Qt::Key_A), int(Qt::Key_Backspace)}) {
    QKeyEvent press(QEvent::KeyPress, key, {}, key == Qt::Key_A ? QStringLiteral("A") : QString());
    QApplication::sendEvent(editor, &press);
    settle();
  }
  figures.Typing = seconds(typed, TClock::now()) / 2;
  // Closing without the save question: the text is as it was.
  form->MemoSequence->document()->setModified(false);
  form->BigSequence->SetModified(false);
  main.WorkArea()->closeAllSubWindows();
  settle();
  return figures;
}

} // namespace

int main(int argc, char **argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  std::vector<std::size_t> lengths;
  bool perLine = false;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--per-line")
      perLine = true;
    else
      lengths.push_back(static_cast<std::size_t>(std::atoll(argv[i])));
  if (lengths.empty())
    lengths = {10000000, 100000000};
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("quorvant-bench-sequence-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  TFormMain main;
  main.resize(1000, 700);
  main.show();
  settle();

  std::printf("symbols\tview\topen s\tidle CPU\tslowest key s\ttyping s\n");
  for (std::size_t length : lengths) {
    const std::string file = (folder / ("s" + std::to_string(length) + ".txt")).string();
    {
      std::mt19937 random(1);
      std::string text;
      text.reserve(perLine ? 3 * length : length);
      for (std::size_t i = 0; i < length; ++i) {
        text += "ACGT"[random() & 3];
        if (perLine)
          text += "\r\n";
      }
      std::ofstream(file, std::ios::binary) << text;
    }
    const TRecFigures big = run(main, file, true);
    std::printf("%zu\tbig-text view\t%.3f\t%.1f%%\t%.4f\t%.4f\n", length, big.Open, 100 * big.IdleCpu,
                big.SlowestKey, big.Typing);
    if (length * (perLine ? 3 : 1) <= 10000000) {
      const TRecFigures editor = run(main, file, false);
      std::printf("%zu\ttext editor\t%.3f\t%.1f%%\t%.4f\t%.4f\n", length, editor.Open, 100 * editor.IdleCpu,
                  editor.SlowestKey, editor.Typing);
      std::printf("%zu\tratio editor/big\t%.1f\t\t%.1f\n", length, editor.Open / big.Open,
                  editor.SlowestKey / big.SlowestKey);
    }
    std::filesystem::remove(file);
  }
  std::filesystem::remove_all(folder);
  return 0;
}
