#include "startreading.h"

#include "history.h"
#include "visitstore.h"

#include "common/linefile.h"
#include "platform/besidethread.h"

namespace carelog {

StartReading::StartReading(QString schoolYear)
    : year_(std::move(schoolYear)), historyRead_(history_.get_future()), seenRead_(seen_.get_future())
{
    // On a core of its own: sharing the window's would only add its work to
    // the window's building.
    thread_ = plat::startBeside([this] {
        HistoryList history(year_);
        try {
            history.refresh();
        } catch (...) {
            history_.set_exception(std::current_exception());
            seen_.set_value(true);
            return;
        }
        // The look works on its own copy, which shares the lines read.
        const HistoryList looked = history;
        history_.set_value(std::move(history));
        try {
            tavor::LineList drafts;
            LoadDraftList(drafts);
            seen_.set_value(UnreachedRecordsSeen(year_, looked, drafts.lines));
        } catch (...) {
            seen_.set_value(true);
        }
    });
}

StartReading::~StartReading()
{
    thread_.join();
}

HistoryList StartReading::takeHistory()
{
    return historyRead_.get();
}

bool StartReading::linkInSeen()
{
    return seenRead_.get();
}

} // namespace carelog
