#include "config_file.h"

#include <QFile>
#include <QSaveFile>

#include "box_table.h"
#include "byte_io.h"
#include "data_folder.h"
#include "file_io.h"
#include "file_marks.h"

namespace zt {
namespace {

constexpr char kEndText[] = "END";
constexpr int16_t kWrittenSpeed = 1200;

// The name bytes cut so that no half of a two-byte character is left at the end.
QByteArray WholeCharacters(const QByteArray& gbk) {
    qsizetype keep = 0;
    while (keep < gbk.size()) {
        const qsizetype len = static_cast<unsigned char>(gbk[keep]) >= 0x81 ? 2 : 1;
        if (keep + len > gbk.size()) break;
        keep += len;
    }
    return gbk.left(keep);
}

struct ConfigImage {
    double BalanceTime = 0;
    uint32_t BoxMask = 0;
    bool EndTextFound = false;
    int16_t ComPortNo = 0;
    int16_t GridMode = 0;
    QString TestFileName;
};

void ParseAfterMarker(ByteReader& in, ConfigImage& img, BoxRecords& table) {
    img.BalanceTime = in.F64();
    img.BoxMask = in.U32();
    for (BoxParams& box : table)
        (void)ReadBoxRecord(in, box);
    char end[3];
    in.Bytes(end, 3);
    img.EndTextFound = QByteArray(end, 3) == kEndText;
    img.ComPortNo = in.I16();
    (void)in.I16();  // the line speed is fixed; the stored word is not used
    img.GridMode = in.I16();
    const int16_t length = in.I16();
    QByteArray name(static_cast<qsizetype>(std::min<size_t>(in.remaining(), kConfigNameMaxBytes)),
                    '\0');
    in.Bytes(name.data(), static_cast<size_t>(name.size()));
    img.TestFileName = length > 0 ? DecodeGbk(WholeCharacters(name)).left(length) : QString();
}

void ApplyDefaults(AppContext& ctx) {
    SetDefaultParams(ctx.BoxTable);
    ctx.TestFileName = InDataFolder(ctx.DataFolder, QString::fromLatin1(kDefaultTestFileName));
}

}  // namespace

QString ConfigFilePath(const AppContext& ctx) {
    return InDataFolder(ctx.DataFolder, QString::fromLatin1(kConfigFileName));
}

ConfigStatus LoadConfig(AppContext& ctx, const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0) {
        ApplyDefaults(ctx);
        return ConfigStatus::Missing;
    }
    const QByteArray bytes = file.read(kConfigNameOffset + kConfigNameMaxBytes);
    const qsizetype markerEnd = kFileMagicSize + kFileMarkerSize;
    if (bytes.size() < markerEnd || bytes.mid(kFileMagicSize, kFileMarkerSize) != kFileMarker) {
        ApplyDefaults(ctx);
        return ConfigStatus::WrongMarker;
    }
    // A file cut short would hand over a port number and grid mode that were never
    // written; take nothing from it.
    if (bytes.size() < kConfigNameOffset) {
        ApplyDefaults(ctx);
        return ConfigStatus::Truncated;
    }
    ByteReader in(bytes);
    in.Skip(static_cast<size_t>(markerEnd));
    ConfigImage img;
    ParseAfterMarker(in, img, ctx.BoxTable);
    ctx.BalanceTime = img.BalanceTime;
    ctx.BoxMask = img.BoxMask;
    ctx.ComPortNo = img.ComPortNo;
    ctx.GridMode = img.GridMode;
    // CheckParams runs even without the end text: its rosette repairs stay either way.
    const bool paramsOk = CheckParams(ctx.BoxTable);
    if (!img.EndTextFound || !paramsOk) {
        ApplyDefaults(ctx);
        return img.EndTextFound ? ConfigStatus::BadParams : ConfigStatus::NoEndText;
    }
    ctx.TestFileName = img.TestFileName;
    return ConfigStatus::Loaded;
}

ConfigStatus LoadConfig(AppContext& ctx) {
    return LoadConfig(ctx, ConfigFilePath(ctx));
}

bool SaveConfig(const AppContext& ctx, const QString& path) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(kConfigNameOffset) + 256);
    ByteWriter out(bytes);
    out.Bytes(kFileMagic, kFileMagicSize);
    out.Bytes(kFileMarker, kFileMarkerSize);
    out.F64(ctx.BalanceTime);
    out.U32(ctx.BoxMask);
    for (const BoxParams& box : ctx.BoxTable)
        WriteBoxRecord(out, box);
    out.Bytes(kEndText, 3);
    out.I16(ctx.ComPortNo);
    out.I16(kWrittenSpeed);
    out.I16(ctx.GridMode);
    out.I16(static_cast<int16_t>(ctx.TestFileName.size()));
    const QByteArray name = EncodeGbk(ctx.TestFileName);
    out.Bytes(name.constData(), name.size());

    QSaveFile file(path);
    return file.open(kWriteFlags) && file.write(bytes) == bytes.size() && file.commit();
}

bool SaveConfig(const AppContext& ctx) {
    return EnsureFolder(ctx.DataFolder) && SaveConfig(ctx, ConfigFilePath(ctx));
}

}  // namespace zt
