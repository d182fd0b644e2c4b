/*
 * Runs the simulator as a child process and lets a test talk to it through its device, its log
 * file and its exit code. Start blocks until the first stdout line names the device; the log can
 * be read from then on, even while the simulator runs. The destructor stops whatever the test left
 * running.
 */
#include "boxsim_process.h"

#include <signal.h>

#include <QCoreApplication>
#include <QFile>

namespace zt {

void EnsureCoreApplication() {
    if (QCoreApplication::instance() != nullptr) return;
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "e2e_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

bool BoxSimProcess::Start(const QStringList& options) {
    process_.setProgram(QStringLiteral(ZT_BOXSIM_PATH));
    process_.setArguments(options + QStringList{"--log", LogPath()});
    process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_.start();
    if (!process_.waitForStarted(10'000)) return false;
    // Output may arrive in pieces, so this waits for a whole line.
    while (!process_.canReadLine())
        if (!process_.waitForReadyRead(10'000)) return false;
    device_ = QString::fromLocal8Bit(process_.readLine()).trimmed();
    return device_.startsWith('/') || device_.startsWith(QLatin1String("tcp://"));
}

BoxSimProcess::~BoxSimProcess() {
    Stop();
}

int BoxSimProcess::Stop(int signal) {
    // Lets the destructor follow an explicit Stop. Without a process the id is 0, and kill would
    // then signal the test's own process group.
    if (process_.state() == QProcess::NotRunning) return process_.exitCode();
    ::kill(static_cast<pid_t>(process_.processId()), signal);
    if (process_.waitForFinished(10'000)) return process_.exitCode();
    process_.kill();
    process_.waitForFinished(10'000);
    return -1;
}

QStringList BoxSimProcess::LogLines() const {
    QFile f(LogPath());
    QStringList lines;
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return lines;
    // Cuts up to the first blank; a line without one stays whole, as indexOf gives -1.
    for (const QByteArray& l : f.readAll().split('\n'))
        if (!l.isEmpty()) lines << QString::fromUtf8(l.mid(l.indexOf(' ') + 1));
    return lines;
}

}  // namespace zt
