// SPDX-License-Identifier: MIT
#include "app/Application.h"

#include "analysis/CalcForm.h"
#include "analysis/WorkingForm.h"
#include "core/QtUserInterface.h"
#include "generate/GenerateSequenceForm.h"
#include "app/MainForm.h"
#include "project/ProjectForm.h"
#include "project/SelectSequenceForm.h"
#include "transform/ChangeAlphabetForm.h"
#include "transform/FractionateSequenceForm.h"
#include "transform/GenerateSurrogatesForm.h"
#include "transform/SplitRecordsForm.h"

#include <QApplication>

int RunApplication(int argc, char **argv, const std::string &project) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Quorvant"));
  QApplication::setDesktopFileName(QStringLiteral("quorvant"));
  TQtUserInterface ui;
  SetUI(&ui);

  // The long-lived windows, each once and in this order.
  auto *mainForm = new TFormMain;
  mainForm->setAttribute(Qt::WA_DeleteOnClose);
  new TformGenerateSequence(mainForm);
  // A project named on the command line opens in place of the default one,
  // which is then never read.
  new TformProject(mainForm, project);
  new TformWorking(mainForm);
  new TformCalc(mainForm);
  new TFormChangeAlphabet(mainForm);
  new TFormFractionateSequence(mainForm);
  new TFormGenerateSurrogates(mainForm);
  new TFormSplitRecords(mainForm);
  new TFormSelectSequence(mainForm);

  mainForm->show();
  int result = app.exec();
  SetUI(nullptr);
  return result;
}
