// Timing of the curve window on the largest test it can be given: 16 boxes x 32767
// samples. Prints RebuildCurves (the whole file read back into the four curves) and a
// full redraw of four curves of 32767 points (axes, grid, labels, curves), each as the
// best and the mean of several runs.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>

#include "model/box_table.h"
#include "model/byte_io.h"
#include "model/settings_store.h"
#include "model/test_file.h"
#include "sim/recording_panel.h"
#include "ui/curves/curve_buffer.h"
#include "ui/curves/curve_drawing.h"
#include "ui/curves/curves_entry.h"
#include "ui/curves/pic_draw.h"

namespace zt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 5;

// Readings that swing fast and wide, so that every pixel column holds a spread of values:
// the hardest input for the thinning of dense curves.
float Reading(int n, int box, int point) {
    return static_cast<float>(3000 * std::sin(n * 0.37 + box) + 40 * point + (n * 7919 % 113));
}

// Header through the model, records in large writes (32767 flushed appends take minutes).
bool WriteBigFile(AppContext& ctx, const QString& path) {
    SetDefaultParams(ctx.BoxTable);
    ctx.BoxMask = 0;
    for (int b = 0; b < kBoxCount; ++b) {
        ctx.BoxTable[static_cast<size_t>(b)].Status = 1;
        ctx.BoxTable[static_cast<size_t>(b)].Unbalanced.fill(0);
        ctx.BoxMask |= 1u << b;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    ctx.SampleCount = kMaxSampleCount;
    ctx.TestFileName = path;
    if (!ctx.WriteHeader(ctx).status) return false;
    QFile file(path);
    if (!file.open(QIODevice::Append)) return false;
    QByteArray chunk;
    SampleBlock block;
    for (int n = 1; n <= kMaxSampleCount; ++n) {
        ByteWriter out(chunk);
        for (int b = 0; b < kBoxCount; ++b) {
            block.SampleBox = static_cast<int16_t>(b);
            for (int j = 0; j < kBoxPoints; ++j)
                block.Readings[static_cast<size_t>(j)] = Reading(n, b, j);
            WriteSampleBlock(out, block);
        }
        if (chunk.size() >= (4 << 20) || n == kMaxSampleCount) {
            if (file.write(chunk) != chunk.size()) return false;
            chunk.clear();
        }
    }
    return true;
}

void Time(const char* what, const std::function<void()>& run) {
    double best = 1e9;
    double total = 0;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = Clock::now();
        run();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        best = std::min(best, ms);
        total += ms;
    }
    std::printf("%-52s best %8.1f ms   mean %8.1f ms\n", what, best, total / kRuns);
}

int Run() {
    QTemporaryDir dir;
    if (!dir.isValid()) return 1;
    AppContext ctx;
    ctx.TestFileName = dir.filePath(QStringLiteral("big.TST"));
    if (!WriteBigFile(ctx, ctx.TestFileName)) return 1;

    SettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    RecordingPanel panel;
    FrmGraph graph(ctx, settings, panel);
    graph.Open();
    // Four curves on four different boxes, so every record is read for real.
    const char* lists[] = {"CmbCh1_0", "CmbCh1_1", "CmbCh1_2", "CmbCh1_3"};
    const char* items[] = {"1-1", "5-3", "9-7", "16-10"};
    for (int c = 0; c < kCurveCount; ++c) {
        auto* list = graph.findChild<QComboBox*>(QString::fromLatin1(lists[c]));
        if (list == nullptr) return 1;
        list->setCurrentIndex(list->findText(QString::fromLatin1(items[c])));
    }
    Time("RebuildCurves, 16 boxes x 32767 samples", [&] { graph.RebuildCurves(); });
    if (graph.Buffer()->Y(3)[kMaxSampleCount - 1] != Reading(kMaxSampleCount, 15, 9)) return 1;

    PicDraw pic;
    const CurveFlags all{true, true, true, true};
    const AxisChoice axes = ChooseAxes(*graph.Buffer(), all, CurveTypeCode::XT, kMaxSampleCount);
    Time("full redraw, 4 x 32767 points, grid on", [&] {
        (void)DrawAxisCoordinate(pic, {axes.xMax, axes.yMax, 0, 0, axes.layout, true});
        DrawingCurve(pic, *graph.Buffer(), all, kMaxSampleCount);
    });
    for (int c = 0; c < kCurveCount; ++c) {
        auto* tick = graph.findChild<QCheckBox*>(QStringLiteral("ChkCurve_%1").arg(c));
        if (tick == nullptr) return 1;
        tick->setChecked(true);
    }
    Time("draw button (rebuild, scale, redraw), 4 curves", [&] { graph.Draw(); });
    return 0;
}

}  // namespace
}  // namespace zt

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return zt::Run();
}
