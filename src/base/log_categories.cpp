/*
 * Defines the program's logging categories, one per concern and each named under "kaveron.". Every
 * one starts at the threshold picked below, and other files log through these shared definitions.
 */
#include "base/log_categories.h"

#ifdef NDEBUG
// Release builds (NDEBUG) start each category at info, so qCDebug lines stay off until logging
// rules turn them on.
#define KAVERON_LOG_THRESHOLD QtInfoMsg
#else
#define KAVERON_LOG_THRESHOLD QtDebugMsg
#endif

Q_LOGGING_CATEGORY(lcConfig, "kaveron.config", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcHttp, "kaveron.http", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcApi, "kaveron.api", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcSession, "kaveron.session", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcCatalogue, "kaveron.catalogue", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcSales, "kaveron.sales", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcFinance, "kaveron.finance", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcLaundry, "kaveron.laundry", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcPrinting, "kaveron.printing", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcApp, "kaveron.app", KAVERON_LOG_THRESHOLD)
Q_LOGGING_CATEGORY(lcScreens, "kaveron.ui", KAVERON_LOG_THRESHOLD)
