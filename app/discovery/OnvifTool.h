#pragma once

#include <camwire/ProtocolControl.h>

#include <QObject>
#include <QString>
#include <QStringList>

#include "UdpCast.h"

// WS-Discovery search on one local interface: two fixed Probes, replies matched as text, and
// for every device service address found the device's information block over camwire.
class OnvifTool : public QObject {
    Q_OBJECT
public:
    static const char kProbeDevice[];   // Probe for tds:Device, 789 characters
    static const char kProbeNetwork[];  // Probe for dn:NetworkVideoTransmitter, 805 characters

    explicit OnvifTool(const QString& localAddress);
    ~OnvifTool() override;

    // Sends both Probes and reads replies until quiet; true when a device was listed.
    bool search();
    QStringList resultList() const { return m_resultList; }
    // The device text of the device at ip, or the empty string when it does not answer.
    QString getDeviceInfo(const QString& ip);
    // The text after the first begin up to the last end (to the end when none follows).
    static QString extractBetween(const QString& text, const QString& begin, const QString& end);
    // One reply datagram as the search reads it (public for the fuzz targets).
    void handleDatagram(const QByteArray& datagram);

public slots:
    void readyRead();
    int getResultType(const QByteArray& data);
    int getResultState(const QByteArray& data);

signals:
    void finish();

private:
    QString m_rawText;
    QString m_localAddress;
    QString m_clientId;
    QStringList m_resultList;
    UdpCast m_socket;
    ProtocolControl m_session;
    int m_expectedType;
    int m_lastState = 0;
};
