#pragma once
// One program per user: the first start keeps a lock and a local server in the user's
// runtime folder; a later start hands its file to that server and ends.

#include <QObject>
#include <QString>

class QLocalServer;
class QLocalSocket;

namespace zt {

// The runtime folder (removed by the session at log-out, private to the user), or the
// temporary folder where the session has none.
[[nodiscard]] QString RuntimeFolder();
// Where the running program listens.
[[nodiscard]] QString InstanceServerName();

// The running program's end. Only the same user can reach it: the socket is made
// user-only, in a folder only the user can enter.
class InstanceServer : public QObject {
    Q_OBJECT
  public:
    explicit InstanceServer(QObject* parent = nullptr);
    ~InstanceServer() override;

    // The caller holds the instance lock, so a socket file left there belongs to a
    // program that died and is removed first.
    [[nodiscard]] bool Listen(const QString& name);

  signals:
    // A later start asked to be shown; path is the file it was given (absolute), or empty.
    void HandedOver(const QString& path);

  private:
    void Take(QLocalSocket* socket);

    QLocalServer* server_ = nullptr;
};

// The later start's end: true once the running program has taken the request. The path
// should be absolute, because the running program's working folder is another one.
[[nodiscard]] bool HandToRunningInstance(const QString& name, const QString& path,
                                         int timeoutMs = 3000);

}  // namespace zt
