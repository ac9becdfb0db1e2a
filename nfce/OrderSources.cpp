/*
 * Pulls orders, payments and customers out of three outside databases and reshapes them into
 * in-memory row sets with fixed column names. OutsideLink reads one section of config.ini, opens a
 * named Qt connection when a query first needs it and closes it on destruction; TdmExterno, TdmCDM
 * and TdmOficina each own one link. The Open methods share one path: query through the link, clear
 * the set, add converted rows, move to the first row and return the count, so 0 means nothing was
 * found. Each call replaces what the previous call of that method loaded. Apart from
 * MarkOrderInvoiced, which updates the sale, the outside databases are only read.
 */
#include "nfce/OrderSources.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/IniFile.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "nfce/RowRecords.h"
#include "nfce/TdmNFCe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace nfce {

using rows::raw;
using rows::record;

namespace {

// An amount of an outside database: a plain decimal (or an integer).
Money amount(const QVariant& v)
{
    // A NULL column counts as zero, so the arithmetic in the Open methods needs no null checks.
    if (v.isNull())
        return Money();
    // Text that cannot be parsed also becomes zero instead of stopping the load, so a caller
    // cannot tell a bad amount from a real zero. Trimming comes first because fixed-width columns
    // may pad the value with blanks.
    return Money::parseSql(v.toString().trimmed()).value_or(Money());
}



// Trims before cutting, so leading blanks do not use up the width: "  ABCDEFGH" with width 6 gives
// "ABCDEF". A NULL value gives an empty string.
QString text(const QVariant& v, int width) { return v.toString().trimmed().left(width); }

} // namespace

// ---- the link

OutsideLink::OutsideLink(TNucleo& nucleo, QString section, QString connectionName)
    : m_nucleo(nucleo), m_section(std::move(section)), m_connection(std::move(connectionName))
{
}

// The connection is registered only once Connect has run, so a link that was never used has
// nothing to close. Qt connection names are shared across the process: two links with the same
// name would share one connection, and the first destroyed would close it for both.
OutsideLink::~OutsideLink()
{
    if (QSqlDatabase::contains(m_connection))
        db::close(m_connection);
}

// Looks at the Database key alone. A true result does not promise that the driver is valid or the
// server reachable; Connect finds that out.
bool OutsideLink::configured() const
{
    const IniFile ini(TWinini::ResolveIniPath(u"config.ini"_s));
    return !ini.readString(m_section, u"Database"_s).trimmed().isEmpty();
}

// Shared wording for the missing Database key; Connect throws it, and a caller that tests
// configured() first can show the same text.
QString OutsideLink::notConfiguredText() const
{
    return u"O BANCO DE DADOS DA ORIGEM DOS PEDIDOS \""_s + m_section + u"\" NÃO ESTÁ CONFIGURADO.\r\n\r\nINFORME-O NA SEÇÃO ["_s
           + m_section + u"] DO CONFIG.INI (Driver, Server, Database, USUARIO)."_s;
}

// Builds the settings from the ini section and opens the connection under m_connection.
// Configuration problems are thrown as NFCeDataError before any attempt to open, so a failed check
// leaves no connection registered.
void OutsideLink::Connect()
{
    const QString path = TWinini::ResolveIniPath(u"config.ini"_s);
    const IniFile ini(path);
    const QString database = ini.readString(m_section, u"Database"_s).trimmed();
    if (database.isEmpty())
        throw NFCeDataError(notConfiguredText());
    // The driver name has to map to a known engine first, because the engine decides how Database
    // is read below: as a file path for SQLite, as a database name on a server otherwise.
    const auto engine = TWinini::EngineOfDriver(ini.readString(m_section, u"Driver"_s));
    if (!engine)
        throw NFCeDataError(u"Driver inválido na seção ["_s + m_section + u"] do config.ini. Use "_s + TWinini::AcceptedDrivers() + u'.');
    db::Settings s;
    s.engine = *engine;
    s.applicationName = QCoreApplication::applicationName();
    if (s.engine == db::Engine::SQLite) {
        // A relative path is taken from the folder of config.ini, not from the working directory,
        // which depends on how the program was started. An absolute path passes through unchanged.
        s.database = QDir(QFileInfo(path).absolutePath()).absoluteFilePath(database);
        // SQLite by default creates a missing file on opening, so a mistyped path would otherwise
        // show up later as missing tables instead of as a wrong path.
        if (!QFileInfo::exists(s.database))
            throw NFCeDataError(u"O banco de dados da seção ["_s + m_section + u"] não foi encontrado: "_s + s.database);
    } else {
        QString server = ini.readString(m_section, u"Server"_s).trimmed();
        // Server may carry a port after the last colon: "dbhost:5433" gives host "dbhost" and port
        // 5433. Without a colon, or with one in first position, the whole text is the host and the
        // port keeps the default of Settings.
        const int colon = server.lastIndexOf(u':');
        if (colon > 0) {
            s.port = server.mid(colon + 1).toInt();
            server = server.left(colon);
        }
        s.host = server;
        s.database = database;
        s.user = ini.readString(m_section, u"USUARIO"_s, u"marlune"_s).trimmed();
        // With Password at 1, which is also the value assumed when the key is absent, the link
        // reuses the password of the program's own connection. With another value the password
        // stays as Settings initialises it.
        if (ini.readInt(m_section, u"Password"_s, 1) == 1)
            s.password = m_nucleo.conexao().ConnectionSettings().password;
    }
    db::open(s, m_connection);
}

// The contains() test comes first because asking Qt for an unregistered name logs a warning. The
// false argument keeps the check from opening a closed connection as a side effect.
bool OutsideLink::connected() const
{
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

// Entry point for the queries in this file: connects on first use and again if the connection was
// closed meanwhile. It can therefore throw what Connect throws, and callers should not keep the
// handle beyond the life of the link.
QSqlDatabase OutsideLink::database()
{
    if (!connected())
        Connect();
    return QSqlDatabase::database(m_connection, false);
}

// ---- the outside attendance system

TdmExterno::TdmExterno(TNucleo& nucleo) : m_link(nucleo, u"dbGAL"_s, u"dbGal"_s) {}

// Loads the items of one attendance, identified by number and day. The inner joins mean that an
// item without its product or its attendance header does not appear.
int TdmExterno::OpenProdutoAtendimento(int order, const QDate& day)
{
    // The day is matched as a half-open range, so a column that also holds a time still matches:
    // for 2 March, 23:59 on that day is in and midnight of 3 March is out.
    const QList<QSqlRecord> rows = db::fetchAll(
        m_link.database(),
        u"SELECT A.Referencia, G.DescrUnidade, G.DescrProduto, G.CodigoNCM, G.SitTributaria, A.Quantidade, A.ValorNominal, "
        "A.AliquotaIcms, T.ValorDescontoExtra, T.PercDescontoExtra FROM ProdutoAtendimento A "
        "JOIN GalProduto G ON (G.Referencia = A.Referencia) "
        "JOIN Atendimento T ON (T.NumAtendimento = A.NumAtendimento AND T.DataCompetencia = A.DataCompetencia) "
        "WHERE A.NumAtendimento = ? AND A.DataCompetencia >= ? AND A.DataCompetencia < ? ORDER BY A.Referencia"_s,
        {order, day, day.addDays(1)});
    // Cleared only after the query has returned. If the link throws while connecting, the rows of
    // the previous call are still in place.
    m_items.rows.clear();
    for (const QSqlRecord& r : rows) {
        const Money quantity = amount(r.value(u"Quantidade"_s));
        const Money price = amount(r.value(u"ValorNominal"_s));
        const Money rate = amount(r.value(u"AliquotaIcms"_s));
        // Gross is the base of Total, which takes the attendance's percentage off it: price 10,
        // quantity 3 and 10 percent give 30 - 3 = 27.
        const Money gross = price.mul(quantity);
        // the outside system's codes are told apart by a leading 2
        const QString reference = u"2"_s + r.value(u"Referencia"_s).toString().mid(1, 13);
        // The first character of the source code has been replaced by the 2, not pushed along:
        // "1234" becomes "2234". At most 13 characters follow it, so a reference has no more than
        // 14.
        m_items.rows << record({{u"Referencia"_s, reference},
                                {u"DescrUnidade"_s, text(r.value(u"DescrUnidade"_s), 6)},
                                {u"DescrProduto"_s, text(r.value(u"DescrProduto"_s), 250)},
                                {u"CodigoNCM"_s, text(r.value(u"CodigoNCM"_s), 8)},
                                {u"SitTributaria"_s, text(r.value(u"SitTributaria"_s), 10)},
                                {u"Quantidade"_s, raw(quantity)},
                                {u"Valor"_s, raw(price)},
                                {u"AliquotaIcms"_s, raw(rate)},
                                {u"ValorICMS"_s, raw(price.percent(rate))},
                                {u"Desconto"_s, raw(amount(r.value(u"ValorDescontoExtra"_s)))},
                                {u"Total"_s, raw(gross - gross.percent(amount(r.value(u"PercDescontoExtra"_s))))}});
    }
    m_items.first();
    return m_items.count();
}

// Reads the flags in the attendance header first, then queries only the payment tables whose flag
// is set. Each payment becomes its own row, so two cards of the same kind give two rows. Without a
// header the set stays empty and the result is 0.
int TdmExterno::OpenPagamento(int order, const QDate& day)
{
    QSqlDatabase c = m_link.database();
    // One key serves the header and the payment tables, so their placeholders must stay in the
    // order number, day, next day.
    const QVariantList key{order, day, day.addDays(1)};
    const auto flags = db::fetchOne(c,
                                    u"SELECT TemDinheiro, TemCartaoCredito, TemCartaoDebito, TemCheque, TemVale, TemFinanciamento "
                                    "FROM Atendimento WHERE NumAtendimento = ? AND DataCompetencia >= ? AND DataCompetencia < ?"_s,
                                    key);
    m_payments.rows.clear();
    if (flags) {
        // The flag field is the column position in the SELECT above, so reordering those columns
        // without changing this table would pair a flag with the wrong payment table. The order
        // here is also the order of the resulting rows.
        const struct {
            int flag;
            const char* table;
            const char* kind;
        } kinds[] = {{0, "DinheiroAtendimento", "DINHEIRO"},
                     {1, "CartaoCreditoAtendimento", "CREDITO"},
                     {2, "CartaoDebitoAtendimento", "DEBITO"},
                     {3, "ChequeAtendimento", "CHEQUE"},
                     {4, "ValeAtendimento", "VALE"}};
        for (const auto& k : kinds) {
            // A NULL flag converts to 0 and skips its table in the same way as a flag that is not
            // set.
            if (flags->value(k.flag).toInt() != 1)
                continue;
            // A table name cannot be a bound parameter, so it is joined into the text; it comes
            // only from the constants above, while the key values are bound.
            const QList<QSqlRecord> rows =
                db::fetchAll(c,
                             u"SELECT Valor FROM "_s + QString::fromLatin1(k.table)
                                 + u" WHERE NumAtendimento = ? AND DataCompetencia >= ? AND DataCompetencia < ?"_s,
                             key);
            for (const QSqlRecord& r : rows)
                m_payments.rows << record({{u"TIPO"_s, QString::fromLatin1(k.kind)}, {u"VALOR"_s, raw(amount(r.value(0)))}});
        }
    }
    m_payments.first();
    return m_payments.count();
}

// ---- the clothing edition's sales database

TdmCDM::TdmCDM(TNucleo& nucleo) : m_link(nucleo, u"vestrane"_s, u"dbCDM"_s) {}

// Loads the lines of one sale with the taxes worked out per line. Cancelled sales (Status 'C') and
// sales whose Notpag is not 1 are filtered out, so they return 0 just like an unknown number. A
// NULL Status also fails the <> test in SQL.
int TdmCDM::OpenSaleItems(const QString& store, const QString& order)
{
    // The left joins keep a line whose seller or product line is not registered; its Nomven or NCM
    // is then empty.
    const QList<QSqlRecord> rows = db::fetchAll(
        m_link.database(),
        u"SELECT I.Numnfi, I.Codlin, I.Codprd, I.Desprd, I.Quanti, I.Und, I.Prcven, I.Codven, I.Codcli, F.Nomabv AS Nomven, "
        "L.NCM, N.Descon, N.Vlrtab FROM Iteven I JOIN Notven N ON (N.Numnfi = I.Numnfi AND N.Dtanfi = I.Dtasai AND N.Codloj = I.Codloj) "
        "LEFT JOIN tbFuncionarios F ON (F.Codfun = I.Codven) LEFT JOIN Linhas L ON (L.Codlin = I.Codlin) "
        "WHERE I.Numnfi = ? AND I.Codloj = ? AND N.Status <> 'C' AND N.Notpag = 1 ORDER BY I.Codlin, I.Codprd"_s,
        {order, store});
    m_items.rows.clear();
    // Both rates are percentages, as percent() expects, unlike the discount share below, which is
    // a fraction of 1.
    const Money pis = Money::fromRaw(6500);   // 0,65 %
    const Money cofins = Money::fromUnits(3);
    for (const QSqlRecord& r : rows) {
        const Money quantity = Money::fromDb(r.value(u"Quanti"_s));
        const Money price = Money::fromDb(r.value(u"Prcven"_s));
        const Money discount = Money::fromDb(r.value(u"Descon"_s));
        const Money listTotal = Money::fromDb(r.value(u"Vlrtab"_s));
        // a sale without a list total has no share of a discount
        const Money share = listTotal.isZero() ? Money() : discount.div(listTotal);
        // The sale's discount is spread over the lines by the same share. With a discount of 10 on
        // a list total of 200 the share is 0.05, so a line of 2 x 50 has a priceTotal of 100, a
        // ValorDesc of 5 and a net of 95.
        const Money priceTotal = quantity.mul(price);
        // ICMS, PIS and COFINS are all taken on this discounted value: for a net of 95, COFINS at
        // 3 percent is 2.85.
        const Money net = priceTotal.mul(Money::fromUnits(1) - share);
        // DescontoTotal repeats the discount of the whole sale on every line, so it must not be
        // summed over the rows; ValorDesc is the part that belongs to the line. PercDesc holds the
        // fraction, 0.05 for five percent.
        m_items.rows << record({{u"Numnfi"_s, text(r.value(u"Numnfi"_s), 8)},
                                {u"Codlin"_s, text(r.value(u"Codlin"_s), 4)},
                                {u"Codprd"_s, text(r.value(u"Codprd"_s), 13)},
                                {u"Desprd"_s, text(r.value(u"Desprd"_s), 70)},
                                {u"Quanti"_s, raw(quantity)},
                                {u"Und"_s, text(r.value(u"Und"_s), 2)},
                                {u"Prcven"_s, raw(price)},
                                {u"Codven"_s, r.value(u"Codven"_s).toString()},
                                {u"Codcli"_s, r.value(u"Codcli"_s).toString()},
                                {u"Nomven"_s, r.value(u"Nomven"_s).toString()},
                                {u"Icms"_s, raw(IcmsRate())},
                                {u"Ipi"_s, raw(Money())},
                                {u"Pis"_s, raw(pis)},
                                {u"Cofins"_s, raw(cofins)},
                                {u"Iss"_s, raw(Money())},
                                {u"CSTOrigem"_s, u"0"_s},
                                {u"CSTIcms"_s, u"00"_s},
                                {u"CSTIpi"_s, u"99"_s},
                                {u"CSTPis"_s, u"01"_s},
                                {u"CSTCofins"_s, u"01"_s},
                                {u"Csosn"_s, QString()},
                                {u"CST"_s, u"000"_s},
                                {u"Origem"_s, u"N"_s},
                                {u"NCM"_s, r.value(u"NCM"_s).toString()},
                                {u"TpDesc"_s, u"P"_s},
                                {u"PercDesc"_s, raw(share)},
                                {u"DescontoTotal"_s, raw(discount)},
                                {u"PrecoTotal"_s, raw(priceTotal)},
                                {u"ValorDesc"_s, raw(priceTotal.mul(share))},
                                {u"ValorIcms"_s, raw(net.percent(IcmsRate()))},
                                {u"ValorIpi"_s, raw(Money())},
                                {u"ValorPis"_s, raw(net.percent(pis))},
                                {u"ValorCofins"_s, raw(net.percent(cofins))}});
    }
    m_items.first();
    return m_items.count();
}

// Groups the payments by the name of their type: 30 and 20 under one name come back as a single
// row of 50. Change is summed in its own column and is not taken off VlrPag.
int TdmCDM::OpenPayments(const QString& store, const QString& order, const QDate& day)
{
    const QList<QSqlRecord> rows = db::fetchAll(
        m_link.database(),
        u"SELECT T.NOMTIP AS FormaPag, SUM(P.Vlrpag) AS VlrPag, SUM(P.Troco) AS Troco FROM notven3 P "
        "JOIN operac O ON (O.Codope = P.Codope) JOIN tipcrd T ON (T.CODTIP = O.Codtip) "
        "WHERE P.Numnfi = ? AND P.Dtanfi >= ? AND P.Dtanfi < ? AND P.Codloj = ? GROUP BY T.NOMTIP ORDER BY T.NOMTIP"_s,
        {order, day, day.addDays(1), store});
    m_payments.rows.clear();
    // The values are read by position, so this loop depends on the column order of the SELECT.
    for (const QSqlRecord& r : rows)
        m_payments.rows << record({{u"FormaPag"_s, r.value(0).toString()},
                                   {u"VlrPag"_s, raw(Money::fromDb(r.value(1)))},
                                   {u"Troco"_s, raw(Money::fromDb(r.value(2)))}});
    m_payments.first();
    return m_payments.count();
}

// Writes the invoice number into the sale and sets Cupom in one statement, so neither is stored
// without the other. Running it again replaces the number.
void TdmCDM::MarkOrderInvoiced(const QString& store, const QString& order, const QString& nfceNumber, int year)
{
    // The year bounds the update, so an equal number from another year is left alone: 2024 covers
    // 1 January 2024 up to, but not including, 1 January 2025.
    db::exec(m_link.database(),
             u"UPDATE Notven SET Notfis = ?, Cupom = 1 WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Codloj = ?"_s,
             {nfceNumber, order, QDate(year, 1, 1), QDate(year + 1, 1, 1), store});
}

// A number can occur in more than one sale; the most recent one wins. No store is given, so the
// search covers all of them.
QDate TdmCDM::GetOrderDate(const QString& order)
{
    return db::toDate(db::scalar(m_link.database(), u"SELECT Dtanfi FROM Notven WHERE Numnfi = ? ORDER BY Dtanfi DESC LIMIT 1"_s, {order}));
}

// Uses the same ordering as GetOrderDate, so both answers describe the same sale unless two sales
// with this number share the latest date.
QString TdmCDM::GetOrderStore(const QString& order)
{
    return db::scalar(m_link.database(), u"SELECT Codloj FROM Notven WHERE Numnfi = ? ORDER BY Dtanfi DESC LIMIT 1"_s, {order}).toString();
}

// ---- the workshop system

TdmOficina::TdmOficina(TNucleo& nucleo) : m_nucleo(nucleo), m_link(nucleo, u"OFICINA"_s, u"dbOficina"_s) {}

// Combines two databases: the customer comes from the workshop system, while the state and city
// codes come from the program's own tbMunicipio, because the workshop stores only the abbreviation
// and the city name.
int TdmOficina::OpenCustomer(const QString& customerCode)
{
    const auto row = db::fetchOne(m_link.database(),
                                  u"SELECT contCliente, Nome, Endereco, Numero, Complemento, Documento, IE, Suframa, Bairro, Cep, Fone, "
                                  "Cidade, UF, Email FROM ctCliente WHERE contCliente = ?"_s,
                                  {customerCode});
    m_customer.rows.clear();
    if (row) {
        QSqlDatabase own = m_nucleo.conexao().GetAdoConnection();
        const QString abbreviation = row->value(u"UF"_s).toString().trimmed();
        // Any municipality of the state will do here, since only its UF code is wanted; hence
        // LIMIT 1.
        const QString state = db::scalar(own, u"SELECT UF FROM tbMunicipio WHERE SiglaUF = ? LIMIT 1"_s, {abbreviation}).toString();
        // the city by its name within the state (the state's code, when found)
        const QString city = db::scalar(own,
                                        u"SELECT munic FROM tbMunicipio WHERE "_s + db::Dialect::of(own).ciEquals(u"NomeMunic"_s, u"?"_s)
                                            + u" AND (? = '' OR UF = ?) LIMIT 1"_s,
                                        {row->value(u"Cidade"_s).toString().trimmed(), state, state})
                                 .toString();
        // Texts are cut to a fixed width per column. The phone is cut to 20 characters before its
        // hyphens go, so "1234-5678" becomes "12345678" and hyphens count towards the 20.
        m_customer.rows << record({{u"CodCli"_s, row->value(u"contCliente"_s).toString()},
                                   {u"Nomcli"_s, text(row->value(u"Nome"_s), 50)},
                                   {u"End1"_s, text(row->value(u"Endereco"_s), 60)},
                                   {u"Numero"_s, text(row->value(u"Numero"_s), 6)},
                                   {u"Ref1"_s, text(row->value(u"Complemento"_s), 40)},
                                   {u"Documento"_s, text(row->value(u"Documento"_s), 20)},
                                   {u"IE1"_s, text(row->value(u"IE"_s), 20)},
                                   {u"SUF1"_s, text(row->value(u"Suframa"_s), 20)},
                                   {u"Baidados"_s, text(row->value(u"Bairro"_s), 40)},
                                   {u"Cep1"_s, text(row->value(u"Cep"_s), 10)},
                                   {u"Fon1"_s, text(row->value(u"Fone"_s), 20).remove(u'-')},
                                   {u"idEstado"_s, state},
                                   {u"idPais"_s, 1058},
                                   {u"idCidade"_s, city},
                                   {u"Email"_s, text(row->value(u"Email"_s), 60)}});
    }
    m_customer.first();
    return m_customer.count();
}

// Loads the items of one note, ordered by line total from smallest to largest. Number and series
// are cut to 9 and 3 characters before the search.
int TdmOficina::OpenNoteItems(const QString& noteNumber, const QString& series)
{
    // Note and item both have a Desconto column; the alias DescontoNota keeps the two apart when
    // the record is read by name.
    const QList<QSqlRecord> rows = db::fetchAll(
        m_link.database(),
        u"SELECT I.Num_NFe, I.Codigo, I.Barras, I.Descricao, I.Qtd, I.Und, I.ValorBruto, N.Codcli, I.Icms, I.Pis, I.Cofins, I.Iss, "
        "I.CST, I.NCM, N.Total_Produtos, N.Desconto AS DescontoNota, I.Desconto FROM tbNFeItem I "
        "JOIN tbNFe N ON (N.Num_NFe = I.Num_NFe AND N.Ser_NFe = I.Ser_NFe) WHERE I.Num_NFe = ? AND I.Ser_NFe = ?"_s,
        {noteNumber.left(9), series.left(3)});
    // Keeps the total as Money beside the finished record, so the sort compares amounts and need
    // not read them back from the converted columns.
    struct Line {
        QSqlRecord row;
        Money total;
    };
    QList<Line> lines;
    for (const QSqlRecord& r : rows) {
        const Money quantity = amount(r.value(u"Qtd"_s));
        const Money gross = amount(r.value(u"ValorBruto"_s));
        // ValorBruto acts as a unit price here: a quantity of 3 at 20 gives a total of 60, which
        // becomes PrecoTotal and the sort key.
        const Money total = quantity.mul(gross);
        const Money noteDiscount = amount(r.value(u"DescontoNota"_s));
        const QString cst = r.value(u"CST"_s).toString().trimmed();
        lines << Line{record({{u"Num_nfe"_s, r.value(u"Num_NFe"_s).toString()},
                              {u"Codlin"_s, r.value(u"Codigo"_s).toString()},
                              {u"Codprd"_s, r.value(u"Barras"_s).toString()},
                              {u"Desprd"_s, r.value(u"Descricao"_s).toString()},
                              {u"Quanti"_s, raw(quantity)},
                              {u"Und"_s, r.value(u"Und"_s).toString()},
                              {u"Prcven"_s, raw(gross)},
                              {u"Codcli"_s, r.value(u"Codcli"_s).toString()},
                              {u"Icms"_s, raw(amount(r.value(u"Icms"_s)))},
                              {u"Ipi"_s, raw(Money())},
                              {u"Pis"_s, raw(amount(r.value(u"Pis"_s)))},
                              {u"Cofins"_s, raw(amount(r.value(u"Cofins"_s)))},
                              {u"Iss"_s, raw(amount(r.value(u"Iss"_s)))},
                              {u"CSTOrigem"_s, cst.left(1)},
                              {u"CSTIcms"_s, cst.mid(2, 4)},
                              {u"CSTIpi"_s, u"53"_s},
                              {u"CSTPis"_s, u"99"_s},
                              {u"CSTCofins"_s, u"99"_s},
                              {u"Csosn"_s, u"102"_s},
                              {u"NCM"_s, r.value(u"NCM"_s).toString()},
                              {u"TpDesc"_s, u"P"_s},
                              {u"Total_Produtos"_s, raw(amount(r.value(u"Total_Produtos"_s)))},
                              {u"PercDesc"_s, raw(total.isZero() ? Money() : noteDiscount.div(total))},
                              {u"DescontoTotal"_s, raw(noteDiscount)},
                              {u"PrecoTotal"_s, raw(total)},
                              {u"ValorDesc"_s, raw(amount(r.value(u"Desconto"_s)))}}),
                      total};
    }
    // Totals of 50, 10 and 50 come out as 10, 50, 50, with the largest line last. The stable sort
    // leaves equal totals in the order the query returned them, and that query sets no order of
    // its own.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.total < b.total; });
    // The set is refilled only now, after sorting, so its row order is the sorted one and first()
    // lands on the smallest line.
    m_items.rows.clear();
    for (const Line& l : lines)
        m_items.rows << l.row;
    m_items.first();
    return m_items.count();
}

} // namespace nfce
