#pragma once

#include <QLoggingCategory>

// Debug lines of the searches ("scoutline.discovery").
Q_DECLARE_LOGGING_CATEGORY(lcDiscovery)
