// SPDX-License-Identifier: MIT
#pragma once

// The Edit menu's batch transformations, run by the main window's entries of
// the same names.
namespace TransformCommands {

void FractionateSequence1Click();
void ChangeAlphabet1Click();
void MakeSurrogateFiles1Click();
void SplitFastaRecords1Click(); // transform/SplitRecordsForm.cpp

} // namespace TransformCommands
