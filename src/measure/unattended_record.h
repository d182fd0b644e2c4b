#pragma once
// A recording without the desktop, for long unattended tests run from a terminal: find
// the boxes, balance them or give them back their kept balance, start the test file and
// take the passes by the timed-sampling rules. The operations are the desktop's own; the
// panel of the session shows what they show and answers their questions (the tool's
// terminal panel lives in cli/).

#include <QString>
#include <cstdint>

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

// The whole recording on an open link. kept is the box table as the configuration file
// holds it, whose balance results the download gives back to the boxes.
[[nodiscard]] RecordResult RunRecording(BoxSession& s, const RecordOptions& options,
                                        const BoxRecords& kept);

}  // namespace zt
