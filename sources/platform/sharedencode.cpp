/*
 * Lets encoded frames of one producer go to several receivers, and keeps a process-wide list where
 * a producer can be found by frame size. A producer sets its controls, publishes itself and
 * delivers samples; a receiver finds it, joins and later leaves by number. The list holds weak
 * pointers, so publishing keeps no encode alive. Each object's lock guards its receivers and
 * controls, while registryLock guards only the list.
 */
#include "sources/platform/sharedencode.h"

#include <algorithm>

namespace {

std::mutex registryLock;
// Guarded by registryLock.
std::vector<std::weak_ptr<SharedEncode>> published;
std::atomic<int> runningEncoders{0};

} // namespace

SharedEncode::SharedEncode(const QSize &size) : size(size) {}

void SharedEncode::setControls(std::function<void()> keyFrame,
                               std::function<void(int kbps)> bitrate)
{
    {
        std::lock_guard<std::mutex> guard(lock);
        keyFrameControl = std::move(keyFrame);
        bitrateControl = std::move(bitrate);
    }
    // The receivers join the new encoder afresh, and set its bitrate as they do.
    ++encoderGeneration;
}

int SharedEncode::addReceiver(Receiver receiver, int kbps)
{
    std::function<void()> keyFrame;
    std::function<void(int)> bitrate;
    int number = 0;
    {
        std::lock_guard<std::mutex> guard(lock);
        number = nextNumber++;
        receivers.push_back({number, std::move(receiver)});
        keyFrame = keyFrameControl;
        bitrate = bitrateControl;
    }
    // Outside the lock: the encoder's controls may wait for its streaming thread, which
    // delivers under the lock.
    if (bitrate)
        bitrate(kbps);
    // The receiver is already in the list, so the key frame asked for here cannot go by before it
    // listens.
    if (keyFrame)
        keyFrame();
    return number;
}

// Takes the lock deliver() holds while calling receivers, so it waits for a delivery under way. A
// receiver that called this from inside its callback would deadlock.
void SharedEncode::removeReceiver(int number)
{
    std::function<void(int)> bitrate;
    {
        std::lock_guard<std::mutex> guard(lock);
        receivers.erase(
            std::remove_if(receivers.begin(), receivers.end(),
                           [number](const Entry &entry) { return entry.number == number; }),
            receivers.end());
        // The last bitrate set stays while anyone remains: after joins at 4000 and 2500 it is 2500
        // until both have left, then 0.
        if (receivers.empty())
            bitrate = bitrateControl;
    }
    if (bitrate)
        bitrate(0);
}

void SharedEncode::deliver(GstSample *sample)
{
    std::lock_guard<std::mutex> guard(lock);
    for (const Entry &entry : receivers)
        entry.receiver(sample);
}

std::shared_ptr<SharedEncode> SharedEncode::find(const QSize &size)
{
    std::lock_guard<std::mutex> guard(registryLock);
    for (const std::weak_ptr<SharedEncode> &entry : published) {
        std::shared_ptr<SharedEncode> encode = entry.lock();
        if (encode && encode->size == size)
            return encode;
    }
    return nullptr;
}

void SharedEncode::publish(const std::shared_ptr<SharedEncode> &encode)
{
    std::lock_guard<std::mutex> guard(registryLock);
    // Expired entries are dropped here and in withdraw(); find() merely skips them.
    published.erase(
        std::remove_if(published.begin(), published.end(),
                       [](const std::weak_ptr<SharedEncode> &entry) { return entry.expired(); }),
        published.end());
    published.push_back(encode);
}

void SharedEncode::withdraw(const std::shared_ptr<SharedEncode> &encode)
{
    std::lock_guard<std::mutex> guard(registryLock);
    published.erase(std::remove_if(published.begin(), published.end(),
                                   [&encode](const std::weak_ptr<SharedEncode> &entry) {
                                       const auto held = entry.lock();
                                       return !held || held == encode;
                                   }),
                    published.end());
}

bool SharedEncode::isPublished(const std::shared_ptr<SharedEncode> &encode)
{
    std::lock_guard<std::mutex> guard(registryLock);
    return std::any_of(
        published.begin(), published.end(),
        [&encode](const std::weak_ptr<SharedEncode> &entry) { return entry.lock() == encode; });
}

int SharedEncode::encodersRunning()
{
    return runningEncoders.load();
}

void SharedEncode::countEncoder(int change)
{
    runningEncoders += change;
}
