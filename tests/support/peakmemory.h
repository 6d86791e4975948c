#pragma once

#include <QtGlobal>

// The process's peak resident memory in megabytes (VmHWM), or -1 where /proc cannot be read.
qint64 peakMemoryMB();
// The process's resident memory now in megabytes (VmRSS), or -1 where /proc cannot be read.
qint64 residentMemoryMB();
// Starts the peak anew where the system allows it; otherwise the peak since the start stays.
void resetPeakMemory();
