/*
 * Builds microphone values and the identifier text they are matched by, leaving the device search
 * to the shared MicrophoneMonitor.
 */
#include "sources/platform/cameramicrophone.h"

#include "sources/platform/microphonemonitor.h"

namespace {

int hexId(const QString &text)
{
    QString digits = text.trimmed();
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    // Four digits at most cap the value at 0xFFFF, so it fits the %04X fields of
    // modelIdentifier().
    if (digits.isEmpty() || digits.size() > 4)
        return -1;
    bool ok = false;
    const int value = digits.toInt(&ok, 16);
    return ok ? value : -1;
}

} // namespace

CameraMicrophone::CameraMicrophone() = default;

QString CameraMicrophone::modelIdentifier(const QString &vendorId, const QString &productId)
{
    const int vendor = hexId(vendorId);
    const int product = hexId(productId);
    // Zero passes as an ID; only a negative result means failure.
    if (vendor < 0 || product < 0)
        return QString();
    return QString::asprintf("Tavolux:%04X:%04X", unsigned(vendor), unsigned(product));
}

CameraMicrophone CameraMicrophone::systemDefault()
{
    CameraMicrophone microphone;
    // The device pointer stays null here, so this flag alone makes isValid() true.
    microphone.isSystemDefault = true;
    microphone.deviceName = QStringLiteral("system default input");
    return microphone;
}

CameraMicrophone CameraMicrophone::find(const Matcher &isSupportDevice)
{
    return MicrophoneMonitor::shared().cameraMicrophone(isSupportDevice);
}
