#include "schema/TdmAtualiza2.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/Tconexao.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"
#include "schema/UpdateLock.h"
#include "schema/catalogue/Fragments.h"

#include <QHash>
#include <QSqlRecord>

#include <algorithm>
#include <csignal>

namespace schema {

namespace {
QString u8(const char* t)
{
    return QString::fromUtf8(t);
}
} // namespace

const QStringList& stepCaptions()
{
    static const QStringList c = {
        u8("Boas Vindas"),
        u8("Verificando Collate"),
        u8("Verificando Parâmetros"),
        u8("Criando Novas Tabelas"),
        u8("Atualizando Tabelas"),
        u8("Removendo Tabelas Antigas"),
        u8("Atualizando SPs"),
        u8("Atualizando Restrições"),
        u8("Atualizando Índices e Views"),
        u8("Atualizando Versão do Sistema"),
        u8("Atualização Finalizada"),
    };
    return c;
}

int stepPercent(int step)
{
    return (step - 1) * 10;
}

const QList<Rung>& versionLadder()
{
    static const QList<Rung> r = {
        {u8("Build 420"), 3},
        {u8("Build 500"), 3},
        {u8("Build 1600"), 6},
        {u8("Build 2000"), 9},
        {u8("Build 2500"), 11},
        {u8("Build 2500 sprint12"), 12},
        {u8("Build 2500 sprint13"), 13},
        {u8("Build 2500 sprint14"), 14},
        {u8("Build 2500 sprint15"), 15},
    };
    return r;
}

int firstRung(int s)
{
    if (s < 4 || s > 15)
        return 0;
    if (s <= 6)
        return 2;
    if (s <= 9)
        return 3;
    if (s <= 11)
        return 4;
    return s - 7;   // 12 -> rung 6 (index 5) ... 15 -> rung 9 (index 8)
}

QString versionText(const QString& dottedVersion)
{
    // the text the programs compare with their own version
    return Tconexao::FormatVersionText(dottedVersion);
}

const QStringList& obsoleteTables()
{
    static const QStringList t = {
        u8("Duppaga"), u8("Abertura"), u8("Analitico1"), u8("Arel"), u8("CECCMER"), u8("CodigoBarra"), u8("ConfigECF"),
        u8("Contatos"), u8("Cor"), u8("Ent1"), u8("Ent2"), u8("Entreg"), u8("Fone_Contatos"), u8("Funcionario"),
        u8("Impostos"), u8("Inv1"), u8("Inv2"), u8("Iteent"), u8("Itens_Estoque"), u8("Logradouro"), u8("Lojas"),
        u8("Notent"), u8("Num"), u8("Orc_Iteven"), u8("Orc_Notven"), u8("Orc1"), u8("Origem"), u8("Pedido1"),
        u8("Pedido2"), u8("tbBairro"), u8("tbListaMaterialEscolar01"), u8("tbListaMaterialEscolar02"),
        u8("tbProdutosMaterialEscolar"), u8("Transf1"), u8("Transf2"), u8("tbWindows7"), u8("cGrupo"), u8("Cadrec"),
        u8("Cecccli"), u8("Caixa"), u8("tipoIcm"), u8("Variaveis"), u8("tmpClientes"), u8("temp_cli"), u8("tbtempVenc"),
        u8("tbReg"), u8("tbRegiao"), u8("tblstped"), u8("ped_tempCli"),
        u8("Funcionarios"), u8("Dados_Temp_cli"), u8("cons_conferidos"), u8("codtributario"), u8("cidade"),
    };
    return t;
}

const QStringList& obsoleteProcedures()
{
    static const QStringList p = {
        u8("Excluir"), u8("Repetidos"), u8("sp_Apuracao"), u8("Sp_Atualiza_Conta_Notas"), u8("Sp_Atualiza_Dados"),
        u8("Sp_ContasVencimento"), u8("Sp_Curva_ABC"), u8("Sp_delete_Modelo"), u8("Sp_delete_Prodto"),
        u8("Sp_Fechamento_Por_Dia"), u8("Sp_Insert_Clientes_Notas"), u8("Sp_Insert_Cores"), u8("Sp_Insert_Modelo"),
        u8("Sp_Insert_Modelo_Vestrane"), u8("Sp_Insert_Prodto"), u8("Sp_Insert_Prodto_Vestrane"), u8("Sp_InsOrc_Notven"),
        u8("Sp_Livros_fiscais"), u8("Sp_Manut_Funciona"), u8("Sp_Manut_Modelo"), u8("sp_Mov_Estoque"),
        u8("sp_Mov_Estoque_Resumo"), u8("Sp_Orc2_Temp"), u8("Sp_Orca"), u8("Sp_Param_Clientes"),
        u8("sp_Pesq_Estoq_Vestrane"), u8("Sp_Pesq_modelo"), u8("Sp_Pesq_Modelo_Vestrane"), u8("Sp_Pesq_PagCupom"),
        u8("Sp_Pesq_Prodto"), u8("Sp_Pesq_Prodto_Vestrane"), u8("Sp_Rel_Aprazo"), u8("Sp_Rel_Cartao"), u8("Sp_Rel_Cheque"),
        u8("Sp_Rel_Fecha_Dia"), u8("Sp_Rel_NotaOrc"), u8("sp_Reprocessa_Cardex"), u8("sp_Reprocessa_Mov_Produto"),
        u8("sp_Resumo_Faturamento"), u8("Sp_Trib_Produtos"), u8("Sp_Update_NumNota"), u8("Sp_VerExistCodprd"),
        u8("Tabelas_temporarias"), u8("teste2_Conversao"), u8("Atualiza"), u8("Atualiza1"), u8("sp_AjustaCupom"),
    };
    return p;
}

TdmAtualiza2::TdmAtualiza2(QSqlDatabase db, UpdateSink& sink, Options options)
    : m_db(db), m_sink(sink), m_options(std::move(options))
{
}

void TdmAtualiza2::say(const QString& text)
{
    ++m_reports;
    m_sink.ExibirMensagem(text);
}

void TdmAtualiza2::mark(int step)
{
    m_sink.MarcarEtapa(step);
}

void TdmAtualiza2::ExecutarAtualizacao()
{
    // a second update of the same database is refused before it changes anything
    const UpdateLock lock(m_db);
    m_reports = 0;
    m_parameterRowsPending.clear();
    const QString database = m_options.databaseName;
    TruncarBanco(database);
    mark(2);
    say(stepCaptions().at(1));
    VerificarCollate(database);
    mark(3);
    VerificarParametros();
    mark(4);
    CriarNovasTabelas();
    mark(5);
    NormalizarDatas();
    AtualizarBuilds();
    scaleDocumentItemNumbers();
    mark(6);
    RemoverTabelasAntigas();
    mark(7);
    AtualizarSPs();
    mark(8);
    AtualizarRestricoes();
    mark(9);
    AtualizarIndices();
    AtualizarViews();
    TruncarBanco(database);
    mark(10);
    GravarVersaoSistema();
    AtualizarEstatisticas();
    mark(11);
}

// --- steps 2 and 9: shrink and collation ------------------------------------

void TdmAtualiza2::TruncarBanco(const QString& database)
{
    Q_UNUSED(database);
    say(u8("Truncando Banco de Dados."));
    // hands back free space without moving data: the write-ahead log on
    // SQLite, the empty pages at the end of each table on PostgreSQL
    if (db::engineOf(m_db) == db::Engine::SQLite)
        db::exec(m_db, QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    else {
        // a login that owns the database but is no superuser may not vacuum
        // the server's shared catalogues: PostgreSQL skips them with one
        // warning each, which says nothing to whoever runs the update
        db::exec(m_db, QStringLiteral("SET client_min_messages = error"));
        db::exec(m_db, QStringLiteral("VACUUM"));
        db::exec(m_db, QStringLiteral("SET client_min_messages = warning"));   // the connection's own level
    }
}

void TdmAtualiza2::VerificarCollate(const QString& database)
{
    Q_UNUSED(database);
    // SQLite registers the ci_ai collation and function on the program's own
    // connections only: the file names neither, so the sqlite3 shell and the
    // other SQLite tools open it. A file written when the columns declared
    // COLLATE ci_ai is rewritten here, table by table, keeping every row.
    // A PostgreSQL database carries the collation and the function as
    // objects of its own.
    if (db::engineOf(m_db) == db::Engine::SQLite) {
        ops::RemoveCiAiFromSqliteFile(m_db, [this](const QString& name) { say(u8("Removendo collate ci_ai: ") + name); });
        return;
    }
    const int present = db::scalar(m_db, QStringLiteral(
                                             "SELECT (SELECT COUNT(*) FROM pg_collation WHERE collname = 'ci_ai' "
                                             "AND collnamespace = 'public'::regnamespace) "
                                             "+ (SELECT COUNT(*) FROM pg_proc WHERE proname = 'ci_ai' "
                                             "AND pronamespace = 'public'::regnamespace)")).toInt();
    if (present >= 2)
        return;
    // a database the updater has never run on gets them without a question:
    // they are the updater's own, and nothing of the suite can live without
    if (!ops::TableExists(m_db, QStringLiteral("tbVersaoSistema"))) {
        db::installServerObjects(m_db);
        return;
    }
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.defaultYes = false;
    p.caption = u8("Alerta");
    p.text = u8("O collate é diferente do collate padrão do sistema!\rDeseja alterar agora?");
    if (!prompts::ask(p).accepted())
        return;
    try {
        db::installServerObjects(m_db);
    } catch (const db::Error&) {
        prompts::warning(u8("Por algum motivo, o Versix não conseguiu alterar o COLLATE para ci_ai\r"
                            "Mas o seu sistema funcionará normalmente."));
    }
}

// --- step 3: parameter tables ------------------------------------------------

void TdmAtualiza2::AtualizarTabelaVersao()
{
    // on a database without the version table, step 4 creates it complete
    if (!ops::TableExists(m_db, QStringLiteral("tbVersaoSistema")))
        return;
    if (!ops::ColumnExists(m_db, QStringLiteral("tbVersaoSistema"), QStringLiteral("dtAtualizacao"))) {
        say(u8("tabela: tbVersaoSistema.dtAtualizacao"));
        ops::AddDateTimeColumn(m_db, QStringLiteral("tbVersaosistema"), QStringLiteral("dtAtualizacao"), false);
    }
    if (!ops::ColumnExists(m_db, QStringLiteral("tbVersaoSistema"), QStringLiteral("sprintAtualizacao"))) {
        say(u8("tabela: tbVersaoSistema.sprintAtualizacao"));
        ops::AddIntColumn(m_db, QStringLiteral("tbVersaosistema"), QStringLiteral("sprintAtualizacao"), 1);
    }
}

void TdmAtualiza2::registerParameterRows(bool afterCreation)
{
    const QStringList tables = afterCreation ? m_parameterRowsPending
                                             : QStringList{QStringLiteral("tbParametroSistemaDef"), QStringLiteral("tbParametroSistema")};
    if (afterCreation)
        m_parameterRowsPending.clear();
    // a database older than build 500 lacks columns the rows are written
    // with: its rows are created once step 4 has completed the tables
    const bool old = !afterCreation && firstRung(GetDatabaseSprint()) == 0;
    for (const QString& t : tables) {
        // the rows of a table that does not exist yet are created once step 4 has made it
        if (old || !ops::TableExists(m_db, t)) {
            m_parameterRowsPending.append(t);
            continue;
        }
        say(u8("Atualizando: ") + t);
        if (m_options.registerComputer)
            m_options.registerComputer(t);
    }
}

void TdmAtualiza2::VerificarParametros()
{
    say(u8("Criando: tbVersaoSistema.dtAtualizacao"));
    AtualizarTabelaVersao();
    registerParameterRows(false);
}

// --- step 4: new tables, rights ----------------------------------------------

void TdmAtualiza2::CriarNovasTabelas()
{
    // the rights of a profile table that exists are announced one by one
    if (ops::TableExists(m_db, QStringLiteral("tbPerfilUsuarios")))
        AtualizarDireitos();
    // a database of a build before 500 has narrower text columns than the
    // rows step 4 loads and the programs write
    if (firstRung(GetDatabaseSprint()) == 0)
        widenTextColumns();
    addColumnsWithFirstValues();
    createCurrentDatabase(m_db, [this](const QString& t) { say(t); });
    RemoverDireitosObsoletos();
    registerParameterRows(true);
}

void TdmAtualiza2::AtualizarDireitos()
{
    for (const QString& r : Catalogue::current().rightColumns())
        IncluirDireito(r);
}

void TdmAtualiza2::IncluirDireito(const QString& right)
{
    if (ops::ColumnExists(m_db, QStringLiteral("tbPerfilUsuarios"), right))
        return;
    say(u8("Incluido Direito: ") + right + u'.');
    ops::AddBitColumn(m_db, QStringLiteral("tbPerfilUsuarios"), right, 0);
    db::exec(m_db, QStringLiteral("UPDATE tbPerfilUsuarios SET %1 = 0").arg(ops::checkedName(right)));
}

void TdmAtualiza2::RemoverDireitosObsoletos()
{
    RemoverDireito(QStringLiteral("GeralAbrirGaveta"));
}

void TdmAtualiza2::RemoverDireito(const QString& right)
{
    if (!ops::ColumnExists(m_db, QStringLiteral("tbPerfilUsuarios"), right))
        return;
    say(u8("Removendo Direito: ") + right + u'.');
    ops::DropColumn(m_db, QStringLiteral("tbPerfilUsuarios"), right);
}

// --- step 5: dates, version ladder ---------------------------------------------

void TdmAtualiza2::NormalizarDatas()
{
    // SQLite keeps dates as text: every one in the form the programs write,
    // so the date keys and ranges compare as the instants do
    ops::NormaliseSqliteDates(m_db, [this](const QString& table) { say(u8("Normalizando datas: ") + table); });
}

int TdmAtualiza2::GetDatabaseSprint()
{
    if (!ops::ColumnExists(m_db, QStringLiteral("tbVersaoSistema"), QStringLiteral("sprintAtualizacao")))
        return 0;
    bool ok = false;
    const int s = db::scalar(m_db, QStringLiteral("SELECT sprintAtualizacao FROM tbVersaoSistema LIMIT 1")).toString().trimmed().toInt(&ok);
    return ok ? s : 0;
}

void TdmAtualiza2::GravarSprint(int sprint)
{
    if (!ops::ColumnExists(m_db, QStringLiteral("tbVersaoSistema"), QStringLiteral("sprintAtualizacao")))
        return;
    say(u8("Atualizando Sprint do Sistema."));
    if (db::scalar(m_db, QStringLiteral("SELECT COUNT(build) FROM tbVersaoSistema")).toInt() > 0)
        db::exec(m_db, QStringLiteral("UPDATE tbVersaoSistema SET sprintAtualizacao = ?"), {sprint});
}

void TdmAtualiza2::AtualizarBuilds()
{
    const QList<Rung>& ladder = versionLadder();
    for (int i = firstRung(GetDatabaseSprint()); i < ladder.size(); ++i) {
        m_sink.SetBuildLine(ladder.at(i).label);
        // step 4 has just created what the catalogue has and the database
        // lacked, and the catalogue is the schema every rung leads to: a
        // rung widens what an older build made narrower, completes the rows
        // that predate its columns and ends by stamping its sprint
        if (i == 0)
            AtualizarBuild420();
        else if (i == 1)
            AtualizarBuild500();
        else if (i == 2)
            AtualizarBuild1600();
        else if (i == 3)
            AtualizarBuild2000();
        else if (i == 4)
            AtualizarBuild2500();
        GravarSprint(ladder.at(i).sprint);
    }
    m_sink.SetBuildLine(QString());
}

// --- the data steps of builds 420 and 500 -------------------------------------------

void TdmAtualiza2::step(const QString& text, const std::function<void()>& work)
{
    // the progress text first, so the log shows the step a stopped run was in
    if (!text.isEmpty())
        say(text);
    db::Transaction tr(m_db);
    work();
    // VERSIX_KILL_AT_STEP=n ends the process with SIGKILL in the n-th data
    // step, its work done and not committed: how the crash tests stop a run
    static const int killAt = qEnvironmentVariableIntValue("VERSIX_KILL_AT_STEP");
    if (++m_steps == killAt)
        ::raise(SIGKILL);
    tr.commit();
}

namespace {

struct TextColumn {
    int length = -1;   // 0: unlimited; -1: no text
    bool nullable = true;
};

// The text columns of a table as the database declares them, by lower-case name.
QHash<QString, TextColumn> existingTextColumns(QSqlDatabase db, const QString& table)
{
    QHash<QString, TextColumn> out;
    if (db::engineOf(db) == db::Engine::SQLite) {
        for (const QSqlRecord& r : db::fetchAll(db, QStringLiteral("SELECT lower(name), upper(type), \"notnull\" FROM pragma_table_info(?)"), {table})) {
            const QString type = r.value(1).toString();
            TextColumn c;
            c.nullable = r.value(2).toInt() == 0;
            if (type == u"TEXT" || type == u"CLOB")
                c.length = 0;
            else if (type.contains(u"CHAR")) {
                const qsizetype open = type.indexOf(u'(');
                c.length = open < 0 ? 0 : type.mid(open + 1).section(u')', 0, 0).trimmed().toInt();
            }
            out.insert(r.value(0).toString(), c);
        }
        return out;
    }
    for (const QSqlRecord& r : db::fetchAll(db, QStringLiteral("SELECT lower(column_name), data_type, character_maximum_length, is_nullable "
                                                               "FROM information_schema.columns WHERE table_schema = current_schema() "
                                                               "AND table_name = lower(?)"),
                                            {table})) {
        const QString type = r.value(1).toString();
        TextColumn c;
        c.nullable = r.value(3).toString() == u"YES";
        if (type == u"text")
            c.length = 0;
        else if (type == u"character varying" || type == u"character")
            c.length = r.value(2).isNull() ? 0 : r.value(2).toInt();
        out.insert(r.value(0).toString(), c);
    }
    return out;
}

} // namespace

void TdmAtualiza2::widenTextColumns()
{
    // every text column to the width of the catalogue (the widest any build
    // gives), before the new rows of step 4 arrive; a column is never
    // narrowed, so no stored text is cut. One statement per column (a table
    // rebuild in one transaction on SQLite): a stopped run leaves each column
    // either widened or as it was.
    for (const TableDef& t : Catalogue::current().tables()) {
        if (!ops::TableExists(m_db, t.name))
            continue;
        const QHash<QString, TextColumn> existing = existingTextColumns(m_db, t.name);
        for (const ColumnDef& c : t.columns) {
            if (c.type != db::ColumnType::VarChar && c.type != db::ColumnType::Text)
                continue;
            const TextColumn now = existing.value(c.name.toLower());
            const int wanted = c.type == db::ColumnType::Text ? 0 : c.length;
            if (now.length <= 0 || (wanted > 0 && now.length >= wanted))
                continue;
            say(u8("tabela: ") + t.name + u'.' + c.name);
            const QString type = wanted == 0 ? QStringLiteral("text") : QStringLiteral("varchar(%1)").arg(wanted);
            ops::AlterColumnDeclared(m_db, t.name, c.name + u' ' + type + (now.nullable ? u8(" NULL") : u8(" NOT NULL")));
        }
    }
}

void TdmAtualiza2::numberStockMovements()
{
    const QString t = QStringLiteral("tbMovEstoq");
    if (!ops::TableExists(m_db, t))
        return;
    const bool pg = db::engineOf(m_db) == db::Engine::PostgreSQL;
    step(u8("tabela: Atualizando campo Codemp"), [&] {
        db::exec(m_db, QStringLiteral("UPDATE tbMovEstoq SET Codemp = ? WHERE Codemp IS NULL"), {QStringLiteral("0001")});
    });
    // every movement without a number gets one of its own, counted on from
    // the highest: movements of one product at one instant are still
    // separate rows of the key (number, company)
    step(u8("Substituindo tabela: tbMovEstoq"), [&] {
        if (db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbMovEstoq WHERE ID_Mov IS NULL")).toInt() == 0)
            return;
        // under the update lock (UpdateLock) and the statement's own write
        const qint64 base = db::scalar(m_db, QStringLiteral("SELECT COALESCE(MAX(ID_Mov), 0) FROM tbMovEstoq")).toLongLong();
        const QString row = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
        db::exec(m_db, QStringLiteral("UPDATE tbMovEstoq SET ID_Mov = n.rn + ? FROM (SELECT %1 AS r, row_number() OVER "
                                      "(ORDER BY Codemp, Dtamov, %1) AS rn FROM tbMovEstoq WHERE ID_Mov IS NULL) n "
                                      "WHERE tbMovEstoq.%1 = n.r")
                           .arg(row),
                 {base});
    });
    step(u8("tabela: tbMovEstoq.Dtamov"), [&] { db::exec(m_db, QStringLiteral("UPDATE tbMovEstoq SET Dtamov = Dtadoc WHERE Dtamov IS NULL")); });
    if (ops::ColumnExists(m_db, t, QStringLiteral("Cod_Produto")) && ops::ColumnExists(m_db, QStringLiteral("Prodto"), QStringLiteral("Cod_Produto")))
        step(u8("tabela: tbMovEstoq.Cod_Produto"), [&] {
            db::exec(m_db, QStringLiteral("UPDATE tbMovEstoq SET Cod_Produto = (SELECT MIN(p.Cod_Produto) FROM Prodto p "
                                          "WHERE p.Codprd = tbMovEstoq.Codprd) WHERE Cod_Produto IS NULL AND EXISTS "
                                          "(SELECT 1 FROM Prodto p WHERE p.Codprd = tbMovEstoq.Codprd AND p.Cod_Produto IS NOT NULL)"));
        });
}

void TdmAtualiza2::renumberChartOfAccounts()
{
    if (!ops::TableExists(m_db, QStringLiteral("tbPlanoContas")))
        return;
    const bool pg = db::engineOf(m_db) == db::Engine::PostgreSQL;
    // an account without a code gets one of its own, six digits, counted on
    // from the highest numeric code; the accounts that have one keep it, so
    // every entry that names an account still finds it
    step(u8("Substituindo tabela: tbPlanoContas"), [&] {
        if (db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM tbPlanoContas WHERE Codigo IS NULL OR Codigo = ''")).toInt() == 0)
            return;
        qint64 highest = 0;
        for (const QSqlRecord& r : db::fetchAll(m_db, QStringLiteral("SELECT Codigo FROM tbPlanoContas WHERE Codigo IS NOT NULL"))) {
            bool ok = false;
            const qint64 n = r.value(0).toString().trimmed().toLongLong(&ok);
            if (ok && n > highest)
                highest = n;
        }
        const QString row = pg ? QStringLiteral("ctid") : QStringLiteral("rowid");
        const QString code = pg ? QStringLiteral("lpad(CAST(n.rn + ? AS TEXT), 6, '0')") : QStringLiteral("printf('%06d', n.rn + ?)");
        // lpad cuts a longer text: past 999999 the number stands as it is
        const QString sql = QStringLiteral("UPDATE tbPlanoContas SET Codigo = CASE WHEN n.rn + ? > 999999 THEN CAST(n.rn + ? AS TEXT) "
                                           "ELSE %2 END FROM (SELECT %1 AS r, row_number() OVER (ORDER BY Conta, %1) AS rn "
                                           "FROM tbPlanoContas WHERE Codigo IS NULL OR Codigo = '') n WHERE tbPlanoContas.%1 = n.r")
                                .arg(row, code);
        db::exec(m_db, sql, {highest, highest, highest});
    });
    if (ops::ColumnExists(m_db, QStringLiteral("tbPlanoContas"), QStringLiteral("CD")))
        step(u8("tabela: tbPlanoContas.CD"), [&] {
            db::exec(m_db, QStringLiteral("UPDATE tbPlanoContas SET CD = ? WHERE CD IS NULL"), {QStringLiteral("C")});
        });
}

void TdmAtualiza2::scaleDocumentItemNumbers()
{
    // Iteven.ITENS keeps item n as the amount n (raw n * 10000). Some
    // programs wrote the bare number n instead, an amount below one that no
    // item number is: the documents whose every item is in that form get the
    // amounts, each line keeping its number and order. A document that also
    // holds a whole amount mixes both forms and is left as it stands, nothing
    // telling which of its lines came first.
    if (!ops::TableExists(m_db, QStringLiteral("Iteven")))
        return;
    // the documents are chosen before any line changes: one statement, its
    // subquery read once
    static const QString where = QStringLiteral(
        "WHERE ITENS > 0 AND ITENS < 10000 AND (Numnfi, DTASAI, Codloj, Status) IN (SELECT Numnfi, DTASAI, Codloj, Status "
        "FROM Iteven GROUP BY Numnfi, DTASAI, Codloj, Status HAVING MIN(ITENS) >= 0 AND MAX(ITENS) < 10000)");
    if (db::scalar(m_db, QStringLiteral("SELECT COUNT(*) FROM Iteven ") + where).toLongLong() == 0)
        return;
    step(u8("tabela: Iteven.ITENS"), [&] { db::exec(m_db, QStringLiteral("UPDATE Iteven SET ITENS = ITENS * 10000 ") + where); });
}

// --- step 6: obsolete tables ----------------------------------------------------

void TdmAtualiza2::RemoverTabelasAntigas()
{
    for (const QString& t : obsoleteTables()) {
        say(u8("Removendo Tabelas Antigas.") + t);
        // a name the catalogue still declares is a table a program reads
        // (the attendance's school material lists): its rows stay
        if (ops::TableExists(m_db, t) && !Catalogue::current().table(t))
            ops::DropTable(m_db, t);
    }
}

// --- step 7: stored procedures ----------------------------------------------------

void TdmAtualiza2::AtualizarSPs()
{
    say(u8("Removendo Stored Procedures Antigas."));
    for (const QString& p : obsoleteProcedures())
        if (ops::RoutineExists(m_db, p))
            ops::DropRoutine(m_db, p);
}

// --- step 8: constraints and defaults -------------------------------------------

void TdmAtualiza2::resetDefault(const QString& table, const QString& column, const QString& value)
{
    // the named default is dropped and added again; a column that already
    // has exactly that default is left as it is
    ops::AddDefaultConstraint(m_db, table, column, value);
}

void TdmAtualiza2::AtualizarRestricoes()
{
    auto has = [this](const char* t, const char* c) { return ops::ColumnExists(m_db, u8(t), u8(c)); };
    auto hasDefault = [this](const char* t, const char* c) { return !ops::ColumnDefault(m_db, u8(t), u8(c)).isEmpty(); };
    auto fill = [this](const char* t, const char* c, int v) { ops::FillNullsWithNumber(m_db, u8(t), u8(c), v); };
    auto reset = [this](const char* t, const char* c, const char* v) { resetDefault(u8(t), u8(c), u8(v)); };
    auto unique = [this](const char* t, const char* name, QStringList cols, const char* text) {
        if (ops::ObjectNameExists(m_db, u8(name)))
            return;
        say(u8(text));
        ops::AddUniqueConstraint(m_db, u8(t), u8(name), cols);
    };

    // 1. unique key of the parameter table
    unique("tbParametroSistema", "DF_tbParametroSistema_Terminal", {u8("Terminal")},
           "tabela: tbParametroSistema.DF_tbParametroSistema_Terminal");

    // 2. products, stock, lines and segments
    unique("Prodto", "DF_Prodto_CodProduto", {u8("Cod_produto")}, "tabela: Prodto.DF_Prodto_CodProduto");
    say(u8("tabela: Prodto.RedBase"));
    if (!has("Prodto", "RedBase")) {
        ops::AddMoneyColumn(m_db, u8("Prodto"), u8("RedBase"), 100);
        db::exec(m_db, QStringLiteral("UPDATE Prodto SET RedBase = ?"), {Money::fromUnits(100).toDb()});
    }
    db::exec(m_db, QStringLiteral("UPDATE Prodto SET RedBase = ? WHERE RedBase = 0 OR RedBase IS NULL"), {Money::fromUnits(100).toDb()});
    reset("Prodto", "RedBase", "100");
    if (has("Estoq", "codprdx")) {
        say(u8("removendo: estoq.codprdx"));
        ops::DropColumn(m_db, u8("Estoq"), u8("codprdx"));
    }
    unique("Estoq", "DF_Estoq_CodProduto", {u8("Cod_produto"), u8("Codloj")}, "tabela: Estoq.DF_Estoq_CodProduto");

    struct Flag { const char* column; const char* decl; int value; bool setAll; };
    const Flag stockFlags[] = {
        {"AtivoCompra", "bit default 1", 1, false}, {"AtivoBalanco", "bit default 1", 1, true},
        {"AtivoVenda", "bit default 1", 1, true},   {"Pedido", "bit default 1", 1, true},
        {"Inativo", "bit default 0", 0, true},      {"Atual", "money NOT NULL default 0", 0, true},
    };
    for (const Flag& f : stockFlags) {
        say(u8("tabela: Estoq.") + u8(f.column));
        if (!has("Estoq", f.column)) {
            ops::AddColumnDeclared(m_db, u8("Estoq"), u8(f.column) + u' ' + u8(f.decl));
            if (f.setAll)
                db::exec(m_db, QStringLiteral("UPDATE Estoq SET %1 = ?").arg(u8(f.column)), {f.value});
        }
        fill("Estoq", f.column, f.value);
        reset("Estoq", f.column, QByteArray::number(f.value).constData());
    }
    for (const char* c : {"Desconto", "Desconto2", "Desconto3", "Desconto4", "Margem", "Margem2", "Margem3", "Margem4", "Comissao",
                          "Comissao2", "Comissao3", "Comissao4", "PrecoVenda", "PrecoVenda2", "PrecoVenda3", "PrecoVenda4"}) {
        if (hasDefault("Estoq", c))
            continue;
        say(u8("tabela: Estoq.DF_Estoq_") + u8(c));
        ops::AddDefaultConstraint(m_db, u8("Estoq"), u8(c), u8("0"));
    }
    for (const auto& [column, text] : {std::pair{"tpBase", "tabela: Linhas.tpBase"}, std::pair{"Premio", "tabela: Linhas.Premio"},
                                       std::pair{"NApuracao", "tabela: Linhas.nApuracao"}}) {
        say(u8(text));
        ops::AddColumnDeclared(m_db, u8("Linhas"), u8(column) + u8(" bit NOT NULL default 0"));
        reset("Linhas", column, "0");
    }
    say(u8("tabela: Segmento.vlrComissao"));
    if (has("Segmento", "vlrComissao"))
        ops::AlterColumnDeclared(m_db, u8("Segmento"), u8("vlrComissao money"));
    else
        ops::AddColumnDeclared(m_db, u8("Segmento"), u8("vlrComissao money NOT NULL default 0"));
    say(u8("tabela: Segmento.vlrComissao"));
    reset("Segmento", "vlrComissao", "0");
    say(u8("tabela: Segmento.PermiteDescAuto"));
    ops::AddColumnDeclared(m_db, u8("Segmento"), u8("PermiteDescAuto bit NOT NULL default 0"));
    reset("Segmento", "PermiteDescAuto", "0");

    // 3. cash books, payables and receivables: only the columns that exist
    struct Col { const char* column; const char* text; };
    auto group = [&](const char* table, std::initializer_list<Col> cols, bool fillNulls) {
        for (const Col& c : cols) {
            if (!has(table, c.column))
                continue;
            if (c.text)
                say(u8(c.text));
            if (fillNulls)
                fill(table, c.column, 0);
            reset(table, c.column, "0");
        }
    };
    group("tbMovCaixaEmpresa", {{"Estornado", "tabela: tbMovCaixaEmpresa.Estornado"},
                                {"Transferencia", "tabela: tbMovCaixaEmpresa.Transferencia"}}, true);
    // a reversal flag is always 0 or 1, and an account's opening balance is
    // money like every other amount
    if (has("tbMovCaixaEmpresa", "Estornado"))
        ops::AlterColumnDeclared(m_db, u8("tbMovCaixaEmpresa"), u8("Estornado bit NOT NULL"));
    if (has("tbCaixaEmpresa", "Saldoini") && ops::ConvertFloatColumnToMoney(m_db, u8("tbCaixaEmpresa"), u8("Saldoini")))
        say(u8("tabela: tbCaixaEmpresa.Saldoini"));
    group("tbMovCaixaLoja", {{"Estornado", "tabela: tbMovCaixaLoja.Estornado"}, {"Conferido", "tabela: tbMovCaixaLoja.Conferido"},
                             {"RemessaParaCentral", "tabela: tbMovCaixaLoja.RemessaParaCentral"},
                             {"Suprimento", "tabela: tbMovCaixaLoja.Suprimento"},
                             {"RegistradoFinanceiro", "tabela: tbMovCaixaLoja.RegistradoFinanceiro"}}, false);
    group("Duppag", {{"vlrjur", "tabela: Duppag.Vlrjur"}, {"vlrcar", "tabela: Duppag.Vlrcar"}, {"vlrpag", "tabela: Duppag.Vlrpag"},
                     {"vlrpag2", nullptr}, {"vlrdoc1", "tabela: Duppag.Vlrdoc1"}, {"vlrdoc2", "tabela: Duppag.Vlrdoc2"},
                     {"status", "tabela: Duppag.Status"}, {"autorizado", "tabela: Duppag.Autorizado"},
                     {"contabil", "tabela: Duppag.Contabil"}}, true);
    group("tbContas01", {{"Vlrdes", "tabela: tbContas01.VlrDes"}, {"Valor", "tabela: tbContas01.Valor"},
                         {"Juros", "tabela: tbContas01.Juros"}, {"JurosDia", "tabela: tbContas01.JurosDia"},
                         {"TotJuros", "tabela: tbContas01.TotJuros"}, {"DiasAtrazo", "tabela: tbContas01.DiasAtrazo"},
                         {"Protesto", "tabela: tbContas01.Protesto"}, {"Desconto", "tabela: tbContas01.Desconto"},
                         {"Vlrtot", "tabela: tbContas01.Vlrtot"}, {"Vlrpag", "tabela: tbContas01.Vlrpag"},
                         {"Autorizado", "tabela: tbContas01.Autorizado"}, {"Vlrpag2", "tabela: tbContas01.Vlrpag2"},
                         {"Vlrdoc1", "tabela: tbContas01.Vlrdoc1"}, {"Vlrdoc2", "tabela: tbContas01.Vlrdoc2"}}, false);
    group("tbContas00", {{"Vlrdes", "tabela: tbContas00.VlrDes"}, {"Autorizado", "tabela: tbContas00.Autorizado"},
                         {"vlrComissao", "tabela: tbContas00.vlrComissao"}}, true);

    // 4. customers, employees, items, payment kinds and operations
    group("Clientes", {{"grupo", "tabela: Clientes.Grupo"}, {"especial", "tabela: Clientes.Especial"},
                       {"associacao", "tabela: Clientes.Associação"}, {"aposfec", "tabela: Clientes.Aposfec"},
                       {"aposent", "tabela: Clientes.Aposent"}, {"inativo", "tabela: Clientes.Inativo"},
                       {"pedautorizacao", "tabela: Clientes.PedAutorizacao"}, {"recebercarta", "tabela: Clientes.ReceberCarta"},
                       {"receberemail", "tabela: Clientes.ReceberEmail"}, {"receberfone", "tabela: Clientes.ReceberFone"},
                       {"recebersms", "tabela: Clientes.ReceberSMS"}, {"ReceberWathsapp", "tabela: Clientes.ReceberWathsapp"},
                       {"descauto", "tabela: Clientes.DescAuto"}}, true);
    say(u8("Restrição: tbFuncionarios.qtdVal"));
    reset("tbFuncionarios", "qtdVal", "0");
    for (const auto& [c, text] : {std::pair{"prccus", "Prccus"}, std::pair{"Prctab", "Prctab"}, std::pair{"prcven", "Prcven"},
                                  std::pair{"Quanti", "Quanti"}, std::pair{"Qtdped", "Qtdped"}, std::pair{"PrecoTotal", "PrecoTotal"},
                                  std::pair{"Icms", "Icms"}, std::pair{"DescItem", "DescItem"}, std::pair{"Comissao", "Comissao"},
                                  std::pair{"Multiplo", "Multiplo"}, std::pair{"tpBase", "tpBase"}}) {
        say(u8("Restrição: Iteven.") + u8(text));
        reset("Iteven", c, "0");
    }
    for (const char* c : {"Cliente", "Boleto", "TipBonus", "TipConv", "TipCred", "RegReceber", "TipCheq", "TipCart", "FatAutRec",
                          "TipTicket", "PedNumTicket", "Tef", "TipDin", "TipTed", "InformarParcelas", "PermiteSangriaSuprimento",
                          "EmitirDAVDiferente", "PedirDadosCartao", "TipDeb", "ExigirAutorizacao"}) {
        const bool one = qstrcmp(c, "InformarParcelas") == 0;
        say(u8("tabela: Tipcrd.") + u8(c));
        ops::AddColumnDeclared(m_db, u8("Tipcrd"), u8(c) + (one ? u8(" bit NOT NULL default 1") : u8(" bit NOT NULL default 0")));
        reset("Tipcrd", c, one ? "1" : "0");
    }
    say(u8("tabela: Tipcrd.DF_Tipcrd_CrdVista"));
    if (!hasDefault("Tipcrd", "CrdVista"))
        reset("Tipcrd", "CrdVista", "0");
    for (const char* c : {"PERCEN", "DIALIM", "COMPRC", "COMVST", "PERDEC", "PERPRC", "PERVST", "PERCOM"}) {
        if (hasDefault("Operac", c))
            continue;
        say(u8("tabela: Operac.DF_Operac_") + u8(c));
        ops::AddDefaultConstraint(m_db, u8("Operac"), u8(c), u8("0"));
    }
    if (!hasDefault("Orc2", "tpBase")) {
        say(u8("tabela: Orc2.DF_Orc2_tpBase"));
        ops::AddDefaultConstraint(m_db, u8("Orc2"), u8("tpBase"), u8("0"));
    }

    // 5. the till's parameters: a workstation row that never had them set
    // reads the till's defaults, and a new row gets them
    const db::Dialect d = db::Dialect::of(m_db);
    for (const QString& table : {u8("tbParametroSistemaDef"), u8("tbParametroSistema")}) {
        const TableDef* t = Catalogue::current().table(table);
        if (!t || !ops::TableExists(m_db, table))
            continue;
        QList<QPair<QString, QString>> defaults;
        for (const QString& column : fragments::tillParameterColumns()) {
            const ColumnDef* c = t->column(column);
            if (!c || c->defaultValue.isEmpty() || !ops::ColumnExists(m_db, table, c->name))
                continue;
            say(u8("tabela: ") + table + u'.' + c->name);
            db::exec(m_db, QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %2 IS NULL")
                               .arg(ddl::ident(t->name), ddl::ident(c->name), ddl::defaultExpression(*c, d)));
            defaults.append({c->name, c->defaultValue});
        }
        ops::AddDefaultConstraints(m_db, table, defaults);
    }
}

// --- step 9: keys, indexes and views ------------------------------------------------

void TdmAtualiza2::keyRow(const char* progress, const char* table)
{
    say(u8(progress));
    const TableDef* t = Catalogue::current().table(u8(table));
    if (t && !t->primaryKey.isEmpty())
        ops::SetPrimaryKey(m_db, t->name, t->primaryKeyName, t->primaryKey);
    else
        ops::DropKeyConstraints(m_db, u8(table));
}

void TdmAtualiza2::renumberSharedOrderNumbers()
{
    const QString t = u8("tbPedidos01");
    if (!ops::TableExists(m_db, t) || ops::PrimaryKeyColumns(m_db, t) == QStringList{u8("numped")})
        return;
    const QString shared = u8("SELECT Numped FROM tbPedidos01 WHERE Numped IS NULL OR Numped = '' "
                              "OR Numped IN (SELECT Numped FROM tbPedidos01 GROUP BY Numped HAVING COUNT(*) > 1)");
    if (!db::fetchOne(m_db, shared))
        return;
    // orders written by two workstations under one number (or with none)
    // before the number had its key: the first of each number (by date and
    // company) keeps it, every other takes the next of the orders' counter
    // with the year of its date, and its lines follow it when they name its
    // company. The whole renumbering is one step: a stopped run leaves it
    // undone and the next run does it again.
    step(u8("tabela: tbPedidos01.Numped"), [&] {
        QStringList numbers;
        for (const QSqlRecord& r : db::fetchAll(m_db, u8("SELECT DISTINCT COALESCE(Numped, '') FROM (") + shared + u8(") x")))
            numbers << r.value(0).toString();
        // the numbered ones first, in order; the orders without one last
        std::sort(numbers.begin(), numbers.end(), [](const QString& a, const QString& b) {
            return a.isEmpty() != b.isEmpty() ? b.isEmpty() : a < b;
        });
        // under the lock of the counter "tbPedidos01" (and the update lock)
        const qint64 counted = counters::lock(m_db, u8("tbPedidos01"), QString());
        qint64 last = counted;
        for (const QSqlRecord& r : db::fetchAll(m_db, u8("SELECT Numped FROM tbPedidos01 WHERE Numped IS NOT NULL")))
            if (const QString n = r.value(0).toString(); n.size() >= 6)
                last = std::max(last, n.left(6).toLongLong());
        for (const QString& number : numbers) {
            const QString where = number.isEmpty() ? u8(" WHERE Numped IS NULL OR Numped = ''") : u8(" WHERE Numped = ?");
            const QVariantList key = number.isEmpty() ? QVariantList{} : QVariantList{number};
            const QList<QSqlRecord> rows =
                db::fetchAll(m_db, u8("SELECT * FROM tbPedidos01") + where + u8(" ORDER BY Dtaped, CODEMP, CodForn, Vlrped"), key);
            db::exec(m_db, u8("DELETE FROM tbPedidos01") + where, key);
            for (int i = 0; i < rows.size(); ++i) {
                QSqlRecord r = rows.at(i);
                const QString company = r.value(u8("CODEMP")).toString();
                const bool keeps = i == 0 && !number.isEmpty();
                if (!keeps) {
                    const QDate day = db::toDate(r.value(u8("Dtaped")));
                    const int year = day.isValid() ? day.year() : QDate::currentDate().year();
                    const QString fresh = QString::number(++last).rightJustified(6, u'0') + u'/' + QString::number(year).right(2);
                    r.setValue(u8("Numped"), fresh);
                    const bool ownLines = !number.isEmpty() && company != rows.first().value(u8("CODEMP")).toString();
                    if (ownLines)
                        db::exec(m_db, u8("UPDATE tbPedidos02 SET Numped = ? WHERE Numped = ? AND Codemp = ?"), {fresh, number, company});
                    say(u8("tabela: tbPedidos01: o pedido ") + (number.isEmpty() ? u8("sem número") : number) + u8(" da empresa ")
                        + company + u8(" passa a ser o pedido ") + fresh
                        + (ownLines || number.isEmpty() ? QString() : u8(" (seus itens ficam no pedido ") + number + u8(")")));
                }
                QStringList columns;
                QVariantList values;
                for (int f = 0; f < r.count(); ++f) {
                    columns << ddl::ident(r.fieldName(f));
                    values << r.value(f);
                }
                db::exec(m_db,
                         u8("INSERT INTO tbPedidos01 (") + columns.join(u8(", ")) + u8(") VALUES (")
                             + QStringList(columns.size(), u8("?")).join(u8(", ")) + u8(")"),
                         values);
            }
        }
        if (last > counted)
            counters::set(m_db, u8("tbPedidos01"), QString(), last);
    });
}

void TdmAtualiza2::AtualizarIndices()
{
    // products and stock
    keyRow("Índice: Linhas.PK_Linhas", "Linhas");
    keyRow("Índice: LinhasKit.PK_LinhasKit", "LinhasKit");
    keyRow("Índice: Modelo.PK_Modelo", "Modelo");
    keyRow("Índice: Prodto.PK_Prodto", "Prodto");
    keyRow("Índice: Estoq.PK_Estoq", "Estoq");
    keyRow("Índice: Estoq.PK_tbMovEstoq", "tbMovEstoq");
    keyRow("Índice: tbInventario02.PK_tbInventario02", "tbInventario02");
    keyRow("Índice: segmento.PK_Segmento", "Segmento");
    keyRow("Índice: segmento.PK_Grupos", "Grupos");
    keyRow("Índice: fornecedor.PK_Fornecedor", "Fornecedor");
    keyRow("Índice: Marcas.PK_Marcas", "Marcas");
    keyRow("Índice: tbDistribuidor.PK_tbDistribuidor", "tbDistribuidor");
    keyRow("Índice: tbConversaoUND.PK_tbConversaoUND", "tbConversaoUND");
    keyRow("Índice: tbMovEstoq.PK_tbMovEstoq", "tbMovEstoq");
    // customers and documents
    keyRow("Índice: Clientes.PK_Clientes", "Clientes");
    keyRow("Índice: Notven.PK_Notven", "Notven");
    keyRow("Índice: iteven.PK_Iteven", "Iteven");
    keyRow("Índice: Notven3.PK_Notven3", "Notven3");
    {
        const QString ix = u8("IX_tbClienteBonus_IDEstab_Codcli_Numdoc_Dtadoc");
        say(u8("Índice: tbClienteBonus.") + ix);
        ops::DropIndexIfExists(m_db, u8("tbClienteBonus"), ix);
        QStringList cols = {u8("IdEstab"), u8("idCliente"), u8("idDoc"), u8("Datadoc")};
        if (const TableDef* t = Catalogue::current().table(u8("tbClienteBonus")))
            for (const IndexDef& i : t->indexes)
                if (i.name.compare(ix, Qt::CaseInsensitive) == 0)
                    cols = i.columns;
        ops::CreateIndex(m_db, u8("tbClienteBonus"), ix, cols, false);
    }
    // purchase orders: numbers two orders shared are given apart first
    renumberSharedOrderNumbers();
    keyRow("Índice: tbPedidos01.PK_tbPedidos01", "tbPedidos01");
    // finance
    keyRow("Índice: tbPlanoContas.Codigo", "tbPlanoContas");
    keyRow("Índice: tbContasReceber.PK_tbContasReceber", "tbContasReceber");
    keyRow("Índice: tbMovCaixaEmpresa.CodCaixa", "tbMovCaixaEmpresa");
    keyRow("Índice: Duppag.idxctp", "Duppag");
    keyRow("Índice: tbContas00.idxcr0", "tbContas00");
    keyRow("Índice: tbContas01.idxcr1", "tbContas01");
    keyRow("Índice: tbMovCaixaLoja.PK", "tbMovCaixaLoja");
    // electronic documents
    say(u8("tabela: Removendo tbNFCeItem.FK"));
    ops::DropForeignKeyIfExists(m_db, u8("tbNFCeItem"), u8("FK_tbNFCeItem_tbNFCe"));
    keyRow("Índice: tbNFe.PK", "tbNFe");
    keyRow("Índice: tbNFeItem.PK", "tbNFeItem");
    keyRow("Índice: tbNFCe.PK", "tbNFCe");
    keyRow("Índice: tbNFCeItem.PK", "tbNFCeItem");
    keyRow("Índice: Natureza.PK", "Natureza");
    // school
    keyRow("Índice: tbEscolarContatoAluno.PK_tbEscolarContatoAluno", "tbEscolarContatoAluno");
    // the XML importer's staging rows, each workstation's own: rows staged
    // before they carried their workstation belong to no screen (every
    // importer empties its rows when it starts) and go
    if (ops::TableExists(m_db, u8("ProdutoImportarXML")) && ops::ColumnExists(m_db, u8("ProdutoImportarXML"), u8("Estacao")))
        db::exec(m_db, u8("DELETE FROM ProdutoImportarXML WHERE Estacao IS NULL"));
    keyRow("Índice: ProdutoImportarXML.PK_XML", "ProdutoImportarXML");
    // the collector imports, by their own numbers
    keyRow("Índice: tbColetorImportado.PK_tbColetorImportado", "tbColetorImportado");
}

void TdmAtualiza2::AtualizarViews()
{
    const QList<ViewDef>& views = Catalogue::current().views();
    for (int i = 0; i < views.size(); ++i) {
        const ViewDef& v = views.at(i);
        if (ops::ObjectNameExists(m_db, v.name)) {
            if (i < 2)
                say(u8("Removendo: ") + v.name + u'.');
            ops::DropView(m_db, v.name);
        }
        if (!ops::ObjectNameExists(m_db, v.name)) {
            say(u8("Criando: ") + v.name + u'.');
            db::exec(m_db, QStringLiteral("CREATE VIEW ") + ddl::ident(v.name) + QStringLiteral(" AS ") + v.select);
        }
    }
}

// --- step 10: version stamp ---------------------------------------------------------

void TdmAtualiza2::GravarVersaoSistema()
{
    if (!ops::ColumnExists(m_db, QStringLiteral("tbVersaoSistema"), QStringLiteral("Build")))
        return;
    say(u8("Atualizando Versão do Sistema."));
    const QString now = db::Dialect::of(m_db).currentDateTime();
    if (db::scalar(m_db, QStringLiteral("SELECT COUNT(build) FROM tbVersaoSistema")).toInt() <= 0)
        db::exec(m_db, QStringLiteral("INSERT INTO tbVersaoSistema (build, dtAtualizacao, sprintAtualizacao) VALUES (?, %1, 15)").arg(now),
                 {m_options.versionText});
    else
        db::exec(m_db, QStringLiteral("UPDATE tbVersaoSistema SET Build = ?, dtAtualizacao = %1, sprintAtualizacao = 15").arg(now),
                 {m_options.versionText});
}

void TdmAtualiza2::AtualizarEstatisticas()
{
    // the query planner's statistics of every table and index, so the
    // programs' queries take the indexes from the first day; the text
    // indexes in one piece each
    say(u8("Atualizando Estatísticas."));
    if (db::engineOf(m_db) == db::Engine::SQLite) {
        db::exec(m_db, QStringLiteral("ANALYZE"));
        optimizeTextIndexes(m_db);
        return;
    }
    // as with VACUUM: the server's shared catalogues are skipped, each with
    // a warning that says nothing to whoever runs the update
    db::exec(m_db, QStringLiteral("SET client_min_messages = error"));
    db::exec(m_db, QStringLiteral("ANALYZE"));
    db::exec(m_db, QStringLiteral("SET client_min_messages = warning"));   // the connection's own level
}

} // namespace schema
