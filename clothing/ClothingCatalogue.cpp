/*
 * Keeps a clothing catalogue in the database: lines in Linhas, their models in Modelo, one Prodto
 * row per size of a model, and one Estoq row per product and store. New model, product and bar
 * codes come from shared counters, then SaveSizeProduct writes the product and saveStockRows hands
 * its prices to TdtmProduto for each store. The model's reference is repeated in Prodto and Estoq,
 * so changes to it must reach those tables too. Inactive models and sizes are not deleted but
 * carry a leading '*' in Reffab or Codtam, which other queries here rely on. Refusals meant for
 * the user are thrown as ProductError, and the tax and cost breakdown of a product is read from
 * the shared PriceFormationValues instance.
 */
#include "clothing/ClothingCatalogue.h"

#include "backoffice/stock/PriceFormation.h"
#include "backoffice/stock/ProductError.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/TdmProdutos.h"
#include "clothing/TDmProd.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"
#include "core/TextRoutines.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

using namespace Qt::StringLiterals;

namespace {

// Amounts bound to the statements below pass through here, so Money alone decides the form in
// which they are stored.
QVariant money(Money m) { return m.toDb(); }

// Pads with zeros on the left, so 42 gives "000042". A longer number is not cut: 1000000 comes out
// with seven digits, so a caller that needs a fixed width has to check the range first.
QString sixDigits(qint64 n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }

// Builds the value list at the end of the model audit texts; an empty value still leaves its
// semicolon, so the positions stay constant.
QString joined(std::initializer_list<QString> parts)
{
    return QStringList(parts).join(QLatin1Char(';'));
}

} // namespace

// The handler set here captures this, so it may run only while this catalogue exists, and it takes
// the place of any handler assigned to modelScrolled before.
ClothingCatalogue::ClothingCatalogue(TNucleo& nucleo, TdtmProduto& produto, TDmProd& dmProd, TdtmSistema& log)
    : m_nucleo(nucleo), m_produto(produto), m_dmProd(dmProd), m_log(log)
{
    // the sizes follow the current model, in the workstation's store
    m_dmProd.modelScrolled = [this](const QString& model) {
        OpenModelProductsInStore(model, m_nucleo.parametro().GetIdEstoqueAcabado());
    };
}

// Asked from the core at each call instead of being kept, so a method works on whatever connection
// is current when it starts.
QSqlDatabase ClothingCatalogue::connection() const
{
    return m_nucleo.conexao().GetAdoConnection();
}

// Tells whether a line of the brand already has a model with this reference and colour, and if so
// shows the user which line. The brand is a column of the line, hence the join. With several
// matches the lowest Codlin is named. The reference is compared exactly, so a model marked
// inactive, whose reference starts with '*', does not match the plain reference.
bool ClothingCatalogue::CheckModelExistsForBrand(const QString& brand, const QString& reference, const QString& colour)
{
    const auto row = db::fetchOne(connection(),
                                  u"SELECT l.Codlin, l.Nomlin, l.Codmar, l.Codseg, l.Codgrp FROM Linhas l JOIN Modelo m ON m.Codlin = l.Codlin "
                                  "WHERE m.Reffab = ? AND m.Descor = ? AND l.Codmar = ? ORDER BY l.Codlin LIMIT 1"_s,
                                  {reference, colour, brand});
    if (!row)
        return false;
    prompts::cancelBox(Prompt::Icon::Warning,
                       u"MODELO JÁ CADASTRADO PARA A SEGUINTE LINHA\r\nLINHA: "_s + row->value(u"Codlin"_s).toString()
                           + u"\r\nDESCR.: "_s + row->value(u"Nomlin"_s).toString(),
                       Tmsn::defaultCaption());
    return true;
}

// Reserves the next model code, inserts the model and writes the audit line in one transaction,
// then returns the six-digit code. The counter is taken inside that transaction, so the code and
// the row that uses it belong to the same unit of work.
QString ClothingCatalogue::InsertModel(const QString& line, const QString& reference, const QString& colour, const QString& material,
                                       const QString& targetPublic, const QString& module, const QString& user)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // two workstations adding models wait for each other on the counter
    // "Modelo", which also keeps the codes the XML importer hands out before
    // it writes their models
    const qint64 next = counters::reserveNext(c, u"Modelo"_s, [&] {
        // CodMod is text, so its digits are turned into a number before MAX; an empty table gives
        // 0.
        return db::scalar(c, u"SELECT COALESCE(MAX("_s + d.digitsAsInteger(u"CodMod"_s) + u"), 0) FROM Modelo"_s).toLongLong();
    });
    // Has to come before sixDigits, which would turn 1000000 into a seven-digit code instead of
    // failing.
    if (next > 999999)
        throw ProductError(u"Os códigos de modelo chegaram a 999999: não há código livre para um novo modelo."_s);
    const QString code = sixDigits(next);
    db::exec(c, u"INSERT INTO Modelo (CodMod, Codlin, Reffab, Descor, DesMaterial, PublicoAlvo) VALUES (?, ?, ?, ?, ?, ?)"_s,
             {code, line, reference, colour, material, targetPublic});
    m_log.WriteSystemLog(c, module, user, u"Inserindo novo modelo: "_s + joined({line, reference, colour, material, targetPublic}));
    t.commit();
    return code;
}

// Changes a model and the copies of its reference in one transaction. It also empties the model's
// Codtam. The result is true on every normal return; failures leave as exceptions.
bool ClothingCatalogue::UpdateModel(const QString& model, const QString& reference, const QString& colour, const QString& material,
                                    const QString& targetPublic, const QString& module, const QString& user)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    db::exec(c, u"UPDATE Modelo SET Codtam = '', Reffab = ?, Descor = ?, DesMaterial = ?, PublicoAlvo = ? WHERE CodMod = ?"_s,
             {reference, colour, material, targetPublic, model});
    // The time is the database's, not the workstation's, so the update stamps of different
    // machines can be compared.
    const QDateTime now = db::toDateTime(db::scalar(c, u"SELECT "_s + d.currentDateTime()));
    // Prodto and Estoq hold their own copy of the reference. ApplyModelPricesAndTaxes picks
    // products by Prodto.Reffab when it covers all colours, so a copy left behind would drop these
    // products from that scope.
    db::exec(c, u"UPDATE Prodto SET Dtaatu = ?, Reffab = ? WHERE CodMod = ?"_s, {now, reference, model});
    db::exec(c, u"UPDATE Estoq SET Reffab = ? WHERE Codmod = ?"_s, {reference, model});
    m_log.WriteSystemLog(c, module, user, u"Alterando modelo: "_s + joined({model, reference, colour, material, targetPublic}));
    t.commit();
    return true;
}

// Opens the models of a line and places the listing on the one with the given reference and
// colour, for example one that was just saved.
void ClothingCatalogue::OpenLineModelsAt(const QString& line, const QString& reference, const QString& colour)
{
    Dataset& models = m_dmProd.dataset(u"sp_PesqModelo"_s);
    const int n = models.Open({{u"CodLin"_s, line}});
    // The row falls back to the first when nothing matches, and to -1 when the line has no models.
    int at = n > 0 ? 0 : -1;
    for (int i = 0; i < n; ++i)
        if (models.value(i, u"Reffab"_s).toString() == reference && models.value(i, u"Descor"_s).toString() == colour) {
            at = i;
            break;
        }
    // Called by hand with the row found, so that what depends on the current model follows it,
    // also for -1.
    m_dmProd.sp_PesqModeloAfterScroll(at);
}

void ClothingCatalogue::OpenModelProductsInStore(const QString& model, const QString& store)
{
    m_dmProd.dataset(u"sp_PesqProdto"_s).Open({{u"Codloj"_s, store}, {u"Codmod"_s, model}});
}

int ClothingCatalogue::NextLineNumber()
{
    return TdmProdutos::NextLineCode(connection());
}

// Six-digit text form of the line number, as SaveLine stores it in Codlin.
QString ClothingCatalogue::NextLineCodeText()
{
    return sixDigits(NextLineNumber());
}

QString ClothingCatalogue::NextProductCode()
{
    return NextProductCode(connection());
}

// Reserves a product code on the connection given, so a caller with an open transaction can have
// the counter take part in it. The code is ten digits with leading zeros: 1234 becomes
// "0000001234". Database errors are turned into ProductError, so callers have one type to catch
// for a code that could not be obtained.
QString ClothingCatalogue::NextProductCode(QSqlDatabase c)
{
    const db::Dialect d = db::Dialect::of(c);
    qint64 next = 0;
    try {
        next = counters::reserveNext(c, u"Prodto.Cod_Produto"_s, [&] {
            // codes of the manufacturers' bar codes ("789...") never raise it
            return db::scalar(c, u"SELECT COALESCE(MAX("_s + d.digitsAsInteger(u"Cod_Produto"_s)
                                     + u"), 0) FROM Prodto WHERE substr(COALESCE(Cod_Produto, ''), 1, 3) <> '789'"_s)
                .toLongLong();
        });
    } catch (const db::Error& e) {
        // no code is made up: a code taken without the counter could be one
        // already in use, whose product the register would then overwrite
        throw ProductError(u"Não foi possível obter o código do novo produto: "_s + e.message());
    }
    // Ten digits is the width that GenerateSizeCodes counts on: "20" plus the code must make
    // exactly twelve digits before the check digit.
    if (next > 9999999999LL)
        throw ProductError(u"Os códigos de produto chegaram a 9999999999: não há código livre para um novo produto."_s);
    return QStringLiteral("%1").arg(next, 10, 10, QLatin1Char('0'));
}

// Builds an EAN-13 bar code from "20", the brand, a six-digit sequence and the check digit. The
// brand must have four digits and the prefix must be "20" plus that brand, as RegisterWholeGrade
// passes it, because the sequence is looked up by prefix while the code is built from the brand.
// Brand "0012" with sequence 46 gives "200012000046", whose check digit is 9, so "2000120000469".
QString ClothingCatalogue::NextModelBarcode(const QString& prefix, const QString& brand)
{
    QSqlDatabase c = connection();
    const qint64 sequence = counters::reserveNext(c, u"Prodto.Codprd"_s, prefix, [&] {
        // run by reserveNext under the counter's lock
        const QString highest = db::scalar(c, u"SELECT MAX(Codprd) FROM Prodto WHERE substr(Codprd, 1, 6) = ?"_s, {prefix}).toString();
        bool ok = false;
        // Skips the six-character prefix and leaves out the check digit: "2000120000452" yields
        // "000045", so 45. With no code under the prefix the text is empty, the conversion fails
        // and 0 is used.
        const qint64 n = highest.mid(6, 6).toLongLong(&ok);
        return ok ? n : 0;
    });
    // The sequence has six places; one more digit would make the code too long for an EAN-13.
    if (sequence > 999999)
        throw ProductError(u"Os códigos de barras da marca "_s + brand + u" chegaram a 999999: não há código livre."_s);
    const QString twelve = u"20"_s + brand + QStringLiteral("%1").arg(sequence, 6, 10, QLatin1Char('0'));
    return twelve + Ean13CheckDigit(twelve);
}

// Expects the first twelve digits of the code, without the check digit; the result is text that
// callers append to them.
QString ClothingCatalogue::Ean13CheckDigit(const QString& digits)
{
    return textroutines::ComputeEanCheckDigit(digits);
}

// Inserts or updates the product whose Cod_Produto is p.productId, in one transaction. The
// purchase price, sale price and margin in p are not written here: they belong to the stock rows.
// The cost and credit columns come from PriceFormationValues, so that shared instance must hold
// this product's figures before the call.
void ClothingCatalogue::SaveSizeProduct(const SizeProduct& p)
{
    const PriceFormationValues& pf = PriceFormationValues::instance();
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // The row is read with the dialect's locking clause, so the old bar code compared below cannot
    // be changed by another workstation before the commit, where the database supports such locks.
    const auto existing = db::fetchOne(c, u"SELECT Codprd FROM Prodto WHERE Cod_Produto = ?"_s + d.forUpdate(), {p.productId});
    const QString oldBarcode = existing ? existing->value(0).toString() : QString();
    const bool changed = existing && oldBarcode != p.barcode;
    if (p.barcode.trimmed().isEmpty())
        throw ProductError(u"Informe o código de barras do tamanho."_s);
    // With an unchanged bar code the check must be skipped, since the product's own row would be
    // counted as a use. When the code changes, the product's rows still carry the old one, so a
    // match on the new code is another use of it.
    if (!existing || changed) {
        // a bar code names one product: a code already kept elsewhere is refused
        const qint64 used = db::scalar(c, u"SELECT (SELECT COUNT(*) FROM Prodto WHERE Codprd = ?) + (SELECT COUNT(*) FROM Estoq WHERE Codprd = ?)"_s,
                                       {p.barcode, p.barcode})
                                .toLongLong();
        if (used > 0)
            throw ProductError(u"O código de barras "_s + p.barcode + u" já está em uso."_s);
    }
    // This list and the values below are paired by position, so a column added to one needs its
    // value at the same place in the other. The names do not always agree: SubsIcms takes
    // freightSt and Servico takes variablePrice. DescPadrao is bound to a zero amount.
    const QStringList columns{
        u"Codprd"_s, u"Codlin"_s, u"Reffab"_s, u"CodMod"_s, u"Codtam"_s, u"Cod_Produto"_s, u"Codcor"_s, u"Dtaatu"_s, u"Fracao"_s,
        u"DescPadrao"_s, u"Descmaximo"_s, u"NCM"_s, u"CEST"_s, u"CSTorigem"_s, u"CSTIcms"_s, u"CSTIpi"_s, u"CSTPis"_s,
        u"CSTCofins"_s, u"Csosn"_s, u"Icms"_s, u"II"_s, u"IPI"_s, u"Pis"_s, u"Cofins"_s, u"RedBase"_s, u"Incentivo"_s,
        u"DescComercial"_s, u"CredIcms"_s, u"AntIcms"_s, u"SubsIcms"_s, u"PrecoInventario"_s, u"Frete"_s, u"CFinanceiro"_s,
        u"PrecoAquisicao"_s, u"ISS"_s, u"Irpj"_s, u"Cssl"_s, u"Comissao"_s, u"CAdministrativo"_s, u"CustoCartao"_s, u"Lucro"_s,
        u"PrecoSemLucro"_s, u"PrecoComLucro"_s, u"CredPis"_s, u"CredCofins"_s, u"TaxaSuframa"_s, u"Simples"_s,
        u"Fracionado"_s, u"Servico"_s, u"Promocao"_s, u"Kit"_s};
    const QVariantList values{
        p.barcode, p.line, p.reference, p.model, p.size, p.productId, p.colourCode, m_nucleo.GetServerDate().startOfDay(),
        money(Money::fromUnits(p.fraction)), money(Money()), money(p.maximumDiscount), p.ncm, p.cest, p.cstOrigin, p.cstIcms,
        p.cstIpi, p.cstPis, p.cstCofins, p.csosn, money(p.icms), money(p.ii), money(p.ipi), money(p.pis), money(p.cofins),
        money(p.baseReduction), money(pf.incentive), money(pf.commercialDiscount), money(pf.icmsCredit),
        money(pf.icmsAnticipation), money(pf.freightSt), money(pf.inventoryPrice), money(pf.freight), money(pf.financialCost),
        money(pf.acquisitionPrice), money(pf.iss), money(pf.irpj), money(pf.csll), money(pf.commission),
        money(pf.administrativeCost), money(pf.cardCost), money(pf.profit), money(pf.priceWithoutProfit),
        money(pf.priceWithProfit), money(pf.pisCredit), money(pf.cofinsCredit), money(pf.suframaFee), money(pf.simples),
        int(p.fractional), int(p.variablePrice), int(p.promotion), int(p.kit)};
    if (existing) {
        QStringList sets;
        for (const QString& col : columns)
            sets << col + u" = ?"_s;
        QVariantList params = values;
        // The product id is bound a second time, after the column values, for the WHERE clause.
        params << p.productId;
        db::exec(c, u"UPDATE Prodto SET "_s + sets.join(u", "_s) + u" WHERE Cod_Produto = ?"_s, params);
        // The old bar code is also the key by which other tables refer to the product, such as
        // Estoq.Codprd, so it is replaced in the listed columns within the same transaction.
        if (changed)
            TdtmProduto::ReplaceInColumns(c, TdtmProduto::BarcodeColumns(), oldBarcode, p.barcode);
    } else {
        // One placeholder is produced per column, so the statement follows the length of the
        // column list by itself.
        db::exec(c, u"INSERT INTO Prodto ("_s + columns.join(u", "_s) + u") VALUES ("_s + QStringList(columns.size(), u"?"_s).join(u", "_s)
                        + u")"_s,
                 values);
    }
    t.commit();
}

// Reserves a product code and derives the bar code from it, without writing a product. As the
// product code is unique, the bar code needs no counter of its own. Product "0000001234" gives
// "200000001234", whose check digit is 6, so the bar code is "2000000012346".
ClothingCatalogue::SizeCodes ClothingCatalogue::GenerateSizeCodes()
{
    SizeCodes codes;
    codes.productId = NextProductCode();
    const QString twelve = u"20"_s + codes.productId;
    codes.barcode = twelve + Ean13CheckDigit(twelve);
    return codes;
}

// Saves the size's stock record once for each company listed in qrEmpresas. Prices, margin and
// codes come from the product, while location, limits, wholesale price and user come from the
// stock part; all stores receive the same values.
void ClothingCatalogue::saveStockRows(const SizeProduct& p, const SizeStock& s)
{
    Dataset& companies = m_dmProd.dataset(u"qrEmpresas"_s);
    companies.Open();
    QStringList stores;
    // The store code is the third and fourth characters of Codemp: "0103" gives "03". The codes
    // are copied out first so that the dataset is closed again before any record is saved.
    for (int i = 0; i < companies.RecordCount(); ++i)
        stores << companies.value(i, u"Codemp"_s).toString().mid(2, 2);
    companies.Close();
    for (const QString& store : stores) {
        TdtmProduto::StockRecord r;
        r.storePattern = store;
        r.productId = p.productId;
        r.barcode = p.barcode;
        r.line = p.line;
        r.size = p.size;
        r.colour = p.colourCode;
        r.model = p.model;
        r.location = s.location;
        r.responsible = s.user;
        r.purchasePrice = p.purchasePrice;
        r.salePrice = p.salePrice;
        r.margin = p.margin;
        r.wholesalePrice = s.wholesalePrice;
        r.minimum = s.minimum;
        r.maximum = s.maximum;
        m_produto.SaveStoreStockRecord(r);
    }
}

// The product must be saved before its stock rows. For a new product SaveSizeProduct refuses a bar
// code that already appears in Estoq, so stock rows written first would make it refuse its own
// code. originalBarcode serves only the audit line; the replacement itself is decided by the code
// stored in Prodto.
void ClothingCatalogue::SaveSizeInEveryStore(const SizeProduct& p, const SizeStock& s, const QString& originalBarcode)
{
    SaveSizeProduct(p);
    if (!originalBarcode.isEmpty() && originalBarcode != p.barcode)
        m_log.WriteSystemLog(connection(), s.module, s.user, u"Realizando troca de código: "_s + originalBarcode + u" por "_s + p.barcode);
    saveStockRows(p, s);
}

// Returns the reason why the grade cannot be registered, or an empty text when it can. A company
// whose CRT is 1 is under the Simples Nacional regime and must give a CSOSN; for the others a
// blank one is accepted.
QString ClothingCatalogue::WholeGradeRefusal(const WholeGrade& g)
{
    if (m_nucleo.parametro().GetCompanyCRT() == 1 && g.csosn.trimmed().isEmpty())
        return u"VOCÊ PRECISA INFORMAR UM CSOSN VÁLIDO, POIS SUA EMPRESA ESTÁ CADASTRADA COMO SIMPLES NACIONAL"_s;
    return {};
}

// Registers a product and its stock rows for each size of a model and returns the new bar codes in
// the order of the sizes. Blank sizes are skipped, and a size listed twice gets two products.
// SaveSizeProduct commits each product by itself, so when a later size throws, the earlier ones
// stay registered and no list is returned.
QStringList ClothingCatalogue::RegisterWholeGrade(const WholeGrade& g)
{
    // Checked before the loop so that a refused grade uses up no codes from the counters.
    if (const QString refusal = WholeGradeRefusal(g); !refusal.isEmpty())
        throw ProductError(refusal);
    // Prices are the same for the whole grade, so one margin serves all sizes.
    const Money margin = TdtmProduto::MarginOver(g.purchasePrice, g.salePrice).round2();
    QSqlDatabase c = connection();
    QStringList created;
    for (const QString& raw : g.sizes) {
        const QString size = raw.trimmed();
        if (size.isEmpty())
            continue;
        SizeProduct p;
        p.barcode = NextModelBarcode(u"20"_s + g.brand, g.brand);
        p.productId = NextProductCode();
        p.line = g.line;
        p.reference = g.reference;
        p.size = size;
        p.colourCode = u"0000"_s;   // the colour belongs to the model
        p.model = g.model;
        p.cstOrigin = g.cstOrigin;
        p.cstIcms = g.cstIcms;
        p.cstIpi = g.cstIpi;
        p.cstPis = g.cstPis;
        p.cstCofins = g.cstCofins;
        p.csosn = g.csosn;
        p.ncm = g.ncm;
        p.cest = g.cest;
        p.purchasePrice = g.purchasePrice;
        p.salePrice = g.salePrice;
        p.margin = margin;
        p.icms = g.icms;
        p.ii = g.ii;
        p.ipi = g.ipi;
        p.pis = g.pis;
        p.cofins = g.cofins;
        p.maximumDiscount = g.maximumDiscount;
        p.baseReduction = g.baseReduction;
        p.fraction = 1;
        p.fractional = g.fractional;
        p.variablePrice = g.variablePrice;
        p.promotion = g.promotion;
        p.kit = false;
        SaveSizeProduct(p);
        m_log.WriteSystemLog(c, g.module, g.user,
                             u"Inserindo produto - Barras:"_s + p.barcode + u" Linha:"_s + g.line + u" Ref.:"_s + g.reference
                                 + u" Tam.:"_s + size);
        // Minimum and maximum are not set and keep the defaults of SizeStock.
        SizeStock st;
        st.location = g.location;
        st.user = g.user;
        st.module = g.module;
        st.wholesalePrice = g.wholesalePrice;
        saveStockRows(p, st);
        created << p.barcode;
    }
    return created;
}

// Writes taxes to the products and prices to the stock rows of a line, of one model, or of all
// colours of a model, in every store. Both updates and their logs share one transaction. The old
// prices are taken from a single stock row before the updates, and that pair stands as the
// previous price in the records of all products in the scope.
void ClothingCatalogue::ApplyModelPricesAndTaxes(const ModelPrices& p)
{
    // A blank rate counts as zero, while text that is not a number is refused with the name of the
    // tax.
    auto rate = [](const QString& text, const QString& name) {
        if (text.trimmed().isEmpty())
            return Money();
        const std::optional<Money> v = Money::parse(text);
        if (!v)
            throw ProductError(u"A alíquota de "_s + name + u" não é um número: "_s + text);
        return *v;
    };
    // All rates are parsed before the transaction starts, so a mistyped one is reported before
    // anything is written.
    const Money icms = rate(p.icms, u"ICMS"_s), ii = rate(p.ii, u"II"_s), ipi = rate(p.ipi, u"IPI"_s), pis = rate(p.pis, u"PIS"_s),
                cofins = rate(p.cofins, u"COFINS"_s);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // the scope: the line, the model, or the line's models of the model's reference
    QString scope = u"p.Codlin = ?"_s;
    QVariantList scopeParams{p.line};
    // Colours of one article are separate models with the same reference, so all colours are
    // reached through Reffab. The line condition stays in force, which keeps out an equal
    // reference in another line.
    if (!p.model.isEmpty() && p.allColours) {
        scope += u" AND p.Reffab = ?"_s;
        scopeParams << db::scalar(c, u"SELECT Reffab FROM Modelo WHERE CodMod = ?"_s, {p.model}).toString();
    } else if (!p.model.isEmpty()) {
        scope += u" AND p.CodMod = ?"_s;
        scopeParams << p.model;
    }
    // the old prices: the first stock row of the line and model (without a
    // model: of the products that have none)
    const auto old = db::fetchOne(c,
                                  u"SELECT e.PrecoVenda, e.PrecoVenda2 FROM Estoq e JOIN Prodto p ON p.Codprd = e.Codprd "
                                  "WHERE e.Codlin = ? AND p.Codlin = ? AND COALESCE(p.CodMod, '') = ? ORDER BY e.Codloj, e.Codprd LIMIT 1"_s,
                                  {p.line, p.line, p.model});
    // Without a stock row both old prices count as zero, so any price other than zero is then
    // treated as a change.
    const Money oldRetail = old ? Money::fromDb(old->value(0)) : Money();
    const Money oldWholesale = old ? Money::fromDb(old->value(1)) : Money();
    // In the order of the SET list below, with the scope's values last because the subquery comes
    // at the end of the statement.
    QVariantList productParams{p.date, p.cstOrigin, p.cstIcms, p.cstIpi, p.cstPis, p.cstCofins, p.csosn, p.ncm, money(icms),
                               money(ii), money(ipi), money(pis), money(cofins), p.cest, money(p.maximumDiscount),
                               money(p.defaultDiscount)};
    productParams << scopeParams;
    db::exec(c, u"UPDATE Prodto SET Dtaatu = ?, CSTOrigem = ?, CSTIcms = ?, CSTIpi = ?, CSTPis = ?, CSTCofins = ?, Csosn = ?, NCM = ?, "
                "Icms = ?, II = ?, Ipi = ?, Pis = ?, Cofins = ?, CEST = ?, DescMaximo = ?, DescPadrao = ? "
                "WHERE Codprd IN (SELECT p.Codprd FROM Prodto p WHERE "_s
                    + scope + u")"_s,
             productParams);
    QVariantList stockParams{money(p.purchasePrice), money(p.salePrice), money(p.wholesalePrice), money(p.margin)};
    stockParams << scopeParams;
    db::exec(c, u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ?, PrecoVenda2 = ?, Margem = ? "
                "WHERE Codprd IN (SELECT p.Codprd FROM Prodto p WHERE "_s
                    + scope + u")"_s,
             stockParams);
    // Price records are written only if the retail or wholesale price differs from the old pair.
    // The products are read after the update, so the prices in these rows are already the new
    // ones.
    if (p.salePrice != oldRetail || p.wholesalePrice != oldWholesale) {
        const QList<QSqlRecord> products = db::fetchAll(
            c, u"SELECT DISTINCT e.Cod_Produto, e.Codprd, e.Codlin, p.CodMod, e.PrecoVenda, e.PrecoVenda2 FROM Estoq e "
               "JOIN Prodto p ON p.Codprd = e.Codprd WHERE "_s
                   + scope + u" ORDER BY e.Codprd"_s,
            scopeParams);
        QString lastBarcode;
        for (const QSqlRecord& r : products) {
            // one record per product, whatever its stores
            const QString barcode = r.value(1).toString();
            // A product can come back several times despite DISTINCT, when its stock rows differ
            // in a selected column. ORDER BY puts equal bar codes next to each other, so comparing
            // with the previous one is enough.
            if (barcode == lastBarcode)
                continue;
            lastBarcode = barcode;
            const Money retail = Money::fromDb(r.value(4));
            // The first argument stands where AdjustProductPricesInStore passes a store code; here
            // the change is not tied to one store.
            m_produto.LogPriceChange(u"%%"_s, r.value(0).toString(), barcode, r.value(2).toString(), r.value(3).toString(), p.user,
                                     oldRetail, retail, oldWholesale, Money::fromDb(r.value(5)));
            m_log.WriteSystemLog(c, p.module, p.user,
                                 u"Alterando Preço de Venda CodPrd:"_s + barcode + u"; PrcVenda:"_s + retail.format(u"###,###,##0.00")
                                     + u"; PrcVendaAnterior:"_s + oldRetail.format(u"###,###,##0.00"));
        }
    }
    t.commit();
}

// Stores the decompose flag and the prices summed from the kit's components, in all stores that
// stock the kit. The totals take no kit id, so m_produto must already be working on the kit named
// by kitId. The margin is a percentage over cost: cost 80.00 and price 100.00 give 20 * 100 / 80 =
// 25.00.
void ClothingCatalogue::SaveKitDecomposeAndPrices(const QString& kitId, bool decompose)
{
    // Cost and price are rounded before the margin is worked out, so the margin agrees with the
    // amounts that are stored.
    const Money cost = m_produto.KitPurchaseTotal().round2();
    const Money price = m_produto.KitSaleTotal().round2();
    // a kit of components without cost keeps a margin of 0
    const Money margin = cost.isZero() ? Money() : (price - cost).mul(Money::fromUnits(100)).div(cost).round2();
    QSqlDatabase c = connection();
    db::Transaction t(c);
    db::exec(c, u"UPDATE Prodto SET DecomporNaVenda = ? WHERE Cod_Produto = ?"_s, {int(decompose), kitId});
    db::exec(c, u"UPDATE Estoq SET PrecoCompra = ?, PrecoVenda = ?, Margem = ? WHERE Cod_Produto = ?"_s,
             {money(cost), money(price), money(margin), kitId});
    t.commit();
}

// Searches clothing by four patterns with inactive models and sizes left out, and passes on the
// result of OpenClothingSearch.
int ClothingCatalogue::OpenProductSearchByModel(const QString& linePattern, const QString& referencePattern, const QString& brandPattern,
                                                const QString& codePattern)
{
    TdtmProduto::ClothingSearch s;
    s.L = linePattern;
    s.C = referencePattern;
    s.M = brandPattern;
    s.Cod = codePattern;
    s.hideInactiveModelsAndSizes = true;
    return m_produto.OpenClothingSearch(s);
}

namespace {

// Common entry check of the three store price methods below. They call it before opening a
// transaction, so a zero cost or a blank store is refused before the database is touched.
Money storeMargin(const ClothingCatalogue::StorePrices& p)
{
    if (p.purchasePrice.isZero())
        throw ProductError(u"O preço de compra é zero: a margem não pode ser calculada."_s);
    if (p.store.trimmed().isEmpty())
        throw ProductError(u"A LOJA NÃO PODE SER EM BRANCO"_s);
    return TdtmProduto::MarginOver(p.purchasePrice, p.salePrice).round2();
}

// The audit text of a price written to a store's stock row.
QString storePriceAudit(const ClothingCatalogue::StorePrices& p, const QString& codeLabel, const QString& barcode, Money margin,
                        Money oldRetail)
{
    return u"Realizando Ajuste de Preço no Estoque da Loja:"_s + p.store + u"; "_s + codeLabel + u':' + barcode + u"; prcCusto:"_s
           + p.purchasePrice.format(u"0.00") + u"; Margem:"_s + margin.format(u"0.00") + u"; prcVendaAtual:"_s
           + p.salePrice.format(u"0.00") + u"; prcVendaAnterior:"_s + oldRetail.toPlainText();
}

} // namespace

// Puts all products of a line into a store that has none of them yet, each with stock 0 and the
// same prices, and returns the margin that was stored. A line with five products gives five Estoq
// rows.
Money ClothingCatalogue::InsertLineInStore(const StorePrices& p, const QString& line)
{
    const Money margin = storeMargin(p);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // A single stock row of the line in this store is enough to refuse, because the insert below
    // takes all products of the line and would repeat those already there.
    if (db::scalar(c, u"SELECT COUNT(*) FROM Estoq WHERE Codlin = ? AND Codloj = ?"_s, {line, p.store}).toLongLong() > 0)
        throw ProductError(u"OPERAÇÃO NÃO PODE SER REALIZADA COM ESTA LOJA,\nPOIS A MESMA JÁ POSSUI ESTE PRODUTO CADASTRADO NO SEU ESTOQUE"_s);
    db::exec(c,
             u"INSERT INTO Estoq (Codloj, Codlin, Cod_Produto, Codprd, Codmod, Codtam, Atual, PrecoCompra, Margem, PrecoVenda) "
             "SELECT ?, Codlin, Cod_Produto, Codprd, CodMod, Codtam, 0, ?, ?, ? FROM Prodto WHERE Codlin = ?"_s,
             {p.store, money(p.purchasePrice), money(margin), money(p.salePrice), line});
    db::exec(c, u"UPDATE Prodto SET Dtaatu = ? WHERE Codlin = ?"_s, {m_nucleo.GetServerDate().startOfDay(), line});
    m_log.WriteSystemLog(c, p.module, p.user, u"Inserindo produto em estoque - Codloj: "_s + p.store + u" Codlin: "_s + line);
    t.commit();
    return margin;
}

// Sets cost, margin and retail price of one product in one store and returns the margin. The stock
// row must exist already; this method does not create it. The wholesale price is left as it is.
Money ClothingCatalogue::AdjustProductPricesInStore(const StorePrices& p, const QString& barcode)
{
    const Money margin = storeMargin(p);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // Read before the update, as the old prices and codes are needed for the logs afterwards.
    const std::optional<QSqlRecord> old = db::fetchOne(
        c, u"SELECT PrecoVenda, PrecoVenda2, Cod_Produto, Codprd, Codlin, Codmod FROM Estoq WHERE Codprd = ? AND Codloj = ?"_s,
        {barcode, p.store});
    if (!old)
        throw ProductError(u"Produto sem estoque na loja "_s + p.store + u": "_s + barcode);
    // A price column that is NULL counts as zero.
    const auto moneyOf = [](const QVariant& v) { return v.isNull() ? Money() : Money::fromDb(v); };
    const Money oldRetail = moneyOf(old->value(0)), wholesale = moneyOf(old->value(1));
    db::exec(c, u"UPDATE Estoq SET PrecoCompra = ?, Margem = ?, PrecoVenda = ? WHERE Codprd = ? AND Codloj = ?"_s,
             {money(p.purchasePrice), money(margin), money(p.salePrice), barcode, p.store});
    db::exec(c, u"UPDATE Prodto SET Dtaatu = ? WHERE Codprd = ?"_s, {m_nucleo.GetServerDate().startOfDay(), barcode});
    // The price record is written only when the retail price moves, with the wholesale price given
    // as both old and new. The system log line below is written in either case, since cost or
    // margin may have changed.
    if (oldRetail != p.salePrice)
        m_produto.LogPriceChange(p.store, old->value(2).toString(), barcode, old->value(4).toString(), old->value(5).toString(), p.user,
                                 oldRetail, p.salePrice, wholesale, wholesale);
    m_log.WriteSystemLog(c, p.module, p.user, storePriceAudit(p, u"CodPrd"_s, barcode, margin, oldRetail));
    t.commit();
    return margin;
}

// Gives all products of a line the same cost, margin and retail price in one store and returns the
// margin. The products are listed from the stock rows of any store; for one that p.store does not
// stock, the Estoq update matches no row, though its Dtaatu is still set and an audit line is
// written.
Money ClothingCatalogue::AdjustLinePricesInStore(const StorePrices& p, const QString& line)
{
    const Money margin = storeMargin(p);
    QSqlDatabase c = connection();
    db::Transaction t(c);
    const auto moneyOf = [](const QVariant& v) { return v.isNull() ? Money() : Money::fromDb(v); };
    const QList<QSqlRecord> listed = db::fetchAll(
        c, u"SELECT DISTINCT e.Cod_Produto, e.Codprd, e.Codlin, p.CodMod, e.PrecoVenda, e.PrecoVenda2 FROM Estoq e "
           "INNER JOIN Prodto p ON p.Codprd = e.Codprd WHERE e.Codlin = ? ORDER BY e.Codprd"_s,
        {line});
    const QDateTime today = m_nucleo.GetServerDate().startOfDay();
    for (const QSqlRecord& r : listed) {
        const QString barcode = r.value(1).toString();
        // Read again for each listed row, inside the same transaction. A bar code that is listed
        // twice, because its prices differ between stores, already shows the new retail price the
        // second time and so gets no second price record.
        const std::optional<QSqlRecord> old =
            db::fetchOne(c, u"SELECT PrecoVenda, PrecoVenda2 FROM Estoq WHERE Codprd = ? AND Codloj = ?"_s, {barcode, p.store});
        const Money oldRetail = old ? moneyOf(old->value(0)) : Money();
        const Money oldWholesale = old ? moneyOf(old->value(1)) : Money();
        db::exec(c, u"UPDATE Estoq SET PrecoCompra = ?, Margem = ?, PrecoVenda = ? WHERE Codprd = ? AND Codloj = ?"_s,
                 {money(p.purchasePrice), money(margin), money(p.salePrice), barcode, p.store});
        db::exec(c, u"UPDATE Prodto SET Dtaatu = ? WHERE Codprd = ?"_s, {today, barcode});
        // Without a stock row in this store there was no price to change, so no price record is
        // written.
        if (old && oldRetail != p.salePrice)
            m_produto.LogPriceChange(p.store, r.value(0).toString(), barcode, r.value(2).toString(), r.value(3).toString(), p.user,
                                     oldRetail, p.salePrice, oldWholesale, moneyOf(r.value(5)));
        m_log.WriteSystemLog(c, p.module, p.user, storePriceAudit(p, u"Codprd"_s, barcode, margin, oldRetail));
    }
    t.commit();
    return margin;
}

// Inserts or updates a line and returns its code: a newly taken one when inserting, otherwise the
// one in l.
QString ClothingCatalogue::SaveLine(const Line& l, bool inserting)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    // The supplier is not entered with the line but copied from its brand; an unknown brand leaves
    // it empty.
    const std::optional<QSqlRecord> brand = db::fetchOne(c, u"SELECT Codforn FROM Marcas WHERE Codmar = ?"_s, {l.brand});
    const QString supplier = brand ? brand->value(0).toString() : QString();
    QString code = l.code;
    // Both statements name their columns in this order and have Codlin last, so one list serves
    // the insert and the update.
    const QVariantList values{l.name, l.ncm, l.unit, l.brand, l.department, l.sector, l.photoPath, l.usage, supplier};
    if (inserting) {
        code = NextLineCodeText();
        db::exec(c, u"INSERT INTO Linhas (Nomlin, NCM, Und, Codmar, Codseg, Codgrp, LocalFotoLinha, obsLinha, Codforn, Codlin) "
                    "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 values + QVariantList{code});
    } else {
        db::exec(c, u"UPDATE Linhas SET Nomlin = ?, NCM = ?, Und = ?, Codmar = ?, Codseg = ?, Codgrp = ?, LocalFotoLinha = ?, "
                    "obsLinha = ?, Codforn = ? WHERE Codlin = ?"_s,
                 values + QVariantList{code});
    }
    t.commit();
    return code;
}

// Deletes the line unless it still has an active model, in which case it returns false and changes
// nothing. Models whose reference starts with '*' are inactive and do not hold the line back;
// their own rows are not deleted here.
bool ClothingCatalogue::DeleteLine(const QString& line)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    if (db::scalar(c, u"SELECT COUNT(*) FROM Modelo WHERE Codlin = ? AND Reffab NOT LIKE '*%'"_s, {line}).toLongLong() > 0)
        return false;
    db::exec(c, u"DELETE FROM Linhas WHERE Codlin = ?"_s, {line});
    t.commit();
    return true;
}

// Keeps one specification per line: the update is tried first, and a row is inserted only when it
// touched none.
void ClothingCatalogue::SaveLineSpecification(const QString& line, const QString& photoPath, const QString& application)
{
    QSqlDatabase c = connection();
    db::Transaction t(c);
    if (db::execAffected(c, u"UPDATE Especifica SET CaminhoFoto = ?, Aplicacao = ? WHERE Codlin = ?"_s, {photoPath, application, line}) == 0)
        db::exec(c, u"INSERT INTO Especifica (Codlin, CaminhoFoto, Aplicacao) VALUES (?, ?, ?)"_s, {line, photoPath, application});
    t.commit();
}

// Carries a line's changed data down to its products and stock rows in one transaction.
void ClothingCatalogue::PropagateLineFiscalAndClass(const QString& line, const QString& cest, const QString& ncm,
                                                    const QString& department, const QString& brand, const QString& group)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    const QDateTime now = db::toDateTime(db::scalar(c, u"SELECT "_s + d.currentDateTime()));
    db::exec(c, u"UPDATE Prodto SET Dtaatu = ? WHERE Codlin = ?"_s, {now, line});
    // The CEST goes only to products with the given NCM, since the two codes belong together; a
    // product of the line with another NCM keeps its own CEST. The date above is set for all
    // products of the line.
    db::exec(c, u"UPDATE Prodto SET CEST = ? WHERE Codlin = ? AND NCM = ?"_s, {cest, line, ncm});
    db::exec(c, u"UPDATE Estoq SET CodSeg = ?, Codmar = ?, Codgrp = ? WHERE Codlin = ?"_s, {department, brand, group, line});
    t.commit();
}

// Puts '*' before the size, so "M" becomes "*M"; the product and its stock rows stay. COALESCE is
// needed because joining text to NULL gives NULL, which would lose the mark. An existing mark is
// not looked for, so a second call gives "**M".
void ClothingCatalogue::MarkSizeInactive(const QString& barcode)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    const QDateTime now = db::toDateTime(db::scalar(c, u"SELECT "_s + d.currentDateTime()));
    db::exec(c, u"UPDATE Prodto SET Codtam = '*' || COALESCE(Codtam, ''), Dtaatu = ? WHERE Codprd = ?"_s, {now, barcode});
}

// Puts '*' before the model's reference in Modelo only; the copies in Prodto and Estoq are not
// changed. From then on DeleteLine no longer counts the model and CheckModelExistsForBrand does
// not find it by its plain reference. UpdateModel overwrites the reference, so saving a plain one
// there takes the mark off.
void ClothingCatalogue::MarkModelInactive(const QString& model)
{
    db::exec(connection(), u"UPDATE Modelo SET Reffab = '*' || COALESCE(Reffab, '') WHERE CodMod = ?"_s, {model});
}

// Tells whether a product other than exclude has this bar code and a stock row in the store.
// Passing the product's current code as exclude keeps it from being reported against itself. The
// joins are inner, so a product without a matching model and line is not found. lineName may be
// null and is written only when the result is true.
bool ClothingCatalogue::IsBarcodeUsedInStore(const QString& store, const QString& exclude, const QString& barcode, QString* lineName)
{
    const auto row = db::fetchOne(connection(),
                                  u"SELECT l.Codlin, l.Nomlin, l.Und, l.Codmar, l.Codseg, l.Codgrp FROM Linhas l "
                                  "JOIN Modelo m ON m.Codlin = l.Codlin JOIN Prodto p ON p.Codlin = m.Codlin AND p.CodMod = m.CodMod "
                                  "JOIN Estoq e ON e.Codprd = p.Codprd AND e.Codloj = ? "
                                  "WHERE p.Codprd = ? AND p.Codprd <> ? ORDER BY p.Codprd LIMIT 1"_s,
                                  {store, barcode, exclude});
    if (row && lineName)
        *lineName = row->value(u"Nomlin"_s).toString();
    return row.has_value();
}

// Counts only the rows of Iteven; stock rows are asked for separately through BarcodeHasStockRows.
bool ClothingCatalogue::BarcodeHasMovements(const QString& barcode)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM Iteven WHERE Codprd = ?"_s, {barcode}).toLongLong() > 0;
}

// True for a row in any store, whatever its quantity, so a product with stock 0 counts too.
bool ClothingCatalogue::BarcodeHasStockRows(const QString& barcode)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM Estoq WHERE Codprd = ?"_s, {barcode}).toLongLong() > 0;
}

// In LinhasKit the kit is idProduto and the component idInsumo, so swapping the arguments asks the
// opposite question.
bool ClothingCatalogue::IsKitComponent(const QString& kit, const QString& component)
{
    return db::fetchOne(connection(), u"SELECT idProduto FROM LinhasKit WHERE idProduto = ? AND idInsumo = ?"_s, {kit, component})
        .has_value();
}

// Adds the listed products to the kit and returns how many were really added. The kit's contents
// are queried again before each product, which is how a repeated id is caught: for a new product
// A, the list A, A and the kit itself gives 1.
int ClothingCatalogue::AddProductsToKit(const QString& kit, const QStringList& productIds)
{
    int added = 0;
    for (const QString& id : productIds) {
        // a product already in the kit (or listed twice) is skipped, and so
        // is the kit itself when the listing shows it
        if (id == kit || IsKitComponent(kit, id))
            continue;
        m_produto.AddKitComponent(kit, id, Money::fromUnits(1));
        ++added;
    }
    return added;
}

// Lists all products of the line in code order, including sizes marked inactive, whose Codtam
// starts with '*'.
QList<QSqlRecord> ClothingCatalogue::OpenLineProductList(const QString& line)
{
    return db::fetchAll(connection(), u"SELECT Cod_produto, Codprd, Codtam FROM Prodto WHERE Codlin = ? ORDER BY Cod_produto"_s, {line});
}
