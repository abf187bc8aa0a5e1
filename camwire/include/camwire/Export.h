#pragma once

#if defined(CAMWIRE_STATIC)
#define CAMWIRE_EXPORT
#else
#define CAMWIRE_EXPORT __attribute__((visibility("default")))
#endif
