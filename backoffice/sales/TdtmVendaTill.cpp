// The sales-document module's routines of the till: marks on a stored
// document, its removal, its items, the non-fiscal receipt settings of its
// payment forms, the finalisation routine, and the cart of a terminal
// session (Orc2) with its sums.
//
// A document's day is matched as the whole day (Dtanfi >= day and <
// the next day), whichever time the column holds.

#include "backoffice/sales/DocumentReceivables.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/WorkSessions.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ItemNumber.h"
#include "core/StatementCache.h"
#include "core/ProcedureCall.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QSet>

namespace {

// "column >= ? AND column < ?" over the day, with its two bounds.
QString wholeDay(const QString& column) { return column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" < ?"); }
QVariantList dayBounds(const QDate& day) { return {day, day.addDays(1)}; }

// Number, store, status and the day of a header (Notven) or of items (Iteven).
QString headerKey() { return QStringLiteral("Numnfi = ? AND Codloj = ? AND Status = ? AND ") + wholeDay(QStringLiteral("Dtanfi")); }
QString itemsKey() { return QStringLiteral("Numnfi = ? AND Codloj = ? AND Status = ? AND ") + wholeDay(QStringLiteral("DTASAI")); }
QVariantList keyParams(const QString& number, const QString& store, int status, const QDate& day)
{
    return QVariantList{number, store, status} + dayBounds(day);
}

QVariant m(Money v) { return QVariant::fromValue(v); }

const QString kLiveLines = QStringLiteral(" FROM Orc2 WHERE terminal = ? AND sessao = ? AND coalesce(deletado, 0) = 0");

} // namespace

// ---------------------------------------------------------------- marks on a document

void TdtmVenda::MarkDocumentIssued(const QString& store, const QString& number, int status, const QDate& date)
{
    db::runKept(connection(), QStringLiteral("UPDATE Notven SET Cupom = 1 WHERE ") + headerKey(), keyParams(number, store, status, date));
}

void TdtmVenda::SetDocumentRating(const QString& store, const QString& number, int rating, int status, const QDate& date)
{
    db::exec(connection(), QStringLiteral("UPDATE Notven SET Avaliacao = ? WHERE ") + headerKey(),
             QVariantList{rating} + keyParams(number, store, status, date));
}

void TdtmVenda::SaveExchangeReason(const QString& number, const QString& store, int status, const QDate& date, const QString& reason)
{
    db::exec(connection(), QStringLiteral("UPDATE Notven SET MotivoTroca = ? WHERE ") + headerKey(),
             QVariantList{reason.left(200)} + keyParams(number, store, status, date));
}

void TdtmVenda::GetLastRegisterSale(const QString& store, const QString& registerCode, const QDate& date, QString& number)
{
    const auto r = db::fetchOne(connection(),
                                QStringLiteral("SELECT Numnfi FROM Notven WHERE Codloj = ? AND Codcaixa = ? AND Status = 1 AND ")
                                    + wholeDay(QStringLiteral("Dtanfi")) + QStringLiteral(" ORDER BY Horven DESC, Numnfi DESC LIMIT 1"),
                                QVariantList{store, registerCode} + dayBounds(date));
    if (r)
        number = r->value(0).toString();
}

int TdtmVenda::NextDailyTicket(const QString& store, int status, const QDate& date)
{
    // printed on the sale before its note is written: reserved on the
    // counter ("SenhaDiaria", kind|store|day), so two tills never print one
    // ticket twice; a failure is the caller's, no ticket is made up
    QSqlDatabase c = connection();
    return int(counters::reserveNext(c, QStringLiteral("SenhaDiaria"),
                                     QString::number(status) + QLatin1Char('|') + store + QLatin1Char('|') + date.toString(Qt::ISODate), [&] {
        return db::scalar(c, QStringLiteral("SELECT COUNT(*) FROM Notven WHERE Codloj = ? AND Status = ? AND ") + wholeDay(QStringLiteral("Dtanfi")),
                          QVariantList{store, status} + dayBounds(date))
            .toLongLong();
    }));
}

void TdtmVenda::RemoveDocument(const QString& store, const QString& number, int status, const QDate& date, const QString& user,
                               const QString& system, const QString& reason)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    DocumentReceivables(m_nucleo).DeleteSaleInstallments(number, store, date.startOfDay());
    log(system, user, reason + QStringLiteral(" REMOVEU PAGTO. DO DOC.: ") + number);
    db::exec(d, QStringLiteral("DELETE FROM Notven3 WHERE Numnfi = ? AND Codloj = ? AND ") + wholeDay(QStringLiteral("Dtanfi")),
             QVariantList{number, store} + dayBounds(date));
    log(system, user, reason + QStringLiteral(" REMOVEU PAGTO. DO DOC.: ") + number);
    db::exec(d, QStringLiteral("DELETE FROM Iteven WHERE ") + itemsKey(), keyParams(number, store, status, date));
    log(system, user, reason + QStringLiteral(" REMOVEU ITENS DO DOC.: ") + number);
    db::exec(d, QStringLiteral("DELETE FROM Notven WHERE ") + headerKey(), keyParams(number, store, status, date));
    log(system, user, reason + QStringLiteral(" REMOVEU DOC.: ") + number);
    t.commit();
}

// ---------------------------------------------------------------- items

void TdtmVenda::InsertDocumentItem(const DocumentItem& i)
{
    InsertDocumentItems({i});
}

void TdtmVenda::InsertDocumentItems(const QList<DocumentItem>& items)
{
    constexpr qsizetype kRowsPerStatement = 32;
    static const QString head = QStringLiteral(
        "INSERT INTO Iteven (CODLOJ, NUMNFI, CODIGOPADRAO, CODPRD, CODLIN, CODTAM, DESPRD, UNDPED, UND, REFERENCIA, "
        "ITEPAG, ENTSAI, DTASAI, ITENS, STATUS, TipoVenda, vlrAcrescimoItem, QTDPED, QUANTI, PRCCUS, MARGEM, "
        "PRCPED, PRCVEN, DESCITEM, PRECOTOTAL, COMISSAO, ICMS, Multiplo, Servico, VlrRevenda, VlrBaseFidelidade, "
        "AliqFidelidade, VlrCreditoFidelidade, Cancelado, Cupom) VALUES ");
    static const QString row = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)");
    // the items of a document share their day: its start computed once
    QDate day;
    QDateTime dayStart;
    for (qsizetype from = 0; from < items.size(); from += kRowsPerStatement) {
        const qsizetype n = std::min(kRowsPerStatement, items.size() - from);
        QStringList rows(n, row);
        QVariantList params;
        params.reserve(n * 33);
        for (qsizetype k = from; k < from + n; ++k) {
            const DocumentItem& i = items[k];
            if (i.date != day || !dayStart.isValid()) {
                day = i.date;
                dayStart = day.startOfDay();
            }
            params << i.store << i.number << i.standardCode << i.productCode << i.line << i.size << i.description << i.orderUnit
                   << i.unit << i.reference << i.itemPaid << i.inOut << dayStart << itemnumber::toDb(i.item) << i.status << i.saleType
                   << m(i.surcharge) << m(i.orderedQuantity) << m(i.quantity) << m(i.cost) << m(i.margin) << m(i.orderPrice)
                   << m(i.salePrice) << m(i.discount) << m(i.total) << m(i.commission) << m(i.icms) << m(i.multiple) << i.service
                   << m(i.resellerValue) << m(i.loyaltyBase) << m(i.loyaltyRate) << m(i.loyaltyCredit);
        }
        // a kept statement per row count: at most 32 of them
        db::runKept(connection(), head + rows.join(QStringLiteral(", ")), params);
    }
}

void TdtmVenda::ApplyCartAdjustmentsToItems(const QString& store, const QString& number, int status, const QDate& date,
                                            const QString& session, const QString& terminal)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    // the items were written from the live lines with a product, in item
    // order: the k-th item is the k-th such line
    const QList<QSqlRecord> items = db::fetchAll(d, QStringLiteral("SELECT ITENS, PrecoTotal FROM Iteven WHERE ") + itemsKey()
                                                        + QStringLiteral(" ORDER BY ITENS"),
                                                 keyParams(number, store, status, date));
    const QList<QSqlRecord> lines = db::fetchAll(d, QStringLiteral("SELECT nDesc, nAcres") + kLiveLines
                                                        + QStringLiteral(" AND coalesce(codprd, '') <> '' ORDER BY item"),
                                                 {terminal, session});
    for (qsizetype k = 0; k < items.size() && k < lines.size(); ++k) {
        const Money discount = Money::fromDb(lines[k].value(0));
        const Money surcharge = Money::fromDb(lines[k].value(1));
        const Money total = Money::fromDb(items[k].value(1)) - discount + surcharge;
        db::exec(d, QStringLiteral("UPDATE Iteven SET DescItem = ?, vlrAcrescimoItem = ?, PrecoTotal = ? WHERE ITENS = ? AND ") + itemsKey(),
                 QVariantList{m(discount), m(surcharge), m(total), items[k].value(0)} + keyParams(number, store, status, date));
    }
    const auto sums = db::fetchOne(d, QStringLiteral("SELECT SUM(DescItem), SUM(vlrAcrescimoItem) FROM Iteven WHERE ") + itemsKey(),
                                   keyParams(number, store, status, date));
    const Money discount = sums ? Money::fromDb(sums->value(0)) : Money();
    const Money surcharge = sums ? Money::fromDb(sums->value(1)) : Money();
    db::exec(d, QStringLiteral("UPDATE Notven SET Descon = ?, Acrescimo = ?, Vlrnfi = coalesce(Vlrnfi, 0) - ? + ? WHERE ") + headerKey(),
             QVariantList{m(discount), m(surcharge), m(discount), m(surcharge)} + keyParams(number, store, status, date));
    t.commit();
}

QString TdtmVenda::GetCustomerName(const QString& customer)
{
    return db::scalar(connection(), QStringLiteral("SELECT Nomcli FROM Clientes WHERE Codcli = ?"), {customer}).toString();
}

Money TdtmVenda::GetProductMaxDiscount(const QString& product)
{
    return Money::fromDb(db::scalar(connection(), QStringLiteral("SELECT DescMaximo FROM Prodto WHERE Codprd = ?"), {product}));
}

// ---------------------------------------------------------------- the non-fiscal receipt of the payment forms

bool TdtmVenda::PaymentFormEmitsOwnDav(const QString& store, const QString& number, const QDate& date)
{
    QString form;
    GetDocumentPaymentForm(store, number, date.startOfDay(), form);
    if (form.isEmpty())
        return false;
    return db::scalar(connection(),
                      QStringLiteral("SELECT t.EmitirDAVDiferente FROM Operac o JOIN Tipcrd t ON t.CODTIP = o.CODTIP WHERE o.CODOPE = ?"),
                      {form})
               .toInt()
        == 1;
}

namespace {

// A column of the first credit type, among the document's payment forms,
// that prints its own receipt; nullopt when there is none.
std::optional<QVariant> davSetting(QSqlDatabase d, const QString& column, const QString& store, const QString& number, const QDate& date)
{
    const auto r = db::fetchOne(d,
                                QStringLiteral("SELECT t.") + column
                                    + QStringLiteral(" FROM Notven3 p JOIN Operac o ON o.CODOPE = p.Codope JOIN Tipcrd t ON t.CODTIP = o.CODTIP "
                                                     "WHERE p.Codloj = ? AND p.Numnfi = ? AND ")
                                    + wholeDay(QStringLiteral("p.Dtanfi")) + QStringLiteral(" AND t.EmitirDAVDiferente = 1 ORDER BY p.Item LIMIT 1"),
                                QVariantList{store, number} + dayBounds(date));
    if (!r)
        return std::nullopt;
    return r->value(0);
}

} // namespace

int TdtmVenda::GetDavColumns(const QString& store, const QString& number, const QDate& date)
{
    const auto v = davSetting(connection(), QStringLiteral("ColunasDAV"), store, number, date);
    if (!v)
        return m_nucleo.parametro().GetCheckoutColuna() ? 1 : 0;
    // 40 columns is layout 0, 80 layout 1; another width has no layout of
    // its own and prints as 40
    return v->toInt() == 80 ? 1 : 0;
}

int TdtmVenda::GetPaymentTypeDavModel(const QString& store, const QString& number, const QDate& date)
{
    const auto v = davSetting(connection(), QStringLiteral("ModeloDAV"), store, number, date);
    const int model = v ? v->toInt() : 0;
    return model >= 1 && model <= 6 ? model : 0;
}

int TdtmVenda::GetPaymentTypeDavCopies(const QString& store, const QString& number, const QDate& date)
{
    const auto v = davSetting(connection(), QStringLiteral("CopiasDAV"), store, number, date);
    return v ? v->toInt() : 1;
}

int TdtmVenda::GetPaymentTypeDavPrinterType(const QString& store, const QString& number, const QDate& date)
{
    const auto v = davSetting(connection(), QStringLiteral("TipoImpressoraDAV"), store, number, date);
    return v ? v->toInt() : 1;
}

// ---------------------------------------------------------------- finalisation

QString TdtmVenda::FinalizeDocument(const QVariantMap& values, std::optional<int> configWin, bool* stockConfirmed)
{
    // the column as stored: a value other than 0 and 1 keeps the last call's
    Tparametro& parameters = m_nucleo.parametro();
    const int padrao = configWin ? *configWin
                                 : db::scalarKept(connection(), parameters.ParameterSelectSql(QStringLiteral("GeralPadraoConfigWin")),
                                                  parameters.ParameterKey())
                                       .toInt();
    if (padrao == 0 || padrao == 1)
        m_padrao = padrao == 1;
    QVariantMap p;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        p.insert(it.key().startsWith(QLatin1Char('@')) ? it.key().mid(1) : it.key(), it.value());
    p.insert(QStringLiteral("Padrao"), m_padrao);
    p.insert(QStringLiteral("Computador"), nucleo::GetWorkstationName());
    p.insert(QStringLiteral("IP"), m_nucleo.GetIpAddress());
    const ProcedureResult r = procedurecall::call(connection(), QStringLiteral("sp_Finalizacao_Documento"), p);
    const QString number = r.outputs.value(QStringLiteral("numnfi")).toString();
    if (!r.error.isEmpty() || number.isEmpty())
        throw db::Error(r.error.isEmpty() ? QStringLiteral("sp_Finalizacao_Documento: nenhum documento registrado") : r.error);
    if (stockConfirmed)
        *stockConfirmed = !r.outputs.value(QStringLiteral("estoque")).isNull();
    return number;
}

// ---------------------------------------------------------------- the cart of a terminal session

void TdtmVenda::SetCartItemDiscount(const QString& terminal, const QString& session, Money discount, int item)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    const auto r = db::fetchOne(d, QStringLiteral("SELECT Precoped, qtdped") + kLiveLines + QStringLiteral(" AND item = ?"),
                                {terminal, session, item});
    if (r) {
        const Money gross = Money::fromDb(r->value(0)).mul(Money::fromDb(r->value(1)));
        db::exec(d, QStringLiteral("UPDATE Orc2 SET nDesc = ?, vlrtot = ? WHERE terminal = ? AND sessao = ? AND item = ? AND coalesce(deletado, 0) = 0"),
                 {m(discount), m(gross - discount), terminal, session, item});
    }
    t.commit();
}

QString TdtmVenda::CartProductQuantitySql(const db::Dialect& d, const QString& product)
{
    const QString lines = kLiveLines + QStringLiteral(" AND codprd = ") + product;
    if (!d.isPostgres())
        return QStringLiteral("SELECT SUM(qtd)") + lines;
    // on PostgreSQL the lines' quantities alone under the sum (a query the
    // planner keeps apart, which it then leaves out): a scan straight under
    // the sum hands up every column of Orc2, which the server sets up again
    // at every run of the statement
    return QStringLiteral("SELECT SUM(c.qtd) FROM (SELECT qtd") + lines + QStringLiteral(" OFFSET 0) c");
}

Money TdtmVenda::GetCartProductQuantity(const QString& terminal, const QString& session, const QString& product)
{
    return Money::fromDb(db::scalar(connection(), CartProductQuantitySql(db::Dialect::of(connection()), QStringLiteral("?")),
                                    {terminal, session, product}));
}

void TdtmVenda::DeleteCartItem(const QString& terminal, const QString& session, int item)
{
    db::exec(connection(), QStringLiteral("UPDATE Orc2 SET deletado = 1 WHERE terminal = ? AND sessao = ? AND item = ?"),
             {terminal, session, item});
}

void TdtmVenda::CartKinds::add(const CartLineValues& l)
{
    if (!l.codprd.isEmpty())
        quantities[l.codprd] += l.qtd;
    if (l.troca != u"S" && l.troca != u"E")
        return;
    CartSums& s = l.troca == u"S" ? sold : returned;
    const Money gross = l.precoped.mul(l.qtdped);
    ++s.lines;
    s.gross += gross.round2();
    s.total += l.vlrtot;
    s.discounts += l.ndesc.round2();
    s.surcharges += l.nacres.round2();
    s.rateSurcharges += (gross - l.ndesc).percent(l.icms);
}

QString TdtmVenda::CartVersionSql()
{
    // the key is (terminal, sessao): one row at most, read as it is (no
    // aggregate over it), 0 when the cart has none yet
    return QStringLiteral("COALESCE((SELECT Versao FROM tbVersaoCarrinho WHERE terminal = ? AND sessao = ?), 0)");
}

TdtmVenda::CartKinds TdtmVenda::SumCart(const QString& terminal, const QString& session, qint64* version, int* highestItem)
{
    const QString columns = QStringLiteral("SELECT troca, Precoped, qtdped, vlrtot, nDesc, nAcres, icms, item, codprd, qtd") + kLiveLines;
    QList<QSqlRecord> lines;
    const bool pg = db::Dialect::of(connection()).isPostgres();
    if (!version)
        highestItem = nullptr;
    // the version before the lines: a write between the two leaves a version
    // older than the lines read, which the next look finds changed (never
    // the other way round); the highest line read with the version
    const auto readVersion = [&] {
        if (!version)
            return;
        if (!highestItem) {
            *version = db::scalarKept(connection(), QStringLiteral("SELECT ") + CartVersionSql(), {terminal, session}).toLongLong();
            return;
        }
        const auto r = db::fetchOneKept(connection(),
                                        QStringLiteral("SELECT ") + CartVersionSql() + QStringLiteral(", ")
                                            + CartHighestItemSql(db::Dialect::of(connection())),
                                        {terminal, session, terminal, session});
        *version = r ? r->value(0).toLongLong() : 0;
        *highestItem = r ? r->value(1).toInt() : 0;
    };
    if (pg && version) {
        // the purge, the version and the lines in one statement, which sees
        // the cart as it was before it: it leaves out the lines it removes,
        // and the version it reads is the one of the lines read (a purge
        // that removes any bumps it). The version's row comes with no line
        // when the cart has none
        // (the highest line, when asked, with the version: of the lines as
        // they were before the purge too)
        QVariantList params{terminal, session, terminal, session};
        if (highestItem)
            params << terminal << session;
        params << terminal << session << terminal << session;
        const QList<QSqlRecord> rows = db::fetchAllKept(
            connection(),
            QStringLiteral("WITH purged AS (DELETE FROM Orc2 WHERE ") + EmptyCartLinesCondition()
                + QStringLiteral(" RETURNING 1) SELECT o.troca, o.Precoped, o.qtdped, o.vlrtot, o.nDesc, o.nAcres, o.icms, o.item, "
                                 "v.Versao, o.terminal IS NOT NULL, v.Highest, o.codprd, o.qtd FROM (SELECT ")
                + CartVersionSql() + QStringLiteral(" AS Versao, ")
                + (highestItem ? CartHighestItemSql(db::Dialect::of(connection())) : QStringLiteral("0"))
                + QStringLiteral(" AS Highest) v LEFT JOIN Orc2 o ON o.terminal = ? AND o.sessao = ? AND coalesce(o.deletado, 0) = 0 "
                                 "AND NOT (")
                + EmptyCartLinesCondition() + QLatin1Char(')'),
            params);
        *version = rows.isEmpty() ? 0 : rows.first().value(8).toLongLong();
        if (highestItem)
            *highestItem = rows.isEmpty() ? 0 : rows.first().value(10).toInt();
        for (const QSqlRecord& r : rows)
            if (r.value(9).toBool())
                lines << r;
    } else if (pg) {
        // the purge and the read in one statement: the read sees the lines
        // as they were before it, so it leaves out the ones it removes
        lines = db::fetchAllKept(connection(),
                                 QStringLiteral("WITH purged AS (DELETE FROM Orc2 WHERE ") + EmptyCartLinesCondition()
                                     + QStringLiteral(" RETURNING 1) ") + columns + QStringLiteral(" AND NOT (") + EmptyCartLinesCondition()
                                     + QLatin1Char(')'),
                                 {terminal, session, terminal, session, terminal, session});
    } else {
        PurgeEmptyCartLines(terminal, session);
        readVersion();
        lines = db::fetchAllKept(connection(), columns, {terminal, session});
    }
    CartKinds k;
    // (the product and its quantity after the columns the read has first)
    const int product = pg && version ? 11 : 8;
    for (const QSqlRecord& r : lines) {
        const CartLineValues l{r.value(7).toInt(),          r.value(0).toString(),        Money::fromDb(r.value(1)),
                               Money::fromDb(r.value(2)),   Money::fromDb(r.value(3)),    Money::fromDb(r.value(4)),
                               Money::fromDb(r.value(5)),   Money::fromDb(r.value(6)),    r.value(product).toString(),
                               Money::fromDb(r.value(product + 1))};
        k.add(l);
    }
    return k;
}

Money TdtmVenda::SumCartDiscounts(const QString& terminal, const QString& session, const QString& troca)
{
    try {
        return SumCart(terminal, session).of(troca).discounts;
    } catch (const db::Error&) {
        return Money();
    }
}

Money TdtmVenda::SumCartSurcharges(const QString& terminal, const QString& session, const QString& troca)
{
    try {
        const CartSums sums = SumCart(terminal, session).of(troca);
        return m_nucleo.parametro().GetCalcularAcrescimoAutomatico() ? sums.rateSurcharges : sums.surcharges;
    } catch (const db::Error&) {
        return Money();
    }
}

QString TdtmVenda::CartHighestItemSql(const db::Dialect& d)
{
    if (!d.isPostgres())
        return QStringLiteral("(SELECT COALESCE(MAX(o.item), 0) FROM Orc2 o WHERE o.terminal = ? AND o.sessao = ?)");
    // PostgreSQL sums up MAX over every line of the session, each read from
    // the table as well while its page is not all visible (a cart's lines
    // are new): the highest by the index of the session's items is one entry
    return QStringLiteral("COALESCE((SELECT o.item FROM Orc2 o WHERE o.terminal = ? AND o.sessao = ? AND o.item IS NOT NULL "
                          "ORDER BY o.item DESC LIMIT 1), 0)");
}

int TdtmVenda::GetLastCartItem(const QString& terminal, const QString& session)
{
    try {
        return db::scalar(connection(), QStringLiteral("SELECT ") + CartHighestItemSql(db::Dialect::of(connection())), {terminal, session})
            .toInt();
    } catch (const db::Error&) {
        return 0;
    }
}

TdtmVenda::CartLoyalty TdtmVenda::GetCartLoyalty(const QString& terminal, const QString& session)
{
    return CartLoyaltyOf(db::fetchAllKept(connection(),
                                          QStringLiteral("SELECT idRevendedor, troca, deletado, VlrRevenda, VlrBaseFidelidade, "
                                                         "VlrCreditoFidelidade FROM Orc2 WHERE terminal = ? AND sessao = ? ORDER BY item"),
                                          {terminal, session}));
}

TdtmVenda::CartLoyalty TdtmVenda::CartLoyaltyOf(const QList<QSqlRecord>& lines)
{
    CartLoyalty c;
    if (lines.isEmpty())
        return c;
    const QSqlRecord& shape = lines.first();
    const int reseller = shape.indexOf(QStringLiteral("idRevendedor")), kind = shape.indexOf(QStringLiteral("troca")),
              deleted = shape.indexOf(QStringLiteral("deletado")), resale = shape.indexOf(QStringLiteral("VlrRevenda")),
              base = shape.indexOf(QStringLiteral("VlrBaseFidelidade")), credit = shape.indexOf(QStringLiteral("VlrCreditoFidelidade"));
    c.reseller = shape.value(reseller).toString();
    for (const QSqlRecord& r : lines) {
        // a line without the mark is live
        if (r.value(deleted).toInt() != 0)
            continue;
        const QString k = r.value(kind).toString();
        const int sign = k == u"S" ? 1 : k == u"E" ? -1 : 0;
        c.resale += Money::fromDb(r.value(resale)) * sign;
        c.base += Money::fromDb(r.value(base)) * sign;
        c.credit += Money::fromDb(r.value(credit)) * sign;
    }
    return c;
}

QString TdtmVenda::GetCartReseller(const QString& terminal, const QString& session) { return GetCartLoyalty(terminal, session).reseller; }

Money TdtmVenda::GetCartNetResellerValue(const QString& terminal, const QString& session) { return GetCartLoyalty(terminal, session).resale; }

Money TdtmVenda::GetCartNetLoyaltyBase(const QString& terminal, const QString& session) { return GetCartLoyalty(terminal, session).base; }

Money TdtmVenda::GetCartNetLoyaltyCredit(const QString& terminal, const QString& session) { return GetCartLoyalty(terminal, session).credit; }

void TdtmVenda::CreditCartResellerLoyalty(const QString& company, const QString& terminal, const QString& session,
                                          const QString& document, const QString& customer, const QDateTime& date,
                                          const QString& user, const QString& system)
{
    const CartLoyalty loyalty = GetCartLoyalty(terminal, session);
    PostLoyaltyEntry(company, loyalty.reseller, document, QStringLiteral("Crédito de Revenda ao cliente: ") + customer, date,
                     loyalty.credit, Money(), user, system);
}

bool TdtmVenda::IsTerminalFinalising(const QString& terminal)
{
    try {
        QSqlDatabase d = connection();
        // a session whose program is gone finalises nothing: its lines wait
        // for the next program on the terminal to take them over
        for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT DISTINCT sessao FROM Orc2 WHERE terminal = ? AND Finalizando = 1"),
                                                {terminal}))
            if (worksessions::IsRunning(d, r.value(0).toString()))
                return true;
        return false;
    } catch (const db::Error&) {
        return false;
    }
}

void TdtmVenda::SetCartFinalising(const QString& terminal, const QString& session, bool finalising)
{
    db::exec(connection(), QStringLiteral("UPDATE Orc2 SET Finalizando = ? WHERE terminal = ? AND sessao = ?"),
             {finalising, terminal, session});
}

bool TdtmVenda::ClaimTerminalFinalising(const QString& terminal, const QString& session, const QDateTime& now,
                                        const QDateTime& staleBefore)
{
    QSqlDatabase d = connection();
    db::exec(d, QStringLiteral("INSERT INTO tbFinalizacaoTerminal (Terminal) VALUES (?) ON CONFLICT (Terminal) DO NOTHING"), {terminal});
    // the test and the claim are one statement: of two sessions asking at
    // once, the second finds the row taken
    return db::execAffected(d,
                            QStringLiteral("UPDATE tbFinalizacaoTerminal SET Sessao = ?, Inicio = ? WHERE Terminal = ? AND "
                                           "(Sessao IS NULL OR Sessao = ? OR Inicio IS NULL OR Inicio < ?)"),
                            {session, now, terminal, session, staleBefore})
        == 1;
}

void TdtmVenda::ReleaseTerminalFinalising(const QString& terminal, const QString& session)
{
    db::exec(connection(),
             QStringLiteral("UPDATE tbFinalizacaoTerminal SET Sessao = NULL, Inicio = NULL WHERE Terminal = ? AND Sessao = ?"),
             {terminal, session});
}

void TdtmVenda::StoreFiscalCouponNumber(const QString& number, const QDate& date, const QString& store, int status,
                                        const QString& couponNumber)
{
    const QString coupon = couponNumber.trimmed();
    if (coupon.isEmpty())
        return;
    bool numeric = false;
    const qlonglong value = coupon.toLongLong(&numeric);
    if (!numeric || value < 0 || coupon.contains(QLatin1Char('+')) || coupon.contains(QLatin1Char('-'))) {
        prompts::error(QStringLiteral("NÚEMRO DE CUPOM FISCAL INVÁLIDO (COO: ") + coupon + QStringLiteral(")"));
        return;
    }
    // the printer's counter of six digits, as the coupon shows it
    const QString six = QString::number(value).rightJustified(6, QLatin1Char('0'));
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    db::exec(d, QStringLiteral("UPDATE ContaNotas SET CodECF = ?"), {six});
    db::exec(d, QStringLiteral("UPDATE Notven SET NumeroNF = ? WHERE ") + headerKey(),
             QVariantList{six} + keyParams(number, store, status, date));
    tx.commit();
}
