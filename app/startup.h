#pragma once

#include <QString>
#include <QStringList>

class QIcon;
class QTranslator;
class QWidget;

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

// Moves window so that it is centred on the whole desktop (not the available area); a window
// larger than the desktop gets negative coordinates.
void centreOnDesktop(QWidget *window);

// The program's icon, drawn with the skins at 48, 128 and 256 pixels; the same pictures the
// desktop entry installs.
QIcon applicationIcon();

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
