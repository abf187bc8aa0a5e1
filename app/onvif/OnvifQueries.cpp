// Device queries: each call carries its own UsernameToken; results are stored as record texts.
#include "OnvifCall.h"
#include "OnvifClient.h"

using onvif::addToken;
using onvif::callFailed;
using onvif::copyField;
using onvif::missing;

namespace {

// The address of the first interface's IPv4 configuration: from DHCP or the first manual one.
const char* configuredAddress(const tt__IPv4Configuration& config) {
    if (config.DHCP) return config.FromDHCP ? config.FromDHCP->Address : nullptr;
    return config.__sizeManual > 0 && config.Manual ? config.Manual[0].Address : nullptr;
}

// The media service address from the device's capabilities, normalised into media.
int mediaAddress(struct soap* ctx, const char* endpoint, const char* user, const char* password, char* media) {
    if (int error = addToken(ctx, user, password)) return error;
    _tds__GetCapabilities request;
    tt__CapabilityCategory category = tt__CapabilityCategory__Media;
    request.__sizeCategory = 1;
    request.Category = &category;
    _tds__GetCapabilitiesResponse response;
    if (soap_call___tds__GetCapabilities(ctx, endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetCapabilities");
    if (!response.Capabilities || !response.Capabilities->Media || !response.Capabilities->Media->XAddr)
        return missing("GetCapabilities", "Media XAddr");
    const char* xaddr = response.Capabilities->Media->XAddr;
    if (std::strlen(xaddr) >= size_t(kOnvifMediaAddressBuffer)) {
        onvif_trace("Media XAddr too long: %zu characters\n", std::strlen(xaddr));
        return -1;
    }
    std::memset(media, 0, kOnvifMediaAddressBuffer);
    onvif_normalize_xaddr(media, xaddr);
    return SOAP_OK;
}

template <size_t N>
int streamUri(struct soap* ctx, const char* media, const char* user, const char* password, tt__StreamSetup* setup,
              const char* profileToken, char (&field)[N]) {
    if (!profileToken) return missing("GetProfiles", "profile token");
    if (int error = addToken(ctx, user, password)) return error;
    _trt__GetStreamUri request;
    request.StreamSetup = setup;
    request.ProfileToken = const_cast<char*>(profileToken);
    _trt__GetStreamUriResponse response;
    if (soap_call___trt__GetStreamUri(ctx, media, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetStreamUri");
    if (!response.MediaUri || !response.MediaUri->Uri) return missing("GetStreamUri", "MediaUri");
    copyField(field, response.MediaUri->Uri);
    onvif_trace("StreamUri:%s profile:%s\n", response.MediaUri->Uri, profileToken);
    return SOAP_OK;
}

}  // namespace

int onvif_get_network_interfaces(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                                 OnvifDeviceRecord* records, int index) {
    if (int error = addToken(ctx, user, password)) return error;
    _tds__GetNetworkInterfaces request;
    _tds__GetNetworkInterfacesResponse response;
    if (soap_call___tds__GetNetworkInterfaces(ctx, endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetNetworkInterfaces");
    if (response.__sizeNetworkInterfaces < 1 || !response.NetworkInterfaces)
        return missing("GetNetworkInterfaces", "network interface");
    const tt__NetworkInterface& first = response.NetworkInterfaces[0];
    if (!first.Info || !first.Info->HwAddress) return missing("GetNetworkInterfaces", "HwAddress");
    if (!first.IPv4 || !first.IPv4->Config) return missing("GetNetworkInterfaces", "IPv4 configuration");
    const tt__IPv4Configuration& config = *first.IPv4->Config;
    const char* address = configuredAddress(config);
    if (!address) return missing("GetNetworkInterfaces", config.DHCP ? "FromDHCP address" : "manual address");

    OnvifDeviceRecord& record = records[index];
    onvif_trace("DHCP:%d\n", config.DHCP ? 1 : 0);
    copyField(record.dhcp, config.DHCP ? "1" : "0");
    copyField(record.mac, first.Info->HwAddress);
    copyField(record.ip, address);
    if (const char* mask = onvif_class_mask(record.ip)) copyField(record.mask, mask);
    onvif_trace("IP:%s MAC:%s\n", record.ip, record.mac);
    return SOAP_OK;
}

int onvif_get_default_gateway(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                              OnvifDeviceRecord* records, int index) {
    if (int error = addToken(ctx, user, password)) return error;
    _tds__GetNetworkDefaultGateway request;
    _tds__GetNetworkDefaultGatewayResponse response;
    if (soap_call___tds__GetNetworkDefaultGateway(ctx, endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetNetworkDefaultGateway");
    if (!response.NetworkGateway) return missing("GetNetworkDefaultGateway", "NetworkGateway");
    const tt__NetworkGateway& gateway = *response.NetworkGateway;
    if (gateway.__sizeIPv4Address < 1 || !gateway.IPv4Address) {
        onvif_trace("NetworkGateway size Error:%d\n", 0);
        return -1;
    }
    if (!gateway.IPv4Address[0]) return missing("GetNetworkDefaultGateway", "IPv4Address");
    copyField(records[index].gateway, gateway.IPv4Address[0]);
    onvif_trace("Gateway:%s\n", records[index].gateway);
    return SOAP_OK;
}

int onvif_get_dns(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                  OnvifDeviceRecord* records, int index) {
    if (int error = addToken(ctx, user, password)) return error;
    _tds__GetDNS request;
    _tds__GetDNSResponse response;
    if (soap_call___tds__GetDNS(ctx, endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetDNS");
    if (!response.DNSInformation) return missing("GetDNS", "DNSInformation");
    const tt__DNSInformation& dns = *response.DNSInformation;
    const tt__IPAddress* first = nullptr;
    if (dns.FromDHCP) {
        if (dns.__sizeDNSFromDHCP < 1 || !dns.DNSFromDHCP) {
            onvif_trace("FirstDns (From DHCP) size Error:%d\n", 0);
            return -1;
        }
        first = &dns.DNSFromDHCP[0];
    } else {
        if (dns.__sizeDNSManual < 1 || !dns.DNSManual) {
            onvif_trace("FirstDns (Manual) size Error:%d\n", dns.__sizeDNSManual);
            return -1;
        }
        first = &dns.DNSManual[0];
    }
    if (!first->IPv4Address) return missing("GetDNS", "IPv4Address");
    copyField(records[index].dns, first->IPv4Address);
    onvif_trace("FirstDns:%s\n", records[index].dns);
    return SOAP_OK;
}

int onvif_get_device_information(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                                 OnvifDeviceRecord* records, int index) {
    if (int error = addToken(ctx, user, password)) return error;
    _tds__GetDeviceInformation request;
    _tds__GetDeviceInformationResponse response;
    if (soap_call___tds__GetDeviceInformation(ctx, endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetDeviceInformation");
    if (!response.FirmwareVersion || !response.Model)
        return missing("GetDeviceInformation", "FirmwareVersion or Model");
    copyField(records[index].firmware, response.FirmwareVersion);
    copyField(records[index].model, response.Model);
    onvif_trace("HardwareId:%s\n", response.HardwareId ? response.HardwareId : "");
    onvif_trace("FirmwareVersion:%s\n", response.FirmwareVersion);
    return SOAP_OK;
}

int onvif_get_stream_uris(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                          OnvifDeviceRecord* records, int index) {
    char media[kOnvifMediaAddressBuffer] = {};
    if (int error = mediaAddress(ctx, endpoint, user, password, media)) return error;

    if (int error = addToken(ctx, user, password)) return error;
    _trt__GetProfiles request;
    _trt__GetProfilesResponse profiles;
    if (soap_call___trt__GetProfiles(ctx, media, nullptr, &request, &profiles) != SOAP_OK)
        return callFailed(ctx, "GetProfiles");
    if (profiles.__sizeProfiles < 1 || !profiles.Profiles) {
        onvif_trace("__sizeProfiles Error:%d\n", profiles.__sizeProfiles);
        return -1;
    }
    onvif_trace("Profiles:%d\n", profiles.__sizeProfiles);

    tt__Transport transport;
    transport.Protocol = tt__TransportProtocol__UDP;
    tt__StreamSetup setup;
    setup.Stream = tt__StreamType__RTP_Unicast;
    setup.Transport = &transport;
    OnvifDeviceRecord& record = records[index];
    if (int error = streamUri(ctx, media, user, password, &setup, profiles.Profiles[0].token, record.mainStreamUri))
        return error;
    if (profiles.__sizeProfiles > 1)
        return streamUri(ctx, media, user, password, &setup, profiles.Profiles[1].token, record.subStreamUri);
    return SOAP_OK;
}
