#include "OnvifSearch.h"

#include <cstring>
#include <memory>

#include "OnvifClient.h"
#include "OnvifContext.h"
#include "core/Settings.h"
#include "stdsoap2.h"

const char OnvifSearch::kDeviceTextFormat[] =
    "IP=%1\n Platform-Message=%2\n \t\t\t\t\t\t\t\tMASK=%3 \n Gateway=%4 \n SYS_VER=%5 \n MAC=%6";

namespace {

constexpr int kHostField = 24;

// The host of a service address: after "//", up to a colon, a slash or the end; empty when there is
// none or it is longer than kHostField.
QByteArray hostOf(const char* serviceAddress) {
    const char* start = std::strstr(serviceAddress, "//");
    if (!start) return QByteArray();
    start += 2;
    const size_t length = std::strcspn(start, ":/");
    if (length == 0 || length > size_t(kHostField)) return QByteArray();
    return QByteArray(start, int(length));
}

template <size_t N>
void copyLatin1(char (&field)[N], const QByteArray& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.constData(), size_t(text.size()));
}

}  // namespace

OnvifSearch::OnvifSearch(QString localAddress) : localAddress(std::move(localAddress)) {
    Settings settings;
    readAccount(settings);
}

OnvifSearch::OnvifSearch(QString localAddress, Settings& settings) : localAddress(std::move(localAddress)) {
    readAccount(settings);
}

OnvifSearch::~OnvifSearch() = default;

void OnvifSearch::readAccount(Settings& settings) {
    QString secret;
    settings.password(Settings::OnvifPassword, &secret);
    setAccount(settings.onvifUser(), secret);
}

bool OnvifSearch::setAccount(QString user, QString password) {
    const QByteArray name = user.toLatin1(), secret = password.toLatin1();
    const bool fits = name.size() < kAccountField && secret.size() < kAccountField;
    copyLatin1(this->user, fits ? name : QByteArray());
    copyLatin1(this->password, fits ? secret : QByteArray());
    return fits;
}

QString OnvifSearch::deviceText(const OnvifDeviceRecord& r) {
    // One pass over the markers, so that a marker inside a value stays as it is.
    return QString::fromLatin1(kDeviceTextFormat)
        .arg(QString::fromUtf8(r.ip), QString::fromUtf8(r.model), QString::fromUtf8(r.mask),
             QString::fromUtf8(r.gateway), QString::fromUtf8(r.firmware), QString::fromUtf8(r.mac));
}

void OnvifSearch::queryDevice(struct soap* ctx, OnvifDeviceRecord* work, int index) {
    const char* endpoint = work[index].serviceAddress;
    if (!endpoint[0]) return;  // nothing to call
    ctx->error = SOAP_OK;
    // A failed query leaves its error in the context, so the later ones of this device send nothing.
    onvif_get_device_information(ctx, endpoint, user, password, work, index);
    onvif_get_network_interfaces(ctx, endpoint, user, password, work, index);
    onvif_get_default_gateway(ctx, endpoint, user, password, work, index);
    onvif_get_stream_uris(ctx, endpoint, user, password, work, index);
    onvif_get_dns(ctx, endpoint, user, password, work, index);
}

bool OnvifSearch::search() {
    records.clear();
    deviceTexts.clear();
    std::unique_ptr<OnvifDeviceRecord[]> work(new OnvifDeviceRecord[kOnvifMaxRecords]());
    int count = 0;
    onvif_discover_devices(&count, work.get(), localAddress.toLatin1().constData(), m_timing);

    OnvifContext context;
    if (!context.get()) return false;
    context.setTimeouts(m_timing.queryTimeoutMs, m_timing.queryTimeoutMs, m_timing.queryTimeoutMs);
    for (int i = 0; i < count; ++i) {
        queryDevice(context.get(), work.get(), i);
        OnvifDeviceRecord copy = work[i];
        if (!copy.model[0]) {
            const QByteArray host = hostOf(copy.serviceAddress);
            if (!host.isEmpty()) copyLatin1(copy.ip, host);
        }
        records.append(copy);
        deviceTexts.append(deviceText(copy));
    }
    return !records.isEmpty();
}

bool OnvifSearch::setNetwork(OnvifDeviceRecord record) {
    int callError = SOAP_OK;
    onvif_set_network_config(record.serviceAddress, user, password, record, &callError, m_timing);
    return callError == SOAP_OK;
}
