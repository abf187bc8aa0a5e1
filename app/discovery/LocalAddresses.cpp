#include "LocalAddresses.h"

#include <QNetworkInterface>
#include <algorithm>

QVector<QStringList> LocalAddresses::adapters() {
    QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    std::stable_sort(interfaces.begin(), interfaces.end(),
                     [](const QNetworkInterface& a, const QNetworkInterface& b) { return a.index() < b.index(); });
    QVector<QStringList> result;
    for (const QNetworkInterface& interface : interfaces) {
        QStringList addresses;
        for (const QNetworkAddressEntry& entry : interface.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) addresses.append(entry.ip().toString());
        }
        result.append(addresses);
    }
    return result;
}

QStringList LocalAddresses::usable(const QVector<QStringList>& adapters) {
    QStringList result;
    for (const QStringList& addresses : adapters) {
        for (const QString& address : addresses) {
            if (!address.contains(QLatin1String("0.0.0.0"))) result.append(address);
        }
    }
    return result;
}
