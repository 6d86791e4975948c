#pragma once

#include <QSize>

#include <cstddef>

// Decodes one motion-JPEG camera frame into 32-bit BGRA rows: each pixel the bytes B, G, R, 255,
// which on this little-endian machine is the 0xFFRRGGBB word that the canvas takes as it is. The
// decoder is libjpeg-turbo's, with the fast integer DCT and the smooth chroma upsampling that
// libuvc's own converter uses, so the pixels are the ones it gives. Frames without Huffman
// tables (as most cameras send them) decode with the standard tables.
//
// The frame's own header is read first and the frame is decoded only when its picture has
// exactly the size asked for: whatever a camera sends, nothing is written past the target rows.
//
// Threads: one decoder is used by one thread at a time.
class FrameDecoder
{
public:
    enum Result
    {
        // The target holds the picture.
        ResultDecoded,
        // The header gives another picture size; the target is untouched.
        ResultWrongSize,
        // No header, or damaged data (cut off, a bad code); the target may hold part of it.
        ResultCorrupt
    };

    FrameDecoder();
    ~FrameDecoder();
    FrameDecoder(const FrameDecoder &) = delete;
    FrameDecoder &operator=(const FrameDecoder &) = delete;

    // Decodes the bytes of jpeg into size.height() rows of stride bytes (at least
    // size.width() * 4) at bgrx.
    Result decode(const void *jpeg, size_t bytes, QSize size, unsigned char *bgrx, int stride);

    // The picture size that the header of jpeg gives; invalid when it has none.
    QSize headerSize(const void *jpeg, size_t bytes);

private:
    // A fresh TurboJPEG handle, after a frame that failed.
    void startAfresh();

    void *handle;
};
