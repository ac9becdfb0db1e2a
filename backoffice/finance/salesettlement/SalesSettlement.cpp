/*
 * Lists the unbilled sales of a store and period for one kind of payment, then either bills them
 * as receivable titles or, for agreements, marks them confirmed. List must run first: it keeps the
 * store, the dates, the rows and their totals, and Confirm works on exactly those rows. Confirm
 * sends agreements to confirmAgreements and the other kinds to bill, each in one transaction. Each
 * claim repeats the unbilled or unconfirmed condition, so a row changed by another workstation
 * stops the run; the period is then listed again.
 */
#include "backoffice/finance/salesettlement/SalesSettlement.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/RowSet.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"

#include <QSet>

using namespace Qt::StringLiterals;

namespace salesettlement {

namespace {

Money moneyOf(const QSqlRecord& r, const QString& field) { return Money::fromDb(r.value(field)); }
QString textOf(const QSqlRecord& r, const QString& field) { return r.value(field).toString(); }
QDate dateOf(const QSqlRecord& r, const QString& field) { return db::toDate(r.value(field)); }
// The sale day of a row as a half-open range.
QDateTime dayOf(const QSqlRecord& r) { return QDateTime(dateOf(r, QStringLiteral("Dtanfi")), QTime(0, 0)); }
// With dayOf this matches a Dtanfi that carries a time: 14:30 on the 10th lies between the 10th at
// 00:00 and the 11th at 00:00.
QDateTime nextDayOf(const QSqlRecord& r) { return QDateTime(dateOf(r, QStringLiteral("Dtanfi")).addDays(1), QTime(0, 0)); }
// A seller code as a three-digit number.
QString sellerOf(const QSqlRecord& r) { return QString::number(r.value(QStringLiteral("Codven")).toString().toInt()).rightJustified(3, QLatin1Char('0')); }

// The gross, the part the payment form retains (Percen %) and the net.
void addAmounts(QSqlRecord& r, Money gross)
{
    // A gross of 100,00 with Percen 3 gives Descon 3,00 and Liquido 97,00. The net is the
    // difference, so the stored parts add up to the gross.
    const Money discount = gross.percent(moneyOf(r, u"Percen"_s));
    setRecordValue(r, u"Bruto"_s, gross.toDb());
    setRecordValue(r, u"Descon"_s, discount.toDb());
    setRecordValue(r, u"Liquido"_s, (gross - discount).toDb());
}

// The five statements take the same three parameters in the same order: first day, the day after
// the last one, and the store pattern. List binds them without knowing the kind, so a changed
// statement has to keep that order.
QString selection(Kind kind)
{
    switch (kind) {
    case Kind::Card:
        // Numnfi is returned under the name Lote, so markInstalment reads the sale number from
        // that field for cards. There is no DISTINCT: two equal card payments of one sale remain
        // two rows and both get a title.
        return u"SELECT r.Numnfi AS Lote, r.NumParc, r.Codope, o.IdConta, o.Codcre, o.Descri, o.Percen, r.dtavct, r.Dtanfi, r.Codloj, r.ValParc "
               "FROM tbContasReceber r JOIN Operac o ON (r.Codope = o.Codope) JOIN Tipcrd t ON (o.Codtip = t.Codtip) "
               "JOIN Notven n ON (n.Numnfi = r.Numnfi AND n.Dtanfi = r.Dtanfi AND n.Codloj = r.Codloj) "
               "WHERE (t.TipCart = 1 OR t.TipDeb = '1') AND r.Dtanfi >= ? AND r.Dtanfi < ? AND COALESCE(r.Faturado, 0) = 0 "
               "AND r.Codloj LIKE ? AND n.Cupom = 1 AND n.Cancelado = 0 ORDER BY r.Codope, r.NumLote, r.Dtanfi, r.dtavct, r.NumParc"_s;
    case Kind::Cheque:
        // The bank fields go into the title and its instalment. The LEFT JOINs keep a cheque whose
        // bank or customer is not registered.
        return u"SELECT DISTINCT r.Codban, b.Desban, r.Agencia, r.Conta, r.Numdoc, r.dtavct, r.ValParc, r.Codcli, c.Nomcli, r.Dtanfi, r.Codloj, "
               "r.Codope, o.IdConta, o.Percen, r.NumParc, r.Numnfi "
               "FROM tbContasReceber r JOIN Operac o ON (r.Codope = o.Codope) JOIN Tipcrd t ON (o.Codtip = t.Codtip) "
               "LEFT JOIN Bancos b ON (r.Codban = b.Codban) LEFT JOIN Clientes c ON (r.Codcli = c.Codcli) "
               "WHERE t.TipCheq = 1 AND r.Dtanfi >= ? AND r.Dtanfi < ? AND COALESCE(r.Faturado, 0) = 0 AND r.Codloj LIKE ? "
               "ORDER BY r.Codloj, r.Numnfi, r.Dtanfi, r.NumParc"_s;
    case Kind::StoreCredit:
        // bill builds one title from neighbouring rows with the same Numnfi, so the order by
        // store, number and date must stay.
        return u"SELECT DISTINCT r.Codcli, c.Nomcli, r.Numdoc, r.NumParc, r.dtavct, r.ValParc, r.Codloj, r.Dtanfi, r.Codope, o.IdConta, "
               "o.Percen, r.Numnfi, r.NumParc AS Ultima "
               "FROM tbContasReceber r JOIN Operac o ON (r.Codope = o.Codope) JOIN Tipcrd t ON (o.Codtip = t.Codtip) "
               "LEFT JOIN Clientes c ON (r.Codcli = c.Codcli) "
               "WHERE t.TipCred = 1 AND r.Dtanfi >= ? AND r.Dtanfi < ? AND COALESCE(r.Faturado, 0) = 0 AND r.Codloj LIKE ? "
               "ORDER BY r.Codloj, r.Numnfi, r.Dtanfi, r.NumParc"_s;
    case Kind::Agreement:
        // Agreements are filtered by CONVCONFIRMADO, not Faturado: this step only confirms them,
        // and AgreementBilling bills the confirmed ones later.
        return u"SELECT DISTINCT d.Nomcli AS nomass, d.Tipcli, d.Desconto, c.Nomcli, c.Codcli, d.Codcli AS codass, c.Codmat, n.Numnfi, "
               "n.Formpag AS numreq, n.Dtanfi, n.Formpag, r.ValParc AS Vlrpag, r.NumParc AS parc, n.Numpar AS Totparc, n.Datafeh, "
               "r.dtavct AS Dataven, n.Codloj, o.IdConta, r.Codope "
               "FROM tbContasReceber r JOIN Notven n ON (n.Numnfi = r.Numnfi AND n.Dtanfi = r.Dtanfi AND n.Codloj = r.Codloj) "
               "JOIN Operac o ON (r.Codope = o.Codope) JOIN Tipcrd t ON (o.Codtip = t.Codtip) "
               "LEFT JOIN Clientes c ON (r.Codcli = c.Codcli) LEFT JOIN Clientes d ON (c.Codass = d.Codcli) "
               "WHERE n.Status = 1 AND n.Cancelado = 0 AND n.Cupom = 1 AND t.TipConv = 1 AND r.Dtanfi >= ? AND r.Dtanfi < ? "
               "AND COALESCE(r.CONVCONFIRMADO, 0) = 0 AND r.Codloj LIKE ? "
               "ORDER BY n.Dtanfi, n.Numnfi, d.Nomcli, c.Nomcli, r.NumParc"_s;
    case Kind::Cash:
        // Cash is what remains: a payment form with none of the five listed flags, where COALESCE
        // makes a null flag count as not set. The payments come from Notven3, but the billed mark
        // is read from the sale in Notven, the row that bill updates. A sale paid in two such
        // forms appears twice.
        return u"SELECT DISTINCT n.Codcli, c.Nomcli, n.Numnfi, n.Dtanfi, n.Vlrpag, n.Troco, n.Codloj, n.Codope, o.IdConta, o.Percen, m.Codven "
               "FROM Notven3 n JOIN Notven m ON (n.Numnfi = m.Numnfi AND n.Codloj = m.Codloj AND n.Dtanfi = m.Dtanfi AND m.Status = 1) "
               "JOIN Operac o ON (n.Codope = o.Codope) JOIN Tipcrd t ON (o.Codtip = t.Codtip) "
               "LEFT JOIN Clientes c ON (n.Codcli = c.Codcli) "
               "WHERE COALESCE(t.TipCred, 0) = 0 AND COALESCE(t.TipConv, 0) = 0 AND COALESCE(t.TipBonus, 0) = 0 "
               "AND COALESCE(t.TipCheq, 0) = 0 AND COALESCE(t.TipCart, 0) = 0 "
               "AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(m.Faturado, 0) = 0 AND n.Codloj LIKE ? "
               "ORDER BY n.Codloj, n.Numnfi, n.Dtanfi, n.Codope"_s;
    }
    return {};
}

// The wording differs by kind and by whether the list was made by the user or again after a
// confirmation; the card and agreement texts do not depend on that.
QString nothingFound(Kind kind, bool afterConfirmation)
{
    const QString plain = u"Não Existem Vendas a serem Faturadas neste período"_s;
    const QString customer = u"Não Existem Vendas a serem Faturadas para este cliente neste período"_s;
    switch (kind) {
    case Kind::Card: return u"Não Existem Vendas a serem Faturadas Neste Período"_s;
    case Kind::Cheque: return afterConfirmation ? plain : customer;
    case Kind::Agreement: return plain;
    case Kind::StoreCredit:
    case Kind::Cash: return afterConfirmation ? customer : plain;
    }
    return plain;
}

// The refusals of a row another workstation billed or confirmed since the
// listing.
QString AlreadyBilledText(const QString& number, const QString& store, const QDate& date, const QString& instalment)
{
    // The instalment part is left out when its text is empty, as for cash, where the whole sale is
    // marked.
    return u"A VENDA "_s + number + u" DA LOJA "_s + store + u" DE "_s + date.toString(u"dd/MM/yyyy"_s)
           + (instalment.isEmpty() ? QString() : u" (PARCELA "_s + instalment + u")"_s)
           + u" JÁ FOI FATURADA EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI FATURADO: O PERÍODO SERÁ LISTADO NOVAMENTE."_s;
}

QString AlreadyConfirmedText(const QString& number, const QString& store, const QDate& date)
{
    return u"A VENDA "_s + number + u" DA LOJA "_s + store + u" DE "_s + date.toString(u"dd/MM/yyyy"_s)
           + u" JÁ FOI CONFIRMADA EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI CONFIRMADO: O PERÍODO SERÁ LISTADO NOVAMENTE."_s;
}

} // namespace

SalesSettlement::SalesSettlement(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, Kind kind)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session)), m_kind(kind)
{
}

QString SalesSettlement::Heading(Kind kind)
{
    switch (kind) {
    case Kind::Card: return u"CONFIRMAÇÃO DE VENDAS EM CARTÃO"_s;
    case Kind::Cheque: return u"CONFIRMAÇÃO DE VENDAS EM CHEQUE"_s;
    case Kind::StoreCredit: return u"CONFIRMAÇÃO DE VENDAS EM CREDIÁRIO"_s;
    case Kind::Agreement: return u"CONFIRMAÇÃO DE VENDAS EM CONVÊNIO"_s;
    case Kind::Cash: return u"CONFIRMAÇÃO DE VENDAS EM DINHEIRO"_s;
    }
    return {};
}

QString SalesSettlement::ConfirmCaption(Kind kind)
{
    return kind == Kind::StoreCredit || kind == Kind::Cash ? u"Faturar"_s : u"Confirmar"_s;
}

// The field names must exist in the row: either as a column or alias of selection or as Bruto,
// Descon and Liquido, which addAmounts adds. Agreement rows do not pass through addAmounts, so
// their amount column shows Vlrpag directly.
QList<Column> SalesSettlement::Columns(Kind kind)
{
    switch (kind) {
    case Kind::Card:
        return {{u"EMISSÃO"_s, u"Dtanfi"_s, false, true},  {u"LOTE"_s, u"Lote"_s},        {u"CARTÃO"_s, u"Descri"_s},
                {u"VENCIMENTO"_s, u"dtavct"_s, false, true}, {u"BRUTO"_s, u"Bruto"_s, true}, {u"DESCONTO"_s, u"Descon"_s, true},
                {u"LÍQUIDO"_s, u"Liquido"_s, true}};
    case Kind::Cheque:
        return {{u"NOTA"_s, u"Numnfi"_s},          {u"DATA"_s, u"Dtanfi"_s, false, true}, {u"CLIENTE"_s, u"Nomcli"_s},
                {u"BANCO"_s, u"Desban"_s},         {u"AGÊNCIA"_s, u"Agencia"_s},          {u"CONTA"_s, u"Conta"_s},
                {u"VENC."_s, u"dtavct"_s, false, true}, {u"LÍQUIDO"_s, u"Liquido"_s, true}};
    case Kind::StoreCredit:
        return {{u"NOTA"_s, u"Numnfi"_s},    {u"DATA"_s, u"Dtanfi"_s, false, true},       {u"CLIENTE"_s, u"Nomcli"_s},
                {u"DOC."_s, u"Numdoc"_s},    {u"PARC."_s, u"NumParc"_s},                  {u"VENCIMENTO"_s, u"dtavct"_s, false, true},
                {u"LÍQUIDO"_s, u"Liquido"_s, true}};
    case Kind::Agreement:
        return {{u"NOTA"_s, u"Numnfi"_s},        {u"DATA"_s, u"Dtanfi"_s, false, true}, {u"LOJA"_s, u"Codloj"_s},
                {u"EMPRESA ASSOCIADA"_s, u"nomass"_s}, {u"MATRÍCULA"_s, u"Codmat"_s},  {u"CONVENIADO"_s, u"Nomcli"_s},
                {u"LÍQUIDO"_s, u"Vlrpag"_s, true}};
    case Kind::Cash:
        return {{u"NOTA"_s, u"Numnfi"_s},  {u"DATA"_s, u"Dtanfi"_s, false, true}, {u"LOJA"_s, u"Codloj"_s}, {u"CLIENTE"_s, u"Nomcli"_s},
                {u"LÍQUIDO"_s, u"Liquido"_s, true}};
    }
    return {};
}

QList<QSqlRecord> SalesSettlement::Companies() const
{
    return db::fetchAll(m_finance.Connection(), u"SELECT * FROM Empresas ORDER BY Codemp"_s);
}

// Cards start with a company already chosen, in the four-character form that List expects; the
// other kinds start with none.
QString SalesSettlement::OpeningCompany() const
{
    return m_kind == Kind::Card ? u"00"_s + m_nucleo.parametro().GetIdEstoqueAcabado() : QString();
}

// A two-character store such as "01" matches only itself under LIKE, while "1" becomes "%1%" and
// also finds "10" or "21". List calls this only with a non-empty store, since an empty one would
// match every store.
QString SalesSettlement::storePattern() const
{
    // a store of two characters is compared whole
    return m_store.size() == 2 ? m_store : u"%"_s + m_store + u"%"_s;
}

// Reads the rows for the store and period, adds the computed amounts and sums them. Without rows
// it shows the message for the kind and returns false; the old rows are gone then, but the earlier
// totals and the confirm flag are left as they were.
bool SalesSettlement::List(const QString& company, const QDate& from, const QDate& to, bool afterConfirmation)
{
    // After a confirmation the cheque, store-credit and cash kinds reuse the stored store and
    // dates and ignore the arguments.
    if (!afterConfirmation || m_kind == Kind::Card || m_kind == Kind::Agreement) {
        if (m_kind == Kind::Card && company.isEmpty()) {
            prompts::cancelBox(Prompt::Icon::Warning, u"Você precisa Selecionar uma Empresa!"_s, finance::Caption());
            return false;
        }
        // The store is the third and fourth character of the company code: "0001" gives "01". An
        // empty code gives an empty store.
        m_store = company.mid(2, 2);
        m_from = from;
        m_to = to;
    }
    QList<QSqlRecord> rows;
    // With no store or an invalid date the query is skipped, and the call ends like a search that
    // found nothing.
    if (!m_store.isEmpty() && m_from.isValid() && m_to.isValid()) {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        // The end is the day after the last date and is excluded, so the last day counts in full.
        // From the 1st to the 31st of May the bounds are the 1st of May and the 1st of June at
        // midnight.
        rows = db::fetchAll(m_finance.Connection(), selection(m_kind),
                            {QDateTime(m_from, QTime(0, 0)), QDateTime(m_to.addDays(1), QTime(0, 0)), storePattern()});
    }
    m_rows.clear();
    Totals t;
    // Taken by value because addAmounts writes the three amounts into the row before it is stored.
    for (QSqlRecord r : rows) {
        // An agreement row has no retained part at this stage, so gross and net are both Vlrpag
        // and the discount stays zero.
        if (m_kind == Kind::Agreement) {
            t.gross += moneyOf(r, u"Vlrpag"_s);
            t.net += moneyOf(r, u"Vlrpag"_s);
        } else {
            // For cash the change is taken off what was paid: 50,00 with a Troco of 10,00 gives a
            // gross of 40,00. The other kinds use the instalment's own value.
            addAmounts(r, m_kind == Kind::Cash ? moneyOf(r, u"Vlrpag"_s) - moneyOf(r, u"Troco"_s) : moneyOf(r, u"ValParc"_s));
            t.gross += moneyOf(r, u"Bruto"_s);
            t.discount += moneyOf(r, u"Descon"_s);
            t.net += moneyOf(r, u"Liquido"_s);
        }
        m_rows << r;
    }
    if (m_rows.isEmpty()) {
        prompts::info(nothingFound(m_kind, afterConfirmation), u"Informação"_s);
        return false;
    }
    m_totals = t;
    m_confirmEnabled = true;
    return true;
}

// The store comes from the first listed row rather than from the chosen pattern, so a search that
// spans several stores is logged under the first one.
QString SalesSettlement::auditLine(const QString& what) const
{
    const QString store = m_rows.isEmpty() ? QString() : textOf(m_rows.first(), u"Codloj"_s);
    return u"Realizando operacao de "_s + what + u" - Emp.: 00"_s + store + u"; "_s + m_from.toString(u"dd/MM/yyyy"_s) + u" à "_s
           + m_to.toString(u"dd/MM/yyyy"_s);
}

// The selection matters only for agreements; the other kinds bill the whole list. True means that
// the run was committed, whatever the new listing finds afterwards.
bool SalesSettlement::Confirm(const QList<int>& selected)
{
    QString caption, text;
    if (m_kind == Kind::Agreement) {
        caption = u"Confirmação de Convênio"_s;
        text = u"Deseja Realmente Confirmar Este Período"_s;
    } else {
        // For the billing kinds the flag goes off before the question and comes back only when a
        // List finds rows. Agreements leave it alone.
        m_confirmEnabled = false;
        caption = m_kind == Kind::Card       ? u"Faturamento de Cartões"_s
                  : m_kind == Kind::Cheque   ? u"Faturamento de Cheques"_s
                  : m_kind == Kind::Cash     ? u"Faturamento de Dinheiro"_s
                                             : u"Faturamento de Crediário"_s;
        text = u"Deseja Realmente Faturar este Período"_s;
    }
    if (!prompts::confirm(text, caption, false))
        return false;
    // Only ChangedElsewhere is handled here; any other exception goes to the caller and the list
    // is not rebuilt.
    try {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        if (m_kind == Kind::Agreement)
            confirmAgreements(selected);
        else
            bill();
    } catch (const db::ChangedElsewhere& e) {
        // nothing of the run was written
        prompts::warning(e.message());
        // The two zeros restore the company form from which List cuts the store: "01" becomes
        // "0001" and then "01" again.
        List(u"00"_s + m_store, m_from, m_to, true);
        return false;
    }
    if (m_kind == Kind::Card)
        prompts::info(u"Vendas Enviadas com Sucesso!"_s, u"Informação"_s);
    else if (m_kind == Kind::Agreement)
        prompts::info(u"Notas Confirmadas com Sucesso!!!"_s, finance::Caption());
    else
        prompts::info(u"Faturas Envidas com Sucesso!!!"_s, finance::Caption());
    // The billed or confirmed rows no longer meet the filter, so this leaves what is still open.
    // If that is nothing, the empty-list message follows the success message.
    List(u"00"_s + m_store, m_from, m_to, true);
    return true;
}

// Writes the titles of the whole list in one transaction. Cards and cheques get one title with one
// instalment per row; store credit and cash are grouped by Numnfi first. In both paths the rows
// are claimed before their title is inserted, and a failed claim leaves by exception before the
// commit.
void SalesSettlement::bill()
{
    QSqlDatabase d = m_finance.Connection();
    db::Transaction tx(d);
    // The log entry is written on the transaction's connection, ahead of the titles, so a refused
    // run does not leave an entry for a billing that did not happen.
    TdtmSistema log(m_nucleo);
    if (m_kind == Kind::Card)
        log.WriteSystemLog(d, m_session.system, m_session.user, auditLine(u"Faturamento de Cartões"_s));
    else if (m_kind == Kind::Cheque)
        log.WriteSystemLog(d, m_session.system, m_session.user, auditLine(u"Faturamento de Cheques"_s));
    else if (m_kind == Kind::StoreCredit)
        log.WriteSystemLog(d, m_session.system, m_session.user, auditLine(u"Faturamento de Crediário"_s));
    else
        log.WriteSystemLog(d, m_session.system, m_session.user, auditLine(u"Faturamento de Dinheiro"_s));

    // Fills only what the kinds have in common. Customer, document, seller and bank data are set
    // by the caller, and store credit replaces the amounts with sums.
    auto titleOf = [&](const QSqlRecord& r) {
        TdmFinanceiro::BillingTitle t;
        t.company = u"00"_s + textOf(r, u"Codloj"_s);
        t.paymentForm = textOf(r, u"Codope"_s);
        t.chartAccount = textOf(r, u"IdConta"_s);
        t.emission = dateOf(r, u"Dtanfi"_s);
        // Cash has no due date in its query, so it falls due on the day of the sale.
        t.due = m_kind == Kind::Cash ? t.emission : dateOf(r, u"dtavct"_s);
        t.value = moneyOf(r, u"Bruto"_s);
        t.discount = moneyOf(r, u"Descon"_s);
        t.total = moneyOf(r, u"Liquido"_s);
        return t;
    };
    // Copies customer, seller and document from the title, so the title must be complete before
    // this is called. The number is left to the caller.
    auto instalmentOf = [&](const QSqlRecord& r, const TdmFinanceiro::BillingTitle& t) {
        TdmFinanceiro::BillingInstalment i;
        i.customer = t.customer;
        i.company = t.company;
        i.seller = t.seller;
        i.document = t.document;
        i.due = t.due;
        i.value = moneyOf(r, u"Liquido"_s);
        return i;
    };
    // the payment billed: exactly the listed instalment, still unbilled (the
    // mark comes before its title, so an instalment another workstation
    // billed since the listing refuses the whole run); rows of one key (two
    // cards of one form) are marked by the first
    QSet<QString> marked;
    // Returns true the first time a key is seen in this run and false afterwards. Without it the
    // second row of a key would find its instalment already marked by this run and be refused as
    // billed elsewhere.
    auto firstOf = [&](const QStringList& key) {
        const QString k = key.join(u'|');
        if (marked.contains(k))
            return false;
        marked.insert(k);
        return true;
    };
    auto markInstalment = [&](const QSqlRecord& r) {
        const QString number = r.value(m_kind == Kind::Card ? u"Lote"_s : u"Numnfi"_s).toString();
        if (!firstOf({number, textOf(r, u"Codloj"_s), textOf(r, u"Codope"_s), dateOf(r, u"Dtanfi"_s).toString(Qt::ISODate),
                      textOf(r, u"NumParc"_s)}))
            return;
        // The update repeats the unbilled condition of the listing; if no row meets it any more,
        // execClaim throws with this text and the whole run is abandoned.
        db::execClaim(d,
                      u"UPDATE tbContasReceber SET Faturado = 1 WHERE Numnfi = ? AND Codloj = ? AND Codope = ? AND Dtanfi >= ? AND Dtanfi < ? "
                      "AND NumParc = ? AND COALESCE(Faturado, 0) = 0"_s,
                      {number, r.value(u"Codloj"_s), r.value(u"Codope"_s), dayOf(r), nextDayOf(r), r.value(u"NumParc"_s)},
                      AlreadyBilledText(number, textOf(r, u"Codloj"_s), dateOf(r, u"Dtanfi"_s), textOf(r, u"NumParc"_s)));
    };

    if (m_kind == Kind::Card || m_kind == Kind::Cheque) {
        for (const QSqlRecord& r : m_rows) {
            TdmFinanceiro::BillingTitle t = titleOf(r);
            if (m_kind == Kind::Card) {
                // owed by the card administrator of the payment form
                t.customer = textOf(r, u"Codcre"_s);
                t.seller = t.customer;
                t.document = textOf(r, u"Lote"_s);
            } else {
                t.customer = textOf(r, u"Codcli"_s);
                t.document = textOf(r, u"Numdoc"_s);
                t.bank = textOf(r, u"Codban"_s);
                t.agency = textOf(r, u"Agencia"_s);
                t.account = textOf(r, u"Conta"_s);
            }
            TdmFinanceiro::BillingInstalment i = instalmentOf(r, t);
            i.number = textOf(r, u"NumParc"_s);
            if (m_kind == Kind::Cheque) {
                i.withBank = true;
                i.bank = t.bank;
                i.agency = t.agency;
                i.account = t.account;
            }
            // Two cards with one key are marked once but still billed as two titles, because only
            // the mark is skipped and not the insert below.
            markInstalment(r);
            m_finance.InsertBillingTitle(t, {i});
        }
        tx.commit();
        return;
    }

    // store credit and cash: one title per document number, one instalment a row
    for (int first = 0; first < m_rows.size();) {
        int end = first + 1;
        // Only neighbours are compared, which works because the queries sort by store and number.
        // Rows numbered 100, 100, 100, 101 give the groups 0 to 2 and 3.
        while (end < m_rows.size() && textOf(m_rows.at(end), u"Numnfi"_s) == textOf(m_rows.at(first), u"Numnfi"_s))
            ++end;
        const QSqlRecord& head = m_rows.at(first);
        TdmFinanceiro::BillingTitle t = titleOf(head);
        t.customer = textOf(head, u"Codcli"_s);
        t.document = textOf(head, u"Numnfi"_s);
        if (m_kind == Kind::Cash) {
            t.seller = sellerOf(head);
        } else {
            // the title of a store-credit sale is the whole sale: its amounts
            // are the sums of the instalments it holds and its count theirs
            // (the first instalment's alone would leave a title of 11,60
            // over three instalments of 11,60)
            t.count = end - first;
            // titleOf has already put the first row's amounts in, so they are cleared before the
            // sums. Three instalments of 11,60 with nothing retained give a count of 3 and a value
            // of 34,80.
            t.value = t.discount = t.total = Money();
            for (int k = first; k < end; ++k) {
                t.value += moneyOf(m_rows.at(k), u"Bruto"_s);
                t.discount += moneyOf(m_rows.at(k), u"Descon"_s);
                t.total += moneyOf(m_rows.at(k), u"Liquido"_s);
            }
        }
        QList<TdmFinanceiro::BillingInstalment> parts;
        for (int k = first; k < end; ++k) {
            const QSqlRecord& r = m_rows.at(k);
            TdmFinanceiro::BillingInstalment i = instalmentOf(r, t);
            i.customer = textOf(r, u"Codcli"_s);
            i.company = u"00"_s + textOf(r, u"Codloj"_s);
            if (m_kind == Kind::Cash) {
                // A cash payment is settled at once, so it is instalment "01" and due on the sale
                // day.
                i.number = u"01"_s;
                i.due = dateOf(r, u"Dtanfi"_s);
                i.seller = sellerOf(r);
            } else {
                // The number is normalised to two digits, so both "1" and "001" become "01". Cards
                // and cheques pass NumParc on as it is stored.
                i.number = QString::number(textOf(r, u"NumParc"_s).toInt()).rightJustified(2, u'0');
                i.due = dateOf(r, u"dtavct"_s);
                i.seller.clear();
            }
            parts << i;
        }
        // The group is claimed completely before its title is inserted.
        for (int k = first; k < end; ++k) {
            const QSqlRecord& r = m_rows.at(k);
            // Store credit is marked on the instalment in tbContasReceber, cash on the sale in
            // Notven, matching the table from which each listing reads Faturado.
            if (m_kind != Kind::Cash) {
                markInstalment(r);
                continue;
            }
            // a sale listed once per cash payment form is marked once
            if (firstOf({textOf(r, u"Numnfi"_s), textOf(r, u"Codloj"_s), dateOf(r, u"Dtanfi"_s).toString(Qt::ISODate)}))
                db::execClaim(d,
                              u"UPDATE Notven SET Faturado = 1 WHERE Numnfi = ? AND Codloj = ? AND Dtanfi >= ? AND Dtanfi < ? AND Status = 1 "
                              "AND COALESCE(Faturado, 0) = 0"_s,
                              {r.value(u"Numnfi"_s), r.value(u"Codloj"_s), dayOf(r), nextDayOf(r)},
                              AlreadyBilledText(textOf(r, u"Numnfi"_s), textOf(r, u"Codloj"_s), dateOf(r, u"Dtanfi"_s), QString()));
        }
        m_finance.InsertBillingTitle(t, parts);
        // Continues at the first row of the next group; end is always greater than first, so the
        // loop advances.
        first = end;
    }
    // One commit for the whole period: titles of earlier groups are not kept when a later one is
    // refused.
    tx.commit();
}

// Sets CONVCONFIRMADO for the chosen rows, which makes their instalments available to
// AgreementBilling. No title is written here. A sale confirmed elsewhere since the listing stops
// the run, so none of the chosen sales is confirmed.
void SalesSettlement::confirmAgreements(const QList<int>& selected)
{
    QSqlDatabase d = m_finance.Connection();
    db::Transaction tx(d);
    TdtmSistema(m_nucleo).WriteSystemLog(d, m_session.system, m_session.user, auditLine(u"Confirmação de Convênio"_s));
    QList<int> rows = selected;
    QSet<QString> done;
    // An empty selection means the whole list, not nothing.
    if (rows.isEmpty())
        for (int i = 0; i < m_rows.size(); ++i)
            rows << i;
    for (int i : rows) {
        // An index outside the list is passed over without a message.
        if (i < 0 || i >= m_rows.size())
            continue;
        const QSqlRecord& r = m_rows.at(i);
        // a row confirms every instalment of its sale and payment form: the
        // first row of a sale finds them unconfirmed, or another workstation
        // was quicker
        const QString sale = textOf(r, u"Numnfi"_s) + u'|' + textOf(r, u"Codloj"_s) + u'|' + textOf(r, u"Codope"_s) + u'|'
                             + dateOf(r, u"Dtanfi"_s).toString(Qt::ISODate);
        // Selecting instalments 1, 2 and 3 of one sale and payment form gives the same key three
        // times. The first update confirms all three, so a second one would find none open and be
        // taken for a change by another workstation.
        if (done.contains(sale))
            continue;
        done.insert(sale);
        // NumParc is absent from the condition on purpose of the key above: sale, store, payment
        // form and day select the instalments together.
        db::execClaim(d,
                      u"UPDATE tbContasReceber SET CONVCONFIRMADO = 1 WHERE Numnfi = ? AND Codloj = ? AND Codope = ? AND Dtanfi >= ? "
                      "AND Dtanfi < ? AND COALESCE(CONVCONFIRMADO, 0) = 0"_s,
                      {r.value(u"Numnfi"_s), r.value(u"Codloj"_s), r.value(u"Codope"_s), dayOf(r), nextDayOf(r)},
                      AlreadyConfirmedText(textOf(r, u"Numnfi"_s), textOf(r, u"Codloj"_s), dateOf(r, u"Dtanfi"_s)));
    }
    tx.commit();
}

} // namespace salesettlement
