// The desktop program: one instance per user, the application state, the real port (a
// serial device or a TCP device server, as the port mapping says) and clock, and the main
// window.

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>

#include "command_line.h"
#include "link/clock.h"
#include "link/port_transport.h"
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

// The settings store belongs to the window thread; the line thread's port asks it there
// for the device of a port number, each time it opens the port.
QString DeviceOnWindowThread(const zt::SettingsStore& settings, int portNo) {
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return settings.PortDevice(portNo);
    QString device;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { device = settings.PortDevice(portNo); },
        Qt::BlockingQueuedConnection);
    return device;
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
    zt::MainServices services{settings, *clock};
    services.makeTransport = [&settings]() -> std::unique_ptr<zt::Transport> {
        return std::make_unique<zt::PortTransport>(
            [&settings](int n) { return DeviceOnWindowThread(settings, n); });
    };
    zt::MainWindow window(ctx, std::move(services));
    window.Startup();
    window.show();
    const int rc = QApplication::exec();
    (void)settings.Sync();
    return rc;
}
