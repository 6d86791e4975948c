#pragma once

#include <QByteArray>
#include <QString>

// Removes a folder and everything in it when it goes, by the bytes of the names, so that files
// whose names are not valid UTF-8 go too (QDir, and so QTemporaryDir, cannot name them). Declare
// it after the QTemporaryDir whose folder it removes.
class FolderRemover
{
public:
    explicit FolderRemover(const QString &path);
    ~FolderRemover();
    FolderRemover(const FolderRemover &) = delete;
    FolderRemover &operator=(const FolderRemover &) = delete;

    // Removes the folder at path with everything in it; true when nothing is left.
    static bool remove(const QByteArray &path);

private:
    QByteArray path;
};
