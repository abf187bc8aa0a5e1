#pragma once

#include <QString>

// The fixed part of every client identifier: 20 base64 characters.
extern const char kClientIdPrefix[];

// The prefix followed by ten letters from a to y or A to Y, drawn after seeding the generator
// with the current second.
QString makeClientId();
