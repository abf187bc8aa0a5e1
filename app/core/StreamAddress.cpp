#include "StreamAddress.h"

#include <QRegularExpression>

#include "Ipv4Text.h"

namespace {

const QString kScheme = QStringLiteral("rtmp://");
constexpr qlonglong kPortLimit = 65536;

// A host name: 3 to 255 characters, labels of up to 63, at least two labels. The separator is any
// character, as the pattern has always been written.
bool isHostName(const QString& host) {
    static const QRegularExpression kHostName(
        QStringLiteral("^(?=^.{3,255}$)[a-zA-Z0-9][-a-zA-Z0-9]{0,62}(.[a-zA-Z0-9][-a-zA-Z0-9]{0,62})+$"));
    return kHostName.match(host).hasMatch();
}

}  // namespace

StreamAddress::Reason StreamAddress::check(const QString& address) {
    const int scheme = address.indexOf(kScheme);
    const int slash = scheme < 0 ? -1 : address.indexOf(QLatin1Char('/'), scheme + kScheme.size());
    if (slash < 0) return AddressError;
    const QString hostPort = address.mid(scheme + kScheme.size(), slash - scheme - kScheme.size());
    const QString host = hostPort.section(QLatin1Char(':'), 0, 0);
    const QString port = hostPort.section(QLatin1Char(':'), 1);
    if (isIpv4Address(host)) return port.toLongLong() < kPortLimit ? Valid : PortError;
    // A text before the first "." that reads as a non-zero number is a broken address, not a name.
    if (host.section(QLatin1Char('.'), 0, 0).toLongLong() == 0 && isHostName(host)) return Valid;
    return AddressError;
}
