#pragma once
// A stored test made by the program's own writers, for the exports to read: chosen
// working boxes, passes whose readings tell every box, point and pass apart, and the
// bytes and lines of what the exports write.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>
#include <ostream>

#include "model/app_context.h"
#include "model/box_table.h"
#include "model/ole_date.h"
#include "model/test_file.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}

namespace zt::testing {

// 7 March 2005, 09:05:02 plus n minutes.
inline double PassTime(int n) {
    return ToOleDate(QDateTime(QDate(2005, 3, 7), QTime(9, 5, 2))) + n / 1440.0;
}

// Working boxes (0-based) with the default records, every point balanced, so that a
// reading converts to the same number of με (bridge mode 0, gauge factor 2.000).
inline void SetUpBoxes(AppContext& ctx, std::initializer_list<int> boxes) {
    SetDefaultParams(ctx.BoxTable);
    ctx.BoxMask = 0;
    for (BoxParams& b : ctx.BoxTable)
        b.Unbalanced.fill(0);
    for (const int jh : boxes) {
        ctx.BoxTable[static_cast<size_t>(jh)].Status = 1;
        ctx.BoxTable[static_cast<size_t>(jh)].BoxNo = static_cast<int16_t>(jh);
        ctx.BoxMask |= 1u << jh;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    ctx.SampleCount = 0;
}

// Pass n: reading n * 1000 + box * 10 + point on every point of every working box.
inline void FillPass(AppContext& ctx, int n, const QString& note) {
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int jh = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        SampleBlock& s = ctx.SampleBlocks[static_cast<size_t>(jh)];
        s.SampleBox = static_cast<int16_t>(jh);
        s.SampleTime = PassTime(n);
        s.SampleNote.setText(note);
        for (int j = 0; j < kPointSlots; ++j)
            s.Readings[static_cast<size_t>(j)] = static_cast<float>(n * 1000 + jh * 10 + j);
    }
}

// Creates the test file and stores `passes` passes (a hook may change each pass before
// it is stored), then leaves the last pass in SampleBlocks as the sample on show.
template <typename Hook>
inline bool StoreTest(AppContext& ctx, const QString& path, int passes, Hook hook) {
    ctx.TestFileName = path;
    ctx.AppState = AppStateCode::Browsing;
    if (!CreateTestHeader(ctx, path)) return false;
    for (int n = 1; n <= passes; ++n) {
        FillPass(ctx, n, QStringLiteral("pass %1").arg(n));
        hook(ctx, n);
        if (AppendSample(ctx, path) != AppendStatus::Ok) return false;
    }
    ctx.CurrentSampleNo = passes;
    return true;
}
inline bool StoreTest(AppContext& ctx, const QString& path, int passes) {
    return StoreTest(ctx, path, passes, [](AppContext&, int) {});
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The lines of an export, without their CR LF; a last line without one is kept as is,
// so a missing line end shows.
inline QList<QByteArray> Lines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines)
        if (l.endsWith('\r')) l.chop(1);
    return lines;
}

}  // namespace zt::testing
