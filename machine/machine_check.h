// machine/machine_check.h: the values of a machine that the programs use as
// sizes, counts, indexes and loop bounds, checked when a machine is attached,
// so that a damaged or forged machine is refused instead of crashing or
// hanging a program: the read-only constants (trueValue 1, falseValue 0, the
// cell type codes), the screen (scrWidth, configuredWidth, screenLines and
// the rows derived from it), the sheet's size (maxCols, maxRows and their
// product), the columns' widths, the cell positions and the window, the
// store's bounds, the path and database counts, the line editor's positions,
// the keys typed ahead and the open-file table's buffers.
//
// Only limits that hold at every hand-over are checked: a position is held
// to the largest sheet, not to the present one, which Configure may just have
// made smaller.  Reads the whole workspace and the PC state, never the store.
#pragma once

#include <string>

namespace plix {

struct Machine;

// What is wrong with the machine, as "scrWidth is 0 (40 to 132)"; empty when
// nothing is.
std::string checkMachine(const Machine& m);

}  // namespace plix
