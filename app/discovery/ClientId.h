#pragma once

#include <QString>
#include <ctime>

// The fixed part of every client identifier: 20 base64 characters.
extern const char kClientIdPrefix[];

// The prefix followed by ten letters from a to y or A to Y, drawn after seeding the generator
// with the current second.
QString makeClientId();
// The same, seeded with the given second instead of the current one.
QString makeClientId(std::time_t second);
