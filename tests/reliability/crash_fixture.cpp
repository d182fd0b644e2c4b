/*
 * Prepares a folder of start files, runs a script of words on a copy of it in a child process, and
 * reads back the state of the files. States runs the script undisturbed, one word per child, to
 * learn the state after each word. IndexOf then places the files found after a faulty run among
 * these. Run works on the folder as it is, so a caller that wants the start files again calls
 * Reset first.
 */
#include "crash_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdlib>

#include "crash_script.h"
#include "model/config_file.h"
#include "model/test_file.h"

namespace zt::reliability {
namespace {

// A file that cannot be opened gives the same empty array as an empty one.
QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool CopyFolder(const QString& from, const QString& to) {
    // The target is removed first, so files left over from an earlier run do not survive into the
    // next.
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to)) return false;
    for (const QString& name : QDir(from).entryList(QDir::Files))
        if (!QFile::copy(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name))
            return false;
    return true;
}

}  // namespace

std::optional<FileState> ReadState(const QString& folder, QString& why) {
    AppContext ctx;
    ctx.DataFolder = folder;
    const QString testPath = TestFilePath(folder);
    if (ReadTestHeader(ctx, testPath) != TestFileStatus::Ok) {
        why = QStringLiteral("the test file does not open");
        return std::nullopt;
    }
    // A context of its own, so that loading the configuration cannot change the counts that ctx
    // took from the test header.
    AppContext config;
    config.DataFolder = folder;
    if (LoadConfig(config, ConfigPath(folder)) != ConfigStatus::Loaded) {
        why = QStringLiteral("the configuration file does not load");
        return std::nullopt;
    }
    FileState s;
    // Sample numbers start at 1, so the offset of sample SampleCount + 1 is the end of the last
    // counted one. Bytes behind it are not part of the state.
    s.test = Bytes(testPath).left(SampleRecordOffset(ctx.WorkingBoxCount, ctx.SampleCount + 1));
    s.config = Bytes(ConfigPath(folder));
    return s;
}

ScriptRun::ScriptRun(QStringList words) : words_(std::move(words)) {
    const QString start = dir_.filePath(QStringLiteral("start"));
    ready_ = dir_.isValid() && QDir().mkpath(start) && WriteStartFiles(start) && Reset();
}

bool ScriptRun::Reset() const {
    return CopyFolder(dir_.filePath(QStringLiteral("start")), Folder());
}

ChildEnd ScriptRun::Run(int from, int to, const QStringList& env) const {
    QStringList args{Folder(), QString::number(from), QString::number(to)};
    args << words_;
    return RunChild(QStringLiteral(ZT_CRASH_CHILD), args, env);
}

ChildEnd ScriptRun::RunWithFault(const char* mode, int at) const {
    return Run(0, Size(), FaultEnvironment(mode, at));
}

int ScriptRun::CountFaultPoints() const {
    if (!Reset()) return 0;
    const ChildEnd end = Run(0, Size(), FaultEnvironment("count", 0));
    const qsizetype at = end.output.indexOf(QLatin1String("fault points: "));
    // The 14 below is the length of "fault points: ", so "fault points: 37" yields 37.
    if (!end.exited || end.code != 0 || at < 0) return 0;
    return end.output.mid(at + 14).section(QLatin1Char('\n'), 0, 0).toInt();
}

const std::vector<FileState>& ScriptRun::States() {
    if (!states_.empty() || !Reset()) return states_;
    QString why;
    for (int i = 0; i <= Size(); ++i) {
        if (i > 0) {
            const ChildEnd end = Run(i - 1, i);
            if (!end.exited || end.code != 0) break;
        }
        const std::optional<FileState> s = ReadState(Folder(), why);
        if (!s) break;
        states_.push_back(*s);
    }
    // All or nothing: three words need four states, the start included. A shorter list is dropped,
    // and the next call tries again.
    if (states_.size() != static_cast<size_t>(Size() + 1)) states_.clear();
    return states_;
}

int ScriptRun::IndexOf(const FileState& state, int from) {
    const std::vector<FileState>& all = States();
    // Two words can lead back to the same state. With states A, B, A and from = 1, A is found at
    // 2, not 0; earlier ones are tried only after that.
    for (int i = std::max(from, 0); i < static_cast<int>(all.size()); ++i)
        if (all[static_cast<size_t>(i)] == state) return i;
    for (int i = 0; i < static_cast<int>(all.size()); ++i)
        if (all[static_cast<size_t>(i)] == state) return i;
    return -1;
}

QStringList ScriptRun::StrayFiles() const {
    QStringList names = QDir(Folder()).entryList(QDir::Files);
    names.removeAll(QLatin1String(kTestFileName));
    names.removeAll(QFileInfo(ConfigPath(Folder())).fileName());
    return names;
}

QStringList FaultEnvironment(const char* mode, int at) {
    // The interposer goes first; ASan, in a sanitizer build, would refuse to come second.
    QString asan = QString::fromLocal8Bit(std::getenv("ASAN_OPTIONS"));
    // Options already set are kept and joined to ours with a colon.
    if (!asan.isEmpty()) asan += QLatin1Char(':');
    return {QStringLiteral("LD_PRELOAD=" ZT_FAULT_INTERPOSER),
            QStringLiteral("ZT_FAULT_MODE=") + QLatin1String(mode),
            QStringLiteral("ZT_FAULT_AT=%1").arg(at),
            QStringLiteral("ASAN_OPTIONS=") + asan + QStringLiteral("verify_asan_link_order=0")};
}

int WordsDone(const ChildEnd& end, bool* failed) {
    const QStringList lines = end.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    int done = 0;
    // Counting stops at the first line that is not "ok": "ok, ok, failed" gives 2 with *failed
    // set, while a child killed after one word gives 1 without it.
    while (done < lines.size() && lines[done] == QLatin1String("ok"))
        ++done;
    if (failed) *failed = done < lines.size() && lines[done] == QLatin1String("failed");
    return done;
}

}  // namespace zt::reliability
