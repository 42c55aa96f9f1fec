// print/page_layout.cpp: printRun (see page_layout.h).
#include "print/page_layout.h"

#include <algorithm>

#include "machine/pc.h"
#include "print/cell_listing.h"
#include "print/page_run.h"
#include "workspace/workspace.h"

namespace plix {

PrintEnd printRun(Pc& pc, const PrintArea& area) {
  Workspace& ws = pc.ws;
  PrintOptionSet options;
  readPrintOptions(ws.printOptions.view(), &options);
  PageRun run(pc, area, options, options.cellList);
  try {
    if (options.cellList) {
      run.startCopy();
      printCellListing(pc, run, area);
      run.finish();
      return PrintEnd::kDone;
    }
    const int copies = std::max<int>(1, ws.copies);
    for (int copy = 1; copy <= copies; ++copy) {
      run.startCopy();
      // Each pass prints the whole range for one strip. The flag is cleared before the page top,
      // because heading rows can also have text beyond the strip and so ask for another pass.
      do {
        run.clearMore();
        run.pageEnd();
        run.printBody();
        run.lastFooting();
        run.nextStrip();
      } while (run.moreToTheRight());
      if (!options.pause && !run.pageJustEnded()) run.send(ws.pageEject.view());
    }
    // The last bytes may still be waiting in the output; a failure there must also end as
    // kAborted.
    run.finish();
  } catch (const PageRun::Stop& stop) {
    return stop.stoppedByUser ? PrintEnd::kStopped : PrintEnd::kAborted;
  }
  return PrintEnd::kDone;
}

}  // namespace plix
