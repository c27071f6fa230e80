#pragma once
// The pages of a hand-over: the month's list in landscape (its title on the
// first page, the column titles on every page, long cells wrapped, page
// numbers), or one sheet per visit in portrait (every field under its label).
#include "handover.h"

class QPrinter;

namespace kirokuprint {

// Page size, orientation and document name for the hand-over.
void SetUpPrinter(const HandOver& handOver, QPrinter& printer);
// Paints every page onto the printer; the number of pages.
int PaintHandOver(const HandOver& handOver, QPrinter& printer);

} // namespace kirokuprint
