#pragma once

#include <QStringList>
#include <QVector>

// The machine's IPv4 addresses, adapter by adapter.
class LocalAddresses {
public:
    // Each adapter's IPv4 address texts, adapters in interface-index order, addresses in the
    // platform's order.
    static QVector<QStringList> adapters();
    // The texts of the adapters in order, leaving out every text that contains "0.0.0.0".
    static QStringList usable(const QVector<QStringList>& adapters);
    static QStringList list() { return usable(adapters()); }
};
