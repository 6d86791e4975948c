#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>

// The program's command line: --help, --version, --verbose, --share, --share-port N,
// --virtual-camera, --broadcast ADDRESS and one optional film, photograph or folder to open; or
// --scan OUT.pdf [--scan-look LOOK] IMAGE..., which makes a PDF of photographs without a window.
// Every option is declared in one place, the constructor, from the table in commandline.cpp. GUI
// thread (or the main thread before any window exists).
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
    // Whether arguments ask for --scan (or name --scan-look), which the program answers without
    // a window. Reads the raw arguments, up to a "--".
    static bool asksForScan(int argc, char **argv);

    // Reads the application's arguments. --help and --version print their answer on standard
    // output and end the process with 0. An unknown option or more than one path prints the
    // error on standard error and returns false.
    bool process(const QCoreApplication &application);

    // Whether --verbose asked for the program's debug diagnostics.
    bool verbose() const;
    // Whether --virtual-camera asked for the virtual camera at start.
    bool virtualCamera() const;
    // The streaming server that --broadcast names (rtmp://, rtmps:// or srt://); empty when
    // none. The stream key never comes from the command line, where other users can read it.
    QString broadcastAddress() const;
    // The film, photograph or folder named on the command line; empty when none.
    QString path() const;
    // With --scan: the PDF to write, the look's name (default "document") and the images, in
    // order.
    QString scanOutput() const;
    QString scanLook() const;
    QStringList scanImages() const;

    // Why path cannot be opened, in a sentence naming it.
    static QString unopenedReason(const QString &path);
    // Writes why path could not be opened, and that the program starts with the live camera,
    // on standard error.
    static void reportUnopened(const QString &path);
    // Writes on standard error that --broadcast needs an rtmp://, rtmps:// or srt:// address.
    static void reportBadBroadcastAddress();
    // Writes on standard error that a copy of the program runs already but did not answer.
    static void reportNoAnswer();

private:
    QCommandLineParser parser;
};
