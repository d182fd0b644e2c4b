/*
 * Builds the journal lines of a session as key=value text and passes them to Journalled, which
 * drops them when the session has no journal. Box indexes are shifted by one on the way, so index
 * 0 is written as box=1. JournalSpan brackets an operation through its lifetime, the constructor
 * writing the begin line and the destructor the end line.
 */
#include "journal_events.h"

#include <cstdlib>

#include "link/journal.h"
#include "link/serial_link.h"
#include "model/app_context.h"

namespace zt {

void Journalled(const BoxSession& s, const QString& event, const QString& details) {
    if (s.journal) s.journal->Write(event, details);
}

void JournalRetry(const BoxSession& s, int jh, int tryNo, const char* reason) {
    Journalled(s, QStringLiteral("retry"),
               QStringLiteral("box=%1 try=%2 reason=%3")
                   .arg(jh + 1)
                   .arg(tryNo)
                   .arg(QLatin1String(reason)));
}

void JournalReject(const BoxSession& s, int jh, int tryNo, int code) {
    // The sign is dropped: a code of -15 and one of 15 both read code=15.
    Journalled(s, QStringLiteral("reject"),
               QStringLiteral("box=%1 try=%2 code=%3").arg(jh + 1).arg(tryNo).arg(std::abs(code)));
}

void JournalFailure(const BoxSession& s, int jh, int code) {
    Journalled(s, QStringLiteral("failure"),
               QStringLiteral("box=%1 code=%2").arg(jh + 1).arg(std::abs(code)));
}

QString PortDetails(const BoxSession& s) {
    // A closed link has no device yet: the one it names would be the last port's.
    if (!s.ctx.LinkOpen) return QStringLiteral("port=COM%1 closed").arg(s.ctx.ComPortNo);
    return QStringLiteral("port=COM%1 device=%2").arg(s.ctx.ComPortNo).arg(s.link.DeviceName());
}

JournalSpan::JournalSpan(const BoxSession& s, const char* operation)
    : s_(s), operation_(QString::fromLatin1(operation)) {
    // Tested here as well as in Journalled, so that the port details are not put together for
    // nothing.
    if (s_.journal)
        Journalled(s_, QStringLiteral("begin"), operation_ + QLatin1Char(' ') + PortDetails(s_));
}

JournalSpan::~JournalSpan() {
    Journalled(s_, QStringLiteral("end"), operation_);
}

}  // namespace zt
