/*
 * Defines the logging categories with a threshold of QtInfoMsg, which keeps debug lines off until
 * a filter rule enables them.
 */
#include "app/logging.h"

Q_LOGGING_CATEGORY(lcCamera, "tavolux.camera", QtInfoMsg)
Q_LOGGING_CATEGORY(lcRecord, "tavolux.record", QtInfoMsg)
Q_LOGGING_CATEGORY(lcFilm, "tavolux.film", QtInfoMsg)
Q_LOGGING_CATEGORY(lcPhoto, "tavolux.photo", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "tavolux.ui", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShare, "tavolux.share", QtInfoMsg)
