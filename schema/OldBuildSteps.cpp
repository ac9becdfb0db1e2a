// The data steps of the build 420 and build 500 rungs: what databases of
// those builds hold in the form the later programs read. Step 4 has already
// added the columns the catalogue has and the database lacked, and widened
// the narrow text columns; these steps complete and clean the rows.
//
// Every step runs through step(): its progress text, then its statements in
// one transaction. Each can run again and leaves the same result, so a run
// stopped anywhere resumes by doing the step it was in from its start.

#include "core/Db.h"
#include "core/Money.h"
#include "core/NFCeNoteStates.h"
#include "core/Dialect.h"
#include "core/ParameterDefaults.h"
#include "schema/Catalogue.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>
#include <tuple>

namespace schema {

namespace {

QString u8(const char* t)
{
    return QString::fromUtf8(t);
}

// A row's product classification, read through the product and its line
// (brand, segment, group); null where a link is missing.
QString classificationOf(const QString& column, const QString& table)
{
    static const QHash<QString, QString> source = {
        {QStringLiteral("codlin"), QStringLiteral("p.Codlin")}, {QStringLiteral("codmod"), QStringLiteral("p.Codmod")},
        {QStringLiteral("codfab"), QStringLiteral("m.Codforn")}, {QStringLiteral("codmar"), QStringLiteral("m.Codmar")},
        {QStringLiteral("codseg"), QStringLiteral("s.Codseg")}, {QStringLiteral("codgrp"), QStringLiteral("g.Codgrp")},
    };
    return QStringLiteral("(SELECT MIN(%1) FROM Prodto p LEFT JOIN Linhas l ON l.Codlin = p.Codlin "
                          "LEFT JOIN Marcas m ON m.Codmar = l.Codmar LEFT JOIN Segmento s ON s.Codseg = l.Codseg "
                          "LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp WHERE p.Codprd = %2.Codprd)")
        .arg(source.value(column.toLower()), table);
}

// The width the catalogue gives a text column (0: none or unlimited).
int widthOf(const QString& table, const QString& column)
{
    const TableDef* t = Catalogue::current().table(table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    return c && c->isText() && c->type != db::ColumnType::Text ? c->length : 0;
}

// The first values of a report's rows, for the log line that names them.
QString firstOf(const QList<QSqlRecord>& rows)
{
    QStringList shown;
    for (qsizetype i = 0; i < rows.size() && i < 20; ++i)
        shown << rows.at(i).value(0).toString();
    return shown.join(QStringLiteral(", ")) + (rows.size() > shown.size() ? u8(", ...") : QString());
}

// A money expression (value x 10000) rounded to the cent, half away from zero.
QString toCents(const QString& value)
{
    return QStringLiteral("(CASE WHEN %1 >= 0 THEN (%1 + 50) / 100 * 100 ELSE -((50 - %1) / 100 * 100) END)").arg(value);
}

} // namespace

bool TdmAtualiza2::has(const QString& table, const QString& column)
{
    return ops::ColumnExists(m_db, table, column);
}

void TdmAtualiza2::run(const QString& sql, const QVariantList& params)
{
    db::exec(m_db, sql, params);
}

void TdmAtualiza2::fillNulls(const QString& table, const QString& column, const QVariant& value)
{
    if (has(table, column))
        run(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 IS NULL").arg(table, column), {value});
}

void TdmAtualiza2::removeCharacters(const QString& table, const QString& column, const QString& characters)
{
    if (!has(table, column))
        return;
    QString expr = column;
    QStringList where;
    QVariantList params;
    for (const QChar ch : characters)
        expr = QStringLiteral("replace(%1, '%2', '')").arg(expr, ch);
    for (const QChar ch : characters) {
        where << column + QStringLiteral(" LIKE ?");
        params << QStringLiteral("%") + ch + u'%';
    }
    run(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4").arg(table, column, expr, where.join(QStringLiteral(" OR "))), params);
}

void TdmAtualiza2::backFill(const QString& table, const QString& column)
{
    // only the rows without the code, and only with a code the product has
    // and the column holds
    if (!has(table, column) || !has(table, QStringLiteral("Codprd")))
        return;
    const QString value = classificationOf(column, table);
    const int width = widthOf(table, column);
    run(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE (%2 IS NULL OR %2 = '') AND %3 IS NOT NULL%4")
            .arg(table, column, value, width > 0 ? QStringLiteral(" AND length(%1) <= %2").arg(value).arg(width) : QString()));
}

void TdmAtualiza2::removeColumn(const QString& text, const QString& table, const QString& column)
{
    // a column a later build took away, its defaults first; one the
    // catalogue still declares is one a program reads, and stays
    const TableDef* t = Catalogue::current().table(table);
    if (!has(table, column) || (t && t->column(column)))
        return;
    step(text, [&] { ops::DropColumn(m_db, table, column); });
}

void TdmAtualiza2::removeUndeclaredColumns(const QString& table)
{
    // the table keeps exactly the columns the catalogue gives it
    const TableDef* t = Catalogue::current().table(table);
    if (!t || !ops::TableExists(m_db, table))
        return;
    QSqlQuery q(m_db);
    if (!q.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(t->name)))
        throw db::driverError(q.lastError());
    const QSqlRecord columns = q.record();
    q.finish();
    for (int i = 0; i < columns.count(); ++i)
        if (!t->column(columns.fieldName(i)))
            removeColumn(u8("tabela: ") + t->name + u'.' + columns.fieldName(i), table, columns.fieldName(i));
}

// --- before step 4: columns whose first values are data -------------------------

void TdmAtualiza2::addColumnsWithFirstValues()
{
    // A few columns of build 420 start with values other than their
    // default, or mark a change made once. Each is added here, before
    // step 4, together with its first values in one transaction: a run
    // stopped before the commit leaves the column missing and the next run
    // adds it and its values again; after the commit it is never redone.
    struct FirstValues {
        const char* table;
        const char* column;
        const char* progress;
        QStringList needs;       // columns the statements read
        QStringList statements;
    };
    const FirstValues list[] = {
        {"tbComputador", "TI", "tabela: tbComputador.TI", {}, {u8("UPDATE tbComputador SET TI = 1")}},
        // purchase items kept their prices the other way round
        {"Iteven", "tmpCusto", "tabela: Iteven.tmpCusto", {u8("status"), u8("prcven"), u8("prccus"), u8("prcped")},
         {u8("UPDATE Iteven SET tmpCusto = prcven WHERE status = 3"), u8("UPDATE Iteven SET prcven = prccus WHERE status = 3"),
          u8("UPDATE Iteven SET prccus = tmpCusto WHERE status = 3"), u8("UPDATE Iteven SET prcped = tmpCusto WHERE status = 3")}},
        {"Iteven", "prccusmedio", "tabela: Iteven.PrccusMedio", {u8("prccus")}, {u8("UPDATE Iteven SET prccusmedio = prccus")}},
        {"Iteven", "sittrib", "tabela: Iteven.sittrib", {}, {u8("UPDATE Iteven SET sittrib = '000'")}},
        // an alternative unit asks no password until one is set for it
        {"tbConversaoUND", "senha", "tabela: tbConversaoUnd.senha", {}, {u8("UPDATE tbConversaoUND SET senha = '0'")}},
        {"Tipcrd", "PermiteSangriaSuprimento", "tabela: TipCrd.PermiteSangriaSuprimento", {u8("codtip")},
         {u8("UPDATE Tipcrd SET PermiteSangriaSuprimento = 0"), u8("UPDATE Tipcrd SET PermiteSangriaSuprimento = 1 WHERE codtip = '01'")}},
        {"Notven", "ResponsavelMov", "tabela: Notven.ResponsavelMov", {u8("RespCancel"), u8("MotivCancel"), u8("Cancelado")},
         {u8("UPDATE Notven SET ResponsavelMov = ''"),
          u8("UPDATE Notven SET ResponsavelMov = COALESCE(RespCancel, '') WHERE COALESCE(MotivCancel, '') = '' AND Cancelado = 0")}},
        {"Operac", "LOTE", "tabela: Operac.Lote", {}, {u8("UPDATE Operac SET LOTE = '0'")}},
        {"Notven", "MOTIVCANCEL", "tabela: Notven.MotivCancel", {}, {u8("UPDATE Notven SET MOTIVCANCEL = ''")}},
        {"Notven", "ResponsavelEstorno", "tabela: Notven.ResponsavelEstorno", {}, {u8("UPDATE Notven SET ResponsavelEstorno = ''")}},
        {"Notven", "CLIENTEDESC", "tabela: Notven.ClienteDesc", {}, {u8("UPDATE Notven SET CLIENTEDESC = ''")}},
        {"Clientes", "PlacaVeiculo", "tabela: Clientes.PlacaVeiculo", {}, {u8("UPDATE Clientes SET PlacaVeiculo = ''")}},
        {"Clientes", "MarcaVeiculo", "tabela: Clientes.MarcaVeiculo", {}, {u8("UPDATE Clientes SET MarcaVeiculo = ''")}},
        {"Clientes", "ModeloVeiculo", "tabela: Clientes.ModeloVeiculo", {}, {u8("UPDATE Clientes SET ModeloVeiculo = ''")}},
        {"Clientes", "CorVeiculo", "tabela: Clientes.CorVeiculo", {}, {u8("UPDATE Clientes SET CorVeiculo = ''")}},
    };
    const int first = firstRung(GetDatabaseSprint());
    // The items' old update trigger of build 420 goes first, before any
    // statement of the run writes to the items (this swap of the purchase
    // prices, the product codes without blanks), so that none of them is
    // changed by what it did.
    if (first == 0 && ops::ObjectNameExists(m_db, QStringLiteral("UPD_ITEVEN")))
        step(u8("tabela: Iteven.upd_itevev"), [&] { ops::DropTrigger(m_db, QStringLiteral("UPD_ITEVEN")); });
    if (first == 0)
        for (const FirstValues& f : list)
            addColumnWithFirstValues(u8(f.table), u8(f.column), u8(f.progress), f.needs, [&] {
                for (const QString& s : f.statements)
                    run(s);
            });

    // The parameter columns of build 500 start, on the template and on
    // every workstation's row alike, with the values the programs expect of
    // a workstation that never had them (its store "01", the till asking
    // the password and opening the operator, the instalments asked...);
    // the paths and images stay empty.
    if (first == 0)
        for (const char* table : {"tbParametroSistemaDef", "tbParametroSistema"})
            for (const parameterdefaults::Default& p : parameterdefaults::all()) {
                const TableDef* t = Catalogue::current().table(u8(table));
                const ColumnDef* c = t ? t->column(QString::fromLatin1(p.column)) : nullptr;
                if (!c)
                    continue;
                addColumnWithFirstValues(u8(table), c->name, QString(), {}, [&] {
                    run(QStringLiteral("UPDATE %1 SET %2 = ?").arg(u8(table), c->name), {p.value});
                });
            }

    // build 2000: the production plans keep their product and their
    // components' quantities in the columns of today
    keepProductionPlans();

    // builds 1600 and 2000: the instalment's title and balance, the unit
    // conversion's product, the production plan's store and its
    // components' values
    if (first <= 2) {
        // the title of the same number, customer and company due on the
        // instalment's day, else any one of them
        addColumnWithFirstValues(
            u8("tbContas01"), u8("idxcr0"), u8("tabela: tbContas01.idxcr0"),
            {u8("Numtit"), u8("Codcli"), u8("Codemp"), u8("Venc")}, [&] {
                if (!has(u8("tbContas00"), u8("idxcr0")) || !has(u8("tbContas00"), u8("dtVenc")))
                    return;
                const QString title = QStringLiteral("(SELECT MIN(t.idxcr0) FROM tbContas00 t WHERE t.Numtit = tbContas01.Numtit AND "
                                                     "t.Codcli = tbContas01.Codcli AND t.Codemp = tbContas01.Codemp%1)");
                run(QStringLiteral("UPDATE tbContas01 SET idxcr0 = %1").arg(title.arg(QStringLiteral(" AND t.dtVenc = tbContas01.Venc"))));
                run(QStringLiteral("UPDATE tbContas01 SET idxcr0 = %1 WHERE idxcr0 IS NULL").arg(title.arg(QString())));
            });
        // what is left to receive: value less discount plus interest and
        // protest, less what was paid, to the cent
        addColumnWithFirstValues(u8("tbContas01"), u8("Saldo"), u8("tabela: tbContas01.Saldo"),
                                 {u8("Valor"), u8("Desconto"), u8("TotJuros"), u8("Protesto"), u8("Vlrpag")}, [&] {
                                     const QString balance = QStringLiteral(
                                         "(COALESCE(Valor, 0) - COALESCE(Desconto, 0) + COALESCE(TotJuros, 0) + COALESCE(Protesto, 0) "
                                         "- COALESCE(Vlrpag, 0))");
                                     run(QStringLiteral("UPDATE tbContas01 SET Saldo = %1").arg(toCents(balance)));
                                 });
    }
    if (first <= 3) {
        addColumnWithFirstValues(u8("tbConversaoUND"), u8("Codprd"), u8("tabela: tbConversaoUND.Codprd"), {u8("Codigo")}, [&] {
            run(QStringLiteral("UPDATE tbConversaoUND SET Codprd = (SELECT MIN(p.Codprd) FROM Prodto p WHERE p.Cod_Produto = "
                               "tbConversaoUND.Codigo)"));
        });
        addColumnWithFirstValues(u8("tbPCP01"), u8("idEstoque"), u8("tabela: tbPCP01.idEstoque"), {}, [&] {
            const QString store = computerParameter(u8("idEstoqueAcabado"));
            if (!store.isEmpty())
                run(QStringLiteral("UPDATE tbPCP01 SET idEstoque = ? WHERE idEstoque IS NULL"), {store});
        });
        // a component's unit values from its stock row in the input store,
        // its totals from the quantity produced
        const QString inputStore = computerParameter(u8("idEstoqueInsumo"));
        for (const auto& [column, price] : {std::pair{"vlrCusto", "PrecoCompra"}, std::pair{"vlrVenda", "PrecoVenda"}})
            addColumnWithFirstValues(u8("tbPCP02"), u8(column), u8("tabela: tbPCP02.") + u8(column), {u8("codite")}, [&] {
                if (inputStore.isEmpty())
                    return;
                const QString value = QStringLiteral("(SELECT MIN(e.%1) FROM Estoq e WHERE e.Cod_Produto = tbPCP02.codite AND e.Codloj = ?)")
                                          .arg(u8(price));
                const QString sql = QStringLiteral("UPDATE tbPCP02 SET %1 = COALESCE(%2, 0) WHERE COALESCE(%1, 0) = 0")
                                        .arg(u8(column), toCents(value));
                run(sql, QVariantList(sql.count(u'?'), inputStore));
            });
        for (const auto& [total, unit] : {std::pair{"totCusto", "vlrCusto"}, std::pair{"totVenda", "vlrVenda"}})
            addColumnWithFirstValues(u8("tbPCP02"), u8(total), u8("tabela: tbPCP02.") + u8(total), {u8(unit), u8("QtdProduzido")}, [&] {
                run(QStringLiteral("UPDATE tbPCP02 SET %1 = %2")
                        .arg(u8(total), toCents(QStringLiteral("(COALESCE(%1, 0) * COALESCE(QtdProduzido, 0) / 10000)").arg(u8(unit)))));
            });
    }
    addSprintColumnsWithFirstValues(first);
    markSalesNotes();
}

void TdmAtualiza2::markSalesNotes()
{
    // tbNFCe.NOTA_VIVA marks the row whose note keeps its sale, and the
    // catalogue's unique key over the sale of those rows (step 4 makes it
    // right after) holds one such note a sale. The rows an older program
    // wrote are read as the programs read them (nfcestates::RowKeepsSale),
    // by their situation and status. A sale with more than one such note
    // (what an older program could leave: a second note after an answer
    // that was lost) keeps one: an authorised note first (the one the
    // sale's NumeroNF names, else the earliest), then one in contingency
    // (the consumer holds its DANFCe), then the one NumeroNF names, then the
    // earliest; each other is reported by its number and situation, for the
    // shop to cancel it when SEFAZ authorised it, or to void its number.
    // Such a note is never sent again: the sale's note is another.
    addColumnWithFirstValues(
        u8("tbNFCe"), u8("NOTA_VIVA"), u8("tabela: tbNFCe.NOTA_VIVA"),
        {u8("NUMNFI"), u8("DTANFI"), u8("CODLOJ"), u8("SITUACAO"), u8("STATUS"), u8("TIPO"), u8("DATA")}, [&] {
            const QString sale = QStringLiteral("COALESCE(NUMNFI, '') <> '' AND DTANFI IS NOT NULL");
            for (const QSqlRecord& r : db::fetchAll(m_db, QStringLiteral("SELECT DISTINCT COALESCE(SITUACAO, ''), COALESCE(STATUS, '') "
                                                                         "FROM tbNFCe WHERE ") + sale)) {
                const QString situation = r.value(0).toString(), status = r.value(1).toString();
                if (nfcestates::RowKeepsSale(situation.trimmed(), status.trimmed().toInt()))
                    run(QStringLiteral("UPDATE tbNFCe SET NOTA_VIVA = 1 WHERE ") + sale
                            + QStringLiteral(" AND COALESCE(SITUACAO, '') = ? AND COALESCE(STATUS, '') = ?"),
                        {situation, status});
            }
            const QList<QSqlRecord> shared = db::fetchAll(
                m_db, QStringLiteral("SELECT DOC_EMIT, AMBIENTE, CODLOJ, NUMNFI, DTANFI FROM tbNFCe WHERE NOTA_VIVA = 1 AND CODLOJ IS NOT NULL "
                                     "GROUP BY DOC_EMIT, AMBIENTE, CODLOJ, NUMNFI, DTANFI HAVING COUNT(*) > 1"));
            for (const QSqlRecord& s : shared) {
                const QVariantList key{s.value(0), s.value(1), s.value(2), s.value(3), s.value(4)};
                const QString where = QStringLiteral(" WHERE NOTA_VIVA = 1 AND DOC_EMIT = ? AND AMBIENTE = ? AND CODLOJ = ? AND NUMNFI = ? "
                                                     "AND DTANFI = ?");
                QList<QSqlRecord> notes =
                    db::fetchAll(m_db, QStringLiteral("SELECT SERIE, NUMNFCe, SITUACAO, TIPO, DATA FROM tbNFCe") + where, key);
                const QDate day = db::toDate(s.value(4));
                const QString recorded = db::scalar(m_db,
                                                    QStringLiteral("SELECT MAX(NumeroNF) FROM Notven WHERE Numnfi = ? AND Codloj = ? "
                                                                   "AND Status = 1 AND Dtanfi >= ? AND Dtanfi < ?"),
                                                    {s.value(3), s.value(2), day, day.addDays(1)})
                                             .toString()
                                             .trimmed();
                const auto rank = [&](const QSqlRecord& n) {
                    const QString number = n.value(1).toString().trimmed();
                    const bool named = !recorded.isEmpty() && (recorded == number || recorded.endsWith(number.right(6)));
                    const bool authorised = n.value(2).toString().trimmed() == nfcestates::kAuthorised;
                    const bool contingency = n.value(3).toString().trimmed() == u8("CONTIG.NFCe");
                    return authorised ? (named ? 0 : 1) : contingency ? 2 : named ? 3 : 4;
                };
                // the earliest first (a note without a date last), then by number
                std::stable_sort(notes.begin(), notes.end(), [](const QSqlRecord& a, const QSqlRecord& b) {
                    const QDateTime x = a.value(4).toDateTime(), y = b.value(4).toDateTime();
                    if (x.isValid() != y.isValid())
                        return x.isValid();
                    if (x != y)
                        return x < y;
                    return a.value(1).toString() < b.value(1).toString();
                });
                std::stable_sort(notes.begin(), notes.end(), [&](const QSqlRecord& a, const QSqlRecord& b) { return rank(a) < rank(b); });
                const QString kept = notes.first().value(1).toString().trimmed();
                for (qsizetype i = 1; i < notes.size(); ++i) {
                    const QSqlRecord& n = notes.at(i);
                    run(QStringLiteral("UPDATE tbNFCe SET NOTA_VIVA = NULL WHERE DOC_EMIT = ? AND AMBIENTE = ? AND SERIE = ? AND NUMNFCe = ?"),
                        {s.value(0), s.value(1), n.value(0), n.value(1)});
                    const bool authorised = n.value(2).toString().trimmed() == nfcestates::kAuthorised;
                    say(u8("tabela: tbNFCe: a venda %1 de %2 tem a NFC-e %3; a NFC-e %4 (%5) é outra nota da mesma venda e não será "
                           "enviada: %6")
                            .arg(s.value(3).toString().trimmed(), day.toString(QStringLiteral("dd/MM/yyyy")), kept,
                                 n.value(1).toString().trimmed(), n.value(2).toString().simplified(),
                                 authorised ? u8("CANCELE-A NA SEFAZ.")
                                            : u8("CONSULTE-A; AUTORIZADA, CANCELE-A; SE NÃO CONSTAR NA SEFAZ, INUTILIZE O NÚMERO.")));
                }
            }
        });
}

void TdmAtualiza2::keepProductionPlans()
{
    // Build 2000 renamed the plan's product, codprd, to idProduto and
    // dropped the before/after and standard quantities of the plan and of
    // its components. Before step 4 adds an empty idProduto: the product
    // moves there, so the plans keep it and the production orders, which
    // write idProduto, are not refused by a required codprd they never
    // fill. A database an earlier update left with both columns gets the
    // product copied where idProduto is empty. Whatever rung the database
    // stands on: each step is guarded by the old column.
    const QString plan = u8("tbPCP01"), items = u8("tbPCP02");
    if (ops::TableExists(m_db, plan) && has(plan, u8("codprd")))
        step(u8("tabela: tbPCP01.codprd"), [&] {
            if (!has(plan, u8("idProduto"))) {
                ops::RenameColumn(m_db, plan, u8("codprd"), u8("idProduto"));
                return;
            }
            run(QStringLiteral("UPDATE tbPCP01 SET idProduto = codprd WHERE (idProduto IS NULL OR idProduto = '') AND codprd IS NOT NULL"));
            ops::DropColumn(m_db, plan, u8("codprd"));
        });
    for (const char* c : {"qtdAnterior", "qtdPosterior", "qtdPadrao", "undPadrao"})
        removeColumn(u8("tabela: tbPCP01.") + u8(c), plan, u8(c));
    // A component's quantity, qtdite, is what the plan takes of it: the
    // build 2000 step drops it after adding QtdProduzido at 0, which would
    // leave every old plan moving nothing of its components when confirmed
    // and its totals at 0. It goes to QtdProduzido first (and the item's
    // totals from it where they are 0), then the column goes.
    if (ops::TableExists(m_db, items) && has(items, u8("qtdite")))
        step(u8("tabela: tbPCP02.qtdite"), [&] {
            const TableDef* t = Catalogue::current().table(items);
            const ColumnDef* produced = t ? t->column(u8("QtdProduzido")) : nullptr;
            if (!has(items, u8("QtdProduzido")) && produced)
                run(ddl::addColumn(*t, *produced, db::Dialect::of(m_db)));
            QStringList sets{QStringLiteral("QtdProduzido = qtdite")};
            for (const auto& [total, unit] : {std::pair{"totCusto", "vlrCusto"}, std::pair{"totVenda", "vlrVenda"}})
                if (has(items, u8(total)) && has(items, u8(unit)))
                    sets << QStringLiteral("%1 = CASE WHEN COALESCE(%1, 0) = 0 THEN %2 ELSE %1 END")
                                .arg(u8(total), toCents(QStringLiteral("(COALESCE(%1, 0) * qtdite / 10000)").arg(u8(unit))));
            run(QStringLiteral("UPDATE tbPCP02 SET %1 WHERE COALESCE(QtdProduzido, 0) = 0 AND qtdite IS NOT NULL")
                    .arg(sets.join(QStringLiteral(", "))));
            ops::DropColumn(m_db, items, u8("qtdite"));
        });
    for (const char* c : {"qtdIteAnterior", "qtdItePosterior"})
        removeColumn(u8("tabela: tbPCP02.") + u8(c), items, u8(c));
}

void TdmAtualiza2::addSprintColumnsWithFirstValues(int first)
{
    // sprint 12: the kit and decomposition flags move from the line to its
    // products; sprint 15: a sale item's tax situation is its product's;
    // the collector imports recorded by their file's name alone get numbers
    // of their own (in the order they were made), the key step keys them
    // by it
    if (first <= 5)
        for (const auto& [column, progress] : {std::pair{"kit", "Adicionando: Prodto.kit"},
                                               std::pair{"DecomporNaVenda", "Adicionando Prodto.DecomporNaVenda"}})
            addColumnWithFirstValues(u8("Prodto"), u8(column), u8(progress), {u8("Codlin")}, [&] {
                if (!has(u8("Linhas"), u8(column)))
                    return;
                run(QStringLiteral("UPDATE Prodto SET %1 = COALESCE((SELECT MIN(l.%1) FROM Linhas l WHERE l.Codlin = Prodto.Codlin), 0)")
                        .arg(u8(column)));
                say(u8("Excluindo: Linhas.") + u8(column) + u8("."));
                ops::DropColumn(m_db, u8("Linhas"), u8(column));
            });
    addColumnWithFirstValues(u8("Iteven"), u8("CSTICMS"), u8("Adicionando: Iteven.CSTICMS"), {u8("codigopadrao")}, [&] {
        if (!has(u8("Prodto"), u8("CSTICMS")) || !has(u8("Prodto"), u8("Cod_Produto")))
            return;
        say(u8("Atualizando: Iteven.CSTICMS"));
        run(QStringLiteral("UPDATE Iteven SET CSTICMS = (SELECT MIN(p.CSTICMS) FROM Prodto p WHERE p.Cod_Produto = Iteven.codigopadrao)"));
    });
    addColumnWithFirstValues(u8("tbColetorImportado"), u8("idColetorImportado"), u8("Adicionando: tbColetorImportado.idColetorImportado"),
                             {u8("Arquivo"), u8("Data")}, [&] {
                                 qint64 number = 0;
                                 for (const QSqlRecord& r :
                                      db::fetchAll(m_db, QStringLiteral("SELECT Arquivo FROM tbColetorImportado ORDER BY Data, Arquivo")))
                                     run(QStringLiteral("UPDATE tbColetorImportado SET idColetorImportado = ? WHERE Arquivo = ?"),
                                         {++number, r.value(0)});
                             });
}

void TdmAtualiza2::addColumnWithFirstValues(const QString& table, const QString& column, const QString& progress,
                                            const QStringList& needs, const std::function<void()>& fill)
{
    // the column and its first values in one transaction: a run stopped
    // before the commit leaves the column missing and the next run adds it
    // and its values again; after the commit it is never redone
    const TableDef* t = Catalogue::current().table(table);
    const ColumnDef* c = t ? t->column(column) : nullptr;
    if (!c || !ops::TableExists(m_db, table) || has(table, c->name))
        return;
    bool complete = true;
    for (const QString& n : needs)
        complete = complete && has(table, n);
    step(progress, [&] {
        run(ddl::addColumn(*t, *c, db::Dialect::of(m_db)));
        if (complete)
            fill();
    });
}

QString TdmAtualiza2::computerParameter(const QString& column)
{
    return m_options.computerParameter ? m_options.computerParameter(column).trimmed() : QString();
}

// --- build 420 ------------------------------------------------------------------

void TdmAtualiza2::stripProductCodeBlanks()
{
    // A product code with blanks loses them, and every row that names the
    // product by that code follows, so stock, items and movements keep
    // their product. A code whose blank-free form another product already
    // has stays as it is and is reported.
    if (!has(QStringLiteral("Prodto"), QStringLiteral("Codprd")))
        return;
    step(u8("Prodto.Codprd removendo caracteres inválidos..."), [&] {
        QStringList referring;
        for (const TableDef& t : Catalogue::current().tables())
            if (t.name.compare(u8("Prodto"), Qt::CaseInsensitive) != 0 && t.column(QStringLiteral("Codprd"))
                && ops::TableExists(m_db, t.name) && has(t.name, QStringLiteral("Codprd")))
                referring << t.name;
        QStringList kept;
        for (const QSqlRecord& r : db::fetchAll(m_db, QStringLiteral("SELECT Codprd FROM Prodto WHERE Codprd LIKE ? ORDER BY Codprd"),
                                                {QStringLiteral("% %")})) {
            const QString code = r.value(0).toString();
            const QString clean = QString(code).remove(u' ');
            if (clean.isEmpty() || db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM Prodto WHERE Codprd = ?"), {clean}).toInt() > 0) {
                kept << code;
                continue;
            }
            run(QStringLiteral("UPDATE Prodto SET Codprd = ? WHERE Codprd = ?"), {clean, code});
            for (const QString& t : std::as_const(referring))
                run(QStringLiteral("UPDATE %1 SET Codprd = ? WHERE Codprd = ?").arg(t), {clean, code});
        }
        if (!kept.isEmpty())
            say(u8("Prodto.Codprd: códigos mantidos com espaços (o código sem espaços já existe): ") + kept.join(QStringLiteral(", ")));
    });
}

void TdmAtualiza2::build420Products()
{
    if (has(QStringLiteral("Linhas"), QStringLiteral("NCM")))
        step(u8("tabela: Linhas.NCM"), [&] {
            run(QStringLiteral("UPDATE Linhas SET NCM = substr(replace(NCM, '.', ''), 1, 8) WHERE NCM LIKE ? OR length(NCM) > 8"),
                {QStringLiteral("%.%")});
        });
    stripProductCodeBlanks();
    step(u8("Prodto removendo nulos..."), [&] {
        fillNulls(QStringLiteral("Prodto"), QStringLiteral("Fracao"), 1);
        for (const char* c : {"Usocon", "Liberado", "Controlado", "Formula", "Servico", "Fracionado", "Balanca", "Promocao", "InformarCRM"})
            fillNulls(QStringLiteral("Prodto"), u8(c), 0);
    });
    if (has(QStringLiteral("Prodto"), QStringLiteral("Reffab")) && has(QStringLiteral("Modelo"), QStringLiteral("Reffab")))
        step(u8("Prodto.Reffab removendo nulos..."), [&] {
            const QString model = QStringLiteral("(SELECT MIN(m.Reffab) FROM Modelo m WHERE m.Codmod = Prodto.Codmod AND m.Codlin = Prodto.Codlin)");
            run(QStringLiteral("UPDATE Prodto SET Reffab = %1 WHERE Reffab IS NULL AND %1 IS NOT NULL").arg(model));
        });
    if (ops::TableExists(m_db, QStringLiteral("tbInventario02")))
        step(u8("tabela: tbInventario02"), [&] {
            if (has(QStringLiteral("tbInventario02"), QStringLiteral("Cod_Produto")))
                run(QStringLiteral("UPDATE tbInventario02 SET Cod_Produto = (SELECT MIN(p.Cod_Produto) FROM Prodto p WHERE p.Codprd = "
                                   "tbInventario02.Codprd) WHERE Cod_Produto IS NULL AND EXISTS (SELECT 1 FROM Prodto p WHERE "
                                   "p.Codprd = tbInventario02.Codprd AND p.Cod_Produto IS NOT NULL)"));
            removeCharacters(QStringLiteral("tbInventario02"), QStringLiteral("Und"), QStringLiteral(" "));
            for (const char* c : {"Codfab", "Codmar", "Codseg", "Codgrp", "Codmod"})
                backFill(QStringLiteral("tbInventario02"), u8(c));
        });
    step(u8("tabela: Linhas.und"), [&] { removeCharacters(QStringLiteral("Linhas"), QStringLiteral("und"), QStringLiteral(" ")); });
    if (has(QStringLiteral("tbConversaoUND"), QStringLiteral("Und")))
        step(u8("tabela: tbConversaoUnd.und"), [&] {
            // a unit is part of the key: one whose blank-free form the same
            // line already has is left as it is
            run(QStringLiteral("UPDATE tbConversaoUND SET Und = replace(Und, ' ', '') WHERE Und LIKE ? AND NOT EXISTS (SELECT 1 "
                               "FROM tbConversaoUND o WHERE o.Codigo = tbConversaoUND.Codigo AND o.Und = replace(tbConversaoUND.Und, ' ', ''))"),
                {QStringLiteral("% %")});
        });
    if (ops::TableExists(m_db, QStringLiteral("Estoq")))
        step(u8("tabela: Estoq"), [&] {
            for (const char* c : {"PAquisicao", "PCusto", "PVenda"})
                fillNulls(QStringLiteral("Estoq"), u8(c), 0);
            for (const char* c : {"Codfab", "Codmar", "Codseg", "Codgrp", "Codmod"})
                backFill(QStringLiteral("Estoq"), u8(c));
        });
    numberStockMovements();
}

void TdmAtualiza2::build420Finance()
{
    renumberChartOfAccounts();
    // the chart of accounts rebuilt to its columns: aOrdem and whatever else
    // an older build gave it go
    removeColumn(u8("tabela: tbPlanoContas.aOrdem"), QStringLiteral("tbPlanoContas"), QStringLiteral("aOrdem"));
    removeUndeclaredColumns(QStringLiteral("tbPlanoContas"));
    step(u8("tabela: tbContas01.Vlrdes"), [&] { fillNulls(QStringLiteral("tbContas01"), QStringLiteral("Vlrdes"), 0); });
    reportPaidInstalmentMismatches();
    if (ops::TableExists(m_db, QStringLiteral("tbMovCaixaEmpresa")))
        step(u8("tabela: tbMovCaixaEmpresa.Numdoc"), [&] {
            fillNulls(QStringLiteral("tbMovCaixaEmpresa"), QStringLiteral("Numdoc"), QStringLiteral(" "));
            fillNulls(QStringLiteral("tbMovCaixaEmpresa"), QStringLiteral("Codemp"), QStringLiteral("0001"));
            fillNulls(QStringLiteral("tbMovCaixaEmpresa"), QStringLiteral("Codcaixa"), QStringLiteral("0001"));
        });
    step(u8("tabela: tbMovCaixaLoja.Estornado"), [&] { fillNulls(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Estornado"), 0); });
}

void TdmAtualiza2::build420Fiscal()
{
    // each code of the fiscal stock rows from the product, step by step
    if (ops::TableExists(m_db, QStringLiteral("tbFiscalEstoque")))
        for (const char* c : {"Codlin", "Codfab", "Codmar", "Codseg", "Codgrp", "Codmod"})
            step(u8("tbEstoqueFiscal: Atualizando %1 nulos.").arg(u8(c).toLower()),
                 [&] { backFill(QStringLiteral("tbFiscalEstoque"), u8(c)); });
    if (ops::TableExists(m_db, QStringLiteral("tbNFe")))
        step(u8("tabela: tbNFe.CFOP_NFe"), [&] {
            fillNulls(QStringLiteral("tbNFe"), QStringLiteral("Ser_NFe"), QStringLiteral("001"));
            removeCharacters(QStringLiteral("tbNFe"), QStringLiteral("CFOP_NFe"), QStringLiteral("."));
        });
    if (ops::TableExists(m_db, QStringLiteral("tbNFCe")))
        step(u8("tabela: tbNFCe.Serie"), [&] {
            fillNulls(QStringLiteral("tbNFCe"), QStringLiteral("Serie"), QStringLiteral("001"));
            fillNulls(QStringLiteral("tbNFCeItem"), QStringLiteral("Serie"), QStringLiteral("001"));
        });
    // an item without its issuer takes the one of its header
    struct Items { const char* items; const char* header; const char* series; const char* number; };
    for (const Items& i : {Items{"tbNFeItem", "tbNFe", "Ser_NFe", "Num_NFe"}, Items{"tbNFCeItem", "tbNFCe", "Serie", "NumNFCe"}}) {
        const QString it = u8(i.items), h = u8(i.header), s = u8(i.series), n = u8(i.number);
        if (!has(it, QStringLiteral("Doc_Emit")) || !has(h, QStringLiteral("Doc_Emit")) || !has(it, s) || !has(it, n) || !has(h, s) || !has(h, n))
            continue;
        step(u8("tabela: ") + it + u8(".Doc_Emit"), [&] {
            const QString header = QStringLiteral("(SELECT MIN(h.Doc_Emit) FROM %1 h WHERE h.%3 = %2.%3 AND h.%4 = %2.%4)").arg(h, it, s, n);
            run(QStringLiteral("UPDATE %1 SET Doc_Emit = %2 WHERE Doc_Emit IS NULL AND %2 IS NOT NULL").arg(it, header));
        });
    }
    if (has(QStringLiteral("tbNFCeItem"), QStringLiteral("idxNFCeItem")) && has(QStringLiteral("tbNFCeItem"), QStringLiteral("Item")))
        step(u8("tabela: Atualizando campo tbNFeItem.item"),
             [&] { run(QStringLiteral("UPDATE tbNFCeItem SET Item = idxNFCeItem WHERE Item IS NULL")); });
}

void TdmAtualiza2::build420Sales()
{
    if (ops::TableExists(m_db, QStringLiteral("Clientes")))
        step(u8("tabela: Clientes.CPF"), [&] {
            fillNulls(QStringLiteral("Clientes"), QStringLiteral("idCategoria"), 1);
            removeCharacters(QStringLiteral("Clientes"), QStringLiteral("CPF"), QStringLiteral("./-"));
            removeCharacters(QStringLiteral("Clientes"), QStringLiteral("CGC"), QStringLiteral("./-"));
            removeCharacters(QStringLiteral("Clientes"), QStringLiteral("IE1"), QStringLiteral(".-/"));
        });
    if (ops::TableExists(m_db, QStringLiteral("Tipcrd")))
        step(QString(), [&] {
            for (const char* c : {"MsgCupom", "Boleto", "Cliente", "TipBonus", "TipConv", "TipCred", "RegReceber", "TipCheq", "TipCart",
                                  "FatautRec", "TipTicket", "PedNumTicket", "TEF"})
                fillNulls(QStringLiteral("Tipcrd"), u8(c), 0);
            fillNulls(QStringLiteral("Tipcrd"), QStringLiteral("InformarParcelas"), 1);
            fillNulls(QStringLiteral("Tipcrd"), QStringLiteral("TipDeb"), 0);
        });
    step(QString(), [&] { fillNulls(QStringLiteral("tbFuncionarios"), QStringLiteral("qtdVal"), 0); });
    // the ordering columns of items and headers go
    removeColumn(u8("tabela: Iteven.aOrdem"), QStringLiteral("Iteven"), QStringLiteral("aOrdem"));
    if (ops::TableExists(m_db, QStringLiteral("Iteven"))) {
        step(u8("tabela: Iteven.und"), [&] {
            removeCharacters(QStringLiteral("Iteven"), QStringLiteral("und"), QStringLiteral(" "));
            removeCharacters(QStringLiteral("Iteven"), QStringLiteral("undped"), QStringLiteral(" "));
        });
        step(u8("tabela: Iteven.Codfab"), [&] {
            for (const char* c : {"Codfab", "Codmar", "Codseg", "Codgrp", "Codmod"})
                backFill(QStringLiteral("Iteven"), u8(c));
        });
        if (has(QStringLiteral("Iteven"), QStringLiteral("Prcped")))
            step(u8("tabela: Iteven.Prcped"), [&] {
                // the price of the ordered unit: the one its alternative unit
                // had when the item was written (Prcven of the old unit rows;
                // PrecoVenda came later with the unit's price formation), or
                // the sale price where the item was sold in its own unit
                const QString conversions = QStringLiteral("tbConversaoUND");
                const QString unitPrice = has(conversions, QStringLiteral("Prcven"))
                    ? (has(conversions, QStringLiteral("PrecoVenda")) ? QStringLiteral("COALESCE(NULLIF(c.Prcven, 0), c.PrecoVenda)")
                                                                      : QStringLiteral("c.Prcven"))
                    : QStringLiteral("c.PrecoVenda");
                if (has(conversions, QStringLiteral("Prcven")) || has(conversions, QStringLiteral("PrecoVenda")))
                    run(QStringLiteral("UPDATE Iteven SET Prcped = (SELECT MIN(%1) FROM tbConversaoUND c WHERE c.Codigo = "
                                       "Iteven.Codlin AND c.Und = Iteven.Undped) WHERE Prcped IS NULL AND EXISTS (SELECT 1 FROM "
                                       "tbConversaoUND c WHERE c.Codigo = Iteven.Codlin AND c.Und = Iteven.Undped AND %1 IS NOT NULL)")
                            .arg(unitPrice));
                run(QStringLiteral("UPDATE Iteven SET Prcped = Prcven WHERE Status = 1 AND Prcped IS NULL AND Undped = Und"));
                run(QStringLiteral("UPDATE Iteven SET Prcped = Prcven WHERE Status = 1 AND Prcped = 0"));
            });
    }
    if (ops::TableExists(m_db, QStringLiteral("Notven")))
        step(u8("tabela: Notven.idEstoque"), [&] {
            for (const char* c : {"idEstoque", "idCobranca"})
                if (has(QStringLiteral("Notven"), u8(c)))
                    run(QStringLiteral("UPDATE Notven SET %1 = Codloj WHERE %1 IS NULL").arg(u8(c)));
            fillNulls(QStringLiteral("Notven"), QStringLiteral("Acrescimo"), 0);
            fillNulls(QStringLiteral("Notven"), QStringLiteral("Conferido"), 0);
        });
    removeColumn(u8("tabela: Notven.aOrdem"), QStringLiteral("Notven"), QStringLiteral("aOrdem"));
    numberPaymentLines();
}

void TdmAtualiza2::numberPaymentLines()
{
    // a payment line without a number gets the next one of its document:
    // the lines of one document are separate rows of the key (read under
    // the update lock, UpdateLock, that keeps the run alone)
    if (!has(QStringLiteral("Notven3"), QStringLiteral("Item")))
        return;
    const QString row = db::engineOf(m_db) == db::Engine::PostgreSQL ? QStringLiteral("ctid") : QStringLiteral("rowid");
    step(u8("tabela: Notven3.Item"), [&] {
        run(QStringLiteral("UPDATE Notven3 SET Item = n.rn + n.base FROM (SELECT x.%1 AS r, row_number() OVER (PARTITION BY x.Codloj, "
                           "x.Dtanfi, x.Numnfi ORDER BY x.Codope, x.%1) AS rn, (SELECT COALESCE(MAX(o.Item), 0) FROM Notven3 o WHERE "
                           "o.Codloj = x.Codloj AND o.Dtanfi = x.Dtanfi AND o.Numnfi = x.Numnfi) AS base FROM Notven3 x WHERE "
                           "x.Item IS NULL) n WHERE Notven3.%1 = n.r")
                .arg(row));
    });
}

void TdmAtualiza2::reportPaidInstalmentMismatches()
{
    // a settled instalment whose paid value differs from its value with
    // interest, protest and discount keeps what was paid: the amount
    // recorded at the till is the fact, and the difference is reported
    const QString t = QStringLiteral("tbContas01");
    for (const char* c : {"Status", "Dtapag", "Vlrpag", "Valor", "TotJuros", "Protesto", "Desconto", "idxcr1"})
        if (!ops::ColumnExists(m_db, t, u8(c)))
            return;
    say(u8("tabela: tbContas01.Vlrpag"));
    const QList<QSqlRecord> ids = db::fetchAll(m_db, QStringLiteral("SELECT idxcr1 FROM tbContas01 WHERE Status = 1 AND Dtapag IS NOT NULL "
                                                             "AND COALESCE(Vlrpag, 0) <> COALESCE(Valor, 0) + COALESCE(TotJuros, 0) "
                                                             "+ COALESCE(Protesto, 0) - COALESCE(Desconto, 0) ORDER BY idxcr1"));
    if (!ids.isEmpty())
        say(u8("Parcelas pagas com valor pago diferente do calculado (mantido o valor pago): %1 (idxcr1 %2)")
                .arg(ids.size())
                .arg(firstOf(ids)));
}


void TdmAtualiza2::AtualizarBuild420()
{
    build420Products();
    build420Finance();
    build420Fiscal();
    build420Sales();
}

// --- build 500 ------------------------------------------------------------------

void TdmAtualiza2::repairMargins(const QString& table, const QString& cost, const QString& price, const QString& key)
{
    // the margin follows from the prices where the cost is known; a row
    // without a cost keeps it empty (no cost is made up from the price)
    // and is reported
    for (const QString& c : {cost, price, QStringLiteral("Margem"), key})
        if (!has(table, c))
            return;
    step(u8("tabela: ") + table + u8(".Margem"), [&] {
        run(QStringLiteral("UPDATE %1 SET Margem = 0 WHERE Margem IS NULL").arg(table));
        // value x 10000 both ways: the margin in percent, half away from zero
        run(QStringLiteral("UPDATE %1 SET Margem = CASE WHEN %3 >= %2 THEN ((%3 - %2) * 1000000 + %2 / 2) / %2 "
                           "ELSE -(((%2 - %3) * 1000000 + %2 / 2) / %2) END WHERE %2 > 0 AND %3 IS NOT NULL")
                .arg(table, cost, price));
        const QList<QSqlRecord> unknown = db::fetchAll(
            m_db, QStringLiteral("SELECT %2 FROM %1 WHERE %3 IS NULL OR %3 = 0 ORDER BY %2").arg(table, key, cost));
        if (!unknown.isEmpty())
            say(u8("%1 sem preço de custo (custo mantido vazio, margem não calculada): %2 (%3)")
                    .arg(table)
                    .arg(unknown.size())
                    .arg(firstOf(unknown)));
    });
}

void TdmAtualiza2::AtualizarBuild500()
{
    // system tables
    if (has(QStringLiteral("tbMenus"), QStringLiteral("msDescricao")))
        step(u8("Atualizando: tbMenus."), [&] {
            for (const auto& [from, to] : {std::pair{"á", "a"}, std::pair{"ã", "a"}, std::pair{"ê", "e"}, std::pair{"é", "e"},
                                           std::pair{"í", "i"}, std::pair{"ó", "o"}, std::pair{"õ", "o"}, std::pair{"ç", "c"},
                                           std::pair{"´", ""}})
                run(QStringLiteral("UPDATE tbMenus SET msDescricao = replace(msDescricao, ?, ?) WHERE msDescricao LIKE ?"),
                    {u8(from), u8(to), u8("%") + u8(from) + u8("%")});
        });
    step(u8("tabela: tbMenus.dtInserido"), [&] {
        for (const char* t : {"tbContaNotas", "zsismensagem", "tbMenus", "tbPerfilUsuarios"})
            if (has(u8(t), QStringLiteral("dtInserido")))
                ops::FillNullsWithNow(m_db, u8(t), QStringLiteral("dtInserido"));
        fillNulls(QStringLiteral("Senhas"), QStringLiteral("Desconto"), 0);
    });
    removeColumn(u8("tabela: tbPerfilUsuarios.aOrdem"), QStringLiteral("tbPerfilUsuarios"), QStringLiteral("aOrdem"));

    // products and stock: the columns the line, stock and item rows no
    // longer carry
    for (const auto& [text, table, column] :
         {std::tuple{"Removendo Campos: Linhas.precovenda", "Linhas", "precovenda"},
          std::tuple{"Removendo Campos: Linhas.precocompra", "Linhas", "precocompra"},
          std::tuple{"Removendo: Linhas.origem", "Linhas", "origem"}, std::tuple{"Removendo: Linhas.projcod", "Linhas", "projcod"},
          std::tuple{"Removendo: Linhas.sistem", "Linhas", "sistem"}, std::tuple{"Removendo: Linhas.description", "Linhas", "description"},
          std::tuple{"Removendo: estoq.codlinx", "Estoq", "codlinx"}, std::tuple{"Removendo: estoq.codprdx", "Estoq", "codprdx"},
          std::tuple{"Removendo: estoq.precoxvenda", "Estoq", "precoxvenda"}})
        removeColumn(u8(text), u8(table), u8(column));

    // products and stock
    step(u8("tabela: Prodto.Descmaximo"), [&] { fillNulls(QStringLiteral("Prodto"), QStringLiteral("DescMaximo"), 0); });
    if (has(QStringLiteral("Prodto"), QStringLiteral("precocompra")) && has(QStringLiteral("Estoq"), QStringLiteral("PrecoCompra")))
        step(u8("tabela: Prodto.Margem"), [&] {
            // a product without a cost takes the prices of the first shop
            // whose stock row knows one
            const QString shop = QStringLiteral("(SELECT e.%1 FROM Estoq e WHERE e.Codprd = Prodto.Codprd AND e.PrecoCompra > 0 "
                                                "ORDER BY e.Codloj LIMIT 1)");
            run(QStringLiteral("UPDATE Prodto SET precovenda = COALESCE(%2, precovenda), precocompra = %1 WHERE "
                               "(precocompra IS NULL OR precocompra = 0) AND %1 IS NOT NULL")
                    .arg(shop.arg(QStringLiteral("PrecoCompra")), shop.arg(QStringLiteral("PrecoVenda"))));
        });
    repairMargins(QStringLiteral("Prodto"), QStringLiteral("precocompra"), QStringLiteral("precovenda"), QStringLiteral("Codprd"));
    repairMargins(QStringLiteral("Estoq"), QStringLiteral("PrecoCompra"), QStringLiteral("PrecoVenda"), QStringLiteral("Codprd"));
    step(u8("tabela: tbConversaoUnd.Comissao"), [&] { fillNulls(QStringLiteral("tbConversaoUND"), QStringLiteral("Comissao"), 0); });
    // count lines, then the fiscal stock rows (a row whose product is gone
    // takes none), without a reference take their product's, one that fits
    // the column
    for (const auto& [table, text, noneWhenGone] :
         {std::tuple{"tbInventario02", "tabela: tbInventario02.Reffab", false},
          std::tuple{"tbFiscalEstoque", "tbEstoqueFiscal: Atualizando Reffab nulos.", true}}) {
        const QString t = u8(table);
        if (!has(t, QStringLiteral("Reffab")) || !has(t, QStringLiteral("Codprd")) || !has(QStringLiteral("Prodto"), QStringLiteral("Reffab")))
            continue;
        step(u8(text), [&] {
            const QString product = QStringLiteral("(SELECT MIN(p.Reffab) FROM Prodto p WHERE p.Codprd = %1.Codprd)").arg(t);
            const int width = widthOf(t, QStringLiteral("Reffab"));
            run(QStringLiteral("UPDATE %1 SET Reffab = %2 WHERE (Reffab IS NULL OR Reffab = '') AND %3 length(%2) <= %4")
                    .arg(t, product, noneWhenGone ? QStringLiteral("(%1 IS NULL OR").arg(product) : QStringLiteral("(%1 IS NOT NULL AND").arg(product))
                    .arg(width > 0 ? width : 1 << 20)
                + QStringLiteral(")"));
        });
    }

    build500LinesAndProducts();

    // registers and sales documents
    if (ops::TableExists(m_db, QStringLiteral("Empresas")))
        step(u8("tabela: Empresas.CRT"), [&] {
            if (has(QStringLiteral("Empresas"), QStringLiteral("CRT")))
                run(QStringLiteral("UPDATE Empresas SET CRT = substr(CRT, 1, 1) WHERE length(CRT) > 1"));
            if (has(QStringLiteral("Empresas"), QStringLiteral("Apelido")) && has(QStringLiteral("Empresas"), QStringLiteral("Nomfan")))
                run(QStringLiteral("UPDATE Empresas SET Apelido = substr(Nomfan, 1, 20) WHERE Apelido IS NULL AND Nomfan IS NOT NULL"));
        });
    for (const char* t : {"tbDistribuidor", "Fornecedor", "Transportadora"}) {
        if (!ops::TableExists(m_db, u8(t)))
            continue;
        step(u8("tabela: ") + u8(t) + u8(".CGC"), [&] {
            removeCharacters(u8(t), QStringLiteral("CGC"), QStringLiteral("./-"));
            removeCharacters(u8(t), QStringLiteral("InscEst"), QStringLiteral("./-"));
        });
    }
    for (const auto& [text, table, column] :
         {std::tuple{"tabela: tbFuncionarios.User", "tbFuncionarios", "User"},
          std::tuple{"tabela: tbCampanhaFiliais.ResponsavelUltimaModificacao", "tbCampanhaFiliais", "ResponsavelUltimaModificacao"},
          std::tuple{"tabela: tbCampanhaFiliais.DataUltimaModificacao", "tbCampanhaFiliais", "DataUltimaModificacao"},
          std::tuple{"removendo: iteven.codlinx", "Iteven", "codlinx"}, std::tuple{"removendo: iteven.codprdx", "Iteven", "codprdx"},
          std::tuple{"removendo: iteven.codlinold", "Iteven", "codlinold"}, std::tuple{"removendo: iteven.codprdold", "Iteven", "codprdold"}})
        removeColumn(u8(text), u8(table), u8(column));
    step(u8("tabela: tbDistribuidor.Inativo"), [&] {
        fillNulls(QStringLiteral("tbDistribuidor"), QStringLiteral("obs"), QStringLiteral(""));
        fillNulls(QStringLiteral("tbDistribuidor"), QStringLiteral("Inativo"), 0);
        fillNulls(QStringLiteral("Tipcrd"), QStringLiteral("ExigirAutorizacao"), 0);
        fillNulls(QStringLiteral("Iteven"), QStringLiteral("vlrAcrescimoItem"), 0);
    });
}

void TdmAtualiza2::build500LinesAndProducts()
{
    const QString lines = QStringLiteral("Linhas");
    if (has(lines, QStringLiteral("NCM")) && ops::TableExists(m_db, QStringLiteral("tbFiscalNCM"))) {
        step(u8("tabela: Prodto.NCM"), [&] {
            // a line whose NCM is not in the code table takes the NCM of the
            // first line of its group that has a known one, or none; the
            // lines changed are reported
            const QString known = QStringLiteral("EXISTS (SELECT 1 FROM tbFiscalNCM f WHERE f.NCM = %1.NCM)");
            const QList<QSqlRecord> unknown = db::fetchAll(
                m_db, QStringLiteral("SELECT Codlin, NCM FROM Linhas WHERE NCM IS NOT NULL AND NCM <> '' AND NOT %1 ORDER BY Codlin")
                          .arg(known.arg(lines)));
            if (has(lines, QStringLiteral("Codgrp"))) {
                const QString group = QStringLiteral("(SELECT g.NCM FROM Linhas g WHERE g.Codgrp = Linhas.Codgrp AND %1 "
                                                     "ORDER BY g.Codlin LIMIT 1)")
                                          .arg(known.arg(QStringLiteral("g")));
                run(QStringLiteral("UPDATE Linhas SET NCM = %1 WHERE Codgrp IS NOT NULL AND (NCM IS NULL OR NCM = '' OR NOT %2)")
                        .arg(group, known.arg(lines)));
            }
            run(QStringLiteral("UPDATE Linhas SET NCM = NULL WHERE NCM IS NOT NULL AND NOT %1").arg(known.arg(lines)));
            if (!unknown.isEmpty()) {
                QStringList shown;
                for (const QSqlRecord& r : unknown) {
                    const QString now = db::scalar(m_db, QStringLiteral("SELECT NCM FROM Linhas WHERE Codlin = ?"), {r.value(0)}).toString();
                    shown << u8("%1 (%2 -> %3)").arg(r.value(0).toString(), r.value(1).toString(), now.isEmpty() ? u8("vazio") : now);
                }
                say(u8("Linhas com NCM fora da tabela de NCM: %1: %2").arg(unknown.size()).arg(shown.join(u8(", "))));
            }
        });
    }
    if (has(QStringLiteral("Prodto"), QStringLiteral("NCM")) && has(QStringLiteral("Prodto"), QStringLiteral("Codlin"))
        && has(lines, QStringLiteral("NCM")))
        step(u8("Prodto: Atualizando NCM."), [&] {
            // every product takes its line's NCM; one with the tax
            // situation of goods under substitution takes the CEST of its
            // NCM, or of an NCM of the same heading. A product whose line
            // has no NCM (none of its group was known) keeps its own instead
            // of being left without any: emptied, it could no longer be
            // invoiced, and nothing would say which it was.
            run(QStringLiteral("UPDATE Prodto SET NCM = (SELECT MIN(l.NCM) FROM Linhas l WHERE l.Codlin = Prodto.Codlin) "
                               "WHERE EXISTS (SELECT 1 FROM Linhas l WHERE l.Codlin = Prodto.Codlin "
                               "AND l.NCM IS NOT NULL AND l.NCM <> '')"));
            if (!has(QStringLiteral("Prodto"), QStringLiteral("CEST")) || !has(QStringLiteral("Prodto"), QStringLiteral("CSTICMS"))
                || !ops::TableExists(m_db, QStringLiteral("tbFiscalCEST")))
                return;
            const QString empty = QStringLiteral("(CEST IS NULL OR CEST = '') AND CSTICMS = '60' AND NCM IS NOT NULL AND NCM <> ''");
            for (const QString& match : {QStringLiteral("c.NCM = Prodto.NCM"), QStringLiteral("substr(c.NCM, 1, 4) = substr(Prodto.NCM, 1, 4)")})
                run(QStringLiteral("UPDATE Prodto SET CEST = (SELECT MIN(c.CEST) FROM tbFiscalCEST c WHERE %1) WHERE %2 AND EXISTS "
                                   "(SELECT 1 FROM tbFiscalCEST c WHERE %1)")
                        .arg(match, empty));
        });
    if (has(lines, QStringLiteral("Reffab")))
        step(u8("Limpando Referências Nulas ."),
             [&] { run(QStringLiteral("UPDATE Linhas SET Reffab = '.' WHERE Reffab IS NULL OR trim(Reffab) = ''")); });
}

// --- build 1600 -----------------------------------------------------------------

void TdmAtualiza2::AtualizarBuild1600()
{
    // companies, products and stock: the company register's columns of the
    // old data movement, city, phone code and store (the store is in the
    // code), and the products' old code
    for (const auto& [text, table, column] :
         {std::tuple{"tabela: Empresas.Path_imp", "Empresas", "path_imp"}, std::tuple{"tabela: Empresas.Path_exp", "Empresas", "path_exp"},
          std::tuple{"tabela: Empresas.Data_imp", "Empresas", "data_imp"}, std::tuple{"tabela: Empresas.Data_exp", "Empresas", "data_exp"},
          std::tuple{"tabela: Empresas.Cidade", "Empresas", "cidade"}, std::tuple{"tabela: Empresas.Codfon", "Empresas", "codfon"},
          std::tuple{"tabela: Empresas.Codloj", "Empresas", "codloj"}, std::tuple{"removendo: prodto.codprdx", "Prodto", "codprdx"}})
        removeColumn(u8(text), u8(table), u8(column));
    // the stock snapshots keep no empty rows
    for (const auto& [text, table] : {std::pair{"Excluindo produtos com qtd=0 na tbFiscalEstoque", "tbFiscalEstoque"},
                                      std::pair{"Excluindo produtos com qtd=0 na tbInventarioEstoque", "tbInventarioEstoque"}})
        if (has(u8(table), QStringLiteral("Qtd")))
            step(u8(text), [&] { run(QStringLiteral("DELETE FROM %1 WHERE Qtd = 0").arg(u8(table))); });
    step(u8("tabela: Grupos.Margem"), [&] { fillNulls(QStringLiteral("Grupos"), QStringLiteral("Margem"), 0); });
    widenCustomerCodes();
    if (has(QStringLiteral("Iteven"), QStringLiteral("Margem")) && has(QStringLiteral("Iteven"), QStringLiteral("prccus"))
        && has(QStringLiteral("Iteven"), QStringLiteral("prcven")))
        step(u8("tabela: Iteven.Margem"), [&] {
            // an item without its margin: sale over cost, in percent (value
            // x 10000 both ways, half away from zero)
            run(QStringLiteral("UPDATE Iteven SET Margem = CASE WHEN prcven >= prccus THEN ((prcven - prccus) * 1000000 + prccus / 2) / prccus "
                               "ELSE -(((prccus - prcven) * 1000000 + prccus / 2) / prccus) END WHERE COALESCE(Margem, 0) = 0 AND prccus > 0 "
                               "AND prcven IS NOT NULL"));
        });
    // fiscal: the operation codes without their full stops, the old
    // three-digit ones gone
    removeOldOperationCodes();
}

void TdmAtualiza2::widenCustomerCodes()
{
    // A customer code of six characters (the store, four digits) becomes
    // the ten of today: the store, "0000" and the same digits, in the
    // register and in every row that names the customer; a document only
    // when it is a sale, a work line never. One transaction for them all.
    struct Code { const char* table; const char* column; const char* where; };
    const Code codes[] = {
        {"Clientes", "Codcli", ""}, {"Clientes", "CodAss", ""}, {"tbClienteBonus", "idCliente", ""},
        {"tbClienteVeiculo", "idCliente", ""}, {"tbPrecoporCliente", "Codcli", ""}, {"Notven3", "Codcli", ""},
        {"Notven", "Codcli", " AND Status = 1"}, {"Iteven", "Codcli", ""}, {"tbContas01", "Codcli", ""}, {"tbContas00", "Codcli", ""},
        {"tbContasReceber", "Codcli", ""}, {"tbBoleto", "idSacado", ""},
    };
    step(u8("tabela: Clientes.Codcli"), [&] {
        for (const Code& c : codes) {
            const QString table = u8(c.table), column = u8(c.column);
            if (!has(table, column))
                continue;
            const QString wide = QStringLiteral("substr(%1, 1, 2) || '0000' || substr(%1, 3, 4)").arg(column);
            // the register keeps a code whose wide form another customer has
            const QString free = table == u8("Clientes") && column == u8("Codcli")
                                     ? QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Clientes o WHERE o.Codcli = %1)")
                                           .arg(QStringLiteral("substr(Clientes.Codcli, 1, 2) || '0000' || substr(Clientes.Codcli, 3, 4)"))
                                     : QString();
            run(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE length(%2) = 6%4%5").arg(table, column, wide, u8(c.where), free));
        }
    });
}

void TdmAtualiza2::removeOldOperationCodes()
{
    if (!has(QStringLiteral("Natureza"), QStringLiteral("CFOP")))
        return;
    step(u8("Removendo CFOPs Antigas"), [&] {
        // a code written with full stops whose plain form is already there
        // goes: the plain row is the one the documents name
        const QList<QSqlRecord> twice = db::fetchAll(
            m_db, QStringLiteral("SELECT CFOP FROM Natureza n WHERE CFOP LIKE ? AND EXISTS (SELECT 1 FROM Natureza o WHERE o.CFOP = "
                                 "replace(n.CFOP, '.', '')) ORDER BY CFOP"),
            {QStringLiteral("%.%")});
        for (const QSqlRecord& r : twice)
            run(QStringLiteral("DELETE FROM Natureza WHERE CFOP = ?"), {r.value(0)});
        if (!twice.isEmpty())
            say(u8("Natureza: CFOPs com pontos excluídos (o código sem pontos já existe): ") + firstOf(twice));
        run(QStringLiteral("UPDATE Natureza SET CFOP = replace(CFOP, '.', '') WHERE CFOP LIKE ?"), {QStringLiteral("%.%")});
        run(QStringLiteral("DELETE FROM Natureza WHERE length(CFOP) = 3 AND CFOP <> 'DEV'"));
    });
}

// --- build 2000 -----------------------------------------------------------------

void TdmAtualiza2::AtualizarBuild2000()
{
    copyInternalProductCodes();
    renumberReceivableKeys();
}

void TdmAtualiza2::copyInternalProductCodes()
{
    // a product without its internal code takes the one of its stock row,
    // and a stock row without it the product's (same bar code and line)
    struct Copy { const char* text; const char* to; const char* from; };
    for (const Copy& c : {Copy{"tabela: Prodto.Cod_produto", "Prodto", "Estoq"}, Copy{"tabela: Estoq.Cod_produto", "Estoq", "Prodto"}}) {
        const QString to = u8(c.to), from = u8(c.from);
        bool complete = true;
        for (const QString& t : {to, from})
            for (const char* col : {"Cod_Produto", "Codprd", "Codlin"})
                complete = complete && has(t, u8(col));
        if (!complete)
            continue;
        step(u8(c.text), [&] {
            const QString source = QStringLiteral("(SELECT MIN(s.Cod_Produto) FROM %1 s WHERE s.Codprd = %2.Codprd AND s.Codlin = %2.Codlin "
                                                  "AND s.Cod_Produto IS NOT NULL AND s.Cod_Produto <> '')")
                                       .arg(from, to);
            run(QStringLiteral("UPDATE %1 SET Cod_Produto = %2 WHERE (Cod_Produto IS NULL OR Cod_Produto = '') AND %2 IS NOT NULL")
                    .arg(to, source));
        });
    }
}

void TdmAtualiza2::renumberReceivableKeys()
{
    // Titles that share a key: every title and instalment is numbered
    // again from 1, and each instalment finds its title by number,
    // company, customer and batch. Only while a key is shared.
    for (const char* c : {"idxcr0", "Numtit", "Codemp", "Codcli", "NumLote"})
        if (!has(QStringLiteral("tbContas00"), u8(c)) || !has(QStringLiteral("tbContas01"), u8(c)))
            return;
    if (!has(QStringLiteral("tbContas01"), QStringLiteral("idxcr1")))
        return;
    if (db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM (SELECT idxcr0 FROM tbContas00 WHERE idxcr0 IS NOT NULL GROUP BY idxcr0 "
                                        "HAVING COUNT(*) > 1) d"))
            .toInt()
        == 0)
        return;
    const QString row = db::engineOf(m_db) == db::Engine::PostgreSQL ? QStringLiteral("ctid") : QStringLiteral("rowid");
    step(u8("tabela: tbcontas00.idxcr0"), [&] {
        const int titles = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbContas00")).toInt();
        const int instalments = db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbContas01")).toInt();
        // through the negative numbers, so no row takes a key another
        // still holds
        for (const auto& [table, key] : {std::pair{"tbContas00", "idxcr0"}, std::pair{"tbContas01", "idxcr1"}}) {
            run(QStringLiteral("UPDATE %1 SET %2 = -n.rn FROM (SELECT x.%3 AS r, row_number() OVER (ORDER BY x.%2, x.%3) AS rn FROM %1 x) n "
                               "WHERE %1.%3 = n.r")
                    .arg(u8(table), u8(key), row));
            run(QStringLiteral("UPDATE %1 SET %2 = -%2").arg(u8(table), u8(key)));
        }
        // the title of the instalment's batch; failing that, one of the
        // same number, company and customer
        const QString title = QStringLiteral("(SELECT MIN(t.idxcr0) FROM tbContas00 t WHERE t.Numtit = tbContas01.Numtit AND "
                                             "t.Codemp = tbContas01.Codemp AND t.Codcli = tbContas01.Codcli%1)");
        run(QStringLiteral("UPDATE tbContas01 SET idxcr0 = %1")
                .arg(title.arg(QStringLiteral(" AND COALESCE(t.NumLote, '') = COALESCE(tbContas01.NumLote, '')"))));
        run(QStringLiteral("UPDATE tbContas01 SET idxcr0 = %1 WHERE idxcr0 IS NULL").arg(title.arg(QString())));
        say(u8("tbContas00: chaves repetidas renumeradas (%1 títulos, %2 parcelas)").arg(titles).arg(instalments));
    });
}

// --- build 2500 -----------------------------------------------------------------

void TdmAtualiza2::AtualizarBuild2500()
{
    buildInventoryHeaders();
    moveStoreCertificates();
}

void TdmAtualiza2::buildInventoryHeaders()
{
    // Builds before 2500 kept an inventory count as its lines only; step 4
    // has just created the header table, and the counts get their headers
    // from their lines. Only on a database of such a build (the header
    // table did not exist before this run) and while the table is still
    // empty, so a run stopped after this step does not build them twice.
    if (GetDatabaseSprint() >= 10 || !ops::TableExists(m_db, QStringLiteral("tbInventario01"))
        || !ops::TableExists(m_db, QStringLiteral("tbInventario02")))
        return;
    if (db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbInventario01")).toInt() > 0
        || db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbInventario02")).toInt() == 0)
        return;
    step(u8("Atualizando tabela tbInventario01"), [&] {
        run(QStringLiteral("UPDATE tbInventario02 SET idInvAnterior = '' WHERE idInvAnterior IS NULL"));
        run(QStringLiteral("UPDATE tbInventario02 SET QtdDifAnterior = 0 WHERE QtdDifAnterior IS NULL"));
        // a count's responsible and previous count are the ones that occur
        // on more than one of its lines; none when no such value exists
        const QString shared =
            QStringLiteral("(SELECT MIN(g.v) FROM (SELECT C_Inv AS c, Codemp AS e, DtaInv AS d, %1 AS v FROM tbInventario02 WHERE %2 "
                           "GROUP BY C_Inv, Codemp, DtaInv, Status, NomeResp, idInvAnterior HAVING COUNT(*) > 1) g "
                           "WHERE g.c = tbInventario02.C_Inv AND g.e = tbInventario02.Codemp AND g.d = tbInventario02.DtaInv)");
        run(QStringLiteral("UPDATE tbInventario02 SET NomeResp = %1").arg(shared.arg(QStringLiteral("NomeResp"), QStringLiteral("NomeResp IS NOT NULL"))));
        run(QStringLiteral("UPDATE tbInventario02 SET idInvAnterior = %1")
                .arg(shared.arg(QStringLiteral("idInvAnterior"), QStringLiteral("idInvAnterior IS NOT NULL AND idInvAnterior <> ''"))));
        // one header a group of lines; two groups of one count (lines that
        // differ in status) share the header's key, and the engine refuses
        run(QStringLiteral(
            "INSERT INTO tbInventario01 (C_Inv, Codemp, DtaInv, Qtd, Qtd_Sis, QtdDif, Itens, Status, NomeResp, idInvAnterior, "
            "QtdDifAnterior, dtaAlteracao, RespAlteracao, dtaConfirmacao, RespConfirmacao) "
            "SELECT C_Inv, Codemp, DtaInv, COALESCE(SUM(Qtd), 0), COALESCE(SUM(Qtd_Sis), 0), COALESCE(SUM(Qtd - Qtd_Sis), 0), "
            "COUNT(Codprd), COALESCE(Status, 0), NomeResp, idInvAnterior, COALESCE(SUM(QtdDifAnterior), 0), DtaInv, NomeResp, DtaInv, "
            "NomeResp FROM tbInventario02 GROUP BY C_Inv, Codemp, DtaInv, COALESCE(Status, 0), NomeResp, idInvAnterior"));
    });
}

void TdmAtualiza2::moveStoreCertificates()
{
    // The store's certificate moved from the company row to a table of its
    // own, a row an environment: the production one takes the serial
    // number. The password is not copied: certificate passwords are kept
    // only in the secret store of the workstation that signs, and are typed
    // again in the company register. Copy and removal in one transaction,
    // so a stopped run leaves the columns to copy from.
    const QString serial = QStringLiteral("CertDigitalNumeroSerie");
    if (!has(QStringLiteral("Empresas"), serial) || !ops::TableExists(m_db, QStringLiteral("tbEmpresaCertifDigital")))
        return;
    step(u8("Atualizando: tbEmpresaCertifDigital."), [&] {
        run(QStringLiteral("INSERT INTO tbEmpresaCertifDigital (idempresa, ambientecertifdigital, numcertifdigital) "
                           "SELECT Codemp, 0, CertDigitalNumeroSerie FROM Empresas WHERE CertDigitalNumeroSerie IS NOT NULL "
                           "AND CertDigitalNumeroSerie <> ''"));
        say(u8("Excluindo: Empresas.CertDigitalNumeroSerie."));
        ops::DropColumn(m_db, QStringLiteral("Empresas"), serial);
        if (has(QStringLiteral("Empresas"), QStringLiteral("CertDigitalSenha"))) {
            say(u8("Excluindo: Empresas.CertDigitalSenha"));
            ops::DropColumn(m_db, QStringLiteral("Empresas"), QStringLiteral("CertDigitalSenha"));
        }
    });
}

} // namespace schema
