/*
 * Turns a time into a file name and finds a variant of it that is still unused in a folder.
 * firstFree() and claim() both try the candidates of numbered() from 1 upward. firstFree() only
 * looks, so its answer can be taken before the caller uses it, while claim() creates the file and
 * thereby holds the name.
 */
#include "canvas/timestampedname.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Beyond this many files of one second something else is wrong.
const int mostPerSecond = 10000;

QString numbered(const QDir &dir, const QString &stem, const QString &suffix, int n)
{
    const QString dotSuffix = QLatin1Char('.') + suffix;
    return dir.filePath(n < 2 ? stem + dotSuffix : stem + QStringLiteral("_%1").arg(n) + dotSuffix);
}

} // namespace

QString TimestampedName::stem(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy-MM-dd_hh-mm-ss"));
}

QString TimestampedName::firstFree(const QString &folder, const QString &stem,
                                   const QString &suffix)
{
    const QDir dir(folder);
    QString path = numbered(dir, stem, suffix, 1);
    // A dangling link is a name taken too.
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = numbered(dir, stem, suffix, n);
    return path;
}

QString TimestampedName::claim(const QString &folder, const QString &stem, const QString &suffix)
{
    const QDir dir(folder);
    for (int n = 1; n <= mostPerSecond; ++n) {
        const QString path = numbered(dir, stem, suffix, n);
        const int descriptor = ::open(QFile::encodeName(path).constData(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            ::close(descriptor);
            return path;
        }
        // Only a taken name is worth another number. Other errors, such as a missing folder, end
        // the search at once.
        if (errno != EEXIST)
            return QString();
    }
    return QString();
}
