/*
 * Runs one word of a crash script against the files in a folder, and writes the files such a
 * script starts from. Each operation builds a fresh AppContext, fills it from disk where it needs
 * the stored state, makes changes derived from the word's index, and writes through the model.
 * Nothing is kept in memory between words, so a child can begin at any word whose preceding state
 * is on disk.
 */
#include "crash_script.h"

#include "model/config_file.h"
#include "model/internal/test_file_write.h"
#include "model/test_file.h"
#include "tests/model/model_fixture.h"

namespace zt::reliability {
namespace {

constexpr int kStartPasses = 3;

// The test as the program holds it after opening the file.
bool OpenTest(AppContext& ctx, const QString& folder) {
    ctx.DataFolder = folder;
    if (ReadTestHeader(ctx, TestFilePath(folder)) != TestFileStatus::Ok) return false;
    // Needs the header just read; RewriteHeader takes its box from this list.
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    return true;
}

bool Append(const QString& folder, int index) {
    AppContext ctx;
    if (!OpenTest(ctx, folder)) return false;
    // Word 0 passes 100 and word 6 passes 106, clear of the 1 to 3 used for the start passes.
    testing::FillPass(ctx, 100 + index, QStringLiteral("第%1次加载").arg(index));
    return AppendSample(ctx, TestFilePath(folder)) == AppendStatus::Ok;
}

bool Delete(const QString& folder, int k) {
    AppContext ctx;
    ctx.DataFolder = folder;
    return DeleteSample(ctx, TestFilePath(folder), k);
}

bool RewriteHeader(const QString& folder, int index) {
    AppContext ctx;
    if (!OpenTest(ctx, folder)) return false;
    // Working box numbers count from 1 and the table from 0, so box 1 is entry 0.
    BoxParams& box = ctx.BoxTable[static_cast<size_t>(ctx.WorkingBoxes[0] - 1)];
    box.GaugeFactor[0] = static_cast<float>(2000 + index);
    box.Descrip[1].setText(QStringLiteral("改%1").arg(index));
    return CreateTestHeader(ctx, TestFilePath(folder));
}

bool SaveChangedConfig(const QString& folder, int index) {
    AppContext ctx;
    ctx.DataFolder = folder;
    if (LoadConfig(ctx, ConfigPath(folder)) != ConfigStatus::Loaded) return false;
    // Word 3 saves port 5, grid mode 1 and balance time 46003, so saves at different places in a
    // script differ.
    ctx.ComPortNo = static_cast<int16_t>(2 + index);
    ctx.GridMode = static_cast<int16_t>(index % 2);
    ctx.BalanceTime = 46000 + index;
    ctx.TestFileName = QStringLiteral("/home/试验员/梁%1.TST").arg(index);
    // The remainder keeps long scripts inside the box table.
    ctx.BoxTable[static_cast<size_t>(index % kBoxCount)].Unit[0].setText(QStringLiteral("mm"));
    return SaveConfig(ctx, ConfigPath(folder));
}

}  // namespace

QString TestFilePath(const QString& folder) {
    return folder + QLatin1Char('/') + QLatin1String(kTestFileName);
}

QString ConfigPath(const QString& folder) {
    AppContext ctx;
    ctx.DataFolder = folder;
    return ConfigFilePath(ctx);
}

bool WriteStartFiles(const QString& folder) {
    AppContext ctx;
    ctx.DataFolder = folder;
    testing::SetUpTest(ctx, {1, 4, 9});
    const QString path = TestFilePath(folder);
    if (!CreateTestHeader(ctx, path)) return false;
    for (int k = 1; k <= kStartPasses; ++k) {
        testing::FillPass(ctx, k, QStringLiteral("起始%1").arg(k));
        if (AppendSample(ctx, path) != AppendStatus::Ok) return false;
    }
    ctx.TestFileName = path;
    return SaveConfig(ctx, ConfigPath(folder));
}

bool RunOperation(const QString& folder, const QString& word, int index) {
    if (word == QLatin1String("a")) return Append(folder, index);
    if (word == QLatin1String("h")) return RewriteHeader(folder, index);
    if (word == QLatin1String("c")) return SaveChangedConfig(folder, index);
    // "d2" deletes sample 2; a bare "d" or "dx" fails the conversion and returns false before any
    // file is touched.
    if (word.startsWith(QLatin1Char('d'))) {
        bool ok = false;
        const int k = word.mid(1).toInt(&ok);
        return ok && Delete(folder, k);
    }
    return false;
}

}  // namespace zt::reliability
