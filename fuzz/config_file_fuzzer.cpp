// Any bytes as the configuration file: the reader must leave a usable box table whatever
// it finds, keep the resume values when it refuses the file before them, and a file it
// accepts must come back from a save exactly as it was read.

#include "fuzz_support.h"
#include "model/box_table.h"
#include "model/config_file.h"
#include "model/data_folder.h"
#include "model/gbk_text.h"

namespace zt {
namespace {

using fuzz::SameBits;
using fuzz::TableBytes;

constexpr int16_t kPortBefore = -77;
constexpr int16_t kGridBefore = -5;
constexpr uint32_t kMaskBefore = 0xDEADBEEF;
constexpr double kTimeBefore = -1.5;

void Preset(AppContext& ctx) {
    ctx.DataFolder = fuzz::ScratchFolder();
    ctx.ComPortNo = kPortBefore;
    ctx.GridMode = kGridBefore;
    ctx.BoxMask = kMaskBefore;
    ctx.BalanceTime = kTimeBefore;
    ctx.TestFileName = QStringLiteral("before");
}

bool KeptResumeValues(const AppContext& ctx) {
    return ctx.ComPortNo == kPortBefore && ctx.GridMode == kGridBefore &&
           ctx.BoxMask == kMaskBefore && SameBits(ctx.BalanceTime, kTimeBefore);
}

// What a save of an accepted file gives back on the next start.
void CheckRoundTrip(const AppContext& first) {
    const QString out = fuzz::ScratchPath("saved.ztc");
    ZT_FUZZ_CHECK(SaveConfig(first, out));
    AppContext second;
    Preset(second);
    ZT_FUZZ_CHECK(LoadConfig(second, out) == ConfigStatus::Loaded);
    ZT_FUZZ_CHECK(TableBytes(second.BoxTable) == TableBytes(first.BoxTable));
    ZT_FUZZ_CHECK(second.ComPortNo == first.ComPortNo && second.GridMode == first.GridMode);
    ZT_FUZZ_CHECK(second.BoxMask == first.BoxMask);
    ZT_FUZZ_CHECK(SameBits(second.BalanceTime, first.BalanceTime));
    const QString& name = first.TestFileName;
    const QByteArray gbk = EncodeGbk(name);
    if (gbk.size() <= kConfigNameMaxBytes && DecodeGbk(gbk) == name)
        ZT_FUZZ_CHECK(second.TestFileName == name);
    // Whatever a name lost on its first way through, it loses nothing more.
    ZT_FUZZ_CHECK(SaveConfig(second, out));
    AppContext third;
    Preset(third);
    ZT_FUZZ_CHECK(LoadConfig(third, out) == ConfigStatus::Loaded);
    ZT_FUZZ_CHECK(third.TestFileName == second.TestFileName);
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    const QByteArray input = fuzz::InputBytes(data, size);
    const QString path = fuzz::InputFile("input.ztc", input);

    AppContext ctx;
    Preset(ctx);
    const ConfigStatus status = LoadConfig(ctx, path);
    ZT_FUZZ_CHECK(fuzz::ReadWhole(path) == input);
    // The program goes on with this table whatever the file held.
    BoxRecords table = ctx.BoxTable;
    ZT_FUZZ_CHECK(CheckParams(table));

    const QString defaultName = InDataFolder(ctx.DataFolder, QStringLiteral("Temp.tst"));
    switch (status) {
        case ConfigStatus::Missing:
            ZT_FUZZ_CHECK(size == 0);
            [[fallthrough]];
        case ConfigStatus::WrongMarker:
        case ConfigStatus::Truncated:
            ZT_FUZZ_CHECK(KeptResumeValues(ctx));
            ZT_FUZZ_CHECK(ctx.TestFileName == defaultName);
            break;
        case ConfigStatus::NoEndText:
        case ConfigStatus::BadParams:
            ZT_FUZZ_CHECK(ctx.TestFileName == defaultName);
            break;
        case ConfigStatus::Loaded:
            ZT_FUZZ_CHECK(size >= static_cast<size_t>(kConfigNameOffset));
            CheckRoundTrip(ctx);
            break;
    }
    return 0;
}
