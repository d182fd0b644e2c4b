#pragma once
// A stored test made by the program's own writers, for the exports to read: chosen
// working boxes with balanced points and a strain factor of 1, the passes of the model's
// tests (reading pass * 1000 + box * 10 + point, pass n at 12:00 + n minutes on
// 9 December 2025), and the lines of what the exports write.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <array>
#include <initializer_list>
#include <ostream>

#include "../model/model_fixture.h"
#include "compute/date_format.h"
#include "compute/point_values.h"
#include "export/export_fields.h"
#include "export/export_file.h"
#include "model/app_context.h"
#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/test_file.h"

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& b, std::ostream* os) {
    *os << '"' << b.toStdString() << '"';
}

namespace zt::testing {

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

// Creates the test file and stores `passes` passes (a hook may change each pass before
// it is stored), then leaves the last pass in SampleBlocks as the sample on show.
template <typename Hook>
inline bool StoreTest(AppContext& ctx, const QString& path, int passes, Hook hook) {
    ctx.TestFileName = path;
    ctx.AppState = AppStateCode::Browsing;
    if (!ctx.WriteHeader(ctx).status) return false;
    for (int n = 1; n <= passes; ++n) {
        FillPass(ctx, n, QStringLiteral("pass %1").arg(n));
        hook(ctx, n);
        if (ctx.AppendPass(ctx, ctx.SampleBlocks).status != AppendStatus::Ok) return false;
    }
    ctx.CurrentSampleNo = passes;
    // A finished test: no writer holds it, and no lock file lies beside it.
    TestDocument::ReleaseWriterLock();
    return true;
}
inline bool StoreTest(AppContext& ctx, const QString& path, int passes) {
    return StoreTest(ctx, path, passes, [](AppContext&, int) {});
}

// Stores `count` passes in one write (AppendPass would flush each to the disk); the
// hook changes each pass after FillPass.
template <typename Hook>
inline bool StorePasses(AppContext& ctx, const QString& path, int count, Hook hook) {
    ctx.TestFileName = path;
    ctx.AppState = AppStateCode::Browsing;
    // A new file: the header writer keeps whatever an old one holds behind its header.
    QFile::remove(path);
    if (!ctx.WriteHeader(ctx).status) return false;
    QByteArray bytes;
    ByteWriter out(bytes);
    for (int n = 1; n <= count; ++n) {
        FillPass(ctx, n, QString());
        hook(ctx, n);
        for (int i = 0; i < ctx.WorkingBoxCount; ++i)
            WriteSampleBlock(out, ctx.SampleBlocks[static_cast<size_t>(WorkingBox(ctx, i))]);
    }
    QFile file(path);
    if (!file.open(QIODevice::Append) || file.write(bytes) != bytes.size()) return false;
    file.close();
    ctx.SampleCount = static_cast<int16_t>(count);
    ctx.CurrentSampleNo = count;
    const bool written = ctx.WriteHeader(ctx).status;
    TestDocument::ReleaseWriterLock();  // as StoreTest leaves it
    return written;
}

// Rosette group k of a box: its type and the 1-based points of its first three gauges.
inline void DefineRosette(BoxParams& box, int k, int type, std::array<int16_t, 3> points) {
    const auto kk = static_cast<size_t>(k);
    box.RosetteType[kk] = static_cast<int16_t>(type);
    box.RosettePoint1[kk] = points[0];
    box.RosettePoint2[kk] = points[1];
    box.RosettePoint3[kk] = points[2];
}

// A value line made the plain way, text by text from the general functions: what the
// text export's line maker must give byte for byte.
inline QByteArray ReferenceValueLine(const BoxParams& box, const SampleBlock& block,
                                     DisplayModeCode mode, const QString& dotString) {
    QByteArray line;
    AppendColumn(line, FormatOleDate(block.SampleTime, DatePattern::Colons), 30);
    AppendColumn(line, StoredNoteText(block.SampleNote), 20);
    for (int j = 0; j < kBoxPoints; ++j)
        AppendColumn(line, MakePointText(box, block, j, mode, dotString).ExportText(), 10);
    return line + "\r\n";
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
