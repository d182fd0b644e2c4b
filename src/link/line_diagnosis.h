#pragma once
// How well the line carries each box's replies, so that a bad cable or a box that answers
// late shows before it costs data: per box the exchanges, the retries, the rejected and
// the incomplete replies and the mean reply time. Worked out from journal lines only, so
// the desktop's 线路诊断 (from a test's journal) and zt4610-tool scan --diagnose (from a
// journal of its own status queries) count alike.

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

namespace zt {

struct BoxDiagnosis {
    int exchanges = 0;   // replies awaited
    int retries = 0;     // asked again after an incomplete reply or a bad state
    int rejected = 0;    // replies their parser refused
    int incomplete = 0;  // replies that did not come whole in time
    int64_t wholeReplyMs = 0;
    int wholeReplies = 0;

    // Over the replies that came whole; 0 without one.
    [[nodiscard]] double MeanReplyMs() const;
};

struct LineDiagnosis {
    std::array<BoxDiagnosis, 16> boxes{};  // by box number 0..15
    int passes = 0;                        // how many passes the figures cover

    // Counts one journal line (reply, retry, reject; a measure line starts a pass).
    void Add(const QString& line);
    // One text row per box that was asked anything: number, the counts, the mean time.
    [[nodiscard]] QStringList Rows() const;
};

// The figures of the last passes passes of a journal's lines (all of them for 0 or
// fewer): the lines from the measure line that began the earliest of them on.
[[nodiscard]] LineDiagnosis DiagnoseJournal(const QStringList& lines, int passes);

// The column heads of Rows().
[[nodiscard]] QStringList DiagnosisColumns();

}  // namespace zt
