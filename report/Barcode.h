// Bar codes (through zint) and QR codes (through libqrencode), as module matrices the renderers draw.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

#include <vector>

namespace report {

struct Symbol {
    int rows = 0;
    int columns = 0;
    std::vector<bool> modules;  // row by row, true = dark
    bool dark(int row, int col) const { return modules[size_t(row) * size_t(columns) + size_t(col)]; }
    bool empty() const { return rows == 0; }
};

// CODE-128 of the data; a text of digits only of even length is coded in
// subset C (two digits a character), as the access key of a document is.
// Throws std::invalid_argument with zint's reason when the data cannot be
// coded.
Symbol code128(const QByteArray& data);
// Interleaved 2 of 5 of an even number of digits, with no check character of
// its own and wide bars three times the narrow ones; std::invalid_argument
// for anything else.
Symbol itf(const QByteArray& digits);
// QR code, error-correction level L, the whole data one byte-mode segment,
// the smallest version that holds it (libqrencode, QrCode.cpp). The bytes
// are coded as they are given; std::invalid_argument beyond version 40.
Symbol qrCode(const QByteArray& data);
// The bytes of a printed QR text: the UTF-8 byte-order mark, then the text
// in UTF-8.
QByteArray qrBytes(const QString& text);

// One pixel a module, dark modules black, light ones white, with a quiet
// zone of `quiet` modules on every side. An empty symbol gives a null image.
QImage symbolImage(const Symbol& symbol, int quiet);

}  // namespace report
