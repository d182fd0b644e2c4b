// The desktop program: one instance per user, the application state, the real port (a
// serial device or a TCP device server, as the port mapping says) and clock, and the main
// window, which opens the FILE of the command line and of every later start.

#include <QApplication>
#include <QLockFile>
#include <QThread>

#include "command_line.h"
#include "link/clock.h"
#include "link/port_transport.h"
#include "model/app_context.h"
#include "model/data_folder.h"
#include "model/file_io.h"
#include "model/settings_store.h"
#include "single_instance.h"
#include "ui/main/language.h"
#include "ui/main/main_window.h"

namespace {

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
    zt::IgnoreFileSizeSignal();
    if (const auto answered = zt::AnswerWithoutWindow(argc, argv)) return *answered;
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("zt4610"));
    QApplication::setApplicationVersion(QStringLiteral(ZT4610_VERSION));
    // Wayland desktops find the menu entry, and with it the icon, by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("zt4610"));

    // The lock lives in the runtime folder, which the session removes at log-out, so a
    // lock left by a crash cannot keep the program from starting the next day.
    const QString file = zt::FileArgument(QApplication::arguments());
    QLockFile lock(zt::RuntimeFolder() + QStringLiteral("/zt4610.lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(0)) {
        // The running window comes to the front with the file; this start has done its
        // part either way.
        (void)zt::HandToRunningInstance(zt::InstanceServerName(), file);
        return 0;
    }
    zt::InstanceServer server;
    (void)server.Listen(zt::InstanceServerName());

    zt::AppContext ctx;
    ctx.DataFolder = zt::DefaultDataFolder();
    zt::SettingsStore settings;
    // Before the first widget: every text is translated as it is made.
    const zt::Translations translations(
        zt::SpokenLanguage(zt::LanguageOfSetting(settings.Language()), QLocale::system()));
    auto clock = zt::MakeRealClock();
    zt::MainServices services{settings, *clock};
    services.makeTransport = [&settings](zt::Clock&) -> std::unique_ptr<zt::Transport> {
        return std::make_unique<zt::PortTransport>(
            [&settings](int n) { return DeviceOnWindowThread(settings, n); });
    };
    zt::MainWindow window(ctx, std::move(services));
    QObject::connect(&server, &zt::InstanceServer::HandedOver, &window,
                     [&window](const QString& path) {
                         window.show();
                         window.raise();
                         window.activateWindow();
                         if (!path.isEmpty()) window.OpenFileFromOutside(path);
                     });
    window.Startup();
    window.show();
    if (!file.isEmpty()) window.OpenFileFromOutside(file);
    const int rc = QApplication::exec();
    (void)settings.Sync();
    return rc;
}
