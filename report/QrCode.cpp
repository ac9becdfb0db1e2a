// QR code (ISO/IEC 18004) in byte mode, error-correction level L. The whole
// text is one byte segment, as the printouts require; general encoders split
// runs of digits into numeric segments, which some readers join wrongly
// behind a byte-order mark.
#include "report/Barcode.h"

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace report {

namespace {

constexpr std::array<int, 41> EccPerBlockL{-1, 7,  10, 15, 20, 26, 18, 20, 24, 30, 18, 20, 24, 26,
                                           30, 22, 24, 28, 30, 28, 28, 28, 28, 30, 30, 26, 28, 30,
                                           30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30, 30};
constexpr std::array<int, 41> BlocksL{-1, 1, 1, 1,  1,  1,  2,  2,  2,  2,  4,  4,  4,  4,  4,  6,  6,  6,  6,  7, 8,
                                      8,  9, 9, 10, 12, 12, 12, 13, 14, 15, 16, 17, 18, 19, 19, 20, 21, 22, 24, 25};

int rawDataModules(int ver) {
    int result = (16 * ver + 128) * ver + 64;
    if (ver >= 2) {
        const int numAlign = ver / 7 + 2;
        result -= (25 * numAlign - 10) * numAlign - 55;
        if (ver >= 7)
            result -= 36;
    }
    return result;
}

int dataCodewords(int ver) { return rawDataModules(ver) / 8 - EccPerBlockL[size_t(ver)] * BlocksL[size_t(ver)]; }

std::vector<int> alignmentPositions(int ver) {
    if (ver == 1)
        return {};
    const int numAlign = ver / 7 + 2;
    const int step = ver == 32 ? 26 : (ver * 4 + numAlign * 2 + 1) / (numAlign * 2 - 2) * 2;
    std::vector<int> result(static_cast<size_t>(numAlign), 0);
    result[0] = 6;
    for (int i = numAlign - 1, pos = ver * 4 + 10; i >= 1; --i, pos -= step)
        result[size_t(i)] = pos;
    return result;
}

uint8_t gfMul(uint8_t x, uint8_t y) {
    int z = 0;
    for (int i = 7; i >= 0; --i) {
        z = (z << 1) ^ ((z >> 7) * 0x11D);
        z ^= ((y >> i) & 1) * x;
    }
    return uint8_t(z);
}

std::vector<uint8_t> rsDivisor(int degree) {
    std::vector<uint8_t> result(size_t(degree), 0);
    result.back() = 1;
    uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (size_t j = 0; j < result.size(); ++j) {
            result[j] = gfMul(result[j], root);
            if (j + 1 < result.size())
                result[j] ^= result[j + 1];
        }
        root = gfMul(root, 0x02);
    }
    return result;
}

std::vector<uint8_t> rsRemainder(const std::vector<uint8_t>& data, const std::vector<uint8_t>& divisor) {
    std::vector<uint8_t> result(divisor.size(), 0);
    for (uint8_t b : data) {
        const uint8_t factor = b ^ result[0];
        result.erase(result.begin());
        result.push_back(0);
        for (size_t i = 0; i < result.size(); ++i)
            result[i] ^= gfMul(divisor[i], factor);
    }
    return result;
}

class Matrix {
public:
    explicit Matrix(int size) : n(size), dark(size_t(size * size), false), function(size_t(size * size), false) {}
    int n;
    std::vector<bool> dark;
    std::vector<bool> function;
    bool get(int x, int y) const { return dark[size_t(y * n + x)]; }
    void setFunction(int x, int y, bool d) {
        dark[size_t(y * n + x)] = d;
        function[size_t(y * n + x)] = true;
    }
    bool isFunction(int x, int y) const { return function[size_t(y * n + x)]; }
};

void drawFinder(Matrix& m, int cx, int cy) {
    for (int dy = -4; dy <= 4; ++dy)
        for (int dx = -4; dx <= 4; ++dx) {
            const int dist = std::max(std::abs(dx), std::abs(dy));
            const int x = cx + dx, y = cy + dy;
            if (x >= 0 && x < m.n && y >= 0 && y < m.n)
                m.setFunction(x, y, dist != 2 && dist != 4);
        }
}

void drawFormatBits(Matrix& m, int mask) {
    const int data = (1 << 3) | mask;  // level L is 01
    int rem = data;
    for (int i = 0; i < 10; ++i)
        rem = (rem << 1) ^ ((rem >> 9) * 0x537);
    const int bits = ((data << 10) | rem) ^ 0x5412;
    auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    for (int i = 0; i <= 5; ++i)
        m.setFunction(8, i, bit(i));
    m.setFunction(8, 7, bit(6));
    m.setFunction(8, 8, bit(7));
    m.setFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        m.setFunction(14 - i, 8, bit(i));
    for (int i = 0; i < 8; ++i)
        m.setFunction(m.n - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        m.setFunction(8, m.n - 15 + i, bit(i));
    m.setFunction(8, m.n - 8, true);
}

void drawFunctionPatterns(Matrix& m, int ver) {
    for (int i = 0; i < m.n; ++i) {
        m.setFunction(6, i, i % 2 == 0);
        m.setFunction(i, 6, i % 2 == 0);
    }
    drawFinder(m, 3, 3);
    drawFinder(m, m.n - 4, 3);
    drawFinder(m, 3, m.n - 4);
    const std::vector<int> pos = alignmentPositions(ver);
    const size_t na = pos.size();
    for (size_t i = 0; i < na; ++i)
        for (size_t j = 0; j < na; ++j) {
            if ((i == 0 && j == 0) || (i == 0 && j == na - 1) || (i == na - 1 && j == 0))
                continue;
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    m.setFunction(pos[i] + dx, pos[j] + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
        }
    drawFormatBits(m, 0);
    if (ver >= 7) {
        int rem = ver;
        for (int i = 0; i < 12; ++i)
            rem = (rem << 1) ^ ((rem >> 11) * 0x1F25);
        const long bits = long(ver) << 12 | rem;
        for (int i = 0; i < 18; ++i) {
            const bool b = ((bits >> i) & 1) != 0;
            const int a = m.n - 11 + i % 3, c = i / 3;
            m.setFunction(a, c, b);
            m.setFunction(c, a, b);
        }
    }
}

bool maskBit(int mask, int x, int y) {
    switch (mask) {
    case 0: return (x + y) % 2 == 0;
    case 1: return y % 2 == 0;
    case 2: return x % 3 == 0;
    case 3: return (x + y) % 3 == 0;
    case 4: return (x / 3 + y / 2) % 2 == 0;
    case 5: return x * y % 2 + x * y % 3 == 0;
    case 6: return (x * y % 2 + x * y % 3) % 2 == 0;
    default: return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

void applyMask(Matrix& m, int mask) {
    for (int y = 0; y < m.n; ++y)
        for (int x = 0; x < m.n; ++x)
            if (!m.isFunction(x, y) && maskBit(mask, x, y))
                m.dark[size_t(y * m.n + x)] = !m.dark[size_t(y * m.n + x)];
}

long penalty(const Matrix& m) {
    long p = 0;
    const int n = m.n;
    for (int pass = 0; pass < 2; ++pass) {
        auto at = [&](int a, int b) { return pass == 0 ? m.get(b, a) : m.get(a, b); };
        for (int a = 0; a < n; ++a) {
            int run = 1;
            for (int b = 1; b <= n; ++b) {
                if (b < n && at(a, b) == at(a, b - 1)) {
                    ++run;
                    continue;
                }
                if (run >= 5)
                    p += 3 + (run - 5);
                run = 1;
            }
            // finder-like 1:1:3:1:1 with four light modules on one side
            for (int b = 0; b + 7 <= n; ++b) {
                static constexpr bool pat[7] = {true, false, true, true, true, false, true};
                bool match = true;
                for (int k = 0; k < 7 && match; ++k)
                    match = at(a, b + k) == pat[k];
                if (!match)
                    continue;
                auto light = [&](int from, int to) {
                    for (int k = from; k < to; ++k)
                        if (k >= 0 && k < n && at(a, k))
                            return false;
                    return true;
                };
                if (light(b - 4, b) || light(b + 7, b + 11))
                    p += 40;
            }
        }
    }
    for (int y = 0; y + 1 < n; ++y)
        for (int x = 0; x + 1 < n; ++x) {
            const bool c = m.get(x, y);
            if (c == m.get(x + 1, y) && c == m.get(x, y + 1) && c == m.get(x + 1, y + 1))
                p += 3;
        }
    long darkCount = 0;
    for (bool d : m.dark)
        darkCount += d ? 1 : 0;
    const long total = long(n) * n;
    const long k = (std::abs(darkCount * 20 - total * 10) + total - 1) / total - 1;
    p += k * 10;
    return p;
}

}  // namespace

Symbol qrCode(const QByteArray& data) {
    if (data.isEmpty())
        return {};
    int ver = 1;
    for (; ver <= 40; ++ver) {
        const int countBits = ver <= 9 ? 8 : 16;
        if (4 + countBits + int(data.size()) * 8 <= dataCodewords(ver) * 8)
            break;
    }
    if (ver > 40)
        throw std::invalid_argument("QR code: the text is longer than a QR code holds");

    // Bit stream: mode 0100, count, bytes, terminator, padding.
    std::vector<bool> bits;
    auto put = [&bits](uint32_t v, int n) {
        for (int i = n - 1; i >= 0; --i)
            bits.push_back(((v >> i) & 1) != 0);
    };
    put(0x4, 4);
    put(uint32_t(data.size()), ver <= 9 ? 8 : 16);
    for (char c : data)
        put(uint8_t(c), 8);
    const size_t capacity = size_t(dataCodewords(ver)) * 8;
    put(0, int(std::min<size_t>(4, capacity - bits.size())));
    put(0, int((8 - bits.size() % 8) % 8));
    for (uint8_t pad = 0xEC; bits.size() < capacity; pad ^= 0xEC ^ 0x11)
        put(pad, 8);
    std::vector<uint8_t> codewords(bits.size() / 8, 0);
    for (size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            codewords[i >> 3] |= uint8_t(1 << (7 - (i & 7)));

    // Blocks with their error correction, interleaved.
    const int numBlocks = BlocksL[size_t(ver)];
    const int eccLen = EccPerBlockL[size_t(ver)];
    const int rawCodewords = rawDataModules(ver) / 8;
    const int numShort = numBlocks - rawCodewords % numBlocks;
    const int shortLen = rawCodewords / numBlocks;
    const std::vector<uint8_t> divisor = rsDivisor(eccLen);
    std::vector<std::vector<uint8_t>> blocks;
    for (int i = 0, k = 0; i < numBlocks; ++i) {
        const int datLen = shortLen - eccLen + (i < numShort ? 0 : 1);
        std::vector<uint8_t> dat(codewords.begin() + k, codewords.begin() + k + datLen);
        k += datLen;
        const std::vector<uint8_t> ecc = rsRemainder(dat, divisor);
        if (i < numShort)
            dat.push_back(0);
        dat.insert(dat.end(), ecc.begin(), ecc.end());
        blocks.push_back(dat);
    }
    std::vector<uint8_t> all;
    for (size_t i = 0; i < blocks[0].size(); ++i)
        for (size_t j = 0; j < blocks.size(); ++j)
            if (i != size_t(shortLen - eccLen) || int(j) >= numShort)
                all.push_back(blocks[j][i]);

    Matrix m(ver * 4 + 17);
    drawFunctionPatterns(m, ver);
    size_t i = 0;
    for (int right = m.n - 1; right >= 1; right -= 2) {
        if (right == 6)
            right = 5;
        for (int vert = 0; vert < m.n; ++vert)
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                const bool upward = ((right + 1) & 2) == 0;
                const int y = upward ? m.n - 1 - vert : vert;
                if (!m.isFunction(x, y) && i < all.size() * 8) {
                    m.dark[size_t(y * m.n + x)] = ((all[i >> 3] >> (7 - (i & 7))) & 1) != 0;
                    ++i;
                }
            }
    }

    int best = 0;
    long bestPenalty = LONG_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        Matrix t = m;
        applyMask(t, mask);
        drawFormatBits(t, mask);
        const long p = penalty(t);
        if (p < bestPenalty) {
            bestPenalty = p;
            best = mask;
        }
    }
    applyMask(m, best);
    drawFormatBits(m, best);

    Symbol out;
    out.rows = out.columns = m.n;
    out.modules = m.dark;
    return out;
}

}  // namespace report
