// zt4610-tool record against a line served by zt4610-boxsim, its stderr on a terminal as
// an operator watching it would have it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QProcess>
#include <QTemporaryDir>
#include <cstdlib>

#include "boxsim_process.h"

namespace zt {
namespace {

// A pseudo-terminal whose slave end becomes a child's stderr; the master end keeps what
// the child wrote there.
class StderrTerminal {
  public:
    StderrTerminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        (void)::fcntl(master_, F_SETFL, O_NONBLOCK);
    }
    ~StderrTerminal() {
        for (const int fd : {master_, slave_})
            if (fd >= 0) ::close(fd);
    }
    StderrTerminal(const StderrTerminal&) = delete;
    StderrTerminal& operator=(const StderrTerminal&) = delete;

    [[nodiscard]] bool IsOpen() const { return slave_ >= 0; }
    void AttachTo(QProcess& p) const {
        const int slave = slave_;
        p.setChildProcessModifier([slave] { (void)::dup2(slave, STDERR_FILENO); });
    }
    // Reads what is there; the terminal would stall a child that fills its buffer.
    void Drain() {
        char buf[4096];
        for (ssize_t n; (n = ::read(master_, buf, sizeof buf)) > 0;)
            text_.append(buf, n);
    }
    [[nodiscard]] QString Text() const { return QString::fromUtf8(text_); }

  private:
    int master_ = -1;
    int slave_ = -1;
    QByteArray text_;
};

TEST(RecordE2E, OperatorTextsOnStdoutProgressOnTheTerminal) {
    QStringList boxes;
    for (int jh = 0; jh < 16; ++jh)  // a full line answers the search at once
        boxes << "--box" << QString::number(jh);
    BoxSimProcess sim;
    ASSERT_TRUE(sim.Start(boxes));
    QTemporaryDir dir;
    StderrTerminal terminal;
    ASSERT_TRUE(terminal.IsOpen());
    EnsureCoreApplication();
    QProcess p;
    terminal.AttachTo(p);
    p.start(QStringLiteral(ZT_TOOL_PATH),
            {"record", "--device", sim.Device(), "--out", dir.filePath("night.TST"), "--data",
             dir.filePath("data"), "--passes", "1", "--interval", "1", "--note", "夜间"});
    for (int waited = 0; !p.waitForFinished(100) && waited < 600; ++waited)
        terminal.Drain();
    terminal.Drain();
    ASSERT_EQ(p.exitCode(), 0) << terminal.Text().toStdString();
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString progress = terminal.Text();

    // The log on stdout: the program's own texts, the tool's answer, the pass.
    EXPECT_TRUE(out.contains(QStringLiteral("\n正在进行平衡，请等待...\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("  → 自动回答：确定\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("sample 1  unreliable: none\n")));
    for (const char* english : {"message", "answer", "\x1b"})
        EXPECT_FALSE(out.contains(QLatin1String(english))) << english;
    // On the terminal: each line overwrites the one before, and none is left at the end.
    EXPECT_TRUE(progress.contains(QStringLiteral("\r\x1b[K查找机箱号:16 / 16\r\x1b[K")))
        << progress.toStdString();
    EXPECT_TRUE(progress.contains(QStringLiteral("\r\x1b[K正在传送16号机")));
    EXPECT_TRUE(progress.endsWith(QStringLiteral("\r\x1b[K"))) << progress.toStdString();
}

}  // namespace
}  // namespace zt
