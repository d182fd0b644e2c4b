// A serial device the user has no right to open: the port message gains a second line
// naming the group to join, and only then — a busy or missing port keeps the one line.
// The devices are pseudo-terminals given the owner, group and mode of the case.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "boxsim_process.h"
#include "link/serial_link.h"
#include "link/serial_transport.h"
#include "link/virtual_clock.h"
#include "measure/discovery.h"
#include "model/app_context.h"
#include "sim/recording_panel.h"

namespace zt {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// The slave end of a fresh pseudo-terminal: a character device that opens like a port.
class Terminal {
  public:
    Terminal() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ >= 0 && ::grantpt(master_) == 0 && ::unlockpt(master_) == 0)
            path_ = QString::fromLocal8Bit(::ptsname(master_));
    }
    ~Terminal() {
        if (master_ >= 0) ::close(master_);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    [[nodiscard]] const QString& Path() const { return path_; }
    [[nodiscard]] bool SetRights(gid_t group, mode_t mode) const {
        const QByteArray p = QFile::encodeName(path_);
        return (::geteuid() != 0 || ::chown(p.constData(), 0, group) == 0) &&
               ::chmod(p.constData(), mode) == 0;
    }

  private:
    int master_ = -1;
    QString path_;
};

std::optional<gid_t> GroupId(const char* name) {
    const struct group* g = ::getgrnam(name);
    return g != nullptr ? std::optional<gid_t>(g->gr_gid) : std::nullopt;
}

// Runs in the death test's child: opens the link on device as a user without the right
// to it — nobody when the test runs as root, whom no mode would stop — and reports the
// outcome on stderr and in the exit status (0 refused, 1 opened, 3 no unprivileged user).
[[noreturn]] void OpenWithoutPrivileges(const QString& device) {
    if (::geteuid() == 0) {
        const struct passwd* nobody = ::getpwnam("nobody");
        if (nobody == nullptr || ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
            ::setuid(nobody->pw_uid) != 0)
            std::_Exit(3);
    }
    auto transport = SerialTransport::ForDevice(device);
    VirtualClock clock;
    AppContext ctx;
    SerialLink link(*transport, clock, ctx);
    RecordingPanel panel;
    const bool opened = OpenLink(link, panel);
    std::fprintf(stderr, "group=[%s]\ntext=[%s]\n", qPrintable(transport->PermissionGroup()),
                 panel.MessageTexts().join('|').toUtf8().constData());
    std::fflush(stderr);
    std::_Exit(opened ? 1 : 0);
}

TEST(SerialPermissionE2E, DeviceTheUserMayNotOpenNamesTheGroupToJoin) {
    EnsureCoreApplication();
    struct Case {
        const char* what;
        std::optional<gid_t> group;  // the device's group (root owns it)
        mode_t mode;
        const char* named;  // the group the message tells the user to join
    };
    std::vector<Case> cases;
    if (::geteuid() == 0) {
        cases = {{"dialout may read and write it", GroupId("dialout"), 0660, "dialout"},
                 {"another group may", GroupId("uucp"), 0660, "uucp"},
                 {"only its owner may", 0, 0600, "dialout"},
                 {"its group may only read it", GroupId("uucp"), 0640, "dialout"}};
    } else {
        cases = {{"nobody may", ::getegid(), 0000, "dialout"}};
    }
    for (const Case& c : cases) {
        if (!c.group) continue;  // a group this machine does not have
        SCOPED_TRACE(c.what);
        Terminal device;
        ASSERT_FALSE(device.Path().isEmpty());
        ASSERT_TRUE(device.SetRights(*c.group, c.mode));
        const std::string named = c.named;
        EXPECT_EXIT(OpenWithoutPrivileges(device.Path()), ::testing::ExitedWithCode(0),
                    AllOf(HasSubstr("group=[" + named + "]"),
                          HasSubstr("text=[该端口正被使用!\n您没有打开设备 " +
                                    device.Path().toStdString() + " 的权限"),
                          HasSubstr("sudo usermod -aG " + named + " $USER")));
    }
}

TEST(SerialPermissionE2E, BusyOrMissingPortsAreNoMatterOfRights) {
    EnsureCoreApplication();
    Terminal terminal;
    ASSERT_FALSE(terminal.Path().isEmpty());
    auto holder = SerialTransport::ForDevice(terminal.Path());
    ASSERT_TRUE(holder->Open()) << holder->ErrorText().toStdString();
    // Qt reports the port held by someone else as a permission error too.
    const QString missing = QDir::temp().filePath(QStringLiteral("zt4610-no-such-port"));
    QFile::remove(missing);
    for (const QString& device : {terminal.Path(), missing}) {
        auto transport = SerialTransport::ForDevice(device);
        EXPECT_FALSE(transport->Open()) << device.toStdString();
        EXPECT_TRUE(transport->PermissionGroup().isEmpty()) << device.toStdString();
    }
}

}  // namespace
}  // namespace zt
