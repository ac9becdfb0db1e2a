/*
 * Turns bytes into matrices of dark and light modules through zint, and such a matrix into a
 * picture with one pixel a module. The two bar code functions pass through one shared encoder,
 * which reports refused data as std::invalid_argument. Empty data gives an empty symbol there, and
 * the picture function answers that with a null image.
 */
#include "report/Barcode.h"

#include <zint.h>

#include <memory>
#include <stdexcept>

namespace report {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

// A warning from zint still yields a symbol; only codes from ZINT_ERROR up throw. With option1 at
// 0 zint keeps its own default.
Symbol encode(int symbology, const QByteArray& data, int option1) {
    if (data.isEmpty())
        return {};
    std::unique_ptr<zint_symbol, SymbolDeleter> sym(ZBarcode_Create());
    if (!sym)
        throw std::runtime_error("zint: out of memory");
    sym->symbology = symbology;
    sym->input_mode = DATA_MODE;
    if (option1 > 0)
        sym->option_1 = option1;
    const int rc = ZBarcode_Encode(sym.get(), reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()));
    if (rc >= ZINT_ERROR)
        throw std::invalid_argument(std::string("zint: ") + sym->errtxt);
    Symbol out;
    out.rows = sym->rows;
    out.columns = sym->width;
    out.modules.resize(size_t(out.rows) * size_t(out.columns));
    // zint packs eight modules a byte, lowest bit first: column 10 is bit 2 of byte 1.
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c)
            out.modules[size_t(r) * size_t(out.columns) + size_t(c)] = (sym->encoded_data[r][c >> 3] >> (c & 7)) & 1;
    return out;
}

}  // namespace

Symbol code128(const QByteArray& data) {
    return encode(BARCODE_CODE128, data, 0);
}

// Empty input is refused here, before encode() could return an empty symbol for it.
Symbol itf(const QByteArray& digits) {
    bool ok = !digits.isEmpty() && digits.size() % 2 == 0;
    for (char c : digits)
        ok = ok && c >= '0' && c <= '9';
    if (!ok)
        throw std::invalid_argument("ITF: an even number of digits is required");
    return encode(BARCODE_C25INTER, digits, 0);
}

QByteArray qrBytes(const QString& text) {
    // An empty text stays without bytes, not a lone byte-order mark.
    if (text.isEmpty())
        return {};
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

QImage symbolImage(const Symbol& symbol, int quiet) {
    if (symbol.empty())
        return QImage();
    QImage img(symbol.columns + 2 * quiet, symbol.rows + 2 * quiet, QImage::Format_RGB32);
    img.fill(Qt::white);
    for (int r = 0; r < symbol.rows; ++r)
        for (int c = 0; c < symbol.columns; ++c)
            if (symbol.dark(r, c))
                img.setPixel(c + quiet, r + quiet, qRgb(0, 0, 0));
    return img;
}

}  // namespace report
