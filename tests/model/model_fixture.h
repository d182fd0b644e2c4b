#pragma once
// Small builders shared by the file tests: a test with chosen working boxes, passes with
// readings that tell every box, point and pass apart, and raw file bytes.

#include <sys/resource.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <csignal>
#include <initializer_list>

#include "model/app_context.h"
#include "model/box_table.h"

namespace zt::testing {

// Boxes (0-based) found by a search: defaults, Status 1, mask, working list, and a few
// per-box parameter values so that records differ.
inline void SetUpTest(AppContext& ctx, std::initializer_list<int> boxes) {
    SetDefaultParams(ctx.BoxTable);
    ctx.BoxMask = 0;
    for (BoxParams& b : ctx.BoxTable)
        b.Status = -1;
    for (const int jh : boxes) {
        BoxParams& b = ctx.BoxTable[static_cast<size_t>(jh)];
        b.Status = 1;
        b.BoxNo = static_cast<int16_t>(jh);
        b.BoxScale = 1.0f + static_cast<float>(jh) / 8;
        b.BalanceValue[3] = static_cast<int16_t>(-100 * jh - 7);
        b.Reserved3[0] = static_cast<char>('A' + jh);
        ctx.BoxMask |= 1u << jh;
    }
    ctx.WorkingBoxCount = BuildWorkingList(ctx);
    ctx.BalanceTime = 46000.25;
    ctx.SampleCount = 0;
}

// Fills the blocks of the working boxes for pass n.
inline void FillPass(AppContext& ctx, int n, const QString& note) {
    for (int i = 0; i < ctx.WorkingBoxCount; ++i) {
        const int jh = ctx.WorkingBoxes[static_cast<size_t>(i)] - 1;
        SampleBlock& s = ctx.SampleBlocks[static_cast<size_t>(jh)];
        s.SampleBox = static_cast<int16_t>(jh);
        s.SampleTime = 46000.5 + n / 1440.0;
        s.SampleNote.setText(note);
        for (int j = 0; j < kPointSlots; ++j)
            s.Readings[static_cast<size_t>(j)] = static_cast<float>(n * 1000 + jh * 10 + j);
    }
}

inline QByteArray FileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Little-endian patches of raw file bytes.
inline void PutI16(QByteArray& b, qsizetype at, int16_t v) {
    b[at] = static_cast<char>(v & 0xFF);
    b[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
inline void PutU32(QByteArray& b, qsizetype at, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Makes every write beyond `bytes` of any file fail (EFBIG) while it lives: the way to
// have a full disk in a test, also as root.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = nullptr;
};

#ifdef ZT_TOOL_PATH
// What a run of zt4610-tool printed and how it ended (-1 when it crashed or hung).
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

inline ToolRun RunTool(const QStringList& args, const QString& workingDirectory = {}) {
    QProcess p;
    if (!workingDirectory.isEmpty()) p.setWorkingDirectory(workingDirectory);
    p.start(QStringLiteral(ZT_TOOL_PATH), args);
    p.waitForFinished(60000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
#endif

}  // namespace zt::testing
