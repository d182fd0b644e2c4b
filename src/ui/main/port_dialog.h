#pragma once
// The port dialog frmComSet: which port number the boxes hang on, and which device that
// number opens on this machine: a device path, one picked from the machine's serial
// devices, or tcp://HOST:PORT of a serial device server. Confirming tries the port (for
// a device server: connects to it) before the dialog closes.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace zt {

class OperatorPanel;
class SerialDeviceSource;
class SettingsStore;
class Transport;

class PortDialog : public QDialog {
    Q_OBJECT
  public:
    PortDialog(int currentPortNo, Transport* transport, SettingsStore* settings,
               OperatorPanel& panel, QWidget* parent = nullptr);

    // The number the dialog would use now, or -1 when the typed one is no port number.
    [[nodiscard]] int ChosenPort() const;
    // What cmdOk does: true when the port was taken and the dialog closed.
    bool Confirm();
    // Fills the list of this machine's serial devices from source (the dialog starts with
    // the system's); picking one puts the name that survives replugging into the device
    // box.
    void ListDevices(const SerialDeviceSource& source);

  private:
    void FillFrom(int port);
    void OnCustomToggled(bool custom);
    void ShowDeviceOfChoice();

    Transport* transport_;
    SettingsStore* settings_;
    OperatorPanel& panel_;
    QRadioButton* optCom_[4] = {};
    QRadioButton* optbps_[4] = {};
    QCheckBox* ChkOtherPort_ = nullptr;
    QLineEdit* OtherPort_ = nullptr;
    QLineEdit* device_ = nullptr;
    QComboBox* deviceList_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace zt
