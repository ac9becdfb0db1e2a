// Sales documents: numbering, headers, items, payments and titles, the
// finalisation of a document from a terminal's work lines, and cancellation.

#include "schema/procedures/Procedures.h"
#include "schema/procedures/SaleReceivables.h"
#include "schema/procedures/Support.h"
#include "core/Counters.h"
#include "core/DbRows.h"
#include "core/ItemNumber.h"
#include "core/StatementCache.h"
#include "core/StepTransaction.h"

#include <QMutex>
#include <QSqlField>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

namespace schema::procedures {

using namespace detail;

namespace {

constexpr qint64 kWrap = 999999;

QString erroSalvarNota() { return QString::fromLatin1(kErroSalvarNota); }

// The values of a row, each made in its place (a braced list copies them).
template <typename... T>
QVariantList rowOf(T&&... values)
{
    QVariantList out;
    out.reserve(qsizetype(sizeof...(values)));
    (out.emplaceBack(std::forward<T>(values)), ...);
    return out;
}

// The counter that serialises the numbering of one store and kind.
void lockNumbering(QSqlDatabase db, int status, const QString& store)
{
    lockCounter(db, u"Notven"_s, QString::number(status) + u'|' + store);
}

// Highest number (as an integer) of a kind and store in a year, 0 when none;
// read under lockNumbering's lock.
qint64 highestOfYear(QSqlDatabase db, int status, const QString& store, int year)
{
    const db::Dialect d = db::Dialect::of(db);
    return db::scalar(db,
                      u"SELECT MAX("_s + numericText(d, u"Numnfi"_s) + u") FROM Notven WHERE Status = ? AND Codloj = ? AND "_s +
                          db::inRange(u"Dtanfi"_s),
                      QVariantList{status, store} + db::wholeYear(year))
        .toLongLong();
}

bool numberTaken(QSqlDatabase db, const QString& number, const QDateTime& date, const QString& store, int status)
{
    // asked at every number a till takes: a kept statement
    return db::scalarKept(db,
                      u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi = ?"_s,
                      {number, store, status, date})
               .toInt() > 0;
}

// The header columns written from the parameters of the same meaning, with
// the parameter of each (lower case), worked out once per process for each
// list of parameter names.
struct HeaderColumn {
    QString column, parameter;
};
QList<HeaderColumn> headerColumnsOf(const QStringList& names)
{
    static QMutex lock;
    static QHash<QStringList, QList<HeaderColumn>> known;
    {
        QMutexLocker l(&lock);
        if (const auto it = known.constFind(names); it != known.constEnd())
            return *it;
    }
    static const QHash<QString, QString> renamed = {
        {u"tipo_nota"_s, u"Tipo_Nota"_s}, {u"datentrega"_s, u"DataEntrega"_s}, {u"horentrega"_s, u"HoraEntrega"_s},
    };
    QList<HeaderColumn> columns;
    for (const QString& n : names) {
        const QString l = n.toLower();
        if (l == u"codass"_s || l == u"dtamov"_s || l == u"numnfi"_s)
            continue;
        columns.append({renamed.value(l, n), l});
    }
    QMutexLocker l(&lock);
    known.insert(names, columns);
    return columns;
}

// Header columns written from the parameters of the same meaning.
Values headerValues(const Args& a, const QStringList& names)
{
    const QList<HeaderColumn> columns = headerColumnsOf(names);
    Values v;
    v.reserve(columns.size() + 2);
    for (const HeaderColumn& c : columns)
        v.append({c.column, a.valueOf(c.parameter)});
    return v;
}

// The sale's values the finalisation writes on the header, by their
// parameters' names.
const QStringList& finalisationHeaderParameters()
{
    static const QStringList names = {
        u"Tipo"_s, u"HorVen"_s, u"Qtdite"_s, u"Vlrnfi"_s, u"Vlrtab"_s, u"Codven"_s, u"Codcai"_s, u"Percen"_s, u"Numpar"_s,
        u"Descon"_s, u"Acrescimo"_s, u"Codcaixa"_s, u"TIPO_NOTA"_s, u"Aprazo"_s, u"CODOPE"_s, u"ValIcmFonte"_s,
        u"NumeroNF"_s, u"EMITIDO"_s, u"Selo"_s, u"BcIcms"_s, u"VICMS"_s, u"BCICMSSUB"_s, u"VICMSSUB"_s, u"ICMS"_s,
        u"TipNatureza"_s, u"TROCA"_s, u"CUPOM"_s, u"Transferencia"_s, u"ValBaseReduz"_s, u"Dtaent"_s, u"DatEntrega"_s,
        u"HorEntrega"_s, u"IDEntregador"_s, u"TxEntrega"_s, u"EndEntrega"_s, u"BaiEntrega"_s, u"RefEntrega"_s,
        u"StatusEntrega"_s, u"InfAdicional1"_s, u"InfAdicional2"_s, u"InfAdicional3"_s, u"InfAdicional4"_s,
        u"InfAdicional5"_s, u"ObsRecupe"_s, u"TipoVenda"_s, u"Placa"_s, u"UF_Placa"_s, u"KmVeiculo"_s, u"RespCancel"_s,
        u"ITEPAG"_s, u"idpedidodevolvido"_s, u"dtpedidodevolvido"_s, u"ljpedidodevolvido"_s};
    return names;
}

} // namespace

namespace detail {

QStringList documentHeaderColumns()
{
    QStringList out;
    for (const HeaderColumn& c : headerColumnsOf(finalisationHeaderParameters()))
        out << c.column;
    return out;
}

const QStringList& documentItemColumns()
{
    static const QStringList columns = {
        u"Numnfi"_s, u"DTASAI"_s, u"ITENS"_s, u"Codprd"_s, u"CODLIN"_s, u"CODTAM"_s, u"Codmod"_s, u"DESPRD"_s,
        u"PRCVEN"_s, u"Codloj"_s, u"Codcli"_s, u"Quanti"_s, u"Qtdped"_s, u"ITEPAG"_s, u"entsai"_s, u"UND"_s,
        u"Undped"_s, u"PrecoTotal"_s, u"DescItem"_s, u"vlrAcrescimoItem"_s, u"REFERENCIA"_s, u"tpBase"_s,
        u"Servico"_s, u"codigopadrao"_s, u"SIMBOLOSUBTRIB"_s, u"Icms"_s, u"SITTRIB"_s, u"Comissao"_s, u"Status"_s,
        u"prccus"_s, u"MARGEM"_s, u"Prcped"_s, u"Multiplo"_s, u"tipoVenda"_s, u"PRCTAB"_s, u"PERCEN"_s,
        u"saldoAtual"_s, u"SaldoAnterior"_s, u"idExecutor"_s, u"CRM"_s, u"idpedidodevolvido"_s,
        u"dtpedidodevolvido"_s, u"ljpedidodevolvido"_s, u"VlrRevenda"_s, u"VlrBaseFidelidade"_s,
        u"AliqFidelidade"_s, u"VlrCreditoFidelidade"_s, u"IdCampanha"_s, u"Cancelado"_s, u"Cupom"_s};
    return columns;
}

} // namespace detail

namespace {

// The declared parameters' names of a routine, read once per process.
QStringList paramNames(const QString& routine)
{
    static QMutex lock;
    static QHash<QString, QStringList> known;
    const QString key = routine.toLower();
    QMutexLocker l(&lock);
    if (const auto it = known.constFind(key); it != known.cend())
        return *it;
    QStringList out;
    for (const QString& d : declarations().value(key))
        out << d.left(d.indexOf(u' '));
    known.insert(key, out);
    return out;
}

LogContext logOf(const Args& a, const char* terminal = "idTerminal")
{
    return LogContext{a.str("nmAplicativo"), a.str("nmResponsavel"), a.str(terminal), a.str("Computador"), a.str("IP")};
}

QString docParts(const QString& store, const QString& number, const QDateTime& date)
{
    return u" - Loja:"_s + store + u"; Documento:"_s + number + u"; Dt:"_s + dmy(date);
}

int asReturn(const QString& number) { return number.toInt(); }

} // namespace

// ---------------------------------------------------------------- sp_IDNota

QString sp_IDNota(QSqlDatabase db, int status, const QString& ano, const QString& codloj, const QString& terminal)
{
    const db::Dialect d = db::Dialect::of(db);
    db::Transaction tx(db);
    lockNumbering(db, status, codloj);
    db::exec(db, u"DELETE FROM tbContaNotas WHERE Numero IS NULL"_s);
    // under the lock of lockNumbering just taken
    const QVariant current =
        db::scalar(db, u"SELECT MAX(Numero) FROM tbContaNotas WHERE Status = ? AND Codloj = ?"_s, {status, codloj});
    qint64 n;
    if (!current.isValid() || current.isNull()) {
        n = highestOfYear(db, status, codloj, ano.toInt());
        insertRow(db, u"tbContaNotas"_s,
                  {{u"Status"_s, status}, {u"Numero"_s, n}, {u"Codloj"_s, codloj}, {u"Terminal"_s, terminal}});
    } else {
        n = current.toLongLong();
    }
    auto next = [](qint64 v) { return v + 1 >= kWrap ? qint64(1) : v + 1; };
    n = next(n);
    const QDateTime now = serverNow(db);
    const QDateTime today = now.date().startOfDay();
    // a number already used today (or later) by a document of that kind moves
    // the counter past the day's highest
    const QString used = u"SELECT COUNT(*) FROM Notven WHERE Status = ? AND Dtanfi >= ? AND "_s + numericText(d, u"Numnfi"_s) +
                         u" = ?"_s;
    if (db::scalar(db, used, {status, today, n}).toInt() > 0) {
        // still under lockNumbering's lock: the day's highest of every store
        // only moves this store's number past it
        const qint64 top = db::scalar(db,
                                      u"SELECT MAX("_s + numericText(d, u"Numnfi"_s) + u") FROM Notven WHERE Status = ? AND "_s +
                                          db::inRange(u"Dtanfi"_s),
                                      QVariantList{status} + db::wholeDay(today.date()))
                               .toLongLong();
        n = next(top);
    }
    // and never a number this store already has today or later
    const QString usedHere = used + u" AND Codloj = ?"_s;
    for (int guard = 0; guard < kWrap && db::scalar(db, usedHere, {status, today, n, codloj}).toInt() > 0; ++guard)
        n = next(n);
    db::exec(db, u"UPDATE tbContaNotas SET Numero = ?, Terminal = ?, dtInserido = ? WHERE Status = ? AND Codloj = ?"_s,
             {n, forColumn(u"tbContaNotas"_s, u"Terminal"_s, terminal), now, status, codloj});
    tx.commit();
    return pad(n, 6);
}

// ---------------------------------------------------------------- headers and items

int sp_inotven(QSqlDatabase db, const QVariantMap& params, QString* error)
{
    const Args a(u"sp_inotven"_s, params);
    try {
        db::Transaction tx(db);
        const int status = a.integer("Status");
        const QString store = a.str("Codloj");
        const QDateTime date = a.dateTime("Dtanfi");
        lockNumbering(db, status, store);
        // the number written is the number returned: the caller's, or the
        // next of the kind, store and year when none is given
        QString number = a.str("NumNfi");
        if (number.isEmpty()) {
            qint64 n = highestOfYear(db, status, store, date.date().year()) + 1;
            number = pad(n, 6);
            while (numberTaken(db, number, date, store, status))
                number = pad(++n, 6);
        }
        Values v = headerValues(a, paramNames(u"sp_inotven"_s));
        v.append({u"Numnfi"_s, number});
        v.append({u"DataMov"_s, serverNow(db)});
        v.append({u"Cancelado"_s, 0});
        insertRow(db, u"Notven"_s, v);
        tx.commit();
        return asReturn(number);
    } catch (const db::Error& e) {
        if (error)
            *error = erroSalvarNota() + u": "_s + e.message();
        return 0;
    }
}

void Sp_Insert_Notven(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Insert_Notven"_s, params);
    Values v = headerValues(a, paramNames(u"Sp_Insert_Notven"_s));
    v.append({u"Numnfi"_s, a.str("NumNfi")});
    v.append({u"Dtamov"_s, a.value("Dtamov")});
    // one statement, whole or not at all: no transaction of its own (the
    // caller's holds the header with the rest of its document)
    insertRow(db, u"Notven"_s, v);
}

void Sp_Insert_iteven(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"Sp_Insert_iteven"_s, params);
    db::Transaction tx(db);
    Values v;
    for (const QString& n : paramNames(u"Sp_Insert_iteven"_s))
        v.append({n.compare(u"Simbolo"_s, Qt::CaseInsensitive) == 0 ? u"SIMBOLOSUBTRIB"_s : n, a.value(n.toLatin1().constData())});
    insertRow(db, u"Iteven"_s, v);
    tx.commit();
}

// ---------------------------------------------------------------- sp_Insert_Documento

namespace {

// The work lines' columns the header and the items take (read at every
// sale: a kept statement), of the session and terminal.
const QString& documentLinesSql()
{
    static const QString sql =
        u"SELECT o.item, o.codprd, o.codlin, o.codtam, o.desprd, o.troca, o.und, o.undped, o.PrecoPed, o.PrecoCusto, o.qtdped, "
        "o.Multiplo, o.vlrtot, o.nDesc, o.nAcres, o.referencia, o.tpBase, o.Servico, o.codigopadrao, o.icms, o.Comissao, "
        "o.tipoVenda, o.Preco1, o.idExecutor, o.CRM, o.idRevendedor, o.VlrRevenda, o.VlrBaseFidelidade, o.AliqFidelidade, "
        "o.VlrCreditoFidelidade, o.IdCampanha, p.CodMod AS prodto_codmod FROM Orc2 o LEFT JOIN Prodto p ON p.Codprd = o.codprd "
        "WHERE o.sessao = ? AND o.terminal = ? AND o.deletado = 0 ORDER BY o.item"_s;
    return sql;
}

// Writes the document; throws on any failure. serverTime: the server's
// time when the caller read it already; written: header values that take
// the place of those of the parameters (the state a later step of the same
// transaction would give it).
// stockItems, when given, takes the items written as the stock step reads
// them (documentStockColumns()), when their item numbers rise from one to
// the next (the order the step reads them in).
// (linesAhead: those lines sent ahead by the caller, of the same session and terminal)
void insertDocumento(QSqlDatabase db, const Args& a, const QDateTime& serverTime = QDateTime(), const Values& written = {},
                     QList<QVariantList>* stockItems = nullptr, db::ReadAhead* linesAhead = nullptr)
{
    const QString number = a.str("idDoc");
    const QString store = a.str("idLoja");
    const QString session = a.str("idSessao");
    const QString terminal = a.str("idTerminal");
    const QDateTime date = a.dateTime("dtDoc");
    const int tpDoc = a.integer("tpDoc");
    const QDateTime now = serverTime.isValid() ? serverTime : serverNow(db);
    const LogContext log = logOf(a);
    const QString parts = docParts(store, number, date);

    const db::Rows lines = linesAhead ? linesAhead->rows() : db::fetchRows(db, documentLinesSql(), {session, terminal});
    if (lines.isEmpty())
        throw ProcedureError(erroSalvarNota() + u": a sessão não tem itens"_s);

    // one header per reseller and loyalty rate of the lines
    struct Group {
        QString revendedor;
        Money aliquota;
        Money revenda, base, credito;
    };
    QList<Group> groups;
    // the lines' columns by position, found once
    const auto at = [&](const char* name) { return lines.column(QString::fromLatin1(name)); };
    const int gRevendedor = at("idRevendedor"), gAliquota = at("AliqFidelidade"), gTroca = at("troca"), gRevenda = at("VlrRevenda"),
              gBase = at("VlrBaseFidelidade"), gCredito = at("VlrCreditoFidelidade");
    for (const QVariantList& l : lines) {
        const QString rev = l.value(gRevendedor).toString();
        const Money aliq = Money::fromDb(l.value(gAliquota));
        auto it = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.revendedor == rev && g.aliquota == aliq; });
        if (it == groups.end()) {
            groups.append(Group{rev, aliq, {}, {}, {}});
            it = groups.end() - 1;
        }
        const int sign = l.value(gTroca).toString() == u"S"_s ? 1 : -1;
        it->revenda += Money::fromDb(l.value(gRevenda)) * sign;
        it->base += Money::fromDb(l.value(gBase)) * sign;
        it->credito += Money::fromDb(l.value(gCredito)) * sign;
    }
    for (const Group& g : groups) {
        Values v = headerValues(a, finalisationHeaderParameters());
        v.append({{u"Numnfi"_s, number}, {u"Dtanfi"_s, date}, {u"Codloj"_s, store}, {u"Codcli"_s, a.str("idCliente")},
                  {u"Status"_s, tpDoc}, {u"Terminal"_s, terminal}, {u"DataMov"_s, now}, {u"Cancelado"_s, 0},
                  {u"VlrRevenda"_s, QVariant::fromValue(g.revenda)}, {u"VlrBaseFidelidade"_s, QVariant::fromValue(g.base)},
                  {u"VlrCreditoFidelidade"_s, QVariant::fromValue(g.credito)},
                  {u"AliqFidelidade"_s, QVariant::fromValue(g.aliquota)}, {u"idRevendedor"_s, g.revendedor}});
        // (names equal without regard to case are of the same length)
        for (const auto& [column, value] : written)
            for (auto& c : v)
                if (c.first.size() == column.size() && c.first.compare(column, Qt::CaseInsensitive) == 0)
                    c.second = value;
        insertRow(db, u"Notven"_s, v);
    }
    writeLog(db, log, u"Inserindo Documento"_s + parts);

    RowWriter items(db, u"Iteven"_s, documentItemColumns());
    const bool askCommission = a.flag("lPede_Comissao_Vendedor");
    const int cPreco = at("PrecoPed"), cCusto = at("PrecoCusto"), cQtdped = at("qtdped"), cMultiplo = at("Multiplo"), cItem = at("item"),
              cCodprd = at("codprd"), cCodlin = at("codlin"), cCodtam = at("codtam"), cCodmod = at("prodto_codmod"),
              cDesprd = at("desprd"), cTroca = at("troca"), cUnd = at("und"), cUndped = at("undped"), cVlrtot = at("vlrtot"),
              cDesc = at("nDesc"), cAcres = at("nAcres"), cReferencia = at("referencia"), cTpBase = at("tpBase"),
              cServico = at("Servico"), cPadrao = at("codigopadrao"), cIcms = at("icms"), cComissao = at("Comissao"),
              cTipoVenda = at("tipoVenda"), cPreco1 = at("Preco1"), cExecutor = at("idExecutor"), cCrm = at("CRM"),
              cRevenda = at("VlrRevenda"), cBase = at("VlrBaseFidelidade"), cAliquota = at("AliqFidelidade"),
              cCredito = at("VlrCreditoFidelidade"), cCampanha = at("IdCampanha");
    const auto amount = [](const QVariantList& l, int i) { return QVariant::fromValue(Money::fromDb(l.value(i))); };
    // the sale's own values, the same on every item
    const QString cliente = a.str("idCliente"), itepag = a.str("ITEPAG");
    const QVariant commission = QVariant::fromValue(a.money("rComissao_Vendedor")), percen = QVariant::fromValue(a.money("Percen"));
    const QVariant devolvido = a.value("idpedidodevolvido"), dtDevolvido = a.value("dtpedidodevolvido"),
                   ljDevolvido = a.value("ljpedidodevolvido");
    // the items in a few statements of many rows
    QList<QVariantList> rows;
    rows.reserve(lines.size());
    bool rising = true;
    int lastItem = 0;
    for (const QVariantList& l : lines) {
        const int item = l.value(cItem).toInt();
        rising = rising && (rows.isEmpty() || item > lastItem);
        lastItem = item;
        const Money preco = Money::fromDb(l.value(cPreco));
        const Money custo = Money::fromDb(l.value(cCusto));
        const Money qtdped = Money::fromDb(l.value(cQtdped));
        const QVariant multiploV = l.value(cMultiplo);
        // a line without multiple counts its ordered quantity once
        const Money multiplo = multiploV.isNull() ? Money::fromUnits(1) : Money::fromDb(multiploV);
        // a line without cost has no margin to show
        const Money margem = custo.isZero() ? Money() : (preco - custo).div(custo).mul(Money::fromUnits(100));
        // (the sale's own values, kSaleOwn, apart)
        rows.append(rowOf(itemnumber::toDb(item), l.value(cCodprd), l.value(cCodlin), l.value(cCodtam), l.value(cCodmod),
                          l.value(cDesprd), QVariant::fromValue(preco), QVariant::fromValue(multiplo.mul(qtdped)),
                          QVariant::fromValue(qtdped), l.value(cTroca), l.value(cUnd), l.value(cUndped), amount(l, cVlrtot),
                          amount(l, cDesc), amount(l, cAcres), l.value(cReferencia), l.value(cTpBase), l.value(cServico),
                          l.value(cPadrao), amount(l, cIcms), askCommission ? amount(l, cComissao) : commission,
                          QVariant::fromValue(custo), QVariant::fromValue(margem), QVariant::fromValue(preco),
                          QVariant::fromValue(multiplo), l.value(cTipoVenda), amount(l, cPreco1), l.value(cExecutor), l.value(cCrm),
                          amount(l, cRevenda), amount(l, cBase), amount(l, cAliquota), amount(l, cCredito), l.value(cCampanha)));
    }
    // the columns that hold the sale's own values in every item (Numnfi,
    // DTASAI, Codloj, Codcli, ITEPAG, SIMBOLOSUBTRIB, SITTRIB, Status, PERCEN,
    // saldoAtual, SaldoAnterior, idpedidodevolvido, dtpedidodevolvido,
    // ljpedidodevolvido, Cancelado, Cupom), bound once a statement
    static const QList<qsizetype> kSaleOwn =
        items.placesOf({u"Numnfi"_s, u"DTASAI"_s, u"Codloj"_s, u"Codcli"_s, u"ITEPAG"_s, u"SIMBOLOSUBTRIB"_s, u"SITTRIB"_s,
                        u"Status"_s, u"PERCEN"_s, u"saldoAtual"_s, u"SaldoAnterior"_s, u"idpedidodevolvido"_s,
                        u"dtpedidodevolvido"_s, u"ljpedidodevolvido"_s, u"Cancelado"_s, u"Cupom"_s});
    const QVariantList saleOwn{number, date, store, cliente, itepag, u""_s, u""_s, tpDoc, percen, 0, 0,
                               devolvido, dtDevolvido, ljDevolvido, 0, 0};
    // the item columns the stock step reads, by their places in a row
    static const QList<qsizetype> stockColumns = items.placesOf(documentStockColumns());
    if (stockItems && rising)
        items.writeRowsSharing(kSaleOwn, saleOwn, std::move(rows), stockColumns, stockItems);
    else
        items.writeRowsSharing(kSaleOwn, saleOwn, std::move(rows));
    writeLog(db, log, u"Inserindo Itens do Documento"_s + parts);
}

} // namespace

int sp_Insert_Documento(QSqlDatabase db, const QVariantMap& params, QString* error)
{
    const Args a(u"sp_Insert_Documento"_s, params);
    try {
        db::Transaction tx(db);
        insertDocumento(db, a);
        tx.commit();
        return asReturn(a.str("idDoc"));
    } catch (const std::exception& e) {
        if (error)
            *error = QString::fromUtf8(e.what()).startsWith(erroSalvarNota()) ? QString::fromUtf8(e.what())
                                                                             : erroSalvarNota() + u": "_s + QString::fromUtf8(e.what());
        return 0;
    }
}

// ---------------------------------------------------------------- sp_Insert_Pagamento

namespace {

// The session's payment rows and its titles, as the payments' step reads
// them (of the session and terminal bound).
QString sessionPaymentsSql(const db::Dialect& d)
{
    return u"SELECT * FROM tbPagamento WHERE idSessao = ? AND idTerminal = ? ORDER BY "_s + d.ciOrder(u"Codope"_s) + u" DESC"_s;
}

const QString& sessionTitlesSql()
{
    static const QString sql =
        u"SELECT t.*, COALESCE(k.FatAutRec, 0) AS fat FROM tbTitulo t LEFT JOIN Operac o ON o.Codope = t.Codope "
        "LEFT JOIN Tipcrd k ON k.CODTIP = o.Codtip WHERE t.idSessao = ? AND t.idTerminal = ?"_s;
    return sql;
}

// Those reads sent ahead by the caller, of the same session and terminal
// (none: read where they are used).
struct PaymentReads {
    db::ReadAhead* payments = nullptr;
    db::ReadAhead* titles = nullptr;
};

// The payments of sp_Insert_Pagamento, inside the caller's transaction.
// headerHasCustomer: the caller wrote the header with the customer given.
int insertPagamento(QSqlDatabase db, const Args& a, bool headerHasCustomer = false, const PaymentReads& ahead = {});

} // namespace

int sp_Insert_Pagamento(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Insert_Pagamento"_s, params);
    db::Transaction tx(db);
    const int r = insertPagamento(db, a);
    tx.commit();
    return r;
}

namespace {

int insertPagamento(QSqlDatabase db, const Args& a, bool headerHasCustomer, const PaymentReads& ahead)
{
    const db::Dialect d = db::Dialect::of(db);
    const QString number = a.str("idDoc");
    const QString store = a.str("idLoja");
    const QString session = a.str("idSessao");
    const QString terminal = a.str("idTerminal");
    const QString cliente = a.str("idCliente");
    const QDateTime date = a.dateTime("dtDoc");
    const LogContext log = logOf(a);
    const QString parts = docParts(store, number, date);

    // payments, numbered from 1 in descending order of operation
    // (read as values: a sale's payment rows, each column found once)
    const db::Rows pays = ahead.payments ? ahead.payments->rows() : db::fetchRows(db, sessionPaymentsSql(d), {session, terminal});
    RowWriter n3(db, u"Notven3"_s,
                 {u"Numnfi"_s, u"Dtanfi"_s, u"Codloj"_s, u"Codope"_s, u"Vlrpag"_s, u"Troco"_s, u"QtdPrc"_s, u"NumDia"_s,
                  u"CodBan"_s, u"Agencia"_s, u"Conta"_s, u"Numdoc"_s, u"Codcli"_s, u"DTAVCT"_s, u"Item"_s});
    const auto at = [&](const char* name) { return pays.column(QString::fromLatin1(name)); };
    const int pCodope = at("Codope"), pVlrpag = at("Vlrpag"), pTroco = at("Troco"), pQtdprc = at("Qtdprc"), pNumdia = at("Numdia"),
              pCodbanco = at("Codbanco"), pAgencia = at("Agencia"), pConta = at("Conta"), pNumdoc = at("Numdoc"), pDtavct = at("Dtavct");
    int item = 0;
    for (const QVariantList& p : pays)
        n3.write({number, date, store, p.value(pCodope), QVariant::fromValue(Money::fromDb(p.value(pVlrpag))),
                  QVariant::fromValue(Money::fromDb(p.value(pTroco))), p.value(pQtdprc), p.value(pNumdia), p.value(pCodbanco),
                  p.value(pAgencia), p.value(pConta), p.value(pNumdoc), cliente, db::toDateTime(p.value(pDtavct)), ++item});
    writeLog(db, log, u"Inserindo Pagamento de documento"_s + parts);

    if (!headerHasCustomer)
        db::runKept(db,
                    u"UPDATE Notven SET Codcli = ? WHERE Numnfi = ? AND Codloj = ? AND Status = 1 AND Dtanfi = ?"_s +
                        u" AND (Codcli IS NULL OR Codcli = '')"_s,
                    {cliente, number, store, date});

    // (a sale without titles, as a rule, known from the read sent ahead;
    // one with them read again as records, in this transaction)
    const QList<QSqlRecord> titles = ahead.titles && ahead.titles->rows().isEmpty()
                                         ? QList<QSqlRecord>()
                                         : db::fetchAllKept(db, sessionTitlesSql(), {session, terminal});
    if (!titles.isEmpty()) {
        for (const QSqlRecord& t : titles) {
            SaleInstalment i = sessionTitleInstalment(t, store, number, date);
            i.documentNumber = t.value(u"Numdoc"_s).toString();
            i.batch = number;
            i.billed = t.value(u"fat"_s).toInt() == 1;
            insertSaleInstalment(db, i);
        }
        writeLog(db, log, u"Inserindo Títulos do Pagamento Temporários de documento"_s + parts);
    }

    QStringList billed;
    for (const QSqlRecord& t : titles)
        if (t.value(u"fat"_s).toInt() == 1 && !billed.contains(t.value(u"Codope"_s).toString()))
            billed << t.value(u"Codope"_s).toString();
    std::sort(billed.begin(), billed.end());
    if (!a.flag("Automatico")) {
        for (const QString& codope : billed) {
            generateReceivableTitle(db, store, number, date, codope);
            writeLog(db, log, u"Inserindo Títulos do Pagamento de documento"_s + parts);
            writeLog(db, log, u"Inserindo Parcelas dos Títulos do Pagamento de documento"_s + parts);
        }
    }
    return asReturn(number);
}

} // namespace

// ---------------------------------------------------------------- sp_Finalizacao_Documento

namespace {

// The next number of a kind and store: six digits store-wide (pre-sale), or
// the terminal code and a four-digit sequence (checkout).
QString nextNumber(QSqlDatabase db, int tpDoc, const QString& store, int year, const QString& terminal, bool presale,
                   const QDateTime& date)
{
    const db::Dialect d = db::Dialect::of(db);
    QString where = u" FROM Notven WHERE Status = ? AND Codloj = ? AND "_s + db::inRange(u"Dtanfi"_s);
    QVariantList params = QVariantList{tpDoc, store} + db::wholeYear(year);
    if (!presale) {
        where += u" AND Terminal = ?"_s;
        params << terminal;
    }
    const int width = presale ? 6 : 4;
    const qint64 top = presale ? 999999 : 9999;
    auto sequence = [&](const QVariant& v) -> qint64 {
        if (!v.isValid() || v.isNull())
            return 0;
        const QString s = v.toString();
        const qint64 n = (presale ? s : s.mid(terminal.size())).toLongLong();
        return n >= top ? 0 : n;
    };
    // a checkout's numbers are its code and four digits
    auto ours = [&](const QVariant& v) {
        const QString s = v.toString();
        return presale || (s.size() == terminal.size() + 4 && s.startsWith(terminal));
    };
    // the newest of the kind's (the till's) numbers in that order: its notes
    // read newest first, a few at a time, so the server reads them in the
    // order of the index instead of every note of the year
    // (the newest alone first: as a rule it is the kind's, the till's, own)
    auto newestBy = [&](const QString& order) -> std::optional<QVariant> {
        constexpr int kBatch = 32;
        for (int offset = 0, batch = 1;; offset += batch, batch = kBatch) {
            // on PostgreSQL the count and the start written in the text: a
            // plan kept for any count reads and sorts the year's notes of
            // the till, more at every sale, where one for the first row
            // reads the index's first
            const db::Rows rows = d.isPostgres()
                ? db::fetchRows(db, u"SELECT Numnfi"_s + where + u" ORDER BY "_s + order + u" LIMIT "_s + QString::number(batch)
                                        + u" OFFSET "_s + QString::number(offset),
                                params)
                : db::fetchRows(db, u"SELECT Numnfi"_s + where + u" ORDER BY "_s + order + u" LIMIT ? OFFSET ?"_s,
                                params + QVariantList{batch, offset});
            for (const QVariantList& r : rows)
                if (ours(r.value(0)))
                    return r.value(0);
            if (rows.size() < batch)
                return std::nullopt;
        }
    };
    // On SQLite the index gives the notes newest first by the bytes of their
    // numbers, without sorting them. The first of the till's there is the
    // first in the order of ci_ai as well when its sequence is all digits:
    // any other number of its day that is less by bytes differs from it first
    // at a character below its digit, which ci_ai neither lowers nor folds.
    // Otherwise the day's numbers are sorted by ci_ai.
    const auto digits = [](const QString& s) {
        return !s.isEmpty() && std::all_of(s.cbegin(), s.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    std::optional<QVariant> byNumber;
    bool known = false;
    if (d.isSqlite()) {
        byNumber = newestBy(u"Dtanfi DESC, Numnfi DESC"_s);
        known = !byNumber || digits(byNumber->toString().mid(presale ? 0 : terminal.size()));
    }
    if (!known)
        byNumber = newestBy(u"Dtanfi DESC, "_s + d.ciOrder(u"Numnfi"_s) + u" DESC"_s);
    QVariant newest = byNumber ? *byNumber : QVariant();
    if (byNumber && sequence(newest) == 0 && !newest.isNull()) {
        // after the wrap the newest number is the latest written, by time
        const std::optional<QVariant> byTime =
            newestBy(u"Dtanfi DESC, "_s + d.ciOrder(u"Horven"_s) + u" DESC, DataMov DESC, "_s + d.ciOrder(u"Numnfi"_s) + u" DESC"_s);
        if (byTime)
            newest = *byTime;
    }
    qint64 n = sequence(newest) + 1;
    auto text = [&](qint64 v) { return (presale ? QString() : terminal) + pad(v, width); };
    // never a number the store already holds for that kind and date
    for (qint64 guard = 0; guard < top && numberTaken(db, text(n), date, store, tpDoc); ++guard)
        n = n + 1 >= top ? 1 : n + 1;
    return text(n);
}

} // namespace

Finalizacao sp_Finalizacao_Documento(QSqlDatabase db, const QVariantMap& params)
{
    const Args a(u"sp_Finalizacao_Documento"_s, params);
    const db::Dialect d = db::Dialect::of(db);
    Finalizacao out;
    const QString app = a.str("nmAplicativo").toUpper();
    const int tpDoc = a.integer("tpDoc");
    const QString store = a.str("idLoja");
    const QDateTime date = a.dateTime("dtDoc");
    const bool checkout = a.flag("Checkout"), presale = a.flag("Prevenda"), automatico = a.flag("Automatico");
    try {
        // a savepoint inside a caller's transaction, unless the caller rolls
        // it back whole on a failure (its registration of the sale)
        // its writes (and its BEGIN, its locks) sent ahead of the reads that
        // follow them on PostgreSQL: a failed one fails the document where
        // it is read
        db::SendAhead ahead(db);
        db::StepTransaction tx(db);
        // ... and the server's time, the session's lines, payments and
        // titles with the numbering's reads (elsewhere read where they are
        // used)
        std::optional<db::ReadAhead> clockAhead, linesAhead, paymentsAhead, titlesAhead;
        if (db::sendsAhead(db)) {
            clockAhead.emplace(db, serverNowSql(d), QVariantList{});
            // the session and terminal as the step that reads them takes them
            const auto sessionOf = [&](const QString& step) {
                const Args k(step, QVariantMap{{u"idSessao"_s, a.value("idSessao")}, {u"idTerminal"_s, a.value("idTerminal")}});
                return QVariantList{k.str("idSessao"), k.str("idTerminal")};
            };
            linesAhead.emplace(db, documentLinesSql(), sessionOf(u"sp_Insert_Documento"_s));
            const QVariantList paymentsKey = sessionOf(u"sp_Insert_Pagamento"_s);
            paymentsAhead.emplace(db, sessionPaymentsSql(d), paymentsKey);
            titlesAhead.emplace(db, sessionTitlesSql(), paymentsKey);
        }
        QString number = a.str("idDoc");
        const int year = a.str("Ano").isEmpty() ? date.date().year() : a.str("Ano").toInt();
        if (number.isEmpty() && presale) {
            lockNumbering(db, tpDoc, store);
            number = nextNumber(db, tpDoc, store, year, a.str("idTerminal"), presale, date);
        } else {
            // a number the caller took (under its numbering's locks), or the
            // till's own next: the store's counter held shared, so no number
            // of the store's series is taken until this one is written, and
            // tills writing at once do not wait for each other; the till's
            // own series under the lock of its row
            counters::share(db, u"Notven"_s, QString::number(tpDoc) + u'|' + store);
            if (number.isEmpty()) {
                // (on SQLite the transaction's write lock, taken at its
                // start, holds every series already)
                if (d.isPostgres())
                    counters::hold(db, u"NotvenNumero"_s,
                                   counters::terminalNumbersKey(tpDoc, store, a.str("idTerminal"), QString::number(year)));
                number = nextNumber(db, tpDoc, store, year, a.str("idTerminal"), presale, date);
            }
        }
        QHash<QString, QVariant> p = a.values();
        p.insert(u"iddoc"_s, number);
        // (each step's arguments among this routine's, by their names)
        // the steps write inside this routine's transaction, which holds
        // them together: a failed step rolls back the whole document; their
        // log rows are written together at its end
        const QDateTime now = clockAhead ? db::toDateTime(clockAhead->rows().rows.value(0).value(0)) : serverNow(db);
        LogRows logs(db);
        const Args stockArgs(u"spMovimentaEstoque"_s, p, {{"terminal", a.str("idTerminal")}});
        bool written = false;        // the header written by this routine
        // its items, as the stock step reads them (none: the step reads them)
        QList<QVariantList> items;
        bool confirmed = false;      // ... already as the stock step confirms it
        // a sale registered with its stock in this transaction: its header
        // written issued at once, as the stock step's confirmation would
        // leave it, so its items are never reserved as an open note's
        auto documento = [&](bool stockFollows) {
            const Args da(u"sp_Insert_Documento"_s, p);
            Values issued;
            if (stockFollows && tpDoc == 1) {
                if (stockArgs.str("tpOperacao") == u"C"_s) {
                    issued = {{u"CUPOM"_s, 1}, {u"DataMov"_s, now}, {u"StatusEntrega"_s, stockArgs.value("StatusEntrega")},
                              {u"RespCancel"_s, stockArgs.str("nmResponsavel")}};
                    confirmed = true;
                }
            }
            written = true;
            try {
                const db::SendAhead::Label saving(db, erroSalvarNota());
                insertDocumento(db, da, now, issued, stockFollows ? &items : nullptr,
                                linesAhead ? &*linesAhead : nullptr);
            } catch (const std::exception& e) {
                const QString err = QString::fromUtf8(e.what());
                throw ProcedureError(err.startsWith(erroSalvarNota()) ? err : erroSalvarNota() + u": "_s + err);
            }
            const int r = asReturn(da.str("idDoc"));
            if (r == 0)
                throw ProcedureError(erroSalvarNota());
            out.documento = r;
        };
        auto pagamento = [&](bool automatic) {
            // the header this routine wrote has the customer of the payments
            out.pagamento = insertPagamento(db, Args(u"sp_Insert_Pagamento"_s, p, {{"automatico", automatic}}), written,
                                            {paymentsAhead ? &*paymentsAhead : nullptr, titlesAhead ? &*titlesAhead : nullptr});
        };
        auto estoque = [&] {
            // after the header this routine wrote (or locked, a pre-sale's)
            moveDocumentStock(db, stockArgs, now, true, confirmed, items.isEmpty() ? nullptr : &items);
            out.estoque = 0;
        };
        const bool attendance = app == u"ATENDIMENTO"_s || app == u"TACTIVO"_s;
        if (attendance && tpDoc == 1) {
            if (checkout) {
                documento(true);
                pagamento(false);
                estoque();
            } else if (presale) {
                documento(false);
            } else if (automatico) {
                documento(false);
                pagamento(true);
            }
        } else if (attendance) {
            const bool stock = a.flag("BaixaEstoque") && tpDoc != 5;
            documento(stock);
            if (stock)
                estoque();
        } else if (app == u"CAIXA"_s) {
            if (checkout) {
                documento(true);
                pagamento(false);
                estoque();
            } else if (presale) {
                // the pre-sale is finalised once: a second till waits here
                // and then finds it already confirmed
                const auto head = db::fetchOne(db,
                                               u"SELECT Cupom, Cancelado FROM Notven WHERE Numnfi = ? AND Codloj = ? AND Status = ? AND Dtanfi = ?"_s + d.forUpdate(),
                                               {number, store, tpDoc, date});
                if (!head)
                    throw ProcedureError(u"documento não encontrado: "_s + number);
                if (head->value(0).toInt() == 1 || head->value(1).toInt() == 1)
                    throw ProcedureError(u"documento já finalizado ou cancelado: "_s + number);
                db::exec(db,
                         u"UPDATE Notven SET Codven = ?, Codcai = ?, Codcaixa = ?, Codcli = ?, EndEntrega = ?, BaiEntrega = ?, "
                         "RefEntrega = ?, InfAdicional1 = ?, InfAdicional2 = ?, InfAdicional3 = ? WHERE Numnfi = ? AND "
                         "Codloj = ? AND Status = ? AND Dtanfi = ?"_s,
                         {forColumn(u"Notven"_s, u"Codven"_s, a.value("Codven")), a.value("Codcai"), a.value("Codcaixa"),
                          a.value("idCliente"), a.value("EndEntrega"), a.value("BaiEntrega"), a.value("RefEntrega"),
                          a.value("InfAdicional1"), a.value("InfAdicional2"), a.value("InfAdicional3"), number, store,
                          tpDoc, date});
                pagamento(false);
                estoque();
            }
        }
        if (out.documento.isNull() && out.pagamento.isNull() && out.estoque.isNull())
            throw ProcedureError(u"nenhuma etapa de finalização para "_s + a.str("nmAplicativo"));
        logs.flush();
        tx.commit();
        ahead.finish();   // (inside a caller's transaction: what its commit has not read)
        out.numnfi = number;
    } catch (const std::exception& e) {
        out = Finalizacao();
        out.error = QString::fromUtf8(e.what());
    }
    return out;
}

// ---------------------------------------------------------------- Sp_Insert_TOrcTemp

QList<QSqlRecord> Sp_Insert_TOrcTemp(QSqlDatabase db, const QString& numNfi, const QDateTime& data, const QString& loja,
                                     const QString& codCli)
{
    db::Transaction tx(db);
    const QList<QSqlRecord> items = db::fetchAll(
        db,
        u"SELECT i.entsai, i.CODLIN, i.CODTAM, i.Quanti, i.Codprd, i.DESPRD, i.UND, i.PRCVEN FROM Iteven i "
        "JOIN Notven n ON n.Numnfi = i.Numnfi AND n.Codloj = i.Codloj AND n.Status = i.Status AND n.Dtanfi = i.DTASAI "
        "WHERE i.Numnfi = ? AND i.Codloj = ? AND i.DTASAI = ?"_s +
            u" AND COALESCE(n.Cancelado, 0) = 0 AND COALESCE(n.Tipo_Nota, '') <> 'O' ORDER BY i.ITENS"_s,
        {numNfi, loja, data});
    tx.commit();
    QList<QSqlRecord> out;
    const QStringList names = {u"TROCA"_s, u"CODCLI"_s, u"CODLIN"_s, u"CODTAM"_s, u"Qtd"_s,
                               u"CODPRD"_s, u"DESPRD"_s, u"UND"_s, u"PRECO1"_s};
    for (const QSqlRecord& r : items) {
        const Money q = Money::fromDb(r.value(3));
        out << record(names, {r.value(0).toString().left(1), codCli.left(10), r.value(1).toString().left(6),
                              r.value(2).toString().left(30), int(q.rounded(0, Money::Rounding::HalfAwayFromZero).units()),
                              r.value(4).toString().left(20), r.value(5).toString().left(250), r.value(6).toString().left(6),
                              QVariant::fromValue(Money::fromDb(r.value(7)))});
    }
    return out;
}

} // namespace schema::procedures
