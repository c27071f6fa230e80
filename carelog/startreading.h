#pragma once
// What carelog reads at start on a thread of its own (on another core than
// the window's, see plat::startBeside), while its window is built: the school year's history, then the start-up repair's first look at
// the year's records (UnreachedRecordsSeen, with the draft list as it reads
// it then). The window takes the history when it fills in its lists, and the
// look's answer before it accepts input; the repair itself, when the look
// finds something to link in, runs as it always does.
#include "historylist.h"

#include <QString>
#include <future>
#include <thread>

namespace carelog {

class StartReading {
public:
    explicit StartReading(QString schoolYear);
    // Waits for the thread.
    ~StartReading();
    StartReading(const StartReading&) = delete;
    StartReading& operator=(const StartReading&) = delete;

    const QString& schoolYear() const { return year_; }
    // The history as read; throws the read's error (plat::PlatformError).
    // Once only.
    HistoryList takeHistory();
    // Whether the first look found records to link in. True as well when it
    // could not look (a file that could not be read): the repair then looks
    // again and reports what fails.
    bool linkInSeen();

private:
    QString year_;
    std::promise<HistoryList> history_;
    std::promise<bool> seen_;
    std::future<HistoryList> historyRead_;
    std::future<bool> seenRead_;
    std::thread thread_;
};

} // namespace carelog
