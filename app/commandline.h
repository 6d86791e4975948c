#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

// The program's command line: --help, --version, --verbose, --share, --share-port N and one
// optional film, photograph or folder to open. Every option is declared in one place, the
// constructor, from the table in commandline.cpp. GUI thread (or the main thread before any window exists).
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)

public:
    // Declares the options; their descriptions are translated with the translator installed at
    // the time.
    CommandLine();

    // Whether arguments ask for --help or --version, which the program answers without a
    // window (and so without a display). Reads the raw arguments, up to a "--".
    static bool answersWithoutWindow(int argc, char **argv);

    // Reads the application's arguments. --help and --version print their answer on standard
    // output and end the process with 0. An unknown option or more than one path prints the
    // error on standard error and returns false.
    bool process(const QCoreApplication &application);

    // Whether --verbose asked for the program's debug diagnostics.
    bool verbose() const;
    // The film, photograph or folder named on the command line; empty when none.
    QString path() const;

    // Writes why path could not be opened, and that the program starts with the live camera,
    // on standard error.
    static void reportUnopened(const QString &path);

private:
    QCommandLineParser parser;
};
