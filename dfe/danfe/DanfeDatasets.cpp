/*
 * Turns a note, its events or the reply to a numbering voiding into flat datasets, one per box of
 * the sheet, holding the texts and figures a printout draws. The constructor fixes the columns,
 * except those of events and voiding, which are defined when they are filled. The methods that
 * read a note empty their dataset before refilling it, so they can run again for the next note.
 * `note` must be set before them; only the parameters can be filled without one. The recipient
 * reads the model code from the identification row, so identification goes first, while the items
 * fill the parameters themselves when these have no row. Presentation choices come from the
 * settings in `m_owner`, and several texts are built from dataset fields set a few lines earlier.
 */
#include "dfe/danfe/DanfeDatasets.h"
#include "core/SystemTexts.h"

#include "dfe/danfe/PrintRoutines.h"
#include "dfe/model/fscDescricoes.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

namespace fscDANFE {

using namespace fscConversao;
using namespace fscConversaoNFe;
using fscNFe::TNFe;

namespace {

// Line breaks differ by field: a lone CR inside address, product and correction texts, CR LF in
// the fiscal message and the observations, LF CR in the watermark. SplitIntoLines looks for the CR
// LF pair, so changing one of these constants also changes how a text is cut.
const QChar CR(13);
const QString CRLF = QStringLiteral("\r\n");
const QString LFCR = QStringLiteral("\n\r");

QString q(const std::string& s) { return QString::fromStdString(s); }
QString num(long long v) { return QString::number(v); }
// Keeps the ASCII digits and drops the rest: "NFe35-24" gives "3524", and a text without digits
// gives an empty string.
QString digitsOf(const std::string& s) {
    QString d;
    for (char c : s)
        if (c >= '0' && c <= '9')
            d += QLatin1Char(c);
    return d;
}
// Pads to two places but never cuts: 7 gives "07", 123 stays "123".
QString two(int v) { return QString::number(v).rightJustified(2, QLatin1Char('0')); }
QString timeText(const dfe::DateTime& d) { return two(d.hour) + ':' + two(d.minute) + ':' + two(d.second); }
QString trimmed(const QVariant& v) { return v.toString().trimmed(); }

// Status codes (cStat) that FillParameters prints as cancelled. Outside the homologation
// environment they count only when the note also has a protocol number, while the denied codes
// below need none.
bool cancelledStatus(int s) { return s == 101 || s == 135 || s == 151 || s == 155; }
bool deniedStatus(int s) { return s == 110 || s == 301 || s == 302 || s == 303; }

// dd/mm/yyyy hh:nn:ss, or the zero date-time.
dfe::DateTime readDateTime(const QString& text) {
    // The pattern is anchored and wants every zero: "5/3/2024 10:00:00" does not match and gives
    // the zero date-time.
    static const QRegularExpression re(QStringLiteral("^(\\d{2})/(\\d{2})/(\\d{4}) (\\d{2}):(\\d{2}):(\\d{2})$"));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return dfe::DateTime::zero();
    // The groups stand as day, month, year and are passed as year, month, day. The pattern alone
    // would accept a month 13, so validity is checked afterwards.
    const dfe::DateTime d(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt(), m.captured(4).toInt(),
                          m.captured(5).toInt(), m.captured(6).toInt());
    return d.isValid() ? d : dfe::DateTime::zero();
}

QVariant dateTimeValue(const dfe::DateTime& d) {
    return QVariant::fromValue(QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second)));
}

// One column list serves both the pick-up and the delivery place, because fillPlace writes the two
// through the same names. A column renamed here must be renamed there too.
QList<FieldDef> placeFields() {
    return {{"CNPJ", FieldType::Text, 18}, {"XLgr", FieldType::Text, 60},  {"Nro", FieldType::Text, 60},
            {"XCpl", FieldType::Text, 60}, {"XBairro", FieldType::Text, 60}, {"CMun", FieldType::Text, 7},
            {"XMun", FieldType::Text, 60}, {"UF", FieldType::Text, 2},     {"XNome", FieldType::Text, 60},
            {"CEP", FieldType::Text, 9},   {"CPais", FieldType::Text, 4},  {"XPais", FieldType::Text, 60},
            {"Fone", FieldType::Text, 15}, {"IE", FieldType::Text, 15}};
}

}  // namespace

// Reduces a text to unaccented capitals: "São João" gives "SAO JOAO". Of the ASCII characters only
// letters, digits, blank, apostrophe and hyphen survive, so "D'Oeste (SP)" gives "D'OESTE SP". The
// Fill methods use it for municipality names.
QString PlainUpperText(const QString& text) {
    static const struct {
        const char16_t* from;
        char to;
    } folds[] = {{u"ÀÁÂÃÄÅàáâãäå", 'A'}, {u"Çç", 'C'},         {u"ÈÉÊËèéêë", 'E'}, {u"ÌÍÎÏìíîï", 'I'},
                 {u"Ññ", 'N'},           {u"ÒÓÔÕÖòóôõö", 'O'}, {u"ÙÚÛÜùúûü", 'U'}, {u"Ýýÿ", 'Y'}};
    QString out;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u > 127) {
            // A non-ASCII character that no entry of the table holds becomes a blank instead of
            // vanishing, so the words on its two sides do not run together.
            char folded = ' ';
            for (const auto& f : folds)
                if (std::u16string_view(f.from).find(u) != std::u16string_view::npos)
                    folded = f.to;
            out += QLatin1Char(folded);
            continue;
        }
        if (u < 32)
            continue;
        if (ch.isLetterOrNumber() || u == ' ' || u == '\'' || u == '-')
            out += ch.toUpper();
    }
    return out;
}

// The count of digits picks the form: 14 print as a CNPJ, 11 or fewer as a CPF, and 12, 13 or more
// than 14 as bare digits.
QString CnpjCpfText(const std::string& number) {
    QString d = digitsOf(number);
    // An absent number must leave here, or the padding below would print it as a CPF made of
    // zeros.
    if (d.isEmpty())
        return QString();
    // For example 12345678000195 gives 12.345.678/0001-95.
    if (d.size() == 14)
        return d.left(2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.mid(12, 2);
    // Restores leading zeros: 12345678 becomes 00012345678 and prints as 000.123.456-78. A CNPJ
    // that lost its zeros would not be recognised as one, so callers that know they hold a CNPJ
    // pad it to 14 digits first.
    if (d.size() < 11)
        d = d.rightJustified(11, QLatin1Char('0'));
    if (d.size() != 11)
        return d;
    return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.mid(9, 2);
}

// Takes the code as a number, so leading zeros have to be put back. Zero and negative values give
// "00000-000".
QString CepText(int cep) {
    QString d = QString::number(std::max(0, cep));
    if (d.size() < 5)
        d = d.rightJustified(5, QLatin1Char('0'));
    // Five digits or fewer are read as the old short code and get the suffix 000: 1310 becomes
    // 01310, then 01310-000. Six or seven digits are a full code without its leading zeros:
    // 1310100 gives 01310-100.
    if (d.size() == 5)
        d += QStringLiteral("000");
    else
        d = d.rightJustified(8, QLatin1Char('0'));
    return d.left(5) + '-' + d.mid(5);
}

// The digit count decides where the area code and the dash go: 11987654321 gives (11)98765-4321,
// and 32321010 gives 3232-1010. Other lengths, such as a number with a country code, come back as
// bare digits.
QString PhoneText(const std::string& phone) {
    const QString d = digitsOf(phone);
    switch (d.size()) {
    case 8: return d.left(4) + '-' + d.mid(4);
    case 9: return d.left(5) + '-' + d.mid(5);
    case 10: return '(' + d.left(2) + ')' + d.mid(2, 4) + '-' + d.mid(6);
    case 11: return '(' + d.left(2) + ')' + d.mid(2, 5) + '-' + d.mid(7);
    default: return d;
    }
}

// Does not test for the zero date. A caller that wants a blank in its place must check isZero
// first, as FillIdentification does for the exit date.
QString DateText(const dfe::DateTime& d) {
    return two(d.day) + '/' + two(d.month) + '/' + QString::number(d.year).rightJustified(4, QLatin1Char('0'));
}

QString DateTimeText(const dfe::DateTime& d) { return DateText(d) + ' ' + timeText(d); }

// Always two decimals. The item rates, such as pICMS and pMVAST, go through it as well, so
// percentages print in the same form as amounts.
QString MoneyText(Money value) { return value.format(u"###,###,###,##0.00", NumberSeparators{}); }

// The Fill methods address these columns by name as plain strings, so a rename here has to be
// repeated there and in whatever draws the sheet. A Number column keeps the figure for the layout
// to format, a Text column holds the finished text: VProd is text in DadosProdutos, where the
// settings decide what prints, but a number in CalculoImposto. Eventos and Inutilizacao start with
// empty lists because FillEvents and FillVoiding define theirs.
TFscNFeFRClass::TFscNFeFRClass(const TDanfeDatasetSettings& owner)
    : Identificacao(QStringLiteral("Identificacao"),
                    {{"Id", FieldType::Text, 44},      {"Versao", FieldType::Number, 0},  {"Chave", FieldType::Text, 60},
                     {"cUF", FieldType::Text, 2},      {"cNF", FieldType::Text, 9},       {"NatOp", FieldType::Text, 60},
                     {"IndPag", FieldType::Text, 1},   {"Mod_", FieldType::Text, 2},      {"Serie", FieldType::Text, 3},
                     {"NNF", FieldType::Text, 11},     {"DEmi", FieldType::Text, 19},     {"DSaiEnt", FieldType::Text, 10},
                     {"TpNF", FieldType::Text, 1},     {"CMunFG", FieldType::Text, 7},    {"TpImp", FieldType::Text, 1},
                     {"TpEmis", FieldType::Text, 1},   {"CDV", FieldType::Text, 1},       {"TpAmb", FieldType::Text, 1},
                     {"FinNFe", FieldType::Text, 1},   {"ProcEmi", FieldType::Text, 1},   {"VerProc", FieldType::Text, 6},
                     {"HoraSaida", FieldType::Text, 10}, {"MensagemFiscal", FieldType::Text, 200},
                     {"URL", FieldType::Text, 1000}}),
      Emitente(QStringLiteral("Emitente"),
               {{"CNPJ", FieldType::Text, 18},   {"XNome", FieldType::Text, 60}, {"XFant", FieldType::Text, 60},
                {"XLgr", FieldType::Text, 60},   {"Nro", FieldType::Text, 60},   {"XCpl", FieldType::Text, 60},
                {"XBairro", FieldType::Text, 60}, {"CMun", FieldType::Text, 7},  {"XMun", FieldType::Text, 60},
                {"UF", FieldType::Text, 2},      {"CEP", FieldType::Text, 9},    {"CPais", FieldType::Text, 4},
                {"XPais", FieldType::Text, 60},  {"Fone", FieldType::Text, 15},  {"IE", FieldType::Text, 15},
                {"IM", FieldType::Text, 15},     {"IEST", FieldType::Text, 15},  {"CRT", FieldType::Text, 1},
                {"DESCR_CST", FieldType::Text, 30}, {"DADOS_ENDERECO", FieldType::Text, 1000}}),
      Destinatario(QStringLiteral("Destinatario"),
                   {{"CNPJCPF", FieldType::Text, 18}, {"XNome", FieldType::Text, 60}, {"XLgr", FieldType::Text, 60},
                    {"Nro", FieldType::Text, 60},     {"XCpl", FieldType::Text, 60},  {"XBairro", FieldType::Text, 60},
                    {"CMun", FieldType::Text, 7},     {"XMun", FieldType::Text, 60},  {"UF", FieldType::Text, 2},
                    {"CEP", FieldType::Text, 9},      {"CPais", FieldType::Text, 4},  {"XPais", FieldType::Text, 60},
                    {"Fone", FieldType::Text, 15},    {"IE", FieldType::Text, 18},    {"Consumidor", FieldType::Text, 150}}),
      LocalRetirada(QStringLiteral("LocalRetirada"), placeFields()),
      LocalEntrega(QStringLiteral("LocalEntrega"), placeFields()),
      Parametros(QStringLiteral("Parametros"),
                 {{"poscanhoto", FieldType::Text, 1},
                  {"ResumoCanhoto", FieldType::Text, 200},
                  {"Mensagem0", FieldType::Text, 60},
                  {"Imagem", FieldType::Text, 256},
                  {"Sistema", FieldType::Text, 300},
                  {"Usuario", FieldType::Text, 60},
                  {"Fax", FieldType::Text, 60},
                  {"Site", FieldType::Text, 60},
                  {"Email", FieldType::Text, 60},
                  {"Desconto", FieldType::Text, 60},
                  {"TotalLiquido", FieldType::Text, 60},
                  {"ChaveAcesso_Descricao", FieldType::Text, 90},
                  {"Contingencia_ID", FieldType::Text, 36},
                  {"Contingencia_Descricao", FieldType::Text, 60},
                  {"Contingencia_Valor", FieldType::Text, 60},
                  {"LinhasPorPagina", FieldType::Integer, 0},
                  {"LogoExpandido", FieldType::Text, 1},
                  {"DESCR_CST", FieldType::Text, 30},
                  {"ConsultaAutenticidade", FieldType::Text, 300},
                  {"sDisplayFormat", FieldType::Text, 25},
                  {"iFormato", FieldType::Integer, 0},
                  {"Casas_qCom", FieldType::Integer, 0},
                  {"Casas_vUnCom", FieldType::Integer, 0},
                  {"Mask_qCom", FieldType::Text, 30},
                  {"Mask_vUnCom", FieldType::Text, 30},
                  {"LogoCarregado", FieldType::Bytes, 0},
                  {"QrCodeCarregado", FieldType::Picture, 1000},
                  {"QrCodeLateral", FieldType::Text, 1},
                  {"ImprimeEm1Linha", FieldType::Text, 1},
                  {"DescricaoViaEstabelec", FieldType::Text, 30},
                  {"QtdeItens", FieldType::Integer, 0},
                  {"ExpandirDadosAdicionaisAuto", FieldType::Text, 1},
                  {"ImprimeDescAcrescItem", FieldType::Integer, 0},
                  {"nProt", FieldType::Text, 30},
                  {"dhRecbto", FieldType::DateTime, 0},
                  {"poscanhotolayout", FieldType::Text, 1}}),
      DadosProdutos(QStringLiteral("DadosProdutos"),
                    {{"CProd", FieldType::Text, 60},       {"cEAN", FieldType::Text, 60},
                     {"XProd", FieldType::Text, 120},      {"infAdProd", FieldType::Text, 1000},
                     {"NCM", FieldType::Text, 9},          {"EXTIPI", FieldType::Text, 8},
                     {"genero", FieldType::Text, 8},       {"CFOP", FieldType::Text, 4},
                     {"UCom", FieldType::Text, 6},         {"QCom", FieldType::Number, 0},
                     {"VUnCom", FieldType::Number, 0},     {"VProd", FieldType::Text, 18},
                     {"cEANTrib", FieldType::Text, 60},    {"UTrib", FieldType::Text, 6},
                     {"QTrib", FieldType::Number, 0},      {"vUnTrib", FieldType::Number, 0},
                     {"vFrete", FieldType::Text, 18},      {"vOutro", FieldType::Text, 18},
                     {"vSeg", FieldType::Text, 18},        {"vDesc", FieldType::Text, 18},
                     {"ORIGEM", FieldType::Text, 1},       {"CST", FieldType::Text, 3},
                     {"vBC", FieldType::Text, 18},         {"pICMS", FieldType::Text, 18},
                     {"vICMS", FieldType::Text, 18},       {"vIPI", FieldType::Text, 18},
                     {"pIPI", FieldType::Text, 18},        {"VTotTrib", FieldType::Text, 18},
                     {"ChaveNFe", FieldType::Text, 50},    {"vISSQN", FieldType::Text, 18},
                     {"vBcISSQN", FieldType::Text, 18},    {"vBcST", FieldType::Text, 18},
                     {"pMVAST", FieldType::Text, 18},      {"pICMSST", FieldType::Text, 18},
                     {"vICMSST", FieldType::Text, 18},     {"DescricaoProduto", FieldType::Text, 2000},
                     {"Unidade", FieldType::Text, 14},     {"Quantidade", FieldType::Text, 50},
                     {"ValorUnitario", FieldType::Text, 50}, {"Valorliquido", FieldType::Text, 18},
                     {"ValorAcrescimos", FieldType::Text, 18}}),
      CalculoImposto(QStringLiteral("CalculoImposto"),
                     {{"VBC", FieldType::Number, 0},        {"VICMS", FieldType::Number, 0},
                      {"VBCST", FieldType::Number, 0},      {"VST", FieldType::Number, 0},
                      {"VProd", FieldType::Number, 0},      {"VFrete", FieldType::Number, 0},
                      {"VSeg", FieldType::Number, 0},       {"VDesc", FieldType::Number, 0},
                      {"vICMSDeson", FieldType::Number, 0}, {"VII", FieldType::Number, 0},
                      {"VIPI", FieldType::Number, 0},       {"VPIS", FieldType::Number, 0},
                      {"VCOFINS", FieldType::Number, 0},    {"VOutro", FieldType::Number, 0},
                      {"VNF", FieldType::Number, 0},        {"VTotTrib", FieldType::Number, 0},
                      {"VTribPerc", FieldType::Number, 0},  {"VTribFonte", FieldType::Text, 100},
                      {"vTotPago", FieldType::Number, 0},   {"vTroco", FieldType::Number, 0},
                      {"ValorApagar", FieldType::Number, 0}, {"VFCP", FieldType::Number, 0},
                      {"VFCPST", FieldType::Number, 0},     {"VFCPSTRet", FieldType::Number, 0},
                      {"VIPIDevol", FieldType::Number, 0}}),
      ISSQN(QStringLiteral("ISSQN"),
            {{"vSERV", FieldType::Number, 0},
             {"vBC", FieldType::Number, 0},
             {"vISS", FieldType::Number, 0},
             {"vDescIncond", FieldType::Number, 0},
             {"vISSRet", FieldType::Number, 0}}),
      Transportador(QStringLiteral("Transportador"),
                    {{"ModFrete", FieldType::Text, 20},
                     {"CNPJCPF", FieldType::Text, 18},
                     {"XNome", FieldType::Text, 60},
                     {"IE", FieldType::Text, 15},
                     {"XEnder", FieldType::Text, 60},
                     {"XMun", FieldType::Text, 60},
                     {"UF", FieldType::Text, 2}}),
      Veiculo(QStringLiteral("Veiculo"),
              {{"PLACA", FieldType::Text, 8}, {"UF", FieldType::Text, 2}, {"RNTC", FieldType::Text, 20}}),
      Volumes(QStringLiteral("Volumes"),
              {{"QVol", FieldType::Number, 0},
               {"Esp", FieldType::Text, 60},
               {"Marca", FieldType::Text, 60},
               {"NVol", FieldType::Text, 60},
               {"PesoL", FieldType::Number, 0},
               {"PesoB", FieldType::Number, 0}}),
      Fatura(QStringLiteral("Fatura"),
             {{"iForma", FieldType::Integer, 0},
              {"Pagamento", FieldType::Text, 20},
              {"nFat", FieldType::Text, 60},
              {"vOrig", FieldType::Number, 0},
              {"vDesc", FieldType::Number, 0},
              {"vLiq", FieldType::Number, 0}}),
      Duplicatas(QStringLiteral("Duplicatas"),
                 {{"NDup", FieldType::Text, 60},
                  {"DVenc", FieldType::Text, 10},
                  {"VDup", FieldType::Number, 0},
                  {"ChaveNFe", FieldType::Text, 50}}),
      Pagamento(QStringLiteral("Pagamento"),
                {{"tPag", FieldType::Text, 50},
                 {"vPag", FieldType::Number, 0},
                 {"vTroco", FieldType::Number, 0},
                 {"CNPJ", FieldType::Text, 50},
                 {"tBand", FieldType::Text, 50},
                 {"cAut", FieldType::Text, 20}}),
      InformacoesAdicionais(QStringLiteral("InformacoesAdicionais"),
                            {{"OBS", FieldType::Text, 6900}, {"LinhasOBS", FieldType::Integer, 0}}),
      Eventos(QStringLiteral("Eventos"), {}),
      Inutilizacao(QStringLiteral("Inutilizacao"), {}),
      m_owner(owner) {}

// Writes the single identification row. The common fields are set first, then the model 65 branch
// overrides the issue date and adds the fiscal message and the consultation address, which other
// models leave blank.
void TFscNFeFRClass::FillIdentification() {
    TDataset& ds = Identificacao;
    ds.clear();
    ds.append();
    const TNFe& n = *note;
    const double version = n.infNFe.GetVersao();
    // The Id begins with letters before the access key, while this column is as wide as the key's
    // 44 digits, so only the digits are kept.
    ds.set("Id", digitsOf(n.infNFe.Id));
    // The version arrives as a double and is rounded to hundredths before it becomes an exact
    // decimal: 3.1 is stored as 310/100, without a binary remainder.
    ds.set("Versao", QVariant::fromValue(Money::fromRatio(std::llround(version * 100), 100)));
    ds.set("Chave", q(FscDFeUtil::FormatAccessKey(n.infNFe.Id)));
    ds.set("cUF", num(n.ide.cUF));
    ds.set("cNF", num(n.ide.cNF));
    ds.set("NatOp", q(n.ide.natOp));
    ds.set("IndPag", q(IndPagToStr(n.ide.indPag)));
    ds.set("Mod_", num(n.ide.mod));
    ds.set("Serie", num(n.ide.serie));
    ds.set("NNF", q(FscDFeUtil::FormatDocumentNumber(std::to_string(n.ide.nNF))));
    ds.set("DEmi", DateText(n.ide.dEmi));
    // Most notes can go without an exit date, and a zero date must print as a blank box.
    ds.set("DSaiEnt", n.ide.dSaiEnt.isZero() ? QString() : DateText(n.ide.dSaiEnt));
    ds.set("TpNF", q(TpNFToStr(n.ide.tpNF)));
    ds.set("CMunFG", num(n.ide.cMunFG));
    ds.set("TpImp", q(TpImpToStr(n.ide.tpImp)));
    ds.set("TpEmis", q(TpEmisToStr(n.ide.tpEmis)));
    ds.set("CDV", num(n.ide.cDV));
    ds.set("TpAmb", q(TpAmbToStr(n.ide.tpAmb)));
    ds.set("FinNFe", q(FinNFeToStr(n.ide.finNFe)));
    ds.set("ProcEmi", q(ProcEmiToStr(n.ide.procEmi)));
    ds.set("VerProc", q(n.ide.verProc));
    // Layout 2.00 carries the exit time in a field of its own, the others inside the exit
    // date-time. In the latter a time of midnight cannot be told from a missing one and prints
    // blank.
    if (version == 2.0)
        ds.set("HoraSaida", n.ide.hSaiEnt.isZero() ? QString() : timeText(n.ide.hSaiEnt));
    else
        ds.set("HoraSaida", n.ide.dSaiEnt.timeIsZero() ? QString() : timeText(n.ide.dSaiEnt));
    // Model 65 is the NFC-e, whose receipt shows the time of issue too. This replaces the date set
    // above, and the 19 characters of "dd/mm/yyyy hh:nn:ss" are exactly the width of DEmi.
    if (n.ide.mod == 65) {
        ds.set("DEmi", DateTimeText(n.ide.dEmi));
        // The contingency notice lasts only until the note has a protocol number. The homologation
        // notice is added after it, so both can stand together, and the neutral title is used when
        // neither applies.
        QString message;
        if (n.ide.tpEmis != teNormal && n.procNFe.nProt.empty())
            message = QStringLiteral("EMITIDA EM CONTINGÊNCIA") + CRLF + QStringLiteral("Pendente de autorização");
        if (n.ide.tpAmb == taHomologacao)
            message += CRLF + CRLF + QStringLiteral("EMITIDA EM AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
        if (message.isEmpty())
            message = QStringLiteral("ÁREA DE MENSAGEM FISCAL");
        // The address stored in the note wins. The component is asked only when the note has none,
        // and with no component either the field stays empty.
        QString url = q(n.infNFeSupl.urlChave);
        if (url.isEmpty() && m_owner.FscNFe)
            url = m_owner.FscNFe->GetConsultationUrl(n.ide.cUF, n.ide.tpAmb, version);
        ds.set("URL", url);
        // Blanks and control characters at both ends go.
        int b = 0, e = int(message.size());
        while (b < e && message[b].unicode() <= ' ')
            ++b;
        while (e > b && message[e - 1].unicode() <= ' ')
            --e;
        ds.set("MensagemFiscal", message.mid(b, e - b));
    } else {
        ds.set("MensagemFiscal", QString());
        ds.set("URL", QString());
    }
}

void TFscNFeFRClass::FillIssuer() {
    TDataset& ds = Emitente;
    ds.clear();
    ds.append();
    const auto& e = note->emit;
    const auto& a = e.enderEmit;
    ds.set("CNPJ", CnpjCpfText(e.CNPJCPF));
    // The trade name takes the place of the legal name only when the setting asks for it and the
    // note has one. XFant keeps the trade name in both cases.
    ds.set("XNome", m_owner.ImprimeNomeFantasia && !e.xFant.empty() ? q(e.xFant) : q(e.xNome));
    ds.set("XFant", q(e.xFant));
    ds.set("XLgr", q(a.xLgr));
    ds.set("Nro", q(a.nro));
    ds.set("XCpl", q(a.xCpl));
    ds.set("XBairro", q(a.xBairro));
    ds.set("CMun", num(a.cMun));
    ds.set("XMun", PlainUpperText(q(a.xMun)));
    ds.set("UF", q(a.UF));
    ds.set("CEP", CepText(a.CEP));
    ds.set("CPais", num(a.cPais));
    ds.set("XPais", q(a.xPais));
    ds.set("Fone", PhoneText(a.fone));
    ds.set("IE", q(e.IE));
    ds.set("IM", q(e.IM));
    ds.set("IEST", q(e.IEST));
    ds.set("CRT", q(CRTToStr(e.CRT)));
    // Heading of the items' tax situation column: tax regime 1 (Simples Nacional) uses CSOSN
    // codes, the others CST. It reads back the CRT just stored, so it must stay after that line.
    ds.set("DESCR_CST", trimmed(ds.value("CRT")) == QLatin1String("1") ? QStringLiteral("CSOSN") : QStringLiteral("CST"));

    // Builds the address block from the fields already set, so these must come first. Street A,
    // number 10, suite 2 gives "A, 10, 2 - district - TOWN - UF - CEP: 01310-100", then the
    // telephone on a second line. Only the complement is skipped when blank; the other parts keep
    // their separators even when they are empty.
    QString block = trimmed(ds.value("XLgr")) + QStringLiteral(", ") + trimmed(ds.value("Nro"));
    if (!trimmed(ds.value("XCpl")).isEmpty())
        block += QStringLiteral(", ") + trimmed(ds.value("XCpl"));
    block += QStringLiteral(" - ") + trimmed(ds.value("XBairro")) + QStringLiteral(" - ") + trimmed(ds.value("XMun")) +
             QStringLiteral(" - ") + trimmed(ds.value("UF")) + QStringLiteral(" - CEP: ") + trimmed(ds.value("CEP")) + CR +
             QStringLiteral(" Fone: ") + trimmed(ds.value("Fone"));
    // The fax continues the telephone line, while the site and the e-mail each open a line of
    // their own. A setting made only of blanks counts as absent.
    if (!m_owner.Fax.trimmed().isEmpty())
        block += QStringLiteral(" - FAX: ") + PhoneText(m_owner.Fax.trimmed().toStdString());
    if (!m_owner.Site.trimmed().isEmpty())
        block += CR + m_owner.Site.trimmed();
    if (!m_owner.Email.trimmed().isEmpty())
        block += CR + m_owner.Email.trimmed();
    ds.set("DADOS_ENDERECO", block);
}

void TFscNFeFRClass::FillRecipient() {
    TDataset& ds = Destinatario;
    ds.clear();
    ds.append();
    const auto& d = note->dest;
    const auto& a = d.enderDest;
    // A foreign identification goes in as it stands, because it may hold letters that CnpjCpfText
    // would drop.
    ds.set("CNPJCPF", !d.idEstrangeiro.empty() ? q(d.idEstrangeiro) : CnpjCpfText(d.CNPJCPF));
    ds.set("XNome", q(d.xNome));
    ds.set("XLgr", q(a.xLgr));
    ds.set("Nro", q(a.nro));
    ds.set("XCpl", q(a.xCpl));
    ds.set("XBairro", q(a.xBairro));
    ds.set("CMun", num(a.cMun));
    ds.set("XMun", PlainUpperText(q(a.xMun)));
    ds.set("UF", q(a.UF));
    ds.set("CEP", CepText(a.CEP));
    ds.set("CPais", num(a.cPais));
    ds.set("XPais", q(a.xPais));
    ds.set("Fone", PhoneText(a.fone));
    ds.set("IE", q(d.IE));
    // Only the NFC-e prints its consumer as one running text, so the other models stop here with
    // that field blank.
    if (Identificacao.text("Mod_") != QLatin1String("65")) {
        ds.set("Consumidor", QString());
        return;
    }
    const QString id = trimmed(ds.value("CNPJCPF"));
    const QString name = trimmed(ds.value("XNome"));
    // The foreign case is tested first, since its number is neither a CPF nor a CNPJ. A consumer
    // without any number prints as unidentified, even if the note holds a name. Between CPF and
    // CNPJ the length of the stored text decides, which relies on a CPF being kept as 11 bare
    // digits.
    QString c;
    if (!d.idEstrangeiro.empty())
        c = QStringLiteral("ESTRANGEIRO: ") + id + ' ' + name;
    else if (id.isEmpty())
        c = QStringLiteral("CONSUMIDOR NÃO IDENTIFICADO");
    else
        c = (d.CNPJCPF.size() == 11 ? QStringLiteral("CONSUMIDOR CPF: ") : QStringLiteral("CONSUMIDOR CNPJ: ")) + id + ' ' + name;
    // Each address line brings its own leading CR, so a consumer without an address gets a single
    // line. The district is printed only along with the town.
    if (!trimmed(ds.value("XLgr")).isEmpty())
        c += CR + trimmed(ds.value("XLgr")) + QStringLiteral(", ") + trimmed(ds.value("Nro"));
    if (!trimmed(ds.value("XCpl")).isEmpty())
        c += CR + trimmed(ds.value("XCpl"));
    if (!trimmed(ds.value("XMun")).isEmpty())
        c += CR + trimmed(ds.value("XBairro")) + QStringLiteral(" - ") + trimmed(ds.value("XMun")) + '/' + trimmed(ds.value("UF"));
    ds.set("Consumidor", c);
}

void TFscNFeFRClass::fillPlace(TDataset& ds, const fscNFe::TLocal& p) {
    ds.clear();
    // The street tells whether the note names this place at all. Without it the dataset keeps no
    // row, which a layout can tell apart from a row of blank fields.
    if (p.xLgr.empty())
        return;
    ds.append();
    ds.set("CNPJ", CnpjCpfText(p.CNPJCPF));
    ds.set("XLgr", q(p.xLgr));
    ds.set("Nro", q(p.nro));
    ds.set("XCpl", q(p.xCpl));
    ds.set("XBairro", q(p.xBairro));
    ds.set("CMun", num(p.cMun));
    ds.set("XMun", PlainUpperText(q(p.xMun)));
    ds.set("UF", q(p.UF));
    ds.set("XNome", q(p.xNome));
    ds.set("CEP", CepText(p.CEP));
    ds.set("XPais", q(p.xPais));
    ds.set("Fone", PhoneText(p.fone));
    ds.set("IE", q(p.IE));
}

void TFscNFeFRClass::FillPickupPlace() { fillPlace(LocalRetirada, note->retirada); }
void TFscNFeFRClass::FillDeliveryPlace() { fillPlace(LocalEntrega, note->entrega); }

// Writes the single row of settings and of texts that depend on the note's state: stub summary,
// watermark and protocol box. FillVoiding calls it when there may be no note at all, so everything
// taken from the note sits behind one test.
void TFscNFeFRClass::FillParameters() {
    const TDanfeDatasetSettings& o = m_owner;
    TDataset& ds = Parametros;
    ds.clear();
    ds.append();
    // Starting values for fields that the branches below set only in some cases.
    ds.set("poscanhoto", QString());
    ds.set("poscanhotolayout", QString());
    ds.set("ResumoCanhoto", QString());
    ds.set("Mensagem0", QString());
    ds.set("Contingencia_ID", QString());
    ds.set("ConsultaAutenticidade", QStringLiteral("Consulta de autenticidade no portal nacional da NF-e") + CR +
                                        QStringLiteral("https://www.nfe.fazenda.gov.br/portal ou no site da Sefaz autorizadora"));
    // Both positions are stored as the number of their enumerator, written as text. Reordering
    // either enumeration would change what a layout reads here.
    ds.set("poscanhoto", num(int(o.PosCanhoto)));
    ds.set("poscanhotolayout", num(int(o.PosCanhotoLayout)));

    QString watermark;
    // A note without an Id is treated like no note: no stub summary, no watermark for its state,
    // no protocol box and no item count.
    if (note && !note->infNFe.Id.empty()) {
        const TNFe& n = *note;
        const auto& prot = n.procNFe;
        const int cStat = prot.cStat;
        const QString nProt = q(prot.nProt);
        // A summary text from the settings replaces the standard one entirely; the standard one is
        // made of the issue date, the recipient's name and the note's total.
        if (o.ExibeResumoCanhoto) {
            if (o.TextoResumoCanhoto.isEmpty())
                ds.set("ResumoCanhoto", QStringLiteral("Emissão: ") + DateText(n.ide.dEmi) + QStringLiteral("  Dest/Reme: ") +
                                            q(n.dest.xNome) + QStringLiteral("  Valor Total: ") + MoneyText(n.total.ICMSTot.vNF));
            else
                ds.set("ResumoCanhoto", o.TextoResumoCanhoto);
        }

        const TfscTipoEmissao form = n.ide.tpEmis;
        // The environment is tested before the note's state, so a homologation sheet says it has
        // no fiscal value whatever its protocol says. The contingency wording is added for the
        // emission forms other than normal and offline.
        if (n.ide.tpAmb == taHomologacao) {
            if (form == teNormal || form == teOffLine)
                watermark = QStringLiteral("NFe sem Valor Fiscal - HOMOLOGAÇÃO");
            else if (cancelledStatus(cStat))
                watermark = QStringLiteral("NFe sem Valor Fiscal - HOMOLOGAÇÃO ") + LFCR + QStringLiteral("NFe em Contingência - CANCELADA");
            else
                watermark = QStringLiteral("NFe sem Valor Fiscal - HOMOLOGAÇÃO") + LFCR + QStringLiteral("NFe em Contingência");
        } else if (form == teNormal || form == teSCAN || form == teDPEC || form == teOffLine) {
            // The first match wins: cancelled, then denied, then without authorisation. A protocol
            // given in the settings counts as authorisation even if the note carries none. An
            // authorised note gets no watermark here, except in the simplified layout, which
            // states normal emission.
            if (o.NFeCancelada || (!nProt.isEmpty() && cancelledStatus(cStat)))
                watermark = QStringLiteral("NFe Cancelada");
            else if (deniedStatus(cStat))
                watermark = QStringLiteral("NFe denegada pelo Fisco");
            else if (o.ProtocoloNFe.isEmpty() && nProt.isEmpty())
                watermark = QStringLiteral("NFe sem Autorização de Uso da SEFAZ");
            else if (n.ide.tpImp == tiSimplificado)
                watermark = QStringLiteral("EMISSÃO NORMAL");
        }

        // Protocol number, a blank, and the moment of receipt if there is one.
        const QString protocolValue =
            nProt + ' ' + (prot.dhRecbto.isZero() ? QString() : DateTimeText(prot.dhRecbto));
        // The emission form decides what the box beside the access key shows. On security forms it
        // is a second key, obtained from the component and printed in groups, with the note's data
        // as its caption; without a component that key is empty.
        if (form == teContingencia || form == teFSDA) {
            const QString key = o.FscNFe ? o.FscNFe->GetContingencyKey(n) : QString();
            ds.set("Contingencia_ID", key);
            ds.set("ChaveAcesso_Descricao", QStringLiteral("CHAVE DE ACESSO"));
            ds.set("Contingencia_Descricao", QStringLiteral("DADOS DA NF-E"));
            ds.set("Contingencia_Valor", q(FscDFeUtil::FormatAccessKey(key.toStdString())));
            ds.set("ConsultaAutenticidade", QString());
        } else if (form == teDPEC) {
            // Once the note is authorised its protocol is shown. Before that the box is captioned
            // as the DPEC registration, whose number comes from the settings' protocol text; if
            // that is empty too, the value is left unset.
            if (!nProt.isEmpty()) {
                ds.set("Contingencia_Descricao", QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
                ds.set("Contingencia_Valor", protocolValue);
            } else {
                ds.set("Contingencia_Descricao", QStringLiteral("NÚMERO DE REGISTRO DPEC"));
                if (!o.ProtocoloNFe.isEmpty())
                    ds.set("Contingencia_Valor", o.ProtocoloNFe);
            }
        } else if (form == teOffLine) {
            // The offline form sets the values but no caption, so Contingencia_Descricao stays
            // unset.
            ds.set("Contingencia_Valor", protocolValue);
            ds.set("nProt", nProt);
            ds.set("dhRecbto", dateTimeValue(prot.dhRecbto));
        } else {
            ds.set("ChaveAcesso_Descricao", QStringLiteral("CHAVE DE ACESSO"));
            ds.set("Contingencia_ID", QString());
            // The caption follows the state of the note, with cancellation tested before denial;
            // the value below is chosen separately.
            if (o.NFeCancelada || cStat == 101 || cStat == 151 || cStat == 155)
                ds.set("Contingencia_Descricao", QStringLiteral("PROTOCOLO DE HOMOLOGAÇÃO DO CANCELAMENTO"));
            else if (deniedStatus(cStat))
                ds.set("Contingencia_Descricao", QStringLiteral("PROTOCOLO DE DENEGAÇÃO DE USO"));
            else
                ds.set("Contingencia_Descricao", QStringLiteral("PROTOCOLO DE AUTORIZAÇÃO DE USO"));
            // A protocol given in the settings outranks the note's own, which is used only when
            // that setting is empty.
            if (o.ProtocoloNFe.isEmpty()) {
                if (nProt.isEmpty()) {
                    ds.set("Contingencia_Valor", QStringLiteral("NFe sem Autorização de Uso da SEFAZ"));
                } else {
                    ds.set("Contingencia_Valor", protocolValue);
                    ds.set("nProt", nProt);
                    ds.set("dhRecbto", dateTimeValue(prot.dhRecbto));
                }
            } else {
                ds.set("Contingencia_Valor", o.ProtocoloNFe);
                // The settings' text is expected as "number - date time". From "123 - 05/03/2024
                // 10:20:30" the part before the first dash gives 123 and the rest goes to
                // readDateTime, which yields the zero date-time for any other format. Without a
                // dash the whole text is the number.
                const int dash = int(o.ProtocoloNFe.indexOf(QLatin1Char('-')));
                if (dash >= 0) {
                    ds.set("nProt", o.ProtocoloNFe.left(dash).trimmed());
                    ds.set("dhRecbto", dateTimeValue(readDateTime(o.ProtocoloNFe.mid(dash + 1).trimmed())));
                } else {
                    ds.set("nProt", o.ProtocoloNFe.trimmed());
                    ds.set("dhRecbto", dateTimeValue(dfe::DateTime::zero()));
                }
            }
        }
        ds.set("QtdeItens", n.det.Count());
    }
    // The break is added only after a watermark for the state, so the settings' own text starts on
    // a new line below it, or on the first line when it stands alone.
    if (!watermark.isEmpty())
        watermark += LFCR;
    ds.set("Mensagem0", watermark + o.MarcaDaguaMSG);

    ds.set("LogoExpandido", o.ExpandeLogoMarca ? QStringLiteral("1") : QStringLiteral("0"));
    ds.set("Sistema", o.Sistema.isEmpty() ? QStringLiteral("Quorvel - sistema de gestão comercial") : o.Sistema);
    // User and fax carry their own leading dash, so that a layout can append them to another text
    // and nothing is left over when they are empty.
    ds.set("Usuario", o.Usuario.isEmpty() ? QString() : QStringLiteral(" - ") + o.Usuario);
    ds.set("Fax", o.Fax.isEmpty() ? QString() : QStringLiteral(" - FAX ") + o.Fax);
    ds.set("Site", o.Site);
    ds.set("Email", o.Email);
    ds.set("Desconto", o.ImprimeDescPorPercentual ? QStringLiteral("%") : QStringLiteral("VALOR"));
    ds.set("TotalLiquido", o.ImprimeTotalLiquido ? QStringLiteral("LÍQUIDO") : QStringLiteral("TOTAL"));
    ds.set("LinhasPorPagina", 0);
    ds.set("ExpandirDadosAdicionaisAuto", o.ExpandirDadosAdicionaisAuto ? QStringLiteral("S") : QStringLiteral("N"));
    // A template, not a finished mask: "%.*d" is a printf slot that, given the precision 2 and the
    // value 0, yields "00", making the mask ###,###,###,##0.00.
    ds.set("sDisplayFormat", QStringLiteral("###,###,###,##0.%.*d"));
    ds.set("iFormato", int(o.CasasDecimais.Formato));
    ds.set("Mask_qCom", o.CasasDecimais.MaskqCom);
    ds.set("Mask_vUnCom", o.CasasDecimais.MaskvUnCom);
    ds.set("Casas_qCom", o.CasasDecimais.qCom());
    ds.set("Casas_vUnCom", o.CasasDecimais.vUnCom());
    ds.set("ImprimeEm1Linha", o.ImprimeEmUmaLinha ? QStringLiteral("S") : QStringLiteral("N"));
    // The logo setting is either a file name or the picture's contents as text. When no file of
    // that name exists, the text itself is stored as the bytes, so a mistyped path raises no error
    // here.
    if (!o.Logo.isEmpty()) {
        ds.set("Imagem", o.Logo);
        QFile file(o.Logo);
        if (file.exists()) {
            // A file that exists but cannot be opened raises an error that names it, instead of
            // giving a sheet that silently lacks its logo.
            if (!file.open(QIODevice::ReadOnly))
                throw std::runtime_error(("não foi possível ler o logotipo " + o.Logo + ": " + systemtexts::failureText(file.errorString())).toStdString());
            ds.set("LogoCarregado", file.readAll());
        } else {
            ds.set("LogoCarregado", o.Logo.toUtf8());
        }
    }
}

namespace {

// Both overloads keep the value in its own decimal type instead of a double, so the layout formats
// the exact figure.
QVariant number(Money m) { return QVariant::fromValue(m); }
QVariant number(const dfe::Decimal& d) { return QVariant::fromValue(d); }

// Observation lines: split at ";", a piece opened by a double quote running
// to the next one (the quotes dropped).
QStringList observationLines(const QString& text) {
    // For example a;"b;c";d gives the three lines a, b;c and d. Two semicolons in a row give an
    // empty line, a final one adds nothing, and a quote that is never closed runs to the end of
    // the text.
    QStringList lines;
    QString piece;
    bool quoted = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A quote opens only at the start of a piece. Elsewhere it is an ordinary character, so
        // the inch mark in TV 32" is kept and does not swallow the semicolon after it.
        if (c == '"' && (quoted || piece.isEmpty())) {
            quoted = !quoted;
            continue;
        }
        if (c == ';' && !quoted) {
            lines << piece;
            piece.clear();
            continue;
        }
        piece += c;
    }
    if (!piece.isEmpty())
        lines << piece;
    return lines;
}

}  // namespace

// Writes one row per item, in the note's order. The raw quantities and unit values stay as
// numbers, while Unidade, Quantidade and ValorUnitario hold the finished text that the settings
// choose.
void TFscNFeFRClass::FillItems() {
    // An existing parameter row is left as it is, so settings changed since it was filled are not
    // picked up here.
    if (Parametros.recordCount() == 0)
        FillParameters();
    const TDanfeDatasetSettings& o = m_owner;
    TDataset& ds = DadosProdutos;
    ds.clear();
    const TNFe& n = *note;
    for (int i = 0; i < n.det.Count(); ++i) {
        const auto& item = n.det[i];
        const auto& p = item.prod;
        const auto& icms = item.imposto.ICMS;
        ds.append();
        ds.set("CProd", o.GetPrintedProductCode(p.cEAN, p.cProd));
        ds.set("cEAN", q(p.cEAN));
        // A semicolon in the product's name is printed as a line break.
        ds.set("XProd", q(p.xProd).replace(QLatin1Char(';'), CR));
        ds.set("infAdProd", o.GetAdditionalProductInfo(n, i));
        ds.set("NCM", q(p.NCM));
        ds.set("EXTIPI", q(p.EXTIPI));
        ds.set("genero", QString());
        ds.set("CFOP", q(p.CFOP));
        ds.set("UCom", q(p.uCom));
        ds.set("QCom", number(p.qCom));
        ds.set("VUnCom", number(p.vUnCom));
        ds.set("VProd", o.GetPrintedItemTotal(p.vDesc, p.vProd));
        ds.set("cEANTrib", q(p.cEANTrib));
        ds.set("UTrib", q(p.uTrib));
        ds.set("QTrib", number(p.qTrib));
        ds.set("vUnTrib", number(p.vUnTrib));
        ds.set("vFrete", MoneyText(p.vFrete));
        ds.set("vOutro", MoneyText(p.vOutro));
        ds.set("vSeg", MoneyText(p.vSeg));
        ds.set("vDesc", MoneyText(o.GetItemDiscount(p.vDesc, p.vUnCom, p.qCom)));
        ds.set("ORIGEM", q(OrigToStr(icms.orig)));
        ds.set("CST", o.GetPrintedTaxSituation(n.emit.CRT, icms.CSOSN, icms.CST));
        ds.set("vBC", MoneyText(icms.vBC));
        ds.set("pICMS", MoneyText(icms.pICMS));
        ds.set("vICMS", MoneyText(icms.vICMS));
        ds.set("vIPI", MoneyText(item.imposto.IPI.vIPI));
        ds.set("pIPI", MoneyText(item.imposto.IPI.pIPI));
        // A note may leave out an item's approximate taxes, which then count as zero.
        ds.set("VTotTrib", o.GetPrintedItemTaxTotal(item.imposto.vTotTrib.value_or(Money())));
        // The Id as the note holds it, letters included, unlike Identificacao's Id, which keeps
        // only digits.
        ds.set("ChaveNFe", q(n.infNFe.Id));
        ds.set("vISSQN", MoneyText(item.imposto.ISSQN.vISSQN));
        ds.set("vBcISSQN", MoneyText(item.imposto.ISSQN.vBC));
        ds.set("vBcST", MoneyText(icms.vBCST));
        ds.set("pMVAST", MoneyText(icms.pMVAST));
        ds.set("pICMSST", MoneyText(icms.pICMSST));
        ds.set("vICMSST", MoneyText(icms.vICMSST));
        ds.set("DescricaoProduto", o.GetProductDescription(n, i));
        // With both units asked for, equal units print once, as the commercial one: UN and UN give
        // a single value, CX and UN give both. The comparison is exact, so UN and un count as
        // different, and it looks at the unit only, not at the quantities.
        const bool commercial = o.ImprimeValor == iuComercial
            || (o.ImprimeValor == iuComercialETributavel && ds.text("UCom") == ds.text("UTrib"));
        if (commercial) {
            ds.set("Unidade", ds.text("UCom"));
            ds.set("Quantidade", o.FormatQuantity(dfe::Decimal::fromMoney(p.qCom), true));
            ds.set("ValorUnitario", o.FormatUnitValue(p.vUnCom));
        } else if (o.ImprimeValor == iuTributavel) {
            ds.set("Unidade", ds.text("UTrib"));
            ds.set("Quantidade", o.FormatQuantity(dfe::Decimal::fromMoney(p.qTrib), true));
            ds.set("ValorUnitario", o.FormatUnitValue(p.vUnTrib));
        } else {
            // Each of these holds the commercial and the taxable value together, in that order of
            // arguments.
            ds.set("Unidade", o.GetPrintedUnits(p.uCom, p.uTrib));
            ds.set("Quantidade", o.GetPrintedQuantities(p.qCom, p.qTrib));
            ds.set("ValorUnitario", o.GetPrintedUnitValues(p.vUnCom, p.vUnTrib));
        }
        // Two separate totals, not steps of one sum: for a product value of 100.00, a discount of
        // 10.00 and other expenses of 5.00, Valorliquido is 90.00 and ValorAcrescimos 105.00,
        // which leaves the discount out.
        ds.set("Valorliquido", MoneyText(p.vProd - p.vDesc));
        ds.set("ValorAcrescimos", MoneyText(p.vProd + p.vOutro));
    }
}

void TFscNFeFRClass::FillTaxTotals() {
    TDataset& ds = CalculoImposto;
    ds.clear();
    ds.append();
    const auto& t = note->total.ICMSTot;
    // Pairs each column with its value so that one loop stores them all. The note's total goes in
    // twice, as VNF and as ValorApagar, and missing approximate taxes count as zero.
    const struct {
        const char* field;
        Money value;
    } totals[] = {{"VBC", t.vBC},         {"VICMS", t.vICMS},   {"VBCST", t.vBCST},     {"VST", t.vST},
                  {"VProd", t.vProd},     {"VFrete", t.vFrete}, {"VSeg", t.vSeg},       {"VDesc", t.vDesc},
                  {"vICMSDeson", t.vICMSDeson}, {"VII", t.vII}, {"VIPI", t.vIPI},       {"VPIS", t.vPIS},
                  {"VCOFINS", t.vCOFINS}, {"VOutro", t.vOutro}, {"VNF", t.vNF},         {"VTotTrib", t.vTotTrib.value_or(Money())},
                  {"ValorApagar", t.vNF}, {"VFCP", t.vFCP},     {"VFCPST", t.vFCPST},   {"VFCPSTRet", t.vFCPSTRet},
                  {"VIPIDevol", t.vIPIDevol}};
    for (const auto& total : totals)
        ds.set(total.field, number(total.value));
    ds.set("VTribPerc", number(m_owner.GetTaxPercentage(t.vNF, t.vProd, t.vTotTrib.value_or(Money()))));
    // Names the source of the tax estimate in brackets; without one in the settings the column
    // stays unset.
    if (!m_owner.TextoFonteTributos.isEmpty())
        ds.set("VTribFonte", QStringLiteral("(Fonte: ") + m_owner.TextoFonteTributos + ')');
    // The amount paid is derived from the change, not summed from the payments: a note of 87.50
    // with 12.50 of change gives 100.00. Without change it equals the note's total and vTroco
    // stays unset.
    const Money change = note->pag.vTroco.value_or(Money());
    if (change > Money()) {
        ds.set("vTroco", number(change));
        ds.set("vTotPago", number(t.vNF + change));
    } else {
        ds.set("vTotPago", number(t.vNF));
    }
}

// A row is written for every note, with or without services, so a layout has to judge by the
// values and not by the presence of a row.
void TFscNFeFRClass::FillServiceTax() {
    TDataset& ds = ISSQN;
    ds.clear();
    ds.append();
    const auto& t = note->total.ISSQNtot;
    ds.set("vSERV", number(t.vServ));
    ds.set("vBC", number(t.vBC));
    ds.set("vISS", number(t.vISS));
    ds.set("vDescIncond", number(t.vDescIncond));
    ds.set("vISSRet", number(t.vISSRet));
}

void TFscNFeFRClass::FillCarrier() {
    TDataset& ds = Transportador;
    ds.clear();
    ds.append();
    const auto& t = note->transp;
    // The wording of a freight code depends on the note's layout, so the version goes along with
    // the code.
    ds.set("ModFrete", q(FreightModalityToText(t.modFrete, LayoutOfVersion(note->infNFe.GetVersao()))));
    ds.set("CNPJCPF", CnpjCpfText(t.transporta.CNPJCPF));
    ds.set("XNome", q(t.transporta.xNome));
    ds.set("IE", q(t.transporta.IE));
    ds.set("XEnder", q(t.transporta.xEnder));
    ds.set("XMun", PlainUpperText(q(t.transporta.xMun)));
    ds.set("UF", q(t.transporta.UF));
}

void TFscNFeFRClass::FillVehicle() {
    TDataset& ds = Veiculo;
    ds.clear();
    ds.append();
    const auto& v = note->transp.veicTransp;
    ds.set("PLACA", q(v.placa));
    ds.set("UF", q(v.UF));
    ds.set("RNTC", q(v.RNTC));
}

// One row per volume group, and none when the note lists none. Missing quantities and weights are
// stored as zero.
void TFscNFeFRClass::FillVolumes() {
    TDataset& ds = Volumes;
    ds.clear();
    const auto& vols = note->transp.vol;
    for (int i = 0; i < vols.Count(); ++i) {
        const auto& v = vols[i];
        ds.append();
        // The count is a whole number, converted to Money because QVol is a Number column like the
        // weights.
        ds.set("QVol", number(Money::fromUnits(v.qVol.value_or(0))));
        ds.set("Esp", q(v.esp));
        ds.set("Marca", q(v.marca));
        ds.set("NVol", q(v.nVol));
        ds.set("PesoL", number(v.pesoL.value_or(Money())));
        ds.set("PesoB", number(v.pesoB.value_or(Money())));
    }
}

// Leaves the dataset without a row when the invoice block is not to be printed, either because the
// settings switch it off or because the note has nothing to show in it.
void TFscNFeFRClass::FillInvoice() {
    TDataset& ds = Fatura;
    ds.clear();
    if (!m_owner.ExibeCampoFatura)
        return;
    const TNFe& n = *note;
    // From layout 4.00 on, the payment indicator is no longer part of the note's identification,
    // so it cannot choose the caption and a fixed one is used.
    const bool v4 = n.infNFe.GetVersao() >= 4.0;
    const auto& fat = n.cobr.fat;
    // A layout 4.00 note, or one paid otherwise, has an invoice block only
    // with an invoice.
    if ((v4 || n.ide.indPag == ipOutras) && fat.nFat.empty())
        return;
    ds.append();
    ds.set("iForma", int(n.ide.indPag));
    if (v4)
        ds.set("Pagamento", QStringLiteral("DADOS DA FATURA"));
    else if (n.ide.indPag == ipVista)
        ds.set("Pagamento", QStringLiteral("PAGAMENTO À VISTA"));
    else if (n.ide.indPag == ipPrazo)
        ds.set("Pagamento", QStringLiteral("PAGAMENTO A PRAZO"));
    else
        ds.set("Pagamento", QStringLiteral("OUTROS"));
    // An older note paid at sight or on term gets its row even without an invoice number. It then
    // shows only the caption, with the number and the amounts unset.
    if (!fat.nFat.empty()) {
        ds.set("nFat", q(fat.nFat));
        ds.set("vOrig", number(fat.vOrig.value_or(Money())));
        ds.set("vDesc", number(fat.vDesc.value_or(Money())));
        ds.set("vLiq", number(fat.vLiq.value_or(Money())));
    }
}

void TFscNFeFRClass::FillDuplicates() {
    TDataset& ds = Duplicatas;
    ds.clear();
    const TNFe& n = *note;
    // For these notes FillInvoice already prints the at-sight caption, so no duplicates are
    // listed. With the invoice block switched off they are listed after all.
    if (m_owner.ExibeCampoFatura && n.ide.indPag == ipVista && n.infNFe.GetVersao() <= 3.1)
        return;
    for (int i = 0; i < n.cobr.dup.Count(); ++i) {
        const auto& d = n.cobr.dup[i];
        ds.append();
        ds.set("NDup", q(d.nDup));
        ds.set("DVenc", DateText(d.dVenc));
        ds.set("VDup", number(d.vDup));
        ds.set("ChaveNFe", q(n.infNFe.Id));
    }
}

// A payment that names no card brand (cash, a cheque, a card whose brand
// the till did not capture) leaves tBand empty. The card brands start at
// Visa, and reading "no brand" as the first of them would print a card
// brand on a cash payment: a plainly wrong receipt.
void TFscNFeFRClass::FillPayments() {
    TDataset& ds = Pagamento;
    ds.clear();
    const auto& pag = note->pag;
    for (int i = 0; i < pag.Count(); ++i) {
        const auto& p = pag[i];
        ds.append();
        ds.set("tPag", q(PaymentKindToDescription(p.tPag)));
        ds.set("vPag", number(p.vPag));
        // Padding to 14 digits makes CnpjCpfText choose the CNPJ form even when leading zeros were
        // lost. A payment without a CNPJ is therefore stored as 00.000.000/0000-00.
        ds.set("CNPJ", CnpjCpfText(digitsOf(p.CNPJ).rightJustified(14, QLatin1Char('0')).toStdString()));
        ds.set("tBand", q(CardBrandToDescription(p.tBand)));
        ds.set("cAut", q(p.cAut));
    }
    // The change is added as a last row with a caption of its own, so the rows are not all
    // payments and a sum of vPag would include it.
    if (pag.vTroco.value_or(Money()) > Money()) {
        ds.append();
        ds.set("tPag", QStringLiteral("Troco R$"));
        ds.set("vPag", number(*pag.vTroco));
    }
}

// Gathers the texts for the additional information box, splits them into lines with
// observationLines and stores them as one text.
void TFscNFeFRClass::FillAdditionalInfo() {
    TDataset& ds = InformacoesAdicionais;
    ds.clear();
    ds.append();
    const TDanfeDatasetSettings& o = m_owner;
    const TNFe& n = *note;
    // The order here is the order on the sheet. The parts are joined with nothing between them, so
    // a part that does not end with a semicolon runs on into the first line of the next.
    const QString text = o.GetReferencedDocuments(n) + o.GetTaxAuthorityInfo(n) + o.GetTaxAuthorityObservations(n)
        + o.GetProcessReferences(n) + o.GetContributorObservations(n) + o.GetComplementaryInfo(n)
        + o.GetContingencyText(n);
    if (text.trimmed().isEmpty()) {
        ds.set("OBS", QString());
        ds.set("LinhasOBS", 0);
        return;
    }
    // Every line is closed by CR LF, the last one included, so a text that is not blank always
    // ends in a break.
    QString obs;
    for (const QString& line : observationLines(text))
        obs += line + CRLF;
    ds.set("OBS", obs);
    // A mark that there is text, 0 or 1, and not a count of the lines.
    ds.set("LinhasOBS", 1);
}

namespace {

// Anything other than production is described as homologation, so an unexpected value is never
// printed as having fiscal value.
QString environmentText(TfscTipoAmbiente tpAmb) {
    return tpAmb == taProducao ? QStringLiteral("PRODUÇÃO") : QStringLiteral("HOMOLOGAÇÃO - SEM VALOR FISCAL");
}

// A text in a byte field: its single-byte characters.
QVariant bytesValue(const QString& text) { return QVariant(text.toLatin1()); }

}  // namespace

// Finds the reply by access key, event type and sequence number together, since one note can have
// several events of the same type, such as successive corrections. It does not depend on the two
// lists having the same order. The first match is returned as a pointer into `eventReplies`, valid
// only while that list is unchanged; null means no list or no match.
const fscRetornos::TRetInfEvento* TFscNFeFRClass::ReplyOf(const fscEventoNFe::TInfEvento& ev) const {
    if (!eventReplies)
        return nullptr;
    for (const fscRetornos::TRetInfEvento& r : *eventReplies)
        if (r.chNFe == ev.chNFe && r.tpEvento == ev.tpEvento && r.nSeqEvento == ev.nSeqEvento)
            return &r;
    return nullptr;
}

void TFscNFeFRClass::FillEvents() {
    TDataset& ds = Eventos;
    // The columns are defined before the test for events, so they exist even when there are no
    // rows.
    ds.define({{"DescricaoTipoEvento", FieldType::Text, 150},
               {"Modelo", FieldType::Text, 2},
               {"Serie", FieldType::Text, 3},
               {"Numero", FieldType::Text, 9},
               {"MesAno", FieldType::Text, 5},
               {"Barras", FieldType::Text, 44},
               {"ChaveAcesso", FieldType::Text, 60},
               {"cOrgao", FieldType::Integer, 0},
               {"tpAmb", FieldType::Text, 100},
               {"dhEvento", FieldType::DateTime, 0},
               {"TipoEvento", FieldType::Text, 6},
               {"DescEvento", FieldType::Text, 100},
               {"nSeqEvento", FieldType::Integer, 0},
               {"versaoEvento", FieldType::Text, 10},
               {"cStat", FieldType::Integer, 0},
               {"xMotivo", FieldType::Text, 100},
               {"nProt", FieldType::Text, 20},
               {"dhRegEvento", FieldType::DateTime, 0},
               {"xJust", FieldType::Bytes, 0},
               {"xCondUso", FieldType::Bytes, 0},
               {"xCorrecao", FieldType::Bytes, 0}});
    if (!events)
        return;
    for (const fscEventoNFe::TInfEventoCollectionItem& item : events->Evento) {
        const fscEventoNFe::TInfEvento& ev = item.InfEvento;
        const QString key = q(ev.chNFe);
        ds.append();
        ds.set("DescricaoTipoEvento", q(GetEventTitle(ev.tpEvento)));
        // The fields are cut from the fixed positions of the 44-digit access key: model at 20,
        // series at 22, number at 25, counted from zero. A shorter key gives shorter or empty
        // pieces, not an error.
        ds.set("Modelo", key.mid(20, 2));
        ds.set("Serie", key.mid(22, 3));
        ds.set("Numero", key.mid(25, 9));
        // The key holds the year before the month: one starting 352403 has 24 at position 2 and 03
        // at position 4, printed as 03/24.
        ds.set("MesAno", key.mid(4, 2) + QLatin1Char('/') + key.mid(2, 2));
        ds.set("Barras", key);
        ds.set("ChaveAcesso", q(FscDFeUtil::FormatAccessKey(ev.chNFe)));
        ds.set("cOrgao", ev.GetOrgaoCode());
        ds.set("tpAmb", environmentText(ev.tpAmb));
        ds.set("dhEvento", dateTimeValue(ev.dhEvento));
        ds.set("TipoEvento", q(ev.GetEventTypeCode()));
        ds.set("DescEvento", q(ev.GetEventDescription()));
        ds.set("nSeqEvento", ev.nSeqEvento);
        ds.set("versaoEvento", q(ev.versaoEvento));
        // Without a reply the status, protocol and registration columns stay unset, and the
        // event's own data still prints.
        if (const fscRetornos::TRetInfEvento* r = ReplyOf(ev)) {
            ds.set("cStat", r->cStat);
            ds.set("xMotivo", q(r->xMotivo));
            ds.set("nProt", q(r->nProt));
            ds.set("dhRegEvento", dateTimeValue(r->dhRegEvento));
        }
        const fscEventoNFe::TDetEvento& det = ev.detEvento;
        // A correction letter carries its conditions of use and the correction; the other event
        // types carry a justification. The columns of the other kind stay unset.
        if (ev.tpEvento == teCCe) {
            QString conditions = q(det.xCondUso());
            // Puts the numbered conditions on lines of their own: the first replacement breaks
            // before item I, the second after each semicolon, which is kept. In the correction
            // text below, the semicolon itself is replaced by the break.
            conditions.replace(QStringLiteral("com: I"), QStringLiteral("com:") + CR + QStringLiteral(" I"));
            conditions.replace(QStringLiteral(";"), QStringLiteral(";") + CR);
            ds.set("xCondUso", bytesValue(conditions));
            ds.set("xCorrecao", bytesValue(q(det.xCorrecao).replace(QLatin1Char(';'), CR)));
        } else {
            ds.set("xJust", bytesValue(q(det.xJust)));
        }
    }
}

void TFscNFeFRClass::FillVoiding() {
    // The voiding sheet needs the settings' row as well, and no other method is sure to have
    // filled it.
    FillParameters();
    TDataset& ds = Inutilizacao;
    ds.define({{"ID", FieldType::Text, 44},
               {"CNPJ", FieldType::Text, 20},
               {"nProt", FieldType::Text, 20},
               {"Modelo", FieldType::Integer, 0},
               {"Serie", FieldType::Integer, 0},
               {"Ano", FieldType::Integer, 0},
               {"nNFIni", FieldType::Integer, 0},
               {"nNFFin", FieldType::Integer, 0},
               {"xJust", FieldType::Text, 50},
               {"versao", FieldType::Text, 20},
               {"TpAmb", FieldType::Text, 32},
               {"verAplic", FieldType::Text, 20},
               {"cStat", FieldType::Integer, 0},
               {"xMotivo", FieldType::Text, 50},
               {"cUF", FieldType::Text, 2},
               {"dhRecbto", FieldType::DateTime, 0}});
    // Without a reply the dataset has its columns but this method adds no row.
    if (!voiding)
        return;
    const fscRetornos::TRetInutNFe& r = *voiding;
    QString cnpj = digitsOf(r.CNPJ);
    // Voiding is always done under a CNPJ, so lost leading zeros are restored. Otherwise 11 digits
    // or fewer would be formatted as a CPF.
    if (cnpj.size() < 14)
        cnpj = cnpj.rightJustified(14, QLatin1Char('0'));
    ds.append();
    ds.set("ID", digitsOf(r.Id));
    ds.set("CNPJ", cnpj.size() == 14 ? CnpjCpfText(cnpj.toStdString()) : cnpj);
    ds.set("nProt", q(r.nProt));
    ds.set("Modelo", r.mod);
    ds.set("Serie", r.serie);
    ds.set("Ano", r.ano);
    ds.set("nNFIni", r.nNFIni);
    ds.set("nNFFin", r.nNFFin);
    ds.set("xJust", q(r.xJust));
    ds.set("versao", q(r.versao));
    ds.set("TpAmb", environmentText(r.tpAmb));
    ds.set("verAplic", q(r.verAplic));
    ds.set("cStat", r.cStat);
    ds.set("xMotivo", q(r.xMotivo));
    // Turns the numeric state code into its letters, 35 into SP for example, to fit the two
    // characters of the column.
    ds.set("cUF", q(CUFToUF(r.cUF)));
    ds.set("dhRecbto", dateTimeValue(r.dhRecbto));
}

}  // namespace fscDANFE
