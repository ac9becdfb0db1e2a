// Kits, lots and sale units of the product module.

#include "backoffice/stock/TdtmProduto.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/RowSet.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"

#include <QDateTime>
#include <QSqlField>

using namespace Qt::StringLiterals;

namespace {

// Builds an SQL expression, not a value. The arguments are table aliases pasted straight into the
// text, so they must be fixed names from the code. COALESCE turns a missing part into '', because
// one NULL would otherwise make the whole concatenation NULL; the separating spaces stay even when
// a part is empty.
QString describe(const QString& line, const QString& brand)
{
    return u"COALESCE("_s + line + u".Nomlin, '') || ' ' || COALESCE("_s + line + u".Reffab, '') || ' ' || COALESCE("_s + brand
           + u".Descri, '')"_s;
}

// Pads with zeros and does not cut: 3 becomes "03", 12 stays "12", 123 would stay "123". Lot
// months and years are stored and compared as padded text, so writing and filtering must both go
// through these two helpers.
QString twoDigits(int n) { return QString::number(n).rightJustified(2, u'0'); }
QString fourDigits(int n) { return QString::number(n).rightJustified(4, u'0'); }

} // namespace

// The lot and sale unit methods call this between their write and their commit. An exception
// raised while logging therefore leaves before the commit is reached.
void TdtmProduto::audit(const QString& system, const QString& user, const QString& text)
{
    TdtmSistema(m_nucleo).WriteSystemLog(system, user, text);
}

// ------------------------------------------------------------ kits

int TdtmProduto::OpenKitComponents(const QString& store, const QString& kitId)
{
    // The MIN subqueries reduce each code to one product, since a code may match Cod_Produto on
    // several rows or Codprd on another. A plain join on that OR would repeat the component and
    // inflate the kit's totals.
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // brands are outer joins: a component whose line has no brand still
    // counts in the kit's totals
    m_qryItensdoKit = db::fetchAll(
        c,
        u"SELECT k.Codprd AS codprd, k.Cod_Produto, k.Codlin AS codlin, lk.Und AS und, "_s + describe(u"lk"_s, u"mk"_s)
            + u" AS Produto, p.Codprd AS codprdK, p.Cod_Produto AS Cod_ProdutoK, p.Codlin AS codlinK, lp.Und AS undK, "_s
            + describe(u"lp"_s, u"mp"_s)
            + u" AS ProdutoK, x.idInsumo, x.idProduto, x.quantidade, x.dtLancamento, e.PrecoCompra, e.PrecoVenda "
              "FROM LinhasKit x LEFT JOIN Prodto k ON k.Codprd = (SELECT MIN("_s + d.ciOrder(u"k2.Codprd"_s) + u") FROM Prodto k2 WHERE k2.Cod_Produto = x.idProduto "
              "OR k2.Codprd = x.idProduto) LEFT JOIN Linhas lk ON lk.Codlin = k.Codlin LEFT JOIN Marcas mk ON mk.Codmar = lk.Codmar "
              "LEFT JOIN Prodto p ON p.Codprd = (SELECT MIN("_s + d.ciOrder(u"p2.Codprd"_s) + u") FROM Prodto p2 WHERE p2.Cod_Produto = x.idInsumo "
              "OR p2.Codprd = x.idInsumo) LEFT JOIN Linhas lp ON lp.Codlin = p.Codlin LEFT JOIN Marcas mp ON mp.Codmar = lp.Codmar "
              "LEFT JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? WHERE x.idProduto = ? ORDER BY "_s
            + d.ciOrder(u"lp.Nomlin"_s) + u", "_s + d.ciOrder(u"p.Codtam"_s) + u", "_s + d.ciOrder(u"mp.Descri"_s) + u", x.idInsumo"_s,
        {store, kitId});
    // Replaces the unit prices with line totals in the loaded rows: quantity 2.5 at a price of
    // 4.00 leaves 10.00 in the field. Multiplying by the quantity again later would count it
    // twice. A price that is null, as when the store has no stock record for the component, stays
    // null instead of becoming zero.
    for (QSqlRecord& r : m_qryItensdoKit) {
        const Money q = Money::fromDb(r.value(u"quantidade"_s));
        for (const QString& f : {u"PrecoCompra"_s, u"PrecoVenda"_s}) {
            const bool none = r.isNull(f);
            setRecordValue(r, f, none ? QVariant() : Money::fromDb(r.value(f)).mul(q).toDb());
        }
    }
    return int(m_qryItensdoKit.size());
}

// Reloads the rows after an edit, which also recomputes the line totals. Prices come from the
// store given by GetIdEstoqueAcabado, whichever store the kit was opened with before.
void TdtmProduto::reopenKit(const QString& kitId)
{
    OpenKitComponents(m_nucleo.parametro().GetIdEstoqueAcabado(), kitId);
}

// Checks the arguments before touching the database, then runs the lookups and the insert in one
// transaction. Each refusal throws ProductError ahead of the insert, so the kit and the loaded
// rows stay as they were.
void TdtmProduto::AddKitComponent(const QString& kitId, const QString& componentId, Money quantity)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    if (!quantity.isPositive())
        throw ProductError(u"A quantidade do componente deve ser maior que zero."_s);
    if (kitId == componentId)
        throw ProductError(u"Um kit não pode ser componente de si mesmo: "_s + kitId);
    {
        db::Transaction t(c);
        // An id is accepted as either the internal code or the bar code, the same two ways
        // OpenKitComponents resolves it. LinhasKit stores the id in the form the caller gave.
        auto exists = [&](const QString& id) {
            return db::scalar(c, u"SELECT COUNT(*) FROM Prodto WHERE Cod_Produto = ? OR Codprd = ?"_s, {id, id}).toLongLong() > 0;
        };
        if (!exists(kitId))
            throw ProductError(u"Produto do kit não encontrado: "_s + kitId);
        if (!exists(componentId))
            throw ProductError(u"Componente não encontrado: "_s + componentId);
        if (db::scalar(c, u"SELECT COUNT(*) FROM LinhasKit WHERE idProduto = ? AND idInsumo = ?"_s, {kitId, componentId}).toLongLong() > 0)
            throw ProductError(u"O componente "_s + componentId + u" já está no kit."_s);
        db::exec(c,
                 u"INSERT INTO LinhasKit (idProduto, idInsumo, quantidade, dtLancamento) VALUES (?, ?, ?, "_s + d.currentDateTime()
                     + u')',
                 {kitId, componentId, quantity.toDb()});
        t.commit();
    }
    // Runs after the inner block has ended, so the reload reads the committed kit and is not part
    // of the transaction.
    reopenKit(kitId);
}

// The pair must be given exactly as LinhasKit stores it, because the delete does not translate
// between internal code and bar code. The rows are reloaded whether or not the pair was there.
void TdtmProduto::RemoveKitComponent(const QString& kitId, const QString& componentId)
{
    db::exec(connection(), u"DELETE FROM LinhasKit WHERE idProduto = ? AND idInsumo = ?"_s, {kitId, componentId});
    reopenKit(kitId);
}

// Sets the new quantity in place of the old one; it does not add to it. Zero is refused, so taking
// a component out goes through RemoveKitComponent.
void TdtmProduto::SetKitComponentQuantity(const QString& kitId, const QString& componentId, Money quantity)
{
    if (!quantity.isPositive())
        throw ProductError(u"A quantidade do componente deve ser maior que zero."_s);
    db::exec(connection(), u"UPDATE LinhasKit SET quantidade = ? WHERE idProduto = ? AND idInsumo = ?"_s,
             {quantity.toDb(), kitId, componentId});
    reopenKit(kitId);
}

// Adds up the rows left by the last OpenKitComponents, whose PrecoCompra already includes the
// quantity. With no rows loaded the total is zero. Two components of 10.00 and 5.50 give 15.50.
Money TdtmProduto::KitPurchaseTotal() const
{
    Money total;
    for (const QSqlRecord& r : m_qryItensdoKit)
        total += Money::fromDb(r.value(u"PrecoCompra"_s));
    return total;
}

// Works like KitPurchaseTotal on PrecoVenda, and depends on the same earlier load.
Money TdtmProduto::KitSaleTotal() const
{
    Money total;
    for (const QSqlRecord& r : m_qryItensdoKit)
        total += Money::fromDb(r.value(u"PrecoVenda"_s));
    return total;
}

void TdtmProduto::qryItensdoKitquantidadeChange(int row, Money quantity)
{
    // The row is an index into the rows currently loaded; one outside them is ignored without an
    // error.
    if (row < 0 || row >= m_qryItensdoKit.size())
        return;
    // Takes a copy of the record, because SetKitComponentQuantity reloads the list and a reference
    // into it would not survive that.
    const QSqlRecord r = m_qryItensdoKit.at(row);
    SetKitComponentQuantity(r.value(u"idProduto"_s).toString(), r.value(u"idInsumo"_s).toString(), quantity);
}

// ------------------------------------------------------------ lots

QString TdtmProduto::lotWhere(const LotFilter& f, QVariantList& params) const
{
    // An empty filter becomes a pattern that matches any text, though a NULL column still fails
    // LIKE. Other values are passed unchanged, so % and _ act as wildcards unless the caller
    // escapes them with a backslash.
    auto pattern = [](const QString& s) { return s.isEmpty() ? u"%%"_s : s; };
    QString w = u" WHERE idEmpresa LIKE ? ESCAPE '\\' AND CodigoProduto LIKE ? ESCAPE '\\' AND idLote LIKE ? ESCAPE '\\'"_s;
    params << pattern(f.company) << pattern(f.productId) << pattern(f.lotId);
    // Zero or a negative number means no filter on that part. Month 3 is bound as "03" and year
    // 2025 as "2025", the form InsertLot writes; the bare number 3 would not match the stored
    // text.
    auto number = [&](const char* column, int n, bool year) {
        if (n > 0) {
            w += u" AND "_s + QLatin1StringView(column) + u" = ?"_s;
            params << (year ? fourDigits(n) : twoDigits(n));
        }
    };
    number("MesFabricacao", f.manufactureMonth, false);
    number("AnoFabricacao", f.manufactureYear, true);
    number("MesValidade", f.validityMonth, false);
    number("AnoValidade", f.validityYear, true);
    return w;
}

// Loads the lots into m_qrylstLoteProduto but returns a quantity, not a row count. That quantity
// covers active lots even when the list also shows inactive ones.
Money TdtmProduto::OpenProductLots(const LotFilter& f)
{
    QVariantList params;
    QString where = lotWhere(f, params);
    if (f.activeOnly)
        where += u" AND LoteAtivo = 1"_s;
    // The two display dates are put together from text: "03" and "2025" give 03/2025, and a lot
    // with neither part shows a bare slash.
    m_qrylstLoteProduto = db::fetchAll(connection(),
                                       u"SELECT substr(COALESCE(MesFabricacao, ''), 1, 2) || '/' || substr(COALESCE(AnoFabricacao, ''), 1, 4) AS dtFab, "
                                       "substr(COALESCE(MesValidade, ''), 1, 2) || '/' || substr(COALESCE(AnoValidade, ''), 1, 4) AS dtVal, * "
                                       "FROM tbLoteProduto"_s
                                           + where + u" ORDER BY idEmpresa, CodigoProduto, idLote"_s,
                                       params);
    return GetLotQuantity(f);
}

// Counts active lots whatever f.activeOnly says. A database error is turned into zero, so the
// caller cannot tell it from an empty stock.
Money TdtmProduto::GetLotQuantity(const LotFilter& f)
{
    QVariantList params;
    const QString where = lotWhere(f, params) + u" AND LoteAtivo = 1"_s;
    try {
        return Money::fromDb(db::scalar(connection(), u"SELECT SUM(Qtd) FROM tbLoteProduto"_s + where, params));
    } catch (const db::Error&) {
        return Money();
    }
}

// Compares with =, so % and _ have no special meaning here, unlike in lotWhere. LoteAtivo is not
// looked at: a deactivated lot still counts as existing.
bool TdtmProduto::LotExists(const QString& company, const QString& productId, const QString& lotId)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM tbLoteProduto WHERE idEmpresa = ? AND CodigoProduto = ? AND idLote = ?"_s,
                      {company, productId, lotId})
               .toLongLong()
           > 0;
}

namespace {
QString lotTail(const TdtmProduto::Lot& l)
{
    return l.lotId + u" ID PRODUTO:"_s + l.productId + u" EMPRESA:"_s + l.company + u" QTD: "_s + l.quantity.format(u"###,###,##0.###");
}
// Keeps months within 1 to 12 and years within 1 to 9999, which is what makes the padded texts
// exactly two and four characters long. Insert and update both call it before opening their
// transaction.
void checkLot(const TdtmProduto::Lot& l)
{
    auto month = [](int m) { return m >= 1 && m <= 12; };
    auto year = [](int y) { return y >= 1 && y <= 9999; };
    if (!month(l.validityMonth) || !month(l.manufactureMonth))
        throw ProductError(u"Mês inválido no lote "_s + l.lotId);
    if (!year(l.validityYear) || !year(l.manufactureYear))
        throw ProductError(u"Ano inválido no lote "_s + l.lotId);
}
} // namespace

void TdtmProduto::InsertLot(const Lot& l)
{
    checkLot(l);
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // LoteAtivo is not among the columns, so a new lot takes the table's default for it. An
    // invalid document date is stored as NULL, a valid one as the start of that day. The
    // responsible name is cut to 50 characters here, while the log receives it whole.
    db::exec(c,
             u"INSERT INTO tbLoteProduto (idEmpresa, idEstoque, CodigoProduto, CodigoBarras, idLote, IdDoc, MesValidade, AnoValidade, "
             "MesFabricacao, AnoFabricacao, Qtd, DtDoc, DtInsercao, RespInsercao) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "_s
                 + d.currentDateTime() + u", ?)"_s,
             {l.company, l.stockStore, l.productId, l.barcode, l.lotId, l.documentNumber, twoDigits(l.validityMonth),
              fourDigits(l.validityYear), twoDigits(l.manufactureMonth), fourDigits(l.manufactureYear), l.quantity.toDb(),
              l.documentDate.isValid() ? QVariant(l.documentDate.startOfDay()) : QVariant(), l.responsible.left(50)});
    audit(l.application, l.responsible, u"INSERINDO LOTE:"_s + lotTail(l));
    t.commit();
}

void TdtmProduto::UpdateLot(const Lot& l)
{
    checkLot(l);
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // Product, lot and company form the key and cannot be changed here. The insertion stamp and
    // LoteAtivo are left alone, so editing a deactivated lot does not bring it back.
    db::exec(c,
             u"UPDATE tbLoteProduto SET CodigoBarras = ?, MesValidade = ?, AnoValidade = ?, MesFabricacao = ?, AnoFabricacao = ?, "
             "Qtd = ?, idEstoque = ?, IdDoc = ?, DtDoc = ?, DtAlteracao = "_s
                 + d.currentDateTime() + u", RespAlteracao = ? WHERE CodigoProduto = ? AND idLote = ? AND idEmpresa = ?"_s,
             {l.barcode, twoDigits(l.validityMonth), fourDigits(l.validityYear), twoDigits(l.manufactureMonth),
              fourDigits(l.manufactureYear), l.quantity.toDb(), l.stockStore, l.documentNumber,
              l.documentDate.isValid() ? QVariant(l.documentDate.startOfDay()) : QVariant(), l.responsible.left(50), l.productId,
              l.lotId, l.company});
    audit(l.application, l.responsible, u"ALTERANDO LOTE:"_s + lotTail(l));
    t.commit();
}

// The row and its quantity stay in the table; clearing LoteAtivo is what removes the lot from
// GetLotQuantity. ReactivateLot reverses it.
void TdtmProduto::DeactivateLot(const QString& company, const QString& productId, const QString& lotId, const QString& responsible,
                                const QString& application)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    db::exec(c,
             u"UPDATE tbLoteProduto SET LoteAtivo = 0, DtDesativacao = "_s + d.currentDateTime()
                 + u", RespDesativacao = ? WHERE CodigoProduto = ? AND idLote = ? AND idEmpresa = ?"_s,
             {responsible.left(50), productId, lotId, company});
    audit(application, responsible, u"INATIVADO LOTE:"_s + lotId + u" ID PRODUTO:"_s + productId + u" EMPRESA:"_s + company);
    t.commit();
}

void TdtmProduto::ReactivateLot(const QString& company, const QString& productId, const QString& lotId, const QString& responsible,
                                const QString& application)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // Clearing the deactivation stamp means the table no longer shows who had deactivated the lot
    // or when.
    db::exec(c,
             u"UPDATE tbLoteProduto SET LoteAtivo = 1, DtDesativacao = NULL, RespDesativacao = NULL "
             "WHERE CodigoProduto = ? AND idLote = ? AND idEmpresa = ?"_s,
             {productId, lotId, company});
    audit(application, responsible, u"ATIVADO LOTE:"_s + lotId + u" ID PRODUTO:"_s + productId + u" EMPRESA:"_s + company);
    t.commit();
}

// ------------------------------------------------------------ sale units

int TdtmProduto::OpenSaleUnits(const QString& productId)
{
    const db::Dialect d = db::Dialect::of(connection());
    m_qryUndVenda = db::fetchAll(connection(),
                                 u"SELECT Codigo, Und, Multiplo, Comissao, Codprd, PrecoCusto, Margem, PrecoVenda, PrecoVenda2, Senha "
                                 "FROM tbConversaoUND WHERE Codigo = ? ORDER BY Multiplo, "_s
                                     + d.ciOrder(u"Und"_s),
                                 {productId});
    return int(m_qryUndVenda.size());
}

// Leaves the matching rows in the shared m_qry, replacing whatever an earlier query had put there.
bool TdtmProduto::SaleUnitExists(const QString& productId, const QString& unit)
{
    m_qry = db::fetchAll(connection(), u"SELECT * FROM tbConversaoUND WHERE Codigo = ? AND Und = ?"_s, {productId, unit});
    return !m_qry.isEmpty();
}

// Does not look for an existing row of the same product and unit; SaleUnitExists answers that
// question. The log's user and system come from the login session, whereas DeleteSaleUnit takes
// them from its caller.
void TdtmProduto::InsertSaleUnit(const SaleUnit& u)
{
    if (u.factor <= Money())
        throw ProductError(u"O múltiplo da unidade deve ser maior que zero."_s);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    db::exec(c,
             u"INSERT INTO tbConversaoUND (Codigo, Codprd, Und, Multiplo, PrecoCusto, Margem, PrecoVenda, PrecoVenda2, Comissao, Senha) "
             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
             {u.productId, u.barcode, u.unit, u.factor.toDb(), u.cost.toDb(), u.margin.toDb(), u.retailPrice.toDb(),
              u.wholesalePrice.toDb(), u.commission.toDb(), u.senha});
    audit(login::session().systemName, login::session().userName,
          u"Ins.Unidade para Produto:"_s + u.productId + u'-' + u.barcode + u' ' + u.unit);
    t.commit();
}

void TdtmProduto::UpdateSaleUnit(const SaleUnit& u)
{
    if (u.factor <= Money())
        throw ProductError(u"O múltiplo da unidade deve ser maior que zero."_s);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // The unit's name is part of the key, so it cannot be renamed here. The other fields are
    // overwritten together, and the caller must therefore fill in the whole SaleUnit, not just
    // what changed.
    db::exec(c,
             u"UPDATE tbConversaoUND SET Codprd = ?, Multiplo = ?, PrecoCusto = ?, Margem = ?, PrecoVenda = ?, PrecoVenda2 = ?, "
             "Comissao = ?, Senha = ? WHERE Codigo = ? AND Und = ?"_s,
             {u.barcode, u.factor.toDb(), u.cost.toDb(), u.margin.toDb(), u.retailPrice.toDb(), u.wholesalePrice.toDb(),
              u.commission.toDb(), u.senha, u.productId, u.unit});
    audit(login::session().systemName, login::session().userName,
          u"Alt.Unidade do Produto:"_s + u.productId + u'-' + u.barcode + u' ' + u.unit);
    t.commit();
}

// The log text is written exactly as the caller composed it, before the commit.
void TdtmProduto::DeleteSaleUnit(const QString& productId, const QString& unit, const QString& user, const QString& application,
                                 const QString& logText)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    db::exec(c, u"DELETE FROM tbConversaoUND WHERE Codigo = ? AND Und = ?"_s, {productId, unit});
    audit(application, user, logText);
    t.commit();
}
