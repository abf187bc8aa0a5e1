#pragma once

#include <QLoggingCategory>

// Debug lines of the jobs that are not part of their fixed output ("scoutline.jobs").
Q_DECLARE_LOGGING_CATEGORY(lcJobs)
