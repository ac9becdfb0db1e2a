/*
 * Turns values of a note into what the printouts show: a QR picture, a dotted document number, a
 * spaced access key and an event title. The functions work from their arguments alone and share no
 * state, so their order of use is free. The two formatters reject nothing; they trim, pad, cut or
 * skip characters until the text has its printed shape.
 */
#include "dfe/danfe/PrintRoutines.h"

#include "report/Barcode.h"

#include <QByteArray>

namespace FscDFeReport {

QImage PaintQRCode(std::string_view text) {
    // Without this return the byte-order mark added below would be encoded by itself, giving a
    // symbol for no text.
    if (text.empty())
        return QImage();
    const QByteArray bytes = QByteArray("\xEF\xBB\xBF") + QByteArray(text.data(), qsizetype(text.size()));
    return report::symbolImage(report::qrCode(bytes), 1);
}

}  // namespace FscDFeReport

namespace FscDFeUtil {

std::string FormatDocumentNumber(std::string_view number) {
    // The cast keeps bytes from 0x80 up from counting as negative, and so as blanks, where char is
    // signed.
    size_t b = 0, e = number.size();
    while (b < e && static_cast<unsigned char>(number[b]) <= ' ')
        ++b;
    while (e > b && static_cast<unsigned char>(number[e - 1]) <= ' ')
        --e;
    std::string n(number.substr(b, e - b));
    // "1234" becomes "000001234"; "1234567890" loses its last character and prints as 123.456.789.
    if (n.size() < 9)
        n.insert(0, 9 - n.size(), '0');
    else
        n.resize(9);
    // The text has exactly nine characters here, so none of the three cuts can start past its end.
    return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3);
}

std::string FormatAccessKey(std::string_view key) {
    std::string digits;
    for (char c : key)
        if (c >= '0' && c <= '9')
            digits += c;
    std::string out;
    // A key of 44 digits gives eleven groups; of five digits only the first four are printed.
    for (size_t i = 0; i + 1 < digits.size(); i += 4) {
        if (!out.empty())
            out += ' ';
        out += digits.substr(i, 4);
    }
    return out;
}

}  // namespace FscDFeUtil

namespace fscDANFE {

using namespace fscConversao;

// Types of the same meaning share a title through fall-through cases.
std::string GetEventTitle(TfscTpEvento type) {
    switch (type) {
    case teCCe: return "CARTA DE CORREÇÃO ELETRÔNICA";
    case teCancelamento: return "CANCELAMENTO DE NF-e";
    case teManifDestConfirmacao: return "CONFIRMAÇÃO DA OPERAÇÃO";
    case teManifDestCiencia: return "CIÊNCIA DA OPERAÇÃO";
    case teManifDestDesconhecimento: return "DESCONHECIMENTO DA OPERAÇÃO";
    case teManifDestOperNaoRealizada: return "OPERAÇÃO NÃO REALIZADA";
    case teEncerramento: return "ENCERRAMENTO";
    case teEPEC:
    case teEPECNFe: return "EPEC";
    case teInclusaoCondutor: return "INCLUSAO CONDUTOR";
    case teMultiModal: return "REGISTRO MULTIMODAL";
    case teRegistroPassagem: return "REGISTRO DE PASSAGEM";
    case teRegistroPassagemBRId: return "REGISTRO DE PASSAGEM BRId";
    case teRegistroCTe: return "CT-e Autorizado para NF-e";
    case teRegistroPassagemNFeCancelado: return "Registro de Passagem para NF-e Cancelado";
    case teRegistroPassagemNFeRFID: return "Registro de Passagem para NF-e RFID";
    case teCTeCancelado: return "CT-e Cancelado";
    case teMDFeCancelado:
    case teMDFeCancelado2: return "MDF-e Cancelado";
    case teVistoriaSuframa: return "Vistoria SUFRAMA";
    case tePedProrrog1:
    case tePedProrrog2: return "Pedido de Prorrogacao";
    case teCanPedProrrog1:
    case teCanPedProrrog2: return "Cancelamento de Pedido de Prorrogacao";
    case teEventoFiscoPP1:
    case teEventoFiscoPP2:
    case teEventoFiscoCPP1:
    case teEventoFiscoCPP2: return "Evento Fisco";
    case teRegistroPassagemNFe: return "REGISTRO DE PASSAGEM NF-e";
    case teConfInternalizacao: return "Confirmacao de Internalizacao da Mercadoria na SUFRAMA";
    case teCTeAutorizado: return "CT-e Autorizado";
    case teMDFeAutorizado:
    case teMDFeAutorizado2: return "MDF-e Autorizado";
    case teCancelamentoPorSubstituicao: return "Cancelamento por substituicao";
    default: return "Não Definido";
    }
}

}  // namespace fscDANFE
