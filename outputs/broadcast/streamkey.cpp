/*
 * Keeps a broadcast's secrets in private files and builds two forms of the server address: the
 * full one to connect with and a masked one to show. The key and the address both pass through
 * loadFromFile() and saveToFile(), which handle permissions and trimming. saveAddress() masks an
 * address to decide whether it needs the private file, and loadAddress() masks the file's content
 * again to check that it still matches the settings. A change to hiddenAddress() therefore also
 * changes which saved addresses are recognised.
 */
#include "outputs/broadcast/streamkey.h"

#include "app/config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>

namespace {

const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// On a folder the execute bit is the right to enter it; without it the owner could not open the
// files inside.
const QFileDevice::Permissions folderOwnerOnly = ownerOnly | QFileDevice::ExeOwner;

// The longest key file read; a stream key is a line.
const qint64 largestKeyFile = 4096;

bool isSrt(const QUrl &url)
{
    return url.scheme().compare(QLatin1String("srt"), Qt::CaseInsensitive) == 0;
}

// Query items whose values are secrets in an SRT address.
bool isSecretItem(const QString &name)
{
    return name == QLatin1String("streamid") || name == QLatin1String("passphrase");
}

} // namespace

QString StreamKey::filePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/streamkey");
}

QString StreamKey::load()
{
    // Trimmed before the test, so a variable holding only white space counts as unset.
    const QString fromEnvironment = qEnvironmentVariable(ENVIRONMENT_VARIABLE).trimmed();
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return loadFromFile(filePath());
}

QString StreamKey::loadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return QString();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                            QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                            QFileDevice::WriteOther | QFileDevice::ExeOther;
    if (file.permissions() & others)
        file.setPermissions(ownerOnly);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming also drops the newline saveToFile() appends.
    return QString::fromUtf8(file.read(largestKeyFile)).trimmed();
}

bool StreamKey::save(const QString &key)
{
    return saveToFile(filePath(), key);
}

QString StreamKey::addressFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/streamaddress");
}

bool StreamKey::saveAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    // The masked form handed back unedited must stop here, or the stars would be saved as the
    // address itself.
    if (trimmed == Config::broadcastAddress())
        return true;
    const QString hidden = hiddenAddress(trimmed, QString());
    if (hidden == trimmed) {
        Config::setBroadcastAddress(trimmed);
        return saveToFile(addressFilePath(), QString());
    }
    // The file comes before the settings, so a failed write leaves the settings naming the old
    // address.
    if (!saveToFile(addressFilePath(), trimmed))
        return false;
    Config::setBroadcastAddress(hidden);
    return true;
}

QString StreamKey::loadAddress()
{
    const QString kept = Config::broadcastAddress();
    const QString whole = loadFromFile(addressFilePath());
    // The file belongs to the address the settings hold; one left from another is not used.
    if (!whole.isEmpty() && hiddenAddress(whole, QString()) == kept)
        return whole;
    return kept;
}

bool StreamKey::saveToFile(const QString &path, const QString &key)
{
    const QString trimmed = key.trimmed();
    // Nothing to save means no file may remain; a file that was never there counts as success.
    if (trimmed.isEmpty())
        return !QFileInfo::exists(path) || QFile::remove(path);
    const QString folder = QFileInfo(path).absolutePath();
    if (!QFileInfo::exists(folder)) {
        if (!QDir().mkpath(folder))
            return false;
        // Only a folder created here is restricted; an existing one keeps its permissions.
        QFile::setPermissions(folder, folderOwnerOnly);
    }
    // QSaveFile writes to a temporary file that commit() renames over path, so a failure leaves
    // the previous content in place. commit() also reports a failed write(), which is why that
    // result is not tested.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Private before the first byte of the key is written.
    if (!file.setPermissions(ownerOnly)) {
        file.cancelWriting();
        return false;
    }
    file.write(trimmed.toUtf8() + '\n');
    return file.commit();
}

QString StreamKey::fullLocation(const QString &address, const QString &key)
{
    const QString trimmed = address.trimmed();
    if (key.isEmpty())
        return trimmed;
    QUrl url(trimmed);
    if (isSrt(url)) {
        QUrlQuery query(url);
        // A stream id typed into the address wins over the saved key.
        if (query.hasQueryItem(QStringLiteral("streamid")))
            return trimmed;
        // Encoded first so that a key such as a&b becomes a%26b and does not split into two query
        // items.
        query.addQueryItem(QStringLiteral("streamid"),
                           QString::fromLatin1(QUrl::toPercentEncoding(key)));
        url.setQuery(query);
        return url.toString(QUrl::FullyEncoded);
    }
    QString location = trimmed;
    while (location.endsWith(QLatin1Char('/')))
        location.chop(1);
    return location + QLatin1Char('/') + key;
}

QString StreamKey::hiddenAddress(const QString &address, const QString &key)
{
    const QString hidden = QLatin1String(HIDDEN);
    QUrl url(address.trimmed());
    if (!url.isValid() || url.host().isEmpty()) {
        // Not an address at all: nothing of it is shown but that it was given.
        return hidden;
    }
    // User name and password are removed altogether, not starred.
    url.setUserInfo(QString());
    url.setFragment(QString());
    QString shown;
    if (isSrt(url)) {
        QUrlQuery query(url);
        QUrlQuery shownQuery;
        for (const auto &item : query.queryItems()) {
            shownQuery.addQueryItem(item.first, isSecretItem(item.first) ? hidden : item.second);
        }
        // Shows the place where fullLocation() would add the key.
        if (!key.isEmpty() && !query.hasQueryItem(QStringLiteral("streamid")))
            shownQuery.addQueryItem(QStringLiteral("streamid"), hidden);
        url.setQuery(shownQuery);
        shown = url.toString(QUrl::PrettyDecoded);
    } else {
        // rtmp://host/application/stream: the application is shown, the stream name is the key.
        QStringList parts = url.path().split(QLatin1Char('/'), Qt::SkipEmptyParts);
        if (parts.size() > 1)
            parts = parts.mid(0, 1) << hidden;
        else if (!key.isEmpty())
            parts << hidden;
        // isSecretItem() knows only SRT names, so here the whole query is dropped.
        url.setQuery(QString());
        url.setPath(QString());
        shown = url.toString(QUrl::PrettyDecoded);
        while (shown.endsWith(QLatin1Char('/')))
            shown.chop(1);
        for (const QString &part : qAsConst(parts))
            shown += QLatin1Char('/') + part;
    }
    // Catches a key that also stands elsewhere, such as in the application part. The test matters
    // because replacing an empty string would insert the mask between all characters.
    if (!key.isEmpty())
        shown.replace(key, hidden);
    return shown;
}
