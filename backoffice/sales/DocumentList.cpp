/*
 * Loads the pages of a sales document list from the database and turns their rows into captions,
 * totals, sheets and receipt texts. Refresh picks the loader of a page, a stored procedure or SQL
 * built here, and keeps the result in m_rows, which Whole and WriteSheet read later without asking
 * whether the filters have changed since. The loaders share m_filters, so a new filter shows only
 * after the next Refresh. Confirmed sales are held with few columns, so code that acts on one has
 * to go through Whole to get the full record. The totals and receipt functions keep no state and
 * work on the records handed to them.
 */
#include "backoffice/sales/DocumentList.h"

#include "backoffice/general/TillShifts.h"
#include "backoffice/general/SheetExport.h"
#include "backoffice/sales/TdtmVenda.h"
#include "core/DateRange.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QSqlField>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace documentlist {

namespace {

QSqlDatabase database(TNucleo& n) { return n.conexao().GetAdoConnection(); }

// Drops the punctuation of a document number, so 12.345/0001 becomes 123450001. issuers uses it to
// get a second spelling to match.
QString digitsOf(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// A null counts as zero, so sums need no test of their own. A field the record does not have also
// gives an invalid variant and thus zero: a misspelt column name shows up as a zero total, not as
// an error.
Money moneyOf(const QSqlRecord& r, const QString& field)
{
    const QVariant v = r.value(field);
    return v.isNull() ? Money() : Money::fromDb(v);
}

// Goes through Money only to borrow its thousands grouping; the pattern has no decimals.
QString countText(qint64 n) { return Money::fromUnits(n).format(u"###,###,##0"); }

// The vehicle of the document's customer: model " - " plate.
const QString kVehicle =
    u"(SELECT MAX(v.ModeloVeiculo || ' - ' || v.PlacaVeiculo) FROM tbClienteVeiculo v WHERE v.idCliente = n.Codcli "
    "AND v.PlacaVeiculo = n.Placa)"_s;

// The time must have the full HH:mm:ss form. Anything else, such as empty text or 10:30, counts as
// midnight.
QDateTime at(const QDate& d, const QString& time)
{
    const QTime t = QTime::fromString(time.trimmed(), u"HH:mm:ss"_s);
    return QDateTime(d, t.isValid() ? t : QTime(0, 0));
}

} // namespace

// Builds the operand of a LIKE. A code of full length is matched as it is, a shorter or longer one
// anywhere in the column: with exact 2, 01 finds only 01, while 1 becomes %1% and finds 01, 10 and
// 21. Empty text becomes %%, which matches any value except null, so the queries here wrap
// nullable columns in COALESCE.
QString Pattern(const QString& text, int exact)
{
    return text.size() == exact ? text : u"%"_s + text + u"%"_s;
}

const QList<Column>& ColumnsOf(Page page)
{
    // Indexed by Page, so the order of the lists must follow the enum. Each entry gives the
    // caption, then the field, then the flags; the first flag is the money one that WriteSheet
    // passes on. The field names must be columns the page's loader returns, including aliases such
    // as Valor_Nota and the two texts that cancelled appends.
    static const std::array<QList<Column>, PageCount> columns{{
        {{u"Pedido"_s, u"Num_Nota"_s}, {u"Data"_s, u"DTANFI"_s}, {u"Hora"_s, u"HORVEN"_s}, {u"Atendente"_s, u"Nomabv"_s},
         {u"Cliente"_s, u"NomCli"_s}, {u"Veículo"_s, u"Veiculo"_s}, {u"Total"_s, u"VLRNFI"_s, true}, {u"Aut."_s, u"Autorizado"_s},
         {u"Responsável"_s, u"nmAutorizador"_s}, {u"Dt.Aut."_s, u"dtAutorizacao"_s}},
        {{u"Nº Orc."_s, u"Num_Nota"_s}, {u"Data"_s, u"DTANFI"_s}, {u"Hora"_s, u"HORVEN"_s}, {u"Atendente"_s, u"Nomabv"_s},
         {u"Cliente"_s, u"NomeCliente"_s}, {u"Veículo"_s, u"Veiculo"_s}, {u"Valor"_s, u"VLRNFI"_s, true}},
        {{u"Pedido"_s, u"Num_Nota"_s}, {u"Data"_s, u"DTANFI"_s}, {u"Hora"_s, u"HORVEN"_s}, {u"NFe / CF"_s, u"NUMERONF"_s},
         {u"Atendente"_s, u"Nomabv"_s}, {u"Cliente"_s, u"NomCli"_s}, {u"Veículo"_s, u"Veiculo"_s}, {u"Total"_s, u"Valor_Nota"_s, true},
         {u"Aut."_s, u"Autorizado"_s}, {u"Responsável"_s, u"nmAutorizador"_s}, {u"dt.Aut."_s, u"dtAutorizacao"_s},
         {u"  Operador"_s, u"Operador"_s}},
        {{u"NFCe"_s, u"NUMNFCe"_s}, {u"Série"_s, u"SERIE"_s}, {u"Data"_s, u"DATA"_s}, {u"Pedido"_s, u"NUMNFI"_s},
         {u"Total"_s, u"VLR_BRUTO"_s, true}, {u"Desconto"_s, u"DESCONTO"_s, true}, {u"Líquido"_s, u"VLR_LIQUIDO"_s, true},
         {u"Tipo"_s, u"TIPO"_s}, {u"Situação"_s, u"SITUACAO"_s}, {u"Operador"_s, u"Operador"_s}},
        {{u"NFe"_s, u"Num_NFe"_s}, {u"Série"_s, u"Ser_NFe"_s}, {u"Data"_s, u"Emt_NFe"_s}, {u"Pedido"_s, u"Num_Doc"_s},
         {u"Destinatário"_s, u"DOC_Dest"_s, false, true}, {u"Total"_s, u"Total_Produtos"_s, true}, {u"Desconto"_s, u"Desconto"_s, true},
         {u"Líquido"_s, u"Total_Nota"_s, true}, {u"Situação"_s, u"Sit_NFe"_s}},
        {{u"Nº Doc"_s, u"Num_Nota"_s}, {u"Data"_s, u"DTANFI"_s}, {u"Hora"_s, u"HORVEN"_s}, {u"CFOP"_s, u"CODOPE"_s},
         {u"Destinatário"_s, u"NomCli"_s}, {u"Responsável"_s, u"Nomabv"_s}, {u"Veículo"_s, u"Veiculo"_s}, {u"Valor"_s, u"VLRNFI"_s, true}},
        {{u"Nº Doc"_s, u"Numnfi"_s}, {u"Emissão"_s, u"DTANFI"_s}, {u"Hora"_s, u"HORVEN"_s}, {u"Atendente"_s, u"Nomabv"_s},
         {u"Valor"_s, u"VLRNFI"_s, true}, {u"Responsável"_s, u"RespCancel"_s}, {u"Data"_s, u"DataCancelTexto"_s},
         {u"Hora"_s, u"HoraCancelTexto"_s}, {u"Veículo"_s, u"Veiculo"_s}, {u"Motivo"_s, u"MOTIVCANCEL"_s},
         {u"Cliente Cancel"_s, u"ClienteCancelamento"_s}, {u"CPF Cancel"_s, u"CPFCancelamento"_s}},
        {{u"Doc."_s, u"Num_Nota"_s}, {u"Data"_s, u"DTANFI"_s}, {u"Hora"_s, u"HORVEN"_s}, {u"NFe / CF"_s, u"NUMERONF"_s},
         {u"Atendente"_s, u"Nomabv"_s}, {u"Cliente"_s, u"NomCli"_s}, {u"Total"_s, u"Valor_Nota"_s, true}},
    }};
    // The index is not checked, so page must be a real page and not PageCount. The reference stays
    // valid for the whole run because the array is static.
    return columns[page];
}

QString CaptionOf(Page page)
{
    // Same order as the enum, like the column lists; a page added in the middle has to be inserted
    // at the same place in both.
    static const QStringList captions{u"Pendentes"_s, u"Orçamentos"_s, u"Confirmados"_s, u"NFCe"_s,
                                      u"NFe"_s,       u"Saídas"_s,     u"Canceladas"_s,  u"Devoluções"_s};
    return captions.at(page);
}

QString HintOf(Page page)
{
    switch (page) {
    case Pending:
        return u"F2 - Itens   F3 - Cliente   F4 - Autorizar Pedido   F5 - Trocar Cliente   F6 - Reimpressão   F7 - Alterar Observações  F8 - Recuperar Pedido"_s;
    case Quotes:
        return u"F2 - Itens   F6 - Reimpressão   F8 - Recupera Nota"_s;
    case Confirmed:
        return u"F1 - Trocar Vendedor   F2 - Itens   F3 - Pagamento   F4 - Trocar Cliente   F5 - Localizar Nota   F6 - Impressão   \n"
               "F7 - Alterar Observações   F8 - Recupera Nota   F9 - Gerar Sintegra   F11 - Exportar Clientes/Vendas  F12 - Emitir MFe"_s;
    case OtherExits:
    case Cancelled:
        return u"F2 - Itens   F6 - Reimpressão"_s;
    // NFCe, NFe and returns have no hint line.
    default:
        return {};
    }
}

QString TotalsText(Page page, const QList<QSqlRecord>& rows)
{
    // Confirmed sales and returns are totalled on Valor_Nota, the other pages on the note's own
    // VLRNFI. On the confirmed page Valor_Nota can be just the part paid by the filtered payment,
    // see confirmedSql.
    const QString field = page == Confirmed ? u"Valor_Nota"_s : page == Returns ? u"Valor_Nota"_s : u"VLRNFI"_s;
    Money total;
    qint64 summed = 0;
    for (const QSqlRecord& r : rows) {
        const Money v = moneyOf(r, field);
        // A confirmed sale without a positive value stays out of both the total and the divisor of
        // the average, but is still counted as a note. Sales of 100, 50 and 0 give 3 notes, a
        // total of 150 and an average of 75, not 50.
        if (page == Confirmed && !v.isPositive())
            continue;
        total += v;
        ++summed;
    }
    // Both conditions matter: summed guards the division on an empty page, and a total of zero or
    // less shows an average of zero.
    const Money average = total.isPositive() && summed > 0 ? total.divInt(summed) : Money();
    return u"Notas: "_s + countText(rows.size()) + u" Total: "_s + total.format(u"###,###,##0.00") + u" Ticket Médio: "_s
           + average.format(u"###,###,##0.00") + u' ';
}

// Gives four texts in a fixed order: authorised, pending, cancelled, voided numbers. The index k
// chosen for a row must agree with the order of names below.
std::array<QString, 4> StateTotals(Page page, const QList<QSqlRecord>& rows)
{
    const QString situation = page == Nfce ? u"SITUACAO"_s : u"Sit_NFe"_s;
    const QString value = page == Nfce ? u"VLR_LIQUIDO"_s : u"Total_Nota"_s;
    std::array<qint64, 4> counts{};
    std::array<Money, 4> sums{};
    for (const QSqlRecord& r : rows) {
        // Only the first ten characters are compared, which is why two of the literals below are
        // cut words: Cancelamento becomes Cancelamen and matches. A literal longer than ten
        // characters would never match.
        const QString s = r.value(situation).toString().left(10);
        // Whatever is none of the three known states, null and empty included, is counted as
        // pending, so the four counts always add up to the number of rows. The comparison is
        // case-sensitive.
        const int k = s == u"Autorizado"_s ? 0 : s == u"Cancelamen"_s ? 2 : s == u"Inutilizac"_s ? 3 : 1;
        counts[k] += 1;
        sums[k] += moneyOf(r, value);
    }
    static const std::array<QString, 4> names{u"AUTORIZADAS  ->  Qtd: "_s, u"PENDENTES  ->  Qtd: "_s, u"CANCELADAS  ->  Qtd: "_s,
                                              u"INUTILIZADAS  ->  Qtd: "_s};
    std::array<QString, 4> out;
    for (int k = 0; k < 4; ++k)
        out[k] = names[k] + countText(counts[k]) + u" Total: "_s + sums[k].format(u"###,###,##0.00") + u' ';
    return out;
}

// Keeps a reference to nucleo, which must therefore outlive the list.
DocumentList::DocumentList(TNucleo& nucleo) : m_nucleo(nucleo) {}

// Presets one day, the store and till of this station, and the operator of the open shift. It
// loads nothing; a Refresh has to follow.
void DocumentList::Defaults(const QDate& today)
{
    m_filters.from = m_filters.to = today;
    Tparametro& p = m_nucleo.parametro();
    m_filters.store = p.GetIdEstoqueAcabado();
    m_filters.till = p.GetCaixa();
    QString op;
    // Store and till must be set before this call, which looks the shift up by them. The store
    // gets the prefix 00, so 01 is sought as 0001, the form issuers also uses. If op stays empty,
    // the operator filter becomes %% and lets all operators through.
    tillshifts::OpenShiftField(m_nucleo, 1, u"00"_s + m_filters.store, m_filters.till, op);
    m_filters.operatorCode = op;
}

QString DocumentList::EmployeeName(const QString& code)
{
    // Codes are sought with five characters, padded with zeros on the left: 42 is looked up as
    // 00042. A longer code is passed uncut.
    return db::scalar(database(m_nucleo), u"SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"_s,
                      {code.trimmed().rightJustified(5, u'0')})
        .toString();
}

// Replaces the rows of one page with what its loader finds under the present filters. Row numbers
// taken before the call may point to other documents afterwards, which matters to callers of
// Whole.
void DocumentList::Refresh(Page page)
{
    switch (page) {
    case Pending:
        m_rows[page] = procedure(u"Sp_Notas_Prevendas"_s, false);
        break;
    case Quotes:
        m_rows[page] = procedure(u"Sp_Notas_Orcamento"_s, false);
        break;
    case Confirmed:
        m_rows[page] = confirmed();
        break;
    case Nfce:
        m_rows[page] = nfce();
        break;
    case Nfe:
        m_rows[page] = nfe();
        break;
    case OtherExits:
        m_rows[page] = procedure(u"Sp_NotasSaidaDiversas"_s, true);
        break;
    case Cancelled:
        m_rows[page] = cancelled();
        break;
    case Returns:
        m_rows[page] = procedure(u"Sp_NotasDevolucao"_s, true);
        break;
    // Not a page, only the number of pages; the case completes the switch over the enum and leaves
    // the rows alone.
    case PageCount:
        break;
    }
}

void DocumentList::RefreshAll()
{
    // The pages are loaded one after another, each with its own query, so together they are not
    // one snapshot of the database.
    for (Page p : {Pending, Quotes, Confirmed, Nfe, Nfce, OtherExits, Returns, Cancelled})
        Refresh(p);
}

// Runs one of the listing procedures. Both dates go in as midnight of their day and the hours as
// separate texts. With exits set the procedure also gets an operator; without it, it gets none, so
// the operator filter has no effect on pending sales and quotes.
QList<QSqlRecord> DocumentList::procedure(const QString& name, bool exits)
{
    QVariantMap p{{u"DataInicio"_s, QDateTime(m_filters.from, QTime(0, 0))},
                  {u"DataFim"_s, QDateTime(m_filters.to, QTime(0, 0))},
                  {u"Loja"_s, Pattern(m_filters.store, 2)},
                  {u"HoraInicio"_s, m_filters.hi},
                  {u"HoraFim"_s, m_filters.hf}};
    if (exits) {
        // Returns are filtered more loosely than other exits: till 01 is sent as %01% instead of
        // 01, and the operator is always %%, whatever the filter holds.
        const bool returns = name == u"Sp_NotasDevolucao"_s;
        p.insert(u"Caixa"_s, returns ? u"%"_s + m_filters.till + u"%"_s : Pattern(m_filters.till, 2));
        p.insert(u"Operador"_s, returns ? u"%%"_s : u"%"_s + m_filters.operatorCode + u"%"_s);
    } else {
        p.insert(u"Caixa"_s, Pattern(m_filters.till, 2));
    }
    return m_nucleo.conexao().CallProcedure(name, p).rows;
}

// Gives three select columns for a query in which the note has the alias n. The arguments are
// column aliases put straight into the SQL, so they must be plain identifiers. The left join keeps
// lines whose product is gone and counts them as products, and the outer COALESCE gives 0 for a
// document without lines.
QString LineSumColumns(const QString& services, const QString& products, const QString& cost)
{
    const QString items = u" FROM Iteven i LEFT JOIN Prodto pr ON pr.Codprd = i.Codprd WHERE i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj "
                          "AND i.DTASAI = n.Dtanfi AND i.Status = n.Status"_s;
    return u"COALESCE((SELECT SUM(i.PrecoTotal)"_s + items + u" AND COALESCE(pr.Servico, 0) = 1), 0) AS "_s + services
           + u", COALESCE((SELECT SUM(i.PrecoTotal)"_s + items + u" AND COALESCE(pr.Servico, 0) = 0), 0) AS "_s + products
           + u", COALESCE((SELECT SUM(i.prccus * i.Quanti / 10000)"_s + items + u" AND COALESCE(pr.Servico, 0) = 0), 0) AS "_s + cost;
}

// Builds the query for the confirmed page, or for a single note when one is given, and fills p.
// The placeholders are positional, so values must be appended in the order their question marks
// appear in the finished text: payment in the select list, then the joined lines, then the WHERE,
// then payment again in the EXISTS. Moving a piece of SQL means moving its values too.
QString DocumentList::confirmedSql(const QString& columns, const std::optional<QSqlRecord>& one, QVariantList& p) const
{
    QSqlDatabase d = database(m_nucleo);
    const bool byPayment = !m_filters.payment.isEmpty();
    const QString payments = u" FROM Notven3 n3 WHERE n3.Codloj = n.Codloj AND n3.Dtanfi = n.Dtanfi AND n3.Numnfi = n.Numnfi "
                             "AND n3.Codope LIKE ? ESCAPE '\\'"_s;
    QString value = u"n.Vlrnfi"_s;
    // With a payment filter the value of a sale is only what was paid that way, less the change. A
    // sale of 100 settled with 70 in the chosen payment, 10 of it returned, and 40 in another
    // shows 60.
    if (byPayment) {
        value = u"(SELECT SUM(COALESCE(n3.Vlrpag, 0) - COALESCE(n3.Troco, 0))"_s + payments + u')';
        p << Pattern(m_filters.payment, 3);
    }
    // The note itself, by its key.
    const QString key = u"n.Numnfi = ? AND n.Codloj = ? AND n.Dtanfi = ? AND n.Status = ?"_s;
    // The record passed in one must contain these four fields, which is why confirmed selects them
    // although the grid does not show them all.
    const QVariantList keyValues =
        one ? QVariantList{one->value(u"Numnfi"_s), one->value(u"Codloj"_s), one->value(u"Dtanfi"_s), one->value(u"Status"_s)}
            : QVariantList();
    // The sums of each document's lines (services, products and their
    // cost, as LineSumColumns gives them, and its count of lines) by one
    // pass over each document's lines: four subqueries read them four
    // times, each line's product looked up each time. On PostgreSQL the
    // pass is a lateral one per document; SQLite, which has none, groups
    // the period's lines of the stores chosen (or the note's own) and joins
    // the groups to the documents by their key (PostgreSQL, which cannot
    // tell how many documents a store's month holds, hashed the groups
    // against the documents for minutes).
    // A line is a service's when its product is one, a product's when its
    // product is no service (or is gone), as the product's own row says;
    // told by the catalogue's services and non-products, each read once,
    // not by looking every line's product up.
    const QString services = u"i.Codprd IN (SELECT sv.Codprd FROM Prodto sv WHERE sv.Servico = 1)"_s;
    // Not the exact opposite of the services test: a product whose Servico is neither 0, 1 nor
    // null falls in neither sum, just as in LineSumColumns.
    const QString products = u"i.Codprd NOT IN (SELECT np.Codprd FROM Prodto np WHERE COALESCE(np.Servico, 0) <> 0)"_s;
    const QString sums = u"SUM(CASE WHEN "_s + services + u" THEN i.PrecoTotal ELSE 0 END) AS services, SUM(CASE WHEN "_s + products
                         + u" THEN i.PrecoTotal ELSE 0 END) AS products, SUM(CASE WHEN "_s + products
                         + u" THEN i.prccus * i.Quanti / 10000 ELSE 0 END) AS cost, COUNT(*) AS lines FROM Iteven i "_s;
    QString lines;
    if (db::Dialect::of(d).isPostgres()) {
        lines = u" LEFT JOIN LATERAL (SELECT "_s + sums
                + u"WHERE i.Numnfi = n.Numnfi AND i.Codloj = n.Codloj AND i.DTASAI = n.Dtanfi AND i.Status = n.Status) s ON TRUE"_s;
    } else {
        // In the list form the lines are narrowed by the same days and store as the notes. The
        // join demands equal date and store anyway, so this loses no line of a listed note and
        // only spares grouping the rest.
        lines = u" LEFT JOIN (SELECT i.Numnfi, i.Codloj, i.DTASAI, i.Status, "_s + sums + u"WHERE "_s
                + (one ? u"i.Numnfi = ? AND i.Codloj = ? AND i.DTASAI = ? AND i.Status = ?"_s
                       : u"i.DTASAI >= ? AND i.DTASAI < ? AND i.Codloj LIKE ? ESCAPE '\\'"_s)
                + u" GROUP BY i.Numnfi, i.Codloj, i.DTASAI, i.Status) s "
                  "ON s.Numnfi = n.Numnfi AND s.Codloj = n.Codloj AND s.DTASAI = n.Dtanfi AND s.Status = n.Status"_s;
        // These values belong to the joined subquery, which stands before the WHERE, so they go in
        // first. The lateral form refers to n directly and needs none. For one note on SQLite the
        // key is therefore bound twice, here and again below.
        if (one)
            p << keyValues;
        else
            p << db::wholeDays(m_filters.from, m_filters.to) << Pattern(m_filters.store, 2);
    }
    // The left join leaves the sums null for a note without lines, hence the COALESCE to 0. Under
    // a payment filter a sale without a registered customer shows InfAdicional1 as its name.
    QString sql = u"SELECT "_s + columns + u", n.Numnfi AS Num_Nota, "_s + value
                  + u" AS Valor_Nota, CASE WHEN n.Tipo_Nota = 'E' THEN 'CUPOM FISCAL' ELSE 'NFe' END AS Nome_Nota, "
                    "f.Nomabv AS Nomabv, o.Nomabv AS Operador, "_s
                  + (byPayment ? u"COALESCE(c.Nomcli, n.InfAdicional1)"_s : u"c.Nomcli"_s) + u" AS NomCli, "_s + kVehicle
                  + u" AS Veiculo, COALESCE(s.services, 0) AS TotalServicos, COALESCE(s.products, 0) AS TotalProdutos, "
                    "COALESCE(s.cost, 0) AS CustoProdutos, COALESCE(s.lines, 0) AS QtdItens "
                    "FROM Notven n LEFT JOIN Clientes c ON c.Codcli = n.Codcli LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven "
                    "LEFT JOIN tbFuncionarios o ON o.Codfun = n.Codcai"_s
                  + lines;
    // A single note is found by its key alone: the period, the till and the cancelled flag are not
    // tested, so a note cancelled after the list was loaded is still returned.
    if (one) {
        p << keyValues;
        return sql + u" WHERE "_s + key;
    }
    // Hours are compared as text, which orders correctly only for zero-padded values such as
    // 08:00:00. They apply to each day separately: three days from 08:00:00 to 12:00:00 list three
    // mornings.
    sql += u" WHERE COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 AND n.Status = 1 "
           "AND n.Dtanfi >= ? AND n.Dtanfi < ? AND n.Codloj LIKE ? ESCAPE '\\' AND COALESCE(n.CodCaixa, '') LIKE ? ESCAPE '\\' "
           "AND COALESCE(n.Codcai, '') LIKE ? ESCAPE '\\' AND COALESCE(n.Codven, '') LIKE ? ESCAPE '\\' "
           "AND COALESCE(n.Horven, '') >= ? AND COALESCE(n.Horven, '') <= ?"_s;
    p << db::wholeDays(m_filters.from, m_filters.to) << Pattern(m_filters.store, 2) << Pattern(m_filters.till, 2)
      << Pattern(m_filters.operatorCode, 5) << Pattern(m_filters.seller, 5) << m_filters.hi << m_filters.hf;
    // Without this condition, sales with no such payment would stay in the list with a null value.
    // The pattern is bound a second time because the payments text is used twice.
    if (byPayment) {
        sql += u" AND EXISTS (SELECT 1"_s + payments + u')';
        p << Pattern(m_filters.payment, 3);
    }
    return sql + u" ORDER BY n.Dtanfi, n.Numnfi, n.NumeroNF"_s;
}

QList<QSqlRecord> DocumentList::confirmed()
{
    // The page holds of each sale what its grid, totals, colours, printout
    // and sheet read (a month of a busy shop is thousands of notes of some
    // two hundred columns each); Whole reads the rest of the one acted on.
    QVariantList p;
    // Numnfi, Codloj, Dtanfi and Status must stay in this list, since Whole finds the note again
    // by them.
    const QString sql = confirmedSql(u"n.Numnfi, n.Codloj, n.Dtanfi, n.Status, n.NumeroNF, n.Horven, n.Autorizado, n.nmAutorizador, "
                                     "n.dtAutorizacao, n.StatusEntrega, n.Vlrtab, n.Descon, n.Vlrnfi"_s,
                                     std::nullopt, p);
    return db::fetchAll(database(m_nucleo), sql, p);
}

// Row is an index into the rows last loaded and must be in range. Pages other than the confirmed
// one return the held record without a new query. For a confirmed sale Valor_Nota is worked out
// again with the present payment filter, so it can differ from the grid if that filter changed
// without a Refresh.
QSqlRecord DocumentList::Whole(Page page, int row) const
{
    const QSqlRecord& held = m_rows[page].at(row);
    if (page != Confirmed)
        return held;
    QVariantList p;
    const QString sql = confirmedSql(u"n.*"_s, held, p);
    const QList<QSqlRecord> found = db::fetchAll(database(m_nucleo), sql, p);
    // Status and date are part of the key, so a note whose key fields were changed ends here too,
    // not only a deleted one. Callers must be ready for the exception.
    if (found.isEmpty())
        throw std::runtime_error((u"O documento "_s + held.value(u"Numnfi"_s).toString()
                                  + u" foi excluído por outra estação depois da consulta: atualize a lista."_s)
                                     .toStdString());
    return found.first();
}

// Gives the store's CNPJ twice, as registered and as digits only, so that documents match
// whichever way their issuer was written. Without a store the list is empty, and issued then adds
// no issuer condition.
QStringList DocumentList::issuers()
{
    if (m_filters.store.isEmpty())
        return {};
    const QString cnpj = db::scalar(database(m_nucleo), u"SELECT CODCGC FROM Empresas WHERE Codemp = ?"_s, {u"00"_s + m_filters.store})
                             .toString()
                             .trimmed();
    return {cnpj, digitsOf(cnpj)};
}

// The sql must already have a WHERE, because the issuer condition is added with AND. Issuer and
// order are put into the text as column names and must not come from input. The two issuer values
// go after the caller's parameters, as their placeholders do.
QList<QSqlRecord> DocumentList::issued(const QString& sql, const QString& issuer, const QString& order, QVariantList params)
{
    QString where = sql;
    const QStringList who = issuers();
    if (!m_filters.store.isEmpty()) {
        where += u" AND "_s + issuer + u" IN (?, ?)"_s;
        params << who.value(0) << who.value(1);
    }
    return db::fetchAll(database(m_nucleo), where + u" ORDER BY "_s + order, params);
}

QList<QSqlRecord> DocumentList::nfce()
{
    // Here the hours bound one continuous span, unlike the confirmed page: from hi on the first
    // day to hf on the last. The added second makes hf inclusive under the strict comparison, so
    // 12:00:00 still takes in 12:00:00.500.
    return issued(u"SELECT * FROM tbNFCe WHERE ambiente LIKE 'P%' AND Data >= ? AND Data < ?"_s, u"doc_emit"_s, u"numnfce"_s,
                  {at(m_filters.from, m_filters.hi), at(m_filters.to, m_filters.hf).addSecs(1)});
}

QList<QSqlRecord> DocumentList::nfe()
{
    // Whole days only; the hour, till, operator and seller filters play no part on this page.
    return issued(u"SELECT * FROM tbNFe WHERE Emt_NFe >= ? AND Emt_NFe < ?"_s, u"Doc_Emit"_s, u"Num_NFe"_s,
                  db::wholeDays(m_filters.from, m_filters.to));
}

QList<QSqlRecord> DocumentList::cancelled()
{
    // The order follows the question marks below. Operator and seller are not applied to cancelled
    // notes.
    QVariantList p = db::wholeDays(m_filters.from, m_filters.to);
    p << Pattern(m_filters.store, 2) << Pattern(m_filters.till, 2) << m_filters.hi << m_filters.hf;
    const QList<QSqlRecord> rows = db::fetchAll(
        database(m_nucleo),
        u"SELECT n.*, f.Nomabv AS Nomabv, c.Nomcli AS NomCli, cc.Nomcli AS ClienteCancelamento, "
        "CASE WHEN COALESCE(cc.Tipcli, 0) = 0 THEN cc.Cpf ELSE cc.Cgc END AS CPFCancelamento, "_s
            + kVehicle
            + u" AS Veiculo FROM Notven n LEFT JOIN tbFuncionarios f ON f.Codfun = n.Codven LEFT JOIN Clientes c ON c.Codcli = n.Codcli "
              "LEFT JOIN Clientes cc ON cc.Codcli = n.idClienteCancel WHERE n.Cancelado = 1 AND n.Dtanfi >= ? AND n.Dtanfi < ? "
              "AND n.Codloj LIKE ? ESCAPE '\\' AND COALESCE(n.CodCaixa, '') LIKE ? ESCAPE '\\' "
              "AND COALESCE(n.Horven, '') >= ? AND COALESCE(n.Horven, '') <= ? ORDER BY n.Dtanfi, n.Numnfi"_s,
        p);
    QList<QSqlRecord> out;
    // Each record is copied, since two text fields are appended to it. Their names are the ones
    // ColumnsOf lists for this page.
    for (QSqlRecord r : rows) {
        const QDateTime when = db::toDateTime(r.value(u"DataCancel"_s));
        QSqlField date(u"DataCancelTexto"_s, QMetaType(QMetaType::QString));
        date.setValue(when.isValid() ? when.toString(u"dd/MM/yyyy"_s) : QString());
        QSqlField time(u"HoraCancelTexto"_s, QMetaType(QMetaType::QString));
        const QString stored = r.value(u"HoraCancel"_s).toString().trimmed();
        // The stored hour wins; if it is blank, the time part of DataCancel is used, and without a
        // valid date the text is empty.
        time.setValue(!stored.isEmpty() ? stored : when.isValid() ? when.toString(u"HH:mm:ss"_s) : QString());
        r.append(date);
        r.append(time);
        out << r;
    }
    return out;
}

QString DocumentList::SheetHeading(const QString& name) const
{
    return name + u" - PERÍODO: "_s + m_filters.from.toString(u"dd/MM/yyyy"_s) + u" à "_s + m_filters.to.toString(u"dd/MM/yyyy"_s);
}

// Writes the rows of the last Refresh and asks the database nothing. Captions are trimmed because
// at least one carries leading spaces for the grid.
void DocumentList::WriteSheet(Page page, const QString& path, const QString& heading) const
{
    QList<sheets::Column> columns;
    for (const Column& c : ColumnsOf(page))
        columns.append({c.field, c.caption.trimmed(), c.money});
    // dates as dates (the embedded engine hands them over as text)
    static const QStringList dates{u"DTANFI"_s, u"DATA"_s, u"Emt_NFe"_s, u"dtAutorizacao"_s};
    // A copy, so converting the dates leaves the rows of the screen as they were. QSqlRecord
    // ignores case in field names, so DTANFI also finds Dtanfi; null dates stay null.
    QList<QSqlRecord> rows = m_rows[page];
    for (QSqlRecord& r : rows)
        for (const QString& f : dates)
            if (r.contains(f) && !r.isNull(f))
                r.setValue(f, db::toDateTime(r.value(f)));
    sheets::WriteSheet(path, {heading}, columns, rows);
}

QList<QSqlRecord> DocumentList::CustomerSales()
{
    // the sales module's listing of the confirmed sales with a customer
    TdtmVenda venda(m_nucleo);
    // The period is handed over as dd/MM/yyyy text. The rows are returned by value, as venda ends
    // with this method, and m_rows is not touched.
    venda.OpenCustomersWithSales(m_filters.store, m_filters.from.toString(u"dd/MM/yyyy"_s), m_filters.to.toString(u"dd/MM/yyyy"_s));
    return venda.qry().rows;
}

namespace {

// Reads the lines of a note in their ITENS order, by the note's four key fields; a line's DTASAI
// corresponds to the note's Dtanfi. A product that is gone counts as no service, so its line is
// left out when servicesOnly is set.
QList<QSqlRecord> linesOf(TNucleo& nucleo, const QSqlRecord& d, bool servicesOnly)
{
    QVariantList p{d.value(u"Numnfi"_s), d.value(u"Codloj"_s), d.value(u"Dtanfi"_s), d.value(u"Status"_s)};
    return db::fetchAll(database(nucleo),
                        u"SELECT i.Quanti, i.Undped, i.DESPRD, COALESCE(pr.Servico, 0) AS Servico, i.PrecoTotal FROM Iteven i "
                        "LEFT JOIN Prodto pr ON pr.Codprd = i.Codprd WHERE i.Numnfi = ? AND i.Codloj = ? AND i.DTASAI = ? AND i.Status = ?"_s
                            + (servicesOnly ? u" AND COALESCE(pr.Servico, 0) = 1"_s : QString()) + u" ORDER BY i.ITENS"_s,
                        p);
}

} // namespace

// Names all lines, services included, as quantity, unit and description, and takes the amount from
// the note's Vlrnfi instead of adding up the lines.
ReceiptText GeneralReceiptOf(TNucleo& nucleo, const QSqlRecord& document)
{
    QStringList parts;
    for (const QSqlRecord& l : linesOf(nucleo, document, false))
        parts << moneyOf(l, u"Quanti"_s).format(u"###,###,##0.###") + u' ' + l.value(u"Undped"_s).toString().trimmed() + u" de "_s
                     + l.value(u"DESPRD"_s).toString().trimmed();
    return {u"REFERENTE A VENDA DO(S) SEGUINTE(S) ITEM(NS): "_s + parts.join(u", "_s), moneyOf(document, u"Vlrnfi"_s)};
}

// Names only the services and charges their lines less a proportional share of the document's
// discount, since that discount is held for the whole note.
ReceiptText ServicesReceiptOf(TNucleo& nucleo, const QSqlRecord& document)
{
    QStringList parts;
    Money services;
    for (const QSqlRecord& l : linesOf(nucleo, document, true)) {
        parts << l.value(u"DESPRD"_s).toString().trimmed();
        services += moneyOf(l, u"PrecoTotal"_s);
    }
    const Money table = moneyOf(document, u"Vlrtab"_s);
    const Money discount = moneyOf(document, u"Descon"_s);
    Money value = services;
    // Without a positive Vlrtab there is nothing to divide by, and the services are charged in
    // full.
    if (table.isPositive()) {
        // the document's discount ratio, kept to four decimals
        const Money ratio = discount.div(table);
        // With Vlrtab 300 and Descon 10 the ratio is 0.0333; services of 100 lose 3.33 and the
        // receipt reads 96.67. Rounding to cents comes last, on the result.
        value = services - services.mul(ratio);
    }
    return {u"REFERENTE A EXECUÇÃO DO(S) SEGUINTE(S) SERVIÇO(S): "_s + parts.join(u", "_s), value.round2()};
}

} // namespace documentlist
