#include "NetworkParams.h"

#include <cstring>

#include "Ipv4Text.h"
#include "Text8Bit.h"

using namespace camwire;

// The MAC is read in the local code page and written in Latin-1; a MAC text is ASCII either way.
NetworkParams::Values NetworkParams::read(const NetworkParamsRecord& record) {
    Values values;
    values.assign = record[netrec::assign];
    values.ip = ipToString(getU32(record + netrec::ip));
    values.mask = ipToString(getU32(record + netrec::mask));
    values.gateway = ipToString(getU32(record + netrec::gateway));
    values.dns = ipToString(getU32(record + netrec::dns));
    values.mac = Text8Bit::fromLocal(Text8Bit::field(record + netrec::mac, netrec::macSize));
    return values;
}

void NetworkParams::write(const Values& values, SecondDns secondDns, NetworkParamsRecord& record) {
    putU32(record + netrec::ip, ipFromString(values.ip));
    putU32(record + netrec::mask, ipFromString(values.mask));
    putU32(record + netrec::gateway, ipFromString(values.gateway));
    putU32(record + netrec::dns, ipFromString(values.dns));
    if (secondDns == RepeatPreferredDns) putU32(record + netrec::dns2, ipFromString(values.dns));
    record[netrec::assign] = static_cast<unsigned char>(values.assign);
    const QByteArray mac = Text8Bit::latin1Field(values.mac, netrec::macSize);
    std::memcpy(record + netrec::mac, mac.constData(), netrec::macSize);
}
