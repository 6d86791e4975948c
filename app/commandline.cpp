#include "app/commandline.h"

#include <QFileInfo>
#include <QStringList>

#include <cstdio>
#include <cstring>

namespace {

// The program's own options besides --help and --version: names, value name (empty for a
// switch) and description, translated in the context CommandLine.
struct OptionEntry
{
    const char *names[2];
    const char *valueName;
    const char *description;
};

const OptionEntry optionEntries[] = {
    {{"verbose", nullptr}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "Show diagnostic messages.")},
    {{"share", nullptr},
     nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "Share the picture to browsers on the network at start-up.")},
    {{"share-port", nullptr},
     QT_TRANSLATE_NOOP("CommandLine", "port"),
     QT_TRANSLATE_NOOP("CommandLine", "The first port to share on (8090 when not given).")},
};

const char *const windowlessArguments[] = {"-h", "--help", "--help-all", "-v", "--version"};

void writeError(const QString &text)
{
    std::fputs(qPrintable(text + QLatin1Char('\n')), stderr);
    std::fflush(stderr);
}

} // namespace

CommandLine::CommandLine()
{
    parser.setApplicationDescription(
        tr("Viewer and presentation program for USB document cameras"));
    parser.addHelpOption();
    parser.addVersionOption();
    for (const OptionEntry &entry : optionEntries) {
        QStringList names;
        for (const char *name : entry.names) {
            if (name)
                names << QLatin1String(name);
        }
        const QString description = tr(entry.description);
        if (entry.valueName)
            parser.addOption(QCommandLineOption(names, description, tr(entry.valueName)));
        else
            parser.addOption(QCommandLineOption(names, description));
    }
    parser.addPositionalArgument(
        tr("path"), tr("A film to play, or a photograph or folder of photographs to show."),
        tr("[path]"));
}

bool CommandLine::answersWithoutWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        for (const char *argument : windowlessArguments) {
            if (std::strcmp(argv[i], argument) == 0)
                return true;
        }
    }
    return false;
}

bool CommandLine::process(const QCoreApplication &application)
{
    if (!parser.parse(application.arguments())) {
        writeError(
            QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), parser.errorText()));
        return false;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    if (parser.positionalArguments().size() > 1) {
        writeError(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(),
                                                tr("Only one film, photograph or folder can "
                                                   "be opened.")));
        return false;
    }
    return true;
}

bool CommandLine::verbose() const
{
    return parser.isSet(QStringLiteral("verbose"));
}

QString CommandLine::path() const
{
    const QStringList paths = parser.positionalArguments();
    return paths.isEmpty() ? QString() : paths.first();
}

void CommandLine::reportUnopened(const QString &path)
{
    const QString reason =
        QFileInfo::exists(path)
            ? tr("\"%1\" cannot be opened as a film, a photograph or a folder of photographs.")
            : tr("\"%1\" does not exist.");
    writeError(QStringLiteral("%1: %2 %3")
                   .arg(QCoreApplication::applicationName(), reason.arg(path),
                        tr("Starting with the live camera.")));
}
