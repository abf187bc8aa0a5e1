#pragma once
// The ONVIF client's free functions: WS-Discovery probe, device queries and the network write.
// Results: 0 for success, the toolkit's non-zero error code of the failed step, or -1 when a
// device's answer lacks an entry the function needs. Diagnostics go through onvif_trace.

#include "OnvifDeviceRecord.h"
#include "OnvifTiming.h"

struct soap;
struct SOAP_ENV__Header;

// Records one discovery writes at most; further matches are dropped and counted in the trace.
constexpr int kOnvifMaxRecords = 256;
// Work buffers of a device service address (199 characters) and a media service address (99).
constexpr int kOnvifServiceAddressBuffer = 200;
constexpr int kOnvifMediaAddressBuffer = 100;

// Copies src into dst without the leading zeros of its dotted numbers; a null src leaves dst as it is.
void onvif_normalize_xaddr(char* dst, const char* src);

// The subnet mask of ip's address class ("255.0.0.0", ...), or null outside the class table.
const char* onvif_class_mask(const char* ip);
// The prefix length of ip's address class (8, 16 or 24), or -1 outside the class table.
int onvif_class_prefix_length(const char* ip);

// Prepares ctx and header for one probe and installs header as the context's SOAP header.
void onvif_init_probe_header(struct soap* ctx, struct SOAP_ENV__Header* header);

// Probes four times from localIp and writes the service addresses of the video transmitters that
// answer into records (zeroed by the caller, kOnvifMaxRecords of them); *count is the number used.
int onvif_discover_devices(int* count, OnvifDeviceRecord* records, const char* localIp,
                           const OnvifTiming& timing = OnvifTiming());

// Device queries on the caller's context, each filling fields of records[index].
int onvif_get_device_information(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                                 OnvifDeviceRecord* records, int index);
int onvif_get_network_interfaces(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                                 OnvifDeviceRecord* records, int index);
int onvif_get_default_gateway(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                              OnvifDeviceRecord* records, int index);
int onvif_get_dns(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                  OnvifDeviceRecord* records, int index);
int onvif_get_stream_uris(struct soap* ctx, const char* endpoint, const char* user, const char* password,
                          OnvifDeviceRecord* records, int index);

// Writes the record's network settings to the device; the result is its RebootNeeded answer (0 or 1)
// or the error of the failed step. callError, when given, is 0 only when every call succeeded, so a
// Sender fault (toolkit code 1) can be told apart from a reboot request.
int onvif_set_network_config(const char* endpoint, const char* user, const char* password, OnvifDeviceRecord record,
                             int* callError = nullptr, const OnvifTiming& timing = OnvifTiming());
