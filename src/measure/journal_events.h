#pragma once
// What the operations write into the journal of their session (link/journal.h): the
// begin and end of each, the port, every retry, rejected reply and failure.

#include <QString>

#include "box_session.h"

namespace zt {

// One event of an operation into its session's journal; nothing without one.
void Journalled(const BoxSession& s, const QString& event, const QString& details = {});

// The events of the exchanges with box jh (0-based; the journal names it 1-based):
// "retry box=B try=K reason=R" (an incomplete reply, or a status query asked again),
// "reject box=B try=K code=C" (the reply's parser refused it), "failure box=B code=C"
// (given up after the last try).
void JournalRetry(const BoxSession& s, int jh, int tryNo, const char* reason);
void JournalReject(const BoxSession& s, int jh, int tryNo, int code);
void JournalFailure(const BoxSession& s, int jh, int code);

// "begin OPERATION port=COMn device=DEVICE" now and "end OPERATION" when it goes out of
// scope, whichever way the operation returns.
class JournalSpan {
  public:
    JournalSpan(const BoxSession& s, const char* operation);
    ~JournalSpan();
    JournalSpan(const JournalSpan&) = delete;
    JournalSpan& operator=(const JournalSpan&) = delete;

  private:
    const BoxSession& s_;
    QString operation_;
};

// "port=COMn device=DEVICE" for the port the session's link has open, or "port=COMn
// closed".
[[nodiscard]] QString PortDetails(const BoxSession& s);

}  // namespace zt
