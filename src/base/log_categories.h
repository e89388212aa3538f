#pragma once

#include <QLoggingCategory>

// The program's diagnostic lines by concern. qCDebug builds a line's text
// only while its category is on: on in debug builds, off in release builds
// (QT_LOGGING_RULES="kaveron.*.debug=true" turns them on there).
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
Q_DECLARE_LOGGING_CATEGORY(lcApi)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcCatalogue)
Q_DECLARE_LOGGING_CATEGORY(lcSales)
Q_DECLARE_LOGGING_CATEGORY(lcFinance)
Q_DECLARE_LOGGING_CATEGORY(lcLaundry)
Q_DECLARE_LOGGING_CATEGORY(lcPrinting)
Q_DECLARE_LOGGING_CATEGORY(lcApp)
Q_DECLARE_LOGGING_CATEGORY(lcScreens)
