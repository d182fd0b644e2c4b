/*
 * Clears the way for a new test by removing the old file, after a question and a backup where the
 * replace rule asks for them. ClearTestFile classifies the path, takes hold of the file, and
 * deletes it only once BackupTestFile has succeeded or the rule needs no question. The backup goes
 * under a numbered name in the backup folder, and OldestBefore picks the copy to give up when no
 * name is free. Each step that fails returns at once, before the deletion.
 */
#include "test_file_backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <optional>

#include "link/clock.h"
#include "measure/box_session.h"
#include "measure_common.h"
#include "model/data_folder.h"
#include "model/file_io.h"
#include "model/own_test_file.h"
#include "model/test_document.h"
#include "test_file_writer.h"

namespace zt {
namespace {

// The candidate to replace when every name is taken.
int OldestBefore(const QString& folder, const QString& stem, const QDateTime& dayStart) {
    int best = 0;
    std::optional<QDateTime> bestTime;
    for (int k = 0; k < kBackupNames; ++k) {
        const QDateTime t = QFileInfo(BackupCandidate(folder, stem, k)).lastModified();
        // Copies from the current day are passed over: with now at 10:00, one written yesterday at
        // 23:59 may be replaced, one written today at 00:00 may not. If none qualifies, best is
        // still 0.
        if (!t.isValid() || t >= dayStart) continue;
        if (!bestTime || t < *bestTime) {
            best = k;
            bestTime = t;
        }
    }
    return best;
}

// The original is deleted right after the backup: the copy must be on the disk first, or
// a power cut between the two could leave neither.
bool CopyToDisk(const QString& from, const QString& to) {
    if (!QFile::copy(from, to)) return false;
    QFile copy(to);
    // The finished copy is opened again because the sync works on an open file; if either step
    // fails, the backup counts as failed and the original stays.
    return copy.open(QIODevice::ReadWrite) && SyncToDisk(copy);
}

QString FailureText(const char* what, const QString& path) {
    return MeasureTr(what) + QChar('\r') + QDir::toNativeSeparators(path) + QChar('\r') +
           MeasureTr("原文件保持不变,操作已取消!");
}

}  // namespace

QString BackupStem(const QString& path) {
    const qsizetype cut = std::max(path.lastIndexOf('/'), path.lastIndexOf('\\'));
    const QString name = path.mid(cut + 1);
    const qsizetype dot = name.lastIndexOf('.');
    // Only the last extension goes: "run.01.dat" gives "run.01". A dot in first place does not
    // count, so ".dat" stays whole instead of leaving an empty stem.
    return dot > 0 ? name.left(dot) : name;
}

QString BackupCandidate(const QString& folder, const QString& stem, int k) {
    // Padded to three digits, so k = 10 gives "00A" and k = 4095 gives "FFF". The stem is outside
    // toUpper and keeps its case.
    return folder + '/' + stem + '.' + QStringLiteral("%1").arg(k, 3, 16, QChar('0')).toUpper();
}

BackupResult BackupTestFile(const QString& dataFolder, const QString& path, const QDateTime& now) {
    BackupResult result;
    const QString folder = BackupFolder(dataFolder);
    if (folder.isEmpty()) return result;
    const QString stem = BackupStem(path);
    for (int k = 0; k < kBackupNames && result.target.isEmpty(); ++k) {
        const QString candidate = BackupCandidate(folder, stem, k);
        if (!QFileInfo::exists(candidate)) result.target = candidate;
    }
    if (result.target.isEmpty()) {
        const int k = OldestBefore(folder, stem, QDateTime(now.date(), QTime(0, 0)));
        result.target = BackupCandidate(folder, stem, k);
        // QFile::copy does not overwrite an existing file, so the old copy has to go first. If it
        // cannot be removed, ok stays false and target names it.
        if (!QFile::remove(result.target)) return result;
    }
    result.ok = CopyToDisk(path, result.target);
    return result;
}

namespace {

// The question before a file is overwritten: the system's own for a test file with
// samples, with what the file is in front of it for anything else.
QString OverwriteQuestion(const QString& path, const TestFileVerdict& verdict) {
    const QString choices = QChar('\r') + MeasureTr("  Y-  覆盖，选择是(Y)清空原有数据") +
                            QChar('\r') + MeasureTr("  N-不覆盖，选择否(N)重定义文件名");
    if (verdict.kind == TestFileClass::Own)
        return MeasureTr("数据文件已经存在，且已包含采集数据,是否覆盖？") + choices;
    return TestFileVerdictText(QDir::toNativeSeparators(path), verdict) + QChar('\r') +
           MeasureTr("覆盖前将备份到Temp文件夹,是否覆盖？") + choices;
}

}  // namespace

TestFileReset ClearTestFile(BoxSession& s, const QString& path) {
    if (path.isEmpty()) return TestFileReset::Ready;
    const TestFileVerdict verdict = ClassifyTestFile(path);
    const ReplaceRule rule = ReplaceRuleFor(verdict);
    // Refused before the lock: no lock file is ever made beside a device or in /proc.
    if (rule == ReplaceRule::Refuse) {
        Tell(s.panel, TestFileVerdictText(QDir::toNativeSeparators(path), verdict),
             MeasureTr("警告"), MsgIcon::Critical);
        return TestFileReset::Refused;
    }
    // Taken before the question, so the file is already held while the operator decides, and
    // before the Absent check, so a file yet to be created is held as well.
    if (!HoldTestFile(s.panel, path)) return TestFileReset::Held;
    if (verdict.kind == TestFileClass::Absent) return TestFileReset::Ready;
    if (rule == ReplaceRule::AskFirst) {
        // No is preselected, and any answer but Yes keeps the file, so pressing Enter by reflex
        // destroys nothing.
        if (Ask(s.panel, OverwriteQuestion(path, verdict), QString(), MsgIcon::Question,
                MsgButtons::YesNo, MsgAnswer::No) != MsgAnswer::Yes) {
            Tell(s.panel, MeasureTr("请建立新的测试文件!"), MeasureTr("提示"),
                 MsgIcon::Information);
            return TestFileReset::Kept;
        }
        // Must come before RemoveFile: returning here leaves the samples in their original file
        // when no copy could be made.
        if (!BackupTestFile(s.ctx.DataFolder, path, s.clock.Now()).ok) {
            Tell(s.panel, FailureText("原有数据文件无法备份到Temp文件夹:", path), MeasureTr("警告"),
                 MsgIcon::Critical);
            return TestFileReset::BackupFailed;
        }
    }
    const DocumentWrite<bool> removed = TestDocument::RemoveFile(path);
    if (TellWriterRefusal(s.panel, removed.heldBy)) return TestFileReset::Held;
    if (!removed.status) {
        Tell(s.panel, FailureText("原有数据文件无法删除:", path), MeasureTr("警告"),
             MsgIcon::Critical);
        return TestFileReset::DeleteFailed;
    }
    return TestFileReset::Ready;
}

}  // namespace zt
