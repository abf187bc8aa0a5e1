// gSOAP interface header of the ONVIF client: soapcpp2 generates the client code from it at build time.
//
// It imports the toolkit's WS-Discovery 2005/04 (with WS-Addressing 2004/08) and WS-Security headers
// and declares the ONVIF types and operations of the device management and media services that the
// client calls. Element names and namespaces follow the ONVIF ver10 schemas; elements the client
// does not read are left out (the toolkit skips unknown elements on input). The build adapts three
// of the imported headers (see CMakeLists.txt): WS-Security without SAML, WS-Addressing 2004/08
// without the 2005/08 namespace on input, WS-SecureConversation in its 2005/02 namespace.

#import "wsdd10.h"
#import "wsse.h"
#import "custom/duration.h"

// Namespaces bound without types of their own. WS-Addressing 1.0 is bound by directive, since its
// header clashes with the 2004/08 one that WS-Discovery imports.
//gsoap chan   schema namespace: http://schemas.microsoft.com/ws/2005/02/duplex
//gsoap wsa5   schema namespace: http://www.w3.org/2005/08/addressing
//gsoap wsa5   schema namespace2: http://schemas.xmlsoap.org/ws/2004/08/addressing
//gsoap xmime  schema namespace: http://tempuri.org/xmime.xsd
//gsoap xop    schema namespace: http://www.w3.org/2004/08/xop/include
//gsoap wsrfbf schema namespace: http://docs.oasis-open.org/wsrf/bf-2
//gsoap wstop  schema namespace: http://docs.oasis-open.org/wsn/t-1
//gsoap wsrfr  schema namespace: http://docs.oasis-open.org/wsrf/r-2
//gsoap tad    schema namespace: http://www.onvif.org/ver10/analyticsdevice/wsdl
//gsoap tan    schema namespace: http://www.onvif.org/ver20/analytics/wsdl
//gsoap tdn    schema namespace: http://www.onvif.org/ver10/network/wsdl
//gsoap tev    schema namespace: http://www.onvif.org/ver10/events/wsdl
//gsoap wsnt   schema namespace: http://docs.oasis-open.org/wsn/b-2
//gsoap timg   schema namespace: http://www.onvif.org/ver20/imaging/wsdl
//gsoap tls    schema namespace: http://www.onvif.org/ver10/display/wsdl
//gsoap tmd    schema namespace: http://www.onvif.org/ver10/deviceIO/wsdl
//gsoap tptz   schema namespace: http://www.onvif.org/ver20/ptz/wsdl
//gsoap trc    schema namespace: http://www.onvif.org/ver10/recording/wsdl
//gsoap trp    schema namespace: http://www.onvif.org/ver10/replay/wsdl
//gsoap trv    schema namespace: http://www.onvif.org/ver10/receiver/wsdl
//gsoap tse    schema namespace: http://www.onvif.org/ver10/search/wsdl

/******************************************************************************\
 * ONVIF schema, http://www.onvif.org/ver10/schema
\******************************************************************************/

//gsoap tt schema namespace: http://www.onvif.org/ver10/schema
//gsoap tt schema elementForm: qualified
//gsoap tt schema attributeForm: unqualified

typedef char* tt__ReferenceToken;
typedef char* tt__Name;
typedef char* tt__IPv4Address;
typedef char* tt__IPv6Address;
typedef char* tt__HwAddress;

enum tt__CapabilityCategory {
    tt__CapabilityCategory__All,
    tt__CapabilityCategory__Analytics,
    tt__CapabilityCategory__Device,
    tt__CapabilityCategory__Events,
    tt__CapabilityCategory__Imaging,
    tt__CapabilityCategory__Media,
    tt__CapabilityCategory__PTZ
};

enum tt__IPType { tt__IPType__IPv4, tt__IPType__IPv6 };

enum tt__StreamType { tt__StreamType__RTP_Unicast, tt__StreamType__RTP_Multicast };

enum tt__TransportProtocol {
    tt__TransportProtocol__UDP,
    tt__TransportProtocol__TCP,
    tt__TransportProtocol__RTSP,
    tt__TransportProtocol__HTTP
};

struct tt__RealTimeStreamingCapabilities {
    bool* RTPMulticast 0;
    bool* RTP_USCORETCP 0;
    bool* RTP_USCORERTSP_USCORETCP 0;
};

struct tt__MediaCapabilities {
    char* XAddr 1;
    struct tt__RealTimeStreamingCapabilities* StreamingCapabilities 1;
};

struct tt__Capabilities {
    struct tt__MediaCapabilities* Media 0;
};

struct tt__PrefixedIPv4Address {
    tt__IPv4Address Address 1;
    int PrefixLength 1;
};

struct tt__IPv4Configuration {
    $int __sizeManual 0;
    struct tt__PrefixedIPv4Address* Manual 0;
    struct tt__PrefixedIPv4Address* LinkLocal 0;
    struct tt__PrefixedIPv4Address* FromDHCP 0;
    bool DHCP 1;
};

struct tt__IPv4NetworkInterface {
    bool Enabled 1;
    struct tt__IPv4Configuration* Config 1;
};

struct tt__NetworkInterfaceInfo {
    char* Name 0;
    tt__HwAddress HwAddress 1;
    int* MTU 0;
};

struct tt__NetworkInterface {
    @tt__ReferenceToken token 1;
    bool Enabled 1;
    struct tt__NetworkInterfaceInfo* Info 0;
    struct tt__IPv4NetworkInterface* IPv4 0;
};

struct tt__IPv4NetworkInterfaceSetConfiguration {
    bool* Enabled 0;
    $int __sizeManual 0;
    struct tt__PrefixedIPv4Address* Manual 0;
    bool* DHCP 0;
};

struct tt__NetworkInterfaceSetConfiguration {
    bool* Enabled 0;
    struct tt__IPv4NetworkInterfaceSetConfiguration* IPv4 0;
};

struct tt__IPAddress {
    enum tt__IPType Type 1;
    tt__IPv4Address IPv4Address 0;
    tt__IPv6Address IPv6Address 0;
};

struct tt__DNSInformation {
    bool FromDHCP 1;
    $int __sizeSearchDomain 0;
    char** SearchDomain 0;
    $int __sizeDNSFromDHCP 0;
    struct tt__IPAddress* DNSFromDHCP 0;
    $int __sizeDNSManual 0;
    struct tt__IPAddress* DNSManual 0;
};

struct tt__NetworkGateway {
    $int __sizeIPv4Address 0;
    tt__IPv4Address* IPv4Address 0;
    $int __sizeIPv6Address 0;
    tt__IPv6Address* IPv6Address 0;
};

struct tt__Profile {
    @tt__ReferenceToken token 1;
    @bool* fixed 0;
    tt__Name Name 1;
};

struct tt__Transport {
    enum tt__TransportProtocol Protocol 1;
    struct tt__Transport* Tunnel 0;
};

struct tt__StreamSetup {
    enum tt__StreamType Stream 1;
    struct tt__Transport* Transport 1;
};

struct tt__MediaUri {
    char* Uri 1;
    bool InvalidAfterConnect 1;
    bool InvalidAfterReboot 1;
    xsd__duration Timeout 1;
};

/******************************************************************************\
 * Device management service, http://www.onvif.org/ver10/device/wsdl
\******************************************************************************/

//gsoap tds schema namespace: http://www.onvif.org/ver10/device/wsdl
//gsoap tds schema elementForm: qualified
//gsoap tds schema attributeForm: unqualified
//gsoap tds service name: DeviceBinding
//gsoap tds service type: Device
//gsoap tds service namespace: http://www.onvif.org/ver10/device/wsdl

struct _tds__GetDeviceInformation {};
struct _tds__GetDeviceInformationResponse {
    char* Manufacturer 1;
    char* Model 1;
    char* FirmwareVersion 1;
    char* SerialNumber 1;
    char* HardwareId 1;
};

struct _tds__GetCapabilities {
    $int __sizeCategory 0;
    enum tt__CapabilityCategory* Category 0;
};
struct _tds__GetCapabilitiesResponse {
    struct tt__Capabilities* Capabilities 1;
};

struct _tds__GetNetworkInterfaces {};
struct _tds__GetNetworkInterfacesResponse {
    $int __sizeNetworkInterfaces 1;
    struct tt__NetworkInterface* NetworkInterfaces 1;
};

struct _tds__SetNetworkInterfaces {
    tt__ReferenceToken InterfaceToken 1;
    struct tt__NetworkInterfaceSetConfiguration* NetworkInterface 1;
};
struct _tds__SetNetworkInterfacesResponse {
    bool RebootNeeded 1;
};

struct _tds__GetDNS {};
struct _tds__GetDNSResponse {
    struct tt__DNSInformation* DNSInformation 1;
};

struct _tds__SetDNS {
    bool FromDHCP 1;
    $int __sizeSearchDomain 0;
    char** SearchDomain 0;
    $int __sizeDNSManual 0;
    struct tt__IPAddress* DNSManual 0;
};
struct _tds__SetDNSResponse {};

struct _tds__GetNetworkDefaultGateway {};
struct _tds__GetNetworkDefaultGatewayResponse {
    struct tt__NetworkGateway* NetworkGateway 1;
};

struct _tds__SetNetworkDefaultGateway {
    $int __sizeIPv4Address 0;
    tt__IPv4Address* IPv4Address 0;
    $int __sizeIPv6Address 0;
    tt__IPv6Address* IPv6Address 0;
};
struct _tds__SetNetworkDefaultGatewayResponse {};

//gsoap tds service method-action: GetDeviceInformation http://www.onvif.org/ver10/device/wsdl/GetDeviceInformation
int __tds__GetDeviceInformation(struct _tds__GetDeviceInformation* tds__GetDeviceInformation,
                                struct _tds__GetDeviceInformationResponse* tds__GetDeviceInformationResponse);

//gsoap tds service method-action: GetCapabilities http://www.onvif.org/ver10/device/wsdl/GetCapabilities
int __tds__GetCapabilities(struct _tds__GetCapabilities* tds__GetCapabilities,
                           struct _tds__GetCapabilitiesResponse* tds__GetCapabilitiesResponse);

//gsoap tds service method-action: GetNetworkInterfaces http://www.onvif.org/ver10/device/wsdl/GetNetworkInterfaces
int __tds__GetNetworkInterfaces(struct _tds__GetNetworkInterfaces* tds__GetNetworkInterfaces,
                                struct _tds__GetNetworkInterfacesResponse* tds__GetNetworkInterfacesResponse);

//gsoap tds service method-action: SetNetworkInterfaces http://www.onvif.org/ver10/device/wsdl/SetNetworkInterfaces
int __tds__SetNetworkInterfaces(struct _tds__SetNetworkInterfaces* tds__SetNetworkInterfaces,
                                struct _tds__SetNetworkInterfacesResponse* tds__SetNetworkInterfacesResponse);

//gsoap tds service method-action: GetDNS http://www.onvif.org/ver10/device/wsdl/GetDNS
int __tds__GetDNS(struct _tds__GetDNS* tds__GetDNS, struct _tds__GetDNSResponse* tds__GetDNSResponse);

//gsoap tds service method-action: SetDNS http://www.onvif.org/ver10/device/wsdl/SetDNS
int __tds__SetDNS(struct _tds__SetDNS* tds__SetDNS, struct _tds__SetDNSResponse* tds__SetDNSResponse);

//gsoap tds service method-action: GetNetworkDefaultGateway http://www.onvif.org/ver10/device/wsdl/GetNetworkDefaultGateway
int __tds__GetNetworkDefaultGateway(
    struct _tds__GetNetworkDefaultGateway* tds__GetNetworkDefaultGateway,
    struct _tds__GetNetworkDefaultGatewayResponse* tds__GetNetworkDefaultGatewayResponse);

//gsoap tds service method-action: SetNetworkDefaultGateway http://www.onvif.org/ver10/device/wsdl/SetNetworkDefaultGateway
int __tds__SetNetworkDefaultGateway(
    struct _tds__SetNetworkDefaultGateway* tds__SetNetworkDefaultGateway,
    struct _tds__SetNetworkDefaultGatewayResponse* tds__SetNetworkDefaultGatewayResponse);

/******************************************************************************\
 * Media service, http://www.onvif.org/ver10/media/wsdl
\******************************************************************************/

//gsoap trt schema namespace: http://www.onvif.org/ver10/media/wsdl
//gsoap trt schema elementForm: qualified
//gsoap trt schema attributeForm: unqualified
//gsoap trt service name: MediaBinding
//gsoap trt service type: Media
//gsoap trt service namespace: http://www.onvif.org/ver10/media/wsdl

struct _trt__GetProfiles {};
struct _trt__GetProfilesResponse {
    $int __sizeProfiles 0;
    struct tt__Profile* Profiles 0;
};

struct _trt__GetStreamUri {
    struct tt__StreamSetup* StreamSetup 1;
    tt__ReferenceToken ProfileToken 1;
};
struct _trt__GetStreamUriResponse {
    struct tt__MediaUri* MediaUri 1;
};

//gsoap trt service method-action: GetProfiles http://www.onvif.org/ver10/media/wsdl/GetProfiles
int __trt__GetProfiles(struct _trt__GetProfiles* trt__GetProfiles,
                       struct _trt__GetProfilesResponse* trt__GetProfilesResponse);

//gsoap trt service method-action: GetStreamUri http://www.onvif.org/ver10/media/wsdl/GetStreamUri
int __trt__GetStreamUri(struct _trt__GetStreamUri* trt__GetStreamUri,
                        struct _trt__GetStreamUriResponse* trt__GetStreamUriResponse);

// soapcpp2 orders the namespace table by the last new name of each prefix; these declarations,
// one per prefix, fix that order.
struct wsa__NamespaceOrder;
struct wsdd__NamespaceOrder;
struct chan__NamespaceOrder;
struct wsa5__NamespaceOrder;
struct c14n__NamespaceOrder;
struct wsu__NamespaceOrder;
struct xenc__NamespaceOrder;
struct wsc__NamespaceOrder;
struct ds__NamespaceOrder;
struct wsse__NamespaceOrder;
struct xmime__NamespaceOrder;
struct xop__NamespaceOrder;
struct tt__NamespaceOrder;
struct wsrfbf__NamespaceOrder;
struct wstop__NamespaceOrder;
struct wsrfr__NamespaceOrder;
struct tad__NamespaceOrder;
struct tan__NamespaceOrder;
struct tdn__NamespaceOrder;
struct tds__NamespaceOrder;
struct tev__NamespaceOrder;
struct wsnt__NamespaceOrder;
struct timg__NamespaceOrder;
struct tls__NamespaceOrder;
struct tmd__NamespaceOrder;
struct tptz__NamespaceOrder;
struct trc__NamespaceOrder;
struct trp__NamespaceOrder;
struct trt__NamespaceOrder;
struct trv__NamespaceOrder;
struct tse__NamespaceOrder;
