#include "tests/support/testenvironment.h"

#include "tests/support/folderremover.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QTemporaryDir *home = nullptr;

} // namespace

void useTemporaryHome()
{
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
