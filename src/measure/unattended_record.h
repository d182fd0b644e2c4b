#pragma once
// A recording without the desktop, for long unattended tests run from a terminal: find
// the boxes, balance them or give them back their kept balance, start the test file and
// take the passes by the timed-sampling rules. The operations are the desktop's own; a
// terminal panel prints what they show and answers their questions from the options.

#include <QTextStream>
#include <cstdint>

#include "measure/operator_panel.h"
#include "model/box_params.h"

namespace zt {

struct BoxSession;

struct RecordOptions {
    QString outFile;
    bool download = false;  // the kept balance instead of a new one
    int64_t passes = 1;
    int64_t intervalSeconds = 10;
    int64_t average = 1;
    QString note;
    bool overwrite = false;  // an existing file with samples may be replaced (after a backup)
};

enum class RecordEnd {
    Completed,        // every pass stored
    Stopped,          // StopRequest ended it; everything stored stays
    NoBoxes,          // no box answered the search
    Refused,          // the test file could not be started (kept, not writable, ...)
    NotBalanced,      // the balance download left boxes unbalanced
    TooManyReadings,  // the averaging does not fit the interval
    StoreFailed,      // a pass could not be stored; the run stopped
};

struct RecordResult {
    RecordEnd end = RecordEnd::NoBoxes;
    int passesStored = 0;
};

// Prints every message, wait-box line and finished pass to out. OK/Cancel questions (the
// one before a repeated balance) are answered OK, Yes/No questions (the overwrite
// question is the only one a recording meets) Yes only when overwrite is allowed.
class TerminalPanel : public OperatorPanel {
  public:
    TerminalPanel(QTextStream& out, bool overwrite) : out_(out), overwrite_(overwrite) {}

    MsgAnswer ShowMessage(const Message& message) override;
    void ShowWaitBox(const QString& firstLine, const QString& cancelCaption) override;
    void SetWaitLine(const QString& firstLine) override;
    void PassFinished(const PassReport& report) override;

  private:
    QTextStream& out_;
    bool overwrite_;
};

// The whole recording on an open link. kept is the box table as the configuration file
// holds it, whose balance results the download gives back to the boxes.
[[nodiscard]] RecordResult RunRecording(BoxSession& s, const RecordOptions& options,
                                        const BoxRecords& kept);

}  // namespace zt
