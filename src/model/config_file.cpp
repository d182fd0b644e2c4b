/*
 * Turns the configuration file into the program's settings and back. LoadConfig opens and reads
 * the file; ParseConfig refuses it by marker and length before taking any value, then lets
 * ParseAfterMarker read the records straight into the box table and the rest into a ConfigImage. A
 * load that fails at any stage ends in ApplyDefaults. ConfigFileBytes writes the fields in the
 * order ParseAfterMarker reads them, so the two must change together, and SaveConfig puts those
 * bytes on disk.
 */
#include "config_file.h"

#include <QCoreApplication>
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
// Fills the line speed word, which ParseAfterMarker reads past.
constexpr int16_t kWrittenSpeed = 1200;

// Holds the values read beside the box table until ParseConfig hands them to the context; the file
// name is handed over only after the checks pass.
struct ConfigImage {
    double BalanceTime = 0;
    uint32_t BoxMask = 0;
    bool EndTextFound = false;
    int16_t ComPortNo = 0;
    int16_t GridMode = 0;
    int16_t NameLength = 0;
    QString TestFileName;
};

// The reader must stand just behind the marker. The order of reads is the file layout: from "END"
// at 50312, three bytes of text and four 16-bit words lead to the name at 50323.
void ParseAfterMarker(ByteReader& in, ConfigImage& img, BoxRecords& table) {
    img.BalanceTime = in.F64();
    img.BoxMask = in.U32();
    // The results can be dropped because ParseConfig has already refused a file too short to hold
    // all the records.
    for (BoxParams& box : table)
        (void)ReadBoxRecord(in, box);
    char end[3];
    in.Bytes(end, 3);
    img.EndTextFound = QByteArray(end, 3) == kEndText;
    img.ComPortNo = in.I16();
    (void)in.I16();  // the line speed is fixed; the stored word is not used
    img.GridMode = in.I16();
    const int16_t length = in.I16();
    // Sized to the bytes that are there, at most 100, so the read below cannot run short.
    QByteArray name(static_cast<qsizetype>(std::min<size_t>(in.remaining(), kConfigNameMaxBytes)),
                    '\0');
    in.Bytes(name.data(), static_cast<size_t>(name.size()));
    img.NameLength = length;
    const qsizetype whole = WholeGbkLength(name.constData(), name.size(), name.size());
    // The stored length counts bytes but cuts characters here. Two Chinese characters and ".tst"
    // are stored as 8 and decode to 6 characters, so nothing is lost. A length of 0 or less gives
    // an empty name.
    img.TestFileName = length > 0 ? DecodeGbk(name.left(whole)).left(length) : QString();
}

// Replaces only the table and the file name; time, mask, port and grid mode keep what the context
// holds.
void ApplyDefaults(AppContext& ctx) {
    SetDefaultParams(ctx.BoxTable);
    ctx.TestFileName = InDataFolder(ctx.DataFolder, QString::fromLatin1(kDefaultTestFileName));
}

}  // namespace

QString ConfigFilePath(const AppContext& ctx) {
    return InDataFolder(ctx.DataFolder, QString::fromLatin1(kConfigFileName));
}

ConfigStatus LoadConfig(AppContext& ctx, const QString& path, ConfigFileFacts* facts) {
    QFile file;
    FileFault fault;
    if (!OpenRegularFile(file, path, kReadFlags, &fault)) {
        ApplyDefaults(ctx);
        // A file that does not exist is no fault, so facts stays untouched.
        if (fault.kind == PathKind::Absent) return ConfigStatus::Missing;
        if (facts) facts->fault = fault;
        return ConfigStatus::NotReadable;
    }
    // At most 50423 bytes are read, however large the file is.
    const QByteArray bytes = file.read(kConfigNameOffset + kConfigNameMaxBytes);
    return ParseConfig(ctx, bytes, facts);
}

ConfigStatus ParseConfig(AppContext& ctx, const QByteArray& bytes, ConfigFileFacts* facts) {
    if (bytes.isEmpty()) {
        ApplyDefaults(ctx);
        return ConfigStatus::Missing;
    }
    const qsizetype markerEnd = kFileMagicSize + kFileMarkerSize;
    // Only the marker is compared; the magic bytes ahead of it are skipped.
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
    // The reader's span ends where the longest name would, so what remains after the fixed part is
    // the name alone.
    ByteReader in(bytes.constData(),
                  std::min<qsizetype>(bytes.size(), kConfigNameOffset + kConfigNameMaxBytes));
    in.Skip(static_cast<size_t>(markerEnd));
    ConfigImage img;
    ParseAfterMarker(in, img, ctx.BoxTable);
    // Filled before the checks below, so the caller gets the stored mask and length even when the
    // table is then refused.
    if (facts) {
        facts->fieldsRead = true;
        facts->storedMask = img.BoxMask;
        facts->nameLength = img.NameLength;
    }
    ctx.BalanceTime = img.BalanceTime;
    // Bits above box 16 name boxes that cannot exist; the check reports them.
    ctx.BoxMask = img.BoxMask & kBoxMaskBits;
    ctx.ComPortNo = img.ComPortNo;
    ctx.GridMode = img.GridMode;
    // CheckParams runs even without the end text: its rosette repairs stay either way.
    const bool paramsOk = CheckParams(ctx.BoxTable);
    // When both checks fail, the missing end text is the one reported.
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

QByteArray ConfigFileBytes(const AppContext& ctx) {
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(kConfigNameOffset) + kConfigNameMaxBytes);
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
    // The count is of bytes: a reader that takes "the first L characters" of the decoded
    // bytes then gets the whole name, and one that takes L bytes gets it too.
    const QByteArray name = CheckStorablePath(ctx.TestFileName) == StorablePath::Ok
                                ? EncodeGbk(ctx.TestFileName)
                                : QByteArray();
    // The cast cannot overflow: CheckStorablePath lets at most 100 bytes through. A refused name
    // is written with length 0 and loads as empty.
    out.I16(static_cast<int16_t>(name.size()));
    out.Bytes(name.constData(), name.size());
    return bytes;
}

bool SaveConfig(const AppContext& ctx, const QString& path, FileFault* fault) {
    // QSaveFile renames its copy over whatever has the name: never over a device or FIFO.
    const PathState target = ProbePath(path);
    if (!MayWriteTo(target)) {
        NoteFault(fault, path, FileAction::Write, target.error, target.kind);
        return false;
    }
    const QByteArray bytes = ConfigFileBytes(ctx);
    QSaveFile file(path);
    // Success needs all three steps in this order. Without a commit QSaveFile discards its
    // temporary file.
    if (file.open(kWriteFlags) && file.write(bytes) == bytes.size() && file.commit()) return true;
    NoteFaultText(fault, path, FileAction::Write, file.errorString());
    return false;
}

bool SaveConfig(const AppContext& ctx) {
    // The folder comes first, since QSaveFile does not create missing folders.
    return EnsureFolder(ctx.DataFolder) && SaveConfig(ctx, ConfigFilePath(ctx));
}

StorablePath CheckStorablePath(const QString& path) {
    if (!GbkCanHold(path)) return StorablePath::NotGbk;
    // The limit is in bytes: 50 two-byte characters just fit, 51 do not.
    if (EncodeGbk(path).size() > kConfigNameMaxBytes) return StorablePath::TooLong;
    return StorablePath::Ok;
}

QString StorablePathText(const QString& path, StorablePath check) {
    switch (check) {
        case StorablePath::Ok:
            return {};
        case StorablePath::NotGbk:
            return QCoreApplication::translate(
                       "zt::ConfigFile",
                       "文件路径 %1 含有GBK编码无法表示的字符，请换一个文件名或文件夹。")
                .arg(path);
        case StorablePath::TooLong:
            return QCoreApplication::translate(
                       "zt::ConfigFile", "文件路径 %1 超过%2字节，请换一个较短的文件名或文件夹。")
                .arg(path)
                .arg(kConfigNameMaxBytes);
    }
    // Reached only by a value outside the enum.
    return {};
}

}  // namespace zt
