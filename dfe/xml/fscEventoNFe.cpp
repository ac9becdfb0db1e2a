/*
 * Turns a batch of events into one XML request and checks it on the way. For each event GerarXml
 * builds the Id, falls back on the access key for an issuing body or author left empty, writes the
 * fields shared by all types and then picks the detEvento content by event type. Problems do not
 * stop the writing: they collect in Gerador.ListaDeAlertas, which alone decides the returned bool.
 * The getters of TInfEvento supply the derived values, so type code and description cannot
 * disagree with tpEvento.
 */
#include "dfe/xml/fscEventoNFe.h"

#include "dfe/xml/fscAuxiliar.h"

#include <cstdio>

namespace fscEventoNFe {

using namespace fscConversao;
using namespace fscGerador;
using fscAuxiliar::OnlyDigits;

namespace {

const char* kNamespace = "http://www.portalfiscal.inf.br/nfe";

// Gives local time followed by the UTC offset of the state. The date goes into the offset lookup
// too, as the offset may depend on it. A four-digit year makes 19 characters, such as
// 2024-03-05T09:07:00, well within the buffer.
std::string dateTimeWithOffset(const DateTime& dt, int ufCode)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", dt.year, dt.month, dt.day, dt.hour, dt.minute,
                  dt.second);
    return buf + fscAuxiliar::GetUTCOffsetForUF(fscAuxiliar::GetUFFromCode(ufCode), dt);
}

// Tells the recipient's four manifest events from the rest; GerarXml uses it to leave their
// author's number whole.
bool isManifest(TfscTpEvento t)
{
    return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento
        || t == teManifDestOperNaoRealizada;
}

} // namespace

const std::string& TDetEvento::CondicoesDeUso()
{
    // A local static, built on first use and alive until the program ends, so the returned
    // reference stays valid and the member initializer of m_xCondUso can rely on it during any
    // static construction.
    static const std::string text =
        "A Carta de Correcao e disciplinada pelo paragrafo 1o-A do art. 7o do Convenio S/N, de 15 de dezembro de "
        "1970 e pode ser utilizada para regularizacao de erro ocorrido na emissao de documento fiscal, desde que o "
        "erro nao esteja relacionado com: I - as variaveis que determinam o valor do imposto tais como: base de "
        "calculo, aliquota, diferenca de preco, quantidade, valor da operacao ou da prestacao; II - a correcao de "
        "dados cadastrais que implique mudanca do remetente ou do destinatario; III - a data de emissao ou de "
        "saida.";
    return text;
}

void TDetEvento::SetxCondUso(const std::string& value)
{
    m_xCondUso = value.empty() ? CondicoesDeUso() : value;
}

// An explicit cOrgao wins; otherwise the first two digits of the access key give the state, so a
// key starting with 35 yields 35. The result is 0 when the key is too short or does not start with
// two digits.
int TInfEvento::GetOrgaoCode() const
{
    if (cOrgao != 0)
        return cOrgao;
    const std::string head = chNFe.substr(0, 2);
    // Both tests come before stoi, which throws on text without a number and would read "3x" as 3.
    if (head.size() != 2 || OnlyDigits(head) != head)
        return 0;
    return std::stoi(head);
}

std::string TInfEvento::GetEventTypeCode() const
{
    return TpEventoToStr(tpEvento);
}

// The texts carry no accents. An unmapped type gives an empty text, which GerarXml writes as the
// mandatory descEvento and so turns into an alert.
std::string TInfEvento::GetEventDescription() const
{
    switch (tpEvento) {
    case teCCe: return "Carta de Correcao";
    case teCancelamento: return "Cancelamento";
    case teManifDestConfirmacao: return "Confirmacao da Operacao";
    case teManifDestCiencia: return "Ciencia da Operacao";
    case teManifDestDesconhecimento: return "Desconhecimento da Operacao";
    case teManifDestOperNaoRealizada: return "Operacao nao Realizada";
    case teEncerramento: return "Encerramento";
    case teEPEC:
    case teEPECNFe: return "EPEC";
    case teInclusaoCondutor: return "Inclusao Condutor";
    case teMultiModal: return "Registro Multimodal";
    case teRegistroPassagem: return "Registro de Passagem";
    case teRegistroPassagemBRId: return "Registro de Passagem BRId";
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
    case teRegistroPassagemNFe: return "Registro de Passagem NF-e";
    case teConfInternalizacao: return "Confirmacao de Internalizacao da Mercadoria na SUFRAMA";
    case teCTeAutorizado: return "CT-e Autorizado";
    case teMDFeAutorizado:
    case teMDFeAutorizado2: return "MDF-e Autorizado";
    case teCancelamentoPorSubstituicao: return "Cancelamento por substituicao";
    default: return {};
    }
}

bool TEventoNFe::GerarXml()
{
    // Text and alerts of an earlier call must go first: leftover alerts would make this run return
    // false.
    Gerador.ClearXml();
    Gerador.ListaDeAlertas.clear();
    const std::string ns = std::string("xmlns=\"") + kNamespace + "\"";
    Gerador.WriteGroup("envEvento " + ns + " versao=\"" + Versao + "\"");
    Gerador.WriteField(xfInteger, "HP03", "idLote", 1, 15, 1, idLote, "Numero do Lote");
    // The size check cannot catch a negative number: -5 is written as two characters, within 1 to
    // 15, so the sign needs its own alert.
    if (idLote < 0)
        Gerador.AddAlert("HP03", "idLote", "Valor negativo não permitido [" + std::to_string(idLote) + "]",
                         "Numero do Lote");
    for (auto& item : Evento) {
        TInfEvento& ev = item.InfEvento;
        const std::string key = OnlyDigits(ev.chNFe);
        // The model stands at digits 21 and 22 of the key, after state (2), year and month (4) and
        // issuer (14). A shorter key leaves it empty, which the EPEC case below treats as not 55.
        const std::string model = key.size() >= 22 ? key.substr(20, 2) : std::string();
        char seq[8];
        std::snprintf(seq, sizeof seq, "%02d", ev.nSeqEvento);
        // Replaces whatever Id the caller had set. The parts add up to 54 characters: "ID", six
        // for the type, 44 for the key and two for the sequence, where 1 becomes "01".
        ev.Id = "ID" + ev.GetEventTypeCode() + key + seq;

        Gerador.WriteGroup("evento " + ns + " versao=\"" + Versao + "\"");
        Gerador.WriteGroup("infEvento Id=\"" + ev.Id + "\"");
        // Fewer than 54 characters means that a part is missing or short, for instance a key with
        // 43 digits.
        if (ev.Id.size() < 54)
            Gerador.AddAlert("HP07", "ID", "ID de Evento inválido", "");
        // Kept in a variable because it serves twice: as cOrgao and as the state whose UTC offset
        // dhEvento takes.
        const int orgao = ev.GetOrgaoCode();
        Gerador.WriteField(xfInteger, "HP08", "cOrgao", 1, 2, 1, orgao);
        Gerador.WriteField(xfText, "HP09", "tpAmb", 1, 1, 1, TpAmbToStr(ev.tpAmb), "Identificação do Ambiente");

        // No value means that the number held letters or symbols and PartyNumber has already
        // recorded the alert; an empty string means that nothing was typed.
        const std::optional<std::string> typed = Gerador.PartyNumber("HP10", ev.CNPJ, "do autor do evento");
        std::string author = typed.value_or(std::string());
        // Only an author left blank is taken from the key. A refused number is not replaced, so
        // the event does not go out under a number the caller never gave.
        if (typed && author.empty())
            author = fscAuxiliar::GetIssuerIdFromKey(key);
        const int series = fscAuxiliar::GetSeriesFromKey(key);
        // In series 910 to 969 the issuer is identified by a CPF, held in 14 digits behind three
        // zeros: 00012345678909 becomes 12345678909. A manifest is left out because its author is
        // the recipient, and the series speaks of the issuer.
        if (author.size() == 14 && series >= 910 && series <= 969 && !isManifest(ev.tpEvento))
            author = author.substr(3, 11);
        if (author.size() == 11) {
            Gerador.WriteField(xfText, "HP11", "CPF", 11, 11, 1, author, "CPF");
            if (!fscAuxiliar::IsValidCPF(author))
                Gerador.AddAlert("HP11", "CPF", "Conteúdo inválido", "CPF");
        } else if (author.size() == 14) {
            Gerador.WriteField(xfText, "HP10", "CNPJ", 14, 14, 1, author, "CNPJ(MF)");
            if (!fscAuxiliar::IsValidCNPJ(author))
                Gerador.AddAlert("HP10", "CNPJ", "Conteúdo inválido", "CNPJ(MF)");
        }

        // Goes out as given, not as the digits used for the Id, so a key typed with separators
        // exceeds 44 characters and raises the size alert.
        Gerador.WriteField(xfText, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave do DFe");
        if (!fscAuxiliar::ValidateAccessKey(ev.chNFe))
            Gerador.AddAlert("HP12", "chNFe", "Chave de NFe inválida", "");
        Gerador.WriteField(xfText, "HP13", "dhEvento", 1, 50, 1, dateTimeWithOffset(ev.dhEvento, orgao));
        Gerador.WriteField(xfInteger, "HP14", "tpEvento", 6, 6, 1, ev.GetEventTypeCode());
        Gerador.WriteField(xfInteger, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
        // The same Versao marks envEvento, evento, verEvento and detEvento, so one change keeps
        // them in step.
        Gerador.WriteField(xfText, "HP16", "verEvento", 1, 4, 1, Versao);
        Gerador.WriteGroup("detEvento versao=\"" + Versao + "\"");
        Gerador.WriteField(xfText, "HP19", "descEvento", 4, 60, 1, ev.GetEventDescription());

        const TDetEvento& d = ev.detEvento;
        // Writes exactly one way of identifying the recipient. The two identifiers are passed in
        // so that alerts name the right layout field for each element.
        auto identification = [&](const std::string& idCNPJ, const std::string& idCPF) {
            // A foreign recipient is settled here and never reaches the CNPJ or CPF. With UF "EX"
            // and no idEstrangeiro, the mandatory element is still written empty and raises an
            // alert.
            if (!d.dest.idEstrangeiro.empty() || d.dest.UF == "EX") {
                Gerador.WriteField(xfText, "P30", "idEstrangeiro", 5, 20, 1, d.dest.idEstrangeiro);
                return;
            }
            // A refused number becomes an empty text, so neither element is written; PartyNumber
            // has already recorded why.
            const std::string doc = Gerador.PartyNumber(idCNPJ, d.dest.CNPJCPF, "do destinatário").value_or(std::string());
            if (doc.size() == 11) {
                Gerador.WriteField(xfText, idCPF, "CPF", 11, 11, 1, doc, "CPF");
                if (!fscAuxiliar::IsValidCPF(doc))
                    Gerador.AddAlert(idCPF, "CPF", "Conteúdo inválido", "CPF");
            } else if (doc.size() == 14) {
                Gerador.WriteField(xfText, idCNPJ, "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
                if (!fscAuxiliar::IsValidCNPJ(doc))
                    Gerador.AddAlert(idCNPJ, "CNPJ", "Conteúdo inválido", "CNPJ(MF)");
            }
        };
        // Types without a case, such as teManifDestCiencia, need nothing beyond descEvento.
        switch (ev.tpEvento) {
        case teCCe:
            Gerador.WriteField(xfText, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao);
            // Filled even when the caller never touched it, since the member starts with the
            // standard text and an empty value passed to SetxCondUso restores it.
            Gerador.WriteField(xfText, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso());
            break;
        case teCancelamento:
            Gerador.WriteField(xfText, "HP20", "nProt", 15, 15, 1, d.nProt);
            Gerador.WriteField(xfText, "HP21", "xJust", 15, 255, 1, d.xJust);
            break;
        case teManifDestOperNaoRealizada:
            Gerador.WriteField(xfText, "HP21", "xJust", 15, 255, 1, d.xJust);
            break;
        case teEPECNFe:
            Gerador.WriteField(xfInteger, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
            Gerador.WriteField(xfText, "P21", "tpAutor", 1, 1, 1, TpAutorToStr(d.tpAutor));
            Gerador.WriteField(xfText, "P22", "verAplic", 1, 20, 1, d.verAplic);
            // The offset comes from cOrgaoAutor, not from the event's issuing body, so the caller
            // must set cOrgaoAutor; nothing derives it from the key.
            Gerador.WriteField(xfText, "P23", "dhEmi", 1, 50, 1, dateTimeWithOffset(d.dhEmi, d.cOrgaoAutor));
            Gerador.WriteField(xfText, "P24", "tpNF", 1, 1, 1, TpNFToStr(d.tpNF));
            Gerador.WriteField(xfText, "P25", "IE", 2, 14, 1, d.IE);
            // The layout differs by model. Outside model 55 the recipient is optional and the
            // totals follow the dest group; in model 55 dest is always written and holds the
            // totals, along with IE and vST.
            if (model != "55") {
                // The group needs both a state and some identification; with only one of them it
                // is left out whole.
                if (!d.dest.UF.empty() && (!d.dest.CNPJCPF.empty() || !d.dest.idEstrangeiro.empty())) {
                    Gerador.WriteGroup("dest");
                    Gerador.WriteField(xfText, "P27", "UF", 2, 2, 1, d.dest.UF);
                    identification("P28", "P29");
                    Gerador.WriteGroup("/dest");
                }
                Gerador.WriteField(xfDecimal2, "P32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
                Gerador.WriteField(xfDecimal2, "P33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
            } else {
                Gerador.WriteGroup("dest");
                Gerador.WriteField(xfText, "P27", "UF", 2, 2, 1, d.dest.UF);
                identification("P28", "P29");
                if (!d.dest.IE.empty())
                    Gerador.WriteField(xfText, "P31", "IE", 2, 14, 1, d.dest.IE);
                // The decimal separator is not counted in the sizes, so 15 allows 16 characters.
                // Being mandatory, a zero is written as 0.00 and not dropped.
                Gerador.WriteField(xfDecimal2, "P32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
                Gerador.WriteField(xfDecimal2, "P33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
                Gerador.WriteField(xfDecimal2, "P34", "vST", 1, 15, 1, d.vST,
                                   "Valor TOTAL Icms substituição Tributária");
                Gerador.WriteGroup("/dest");
            }
            break;
        case tePedProrrog1:
        case tePedProrrog2:
            Gerador.WriteField(xfText, "P19", "nProt", 15, 15, 1, d.nProt);
            // One group per item, with the item's number as an attribute; an empty list writes
            // none and raises no alert.
            for (const auto& it : d.itemPedido) {
                Gerador.WriteGroup("itemPedido numItem=\"" + std::to_string(it.numItem) + "\"");
                Gerador.WriteField(xfDecimal2, "P22", "qtdeItem", 1, 15, 1, it.qtdeItem, "***");
                Gerador.WriteGroup("/itemPedido");
            }
            break;
        case teCanPedProrrog1:
        case teCanPedProrrog2:
            Gerador.WriteField(xfText, "P19", "idPedidoCancelado", 54, 54, 1, d.idPedidoCancelado);
            Gerador.WriteField(xfText, "P20", "nProt", 15, 15, 1, d.nProt);
            break;
        case teCancelamentoPorSubstituicao:
            Gerador.WriteField(xfInteger, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
            // Fixed at 1 for this event: the tpAutor of detEvento is not consulted, unlike in
            // EPEC.
            Gerador.WriteField(xfInteger, "HP21", "tpAutor", 1, 1, 1, 1);
            Gerador.WriteField(xfText, "HP22", "verAplic", 1, 20, 1, d.verAplic);
            Gerador.WriteField(xfText, "HP23", "nProt", 15, 15, 1, d.nProt);
            Gerador.WriteField(xfText, "HP30", "xJust", 15, 255, 1, d.xJust);
            Gerador.WriteField(xfText, "HP31", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe");
            // A second key, checked apart from the event's own chNFe, so either can raise an alert
            // by itself.
            if (!fscAuxiliar::ValidateAccessKey(d.chNFeRef))
                Gerador.AddAlert("HP31", "chNFeRef", "Chave de NFe Refenciada inválida", "");
            break;
        default: break;
        }
        Gerador.WriteGroup("/detEvento");
        Gerador.WriteGroup("/infEvento");
        // An empty URI means an unsigned event. The signature is built by its own writer, which
        // takes over the indentation setting, and its text is inserted after infEvento closes and
        // before evento does, as a sibling of the data it signs.
        if (!item.signature.URI.empty()) {
            item.signature.Gerador.Opcoes.IdentarXML = Gerador.Opcoes.IdentarXML;
            item.signature.GerarXml();
            Gerador.WriteText(item.signature.Gerador.ArquivoFormatoXML());
        }
        Gerador.WriteGroup("/evento");
    }
    Gerador.WriteGroup("/envEvento");
    // False does not mean that there is no XML: the writer still holds what was written, so
    // callers have to look at this result before sending.
    return Gerador.ListaDeAlertas.empty();
}

} // namespace fscEventoNFe
