// The pupil CSV import (both layouts) and the Arkivo record reader: any file
// is taken without a crash, and every pupil taken lands in a class of 1..20.
#include "common/linefile.h"
#include "fuzzsupport.h"
#include "rostermk/arkivo.h"
#include "rostermk/pupilimport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QStringList lines = tavor::decodeLines(fuzz::bytesOf(data, size));
    for (const rostermk::CsvLayout layout : {rostermk::CsvLayout::WithIds, rostermk::CsvLayout::WithoutIds}) {
        rostermk::RosterWorkspace ws;
        ws.grade = 1;
        rostermk::ImportSeitoCsv(lines, {1, 2019, layout}, ws);
        FUZZ_CHECK(ws.classes[0].isEmpty(), ws.classes[0].join(u'|'));
    }
    for (const rostermk::EmptyValues empty : {rostermk::EmptyValues::Skip, rostermk::EmptyValues::Take})
        (void)rostermk::ReadArkivoRecord(lines, empty);
    return 0;
}
