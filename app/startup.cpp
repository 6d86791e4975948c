/*
 * Prepares the process around start-up: interface language, icon, open-file limit, heap settings
 * and the sharing options of the command line. The functions keep no state of their own. One table
 * decides both the program's translation file and whether Qt's own texts are loaded, so the two
 * agree. The caller owns both translators, which must live as long as their texts are wanted, and
 * the application object must exist before they are installed.
 */
#include "app/startup.h"

#include "app/config.h"

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <malloc.h>
#include <sys/resource.h>

namespace {

struct LocaleTranslation
{
    const char *locale;
    const char *file;
};

// Searched in this order; the first exact match decides.
const LocaleTranslation localeTranslations[] = {
    {"zh_TW", "Orbiq_zh-tw.qm"}, {"fr_FR", "Orbiq_fr.qm"}, {"ja_JP", "Orbiq_ja.qm"},
    {"de_DE", "Orbiq_de.qm"},    {"es_ES", "Orbiq_es.qm"}, {"ru_RU", "Orbiq_ru.qm"},
};

const char *const englishTranslation = "Orbiq_en.qm";

} // namespace

QString translationFileForLocale(const QString &localeName)
{
    for (const LocaleTranslation &entry : localeTranslations) {
        if (localeName == QLatin1String(entry.locale))
            return QLatin1String(entry.file);
    }
    return QLatin1String(englishTranslation);
}

bool loadQtTranslation(QTranslator &translator, const QString &localeName)
{
    // Only the program's own languages: a locale it shows in English keeps Qt's buttons English
    // too, so that one window never mixes two languages.
    if (translationFileForLocale(localeName) == QLatin1String(englishTranslation))
        return false;
    // load() also tries shorter forms of the locale's name, so "de_DE" finds qtbase_de.
    return translator.load(QLocale(localeName), QStringLiteral("qtbase"), QStringLiteral("_"),
                           QLibraryInfo::location(QLibraryInfo::TranslationsPath));
}

void installTranslation(QTranslator &translator, QTranslator &qtTranslator)
{
    const QString localeName = QLocale::system().name();
    Config::setLanguage(localeName);
    // A file that does not load leaves the translator empty: the English source texts show.
    (void)translator.load(translationFileForLocale(localeName), QStringLiteral(":/translations"));
    QCoreApplication::installTranslator(&translator);
    // The translator installed last is searched first, so Qt's texts are asked before the
    // program's.
    if (loadQtTranslation(qtTranslator, localeName))
        QCoreApplication::installTranslator(&qtTranslator);
}

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {48, 128, 256})
        icon.addFile(QStringLiteral(":/icons/app/tavolux-%1.png").arg(size), QSize(size, size));
    return icon;
}

long raiseOpenFileLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return -1;
    if (limit.rlim_cur != limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        // An unlimited hard limit is still bounded by the kernel's own maximum.
        if (setrlimit(RLIMIT_NOFILE, &raised) != 0 && limit.rlim_max == RLIM_INFINITY) {
            QFile maximum(QStringLiteral("/proc/sys/fs/nr_open"));
            if (maximum.open(QIODevice::ReadOnly)) {
                raised.rlim_cur = rlim_t(maximum.readAll().trimmed().toLongLong());
                setrlimit(RLIMIT_NOFILE, &raised);
            }
        }
        // Read back because either call may have failed: the limit in force is returned, not the
        // one asked for.
        getrlimit(RLIMIT_NOFILE, &limit);
    }
    // -1 stands for no limit as well as for a limit that cannot be read.
    return limit.rlim_cur == RLIM_INFINITY ? -1 : long(limit.rlim_cur);
}

ShareOptions shareOptions(const QStringList &arguments)
{
    ShareOptions options;
    const QString portOption = QStringLiteral("--share-port");
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (argument == QLatin1String("--share")) {
            options.share = true;
            continue;
        }
        QString value;
        if (argument == portOption) {
            if (i + 1 >= arguments.size()) {
                options.error = QStringLiteral("--share-port needs a port number.");
                return options;
            }
            // The next argument is taken whatever it is: "--share-port --share" gives the value
            // "--share", which is refused below and does not turn sharing on.
            value = arguments.at(++i);
        } else if (argument.startsWith(portOption + QLatin1Char('='))) {
            value = argument.mid(portOption.size() + 1);
        } else {
            continue;
        }
        bool number = false;
        const int port = value.toInt(&number, 10);
        // The range keeps the cast below exact: 65536 would wrap to 0 in 16 bits. An empty value,
        // as from "--share-port=", fails as no number.
        if (!number || port < 1 || port > 65535) {
            options.error =
                QStringLiteral("--share-port takes a port from 1 to 65535, not \"%1\".").arg(value);
            return options;
        }
        options.port = quint16(port);
    }
    return options;
}

void boundHeap()
{
    if (!qEnvironmentVariableIsSet("MALLOC_ARENA_MAX"))
        mallopt(M_ARENA_MAX, 2);
    // A threshold set by hand also stops glibc from raising it by itself when mapped blocks are
    // freed. A 1920 × 1080 picture at 4 bytes a pixel takes 8294400 bytes, above the 1048576 here,
    // so it is mapped on its own.
    if (!qEnvironmentVariableIsSet("MALLOC_MMAP_THRESHOLD_"))
        mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
}
