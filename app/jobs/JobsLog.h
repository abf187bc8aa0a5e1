#pragma once

#include <QLoggingCategory>

// The jobs' own debug lines ("scoutline.jobs"). The lines of fixed text ("index:%1 ...", the parameter
// texts, "file end", ...) go to the default category through plain qDebug(), as in every folder.
Q_DECLARE_LOGGING_CATEGORY(lcJobs)
