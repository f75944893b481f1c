// SPDX-License-Identifier: MIT
#pragma once

// The Calc menu's commands, run by the main window's entries of the same names.
namespace CalcCommands {

void Entropy1Click();
void GrammaticalComplexity1Click();
void AlgorithmicDistance1Click();
void SurrogateStatistics1Click();
void SymbolStatistics1Click();
void ComplexityProfile1Click(); // analysis/ProfileCommand.cpp

} // namespace CalcCommands
