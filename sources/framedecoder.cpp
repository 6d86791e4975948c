#include "sources/framedecoder.h"

#include <climits>

#include <turbojpeg.h>

namespace {

// The fast integer DCT of libuvc's converter; its smooth upsampling is TurboJPEG's default. A
// warning (data cut off, a bad Huffman code) ends the decode: such a frame is damaged.
constexpr int decodeFlags = TJFLAG_FASTDCT | TJFLAG_STOPONWARNING;

// BGRA rather than BGRX: only BGRA promises the fourth byte 255, which makes the rows opaque RGB32
// words that the canvas keeps as they come, with no pass of its own to set the alpha.

} // namespace

FrameDecoder::FrameDecoder() : handle(tjInitDecompress()) {}

FrameDecoder::~FrameDecoder()
{
    if (handle)
        tjDestroy(handle);
}

QSize FrameDecoder::headerSize(const void *jpeg, size_t bytes)
{
    if (!handle || !jpeg || bytes == 0 || bytes > ULONG_MAX)
        return QSize();
    int width = 0;
    int height = 0;
    int subsampling = 0;
    int colourSpace = 0;
    if (tjDecompressHeader3(handle, static_cast<const unsigned char *>(jpeg),
                            static_cast<unsigned long>(bytes), &width, &height, &subsampling,
                            &colourSpace) != 0) {
        startAfresh();
        return QSize();
    }
    return QSize(width, height);
}

FrameDecoder::Result FrameDecoder::decode(const void *jpeg, size_t bytes, QSize size,
                                          unsigned char *bgrx, int stride)
{
    const QSize announced = headerSize(jpeg, bytes);
    if (!announced.isValid() || announced.isEmpty())
        return ResultCorrupt;
    if (announced != size)
        return ResultWrongSize;
    if (!bgrx || stride < size.width() * 4)
        return ResultCorrupt;
    if (tjDecompress2(handle, static_cast<const unsigned char *>(jpeg),
                      static_cast<unsigned long>(bytes), bgrx, size.width(), stride, size.height(),
                      TJPF_BGRA, decodeFlags) != 0) {
        startAfresh();
        return ResultCorrupt;
    }
    return ResultDecoded;
}

void FrameDecoder::startAfresh()
{
    // TurboJPEG can leave a handle mid-header after a failure, failing the next good frame too.
    if (handle)
        tjDestroy(handle);
    handle = tjInitDecompress();
}
