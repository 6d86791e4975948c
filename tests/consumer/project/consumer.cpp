// Exits 0 when the program's code and its compiled-in resources came with tavolux_core alone.
#include "app/startup.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

// Looks up an icon and a German translation among the Qt resources, then calls the program's own
// locale lookup, and reports the outcome through the exit code.
int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const char *const resources[] = {":/icons/Background/MAIN_WINDOWS.png",
                                     ":/translations/Orbiq_de.qm"};
    for (const char *resource : resources) {
        if (!QFile::exists(QLatin1String(resource))) {
            // Stops at the first resource not found, so stderr names at most one.
            std::fprintf(stderr, "missing %s\n", resource);
            return 1;
        }
    }
    return translationFileForLocale(QStringLiteral("de_DE")) == QLatin1String("Orbiq_de.qm") ? 0
                                                                                             : 1;
}
