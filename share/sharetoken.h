#pragma once

#include <QByteArray>

// The secret that a shared picture's address carries: 128 random bits from the system's random
// source, written as 32 lower-case hexadecimal digits.
//
// Any thread; nothing here keeps state.
class ShareToken
{
public:
    static constexpr int TOKEN_BYTES = 16;

    // A new token; empty when the system's random source cannot be read.
    static QByteArray generate();
    // Whether given is expected, in a time that depends only on their lengths, never on where
    // they first differ. An empty expected token matches nothing.
    static bool matches(const QByteArray &given, const QByteArray &expected);
};
