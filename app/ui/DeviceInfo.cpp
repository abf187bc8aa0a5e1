#include "DeviceInfo.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QRegExp>
#include <QStringList>
#include <QStyleOption>
#include <QTimer>
#include <cstring>

#include "DeviceLogin.h"
#include "Text8Bit.h"

namespace {

// Four decimal octets 0-255 joined by dots, no leading zero, sign or blank.
const char kAddressPattern[] =
    "((25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])[\\.]){3}"
    "(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9][0-9]|[0-9])";

bool isAddress(const QString& text) {
    QRegExp pattern(QString::fromLatin1(kAddressPattern), Qt::CaseSensitive, QRegExp::RegExp);
    return pattern.exactMatch(text);
}

// Text of a fixed-width field that ends at its first zero byte or at its width.
QByteArray fieldText(const unsigned char* field, int width) {
    const auto* begin = reinterpret_cast<const char*>(field);
    return QByteArray(begin, static_cast<int>(qstrnlen(begin, static_cast<uint>(width))));
}

// The text's first width Latin-1 bytes, zero-filled to width.
QByteArray latin1Field(const QString& text, int width) {
    QByteArray field = text.toLatin1().left(width);
    field.append(QByteArray(width - field.size(), '\0'));
    return field;
}

// The number of the MAC field's width in binary, '0'-filled on the left; wider numbers keep every digit.
QString binaryField(int value, int width) { return QStringLiteral("%1").arg(value, width, 2, QLatin1Char('0')); }

}  // namespace

QString ipToString(uint32_t value) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(value & 0xFF)
        .arg((value >> 8) & 0xFF)
        .arg((value >> 16) & 0xFF)
        .arg(value >> 24);
}

uint32_t ipFromString(QString text) {
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    uint32_t value = 0;
    for (int i = 0; i < 4 && i < parts.size(); ++i) value |= static_cast<uint32_t>(parts[i].toInt()) << (8 * i);
    return value;
}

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

    using namespace camwire;
    loadedRecord.assign = networkParams[netrec::assign];
    loadedRecord.mask = ipToString(getU32(networkParams + netrec::mask));
    loadedRecord.gateway = ipToString(getU32(networkParams + netrec::gateway));
    loadedRecord.dns = ipToString(getU32(networkParams + netrec::dns));
    loadedRecord.mac = Text8Bit::fromLocal(fieldText(networkParams + netrec::mac, netrec::macSize));
    resetRecord = loadedRecord;
    showRecord(loadedRecord);
    ui.SerialNumber->setText(QString::fromUtf8(fieldText(infoBlock + devinfo::serial, devinfo::serialSize)));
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
    ui.DeviceName->setText(QString::fromUtf8(fieldText(infoBlock + devinfo::name, devinfo::nameSize)));
    ui.DeviceFirmware->setText(QString::fromUtf8(fieldText(infoBlock + devinfo::firmware, devinfo::firmwareSize)));
}

void DeviceInfo::on_Setting_clicked() {
    const Apply result = applyForm(true);
    if (result == Apply::Invalid) return;
    if (result == Apply::Accepted) {
        showMessage(ui.network_info, tr("Setting success, please re-search"), kLongMessageMs);
    } else {
        showMessage(ui.network_alert, tr("Setting failed"), kLongMessageMs);
    }
}

void DeviceInfo::on_Factory_Reset_clicked() {
    const Apply result = applyForm(false);
    if (result == Apply::Invalid) return;
    if (result == Apply::Refused) {
        showMessage(ui.network_alert, tr("Setting failed"), kLongMessageMs);
        return;
    }
    const unsigned char reset = 1;
    if (sendAccepted(CmdFactoryReset, &reset, sizeof reset)) {
        showMessage(ui.network_info, tr("Factory Reset success"), kShortMessageMs);
    } else {
        showMessage(ui.network_alert, tr("Factory Reset failed"), kShortMessageMs);
    }
}

DeviceInfo::Apply DeviceInfo::applyForm(bool repeatPreferredDns) {
    ui.Setting->setEnabled(false);
    if (!isAddress(ui.IPAddress->text())) {
        showMessage(ui.network_alert, tr("Error: IP address is not correct"), kShortMessageMs);
        return Apply::Invalid;
    }
    if (!isAddress(ui.Gateway->text())) {
        showMessage(ui.network_alert, tr("Error: Default gateway is not correct"), kShortMessageMs);
        return Apply::Invalid;
    }
    fillNetworkParams(repeatPreferredDns);
    const bool accepted = sendAccepted(CmdSetNetworkParams, networkParams, sizeof networkParams);
    const QString account = ui.account->text();
    const QString password = ui.password->text();
    if (!accepted) return Apply::Refused;

    // The camera's answers to these three are not looked at.
    const QByteArray serial = latin1Field(ui.SerialNumber->text(), camwire::kSerialFieldSize);
    const QByteArray name = latin1Field(ui.DeviceName->text(), camwire::kDeviceNameFieldSize);
    sendAccepted(CmdSetSerialNumber, serial.constData(), serial.size());
    sendAccepted(CmdSetDeviceName, name.constData(), name.size());
    if (!account.isEmpty() && !password.isEmpty()) setAccount(account, password);
    return Apply::Accepted;
}

// Bytes the form does not show (the second DNS for Factory Set, 38-45) keep what the record holds.
void DeviceInfo::fillNetworkParams(bool repeatPreferredDns) {
    using namespace camwire;
    putU32(networkParams + netrec::ip, ipFromString(ui.IPAddress->text()));
    putU32(networkParams + netrec::mask, ipFromString(ui.SubnetMask->text()));
    putU32(networkParams + netrec::gateway, ipFromString(ui.Gateway->text()));
    putU32(networkParams + netrec::dns, ipFromString(ui.DNS->text()));
    if (repeatPreferredDns) putU32(networkParams + netrec::dns2, ipFromString(ui.DNS->text()));
    networkParams[netrec::assign] = static_cast<unsigned char>(ui.AssignCombo->currentIndex());
    const QByteArray mac = latin1Field(ui.PhysicalAddress->text(), netrec::macSize);
    std::memcpy(networkParams + netrec::mac, mac.constData(), netrec::macSize);
}

bool DeviceInfo::sendAccepted(unsigned char command, const void* payload, int length) {
    const int result =
        control.SendAndRecvProtocolPacket(command, static_cast<const char*>(payload), length, nullptr, 0);
    return result > 0 && control.m_replyStatus == 1;
}

void DeviceInfo::setAccount(QString account, QString password) {
    account = add_blank(account);
    password = add_blank(password);
    account_encode(account, accountRecord + camwire::account::name);
    account_encode(password, accountRecord + camwire::account::password);
    accountRecord[camwire::account::terminator] = 0;
    sendAccepted(CmdSetAccount, accountRecord, sizeof accountRecord);
}

QString DeviceInfo::add_blank(QString str) {
    if (str.size() < camwire::account::fieldSize) str.append(QString(camwire::account::fieldSize - str.size(), ' '));
    return str;
}

// Each byte less one; a text that ends early (at a NUL) is filled with spaces first.
QString DeviceInfo::account_encode(QString str, unsigned char* buffer) {
    const int width = camwire::account::fieldSize;
    QByteArray bytes = Text8Bit::local(str);
    bytes.truncate(static_cast<int>(qstrnlen(bytes.constData(), static_cast<uint>(width))));
    bytes.append(QByteArray(width - bytes.size(), ' '));
    for (int i = 0; i < width; ++i) buffer[i] = static_cast<unsigned char>(static_cast<unsigned char>(bytes[i]) - 1);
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

QString DeviceInfo::generateMAC(QString ori_mac) { return generateMACAt(ori_mac, QDateTime::currentDateTime()); }

// Binary digits of the first octet and of the time, read as six hexadecimal pairs; on days 1 to 15
// the text has 47 digits and the last pair's missing digit reads as 0.
QString DeviceInfo::generateMACAt(const QString& ori_mac, const QDateTime& now) {
    const QString first = ori_mac.split(QLatin1Char(':'), Qt::KeepEmptyParts).first();
    const QString high = convertInt(QString(first.size() > 0 ? first[0] : QChar(0)));
    const QString low = convertInt(QString(first.size() > 1 ? first[1] : QChar(0)));
    const QDate date = now.date();
    const QTime time = now.time();
    const QString bits = binaryField(high.toInt(), 4) + binaryField(low.toInt(), 4) +
                         binaryField(date.year() - 1900, 10) + binaryField(date.month(), 4) +
                         binaryField(date.day(), 4) + binaryField(time.hour(), 5) + binaryField(time.minute(), 6) +
                         binaryField(time.second(), 6) + binaryField(time.msec() / 64, 4);
    QStringList pairs;
    for (int offset = 0; offset <= 40; offset += 8) pairs << convertDouble(bits.mid(offset, 8));
    return QStringLiteral("%1:%2:%3:%4:%5:%6").arg(pairs[0], pairs[1], pairs[2], pairs[3], pairs[4], pairs[5]);
}

// A lower-case hexadecimal letter becomes its decimal value; any other text stays as it is.
QString DeviceInfo::convertInt(QString str) {
    if (str.toInt() != 0) return str;
    const QString letters = QStringLiteral("abcdef");
    const int letter = str.size() == 1 ? letters.indexOf(str[0]) : -1;
    return letter < 0 ? str : QString::number(10 + letter);
}

QString DeviceInfo::convertDouble(QString tmp) { return convert(tmp.mid(0, 4)) + convert(tmp.mid(4, 4)); }

QString DeviceInfo::convert(QString tmp) {
    int value = 0;
    for (int i = 0; i < 4; ++i) {
        if (i < tmp.size() && tmp[i] == QLatin1Char('1')) value += 8 >> i;
    }
    return QString::number(value, 16);
}

void DeviceInfo::on_parameter_export_clicked() {
    char buffer[camwire::kBufferSize] = {};
    if (control.SendAndRecvProtocolPacket(CmdExportParams, nullptr, 0, buffer, -1) <= 0) return;
    // A refusal carries no text: there is nothing to save.
    if (control.m_replyStatus != 1) {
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
