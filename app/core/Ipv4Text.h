#pragma once
// Dotted IPv4 texts and the 32-bit values of the wire records, whose lowest byte is the first octet.

#include <QString>
#include <cstdint>

QString ipToString(uint32_t value);
// No range check, by design: a part above 255 spills into the next octet and bits beyond bit 31 are
// lost. A missing part or one that is not a number reads as 0; parts after the fourth are ignored.
uint32_t ipFromString(QString text);
// Exactly four decimal octets 0-255 joined by dots, with no leading zero, sign or blank.
bool isIpv4Address(const QString& text);
