// SPDX-License-Identifier: MIT
#pragma once

class QObject;
class TStringGrid;

// The matrix commands the main window's Matrix menu and the results
// window's Matrix menu run.
namespace MatrixCommands {

void NewMatrixWindow1Click();
void OpenfromTextFile1Click();
// A new matrix window owned by `owner` with the selected block of `grid`,
// and the tree of it when `buildTree`.
void MatrixFromGrid(QObject *owner, TStringGrid &grid, bool buildTree);

} // namespace MatrixCommands
