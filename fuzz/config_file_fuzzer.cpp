// Any bytes as the configuration file: the reader must leave a usable box table whatever
// it finds, keep the resume values when it refuses the file before them, and a file it
// accepts must come back from a save exactly as it was read. All of it in memory, on the
// bytes LoadConfig reads and SaveConfig writes.

#include "fuzz_support.h"
#include "model/box_table.h"
#include "model/config_file.h"
#include "model/data_folder.h"

namespace zt {
namespace {

using fuzz::SameBits;
using fuzz::SameTables;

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
    const QByteArray saved = ConfigFileBytes(first);
    AppContext second;
    Preset(second);
    ZT_FUZZ_CHECK(ParseConfig(second, saved) == ConfigStatus::Loaded);
    ZT_FUZZ_CHECK(SameTables(second.BoxTable, first.BoxTable));
    ZT_FUZZ_CHECK(second.ComPortNo == first.ComPortNo && second.GridMode == first.GridMode);
    ZT_FUZZ_CHECK(second.BoxMask == first.BoxMask && (second.BoxMask & ~kBoxMaskBits) == 0);
    ZT_FUZZ_CHECK(SameBits(second.BalanceTime, first.BalanceTime));
    // A name is stored whole or not at all, never as bytes that name another file.
    const QString& name = first.TestFileName;
    const bool storable = CheckStorablePath(name) == StorablePath::Ok;
    ZT_FUZZ_CHECK(second.TestFileName == (storable ? name : QString()));
    // Whatever a name lost on its first way through, it loses nothing more.
    ZT_FUZZ_CHECK(ConfigFileBytes(second) == saved);
}

}  // namespace
}  // namespace zt

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace zt;
    const QByteArray input = fuzz::InputBytes(data, size);

    AppContext ctx;
    Preset(ctx);
    ConfigFileFacts facts;
    const ConfigStatus status = ParseConfig(ctx, input, &facts);
    // The program goes on with this table whatever the file held.
    BoxRecords table = ctx.BoxTable;
    ZT_FUZZ_CHECK(CheckParams(table));
    ZT_FUZZ_CHECK((ctx.BoxMask & ~kBoxMaskBits) == 0 || KeptResumeValues(ctx));

    const QString defaultName = InDataFolder(ctx.DataFolder, QStringLiteral("Temp.tst"));
    switch (status) {
        case ConfigStatus::Missing:
            ZT_FUZZ_CHECK(size == 0);
            [[fallthrough]];
        case ConfigStatus::WrongMarker:
        case ConfigStatus::Truncated:
            ZT_FUZZ_CHECK(KeptResumeValues(ctx) && !facts.fieldsRead);
            ZT_FUZZ_CHECK(ctx.TestFileName == defaultName);
            break;
        case ConfigStatus::NotReadable:
            ZT_FUZZ_CHECK(!"bytes in memory are always readable");
            break;
        case ConfigStatus::NoEndText:
        case ConfigStatus::BadParams:
            ZT_FUZZ_CHECK(ctx.TestFileName == defaultName);
            break;
        case ConfigStatus::Loaded:
            ZT_FUZZ_CHECK(size >= static_cast<size_t>(kConfigNameOffset) && facts.fieldsRead);
            ZT_FUZZ_CHECK(ctx.BoxMask == (facts.storedMask & kBoxMaskBits));
            CheckRoundTrip(ctx);
            break;
    }
    return 0;
}
