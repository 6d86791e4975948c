/*
 * Reads and resets the kernel's own memory counters for this process through /proc/self.
 */
#include "tests/support/peakmemory.h"

#include <QByteArray>
#include <QFile>

namespace {

// One line of /proc/self/status in megabytes, or -1.
qint64 statusMB(const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The kernel gives kB and the division truncates: "VmRSS: 2047 kB" gives 1.
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong() / 1024;
    }
    return -1;
}

} // namespace

qint64 peakMemoryMB()
{
    return statusMB("VmHWM:");
}

qint64 residentMemoryMB()
{
    return statusMB("VmRSS:");
}

void resetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    // Writing 5 sets VmHWM back to the current resident size.
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}
