#pragma once

#include <camwire/ProtocolControl.h>

#include <QDialog>
#include <QPoint>
#include <QString>

#include "DeviceRecord.h"
#include "core/DeviceAccount.h"
#include "core/NetworkParams.h"
#include "ui_DeviceInfo.h"

class QLabel;

// The network settings of one camera over a session of its own: shown, applied, reset to factory
// settings, and the camera's parameter text saved to a file.
class DeviceInfo : public QDialog {
    Q_OBJECT

public:
    static constexpr int kShortMessageMs = 2000;  // address errors and the factory reset's result
    static constexpr int kLongMessageMs = 3000;   // the result of writing the network record

    explicit DeviceInfo(DeviceRecord record);
    ~DeviceInfo() override;

    // Connects to the camera, logs in with the account and reads its network record and information
    // block into the form. False when the connection or the login fails.
    bool connectDevice(QString ip, DeviceAccount account);
    // After a connectDevice that failed: true when the camera answered the login and refused it.
    bool loginRefused() const;
    void showRecord(DeviceRecord record);

private slots:
    void on_Setting_clicked();
    void setAccount(QString account, QString password);
    QString add_blank(QString str);
    QString account_encode(QString str, unsigned char* buffer);
    void on_Reset_clicked();
    void hideAlert();
    void on_MAC_Reset_clicked();
    void on_parameter_export_clicked();
    QString generateMAC(QString ori_mac);
    QString convertInt(QString str);
    QString convertDouble(QString tmp);
    QString convert(QString tmp);
    void on_Factory_Reset_clicked();
    void on_Close_clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Apply { Invalid, Refused, Accepted };

    // What Setting and Factory Set share: the address check, the network record and, once the camera
    // took it, serial number, device name and account. Invalid: the message is shown already.
    Apply applyForm(NetworkParams::SecondDns secondDns);
    NetworkParams::Values formValues() const;
    void showMessage(QLabel* line, const QString& text, int ms);
    void showSaveError();

    camwire::NetworkParamsRecord networkParams = {};
    camwire::AccountRecord accountRecord = {};
    camwire::DeviceInfoBlock infoBlock = {};
    Ui::DeviceInfo ui;
    DeviceRecord loadedRecord;
    DeviceRecord resetRecord;
    ProtocolControl control;
    QPoint dragOffset;
    bool m_loginRefused = false;
};
