/*
 * Deletes a folder tree from the leaves up with nftw, either when the object is destroyed or at
 * once through the static call.
 */
#include "tests/support/folderremover.h"

#include <QFile>

#include <ftw.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

int removeEntry(const char *path, const struct stat *, int, struct FTW *)
{
    // Children come first (FTW_DEPTH): a folder is empty when its turn comes.
    return std::remove(path) == 0 || errno == ENOENT ? 0 : -1;
}

} // namespace

FolderRemover::FolderRemover(const QString &folder) : path(QFile::encodeName(folder)) {}

FolderRemover::~FolderRemover()
{
    if (!path.isEmpty())
        remove(path);
}

bool FolderRemover::remove(const QByteArray &path)
{
    if (::access(path.constData(), F_OK) != 0)
        return true;
    // FTW_PHYS reports symbolic links themselves, so their targets stay; a nonzero result from
    // removeEntry ends the walk.
    return ::nftw(path.constData(), removeEntry, 16, FTW_DEPTH | FTW_PHYS) == 0;
}
