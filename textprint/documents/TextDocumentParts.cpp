#include "textprint/documents/TextDocumentParts.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

namespace textdocs::detail {

QString Str(const QSqlRecord& r, const QString& name)
{
    const int i = r.indexOf(name);
    return i < 0 || r.isNull(i) ? QString() : r.value(i).toString();
}

Money Num(const QSqlRecord& r, const QString& name)
{
    const int i = r.indexOf(name);
    return i < 0 || r.isNull(i) ? Money() : Money::fromDb(r.value(i));
}

QSqlRecord Header(const RowSet& rows) { return rows.rows.isEmpty() ? QSqlRecord() : rows.rows.first(); }

QList<QSqlRecord> Items(const RowSet& rows)
{
    QList<QSqlRecord> out;
    for (const QSqlRecord& r : rows.rows)
        if (!Str(r, QStringLiteral("Itens")).isEmpty() || !Str(r, QStringLiteral("Codprd")).isEmpty())
            out << r;
    return out;
}

QDate DateOf(const QString& text)
{
    const QDate d = QDate::fromString(text.trimmed(), nucleo::ShortDateFormat());
    if (!d.isValid())
        throw textprint::TextPrintError(QStringLiteral("Data inválida: \"") + text + QStringLiteral("\""));
    return d;
}

QString KindOf(const QString& tipNatureza) { return tipNatureza.trimmed().left(5).toUpper(); }

QString KindLabel(const QString& tipNatureza)
{
    const QString k = KindOf(tipNatureza);
    if (k == QLatin1String("CAUTE"))
        return QStringLiteral("  CAUTELA: ");
    if (k == QLatin1String("VENDA"))
        return QStringLiteral("    VENDA: ");
    if (k == QLatin1String("COMPR"))
        return QStringLiteral("   COMPRA: ");
    if (k == QLatin1String("TRANS"))
        return QStringLiteral("  TRANSF.: ");
    if (k == QLatin1String("SAIDA"))
        return QStringLiteral("SAIDA DIV: ");
    if (k == QLatin1String("ORCAM"))
        return QStringLiteral("ORCAMENTO: ");
    return QString();
}

bool SignedKind(const QString& tipNatureza)
{
    const QString k = KindOf(tipNatureza);
    return k == QLatin1String("CAUTE") || k == QLatin1String("COMPR") || k == QLatin1String("SAIDA") || k == QLatin1String("TRANS");
}

QString HeaderText(const QString& left, const QString& right) { return cols::L(cols::First(left, 100), 110) + right; }

Writer::Writer(const QString& fileName)
    : m_printer(textprint::TextPrinter::instance()), m_path(textprint::DocumentPath(textprint::Folder::Temp, fileName))
{
    m_printer.Create(m_path);
}

Writer::~Writer()
{
    if (m_closed || !m_printer.IsOpen())
        return;
    try {
        m_printer.Close();
    } catch (const textprint::TextPrintError&) {
        // the failure that ended the document is the one reported
    }
}

void Writer::pageBreakIfFull(int pageLength, const std::function<void()>& pageHeader)
{
    if (m_printer.LineCount < pageLength)
        return;
    formFeed();
    ++m_printer.PageNumber;
    pageHeader();
}

void Writer::blanks(int n)
{
    for (int i = 0; i < n; ++i)
        line(QStringLiteral(" "));
}

void Writer::siBlanks(int n)
{
    for (int i = 0; i < n; ++i)
        line(cols::SI + QLatin1Char(' '));
}

QString Writer::close()
{
    m_closed = true;
    m_printer.Close();
    return m_path;
}

int PageLength(Tparametro& p)
{
    const int lines = p.GetGeralImpressoraLinhasporPagina();
    return lines > 12 ? lines : 31;
}

QString EmployeeShortName(TNucleo& nucleo, const QString& code)
{
    if (code.trimmed().isEmpty())
        return QString();
    const QVariant v = db::scalar(nucleo.conexao().GetAdoConnection(), QStringLiteral("SELECT Nomabv FROM tbFuncionarios WHERE Codfun = ?"),
                                  {code.trimmed()});
    return v.isNull() ? QString() : v.toString().trimmed();
}

}  // namespace textdocs::detail
