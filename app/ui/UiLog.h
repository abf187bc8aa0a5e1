#pragma once

#include <QLoggingCategory>

// The window's own debug lines ("scoutline.ui"). The lines of fixed text (the shown list, "empty column",
// the row indexes, "index:") go to the default category through plain qDebug(), as in every folder.
Q_DECLARE_LOGGING_CATEGORY(lcUi)
