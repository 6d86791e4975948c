#pragma once

#include <QByteArray>
#include <QImage>

// JPEG as a motion-JPEG camera sends it, with libjpeg: 4:2:2 chroma subsampling, the standard
// Huffman tables, optionally left out of the frame.
class MjpegCodec
{
public:
    static QByteArray encode(const QImage &image, int quality, bool huffmanTables);
    // Whether the data holds a DHT segment before its first scan.
    static bool hasHuffmanTables(const QByteArray &jpeg);
};
