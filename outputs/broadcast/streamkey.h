#pragma once

#include <QString>

// The stream key of a broadcast and the addresses built with it. The key is a secret: it lives
// in a file of its own that only the user may read, never in the settings file beside it, and
// every address shown or logged has it hidden.
//
// Any thread; the file functions touch only the key's file.
class StreamKey
{
public:
    // The environment variable that hands the key to one run of the program; it takes
    // precedence over the saved key.
    static constexpr const char *ENVIRONMENT_VARIABLE = "TAVOLUX_STREAM_KEY";
    // What stands for a hidden secret in a shown address.
    static constexpr const char *HIDDEN = "****";

    // <the program's config folder>/streamkey.
    static QString filePath();

    // The key of this run: the environment variable's when it is set and not empty, else the
    // saved one; empty when there is neither.
    static QString load();
    // The key saved in path, its surrounding white space removed; empty when there is none. A
    // file that others may read is made private again first.
    static QString loadFromFile(const QString &path);
    // Saves key so that only the user may read it (a folder of 0700, a file of 0600, written
    // whole or not at all); an empty key removes the file. False when it cannot be written.
    static bool save(const QString &key);
    static bool saveToFile(const QString &path, const QString &key);

    // <the program's config folder>/streamaddress: the streaming server's address, where it
    // holds a secret (a password, a key or stream name, an SRT stream id or passphrase).
    static QString addressFilePath();
    // Keeps address as the server to go live to: in the settings as it is when it holds no
    // secret; else its hidden form goes into the settings and the address itself into its
    // own file, as private as the key's. address equal to what the settings hold already (the
    // hidden form, as the settings window shows it) changes nothing. False when the file
    // cannot be written; the settings are then left as they were.
    static bool saveAddress(const QString &address);
    // The address saveAddress() kept, secrets and all; empty when none was.
    static QString loadAddress();

    // The address to push to: for rtmp:// the key as the last part of the path, for srt:// as
    // the stream id, unless the address names one already. An empty key leaves the address as
    // it is.
    static QString fullLocation(const QString &address, const QString &key);
    // address as the window, the log and standard error show it: the key, a password, an SRT
    // stream id or passphrase and a stream name typed into the address itself are HIDDEN.
    static QString hiddenAddress(const QString &address, const QString &key);
};
