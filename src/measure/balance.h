#pragma once
// Balancing: the working boxes (all, or the one selected in the data grid) measure their
// zero readings, which become the balance values every later reading is taken against,
// and the chosen test file starts afresh with the new balance in its header.

#include <QList>
#include <QStringList>
#include <optional>

#include "measure_common.h"

namespace zt {

struct BoxSession;

// The options of FrmBalance.
struct BalanceOptions {
    bool onlySelected = false;  // Check1 "仅平衡选中号机"
    bool showResult = false;    // Check2 "显示平衡结果"
};

enum class BalanceOutcome {
    Balanced,       // the balance ran (boxes that failed have been reported)
    Busy,           // another operation runs: nothing happened
    Declined,       // the operator cancelled the question before a repeated balance
    FileKept,       // the operator kept the test file with its samples
    FileNotFreed,   // the test file could not be backed up or removed; it is untouched
    NoBoxSelected,  // a single-box balance without a selected box; nothing was touched
};

struct BalanceResult {
    BalanceOutcome outcome = BalanceOutcome::Busy;
    BoxErrors BoxCommError{};
    bool headerWritten = false;  // the new test header is on disk
    BalanceShown shown;          // what the window shows of a balance that ran
};

// The balance with the options of FrmBalance.
[[nodiscard]] BalanceResult Balance(BoxSession& s, const BalanceOptions& options);

// The balance command after FrmBalance: the balance when the dialog was confirmed (a
// value), then the company text in the status bar whatever happened.
BalanceResult BalanceCommand(BoxSession& s, const std::optional<BalanceOptions>& confirmed);

// The balance state per point of each working box in list order: "" outside the box's
// points, "未平衡" for a point without a valid balance result, "平衡" otherwise.
[[nodiscard]] QList<QStringList> BalanceStateRows(const AppContext& ctx);

}  // namespace zt
