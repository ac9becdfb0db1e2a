/*
 * Runs a whole data exchange between stores. The export writes the chosen rows to files, packs
 * them with a manifest and leaves or uploads the package; the import unpacks such a package and
 * merges its files into the tables. Both runs happen inside the constructors, so a finished object
 * already holds its results. selections() gives the export its queries and merges() gives the
 * import its rules; the two lists meet through the file names and must change together. The
 * manifest's group flags tell the import which rules to apply, and one transaction per package
 * makes its merges stand or fall together.
 */
#include "programs/transdal/TransferRuns.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "programs/transdal/Recordset.h"
#include "schema/Catalogue.h"

#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QSet>
#include <QSqlRecord>
#include <QThread>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <vector>

namespace transdal {

namespace {

// Column names go into the SQL quoted because some of them, such as User of tbfuncionarios, are
// reserved words in PostgreSQL. Quoted names are also case-sensitive there, which is why mergeFile
// passes its key columns in the catalogue's spelling and not in the spelling used by merges().
QString q(const QString& column)
{
    return db::Dialect::quoteIdentifier(column);
}

// ---- export selections ------------------------------------------------------

struct Selection {
    // The name the rows get in the package folder. The import finds them again by this name
    // through merges(), so a change here needs the same change there.
    QString file;
    QString table;
    QString where;        // after "SELECT * FROM table"
    // One value for each question mark in where, in the order they appear in the text. Subqueries
    // count too, so a condition used twice needs its values twice.
    QVariantList params;
};

// The period's limits, each used with BETWEEN, which includes both ends. exportGroup sets e1 one
// day and e2 two days after the requested end, so a row stamped during the last day is still
// inside. A period from the 1st to the 10th gives s the 1st, e1 the 11th and e2 the 12th; e2
// serves the stock movements and the opening stock counts.
struct Bounds {
    QDateTime s, e1, e2;
    QString o, d, oo, dd, own;   // company codes and their two-digit store codes
};

// Builds the queries of one group without running them; exportGroup runs them in list order. A
// group without tables gives an empty list. withSales tells whether the sales group travels in the
// same package, which shortens the stock movement group.
QList<Selection> selections(int group, const Bounds& b, bool withSales)
{
    // The OR stands in parentheses because AND binds tighter: without them a row with Cupom = 1
    // would pass whatever its status, date or store. The text is used for the notes and again
    // inside the subqueries of items and receivables, so these travel with a note that travels
    // itself.
    const QString notesVendas = QStringLiteral(
        "(Cupom = 1 OR Cancelado = 1) AND Status IN (1, 4) AND Dtanfi BETWEEN ? AND ? AND Codloj = ?");
    const QVariantList nv{b.s, b.e1, b.oo};
    const QString moves = QStringLiteral("Dtamov BETWEEN ? AND ? AND Codemp = ?");
    const QVariantList mv{b.s, b.e2, b.o};
    // A selection with no condition and no values: the full table goes into the package, whatever
    // the period and the destination.
    auto whole = [](const char* file, const char* table) { return Selection{QString::fromLatin1(file), QString::fromLatin1(table), QString(), {}}; };
    // The products that appear on an item in the period or were updated in it. The text has four
    // question marks, two for Iteven and two for Prodto, hence the doubled pair of dates in ch.
    const QString changed = QStringLiteral(
        "(SELECT Codprd FROM Iteven WHERE Dtasai BETWEEN ? AND ? UNION SELECT Codprd FROM Prodto WHERE Dtaatu BETWEEN ? AND ?)");
    const QVariantList ch{b.s, b.e1, b.s, b.e1};
    // Takes the first list by value, so the shared lists nv, mv, np and pp stay as they are. The
    // order of the arguments is the order of the question marks: the outer condition's values
    // first, then the subquery's.
    auto concat = [](QVariantList a, const QVariantList& c) { a.append(c); return a; };
    switch (group) {
    case Vendas:
        return {
            {QStringLiteral("notven-vendas.xml"), QStringLiteral("Notven"), QStringLiteral("WHERE ") + notesVendas + QStringLiteral(" ORDER BY Dtanfi"), nv},
            {QStringLiteral("iteven-vendas.xml"), QStringLiteral("Iteven"),
             QStringLiteral("WHERE Status IN (1, 4) AND Dtasai BETWEEN ? AND ? AND Codloj = ? AND Numnfi IN (SELECT Numnfi FROM Notven WHERE ")
                 + notesVendas + QStringLiteral(") ORDER BY Dtasai"),
             concat({b.s, b.e1, b.oo}, nv)},
            {QStringLiteral("notven3-vendas.xml"), QStringLiteral("Notven3"), QStringLiteral("WHERE Dtanfi BETWEEN ? AND ? AND Codloj = ? ORDER BY Dtanfi"), {b.s, b.e1, b.oo}},
            {QStringLiteral("tbcontasreceber.xml"), QStringLiteral("tbContasReceber"),
             QStringLiteral("WHERE Dtanfi BETWEEN ? AND ? AND Codloj = ? AND Numnfi IN (SELECT Numnfi FROM Notven WHERE ") + notesVendas
                 + QStringLiteral(") ORDER BY Dtanfi"),
             concat({b.s, b.e1, b.oo}, nv)},
            {QStringLiteral("NFe-vendas.xml"), QStringLiteral("tbNFe"), QStringLiteral("WHERE Emt_NFe BETWEEN ? AND ? ORDER BY Emt_NFe"), {b.s, b.e1}},
            {QStringLiteral("NFeItem-vendas.xml"), QStringLiteral("tbNFeItem"),
             QStringLiteral("WHERE Num_NFe IN (SELECT Num_NFe FROM tbNFe WHERE Emt_NFe BETWEEN ? AND ?)"), {b.s, b.e1}},
            {QStringLiteral("NFCe-vendas.xml"), QStringLiteral("tbNFCe"), QStringLiteral("WHERE Data BETWEEN ? AND ? ORDER BY Data"), {b.s, b.e1}},
            {QStringLiteral("NFCeItem-vendas.xml"), QStringLiteral("tbNFCeItem"),
             QStringLiteral("WHERE NumNFCe IN (SELECT NumNFCe FROM tbNFCe WHERE Data BETWEEN ? AND ?)"), {b.s, b.e1}},
            {QStringLiteral("tbmovcaixaloja-vendas.xml"), QStringLiteral("tbMovCaixaLoja"),
             QStringLiteral("WHERE Dtamov BETWEEN ? AND ? AND Codemp = ? ORDER BY Dtamov, Hormov"), {b.s, b.e1, b.o}},
            {QStringLiteral("tbmovestoq-filiais.xml"), QStringLiteral("tbMovEstoq"), QStringLiteral("WHERE ") + moves + QStringLiteral(" ORDER BY Dtamov"), mv},
            {QStringLiteral("estoq-vendas.xml"), QStringLiteral("Estoq"),
             QStringLiteral("WHERE Codloj = ? AND Codprd IN (SELECT Codprd FROM tbMovEstoq WHERE ") + moves + QLatin1Char(')'), concat({b.oo}, mv)},
            {QStringLiteral("estoq-inicial.xml"), QStringLiteral("tbInventarioEstoque"), QStringLiteral("WHERE Codloj = ? AND Data BETWEEN ? AND ?"), {b.oo, b.s, b.e2}},
        };
    // Purchases are the notes with status 3, chosen by the stock they belong to, here the full
    // four-digit destination code. exportGroup fills an empty idEstoque beforehand, since a
    // comparison with NULL would leave such a note out. The product queries depend on the purchase
    // items of the period alone, not on the destination.
    case Compras: {
        const QString notes = QStringLiteral("Status = 3 AND Dtanfi BETWEEN ? AND ? AND idEstoque = ?");
        const QString products = QStringLiteral("(SELECT Codprd FROM Iteven WHERE Status = 3 AND Dtasai BETWEEN ? AND ?)");
        const QVariantList pp{b.s, b.e1};
        return {
            {QStringLiteral("notven-compras.xml"), QStringLiteral("Notven"), QStringLiteral("WHERE ") + notes + QStringLiteral(" ORDER BY Dtanfi"), {b.s, b.e1, b.d}},
            {QStringLiteral("iteven-compras.xml"), QStringLiteral("Iteven"),
             QStringLiteral("WHERE Status = 3 AND Dtasai BETWEEN ? AND ? AND Numnfi IN (SELECT Numnfi FROM Notven WHERE ") + notes + QStringLiteral(") ORDER BY Dtasai"),
             {b.s, b.e1, b.s, b.e1, b.d}},
            {QStringLiteral("prodto-compras.xml"), QStringLiteral("Prodto"), QStringLiteral("WHERE Codprd IN ") + products, pp},
            {QStringLiteral("estoq-compras.xml"), QStringLiteral("Estoq"), QStringLiteral("WHERE Codloj = ? AND Codprd IN ") + products, concat({b.dd}, pp)},
            {QStringLiteral("linhas-compras.xml"), QStringLiteral("Linhas"), QStringLiteral("WHERE Codlin IN (SELECT Codlin FROM Prodto WHERE Codprd IN ") + products + QLatin1Char(')'), pp},
            {QStringLiteral("modelo-compras.xml"), QStringLiteral("Modelo"), QStringLiteral("WHERE Codmod IN (SELECT Codmod FROM Prodto WHERE Codprd IN ") + products + QLatin1Char(')'), pp},
            whole("linhaskit-compras.xml", "linhaskit"), whole("especifica-compras.xml", "especifica"),
            whole("conversaound-compras.xml", "tbConversaoUnd"), whole("marcas-compras.xml", "marcas"),
            whole("fornecedor-compras.xml", "fornecedor"), whole("segmento-compras.xml", "segmento"), whole("grupos-compras.xml", "grupos"),
        };
    }
    // A transfer goes to the central when it moved or was confirmed in the period, and when this
    // store either sent it or received it with StatusEntrega 3. The six values of np follow that
    // text: two dates for the movement, two for the confirmation, then the store code once as
    // sender and once as customer.
    case TransferenciaCentral: {
        const QString notes = QStringLiteral(
            "Status = 2 AND Cupom = 1 AND (Datamov BETWEEN ? AND ? OR dtConfirmacaoDestino BETWEEN ? AND ?) "
            "AND (Codloj = ? OR (Codcli = ? AND StatusEntrega = 3))");
        const QVariantList np{b.s, b.e1, b.s, b.e1, b.oo, b.oo};
        return {
            {QStringLiteral("notven-transferencias.xml"), QStringLiteral("Notven"), QStringLiteral("WHERE ") + notes + QStringLiteral(" ORDER BY Dtanfi"), np},
            {QStringLiteral("iteven-transferencias.xml"), QStringLiteral("Iteven"),
             QStringLiteral("WHERE Status = 2 AND (Codloj = ? OR Codcli = ?) AND Numnfi IN (SELECT Numnfi FROM Notven WHERE ") + notes + QLatin1Char(')'),
             concat({b.oo, b.oo}, np)},
        };
    }
    case Inventarios:
        return {
            {QStringLiteral("tbinventario01.xml"), QStringLiteral("tbInventario01"), QStringLiteral("WHERE Dtainv BETWEEN ? AND ? AND Codemp = ? ORDER BY Dtainv"), {b.s, b.e1, b.o}},
            {QStringLiteral("tbinventario02.xml"), QStringLiteral("tbInventario02"), QStringLiteral("WHERE Dtainv BETWEEN ? AND ? AND Codemp = ? ORDER BY Dtainv"), {b.s, b.e1, b.o}},
            {QStringLiteral("estoq-inventario.xml"), QStringLiteral("Estoq"), QStringLiteral("WHERE Codloj = ?"), {b.oo}},
        };
    // Lines and models are taken for the wider set in changed, the products themselves by their
    // update date alone. The stock rows are those of the destination store, so a product reaches
    // the branch together with its own stock row.
    case Produtos:
        return {
            {QStringLiteral("linhas.xml"), QStringLiteral("Linhas"), QStringLiteral("WHERE Codlin IN (SELECT Codlin FROM Prodto WHERE Codprd IN ") + changed + QLatin1Char(')'), ch},
            {QStringLiteral("modelo.xml"), QStringLiteral("Modelo"), QStringLiteral("WHERE Codmod IN (SELECT Codmod FROM Prodto WHERE Codprd IN ") + changed + QLatin1Char(')'), ch},
            {QStringLiteral("prodto.xml"), QStringLiteral("Prodto"), QStringLiteral("WHERE Dtaatu BETWEEN ? AND ? ORDER BY Dtaatu"), {b.s, b.e1}},
            {QStringLiteral("estoq.xml"), QStringLiteral("Estoq"), QStringLiteral("WHERE Codloj = ? AND Codprd IN (SELECT Codprd FROM Prodto WHERE Dtaatu BETWEEN ? AND ?)"), {b.dd, b.s, b.e1}},
            whole("linhaskit.xml", "linhaskit"), whole("especifica.xml", "especifica"), whole("conversaound.xml", "tbConversaoUnd"),
            whole("marcas.xml", "marcas"), whole("fornecedor.xml", "fornecedor"), whole("segmento.xml", "segmento"),
            whole("grupos.xml", "grupos"), whole("fornecedores.xml", "tbDistribuidor"),
        };
    case Transportadora: return {whole("transportadora.xml", "transportadora")};
    case Pedidos:
        return {
            {QStringLiteral("tbpedidos01.xml"), QStringLiteral("tbPedidos01"), QStringLiteral("WHERE Dtaped BETWEEN ? AND ? AND Codemp = ? ORDER BY Dtaped"), {b.s, b.e1, b.o}},
            {QStringLiteral("tbpedidos02.xml"), QStringLiteral("tbPedidos02"), QStringLiteral("WHERE Dtaped BETWEEN ? AND ? AND Codemp = ? ORDER BY Dtaped"), {b.s, b.e1, b.o}},
        };
    case Operacoes: return {whole("operac.xml", "operac"), whole("tipcrd.xml", "tipcrd"), whole("credor.xml", "credor")};
    case Contas: return {whole("duppag.xml", "duppag"), whole("tbcontas00.xml", "tbcontas00"), whole("tbcontas01.xml", "tbcontas01")};
    case Funcionarios: return {whole("ccargo.xml", "ccargo"), whole("tbfuncionarios.xml", "tbfuncionarios")};
    case Usuarios: return {whole("senhas.xml", "senhas"), whole("perfis.xml", "tbPerfilUsuarios")};
    case Clientes:
        return {{QStringLiteral("clientes.xml"), QStringLiteral("Clientes"), QStringLiteral("WHERE Dtaatu BETWEEN ? AND ? ORDER BY Dtaatu"), {b.s, b.e1}}};
    // The companies table goes whole, with the stock rows of the stores other than the
    // destination, limited to products that moved in the period.
    case Empresas:
        return {
            whole("empresas.xml", "empresas"),
            {QStringLiteral("estoq-filiais-empresas.xml"), QStringLiteral("Estoq"),
             QStringLiteral("WHERE Codloj <> ? AND Codprd IN (SELECT DISTINCT Codprd FROM tbMovEstoq WHERE Dtamov BETWEEN ? AND ?)"), {b.dd, b.s, b.e2}},
        };
    // With the sales group in the same package, tbmovestoq-filiais.xml and estoq-inicial.xml
    // already carry the movements and the opening stock of the same store and period, so only the
    // stock positions are added here. merges() makes the same choice from the manifest's sales
    // flag; if the two disagreed, the import would look for files the export did not write.
    case Movimentacao: {
        Selection stock{QStringLiteral("estoq-movimentacao.xml"), QStringLiteral("Estoq"),
                        QStringLiteral("WHERE Codloj = ? AND Codprd IN (SELECT Codprd FROM tbMovEstoq WHERE ") + moves + QLatin1Char(')'), concat({b.oo}, mv)};
        if (withSales)
            return {stock};
        return {
            {QStringLiteral("tbmovestoq-mov.xml"), QStringLiteral("tbMovEstoq"), QStringLiteral("WHERE ") + moves, mv}, stock,
            {QStringLiteral("tbInventarioEstoque.xml"), QStringLiteral("tbInventarioEstoque"), QStringLiteral("WHERE Data BETWEEN ? AND ? AND Codloj = ?"), {b.s, b.e2, b.oo}},
        };
    }
    // Transfers to one branch are found by the customer code, which holds the destination's
    // two-digit store code. The items are filtered by the same code, so their Codcli must be
    // filled before this query runs; fillItemCustomers() does that.
    case TransferenciaFilial: {
        const QString notes = QStringLiteral("Status = 2 AND Cupom = 1 AND Datamov BETWEEN ? AND ? AND Codcli = ?");
        const QVariantList np{b.s, b.e1, b.dd};
        return {
            {QStringLiteral("notven-transferenciasfilial.xml"), QStringLiteral("Notven"), QStringLiteral("WHERE ") + notes + QStringLiteral(" ORDER BY Dtanfi"), np},
            {QStringLiteral("iteven-transferenciasfilial.xml"), QStringLiteral("Iteven"),
             QStringLiteral("WHERE Status = 2 AND Codcli = ? AND Numnfi IN (SELECT Numnfi FROM Notven WHERE ") + notes + QLatin1Char(')'), concat({b.dd}, np)},
        };
    }
    case PlanoContas: return {whole("planodecontas.xml", "tbPlanoContas")};
    // One condition serves the three campaign tables: a row travels when it was created, cancelled
    // or modified in the period. That makes three date pairs, six values in all, and one match
    // among the three is enough.
    case Campanhas: {
        const QString w = QStringLiteral("WHERE dtCriacao BETWEEN ? AND ? OR dtCancelamento BETWEEN ? AND ? OR dtModificacao BETWEEN ? AND ?");
        const QVariantList p{b.s, b.e1, b.s, b.e1, b.s, b.e1};
        return {{QStringLiteral("tbcampanha.xml"), QStringLiteral("tbCampanha"), w, p},
                {QStringLiteral("tbcampanhaitens.xml"), QStringLiteral("tbCampanhaItens"), w, p},
                {QStringLiteral("tbcampanhafiliais.xml"), QStringLiteral("tbCampanhaFiliais"), w, p}};
    }
    case Fornecedores: return {whole("fornecedores.xml", "tbDistribuidor")};
    default: return {};
    }
}

// Indexed by group number, so the order must follow the groups and a new group needs an entry at
// the same place in both tables and in the names of importSummary(). Each text brings its own
// semicolon because they are joined without a separator. The place of the backup is an empty text,
// which keeps the later groups aligned.
const char* const kExportAbbrev[kGroupCount] = {"Vendas;", "Compras;", "Transf.Central;", "Inv.;", "Prod;", "Transp;",
                                                "Pedidos;", "Oper.;", "Contas;", "Func.;", "Usuar.;", "Clintes;", "Emp.;",
                                                "Movim.;", "", "Transf.Filial;", "P.Contas;", "C.Comerc.;", "Fornec.;"};
const char* const kImportAbbrev[kGroupCount] = {"Vendas;", "Compras;", "Transf.Central;", "Inv.;", "Prod.;", "Transp;",
                                                "Pedidos;", "Oper.;", "Contas;", "Func.;", "Usuar.;", "Clintes;", "Emp.;",
                                                "Movim.;", "", "Transf.Filial;", "P.Contas;", "C.Comerc.;", "Fornec.;"};

// Fills the items' Codcli from their notes (transfers to the central and to
// a branch).
void fillItemCustomers(QSqlDatabase db)
{
    // MIN keeps the subquery to a single value even if several notes match, which an assignment
    // needs. Items that already have a customer code are left alone, so running it again changes
    // nothing for them. An item whose note is not found gets NULL and stays outside the queries
    // that filter by Codcli.
    db::exec(db, QStringLiteral(
        "UPDATE Iteven SET Codcli = (SELECT MIN(n.Codcli) FROM Notven n WHERE n.Numnfi = Iteven.Numnfi AND n.Codloj = Iteven.Codloj "
        "AND n.Status = Iteven.Status AND n.Dtanfi = Iteven.Dtasai) WHERE Status = 2 AND (Codcli IS NULL OR Codcli = '')"));
}

} // namespace

// ---- export -----------------------------------------------------------------

TExportaTabelas::TExportaTabelas(TdtmDB& dm, const ExportRequest& request) : m_dm(dm), m_r(request)
{
    // The complete export runs here. An error leaves the constructor as an exception once the
    // status is cleared, so the caller has to catch it, unlike the import, which keeps its error
    // text.
    m_dm.setStatus(QStringLiteral("Iniciando exportação"));
    if (!m_r.quietStart)
        m_dm.notify(QStringLiteral("Exportação iniciada"), QStringLiteral("Data Export started"));
    try {
        // The destination 000X stands for a package to each company in the table except this one,
        // in code order. Another value is taken as the code of a single company.
        if (m_r.destination != QStringLiteral("000X")) {
            ExportarTabelas(m_r.destination);
        } else {
            const QList<QSqlRecord> rows = db::fetchAll(m_dm.db(), QStringLiteral("SELECT Codemp FROM Empresas WHERE Codemp <> ? ORDER BY Codemp"), {m_dm.ownCode()});
            for (const QSqlRecord& r : rows)
                ExportarTabelas(r.value(0).toString());
        }
    } catch (...) {
        // a run that stopped does not go on saying "Realizando exportação":
        // the status and the progress bar go; the error, the unmarked
        // schedule and the files written so far stay as they are
        m_dm.setStatus(QString());
        throw;
    }
    // Reached once, after the last destination. If the third of five destinations throws, the
    // first two packages stay in the output folder and the schedule remains unmarked, so a later
    // run exports all five again.
    m_dm.MarcarConcluido(m_r.scheduleId);
    m_dm.setStatus(QString());
    m_dm.notify(QStringLiteral("Exportação Finalizada"), QStringLiteral("Data Export Completed"));
}

// Makes one package for one destination. The files are collected in a working folder beside the
// package, named like it without the extension, packed from there, and the folder is removed once
// the package exists.
void TExportaTabelas::ExportarTabelas(const QString& destination)
{
    m_dm.LogTransdal(QStringLiteral("Comecou exportação"));
    QElapsedTimer timer;
    timer.start();
    const QString name = packageName(m_r.origin, destination, QDateTime::currentDateTime());
    // The extension is cut by its length: seven characters for .datmov, so a name ending in
    // X.datmov gives a folder ending in X. This relies on packageName() ending its names that way.
    const QString base = name.left(name.size() - int(QStringLiteral(".datmov").size()));
    const QDir out(m_r.outputFolder);
    const QString work = out.filePath(base);
    // Files left by an interrupted run under the same name would otherwise be packed with the new
    // ones, so the folder is emptied before it is made again.
    QDir(work).removeRecursively();
    if (!QDir().mkpath(work))
        throw PackageError(QStringLiteral("Não foi possível criar a pasta %1.").arg(work));
    // The manifest is started before the groups are exported, because exportGroup() ends by
    // marking its group in this same config.ini.
    const QString manifest = QDir(work).filePath(QStringLiteral("config.ini"));
    // The manifest and the audit row carry the day after the requested end, the same upper limit
    // the queries use. An export up to the 10th therefore shows the 11th as its end.
    const QDateTime e1 = m_r.end.addDays(1);
    Manifest::writeStart(manifest, m_dm.ownCode(), m_dm.NomeFantasia(m_dm.ownCode()), m_r.start, e1);
    QString groups;
    const auto flag = [&](int g) { return m_r.flags[size_t(g)]; };
    for (int g = 0; g < kGroupCount; ++g) {
        m_dm.setStatus(QStringLiteral("Realizando exportação"));
        m_dm.advance(5);
        // The companies wait until the loop is over, and the backup has no queries: it is a ready
        // file, sent beside the package in the upload step below.
        if (!flag(g) || g == Empresas || g == Backup)
            continue;
        exportGroup(g, work, destination);
        groups += QString::fromLatin1(kExportAbbrev[g]);
    }
    if (flag(Produtos)) {
        exportGroup(Produtos, work, destination);
        groups += QStringLiteral("Prod.;");
    }
    if (flag(Empresas)) {
        exportGroup(Empresas, work, destination);
        groups += QStringLiteral("Emp.;");
    }
    if (flag(TransferenciaFilial)) {
        exportGroup(TransferenciaFilial, work, destination);
        groups += QStringLiteral("Transf.Filial;");
    }
    // The package is written from the complete folder, signed with the chain key, and waited for
    // before the working folder goes. Removing the folder earlier would take away the source of
    // the package.
    const QString package = out.filePath(name);
    writePackage(work, package, m_dm.chainKey);
    TdtmDB::AguardarArquivo(package);
    QDir(work).removeRecursively();
    m_packages.append(package);

    // Only this mode uploads; otherwise the package stays in the output folder. The lambda makes
    // up to 30 attempts, writes an error row for each one that fails and pauses between attempts
    // but not after the last. With the default pause of 1000 ms, a server that stays down costs 29
    // seconds of waiting besides the attempts themselves.
    if (m_r.sendMode == 1) {
        const auto upload = [&](const QString& path, const QString& remote) {
            for (int attempt = 1; attempt <= 30; ++attempt) {
                try {
                    m_dm.EnviarArquivo(path, remote);
                    return true;
                } catch (const std::exception& e) {
                    m_dm.writeError(m_r.user, QString::fromUtf8(e.what()));
                    if (attempt < 30 && m_dm.retryPauseMs > 0)
                        QThread::msleep(ulong(m_dm.retryPauseMs));
                }
            }
            return false;
        };
        upload(package, name);
        if (flag(Backup)) {
            // The list is sorted by name, so last() is the backup with the highest name. Which
            // file goes out therefore depends on the names and not on the file times. With no
            // backup in the output folder nothing more is sent.
            QStringList backups = out.entryList({QStringLiteral("*.backup")}, QDir::Files, QDir::Name);
            if (!backups.isEmpty())
                upload(out.filePath(backups.last()), backups.last());
            groups = QStringLiteral("Backup;");
        }
    }
    m_dm.LogTransdal(QStringLiteral("Exportação: %1 segundos.").arg(timer.elapsed() / 1000));
    // systemLog is a std::function that may be unset, and calling an empty one throws, hence the
    // test.
    if (m_dm.systemLog)
        m_dm.systemLog(m_r.user, QStringLiteral("Exportando: ") + groups + QStringLiteral(" Origem:") + m_r.origin + QStringLiteral(";Destino:") + destination
                                     + QStringLiteral("; ") + m_r.start.toString(QStringLiteral("dd-MM-yyyy")) + QStringLiteral(" a ")
                                     + e1.toString(QStringLiteral("dd-MM-yyyy")));
    // Holds the groups of the destination just exported. In a run for several companies each
    // package replaces the text, while m_packages grows by one path per destination.
    m_groups = groups;
}

void TExportaTabelas::exportGroup(int group, const QString& folder, const QString& destination)
{
    Bounds b;
    b.s = m_r.start;
    b.e1 = m_r.end.addDays(1);
    b.e2 = m_r.end.addDays(2);
    b.o = m_r.origin;
    b.d = destination;
    // The tables use two codes for a store: four digits as company, two digits as store. mid(2, 2)
    // takes the last two of the four, so 0007 gives 07. A query on Codemp or idEstoque needs the
    // long form, one on Codloj or Codcli the short one.
    b.oo = m_r.origin.mid(2, 2);
    b.dd = destination.mid(2, 2);
    b.own = m_dm.ownCode().mid(2, 2);
    QSqlDatabase db = m_dm.db();
    // The purchase query compares idEstoque with the destination, and NULL never equals anything,
    // so notes without it get 00 plus their store code first: 07 becomes 0007. The change is
    // written to this store's own table and stays there after the export.
    if (group == Compras)
        db::exec(db, QStringLiteral("UPDATE Notven SET idEstoque = '00' || Codloj WHERE Status = 3 AND Dtanfi BETWEEN ? AND ? AND idEstoque IS NULL"),
                 {b.s, b.e1});
    // Must come before the selections run, since the transfer queries choose items by Codcli and
    // an item without one would be missed although its note travels.
    if (group == TransferenciaCentral || group == TransferenciaFilial)
        fillItemCustomers(db);
    const QDir dir(folder);
    for (const Selection& s : selections(group, b, m_r.flags[Vendas]))
        saveQuery(db, s.table, s.where, s.params, dir.filePath(s.file));
    if (group == Inventarios) {
        // the inventory's stock movements travel when its first item is closed
        const std::optional<QSqlRecord> first = db::fetchOne(db, QStringLiteral("SELECT Status FROM tbInventario02 WHERE Dtainv BETWEEN ? AND ? AND Codemp = ? ORDER BY Dtainv LIMIT 1"),
                                              {b.s, b.e1, b.o});
        // The earliest item of the period decides for the whole inventory: status 0, or no item at
        // all, writes no movement file. When it is written it has no upper date, so movements made
        // after the period travel too. importGroup() accepts the absence of this file without an
        // error row.
        if (first && first->value(0).toInt() != 0)
            saveQuery(db, QStringLiteral("tbMovEstoq"), QStringLiteral("WHERE Dtamov >= ? AND Codemp = ? ORDER BY Dtamov"), {b.s, b.o},
                      dir.filePath(QStringLiteral("tbmovestoq-inventario.xml")));
    }
    // Marked last, when the group's files have been written. A query that fails before this point
    // leaves the group unmarked in the manifest.
    Manifest::setGroup(dir.filePath(QStringLiteral("config.ini")), group);
}

// ---- import -----------------------------------------------------------------

namespace {

// How a file's rows meet those already in the table. Tabela updates all columns of an existing
// row, Colunas just the listed ones, Exceto all but the listed ones. Faixa first deletes a range
// taken from the package and then leaves alone a row that still exists. In the four cases a row
// whose key is not in the table is inserted with all the columns of the file.
enum class Routine { Tabela, Colunas, Exceto, Faixa };

// One file of the package and the rule for merging it. The keys decide whether a row counts as
// already present; they need not be a unique key of the table, and a short key makes one incoming
// row stand for several stored ones.
struct Merge {
    QString status;
    QString file;
    QString table;
    Routine routine;
    QStringList keys;
    QStringList list;      // Colunas: the columns; Exceto: the columns left alone; Faixa: the range column
};

QStringList L(std::initializer_list<const char*> names)
{
    QStringList out;
    for (const char* n : names)
        out.append(QString::fromLatin1(n));
    return out;
}

const QStringList kItemKeys = L({"numnfi", "dtasai", "itens", "codigoPadrao", "codloj", "status"});
const QStringList kNoteKeys = L({"numnfi", "dtanfi", "codloj", "status"});

Merge M(const char* status, const char* file, const char* table, Routine r, const QStringList& keys, const QStringList& list = {})
{
    return {QString::fromUtf8(status), QString::fromLatin1(file), QString::fromLatin1(table), r, keys, list};
}

// The import's counterpart of selections(). The files are merged in the order listed.
// overwriteSales picks the rules for sales that exist already, and withSales must come from the
// package's own manifest so that the expected files are those the sender wrote.
QList<Merge> merges(int group, bool overwriteSales, bool withSales)
{
    using R = Routine;
    switch (group) {
    // With overwriting on, payments are replaced note by note and the receivables matched by
    // instalment. With it off, the keys stop at number, date and store: the question becomes
    // whether the note has payments or receivables here at all, and the customer, the instalments
    // and their values stay as this store has them.
    case Vendas: {
        QList<Merge> m;
        if (overwriteSales)
            m = {M("Importando Notas de Vendas", "notven-vendas.xml", "notven", R::Tabela, kNoteKeys),
                 M("Importando Pagamentos das Vendas", "notven3-vendas.xml", "notven3", R::Faixa, L({"numnfi", "dtanfi", "codope", "codloj", "item"}), L({"dtanfi"})),
                 M("Importando Registro financeiro das vendas", "tbcontasreceber.xml", "tbcontasreceber", R::Exceto,
                   L({"numnfi", "dtanfi", "codloj", "codope", "numparc"}), L({"Faturado"}))};
        else
            m = {M("Importando Notas de Vendas", "notven-vendas.xml", "notven", R::Exceto, kNoteKeys, L({"CODCLI", "FORMPAG", "NUMPAR"})),
                 M("Importando Pagamentos das Vendas", "notven3-vendas.xml", "notven3", R::Exceto, L({"numnfi", "dtanfi", "codloj"}), L({"Codcli", "QTDPRC"})),
                 M("Importando Registro financeiro das vendas", "tbcontasreceber.xml", "tbcontasreceber", R::Exceto, L({"numnfi", "dtanfi", "codloj"}),
                   L({"Faturado", "Codcli", "Numparc", "ValParc", "Dtavct"}))};
        m += {M("Importando Itens das Vendas", "iteven-vendas.xml", "iteven", R::Exceto, kItemKeys, L({"itemreposto"})),
              M("Importando NFes", "NFe-vendas.xml", "tbNFe", R::Tabela, L({"ser_nfe", "num_nfe", "doc_emit"})),
              M("Importando Itens das NFes", "NFeItem-vendas.xml", "tbNFeItem", R::Tabela, L({"ser_nfe", "num_nfe", "doc_emit", "item"})),
              M("Importando NFCes", "NFCe-vendas.xml", "tbNFce", R::Tabela, L({"serie", "numnfce", "doc_emit"})),
              M("Importando Itens das NFCes", "NFCeItem-vendas.xml", "tbNFCeItem", R::Tabela, L({"serie", "numnfce", "doc_emit", "item"})),
              M("Importando Movimentação de Caixa", "tbmovCaixaLoja-vendas.xml", "tbmovcaixaloja", R::Tabela, L({"numdoc", "codemp", "dtamov"})),
              M("Importando Registros de Movimentação", "tbmovestoq-filiais.xml", "tbmovestoq", R::Tabela, L({"ID_mov", "codemp"})),
              M("Importando Posição de Estoque", "estoq-vendas.xml", "estoq", R::Colunas, L({"cod_produto", "codloj"}), L({"Atual"})),
              M("Importando Posição de Estoque Inicial", "estoq-inicial.xml", "tbInventarioestoque", R::Colunas, L({"CODPRD", "CODLOJ", "DATA"}), L({"QTD"}))};
        return m;
    }
    // The columns listed for Exceto are protected in rows that exist; a new row still receives
    // them. What a new purchase or stock row gets in CUPOM and Atual is decided by adjust() in
    // mergeFile(), which sets them to 0 in the cases it covers.
    case Compras:
        return {M("Importando Compras", "notven-compras.xml", "notven", R::Exceto, kNoteKeys, L({"CUPOM"})),
                M("Importando Compras", "iteven-compras.xml", "iteven", R::Exceto, kItemKeys, L({"itemreposto"})),
                M("Importando Compras", "estoq-compras.xml", "estoq", R::Exceto, L({"codprd", "codloj"}), L({"Atual"})),
                M("Importando Compras", "linhaskit-compras.xml", "linhaskit", R::Tabela, L({"idProduto", "idInsumo"})),
                M("Importando Compras", "especifica-compras.xml", "especifica", R::Tabela, L({"codlin"})),
                M("Importando Compras", "marcas-compras.xml", "marcas", R::Tabela, L({"codmar"})),
                M("Importando Compras", "fornecedor-compras.xml", "fornecedor", R::Tabela, L({"codforn"})),
                M("Importando Compras", "segmento-compras.xml", "segmento", R::Tabela, L({"codseg"})),
                M("Importando Compras", "grupos-compras.xml", "grupos", R::Tabela, L({"codgrp"})),
                M("Importando Compras", "conversaound-compras.xml", "tbConversaoUnd", R::Faixa, L({"codigo", "und"}), L({"codigo"}))};
    // Both directions share their rules and differ in file names and status texts. The listed
    // columns record what the receiving store has done with the transfer, such as checking or
    // delivery, so importing the same package again does not undo that work.
    case TransferenciaCentral:
    case TransferenciaFilial: {
        const bool central = group == TransferenciaCentral;
        return {M(central ? "Importando Notas de Transferencias para Central" : "Importando Transferências para Filial",
                  central ? "notven-transferencias.xml" : "notven-transferenciasfilial.xml", "notven", R::Exceto, kNoteKeys,
                  L({"CUPOM", "DataMov", "RespCancel", "DataEntrega", "conferido"})),
                M(central ? "Importando Itens de Transferencias para Central" : "Importando Transferências para Filial",
                  central ? "iteven-transferencias.xml" : "iteven-transferenciasfilial.xml", "iteven", R::Exceto, kItemKeys, L({"itemreposto"}))};
    }
    case Inventarios:
        return {M("Importando Inventarios", "tbinventario02.xml", "tbinventario02", R::Tabela, L({"c_inv", "codemp", "dtainv", "codprd"})),
                M("Importando Inventarios", "tbinventario01.xml", "tbinventario01", R::Tabela, L({"c_inv", "codemp", "dtainv"})),
                M("Importando Inventarios", "tbmovestoq-inventario.xml", "tbmovestoq", R::Faixa, L({"ID_mov", "codemp"}), L({"dtamov"})),
                M("Importando Saldo de Estoque", "estoq-inventario.xml", "estoq", R::Colunas, L({"cod_produto", "codloj"}), L({"Atual"}))};
    // The stock file is merged with Atual left out: a product already known here keeps its
    // balance, and a new one starts at 0 through adjust(), whatever balance the sender's file
    // shows.
    case Produtos:
        return {M("Importando Linhas de Produtos", "linhas.xml", "linhas", R::Tabela, L({"codlin"})),
                M("Importando Modelos de Produtos", "modelo.xml", "modelo", R::Tabela, L({"codmod"})),
                M("Importando Códigos de Produtos", "prodto.xml", "prodto", R::Tabela, L({"cod_produto"})),
                M("Importando Saldo de Estoque de Produtos", "estoq.xml", "estoq", R::Exceto, L({"cod_produto", "codloj"}), L({"Atual"})),
                M("Importando Kit de Produtos", "linhaskit.xml", "linhaskit", R::Tabela, L({"idProduto", "idInsumo"})),
                M("Importando Detalhes Técnicos de Produtos", "especifica.xml", "especifica", R::Tabela, L({"codlin"})),
                M("Importando Conversão de Unidades", "conversaound.xml", "tbConversaoUnd", R::Faixa, L({"codigo", "und"}), L({"codigo"})),
                M("Importando Marcas de Produtos", "marcas.xml", "marcas", R::Tabela, L({"codmar"})),
                M("Importando Fabricantes de Produtos", "fornecedor.xml", "fornecedor", R::Tabela, L({"codforn"})),
                M("Importando Departamentos de Produtos", "segmento.xml", "segmento", R::Tabela, L({"codseg"})),
                M("Importando Setores de Produtos", "grupos.xml", "grupos", R::Tabela, L({"codgrp"})),
                M("Importando Fornecedores", "fornecedores.xml", "tbDistribuidor", R::Tabela, L({"codforn"}))};
    case Transportadora: return {M("Importando Transportadora", "transportadora.xml", "transportadora", R::Tabela, L({"codtrans"}))};
    case Pedidos:
        return {M("Importando Pedidos", "tbpedidos01.xml", "tbpedidos01", R::Tabela, L({"numped", "dtaped", "codemp"})),
                M("Importando Itens dos Pedidos", "tbpedidos02.xml", "tbpedidos02", R::Tabela, L({"numped", "dtaped", "codemp", "item"}))};
    case Operacoes:
        return {M("Importando Operações", "operac.xml", "operac", R::Tabela, L({"codope"})),
                M("Importando Tipos de Pagamentos", "tipcrd.xml", "tipcrd", R::Tabela, L({"codtip"})),
                M("Importando Credores", "credor.xml", "credor", R::Tabela, L({"codcre"}))};
    case Contas:
        return {M("Importando Contas", "duppag.xml", "duppag", R::Tabela, L({"idxctp"})),
                M("Importando Contas", "tbcontas00.xml", "tbcontas00", R::Tabela, L({"idxcr0"})),
                M("Importando Contas", "tbcontas01.xml", "tbcontas01", R::Tabela, L({"idxcr1"}))};
    case Funcionarios:
        return {M("Importando Cargos", "ccargo.xml", "ccargo", R::Tabela, L({"codcar"})),
                M("Importando Funcionarios", "tbfuncionarios.xml", "tbfuncionarios", R::Exceto, L({"codfun"}), L({"User"}))};
    case Usuarios:
        return {M("Importando Usuarios", "senhas.xml", "senhas", R::Tabela, L({"se_nomope"})),
                M("Importando Perfil de Usuários", "perfis.xml", "tbperfilusuarios", R::Exceto, L({"codperfil"}), L({"aordem"}))};
    case Clientes: return {M("Importando Clientes", "clientes.xml", "clientes", R::Tabela, L({"codcli"}))};
    case Empresas:
        return {M("Importando Empresas", "empresas.xml", "empresas", R::Tabela, L({"codemp"})),
                M("Importando Saldo de Estoque", "estoq-filiais-empresas.xml", "estoq", R::Colunas, L({"cod_produto", "codloj"}), L({"Atual"}))};
    // Follows the choice made in selections(): with sales in the package, the movements and the
    // opening stock come through the files of the sales group.
    case Movimentacao:
        if (withSales)
            return {M("Importando Movimentação", "estoq-movimentacao.xml", "estoq", R::Colunas, L({"cod_produto", "codloj"}), L({"Atual"}))};
        return {M("Importando Movimentação de Produtos", "tbmovestoq-mov.xml", "tbmovestoq", R::Tabela, L({"ID_mov", "codemp"})),
                M("Importando Saldo de Estoque", "estoq-movimentacao.xml", "estoq", R::Colunas, L({"cod_produto", "codloj"}), L({"Atual"})),
                M("Importando Saldo Inicial de Estoque", "tbInventarioEstoque.xml", "tbInventarioEstoque", R::Tabela, L({"codprd", "codloj", "data"}))};
    case PlanoContas: return {M("Importando Plano de Contas", "planodecontas.xml", "tbplanocontas", R::Tabela, L({"Codigo"}))};
    case Campanhas:
        return {M("Importando Campanhas Comerciais", "tbcampanha.xml", "tbcampanha", R::Tabela, L({"IdCampanha"})),
                M("Importando Campanhas Comerciais", "tbcampanhaitens.xml", "tbcampanhaitens", R::Tabela, L({"IdCampanha", "IdProduto"})),
                M("Importando Campanhas Comerciais", "tbcampanhafiliais.xml", "tbcampanhafiliais", R::Tabela, L({"IdCampanha", "CodLoja"}))};
    case Fornecedores: return {M("Importando Fornecedores", "fornecedores.xml", "tbDistribuidor", R::Tabela, L({"codforn"}))};
    default: return {};
    }
}

// Compares without regard to case because merges(), the catalogue and the files spell the same
// column differently, such as codloj and Codloj. The result is -1 when the name is absent, and
// callers must test for it before indexing a row.
qsizetype indexOfCi(const QStringList& list, const QString& name)
{
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool containsCi(const QStringList& list, const QString& name)
{
    return indexOfCi(list, name) >= 0;
}

struct MergeContext {
    TdtmDB& dm;
    QString folder;
};

// A file that is not in the package is noted and the import goes on with the next one. The row
// goes through the import's own connection, inside its transaction, so it disappears with the rest
// if the import is rolled back.
void logMissing(TdtmDB& dm, const QString& file)
{
    const db::Dialect d(db::engineOf(dm.db()));
    db::exec(dm.db(), QStringLiteral("INSERT INTO tbLogError(System, Date, Form, Control, Message) VALUES(?, ") + d.currentDateTime() + QStringLiteral(", ?, ?, ?)"),
             {QStringLiteral("TRANSDAL"), QStringLiteral("transdal"), QStringLiteral("import"), QStringLiteral("Arquivo %1 não encontrado.").arg(file)});
}

// True when the profile gives every right: "000", or each right ticked.
bool everyRight(const QString& code, const QStringList& columns, const QVariantList& row)
{
    if (code.trimmed() == QStringLiteral("000"))
        return true;
    const QStringList rights = schema::Catalogue::current().rightColumns();
    // With no right columns in the catalogue the loop below would find nothing unticked and call
    // each profile a full one, so the answer is no. Code 000 has been answered before this.
    if (rights.isEmpty())
        return false;
    for (const QString& r : rights) {
        const qsizetype at = indexOfCi(columns, r);
        // A right whose column is missing from the row counts as not ticked, so an incomplete row
        // does not pass as a profile with every right.
        if (at < 0 || !row.value(at).toBool())
            return false;
    }
    return true;
}

// Judges a profile code by the package's own profiles, if given, and by the profile stored here.
// Either one having every right is enough, so a package cannot pair a harmless local profile with
// a full one of the same code that it brings along.
bool profileHasEveryRight(QSqlDatabase db, const QString& code, const Recordset* packaged)
{
    if (code.trimmed() == QStringLiteral("000"))
        return true;
    if (packaged) {
        const qsizetype at = indexOfCi(packaged->columns, QStringLiteral("codperfil"));
        for (const QVariantList& row : packaged->rows)
            if (at >= 0 && row.value(at).toString().trimmed() == code.trimmed() && everyRight(code, packaged->columns, row))
                return true;
    }
    const std::optional<QSqlRecord> here = db::fetchOne(db, QStringLiteral("SELECT * FROM tbPerfilUsuarios WHERE codperfil = ?"), {code});
    if (!here)
        return false;
    QStringList columns;
    QVariantList values;
    for (int i = 0; i < here->count(); ++i) {
        columns.append(here->fieldName(i));
        values.append(here->value(i));
    }
    return everyRight(code, columns, values);
}

// Users and profiles with every right never come from another store unless
// this one says so: such rows of the package, and rows that would change
// such a user or profile here, are left out and written as error rows.
void dropAdministrators(TdtmDB& dm, const QString& folder, const schema::TableDef& t, const QStringList& columns, QList<QVariantList>& rows)
{
    // The table alone decides whether anything is filtered; for tables other than these two the
    // rows pass unchanged. mergeFile() calls this for each batch while the store does not accept
    // administrators.
    const bool users = t.name.compare(QStringLiteral("senhas"), Qt::CaseInsensitive) == 0;
    const bool profiles = t.name.compare(QStringLiteral("tbPerfilUsuarios"), Qt::CaseInsensitive) == 0;
    if (!users && !profiles)
        return;
    QSqlDatabase db = dm.db();
    const qsizetype profileAt = indexOfCi(columns, QStringLiteral("codperfil"));
    const qsizetype nameAt = indexOfCi(columns, QStringLiteral("se_Nomope"));
    std::optional<Recordset> packaged;
    // The users are merged before the profiles, so at this moment a new profile exists only in the
    // package. It is read from there to judge the users that refer to it. Without the file the
    // local profiles decide.
    if (users) {
        const QString path = findEntry(folder, QStringLiteral("perfis.xml"));
        if (!path.isEmpty())
            packaged = readRecordset(catalogueTable(QStringLiteral("tbPerfilUsuarios")), path);
    }
    QList<QVariantList> kept;
    for (const QVariantList& row : rows) {
        const QString code = row.value(profileAt).toString();
        bool refused = false;
        QString who;
        if (users) {
            who = QStringLiteral("Usuário ") + row.value(nameAt).toString();
            // The user's present profile is examined as well as the incoming one. A row that would
            // turn a local administrator into an ordinary user is refused just like a row that
            // would make an administrator.
            const std::optional<QSqlRecord> current = db::fetchOne(db, QStringLiteral("SELECT CodPerfil FROM senhas WHERE se_Nomope = ?"), {row.value(nameAt)});
            refused = profileHasEveryRight(db, code, packaged ? &*packaged : nullptr)
                      || (current && profileHasEveryRight(db, current->value(0).toString(), nullptr));
        } else {
            who = QStringLiteral("Perfil ") + code;
            // The incoming rights and the stored rights of the same code are both tested: a full
            // profile may neither arrive nor be reduced by another store's package.
            refused = everyRight(code, columns, row) || profileHasEveryRight(db, code, nullptr);
        }
        if (refused)
            dm.writeError(QStringLiteral("Transdal"), who + QStringLiteral(" com todos os direitos não importado: esta loja não aceita administradores de outras lojas."));
        else
            kept.append(row);
    }
    rows = kept;
}

// A unique key of a table (its primary key, or a unique index) whose
// columns the file carries, with their places in the file's rows.
struct UniqueKey {
    QStringList names;
    QList<qsizetype> at;
};

// Collects the keys that can be checked inside a file. A key with one column missing from the file
// is dropped entirely, since its remaining columns could repeat in valid rows.
QList<UniqueKey> uniqueKeys(const schema::TableDef& t, const QStringList& columns)
{
    QList<QStringList> declared{t.primaryKey};
    for (const schema::IndexDef& i : t.indexes)
        if (i.unique)
            declared.append(i.columns);
    QList<UniqueKey> out;
    for (const QStringList& key : declared) {
        UniqueKey k;
        for (const QString& name : key) {
            const schema::ColumnDef* c = t.column(name);
            const qsizetype at = indexOfCi(columns, name);
            if (!c || at < 0)
                break;
            k.names.append(c->name);
            k.at.append(at);
        }
        // The inner loop stops at the first missing column and leaves a shorter list, so the sizes
        // tell whether the key is complete. The first test drops the empty key of a table without
        // a primary key.
        if (!k.at.isEmpty() && k.at.size() == key.size())
            out.append(k);
    }
    return out;
}

// The row's values of the key as bytes, or empty when one of them is NULL
// (NULLs never clash in a unique key, on either engine).
QByteArray keyBytes(const UniqueKey& k, const QVariantList& row)
{
    // The stream writes each value with its type and length, so neighbouring texts cannot run
    // together: 1 and 23 give other bytes than 12 and 3. A complete key has at least one value and
    // thus some bytes, which leaves the empty result free to mean that a NULL was found.
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    for (qsizetype at : k.at) {
        const QVariant v = row.value(at);
        if (v.isNull())
            return {};
        out << v;
    }
    return bytes;
}

QString keyText(const UniqueKey& k, const QVariantList& row)
{
    QStringList parts;
    for (qsizetype i = 0; i < k.at.size(); ++i) {
        const QVariant v = row.value(k.at[i]);
        const QString value = v.typeId() == QMetaType::QDateTime ? v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                              : v.typeId() == QMetaType::QDate   ? v.toDate().toString(QStringLiteral("dd/MM/yyyy"))
                                                                 : v.toString();
        parts.append(k.names[i] + QStringLiteral(" = ") + value);
    }
    return parts.join(QStringLiteral(", "));
}

// A file that holds one key of its table twice (an exported table never
// does: the package was made or changed by hand) is refused, naming the
// table, the key and the package, before any of its rows is written: the
// engine would otherwise stop the import with its own constraint text, or
// the second row would quietly change the first when the two fall in
// different batches. The first pass keeps one hash per row and key (the
// file is never held whole); only the rows of a hash seen twice are read
// again and compared value by value.
void refuseRepeatedKeys(RecordsetReader& reader, const schema::TableDef& t, const QList<UniqueKey>& keys, const QString& file,
                        const QString& package, const std::vector<std::vector<size_t>>& hashes)
{
    // Works through one key at a time. A sorted copy of the hashes puts equal ones side by side:
    // 5, 9, 5 becomes 5, 5, 9 and marks 5 as seen twice. Usually nothing is marked and the file is
    // not read again.
    for (qsizetype k = 0; k < keys.size(); ++k) {
        std::vector<size_t> sorted = hashes[size_t(k)];
        std::sort(sorted.begin(), sorted.end());
        QSet<size_t> twice;
        for (size_t i = 1; i < sorted.size(); ++i)
            if (sorted[i] == sorted[i - 1])
                twice.insert(sorted[i]);
        if (twice.isEmpty())
            continue;
        // Equal hashes do not prove equal keys, so the bytes are compared too. Two different keys
        // with one hash end up side by side in the list and pass; only identical bytes refuse the
        // package. The reader is left wherever the loop ended, so the caller must rewind it before
        // reading again.
        QHash<size_t, QList<QByteArray>> seen;
        QVariantList row;
        reader.rewind();
        while (reader.next(row)) {
            const QByteArray bytes = keyBytes(keys[k], row);
            if (bytes.isEmpty())
                continue;
            const size_t h = qHash(bytes);
            if (!twice.contains(h))
                continue;
            QList<QByteArray>& same = seen[h];
            if (same.contains(bytes))
                throw PackageError(QStringLiteral("Pacote %1 recusado: o arquivo %2 traz duas vezes a chave %3 da tabela %4.")
                                       .arg(package, file, keyText(keys[k], row), t.name));
            same.append(bytes);
        }
    }
}

// One recordset file into its table (the four merge routines). The file is
// read row by row, never whole: a first pass checks every value and finds
// what the range routines delete, then the rows go to the table a batch at
// a time.
void mergeFile(TdtmDB& dm, const QString& folder, const Merge& m, const QString& package)
{
    // An absent file is logged and skipped, while a file that is present but wrong throws and
    // stops the whole import. The work then goes in a fixed order: resolve columns, check the
    // file, delete ranges, write batches. Nothing of this table is written until the check is
    // complete.
    const QString path = findEntry(folder, m.file);
    if (path.isEmpty()) {
        logMissing(dm, m.file);
        return;
    }
    const schema::TableDef& t = catalogueTable(m.table);
    RecordsetReader reader(t, path);
    const QStringList columns = reader.columns();
    QList<qsizetype> keyAt;
    QStringList keys;
    // Each key must exist in the catalogue and in the file. Without it rows could not be matched,
    // so the package is refused. keys holds the catalogue's spelling for the SQL and keyAt the
    // place in the file's rows, both in the same order.
    for (const QString& k : m.keys) {
        const schema::ColumnDef* c = t.column(k);
        const qsizetype at = indexOfCi(columns, k);
        if (!c || at < 0)
            throw PackageError(QStringLiteral("Arquivo %1 sem a coluna chave %2.").arg(m.file, k));
        keys.append(c->name);
        keyAt.append(at);
    }
    QSqlDatabase db = dm.db();
    const QString table = t.name;
    const bool isNotven = table.compare(QStringLiteral("Notven"), Qt::CaseInsensitive) == 0;
    const bool isNotven3 = table.compare(QStringLiteral("Notven3"), Qt::CaseInsensitive) == 0;
    const bool isEstoq = table.compare(QStringLiteral("Estoq"), Qt::CaseInsensitive) == 0;
    const bool isMoves = table.compare(QStringLiteral("tbMovEstoq"), Qt::CaseInsensitive) == 0;

    // the columns the update sets
    QStringList chosen;
    // The places of the chosen columns in a file row, in step with chosen. For a file with Codprd,
    // Codloj and Atual and the list Atual, Exceto chooses the first two and Colunas the last.
    // Faixa chooses none, as it does not update.
    QList<qsizetype> chosenAt;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const bool listed = containsCi(m.list, columns[i]);
        if (m.routine == Routine::Tabela || (m.routine == Routine::Colunas && listed) || (m.routine == Routine::Exceto && !listed)) {
            chosen.append(columns[i]);
            chosenAt.append(i);
        }
    }
    const qsizetype codloj = indexOfCi(columns, QStringLiteral("Codloj"));
    const qsizetype codcli = indexOfCi(columns, QStringLiteral("Codcli"));
    const qsizetype status = indexOfCi(columns, QStringLiteral("Status"));
    const qsizetype cancelado = indexOfCi(columns, QStringLiteral("Cancelado"));
    const qsizetype cupom = indexOfCi(columns, QStringLiteral("Cupom"));
    const qsizetype conferido = indexOfCi(columns, QStringLiteral("Conferido"));
    const qsizetype atual = indexOfCi(columns, QStringLiteral("Atual"));
    // Changes an incoming row before it is stored, for Exceto alone. A purchase (status 3) of this
    // store or a transfer (status 2) addressed to it arrives as not yet processed: with own code
    // 0007, a status 3 note of store 07 gets Cupom and Conferido 0. Cancelled notes keep their
    // values. Stock rows get balance 0, which reaches new rows only because the stock rules with
    // Exceto list Atual as protected.
    const auto adjust = [&](QVariantList& row) {
        if (m.routine != Routine::Exceto)
            return;
        if (isNotven && status >= 0) {
            const int st = row.value(status).toInt();
            const bool cancelled = cancelado >= 0 && row.value(cancelado).toInt() != 0;
            const bool purchase = codloj >= 0 && QStringLiteral("00") + row.value(codloj).toString() == dm.ownCode() && st == 3 && !cancelled;
            const bool transfer = codcli >= 0 && QStringLiteral("00") + row.value(codcli).toString() == dm.ownCode() && st == 2 && !cancelled;
            if (purchase || transfer) {
                if (cupom >= 0)
                    row[cupom] = 0;
                if (conferido >= 0)
                    row[conferido] = 0;
            }
        }
        if (isEstoq && atual >= 0)
            row[atual] = 0;
    };

    // first pass: every value read and checked before anything is written,
    // and what the range routines need from the whole file
    const bool faixa = m.routine == Routine::Faixa;
    qint64 rowCount = 0;
    QStringList companies;
    // Just the movements need the list of companies, for the range deletion further down; for
    // other tables the place stays -1 and nothing is collected.
    const qsizetype codemp = isMoves ? indexOfCi(columns, QStringLiteral("Codemp")) : -1;
    const QList<UniqueKey> unique = uniqueKeys(t, columns);
    std::vector<std::vector<size_t>> hashes(size_t(unique.size()));
    QVariantList row;
    while (reader.next(row)) {
        ++rowCount;
        if (codemp >= 0 && !companies.contains(row.value(codemp).toString()))
            companies.append(row.value(codemp).toString());
        for (qsizetype k = 0; k < unique.size(); ++k)
            if (const QByteArray bytes = keyBytes(unique[k], row); !bytes.isEmpty())
                hashes[size_t(k)].push_back(qHash(bytes));
    }
    // Comes before the deletions and the batches, so a file with a repeated key is refused before
    // it has changed its table. The hashes are released right after, as a long file can hold many
    // of them.
    refuseRepeatedKeys(reader, t, unique, m.file, package, hashes);
    hashes.clear();
    dm.advance(5);
    // An empty file ends here, before the range deletion, and so does not clear stored rows that
    // it has nothing to replace with.
    if (rowCount == 0)
        return;

    // keys compare NULL with NULL as equal, so a package imported again finds
    // its rows: an empty key value is asked as IS NULL and the others by =, so
    // the table's key index serves each row on both engines
    // (IS NOT DISTINCT FROM is read by PostgreSQL through a filter, and the
    // import grew with the square of the rows)
    const auto keyWhere = [&](const QVariantList& r) {
        // The text depends on which key values are NULL in this row. With keys numnfi and item and
        // an item that is NULL, it reads numnfi = ? AND item IS NULL.
        QString where;
        for (qsizetype i = 0; i < keys.size(); ++i)
            where += (where.isEmpty() ? QString() : QStringLiteral(" AND ")) + q(keys[i])
                     + (r.value(keyAt[i]).isNull() ? QStringLiteral(" IS NULL") : QStringLiteral(" = ?"));
        return where;
    };
    // Must skip exactly the values that keyWhere() wrote as IS NULL, or the remaining values would
    // move to the wrong question marks. In that example the list holds the number alone.
    auto keyValues = [&](const QVariantList& r) {
        QVariantList v;
        for (qsizetype at : keyAt)
            if (!r.value(at).isNull())
                v.append(r.value(at));
        return v;
    };

    if (faixa) {
        if (isNotven3) {
            const qsizetype n = indexOfCi(columns, QStringLiteral("Numnfi"));
            const qsizetype l = indexOfCi(columns, QStringLiteral("Codloj"));
            const qsizetype d = indexOfCi(columns, QStringLiteral("Dtanfi"));
            if (n < 0 || l < 0 || d < 0)
                throw PackageError(QStringLiteral("Arquivo %1 sem a nota dos pagamentos.").arg(m.file));
            // Removes the stored payments of each note in the file, so a note that had three
            // payments here and has two in the package ends with two. A note with several payments
            // is deleted several times without harm, because inserting starts after this loop has
            // finished.
            reader.rewind();
            while (reader.next(row))
                db::exec(db, QStringLiteral("DELETE FROM Notven3 WHERE Numnfi = ? AND Codloj = ? AND Dtanfi = ?"), {row[n], row[l], row[d]});
        }
        const schema::ColumnDef* rangeColumn = t.column(m.list.value(0));
        if (!rangeColumn)
            throw PackageError(QStringLiteral("Coluna desconhecida %1 na tabela %2.").arg(m.list.value(0), table));
        // Invalid limits mean no range deletion. They stay so when the package has no
        // tbinventario02.xml or the file has no rows, and the movements are then merged by key
        // alone.
        QVariant lo, hi;
        if (isMoves) {
            // the inventory's movements: from the first to the last counting day
            const QString inv = findEntry(folder, QStringLiteral("tbinventario02.xml"));
            if (!inv.isEmpty()) {
                RecordsetReader items(catalogueTable(QStringLiteral("tbInventario02")), inv);
                const qsizetype at = indexOfCi(items.columns(), QStringLiteral("Dtainv"));
                QVariantList item;
                // Takes the first row's day as the start and the last row's as the end, without
                // comparing dates. That depends on the file being in date order, which the
                // export's ORDER BY Dtainv provides. A file with a single row gives the same day
                // for both.
                for (bool first = true; at >= 0 && items.next(item); first = false) {
                    if (first)
                        lo = QDateTime(item.value(at).toDateTime().date(), QTime(0, 0));
                    hi = QDateTime(item.value(at).toDateTime().date(), QTime(0, 0));
                }
            }
        } else if (rangeColumn->isText()) {
            lo = hi = QString(QLatin1String(""));
        }
        if (lo.isValid()) {
            QString sql = QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + q(rangeColumn->name) + QStringLiteral(" >= ? AND ")
                          + q(rangeColumn->name) + QStringLiteral(" <= ?");
            QVariantList params{lo, hi};
            // Limits the deletion to the companies found in the file, so movements of other stores
            // on the same days remain. The values follow the two dates in the parameter list. An
            // empty IN list is not valid SQL in PostgreSQL; IN (NULL) is, and it matches no row.
            if (isMoves) {
                QStringList marks;
                for (const QString& c : companies) {
                    marks.append(QStringLiteral("?"));
                    params.append(c);
                }
                sql += QStringLiteral(" AND Codemp IN (") + (marks.isEmpty() ? QStringLiteral("NULL") : marks.join(QLatin1Char(','))) + QLatin1Char(')');
            }
            db::exec(db, sql, params);
        }
    }

    // Says whether an existing row may be changed at all. Payments under Exceto are left as they
    // are unless overwriting sales is allowed; rows that are missing are still inserted.
    const bool update = !faixa && !chosen.isEmpty() && !(isNotven3 && m.routine == Routine::Exceto && !dm.permiteSobrescreverVendaCentral);
    QString updateSql;
    // A stored note with StatusEntrega 3 is not touched by Exceto. It still counts as present, so
    // the update matches no row and no second copy is inserted. COALESCE lets a NULL count as 0;
    // without it the comparison would give NULL and such notes would not be updated either.
    const QString deliveredKept = isNotven && m.routine == Routine::Exceto ? QStringLiteral(" AND COALESCE(StatusEntrega, 0) <> 3") : QString();
    if (update) {
        QStringList sets;
        for (const QString& c : chosen)
            sets.append(q(c) + QStringLiteral(" = ?"));
        // The text stops after WHERE on purpose: keyWhere() completes it for each row, since the
        // NULLs in the key differ between rows.
        updateSql = QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE ");
    }
    QStringList cols, marks;
    for (const QString& c : columns) {
        cols.append(q(c));
        marks.append(QStringLiteral("?"));
    }
    const QString insertSql = QStringLiteral("INSERT INTO ") + table + QLatin1Char('(') + cols.join(QLatin1Char(',')) + QStringLiteral(") VALUES(")
                              + marks.join(QLatin1Char(',')) + QLatin1Char(')');

    // each statement prepared once for the file's rows (a key with NULLs
    // has a text of its own): prepared again for every row, the insert of
    // a table of a hundred columns cost more than its write
    QHash<QString, std::shared_ptr<db::Prepared>> statements;
    // Keyed by the SQL text, so rows with the same pattern of NULLs share one statement. The
    // reference points to the object behind the shared pointer, not into the hash, and stays good
    // when a later entry makes the hash grow.
    const auto statement = [&](const QString& sql) -> db::Prepared& {
        std::shared_ptr<db::Prepared>& p = statements[sql];
        if (!p)
            p = std::make_shared<db::Prepared>(db, sql);
        return *p;
    };
    // the rows a batch at a time: which of them the table holds before the
    // batch is written, then each updated or inserted
    constexpr qsizetype kBatch = 1000;
    QList<QVariantList> rows;
    QList<QSqlRecord> found;
    const auto writeBatch = [&] {
        // Runs before the lookup, because present is matched to rows by position and the filter
        // may shorten the list. A batch left empty simply writes nothing.
        if (!dm.settings().acceptAdministrators)
            dropAdministrators(dm, folder, t, columns, rows);
        // The whole batch is looked up before its first write. With a key of number, date and
        // store, the three payments of a new note are all absent at this point and are all
        // inserted; with the lookup and the write in one step, the second would find the first and
        // be taken as present.
        QList<bool> present;
        for (const QVariantList& r : rows) {
            statement(QStringLiteral("SELECT 1 FROM ") + table + QStringLiteral(" WHERE ") + keyWhere(r)).records(keyValues(r), found);
            present.append(!found.isEmpty());
        }
        for (qsizetype r = 0; r < rows.size(); ++r) {
            const QVariantList& values = rows[r];
            if (present[r]) {
                if (!update)
                    continue;
                // The values follow the statement's text: first those of the SET list, then the
                // non-NULL key values of the WHERE.
                QVariantList set;
                for (qsizetype at : chosenAt)
                    set.append(values.value(at));
                set.append(keyValues(values));
                statement(updateSql + keyWhere(values) + deliveredKept).exec(set);
            } else {
                statement(insertSql).exec(values);
            }
        }
        rows.clear();
    };
    // The earlier passes have used up the reader, so it starts again from the first row. Batches
    // keep the memory small: 2500 rows are written as 1000, 1000 and 500, the last by the call
    // after the loop.
    reader.rewind();
    while (reader.next(row)) {
        dm.advance(5);
        adjust(row);
        rows.append(row);
        if (rows.size() == kBatch)
            writeBatch();
    }
    if (!rows.isEmpty())
        writeBatch();
}

} // namespace

// The sender's code and one line per group marked in the manifest. The names follow the group
// numbers; a group whose name is null is left out of the text even when its flag is set. It
// reports what the package declares, not what the merges changed.
QString importSummary(const Manifest& m)
{
    static const char* const names[kGroupCount] = {
        "Vendas", "Compras", "Transferências", "Inventários", "Produtos", "Transportadores", "Pedidos", "Operações", "Contas",
        "Funcionários", "Usuários", "Clientes", "Empresas", "Movimentação de Estoque", nullptr, "Transferências para Filial",
        "Plano de Contas", "Campanhas Comerciais", nullptr};
    QString s = QStringLiteral("Origem: ") + m.idempresa + QLatin1Char('\n');
    for (int g = 0; g < kGroupCount; ++g)
        if (m.flags[size_t(g)] && names[g])
            s += QString::fromUtf8(names[g]) + QStringLiteral("\r\n");
    return s;
}

// The complete import runs here, and a standard exception does not leave it: the text is kept in
// m_error and written as an error row. The caller has to look at the error, since a constructed
// object alone does not mean success. The schedule is marked after ReceberArquivos() has returned
// normally.
TImportaTabelas::TImportaTabelas(TdtmDB& dm, const ImportRequest& request) : m_dm(dm), m_r(request)
{
    try {
        m_dm.setStatus(m_dm.english ? QStringLiteral("Data Import Started") : QStringLiteral("Iniciando importação"));
        if (!m_r.interactive)
            m_dm.notify(QStringLiteral("Importação iniciada"), QStringLiteral("Data Import Started"));
        ReceberArquivos();
        m_dm.MarcarConcluido(m_r.scheduleId);
        m_dm.setStatus(QString());
        m_dm.setImportLabels(QString(), QString(), QString());
        // The last manifest accepted gives the summary, so a run over several packages describes
        // the final one. When no package was accepted, just the empty origin line is left.
        m_summary = m_lastManifest ? importSummary(*m_lastManifest) : QStringLiteral("Origem: \n");
        if (!m_r.interactive)
            m_dm.notify(QStringLiteral("Importação Finalizada"));
    } catch (const std::exception& e) {
        m_error = QString::fromUtf8(e.what());
        m_dm.writeError(m_r.user, m_error);
        m_dm.setStatus(QString());
        m_dm.setImportLabels(QString(), QString(), QString());
    }
}

void TImportaTabelas::ReceberArquivos()
{
    // Repeats a step up to 30 times, with an error row for each failure and a pause between
    // attempts. The step runs again from its beginning, so it must stand being repeated after a
    // partial success.
    const auto retry = [&](const std::function<void()>& step) {
        for (int attempt = 1; attempt <= 30; ++attempt) {
            try {
                step();
                return true;
            } catch (const std::exception& e) {
                m_dm.writeError(m_r.user, QString::fromUtf8(e.what()));
                if (attempt < 30 && m_dm.retryPauseMs > 0)
                    QThread::msleep(ulong(m_dm.retryPauseMs));
            }
        }
        return false;
    };
    if (m_r.connection == 1) {
        QStringList listing;
        if (!retry([&] { listing = m_dm.ListarFtp(); }))
            return;
        QStringList chosen;
        // A name from the server becomes part of a local path, so it must pass safeEntryName()
        // besides carrying the extension and matching the two store codes. Names that do not fit
        // are passed over without an error row.
        for (const QString& n : listing)
            if (n.endsWith(QStringLiteral(".datmov"), Qt::CaseInsensitive) && safeEntryName(n) && packageMatches(n, m_r.secondCode, m_r.firstCode))
                chosen.append(n);
        std::sort(chosen.begin(), chosen.end());
        for (const QString& n : chosen) {
            const QString local = QDir(m_r.programFolder).filePath(n);
            // The order matters: the copy on the server is deleted after the local file has
            // arrived, so a broken download can be fetched again. If the deletion fails, the whole
            // step is repeated, download included.
            retry([&] {
                m_dm.BaixarArquivo(n, local);
                TdtmDB::AguardarArquivo(local);
                m_dm.ApagarFtp(n);
            });
            if (QFileInfo::exists(local)) {
                // A package that fails here is logged and the next one still gets its turn. Each
                // package has its own transaction, so the others are not affected by it.
                try {
                    ImportarPacote(local);
                } catch (const std::exception& e) {
                    m_dm.writeError(m_r.user, QString::fromUtf8(e.what()));
                }
                // read once, imported or refused: the error rows tell which
                QFile::remove(local);
            }
        }
    } else if (m_r.connection == 0 && m_r.folderMode) {
        const QDir dir(m_r.path);
        QStringList chosen;
        for (const QString& n : dir.entryList({QStringLiteral("*.datmov")}, QDir::Files, QDir::Name))
            if (packageMatches(dir.filePath(n), m_r.secondCode, m_r.firstCode))
                chosen.append(dir.filePath(n));
        std::sort(chosen.begin(), chosen.end());
        // Unlike the FTP branch, an error is not caught here: it ends the run, and the failed
        // package and those after it stay in the folder. A package is removed once it has been
        // imported.
        for (const QString& p : chosen) {
            ImportarPacote(p);
            TdtmDB::AguardarArquivo(p);
            QFile::remove(p);
        }
    } else if (m_r.connection == 0) {
        // Without folder mode the path is the package itself. If the import throws, the removal is
        // not reached and the file is kept.
        ImportarPacote(m_r.path);
        QFile::remove(m_r.path);
    }
}

// Imports one package: manifest checks, unpacking, then the groups in one transaction. It throws
// on failure after undoing the transaction; the callers decide whether to go on.
void TImportaTabelas::ImportarPacote(const QString& packagePath)
{
    m_dm.LogTransdal(QStringLiteral("Começou importação"));
    const QString folder = QDir(m_r.programFolder).filePath(stamp(QDateTime::currentDateTime()) + QStringLiteral("-import"));
    QDir(folder).removeRecursively();
    // what was unpacked (users' and profiles' files among it) goes with the import
    const auto unpacked = qScopeGuard([&] { QDir(folder).removeRecursively(); });
    const QString label = QFileInfo(packagePath).fileName();
    // the sender and the groups are judged from the manifest before anything is unpacked
    Manifest m;
    readPackage(packagePath, folder, m_dm.chainKey, [&](const Manifest& manifest) {
        // The labels are set before the checks, so the console shows the origin even of a package
        // that is then refused. The period line stays hidden if either date is missing.
        m_dm.setImportLabels(QStringLiteral("Origem: ") + manifest.idempresa + QStringLiteral(" - ") + manifest.nomefantasia,
                             QStringLiteral("Destino: ") + m_r.secondCode,
                             manifest.dataInicio.isEmpty() || manifest.dataFim.isEmpty()
                                 ? QString()
                                 : QStringLiteral("Período: ") + manifest.dataInicio + QStringLiteral(" à ") + manifest.dataFim);
        // The trade name in the manifest must be the one this database holds for that company
        // code, apart from upper and lower case. A store renamed on one side is refused until both
        // sides agree.
        if (m_dm.NomeFantasia(manifest.idempresa).compare(manifest.nomefantasia, Qt::CaseInsensitive) != 0)
            throw PackageError(QStringLiteral("Nome da loja diferente do nome esperado. Por favor, atualizar informações sobre a lojas"));
        if (manifest.flags[Usuarios] && !m_dm.settings().acceptUsers)
            throw PackageError(QStringLiteral("Pacote %1 recusado: traz usuários e perfis, e esta loja não aceita usuários de outras lojas.").arg(label));
        // Copied as the last step, after the checks have passed. The rest of the import uses this
        // copy for the group flags and the sender's code.
        m = manifest;
    });
    m_lastManifest = m;

    QElapsedTimer timer;
    timer.start();
    m_groups.clear();
    QSqlDatabase db = m_dm.db();
    // One transaction covers all groups of the package. If the fifth group fails, the four before
    // it are undone too, and the package can be imported again from the start.
    if (!db.transaction())
        throw PackageError(QStringLiteral("Não foi possível abrir a transação da importação."));
    try {
        // Products go ahead of the other groups. On the central store they are skipped unless
        // overwriting is allowed: with a central code of 0001, a store whose idEstoqueAcabado is
        // 01 counts as the central. When skipped, they do not appear in the audit text.
        if (m.flags[Produtos]) {
            const bool central = m_dm.centralCode == QStringLiteral("00") + m_dm.idEstoqueAcabado;
            if (!central || m_dm.permiteSobrescreverProdutoCentral) {
                importGroup(Produtos, folder, m, label);
                m_groups += QStringLiteral("Prod.;");
            }
        }
        for (int g = 0; g < kGroupCount; ++g) {
            // Products are left out here because the block above has dealt with them, including
            // the case where they were deliberately skipped. A backup has nothing to merge.
            if (g == Produtos || g == Backup || !m.flags[size_t(g)])
                continue;
            importGroup(g, folder, m, label);
            m_groups += QString::fromLatin1(kImportAbbrev[g]);
        }
        // A failed commit is turned into an exception, so it takes the same path through the
        // rollback as an error in a merge and the package is not counted as imported.
        if (!db.commit())
            throw PackageError(QStringLiteral("Não foi possível gravar a importação."));
    } catch (...) {
        db.rollback();
        throw;
    }
    ++m_imported;
    m_dm.LogTransdal(QStringLiteral("Importação: %1 segundos.").arg(timer.elapsed() / 1000));
    if (m_dm.systemLog) {
        // The audit row of a scheduled run names the origin from the manifest; a run started by a
        // user names the codes of the request.
        if (m_r.user != QStringLiteral("AGENDAMENTO"))
            m_dm.systemLog(m_r.user, QStringLiteral("Importando: ") + m_groups + QStringLiteral(" Origem:") + m_r.firstCode + QStringLiteral("; Destino:")
                                         + m_r.secondCode + QLatin1Char(';'));
        else
            m_dm.systemLog(m_r.user, QStringLiteral("Importando: ") + m_groups + QStringLiteral(" Origem:") + m.idempresa + QStringLiteral("; Destino:")
                                         + m_r.firstCode + QLatin1Char(';'));
    }
}

// Applies the group's rules one after another; the first exception stops the group and, through
// the caller, the whole package. The sales flag comes from the manifest, so the expected files
// match what the sender exported.
void TImportaTabelas::importGroup(int group, const QString& folder, const Manifest& m, const QString& package)
{
    for (const Merge& merge : merges(group, m_dm.permiteSobrescreverVendaCentral, m.flags[Vendas])) {
        // The inventory's movement file is written by the export only when the first counted item
        // has a status other than 0. Its absence is therefore normal and passes quietly, where
        // mergeFile() would write an error row.
        if (group == Inventarios && merge.routine == Routine::Faixa && findEntry(folder, merge.file).isEmpty())
            continue;
        m_dm.setStatus(merge.status);
        mergeFile(m_dm, folder, merge, package);
    }
}

} // namespace transdal
