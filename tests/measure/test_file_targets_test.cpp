// What a new test does to whatever the chosen file name names: the balance in the
// desktop and `zt4610-tool record --out` clear only what is theirs to clear, ask about
// anything else, refuse what is no regular file, and never hang on a FIFO.

#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include "measure/balance.h"
#include "measure/single_sampling.h"
#include "measure/unattended_record.h"
#include "measure_fixture.h"
#include "model/test_file_lock.h"
#include "model/test_header.h"

namespace zt {
namespace {

enum class Expect {
    Asked,    // a question first; kept on No (record: refused without --overwrite)
    Refused,  // told and never touched, whatever the operator says
};

struct Target {
    const char* name;
    Expect expect;
};

class TestFileTargets : public MeasureFixture, public ::testing::WithParamInterface<Target> {
  protected:
    void SetUp() override {
        MeasureFixture::SetUp();
        Working({0});
        stored = dir.filePath(QStringLiteral("stored.TST"));
        Recording(QStringLiteral("stored.TST"));
        SampleBlockArray blocks{};
        ASSERT_EQ(ctx.AppendPass(ctx, blocks).status, AppendStatus::Ok);
        target = Make(GetParam().name);
        ASSERT_FALSE(target.isEmpty());
        before = Snapshot();
    }
    void TearDown() override { TestDocument::ReleaseWriterLock(); }

    // The path of the target, made in the temporary folder.
    QString Make(const QString& name) {
        if (name.startsWith('/')) return name;
        const QString path = dir.filePath(name);
        const auto write = [&](const QByteArray& bytes) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() ? path
                                                                                  : QString();
        };
        if (name == u"thesis.txt") return write("Chapter 1. Strain gauges\n");
        if (name == u"random.bin") {
            QByteArray bytes(100 * 1024, '\0');
            for (qsizetype i = 0; i < bytes.size(); ++i)
                bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
            return write(bytes);
        }
        if (name == u"damaged.TST") {
            QByteArray bytes = Bytes(stored);
            bytes[kSampleCountOffset] = static_cast<char>(0xFD);  // the count reads -3
            bytes[kSampleCountOffset + 1] = static_cast<char>(0xFF);
            return write(bytes);
        }
        if (name == u"folder.TST") return QDir().mkdir(path) ? path : QString();
        if (name == u"fifo.TST")
            return ::mkfifo(path.toLocal8Bit().constData(), 0600) == 0 ? path : QString();
        if (name == u"link.TST") return QFile::link(stored, path) ? path : QString();
        if (name == u"hard.TST")
            return ::link(stored.toLocal8Bit().constData(), path.toLocal8Bit().constData()) == 0
                       ? path
                       : QString();
        return {};
    }
    // What the target is and holds, to see it untouched.
    [[nodiscard]] QString Snapshot() const {
        const QFileInfo info(target);
        QString s = QString::number(info.isDir()) + QString::number(info.isSymLink()) +
                    QString::number(info.isFile());
        if (info.isFile() && GetParam().name != QLatin1String("fifo.TST"))
            s += QString::fromLatin1(Bytes(target).toHex());
        return s;
    }

    QString stored;
    QString target;
    QString before;
};

TEST_P(TestFileTargets, TheBalanceAsksOrRefusesAndLeavesTheFile) {
    ctx.DefinedFile = target;
    ctx.BalanceNeeded = true;
    panel.answers.push_back(MsgAnswer::No);
    const BalanceResult r = Balance(session, {});
    EXPECT_FALSE(r.headerWritten);
    EXPECT_EQ(Snapshot(), before);
    EXPECT_EQ(ReadSampleCount(stored), 1);
    ASSERT_FALSE(panel.messages.empty());
    const Message& first = panel.messages.front();
    if (GetParam().expect == Expect::Asked) {
        EXPECT_EQ(first.buttons, MsgButtons::YesNo);
        EXPECT_EQ(r.outcome, BalanceOutcome::FileKept);
    } else {
        EXPECT_EQ(first.buttons, MsgButtons::Ok);
        EXPECT_EQ(r.outcome, BalanceOutcome::FileNotFreed);
    }
    EXPECT_TRUE(line.Log().empty() || GetParam().expect == Expect::Asked);
}

TEST_P(TestFileTargets, RecordRefusesBeforeTheBoxesHearOfIt) {
    UnattendedPanel terminal(false);
    BoxSession s{ctx, link, clock, terminal, terminal};
    RecordOptions o;
    o.outFile = target;
    line.ClearLog();
    EXPECT_EQ(RunRecording(s, o, {}).end, RecordEnd::Refused);
    EXPECT_TRUE(line.Log().empty());
    EXPECT_EQ(Snapshot(), before);
    EXPECT_FALSE(terminal.Shown().isEmpty());
    // Nothing is made beside what is no file of ours.
    EXPECT_FALSE(QFileInfo::exists(TestFileLockPath(target)) &&
                 GetParam().expect == Expect::Refused);
}

const Target kTargets[] = {
    {"thesis.txt", Expect::Asked}, {"random.bin", Expect::Asked},  {"damaged.TST", Expect::Asked},
    {"link.TST", Expect::Asked},   {"hard.TST", Expect::Asked},    {"folder.TST", Expect::Refused},
    {"fifo.TST", Expect::Refused}, {"/dev/null", Expect::Refused},
};

INSTANTIATE_TEST_SUITE_P(Kinds, TestFileTargets, ::testing::ValuesIn(kTargets),
                         [](const auto& info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.remove(QRegularExpression(QStringLiteral("[^A-Za-z]")));
                             return name.toStdString();
                         });

// One writer per file: while another holder records into it, neither the desktop's
// balance nor its passes touch it, and the operator learns who holds it.
class SecondWriter : public MeasureFixture {
  protected:
    void TearDown() override { TestDocument::ReleaseWriterLock(); }
};

TEST_F(SecondWriter, IsRefusedWithTheHolderNamed) {
    Working({0});
    const QString path = Recording();
    SampleBlockArray blocks{};
    ASSERT_EQ(ctx.AppendPass(ctx, blocks).status, AppendStatus::Ok);
    const QByteArray before = Bytes(path);
    // The test's own writes took the file for this process; another holder takes it now.
    TestDocument::ReleaseWriterLock();
    TestFileLockRefusal none;
    const auto other = TestFileLock::Take(path, &none);
    ASSERT_TRUE(other);

    EXPECT_FALSE(SinglePass(session, QStringLiteral("加载")).stored);
    ctx.BalanceNeeded = true;
    EXPECT_EQ(Balance(session, {}).outcome, BalanceOutcome::FileNotFreed);
    EXPECT_EQ(Bytes(path), before);
    const QString pid = QString::number(QCoreApplication::applicationPid());
    ASSERT_GE(panel.messages.size(), 2u);
    for (const Message& m : panel.messages) {
        if (m.text.contains(QStringLiteral("采样数据无法写入"))) continue;
        EXPECT_TRUE(m.text.contains(pid)) << m.text.toStdString();
    }
}

}  // namespace
}  // namespace zt
