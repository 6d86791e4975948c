/*
 * Turns a table of options into a QCommandLineParser and its results into plain values for main().
 * Two static scans read raw argv first, before an application object exists, and decide whether a
 * window is needed at all. process() then parses the same arguments in full, and the getters have
 * meaning only after it has returned true. Errors go to standard error behind the application
 * name, so that name has to be set before process() runs.
 */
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
    // Unused slots are null and the constructor skips them, so a short alias can take the second
    // slot.
    const char *names[2];
    // The constructor tests this pointer: null declares a switch, and an option that takes a value
    // needs a name here.
    const char *valueName;
    const char *description;
};

// QT_TRANSLATE_NOOP only marks the literals for extraction; the look-up is the constructor's tr(),
// so the context here must stay the class's own.
const OptionEntry optionEntries[] = {
    {{"verbose", nullptr}, nullptr, QT_TRANSLATE_NOOP("CommandLine", "Show diagnostic messages.")},
    {{"share", nullptr},
     nullptr,
     QT_TRANSLATE_NOOP("CommandLine", "Share the picture to browsers on the network at start-up.")},
    {{"share-port", nullptr},
     QT_TRANSLATE_NOOP("CommandLine", "port"),
     QT_TRANSLATE_NOOP("CommandLine", "The first port to share on (8090 when not given).")},
    {{"virtual-camera", nullptr},
     nullptr,
     QT_TRANSLATE_NOOP("CommandLine",
                       "Offer the picture as a camera to video-call programs at start-up.")},
    {{"scan", nullptr},
     QT_TRANSLATE_NOOP("CommandLine", "file"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "Write the sheets on the images named after it into one searchable PDF, "
                       "without a window.")},
    {{"scan-look", nullptr},
     QT_TRANSLATE_NOOP("CommandLine", "look"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "The look of scanned pages: colour, grey or document (the default).")},
    {{"broadcast", nullptr},
     QT_TRANSLATE_NOOP("CommandLine", "address"),
     QT_TRANSLATE_NOOP("CommandLine",
                       "Go live to a streaming server (rtmp:// or srt://) at start-up; the stream "
                       "key comes from TAVOLUX_STREAM_KEY or the saved key.")},
};

// Compared whole, so a combined form such as -hv is not found here; process() still answers it,
// but after the QApplication has been created.
const char *const windowlessArguments[] = {"-h", "--help", "--help-all", "-v", "--version"};

void writeError(const QString &text)
{
    // Written as text, not as a format, so a percent sign in a path comes out unchanged.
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
    // The syntax [path] only shapes the help text; the parser accepts any number of paths, and
    // process() enforces the limit.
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

// Accepts an option alone or with its value attached. For --scan=a.pdf the first 6 characters
// match and the next is '=', so it counts; --scanner has 'n' there and does not. --scan-look=grey
// fails against --scan because of the '-', then matches --scan-look at length 11. Equal prefixes
// mean that the argument has at least that many characters, so reading the one after them stays
// within the string.
bool CommandLine::asksForScan(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--") == 0)
            return false;
        // --scan-look alone is answered there too: with its error, not with a window.
        for (const char *option : {"--scan", "--scan-look"}) {
            const size_t length = std::strlen(option);
            if (std::strncmp(argv[i], option, length) == 0 &&
                (argv[i][length] == '\0' || argv[i][length] == '='))
                return true;
        }
    }
    return false;
}

bool CommandLine::process(const QCoreApplication &application)
{
    // parse() hands errors back, where the parser's own process() would end the program. An
    // unknown option next to --help therefore gives the error and not the help.
    if (!parser.parse(application.arguments())) {
        writeError(
            QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(), parser.errorText()));
        return false;
    }
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        parser.showHelp(0);
    // Has to come before the check for a single path, because a scan takes any number of images.
    if (parser.isSet(QStringLiteral("scan"))) {
        if (parser.positionalArguments().isEmpty()) {
            writeError(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(),
                                                    tr("--scan needs at least one image.")));
            return false;
        }
        return true;
    }
    if (parser.isSet(QStringLiteral("scan-look"))) {
        writeError(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(),
                                                tr("--scan-look goes with --scan.")));
        return false;
    }
    if (parser.positionalArguments().size() > 1) {
        writeError(QStringLiteral("%1: %2").arg(QCoreApplication::applicationName(),
                                                tr("Only one film, photograph or folder can "
                                                   "be opened.")));
        return false;
    }
    return true;
}

void CommandLine::reportBadBroadcastAddress()
{
    // The address itself is never repeated: it may hold a secret.
    writeError(QStringLiteral("%1: %2").arg(
        QCoreApplication::applicationName(),
        tr("--broadcast takes an rtmp://, rtmps:// or srt:// address.")));
}

QString CommandLine::broadcastAddress() const
{
    // An address of blanks alone becomes empty, which main() takes as no broadcast asked for.
    return parser.value(QStringLiteral("broadcast")).trimmed();
}

bool CommandLine::verbose() const
{
    return parser.isSet(QStringLiteral("verbose"));
}

bool CommandLine::virtualCamera() const
{
    return parser.isSet(QStringLiteral("virtual-camera"));
}

QString CommandLine::path() const
{
    const QStringList paths = parser.positionalArguments();
    return paths.isEmpty() ? QString() : paths.first();
}

QString CommandLine::scanOutput() const
{
    return parser.value(QStringLiteral("scan"));
}

QString CommandLine::scanLook() const
{
    // The default covers only a missing option: --scan-look= gives an empty name. The name is
    // returned as typed, without a check against the known looks.
    return parser.isSet(QStringLiteral("scan-look")) ? parser.value(QStringLiteral("scan-look"))
                                                     : QStringLiteral("document");
}

QStringList CommandLine::scanImages() const
{
    return parser.positionalArguments();
}

QString CommandLine::unopenedReason(const QString &path)
{
    const QString reason =
        QFileInfo::exists(path)
            ? tr("\"%1\" cannot be opened as a film, a photograph or a folder of photographs.")
            : tr("\"%1\" does not exist.");
    return reason.arg(path);
}

void CommandLine::reportUnopened(const QString &path)
{
    // The three texts are filled in by one arg() call, so a path that itself contains %3 is not
    // expanded again.
    writeError(QStringLiteral("%1: %2 %3")
                   .arg(QCoreApplication::applicationName(), unopenedReason(path),
                        tr("Starting with the live camera.")));
}

void CommandLine::reportNoAnswer()
{
    writeError(QStringLiteral("%1: %2").arg(
        QCoreApplication::applicationName(),
        tr("Tavolux is running already but does not answer. Try again once it has ended.")));
}
