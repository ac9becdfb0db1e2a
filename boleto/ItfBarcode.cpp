/*
 * Checks a string of digits, has zint encode and draw it in memory, and returns the drawing as an
 * RGB image. The options come in pixels and narrow bars and are converted to zint's own units
 * before encoding.
 */
#include "boleto/ItfBarcode.h"

#include "boleto/BoletoError.h"

#include <zint.h>

#include <cstring>
#include <memory>

namespace boleto {

QImage RenderItf(const QString& digits, const ItfOptions& options)
{
    // Interleaved 2 of 5 encodes digits in pairs, one in the bars and one in the spaces, so an odd
    // count is refused here. An empty text is refused too.
    bool onlyDigits = !digits.isEmpty() && digits.size() % 2 == 0;
    for (QChar c : digits)
        onlyDigits = onlyDigits && c.unicode() >= '0' && c.unicode() <= '9';
    if (!onlyDigits)
        throw Error(QStringLiteral("Código de barras inválido: \"%1\"").arg(digits));

    std::unique_ptr<zint_symbol, void (*)(zint_symbol*)> symbol(ZBarcode_Create(), ZBarcode_Delete);
    if (!symbol)
        throw Error(QStringLiteral("Não foi possível gerar o código de barras"));
    // At least one pixel, which also keeps the division for the height below away from zero.
    const int narrow = options.narrowBarPixels < 1 ? 1 : options.narrowBarPixels;
    symbol->symbology = BARCODE_C25INTER;
    symbol->option_2 = 0;                       // no check character: the slip's digits carry their own
    symbol->show_hrt = 0;
    symbol->scale = float(narrow) / 2.0f;       // raster output draws one X-dimension as 2 x scale pixels
    // zint takes the height in narrow bars: 100 pixels with bars of 2 give 50, drawn at scale 1.0.
    symbol->height = float(options.heightPixels) / float(narrow);
    symbol->whitespace_width = options.quietZoneModules;
    symbol->output_options |= BARCODE_NO_QUIET_ZONES;

    const QByteArray data = digits.toLatin1();
    const int rc = ZBarcode_Encode_and_Buffer(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                              int(data.size()), 0);
    // Codes below ZINT_ERROR are warnings, and the symbol is still drawn.
    if (rc >= ZINT_ERROR || !symbol->bitmap)
        throw Error(QStringLiteral("Não foi possível gerar o código de barras: %1")
                        .arg(QString::fromLatin1(symbol->errtxt)));

    QImage image(symbol->bitmap_width, symbol->bitmap_height, QImage::Format_RGB888);
    const int rowBytes = symbol->bitmap_width * 3;
    // Copied row by row because QImage pads each scan line to a multiple of 4 bytes: a width of
    // 101 pixels is 303 bytes here but 304 in the image.
    for (int y = 0; y < symbol->bitmap_height; ++y)
        std::memcpy(image.scanLine(y), symbol->bitmap + std::size_t(y) * rowBytes, std::size_t(rowBytes));
    return image;
}

} // namespace boleto
