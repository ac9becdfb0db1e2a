/*
 * Decides which packages this store sends, accepts and fetches, working on the shared TdtmDB for
 * codes, settings and FTP calls. The sends fill an ExportRequest and let TExportaTabelas build the
 * packages. The receiving side goes from receivable, which lists the names meant for this store,
 * to downloadAndImport, which takes such names one by one. Both sides depend on names that start
 * with a four-character origin, a dash and a four-character destination.
 */
#include "programs/transdal/Console.h"

#include "programs/transdal/TransferRuns.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <algorithm>

namespace transdal {

bool Console::disabledAtBranch(int g)
{
    return g == Produtos || g == Transportadora || g == Funcionarios || g == Usuarios || g == Empresas || g == Fornecedores;
}

QString Console::caption(int g)
{
    // The position in this list is the group number, so it must follow the group order. The index
    // is not checked.
    static const char* const names[kGroupCount] = {
        "Vendas", "Compras", "Transf. p/ Central", "Inventários", "Produtos", "Transportadora", "Pedidos", "Tip. Pagamentos",
        "Movimento Financeiro", "Funcionários", "Usuários", "Clientes", "Empresas", "Mov. Estoque", "Backup", "Transf. p/ Filial",
        "Plano de Contas", "Campanhas Comerciais", "Fornecedores"};
    return QString::fromUtf8(names[g]);
}

QString Console::centralOnlyRefusal() const
{
    return isCentral() ? QString() : QStringLiteral("Operação disponível apenas para central");
}

QString Console::importRefusal(const QString& packageFileName) const
{
    // The origin is the first four characters: store 0001 refuses "0001-0002-...".
    if (packageFileName.left(4) == m_dm.ownCode())
        return QStringLiteral("Você não pode importar arquivo cuja origem é do próprio estabelecimento");
    return QString();
}

QString Console::importFilter() const
{
    if (isCentral())
        return QStringLiteral("Arquivos de movimentação de dados (*.datmov)");
    return QStringLiteral("Arquivos de movimentação de dados (\?\?\?\?-%1-*.datmov \?\?\?\?-000X-*.datmov)").arg(m_dm.ownCode());
}

QStringList Console::exportTo(const QStringList& destinations, const GroupFlags& flags, const QDateTime& start, const QDateTime& end,
                              const QString& user, bool upload)
{
    QStringList packages;
    // A copies setting of zero or less still gives one round.
    for (int copy = 0; copy < std::max(1, m_dm.settings().copies); ++copy) {
        for (const QString& d : destinations) {
            ExportRequest r;
            r.start = start;
            r.end = end;
            r.origin = m_dm.ownCode();
            r.destination = d;
            r.user = user;
            r.flags = flags;
            r.outputFolder = m_dm.settings().outputFolder;
            r.sendMode = upload ? 1 : 0;
            r.quietStart = true;
            TExportaTabelas run(m_dm, r);
            packages += run.packages();
        }
    }
    return packages;
}

QStringList Console::sendToBranches(const QDateTime& start, const QDateTime& end, const QString& user)
{
    // The braces clear all flags, so groups not listed below stay off.
    GroupFlags f{};
    for (int g : {Produtos, Funcionarios, Usuarios, Clientes, Empresas, TransferenciaFilial})
        f[size_t(g)] = true;
    // The fields are filled by position, so this line and the one in sendToCentral depend on the
    // member order of ExportRequest.
    ExportRequest r{start, end, m_dm.ownCode(), QStringLiteral("000X"), user, f, m_dm.settings().outputFolder, 1, true, -1};
    return TExportaTabelas(m_dm, r).packages();
}

QStringList Console::sendToCentral(const QDateTime& start, const QDateTime& end, const QString& user)
{
    GroupFlags f{};
    for (int g : {Vendas, TransferenciaCentral, Clientes, Movimentacao})
        f[size_t(g)] = true;
    ExportRequest r{start, end, m_dm.ownCode(), m_dm.centralCode, user, f, m_dm.settings().outputFolder, 1, true, -1};
    return TExportaTabelas(m_dm, r).packages();
}

QStringList Console::receivable(const QString& user)
{
    QStringList names;
    // Each failed listing is logged, and the thirtieth is passed on to the caller. An empty
    // listing counts as success and is not repeated.
    for (int attempt = 1; attempt <= 30; ++attempt) {
        try {
            names = m_dm.ListarFtp();
            break;
        } catch (const std::exception& e) {
            m_dm.writeError(user, QString::fromUtf8(e.what()));
            if (attempt == 30)
                throw;
            if (m_dm.retryPauseMs > 0)
                QThread::msleep(ulong(m_dm.retryPauseMs));
        }
    }
    QStringList out;
    // For "0001-0002-...", left(4) is the origin 0001 and mid(5, 4) the destination 0002. Store
    // 0002 takes it; "0001-000X-..." is taken by any store but 0001.
    for (const QString& n : names)
        if (n.endsWith(QStringLiteral(".datmov"), Qt::CaseInsensitive) && safeEntryName(n) && n.left(4) != m_dm.ownCode()
            && (n.mid(5, 4) == m_dm.ownCode() || n.mid(5, 4) == QStringLiteral("000X")))
            out.append(n);
    std::sort(out.begin(), out.end());
    return out;
}

QStringList Console::downloadAndImport(const QStringList& names, const QString& user, const QString& programFolder)
{
    QStringList errors;
    for (const QString& n : names) {
        // The name becomes part of a local path, so an unfit one is skipped, without an entry in
        // the returned errors.
        if (!safeEntryName(n))
            continue;
        const QString local = QDir(programFolder).filePath(n);
        m_dm.BaixarArquivo(n, local);
        TdtmDB::AguardarArquivo(local);
        // Deleting comes last: if the download or the wait throws, the server still has the
        // package.
        m_dm.ApagarFtp(n);
        ImportRequest r;
        r.path = local;
        r.firstCode = n.left(4);
        r.secondCode = n.mid(5, 4);
        r.user = user;
        r.programFolder = programFolder;
        TImportaTabelas run(m_dm, r);
        // a downloaded package is read once, imported or refused
        QFile::remove(local);
        // A failed import is noted and the loop goes on, whereas an exception from the calls above
        // ends the whole run.
        if (!run.error().isEmpty())
            errors.append(run.error());
    }
    return errors;
}

} // namespace transdal
