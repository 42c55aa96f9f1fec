// ui/diskdir.h: DISKDIR, the list of the files on a drive, shown in the sheet
// area when a file-name prompt is answered with nothing or a bare drive.
//
// Reads:  workText (the drive prefix: only one starting with "A" .. "Z" is
//         honoured, anything else lists the current directory),
//         displayTopRow, sheetRowsShown, titleRowFirst, titleRowCount,
//         scrWidth, scrColor, the key codes.
// Writes: workText (emptied when it is not honoured), the output register,
//         redrawPending (1), bordersDrawn (false), the screen: the sheet area
//         is blanked, the names are written from displayTopRow down within
//         the sheet area's rows (its border row, title rows and scrolling
//         rows); a longer list is shown a page at a time, with message
//         DirectoryMore and a key between pages (Esc stops; cmdKey holds
//         the key); and every row is then repainted in scrColor (CLRSCRN
//         with recolorOnly and clearInCurrentColor), keeping the names.
// On failure: the error is trapped (no file matching: FileNotFound; a drive
//         without a disk: the not-ready message).  The sheet area may then be
//         blank; redrawPending is already set, so the sheet is drawn again.
#pragma once

namespace plix {

struct Pc;

void DISKDIR(Pc& pc);

}  // namespace plix
