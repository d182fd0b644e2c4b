#pragma once
// Serves a BoxLine on a pseudo-terminal: the program under test opens the slave side as
// it would open a serial port.

#include "line_server.h"

namespace zt::sim {

class PtyServer final : public LineServer {
  public:
    explicit PtyServer(BoxLine& line);
    ~PtyServer() override;

    // Opens the pseudo-terminal; false with ErrorText() on failure.
    [[nodiscard]] bool Open();
    [[nodiscard]] QString DevicePath() const { return slavePath_; }
    // A symbolic link to the device; an existing symbolic link there is replaced, any
    // other file is left alone (false).
    [[nodiscard]] bool MakeLink(const QString& linkPath);

  private:
    [[nodiscard]] int PeerFd() const override { return master_; }
    void OnPeerGone() override;

    int master_ = -1;
    int slaveKeeper_ = -1;  // holds the slave open, so the PC may close and reopen it
    QString slavePath_;
    QString linkPath_;
};

}  // namespace zt::sim
