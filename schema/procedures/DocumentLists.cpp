// The document lists of the cash and attendance screens (transfers,
// purchases, quotes, pre-sales, other exits, returns) and the data of one
// document for printing. Each list returns the Notven columns followed by
// its own; they only read.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QSqlField>

#include <functional>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

// Helper columns of a list's query carry this prefix and are not returned.
const QString kHelper = u"x_"_s;

// The field takes the type of the value it is given, so a text from valueText makes a text column.
// QSqlRecord::append does not replace a field of the same name: a name added twice stays twice,
// and a lookup by name finds the first.
void add(QSqlRecord& r, const QString& name, const QVariant& v)
{
    QSqlField f(name, v.metaType());
    f.setValue(v);
    r.append(f);
}

// The documents of the query, each with the extra columns the list adds.
QList<QSqlRecord> documents(QSqlDatabase db, const QString& sql, const QVariantList& params,
                            const std::function<void(QSqlRecord& out, const QSqlRecord& in)>& extras)
{
    // The row is built in two steps. The query's columns are copied without the helpers, then the
    // list's callback appends its own. The callback gets both records because the helper values
    // exist in the input record alone.
    QList<QSqlRecord> out;
    for (const QSqlRecord& in : db::fetchAll(db, sql, params)) {
        QSqlRecord r;
        // The prefix is compared without regard to case, so an alias returned as X_NOME is held
        // back like x_nome. A new helper alias must start with x_, or it would reach the caller as
        // a column.
        for (int i = 0; i < in.count(); ++i)
            if (!in.fieldName(i).startsWith(kHelper, Qt::CaseInsensitive))
                r.append(in.field(i));
        // Runs after the copy, which is what puts the list's own columns behind those of the
        // document.
        extras(r, in);
        out << r;
    }
    return out;
}

// A null NumeroNF reads as an empty text, so it falls back to Numnfi just as an empty one does:
// NumeroNF null and Numnfi 000123 show 000123.
QString shownNumber(const QSqlRecord& r)
{
    const QString nf = r.value(u"NumeroNF"_s).toString();
    return nf.isEmpty() ? r.value(u"Numnfi"_s).toString() : nf;
}

// The test is exact: a null, empty or lower-case Tipo_Nota gives the second text. The pre-sales
// list does not use this, as it has names of its own.
QString invoiceName(const QSqlRecord& r)
{
    return r.value(u"Tipo_Nota"_s).toString() == u"E"_s ? u"IMP. FISCAL"_s : u"N. FISCAL FATURA"_s;
}

// Gives a text with two decimals, not a number. Quotes and pre-sales return their value this way,
// while the other lists return it as a database value.
QString valueText(const QSqlRecord& r) { return Money::fromDb(r.value(u"Vlrnfi"_s)).toDecimalString(2); }

// Not cancelled documents of the period and store; with the hours when the
// list takes them.
QString periodAndStore(const Args& a, QVariantList& p, bool hours)
{
    // The values go into p in the order their question marks appear in the text: the two dates,
    // whatever the store condition binds, then the hours. Callers must append their own values
    // after this call, in the order they extend the condition. The upper date bound is exclusive.
    p << wholeDays(a.dateTime("DataInicio").date(), a.dateTime("DataFim").date());
    QString where = u"COALESCE(n.Cancelado, 0) = 0 AND n.Dtanfi >= ? AND n.Dtanfi < ?"_s + storeCondition(u"n.Codloj"_s, a.str("Loja"), p);
    // The two hours are bound here only together with their condition. Adding one without the
    // other would shift the values bound after them.
    if (hours) {
        where += u" AND "_s + withinHours(u"n.Horven"_s);
        p << firstHour(a.str("HoraInicio")) << lastHour(a.str("HoraFim"));
    }
    return where;
}

// The parameter is used as a LIKE pattern, so wildcards inside it work. A null one becomes % and
// accepts any text. The columns compared with it are wrapped in COALESCE to an empty text, because
// a null column would fail even against %.
QString pattern(const Args& a, const char* name) { return a.isNull(name) ? u"%"_s : a.str(name); }

// A left join, so a document whose seller is not registered stays in the list with an empty name.
const QString kSeller = u" LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven"_s;
const QString kCustomer = u" LEFT JOIN Clientes c ON c.Codcli = n.Codcli"_s;
// MAX keeps the subquery to one value, so a plate registered twice for a customer neither fails
// the query nor repeats the document. Without a matching vehicle the result is null. It binds no
// values and needs the document's table to be aliased n.
const QString kVehicle = u", (SELECT MAX(v.ModeloVeiculo || ' - ' || v.PlacaVeiculo) FROM tbClienteVeiculo v WHERE v.idCliente = n.Codcli "
                         "AND v.PlacaVeiculo = n.Placa) AS x_veiculo"_s;
const QString kByNumber = u" ORDER BY n.Dtanfi, n.Numnfi, n.NumeroNF"_s;

// The document's Codcli is looked up among customers for status 2 and among suppliers for status
// 3. Both tables get the alias c and both names the alias x_nome, so the rest of the query and the
// callback are the same for either. Another status returns an empty list without a query.
QList<QSqlRecord> listaOutrasNotas(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_ListaOutrasNotas"_s, params);
    const int status = a.integer("Status");
    QString name;
    if (status == 2)
        name = u" LEFT JOIN Clientes c ON c.Codcli = n.Codcli"_s;
    else if (status == 3)
        name = u" LEFT JOIN tbDistribuidor c ON c.Codforn = n.Codcli"_s;
    else
        return {};   // only transfers and purchases are listed here
    QVariantList p;
    const QString where = periodAndStore(a, p, true);
    // Bound last because the status condition follows the common one in the text.
    p << status;
    const QString sql = u"SELECT n.*, "_s + (status == 2 ? u"c.Nomcli"_s : u"c.RAZSOC"_s) + u" AS x_nome, f.Nomabv AS x_nomabv FROM Notven n"_s
                        + name + kSeller + u" WHERE "_s + where + u" AND n.Cupom = 1 AND n.Status = ?"_s + kByNumber;
    return documents(db, sql, p, [](QSqlRecord& r, const QSqlRecord& in) {
        add(r, u"Num_Nota"_s, shownNumber(in));
        add(r, u"Valor_Nota"_s, in.value(u"Vlrnfi"_s));
        add(r, u"Nomcli"_s, in.value(u"x_nome"_s));
        add(r, u"Nome_Nota"_s, invoiceName(in));
        add(r, u"Nomabv"_s, in.value(u"x_nomabv"_s));
    });
}

// Both ends of the transfer are looked up in Empresas, the origin by Codloj and the destination by
// Codcli, with 00 put before the code: store 01 is company 0001. The seller is an inner join here,
// so a transfer without a registered seller is left out, whereas a missing company or nature
// leaves its columns null.
QList<QSqlRecord> notaTransferencia(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Nota_Transferencia"_s, params);
    QVariantList p;
    const QString where = periodAndStore(a, p, true);
    const QString sql =
        u"SELECT n.*, f.Nomfun AS x_nomfun, eo.Nomfan AS x_origem, nt.natureza AS x_natureza, nt.CFOP AS x_cfop, nt.TIPO AS x_tipo, "
        "nt.TRANSFERENCIA AS x_transferencia, nt.EMITIRNF AS x_emitirnf, nt.BAIXAESTOQ AS x_baixaestoq, nt.Descricao AS x_descricao, "
        "ed.Nomfan AS x_nomcli, ed.ENDCOM AS x_end1, ed.BAIRRO AS x_baidados, ed.CODCEP AS x_cep1, ed.FONE01 AS x_fone01, "
        "ed.FONE02 AS x_fone02, ed.FAX_01 AS x_fax, ed.INSEST AS x_ie1, ed.CODCGC AS x_cgc FROM Notven n "
        "JOIN tbFuncionarios f ON f.Codfun = n.Codven LEFT JOIN Empresas eo ON eo.Codemp = '00' || n.Codloj "
        "LEFT JOIN Empresas ed ON ed.Codemp = '00' || n.Codcli LEFT JOIN Natureza nt ON nt.CFOP = n.CODOPE WHERE "_s
        + where + u" AND n.Cupom = 1 AND n.Status = 2"_s + kByNumber;
    return documents(db, sql, p, [](QSqlRecord& r, const QSqlRecord& in) {
        add(r, u"NomFun"_s, in.value(u"x_nomfun"_s));
        add(r, u"Origem"_s, in.value(u"x_origem"_s));
        // The helper's name is derived from the column's: Natureza is read from x_natureza. A name
        // added to this list therefore needs a matching lower-case alias in the SELECT.
        for (const QString& c : {u"Natureza"_s, u"CFOP"_s, u"TIPO"_s, u"TRANSFERENCIA"_s, u"EMITIRNF"_s, u"BAIXAESTOQ"_s, u"Descricao"_s})
            add(r, c, in.value(kHelper + c.toLower()));
        add(r, u"Nomcli"_s, in.value(u"x_nomcli"_s));
        // A constant, since the destination is a company and the query reads no customer type for
        // it. Ref1 below is likewise a fixed empty text.
        add(r, u"Tipcli"_s, 1);
        add(r, u"End1"_s, in.value(u"x_end1"_s));
        add(r, u"Ref1"_s, QString());
        for (const QString& c : {u"Baidados"_s, u"Cep1"_s, u"Fone01"_s, u"Fone02"_s, u"Fax"_s, u"IE1"_s, u"CGC"_s})
            add(r, c, in.value(kHelper + c.toLower()));
    });
}

QList<QSqlRecord> notasOrcamento(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Notas_Orcamento"_s, params);
    QVariantList p;
    const QString where = periodAndStore(a, p, true);
    const QString sql = u"SELECT n.*, c.Codcli AS x_cliente, c.Nomcli AS x_nomcli, f.Nomabv AS x_nomabv"_s + kVehicle + u" FROM Notven n"_s
                        + kCustomer + kSeller + u" WHERE "_s + where + u" AND n.Status = 5"_s + kByNumber;
    return documents(db, sql, p, [](QSqlRecord& r, const QSqlRecord& in) {
        add(r, u"Num_Nota"_s, shownNumber(in));
        add(r, u"Valor_Nota"_s, valueText(in));
        add(r, u"NomCli"_s, in.value(u"x_nomcli"_s));
        add(r, u"Nome_Nota"_s, u"ORCAMENTO"_s);
        add(r, u"Nomabv"_s, in.value(u"x_nomabv"_s));
        // The joined customer's code, not the name, decides. With no customer row the description
        // typed on the document is shown; a registered customer without a name still gives a null
        // name.
        add(r, u"NomeCliente"_s, in.value(u"x_cliente"_s).isNull() ? in.value(u"CLIENTEDESC"_s) : in.value(u"x_nomcli"_s));
        add(r, u"Veiculo"_s, in.value(u"x_veiculo"_s));
    });
}

// Sales not yet passed through the till; the touch layout has no vehicle
// and adds the texts of its row buttons.
QList<QSqlRecord> notasPrevendas(QSqlDatabase db, const QVariantMap& params, const QString& routine, bool touch)
{
    // The parameters are read under the name of the routine called, since two routines share this
    // body.
    const Args a(routine, params);
    QVariantList p;
    // The hours are left out of the common condition and added here, so their values are bound
    // below, ahead of the till pattern.
    const QString where = periodAndStore(a, p, false) + u" AND "_s + withinHours(u"n.Horven"_s);
    p << firstHour(a.str("HoraInicio")) << lastHour(a.str("HoraFim")) << pattern(a, "Caixa");
    const QString sql = u"SELECT n.*, c.Nomcli AS x_nomcli, f.Nomabv AS x_nomabv"_s + kVehicle + u" FROM Notven n"_s + kCustomer + kSeller
                        + u" WHERE "_s + where
                        + u" AND n.Status = 1 AND COALESCE(n.Cupom, 0) = 0 AND COALESCE(n.CodCaixa, '') LIKE ? ESCAPE '\\' "
                          "ORDER BY n.Dtanfi, n.Horven, n.Numnfi, n.NumeroNF"_s;
    return documents(db, sql, p, [touch](QSqlRecord& r, const QSqlRecord& in) {
        add(r, u"Num_Nota"_s, shownNumber(in));
        add(r, u"Valor_Nota"_s, valueText(in));
        // Here the missing name decides, unlike in the quotes: a registered customer without a
        // name also falls back to InfAdicional1.
        add(r, u"Nomcli"_s, in.value(u"x_nomcli"_s).isNull() ? in.value(u"InfAdicional1"_s) : in.value(u"x_nomcli"_s));
        if (!touch)
            add(r, u"Veiculo"_s, in.value(u"x_veiculo"_s));
        add(r, u"Nomabv"_s, in.value(u"x_nomabv"_s));
        const QString tipo = in.value(u"Tipo_Nota"_s).toString();
        // E gives CUP. FISCAL, T gives TROCA, and anything else, null included, gives N. FISCAL.
        add(r, u"Nome_Nota"_s, tipo == u"E"_s ? u"CUP. FISCAL"_s : tipo == u"T"_s ? u"TROCA"_s : u"N. FISCAL"_s);
        if (touch) {
            add(r, u"Detalhe"_s, u"det"_s);
            add(r, u"Impressao"_s, u"imp"_s);
            add(r, u"Cancelar"_s, u"canc"_s);
        }
    });
}

QList<QSqlRecord> notasSaidaDiversas(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_NotasSaidaDiversas"_s, params);
    QVariantList p;
    // Called without the hours, so a document of the period is listed whatever its time of sale.
    const QString where = periodAndStore(a, p, false);
    // COALESCE keeps documents without a nature: a null compared by NOT IN is not true, and the
    // row would be dropped.
    const QString sql = u"SELECT n.*, c.Nomcli AS x_nomcli, f.Nomabv AS x_nomabv"_s + kVehicle + u" FROM Notven n"_s + kCustomer + kSeller
                        + u" WHERE "_s + where + u" AND n.Status = 4 AND COALESCE(n.TipNatureza, '') NOT IN ('VENDA', 'TROCA')"_s + kByNumber;
    return documents(db, sql, p, [](QSqlRecord& r, const QSqlRecord& in) {
        add(r, u"Num_Nota"_s, in.value(u"Numnfi"_s));
        add(r, u"Valor_Nota"_s, in.value(u"Vlrnfi"_s));
        add(r, u"NomCli"_s, in.value(u"x_nomcli"_s));
        add(r, u"Nome_Nota"_s, invoiceName(in));
        add(r, u"Nomabv"_s, in.value(u"x_nomabv"_s));
        add(r, u"Veiculo"_s, in.value(u"x_veiculo"_s));
    });
}

// Returns and exchanges with a negative value; for one payment operation the
// value is what that operation paid back.
QList<QSqlRecord> notasDevolucao(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_NotasDevolucao"_s, params);
    // A null operation becomes %%, the mark for no filter. The comparison is exact, so a single %
    // counts as an operation filter and takes the payment path below.
    const QString codope = a.isNull("Codope") ? u"%%"_s : a.str("Codope");
    const bool byOperation = codope != u"%%"_s;
    // This fragment holds one question mark and can enter the query twice, in the value and in the
    // EXISTS test, so the operation is then bound twice.
    const QString lines = u" FROM Notven3 n3 WHERE n3.Codloj = n.Codloj AND n3.Dtanfi = n.Dtanfi AND n3.Numnfi = n.Numnfi AND n3.Codope LIKE ? ESCAPE '\\'"_s;
    QVariantList p;
    if (byOperation)
        p << codope;
    // Collected apart because the value subquery stands in the SELECT, before the WHERE. With an
    // operation the final order is operation, dates and store, hours, till, operator, operation
    // again.
    QVariantList w;
    QString where = periodAndStore(a, w, true);
    p << w << pattern(a, "Caixa") << pattern(a, "Operador");
    where += u" AND n.Cupom = 1 AND COALESCE(n.CodCaixa, '') LIKE ? ESCAPE '\\' AND COALESCE(n.Codcai, '') LIKE ? ESCAPE '\\' AND (n.Status = 6 OR "
             "(n.Status = 1 AND n.TipNatureza = 'TROCA' AND n.Vlrnfi < 0))"_s;
    // Leaves out documents without a payment of that operation, for which the sum would be null.
    if (byOperation) {
        where += u" AND EXISTS (SELECT 1"_s + lines + u')';
        p << codope;
    }
    // Change is taken off each payment and a null counts as zero: payments of -50 and -20 without
    // change give -70.
    const QString value = byOperation ? u"(SELECT SUM(COALESCE(n3.Vlrpag, 0) - COALESCE(n3.Troco, 0))"_s + lines + u')' : u"n.Vlrnfi"_s;
    const QString sql = u"SELECT n.*, "_s + value + u" AS x_valor, c.Nomcli AS x_nomcli, f.Nomabv AS x_nomabv FROM Notven n"_s + kCustomer
                        + kSeller + u" WHERE "_s + where + kByNumber;
    return documents(db, sql, p, [](QSqlRecord& r, const QSqlRecord& in) {
        add(r, u"Num_Nota"_s, in.value(u"Numnfi"_s));
        add(r, u"Valor_Nota"_s, Money::fromDb(in.value(u"x_valor"_s)).toDb());
        add(r, u"NomCli"_s, in.value(u"x_nomcli"_s));
        add(r, u"Nome_Nota"_s, invoiceName(in));
        add(r, u"Nomabv"_s, in.value(u"x_nomabv"_s));
    });
}

// The exchange value of the document n: its entry items.
const QString kExchange = u"COALESCE((SELECT SUM(COALESCE(x.PrecoTotal, 0)) FROM Iteven x WHERE x.Codloj = n.Codloj AND x.Dtasai = n.Dtanfi "
                          "AND x.Numnfi = n.Numnfi AND x.Status = 1 AND x.entsai = 'E'), 0)"_s;

// One sale for printing, an item a row.
QList<QSqlRecord> verPedido(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Ver_Pedido"_s, params);
    const QDate day = a.dateTime("DATA").date();
    // The discount less the exchange value, floored at zero by the CASE below: 30 less 20 gives
    // 10, but 15 less 20 gives 0. The expression appears twice in the query, which works without
    // extra bindings because it holds no question mark.
    const QString net = u"COALESCE(n.Descon, 0) - "_s + kExchange;
    // Several tables are selected whole, so names repeat. The columns named first win a lookup by
    // name and must stay ahead of the stars. Joining the payment with Item = 1 alone keeps several
    // payments from multiplying the items. A sale without items returns no rows.
    QString sql =
        u"SELECT i.tipoVendaItem, i.entsai, n.Codcli AS codcli, n.Clipag, c.Nomcli, "
        "CASE WHEN COALESCE(c.Tipcli, 0) = 0 THEN c.Cpf ELSE c.Cgc END AS DocCli, n.Dtanfi AS dtanfi, n.Codloj AS codloj, i.Icms AS Aliq, "
        "CASE WHEN "_s
        + net + u" < 0 THEN 0 ELSE "_s + net
        + u" END AS DescontoSemTroca, i.VlrRevendaItem, i.VlrBaseFidelidadeItem, i.AliqFidelidadeItem, i.VlrCreditoFidelidadeItem, "
          "n.VlrRevenda, n.VlrBaseFidelidade, n.AliqFidelidade, n.VlrCreditoFidelidade, n.idRevendedor, i.*, n.*, p.*, n3.*, c.* "
          "FROM Notven n JOIN Iteven i ON i.Codloj = n.Codloj AND i.Dtasai = n.Dtanfi AND i.Numnfi = n.Numnfi AND i.Status = n.Status "
          "LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Notven3 n3 ON n3.Codloj = n.Codloj AND n3.Dtanfi = n.Dtanfi "
          "AND n3.Numnfi = n.Numnfi AND n3.Item = 1 LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
          "WHERE n.Numnfi = ? AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Status = 1 AND COALESCE(n.Cancelado, 0) = 0"_s;
    // An item whose product is not registered counts as goods and stays in, through the COALESCE.
    if (!a.flag("ImprimirServico"))
        sql += u" AND COALESCE(p.Servico, 0) = 0"_s;
    // the items of one price in their order, so the sale's view is the same
    // on every engine (an exchange's CF-e gives its last item what is left
    // of the discount, sintegra::ExchangeShares)
    sql += u" ORDER BY i.entsai, i.prcven, i.ITENS"_s;
    QVariantList p{a.str("NumBoleto"), a.str("LOJA")};
    // The same day is passed twice to cover that one day.
    p << wholeDays(day, day);
    return db::fetchAll(db, sql, p);
}

// One document for an invoice form, an item a row, with its recipient: the
// customer for an exit ("S"), else the supplier. A document without items
// gives its header once, the item columns empty.
QList<QSqlRecord> notaFatura(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Nota_Fatura"_s, params);
    const QDate day = a.dateTime("Data").date();
    const bool customer = a.str("TIPO") == u"S"_s;
    // Both texts return the same column names, so the form reads either recipient alike. Each also
    // carries the FROM and its first joins, so it must stand right after the SELECT list, with the
    // common joins behind it. A supplier's Cgc fills both CGC and CPF, and its type is fixed at 1.
    const QString recipient =
        customer ? u"c.Nomcli AS Nomcli, c.Nomfan AS Nomfan, c.Tipcli AS Tipcli, c.End1 AS End1, c.Ref1 AS Ref1, c.Baidados AS Baidados, "
                   "c.Cep1 AS Cep1, c.fon1 AS Fon1, c.fon2 AS Fon2, c.Fax AS Fax, c.Ie1 AS IE1, c.Cgc AS CGC, c.Cpf AS CPF, c.RG AS RG, "
                   "c.Codmat AS Codmat, ass.Nomcli AS NomAss, mu.* FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
                   "LEFT JOIN Clientes ass ON ass.Codcli = c.CodAss LEFT JOIN tbMunicipio mu ON mu.UF = c.idEstado AND mu.munic = c.idCidade"_s
                 : u"c.RAZSOC AS Nomcli, c.Nomfan AS Nomfan, 1 AS Tipcli, c.End1 AS End1, '' AS Ref1, c.Bairro AS Baidados, c.Cep AS Cep1, "
                   "c.Fone AS Fon1, '' AS Fon2, c.Fax AS Fax, c.InscEst AS IE1, c.Cgc AS CGC, c.Cgc AS CPF, c.InscEst AS RG, '' AS Codmat, "
                   "'' AS NomAss, mu.* FROM Notven n LEFT JOIN tbDistribuidor c ON c.Codforn = n.Codcli "
                   "LEFT JOIN tbMunicipio mu ON mu.UF = c.idEstado AND mu.munic = c.idCidade"_s;
    // The item's rate falls back to the product's when null. There is no condition on Cancelado,
    // so a cancelled document is returned too, unlike in the sale's view above.
    const QString sql =
        // the item's own rate and direction first: Notven has columns of these names too
        u"SELECT COALESCE(i.Icms, p.Icms) AS Icms, i.entsai AS entsai, n.*, i.*, p.Icms AS IcmsProduto, p.Precovenda2 AS PrecoVenda2, p.Fracao AS Fracao, f.Nomfun AS NomFun, "
        "ma.Descri AS NomMarca, nt.*, "_s
        + recipient
        + u" LEFT JOIN Iteven i ON i.Codloj = n.Codloj AND i.Dtasai = n.Dtanfi AND i.Numnfi = n.Numnfi AND i.Status = n.Status "
          "LEFT JOIN Prodto p ON p.Codprd = i.Codprd LEFT JOIN Linhas l ON l.Codlin = p.Codlin LEFT JOIN Marcas ma ON ma.Codmar = l.Codmar "
          "LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven LEFT JOIN Natureza nt ON nt.CFOP = n.CODOPE "
          "WHERE n.Numnfi = ? AND n.Codloj = ? AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Status = ? ORDER BY i.ITENS"_s;
    QVariantList p{a.str("NumNfi"), a.str("Loja")};
    p << wholeDays(day, day) << a.integer("Status");
    return db::fetchAll(db, sql, p);
}

// Each entry is a parameter's name, a space and its type; the name is taken as the text before the
// first space.
const QStringList kListParameters{"DataInicio datetime", "DataFim datetime", "Loja varchar(2)", "Caixa varchar(6)",
                                  "HoraInicio varchar(10)", "HoraFim varchar(10)"};
const QStringList kExitParameters{"DataInicio datetime", "DataFim datetime", "Loja varchar(2)", "Caixa varchar(3)", "Operador varchar(5)",
                                  "Codope varchar(3)", "HoraInicio varchar(10)", "HoraFim varchar(10)"};

} // namespace

namespace detail {

const QList<RoutineEntry>& documentListRoutines()
{
    // Built once, at the first call, and kept for the life of the process, so the reference
    // returned stays valid. It copies the parameter lists above, which must already be initialised
    // by then. An entry's name must equal the one its function gives to Args.
    static const QList<RoutineEntry> list = {
        {u"Sp_ListaOutrasNotas"_s,
         {"DataInicio datetime", "DataFim datetime", "Loja varchar(2)", "Status int", "HoraInicio varchar(10)", "HoraFim varchar(10)"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(listaOutrasNotas(db, p)); }},
        {u"Sp_Nota_Transferencia"_s, kListParameters, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(notaTransferencia(db, p)); }},
        {u"Sp_Notas_Orcamento"_s, kListParameters, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(notasOrcamento(db, p)); }},
        {u"Sp_Notas_Prevendas"_s, kListParameters,
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(notasPrevendas(db, p, u"Sp_Notas_Prevendas"_s, false)); }},
        {u"Sp_Notas_Prevendas_Touch"_s, kListParameters,
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(notasPrevendas(db, p, u"Sp_Notas_Prevendas_Touch"_s, true)); }},
        {u"Sp_NotasSaidaDiversas"_s, kExitParameters, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(notasSaidaDiversas(db, p)); }},
        {u"Sp_NotasDevolucao"_s, kExitParameters, [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(notasDevolucao(db, p)); }},
        {u"Sp_Ver_Pedido"_s, {"NumBoleto varchar(6)", "LOJA varchar(2)", "DATA datetime", "ImprimirServico bit"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(verPedido(db, p)); }},
        {u"Sp_Nota_Fatura"_s, {"NumNfi varchar(6)", "Data datetime", "Loja varchar(2)", "TIPO varchar(1)", "Status int"},
         [](QSqlDatabase db, const QVariantMap& p) { return rowsOf(notaFatura(db, p)); }},
    };
    return list;
}

} // namespace detail

} // namespace schema::procedures
