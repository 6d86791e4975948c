#pragma once

#include <QDateTime>
#include <QString>

// The naming rule of the files the program makes by the clock, snapshots and movies alike: the
// local time of the picture or the start, "yyyy-MM-dd_hh-mm-ss", and the suffix; a second file
// of the same second gets "_2", a third "_3", and so on, so that no file replaces another.
// Any thread.
class TimestampedName
{
public:
    // "yyyy-MM-dd_hh-mm-ss" of time.
    static QString stem(const QDateTime &time);
    // The first name of stem and suffix (without its dot) that nothing in folder has yet:
    // stem.suffix, stem_2.suffix, stem_3.suffix, ...
    static QString firstFree(const QString &folder, const QString &stem, const QString &suffix);
    // The first free name as firstFree(), taken at once by making it an empty file (exclusively,
    // so that no other thread or program can take the same one meanwhile); empty when the folder
    // takes no file.
    static QString claim(const QString &folder, const QString &stem, const QString &suffix);
};
