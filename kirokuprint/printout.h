#pragma once
// The pages of a hand-over: the month's list in landscape (its title on the
// first page, the column titles on every page), or the sheets of the visits
// in portrait (every field under its label, each visit from a new page).
// Long cells are wrapped; a row taller than the rest of its page goes on
// over the next pages, so nothing handed over is left out, and names its
// visit on each of them (a list row its 整理番号, marked "続き", データ番号
// and pupil; a sheet in its heading). Every page
// carries its number and the count of pages.
#include "handover.h"

#include <QFont>
#include <QList>
#include <QPageLayout>
#include <QString>

class QPagedPaintDevice;

namespace kirokuprint {

// Paper, orientation and margins for the hand-over, and its document name.
QPageLayout HandOverLayout(const HandOver& handOver);
QString HandOverTitle(const HandOver& handOver);

// Paints every page onto `device` (a printer or a PDF writer, laid out as
// HandOverLayout says or as the print dialog changed it); the number of
// pages, or 0 when painting could not begin. `printed`, when given, gets the
// text printed.
int PaintHandOver(const HandOver& handOver, QPagedPaintDevice& device, QString* printed = nullptr);
// The faces a print's text is printed in.
QList<QFont> PrintFaces();

} // namespace kirokuprint
