// configprobe [startup] [set]
//   startup: run the start-up's translation step first (records the locale)
//   set:     write a known value through every setter before printing
// Prints every setting as "name=value", one per line, in the order of the settings table.

#include "app/config.h"
#include "app/startup.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTranslator>

namespace {

QString sizeText(const QSize &size)
{
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Halvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavolux"));
    const QStringList arguments = QCoreApplication::arguments();

    QTranslator translator;
    QTranslator qtTranslator;
    if (arguments.contains(QStringLiteral("startup")))
        installTranslation(translator, qtTranslator);

    if (arguments.contains(QStringLiteral("set"))) {
        Config::setSnapshotMode(ImageCanvas::SnapshotContinuous);
        Config::setSnapshotInterval(300);
        Config::setSnapshotPath(QStringLiteral("/srv/snaps"));
        Config::setRecordPath(QStringLiteral("/srv/films"));
        Config::setResolution(QSize(1920, 1080));
        Config::setRecordingResolution(QSize(2048, 1536));
        Config::setFlicker(2);
    }

    QTextStream out(stdout);
    out << "snapshotMode=" << Config::snapshotMode() << '\n'
        << "snapshotInterval=" << Config::snapshotInterval() << '\n'
        << "snapshotPath=" << Config::snapshotPath() << '\n'
        << "recordPath=" << Config::recordPath() << '\n'
        << "resolution=" << sizeText(Config::resolution()) << '\n'
        << "recordingResolution=" << sizeText(Config::recordingResolution()) << '\n'
        << "language=" << Config::getLanguage() << '\n'
        << "flicker=" << Config::flicker() << '\n'
        << "translator=" << (translator.isEmpty() ? "empty" : "loaded") << '\n';
    return 0;
}
