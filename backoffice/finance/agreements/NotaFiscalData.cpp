/*
 * Reads a sales note, its recipient, the carriers and the fiscal operations from the database,
 * checks that the registered data suffices for an invoice, and writes the edited invoice data back
 * to Notven. Load comes first: it keeps the opening and fills the fields and row sets that the
 * three Problem methods search and that write relies on. Each check returns an empty string when
 * nothing is missing, otherwise the message to show. Save and Clear share one UPDATE, run for
 * every document of the opening, while the note's value, the substitution amounts and the number
 * format are plain calculations on their arguments.
 */
#include "backoffice/finance/agreements/NotaFiscalData.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace agreements {

namespace {

// Two bounds for "Dtanfi >= ? AND Dtanfi < ?": midnight of the day and midnight of the next. A
// note stamped 14:30 is therefore found whatever time the key carries.
QVariantList dayOf(const QDateTime& d) { return {QDateTime(d.date(), QTime(0, 0)), QDateTime(d.date().addDays(1), QTime(0, 0))}; }

Money moneyOf(const QSqlRecord& r, const QString& f) { return Money::fromDb(r.value(f)); }


QString gapText(const QString& subject, const QString& advice)
{
    return u"ATENÇÃO !!!\n \n"_s + subject + u"\n\n"_s + advice;
}

} // namespace

NotaFiscalData::NotaFiscalData(TNucleo& nucleo, QSqlDatabase db) : m_nucleo(nucleo), m_db(std::move(db)) {}

// Order matters here: the operation type is settled before the seller test and the operations
// query use it, and the stored note is read before the opening's first due date may replace its
// first instalment.
void NotaFiscalData::Load(const NotaFiscalOpening& o)
{
    m_opening = o;
    // Any type other than "E", blank included, counts as "S".
    if (m_opening.operationType != u"E"_s)
        m_opening.operationType = u"S"_s;
    // Starts from default fields, so a second Load keeps nothing of the previous note; when the
    // note is not found they stay at these defaults.
    m_fields = NotaFiscalFields();
    NotaFiscalFields& f = m_fields;
    f.salesUpTo = o.salesUpTo;
    const auto note = db::fetchOne(
        m_db, u"SELECT * FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?"_s,
        QVariantList{o.note.number, o.note.store, o.note.status} + dayOf(o.note.date));
    if (note) {
        const QSqlRecord& n = *note;
        // The columns are numbered from 1 and the arrays from 0: DVenc1 goes to dueDates[0],
        // DVenc6 to dueDates[5].
        for (int i = 0; i < 6; ++i) {
            f.dueDates[size_t(i)] = n.value(u"DVenc"_s + QString::number(i + 1)).toString();
            f.dueValues[size_t(i)] = moneyOf(n, u"VVenc"_s + QString::number(i + 1));
            f.additional[size_t(i)] = n.value(u"InfAdicional"_s + QString::number(i + 1)).toString();
        }
        f.icmsBase = moneyOf(n, u"BcIcms"_s);
        f.icms = moneyOf(n, u"VICMS"_s);
        // The substitution amounts are either calculated from the ICMS fields just read, so those
        // two lines must stay above, or taken as stored in the note.
        if (o.substitutionFromBase)
            std::tie(f.substitutionBase, f.substitutionValue) = SubstitutionFromBase(f.icmsBase, f.icms);
        else {
            f.substitutionBase = moneyOf(n, u"BCICMSSUB"_s);
            f.substitutionValue = moneyOf(n, u"VICMSSUB"_s);
        }
        f.freight = moneyOf(n, u"VFrete"_s);
        // Read differently from the other amounts because write stores this column as decimal
        // text.
        f.insurance = Money::fromDbAmount(n.value(u"vseguro"_s));
        f.otherExpenses = moneyOf(n, u"out_desp"_s);
        f.carrier = n.value(u"Codtrans"_s).toString();
        f.freightPayer = n.value(u"C_Frete"_s).toString();
        f.plate = n.value(u"Placa"_s).toString();
        f.plateState = n.value(u"uf_placa"_s).toString();
        f.volumes = n.value(u"QtdVolume"_s).toString();
        f.kind = n.value(u"Especie"_s).toString();
        f.brand = n.value(u"Marca"_s).toString();
        f.numbers = n.value(u"Numero"_s).toString();
        f.grossWeight = n.value(u"P_Bruto"_s).toString();
        f.netWeight = n.value(u"P_Liquido"_s).toString();
        f.commercialDiscount = moneyOf(n, u"Descon"_s);
        f.icmsDiscount = moneyOf(n, u"VDIcms"_s);
        f.pisDiscount = moneyOf(n, u"VDPis"_s);
        f.tableValue = moneyOf(n, u"Vlrtab"_s);
    }
    // a sale note's salesperson, for the additional data's F5
    m_seller.clear();
    if (note && o.mode == 1 && m_opening.operationType == u"S"_s) {
        const QString code = note->value(u"Codven"_s).toString().trimmed();
        const QString name = db::scalar(m_db, u"SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"_s, {code}).toString().trimmed();
        if (!code.isEmpty())
            m_seller = u"VENDEDOR: "_s + code + u" - "_s + name;
    }
    // A first due date given by the opening takes precedence over the stored one, together with
    // its value; a value that does not parse becomes zero.
    if (!o.firstDueDate.isEmpty()) {
        f.dueDates[0] = o.firstDueDate;
        f.dueValues[0] = Money::parse(o.firstDueValue).value_or(Money());
    }
    // the counter's proposals; a counter that cannot be read proposes nothing
    if (const auto c = db::fetchOne(m_db, u"SELECT CodNotaFiscal, selo FROM ContaNotas"_s)) {
        bool ok = false;
        const qlonglong last = c->value(0).toString().trimmed().toLongLong(&ok);
        // The proposal is the last number plus one, padded to six digits: 41 gives "000042". Blank
        // or non-numeric text leaves ok false; the seal's conversion sets ok afresh, so one can be
        // proposed without the other.
        if (ok)
            f.number = QString::number(last + 1).rightJustified(6, u'0');
        const qlonglong seal = c->value(1).toString().trimmed().toLongLong(&ok);
        if (ok)
            f.seal = QString::number(seal + 1);
    }
    const db::Dialect x = db::Dialect::of(m_db);
    // The left join keeps carriers without a matching municipality in the list; their city and
    // state come back null, which CarrierProblem reports.
    m_carriers.rows = db::fetchAll(m_db, u"SELECT T.Codtrans, T.Razsoc, T.Endtrans, T.Cgc, T.Inscest, M.NomeMunic AS Nomcid, M.SiglaUF "
                                         "FROM Transportadora T LEFT JOIN tbMunicipio M ON (M.UF = T.idEstado AND M.Munic = T.idCidade) ORDER BY "_s
                                             + x.ciOrder(u"T.Razsoc"_s));
    // COALESCE is needed because joining a null Natureza with || would make the whole Descricao
    // null.
    m_operations.rows = db::fetchAll(m_db, u"SELECT CFOP, Natureza, CFOP || ' ' || COALESCE(Natureza, '') AS Descricao FROM Natureza "
                                           "WHERE EMITIRNF = 1 AND TIPO = ? ORDER BY CFOP"_s,
                                     {m_opening.operationType});
    // Kind 3 reads a distributor under the customer query's column names, so RecipientProblem
    // serves both. Its fixed Tipcli 1 leads to the Cgc and IE1 check, and the blank Cpf and Rg are
    // never tested.
    m_recipient.rows = o.recipientKind == 3
                           ? db::fetchAll(m_db, u"SELECT D.Razsoc AS Nomcli, D.End1, 1 AS Tipcli, '' AS Cpf, '' AS Rg, D.Cgc, D.InscEst AS IE1, "
                                                "M.SiglaUF AS SiglaEstado, M.NomeMunic AS Nomcid FROM tbDistribuidor D "
                                                "LEFT JOIN tbMunicipio M ON (M.UF = D.idEstado AND M.Munic = D.idCidade) WHERE D.Codforn = ?"_s,
                                          {o.recipientCode})
                           : db::fetchAll(m_db, u"SELECT C.Nomcli, C.End1, C.Tipcli, C.Cpf, C.Rg, C.Cgc, C.IE1, M.SiglaUF AS SiglaEstado, "
                                                "M.NomeMunic AS Nomcid FROM Clientes C "
                                                "LEFT JOIN tbMunicipio M ON (M.UF = C.idEstado AND M.Munic = C.idCidade) WHERE C.Codcli = ?"_s,
                                          {o.recipientCode});
    m_recipient.first();
}

QString NotaFiscalData::RecipientProblem() const
{
    const QSqlRecord* r = m_recipient.row();
    // With no recipient row every field counts as empty, so the first check below returns before r
    // is dereferenced for Tipcli. Keep that check first.
    auto empty = [r](const char* field) { return !r || r->value(QString::fromLatin1(field)).toString().trimmed().isEmpty(); };
    const QString subject = u"EXISTEM DADOS CADASTRAIS DO CLIENTE NECESSÁRIOS\nPARA A EMISSÃO DA NOTA FISCAL INCOMPLETOS."_s;
    if (empty("Nomcli") || empty("End1") || empty("Nomcid") || empty("SiglaEstado"))
        return gapText(subject, u"VOLTE AO CADASTRO DO CLIENTE E CHEQUE O NOME, ENDEREÇO, \nCIDADE E ESTADO E COMPLETE OS MESMOS."_s);
    // A null Tipcli converts to 0 and so requires Cpf and Rg; values other than 0 and 1 require
    // neither pair of documents.
    if (r->value(u"Tipcli"_s).toInt() == 0 && (empty("Cpf") || empty("Rg")))
        return gapText(subject, u"VOLTE AO CADASTRO DO CLIENTE E CHEQUE O CPF E \nRG E COMPLETE OS MESMOS."_s);
    if (r->value(u"Tipcli"_s).toInt() == 1 && (empty("Cgc") || empty("IE1")))
        return gapText(subject, u"VOLTE AO CADASTRO DO CLIENTE E CHEQUE O CNPJ E \nINSCRIÇÃO ESTADUAL E COMPLETE OS MESMOS."_s);
    return {};
}

// Only a carrier found in the loaded list is checked; a blank or unknown code gives no message, so
// a note can go without a carrier.
QString NotaFiscalData::CarrierProblem(const QString& code) const
{
    for (const QSqlRecord& c : m_carriers.rows) {
        if (c.value(u"Codtrans"_s).toString() != code)
            continue;
        for (const char* field : {"Razsoc", "Endtrans", "Cgc", "Inscest", "Nomcid", "SiglaUF"})
            if (c.value(QString::fromLatin1(field)).toString().trimmed().isEmpty())
                return gapText(u"EXISTEM DADOS CADASTRAIS INCOMPLETOS DO TRANSPORTADOR NECESSÁRIOS\nPARA A EMISSÃO DA NOTA FISCAL."_s,
                               u"VOLTE AO CADASTRO DO TRANSPORTADOR E COMPLETE O MESMO."_s);
        return {};
    }
    return {};
}

// Unlike the carrier, the operation is mandatory: a blank code, one absent from the loaded
// operations or one without Natureza all end in the message.
QString NotaFiscalData::OperationProblem(const QString& cfop) const
{
    for (const QSqlRecord& o : m_operations.rows)
        if (o.value(u"CFOP"_s).toString() == cfop) {
            if (!cfop.trimmed().isEmpty() && !o.value(u"Natureza"_s).toString().trimmed().isEmpty())
                return {};
            break;
        }
    return gapText(u"EXISTEM DADOS CADASTRAIS IMCOMPLETOS DA OPERÇÃO FISCAL\nPARA A EMISSÃO DA NOTA FISCAL."_s,
                   u"VOLTE AO CADASTRO DA NATUREZA DA OPERAÇÃO E COMPLETE O MESMO."_s);
}

// Freight, insurance and other expenses do not enter the value. Example: table value 1000,
// commercial discount 50, substitution 34, ICMS discount 10 and PIS discount 5 give 1000 - 50 + 34
// - 10 - 5 = 969.
Money NotaFiscalData::NoteValue(const NotaFiscalFields& f)
{
    return f.tableValue - f.commercialDiscount + f.substitutionValue - f.icmsDiscount - f.pisDiscount;
}

// The substitution base is twice the ICMS base, and the value is 17% of it less the ICMS already
// charged. Base 100 with ICMS 17 gives 200 and 34 - 17 = 17.
std::pair<Money, Money> NotaFiscalData::SubstitutionFromBase(Money base, Money icms)
{
    const Money doubled = base * 2;
    return {doubled, doubled.percent(Money::fromUnits(17)) - icms};
}

// Pads to six digits: "42" becomes "000042", while "1234567" keeps its seven. Text that is not a
// number, or is negative, returns exactly as typed.
QString NotaFiscalData::NoteNumberText(const QString& typed)
{
    bool ok = false;
    const qlonglong n = typed.trimmed().toLongLong(&ok);
    return ok && n >= 0 ? QString::number(n).rightJustified(6, u'0') : typed;
}

void NotaFiscalData::Save(const NotaFiscalFields& f) { write(f, false); }
void NotaFiscalData::Clear(const NotaFiscalFields& f) { write(f, true); }

// Builds one column list for both uses. Clearing blanks the texts and zeroes the amounts passed
// through the two helpers below, yet still stamps today's date in Datafeh and writes the given
// CFOP to Codope.
void NotaFiscalData::write(const NotaFiscalFields& f, bool clear)
{
    QStringList sets;
    QVariantList values;
    // Adds the column and its value together, so placeholders and bound values stay in the same
    // order.
    auto set = [&](const QString& column, const QVariant& v) {
        sets << column + u" = ?"_s;
        values << v;
    };
    auto text = [&](const QString& column, const QString& v) { set(column, clear ? QString() : v); };
    auto amount = [&](const QString& column, Money v) { set(column, (clear ? Money() : v).toDb()); };
    text(u"NumeroNF"_s, f.number);
    text(u"selo"_s, f.seal);
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        text(u"DVenc"_s + n, f.dueDates[size_t(i)]);
        amount(u"VVenc"_s + n, f.dueValues[size_t(i)]);
        // Number "000042" gives "000042/01" to "000042/06", written for all six slots whether or
        // not they have a due date.
        text(u"TVenc"_s + n, f.number + u"/0"_s + n);
    }
    amount(u"VFrete"_s, f.freight);
    // Goes through the text helper with four decimals, so clearing leaves a null string here
    // instead of a zero.
    text(u"vseguro"_s, f.insurance.toDecimalString(4));
    amount(u"out_desp"_s, f.otherExpenses);
    text(u"Codtrans"_s, f.carrier);
    text(u"C_Frete"_s, f.freightPayer);
    text(u"Placa"_s, f.plate);
    text(u"uf_placa"_s, f.plateState);
    text(u"QtdVolume"_s, f.volumes);
    text(u"Especie"_s, f.kind);
    text(u"Marca"_s, f.brand);
    text(u"Numero"_s, f.numbers);
    text(u"P_Bruto"_s, f.grossWeight);
    text(u"P_Liquido"_s, f.netWeight);
    for (int i = 0; i < 6; ++i)
        text(u"InfAdicional"_s + QString::number(i + 1), f.additional[size_t(i)]);
    // the undo keeps the ICMS, the note's value and the discounts
    if (!clear) {
        set(u"BcIcms"_s, f.icmsBase.toDb());
        set(u"VICMS"_s, f.icms.toDb());
        set(u"BCICMSSUB"_s, f.substitutionBase.toDb());
        set(u"VICMSSUB"_s, f.substitutionValue.toDb());
        set(u"Descon"_s, f.commercialDiscount.toDb());
        set(u"VDIcms"_s, f.icmsDiscount.toDb());
        set(u"VDPis"_s, f.pisDiscount.toDb());
        set(u"Vlrnfi"_s, NoteValue(f).toDb());
    }
    set(u"Datafeh"_s, QDateTime(QDate::currentDate(), QTime(0, 0)));
    set(u"Codope"_s, f.cfop);
    // The key's placeholders follow those of the SET list, which is why the key values are
    // appended after the column values below.
    const QString sql = u"UPDATE Notven SET "_s + sets.join(u", "_s)
                        + u" WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi >= ? AND Dtanfi < ?"_s;
    // The commit comes after the last document, so the opening's documents are updated as one
    // unit. Each receives the same values, and an empty document list updates nothing.
    db::Transaction tx(m_db);
    for (const NoteKey& k : m_opening.documents)
        db::exec(m_db, sql, values + QVariantList{k.number, k.store, k.status} + dayOf(k.date));
    tx.commit();
}

} // namespace agreements
