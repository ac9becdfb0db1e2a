#pragma once
// Login passwords are kept as salted PBKDF2-HMAC-SHA256 hashes in a
// self-describing text:
//
//     pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>
//
// (16 random bytes of salt, 32 bytes of hash, base64 without padding; 87
// characters at the default count). The iteration count travels with the
// hash, so raising the default later leaves the stored hashes readable.
#include <QString>

namespace passwordhash {

inline constexpr int kDefaultIterations = 600000;

// The iteration count new hashes get (kDefaultIterations unless changed;
// tests lower it to keep runs short).
int iterations();
void setIterations(int count);

// A new hash of the password with a fresh random salt.
QString hash(const QString& password);
QString hash(const QString& password, int iterations);

// True when the stored text is a hash of this format.
bool isHash(const QString& stored);

// True when the password matches the stored hash (compared in constant
// time). Any stored text that is not a well-formed hash never matches.
bool verify(const QString& password, const QString& stored);

// True when two secrets are the same text, compared without stopping at
// the first difference.
bool sameSecret(const QString& a, const QString& b);

} // namespace passwordhash
