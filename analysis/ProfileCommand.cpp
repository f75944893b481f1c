// Calc > Complexity Profile: K of every window along one sequence, as a line
// plot on the Image tab and a table on the Grid tab.

#include "analysis/CalcForm.h"
#include "workbench/CommandLock.h"
#include "workbench/ResultsForm.h"
#include "analysis/WorkingForm.h"
#include "analysis/WorkingProgress.h"
#include "core/Globals.h"
#include "core/QtUserInterface.h"
#include "core/StringGrid.h"
#include "core/UserInterface.h"
#include "grammar/ComplexityProfile.h"
#include "grammar/ComplexityReport.h"
#include "analysis/CalcCommands.h"
#include "workbench/Workbench.h"

#include <QMainWindow>

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// A whole number from an input box, within [min, max]; nothing after a
// cancel or, with the conversion message shown, after a wrong text.
std::optional<std::int64_t> askNumber(const std::string &prompt, const std::string &fallback, std::int64_t min) {
  const std::optional<std::string> text = UI().InputBox("Complexity Profile", prompt, fallback);
  if (!text)
    return std::nullopt;
  std::int64_t value = 0;
  if (!TryStrToInt(*text, value) || value < min || value > 0xFFFFFFFFLL) {
    UI().ShowError("'" + *text + "' is not a valid integer value");
    return std::nullopt;
  }
  return value;
}

// A round step of about a fifth of the range, for the axis ticks.
double tickStep(double range) {
  if (range <= 0)
    return 1;
  const double raw = range / 5;
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (double factor : {1.0, 2.0, 5.0})
    if (raw <= factor * power)
      return factor * power;
  return 10 * power;
}

QImage drawComplexityProfile(const std::vector<TRecProfileWindow> &windows, const std::string &title,
                             const std::string &subtitle, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  painter.setFont(font);
  painter.drawText(QRect(10, 5, width - 20, 16), Qt::AlignLeft, qs(title));
  painter.drawText(QRect(10, 20, width - 20, 16), Qt::AlignLeft, qs(subtitle));
  const QRect plot(QPoint(60, 45), QPoint(width - 20, height - 45));
  painter.fillRect(plot, QColor(255, 255, 225));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRect(plot);
  painter.drawText(QRect(plot.left(), height - 18, plot.width(), 16), Qt::AlignHCenter,
                   QStringLiteral("Window centre (symbol)"));
  painter.save();
  painter.translate(14, plot.center().y());
  painter.rotate(-90);
  painter.drawText(QRect(-plot.height() / 2, -8, plot.height(), 16), Qt::AlignHCenter, QStringLiteral("K per symbol"));
  painter.restore();
  if (windows.empty())
    return image;

  auto centre = [](const TRecProfileWindow &w) { return (static_cast<double>(w.Start) + w.End) / 2; };
  const double x0 = centre(windows.front()), x1 = std::max(centre(windows.back()), x0 + 1);
  double y1 = 0;
  for (const TRecProfileWindow &w : windows)
    y1 = std::max(y1, w.KPerSymbol);
  const double yStep = tickStep(y1 > 0 ? y1 : 1);
  y1 = std::ceil((y1 > 0 ? y1 : 1) / yStep) * yStep;
  auto px = [&](double x) { return plot.left() + (x - x0) / (x1 - x0) * plot.width(); };
  auto py = [&](double y) { return plot.bottom() - y / y1 * plot.height(); };

  painter.setPen(QPen(QColor(190, 190, 170), 1, Qt::DotLine));
  for (double y = 0; y <= y1 + yStep / 2; y += yStep) {
    painter.drawLine(QPointF(plot.left(), py(y)), QPointF(plot.right(), py(y)));
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(0, py(y) - 8, plot.left() - 4, 16), Qt::AlignRight | Qt::AlignVCenter,
                     qs(FloatToStr(y)));
    painter.restore();
  }
  const double xStep = tickStep(x1 - x0);
  for (double x = std::ceil(x0 / xStep) * xStep; x <= x1; x += xStep) {
    painter.drawLine(QPointF(px(x), plot.top()), QPointF(px(x), plot.bottom()));
    painter.save();
    painter.setPen(Qt::black);
    painter.drawText(QRectF(px(x) - 40, plot.bottom() + 2, 80, 16), Qt::AlignHCenter, qs(FloatToStr(x)));
    painter.restore();
  }

  QPainterPath line;
  line.moveTo(px(centre(windows.front())), py(windows.front().KPerSymbol));
  for (const TRecProfileWindow &w : windows)
    line.lineTo(px(centre(w)), py(w.KPerSymbol));
  painter.setPen(QPen(QColor(0, 70, 160), 1.5));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(line);
  if (windows.size() < 200) {
    painter.setBrush(QColor(0, 70, 160));
    for (const TRecProfileWindow &w : windows)
      painter.drawEllipse(QPointF(px(centre(w)), py(w.KPerSymbol)), 2, 2);
  }
  return image;
}

} // namespace

void CalcCommands::ComplexityProfile1Click() {
  TCommandLock lock;
  if (!lock.Acquired())
    return;
  const std::vector<std::string> files = Workbench() ? Workbench()->SelectedFiles() : std::vector<std::string>();
  if (files.size() != 1) {
    UI().ShowMessage("You must select only one sequence");
    return;
  }
  formCalc->MakeVisible(formCalc->tsCharacters);
  formCalc->setWindowTitle(QStringLiteral("Calc Complexity Profile"));
  if (formCalc->exec() != QDialog::Accepted)
    return;
  const std::optional<std::int64_t> window = askNumber("Window (symbols)", "1000", 2);
  if (!window)
    return;
  const std::optional<std::int64_t> step = askNumber("Step (symbols)", std::to_string(std::max<std::int64_t>(*window / 10, 1)), 1);
  if (!step)
    return;

  TSequence sequence;
  sequence.SetExcluded(formCalc->getInvalidCharacters());
  if (!sequence.LoadFromFile(files.front()))
    return;
  if (sequence.Count < *window) {
    UI().ShowMessage("The sequence has " + std::to_string(sequence.Count) + " symbols, fewer than one window of " +
                     std::to_string(*window) + ".");
    return;
  }
  const std::int64_t total = (static_cast<std::int64_t>(sequence.Count) - *window) / *step + 1;
  formWorking->Start(static_cast<int>(std::min<std::int64_t>(total, 1 << 30)));
  formWorking->AddLog("Processing " + FileNameOnly(files.front()));
  TWorkingProgress progress(formWorking);
  std::vector<TRecProfileWindow> windows;
  const bool complete = ComplexityProfile(sequence, static_cast<std::uint32_t>(*window),
                                          static_cast<std::uint32_t>(*step), windows, &progress);
  if (!Workbench() || !formWorking)
    return;
  formWorking->Finish();
  if (!complete)
    return;

  auto *results = new TformResults(Workbench()->MainWindow());
  results->HideTab(results->tsText);
  results->setWindowTitle(QStringLiteral("Results - Complexity Profile"));
  TStringGrid *grid = results->StringGrid1;
  grid->SetColCount(5);
  grid->SetRowCount(static_cast<int>(windows.size()) + 1);
  const char *header[] = {"", "Start", "End", "K", "K per symbol"};
  for (int c = 0; c < 5; ++c)
    grid->SetCell(c, 0, QString::fromLatin1(header[c]));
  for (std::size_t j = 0; j < windows.size(); ++j) {
    const int row = static_cast<int>(j) + 1;
    grid->SetCell(0, row, QString::number(row));
    grid->SetCell(1, row, QString::number(windows[j].Start));
    grid->SetCell(2, row, QString::number(windows[j].End));
    grid->SetCell(3, row, QString::number(windows[j].K));
    grid->SetCell(4, row, qs(FloatToStr(windows[j].KPerSymbol)));
  }
  results->SetImage(drawComplexityProfile(windows, "Complexity Profile of " + FileNameOnly(files.front()),
                                          "window " + std::to_string(*window) + ", step " + std::to_string(*step),
                                          640, 360));
  results->SetActiveTab(results->tsImage);
  results->FitColumns();
  Workbench()->AddChild(results);
}
