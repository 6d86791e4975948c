#include "tests/support/testenvironment.h"

#include "tests/support/folderremover.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QTemporaryDir *home = nullptr;
QByteArray ownTemporaryFolder;

// Gives the process a temporary folder of its own inside the one it was given, named by the
// program, so that whatever a test leaves behind shows whose it is. Removed at exit when empty,
// after the home inside it.
void useOwnTemporaryFolder()
{
    if (!ownTemporaryFolder.isEmpty())
        return;
    QByteArray parent = qgetenv("TMPDIR");
    if (parent.isEmpty())
        parent = "/tmp";
    QByteArray name = parent + '/' + QByteArray(program_invocation_short_name) + "-XXXXXX";
    if (!mkdtemp(name.data()))
        return;
    // Open to every user as /tmp is: the print server's filters run as a user of their own.
    chmod(name.constData(), 01777);
    ownTemporaryFolder = name;
    qputenv("TMPDIR", ownTemporaryFolder);
    std::atexit([] { rmdir(ownTemporaryFolder.constData()); });
}

} // namespace

void useTemporaryHome()
{
    useOwnTemporaryFolder();
    if (!home) {
        // Lives until the process ends and is removed, with everything in it, at exit.
        home = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tavolux-test-XXXXXX"));
        std::atexit([] {
            // By the bytes of the names: a test may leave a name that is not UTF-8.
            FolderRemover::remove(QFile::encodeName(home->path()));
            delete home;
            home = nullptr;
        });
    }
    const QByteArray path = QFile::encodeName(home->path());
    qputenv("HOME", path);
    qunsetenv("XDG_CONFIG_HOME");
    qunsetenv("XDG_DATA_HOME");
    qunsetenv("XDG_CACHE_HOME");
    qputenv("XDG_RUNTIME_DIR", path + "/runtime");
    QDir(home->path()).mkpath(QStringLiteral("runtime"));
    QFile::setPermissions(home->path() + QStringLiteral("/runtime"),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
    QStandardPaths::setTestModeEnabled(true);
}

QString temporaryHome() { return home ? home->path() : QString(); }

void useProgramNames()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Halvex"));
    QCoreApplication::setApplicationName(QStringLiteral("Tavolux"));
}

void showProgramDiagnostics()
{
    QLoggingCategory::setFilterRules(QStringLiteral("tavolux.*.debug=true"));
}
