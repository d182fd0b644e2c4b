/*
 * Parses a file's header once and sorts the outcome into a verdict, from which the replacement
 * rule and the operator's message are then derived. ClassifyTestFile is the step that looks at the
 * disk. ReplaceRuleFor and TestFileVerdictText go by the verdict they are handed, so a file that
 * may have changed since must be classified again first.
 */
#include "own_test_file.h"

#include <QCoreApplication>

namespace zt {
namespace {

// In "zt", the context lupdate gives the literal texts of Tr() outside a class.
QString Tr(const char* text) {
    return QCoreApplication::translate("zt", text);
}

}  // namespace

TestFileVerdict ClassifyTestFile(const QString& path) {
    TestFileVerdict v;
    TestHeader h;
    v.check = ParseTestHeader(path, h);
    v.size = h.FileSize;
    switch (v.check) {
        case HeaderCheck::Ok:
            v.kind = TestFileClass::Own;
            v.sampleCount = h.SampleCount;
            break;
        case HeaderCheck::NoData:
            // NoData alone does not tell a missing file from one without content, so a second
            // probe of the path decides.
            v.kind = ProbePath(path).kind == PathKind::Absent ? TestFileClass::Absent
                                                              : TestFileClass::Empty;
            break;
        case HeaderCheck::CannotOpen:
            v.fault = h.fault;
            // A fault on a regular file means that the open itself failed; any other kind was
            // turned down for what it is.
            v.kind = h.fault.kind == PathKind::Regular ? TestFileClass::Unreadable
                                                       : TestFileClass::NotRegular;
            break;
        case HeaderCheck::WrongMarker:
            v.kind = TestFileClass::Foreign;
            break;
        // Every check value without a case of its own lands here, so a newly added one leads to a
        // question, not to silent clearing.
        default:
            v.kind = TestFileClass::OwnDamaged;
            break;
    }
    return v;
}

bool IsOwnTestFile(const QString& path) {
    return ClassifyTestFile(path).kind == TestFileClass::Own;
}

ReplaceRule ReplaceRuleFor(const TestFileVerdict& verdict) {
    switch (verdict.kind) {
        case TestFileClass::Absent:
        case TestFileClass::Empty:
            return ReplaceRule::Free;
        case TestFileClass::Own:
            // A header with 0 samples gives Free, one with 1 sample already gives AskFirst.
            return verdict.sampleCount > 0 ? ReplaceRule::AskFirst : ReplaceRule::Free;
        case TestFileClass::OwnDamaged:
        case TestFileClass::Foreign:
            return ReplaceRule::AskFirst;
        case TestFileClass::NotRegular:
        case TestFileClass::Unreadable:
            return ReplaceRule::Refuse;
    }
    // Reached only by a value outside the enumerators; refusing keeps the file.
    return ReplaceRule::Refuse;
}

QString TestFileVerdictText(const QString& path, const TestFileVerdict& verdict) {
    switch (verdict.kind) {
        case TestFileClass::Absent:
        case TestFileClass::Empty:
            return {};
        case TestFileClass::Own:
            return Tr("数据文件 %1 已包含 %2 个采集数据。").arg(path).arg(verdict.sampleCount);
        case TestFileClass::OwnDamaged:
            return Tr("数据文件 %1 已损坏(文件头与数据不符)。").arg(path);
        case TestFileClass::Foreign:
            return Tr("文件 %1 不是本系统的测试数据文件(%2 字节)。").arg(path).arg(verdict.size);
        case TestFileClass::NotRegular:
        case TestFileClass::Unreadable:
            return FileFaultText(verdict.fault);
    }
    return {};
}

}  // namespace zt
