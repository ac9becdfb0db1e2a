#pragma once
// Reversible scrambler of stored texts: a byte-wise XOR stream driven by a
// running 16-bit key, written as printable radix-64 text. The same constants
// are used by every program, so a text scrambled by one is read by all.
//
// Not for login passwords: those are stored as salted hashes.

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace scrambler {

// The initial key every stored text uses, and the key-stream constants.
inline constexpr uint16_t kStoredTextKey = 0x5A3C;
inline constexpr uint16_t kMultiplier = 52845;
inline constexpr uint16_t kAddend = 22719;

enum class Direction { Encode, Decode };

QByteArray XorKeyStream(const QByteArray& text, uint16_t key, Direction direction);

QString EncodeRadix64Group(const QByteArray& bytes);   // 1 to 3 bytes -> 2 to 4 characters
QByteArray DecodeRadix64Group(const QString& chars);   // 2 to 4 characters -> 1 to 3 bytes
QString EncodeRadix64Text(const QByteArray& bytes);
QByteArray DecodeRadix64Text(const QString& text);

// Texts travel as Latin-1 bytes, as the stored files and columns hold them.
QString EncodeScrambledText(const QString& plain, uint16_t key = kStoredTextKey);
QString DecodeScrambledText(const QString& stored, uint16_t key = kStoredTextKey);

} // namespace scrambler
