// QR code in byte mode, error-correction level L, through libqrencode. The
// whole text is one 8-bit segment, as the printouts require: the text is
// appended as it is rather than handed to the encoder's own splitting, which
// would put runs of digits in numeric segments that some readers join wrongly
// behind a byte-order mark.
#include "report/Barcode.h"

#include <qrencode.h>

#include <cerrno>
#include <memory>
#include <string>
#include <stdexcept>

namespace report {

namespace {

struct InputFree {
    void operator()(QRinput* p) const { QRinput_free(p); }
};
struct CodeFree {
    void operator()(QRcode* p) const { QRcode_free(p); }
};

[[noreturn]] void failed(const char* what) {
    if (errno == ERANGE)
        throw std::invalid_argument("QR code: the text is longer than a QR code holds");
    throw std::runtime_error(std::string("QR code: ") + what);
}

}  // namespace

Symbol qrCode(const QByteArray& data) {
    if (data.isEmpty())
        return {};
    // version 0: the smallest version that holds the data
    std::unique_ptr<QRinput, InputFree> input(QRinput_new2(0, QR_ECLEVEL_L));
    if (!input)
        failed("the encoder could not start");
    errno = 0;
    if (QRinput_append(input.get(), QR_MODE_8, int(data.size()),
                       reinterpret_cast<const unsigned char*>(data.constData())) != 0)
        failed("the text could not be appended");
    errno = 0;
    std::unique_ptr<QRcode, CodeFree> code(QRcode_encodeInput(input.get()));
    if (!code)
        failed("the text could not be coded");

    Symbol out;
    out.rows = out.columns = code->width;
    out.modules.resize(size_t(code->width) * size_t(code->width));
    // the lowest bit of each module's byte is its colour
    for (size_t i = 0; i < out.modules.size(); ++i)
        out.modules[i] = (code->data[i] & 1) != 0;
    return out;
}

}  // namespace report
