#pragma once

#include <QString>

#include <functional>
#include <memory>

// A microphone among the system's audio sources (the camera's own or another), taken from the
// sound server's device list that MicrophoneMonitor keeps. A found microphone keeps the device it
// came from, so that a movie writer can open it as many times as it needs (a new file after a
// rollover opens it again). A value type: copies share the device. Created and copied on the GUI
// thread; a copy may be handed to a movie writer, which reads it from its own threads afterwards.
class CameraMicrophone
{
public:
    // Accepts or refuses a capture device by its model identifier.
    using Matcher = std::function<bool(const QString &modelIdentifier)>;

    // An invalid microphone: record without sound.
    CameraMicrophone();

    // The first audio source whose model identifier the matcher accepts, from the list that
    // MicrophoneMonitor::shared() keeps. Sources that monitor an output are never a microphone.
    // With no sound server the list is empty and the result is invalid. GUI thread.
    static CameraMicrophone find(const Matcher &isSupportDevice);

    // The model identifier "Tavolux:%04X:%04X" of a USB vendor and product read from a device's
    // properties, hexadecimal with or without "0x" ("04fc", "0x04fc", "04FC"); empty when
    // either is missing or no 16-bit hexadecimal number.
    static QString modelIdentifier(const QString &vendorId, const QString &productId);

    // The system's default input as the sound server has it when the recording opens it (the
    // sound server's choice at that moment, not the one of when this was made).
    static CameraMicrophone systemDefault();

    bool isValid() const { return bool(device) || isSystemDefault; }
    bool systemDefaultInput() const { return isSystemDefault; }
    // The sound server's name for the device, for log lines.
    QString name() const { return deviceName; }
    QString identifier() const { return deviceIdentifier; }

private:
    friend class MicrophoneMonitor;
    friend class MovieWriter;
    friend class BroadcastWriter;

    // The GstDevice, released with its last copy; null for the system's default input.
    std::shared_ptr<void> device;
    bool isSystemDefault = false;
    QString deviceName;
    QString deviceIdentifier;
};
