#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include "UdpCast.h"

// Size of each field that checkReply reads a reply value into (63 characters and a zero byte).
constexpr int kReplyFieldSize = 64;

// Copies the value after the first key in text (the key too when keepKey is non-zero) into dst,
// up to a carriage return, line feed or zero byte, at most size - 1 characters, and terminates
// it. -1 when key does not occur (dst untouched), else 0.
int extractField(char* dst, const char* key, const char* text, int keepKey, int size);

// Replaces every byte by its complement, in place.
void invertBytes(char* buffer, int length);

// The cameras' text search on one local interface: one inverted request to the group
// 239.255.255.240:8010 from local port 8010, inverted replies checked and decoded as GBK.
class QzSearch : public QObject {
    Q_OBJECT
public:
    explicit QzSearch(const QString& localAddress);
    ~QzSearch() override;

    // Sends the next request and reads replies until quiet; true when one was kept.
    bool search();
    QStringList resultList() const { return m_resultList; }
    QString rawText() const { return m_rawText; }
    QString clientId() const { return m_clientId; }
    // True when reply echoes this object's identifier and current sequence number after the
    // success status line.
    bool checkReply(const char* reply);
    // The request text of one search, before inversion.
    static QByteArray requestText(int sequence, const QString& clientId);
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
    int m_sequence = 0;
    QStringList m_resultList;
    UdpCast m_socket;
    int m_expectedType;
    int m_lastState = 0;
};
