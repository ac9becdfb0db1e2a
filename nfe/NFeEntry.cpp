/*
 * Drives the entry of an NF-e by moving data between the registers, the temporary item list and
 * the note header, with the console supplying issuer, settings, log and data module. Item changes
 * follow one pattern: a copy of the rows is taken from dm(), altered in memory, written back, and
 * the list reopened. The totals are a snapshot in m_totals, refreshed by ComputeNoteTotals, and
 * StoreNote copies them without computing them again. They must therefore be computed after the
 * last item change and before the note is stored. Ordinary refusals show a box or return a text,
 * while a malformed carrier code, note number or emission date throws std::invalid_argument.
 */
#include "nfe/NFeEntry.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tmsn.h"
#include "dfe/component/FscNFeAvisos.h"
#include "nfe/NFeConsole.h"
#include "nfce/OrderSources.h"

#include <QHash>
#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

namespace nfe {

namespace {

void cancelWarning(const QString& text)
{
    prompts::cancelBox(Prompt::Icon::Warning, text, Tmsn::defaultCaption());
}

// A column missing from the record gives an empty string, the same result as a NULL value, so
// callers cannot tell a misspelt column name from an empty field.
QString field(const QSqlRecord& r, const char* name)
{
    const int i = r.indexOf(QString::fromLatin1(name));
    return i < 0 ? QString() : r.value(i).toString();
}

QString money(Money m)
{
    return m.format(u"###,###,##0.00");
}

// The text columns of the grid and the widths the temporary list keeps.
int textWidth(const QString& column)
{
    // Keys are lower case because the lookup lowers the column name first; a key with a capital
    // would never match.
    static const QHash<QString, int> widths{
        {QStringLiteral("cfop"), 4},      {QStringLiteral("csticms"), 2}, {QStringLiteral("barras"), 20},
        {QStringLiteral("ncm"), 8},       {QStringLiteral("descricao"), 200}, {QStringLiteral("und"), 10},
        {QStringLiteral("cstorigem"), 1}, {QStringLiteral("cstipi"), 2},  {QStringLiteral("cstpis"), 2},
        {QStringLiteral("cstcofins"), 2}, {QStringLiteral("csosn"), 4}};
    // The -1 for an unlisted column is read by EditItemCell as no limit, since it checks the
    // length only when the width is above zero.
    return widths.value(column.toLower(), -1);
}

// Finds the amount behind a grid column by name, in any letter case. The pointer leads into r
// itself, so writing through it changes the row and it must not outlive r. Null means the column
// is not an editable amount; the row's total is left out of the table, so it cannot be typed
// directly.
Money* moneyField(TempItem& r, const QString& column)
{
    const QString c = column.toLower();
    static const QHash<QString, Money TempItem::*> fields{
        {QStringLiteral("icms"), &TempItem::icms},
        {QStringLiteral("qtd"), &TempItem::qtd},
        {QStringLiteral("valor"), &TempItem::valor},
        {QStringLiteral("valordesc"), &TempItem::valorDesc},
        {QStringLiteral("freteitem"), &TempItem::freteItem},
        {QStringLiteral("seguroitem"), &TempItem::seguroItem},
        {QStringLiteral("outdespitem"), &TempItem::outDespItem},
        {QStringLiteral("ipi"), &TempItem::ipi},
        {QStringLiteral("pis"), &TempItem::pis},
        {QStringLiteral("cofins"), &TempItem::cofins},
        {QStringLiteral("iss"), &TempItem::iss},
        {QStringLiteral("valoripi"), &TempItem::valorIpi},
        {QStringLiteral("valoriss"), &TempItem::valorIss},
        {QStringLiteral("valorpis"), &TempItem::valorPis},
        {QStringLiteral("redbase"), &TempItem::redBase},
    };
    const auto it = fields.constFind(c);
    // The table stores pointers to members, not addresses, so one static table serves every row:
    // the inner star reads the entry and the outer expression binds it to r.
    return it == fields.constEnd() ? nullptr : &(r.*(*it));
}

// Text counterpart of moneyField, with the same null result and lifetime rule. Each column here
// also has a width in textWidth; one added only here would be accepted at any length.
QString* textField(TempItem& r, const QString& column)
{
    const QString c = column.toLower();
    static const QHash<QString, QString TempItem::*> fields{
        {QStringLiteral("cfop"), &TempItem::cfop},         {QStringLiteral("csticms"), &TempItem::cstIcms},
        {QStringLiteral("barras"), &TempItem::barras},     {QStringLiteral("ncm"), &TempItem::ncm},
        {QStringLiteral("descricao"), &TempItem::descricao}, {QStringLiteral("und"), &TempItem::und},
        {QStringLiteral("cstorigem"), &TempItem::cstOrigem}, {QStringLiteral("cstipi"), &TempItem::cstIpi},
        {QStringLiteral("cstpis"), &TempItem::cstPis},     {QStringLiteral("cstcofins"), &TempItem::cstCofins},
        {QStringLiteral("csosn"), &TempItem::csosn},
    };
    const auto it = fields.constFind(c);
    return it == fields.constEnd() ? nullptr : &(r.*(*it));
}

} // namespace

// Only a reference is kept, so the console must outlive this object.
NFeEntry::NFeEntry(NFeConsole& console) : m_console(console) {}

TdmNFe& NFeEntry::dm()
{
    return m_console.dm();
}

// --- numbering ------------------------------------------------------------------

ProposedNumber NFeEntry::ProposeNextNumber()
{
    const IssuerProfile& issuer = m_console.issuer();
    // The number is only proposed, not reserved, so another note may take it before this one is
    // stored.
    return NextNumber(dm().GetLastNumber(issuer.cnpj, issuer.serie), issuer.serie);
}

// Compares the stored note's date with the emission date passed in, not with the clock. Any
// difference blocks at once without a question; only equal dates lead to the choice between
// re-issue and renumbering.
NFeEntry::Duplicate NFeEntry::CheckDuplicateNumber(const QString& series, const QString& number, const QDate& emission)
{
    const auto stored = dm().FindNote(series, number, m_console.issuer().cnpj, m_console.environmentIndex());
    if (!stored)
        return Duplicate::None;
    const QSqlRecord& r = *stored;
    const QDate storedDate = db::toDate(r.value(QStringLiteral("Emt_NFe")));
    const QString storedNumber = r.value(QStringLiteral("Num_NFe")).toString();
    const QString dateText = storedDate.toString(QStringLiteral("dd/MM/yyyy"));
    if (storedDate != emission) {
        cancelWarning(QStringLiteral("ATENÇÃO!!!\r\nNOTA FISCAL JÁ EMITIDA PELO SISTEMA EM DATA ANTERIOR\r\nEMISSÃO BLOQUEDA.\r\nNFe: ")
                      + storedNumber + QStringLiteral(" EMISSÃO: ") + dateText);
        return Duplicate::Blocked;
    }
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    // No is the preselected answer, so re-issuing takes a deliberate choice.
    p.defaultYes = false;
    p.caption = QStringLiteral("CONFIRMAÇÃO");
    p.text = QStringLiteral("ATENÇÃO!!!\r\nNOTA FISCAL JÁ EMITIDA PELO SISTEMA HOJE.\r\nNFe: ") + storedNumber
        + QStringLiteral(" EMISSÃO: ") + dateText + QStringLiteral("\r\nCFOP: ") + r.value(QStringLiteral("CFOP_NFe")).toString()
        + QStringLiteral(" DESTINATÁRIO: ") + r.value(QStringLiteral("Dst_NFe")).toString() + QStringLiteral(" UF: ")
        + r.value(QStringLiteral("UF_Dest")).toString() + QStringLiteral("\r\nPRODUTOS: ")
        + money(Money::fromDb(r.value(QStringLiteral("Total_Produtos")))) + QStringLiteral(" DESCONTO: ")
        + money(Money::fromDb(r.value(QStringLiteral("Desconto")))) + QStringLiteral(" TOTAL DA NOTA: ")
        + money(Money::fromDb(r.value(QStringLiteral("Total_Nota")))) + QStringLiteral("\r\n\r\nDESEJA REEMITIR ESTA NFE NOVAMENTE?");
    if (prompts::ask(p).accepted())
        return Duplicate::Reissue;
    Prompt w;
    w.icon = Prompt::Icon::Warning;
    w.buttons = Prompt::Buttons::Ok;
    w.caption = Tmsn::defaultCaption();
    w.text = QStringLiteral("ATENÇÃO\r\n\r\nNÚMERO DA NFe SERÁ ALTERADO PARA PRÓXIMO NÚMERO DISPONÍVEL");
    prompts::ask(w);
    // Nothing is renumbered here. The caller has to act on this result, for instance by asking
    // ProposeNextNumber for the new number.
    return Duplicate::Renumber;
}

QString NFeEntry::sequenceWarningText(const QString& lastNumber)
{
    return QStringLiteral("Você está tentando utilizar um número muito acima da sequência.\r\n\r\nO último número emitido foi: ") + lastNumber
        + QStringLiteral("\r\n\r\nAo continuar essa operação você irá furar a sequência!!!");
}

// Lets a number in sequence through silently and otherwise asks for authorisation. The last number
// is read afresh on each call, always for the issuer's configured series.
NFeEntry::Guard NFeEntry::GuardSequence(qlonglong number)
{
    const IssuerProfile& issuer = m_console.issuer();
    const QString last = dm().GetLastNumber(issuer.cnpj, issuer.serie);
    if (!IsSequenceGap(number, last))
        return Guard::Pass;
    const QString n = NineDigits(number);
    TdtmSistema& log = m_console.log();
    const QString system = QStringLiteral("NFe");
    // Logged before the warning and the access request, so an attempt that ends in refusal leaves
    // a row too. The second row below is written only once access is granted.
    log.WriteSystemLog(system, m_console.userName(), QStringLiteral("Alerta para furo de Sequência de NFe") + n);
    // An issuer without any stored note has an empty last number, which is shown as zero.
    const qlonglong lastValue = last.isEmpty() ? 0 : last.toLongLong();
    m_console.nucleo().msn().ShowMessage(0, sequenceWarningText(NineDigits(lastValue)), 2);
    if (m_console.RequestAccess(2, QStringLiteral("ECFCancelarCupomFiscal"))) {
        log.WriteSystemLog(system, m_console.userName(), QStringLiteral("Usuário confirmou furo de Sequência de NFe") + n);
        return Guard::Authorised;
    }
    prompts::cancelBox(Prompt::Icon::Information, QStringLiteral("VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"),
                       Tmsn::defaultCaption());
    return Guard::Refused;
}

// --- recipient and carrier ----------------------------------------------------------

std::optional<Recipient> NFeEntry::LoadRecipient(const QString& code)
{
    const auto row = dm().Customer(code);
    if (!row) {
        cancelWarning(QStringLiteral("DESTINATÁRIO NÃO CADASTRADO! Favor verificar o código ou Digite os dados do Destinatário."));
        return std::nullopt;
    }
    const QSqlRecord& r = *row;
    Recipient out;
    out.razao = field(r, "Nomcli");
    out.logradouro = field(r, "End1");
    out.numero = field(r, "Numero");
    out.complemento = field(r, "Ref1");
    // Only "1" marks a company; any other value, including an empty one, is handled as a person.
    // The choice decides which document column is read and whether IE, IM and SUFRAMA are filled,
    // so a person's row never passes on leftovers in those columns.
    const bool company = field(r, "Tipcli").trimmed() == u"1";
    out.documento = FscNFe::RemoveSpecialChars(field(r, company ? "Cgc" : "Cpf"));
    out.ie = company ? FscNFe::RemoveSpecialChars(field(r, "Ie1")) : QString();
    out.im = company ? FscNFe::RemoveSpecialChars(field(r, "InscMunicipal")) : QString();
    out.suframa = company ? FscNFe::RemoveSpecialChars(field(r, "Suf1")) : QString();
    out.bairro = field(r, "Baidados");
    out.cep = FscNFe::RemoveSpecialChars(field(r, "Cep1"));
    out.fone = FscNFe::RemoveBlanks(FscNFe::RemoveSpecialChars(field(r, "Fon1")));
    out.email = FscNFe::RemoveBlanks(field(r, "Email"));
    // Empty or non-numeric text converts to 0 and leaves the e-mail switch off.
    out.enviarEmail = field(r, "ReceberEmail").trimmed().toInt() != 0;
    out.pais = field(r, "idPais").trimmed();
    out.estado = field(r, "idEstado").trimmed();
    // Joined as text, not added: state "35" and city "50308" give "3550308". No padding is done,
    // so the city code must already carry its leading zeros.
    out.municipio = out.estado + field(r, "idCidade").trimmed();
    return out;
}

std::optional<Recipient> NFeEntry::LoadWorkshopRecipient(const QString& code)
{
    nfce::TdmOficina& workshop = m_console.workshop();
    // This test must stay ahead of rows.first() below, which is not valid on an empty list.
    if (workshop.OpenCustomer(code) == 0) {
        cancelWarning(QStringLiteral("DESTINATÁRIO NÃO CADASTRADO! Favor verificar o código ou Digite os dados do Destinatário."));
        return std::nullopt;
    }
    // The record is a reference into the workshop's own query, so the fields are copied out before
    // anything can open another customer there.
    const QSqlRecord& r = workshop.qrCliente().rows.first();
    Recipient out;
    out.razao = field(r, "Nomcli");
    out.logradouro = field(r, "End1");
    out.numero = field(r, "Numero");
    out.complemento = field(r, "Ref1");
    out.documento = FscNFe::RemoveSpecialChars(field(r, "Documento"));
    // There is no customer type to read here, so the length decides: a CPF has 11 digits and a
    // CNPJ 14. This works only because the punctuation was stripped from the document just above.
    out.ie = out.documento.size() <= 11 ? QString() : FscNFe::RemoveSpecialChars(field(r, "IE1"));
    out.suframa = FscNFe::RemoveSpecialChars(field(r, "SUF1"));
    out.bairro = field(r, "Baidados");
    out.cep = FscNFe::RemoveSpecialChars(field(r, "Cep1"));
    out.fone = FscNFe::RemoveBlanks(FscNFe::RemoveSpecialChars(field(r, "Fon1")));
    out.email = FscNFe::RemoveBlanks(field(r, "Email"));
    out.pais = field(r, "idPais").trimmed();
    out.estado = field(r, "idEstado").trimmed();
    out.municipio = out.estado + field(r, "idCidade").trimmed();
    return out;
}

std::optional<Recipient> NFeEntry::EnterRecipientCode(const QString& typed, QString& rewritten)
{
    // Set before validation, so a code that is refused stays in the box as it was typed.
    rewritten = typed;
    const std::optional<QString> code = RecipientCode(typed);
    if (!code) {
        cancelWarning(QStringLiteral("ID de Cliente Inválido! Favor verificar o código ou Digite ID Correto."));
        return std::nullopt;
    }
    // Replaced before the register is read, so the box shows the normalised code even when no
    // customer is found.
    rewritten = *code;
    return LoadRecipient(*code);
}

std::optional<Carrier> NFeEntry::LoadCarrier(const QString& typed, QString& rewritten)
{
    rewritten = typed;
    const std::optional<QString> code = CarrierCode(typed);
    // A malformed code throws without showing a box, unlike EnterRecipientCode, so the caller must
    // catch it. A well-formed code without a row shows the warning and returns nothing.
    if (!code)
        throw std::invalid_argument(QStringLiteral("'%1' não é um código de transportador válido.").arg(typed.trimmed()).toStdString());
    rewritten = *code;
    const auto row = dm().Carrier(*code);
    if (!row) {
        cancelWarning(QStringLiteral("TRANSPORTADOR NÃO CADASTRADA! Favor verificar o código ou Digite os dados do Transportador."));
        return std::nullopt;
    }
    Carrier c;
    c.razao = field(*row, "Razsoc");
    c.logradouro = field(*row, "Endtrans");
    // Document and IE are taken as registered, with their punctuation, unlike the recipient's,
    // which are stripped.
    c.documento = field(*row, "Cgc");
    c.ie = field(*row, "Inscest");
    c.uf = field(*row, "SiglaUF");
    c.cidade = field(*row, "NomeMunic");
    return c;
}

// --- items ---------------------------------------------------------------------

void NFeEntry::ApplyItemCfops(const CfopContext& context)
{
    QList<TempItem> rows = dm().TempItems();
    // The nfe:: prefix is required: inside the class the plain name finds the member function,
    // which hides the free function that applies the rules.
    nfe::ApplyItemCfops(rows, context, CfopLookups::of(dm()));
    // The rules have already run on the whole copy before the transaction opens, and the commit
    // comes only after the last row is written. The totals are not refreshed here, so the caller
    // must compute them afterwards.
    db::Transaction t(dm().db());
    for (const TempItem& r : rows)
        dm().UpdateTempItem(r);
    t.commit();
    dm().ReopenTempItems();
}

void NFeEntry::ApplyBaseReduction(Money percent, const QString& movement)
{
    // Zero or a negative percent leaves the prices alone, but the list is still reopened and the
    // totals are still computed.
    if (percent.isPositive())
        dm().RecalculateTempItems('R', Money(), Money(), percent);
    dm().ReopenTempItems();
    ComputeNoteTotals(movement);
}

// Returns a reference to m_totals, so its contents change with the next computation; copy it to
// compare before and after.
const NoteTotals& NFeEntry::ComputeNoteTotals(const QString& movement)
{
    m_totals = nfe::ComputeNoteTotals(dm().TempItems(), movement);
    return m_totals;
}

// Order matters: the taxes are computed into each row, the rows are stored and the list reopened,
// and only then are the totals taken from the rows read back. Totalling first would use the
// previous taxes.
bool NFeEntry::Totalize(const QString& movement)
{
    QList<TempItem> rows = dm().TempItems();
    db::Transaction t(dm().db());
    for (TempItem& r : rows) {
        ComputeItemTaxes(r);
        dm().UpdateTempItem(r);
    }
    t.commit();
    dm().ReopenTempItems();
    // A total of exactly zero passes; only a negative one is refused.
    return !ComputeNoteTotals(movement).noteTotal.isNegative();
}

bool NFeEntry::isMoneyColumn(const QString& column)
{
    // The empty row exists only to have something to look the column up on. The pointer is
    // compared with null and never leaves the function.
    TempItem probe;
    return moneyField(probe, column) != nullptr;
}

// Works on a copy of the rows and returns before UpdateTempItem on every refusal, so a rejected
// value never reaches the list. Amounts are tried first, then texts; a column in neither table is
// refused. The note totals are not refreshed by an edit.
QString NFeEntry::EditItemCell(int item, const QString& column, const QString& text)
{
    QList<TempItem> rows = dm().TempItems();
    // Matched by item number, not by grid position, so sorting or gaps in the numbering do not
    // matter.
    auto it = std::find_if(rows.begin(), rows.end(), [item](const TempItem& r) { return r.item == item; });
    if (it == rows.end())
        return QStringLiteral("ITEM %1 NÃO ENCONTRADO NA NOTA.").arg(item);
    TempItem& r = *it;
    if (Money* m = moneyField(r, column)) {
        const QString t = text.trimmed();
        // A cleared cell counts as zero; only non-empty text that fails to parse is an error.
        const std::optional<Money> v = t.isEmpty() ? std::optional<Money>(Money()) : Money::parse(t);
        if (!v)
            return QStringLiteral("VALOR NUMÉRICO INVÁLIDO");
        if (v->isNegative())
            return QStringLiteral("O VALOR NÃO PODE SER NEGATIVO.");
        *m = *v;
        // A price of 10.00, a quantity of 3 and a discount of 2.00 give a total of 28.00. The new
        // quantity must already be in the row, which is why this follows the assignment.
        if (column.compare(QStringLiteral("Qtd"), Qt::CaseInsensitive) == 0)
            r.total = r.valor.mul(r.qtd) - r.valorDesc;
    } else if (QString* s = textField(r, column)) {
        const int width = textWidth(column);
        // The text is measured and stored untrimmed, so blanks at either end count towards the
        // limit.
        if (width > 0 && text.size() > width)
            return QStringLiteral("O CAMPO %1 ACEITA NO MÁXIMO %2 CARACTERES.").arg(column.toUpper()).arg(width);
        *s = text;
    } else {
        return QStringLiteral("A COLUNA %1 NÃO PODE SER ALTERADA.").arg(column.toUpper());
    }
    dm().UpdateTempItem(r);
    dm().ReopenTempItems();
    return QString();
}

void NFeEntry::ClearItems()
{
    // Only the rows go; m_totals keeps its last figures until the next computation.
    dm().DeleteTempItems();
}

// --- storing -------------------------------------------------------------------------

QString NFeEntry::StoreNote(Money noteValue, const NoteInput& in)
{
    // Validates number and date before building anything, so a refused note leaves no trace in the
    // database. Issuer and environment come from the console, the rest from the form's input and
    // the last totals.
    const IssuerProfile& issuer = m_console.issuer();
    const Settings& s = m_console.settings();
    bool ok = false;
    const qlonglong n = in.numero.trimmed().toLongLong(&ok);
    // Accepts 1 to 999999999, the largest number that fits in nine digits. Text that is not a
    // whole number clears ok.
    if (!ok || n <= 0 || n > 999999999)
        throw std::invalid_argument(("'" + in.numero + "' não é um número de NF-e válido").toStdString());
    if (!in.emissao.isValid())
        throw std::invalid_argument("a data de emissão da NF-e não é uma data válida");
    NoteHeader h;
    h.docEmit = issuer.cnpj;
    h.ambiente = environmentText(s.ambiente);
    h.numDoc = in.numDoc;
    h.tipDoc = in.tipDoc;
    // The series is the one typed, which may differ from the issuer's configured series used by
    // ProposeNextNumber and GuardSequence.
    h.serie = in.serie;
    h.numero = NineDigits(n);
    h.emissao = in.emissao;
    h.dstNFe = in.recipientCode;
    h.docDest = in.recipientDocument;
    h.ufDest = in.recipientState;
    h.cfop = in.cfop;
    h.tipNFe = emissionFormText(s.formaEmissao);
    h.finNFe = StoredPurposeText(in.finalidade);
    // The caller's value is stored separately from totalNota, which comes from m_totals; nothing
    // here compares the two.
    h.vlrNFe = noteValue;
    const NoteTotals& t = m_totals;
    // Services are folded into the products total: goods of 100.00 and services of 50.00 are
    // stored as 150.00. PIS and COFINS below are summed over goods and services the same way.
    h.totalProdutos = t.products + t.services;
    h.desconto = t.discount;
    h.totalNota = t.noteTotal;
    h.bcIcms = t.icmsBase;
    h.vlIcms = t.icmsValue;
    h.bcIcmsSt = t.stBase;
    h.vlIcmsSt = t.stValue;
    h.vlIpi = t.ipi;
    h.vlPis = t.pisGoods + t.pisServices;
    h.vlCofins = t.cofinsGoods + t.cofinsServices;
    h.vlOutros = t.otherExpenses;
    h.vlFrete = t.freight;
    // Use the returned number from here on, not h.numero, because the two can differ.
    return dm().StoreNote(h, in.reissue);
}

} // namespace nfe
