#pragma once

#include <QLoggingCategory>

// Debug lines of the window and its dialogs ("scoutline.ui").
Q_DECLARE_LOGGING_CATEGORY(lcUi)
