/*
 * Carries a stock count from its first line to its confirmation. Products enter tbInventario02 in
 * bulk from the catalogue, one code at a time, or from a collector's file; SaveHeader sums them
 * into a tbInventario01 row, and ConfirmInventory and ReverseInventory post to the stock. kind()
 * decides whether system quantities come from the current stock or from the day's snapshot.
 * SetCurrentInventory must run before a collector file is imported, and OpenInventoryItems before
 * the conference text is printed, as these use what the object holds. Transactions and file
 * renames keep workstations from counting the same thing twice.
 */
#include "backoffice/stock/TdtmInventario.h"
#include "core/SystemTexts.h"

#include "backoffice/stock/CollectorFile.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/ProcedureCall.h"
#include "core/StepTransaction.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/IniFile.h"
#include "core/TWinini.h"
#include "core/TextRoutines.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QTextStream>

#include <algorithm>
#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace inventory {

QString texts::NotInCatalogue(const QString& code)
{
    return u"ATENÇÃO\r\n \r\nCODIGO NÃO CADASTRADO NO SISTEMA.\r\nCODIGO: "_s + code +
           u"\r\n \r\nPOR FAVOR VERIFIQUE O CADASTRO DO MESMO."_s;
}

QString texts::Pending(const QString& number, const QString& company)
{
    return u"O INVENTÁRIO DE NÚMERO: "_s + number + (company.isEmpty() ? QString() : u" DA LOJA:"_s + company) +
           u" AINDA ENCONTRA-SE PENDENTE.\r\n\r\nVOCÊ SOMENTE PODERÁ ABRIR UM NOVO APÓS A CONFIRMAÇÃO DO MESMO"_s;
}

// One object for the whole program, so the list's filters outlive the window that shows them until
// reset is called.
ListState& ListState::instance()
{
    static ListState s;
    return s;
}

// Returns to the current month's pending inventories of the workstation's company. The dates are
// kept as text because OpenInventoryList parses them itself.
void ListState::reset(const QDate& today, const QString& workstationCompany)
{
    from = textroutines::FirstDayOfMonthText(today, false);
    to = textroutines::LastDayOfMonthText(today, false);
    number.clear();
    responsible.clear();
    company = workstationCompany;
    confirmed = false;
    pending = true;
    byCreation = true;
    byConfirmation = false;
    sortColumn = 0;
}

// Tells whether anything narrows the list. The period texts do not count by themselves, as they
// only work through byCreation or byConfirmation.
bool ListState::any() const
{
    return byCreation || byConfirmation || !number.isEmpty() || !company.isEmpty() || !responsible.isEmpty() || confirmed ||
           pending;
}

} // namespace inventory

using namespace inventory;

namespace {

// The two bounds for ">= ? AND < ?": the day's midnight and the next one, so a stored time of day
// does not matter.
QVariantList day(const QDate& d) { return {d.startOfDay(), d.addDays(1).startOfDay()}; }

// Each use binds the company first and the number second; swapping them raises no error and simply
// finds no line.
const QString LineKey = u"CODEMP = ? AND C_INV = ?"_s;

// A conflict with another workstation's writing, told in the suite's words.
class WriteConflict : public db::Error {
public:
    using db::Error::Error;
};

// A key or lock conflict with another workstation's writing (PostgreSQL's
// unique, serialization, deadlock and lock-wait codes; SQLite's busy,
// locked and constraint codes), or one already told in the suite's words.
bool isWriteConflict(const db::Error& e)
{
    // Codes of both database systems in one list; the message texts further down catch a conflict
    // whose code is not among them.
    static const QStringList conflicts{u"23505"_s, u"40001"_s, u"40P01"_s, u"55P03"_s, u"5"_s, u"6"_s, u"19"_s, u"1555"_s, u"2067"_s};
    // The type test recognises a conflict that AddCountedQuantity has already reworded. The import
    // relies on it to put its own text, which names the file, in place of the one naming the
    // product.
    return dynamic_cast<const WriteConflict*>(&e) || conflicts.contains(e.code())
        || e.message().contains(u"UNIQUE constraint"_s, Qt::CaseInsensitive)
        || e.message().contains(u"database is locked"_s, Qt::CaseInsensitive);
}
// The status of the inventory's lines (those of one inventory share it).
const QString LinesStatus = u"SELECT STATUS FROM tbInventario02 WHERE "_s + LineKey + u" LIMIT 1"_s;

// Adds conditions without placeholders, so the callers' parameters stay the same. They are joined
// with AND: divergent together with negatives lists lines that satisfy both.
QString filterWhere(const LineFilter& f)
{
    QString w;
    if (f.negatives)
        w += u" AND qtd_sis < 0"_s;
    if (f.zeros)
        w += u" AND qtd_sis = 0"_s;
    if (f.positives)
        w += u" AND qtd_sis > 0"_s;
    // The difference is counted minus system: 8 counted against 10 is -2 and missing, 12 against
    // 10 is +2 and surplus.
    if (f.exact)
        w += u" AND qtd - qtd_sis = 0"_s;
    if (f.divergent)
        w += u" AND qtd - qtd_sis <> 0"_s;
    if (f.missing)
        w += u" AND qtd - qtd_sis < 0"_s;
    if (f.surplus)
        w += u" AND qtd - qtd_sis > 0"_s;
    return w;
}

} // namespace

TdtmInventario::TdtmInventario(TNucleo& nucleo) : m_nucleo(nucleo), m_produto(std::make_unique<TdtmProduto>(nucleo)) {}
TdtmInventario::~TdtmInventario() = default;

QSqlDatabase TdtmInventario::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

// 1 works with the snapshot in tbInventarioEstoque, 0 with the current quantity in Estoq. A
// parameter with some other value is treated as 0.
int TdtmInventario::kind() { return m_nucleo.parametro().ReadIntParameter(u"WJXInventarioTipo"_s) == 1 ? 1 : 0; }

// Covers the snapshot rows of all stores, as there is no store condition.
void TdtmInventario::ClearOpenInventoryFlags()
{
    db::exec(connection(), u"UPDATE tbInventarioEstoque SET InventarioAberto = 0"_s);
}

// Takes the company's greatest number and adds one. Unless the parameter allows several open
// inventories, only confirmed lines are looked at, so a pending count does not move the number on.
QString TdtmInventario::NextInventoryNumber(const QString& company)
{
    // not a number handed out to one workstation: it names the inventory
    // every workstation of the company counts into until it is confirmed
    // (an open one is found again by FindPendingInventory), so two
    // workstations asking together are meant to get the same one
    const bool any = m_nucleo.parametro().GetWJXInventarioPermiteAbrirQuorvelInventario();
    const QVariant last = db::scalar(connection(),
                                     u"SELECT MAX(C_INV) FROM tbInventario02 WHERE "_s + (any ? QString() : u"STATUS = 1 AND "_s) +
                                         u"CODEMP = ?"_s,
                                     {company});
    // The first inventory of the company.
    if (last.isNull() || last.toString().trimmed().isEmpty())
        return u"00000001"_s;
    // Zero padding to eight digits keeps the text order of MAX equal to the number order:
    // "00000009" gives "00000010", which also sorts after it.
    return QString::number(last.toString().trimmed().toLongLong() + 1).rightJustified(8, u'0');
}

// The lowest pending number, or an empty text when none is open. A NULL status counts as pending.
QString TdtmInventario::FindPendingInventory(const QString& company)
{
    return db::scalar(connection(),
                      u"SELECT MIN(C_INV) FROM tbInventario02 WHERE CODEMP = ? AND COALESCE(STATUS, 0) = 0"_s, {company})
        .toString();
}

// One line is enough to know, since the lines of an inventory share their status. An inventory
// without lines counts as not confirmed.
bool TdtmInventario::IsInventoryConfirmed(const QString& company, const QString& number)
{
    const auto r = db::fetchOne(connection(), LinesStatus, {company, number});
    return r && r->value(0).toInt() == 1;
}

// Remembers the inventory for ImportCollectorFile, which gets no company or number of its own, and
// the date for the lines LoadCollectorCounts creates.
void TdtmInventario::SetCurrentInventory(const QString& company, const QString& number, const QDate& date)
{
    m_company = company;
    m_number = number;
    m_date = date;
}

// The lines are asked first because the header exists only after SaveHeader. An invalid date means
// that neither has one.
QDate TdtmInventario::InventoryDate(const QString& company, const QString& number)
{
    const QVariant v = db::scalar(connection(), u"SELECT MIN(DTAINV) FROM tbInventario02 WHERE "_s + LineKey, {company, number});
    if (!v.isNull())
        return db::toDate(v);
    const QVariant h = db::scalar(connection(), u"SELECT MIN(DtaInv) FROM tbInventario01 WHERE Codemp = ? AND C_Inv = ?"_s,
                                  {company, number});
    return h.isNull() ? QDate() : db::toDate(h);
}

int TdtmInventario::ListConfirmedInventories(const QString& company)
{
    m_confirmedList = db::fetchAll(connection(),
                                   u"SELECT DISTINCT C_INV, DTAINV FROM tbInventario02 WHERE CODEMP = ? AND STATUS = 1 ORDER BY C_INV"_s,
                                   {company});
    return int(m_confirmedList.size());
}

// Read from the file again on each call. 1 is the mode in which LoadInventoryItems starts the
// counted quantity at the system quantity; anything else gives 0.
int TdtmInventario::QuantityMode()
{
    return IniFile(TWinini::ResolveIniPath(u"Config.ini"_s)).readInt(u"Marlune"_s, u"tpContagemBalanco"_s, 0) == 1 ? 1 : 0;
}

// Builds the FROM and WHERE part that the catalogue search and the bulk load share. Parameters are
// appended in the order their placeholders appear, so a caller adds those of its SELECT list
// before the call and those of later conditions after it.
QString TdtmInventario::catalogueFrom(const QString& company, const CatalogueFilter& f, const QDate& date, QVariantList& params,
                                      const QString& extraJoin, const QVariantList& extraParams)
{
    const db::Dialect d = db::Dialect::of(connection());
    // Characters three and four of the company code: "0103" gives store "03".
    const QString store = company.mid(2, 2);
    // the search lists every catalogue product with the store's quantity;
    // the load of a count takes, against the current stock, the products
    // with a stock row in the store
    const bool search = extraJoin.isEmpty();
    QString from;
    // The store belongs in the join condition here; in the WHERE it would drop the products
    // without a stock row, which the search must list with quantity 0.
    if (kind() == 0 && search) {
        from = u" FROM Prodto p LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ?"_s;
        params << store;
    } else if (kind() == 0) {
        // The store's placeholder comes later, in the WHERE, so nothing is bound yet.
        from = u" FROM Estoq e JOIN Prodto p ON p.Codprd = e.Codprd"_s;
    } else {
        // every catalogue product, at the snapshot of the day (0 without one)
        from = u" FROM Prodto p LEFT JOIN tbInventarioEstoque s ON s.Codprd = p.Codprd AND s.Codloj = ? AND s.Data >= ? AND s.Data < ?"
               " LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ?"_s;
        // The snapshot join takes the store and the day's two bounds, the stock join the store
        // again. Estoq stays joined because its prices stand in when the snapshot has none.
        params << store << date.startOfDay() << date.addDays(1).startOfDay() << store;
    }
    // a product counts with its model, line, brand, department and sector
    from += u" JOIN Modelo m ON m.Codmod = p.CodMod JOIN Linhas l ON l.Codlin = COALESCE(m.Codlin, p.Codlin) "
            "JOIN Marcas mr ON mr.Codmar = l.Codmar JOIN Segmento sg ON sg.Codseg = l.Codseg "
            "JOIN Grupos g ON g.Codgrp = l.Codgrp"_s + extraJoin + u" WHERE "_s;
    // The extra join stands before the WHERE, so its parameters must go in ahead of the store and
    // the filter texts.
    params << extraParams;
    if (kind() == 0 && !search) {
        // The load against current stock starts from Estoq, which holds all stores; without this
        // condition a product would come once for each store.
        from += u"e.Codloj = ? AND "_s;
        params << store;
    }
    const QList<QPair<QString, QString>> texts{{u"l.Nomlin"_s, f.line},      {u"m.Reffab"_s, f.reference}, {u"mr.Descri"_s, f.brand},
                                               {u"m.Descor"_s, f.colour},    {u"p.Codtam"_s, f.size},      {u"sg.Nomseg"_s, f.department},
                                               {u"g.Desgrp"_s, f.sector}};
    QStringList where;
    for (const auto& [column, text] : texts) {
        where << d.ciLike(u"COALESCE("_s + column + u", '')"_s, u"?"_s);
        // An empty filter text becomes "%%" and matches every value. COALESCE turns NULL into an
        // empty text, so a product without a colour or size is not lost when nothing was typed.
        params << u"%"_s + text + u"%"_s;
    }
    // inactive lines, references and sizes ("*" first) stay out, of the
    // load of a count too: the counting screen refuses an inactive bar code
    // read, so the load does not bring it in either
    for (const char* column : {"l.Nomlin", "m.Reffab", "p.Codtam"})
        where << u"COALESCE("_s + QLatin1StringView(column) + u", '') NOT LIKE '*%'"_s;
    // Must be the same quantity that the callers select, or the sign filters would pick rows by
    // another number than the one shown or stored.
    const QString quantity = kind() == 0 ? u"COALESCE(e.Atual, 0)"_s : u"COALESCE(s.qtd, 0)"_s;
    if (f.negatives)
        where << quantity + u" < 0"_s;
    if (f.zeros)
        where << quantity + u" = 0"_s;
    if (f.positives)
        where << quantity + u" > 0"_s;
    return from + where.join(u" AND "_s);
}

// Fills m_catalogue and returns its size. It writes nothing; the chosen products become lines
// through other calls.
int TdtmInventario::SearchCatalogueProducts(const QString& company, const CatalogueFilter& f, const QDate& date)
{
    const db::Dialect d = db::Dialect::of(connection());
    QVariantList params;
    const QString from = catalogueFrom(company, f, date, params);
    // With the snapshot, a price missing there falls back to the store's current price, while a
    // missing quantity counts as 0.
    const bool dated = kind() == 1;
    m_catalogue = db::fetchAll(connection(),
                               u"SELECT p.Codprd AS codprd, p.Cod_Produto AS cod_produto, p.Codtam, l.Codlin AS codlin, "
                               "l.Nomlin AS nomlin, l.Und AS und, p.CodMod AS codmod, m.Reffab AS reffab, m.Descor AS descor, "_s +
                                   (dated ? u"COALESCE(s.PrecoCompra, e.PrecoCompra) AS precocompra, COALESCE(s.PrecoVenda, e.PrecoVenda) "
                                            "AS precovenda, COALESCE(s.qtd, 0) AS Atual, "_s
                                          : u"e.PrecoCompra AS precocompra, e.PrecoVenda AS precovenda, COALESCE(e.Atual, 0) AS Atual, "_s) +
                                   u"mr.Descri AS marca, SUBSTR(COALESCE(l.Nomlin, ''), 1, 40) || ' REF.: ' || COALESCE(m.Reffab, '') || ' ' "
                                   "|| COALESCE(m.Descor, '') || ' ' || COALESCE(p.Codtam, '') || ' ' || COALESCE(mr.Descri, '') AS Produto"_s +
                                   from + u" ORDER BY "_s + d.ciOrder(u"l.Nomlin"_s) + u", "_s + d.ciOrder(u"m.Reffab"_s) + u", "_s +
                                   d.ciOrder(u"m.Descor"_s) + u", "_s + d.ciOrder(u"p.Codtam"_s) + u", "_s + d.ciOrder(u"mr.Descri"_s),
                               params);
    return int(m_catalogue.size());
}

// Brings the filtered products in with a single INSERT from a SELECT and returns how many were
// added. Products already in the inventory are skipped, so several loads with different filters
// can build up one count without touching quantities entered before.
int TdtmInventario::LoadInventoryItems(const QString& company, const QString& number, const QString& baseNumber,
                                       const CatalogueFilter& f, const QDate& date, int quantityMode)
{
    QSqlDatabase c = connection();
    const bool dated = kind() == 1;
    const QString system = dated ? u"COALESCE(s.qtd, 0)"_s : u"COALESCE(e.Atual, 0)"_s;
    // The four values of the SELECT list: number, company, date and base inventory. catalogueFrom
    // then adds the parameters of its joins and filters.
    QVariantList ordered{number, company, date.startOfDay(), baseNumber};
    // the base inventory's line of the product
    const QString from = catalogueFrom(company, f, date, ordered,
                                       u" LEFT JOIN tbInventario02 b ON b.CODEMP = ? AND b.C_INV = ? AND b.Codprd = p.Codprd"_s,
                                       {company, baseNumber});
    // Mode 1 writes the system quantity as counted too, so a line starts without a difference;
    // otherwise the count starts at 0. The earlier difference compares the base count with the
    // present quantity: 12 counted then and 10 in the system now gives 2, and 0 is stored when the
    // base has no line of the product.
    const QString sql =
        u"INSERT INTO tbInventario02 (C_INV, CODEMP, DTAINV, idInvAnterior, CODLIN, CODMOD, CODTAM, Codprd, Cod_Produto, qtd, "
        "qtd_sis, UND, Prccus, Prcven, DESPRD, STATUS, QtdDifAnterior) SELECT ?, ?, ?, ?, l.Codlin, p.CodMod, p.Codtam, p.Codprd, "
        "p.Cod_Produto, "_s +
        (quantityMode == 1 ? system : u"0"_s) + u", "_s + system + u", l.Und, "_s +
        (dated ? u"COALESCE(s.PrecoCompra, e.PrecoCompra), COALESCE(s.PrecoVenda, e.PrecoVenda)"_s
               : u"e.PrecoCompra, e.PrecoVenda"_s) +
        u", SUBSTR(COALESCE(l.Nomlin, '') || ' REF.: ' || COALESCE(m.Reffab, '') || ' ' || COALESCE(m.Descor, '') || ' ' || "
        "COALESCE(p.Codtam, '') || ' ' || COALESCE(mr.Descri, ''), 1, 250), 0, CASE WHEN b.Codprd IS NULL THEN 0 ELSE b.qtd - "_s +
        system + u" END"_s + from +
        u" AND NOT EXISTS (SELECT 1 FROM tbInventario02 x WHERE x.CODEMP = ? AND x.C_INV = ? AND x.Codprd = p.Codprd)"_s;
    // The NOT EXISTS condition ends the statement, so its two values are bound last.
    ordered << company << number;
    db::Transaction t(c);
    const int n = db::execAffected(c, sql, ordered);
    t.commit();
    return n;
}

// Adds one reading to the inventory: an existing line grows, otherwise a line is created with the
// product's data and the system quantity of this moment. Returns false, after a warning, for a
// blank or unknown code; database errors are thrown.
bool TdtmInventario::AddCountedQuantity(const QString& company, const QString& number, const QString& baseNumber,
                                        const QString& code, const QDate& date, Money quantity)
{
    if (code.trimmed().isEmpty()) {
        prompts::warning(texts::InvalidCode);
        return false;
    }
    QSqlDatabase c = connection();
    const QString store = company.mid(2, 2);
    const bool dated = kind() == 1;
    // The left joins let a product without a model, line or brand be counted as well. The column
    // order matters, since the values are picked by position below: 10 is the sale price, 11 the
    // purchase price, 12 the system quantity.
    const auto p = db::fetchOne(
        c,
        u"SELECT p.Codprd, p.Cod_Produto, p.Codtam, l.Codlin, l.Nomlin, l.Und, mo.Reffab, m.Descri, mo.Descor, p.CodMod, "_s +
            (dated ? u"s.PrecoVenda, s.PrecoCompra, COALESCE(s.qtd, 0)"_s : u"e.PrecoVenda, e.PrecoCompra, COALESCE(e.Atual, 0)"_s) +
            u" FROM Prodto p LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod LEFT JOIN Linhas l ON l.Codlin = COALESCE(mo.Codlin, p.Codlin) "
            "LEFT JOIN Marcas m ON m.Codmar = l.Codmar "_s +
            (dated ? u"LEFT JOIN tbInventarioEstoque s ON s.Codprd = p.Codprd AND s.Codloj = ? AND s.Data >= ? AND s.Data < ? "_s
                   : u"LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "_s) +
            u"WHERE p.Codprd = ?"_s,
        dated ? QVariantList{store} + day(date) + QVariantList{code} : QVariantList{store, code});
    // Only a bar code missing from Prodto ends here; a product without a stock or snapshot row is
    // found and starts with system quantity 0.
    if (!p) {
        prompts::warning(texts::NotInCatalogue(code));
        return false;
    }
    db::Transaction t(c);
    try {
        // added to a line as a number of two decimals; a new line keeps the
        // quantity as given
        const int n = db::execAffected(c, u"UPDATE tbInventario02 SET qtd = COALESCE(qtd, 0) + ? WHERE "_s + LineKey + u" AND Codprd = ?"_s,
                                       {quantity.round2().toDb(), company, number, code});
        // No line of the product yet. The difference of the base inventory is fetched once, now,
        // and stored with the new line.
        if (n == 0) {
            const QVariant previous =
                baseNumber.isEmpty()
                    ? QVariant()
                    : db::scalar(c, u"SELECT qtd - qtd_sis FROM tbInventario02 WHERE "_s + LineKey + u" AND Codprd = ?"_s,
                                 {company, baseNumber, code});
            auto text = [&](int i) { return p->value(i).toString(); };
            // Line, reference, colour, size and brand in one text, cut to 250 characters like the
            // description of the bulk load.
            const QString desc = (text(4) + u" Ref.:"_s + text(6) + u" "_s + text(8) + u" "_s + text(2) + u" "_s + text(7)).left(250);
            // the line written, or added to when another workstation wrote it
            // since the update above: one statement, no window between them
            db::exec(c,
                     u"INSERT INTO tbInventario02 (CODEMP, C_INV, DTAINV, CODLIN, CODMOD, CODTAM, Codprd, Cod_Produto, DESPRD, qtd_sis, "
                     "qtd, idInvAnterior, QtdDifAnterior, Prccus, Prcven, UND, STATUS) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                     "?, 0) ON CONFLICT (CODEMP, DTAINV, C_INV, Codprd) DO UPDATE SET qtd = COALESCE(tbInventario02.qtd, 0) + excluded.qtd"_s,
                     {company, number, date.startOfDay(), text(3), text(9), text(2), text(0), text(1), desc,
                      Money::fromDb(p->value(12)).toDb(), quantity.toDb(), baseNumber, Money::fromDb(previous).toDb(),
                      Money::fromDb(p->value(11)).toDb(), Money::fromDb(p->value(10)).toDb(), text(5)});
        }
    } catch (const db::Error& e) {
        // a key or lock conflict with another workstation: the suite's words
        if (isWriteConflict(e))
            throw WriteConflict(CountConflictText(code));
        // An error that is no conflict keeps its own message. In both cases the transaction is
        // left without a commit.
        throw;
    }
    t.commit();
    return true;
}

QString TdtmInventario::CountConflictText(const QString& code)
{
    return u"A CONTAGEM DO PRODUTO "_s + code
        + u" NÃO FOI SOMADA: OUTRA ESTAÇÃO GRAVAVA O MESMO ITEM DESTE INVENTÁRIO AO MESMO TEMPO.\r\nIMPORTE OU LANCE A CONTAGEM NOVAMENTE."_s;
}

// Replaces the counted quantity, where AddCountedQuantity adds to it. A product without a line in
// the inventory changes nothing.
void TdtmInventario::SetCountedQuantity(const QString& company, const QString& number, Money quantity, const QString& barcode)
{
    db::exec(connection(), u"UPDATE tbInventario02 SET qtd = ? WHERE "_s + LineKey + u" AND Codprd = ?"_s,
             {quantity.round2().toDb(), company, number, barcode});
}

// The text is cut to 250 characters. A line that differs and has an observation no longer counts
// in CountUnjustifiedDivergences.
void TdtmInventario::SetObservation(const QString& company, const QString& number, const QString& barcode, const QString& text)
{
    db::exec(connection(), u"UPDATE tbInventario02 SET Observacao = ? WHERE "_s + LineKey + u" AND Codprd = ?"_s,
             {text.left(250), company, number, barcode});
}

// Removes one product from the count. The header's sums keep their old values until SaveHeader
// runs again.
void TdtmInventario::DeleteInventoryLine(const QString& company, const QString& number, const QString& barcode)
{
    db::exec(connection(), u"DELETE FROM tbInventario02 WHERE "_s + LineKey + u" AND Codprd = ?"_s, {company, number, barcode});
}

// Loads the lines into m_lines and their sums into m_totals, and returns the number of lines. The
// sheet export and the conference text print m_lines, so the filter given here also decides what
// they show.
int TdtmInventario::OpenInventoryItems(const QString& company, const QString& number, const LineFilter& f)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // Both queries use the same condition, so the totals belong to the filtered lines and not to
    // the whole inventory.
    const QString where = u" WHERE "_s + LineKey + filterWhere(f);
    m_lines = db::fetchAll(c,
                           u"SELECT C_INV, CODEMP, DTAINV, CODLIN, CODMOD, CODTAM, Codprd AS CODPRD, qtd AS QTD, qtd_sis AS QTD_SIS, "
                           "UND, Prccus, Prcven, DESPRD, STATUS, Cod_Produto, Observacao, nomeResp AS NomeResp, qtd - qtd_sis AS QTDDIF, "
                           "idInvAnterior, QtdDifAnterior AS qtdDifAnterior FROM tbInventario02"_s +
                               where + u" ORDER BY "_s + d.ciOrder(u"DESPRD"_s),
                           {company, number});
    const auto t = db::fetchOne(c, u"SELECT COUNT(Codprd), SUM(qtd_sis), SUM(qtd), SUM(qtd - qtd_sis) FROM tbInventario02"_s + where,
                                {company, number});
    // Set back first, so no sum of an inventory opened earlier remains.
    m_totals = Totals();
    if (t) {
        m_totals.items = t->value(0).toInt();
        m_totals.system = Money::fromDb(t->value(1));
        m_totals.counted = Money::fromDb(t->value(2));
        m_totals.difference = Money::fromDb(t->value(3));
    }
    return int(m_lines.size());
}

// Leaves its rows in m_qry, so the list opened by OpenInventoryItems is not disturbed.
int TdtmInventario::ListDivergentItems(const QString& company, const QString& number)
{
    const db::Dialect d = db::Dialect::of(connection());
    m_qry = db::fetchAll(connection(),
                         u"SELECT CODLIN AS Codlin, Codprd, DESPRD AS Desprd, Observacao, Prccus, Prcven, SUM(qtd) AS Qtd, "
                         "SUM(qtd_sis) AS Qtd_sis FROM tbInventario02 WHERE "_s +
                             LineKey + u" GROUP BY CODLIN, Codprd, DESPRD, Prccus, Prcven, Observacao HAVING SUM(qtd_sis) <> SUM(qtd) "
                                       "ORDER BY "_s + d.ciOrder(u"DESPRD"_s),
                         {company, number});
    return int(m_qry.size());
}

bool TdtmInventario::HeaderExists(const QString& company, const QString& number)
{
    return db::scalar(connection(), u"SELECT COUNT(C_Inv) FROM tbInventario01 WHERE Codemp = ? AND C_Inv = ?"_s, {company, number})
               .toInt() > 0;
}

// Sums the inventory's lines into its header row, which is created on the first call and updated
// afterwards, and logs which of the two happened. It must run after changes to the lines, as the
// header holds stored sums.
void TdtmInventario::SaveHeader(const QString& company, const QString& number, const QString& system, const QString& user,
                                const QString& justification)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    const auto s = db::fetchOne(c,
                                u"SELECT SUM(qtd), SUM(qtd_sis), SUM(qtd - qtd_sis), COUNT(Codprd), MIN(idInvAnterior), "
                                "SUM(QtdDifAnterior), MIN(DTAINV), MAX(COALESCE(STATUS, 0)) FROM tbInventario02 WHERE "_s +
                                    LineKey,
                                {company, number});
    // A query of sums alone returns a row even when no line matches, so the count in column 3 is
    // what tells an empty inventory. No header is made for one.
    if (!s || s->value(3).toInt() == 0) {
        t.commit();
        return;
    }
    const QDateTime now = QDateTime::currentDateTime();
    // Reads a sum by its position in the query above; the positions in both statements below
    // depend on that order.
    auto m = [&](int i) { return Money::fromDb(s->value(i)).toDb(); };
    const QString just = justification.left(150);
    // The update leaves status, inventory date and NomeResp alone; the user goes into
    // RespAlteracao. Only a new header takes the status from its lines and records the user in
    // both columns.
    if (HeaderExists(company, number)) {
        db::exec(c,
                 u"UPDATE tbInventario01 SET Qtd = ?, Qtd_Sis = ?, QtdDif = ?, Itens = ?, idInvAnterior = ?, QtdDifAnterior = ?, "
                 "dtaAlteracao = ?, RespAlteracao = ?, Justificativa = ? WHERE Codemp = ? AND C_Inv = ?"_s,
                 {m(0), m(1), m(2), s->value(3).toInt(), s->value(4), m(5), now, user, just, company, number});
        TdtmSistema(m_nucleo).WriteSystemLog(c, system, user,
                                             u"Atualizando Inventario - Empresa:"_s + company + u" Inventario:"_s + number +
                                                 u" Justificativa:"_s + just);
    } else {
        // one header row an inventory, whatever base inventories its lines carry
        db::exec(c,
                 u"INSERT INTO tbInventario01 (C_Inv, Codemp, DtaInv, Qtd, Qtd_Sis, QtdDif, Itens, Status, NomeResp, idInvAnterior, "
                 "QtdDifAnterior, dtaAlteracao, RespAlteracao, Justificativa) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 {number, company, db::toDate(s->value(6)).startOfDay(), m(0), m(1), m(2), s->value(3).toInt(), s->value(7).toInt(),
                  user, s->value(4), m(5), now, user, just});
        TdtmSistema(m_nucleo).WriteSystemLog(c, system, user,
                                             u"Ins. Novo Inventario - Empresa:"_s + company + u" Inventario:"_s + number +
                                                 u" Justificativa:"_s + just);
    }
    t.commit();
}

// Drops a count that was not confirmed. The status is tested in both statements, so calling it
// with a confirmed number deletes nothing.
void TdtmInventario::ClearPendingInventory(const QString& company, const QString& number)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // A status of NULL counts as pending, as it does in FindPendingInventory.
    db::exec(c, u"DELETE FROM tbInventario02 WHERE "_s + LineKey + u" AND COALESCE(STATUS, 0) = 0"_s, {company, number});
    db::exec(c, u"DELETE FROM tbInventario01 WHERE Codemp = ? AND C_Inv = ? AND COALESCE(Status, 0) = 0"_s, {company, number});
    t.commit();
}

// Links the lines to an earlier inventory and stores what it had found for each product: 12
// counted against 10 in the system gives 2. A product the earlier one lacks gets 0.
void TdtmInventario::AssociatePreviousInventory(const QString& company, const QString& baseNumber, const QString& number)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    db::exec(c,
             u"UPDATE tbInventario02 SET QtdDifAnterior = COALESCE((SELECT b.qtd - b.qtd_sis FROM tbInventario02 b WHERE "
             "b.CODEMP = tbInventario02.CODEMP AND b.C_INV = ? AND b.Codprd = tbInventario02.Codprd), 0), idInvAnterior = ? "
             "WHERE "_s + LineKey,
             {baseNumber, baseNumber, company, number});
    t.commit();
}

// Writes the bar code once for each unit counted, the form LoadCollectorCounts adds up again: a
// quantity of 3 gives three equal lines.
void TdtmInventario::ExportCountList(const QString& company, const QString& number, const QString& fileName)
{
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
        throw std::runtime_error((u"Não foi possível gravar o arquivo "_s + fileName + u": "_s + systemtexts::failureText(f.errorString())).toStdString());
    QTextStream out(&f);
    for (const QSqlRecord& r :
         db::fetchAll(connection(), u"SELECT Codprd, qtd FROM tbInventario02 WHERE "_s + LineKey + u" ORDER BY DESPRD"_s,
                      {company, number})) {
        // Fractions are cut off, so 2.75 gives two lines. A quantity of zero or below gives none,
        // because the loop does not start.
        const qint64 units = Money::fromDb(r.value(1)).rounded(0, Money::Rounding::TowardZero).units();
        for (qint64 i = 0; i < units; ++i)
            out << r.value(0).toString() << '\n';
    }
}

// Adds up equal readings first, so each product is written once: A, B, A becomes A with 2 and B
// with 1. The result is the number of different codes counted, here 2, not the units read.
int TdtmInventario::LoadCollectorCounts(const QString& company, const QString& number, const QString& baseNumber,
                                        const QStringList& codes)
{
    QMap<QString, qint64> readings;
    for (const QString& code : codes)
        ++readings[code];
    int counted = 0;
    // Without a date from SetCurrentInventory, new lines get today's.
    const QDate date = m_date.isValid() ? m_date : QDate::currentDate();
    // A code that AddCountedQuantity refuses brings its warning and is left out, and the remaining
    // codes are still counted. A database error stops the loop.
    for (auto it = readings.cbegin(); it != readings.cend(); ++it)
        if (AddCountedQuantity(company, number, baseNumber, it.key(), date, Money::fromUnits(it.value())))
            ++counted;
    return counted;
}

QString TdtmInventario::TakenText(const QString& fileName)
{
    return u"O ARQUIVO "_s + fileName
        + u" NÃO ESTÁ MAIS NA PASTA: OUTRA ESTAÇÃO O TOMOU PARA IMPORTAR (VEJA A PASTA CONFERIDO). NADA FOI CONTADO AQUI."_s;
}

QString TdtmInventario::AlreadyCountedText(const QString& fileName)
{
    return u"O ARQUIVO "_s + fileName + u" JÁ FOI CONTADO NO INVENTÁRIO E FOI MOVIDO PARA A PASTA CONFERIDO: NADA FOI CONTADO NOVAMENTE."_s;
}

QString TdtmInventario::ImportConflictText(const QString& fileName)
{
    return u"O ARQUIVO "_s + fileName
        + u" NÃO FOI CONTADO: OUTRA ESTAÇÃO GRAVAVA NO BANCO DE DADOS AO MESMO TEMPO. NADA FOI CONTADO DELE; IMPORTE O ARQUIVO NOVAMENTE."_s;
}

namespace {

const QString kClaimSuffix = u".IMPORTANDO"_s;

// The workstation as it stands in a taken file's name.
QString claimComputer()
{
    // Dots and hyphens separate the parts of a taken file's name, so they must not occur in the
    // workstation's part; "CAIXA-01" becomes "CAIXA01".
    return nucleo::GetWorkstationName().remove(QRegularExpression(u"[^A-Za-z0-9_]"_s));
}

// A file taken by an import: "NAME.<import>.<workstation>-<process>.IMPORTANDO",
// the import's own number first; a version before the numbers left
// "NAME.<workstation>-<process>.IMPORTANDO" (number 0).
struct Claim {
    // Holds the complete name, which is also what tbColetorImportado keeps in Arquivo.
    QString entry;   // its name in the folder
    qint64 number = 0;
    QString computer;
    qint64 process = 0;
};

// File "COLETA.TXT" taken as import 12 on CAIXA01 by process 345 becomes
// "COLETA.TXT.12.CAIXA01-345.IMPORTANDO". readClaim takes this apart, so both must change
// together.
QString claimName(const QString& original, qint64 number)
{
    return original + u'.' + QString::number(number) + u'.' + claimComputer() + u'-'
        + QString::number(QCoreApplication::applicationPid()) + kClaimSuffix;
}

// Returns nothing for an entry that is not a taken form of the original name, so other files in
// the folder are passed over.
std::optional<Claim> readClaim(const QString& entry, const QString& original)
{
    // The dot after the original name matters: without it a file whose name merely begins the same
    // way would be considered.
    if (!entry.startsWith(original + u'.') || !entry.endsWith(kClaimSuffix))
        return std::nullopt;
    // The first group may be missing, and the workstation may be empty if its name had no
    // permitted character.
    static const QRegularExpression owner(u"^(?:([0-9]+)\\.)?([A-Za-z0-9_]*)-([0-9]+)$"_s);
    const QRegularExpressionMatch m = owner.match(entry.mid(original.size() + 1, entry.size() - original.size() - 1 - kClaimSuffix.size()));
    if (!m.hasMatch())
        return std::nullopt;
    // A missing number is captured as an empty text, which converts to 0.
    return Claim{entry, m.captured(1).toLongLong(), m.captured(2), m.captured(3).toLongLong()};
}

// The files of the name taken in the folder, in the order they were taken.
QList<Claim> claimsOf(const QDir& folder, const QString& original)
{
    // Entries without a number sort first with 0; the others follow in the order the counter gave
    // out their numbers.
    QList<Claim> claims;
    for (const QString& entry : folder.entryList(QDir::Files | QDir::Hidden))
        if (const std::optional<Claim> c = readClaim(entry, original))
            claims.append(*c);
    std::sort(claims.begin(), claims.end(), [](const Claim& a, const Claim& b) { return a.number < b.number; });
    return claims;
}

// Whether a taken file's import is one of this workstation whose program is
// gone (it stopped there); this program's own process imports nothing else
// while it asks.
bool ownedByAGoneImport(const Claim& claim)
{
    // A process number means something only on its own computer, so a file of another workstation
    // is left to it.
    if (claim.computer != claimComputer())
        return false;
    // A process with an entry under /proc is taken to be still running. If the number has since
    // gone to another program, the file counts as held.
    return claim.process == QCoreApplication::applicationPid() || !QFileInfo::exists(u"/proc/"_s + QString::number(claim.process));
}

// SHA-256 of the content as hexadecimal text, or an empty text when the file cannot be opened.
// countedInConferido treats the empty text as no match.
QString contentDigest(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return QString::fromLatin1(h.result().toHex());
}

} // namespace

// Counts a collector's file into the inventory set by SetCurrentInventory. The file is renamed so
// that only one import holds it, read, counted together with a record of the import, and moved to
// CONFERIDO. If reading or counting fails it gets its name back; if only the move fails, the
// record lets the next import finish the move without counting again. Returns the number of
// different codes counted.
int TdtmInventario::ImportCollectorFile(const QString& fileName)
{
    const QFileInfo info(fileName);
    QDir folder = info.absoluteDir();
    const QString name = info.fileName();
    // the folder first: a file that cannot end in it is not taken (another
    // workstation importing into the same folder may make it at the same
    // moment: then it is there)
    const auto conferido = [&] { return QFileInfo(folder.filePath(u"CONFERIDO"_s)).isDir(); };
    // The second look after mkdir tells a real failure from a folder that another workstation
    // created in between.
    if (!conferido() && !folder.mkdir(u"CONFERIDO"_s) && !conferido())
        throw std::runtime_error((u"Não foi possível criar a pasta CONFERIDO em "_s + folder.path()).toStdString());
    QSqlDatabase c = connection();
    const QString target = folder.filePath(u"CONFERIDO/"_s + name);
    auto moveOn = [&](const QString& claimed) {
        // an earlier file of the name in CONFERIDO is replaced only by a file
        // this import holds: one that is gone was moved on by its holder
        if (!QFile::exists(claimed) && QFile::exists(target))
            return;
        if (QFile::exists(target) && !QFile::remove(target))
            throw std::runtime_error((u"A contagem foi gravada, mas não foi possível substituir o arquivo "_s + target
                                      + u". Importe o arquivo novamente para movê-lo: nada será contado de novo."_s)
                                         .toStdString());
        // QFile::rename does not overwrite, which is why the earlier file was removed first. At
        // this point the counts are committed, so the error must not suggest that nothing was
        // counted.
        if (!QFile::rename(claimed, target))
            throw std::runtime_error((u"A contagem foi gravada, mas não foi possível mover o arquivo para "_s + target
                                      + u". Importe o arquivo novamente para movê-lo: nada será contado de novo."_s)
                                         .toStdString());
    };
    // a conflict with another workstation's writing, in the suite's words
    auto database = [&](const auto& work) {
        // Runs a piece of database work and returns its result. Only conflicts are reworded; other
        // errors pass unchanged.
        try {
            return work();
        } catch (const db::Error& e) {
            if (isWriteConflict(e))
                throw db::Error(ImportConflictText(fileName));
            throw;
        }
    };
    // a taken file whose counts are committed: the record of its import,
    // the number in its name (the name of a file taken before the numbers)
    auto recorded = [&](const Claim& claim) {
        const QList<QSqlRecord> rows = database([&] {
            return claim.number ? db::fetchAll(c, u"SELECT Arquivo FROM tbColetorImportado WHERE idColetorImportado = ?"_s, {claim.number})
                                : db::fetchAll(c, u"SELECT Arquivo FROM tbColetorImportado WHERE Arquivo = ?"_s, {claim.entry});
        });
        // The number alone does not settle it: the recorded name must equal the entry in the
        // folder too, so a record of a different file is not taken for this one.
        return std::any_of(rows.cbegin(), rows.cend(), [&](const QSqlRecord& r) { return r.value(0).toString() == claim.entry; });
    };
    // the file of the name in CONFERIDO is the one an import of the name counted
    auto countedInConferido = [&] {
        // Compares by content, since a new file may carry the same name as one already counted.
        const QString digest = QFile::exists(target) ? contentDigest(target) : QString();
        if (digest.isEmpty())
            return false;
        const QList<QSqlRecord> rows =
            database([&] { return db::fetchAll(c, u"SELECT Arquivo FROM tbColetorImportado WHERE Hash = ?"_s, {digest}); });
        // The same content may have been imported under another name, so the record must also read
        // as a taken form of this name.
        return std::any_of(rows.cbegin(), rows.cend(), [&](const QSqlRecord& r) { return readClaim(r.value(0).toString(), name).has_value(); });
    };

    // 1. the file taken under a name of this import's own, its number from
    // the imports' counter: one rename, so of two workstations only one
    // finds the file, and no two imports ever share the name
    const qint64 number = database([&] {
        // The table's greatest number is passed along for the counter to start from. The number is
        // used up even if the import fails later, so gaps are normal.
        return counters::reserveNext(c, u"tbColetorImportado"_s, [&] {
            return db::scalar(c, u"SELECT COALESCE(MAX(idColetorImportado), 0) FROM tbColetorImportado"_s).toLongLong();
        });
    });
    const QString claim = claimName(name, number);
    const QString claimed = folder.filePath(claim);
    if (!QFile::rename(info.absoluteFilePath(), claimed)) {
        // Still there under its own name, so the rename itself was refused and no other import has
        // it.
        if (QFile::exists(info.absoluteFilePath()))
            throw std::runtime_error((u"Não foi possível tomar o arquivo "_s + fileName + u" para importar: nada foi contado."_s).toStdString());
        // gone: stops of earlier imports left it taken, or another
        // workstation has it. Of this workstation's stopped imports, the
        // counted ones are moved on and the first one not counted is taken
        // over; one of another workstation or of a running program is left
        // to it.
        bool takenOver = false, movedOn = false, heldElsewhere = false;
        // Goes through the stopped imports from the oldest. One uncounted file is taken over under
        // this import's new name; further uncounted ones stay for later imports.
        for (const Claim& left : claimsOf(folder, name)) {
            if (!ownedByAGoneImport(left))
                heldElsewhere = true;
            else if (recorded(left)) {
                // Its counts are already in the database, so it is only moved; reading it again
                // would add them twice.
                moveOn(folder.filePath(left.entry));
                movedOn = true;
            } else if (!takenOver && QFile::rename(folder.filePath(left.entry), claimed))
                takenOver = true;
        }
        if (!takenOver) {
            // Nothing was left to take over. A file held elsewhere is reported first, since its
            // holder may still be counting it.
            if (heldElsewhere)
                throw std::runtime_error(TakenText(fileName).toStdString());
            // the file counted and moved on already, here or by another
            // workstation (a holder moves its claim there in one rename, after
            // its counts are committed)
            if (movedOn || countedInConferido())
                throw std::runtime_error(AlreadyCountedText(fileName).toStdString());
            collector::ReadFile(fileName);   // no such file: its own message
            throw std::runtime_error(TakenText(fileName).toStdString());   // given back by its holder meanwhile
        }
    }
    // 2. read; a file that cannot be read gets its name back
    QStringList codes;
    // Taken before the move, which does not change the content, so the stored digest still fits
    // the file once it lies in CONFERIDO.
    const QString digest = contentDigest(claimed);
    try {
        codes = collector::ReadFile(claimed);
    } catch (const std::exception& e) {
        // Done before the message is built, so the operator can correct the file and import it
        // under the same name.
        QFile::rename(claimed, info.absoluteFilePath());
        // the refusal names the file as the operator chose it
        throw std::runtime_error(QString::fromUtf8(e.what()).replace(claimed, fileName).toStdString());
    }
    // 3. the counts and the record of the import, committed together
    int counted = 0;
    try {
        // Counts and import record stand or fall together: counts without the record could be
        // added again after a stop, and a record without counts would lose the file. The empty
        // base number means new lines carry no earlier difference.
        database([&] {
            db::Transaction t(c);
            counted = LoadCollectorCounts(m_company, m_number, QString(), codes);
            db::exec(c,
                     u"INSERT INTO tbColetorImportado (idColetorImportado, Arquivo, Hash, CODEMP, C_INV, Estacao, Data) "
                     "VALUES (?, ?, ?, ?, ?, ?, ?)"_s,
                     {number, claim, digest, m_company, m_number, nucleo::GetWorkstationName(), QDateTime::currentDateTime()});
            t.commit();
        });
    } catch (...) {
        // Reached when the transaction did not commit, so the file goes back to its name and can
        // be imported again.
        QFile::rename(claimed, info.absoluteFilePath());
        throw;
    }
    // 4. into CONFERIDO
    moveOn(claimed);
    return counted;
}

// Sums what moved through the store since the previous inventory, for the head of the exported
// sheet.
TdtmInventario::PeriodTotals TdtmInventario::ReadPeriodTotals(const QString& store, const QDate& date)
{
    QSqlDatabase c = connection();
    PeriodTotals t;
    const QVariant last = db::scalar(c, u"SELECT MAX(DTAINV) FROM tbInventario02 WHERE DTAINV < ?"_s, {date.startOfDay()});
    // With no earlier inventory the period starts on the day before.
    t.from = last.isNull() ? date.addDays(-1) : db::toDate(last);
    // Both end days count in full: from 03/05 to 10/05 the bounds are 03/05 at midnight and 11/05
    // at midnight, the latter excluded.
    const QVariantList period{t.from.startOfDay(), date.addDays(1).startOfDay()};
    // The part common to the three sums. It ends in AND, so each use must add its own condition.
    // Cancelled documents are left out, a NULL flag counting as not cancelled.
    const QString items = u"SELECT SUM(i.Quanti) FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Status = n.Status AND "
                          "i.DTASAI = n.Dtanfi AND i.Codloj = n.Codloj WHERE n.Cupom = 1 AND COALESCE(n.Cancelado, 0) = 0 AND "_s;
    t.transfersOut = Money::fromDb(db::scalar(c, items + u"n.Status = 2 AND n.Codloj = ? AND n.DataMov >= ? AND n.DataMov < ?"_s,
                                              QVariantList{store} + period));
    // The receiving side finds its store in Codcli and goes by the day the destination confirmed,
    // so a transfer can count as sent in one period and as received in another.
    t.transfersIn = Money::fromDb(db::scalar(
        c, items + u"n.Status = 2 AND n.Codcli = ? AND n.dtConfirmacaoDestino >= ? AND n.dtConfirmacaoDestino < ?"_s,
        QVariantList{store} + period));
    t.sales = Money::fromDb(db::scalar(c, items + u"n.Status = 1 AND i.entsai = 'S' AND n.Codloj = ? AND n.DataMov >= ? AND n.DataMov < ?"_s,
                                       QVariantList{store} + period));
    return t;
}

// Opens the lines itself, so m_lines and m_totals change to this inventory and filter as a side
// effect.
void TdtmInventario::ExportInventorySheet(const QString& path, const QString& company, const QString& tradeName,
                                          const QString& number, const LineFilter& f)
{
    OpenInventoryItems(company, number, f);
    const QDate date = InventoryDate(company, number);
    const PeriodTotals t = ReadPeriodTotals(company.mid(2, 2), date);
    // The movement totals are shown without decimals, 2.50 becoming 3 and -2.50 becoming -3.
    auto whole = [](const Money& m) { return QString::number(m.rounded(0, Money::Rounding::HalfAwayFromZero).units()); };
    const QStringList headings{u"INVENTÁRIO DE PRODUTOS"_s,
                               u"EMPRESA :"_s + company + u" - "_s + tradeName,
                               u"INV. :"_s + number + u" - DATA: "_s + date.toString(u"dd/MM/yyyy"_s),
                               u"PERIODO: "_s + t.from.toString(u"dd/MM/yyyy"_s) + u" à "_s + date.toString(u"dd/MM/yyyy"_s),
                               u"TRANSF. DE ENTRADA :"_s + whole(t.transfersIn),
                               u"TRANSF. DE SAÍDA :"_s + whole(t.transfersOut),
                               u"VENDAS :"_s + whole(t.sales)};
    // These names are the column names of the query in OpenInventoryItems and serve as headings
    // too; a column renamed there must be renamed here.
    static const QStringList fields{u"C_INV"_s, u"CODEMP"_s, u"DTAINV"_s, u"CODLIN"_s, u"CODMOD"_s, u"CODTAM"_s, u"CODPRD"_s,
                                    u"QTD"_s, u"QTD_SIS"_s, u"UND"_s, u"Prccus"_s, u"Prcven"_s, u"DESPRD"_s, u"STATUS"_s,
                                    u"Cod_Produto"_s, u"Observacao"_s, u"NomeResp"_s, u"QTDDIF"_s, u"idInvAnterior"_s,
                                    u"qtdDifAnterior"_s};
    static const QStringList money{u"QTD"_s, u"QTD_SIS"_s, u"Prccus"_s, u"Prcven"_s, u"QTDDIF"_s, u"qtdDifAnterior"_s};
    QList<sheets::Column> cols;
    for (const QString& name : fields)
        cols.append({name, name, money.contains(name)});
    sheets::WriteSheet(path, headings, cols, m_lines);
}

// Prints the lines already in m_lines, so OpenInventoryItems has to run first. The quantity
// printed is the system's, not the counted one.
void TdtmInventario::WriteConferenceText(const QString& path, const QString& title, const QString& companyName,
                                         const QString& store, int linesPerPage, const QDateTime& now)
{
    using textroutines::AlignThreeColumns;
    QFile f(path);
    // Opened without text mode because the line ends are written out as CR and LF; a system that
    // translates line ends would otherwise add a second CR.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error((u"Não foi possível gravar o arquivo "_s + path + u": "_s + systemtexts::failureText(f.errorString())).toStdString());
    const QString condensed(QChar(15));
    const QString dashes = condensed + QString(137, u'-');
    int page = 1;
    QString text;
    // Collects the whole report in memory; the file is written once at the end.
    auto line = [&](const QString& l) { text += l + u"\r\n"_s; };
    auto header = [&] {
        line(QString());
        line(companyName + u" ("_s + store + u")"_s + QString(55, u' ') + u"Pag. "_s + QString::number(page).rightJustified(3, u'0'));
        line(condensed + title);
        line(now.toString(u"dd/MM/yyyy"_s) + u" "_s + now.toString(u"hh:mm:ss"_s));
        line(dashes);
        line(condensed + AlignThreeColumns({u"CODIGO"_s, 11, u"E"_s}, {u"PRODUTO"_s, 61, u"E"_s}, {u"FORNECEDOR"_s, 31, u"E"_s}) +
             AlignThreeColumns({u"VALOR"_s, 10, u"D"_s}, {u"ATUAL"_s, 10, u"D"_s}, {QString(), 0, QString()}));
        line(dashes);
        line(condensed + u"SETOR:"_s);
    };
    header();
    // The header has eight lines, so the next line on the page is the ninth. This must follow any
    // change to the header.
    int count = 9;
    for (const QSqlRecord& r : m_lines) {
        if (count >= linesPerPage) {
            text += QChar(12) + u"\r\n"_s;
            ++page;
            header();
            count = 9;
        }
        line(condensed +
             AlignThreeColumns({r.value(u"Cod_Produto"_s).toString(), 11, u"E"_s}, {r.value(u"DESPRD"_s).toString().left(60), 61, u"E"_s},
                               {QString(), 31, u"E"_s}) +
             AlignThreeColumns({Money::fromDb(r.value(u"Prcven"_s)).format(u"##,##0.00"), 10, u"D"_s},
                               {Money::fromDb(r.value(u"QTD_SIS"_s)).format(u"#####0"), 10, u"D"_s}, {QString(), 0, QString()}));
        ++count;
    }
    // A form feed ends the last page as well, also when there was no line to print.
    text += QChar(12) + u"\r\n"_s;
    // Latin-1 gives one byte for each character, so the accented letters do not shift the columns.
    f.write(text.toLatin1());
}

// Only lines whose Observacao is NULL are counted, so an observation with any text settles its
// line.
int TdtmInventario::CountUnjustifiedDivergences(const QString& company, const QString& number)
{
    return db::scalar(connection(),
                      u"SELECT COUNT(*) FROM tbInventario02 WHERE "_s + LineKey + u" AND qtd_sis <> qtd AND Observacao IS NULL"_s,
                      {company, number})
        .toInt();
}

// Reads the header's status and, as a second column, the status of the lines. The lock lasts only
// as long as a transaction, so callers must have one open. Without a header of that number and
// date there is no row and nothing is locked.
std::optional<QSqlRecord> TdtmInventario::lockHeader(const QString& company, const QString& number, const QDate& date)
{
    QSqlDatabase c = connection();
    return db::fetchOne(c,
                        u"SELECT Status, ("_s + LinesStatus +
                            u") FROM tbInventario01 WHERE Codemp = ? AND C_Inv = ? AND DtaInv >= ? AND DtaInv < ?"_s +
                            db::Dialect::of(c).forUpdate(),
                        QVariantList{company, number, company, number} + day(date));
}

// Hands the inventory to the stock routine: operation C when confirming, E when reversing. The
// inventory is identified by store, number and date. It opens no transaction of its own and relies
// on the caller's.
void TdtmInventario::postInventory(const QString& company, const QString& number, const QString& system, const QString& user,
                                   const QDate& date, bool confirm)
{
    TdtmProduto::StockPosting p;
    p.store = company.mid(2, 2);
    p.documentNumber = number;
    p.documentName = confirm ? u"INVENTARIO"_s : u" ESTORNO INVENTARIO"_s;
    p.operation = confirm ? u"C"_s : u"E"_s;
    p.documentDate = date.startOfDay();
    p.documentKind = 0;
    p.responsible = user;
    p.application = system;
    m_produto->PostStockMovement(p);
}

// Makes the count final in one transaction, so stock, line status and header status change
// together or not at all. A repeated confirmation is refused with an exception, which keeps the
// differences from being posted twice.
void TdtmInventario::ConfirmInventory(const QString& company, const QString& number, const QString& system, const QString& user,
                                      const QDate& date)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // every failure leaves through the guard, which rolls the whole
    // confirmation back: the stock routine's writes need no savepoint
    const db::WholeOrNothing whole(c);
    // read again under the header's lock: another workstation may have confirmed it
    const std::optional<QSqlRecord> head = lockHeader(company, number, date);
    // The header's status decides first; the check of the lines below catches an inventory whose
    // lines are confirmed while its header is not, or has no header.
    if (head && head->value(0).toInt() == 1)
        throw std::runtime_error(texts::ListConfirmed.toStdString());
    if (head ? head->value(1).toInt() == 1 : IsInventoryConfirmed(company, number))
        throw std::runtime_error(texts::AlreadyConfirmed.toStdString());
    // For the current stock the posting routine does the work. For the snapshot the lines and
    // header are marked here, then the reprocessing routine runs inside the same transaction.
    if (kind() == 0) {
        postInventory(company, number, system, user, date, true);
    } else {
        db::exec(c, u"UPDATE tbInventario02 SET STATUS = 1 WHERE C_INV = ? AND CODEMP = ?"_s, {number, company});
        db::exec(c, u"UPDATE tbInventario01 SET Status = 1, dtaConfirmacao = ?, RespConfirmacao = ? WHERE C_Inv = ? AND Codemp = ?"_s,
                 {QDateTime::currentDateTime(), user.left(50), number, company});
        procedurecall::call(c, u"Sp_Reprocessa_Inventario"_s,
                            {{u"Codemp"_s, company}, {u"C_Inv"_s, number}, {u"DtaInv"_s, date.startOfDay()},
                             {u"nmResponsavel"_s, user}});
    }
    t.commit();
}

// Needs a confirmed header with this number and date. An inventory without a header is refused
// like one not confirmed, so a second reversal cannot post again once the status has gone back.
void TdtmInventario::ReverseInventory(const QString& company, const QString& number, const QString& system, const QString& user,
                                      const QDate& date)
{
    db::Transaction t(connection());
    // as the confirmation: one failure rolls back the whole reversal
    const db::WholeOrNothing whole(connection());
    const std::optional<QSqlRecord> head = lockHeader(company, number, date);
    if (!head || head->value(0).toInt() != 1)
        throw std::runtime_error(texts::NotConfirmed.toStdString());
    postInventory(company, number, system, user, date, false);
    t.commit();
}

// Returns the rows directly instead of keeping them in the object. The date is only a lower limit,
// so later inventories are all included.
QList<QSqlRecord> TdtmInventario::SearchInventories(const QString& number, const QDate& from, const QString& companyName)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    return db::fetchAll(c,
                        u"SELECT e.Nomfan AS Empresa, i.* FROM tbInventario01 i LEFT JOIN Empresas e ON i.Codemp = e.Codemp WHERE "_s +
                            d.like(u"i.C_Inv"_s, u"?"_s) + u" AND "_s + d.ciLike(u"e.Nomfan"_s, u"?"_s) +
                            u" AND i.DtaInv >= ? ORDER BY e.Nomfan, i.C_Inv, i.DtaInv"_s,
                        {db::likeContains(number), db::likeContains(companyName), from.startOfDay()});
}

// Turns the filter state into one query and leaves the rows in m_list, positioned on the first.
// Conditions and parameters must be added in the same order.
int TdtmInventario::OpenInventoryList(const ListState& s)
{
    QSqlDatabase c = connection();
    QString sql = u"SELECT e.Nomfan AS Empresa, i.* FROM tbInventario01 i LEFT JOIN Empresas e ON i.Codemp = e.Codemp "
                  "WHERE i.Codemp LIKE ?"_s;
    // An empty company becomes "%%" and lists every company that has a code.
    QVariantList p{u"%"_s + s.company + u"%"_s};
    // A text that is no valid date gives an invalid QDate, and then the period is left out instead
    // of failing.
    const QDate from = QDate::fromString(s.from, u"dd/MM/yyyy"_s);
    const QDate to = QDate::fromString(s.to, u"dd/MM/yyyy"_s);
    // If both boxes are set the creation date wins. The last day counts in full: up to 31/05 means
    // before 01/06 at midnight.
    if (s.byCreation && from.isValid() && to.isValid()) {
        sql += u" AND i.DtaInv >= ? AND i.DtaInv < ?"_s;
        p << from.startOfDay() << to.addDays(1).startOfDay();
    } else if (s.byConfirmation && from.isValid() && to.isValid()) {
        sql += u" AND i.dtaConfirmacao >= ? AND i.dtaConfirmacao < ?"_s;
        p << from.startOfDay() << to.addDays(1).startOfDay();
    }
    if (!s.number.isEmpty()) {
        sql += u" AND i.C_Inv LIKE ?"_s;
        p << u"%"_s + s.number + u"%"_s;
    }
    if (!s.responsible.isEmpty()) {
        sql += u" AND i.NomeResp LIKE ?"_s;
        p << u"%"_s + s.responsible + u"%"_s;
    }
    // The status limits the list only when exactly one box is ticked; with both or neither, all
    // inventories appear.
    if (s.confirmed && !s.pending)
        sql += u" AND i.Status = 1"_s;
    if (s.pending && !s.confirmed)
        sql += u" AND COALESCE(i.Status, 0) = 0"_s;
    // the list's column: its field first, then number, company and date
    static const QStringList orders = {QString(),          u"i.Codemp"_s,         u"i.DtaInv"_s,         u"i.Itens"_s,
                                       u"i.Qtd"_s,         u"i.Qtd_Sis"_s,        u"i.QtdDif"_s,         u"i.NomeResp"_s,
                                       u"i.Status"_s,      u"i.idInvAnterior"_s,  u"i.QtdDifAnterior"_s, u"i.dtaConfirmacao"_s,
                                       u"i.RespConfirmacao"_s, u"i.Justificativa"_s};
    // The position in the list is the sort column's number. Number 0 and a number outside the list
    // both give an empty text, so the query falls back to the order by inventory number. Only
    // names written here can enter the SQL.
    const QString first = orders.value(s.sortColumn);
    if (first.isEmpty())
        sql += u" ORDER BY i.C_Inv, i.Codemp, i.DtaInv"_s;
    else if (s.sortColumn == 1)
        sql += u" ORDER BY i.Codemp, i.C_Inv, i.DtaInv"_s;
    else if (s.sortColumn == 2)
        sql += u" ORDER BY i.DtaInv, i.C_Inv, i.Codemp"_s;
    else
        sql += u" ORDER BY "_s + first + u", i.C_Inv, i.Codemp, i.DtaInv"_s;
    m_list.rows = db::fetchAll(c, sql, p);
    m_list.first();
    return m_list.count();
}
