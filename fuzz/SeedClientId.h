#pragma once
// The client identifier of the text-search seeds; the target puts its own in its place.

constexpr char kSeedClientId[] = "U2NvdXRsaW5lU2VhcmNoSEEDSEEDXX";
