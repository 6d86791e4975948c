#include "sources/framedecodepool.h"

#include <QThread>

#include <algorithm>
#include <cstring>

namespace {

// Frames that wait for a worker, beyond those being decoded.
constexpr size_t waitingLimit = 1;

} // namespace

FrameDecodePool::FrameDecodePool(QSize size, int maximumWorkers, Handler handler,
                                 PartAsker partAsker)
    : size(size), maximumWorkers(std::max(1, maximumWorkers)), handler(std::move(handler)),
      partAsker(std::move(partAsker))
{
    std::lock_guard<std::mutex> guard(lock);
    startWorker();
}

FrameDecodePool::~FrameDecodePool()
{
    finish();
}

void FrameDecodePool::finish()
{
    std::vector<std::thread> joining;
    {
        std::lock_guard<std::mutex> guard(lock);
        finishing = true;
        changed.notify_all();
        joining.swap(workers);
        endedSlots.clear();
    }
    for (std::thread &worker : joining) {
        if (worker.joinable())
            worker.join();
    }
}

int FrameDecodePool::defaultMaximumWorkers()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

void FrameDecodePool::submit(const void *jpeg, size_t bytes, qint64 arrivalMicros)
{
    std::vector<unsigned char> buffer;
    {
        std::lock_guard<std::mutex> guard(lock);
        if (!spareBuffers.empty()) {
            buffer.swap(spareBuffers.back());
            spareBuffers.pop_back();
        }
    }
    // The copy is made outside the lock: a worker taking or handing on a frame never waits for
    // it, and the camera thread never waits for a decode.
    buffer.resize(jpeg ? bytes : 0);
    if (!buffer.empty())
        std::memcpy(buffer.data(), jpeg, buffer.size());

    std::lock_guard<std::mutex> guard(lock);
    waiting.push_back(Job{std::move(buffer), arrivalMicros});
    if (waiting.size() > waitingLimit) {
        spareBuffers.push_back(std::move(waiting.front().jpeg));
        waiting.pop_front();
        ++counts.dropped;
        handedSinceDrop = 0;
        handedSinceAllBusy = 0;
        // Another worker helps only while no decoded frame waits for its turn; when one does,
        // handing on is what is behind, and more decoders would only take its CPU.
        if (readyWorkers == 0 && startedWorkers < maximumWorkers)
            startWorker();
    }
    // Idle workers and workers waiting for their turn share the condition.
    changed.notify_all();
}

FrameDecodePool::Tally FrameDecodePool::tally() const
{
    std::lock_guard<std::mutex> guard(lock);
    return counts;
}

int FrameDecodePool::workerCount() const
{
    std::lock_guard<std::mutex> guard(lock);
    return startedWorkers;
}

void FrameDecodePool::startWorker()
{
    ++startedWorkers;
    if (endedSlots.empty()) {
        workers.emplace_back(&FrameDecodePool::work, this, workers.size());
        return;
    }
    // An ended worker has left the lock for good, so its thread finishes at once.
    const size_t slot = endedSlots.back();
    endedSlots.pop_back();
    workers[slot].join();
    workers[slot] = std::thread(&FrameDecodePool::work, this, slot);
}

void FrameDecodePool::work(size_t slot)
{
    FrameDecoder decoder;
    QImage picture;
    std::unique_lock<std::mutex> guard(lock);
    for (;;) {
        const auto surplus = [this] {
            return startedWorkers > 1 && (handedSinceDrop >= RETIRE_AFTER_FRAMES ||
                                          handedSinceAllBusy >= RETIRE_UNNEEDED_AFTER_FRAMES);
        };
        changed.wait(guard,
                     [this, &surplus] { return finishing || !waiting.empty() || surplus(); });
        if (waiting.empty() && !finishing) {
            --startedWorkers;
            handedSinceDrop = 0;
            handedSinceAllBusy = 0;
            endedSlots.push_back(slot);
            return;
        }
        if (waiting.empty())
            return; // finishing, and nothing left to hand on
        Job job = std::move(waiting.front());
        waiting.pop_front();
        const quint64 ticket = nextTicket++;
        // This frame needed every worker there is: none of them is unneeded yet.
        if (++busyWorkers >= startedWorkers)
            handedSinceAllBusy = 0;
        guard.unlock();

        // A picture that the handler gave back in place of the decoded one is decoded into as it
        // is; only a missing one costs an allocation.
        const QRect whole(QPoint(0, 0), size);
        const QRect wanted = partAsker ? partAsker(size) : whole;
        if (picture.size() != size || picture.format() != QImage::Format_RGB32 ||
            !picture.isDetached()) {
            picture = QImage(size, QImage::Format_RGB32);
            // What a part leaves undecoded is black rather than whatever the memory held.
            if (!picture.isNull() && !wanted.isNull() && !wanted.contains(whole))
                picture.fill(0xff000000);
        }
        FrameDecoder::Result result = FrameDecoder::ResultCorrupt;
        QRect decoded = whole;
        if (!picture.isNull())
            result = decoder.decodePart(job.jpeg.data(), job.jpeg.size(), size, picture.bits(),
                                        int(picture.bytesPerLine()), wanted, &decoded);

        guard.lock();
        spareBuffers.push_back(std::move(job.jpeg));
        ++readyWorkers;
        changed.wait(guard, [this, ticket] { return handOnTurn == ticket; });
        --readyWorkers;
        guard.unlock();
        // Only the worker whose turn it is gets here, so the handler runs one call at a time.
        if (result == FrameDecoder::ResultDecoded) {
            handler(result, picture, decoded, size, job.arrivalMicros);
        } else {
            QImage none;
            handler(result, none, QRect(), size, job.arrivalMicros);
        }
        guard.lock();
        switch (result) {
        case FrameDecoder::ResultDecoded:
            ++counts.delivered;
            break;
        case FrameDecoder::ResultWrongSize:
            ++counts.wrongSize;
            break;
        case FrameDecoder::ResultCorrupt:
            ++counts.corrupt;
            break;
        }
        ++handOnTurn;
        ++handedSinceDrop;
        ++handedSinceAllBusy;
        --busyWorkers;
        changed.notify_all();
    }
}
