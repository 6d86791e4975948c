#pragma once

#include <QLoggingCategory>

// The program's diagnostic lines by area. Warnings and errors always show; debug lines only when
// asked for, with QT_LOGGING_RULES="tavolux.*.debug=true" or the --verbose option.
Q_DECLARE_LOGGING_CATEGORY(lcCamera)
Q_DECLARE_LOGGING_CATEGORY(lcRecord)
Q_DECLARE_LOGGING_CATEGORY(lcFilm)
Q_DECLARE_LOGGING_CATEGORY(lcPhoto)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
Q_DECLARE_LOGGING_CATEGORY(lcShare)
