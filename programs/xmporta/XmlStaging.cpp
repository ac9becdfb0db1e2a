/*
 * Turns an NF-e file into catalogue products and a purchase note, by way of the table
 * ProdutoImportarXML, where a workstation sees only its own rows. LoadNote empties those rows,
 * reads and checks the file, then fills them from the catalogue, from known supplier links or with
 * newly reserved codes. The editing methods change the staged rows in place, and there SEQ
 * addresses one row while Codprd may address several. Save reads the file again, creates the
 * missing catalogue rows and, once no row is left incomplete, writes the purchase note with its
 * items. LoadNote must come first, since Save and the searches use the file, the store and the
 * user's answer that it leaves in the object.
 */
#include "programs/xmporta/XmlStaging.h"

#include "backoffice/general/DocumentNumbering.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/ItemNumber.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "dfe/component/FscNFe.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/xml/XmlFileRead.h"
#include "programs/livrofix/SpedFeeding.h"
#include "programs/livrofix/XmlImport.h"

#include <QDateTime>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace xmporta {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }
QString pad(qint64 value, int width) { return u"%1"_s.arg(value, width, 10, QLatin1Char('0')); }
Money m(const QVariant& v) { return Money::fromDb(v); }
// A column the record lacks gives an empty string here, just like a null or blank one, so callers
// can't tell these cases apart.
QString t(const QSqlRecord& r, const QString& c) { return r.value(c).toString().trimmed(); }
const Money kHundred = Money::fromUnits(100);

// The columns a user types on the screen; the others are refused.
const QStringList kReadOnly = {u"PrecoPedido"_s, u"DescontoTotal"_s, u"PrecoCustoTotal"_s, u"PrecoCompra"_s,
                               u"PrecoCustoUnitario"_s, u"Qtd"_s, u"Codprd"_s, u"Cadastro"_s, u"Seq"_s};
// SetValue parses these columns with ParseAmount and refuses text that is no amount. A column that
// is neither here nor read-only is stored as trimmed text.
const QStringList kMoneyColumns = {u"QtdCaixa"_s, u"PrecoVenda"_s, u"Margem"_s, u"Icms"_s,   u"Ipi"_s,
                                   u"Pis"_s,      u"Iss"_s,        u"Cofins"_s, u"II"_s,     u"RedBase"_s};
// The grid's names of the classification columns.
QString stagingColumn(const QString& c)
{
    if (c.compare(u"Segmento"_s, Qt::CaseInsensitive) == 0)
        return u"codseg"_s;
    if (c.compare(u"Marca"_s, Qt::CaseInsensitive) == 0)
        return u"codmar"_s;
    if (c.compare(u"Grupo"_s, Qt::CaseInsensitive) == 0)
        return u"codgrp"_s;
    // Other names pass through unchanged. ListRows relies on this: it adds an alias only where the
    // mapped name differs from the grid's.
    return c;
}
// F2 copies every other column to the next row; prices, codes and the
// supplier's data stay the row's own.
const QStringList kNotRepeated = {u"PrecoCustoUnitario"_s, u"PrecoCustoTotal"_s, u"PrecoCompra"_s, u"PrecoPedido"_s,
                                  u"PrecoVenda"_s,         u"DescontoTotal"_s,   u"Codprd"_s,      u"Cod_produto"_s,
                                  u"xProd"_s,              u"Qtd"_s,             u"Seq"_s,         u"Cadastro"_s};

// Used to build both the SELECT and the UPDATE in copyProduct, so the two keep the same order. The
// 15 names are part of the 28 values copied there, and a change here needs that count changed too.
// The separator must stay a comma and one space, because the string is split on it.
const QString kTaxColumns = u"Icms, Ipi, Pis, Iss, Cofins, II, RedBase, CSTICMS, CSTIPI, CSTPIS, CSTCOFINS, CSOSN, CEST, NCM, CSTORIGEM"_s;

// The store of the company with the tax id (compared without separators):
// characters 3 and 4 of its code; name: the company's name.
QString storeOf(QSqlDatabase db, const QString& taxId, QString* name = nullptr, QString* company = nullptr)
{
    // Only the table's tax id is cleaned, while taxId is compared as it was passed in. With
    // several matches the lowest codemp wins.
    for (const QSqlRecord& e : db::fetchAll(db, u"SELECT codemp, CodCgc, razsoc FROM Empresas ORDER BY codemp"_s))
        if (spedapp::CleanTaxId(e.value(1).toString()) == taxId) {
            if (name)
                *name = e.value(2).toString().trimmed();
            if (company)
                *company = e.value(0).toString().trimmed();
            // A company code of "0102" gives store "02".
            return e.value(0).toString().mid(2, 2);
        }
    return {};
}

// The day at midnight, in the form the connected engine binds. The time and offset of the note's
// date are dropped.
QVariant dayOf(QSqlDatabase db, const dfe::DateTime& d)
{
    return db::bindable(QDateTime(QDate(d.year, d.month, d.day), QTime(0, 0)), db::engineOf(db));
}

} // namespace

static NumberSeparators dotSeparators()
{
    // Amounts on this screen use a point for decimals and a comma for thousands, whatever the
    // machine's locale. ParseAmount and FormatAmount share these separators, so that formatted
    // text can be typed back.
    NumberSeparators dot;
    dot.decimal = QLatin1Char('.');
    dot.thousands = QLatin1Char(',');
    return dot;
}

std::optional<Money> ParseAmount(const QString& text) { return Money::parse(text.trimmed(), dotSeparators()); }
QString FormatAmount(Money value, QStringView mask) { return value.format(mask, dotSeparators()); }

XmlStaging::XmlStaging(QSqlDatabase db, bool clothing) : XmlStaging(db, clothing, nucleo::GetWorkstationName()) {}

// The station name is cut to 20 characters once, here, so that the inserts and the WHERE clauses
// use the same text as the key of the rows.
XmlStaging::XmlStaging(QSqlDatabase db, bool clothing, const QString& station)
    : m_db(db), m_clothing(clothing), m_station(station.left(20)), m_component(std::make_unique<FscNFe::TFscNFe>()),
      m_trust(std::make_unique<spedapp::SupplierNoteTrust>(db))
{
}

// Defined here because the unique_ptr members need the complete classes when they are destroyed.
XmlStaging::~XmlStaging() = default;

FscDFeSSL::ICPBrasilTrust& XmlStaging::SignerTrust() { return m_trust->SignerTrust(); }

const QStringList& XmlStaging::ListColumns()
{
    // These are the grid's names, and ListRows selects in this order. Cadastro is no staging
    // column: ListRows fills it from the catalogue join.
    static const QStringList columns = {
        u"Codprd"_s,  u"Codlin"_s,        u"CodMod"_s,      u"Reffab"_s,   u"xProd"_s,     u"UND"_s,     u"Qtd"_s,
        u"QtdCaixa"_s, u"PrecoPedido"_s,  u"DescontoTotal"_s, u"PrecoCustoTotal"_s, u"PrecoCompra"_s,
        u"PrecoCustoUnitario"_s, u"PrecoVenda"_s, u"Margem"_s, u"Segmento"_s, u"Marca"_s, u"Grupo"_s, u"CodTam"_s,
        u"DesCor"_s,  u"DesMaterial"_s,   u"Icms"_s,        u"Ipi"_s,      u"Pis"_s,       u"Iss"_s,     u"Cofins"_s,
        u"II"_s,      u"RedBase"_s,       u"CSTICMS"_s,     u"CSTIPI"_s,   u"CSTPIS"_s,    u"CSTCOFINS"_s, u"CSOSN"_s,
        u"CEST"_s,    u"NCM"_s,           u"CSTORIGEM"_s,   u"cProd"_s,    u"Cod_produto"_s, u"Seq"_s,   u"Cadastro"_s};
    return columns;
}

// The two flags are filters that cancel out: with both set or neither set, the station's rows all
// come back. A row counts as registered when its Codprd is found in Prodto at the time of the
// query, so a row changes sides once Save has created its product.
QList<QSqlRecord> XmlStaging::ListRows(bool onlyRegistered, bool onlyNew)
{
    QStringList select;
    for (const QString& c : ListColumns()) {
        // Null here means that the product isn't in the catalogue yet.
        if (c == u"Cadastro"_s)
            select << u"P.CodPrd AS Cadastro"_s;
        else if (stagingColumn(c) != c)
            select << u"X."_s + stagingColumn(c) + u" AS "_s + c;
        else
            select << u"X."_s + c;
    }
    QString sql = u"SELECT "_s + select.join(u", "_s)
                  + u" FROM ProdutoImportarXML X LEFT JOIN Prodto P ON P.CodPrd = X.Codprd WHERE X.Estacao = ?"_s;
    if (onlyRegistered && !onlyNew)
        sql += u" AND P.CodPrd IS NOT NULL AND P.CodPrd <> ''"_s;
    else if (onlyNew && !onlyRegistered)
        sql += u" AND P.CodPrd IS NULL"_s;
    return db::fetchAll(m_db, sql + u" ORDER BY X.SEQ"_s, {m_station});
}

// Deletes the rows of this station only, so notes staged at other workstations stay.
void XmlStaging::ClearStagingTable()
{
    db::exec(m_db, u"DELETE FROM ProdutoImportarXML WHERE Estacao = ?"_s, {m_station});
}

// A 14-digit code loses its first digit, as in 17891234567895 to 7891234567895. Shorter text
// passes unchanged, including the words SEM GTIN, which fillStaging tests for afterwards.
QString XmlStaging::CodeOfGtin(const QString& cEAN)
{
    const QString code = cEAN.trimmed();
    return code.size() >= 14 ? code.right(13) : code;
}

// Weights the digits 1, 3, 1, 3 from the left and returns what the sum lacks to the next multiple
// of ten. For 200000000001 the sum is 2 + 3 = 5, so the digit is 5. The weights fit the 12 digits
// of an EAN-13 body; a body of odd length would need them the other way round.
int XmlStaging::Ean13CheckDigit(const QString& digits)
{
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digits.at(i).digitValue() * (i % 2 == 0 ? 1 : 3);
    // Integer division rounds the sum up to a multiple of ten: 12 gives 20 and 20 stays 20. A sum
    // of 0 is lifted to 10, and the next line turns the resulting difference of 10 into 0.
    const int next = std::max(10, (sum + 9) / 10 * 10);
    return next - sum == 10 ? 0 : next - sum;
}

// Builds a 13-digit code from the prefix 20, the counter in ten digits and the check digit.
// Counter 42 gives the body 200000000042 with the sum 2 + 4 + 6 = 12, so the digit is 8 and the
// code 2000000000428. The counter must fit in ten digits, because pad widens but never cuts.
QString XmlStaging::BuildInternalBarcode(qint64 counter)
{
    const QString body = u"20"_s + pad(counter, 10);
    return body + QString::number(Ean13CheckDigit(body));
}

// An empty code counts as not existing and costs no query. This test decides whether a row is a
// known or a new product, both when staging and when saving.
bool XmlStaging::ProductExists(const QString& code)
{
    return !code.isEmpty() && db::fetchOne(m_db, u"SELECT 1 FROM Prodto WHERE CodPrd = ?"_s, {code}).has_value();
}

bool XmlStaging::IsNoteImported(const fscNFe::TNFe& nfe) { return spedapp::XmlImport(m_db).PurchaseNoteExists(nfe); }

// Finds a row of this station by its item number. SEQ comes from the note, so it is the stable key
// even when two items share a Codprd.
std::optional<QSqlRecord> XmlStaging::row(int seq)
{
    return db::fetchOne(m_db, u"SELECT * FROM ProdutoImportarXML WHERE Estacao = ? AND SEQ = ?"_s, {m_station, seq});
}

QString XmlStaging::CheckNote(const std::string& xml) { return m_trust->Check(xml, m_file).Doubts(); }

// Reads m_file, checks its trust and its amounts, and returns the first note in it. With asking
// set, the user decides about any doubts and the answer is remembered; without it, the file must
// raise the same doubts as before. The reference points into m_component's list and lives only
// until the next call, which clears that list.
const fscNFe::TNFe& XmlStaging::readNote(bool asking)
{
    // The file is read once, and the same text goes to the trust check and to the parser, so that
    // the note loaded is the one that was checked.
    const std::string xml = dfe::ReadXmlFile(m_file.toStdString());
    if (asking)
        m_trust->ForgetAnswers();   // a note taken anew asks SEFAZ anew
    spedapp::NoteTrust trust = m_trust->Check(xml, m_file);
    const QString doubts = trust.Doubts();
    FscNFe::TNotasFiscais& notes = m_component->NotasFiscais();
    notes.Clear();
    if (!notes.LoadFromString(xml) || notes.Count() == 0)
        throw dfe::EFscDFeException("O arquivo não contém NF-e: " + m_file.toStdString());
    notes.Items(0).SetNomeArq(m_file.toStdString());
    const fscNFe::TNFe& nfe = notes.Items(0).NFe();
    // Runs on both readings, before a row is staged or saved. One negative quantity, unit price or
    // total refuses the whole note, and the message falls back to the item's position when the
    // note gives no item number.
    for (int i = 0; i < nfe.det.Count(); ++i) {
        const fscNFe::TProd& p = nfe.det[i].prod;
        if (p.qCom.isNegative() || p.vUnCom.isNegative() || p.vProd.isNegative())
            throw dfe::EFscDFeException((u"NF-e recusada ("_s + m_file + u"): o item "_s + QString::number(p.nItem > 0 ? p.nItem : i + 1)
                                         + u" traz quantidade ou valor negativo."_s)
                                            .toStdString());
    }
    if (!asking) {
        // read again to save: as it was when the user took it, or refused
        if (doubts != m_unverified)
            throw dfe::EFscDFeException((u"NF-e recusada ("_s + m_file + u"): o arquivo mudou desde que foi lido."_s).toStdString());
        return nfe;
    }
    // Cleared before the question, so that an answer given for an earlier note can't carry over to
    // this one.
    m_unverified.clear();
    m_kept.reset();
    if (!doubts.isEmpty()) {
        // only the user's explicit choice keeps it, and the purchase note says so
        if (!prompts::confirm(texts::Unverified + u"\r\n"_s + doubts + u".\r\n\r\n"_s + texts::KeepUnverified, QString(), false))
            throw dfe::EFscDFeException((u"NF-e recusada ("_s + m_file + u"): "_s + doubts + u"."_s).toStdString());
        m_unverified = doubts;
        // The check's result is moved away here, so trust must not be used after this line.
        // writePurchaseNote uses m_kept to mark the note as accepted with doubts.
        m_kept = std::make_unique<spedapp::NoteTrust>(std::move(trust));
    }
    return nfe;
}

// The new products' numbers are handed out when the note is staged, before
// their rows are written, so each is reserved on its counter (the one the
// registers take): a register or a second importer meanwhile gets the next.
// Outside the clothing edition the model's code is also its line's.
QString XmlStaging::nextModel()
{
    // Stored codes are text, so the dialect supplies the expression that compares their digits as
    // numbers. Outside the clothing edition the highest code of both tables counts, because the
    // new number will serve in both.
    const db::Dialect d = db::Dialect::of(m_db);
    const QString counter = m_clothing ? u"Modelo"_s : u"Linhas"_s;
    const qint64 n = counters::reserveNext(m_db, counter, [&] {
        qint64 top = db::scalar(m_db, u"SELECT COALESCE(MAX("_s + d.digitsAsInteger(u"CodMod"_s) + u"), 0) FROM Modelo"_s).toLongLong();
        if (!m_clothing)
            top = std::max(top, db::scalar(m_db, u"SELECT COALESCE(MAX("_s + d.digitsAsInteger(u"Codlin"_s) + u"), 0) FROM Linhas"_s)
                                    .toLongLong());
        return top;
    });
    // The limit has to be tested here: pad would let 1000000 through as seven characters and not
    // cut it to six.
    if (n > 999999)
        throw std::runtime_error("Os códigos de modelo chegaram a 999999: não há código livre para um novo modelo.");
    return pad(n, 6);
}

// Returns the next free Cod_Produto as text, ten digits wide in the clothing edition and six
// otherwise. It also leaves the number in m_productCounter, from which fillStaging builds a
// barcode for an item without a GTIN, so the two calls must stay in that order.
QString XmlStaging::nextProduct()
{
    const int width = m_clothing ? 10 : 6;
    // the clothing edition's ids share the counter of its product register
    const QString key = m_clothing ? QString() : QString::number(width);
    m_productCounter = counters::reserveNext(m_db, u"Prodto.Cod_Produto"_s, key, [&] {
        // read once a note: the counter's lock, held by the staging's
        // transaction from the first reservation on, keeps it current
        if (m_highestProduct < 0) {
            m_highestProduct = 0;
            for (const QSqlRecord& r : db::fetchAll(m_db, u"SELECT Cod_Produto FROM Prodto WHERE Cod_Produto IS NOT NULL"_s)) {
                const QString code = r.value(0).toString();
                // Codes of another width are left out, so a longer code from elsewhere can't push
                // the numbering to its limit. The clothing edition also skips codes that start
                // with 789.
                if (code.size() == width && !(m_clothing && code.startsWith(u"789"_s)))
                    m_highestProduct = std::max(m_highestProduct, code.toLongLong());
            }
        }
        return m_highestProduct;
    });
    const qint64 top = m_clothing ? 9999999999LL : 999999;
    if (m_productCounter > top)
        throw std::runtime_error("Os códigos de produto chegaram ao último: não há código livre para um novo produto.");
    return pad(m_productCounter, width);
}

// Returns true once the note is staged and false when its recipient is no company of ours. A
// refused or unreadable file throws instead.
bool XmlStaging::LoadNote(const QString& file)
{
    // The old rows go before the new file is read, so after a refusal the station has nothing
    // staged and Save answers that there is no note.
    ClearStagingTable();
    m_highestProduct = -1;
    const QString previous = m_file;
    // readNote works on m_file, so it is set first and put back if reading throws.
    m_file = file;
    const fscNFe::TNFe* nfe = nullptr;
    try {
        nfe = &readNote(true);
    } catch (...) {
        m_file = previous;
        throw;
    }
    // Only a notice: staging goes on, so products can still be created or linked from a note
    // already imported. Save tests again and then writes no second purchase note.
    if (IsNoteImported(*nfe))
        prompts::info(texts::AlreadyImported);
    const QString recipient = q(nfe->dest.CNPJCPF);
    QString name;
    const QString store = storeOf(m_db, recipient, &name);
    if (store.isEmpty()) {
        prompts::warning(u"EMPRESA DESTINATÁRIA NÃO CADASTRADA!\r\nCNPJ: "_s + recipient + u"\r\nEmpresa: "_s
                         + q(nfe->dest.xNome));
        return false;
    }
    // The store is kept for the stock prices read in updateFromCatalogue and SearchProducts. It
    // must be set before fillStaging runs.
    m_store = store;
    const dfe::DateTime& d = nfe->ide.dEmi;
    m_header = {name, recipient, q(nfe->emit.xFant), q(nfe->transp.transporta.xNome),
                QDate(d.year, d.month, d.day).toString(u"dd/MM/yyyy"_s)};
    // The staging is one transaction, which also holds the counters' locks from the first reserved
    // number until the commit.
    db::Transaction tx(m_db);
    fillStaging(*nfe);
    // Rows without a catalogue product take the supplier's code as their reference, one of the
    // fields IsRowComplete asks for. This has to follow fillStaging, because only then does Codprd
    // hold the linked product's code.
    if (!m_clothing)
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET Reffab = cProd WHERE Estacao = ?"
                       " AND NOT EXISTS (SELECT 1 FROM Prodto P WHERE P.CodPrd = ProdutoImportarXML.Codprd)"_s,
                 {m_station});
    // Comes last because catalogue and supplier link may have replaced PrecoCompra, from which the
    // unit cost is computed.
    applyCostFactor(*nfe);
    tx.commit();
    return true;
}

// Stages one item as the note states it, with the classification still blank. fillStaging then
// completes the row, so this insert must come first.
void XmlStaging::insertRow(const fscNFe::TNFe& nfe, int index)
{
    const fscNFe::TDetCollectionItem& item = nfe.det[index];
    const fscNFe::TProd& p = item.prod;
    const fscNFe::TICMS& icms = item.imposto.ICMS;
    // The note's unit price can have more decimals and is brought to four. PrecoPedido takes
    // vProd, the total of the item, while PrecoCompra takes this price of one unit. The first sale
    // price is the unit price times 1.35, in step with the margin of 35 written beside it: 10.00
    // gives 13.50.
    const Money unit = p.vUnCom.rescaled(4).toMoney();
    db::exec(m_db,
             u"INSERT INTO ProdutoImportarXML (Codprd, Codlin, CodMod, Reffab, Codcor, Codtam, xProd, cProd, Qtd,"
             " PrecoPedido, PrecoCompra, PrecoVenda, DescontoTotal, Margem, Icms, RedBase, Ipi, Pis, Cofins, II, Iss,"
             " CSTORIGEM, CSTICMS, CSOSN, CSTIPI, CSTPIS, CSTCOFINS, CEST, NCM, QtdCaixa, SEQ, Estacao)"
             " VALUES (?,'','','','','',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
             {CodeOfGtin(q(p.cEAN)), q(p.xProd).left(60), q(p.cProd), p.qCom.toDb(), p.vProd.toDb(), unit.toDb(),
              unit.mul(Money::fromRatio(135, 100)).rounded(4, Money::Rounding::HalfAwayFromZero).toDb(),
              p.vDesc.toDb(), Money::fromUnits(35).toDb(), icms.pICMS.toDb(), icms.pRedBC.toDb(),
              item.imposto.IPI.pIPI.toDb(), item.imposto.PIS.pPIS.toDb(), item.imposto.COFINS.pCOFINS.toDb(),
              item.imposto.II.vII.toDb(), Money().toDb(), q(fscConversao::OrigToStr(icms.orig)),
              q(fscConversao::CSTICMSToStr(icms.CST)), q(fscConversao::CSOSNIcmsToStr(icms.CSOSN)),
              q(fscConversao::CSTIPIToStr(item.imposto.IPI.CST)), q(fscConversao::CSTPISToStr(item.imposto.PIS.CST)),
              q(fscConversao::CSTCOFINSToStr(item.imposto.COFINS.CST)), q(p.CEST), q(p.NCM),
              Money::fromUnits(1).toDb(), p.nItem > 0 ? p.nItem : index + 1, m_station});
}

// Tries three sources for each item in turn: a product with the item's GTIN, a product linked to
// this supplier before, and finally a new product with reserved numbers.
void XmlStaging::fillStaging(const fscNFe::TNFe& nfe)
{
    for (int i = 0; i < nfe.det.Count(); ++i) {
        insertRow(nfe, i);
        const fscNFe::TProd& p = nfe.det[i].prod;
        // SEQ is the note's item number, or the position from 1 when it has none. insertRow and
        // writePurchaseNote use the same rule, and the three must agree or a row won't be found
        // again.
        const int seq = p.nItem > 0 ? p.nItem : i + 1;
        const QString code = CodeOfGtin(q(p.cEAN));
        if (ProductExists(code)) {
            updateFromCatalogue(seq, code);
            continue;
        }
        const QString linked = findSupplierLink(nfe, i);
        // applySupplierLink returns false when the linked product is gone or lacks its model or
        // line. The item then falls through and is treated as new.
        if (!linked.isEmpty() && applySupplierLink(seq, linked))
            continue;
        // A new product: its own numbers, addressed by the item number so
        // that items sharing a code (or without one) stay apart.
        const QString product = nextProduct();
        const QString model = nextModel();
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET Cod_produto = ?, CodMod = ? WHERE Estacao = ? AND SEQ = ?"_s,
                 {product, model, m_station, seq});
        // An item with a real GTIN keeps it as Codprd. Otherwise the barcode is built from the
        // number that nextProduct has just reserved, which gives two items without a GTIN
        // different codes.
        if (code.isEmpty() || code.compare(u"SEM GTIN"_s, Qt::CaseInsensitive) == 0)
            db::exec(m_db, u"UPDATE ProdutoImportarXML SET Codprd = ? WHERE Estacao = ? AND SEQ = ?"_s,
                     {BuildInternalBarcode(m_productCounter), m_station, seq});
        if (!m_clothing)
            db::exec(m_db, u"UPDATE ProdutoImportarXML SET Codlin = ? WHERE Estacao = ? AND SEQ = ?"_s, {model, m_station, seq});
    }
}

// Replaces the note's classification and tax data on one row with those of the catalogue product.
// Line and model are outer joins, so a product that lacks one still updates the row, with nulls
// for the missing data.
void XmlStaging::updateFromCatalogue(int seq, const QString& code)
{
    const auto p = db::fetchOne(m_db,
                                u"SELECT P.codmod, P.codlin, P.cod_produto, P.codtam, P.Reffab, L.codgrp, L.codseg, L.codmar,"
                                " L.und, M.descor, M.desmaterial, "_s
                                    + u"P.Icms, P.Ipi, P.Pis, P.Iss, P.Cofins, P.II, P.RedBase, P.CSTICMS, P.CSTIPI, P.CSTPIS,"
                                      " P.CSTCOFINS, P.CSOSN, P.CEST, P.NCM, P.CSTORIGEM"
                                      " FROM Prodto P LEFT JOIN Linhas L ON L.codlin = P.codlin"
                                      " LEFT JOIN Modelo M ON M.codmod = P.codmod WHERE P.CodPrd = ?"_s,
                                {code});
    if (!p)
        return;
    // Prices depend on the store, so they come from the stock row of the note's recipient and not
    // from Prodto.
    const auto e = db::fetchOne(m_db, u"SELECT PrecoCompra, Margem, PrecoVenda FROM Estoq WHERE CodPrd = ? AND Codloj = ?"_s,
                                {code, m_store});
    // Used without a test because fillStaging inserted this row just before, in the same
    // transaction.
    const auto staged = row(seq);
    Money purchase = m(staged->value(u"PrecoCompra"_s)), margin = m(staged->value(u"Margem"_s));
    QVariant sale;
    // Purchase price and margin replace the staged ones only when positive, so a zero in stock
    // keeps the note's price and the starting margin of 35. The sale price is taken as the stock
    // row has it, null included.
    if (e) {
        if (m(e->value(0)).isPositive())
            purchase = m(e->value(0));
        if (m(e->value(1)).isPositive())
            margin = m(e->value(1));
        sale = e->value(2).isNull() ? QVariant() : m(e->value(2)).toDb();
    }
    QVariantList values;
    // Values are bound by position: the 26 selected columns must stand in the same order as the
    // first 26 in the UPDATE below.
    for (int i = 0; i < p->count(); ++i)
        values << p->value(i);
    values << purchase.toDb() << margin.toDb() << sale << m_station << seq;
    db::exec(m_db,
             u"UPDATE ProdutoImportarXML SET codmod = ?, codlin = ?, cod_produto = ?, codtam = ?, Reffab = ?, codgrp = ?,"
             " codseg = ?, codmar = ?, und = ?, descor = ?, desmaterial = ?, Icms = ?, Ipi = ?, Pis = ?, Iss = ?,"
             " Cofins = ?, II = ?, RedBase = ?, CSTICMS = ?, CSTIPI = ?, CSTPIS = ?, CSTCOFINS = ?, CSOSN = ?, CEST = ?,"
             " NCM = ?, CSTORIGEM = ?, PrecoCompra = ?, Margem = ?, PrecoVenda = ? WHERE Estacao = ? AND SEQ = ?"_s,
             values);
}

// Finds the catalogue code under which this supplier's item was saved before. The supplier's tax
// id must match, plus any one of its product code, its description or its GTIN. An empty result
// means that no link is known.
QString XmlStaging::findSupplierLink(const fscNFe::TNFe& nfe, int index)
{
    const fscNFe::TProd& p = nfe.det[index].prod;
    return db::scalar(m_db,
                      u"SELECT CodPrd FROM tbProdutoFornecedor WHERE DocForn = ?"
                      " AND (cProd = ? OR xProd = ? OR (CodPrdForn = ? AND CodPrdForn <> ''))"_s,
                      {q(nfe.emit.CNPJCPF), q(p.cProd), q(p.xProd), CodeOfGtin(q(p.cEAN))})
        .toString()
        .trimmed();
}

// The catalogue product's values on the station's staging rows chosen by
// where/param; description: xProd of the rows, when given.
static bool copyProduct(QSqlDatabase db, const QString& station, const QString& productCode, const QString& where,
                        const QVariant& param, bool prices, const QString& description = {})
{
    // The inner joins make a product without a model, or a model without a line, count as not
    // found. Unlike updateFromCatalogue, the line is the model's and not the one stored on the
    // product.
    const auto p = db::fetchOne(db,
                                u"SELECT P.Codprd, P.Codlin, P.CodMod, P.Reffab, P.QtdCaixa, P.CodTam, P.Cod_produto, "_s
                                    + u"P."_s + kTaxColumns.split(u", "_s).join(u", P."_s)
                                    + u", L.Und, L.codseg, L.codmar, L.codgrp, M.DesCor, M.DesMaterial, P.PrecoCompra, P.PrecoVenda"
                                      " FROM Prodto P JOIN Modelo M ON M.codmod = P.codmod JOIN Linhas L ON L.codlin = M.codlin"
                                      " WHERE P.CodPrd = ?"_s,
                                {productCode});
    if (!p)
        return false;
    QVariantList values;
    // The first 28 fields go to the UPDATE by position: 7 of the product, 15 of tax data and 6 of
    // line and model. The two prices behind them are handled separately below.
    for (int i = 0; i < 28; ++i)
        values << p->value(i);
    QString sql = u"UPDATE ProdutoImportarXML SET Codprd = ?, Codlin = ?, CodMod = ?, Reffab = ?, QtdCaixa = ?, CodTam = ?,"
                  " Cod_produto = ?, "_s
                  + kTaxColumns.split(u", "_s).join(u" = ?, "_s)
                  + u" = ?, UND = ?, codseg = ?, codmar = ?, codgrp = ?, DesCor = ?, DesMaterial = ?"_s;
    if (prices) {
        // Catalogue prices are divided by the units in a box: 24.00 with 12 in a box is staged as
        // 2.00. A missing, zero or negative box counts as 1, which also avoids a division by zero.
        Money box = m(p->value(u"QtdCaixa"_s));
        if (!box.isPositive())
            box = Money::fromUnits(1);
        sql += u", PrecoCompra = ?, PrecoVenda = ?"_s;
        values << m(p->value(u"PrecoCompra"_s)).div(box).toDb() << m(p->value(u"PrecoVenda"_s)).div(box).toDb();
    }
    // A null description leaves xProd alone, while an empty but non-null one is written.
    if (!description.isNull()) {
        sql += u", xProd = ?"_s;
        values << description.left(100);
    }
    values << station << param;
    // The name in where becomes part of the SQL text, so callers must pass a fixed column name,
    // and only param is bound. The result is true once the product was found, even if no staging
    // row matched.
    db::exec(db, sql + u" WHERE Estacao = ? AND "_s + where + u" = ?"_s, values);
    return true;
}

bool XmlStaging::applySupplierLink(int seq, const QString& code) { return copyProduct(m_db, m_station, code, u"SEQ"_s, seq, true); }

// Spreads freight, taxes and discounts over the items in proportion to their price, through the
// ratio of note total to products total. With 1100.00 over 1000.00 the factor is 1.1, so an item
// of 200.00 costs 220.00 and a unit of 10.00 costs 11.00.
void XmlStaging::applyCostFactor(const fscNFe::TNFe& nfe)
{
    const fscNFe::TICMSTot& tot = nfe.total.ICMSTot;
    // A note without a products total carries no charges to spread.
    const Money factor = tot.vProd.isZero() ? Money::fromUnits(1)
                                            : tot.vNF.div(tot.vProd).rounded(4, Money::Rounding::HalfAwayFromZero);
    for (const QSqlRecord& r :
         db::fetchAll(m_db, u"SELECT SEQ, PrecoPedido, PrecoCompra FROM ProdutoImportarXML WHERE Estacao = ?"_s, {m_station}))
        db::exec(m_db,
                 u"UPDATE ProdutoImportarXML SET PrecoCustoTotal = ?, PrecoCustoUnitario = ? WHERE Estacao = ? AND SEQ = ?"_s,
                 {m(r.value(1)).mul(factor).round2().toDb(), m(r.value(2)).mul(factor).round2().toDb(), m_station,
                  r.value(0)});
}

// Derives the margin from sale price and unit cost, as a whole percentage, for each row of the
// station that has this code. A sale of 13.50 over a cost of 11.00 gives 250 / 11 = 22.73, stored
// as 23.
void XmlStaging::recomputeMargin(const QString& code)
{
    for (const QSqlRecord& r :
         db::fetchAll(m_db, u"SELECT SEQ, PrecoVenda, PrecoCustoUnitario FROM ProdutoImportarXML WHERE Estacao = ? AND Codprd = ?"_s,
                      {m_station, code})) {
        const Money cost = m(r.value(2));
        if (cost.isZero())
            continue;   // no cost to measure the margin over: the typed margin stays
        const Money margin = (m(r.value(1)) - cost).mul(kHundred).div(cost).rounded(0, Money::Rounding::HalfAwayFromZero);
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET Margem = ? WHERE Estacao = ? AND SEQ = ?"_s,
                 {margin.toDb(), m_station, r.value(0)});
    }
}

// Tells whether a new product has the fields that its catalogue rows need; the clothing edition
// also asks for a size. It checks only that they are filled. Whether group, segment and brand
// exist is tested by isRowValid.
bool XmlStaging::IsRowComplete(int seq)
{
    const auto r = row(seq);
    if (!r)
        return false;
    QStringList required = {u"Codlin"_s, u"CodMod"_s, u"Reffab"_s, u"codgrp"_s, u"codseg"_s, u"codmar"_s, u"UND"_s};
    if (m_clothing)
        required << u"Codtam"_s;
    for (const QString& c : required)
        if (t(*r, c).isEmpty())
            return false;
    return true;
}

bool XmlStaging::IsRegistered(int seq)
{
    const auto r = row(seq);
    return r && ProductExists(t(*r, u"Codprd"_s));
}

// Stores what the user typed in one cell and recalculates the prices that depend on it. False
// means that nothing was written: a read-only or unknown column, a missing row or text that is no
// amount.
bool XmlStaging::SetValue(int seq, const QString& column, const QVariant& value)
{
    for (const QString& c : kReadOnly)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return false;
    const auto r = row(seq);
    if (!r)
        return false;
    const QString col = stagingColumn(column);
    // The column name goes into the SQL text further down, so it must first be found among the
    // fields of the row just read.
    if (r->indexOf(col) < 0)
        return false;
    const QString code = t(*r, u"Codprd"_s);
    bool isMoney = false;
    for (const QString& c : kMoneyColumns)
        isMoney = isMoney || c.compare(col, Qt::CaseInsensitive) == 0;
    if (!isMoney) {
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET %1 = ? WHERE Estacao = ? AND SEQ = ?"_s.arg(col),
                 {value.toString().trimmed(), m_station, seq});
        return true;
    }
    // An emptied cell counts as zero and not as an error.
    const std::optional<Money> typed = value.toString().trimmed().isEmpty() ? std::optional<Money>(Money())
                                                                            : ParseAmount(value.toString());
    if (!typed)
        return false;
    const Money v = *typed;
    db::Transaction tx(m_db);
    if (col.compare(u"Margem"_s, Qt::CaseInsensitive) == 0) {
        // the sale price over the unit cost, then the margin it gives
        const Money sale = m(r->value(u"PrecoCustoUnitario"_s)).mul(Money::fromUnits(1) + v.div(kHundred));
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET Margem = ?, PrecoVenda = ? WHERE Estacao = ? AND SEQ = ?"_s,
                 {v.toDb(), sale.toDb(), m_station, seq});
        recomputeMargin(code);
    } else if (col.compare(u"PrecoVenda"_s, Qt::CaseInsensitive) == 0) {
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET PrecoVenda = ? WHERE Estacao = ? AND SEQ = ?"_s, {v.toDb(), m_station, seq});
        recomputeMargin(code);
    } else if (col.compare(u"QtdCaixa"_s, Qt::CaseInsensitive) == 0) {
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET QtdCaixa = ? WHERE Estacao = ? AND SEQ = ?"_s, {v.toDb(), m_station, seq});
        const Money qty = m(r->value(u"Qtd"_s));
        // With a zero box or quantity only QtdCaixa is stored and the prices stay, since their
        // product is the divisor.
        if (v.isPositive() && qty.isPositive()) {
            // Prices per unit are derived again from the item's totals. With 12 in a box, a
            // quantity of 2, an order total of 240.00 and a cost total of 264.00 there are 24
            // units, so a unit is bought at 10.00 and costs 11.00. A margin of 35 then gives a
            // sale price of 14.85.
            const Money units = v.mul(qty);
            const Money purchase = m(r->value(u"PrecoPedido"_s)).div(units).round2();
            const Money cost = m(r->value(u"PrecoCustoTotal"_s)).div(units);
            const Money sale = cost.mul(Money::fromUnits(1) + m(r->value(u"Margem"_s)).div(kHundred)).round2();
            // The prices go to each row with the same Codprd, although QtdCaixa was changed only
            // on the edited one.
            db::exec(m_db,
                     u"UPDATE ProdutoImportarXML SET PrecoCompra = ?, PrecoVenda = ?, PrecoCustoUnitario = ?"
                     " WHERE Estacao = ? AND Codprd = ?"_s,
                     {purchase.toDb(), sale.toDb(), cost.round2().toDb(), m_station, code});
            recomputeMargin(code);
        }
    } else {
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET %1 = ? WHERE Estacao = ? AND SEQ = ?"_s.arg(col), {v.toDb(), m_station, seq});
    }
    tx.commit();
    return true;
}

// Copies one cell to the row with the next item number. A model or line code takes its related
// columns along, so those two are tested before the list of columns that are not repeated.
bool XmlStaging::RepeatToNextRow(int seq, const QString& column)
{
    if (column.compare(u"CodMod"_s, Qt::CaseInsensitive) == 0)
        return RepeatModelToNextRow(seq);
    if (column.compare(u"Codlin"_s, Qt::CaseInsensitive) == 0)
        return RepeatLineToNextRow(seq);
    for (const QString& c : kNotRepeated)
        if (c.compare(column, Qt::CaseInsensitive) == 0)
            return false;
    const auto r = row(seq);
    const QString col = stagingColumn(column);
    // The next row is looked up as seq + 1, so the last item, or a gap in the note's numbering,
    // gives false.
    if (!r || r->indexOf(col) < 0 || !row(seq + 1))
        return false;
    db::exec(m_db, u"UPDATE ProdutoImportarXML SET %1 = ? WHERE Estacao = ? AND SEQ = ?"_s.arg(col),
             {r->value(col), m_station, seq + 1});
    return true;
}

// Copies several columns of a row to the row with the next item number, in one UPDATE. The names
// are built into both statements in the same order, so they must be fixed names from the code.
// False means that one of the two rows is missing.
static bool copyColumns(QSqlDatabase db, const QString& station, int seq, const QStringList& columns)
{
    const auto from = db::fetchOne(
        db, u"SELECT %1 FROM ProdutoImportarXML WHERE Estacao = ? AND SEQ = ?"_s.arg(columns.join(u", "_s)), {station, seq});
    if (!from
        || !db::fetchOne(db, u"SELECT 1 FROM ProdutoImportarXML WHERE Estacao = ? AND SEQ = ?"_s, {station, seq + 1}))
        return false;
    QVariantList values;
    for (int i = 0; i < columns.size(); ++i)
        values << from->value(i);
    values << station << seq + 1;
    db::exec(db, u"UPDATE ProdutoImportarXML SET %1 = ? WHERE Estacao = ? AND SEQ = ?"_s.arg(columns.join(u" = ?, "_s)),
             values);
    return true;
}

bool XmlStaging::RepeatModelToNextRow(int seq)
{
    // Line and model codes are copied only in the clothing edition, where rows can be sizes or
    // colours of one model. Elsewhere the next row keeps the model and line numbers it was given
    // when staged.
    QStringList columns = {u"reffab"_s, u"codtam"_s, u"DesCor"_s, u"codseg"_s, u"UND"_s,
                           u"codmar"_s, u"codgrp"_s, u"desmaterial"_s};
    if (m_clothing)
        columns << u"codlin"_s << u"codmod"_s;
    return copyColumns(m_db, m_station, seq, columns);
}

bool XmlStaging::RepeatLineToNextRow(int seq)
{
    return copyColumns(m_db, m_station, seq, {u"codlin"_s, u"codseg"_s, u"codmar"_s, u"codgrp"_s, u"UND"_s});
}

// Sets the sale price from the purchase price and the given margin, then measures the margin over
// the unit cost. A purchase price of 10.00 with a margin of 50 gives a sale price of 15.00; with a
// unit cost of 11.00 the stored margin ends as 400 / 11, rounded to 36. Rows without a cost keep
// the given margin.
void XmlStaging::ApplyMarginToAll(Money margin)
{
    db::Transaction tx(m_db);
    QStringList codes;
    for (const QSqlRecord& r :
         db::fetchAll(m_db, u"SELECT SEQ, PrecoCompra, Codprd FROM ProdutoImportarXML WHERE Estacao = ?"_s, {m_station})) {
        const Money purchase = m(r.value(1));
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET Margem = ?, PrecoVenda = ? WHERE Estacao = ? AND SEQ = ?"_s,
                 {margin.toDb(), (purchase + purchase.mul(margin.div(kHundred))).toDb(), m_station, r.value(0)});
        if (!codes.contains(r.value(2).toString()))
            codes << r.value(2).toString();
    }
    // Runs after the sale prices of all rows are written, and once per code, because
    // recomputeMargin already covers each row that shares a code.
    for (const QString& code : codes)
        recomputeMargin(code);
    tx.commit();
}

// New means without a catalogue product at this moment. Rows of registered products keep the unit
// of their line.
void XmlStaging::ApplyUnitToNew(const QString& unit)
{
    db::exec(m_db, u"UPDATE ProdutoImportarXML SET UND = ? WHERE Estacao = ?"
                   " AND NOT EXISTS (SELECT 1 FROM Prodto P WHERE P.CodPrd = ProdutoImportarXML.Codprd)"_s,
             {unit.trimmed(), m_station});
}

void XmlStaging::ApplyBrandToNew(const QString& brand)
{
    db::exec(m_db, u"UPDATE ProdutoImportarXML SET codmar = ? WHERE Estacao = ?"
                   " AND NOT EXISTS (SELECT 1 FROM Prodto P WHERE P.CodPrd = ProdutoImportarXML.Codprd)"_s,
             {brand.trimmed(), m_station});
}

// The list is read by position: 0 code, 1 line name, 2 reference, 3 brand, 5 size, 6 segment and 7
// group. A shorter list is allowed, and missing entries are searched as empty text. Names,
// references and sizes that start with an asterisk are left out, and so is a product without a
// line, brand, segment or group. Prices and stock are those of the loaded note's store, null if it
// has no stock row.
QList<QSqlRecord> XmlStaging::SearchProducts(const QStringList& fields)
{
    const db::Dialect d = db::Dialect::of(m_db);
    auto field = [&](int i) { return db::likeContains(i < fields.size() ? fields.at(i).trimmed() : QString()); };
    const QString cc = u"COALESCE(SUBSTR(L.Nomlin, 1, 40), '') || ' REF.: ' || COALESCE(M.Reffab, '') || ' ' ||"
                       " COALESCE(M.DesCor, '') || ' ' || COALESCE(P.Codtam, '') || ' ' || COALESCE(MR.Descri, '') || ' '"_s;
    return db::fetchAll(
        m_db,
        u"SELECT P.Codprd, "_s + cc
            + u" AS Descricao, E.PrecoCompra, E.PrecoVenda, E.Atual FROM Prodto P"
              " JOIN Modelo M ON M.codmod = P.codmod JOIN Linhas L ON L.codlin = M.codlin"
              " JOIN Marcas MR ON MR.codmar = L.codmar JOIN Segmento S ON S.codseg = L.codseg"
              " JOIN Grupos G ON G.codgrp = L.codgrp LEFT JOIN Estoq E ON E.CodPrd = P.CodPrd AND E.Codloj = ?"
              " WHERE "_s
            + d.ciLike(u"COALESCE(P.codprd, '')"_s, u"?"_s) + u" AND "_s + d.ciLike(u"COALESCE(L.Nomlin, '')"_s, u"?"_s)
            + u" AND "_s + d.ciLike(u"COALESCE(M.Reffab, '')"_s, u"?"_s) + u" AND "_s
            + d.ciLike(u"COALESCE(MR.Descri, '')"_s, u"?"_s) + u" AND "_s + d.ciLike(u"COALESCE(S.Nomseg, '')"_s, u"?"_s)
            + u" AND "_s + d.ciLike(u"COALESCE(G.Desgrp, '')"_s, u"?"_s) + u" AND "_s
            + d.ciLike(u"COALESCE(P.Codtam, '')"_s, u"?"_s)
            + u" AND COALESCE(L.Nomlin, '') NOT LIKE '*%' AND COALESCE(M.Reffab, '') NOT LIKE '*%'"
              " AND COALESCE(P.Codtam, '') NOT LIKE '*%' ORDER BY L.Nomlin, M.Reffab, P.Codtam, MR.Descri"_s,
        {m_store, field(0), field(1), field(2), field(3), field(6), field(7), field(5)});
}

// Turns the rows with rowCode into the chosen catalogue product. Prices are not copied, so those
// staged from the note remain.
bool XmlStaging::LinkProduct(const QString& rowCode, const QString& productCode)
{
    // A product already staged is refused, because edits and lookups by Codprd would then hit the
    // rows of two items at once.
    if (db::fetchOne(m_db, u"SELECT 1 FROM ProdutoImportarXML WHERE Estacao = ? AND Codprd = ?"_s, {m_station, productCode})) {
        prompts::warning(texts::ProductInNote);
        return false;
    }
    QString description;
    // The search matches parts of a code, so only the row whose code is exactly equal supplies the
    // description.
    for (const QSqlRecord& r : SearchProducts({productCode}))
        if (t(r, u"Codprd"_s) == productCode)
            description = r.value(1).toString();
    return copyProduct(m_db, m_station, productCode, u"Codprd"_s, rowCode, false, description.isNull() ? QString(u""_s) : description);
}

// Searches one of the classification tables by the typed texts, which are matched to the
// conditions in order: three for a model, two for the other kinds. An unknown kind gives an empty
// list.
QList<QSqlRecord> XmlStaging::SearchLookup(const QString& kind, const QStringList& texts)
{
    const db::Dialect d = db::Dialect::of(m_db);
    QVariantList params;
    for (const QString& s : texts)
        params << db::likeContains(s.trimmed());
    // COALESCE makes a null column compare as empty text. Without it, LIKE on a null would drop
    // the row whatever was typed.
    auto like = [&](const QString& c) { return d.ciLike(u"COALESCE("_s + c + u", '')"_s, u"?"_s); };
    auto active = [](const QString& c) { return u"COALESCE("_s + c + u", '') NOT LIKE '*%'"_s; };
    QString sql;
    if (kind == u"Modelo"_s)
        sql = u"SELECT DISTINCT M.Codlin, L.Nomlin, M.Codmod, M.Reffab, M.Descor, M.Desmaterial, M.Codtam, L.CodGrp,"
              " L.CodSeg, L.CodMar, L.Und FROM Linhas L LEFT JOIN Modelo M ON M.Codlin = L.Codlin WHERE "_s
              + active(u"L.Nomlin"_s) + u" AND "_s + active(u"M.Reffab"_s) + u" AND "_s + like(u"M.Reffab"_s) + u" AND "_s
              + like(u"M.Descor"_s) + u" AND "_s + like(u"M.Codtam"_s);
    else if (kind == u"Linha"_s)
        sql = u"SELECT DISTINCT Codlin, Nomlin FROM Linhas WHERE "_s + active(u"Nomlin"_s) + u" AND "_s + like(u"Codlin"_s)
              + u" AND "_s + like(u"Nomlin"_s);
    else if (kind == u"Segmento"_s)
        sql = u"SELECT codseg, nomseg FROM Segmento WHERE "_s + active(u"codseg"_s) + u" AND "_s + active(u"nomseg"_s)
              + u" AND "_s + like(u"codseg"_s) + u" AND "_s + like(u"nomseg"_s);
    else if (kind == u"Marca"_s)
        sql = u"SELECT codmar, descri FROM Marcas WHERE "_s + active(u"codmar"_s) + u" AND "_s + active(u"descri"_s)
              + u" AND "_s + like(u"codmar"_s) + u" AND "_s + like(u"descri"_s);
    else if (kind == u"Grupo"_s)
        sql = u"SELECT CodGrp, DesGrp FROM Grupos WHERE "_s + active(u"CodGrp"_s) + u" AND "_s + active(u"DesGrp"_s)
              + u" AND "_s + like(u"CodGrp"_s) + u" AND "_s + like(u"DesGrp"_s);
    else
        return {};
    // Counts the placeholders to fit the parameters to the chosen query: missing texts become a
    // pattern that matches anything, and surplus ones are dropped from the end. No question mark
    // may therefore stand in the SQL for another purpose.
    const int wanted = int(sql.count(QLatin1Char('?')));
    while (params.size() < wanted)
        params << u"%"_s;
    while (params.size() > wanted)
        params.removeLast();
    return db::fetchAll(m_db, sql, params);
}

QList<QSqlRecord> XmlStaging::ListLookup(const QString& kind)
{
    if (kind == u"Segmento"_s)
        return db::fetchAll(m_db, u"SELECT codseg, nomseg FROM Segmento"_s);
    if (kind == u"Marca"_s)
        return db::fetchAll(m_db, u"SELECT codmar, descri FROM Marcas"_s);
    if (kind == u"Grupo"_s)
        return db::fetchAll(m_db, u"SELECT CodGrp, DesGrp FROM Grupos"_s);
    return {};
}

// Writes the entry chosen in a lookup to the rows that have rowCode. The record must come from a
// lookup of the same kind, since its fields are read by the names or positions selected there.
void XmlStaging::ApplyLookup(const QString& kind, const QString& rowCode, const QSqlRecord& c)
{
    auto v = [&](const char* name) { return c.value(QString::fromLatin1(name)); };
    if (kind == u"Modelo"_s)
        db::exec(m_db,
                 u"UPDATE ProdutoImportarXML SET codmod = ?, codlin = ?, codtam = ?, Reffab = ?, codseg = ?, DesMaterial = ?,"
                 " codmar = ?, codgrp = ?, Descor = ?, Und = ? WHERE Estacao = ? AND Codprd = ?"_s,
                 {v("Codmod"), v("Codlin"), v("Codtam"), v("Reffab"), v("CodSeg"), v("Desmaterial"), v("CodMar"),
                  v("CodGrp"), v("Descor"), v("Und"), m_station, rowCode});
    else if (kind == u"Linha"_s) {
        // The lookup for lines returns only code and name, so brand, segment, group, supplier and
        // unit are read from the line itself. If the line has been deleted meanwhile, nothing
        // changes.
        const auto l = db::fetchOne(m_db, u"SELECT codlin, codmar, codseg, codgrp, codforn, und FROM Linhas WHERE Codlin = ?"_s,
                                    {v("Codlin")});
        if (l)
            db::exec(m_db,
                     u"UPDATE ProdutoImportarXML SET codlin = ?, codmar = ?, codseg = ?, codgrp = ?, codforn = ?, und = ?"
                     " WHERE Estacao = ? AND Codprd = ?"_s,
                     {l->value(0), l->value(1), l->value(2), l->value(3), l->value(4), l->value(5), m_station, rowCode});
    } else if (kind == u"Segmento"_s)
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET codseg = ? WHERE Estacao = ? AND Codprd = ?"_s, {c.value(0), m_station, rowCode});
    else if (kind == u"Marca"_s)
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET codmar = ? WHERE Estacao = ? AND Codprd = ?"_s, {c.value(0), m_station, rowCode});
    else if (kind == u"Grupo"_s)
        db::exec(m_db, u"UPDATE ProdutoImportarXML SET codgrp = ? WHERE Estacao = ? AND Codprd = ?"_s, {c.value(0), m_station, rowCode});
}

// Checks that group, segment and brand exist in their tables, and names the failing ones in a
// single message. Save calls it only for rows that are complete, so the user isn't warned here
// about cells still empty.
bool XmlStaging::isRowValid(const QSqlRecord& r)
{
    QStringList failing;
    if (!db::fetchOne(m_db, u"SELECT 1 FROM Grupos WHERE CodGrp = ?"_s, {t(r, u"codgrp"_s)}))
        failing << u"Grupo"_s;
    if (!db::fetchOne(m_db, u"SELECT 1 FROM Segmento WHERE CodSeg = ?"_s, {t(r, u"codseg"_s)}))
        failing << u"Segmento"_s;
    if (!db::fetchOne(m_db, u"SELECT 1 FROM Marcas WHERE CodMar = ?"_s, {t(r, u"codmar"_s)}))
        failing << u"Marca"_s;
    if (failing.isEmpty())
        return true;
    prompts::warning(texts::InvalidProduct + r.value(u"SEQ"_s).toString() + u"\r\n"_s + failing.join(u"\r\n"_s));
    return false;
}

// Remembers which product the supplier's item stands for, so that findSupplierLink finds it on the
// next note. The same five values serve as search key and as the row to insert, so saving twice
// adds no duplicate.
void XmlStaging::saveSupplierLink(const QSqlRecord& r, const QString& issuer)
{
    const QVariantList key = {t(r, u"Codprd"_s), t(r, u"Cod_produto"_s), t(r, u"cProd"_s).left(20), t(r, u"xProd"_s), issuer};
    if (db::fetchOne(m_db,
                     u"SELECT 1 FROM tbProdutoFornecedor WHERE CodPrd = ? AND Cod_Produto = ? AND cProd = ? AND xProd = ?"
                     " AND DocForn = ?"_s,
                     key))
        return;
    db::exec(m_db, u"INSERT INTO tbProdutoFornecedor (CodPrd, Cod_Produto, cProd, xProd, DocForn) VALUES (?,?,?,?,?)"_s, key);
}

// Creates what is missing for one new product, from the general to the particular: line, model,
// product and stock. Each part is tested first, so a line or model shared with an earlier row is
// reused.
void XmlStaging::createCatalogueRows(const QSqlRecord& r)
{
    const QString code = t(r, u"Codprd"_s);
    const QVariant now = db::bindable(QDateTime::currentDateTime(), db::engineOf(m_db));
    if (!m_clothing && !db::fetchOne(m_db, u"SELECT 1 FROM Linhas WHERE Codlin = ?"_s, {t(r, u"Codlin"_s)}))
        db::exec(m_db, u"INSERT INTO Linhas (Codlin, Nomlin, Codseg, Codmar, Codgrp, Und, codprd, Reffab, NCM)"
                       " VALUES (?,?,?,?,?,?,?,?,?)"_s,
                 {t(r, u"CodMod"_s), t(r, u"xProd"_s).left(59), t(r, u"codseg"_s), t(r, u"codmar"_s), t(r, u"codgrp"_s),
                  t(r, u"UND"_s), code, t(r, u"Reffab"_s), t(r, u"NCM"_s)});
    if (!db::fetchOne(m_db, u"SELECT 1 FROM Modelo WHERE CodMod = ?"_s, {t(r, u"CodMod"_s)}))
        db::exec(m_db, u"INSERT INTO Modelo (CodMod, Codlin, Codtam, Reffab, Precocompra, Precovenda, Descor, DesMaterial,"
                       " cProd) VALUES (?,?,?,?,?,?,?,?,?)"_s,
                 {t(r, u"CodMod"_s), t(r, u"Codlin"_s), t(r, u"Codtam"_s), t(r, u"Reffab"_s), m(r.value(u"PrecoCompra"_s)).toDb(),
                  m(r.value(u"PrecoVenda"_s)).toDb(), t(r, u"DesCor"_s), t(r, u"DesMaterial"_s), t(r, u"cProd"_s)});
    if (!ProductExists(code)) {
        // The other tax data of the newest product of the same NCM.
        const QString ncm = t(r, u"NCM"_s);
        // An empty NCM is replaced by text meant to match no product, or else any product without
        // an NCM could lend its taxes. Without a match, amounts become zero and codes blank. ICMS,
        // IPI and CEST come from the staged row itself.
        const auto tpl = db::fetchOne(m_db,
                                      u"SELECT Pis, Iss, Cofins, RedBase, CSTORIGEM, CSTICMS, CSTIPI, CSTPIS, CSTCOFINS, CSOSN, II"
                                      " FROM Prodto WHERE NCM = ? ORDER BY Dtaatu DESC"_s,
                                      {ncm.isEmpty() ? u"NOT FOUND"_s : ncm});
        // The numbers passed to these two helpers are positions in the SELECT above: 0 to 3 and 10
        // are amounts, 4 to 9 are codes.
        auto money = [&](int i) { return tpl ? m(tpl->value(i)).toDb() : Money().toDb(); };
        auto text = [&](int i) { return tpl ? tpl->value(i).toString() : QString(u""_s); };
        db::exec(m_db,
                 u"INSERT INTO Prodto (Codprd, Codlin, CodMod, Cod_Produto, Reffab, Precocompra, Precovenda, Icms, Ipi,"
                 " QtdCaixa, Codtam, Margem, Pis, Iss, Cofins, RedBase, CSTORIGEM, CSTICMS, CSTIPI, CSTPIS, CSTCOFINS, CSOSN,"
                 " II, CEST, NCM, Dtaatu) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s,
                 {code, t(r, u"Codlin"_s), t(r, u"CodMod"_s), t(r, u"Cod_produto"_s), t(r, u"Reffab"_s),
                  m(r.value(u"PrecoCompra"_s)).toDb(), m(r.value(u"PrecoVenda"_s)).toDb(), m(r.value(u"Icms"_s)).toDb(),
                  m(r.value(u"Ipi"_s)).toDb(), Money::fromUnits(1).toDb(), t(r, u"Codtam"_s), m(r.value(u"Margem"_s)).toDb(),
                  money(0), money(1), money(2), money(3), text(4), text(5), text(6), text(7), text(8), text(9), money(10),
                  t(r, u"CEST"_s), ncm, now});
    }
    // The product gets a stock row in the store of each company, not only in the recipient's, with
    // a quantity of zero. The purchase price there is the unit cost including charges, whereas
    // Prodto received the plain purchase price.
    for (const QSqlRecord& e : db::fetchAll(m_db, u"SELECT codemp FROM Empresas ORDER BY codemp"_s)) {
        const QString store = e.value(0).toString().mid(2, 2);
        if (db::fetchOne(m_db, u"SELECT 1 FROM Estoq WHERE CodPrd = ? AND Codloj = ?"_s, {code, store}))
            continue;
        db::exec(m_db,
                 u"INSERT INTO Estoq (Codprd, Codlin, Codmod, Cod_produto, Reffab, Atual, PrecoCompra, Margem, PrecoVenda,"
                 " Minimo, Maximo, PrecoVenda2, Codtam, Dt_ent, Codloj, Codseg, Codmar, Codgrp)"
                 " VALUES (?,?,?,?,?,0,?,?,?,0,0,0,?,?,?,?,?,?)"_s,
                 {code, t(r, u"Codlin"_s), t(r, u"CodMod"_s), t(r, u"Cod_produto"_s), t(r, u"Reffab"_s),
                  m(r.value(u"PrecoCustoUnitario"_s)).round2().toDb(), m(r.value(u"Margem"_s)).toDb(),
                  m(r.value(u"PrecoVenda"_s)).round2().toDb(), t(r, u"Codtam"_s), now, store, t(r, u"codseg"_s),
                  t(r, u"codmar"_s), t(r, u"codgrp"_s)});
    }
}

// Can be run again after corrections: products created by an earlier run are then found as
// existing, and only the remaining rows are worked on.
SaveResult XmlStaging::Save()
{
    SaveResult result;
    const QList<QSqlRecord> rows =
        db::fetchAll(m_db, u"SELECT * FROM ProdutoImportarXML WHERE Estacao = ? ORDER BY SEQ"_s, {m_station});
    if (rows.isEmpty() || m_file.isEmpty()) {
        prompts::warning(texts::NoNote);
        return result;
    }
    // Read before the transaction starts, so a file that is refused or has changed throws before
    // anything is written.
    const fscNFe::TNFe& nfe = readNote();
    const QString issuer = q(nfe.emit.CNPJCPF);
        db::Transaction tx(m_db);
    for (const QSqlRecord& r : rows) {
        const QString code = t(r, u"Codprd"_s);
        if (ProductExists(code)) {
            // Fills purchase price and margin only in stock rows whose price is still zero.
            // Existing prices are not overwritten by the note.
            db::exec(m_db, u"UPDATE Estoq SET PrecoCompra = ?, Margem = ? WHERE CodPrd = ? AND PrecoCompra = 0"_s,
                     {m(r.value(u"PrecoCompra"_s)).toDb(), m(r.value(u"Margem"_s)).toDb(), code});
            // When two items share a new code, the first creates the product and the second
            // arrives in this branch, so created counts it once.
            saveSupplierLink(r, issuer);
        } else if (IsRowComplete(r.value(u"SEQ"_s).toInt()) && isRowValid(r)) {
            createCatalogueRows(r);
            saveSupplierLink(r, issuer);
            ++result.created;
        } else {
            ++result.incomplete;
        }
    }
    // The finished products are committed, but the purchase note waits until each row has its
    // product.
    if (result.incomplete > 0) {
        tx.commit();
        prompts::warning(texts::NotInserted + u"\r\n"_s + QString::number(result.incomplete)
                         + u" produtos com informações incompletas.\r\nVerificar linhas em vermelho ou azul."_s);
        return result;
    }
    if (!IsNoteImported(nfe)) {
        result.noteWritten = writePurchaseNote(nfe);
        if (!result.noteWritten) {
            // The store is missing, so there is no note, but the products and the supplier just
            // registered are still committed.
            tx.commit();
            return result;
        }
    }
    tx.commit();
    prompts::info(texts::Inserted + u"\r\n"_s + QString::number(result.created) + u" produtos inseridos."_s);
    return result;
}

// Writes the header and items of the purchase note inside Save's transaction. It returns false,
// with no header written, when the recipient's store isn't found.
bool XmlStaging::writePurchaseNote(const fscNFe::TNFe& nfe)
{
    spedapp::XmlImport peer(m_db);
    // Supplier and carrier are registered first, because their codes are looked up by tax id
    // further down.
    peer.RegisterSupplier(nfe);
    const QString carrierTaxId = q(nfe.transp.transporta.CNPJCPF);
    if (!carrierTaxId.isEmpty())
        peer.RegisterCarrierOfNFe(nfe);
    const QString store = storeOf(m_db, q(nfe.dest.CNPJCPF));
    if (store.isEmpty()) {
        prompts::info(texts::StoreMissing);
        return false;
    }
    const QString supplier =
        db::scalar(m_db, u"SELECT codforn FROM tbDistribuidor WHERE CGC = ? ORDER BY codforn"_s, {q(nfe.emit.CNPJCPF)}).toString();
    const QString carrier =
        carrierTaxId.isEmpty()
            ? QString(u""_s)
            : db::scalar(m_db, u"SELECT CodTrans FROM Transportadora WHERE CGC = ? ORDER BY CodTrans"_s, {carrierTaxId}).toString();
    // the purchase notes' numbering of the store, under its counter's lock
    const QString number = salesnumbers::NextDocumentNumber(m_db, 3, store);

    const fscNFe::TICMSTot& tot = nfe.total.ICMSTot;
    const fscNFe::TDetCollectionItem& first = nfe.det[0];
    // The first item decides how the ICMS of the whole header is computed. With CST 00 the note's
    // own base and value are used, with that item's rate.
    Money base = tot.vNF, rate = first.imposto.ICMS.pICMS, value;
    if (first.imposto.ICMS.CST == fscConversao::cst00) {
        base = tot.vBC;
        value = tot.vICMS;
    } else {
        // Otherwise the rate is derived from the relieved ICMS over the products total and applied
        // to the note total. With 70.00 relieved on 1000.00 the rate is 7, and a note of 1100.00
        // gives a value of 77.00. A zero products total gives a rate of zero and no division.
        rate = tot.vProd.isZero() ? Money() : tot.vICMSDeson.mul(kHundred).div(tot.vProd).rounded(4, Money::Rounding::HalfAwayFromZero);
        value = tot.vNF.mul(rate).div(kHundred).rounded(4, Money::Rounding::HalfAwayFromZero);
    }
    // The issuer's CFOP starts with 5 for a sale inside the state, which enters here as 1102. Any
    // other first digit is entered as 2102.
    const QString operation = q(first.prod.CFOP).startsWith(QLatin1Char('5')) ? u"1102"_s : u"2102"_s;
    const QVariant issued = dayOf(m_db, nfe.ide.dEmi);
    // Series and number are padded with zeros, so number 1234 is stored as 000001234. The issue
    // date also serves as the entry date, and idEstoque puts 00 before the store, as in 0001 for
    // store 01.
    db::exec(m_db,
             u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Tipo_Nota, CodCli, CodTrans, Serie, NumeroNF, ChaveNFe,"
             " Dtaent, Vlrnfi, Descon, Vlrtab, BcIcms, Icms, VIcms, BcIcmsSub, VIcmsSub, Codope, vFrete, vSeguro, VTIPI,"
             " Out_Desp, idEstoque, Cancelado, Cupom) VALUES (?,?,?,3,'N',?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,0,0)"_s,
             {number, issued, store, supplier, carrier, pad(nfe.ide.serie, 3), pad(nfe.ide.nNF, 9), q(nfe.procNFe.chNFe),
              issued, tot.vNF.toDb(), (tot.vDesc + tot.vICMSDeson).toDb(), tot.vProd.toDb(), base.toDb(), rate.toDb(),
              value.toDb(), tot.vBCST.toDb(), tot.vST.toDb(), operation, tot.vFrete.toDb(), tot.vSeg.toDb(), tot.vIPI.toDb(),
              tot.vOutro.toDb(), u"00"_s + store});
    // Set only when the user accepted a note with doubts. The mark needs the number reserved
    // above, and so follows the insert.
    if (m_kept)
        m_trust->MarkPurchaseNote(number, store, issued, *m_kept);
    for (int k = 0; k < nfe.det.Count(); ++k) {
        const fscNFe::TDetCollectionItem& d = nfe.det[k];
        const int seq = d.prod.nItem > 0 ? d.prod.nItem : k + 1;
        const auto r = row(seq);
        // An item whose staging row is missing is left out of the note's items.
        if (!r)
            continue;
        const Money itemRate = spedapp::PurchaseItemIcmsRate(d);
        const Money box = m(r->value(u"QtdCaixa"_s));
        // Description, ordered unit and item total come from the note, while codes, prices and
        // margin come from the staged row as the user left it. Quanti is the box times the
        // quantity: 12 in a box and a quantity of 2 give 24.
        db::exec(m_db,
                 u"INSERT INTO Iteven (Numnfi, Codloj, Dtasai, Status, Itens, CodPrd, Codlin, Reffab, Desprd, Qtdped, Und,"
                 " UndPed, PrcCus, DescItem, PrcPed, PrcVen, Margem, PrecoTotal, Icms, EntSai, Multiplo, Quanti,"
                 " codigopadrao, Cancelado, Cupom) VALUES (?,?,?,3,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,'E',?,?,?,0,0)"_s,
                 {number, store, issued, itemnumber::toDb(seq), t(*r, u"Codprd"_s), t(*r, u"Codlin"_s),
                  t(*r, u"Reffab"_s), q(d.prod.xProd), m(r->value(u"Qtd"_s)).toDb(), t(*r, u"UND"_s), q(d.prod.uCom),
                  m(r->value(u"PrecoCustoUnitario"_s)).round2().toDb(), m(r->value(u"DescontoTotal"_s)).toDb(),
                  m(r->value(u"PrecoPedido"_s)).round2().toDb(), m(r->value(u"PrecoVenda"_s)).round2().toDb(),
                  m(r->value(u"Margem"_s)).round2().toDb(), d.prod.vProd.toDb(), itemRate.toDb(), box.toDb(),
                  box.mul(m(r->value(u"Qtd"_s))).toDb(), t(*r, u"Cod_produto"_s)});
    }
    return true;
}

} // namespace xmporta
