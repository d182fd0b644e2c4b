/*
 * Turns each event of an operation into a closure that emits the matching LineThread signal, and
 * leaves the delivery to LineThread::Post. On the line thread the closure runs later than the
 * method that made it, so the values are captured by copy. A finished pass is also written to the
 * journal before it is posted.
 */
#include "line_events.h"

#include "line_thread.h"
#include "link/journal.h"

namespace zt {

void LineEvents::SampleButtonChanged(bool enabled) {
    line_.Post([enabled](LineThread& t) { emit t.sampleButtonChanged(enabled); });
}

void LineEvents::CommandStateChanged(bool busy) {
    line_.Post([busy](LineThread& t) { emit t.commandStateChanged(busy); });
}

void LineEvents::BrowsingClosed() {
    line_.Post([](LineThread& t) { emit t.browsingClosed(); });
}

void LineEvents::BoxesChanged(const BoxesFound& boxes) {
    line_.Post([boxes](LineThread& t) { emit t.boxesChanged(boxes); });
}

void LineEvents::Balanced(const BalanceShown& balance) {
    line_.Post([balance](LineThread& t) { emit t.balanced(balance); });
}

void LineEvents::PassOnShow(const PassShown& pass) {
    line_.Post([pass](LineThread& t) { emit t.passOnShow(pass); });
}

// Every finished pass is journalled, whichever operation ran it.
void LineEvents::PassFinished(const PassReport& report) {
    // Written on the line, where the journal belongs. Pass 3 stored as sample 7 with boxes 2 and 5
    // unreliable reads "n=3 stored=7 unreliable=2,5"; not stored and with no such box it reads
    // "n=3 not-stored".
    if (Journal* j = line_.CurrentJournal()) {
        QStringList unreliable;
        for (const int box : report.unreliableBoxes)
            unreliable << QString::number(box);
        j->Write(QStringLiteral("pass"),
                 QStringLiteral("n=%1 ").arg(report.passNo) +
                     (report.stored ? QStringLiteral("stored=%1").arg(report.sampleNo)
                                    : QStringLiteral("not-stored")) +
                     (unreliable.isEmpty()
                          ? QString()
                          : QStringLiteral(" unreliable=") + unreliable.join(QLatin1Char(','))));
    }
    line_.Post([report](LineThread& t) { emit t.passFinished(report); });
}

void LineEvents::TimedRunChanged(const TimedRunState& state) {
    line_.Post([state](LineThread& t) { emit t.timedRunChanged(state); });
}

void LineEvents::SamplingEnded(bool passesStored) {
    line_.Post([passesStored](LineThread& t) { emit t.samplingEnded(passesStored); });
}

}  // namespace zt
