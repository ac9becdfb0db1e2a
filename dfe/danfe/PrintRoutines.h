// Small routines shared by the DANFE and DANFCe printouts: the QR-code
// picture, document numbers and access keys as printed, and the titles of
// event printouts.
#pragma once

#include "dfe/model/fscConversao.h"

#include <QImage>

#include <string>
#include <string_view>

namespace FscDFeReport {

// The QR code of the text (UTF-8), the UTF-8 byte-order mark in front, level
// L, byte mode, smallest version; one pixel a module and a quiet zone of one
// module, black on white. An empty text gives an image of no pixels.
QImage PaintQRCode(std::string_view text);

}  // namespace FscDFeReport

namespace FscDFeUtil {

// "000.001.234": trimmed, left-padded with zeros to nine characters or cut
// to its first nine.
std::string FormatDocumentNumber(std::string_view number);
// The digits of the text in groups of four, one blank between groups; a
// group is printed only when it starts before the last digit.
std::string FormatAccessKey(std::string_view key);

}  // namespace FscDFeUtil

namespace fscDANFE {

// The printed title of an event printout ("CARTA DE CORREÇÃO ELETRÔNICA",
// ...); "Não Definido" for a type without one.
std::string GetEventTitle(fscConversao::TfscTpEvento type);

}  // namespace fscDANFE
