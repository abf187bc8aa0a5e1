// The network write: default gateway and DNS for a fixed address, then the first interface.
#include "OnvifCall.h"
#include "OnvifClient.h"
#include "OnvifContext.h"

using onvif::addToken;
using onvif::callFailed;
using onvif::missing;

namespace {

struct Account {
    const char* endpoint;
    const char* user;
    const char* password;
};

int traceGateway(struct soap* ctx, const Account& a) {
    if (int error = addToken(ctx, a.user, a.password)) return error;
    _tds__GetNetworkDefaultGateway request;
    _tds__GetNetworkDefaultGatewayResponse response;
    if (soap_call___tds__GetNetworkDefaultGateway(ctx, a.endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetNetworkDefaultGateway");
    const tt__NetworkGateway* gateway = response.NetworkGateway;
    const bool known = gateway && gateway->__sizeIPv4Address > 0 && gateway->IPv4Address && gateway->IPv4Address[0];
    onvif_trace("Current gateway:%s\n", known ? gateway->IPv4Address[0] : "");
    return SOAP_OK;
}

int setGateway(struct soap* ctx, const Account& a, const char* gateway) {
    if (int error = addToken(ctx, a.user, a.password)) return error;
    _tds__SetNetworkDefaultGateway request;
    char* address = soap_strdup(ctx, gateway);
    request.__sizeIPv4Address = 1;
    request.IPv4Address = &address;
    _tds__SetNetworkDefaultGatewayResponse response;
    if (soap_call___tds__SetNetworkDefaultGateway(ctx, a.endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "SetNetworkDefaultGateway");
    return SOAP_OK;
}

int setDns(struct soap* ctx, const Account& a, const char* dns) {
    if (int error = addToken(ctx, a.user, a.password)) return error;
    tt__IPAddress server;
    server.Type = tt__IPType__IPv4;
    server.IPv4Address = soap_strdup(ctx, dns);
    _tds__SetDNS request;
    request.FromDHCP = false;
    request.__sizeDNSManual = 1;
    request.DNSManual = &server;
    _tds__SetDNSResponse response;
    if (soap_call___tds__SetDNS(ctx, a.endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "SetDNS");
    return SOAP_OK;
}

// The token of the first interface the device lists, in memory of the context.
int firstInterfaceToken(struct soap* ctx, const Account& a, char** token) {
    if (int error = addToken(ctx, a.user, a.password)) return error;
    _tds__GetNetworkInterfaces request;
    _tds__GetNetworkInterfacesResponse response;
    if (soap_call___tds__GetNetworkInterfaces(ctx, a.endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "GetNetworkInterfaces");
    onvif_trace("GetNetworkInterfaces OK!\n");
    if (response.__sizeNetworkInterfaces < 1 || !response.NetworkInterfaces || !response.NetworkInterfaces[0].token)
        return missing("GetNetworkInterfaces", "network interface");
    *token = response.NetworkInterfaces[0].token;
    return SOAP_OK;
}

// DHCP on, or DHCP off with one manual address; the device's RebootNeeded answer in *reboot.
int setInterface(struct soap* ctx, const Account& a, char* token, bool dhcp, const char* ip, int prefixLength,
                 bool* reboot) {
    if (int error = addToken(ctx, a.user, a.password)) return error;
    bool on = true;
    bool dhcpFlag = dhcp;
    tt__PrefixedIPv4Address manual;
    manual.Address = soap_strdup(ctx, ip);
    manual.PrefixLength = prefixLength;
    tt__IPv4NetworkInterfaceSetConfiguration ipv4;
    ipv4.Enabled = &on;
    ipv4.DHCP = &dhcpFlag;
    if (!dhcp) {
        ipv4.__sizeManual = 1;
        ipv4.Manual = &manual;
    }
    tt__NetworkInterfaceSetConfiguration settings;
    settings.Enabled = &on;
    settings.IPv4 = &ipv4;
    _tds__SetNetworkInterfaces request;
    request.InterfaceToken = token;
    request.NetworkInterface = &settings;
    _tds__SetNetworkInterfacesResponse response;
    if (soap_call___tds__SetNetworkInterfaces(ctx, a.endpoint, nullptr, &request, &response) != SOAP_OK)
        return callFailed(ctx, "SetNetworkInterfaces");
    *reboot = response.RebootNeeded;
    return SOAP_OK;
}

int writeNetwork(const Account& a, const OnvifDeviceRecord& record, const OnvifTiming& timing, int* callError) {
    const bool dhcp = record.dhcp[0] == '1';
    const bool fixedFirst = record.dhcp[0] == '0';
    const int prefixLength = dhcp ? 0 : onvif_class_prefix_length(record.ip);
    if (prefixLength < 0) {
        onvif_trace("No prefix length for the address class of %s: nothing sent\n", record.ip);
        return *callError = -1;
    }
    OnvifContext context;
    struct soap* ctx = context.get();
    if (!ctx) {
        onvif_trace("No SOAP context for the network write\n");
        return *callError = SOAP_EOM;
    }
    context.setTimeouts(timing.writeTimeoutMs, timing.writeTimeoutMs, timing.writeConnectTimeoutMs);
    if (fixedFirst) {
        if (int error = traceGateway(ctx, a)) return *callError = error;
        if (int error = setGateway(ctx, a, record.gateway)) return *callError = error;
        if (int error = setDns(ctx, a, record.dns)) return *callError = error;
    }
    char* token = nullptr;
    if (int error = firstInterfaceToken(ctx, a, &token)) return *callError = error;
    bool reboot = false;
    if (int error = setInterface(ctx, a, token, dhcp, record.ip, prefixLength, &reboot)) return *callError = error;
    onvif_trace("rebootNeeded:%d\n", reboot ? 1 : 0);
    *callError = SOAP_OK;
    return reboot ? 1 : 0;
}

}  // namespace

int onvif_set_network_config(const char* endpoint, const char* user, const char* password, OnvifDeviceRecord record,
                             int* callError, const OnvifTiming& timing) {
    int error = SOAP_OK;
    const int result = writeNetwork(Account{endpoint, user, password}, record, timing, &error);
    if (callError) *callError = error;
    return result;
}
