#pragma once
// Sending the balance results the program keeps (Unbalanced and BalanceValue of each
// working box) back into the boxes, then checking that every box reports balanced.

namespace zt {

struct BoxSession;

enum class DownloadOutcome {
    Busy,            // another operation runs: nothing happened
    NoBoxes,         // no working box: nothing sent, nothing shown
    Balanced,        // every working box reports balanced: a test can be recorded (AppState 2)
    NotAllBalanced,  // the check found boxes that did not take it; each has been reported
};

struct DownloadResult {
    DownloadOutcome outcome = DownloadOutcome::Busy;
    int checkCode = 0;  // what CheckBoxStates returned
};

DownloadResult BalanceDownload(BoxSession& s);

}  // namespace zt
