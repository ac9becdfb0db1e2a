#pragma once
// Databases made by older builds, for the upgrade and crash tests of the
// updater, and the checks those tests share. The build 420 one: the
// catalogue of that build (its narrower columns, without the columns build
// 420 brought), tables without the keys databases of that build lacked, and
// rows of the kind such databases hold.

#include "core/Db.h"
#include "core/Money.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"
#include "schema/TdmAtualiza2.h"

#include <QDateTime>
#include <QSqlRecord>
#include <QStringList>

#include <algorithm>

#include <gtest/gtest.h>

namespace oldbuilds {

using namespace Qt::StringLiterals;
using namespace schema;

class Sink : public UpdateSink {
public:
    QStringList lines;
    void ExibirMensagem(const QString& text) override { lines << text; }
    void MarcarEtapa(int) override {}
};

// The updater's whole run on d; its progress texts.
inline QStringList runUpdate(QSqlDatabase d)
{
    Sink sink;
    TdmAtualiza2::Options o;
    o.databaseName = d.databaseName();
    o.versionText = versionText(u"2019.5.31.2500"_s);
    try {
        TdmAtualiza2(d, sink, o).ExecutarAtualizacao();
    } catch (const db::Error& e) {
        ADD_FAILURE() << e.what() << " after: " << sink.lines.mid(sink.lines.size() - 3).join(u" / "_s).toStdString();
    }
    return sink.lines;
}

// The production plan of a build before 2000 over the plan tables of today:
// the plan's product in codprd (required), the before/after and standard
// quantities of the plan, the component's quantity in qtdite and its
// before/after quantities, without QtdPlanejado and QtdProduzido.
inline void oldProductionPlans(QSqlDatabase d)
{
    ops::RenameColumn(d, u"tbPCP01"_s, u"idProduto"_s, u"codprd"_s);
    for (const char* c : {"qtdAnterior money NOT NULL default 0", "qtdPosterior money NOT NULL default 0",
                          "qtdPadrao money NOT NULL default 0", "undPadrao varchar(6) NULL"})
        ops::AddColumnDeclared(d, u"tbPCP01"_s, QString::fromLatin1(c));
    for (const char* c : {"QtdPlanejado", "QtdProduzido"})
        ops::DropColumn(d, u"tbPCP02"_s, QString::fromLatin1(c));
    for (const char* c : {"qtdite money NOT NULL default 0", "qtdIteAnterior money NULL", "qtdItePosterior money NULL"})
        ops::AddColumnDeclared(d, u"tbPCP02"_s, QString::fromLatin1(c));
}

// What one query reads, as text (money as a decimal with two places).
struct Expected {
    const char* what;
    const char* sql;
    QString value;
    bool isMoney = false;
};

inline void expectValues(QSqlDatabase d, std::initializer_list<Expected> cases)
{
    for (const Expected& c : cases) {
        const QVariant v = db::scalar(d, QString::fromLatin1(c.sql));
        const QString got = !c.isMoney ? v.toString() : v.isNull() ? u"NULL"_s : Money::fromDb(v).toDecimalString(2);
        EXPECT_EQ(got, c.value) << c.what;
    }
}

// Whether the engine refuses a text longer than an old column (PostgreSQL
// keeps the widths; SQLite none).
inline bool refuses(QSqlDatabase d, const QString& sql, const QVariantList& params)
{
    try {
        db::exec(d, sql, params);
    } catch (const db::Error&) {
        return true;
    }
    return false;
}

inline QVariant m(int units)
{
    return Money::fromUnits(units).toDb();
}


// Products with their classification, stock, counts, documents, payment
// lines, customers, suppliers, payment kinds, workstations and menus.
inline void fillBuild420Registers(QSqlDatabase d)
{
    const QDateTime t1(QDate(2014, 6, 1), QTime(10, 0));
    const QVariant none;
    // payment lines of databases of that build had no item number in the key
    ops::DropKeyConstraints(d, u"Notven3"_s);
    ops::AlterColumnDeclared(d, u"Notven3"_s, u"Item int NULL"_s);
    db::exec(d, u"INSERT INTO Marcas (Codmar, Descri, Codforn) VALUES ('M1', 'Marca', 'F1')"_s);
    db::exec(d, u"INSERT INTO Segmento (Codseg, Nomseg) VALUES ('S1', 'Segmento')"_s);
    db::exec(d, u"INSERT INTO Grupos (Codgrp, Desgrp) VALUES ('G1', 'Grupo')"_s);
    db::exec(d, u"INSERT INTO Linhas (Codlin, Nomlin, NCM, Und, Codmar, Codseg, Codgrp) VALUES "
                "('L1', 'Linha', '2202.10.00', 'U N', 'M1', 'S1', 'G1'), ('L2', 'Outra', '22.02.99.001', 'UN', NULL, NULL, NULL)"_s);
    db::exec(d, u"UPDATE Prodto SET Codlin = 'L1', Codmod = 'MD1', precocompra = ?, precovenda = ? WHERE Codprd = 'P1'"_s, {m(4), m(10)});
    db::exec(d, u"UPDATE Prodto SET precocompra = NULL, precovenda = ? WHERE Codprd = 'P2'"_s, {m(10)});
    // a code with blanks, whose stock row, item and movement name it so
    db::exec(d, u"INSERT INTO Prodto (Codprd, Cod_Produto, Codlin, precocompra, precovenda) VALUES (' P 3', '30', 'L1', ?, ?)"_s,
             {m(0), m(9)});
    db::exec(d, u"INSERT INTO Estoq (Codprd, Codloj, PrecoCompra, PrecoVenda) VALUES (' P 3', '01', ?, ?), ('P1', '01', ?, ?)"_s,
             {m(6), m(9), m(4), m(10)});
    db::exec(d, u"INSERT INTO tbInventario02 (CODEMP, DTAINV, C_INV, Codprd, UND, qtd) VALUES ('0001', ?, '1', 'P1', 'U N', ?)"_s,
             {t1, m(3)});
    // a purchase item with its prices the old way round, and a sale item
    const char* item = "INSERT INTO Iteven (Numnfi, DTASAI, Codloj, Status, ITENS, Codprd, Codlin, Quanti, prccus, prcven, "
                       "Prcped, und, undped) VALUES (?, ?, '01', ?, 1, ?, 'L1', ?, ?, ?, ?, ?, ?)";
    db::exec(d, QString::fromLatin1(item), {u"000001"_s, t1, 3, u"P1"_s, m(2), m(10), m(15), none, u"UN"_s, u"UN"_s});
    db::exec(d, QString::fromLatin1(item), {u"000002"_s, t1, 1, u" P 3"_s, m(1), m(8), m(20), m(0), u"U N"_s, u"UN"_s});
    // an alternative unit of the line, its price of that time in Prcven, and
    // an order item in that unit without its ordered price
    ops::AddColumnDeclared(d, u"tbConversaoUND"_s, u"Prcven money NULL"_s);
    db::exec(d, u"INSERT INTO tbConversaoUND (Codigo, Und, Multiplo, Prcven, PrecoVenda) VALUES ('L1', 'CX', 12, ?, ?)"_s, {m(7), m(9)});
    db::exec(d, QString::fromLatin1(item), {u"000003"_s, t1, 2, u"P1"_s, m(1), m(60), m(84), none, u"UN"_s, u"CX"_s});
    db::exec(d, u"INSERT INTO Notven (Numnfi, Dtanfi, Codloj, Status, Cancelado, RespCancel) VALUES ('000002', ?, '01', 1, 0, 'ANA')"_s,
             {t1});
    // payment lines without a number, one of their document numbered
    const char* line = "INSERT INTO Notven3 (Numnfi, Dtanfi, Codloj, Codope, Item, Vlrpag) VALUES ('000002', ?, '01', ?, ?, ?)";
    db::exec(d, QString::fromLatin1(line), {t1, u"001"_s, none, m(5)});
    db::exec(d, QString::fromLatin1(line), {t1, u"001"_s, none, m(7)});
    db::exec(d, QString::fromLatin1(line), {t1, u"002"_s, 1, m(3)});
    db::exec(d, u"INSERT INTO Clientes (Codcli, Nomcli, Cpf, Cgc, Ie1) VALUES ('000001', 'Fulano', '123.456.789-01', "
                "'12.345.678/0001-90', '123.456.789')"_s);
    db::exec(d, u"INSERT INTO Fornecedor (codforn, Cgc, InscEst) VALUES ('0001', '1.234.567/8-90', '123.456.789')"_s);
    db::exec(d, u"INSERT INTO Tipcrd (CODTIP, NOMTIP) VALUES ('01', 'DINHEIRO'), ('02', 'CARTAO')"_s);
    db::exec(d, u"INSERT INTO tbComputador (computador) VALUES ('CAIXA01')"_s);
    db::exec(d, u"INSERT INTO tbMenus (msDescricao) VALUES (?)"_s, {u"Relatório de Emissão´"_s});
}


// The columns builds 420 and 500 took away, as databases of those builds
// hold them: NOT NULL without a default, every row filled. While they are
// there an insert that does not name them is refused.
struct RemovedColumn {
    const char* table;
    const char* column;
    const char* type;
    const char* value;
    bool by420 = false; // build 420 took it away (a build 500 database has it no more)
};
inline const RemovedColumn kRemovedColumns[] = {
    {"Linhas", "precovenda", "money", "12"},         {"Linhas", "precocompra", "money", "6"},
    {"Linhas", "origem", "varchar(1)", "'0'"},       {"Linhas", "projcod", "varchar(10)", "'P'"},
    {"Linhas", "sistem", "varchar(10)", "'S'"},      {"Linhas", "description", "varchar(100)", "'d'"},
    {"Estoq", "codlinx", "varchar(10)", "'x'"},      {"Estoq", "codprdx", "varchar(20)", "'x'"},
    {"Estoq", "precoxvenda", "money", "3"},          {"Iteven", "codlinx", "varchar(10)", "'x'"},
    {"Iteven", "codprdx", "varchar(20)", "'x'"},     {"Iteven", "codlinold", "varchar(10)", "'x'"},
    {"Iteven", "codprdold", "varchar(20)", "'x'"},   {"tbPerfilUsuarios", "aOrdem", "int", "1"},
    {"tbPlanoContas", "aOrdem", "int", "1", true}, {"Iteven", "aOrdem", "int", "1", true},
    {"Notven", "aOrdem", "int", "1", true},
};

// A database of build 500 went through build 420, which took its columns
// away (through420).
inline void addRemovedColumns(QSqlDatabase d, bool through420 = false)
{
    for (const RemovedColumn& c : kRemovedColumns) {
        if (through420 && c.by420)
            continue;
        const QString table = QString::fromLatin1(c.table), column = QString::fromLatin1(c.column);
        ops::AddColumnDeclared(d, table, column + u' ' + QString::fromLatin1(c.type) + u" NOT NULL DEFAULT "_s + QString::fromLatin1(c.value));
        db::exec(d, u"UPDATE "_s + table + u" SET "_s + column + u" = "_s + QString::fromLatin1(c.value));
        ops::sp_Excluir_Restricao(d, table, column);
    }
}

// The items' update trigger of build 420: every update of an item copied its
// sale price into its table price.
inline void addOldItemTrigger(QSqlDatabase d)
{
    if (db::engineOf(d) == db::Engine::PostgreSQL) {
        db::exec(d, u"CREATE FUNCTION fn_itens_preco_tabela() RETURNS trigger LANGUAGE plpgsql AS "
                    "'BEGIN NEW.Prctab := NEW.prcven; RETURN NEW; END'"_s);
        db::exec(d, u"CREATE TRIGGER \"UPD_ITEVEN\" BEFORE UPDATE ON Iteven FOR EACH ROW EXECUTE FUNCTION fn_itens_preco_tabela()"_s);
        return;
    }
    db::exec(d, u"CREATE TRIGGER UPD_ITEVEN AFTER UPDATE ON Iteven FOR EACH ROW WHEN NEW.Prctab IS NOT NEW.prcven "
                "BEGIN UPDATE Iteven SET Prctab = NEW.prcven WHERE rowid = NEW.rowid; END"_s);
}

inline void fillBuild420(QSqlDatabase d)
{
    createFromCatalogue(d, Catalogue::atBuild(420));
    // databases of that build kept movements and accounts without keys
    ops::DropKeyConstraints(d, u"tbMovEstoq"_s);
    ops::DropKeyConstraints(d, u"tbPlanoContas"_s);
    ops::AlterColumnDeclared(d, u"tbMovEstoq"_s, u"id_mov int NULL"_s);
    ops::AlterColumnDeclared(d, u"tbMovEstoq"_s, u"CODEMP varchar(4) NULL"_s);
    ops::AlterColumnDeclared(d, u"tbPlanoContas"_s, u"Codigo varchar(10) NULL"_s);
    db::exec(d, u"DELETE FROM tbVersaoSistema"_s);
    db::exec(d, u"INSERT INTO tbVersaoSistema (build, sprintAtualizacao) VALUES (?, 0)"_s, {u"2014.6.10 (Build 420)"_s});
    db::exec(d, u"INSERT INTO Prodto (Codprd, Cod_Produto) VALUES ('P1', '10'), ('P2', '20')"_s);
    const QDateTime t1(QDate(2014, 6, 1), QTime(10, 0));
    const QDateTime t2(QDate(2014, 6, 2), QTime(11, 0));
    const char* ins = "INSERT INTO tbMovEstoq (id_mov, CODEMP, Codprd, Dtadoc, Dtamov, Quanti, ObsDoc) VALUES (?, ?, ?, ?, ?, ?, ?)";
    const QVariant none;
    const QList<QVariantList> moves = {
        {7, u"0001"_s, u"P1"_s, t1, t1, m(5), u"entrada"_s},
        {9, u"0001"_s, u"P2"_s, t1, t1, m(3), u"entrada"_s},
        // two movements of one product at one instant, and no number
        {none, u"0001"_s, u"P1"_s, t2, t2, m(-1), u"venda"_s},
        {none, u"0001"_s, u"P1"_s, t2, t2, m(-2), u"venda"_s},
        {none, none, u"P2"_s, t2, none, m(4), u"sem empresa"_s},
    };
    for (const QVariantList& r : moves)
        db::exec(d, QString::fromLatin1(ins), r);
    for (int i = 1; i <= 12; ++i)
        db::exec(d, u"INSERT INTO tbPlanoContas (Codigo, Conta, Descricao, CD) VALUES (?, ?, ?, 'D')"_s,
                 {QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0')), QStringLiteral("1.%1").arg(i, 2, 10, QLatin1Char('0')),
                  QStringLiteral("Conta %1").arg(i)});
    db::exec(d, u"INSERT INTO tbPlanoContas (Codigo, Conta, Descricao, CD) VALUES (NULL, '3.01', 'Terceira', NULL), "
                "('', '2.01', 'Primeira', 'C'), (NULL, '2.02', 'Segunda', 'D')"_s);
    for (int i = 1; i <= 4; ++i)
        db::exec(d, u"INSERT INTO tbContas00 (idxcr0, Numtit, PlanoConta, Vlrtot) VALUES (?, ?, ?, ?)"_s,
                 {i, QString::number(100 + i), QStringLiteral("%1").arg(i * 3, 6, 10, QLatin1Char('0')), m(10 * i)});
    const char* inst = "INSERT INTO tbContas01 (idxcr1, Numtit, Status, Dtapag, Valor, TotJuros, Protesto, Desconto, Vlrpag) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";
    db::exec(d, QString::fromLatin1(inst), {1, u"101"_s, 1, t1, m(100), m(5), m(0), m(10), m(90)});   // paid 90, reckoned 95
    db::exec(d, QString::fromLatin1(inst), {2, u"102"_s, 1, none, m(100), m(5), m(0), m(10), m(90)}); // not settled
    db::exec(d, QString::fromLatin1(inst), {3, u"103"_s, 1, t1, m(50), m(0), m(0), m(0), m(50)});
    fillBuild420Registers(d);
    addRemovedColumns(d);
    addOldItemTrigger(d);
}


// Rows and sums of amounts of the fixture's tables.
inline QStringList totals(QSqlDatabase d)
{
    QStringList out;
    for (const char* sql :
         {"SELECT COUNT(*), SUM(Quanti) FROM tbMovEstoq", "SELECT COUNT(*) FROM tbPlanoContas", "SELECT COUNT(*), SUM(Vlrtot) FROM tbContas00",
          "SELECT COUNT(*), SUM(Vlrpag) FROM tbContas01", "SELECT COUNT(*), SUM(precovenda) FROM Prodto",
          "SELECT COUNT(*), SUM(PrecoVenda) FROM Estoq", "SELECT COUNT(*), SUM(qtd) FROM tbInventario02",
          "SELECT COUNT(*), SUM(Quanti), SUM(prccus) + SUM(prcven) FROM Iteven", "SELECT COUNT(*) FROM Notven",
          "SELECT COUNT(*), SUM(Vlrpag) FROM Notven3", "SELECT COUNT(*) FROM Clientes", "SELECT COUNT(*) FROM Fornecedor",
          "SELECT COUNT(*) FROM tbComputador", "SELECT COUNT(*) FROM tbMenus"}) {
        const QSqlRecord r = db::fetchAll(d, QString::fromLatin1(sql)).value(0);
        QStringList f;
        for (int i = 0; i < r.count(); ++i)
            f << r.value(i).toString();
        out << QString::fromLatin1(sql).section(u" FROM "_s, 1) + u": "_s + f.join(u'|');
    }
    return out;
}

// Every row of the fixture's tables, column by column in name order (the
// instants an update writes left out), and the columns of every table.
inline QStringList contents(QSqlDatabase d)
{
    QStringList out;
    for (const char* t : {"tbMovEstoq", "tbPlanoContas", "tbContas00", "tbContas01", "Prodto", "Estoq", "Linhas", "tbInventario02",
                          "Iteven", "Notven", "Notven3", "Clientes", "Fornecedor", "Tipcrd", "tbComputador", "tbMenus", "tbVersaoSistema"}) {
        QStringList rows;
        for (const QSqlRecord& r : db::fetchAll(d, u"SELECT * FROM "_s + QString::fromLatin1(t))) {
            QStringList f;
            for (int i = 0; i < r.count(); ++i) {
                const QString name = r.fieldName(i).toLower();
                if (name.startsWith(u"dtinser"_s) || name == u"dtatualizacao"_s || name == u"dtalterar"_s)
                    continue;
                f << name + u'=' + (r.isNull(i) ? u"NULL"_s : r.value(i).toString());
            }
            f.sort();
            rows << f.join(u'|');
        }
        rows.sort();
        out << QString::fromLatin1(t) + u": "_s + rows.join(u" / "_s);
    }
    for (const TableDef& t : Catalogue::current().tables()) {
        QStringList cols;
        for (const QSqlRecord& r : db::fetchAll(d, db::engineOf(d) == db::Engine::SQLite
                                                       ? u"SELECT lower(name) || ' ' || type FROM pragma_table_info(?)"_s
                                                       : u"SELECT column_name || ' ' || data_type || COALESCE(character_maximum_length, 0) "
                                                         "FROM information_schema.columns WHERE table_schema = current_schema() "
                                                         "AND table_name = lower(?)"_s,
                                                {t.name}))
            cols << r.value(0).toString();
        cols.sort();
        out << t.name + u" columns: "_s + cols.join(u", "_s);
    }
    return out;
}

} // namespace oldbuilds
