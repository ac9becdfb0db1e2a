/*
 * Writes sales campaigns with their items and stores to the database, and reads them back as row
 * sets for the screens and the seller rankings. Apart from UpdateCampaignItem, which is a single
 * statement, a write opens a transaction, changes its rows, adds the audit text on the same
 * connection and then commits. The find, list, search and ranking methods replace a RowSet member,
 * which stays readable through the qry accessors until the next call of the same method. Products
 * reach a campaign through productSelect and insertItems, with filterWhere shared by the search
 * and the bulk insert so that both choose by the same conditions. Both rankings build on
 * rankingWhere.
 */
#include "backoffice/reports/campaigns/TdtmCampanhas.h"

#include "backoffice/stock/StockTools.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

#include <QSqlField>

using namespace Qt::StringLiterals;

namespace campaigns {

namespace {

QString money2(const Money& m)
{
    return m.format(u"###,###,##0.00");
}

// Takes the record by value, so the caller's row stays as fetched and the copy carries the extra
// column.
QSqlRecord withField(QSqlRecord r, const QString& name, const QVariant& v)
{
    setRecordValue(r, name, v);
    return r;
}

} // namespace

// The nucleus is kept by reference, so it must outlive this object.
TdtmCampanhas::TdtmCampanhas(TNucleo& nucleo, const QString& system) : m_nucleo(nucleo), m_system(system) {}

QSqlDatabase TdtmCampanhas::connection() const
{
    return m_nucleo.conexao().GetAdoConnection();
}

// The time comes from the database, not from the workstation, so stamps and the in-force tests
// agree between machines. Each call is a query, which is why the methods that loop over rows read
// it once beforehand.
QDateTime TdtmCampanhas::now() const
{
    QSqlDatabase c = connection();
    return db::toDateTime(db::scalar(c, u"SELECT "_s + db::Dialect::of(c).currentDateTime()));
}

QString TdtmCampanhas::user() const
{
    return m_nucleo.GetUserName();
}

// Takes the caller's connection, so the log row belongs to the transaction the caller has open;
// call it before the commit.
void TdtmCampanhas::audit(QSqlDatabase c, const QString& text)
{
    TdtmSistema(m_nucleo).WriteSystemLog(c, m_system, user(), text);
}

// "12" becomes "00000012". Eight is a minimum width, so a longer number is not cut, and text that
// is no whole number comes back only trimmed. The queries here compare IdCampanha as text, so an
// unpadded id would not find its campaign.
QString TdtmCampanhas::FormatId(const QString& id)
{
    bool ok = false;
    const qlonglong n = id.trimmed().toLongLong(&ok);
    return ok ? u"%1"_s.arg(n, 8, 10, QLatin1Char('0')) : id.trimmed();
}

// "0012" gives "%0012", which finds 00000012 and would also find 00010012. The typed key goes
// through likeLiteral, while the leading "%" is added outside it so that it stays a wildcard.
QString TdtmCampanhas::KeyPattern(const QString& key)
{
    return key == u"0000"_s ? u"%"_s : u"%"_s + db::likeLiteral(key);
}

// The value is returned as typed: "10%" gives 10 with percent set, not 0.10. The caller divides by
// 100 before SetDiscountByPercent, which expects a fraction.
std::optional<TdtmCampanhas::Typed> TdtmCampanhas::ParseTyped(const QString& text)
{
    QString t = text.trimmed();
    Typed out;
    if (t.contains(u'%')) {
        out.percent = true;
        // Everything from the first "%" on is dropped, so only the number before it is parsed.
        t = t.left(t.indexOf(u'%')).trimmed();
    }
    // the user's number format, up to four decimal places
    const auto parsed = Money::parse(t);
    if (!parsed)
        return std::nullopt;
    out.value = *parsed;
    return out;
}

QString TdtmCampanhas::NextCampaignId()
{
    return NextCampaignId(connection());
}

QString TdtmCampanhas::NextCampaignId(QSqlDatabase c)
{
    const db::Dialect d = db::Dialect::of(c);
    // the number is reserved on the counter "tbCampanha" when the screen
    // opens, before its header is written: a second workstation opening one
    // meanwhile gets the next. A number already held by items or stores of
    // a campaign whose header is missing is never offered again either.
    const qint64 next = counters::reserveNext(c, u"tbCampanha"_s, [&] {
        // The highest number in use across the three tables: with 12 in the headers and 15 among
        // the items the result is 15. An empty table yields a null MAX, which reads as 0. The ids
        // are text, hence the conversion to integer inside MAX.
        qlonglong top = 0;
        for (const char* t : {"tbCampanha", "tbCampanhaItens", "tbCampanhaFiliais"})
            top = std::max(top, db::scalar(c, u"SELECT MAX("_s + d.digitsAsInteger(u"IdCampanha"_s) + u") FROM "_s +
                                                  QString::fromLatin1(t))
                                    .toLongLong());
        return top;
    });
    // Padded to the same eight digits as FormatId, so that the text order of the ids is also their
    // numeric order.
    return u"%1"_s.arg(next, 8, 10, QLatin1Char('0'));
}

void TdtmCampanhas::CreateCampaign(const QString& id, const QString& description, const QDateTime& start,
                                   const QDateTime& end, bool byPeriod, bool byQuantity)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    db::exec(c,
             u"INSERT INTO tbCampanha (IdCampanha, Descricao, dtInicial, dtFinal, PorPeriodo, PorQtdItem, ResponsavelCriacao, "
             "dtCriacao) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {id, description, start, end, byPeriod ? 1 : 0, byQuantity ? 1 : 0, user(), now()});
    audit(c, u"Criada Campanha de Vendas: "_s + id);
    tx.commit();
}

// Touches the header only. Items and stores keep their own rows, and the creation columns stay as
// CreateCampaign wrote them.
void TdtmCampanhas::UpdateCampaign(const QString& id, const QString& description, const QDateTime& start,
                                   const QDateTime& end, bool byPeriod, bool byQuantity)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    db::exec(c,
             u"UPDATE tbCampanha SET Descricao = ?, dtInicial = ?, dtFinal = ?, PorPeriodo = ?, PorQtdItem = ?, "
             "ResponsavelModificacao = ?, dtModificacao = ? WHERE IdCampanha = ?"_s,
             {description, start, end, byPeriod ? 1 : 0, byQuantity ? 1 : 0, user(), now(), id});
    audit(c, u"Editada Campanha de Vendas: "_s + id);
    tx.commit();
}

// Returns the number of rows found, 0 when no header has this id. The previous result is dropped
// first, so a failed search leaves no old campaign behind.
int TdtmCampanhas::FindCampaign(const QString& id)
{
    m_campaign = RowSet();
    m_campaign.rows = db::fetchAll(connection(), u"SELECT * FROM tbCampanha WHERE IdCampanha = ?"_s, {id});
    m_campaign.first();
    return m_campaign.count();
}

// Reloads the whole list and puts the current row back on the given id. If the id is no longer
// listed, the current row stays where first() left it.
void TdtmCampanhas::RefreshCampaignList(const QString& id)
{
    QSqlDatabase c = connection();
    const QDateTime at = now();
    m_list = RowSet();
    const auto rows = db::fetchAll(
        c,
        u"SELECT c.IdCampanha AS idCampanha, c.CancelamentoCampanha, c.dtFinal, c.Descricao, c.dtInicial, "
        "(SELECT COUNT(*) FROM tbCampanhaItens i WHERE i.IdCampanha = c.IdCampanha) AS QtdProdutos, c.dtCriacao, "
        "c.ResponsavelCriacao, c.dtCancelamento, c.ResponsavelCancelamento FROM tbCampanha c ORDER BY c.IdCampanha"_s);
    for (const QSqlRecord& r : rows) {
        // The status is worked out on each refresh and not stored: 0 when the campaign is
        // cancelled or its end lies before the database time, else 1. The start date plays no
        // part, so a campaign that has yet to begin shows 1.
        const bool over = r.value(u"CancelamentoCampanha"_s).toInt() == 1 || db::toDateTime(r.value(u"dtFinal"_s)) < at;
        m_list.rows << withField(r, u"StatusCampanha"_s, over ? 0 : 1);
    }
    m_list.first();
    for (int i = 0; i < m_list.count(); ++i)
        if (m_list.rows[i].value(u"idCampanha"_s).toString() == id)
            m_list.current = i;
}

void TdtmCampanhas::CancelCampaign(const QString& id)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    // one time and one responsible on the header, its items and its stores
    const QDateTime at = now();
    const QString who = user();
    // Rows that already have a cancellation date are left alone, so an item or store cancelled
    // earlier keeps its own date and responsible.
    for (const char* t : {"tbCampanha", "tbCampanhaItens", "tbCampanhaFiliais"})
        db::exec(c,
                 u"UPDATE "_s + QString::fromLatin1(t) +
                     u" SET CancelamentoCampanha = 1, dtCancelamento = ?, ResponsavelCancelamento = ? "
                     "WHERE IdCampanha = ? AND dtCancelamento IS NULL"_s,
                 {at, who, id});
    audit(c, u"Cancelada Campanha de Vendas: "_s + id);
    tx.commit();
}

void TdtmCampanhas::DeleteCampaign(const QString& id)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    // Items and stores go before the header they refer to, so at no step does a row point to a
    // header already deleted.
    for (const char* t : {"tbCampanhaItens", "tbCampanhaFiliais", "tbCampanha"})
        db::exec(c, u"DELETE FROM "_s + QString::fromLatin1(t) + u" WHERE IdCampanha = ?"_s, {id});
    audit(c, u"Excluida Campanha de Vendas: "_s + id);
    tx.commit();
}

// Fills the item grid and adds two computed columns, the cancellation text and the discount
// percentage. The reference comes from a MAX subquery and not a join, so an item whose code is not
// in Prodto still appears, and several matches cannot repeat it.
int TdtmCampanhas::OpenCampaignItems(const QString& id)
{
    const QList<QSqlRecord> rows = db::fetchAll(
        connection(),
        u"SELECT i.*, c.dtInicial, c.dtFinal, (SELECT MAX(p.Reffab) FROM Prodto p WHERE p.Codprd = i.CodigoBarra) AS reffab "
        "FROM tbCampanhaItens i JOIN tbCampanha c ON c.IdCampanha = i.IdCampanha WHERE i.IdCampanha = ? "
        "ORDER BY i.IdSequenciaProduto"_s,
        {id});
    // a number whose header is not saved yet shows its items too
    const QList<QSqlRecord> loose =
        rows.isEmpty() ? db::fetchAll(connection(),
                                      u"SELECT i.*, NULL AS dtInicial, NULL AS dtFinal, (SELECT MAX(p.Reffab) FROM Prodto p "
                                      "WHERE p.Codprd = i.CodigoBarra) AS reffab FROM tbCampanhaItens i WHERE i.IdCampanha = ? "
                                      "ORDER BY i.IdSequenciaProduto"_s,
                                      {id})
                       : rows;
    m_items = RowSet();
    for (QSqlRecord r : loose) {
        // The discount is (1 - campaign / sale) * 100: a sale price of 200 and a campaign price of
        // 150 give 25, while 100 and 120 give -20. A sale price that is not above zero skips the
        // division.
        const Money sale = Money::fromDb(r.value(u"PrecoVenda"_s)), campaign = Money::fromDb(r.value(u"PrecoCampanha"_s));
        Money perc;
        if (sale.isPositive())
            perc = (Money::fromUnits(1) - Money::fromRatio(campaign.raw(), sale.raw())).mul(Money::fromUnits(100));
        setRecordValue(r, u"TextoCancelamentoItem"_s, r.value(u"CancelamentoItem"_s).toInt() == 1 ? u"Sim"_s : QString());
        setRecordValue(r, u"DescontoPerc"_s, perc.toDb());
        m_items.rows << r;
    }
    m_items.first();
    return m_items.count();
}

// The row stays in the campaign, marked as cancelled, whereas DeleteCampaignItem removes it. Both
// find the item by IdProduto, the product's cod_produto; the joins to products and sales use
// CodigoBarra instead, so the two codes must not be swapped.
void TdtmCampanhas::CancelCampaignItem(const QString& id, const QString& product)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    db::exec(c,
             u"UPDATE tbCampanhaItens SET CancelamentoItem = 1, dtCancelamento = ?, ResponsavelCancelamento = ? "
             "WHERE IdCampanha = ? AND IdProduto = ?"_s,
             {now(), user(), id, product});
    audit(c, u"Cancelado Item: "_s + product + u" da Campanha de Vendas: "_s + id);
    tx.commit();
}

void TdtmCampanhas::DeleteCampaignItem(const QString& id, const QString& product)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    db::exec(c, u"DELETE FROM tbCampanhaItens WHERE IdCampanha = ? AND IdProduto = ?"_s, {id, product});
    audit(c, u"Excluido Item: "_s + product + u" da Campanha de Vendas: "_s + id);
    tx.commit();
}

QStringList TdtmCampanhas::ListCompanies()
{
    QStringList out;
    for (const QSqlRecord& r : db::fetchAll(connection(), u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        out << r.value(0).toString() + u" - "_s + r.value(1).toString();
    return out;
}

// A store already in the campaign is left as it is and nothing is audited. This includes a
// cancelled store: adding it again does not make it active, since its row still exists.
void TdtmCampanhas::AddCampaignStore(const QString& id, const QString& company)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    if (!db::fetchOne(c, u"SELECT 1 FROM tbCampanhaFiliais WHERE IdCampanha = ? AND CodLoja = ?"_s, {id, company})) {
        db::exec(c, u"INSERT INTO tbCampanhaFiliais (IdCampanha, CodLoja, ResponsavelCriacao, dtCriacao) VALUES (?, ?, ?, ?)"_s,
                 {id, company, user(), now()});
        audit(c, u"Inserida Filial: "_s + company + u" para Campanha de Vendas: "_s + id);
    }
    tx.commit();
}

void TdtmCampanhas::RemoveCampaignStore(const QString& id, const QString& company)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    db::exec(c, u"DELETE FROM tbCampanhaFiliais WHERE IdCampanha = ? AND CodLoja = ?"_s, {id, company});
    audit(c, u"Excluida Filial: "_s + company + u" para Campanha de Vendas: "_s + id);
    tx.commit();
}

// Only a store not yet cancelled is changed, and the audit text is written only when a row was
// affected. A second call therefore keeps the first date and responsible and logs nothing.
void TdtmCampanhas::CancelCampaignStore(const QString& id, const QString& company)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    if (db::execAffected(c,
                         u"UPDATE tbCampanhaFiliais SET CancelamentoCampanha = 1, ResponsavelCancelamento = ?, dtCancelamento = ? "
                         "WHERE IdCampanha = ? AND CodLoja = ? AND CancelamentoCampanha IS NULL"_s,
                         {user(), now(), id, company})
        > 0)
        audit(c, u"Cancelada Filial: "_s + company + u" para Campanha de Vendas: "_s + id);
    tx.commit();
}

// Looks at the store's own row only, not at the campaign's dates. False both for a store that is
// not in the campaign and for one that is cancelled.
bool TdtmCampanhas::IsCampaignStoreActive(const QString& id, const QString& company)
{
    return db::fetchOne(connection(),
                        u"SELECT 1 FROM tbCampanhaFiliais WHERE IdCampanha = ? AND CodLoja = ? AND CancelamentoCampanha IS NULL"_s,
                        {id, company})
        .has_value();
}

// One price fits all items, so a single UPDATE does it, cancelled items included. The loop
// beforehand exists to name the first item by sequence when the price is refused.
void TdtmCampanhas::SetSinglePrice(const QString& id, const Money& price)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT IdProduto FROM tbCampanhaItens WHERE IdCampanha = ? ORDER BY IdSequenciaProduto"_s, {id}))
        RefuseNewPriceBelowZero(r.value(0).toString(), price);
    db::exec(c,
             u"UPDATE tbCampanhaItens SET PrecoCampanha = ?, ResponsavelModificacao = ?, dtModificacao = ? WHERE IdCampanha = ?"_s,
             {price.toDb(), user(), now(), id});
    audit(c, u"Definido Preço único: "_s + money2(price) + u" para Campanha de Vendas: "_s + id);
    tx.commit();
}

// The new price starts from PrecoVenda and not from the current campaign price, so discounts
// replace each other and do not add up: 10 off a sale price of 50 gives 40, however often it is
// applied.
void TdtmCampanhas::SetDiscountByValue(const QString& id, const Money& value)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    const QDateTime at = now();
    // per row in fixed point, so every engine keeps the same cents; a price
    // it would take below zero refuses the whole discount
    const QList<QSqlRecord> items = db::fetchAll(c, u"SELECT IdProduto, PrecoVenda FROM tbCampanhaItens WHERE IdCampanha = ? ORDER BY IdSequenciaProduto"_s, {id});
    // All items are checked before the first one is written. With sale prices 50 and 8 and a
    // discount of 10, the second would fall to -2, so the first is not written either.
    for (const QSqlRecord& r : items)
        RefuseNewPriceBelowZero(r.value(0).toString(), Money::fromDb(r.value(1)) - value);
    for (const QSqlRecord& r : items)
        db::exec(c,
                 u"UPDATE tbCampanhaItens SET PrecoCampanha = ?, ResponsavelModificacao = ?, dtModificacao = ? "
                 "WHERE IdCampanha = ? AND IdProduto = ?"_s,
                 {(Money::fromDb(r.value(1)) - value).toDb(), user(), at, id, r.value(0)});
    audit(c, u"Definido Desconto Geral por Valor: "_s + money2(value) + u" para Campanha de Vendas: "_s + id);
    tx.commit();
}

void TdtmCampanhas::SetDiscountByPercent(const QString& id, const Money& fraction)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    const QDateTime at = now();
    const QList<QSqlRecord> items = db::fetchAll(c, u"SELECT IdProduto, PrecoVenda FROM tbCampanhaItens WHERE IdCampanha = ? ORDER BY IdSequenciaProduto"_s, {id});
    // The check uses the same expression as the write below, so the value tested is the value
    // stored. Change both together.
    for (const QSqlRecord& r : items) {
        const Money sale = Money::fromDb(r.value(1));
        RefuseNewPriceBelowZero(r.value(0).toString(), sale - sale.mul(fraction));
    }
    for (const QSqlRecord& r : items) {
        const Money sale = Money::fromDb(r.value(1));
        db::exec(c,
                 u"UPDATE tbCampanhaItens SET PrecoCampanha = ?, ResponsavelModificacao = ?, dtModificacao = ? "
                 "WHERE IdCampanha = ? AND IdProduto = ?"_s,
                 {(sale - sale.mul(fraction)).toDb(), user(), at, id, r.value(0)});
    }
    // Multiplied by 100 again for the log: a fraction of 0.10 is written as 10 percent.
    audit(c, u"Definido Desconto Geral percentual: "_s + fraction.mul(Money::fromUnits(100)).format(u"###,###,##0.00") + u"%"_s +
                 u" para Campanha de Vendas: "_s + id);
    tx.commit();
}

// The price is checked first, so a refusal leaves the quantities unchanged too. QtdAtual and
// QtdVendida are not touched here, even when the initial quantity changes.
void TdtmCampanhas::UpdateCampaignItem(const QString& id, const QString& product, const Money& price, qint64 initial,
                                       qint64 promotional)
{
    RefuseNewPriceBelowZero(product, price);
    QSqlDatabase c = connection();
    db::exec(c,
             u"UPDATE tbCampanhaItens SET PrecoCampanha = ?, QtdInicial = ?, QtdPromocao = ?, ResponsavelModificacao = ?, "
             "dtModificacao = ? WHERE IdCampanha = ? AND IdProduto = ?"_s,
             {price.toDb(), initial, promotional, user(), now(), id, product});
}

// Gives the number after the highest one, 1 for a campaign without items. The transaction is there
// for the counter lock taken in lastItemSequence. insertItems does not use this number; it reads
// the sequence again under its own lock.
int TdtmCampanhas::NextItemSequence(const QString& id)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    const int next = lastItemSequence(c, id) + 1;
    tx.commit();
    return next;
}

// Needs an open transaction on the connection, which both callers start beforehand. The lock comes
// before the MAX, otherwise two writers could read the same last number.
int TdtmCampanhas::lastItemSequence(QSqlDatabase c, const QString& id)
{
    // under the lock of the counter ("tbCampanhaItens", campaign), which every
    // writer of the campaign's items takes first
    counters::lock(c, u"tbCampanhaItens"_s, id);
    // MAX over no rows is null and reads as 0, so the first item gets sequence 1.
    return db::scalar(c, u"SELECT MAX(IdSequenciaProduto) FROM tbCampanhaItens WHERE IdCampanha = ?"_s, {id}).toInt();
}

// True only for a product whose line, reference and size do not begin with "*". The COALESCE
// matters: in SQL a null NOT LIKE anything is not true, so a product without a size would
// otherwise be taken as missing.
bool TdtmCampanhas::ProductExists(const QString& code)
{
    return db::fetchOne(connection(),
                        u"SELECT 1 FROM Prodto p JOIN Linhas l ON l.Codlin = p.Codlin LEFT JOIN Modelo m ON m.Codmod = p.Codmod "
                        "WHERE p.Codprd = ? AND COALESCE(l.Nomlin, '') NOT LIKE '*%' AND COALESCE(m.Reffab, '') NOT LIKE '*%' "
                        "AND COALESCE(p.Codtam, '') NOT LIKE '*%'"_s,
                        {code})
        .has_value();
}

// The select list reads stock and prices from the alias e, which is not joined here: the text
// passed in must begin with the join of Estoq as e and then give the WHERE. insertItems and
// describe read the rows by these column aliases, so a rename must reach them as well.
QString TdtmCampanhas::productSelect(const QString& where) const
{
    return u"SELECT p.Codprd AS codprd, p.Cod_Produto AS cod_produto, p.Codtam AS codtam, l.Codlin AS codlin, l.Nomlin AS nomlin, "
           "l.Und AS und, m.Codmod AS codmod, m.Reffab AS reffab, m.Descor AS descor, e.PrecoCompra AS precocompra, "
           "e.PrecoVenda AS precovenda, e.Atual AS atual, ma.Descri AS marca, e.Codloj AS estoque FROM Prodto p "
           "JOIN Modelo m ON m.Codmod = p.Codmod JOIN Linhas l ON l.Codlin = m.Codlin LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar "
           "LEFT JOIN Segmento s ON s.Codseg = l.Codseg LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp "_s
        + where;
}

namespace {

// Builds one line such as "Camisa REF.: 102 Azul M Sol" from line, reference, colour, size and
// brand. A lineWidth above 0 shortens the line name only; the default keeps it whole. A missing
// part leaves its separating space.
QString describe(const QSqlRecord& r, int lineWidth = -1)
{
    auto t = [&](const char* n) { return r.value(QString::fromLatin1(n)).toString().trimmed(); };
    const QString line = lineWidth > 0 ? t("nomlin").left(lineWidth) : t("nomlin");
    return line + u" REF.: "_s + t("reffab") + u" "_s + t("descor") + u" "_s + t("codtam") + u" "_s + t("marca");
}

// The filter's conditions ("contains" each typed text; lines, references
// and sizes beginning with "*" are out).
QString filterWhere(const db::Dialect& d, const ProductFilter& f, QVariantList& params)
{
    QString w;
    // Appends a condition and its parameter together, so the placeholders and the values keep the
    // same order. COALESCE keeps products without a brand, department or sector in the comparison,
    // since those tables are left joined and would give null.
    auto add = [&](const QString& expr, const QString& text) {
        w += u" AND "_s + d.ciLike(u"COALESCE("_s + expr + u", '')"_s, u"?"_s);
        params << db::likeContains(text);
    };
    add(u"l.Nomlin"_s, f.line);
    add(u"m.Reffab"_s, f.reference);
    add(u"ma.Descri"_s, f.brand);
    add(u"s.Nomseg"_s, f.department);
    add(u"g.Desgrp"_s, f.sector);
    add(u"p.Codtam"_s, f.size);
    add(u"m.Descor"_s, f.colour);
    return w + u" AND COALESCE(l.Nomlin, '') NOT LIKE '*%' AND COALESCE(m.Reffab, '') NOT LIKE '*%' "
               "AND COALESCE(p.Codtam, '') NOT LIKE '*%'"_s;
}

// Besides sorting the search, this order sets the sequence numbers the products receive in
// InsertFilteredItems.
QString productOrder(const db::Dialect& d)
{
    return u" ORDER BY "_s + d.ciOrder(u"l.Nomlin"_s) + u", "_s + d.ciOrder(u"m.Reffab"_s) + u", "_s + d.ciOrder(u"m.Descor"_s) +
           u", "_s + d.ciOrder(u"p.Codtam"_s) + u", "_s + d.ciOrder(u"ma.Descri"_s);
}

} // namespace

// Adds the products not yet in the campaign and skips the others, whose campaign price and
// sequence stay as they are. Must run inside the caller's transaction, which holds the sequence
// lock until all rows are in.
void TdtmCampanhas::insertItems(QSqlDatabase c, const QString& id, const QList<QSqlRecord>& rows)
{
    int seq = lastItemSequence(c, id);
    const QDateTime at = now();
    for (const QSqlRecord& r : rows) {
        const QString product = r.value(u"cod_produto"_s).toString();
        // Asked again for each row, so a product that comes twice in the same list is inserted
        // once. The sequence is raised only on an insert, so skipped products leave no gap.
        if (db::fetchOne(c, u"SELECT 1 FROM tbCampanhaItens WHERE IdCampanha = ? AND IdProduto = ?"_s, {id, product}))
            continue;
        const Money sale = Money::fromDb(r.value(u"precovenda"_s));
        // Stock may have decimals but the quantities are whole: 2.5 is stored as 3. The result
        // serves as both the initial and the current quantity.
        const qint64 stock = Money::fromDb(r.value(u"atual"_s)).rounded(0, Money::Rounding::HalfAwayFromZero).units();
        // The campaign price starts equal to the sale price, so a new item has no discount until
        // one of the price operations sets it.
        db::exec(c,
                 u"INSERT INTO tbCampanhaItens (IdCampanha, IdSequenciaProduto, IdProduto, CodigoBarra, DescricaoProduto, PrecoCusto, "
                 "PrecoVenda, PrecoCampanha, QtdInicial, QtdAtual, QtdVendida, QtdPromocao, ResponsavelCriacao, dtCriacao) "
                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?)"_s,
                 {id, ++seq, product, r.value(u"codprd"_s), describe(r), Money::fromDb(r.value(u"precocompra"_s)).toDb(),
                  sale.toDb(), sale.toDb(), stock, stock, user(), at});
    }
}

// The join with Estoq is an inner one: a product without a stock row at this store yields no row,
// and so no item.
void TdtmCampanhas::InsertCampaignItem(const QString& store, const QString& id, const QString& code)
{
    QSqlDatabase c = connection();
    db::Transaction tx(c);
    const auto rows =
        db::fetchAll(c, productSelect(u"JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? WHERE p.Codprd = ?"_s), {store, code});
    insertItems(c, id, rows);
    audit(c, u"inserido item: "_s + code + u" na Campanha de Vendas: "_s + id);
    tx.commit();
}

int TdtmCampanhas::SearchProducts(const QString& store, const ProductFilter& f)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // The store comes first because its placeholder stands in the join, ahead of those added by
    // filterWhere.
    QVariantList params{store};
    // A left join, so products without a stock row at the store are listed too, with null prices
    // and stock.
    const QString where = u"LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? WHERE 1 = 1"_s + filterWhere(d, f, params);
    m_products = RowSet();
    for (QSqlRecord r : db::fetchAll(c, productSelect(where) + productOrder(d), params)) {
        // The line name is cut to 40 characters for the list only; insertItems stores the full
        // description.
        setRecordValue(r, u"Produto"_s, describe(r, 40));
        m_products.rows << r;
    }
    m_products.first();
    return m_products.count();
}

void TdtmCampanhas::InsertFilteredItems(const QString& store, const QString& id, const ProductFilter& f)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction tx(c);
    QVariantList params{store};
    // Unlike the search, only products with a stock row at the store are taken, because their
    // prices and quantities are copied into the item. Fewer items may therefore be inserted than
    // the search listed.
    const QString where = u"JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? WHERE 1 = 1"_s + filterWhere(d, f, params);
    insertItems(c, id, db::fetchAll(c, productSelect(where) + productOrder(d), params));
    audit(c, u"Inserirdo vários itens para Campanha de Vendas: "_s + id);
    tx.commit();
}

// ---------------------------------------------------------------- rankings

QStringList TdtmCampanhas::CampaignChoices(bool inactiveToo)
{
    // The first four characters of this entry are the key that KeyPattern turns into "%", matching
    // every campaign.
    QStringList out{u"0000 - Todas as Campanhas"_s};
    QString sql = u"SELECT IdCampanha, Descricao FROM tbCampanha"_s;
    QVariantList params;
    if (!inactiveToo) {
        // In force means not cancelled and not yet ended, the same test as in rankingWhere; a
        // campaign still to begin is offered too.
        sql += u" WHERE dtCancelamento IS NULL AND dtFinal >= ?"_s;
        params << now();
    }
    // Characters 5 to 8 of the id make the key, so 00000012 is shown as "0012", which KeyPattern
    // matches against the end of the id.
    for (const QSqlRecord& r : db::fetchAll(connection(), sql + u" ORDER BY IdCampanha"_s, params))
        out << r.value(0).toString().mid(4, 4) + u" - "_s + r.value(1).toString();
    return out;
}

// Returns the FROM and WHERE shared by both rankings and appends the values to params in the order
// of their placeholders; a new condition must add its text and its value at the same point. The
// callers' select lists depend on the aliases i, n, ci, c and f set here. Sellers are left joined,
// so a sale whose seller is not registered is kept.
QString TdtmCampanhas::rankingWhere(const RankingFilter& f, QVariantList& params, bool withStore) const
{
    const db::Dialect d = db::Dialect::of(connection());
    // the sales that count: campaign sale lines of documents that are not
    // exchanges, whose product is an item of the campaign
    QString w = u" FROM Iteven i JOIN Notven n ON n.Numnfi = i.Numnfi AND n.Dtanfi = i.DTASAI AND n.Status = i.Status "
                "AND n.Codloj = i.Codloj JOIN tbCampanhaItens ci ON ci.CodigoBarra = i.Codprd "
                "JOIN tbCampanha c ON c.IdCampanha = ci.IdCampanha LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven "
                "WHERE i.Status = 1 AND "_s
                + d.ciLike(u"COALESCE(i.TipoVenda, '')"_s, u"'%campan%'"_s)
                + u" AND COALESCE(n.Troca, 0) = 0 AND "_s + d.like(u"ci.IdCampanha"_s, u"?"_s);
    params << KeyPattern(f.key);
    if (withStore) {
        // Compares the end of the store code, so "1" finds "01" and also "11".
        w += u" AND "_s + d.like(u"n.Codloj"_s, u"?"_s);
        params << u"%"_s + db::likeLiteral(f.store.trimmed());
    }
    // A null seller means no condition at all, which is different from an empty text.
    if (!f.seller.isNull()) {
        w += u" AND "_s + d.ciLike(u"COALESCE(f.Nomabv, '')"_s, u"?"_s);
        params << db::likeContains(f.seller);
    }
    if (f.byPeriod) {
        // the whole end day
        w += u" AND i.DTASAI >= ? AND i.DTASAI < ?"_s;
        params << f.from.startOfDay() << f.to.addDays(1).startOfDay();
    }
    if (!f.inactiveToo) {
        // Judged by the present time and not by the date of the sale: once a campaign has ended,
        // its past sales leave the ranking unless inactiveToo is set.
        w += u" AND c.dtCancelamento IS NULL AND c.dtFinal >= ?"_s;
        params << now();
    }
    return w;
}

// One row per seller short name, highest amount sold first. ORDER BY 4 refers to TotalPrecoVendido
// by its position, so a column put before it changes the sorting.
int TdtmCampanhas::OpenSellerRanking(const RankingFilter& f)
{
    QVariantList params;
    RankingFilter g = f;
    // This ranking covers all sellers, so a seller text left in the filter is cleared to null,
    // which turns the condition off.
    g.seller = QString();
    const QString where = rankingWhere(g, params, true);
    m_rank = RowSet();
    m_rank.rows = db::fetchAll(connection(),
                               u"SELECT f.Nomabv AS NomeFun, SUM(ci.PrecoVenda) AS TotalPrecoOriginal, SUM(ci.PrecoCampanha) AS "
                               "TotalPrecoCampanha, SUM(ci.PrecoCampanha - COALESCE(i.DescItem, 0)) AS TotalPrecoVendido, "
                               "SUM(i.Quanti) AS QtdVendido"_s
                                   + where + u" GROUP BY f.Nomabv ORDER BY 4 DESC"_s,
                               params);
    m_rank.first();
    return m_rank.count();
}

// One row per seller, product and price pair, so a product sold under two campaign prices appears
// twice. qtd counts sale lines, not pieces. Within a seller the rows go by column 7, TotalVendido,
// and again the position must follow any change to the select list.
int TdtmCampanhas::OpenSellerItemRanking(const RankingFilter& f)
{
    QVariantList params;
    RankingFilter g = f;
    if (g.seller.isNull())
        g.seller = u""_s;
    // With withStore false the filter's store is ignored, and no value is bound for it.
    const QString where = rankingWhere(g, params, false);
    m_rankItems = RowSet();
    m_rankItems.rows = db::fetchAll(connection(),
                                    u"SELECT f.Nomfun AS nomfun, i.Codprd AS codprd, i.desprd AS desprd, ci.PrecoVenda AS PrecoOriginal, "
                                    "ci.PrecoCampanha AS PrecoCampanha, COUNT(*) AS qtd, SUM(ci.PrecoCampanha) AS TotalVendido"_s
                                        + where
                                        + u" GROUP BY f.Nomfun, i.Codprd, i.desprd, ci.PrecoVenda, ci.PrecoCampanha "
                                          "ORDER BY 1, 7 DESC"_s,
                                    params);
    m_rankItems.first();
    return m_rankItems.count();
}

} // namespace campaigns
