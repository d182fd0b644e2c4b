// The desktop program: one instance per user, the application state, the real serial
// port and clock, and the main window.

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

#include "command_line.h"
#include "link/clock.h"
#include "link/serial_transport.h"
#include "model/app_context.h"
#include "model/data_folder.h"
#include "model/settings_store.h"
#include "ui/main/main_window.h"

namespace {

// The lock lives in the runtime folder, which the session removes at log-out, so a lock
// left by a crash cannot keep the program from starting the next day.
QString LockPath() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir + QStringLiteral("/zt4610.lock");
}

}  // namespace

int main(int argc, char** argv) {
    if (const auto answered = zt::AnswerWithoutWindow(argc, argv)) return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zt4610"));
    QApplication::setApplicationVersion(QStringLiteral(ZT4610_VERSION));
    // Wayland desktops find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("zt4610"));

    QLockFile lock(LockPath());
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) return 0;

    zt::AppContext ctx;
    ctx.DataFolder = zt::DefaultDataFolder();
    zt::SettingsStore settings;
    auto clock = zt::MakeRealClock();
    zt::SerialTransport transport([&settings](int n) { return settings.PortDevice(n); });

    zt::MainWindow window(ctx, zt::MainServices{settings, *clock, transport});
    window.Startup();
    window.show();
    const int rc = QApplication::exec();
    (void)settings.Sync();
    return rc;
}
