#pragma once
// Searches the ONVIF devices on one local interface, reads each one's identity, network settings and
// stream addresses, and writes a device's network settings back, with the ONVIF account.

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include "OnvifDeviceRecord.h"
#include "OnvifTiming.h"

class Settings;

class OnvifSearch : public QObject {
    Q_OBJECT
public:
    // Device text of one record: IP, model, mask, gateway, firmware, MAC (eight tabs before MASK).
    static const char kDeviceTextFormat[];
    static constexpr int kAccountField = 64;  // user name and password, 63 characters and the terminator

    // The account comes from the user's settings store.
    explicit OnvifSearch(QString localAddress);
    // The account comes from the given store.
    OnvifSearch(QString localAddress, Settings& settings);
    ~OnvifSearch() override;

    // False when a text does not fit its 63 characters; the account is then left empty.
    bool setAccount(QString user, QString password);
    // Tests pass shorter waits.
    void setTiming(const OnvifTiming& timing) { m_timing = timing; }

    // A whole search; true when at least one device was found.
    bool search();
    // Writes the record's network settings to its device; false for any failed call, a Sender fault too.
    bool setNetwork(OnvifDeviceRecord record);

    // The results of the last search, in discovery order.
    const QList<OnvifDeviceRecord>& foundRecords() const { return records; }
    const QStringList& foundDeviceTexts() const { return deviceTexts; }

    static QString deviceText(const OnvifDeviceRecord& record);

private:
    void readAccount(Settings& settings);
    void queryDevice(struct soap* ctx, OnvifDeviceRecord* work, int index);

    QString localAddress;
    QList<OnvifDeviceRecord> records;
    QStringList deviceTexts;
    char user[kAccountField];
    char password[kAccountField];
    OnvifTiming m_timing;
};
