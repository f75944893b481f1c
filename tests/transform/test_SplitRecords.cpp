// SPDX-License-Identifier: MIT
#include "TransformFormsFixture.h"

#include "transform/SplitRecordsForm.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Drives the dialog that writes one file per FASTA record, from the selected group to the written
// files and the project's group list. The fixture creates the form after the main and project
// windows and destroys it before them. One test follows a full save, the other a refusal with
// nothing selected.
class SplitRecords : public TTransformFormsFixture {
protected:
  std::unique_ptr<TFormSplitRecords> form;

  void SetUp() override {
    TTransformFormsFixture::SetUp();
    form = std::make_unique<TFormSplitRecords>();
    // Drops whatever was recorded while the form was created, so a test sees only its own
    // messages.
    ui->Clear();
  }
  void TearDown() override {
    form.reset();
    TTransformFormsFixture::TearDown();
  }
};

TEST_F(SplitRecords, OneFilePerRecordRegisteredInTheGroup) {
  // The name ends at the first space, the comment line is left out, and line breaks and spaces
  // inside the sequence disappear: "GG TT" is written as "GGTT".
  const std::string a = dir.Write("a.fa", ">x1 first\nACGT\nAC\n;comment\n>x2\r\nGG TT\r\n");
  const std::string b = dir.Write("b.fa", ">x1\nTTT\n");
  select({a, b}, "Genomes");

  form->show();
  EXPECT_EQ(main->SplitFastaRecords1->text(), "Split FASTA records");
  EXPECT_EQ(form->windowTitle(), "Split FASTA records");
  EXPECT_EQ(form->PanelTitle->text(), "Use 2 Sequences from group \"Genomes\"");
  EXPECT_EQ(form->cbSaveSequenceFileAs->currentText(),
            QString::fromStdString(dir.Path() + "/%FileName%_%SeqName%.txt"));
  form->cbAddSequenceToGroup->setEditText("Records");
  const std::vector<std::string> expected = {dir.File("a_x1.txt"), dir.File("a_x2.txt"),
                                             dir.File("b_x1.txt")};
  EXPECT_EQ(form->targetFileNames(), expected);
  form->ButtonSave->click();
  std::string report;
  for (const std::string &t : expected)
    report += t + "\r\n";
  EXPECT_EQ(ui->Messages().back(), "3 sequence files created: \r\n\r\n" + report);
  EXPECT_EQ(TTempDir::Read(expected[0]), "ACGTAC");
  EXPECT_EQ(TTempDir::Read(expected[1]), "GGTT");
  EXPECT_EQ(TTempDir::Read(expected[2]), "TTT");
  EXPECT_EQ(project->getGroupSequenceList("Records"), expected);
}

TEST_F(SplitRecords, EmptySelectionIsRefused) {
  project->groupExists("New group", true);
  // Goes through the menu command instead of show(), because the refusal must come before the form
  // appears.
  main->SplitFastaRecords1->trigger();
  EXPECT_EQ(ui->Messages(), (std::vector<std::string>{"You must select at least one sequence"}));
  EXPECT_FALSE(form->isVisible());
}

} // namespace
