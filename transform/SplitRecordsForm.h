// SPDX-License-Identifier: MIT
#pragma once

#include "transform/BatchDialog.h"

// Edit > Split FASTA records: one sequence file for every record of the
// selected FASTA files, registered in a group like the other batches.
class TFormSplitRecords : public TBatchDialog {
  Q_OBJECT
public:
  explicit TFormSplitRecords(QWidget *parent = nullptr);
  ~TFormSplitRecords() override;

  void FormShow() override;
  std::string targetFileName(std::size_t fileIndex, const std::string &recordName) const;
  std::vector<std::string> targetFileNames() const override;

protected:
  void runBatch(const std::string &group) override;
};

extern TFormSplitRecords *FormSplitRecords;
