#include "DeviceInfo.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTimer>
#include <cstring>

#include "core/AccountField.h"
#include "core/BinaryText.h"
#include "core/DeviceCommand.h"
#include "core/DeviceLogin.h"
#include "core/Ipv4Text.h"
#include "core/MacGenerator.h"
#include "core/Text8Bit.h"

DeviceInfo::DeviceInfo(DeviceRecord record) : QDialog(nullptr) {
    ui.setupUi(this);
    loadedRecord = record;
    resetRecord = record;
    ui.network_alert->hide();
    ui.network_info->hide();
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setAttribute(Qt::WA_TranslucentBackground);
}

DeviceInfo::~DeviceInfo() { control.CleanConnect(); }

bool DeviceInfo::connectDevice(QString ip, DeviceAccount account) {
    std::memset(infoBlock, 0, sizeof infoBlock);
    const DeviceLogin::Outcome login = DeviceLogin::open(control, ip, account);
    m_loginRefused = login == DeviceLogin::Refused;
    if (login != DeviceLogin::LoggedIn) return false;
    control.SendAndRecvProtocolPacket(CmdGetNetworkParams, nullptr, 0, reinterpret_cast<char*>(networkParams),
                                      sizeof networkParams);
    control.SendAndRecvProtocolPacket(CmdGetDeviceInfo, nullptr, 0, reinterpret_cast<char*>(infoBlock),
                                      sizeof infoBlock);

    // The address stays the device text's: the one this session reached.
    const NetworkParams::Values read = NetworkParams::read(networkParams);
    loadedRecord.assign = read.assign;
    loadedRecord.mask = read.mask;
    loadedRecord.gateway = read.gateway;
    loadedRecord.dns = read.dns;
    loadedRecord.mac = read.mac;
    resetRecord = loadedRecord;
    showRecord(loadedRecord);
    ui.SerialNumber->setText(
        QString::fromUtf8(Text8Bit::field(infoBlock + camwire::devinfo::serial, camwire::devinfo::serialSize)));
    return true;
}

bool DeviceInfo::loginRefused() const { return m_loginRefused; }

void DeviceInfo::showRecord(DeviceRecord record) {
    using namespace camwire;
    ui.AssignCombo->setCurrentIndex(record.assign);
    ui.IPAddress->setText(record.ip);
    ui.SubnetMask->setText(record.mask);
    ui.Gateway->setText(record.gateway);
    ui.DNS->setText(record.dns);
    ui.PhysicalAddress->setText(record.mac);
    ui.DeviceName->setText(QString::fromUtf8(Text8Bit::field(infoBlock + devinfo::name, devinfo::nameSize)));
    ui.DeviceFirmware->setText(
        QString::fromUtf8(Text8Bit::field(infoBlock + devinfo::firmware, devinfo::firmwareSize)));
}

void DeviceInfo::on_Setting_clicked() {
    const Apply result = applyForm(NetworkParams::RepeatPreferredDns);
    if (result == Apply::Invalid) return;
    if (result == Apply::Accepted) {
        showMessage(ui.network_info, tr("Setting success, please re-search"), kLongMessageMs);
    } else {
        showMessage(ui.network_alert, tr("Setting failed"), kLongMessageMs);
    }
}

void DeviceInfo::on_Factory_Reset_clicked() {
    const Apply result = applyForm(NetworkParams::KeepSecondDns);
    if (result == Apply::Invalid) return;
    if (result == Apply::Refused) {
        showMessage(ui.network_alert, tr("Setting failed"), kLongMessageMs);
        return;
    }
    const unsigned char reset = 1;
    if (DeviceCommand::send(control, CmdFactoryReset, &reset, sizeof reset)) {
        showMessage(ui.network_info, tr("Factory Reset success"), kShortMessageMs);
    } else {
        showMessage(ui.network_alert, tr("Factory Reset failed"), kShortMessageMs);
    }
}

DeviceInfo::Apply DeviceInfo::applyForm(NetworkParams::SecondDns secondDns) {
    ui.Setting->setEnabled(false);
    if (!isIpv4Address(ui.IPAddress->text())) {
        showMessage(ui.network_alert, tr("Error: IP address is not correct"), kShortMessageMs);
        return Apply::Invalid;
    }
    if (!isIpv4Address(ui.Gateway->text())) {
        showMessage(ui.network_alert, tr("Error: Default gateway is not correct"), kShortMessageMs);
        return Apply::Invalid;
    }
    NetworkParams::write(formValues(), secondDns, networkParams);
    const bool accepted = DeviceCommand::send(control, CmdSetNetworkParams, networkParams, sizeof networkParams);
    const QString account = ui.account->text();
    const QString password = ui.password->text();
    if (!accepted) return Apply::Refused;

    // The camera's answers to these three are not looked at.
    const QByteArray serial = Text8Bit::latin1Field(ui.SerialNumber->text(), camwire::kSerialFieldSize);
    const QByteArray name = Text8Bit::latin1Field(ui.DeviceName->text(), camwire::kDeviceNameFieldSize);
    DeviceCommand::send(control, CmdSetSerialNumber, serial.constData(), serial.size());
    DeviceCommand::send(control, CmdSetDeviceName, name.constData(), name.size());
    if (!account.isEmpty() && !password.isEmpty()) setAccount(account, password);
    return Apply::Accepted;
}

NetworkParams::Values DeviceInfo::formValues() const {
    NetworkParams::Values values;
    values.assign = ui.AssignCombo->currentIndex();
    values.ip = ui.IPAddress->text();
    values.mask = ui.SubnetMask->text();
    values.gateway = ui.Gateway->text();
    values.dns = ui.DNS->text();
    values.mac = ui.PhysicalAddress->text();
    return values;
}

void DeviceInfo::setAccount(QString account, QString password) {
    account = add_blank(account);
    password = add_blank(password);
    account_encode(account, accountRecord + camwire::account::name);
    account_encode(password, accountRecord + camwire::account::password);
    accountRecord[camwire::account::terminator] = 0;
    DeviceCommand::send(control, CmdSetAccount, accountRecord, sizeof accountRecord);
}

QString DeviceInfo::add_blank(QString str) { return AccountField::padded(str); }

// The returned text is always empty: callers read the buffer.
QString DeviceInfo::account_encode(QString str, unsigned char* buffer) {
    AccountField::encode(str, buffer);
    return QString();
}

void DeviceInfo::on_Reset_clicked() { showRecord(resetRecord); }

void DeviceInfo::showMessage(QLabel* line, const QString& text, int ms) {
    line->setText(text);
    line->show();
    // One timer per message: an earlier one still running hides a later message early.
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("hideAlertTimer"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, &DeviceInfo::hideAlert);
    connect(timer, &QTimer::timeout, timer, &QObject::deleteLater);
    timer->start(ms);
}

void DeviceInfo::hideAlert() {
    ui.network_alert->hide();
    ui.network_info->hide();
    ui.Setting->setEnabled(true);
}

void DeviceInfo::on_MAC_Reset_clicked() { ui.PhysicalAddress->setText(generateMAC(ui.PhysicalAddress->text())); }

QString DeviceInfo::generateMAC(QString ori_mac) {
    return MacGenerator::generate(ori_mac, QDateTime::currentDateTime());
}

QString DeviceInfo::convertInt(QString str) { return MacGenerator::hexDigitValue(str); }

QString DeviceInfo::convertDouble(QString tmp) { return BinaryText::hexPair(tmp); }

QString DeviceInfo::convert(QString tmp) { return BinaryText::hexDigit(tmp); }

void DeviceInfo::on_parameter_export_clicked() {
    char buffer[camwire::kBufferSize] = {};
    const int result = control.SendAndRecvProtocolPacket(CmdExportParams, nullptr, 0, buffer, -1);
    if (result <= 0) return;
    // A refused export writes nothing, not even an empty file: a refusal carries no text to save.
    if (!DeviceCommand::accepted(result, control.m_replyStatus)) {
        showSaveError();
        return;
    }
    const QString name = QFileDialog::getSaveFileName(this, tr("save parameter"), QStringLiteral("config"),
                                                      tr("Parameter Files (*.txt)"));
    if (name.isNull()) return;
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        showSaveError();
        return;
    }
    const qint64 length = static_cast<qint64>(qstrlen(buffer));
    const bool written = file.write(buffer, length) == length && file.flush();
    file.close();
    if (!written) {
        showSaveError();
        return;
    }
    QMessageBox::information(this, tr("Save"), tr("Save succes"), QMessageBox::Ok);
}

void DeviceInfo::showSaveError() { QMessageBox::warning(this, tr("Error"), tr("Save error"), QMessageBox::Ok); }

void DeviceInfo::on_Close_clicked() { close(); }

void DeviceInfo::paintEvent(QPaintEvent*) {
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void DeviceInfo::mousePressEvent(QMouseEvent* event) { dragOffset = event->globalPos() - pos(); }

void DeviceInfo::mouseMoveEvent(QMouseEvent* event) { move(event->globalPos() - dragOffset); }
