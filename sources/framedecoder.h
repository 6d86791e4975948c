#pragma once

#include <QRect>
#include <QSize>

#include <cstddef>
#include <memory>

// Decodes one motion-JPEG camera frame into 32-bit BGRA rows: each pixel the bytes B, G, R, 255,
// which on this little-endian machine is the 0xFFRRGGBB word that the canvas takes as it is. The
// decoder is libjpeg-turbo's, with the fast integer DCT and the smooth chroma upsampling that
// libuvc's own converter uses, so the pixels are the ones it gives. Frames without Huffman
// tables (as most cameras send them) decode with the standard tables.
//
// The frame's own header is read first and the frame is decoded only when its picture has
// exactly the size asked for: whatever a camera sends, nothing is written past the target rows.
//
// A part of the frame may be decoded alone (the rows of a zoomed view): the rows above it are
// only read, not decoded, those below not even read, and the columns beside it are left out in
// whole blocks. Its pixels are the ones the whole frame's decode gives.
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
    // Like decode(), but only the part wanted (within size; null or the whole frame for all of
    // it) need be decoded. *decoded is told the part that holds the whole decode's pixels: wanted
    // within the frame, or the whole frame. Around it the decode writes up to PART_MARGIN pixels
    // and to whole blocks further (pixels that are not exact); the rest keeps what it held.
    Result decodePart(const void *jpeg, size_t bytes, QSize size, unsigned char *bgrx, int stride,
                      const QRect &wanted, QRect *decoded);

    // The picture size that the header of jpeg gives; invalid when it has none.
    QSize headerSize(const void *jpeg, size_t bytes);

    // Pixels decoded beyond each side of a wanted part, so that the smooth chroma upsampling of
    // its edge pixels sees the neighbours the whole frame's decode gives them: one block of
    // 4:2:0 chroma.
    static constexpr int PART_MARGIN = 16;
    // The widest block of columns that a part is widened to (4:2:0 and 4:2:2 chroma).
    static constexpr int PART_BLOCK = 16;

private:
    struct Part;

    // ResultDecoded when the header gives a picture of size that the rows hold, or why not.
    Result check(const void *jpeg, size_t bytes, QSize size, const unsigned char *bgrx, int stride);
    // A fresh TurboJPEG handle, after a frame that failed.
    void startAfresh();
    // The decode of area (a part widened by PART_MARGIN) with libjpeg's scanline calls; false
    // for damaged data.
    bool decodeRows(const void *jpeg, size_t bytes, unsigned char *bgrx, int stride,
                    const QRect &area);

    void *handle;
    // libjpeg's decompressor for parts, made at the first part.
    std::unique_ptr<Part> part;
};
