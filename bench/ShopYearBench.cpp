// A busy shop's month-end: the store's December read by the programs that
// read a month of sales, in a database that holds that month alone, then the
// year before it as well, then three years before it. Each engine is filled
// (untimed, by statements over a series run inside the engine) with 15,000
// fiscal-printer coupons a month of 30 items each, each coupon paid in cash,
// the Z reduction of each day with its rate totaliser (the day's coupons
// summed, so every day agrees with its Z as the till's reading keeps it), and
// 300 purchase notes a month of 10 items each, booked as the notes' import
// books them (Status 3, issued, with their key). The lines timed, each
// through the program's own routine and beside its least work:
//  - the EFD ICMS/IPI of the month as livrofix feeds and writes it (the
//    printers' days checked against their Z, blocks 0, C, D, E, H, K and 1
//    fed, the file written);
//  - the Sintegra file of the notes list (sintegra::WriteSalesFile, each
//    day's counters read from its Z as the list's window reads them);
//  - the sales ranking of the products (rankings::Rankings::OpenGroupRanking);
//  - the sellers' commission on the month's sales
//    (commissions::CommissionData::OpenSellerSaleCommission);
//  - the notes list opened on the month (documentlist::DocumentList, every
//    page).
// The least work of each reads the same rows with plain statements written
// against the engine's C library (the SQLite C API, libpq) on a connection of
// its own, and writes the same records (the files' lines, the lists' rows
// held in memory). The two ways run in turns, A B B A B A; the median of the
// pairs' ratios is held against 1.5x. The program's median time with three
// years behind the month is held against the same with none (1.2x), and so
// is the most memory the process held during the program's pass (its peak
// resident set, reset before each pass): both grow with the month, not with
// the history. SQLite always; the PostgreSQL server of TEST_PG_DSN as well
// when it is set.
//
// What the first runs found, and what was repaired in the programs:
//  - the EFD took 30 s a month on SQLite (60x its least work): its printer
//    days read the month's coupons once per Z and once more for the days
//    without one, the window's check before block 0 and block C each did
//    it again, the CF-e read the month's sales with none to document, and
//    the reading took every value of its 450,000 rows by its column's name
//    from records of the whole month held at once. The coupons are now read
//    once, row by row, each value by its place, the day parsed once a day;
//    the check's days serve block C of the same store and period; the CF-e
//    read their sales only when the period has one (SpedFeeding.cpp,
//    CouponDay.cpp). The Sintegra file shares that reading.
//  - the sellers' commission on sales ran four statements per seller, each
//    reading every document of the period: one statement of each kind now
//    joins the employees, and the notes are indexed by seller and date
//    (IX_Notven_Codven_Dtanfi).
//  - the products ranking first fills the references its items lack by an
//    UPDATE over every item of the period: the items still without one are
//    indexed by day apart (IX_Iteven_DTASAI_SemReffab).
//  - the EFD's coupon reading joined the products' models and lines and
//    built every line's description, unit and NCM, which the EFD does not
//    write; on PostgreSQL it tested each sale against the NFC-e, NF-e and
//    CF-e once per line (the planner cannot tell how many sales a store's
//    day holds, so it joined the lines first) and sorted the month's lines
//    by their item, a third of SQLite's reading too. The EFD now reads no
//    texts, PostgreSQL tests the sales before joining their lines, SQLite
//    reads the sales in their key's order with each coupon's lines put in
//    item order as it closes, and a sale's header values are read once a
//    sale; the Sintegra reads the texts of each till's day's first line of
//    a product only (CouponDay.cpp).
//  - the commission held every row as a record, parsed each day twice a
//    row and told repeated rows by the text of all their values: rows are
//    read one by one, each day once (CommissionData.cpp).
//  - the notes list's line sums: one lateral pass a document on PostgreSQL
//    (its four subqueries looked each line's product up four times), the
//    grouped pass on SQLite (DocumentList.cpp).
//  - the coupon reading gave each sale's header values again with each of
//    its thirty lines and took every value as a QVariant: the sales' values
//    now come from a statement of their own beside the lines' and are read
//    in place (db::RowValues), each line's CFOP found once for its CST and
//    nature (CouponDay.cpp).
//  - the products ranking read the period's items twice (their total, then
//    their groups): the total is the groups' sum now (Rankings.cpp).
//  - PostgreSQL's records of a note's 200 columns took each timestamp's
//    local time from the system's zone, a look at its file each time: each
//    text is read once now, and only the values a row gives are set over
//    its shape's nulls (core/Db.cpp). Records taken by a few threads were
//    left out: the memory their rows held stayed with the threads' heaps
//    once freed (the passes after held 100 MB more).
//  - the notes list held a record of every column of each of the month's
//    notes: its confirmed page holds what it shows now, the sale acted on
//    read whole by its key (DocumentList::Whole).
// What is left above the least work is the client's reading through the
// database layer (QSqlQuery values, the records the lists hold, the coupon
// lines' figures built for every writer of the day) against rows read as
// bare text by the C library.

#include "backoffice/reports/commissions/CommissionData.h"
#include "backoffice/reports/rankings/Rankings.h"
#include "backoffice/sales/DocumentList.h"
#include "bench/BenchBackOffice.h"
#include "bench/BenchEngines.h"
#include "bench/Median.h"
#include "bench/NativeSql.h"
#include "bench/PeakMemory.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "programs/livrofix/tests/MonthsEfd.h"
#include "schema/procedures/Procedures.h"
#include "sped/sintegra/PrinterDays.h"
#include "sped/sintegra/SalesExport.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr int kCoupons = 15000;       // a month
constexpr int kItems = 30;            // a coupon
constexpr int kPurchases = 300;       // a month
constexpr int kPurchaseItems = 10;    // a note
constexpr int kProducts = 2000;
constexpr int kSellers = 10;
const QDate kMonth(2026, 12, 1);      // the month timed
const QString kStore = u"01"_s;
const QString kCompany = u"0001"_s;
const QString kTaxId = u"44555666000181"_s;
// the suppliers' CNPJ, 14 digits each
const QString kSupplierTaxIds = u"1144477700016111444777000242114447770003231144477700040411444777000595114447770006761144477700075711444777000838114447770009191144477700105211444777001133114447770012141144477700130311444777001486114447770015671144477700164811444777001729114447770018001144477700199011444777002024"_s;
const QString kSerial = u"BE091110100011234567"_s;

// ---- the fill -------------------------------------------------------------------

using testrows::insertSelect;

QString day(const db::Dialect& d, const QDate& first, const QString& days) { return testrows::dayPlus(d, first, days, u"0"_s); }
QString text(const QString& e) { return u"CAST("_s + e + u" AS VARCHAR(20))"_s; }
QString padded(const db::Dialect& d, const QString& prefix, const QString& n, int width)
{
    return testrows::padded(d, prefix, u"("_s + n + u")"_s, width);
}

// The registers every month's rows name: the store's company, its
// suppliers, product lines and products, sellers and the cash payment form.
void seedRegisters(QSqlDatabase db)
{
    db::Transaction tx(db);
    db::exec(db, u"INSERT INTO tbContabilista (idxcontab, nome, cpf, crc, email, cod_mun) VALUES ('0001', 'CONTADOR', "
                 "'52998224725', 'AM123', 'contador@exemplo.com.br', '1302603')"_s);
    db::exec(db, u"INSERT INTO Empresas (codemp, RazSoc, CodCgc, InsEst, NomFan, CodCep, EndCom, Numero, Bairro, idEstado, idCidade,"
                 " idxcontab) VALUES ('0001', 'LOJA CENTRO MANAUS LTDA', '44.555.666/0001-81', '04.123.456-1', 'LOJA CENTRO', '69010001',"
                 " 'AVENIDA EDUARDO RIBEIRO', '620', 'CENTRO', '13', '02603', '0001')"_s);
    const db::Dialect d = db::Dialect::of(db);
    benchsupport::insertSeries(db, u"tbDistribuidor"_s,
                               {{u"Codforn"_s, padded(d, u""_s, u"x"_s, 4)}, {u"Razsoc"_s, u"'FORNECEDOR ' || "_s + text(u"x"_s)},
                                {u"Cgc"_s, u"SUBSTR('"_s + kSupplierTaxIds + u"', (x - 1) * 14 + 1, 14)"_s}, {u"InscEst"_s, u"''"_s},
                                {u"idPais"_s, u"1058"_s}, {u"idEstado"_s, u"'13'"_s}, {u"idCidade"_s, u"'02603'"_s},
                                {u"End1"_s, u"'RUA A'"_s}, {u"Num"_s, u"'10'"_s}, {u"Bairro"_s, u"'CENTRO'"_s}},
                               20);
    benchsupport::insertSeries(db, u"Linhas"_s,
                               {{u"Codlin"_s, padded(d, u""_s, u"x"_s, 6)}, {u"Nomlin"_s, u"'LINHA ' || "_s + text(u"x"_s)},
                                {u"Und"_s, u"'UN'"_s}, {u"Ncm"_s, u"'61091000'"_s}},
                               200);
    // a third of the products under tax substitution (CST 060), the rest
    // taxed at 18 %
    benchsupport::insertSeries(db, u"Prodto"_s,
                               {{u"Codprd"_s, padded(d, u"789"_s, u"x"_s, 10)}, {u"Cod_Produto"_s, text(u"x"_s)},
                                {u"Codlin"_s, padded(d, u""_s, u"x % 200 + 1"_s, 6)}, {u"Reffab"_s, u"'R' || "_s + text(u"x"_s)},
                                {u"Icms"_s, u"CASE WHEN x % 3 = 0 THEN 0 ELSE 180000 END"_s},
                                {u"CSTICMS"_s, u"CASE WHEN x % 3 = 0 THEN '060' ELSE '000' END"_s}, {u"NCM"_s, u"'61091000'"_s}},
                               kProducts);
    benchsupport::insertSeries(db, u"tbFuncionarios"_s,
                               {{u"Codfun"_s, padded(d, u""_s, u"x"_s, 5)}, {u"Nomfun"_s, u"'VENDEDOR ' || "_s + text(u"x"_s)},
                                {u"Nomabv"_s, u"'VEND ' || "_s + text(u"x"_s)}, {u"ComissaoVenda"_s, u"20000"_s}, {u"Codloj"_s, u"'01'"_s}},
                               kSellers + 1);
    benchsupport::insertSeries(db, u"Tipcrd"_s, {{u"CODTIP"_s, u"'DN'"_s}, {u"TipDin"_s, u"1"_s}}, 1);
    benchsupport::insertSeries(db, u"Operac"_s, {{u"Codope"_s, u"'01'"_s}, {u"Descri"_s, u"'DINHEIRO'"_s}, {u"CODTIP"_s, u"'DN'"_s}}, 1);
    tx.commit();
}

// One month's rows; age: months before the month timed (0 for that month).
void fillMonth(QSqlDatabase db, int age)
{
    const db::Dialect d = db::Dialect::of(db);
    const QDate first = kMonth.addMonths(-age);
    const int days = first.daysInMonth();
    const QVariantList range{db::bindable(QDateTime(first, QTime(0, 0)), db::engineOf(db)),
                             db::bindable(QDateTime(first.addMonths(1), QTime(0, 0)), db::engineOf(db))};
    db::Transaction tx(db);
    // the coupons' items: coupon c of the month, item j of 30; its product
    // and price from both; each coupon's number (Numnfi) of its month
    const QString coupon = u"((x - 1) / 30 + 1)"_s, item = u"((x - 1) % 30 + 1)"_s;
    const QString product = u"((("_s + coupon + u" * 31 + "_s + item + u" * 7) % 2000) + 1)"_s;
    const QString price = u"(("_s + product + u" % 50 + 5) * 10000)"_s;
    const QString number = padded(d, u""_s, QString::number(age * 100000) + u" + "_s + coupon, 10);
    const QString saleDay = day(d, first, u"(("_s + coupon + u" - 1) * "_s + QString::number(days) + u") / "_s + QString::number(kCoupons));
    benchsupport::insertSeries(db, u"Iteven"_s,
                               {{u"Numnfi"_s, number}, {u"DTASAI"_s, saleDay}, {u"Codloj"_s, u"'01'"_s}, {u"Status"_s, u"1"_s},
                                {u"ITENS"_s, item + u" * 10000"_s}, {u"Codprd"_s, padded(d, u"789"_s, product, 10)},
                                {u"Codlin"_s, padded(d, u""_s, product + u" % 200 + 1"_s, 6)},
                                {u"CodigoPadrao"_s, text(product)}, {u"DESPRD"_s, u"'PRODUTO ' || "_s + text(product)},
                                {u"Reffab"_s, u"'R' || "_s + text(product)}, {u"Quanti"_s, u"10000"_s}, {u"Qtdped"_s, u"10000"_s},
                                {u"PRCVEN"_s, price}, {u"Prcped"_s, price}, {u"PrecoTotal"_s, price}, {u"prccus"_s, price + u" / 2"_s},
                                {u"DescItem"_s, u"0"_s}, {u"vlrAcrescimoItem"_s, u"0"_s},
                                {u"Icms"_s, u"CASE WHEN "_s + product + u" % 3 = 0 THEN 0 ELSE 180000 END"_s},
                                {u"CSTICMS"_s, u"CASE WHEN "_s + product + u" % 3 = 0 THEN '060' ELSE '000' END"_s},
                                {u"UND"_s, u"'UN'"_s}, {u"entsai"_s, u"'S'"_s}},
                               kCoupons * kItems);
    // the coupons: their totals their items', the coupon's number (COO)
    // rising with the months, a seller each, till 01
    const QString coo = text(u"CAST(i.Numnfi AS INTEGER) - "_s + QString::number(age * 100000) + u" + "_s
                             + QString::number((40 - age) * kCoupons));
    const QString monthItems = u"FROM Iteven i WHERE i.Status = 1 AND i.Codloj = '01' AND i.DTASAI >= ? AND i.DTASAI < ? GROUP BY i.Numnfi, i.DTASAI"_s;
    const QString seller = padded(d, u""_s, u"CAST(i.Numnfi AS INTEGER) % 10 + 1"_s, 5);
    const auto bound = [&](QString sql) {
        // the month's bounds written into the statement (insertSelect binds none)
        sql.replace(u"i.DTASAI >= ?"_s, u"i.DTASAI >= '"_s + range[0].toString() + u"'"_s);
        return sql.replace(u"i.DTASAI < ?"_s, u"i.DTASAI < '"_s + range[1].toString() + u"'"_s);
    };
    insertSelect(db, u"Notven"_s,
                 {{u"Numnfi"_s, u"i.Numnfi"_s}, {u"Dtanfi"_s, u"i.DTASAI"_s}, {u"Datafeh"_s, u"i.DTASAI"_s}, {u"Codloj"_s, u"'01'"_s},
                  {u"Status"_s, u"1"_s}, {u"Cupom"_s, u"1"_s}, {u"Cancelado"_s, u"0"_s}, {u"TROCA"_s, u"0"_s},
                  {u"NumeroNF"_s, u"MAX("_s + coo + u")"_s}, {u"CodCaixa"_s, u"'01'"_s}, {u"Codven"_s, u"MAX("_s + seller + u")"_s},
                  {u"Codcai"_s, u"'00011'"_s}, {u"Horven"_s, u"'10:00:00'"_s}, {u"Codope"_s, u"'5102'"_s},
                  {u"Vlrtab"_s, u"SUM(i.PrecoTotal)"_s}, {u"Vlrnfi"_s, u"SUM(i.PrecoTotal)"_s}, {u"Descon"_s, u"0"_s},
                  {u"Acrescimo"_s, u"0"_s}, {u"Tipo_Nota"_s, u"'E'"_s}},
                 bound(monthItems));
    // each paid in cash, at its day
    insertSelect(db, u"Notven3"_s,
                 {{u"Numnfi"_s, u"n.Numnfi"_s}, {u"Codloj"_s, u"n.Codloj"_s}, {u"Dtanfi"_s, u"n.Dtanfi"_s}, {u"Codope"_s, u"'01'"_s},
                  {u"Vlrpag"_s, u"n.Vlrnfi"_s}, {u"Troco"_s, u"0"_s}},
                 u"FROM Notven n WHERE n.Status = 1 AND n.Codloj = '01' AND n.Dtanfi >= '"_s + range[0].toString()
                     + u"' AND n.Dtanfi < '"_s + range[1].toString() + u"'"_s);
    // each day's Z: the printer's totals those of the day's coupons
    const QString dayItems = u"FROM Iteven i WHERE i.Status = 1 AND i.Codloj = '01' AND i.DTASAI >= ? AND i.DTASAI < ? GROUP BY i.DTASAI"_s;
    const QString crz = u"(MIN(CAST(i.Numnfi AS INTEGER)) - "_s + QString::number(age * 100000) + u") / 500 + "_s
                        + QString::number((40 - age) * 31);
    insertSelect(db, u"tbReducaoZ"_s,
                 {{u"Codloj"_s, u"'01'"_s}, {u"Caixa"_s, u"'01'"_s}, {u"DataMovimento"_s, u"i.DTASAI"_s},
                  {u"NumeroSerie"_s, u"'"_s + kSerial + u"'"_s}, {u"CRZ"_s, crz}, {u"CRO"_s, u"1"_s},
                  {u"COO"_s, u"MAX(CAST(i.Numnfi AS INTEGER)) - "_s + QString::number(age * 100000) + u" + "_s
                                 + QString::number((40 - age) * kCoupons)},
                  {u"GrandeTotal"_s, u"SUM(i.PrecoTotal) + ("_s + crz + u") * 100000000000"_s}, {u"DataReducao"_s, u"i.DTASAI"_s},
                  {u"VendaBruta"_s, u"SUM(i.PrecoTotal)"_s}, {u"Cancelamentos"_s, u"0"_s}, {u"Descontos"_s, u"0"_s},
                  {u"Acrescimos"_s, u"0"_s}, {u"SubstituicaoTributaria"_s, u"SUM(CASE WHEN i.CSTICMS = '060' THEN i.PrecoTotal ELSE 0 END)"_s},
                  {u"Isencao"_s, u"0"_s}, {u"NaoIncidencia"_s, u"0"_s}},
                 bound(dayItems));
    insertSelect(db, u"tbReducaoZAliquota"_s,
                 {{u"Codloj"_s, u"'01'"_s}, {u"Caixa"_s, u"'01'"_s}, {u"DataMovimento"_s, u"i.DTASAI"_s}, {u"Posicao"_s, u"1"_s},
                  {u"Tipo"_s, u"'T'"_s}, {u"Aliquota"_s, u"180000"_s},
                  {u"Total"_s, u"SUM(CASE WHEN i.CSTICMS = '060' THEN 0 ELSE i.PrecoTotal END)"_s}},
                 bound(dayItems));
    // the purchase notes and their items, as the import books them
    const QString note = u"((x - 1) / 10 + 1)"_s;
    const QString noteNumber = padded(d, u"E"_s, QString::number(age * 1000) + u" + "_s + note, 9);
    const QString noteDay = day(d, first, u"(("_s + note + u" - 1) * "_s + QString::number(days) + u") / "_s + QString::number(kPurchases));
    benchsupport::insertSeries(db, u"Iteven"_s,
                               {{u"Numnfi"_s, noteNumber}, {u"Dtasai"_s, noteDay}, {u"Codloj"_s, u"'01'"_s}, {u"Status"_s, u"3"_s},
                                {u"Itens"_s, u"((x - 1) % 10 + 1) * 10000"_s}, {u"Codprd"_s, padded(d, u"789"_s, u"x % 2000 + 1"_s, 10)},
                                {u"Codlin"_s, padded(d, u""_s, u"(x % 2000 + 1) % 200 + 1"_s, 6)}, {u"Qtdped"_s, u"50000"_s},
                                {u"Quanti"_s, u"50000"_s}, {u"PRCVEN"_s, u"1000000"_s}, {u"Und"_s, u"'UN'"_s}, {u"UndPed"_s, u"'UN'"_s},
                                {u"PrecoTotal"_s, u"5000000"_s}, {u"Icms"_s, u"180000"_s}},
                               kPurchases * kPurchaseItems);
    const QString noteOf = padded(d, u"E"_s, QString::number(age * 1000) + u" + x"_s, 9);
    benchsupport::insertSeries(
        db, u"Notven"_s,
        {{u"Numnfi"_s, noteOf}, {u"Dtanfi"_s, day(d, first, u"((x - 1) * "_s + QString::number(days) + u") / "_s + QString::number(kPurchases))},
         {u"Dtaent"_s, day(d, first, u"((x - 1) * "_s + QString::number(days) + u") / "_s + QString::number(kPurchases))},
         {u"Codloj"_s, u"'01'"_s}, {u"Status"_s, u"3"_s}, {u"CodCli"_s, padded(d, u""_s, u"x % 20 + 1"_s, 4)}, {u"Serie"_s, u"'001'"_s},
         {u"NumeroNF"_s, padded(d, u""_s, QString::number(age * 1000) + u" + x"_s, 9)},
         {u"ChaveNFe"_s, u"'1326121144477700016155001' || "_s + padded(d, u""_s, QString::number(age * 1000) + u" + x"_s, 9)
                             + u" || '1000000010'"_s},
         {u"Vlrnfi"_s, u"50000000"_s}, {u"Descon"_s, u"0"_s}, {u"Vlrtab"_s, u"50000000"_s}, {u"BcIcms"_s, u"50000000"_s},
         {u"Icms"_s, u"180000"_s}, {u"VIcms"_s, u"9000000"_s}, {u"Codope"_s, u"'1.102'"_s}, {u"vFrete"_s, u"0"_s},
         {u"Cancelado"_s, u"0"_s}, {u"Cupom"_s, u"1"_s}},
        kPurchases);
    tx.commit();
}

void analyse(QSqlDatabase db) { db::exec(db, u"ANALYZE"_s); }

// ---- the process's memory ----------------------------------------------------------

// The peak resident set reset to what the process holds now (the heap's free
// pages handed back first), and read back after a pass.
void resetPeak()
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
}
double peakMiB()
{
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stod(line.substr(6)) / 1024;
    return 0;
}

// ---- the least work ---------------------------------------------------------------

using nativesql::Row;
long long num(const std::optional<std::string>& v) { return v && !v->empty() ? std::stoll(*v) : 0; }
std::string str(const std::optional<std::string>& v) { return v ? *v : std::string(); }

// Records of a file: fields joined by "|", one line each.
class Lines {
public:
    template <class... T>
    void add(const T&... fields)
    {
        m_out += '|';
        ((m_out += field(fields), m_out += '|'), ...);
        m_out += "\r\n";
        ++m_count;
    }
    // a fixed-width record of the Sintegra layout
    void fixed(const std::string& record)
    {
        std::string r = record;
        r.resize(126, ' ');
        m_out += r;
        m_out += "\r\n";
        ++m_count;
    }
    void write(const std::string& path) const
    {
        std::ofstream f(path, std::ios::binary);
        f << m_out;
    }
    int count() const { return m_count; }

private:
    static std::string field(const std::string& s) { return s; }
    static std::string field(const char* s) { return s; }
    static std::string field(long long v) { return std::to_string(v); }
    static std::string field(int v) { return std::to_string(v); }
    std::string m_out;
    int m_count = 0;
};

std::string amount(long long raw)
{
    char b[32];
    std::snprintf(b, sizeof b, "%lld,%02lld", raw / 10000, (raw % 10000) / 100);
    return b;
}

struct Period {
    std::string from, until;   // half-open, in the form the engine keeps
};

// The EFD's records of the month from plain statements: block 0 (the
// establishment, the purchases' participants, units and items), block C (the
// purchase notes with their items and analytical line; each printer day with
// its Z, its totaliser and its lines by CST, CFOP and rate), block E (the
// assessment) and the closing counts.
int leastEfd(nativesql::Connection& c, const Period& p, const std::string& path)
{
    Lines out;
    const auto company = c.run(c.prepare("SELECT RazSoc, CodCgc, InsEst, NomFan, CodCep, EndCom, Numero, Bairro, idEstado, idCidade"
                                         " FROM Empresas WHERE codemp = ?"),
                               {nativesql::text("0001")});
    const Row& e = company.at(0);
    out.add("0000", "017", "0", str(e[0]), str(e[1]), str(e[2]), str(e[8]) + str(e[9]));
    out.add("0001", "0");
    out.add("0005", str(e[3]), str(e[4]), str(e[5]), str(e[6]), str(e[7]));
    out.add("0100", "CONTADOR");
    const auto purchases = c.run(
        c.prepare("SELECT n.Numnfi, n.Dtanfi, n.Dtaent, n.NumeroNF, n.ChaveNFe, n.Vlrnfi, n.Descon, n.Vlrtab, n.BcIcms, n.VIcms, n.Codope,"
                  " d.Codforn, d.Razsoc, d.Cgc, i.Codlin, l.Nomlin, i.Qtdped, l.Und, i.PrecoTotal, i.Icms"
                  " FROM Notven n LEFT JOIN tbDistribuidor d ON d.Codforn = n.CodCli"
                  " JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Dtasai = n.Dtanfi AND i.Codloj = n.Codloj AND i.Status = n.Status"
                  " LEFT JOIN Linhas l ON l.Codlin = i.Codlin"
                  " WHERE n.Status = 3 AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(n.Cancelado, 0) = 0"
                  " AND n.Cupom = 1 ORDER BY n.Dtanfi, n.Numnfi, i.Itens"),
        {nativesql::text("01"), nativesql::text(p.from), nativesql::text(p.until)});
    std::map<std::string, std::string> participants, items;
    for (const Row& r : purchases) {
        participants[str(r[11])] = str(r[12]) + "|" + str(r[13]);
        items[str(r[14])] = str(r[15]);
    }
    for (const auto& [code, what] : participants)
        out.add("0150", "F00" + code, what, "1058", "1302603");
    out.add("0190", "UND", "Descricao UND");
    for (const auto& [code, name] : items)
        out.add("0200", code, name, code, "UND", "61091000");
    for (const Row& n : c.run(c.prepare("SELECT cfop, natureza FROM Natureza WHERE cfop IN ('1102', '1.102')"), {}))
        out.add("0400", "1102", str(n[1]));
    out.add("0460", "000", "NORMAL");
    out.add("0990", out.count() + 1);
    out.add("C001", "0");
    long long credits = 0, debits = 0;
    std::string document;
    int item = 0;
    const auto closeNote = [&](const Row& r) {
        const long long base = num(r[8]), icms = num(r[9]);
        out.add("C190", "000", "1102", "18,00", amount(num(r[5])), amount(base), amount(icms), "0,00", "0,00", "0,00", "000");
        credits += icms;
    };
    const Row* last = nullptr;
    for (const Row& r : purchases) {
        if (str(r[0]) != document) {
            if (last)
                closeNote(*last);
            document = str(r[0]);
            item = 0;
            out.add("C100", "0", "1", "F00" + str(r[11]), "55", "00", str(r[4]).substr(22, 3), str(r[3]), str(r[4]), str(r[2]),
                    str(r[1]), amount(num(r[5])), amount(num(r[6])), amount(num(r[7])), amount(num(r[8])), amount(num(r[9])));
        }
        const long long value = num(r[18]), rate = num(r[19]);
        const long long base = num(r[7]) ? value * num(r[8]) / num(r[7]) : 0;
        out.add("C170", ++item, str(r[14]), str(r[15]), amount(num(r[16])), "UND", amount(value), "0,00", "0", "000", "1102",
                amount(base), amount(rate), amount(base * rate / 1000000));
        last = &r;
    }
    if (last)
        closeNote(*last);
    // the printer days: the Z of each, its rates, and the coupons' lines
    const auto zs = c.run(c.prepare("SELECT Caixa, NumeroSerie, DataMovimento, CRZ, CRO, COO, GrandeTotal, VendaBruta, Cancelamentos,"
                                    " Descontos, Acrescimos, SubstituicaoTributaria, Isencao, NaoIncidencia FROM tbReducaoZ"
                                    " WHERE Codloj = ? AND DataMovimento >= ? AND DataMovimento < ? ORDER BY Caixa, NumeroSerie, DataMovimento"),
                          {nativesql::text("01"), nativesql::text(p.from), nativesql::text(p.until)});
    const auto rates = c.run(c.prepare("SELECT Caixa, DataMovimento, Posicao, Tipo, Aliquota, Total FROM tbReducaoZAliquota"
                                       " WHERE Codloj = ? AND DataMovimento >= ? AND DataMovimento < ? ORDER BY Caixa, DataMovimento, Posicao"),
                             {nativesql::text("01"), nativesql::text(p.from), nativesql::text(p.until)});
    std::map<std::pair<std::string, std::string>, std::vector<const Row*>> ratesOf;
    for (const Row& r : rates)
        ratesOf[{str(r[0]), str(r[1])}].push_back(&r);
    // the day's lines by CST, CFOP and rate
    struct Sum {
        long long operation = 0, base = 0;
    };
    std::map<std::pair<std::string, std::string>, std::map<std::string, Sum>> lines;
    const int couponLines = c.prepare(
        "SELECT n.Dtanfi, n.CodCaixa, i.Quanti, i.PrecoTotal, COALESCE(i.Icms, p.Icms), COALESCE(NULLIF(p.CSTICMS, ''), i.CSTICMS)"
        " FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Status = n.Status"
        " LEFT JOIN Prodto p ON p.Codprd = i.Codprd"
        " WHERE n.Status = 1 AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(n.TROCA, 0) = 0"
        " AND COALESCE(n.NumeroNF, '') <> '' AND COALESCE(n.Cancelado, 0) = 0"
        " AND NOT EXISTS (SELECT 1 FROM tbNFCe e WHERE e.Numnfi = n.Numnfi)"
        " AND NOT EXISTS (SELECT 1 FROM tbNFe f WHERE f.Num_Doc = n.Numnfi)"
        " AND NOT EXISTS (SELECT 1 FROM tbFiscalMFe m WHERE m.idPedido = n.Numnfi)");
    for (const Row& r : c.run(couponLines, {nativesql::text("01"), nativesql::text(p.from), nativesql::text(p.until)})) {
        if (num(r[2]) <= 0)
            continue;
        const std::string cst = str(r[5]);
        const bool taxed = cst == "000";
        const long long rate = taxed ? num(r[4]) : 0;
        Sum& s = lines[{str(r[1]), str(r[0])}][cst + (taxed ? "|5102|" : "|5405|") + std::to_string(rate)];
        s.operation += num(r[3]);
        if (taxed && rate > 0)
            s.base += num(r[3]);
    }
    std::string printer;
    for (const Row& z : zs) {
        if (printer != str(z[0]) + str(z[1])) {
            printer = str(z[0]) + str(z[1]);
            out.add("C400", "2D", "BEMATECH", str(z[1]), str(z[0]));
        }
        out.add("C405", str(z[2]).substr(0, 10), num(z[4]), num(z[3]), num(z[5]), amount(num(z[6])), amount(num(z[7])));
        for (const Row* a : ratesOf[{str(z[0]), str(z[2])}])
            out.add("C420", "01T1800", amount(num((*a)[5])));
        out.add("C420", "F1", amount(num(z[11])));
        for (const auto& [key, s] : lines[{str(z[0]), str(z[2])}]) {
            const long long icms = s.base * 18 / 100;
            out.add("C490", key, amount(s.operation), amount(s.base), amount(icms));
            debits += icms;
        }
    }
    out.add("C990", out.count() + 1);
    for (const char* b : {"D001", "H001", "K001"})
        out.add(b, "1");
    out.add("E001", "0");
    out.add("E100", p.from.substr(0, 10), p.until.substr(0, 10));
    const long long balance = debits - credits;
    out.add("E110", amount(debits), amount(credits), amount(std::max(0LL, balance)), amount(std::max(0LL, -balance)));
    if (balance > 0)
        out.add("E116", "000", amount(balance), "1317");
    out.add("E990", 6);
    out.add("1001", "0");
    out.add("1010", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N", "N");
    out.add("9001", "0");
    out.add("9999", out.count() + 1);
    out.write(path);
    return out.count();
}

// The Sintegra records of the month's coupons: 10 and 11, each day's 60M
// with its 60A, 60D per product and 60I per item, the month's 60R per
// product, 75 per product and the 90.
int leastSintegra(nativesql::Connection& c, const Period& p, const std::string& path)
{
    Lines out;
    const auto company = c.run(c.prepare("SELECT RazSoc, CodCgc, InsEst, EndCom, Numero, Bairro, CodCep FROM Empresas WHERE codemp = ?"),
                               {nativesql::text("0001")});
    const Row& e = company.at(0);
    out.fixed("10" + str(e[1]) + str(e[2]) + str(e[0]));
    out.fixed("11" + str(e[3]) + str(e[4]) + str(e[5]) + str(e[6]));
    const auto zs = c.run(c.prepare("SELECT Caixa, NumeroSerie, DataMovimento, CRZ, CRO, COO, GrandeTotal, VendaBruta,"
                                    " Cancelamentos, Descontos, SubstituicaoTributaria FROM tbReducaoZ"
                                    " WHERE Codloj = ? AND DataMovimento >= ? AND DataMovimento < ? ORDER BY Caixa, DataMovimento"),
                          {nativesql::text("01"), nativesql::text(p.from), nativesql::text(p.until)});
    const auto rates = c.run(c.prepare("SELECT Caixa, DataMovimento, Tipo, Aliquota, Total FROM tbReducaoZAliquota"
                                       " WHERE Codloj = ? AND DataMovimento >= ? AND DataMovimento < ? ORDER BY Caixa, DataMovimento, Posicao"),
                             {nativesql::text("01"), nativesql::text(p.from), nativesql::text(p.until)});
    std::map<std::pair<std::string, std::string>, std::vector<const Row*>> ratesOf;
    for (const Row& r : rates)
        ratesOf[{str(r[0]), str(r[1])}].push_back(&r);
    struct Product {
        long long quantity = 0, value = 0, base = 0;
    };
    std::map<std::pair<std::string, std::string>, std::vector<Row>> dayLines;
    std::map<std::string, Row> products;
    const int couponLines = c.prepare(
        "SELECT n.Dtanfi, n.CodCaixa, n.NumeroNF, i.ITENS, i.Codprd, i.Quanti, i.PRCVEN, i.PrecoTotal, i.DescItem,"
        " COALESCE(i.Icms, p.Icms), COALESCE(NULLIF(p.CSTICMS, ''), i.CSTICMS), l.Nomlin, l.Und, p.NCM"
        " FROM Notven n JOIN Iteven i ON i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Status = n.Status"
        " LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Linhas l ON l.Codlin = p.Codlin"
        " WHERE n.Status = 1 AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? AND COALESCE(n.TROCA, 0) = 0"
        " AND COALESCE(n.NumeroNF, '') <> '' AND COALESCE(n.Cancelado, 0) = 0"
        " AND NOT EXISTS (SELECT 1 FROM tbNFCe e WHERE e.Numnfi = n.Numnfi)"
        " AND NOT EXISTS (SELECT 1 FROM tbNFe f WHERE f.Num_Doc = n.Numnfi)"
        " AND NOT EXISTS (SELECT 1 FROM tbFiscalMFe m WHERE m.idPedido = n.Numnfi)"
        " ORDER BY n.Dtanfi, n.CodCaixa, n.Numnfi, i.ITENS");
    for (Row& r : c.run(couponLines, {nativesql::text("01"), nativesql::text(p.from), nativesql::text(p.until)})) {
        products.try_emplace(str(r[4]), Row{r[4], r[11], r[12], r[13], r[9], r[10]});
        dayLines[{str(r[1]), str(r[0])}].push_back(std::move(r));
    }
    std::map<std::string, Product> month;
    for (const Row& z : zs) {
        const std::string dayText = str(z[2]).substr(0, 10);
        out.fixed("60M" + dayText + str(z[1]) + str(z[0]) + "2D" + str(z[5]) + str(z[3]) + str(z[4]) + amount(num(z[7]))
                  + amount(num(z[6])));
        for (const Row* a : ratesOf[{str(z[0]), str(z[2])}])
            out.fixed("60A" + dayText + str(z[1]) + "1800" + amount(num((*a)[4])));
        out.fixed("60A" + dayText + str(z[1]) + "F   " + amount(num(z[10])));
        std::map<std::string, Product> byProduct;
        for (const Row& l : dayLines[{str(z[0]), str(z[2])}]) {
            if (num(l[5]) <= 0)
                continue;
            const bool taxed = str(l[10]) == "000";
            const long long base = taxed ? num(l[7]) : 0;
            out.fixed("60I" + dayText + str(z[1]) + "2D" + str(l[2]) + str(l[3]) + str(l[4]) + amount(num(l[5])) + amount(num(l[6]))
                      + amount(base) + (taxed ? "1800" : "F   ") + amount(base * 18 / 100));
            Product& d = byProduct[str(l[4])];
            d.quantity += num(l[5]);
            d.value += num(l[7]);
            d.base += base;
            Product& m = month[str(l[4])];
            m.quantity += num(l[5]);
            m.value += num(l[7]);
            m.base += base;
        }
        for (const auto& [code, d] : byProduct)
            out.fixed("60D" + dayText + str(z[1]) + code + amount(d.quantity) + amount(d.value) + amount(d.base));
    }
    for (const auto& [code, m] : month)
        out.fixed("60R" + p.from.substr(5, 2) + p.from.substr(0, 4) + code + amount(m.quantity) + amount(m.value) + amount(m.base));
    for (const auto& [code, r] : products)
        out.fixed("75" + p.from.substr(0, 10) + code + str(r[3]) + str(r[1]) + str(r[2]) + amount(num(r[4])));
    out.fixed("90" + str(e[1]) + str(e[2]) + std::to_string(out.count() + 1));
    out.write(path);
    return out.count();
}

// The products' ranking: the period's item total, then its items by product.
int leastRanking(nativesql::Connection& c, const Period& p)
{
    const std::string where = " FROM Iteven i JOIN Notven n ON n.Numnfi = i.Numnfi AND n.Codloj = i.Codloj AND n.Dtanfi = i.Dtasai"
                              " WHERE n.Status = 1 AND n.Cupom = 1 AND n.Cancelado = 0 AND n.Vlrnfi > 0"
                              " AND COALESCE(n.Transferencia, 0) = 0 AND n.Codven IS NOT NULL AND n.Dtanfi >= ? AND n.Dtanfi < ?"
                              " AND n.CodCaixa LIKE ? AND n.Codloj LIKE ?";
    const std::vector<nativesql::Value> v{nativesql::text(p.from), nativesql::text(p.until), nativesql::text("%%"),
                                          nativesql::text("%01%")};
    const long long total = num(c.scalar(c.prepare("SELECT SUM(i.Precototal)" + where), v));
    struct Line {
        std::string name;
        long long quantity, sum, lines, share;
    };
    std::vector<Line> out;
    for (const Row& r : c.run(c.prepare("SELECT i.Desprd, SUM(i.Quanti), SUM(i.Precototal), COUNT(*)" + where + " GROUP BY i.Desprd"), v))
        out.push_back({str(r[0]), num(r[1]), num(r[2]), num(r[3]), total ? num(r[2]) * 1000000 / total : 0});
    std::sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return a.sum > b.sum; });
    return int(out.size());
}

// The sellers' commission on the month's sales: their cash payments, the
// returns and exchanges, each row with the seller's rate, by seller and date.
int leastCommission(nativesql::Connection& c, const Period& p)
{
    const std::string docs = " JOIN tbFuncionarios f ON f.Codfun = n.Codven LEFT JOIN Clientes cl ON cl.Codcli = n.Codcli"
                             " WHERE n.Cupom = 1 AND COALESCE(n.Cancelado, 0) = 0 AND (n.Codloj LIKE ? OR n.Codloj LIKE ?)"
                             " AND n.Dtanfi >= ? AND n.Dtanfi < ?";
    const std::vector<nativesql::Value> v{nativesql::text("0001"), nativesql::text("01"), nativesql::text(p.from),
                                          nativesql::text(p.until)};
    struct Line {
        std::string seller, customer, local, at;
        long long rate, base, commission;
    };
    std::vector<Line> out;
    const auto add = [&](const Row& r, long long base, const char* caption, const std::string& at) {
        const long long rate = num(r[2]);
        out.push_back({str(r[1]), str(r[3]), (caption + str(r[4]) + " " + str(r[5]).substr(0, 10)).substr(0, 50), at, rate, base,
                       base * rate / 1000000});
    };
    const std::string head = "SELECT f.Codfun, f.Nomabv, f.ComissaoVenda, cl.Nomcli, n.Numnfi, n.Dtanfi, n.Vlrnfi";
    for (const Row& r : c.run(c.prepare(head + ", p.Vlrpag, p.Troco, p.Dtanfi FROM Notven n JOIN Notven3 p ON p.Numnfi = n.Numnfi"
                                               " AND p.Codloj = n.Codloj AND p.Dtanfi = n.Dtanfi"
                                        + docs + " AND n.Status = 1 AND COALESCE(n.TROCA, 0) = 0"),
                              v))
        add(r, num(r[7]) - num(r[8]), "VENDA: ", str(r[9]));
    for (const Row& r : c.run(c.prepare(head + " FROM Notven n" + docs + " AND n.Status = 6"), v))
        add(r, -num(r[6]), "DEV. DE VENDA: ", str(r[5]));
    for (const Row& r : c.run(c.prepare(head + " FROM Notven n" + docs + " AND n.Status = 1 AND n.TROCA = 1"), v))
        add(r, num(r[6]), "TROCA: ", str(r[5]));
    std::stable_sort(out.begin(), out.end(), [](const Line& a, const Line& b) { return std::tie(a.seller, a.at) < std::tie(b.seller, b.at); });
    return int(out.size());
}

// The notes list's pages on the month: the confirmed sales with their items'
// sums, the NFC-e and NF-e of the store's issuer, the cancelled documents,
// and the pages of the other kinds of notes.
int leastNotesList(nativesql::Connection& c, const Period& p)
{
    const std::vector<nativesql::Value> v{nativesql::text(p.from), nativesql::text(p.until), nativesql::text("01")};
    std::vector<std::vector<Row>> pages;
    pages.push_back(c.run(
        c.prepare("SELECT n.*, c.Nomcli, f.Nomabv, o.Nomabv, s.services, s.products, s.cost, s.lines FROM Notven n"
                  " LEFT JOIN (SELECT i.Numnfi, i.Codloj, i.DTASAI, i.Status,"
                  " SUM(CASE WHEN COALESCE(pr.Servico, 0) = 1 THEN i.PrecoTotal ELSE 0 END) AS services,"
                  " SUM(CASE WHEN COALESCE(pr.Servico, 0) = 0 THEN i.PrecoTotal ELSE 0 END) AS products,"
                  " SUM(CASE WHEN COALESCE(pr.Servico, 0) = 0 THEN i.prccus * i.Quanti / 10000 ELSE 0 END) AS cost, COUNT(*) AS lines"
                  " FROM Iteven i LEFT JOIN Prodto pr ON pr.Codprd = i.Codprd WHERE i.DTASAI >= ? AND i.DTASAI < ? AND i.Codloj = ?"
                  " GROUP BY i.Numnfi, i.Codloj, i.DTASAI, i.Status) s"
                  " ON s.Numnfi = n.Numnfi AND s.Codloj = n.Codloj AND s.DTASAI = n.Dtanfi AND s.Status = n.Status"
                  " LEFT JOIN Clientes c ON c.Codcli = n.Codcli LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven"
                  " LEFT JOIN tbFuncionarios o ON o.Codfun = n.Codcai"
                  " WHERE COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 AND n.Status = 1 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj = ?"
                  " ORDER BY n.Dtanfi, n.Numnfi, n.NumeroNF"),
        {v[0], v[1], v[2], v[0], v[1], v[2]}));
    const std::vector<nativesql::Value> issuer{nativesql::text(p.from), nativesql::text(p.until), nativesql::text(kTaxId.toStdString())};
    pages.push_back(c.run(c.prepare("SELECT * FROM tbNFCe WHERE ambiente LIKE 'P%' AND Data >= ? AND Data < ? AND doc_emit = ? ORDER BY numnfce"),
                          issuer));
    pages.push_back(c.run(c.prepare("SELECT * FROM tbNFe WHERE Emt_NFe >= ? AND Emt_NFe < ? AND Doc_Emit = ? ORDER BY Num_NFe"), issuer));
    pages.push_back(c.run(c.prepare("SELECT n.* FROM Notven n WHERE n.Cancelado = 1 AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj = ?"
                                    " ORDER BY n.Dtanfi, n.Numnfi"),
                          v));
    // pre-sales, quotes, other exits and returns: the store's notes of their
    // kinds in the period
    const int kind = c.prepare("SELECT n.* FROM Notven n WHERE n.Codloj = ? AND n.Status = ? AND n.Dtanfi >= ? AND n.Dtanfi < ?"
                               " ORDER BY n.Dtanfi, n.Numnfi");
    for (const int status : {0, 2, 5, 6})
        pages.push_back(c.run(kind, {v[2], nativesql::integer(status), v[0], v[1]}));
    int rows = 0;
    for (const auto& page : pages)
        rows += int(page.size());
    return rows;
}

// ---- the lines ---------------------------------------------------------------------

struct Way {
    std::function<int()> program, least;
};

struct Figures {
    std::vector<double> program, least, peak;
    int programRows = 0, leastRows = 0;
};

double seconds(const std::function<int()>& f, int& rows)
{
    const auto t0 = std::chrono::steady_clock::now();
    rows = f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A B B A B A: three pairs, the first of each pair taking turns
Figures run(const Way& w)
{
    Figures out;
    for (int pair = 0; pair < 3; ++pair)
        for (int half = 0; half < 2; ++half) {
            if ((half == 0) == (pair % 2 == 0)) {
                resetPeak();
                out.program.push_back(seconds(w.program, out.programRows));
                out.peak.push_back(peakMiB());
            } else {
                out.least.push_back(seconds(w.least, out.leastRows));
            }
        }
    return out;
}

std::string isoOf(const QDateTime& t, db::Engine e)
{
    return (e == db::Engine::PostgreSQL ? t.toString(u"yyyy-MM-dd HH:mm:ss"_s) : db::bindable(t, e).toString()).toStdString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    schema::procedures::installCaller();
    const QDate last = kMonth.addMonths(1).addDays(-1);
    const QStringList names{u"EFD ICMS/IPI"_s, u"Sintegra"_s, u"sales ranking"_s, u"commission report"_s, u"notes list"_s};
    const QStringList stages{u"the month alone"_s, u"one year behind"_s, u"three years behind"_s};
    std::vector<std::string> report;

    const BenchEngines engines(u"bench_shop_year"_s);
    for (const auto& [engine, settings] : engines.list()) {
        const std::string key = engine.toStdString();
        // the month, then the eleven months before it, then two years more
        const std::vector<std::pair<int, int>> fills{{0, 0}, {1, 11}, {12, 35}};
        std::map<int, std::map<int, Figures>> figures;   // stage, line
        double filled = 0;
        {
            QSqlDatabase db = db::open(settings, u"bench-fill"_s);
            const auto t0 = std::chrono::steady_clock::now();
            schema::createCurrentDatabase(db);
            seedRegisters(db);
            filled += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        }
        db::close(u"bench-fill"_s);
        QTemporaryDir files;
        for (size_t stage = 0; stage < fills.size(); ++stage) {
            {
                QSqlDatabase db = db::open(settings, u"bench-fill"_s);
                const auto t0 = std::chrono::steady_clock::now();
                for (int age = fills[stage].first; age <= fills[stage].second; ++age)
                    fillMonth(db, age);
                analyse(db);
                const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                filled += s;
                const auto count = [&](const QString& sql) { return db::scalar(db, sql).toLongLong(); };
                std::printf("%s: the database holds %lld sales (%lld with a seller and a payment), %lld item rows, %lld Z days, "
                            "%lld purchase notes\n",
                            key.c_str(), count(u"SELECT COUNT(*) FROM Notven WHERE Status = 1"_s),
                            count(u"SELECT COUNT(*) FROM Notven n JOIN Notven3 p ON p.Numnfi = n.Numnfi AND p.Codloj = n.Codloj AND "
                                  "p.Dtanfi = n.Dtanfi JOIN tbFuncionarios f ON f.Codfun = n.Codven WHERE n.Status = 1"_s),
                            count(u"SELECT COUNT(*) FROM Iteven"_s), count(u"SELECT COUNT(*) FROM tbReducaoZ"_s),
                            count(u"SELECT COUNT(*) FROM Notven WHERE Status = 3"_s));
                std::printf("%s: %s: %d months of %d coupons of %d items and %d purchase notes written in %.1f s (%d months "
                            "held)\n",
                            key.c_str(), qPrintable(stages[int(stage)]), fills[stage].second - fills[stage].first + 1, kCoupons, kItems,
                            kPurchases, s, fills[stage].second + 1);
                std::fflush(stdout);
            }
            db::close(u"bench-fill"_s);

            benchsupport::BackOfficeCore office(settings);
            QSqlDatabase db = office.nucleo().conexao().GetAdoConnection();
            const std::unique_ptr<nativesql::Connection> c = nativesql::open(settings);
            const Period period{isoOf(QDateTime(kMonth, QTime(0, 0)), settings.engine),
                                isoOf(QDateTime(last.addDays(1), QTime(0, 0)), settings.engine)};
            const QString efdFolder = files.filePath(u"efd"_s), sintegraFile = files.filePath(u"Sintegra.Txt"_s);
            QDir().mkpath(efdFolder);

            std::vector<Way> ways;
            // the EFD as the window feeds and writes it
            ways.push_back({[&] {
                                const QStringList errors = livrofixtest::WriteMonthsEfd(db, kStore, kMonth, last, efdFolder);
                                if (!errors.isEmpty())
                                    throw std::runtime_error("the EFD writer refused the month: " + errors.join(u"; "_s).toStdString());
                                return 0;
                            },
                            [&] { return leastEfd(*c, period, files.filePath(u"least-efd.txt"_s).toStdString()); }});
            // the notes list's Sintegra, each day's counters from its Z
            ways.push_back({[&] {
                                sintegra::SalesExportRequest rq;
                                rq.from = kMonth;
                                rq.to = last;
                                rq.store = kStore;
                                rq.serial = kSerial;
                                rq.printerOrder = 1;
                                rq.counters = [&](const QDate& d, const QString& till) { return sintegra::ReadPrinterDay(db, kStore, till, d); };
                                return sintegra::WriteSalesFile(db, rq, sintegraFile).lines;
                            },
                            [&] { return leastSintegra(*c, period, files.filePath(u"least-sintegra.txt"_s).toStdString()); }});
            ways.push_back({[&] {
                                rankings::Rankings r(db);
                                return r.OpenGroupRanking({kMonth, last, kStore, QString()}, rankings::GroupKind::Products);
                            },
                            [&] { return leastRanking(*c, period); }});
            ways.push_back({[&] {
                                commissions::CommissionData data(office.nucleo());
                                return data.OpenSellerSaleCommission(QString(), kCompany, kMonth, last);
                            },
                            [&] { return leastCommission(*c, period); }});
            ways.push_back({[&] {
                                documentlist::DocumentList list(office.nucleo());
                                list.filters().from = kMonth;
                                list.filters().to = last;
                                list.filters().store = kStore;
                                list.RefreshAll();
                                int rows = 0;
                                for (int p = 0; p < documentlist::PageCount; ++p)
                                    rows += int(list.rows(documentlist::Page(p)).size());
                                return rows;
                            },
                            [&] { return leastNotesList(*c, period); }});
            for (size_t line = 0; line < ways.size(); ++line) {
                Figures f = run(ways[line]);
                const double ratio = median(pairRatios(f.program, f.least));
                char text[600];
                std::snprintf(text, sizeof text,
                              "%s: %s of the month, %s: %.3f s / least work %.3f s (medians; %d / %d rows or records); the pairs' "
                              "median %.2fx (goal <= 1.50x)%s",
                              key.c_str(), qPrintable(names[int(line)]), qPrintable(stages[int(stage)]), median(f.program),
                              median(f.least), f.programRows, f.leastRows, ratio, steadiness(pairRatios(f.program, f.least)).c_str());
                std::printf("%s\n", text);
                std::fflush(stdout);
                report.push_back(text);
                figures[int(stage)][int(line)] = std::move(f);
            }
        }
        for (int line = 0; line < int(names.size()); ++line) {
            const Figures& none = figures[0][line];
            const Figures& three = figures[2][line];
            char text[600];
            std::snprintf(text, sizeof text,
                          "%s: %s of the month with three years behind / with none: %.3f s / %.3f s: %.2fx (goal <= 1.20x)", key.c_str(),
                          qPrintable(names[line]), median(three.program), median(none.program),
                          median(none.program) > 0 ? median(three.program) / median(none.program) : 0);
            report.push_back(text);
            std::snprintf(text, sizeof text,
                          "%s: %s of the month, the process's peak memory during the pass with three years behind / with none: "
                          "%.1f MiB / %.1f MiB: %.2fx (goal <= 1.20x)",
                          key.c_str(), qPrintable(names[line]), median(three.peak), median(none.peak),
                          median(none.peak) > 0 ? median(three.peak) / median(none.peak) : 0);
            report.push_back(text);
        }
        std::printf("%s: the fill took %.1f s (not timed)\n", key.c_str(), filled);
    }
    std::printf("\n");
    for (const std::string& l : report)
        std::printf("%s\n", l.c_str());
    printPeakMemory();
    return 0;
}
