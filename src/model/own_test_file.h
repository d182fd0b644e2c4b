#pragma once
// Whether a path holds a test file of this program, for the steps that clear or replace
// a file (a new test over an old one, `record --out`): a file is cleared without the
// operator's word only when it is ours and holds no samples, or holds nothing at all.
// Everything else is asked about (and backed up first) or refused.

#include <QString>

#include "file_kind.h"
#include "test_header.h"

namespace zt {

enum class TestFileClass {
    Absent,      // nothing there: a new file may be made
    Empty,       // a regular file of 0 bytes: nothing to lose
    Own,         // marker, header and end mark add up; sampleCount samples
    OwnDamaged,  // our marker, but the header or the samples do not add up
    Foreign,     // a regular file without our marker: someone else's
    NotRegular,  // a folder, FIFO, device, kernel file: never replaced
    Unreadable,  // a regular file that cannot be opened (permissions): never replaced
};

struct TestFileVerdict {
    TestFileClass kind = TestFileClass::Absent;
    int sampleCount = 0;                  // with Own
    HeaderCheck check = HeaderCheck::Ok;  // the first problem found, with OwnDamaged
    qint64 size = 0;                      // of a regular file
    FileFault fault;                      // with NotRegular and Unreadable
};

// Reads no more than the header checks need; never opens anything but a regular file.
[[nodiscard]] TestFileVerdict ClassifyTestFile(const QString& path);
// A test file of this program that opens (possibly without samples).
[[nodiscard]] bool IsOwnTestFile(const QString& path);

enum class ReplaceRule {
    Free,      // absent, empty, or ours without samples: clear without a question
    AskFirst,  // ours with samples, damaged or foreign: only on the operator's word
               // (or --overwrite), and after a backup copy
    Refuse,    // not a regular file, or unreadable: never replaced, whoever says so
};
[[nodiscard]] ReplaceRule ReplaceRuleFor(const TestFileVerdict& verdict);

// What the operator is told about the file before the question or with a refusal:
// "……不是本系统的测试数据文件" and the like; empty for Absent and Empty.
[[nodiscard]] QString TestFileVerdictText(const QString& path, const TestFileVerdict& verdict);

}  // namespace zt
