#include "single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>

namespace zt {
namespace {

// The request is one line: the path's UTF-8, percent-encoded so that no byte of a file
// name ends it early. Anything longer than a path can be is not one.
constexpr qint64 kMaxRequest = 16 * 1024;
const QByteArray kTaken = QByteArrayLiteral("OK\n");

}  // namespace

QString RuntimeFolder() {
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    return dir;
}

QString InstanceServerName() {
    return RuntimeFolder() + QStringLiteral("/zt4610.socket");
}

InstanceServer::InstanceServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_->nextPendingConnection())
            Take(socket);
    });
}

InstanceServer::~InstanceServer() = default;

bool InstanceServer::Listen(const QString& name) {
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void InstanceServer::Take(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequest) socket->abort();
            return;
        }
        const QByteArray line = socket->readLine(kMaxRequest).trimmed();
        socket->write(kTaken);
        socket->disconnectFromServer();
        // Queued: the window may answer with a modal message box, whose event loop would
        // delete the socket while its signal is still being delivered.
        const QString path = QString::fromUtf8(QByteArray::fromPercentEncoding(line));
        QMetaObject::invokeMethod(
            this, [this, path] { emit HandedOver(path); }, Qt::QueuedConnection);
    });
}

bool HandToRunningInstance(const QString& name, const QString& path, int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running program may be starting up still: its lock is there before its server.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) break;
        if (deadline.hasExpired()) return false;
        QThread::msleep(50);
    }
    socket.write(path.toUtf8().toPercentEncoding() + '\n');
    QByteArray answer;
    while (!answer.endsWith('\n') &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime())))
        answer += socket.readAll();
    return answer == kTaken;
}

}  // namespace zt
