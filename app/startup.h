#pragma once

#include <QString>
#include <QStringList>

class QIcon;
class QTranslator;

// The compiled translation file for a system locale name ("de_DE" → "Orbiq_de.qm"); any name
// not in the table, compared exactly, gives the English file.
QString translationFileForLocale(const QString &localeName);

// Loads Qt's own translation (buttons and standard dialogs, "qtbase_<lang>" from Qt's
// translations folder) for a locale that the program itself is translated into; false for every
// other locale, or when the file is not installed.
bool loadQtTranslation(QTranslator &translator, const QString &localeName);

// Records the system locale with Config::setLanguage (the first use of the settings store), then
// loads the matching file from ":/translations" into translator and installs it on the
// application, whether or not the load succeeded. Qt's own translation of the same language goes
// into qtTranslator and is installed beside it when it loads.
void installTranslation(QTranslator &translator, QTranslator &qtTranslator);

// The heap's policy for a day of recordings: every recording, film and stream brings threads of
// GStreamer's and the encoder's, and glibc would give each new thread a heap arena of its own
// (up to eight a core) and, after the first large picture freed, keep large pictures inside the
// heap rather than hand them back; together they grow the resident memory by megabytes with
// every recording. Two arenas, and pictures of 1 MB and more mapped on their own, keep it flat.
// Either setting given in the environment (MALLOC_ARENA_MAX, MALLOC_MMAP_THRESHOLD_) stays.
// Call first thing in main(), before any thread starts.
void boundHeap();

// The program's icon, drawn with the skins at 48, 128 and 256 pixels; the same pictures the
// desktop entry installs.
QIcon applicationIcon();

// Raises the process's soft limit of open files to its hard limit, so that the program's own
// needs (a recording, a snapshot, sharing's connections) never meet the desktop's low default
// of 1024; the limit now, whether raised or not.
long raiseOpenFileLimit();

// What the command line asks of sharing: "--share" starts it at start-up, "--share-port N" (or
// "--share-port=N") names the first port to try, 1 to 65535. error is set, in plain words, when
// the port is missing or no such number.
struct ShareOptions
{
    bool share = false;
    quint16 port = 8090;
    QString error;
};
ShareOptions shareOptions(const QStringList &arguments);
