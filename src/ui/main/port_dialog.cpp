/*
 * Lets the operator choose a port number and the device stored for it, then tries that port. A
 * change of number goes through ShowDeviceOfChoice, which reloads the device box from the
 * settings, so the number and the device on show belong together. Confirm stores the device, opens
 * the port as a trial and accepts the dialog only if that worked; otherwise it reports through the
 * panel and the dialog stays up.
 */
#include "port_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "link/serial_devices.h"
#include "link/serial_link.h"
#include "link/transport.h"
#include "measure/operator_panel.h"
#include "model/settings_store.h"

namespace zt {
namespace {

QString Indexed(const char* name, int i) {
    return QString::fromLatin1(name) + QLatin1Char('(') + QString::number(i) + QLatin1Char(')');
}

}  // namespace

// The transport, the settings and the panel stay the caller's and must outlive the dialog. The
// first two may be null: without settings no device is loaded or stored, and without a transport
// Confirm always fails.
PortDialog::PortDialog(int currentPortNo, Transport* transport, SettingsStore* settings,
                       OperatorPanel& panel, QWidget* parent)
    : QDialog(parent), transport_(transport), settings_(settings), panel_(panel) {
    setObjectName(QStringLiteral("frmComSet"));
    setWindowTitle(tr("通讯设置窗口"));
    QFont f = font();
    f.setPointSize(12);
    f.setBold(true);
    setFont(f);

    auto* ports = new QGroupBox(tr("端口设置"), this);
    auto* portLay = new QGridLayout(ports);
    for (int i = 0; i < 4; ++i) {
        optCom_[i] = new QRadioButton(QStringLiteral("COM%1").arg(i + 1), ports);
        optCom_[i]->setObjectName(Indexed("optCom", i));
        portLay->addWidget(optCom_[i], i / 2, i % 2);
        connect(optCom_[i], &QRadioButton::toggled, this, &PortDialog::ShowDeviceOfChoice);
    }
    ChkOtherPort_ = new QCheckBox(tr("自定义端口："), ports);
    ChkOtherPort_->setObjectName(QStringLiteral("ChkOtherPort"));
    OtherPort_ = new QLineEdit(QStringLiteral("5"), ports);
    OtherPort_->setObjectName(QStringLiteral("OtherPort"));
    OtherPort_->setAlignment(Qt::AlignCenter);
    // The validator only keeps the input numeric and short. It lets 0 or 40000 through; ChosenPort
    // applies the real range of 1 to 32767.
    OtherPort_->setValidator(new QIntValidator(0, 99999, OtherPort_));
    portLay->addWidget(ChkOtherPort_, 2, 0);
    portLay->addWidget(OtherPort_, 2, 1);
    // This machine names its serial lines by device; the number only selects one.
    portLay->addWidget(new QLabel(tr("设备："), ports), 3, 0);
    device_ = new QLineEdit(ports);
    device_->setObjectName(QStringLiteral("PortDevice"));
    portLay->addWidget(device_, 3, 1);
    device_->setPlaceholderText(QStringLiteral("/dev/ttyUSB0, tcp://192.168.1.20:4001"));
    deviceList_ = new QComboBox(ports);
    deviceList_->setObjectName(QStringLiteral("DeviceList"));
    portLay->addWidget(new QLabel(tr("本机串口："), ports), 4, 0);
    portLay->addWidget(deviceList_, 4, 1);
    // activated comes only from the operator's choice, so refilling the list leaves the device box
    // alone. The prompt entry carries no path and is ignored, as is a choice made while no valid
    // number is set.
    connect(deviceList_, &QComboBox::activated, this, [this](int i) {
        const QString path = deviceList_->itemData(i).toString();
        if (!path.isEmpty() && device_->isEnabled()) device_->setText(path);
    });
    connect(ChkOtherPort_, &QCheckBox::toggled, this, &PortDialog::OnCustomToggled);
    connect(OtherPort_, &QLineEdit::textChanged, this, &PortDialog::ShowDeviceOfChoice);

    auto* speeds = new QGroupBox(tr("波特率设置"), this);
    auto* speedLay = new QGridLayout(speeds);
    const char* bps[4] = {"1200 bps", "2400 bps", "4800 bps", "9600 bps"};
    for (int i = 0; i < 4; ++i) {
        optbps_[i] = new QRadioButton(QString::fromLatin1(bps[i]), speeds);
        optbps_[i]->setObjectName(Indexed("optbps", i));
        speedLay->addWidget(optbps_[i], i / 2, i % 2);
    }

    cmdOk_ = new QPushButton(tr("查找机箱(&O)"), this);
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdOk_->setDefault(true);
    cmdCancel_ = new QPushButton(tr("取消(&C)"), this);
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdOk_, &QPushButton::clicked, this, [this] { (void)Confirm(); });
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdCancel_);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(ports);
    lay->addWidget(speeds);
    lay->addLayout(buttons);
    // The size is fixed before the move below because centring needs the final width: a 400 wide
    // dialog on a parent 1000 wide starts 300 from its left edge.
    setFixedSize(sizeHint());
    if (parent) {
        const QRect pr = parent->frameGeometry();
        move(pr.left() + (pr.width() - width()) / 2, pr.top() + 120);
    }
    FillFrom(currentPortNo);
    ListDevices(SystemSerialDevices());
}

void PortDialog::ListDevices(const SerialDeviceSource& source) {
    deviceList_->clear();
    const QList<SerialDeviceInfo> devices = source.Devices();
    // Entry 0 is a prompt without data, so the list never opens on a device that looks chosen.
    deviceList_->addItem(devices.isEmpty() ? tr("（未找到串口设备）") : tr("选择设备…"));
    for (const SerialDeviceInfo& d : devices)
        deviceList_->addItem(d.Label(), d.StoredPath());
    deviceList_->setEnabled(!devices.isEmpty());
}

void PortDialog::FillFrom(int port) {
    optbps_[0]->setChecked(true);
    // Ports 1 to 4 have a radio button, port 3 being optCom_[2]; other numbers, 0 and 7 alike, go
    // into the custom box.
    const bool custom = port < 1 || port >= 5;
    if (!custom) optCom_[port - 1]->setChecked(true);
    if (custom) OtherPort_->setText(QString::number(port));
    ChkOtherPort_->setChecked(custom);
    // Called directly because setChecked(false) on a box that is already clear emits no toggled
    // signal, and the enabled states would not be set.
    OnCustomToggled(custom);
    ShowDeviceOfChoice();
}

void PortDialog::OnCustomToggled(bool custom) {
    OtherPort_->setEnabled(custom);
    // The radio buttons are only disabled and keep their mark, so clearing the custom box brings
    // back the earlier choice.
    for (QRadioButton* o : optCom_)
        o->setEnabled(!custom);
    ShowDeviceOfChoice();
}

int PortDialog::ChosenPort() const {
    if (ChkOtherPort_->isChecked()) {
        bool ok = false;
        const int n = OtherPort_->text().trimmed().toInt(&ok);
        // Empty or non-numeric text fails toInt and gives -1, as does a number out of range such
        // as 40000.
        return ok && n >= 1 && n <= 32767 ? n : -1;
    }
    for (int i = 0; i < 4; ++i)
        if (optCom_[i]->isChecked()) return i + 1;
    return -1;
}

void PortDialog::ShowDeviceOfChoice() {
    // The number's signals are connected before device_ is created, hence the test for it.
    if (!settings_ || !device_) return;
    const int n = ChosenPort();
    // Text typed for another number is replaced here, since only Confirm stores it. Without a
    // valid number the box is emptied and locked.
    device_->setText(n > 0 ? settings_->PortDevice(n) : QString());
    device_->setEnabled(n > 0);
}

bool PortDialog::Confirm() {
    const int n = ChosenPort();
    if (n < 0) {
        // A port number must fit the 16 bits it is kept in; anything else names no port.
        panel_.ShowMessage({tr("端口号必须是1到32767之间的整数，请重新输入。"), QString(),
                            MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok});
        return false;
    }
    if (settings_) {
        const QString dev = device_->text().trimmed();
        // An empty box leaves the stored device as it was. A changed one is stored before the
        // trial and stays stored even if the port does not open.
        if (!dev.isEmpty() && dev != settings_->PortDevice(n)) settings_->SetPortDevice(n, dev);
    }
    bool ok = transport_ != nullptr;
    if (ok) {
        transport_->SelectPort(n);
        // A transport that is already open is closed first, so that Open really tries the port
        // chosen now.
        if (transport_->IsOpen()) transport_->Close();
        ok = transport_->Open();
        // The trial leaves the port closed whether or not it opened; whoever uses it next has to
        // open it.
        transport_->Close();
    }
    if (!ok) {
        panel_.ShowMessage({tr("您设置的通讯端口不存在或该端口正被其它程序使用，请重新选择。") +
                                (transport_ ? PermissionHint(*transport_) : QString()),
                            QString(), MsgIcon::Exclamation, MsgButtons::Ok, MsgAnswer::Ok});
        return false;
    }
    accept();
    return true;
}

}  // namespace zt
