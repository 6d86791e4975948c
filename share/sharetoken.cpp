/*
 * Draws the token from the kernel's random source and compares tokens without stopping at the
 * first difference.
 */
#include "share/sharetoken.h"

#include <cerrno>
#include <sys/random.h>

QByteArray ShareToken::generate()
{
    unsigned char bits[TOKEN_BYTES];
    size_t filled = 0;
    while (filled < sizeof bits) {
        // A call may return fewer bytes than asked: after 10 of 16, the next asks for 6 at offset
        // 10.
        const ssize_t got = getrandom(bits + filled, sizeof bits - filled, 0);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return QByteArray();
        }
        filled += size_t(got);
    }
    return QByteArray(reinterpret_cast<const char *>(bits), sizeof bits).toHex();
}

bool ShareToken::matches(const QByteArray &given, const QByteArray &expected)
{
    // Two empty arrays would otherwise match, and generate() returns an empty one on failure.
    if (expected.isEmpty() || given.size() != expected.size())
        return false;
    // Every byte is compared, whatever the earlier ones gave; volatile keeps the compiler from
    // stopping early.
    volatile unsigned char difference = 0;
    for (int i = 0; i < expected.size(); ++i)
        difference |= static_cast<unsigned char>(given.at(i) ^ expected.at(i));
    return difference == 0;
}
