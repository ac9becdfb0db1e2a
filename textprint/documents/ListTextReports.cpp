/*
 * Lays out stock lists, price tables and rankings as lines of text, saves them to a document file
 * and offers to print it. The Print methods read the settings, have a Lines function build the
 * whole list in memory and pass it to write. The Lines functions work from the rows and settings
 * they are given and touch no file. Paged layouts share PagedList, which holds the output, the
 * page number and the line counter; two rankings also have an unpaged roll layout. Rows must
 * arrive already sorted, because group changes are found by comparing neighbours.
 */
#include "textprint/documents/ListTextReports.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"
#include "core/access/LoginSession.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/TextColumns.h"
#include "textprint/documents/TextDocumentParts.h"

#include <QCoreApplication>

#include <functional>

using namespace textdocs::cols;
using textdocs::detail::Num;
using textdocs::detail::Str;
using textroutines::AlignThreeColumns;
using textroutines::Column;

namespace textdocs {

namespace {

const QString kLeft = QStringLiteral("E");
const QString kRight = QStringLiteral("D");

// The lines of one paged list with its page and line counters.
class PagedList {
public:
    // Keeps a reference to the settings, so they must outlive the list. The headings come from a
    // function called at each header, which lets later pages carry other headings. firstLine is
    // the line number that follows the complete header.
    PagedList(const ListSettings& s, QString title, std::function<QStringList()> headings, int firstLine)
        : m_s(s), m_title(std::move(title)), m_headings(std::move(headings)), m_firstLine(firstLine)
    {
    }

    void header()
    {
        out << QString();
        out << m_s.tradeName + Sp(55) + QStringLiteral("Pag. ") + FmtInt(page, u"000");
        out << SI + m_title;
        out << m_s.printedAt.date().toString(QStringLiteral("dd/MM/yyyy")) + QLatin1Char(' ')
                   + m_s.printedAt.time().toString(QStringLiteral("hh:mm"));
        out << Rule137();
        for (const QString& h : m_headings())
            out << SI + h;
        out << Rule137();
        // lines is the number of the next line to be written, counted from 1. With one heading
        // line the header takes 7 lines, so the rankings pass 8; the stock report adds a group
        // line and passes 9.
        lines = m_firstLine;
    }
    void pageBreak()
    {
        // Ends the page and advances its number but neither writes a header nor resets lines. The
        // callers that go on must call header next; at the end of a list it stands alone to close
        // the last page.
        out << FF;
        ++page;
    }
    // Before a row: a full page ends and the next one starts.
    bool breakIfFull(const std::function<void()>& beforeHeader = {})
    {
        if (lines < m_s.pageLength)
            return false;
        pageBreak();
        // Runs before the header is built, so the callback can still change what the headings
        // show.
        if (beforeHeader)
            beforeHeader();
        header();
        return true;
    }

    QStringList out;
    int page = 1;
    int lines = 0;

private:
    const ListSettings& m_s;
    QString m_title;
    std::function<QStringList()> m_headings;
    int m_firstLine;
};

QString three(const QString& a, int w1, const QString& b, int w2, const QString& c, int w3)
{
    // The widths belong to the caller; the first column takes kLeft and the other two kRight.
    return AlignThreeColumns(Column{a, w1, kLeft}, Column{b, w2, kRight}, Column{c, w3, kRight});
}

QString stockDescription(const QSqlRecord& r, const char* line, const char* ref, const char* first, const char* second,
                         const char* brand)
{
    // Field names are parameters because the two reports use different ones. Their order differs
    // as well: the stock report passes TAM before NOMCOR, the price table Descor before Codtam.
    // The limit of 60 applies to the line text alone.
    const auto s = [&r](const char* n) { return Str(r, QString::fromLatin1(n)); };
    return First(s(line), 60) + QLatin1Char(' ') + s(ref) + QLatin1Char(' ') + s(first) + QLatin1Char(' ') + s(second)
           + QStringLiteral(" (") + s(brand) + QStringLiteral(") ");
}

QString rollRule() { return SiRule40(); }

}  // namespace

ListSettings ReadListSettings(TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    ListSettings s;
    s.tradeName = p.GetCompanyNomfan();
    s.pageLength = p.GetGeralImpressoraLinhasporPagina();
    s.columns80 = p.GetCheckoutColuna();
    // An exact match on the system name; it makes the paged seller ranking leave out its totals.
    s.attendance = login::session().systemName == QLatin1String("ATENDIMENTO");
    // Taken once, so all pages of a list show the same date and time.
    s.printedAt = QDateTime::currentDateTime();
    return s;
}

QStringList StockReportLines(const RowSet& rows, const QString& title, const ListSettings& s)
{
    // The first group is read ahead of the loop because the first header already prints it. An
    // empty row set skips the read and yields a page with headings and no rows.
    QString group = rows.isEmpty() ? QString() : Str(rows.rows.first(), QStringLiteral("DESGRP"));
    PagedList list(s, title, [] {
        return QStringList{L(QStringLiteral("CODIGO"), 11) + L(QStringLiteral("PRODUTO"), 61) + L(QStringLiteral("FORNECEDOR"), 31)
                           + R(QStringLiteral("VALOR"), 10) + R(QStringLiteral("ATUAL"), 10)};
    }, 9);
    // Captures group by reference, so a new page shows the current group; group must be updated
    // before this is called.
    auto header = [&] {
        list.header();
        list.out << SI + QStringLiteral("SETOR:") + group;
    };
    header();
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        if (list.lines >= s.pageLength) {
            list.pageBreak();
            group = Str(r, QStringLiteral("DESGRP"));
            header();
        }
        list.out << SI + L(Str(r, QStringLiteral("COD_PRODUTO")), 11)
                        + L(stockDescription(r, "NOMLIN", "REFFAB", "TAM", "NOMCOR", "DESCRI"), 61)
                        + L(Str(r, QStringLiteral("RAZSOC")), 31) + R(Fmt(Num(r, QStringLiteral("PRCVEN")), u"##,##0.00"), 10)
                        + R(Fmt(Num(r, QStringLiteral("ATUAL")), u"#####0"), 10);
        // Looks one row ahead, so the group line is written below the last row of the old group.
        // Unsorted rows would repeat group lines.
        if (i + 1 < rows.count()) {
            const QString next = Str(rows.rows[i + 1], QStringLiteral("DESGRP"));
            if (next != group) {
                group = next;
                // Counts the row just written; the increment at the end of the loop then counts
                // the group line.
                ++list.lines;
                if (list.lines >= s.pageLength - 2) {
                    list.pageBreak();
                    header();
                    // Skips the final increment, because the new header has just set lines and
                    // already shows the new group.
                    continue;
                }
                list.out << SI + QStringLiteral("SETOR:") + group;
            }
        }
        ++list.lines;
    }
    list.pageBreak();
    return list.out;
}

QStringList PriceTableLines(const RowSet& rows, const QString& title, const ListSettings& s)
{
    // The group is never printed here; it serves to decide on page breaks near the foot of a page.
    QString group = rows.isEmpty() ? QString() : Str(rows.rows.first(), QStringLiteral("Desgrp"));
    PagedList list(s, title, [] {
        return QStringList{L(QStringLiteral("CODIGO"), 11) + L(QStringLiteral("PRODUTO"), 71) + L(QStringLiteral("FORNECEDOR"), 31)
                           + R(QStringLiteral("VALOR"), 10) + Sp(10)};
    }, 8);
    list.header();
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows[i];
        list.breakIfFull([&] { group = Str(r, QStringLiteral("Desgrp")); });
        list.out << SI + L(Str(r, QStringLiteral("Cod_Produto")), 11)
                        + L(stockDescription(r, "Nomlin", "Reffab", "Descor", "Codtam", "Descri"), 71)
                        + L(Str(r, QStringLiteral("Razsoc")), 31) + R(Fmt(Num(r, QStringLiteral("Precovenda")), u"##,##0.00"), 10) + Sp(10);
        ++list.lines;
        if (i + 1 < rows.count()) {
            const QString next = Str(rows.rows[i + 1], QStringLiteral("Desgrp"));
            if (next != group) {
                group = next;
                // With a pageLength of 60, a group change moves to a new page once the next line
                // is 58 or later; before that the new group follows without a gap.
                if (list.lines >= s.pageLength - 2) {
                    list.pageBreak();
                    list.header();
                }
            }
        }
    }
    list.pageBreak();
    return list.out;
}

namespace {

QStringList sellerRanking(const RowSet& rows, const QString& heading, const QString& dateFrom, const QString& dateTo,
                          const ListSettings& s)
{
    // The roll layout has no pages: a fixed heading, then six lines per seller, and seven empty
    // lines at the end.
    if (!s.columns80) {
        QStringList out{QString(), rollRule(), EscSO + QStringLiteral("  RANK VENDEDORES  "), rollRule(),
                        SI + QStringLiteral("PERIODO.: ") + dateFrom + QStringLiteral(" a ") + dateTo,
                        SI + QStringLiteral("NAO E DOCUMENTO FISCAL"), rollRule()};
        for (const QSqlRecord& r : rows.rows) {
            out << SI << SI << SI + Underscores40();
            out << SI + three(First(Str(r, QStringLiteral("Nomabv")), 15), 20, FmtInt(r.value(QStringLiteral("Notas")).toLongLong(), u"###0"), 5,
                              Fmt(Num(r, QStringLiteral("Bruto")), u"##,###,##0.00"), 15);
            // The discount is printed negated, so 100.00 gross and 5.00 discount show as 100.00,
            // -5.00 and 95.00. The net amount is read from Liquido, not calculated here.
            out << SI + three(Sp(20), 20, Sp(5), 5, Fmt(-Num(r, QStringLiteral("Desconto")), u"##,###,##0.00"), 15);
            out << SI + three(Sp(20), 20, QStringLiteral("="), 5, Fmt(Num(r, QStringLiteral("Liquido")), u"##,###,##0.00"), 15);
        }
        for (int i = 0; i < 7; ++i)
            out << QString();
        return out;
    }
    // The headings function holds a reference to this flag. The first page break clears it before
    // the new header is built, so later pages show NOTAS and VENDA in place of NOTA and VENDAS.
    bool firstPage = true;
    PagedList list(s, heading, [&firstPage] {
        return firstPage ? QStringList{three(QStringLiteral("VENDEDOR"), 70, QStringLiteral("NOTA"), 10, QStringLiteral("VENDAS"), 20)}
                         : QStringList{three(QStringLiteral("VENDEDOR"), 70, QStringLiteral("NOTAS"), 10, QStringLiteral("VENDA"), 20)};
    }, 8);
    list.header();
    qint64 notes = 0;
    Money net;
    for (const QSqlRecord& r : rows.rows) {
        list.breakIfFull([&firstPage] { firstPage = false; });
        const qint64 n = r.value(QStringLiteral("Notas")).toLongLong();
        const Money liquido = Num(r, QStringLiteral("Liquido"));
        list.out << SI + three(Str(r, QStringLiteral("Nomabv")), 70, FmtInt(n, u"###,###,##0"), 10, Fmt(liquido, u"###,###,##0.00"), 20);
        // Totals add the values read from the rows, not the formatted text.
        notes += n;
        net += liquido;
        ++list.lines;
    }
    // The totals follow the last row on the same page, with no page-length check of their own.
    if (!s.attendance) {
        list.out << Rule137();
        list.out << SI + three(QStringLiteral("VENDEDOR"), 70, FmtInt(notes, u"###,###,##0"), 10, Fmt(net, u"###,###,##0.00"), 20);
        list.out << Rule137();
    }
    list.pageBreak();
    return list.out;
}

// The paged one-column rankings: the name, the quantity column and 20 blanks.
QStringList nameAndQuantity(const RowSet& rows, const QString& heading, const QString& nameHead, const QString& quantityHead,
                            const std::function<QString(const QSqlRecord&)>& quantity, const ListSettings& s)
{
    // The headings function captures the parameters by reference, which holds because the list
    // lives no longer than this call.
    PagedList list(s, heading, [&] { return QStringList{three(nameHead, 70, quantityHead, 10, QString(), 20)}; }, 8);
    list.header();
    for (const QSqlRecord& r : rows.rows) {
        list.breakIfFull();
        // The name is read from Nomcli for customers, products, departments and brands alike, so
        // each query must deliver its ranked name under that field.
        list.out << SI + three(Str(r, QStringLiteral("Nomcli")), 70, quantity(r), 10, Sp(20), 20);
        ++list.lines;
    }
    list.pageBreak();
    return list.out;
}

// A null NOTAS converts to 0.
QString groupQuantity(const QSqlRecord& r) { return FmtInt(r.value(QStringLiteral("NOTAS")).toLongLong(), u"###,###,##0"); }

}  // namespace

QStringList RankingLines(const RowSet& rows, const QString& title, const QString& subtitle, const QString& dateFrom,
                         const QString& dateTo, const QString& salesperson, const ListSettings& s)
{
    // The exact title chooses the layout, and an unknown one gives an empty list. The dates and
    // the salesperson appear in roll layouts, not in paged ones. The customer ranking is paged
    // whatever columns80 says.
    const QString heading = title + QStringLiteral(" - ") + subtitle;
    if (title == QLatin1String("RANKING DE VENDEDORES"))
        return sellerRanking(rows, heading, dateFrom, dateTo, s);
    if (title == QLatin1String("RANKING DE CLIENTES"))
        return nameAndQuantity(rows, heading, QStringLiteral("CLIENTE"), QStringLiteral("VENDA"),
                               [](const QSqlRecord& r) { return Fmt(Num(r, QStringLiteral("SOMA_NOTAS")), u"###,###,##0.00"); }, s);
    // Decoded as UTF-8 because of the accented letters; a QLatin1String would read each of their
    // bytes as a separate character and never match.
    if (title == QString::fromUtf8("REPOSIÇÃO DE PRODUTOS")) {
        if (s.columns80)
            return nameAndQuantity(rows, heading, QStringLiteral("PRODUTO"), QStringLiteral("SAIDA"), groupQuantity, s);
        QStringList out{QString(), rollRule(), EscSO + QStringLiteral("  CONTROLE INTERNO  "), rollRule(),
                        SI + QStringLiteral("VENDEDOR: ") + salesperson,
                        SI + QStringLiteral("PERIODO.: ") + dateFrom + QStringLiteral(" a ") + dateTo,
                        SI + QStringLiteral("NAO E DOCUMENTO FISCAL"), rollRule()};
        for (const QSqlRecord& r : rows.rows)
            out << SI + three(Str(r, QStringLiteral("Nomcli")), 70, groupQuantity(r), 10, Sp(20), 20);
        for (int i = 0; i < 7; ++i)
            out << QString();
        return out;
    }
    // Pairs each remaining title with the heading of its name column; these rankings differ in
    // nothing else.
    static const QList<std::pair<const char*, const char*>> groups{
        {"RANKING DE DEPARTAMENTOS", "DEPARTAMENTO"}, {"RANKING DE MARCAS", "MARCA"}, {"RANKING DE FABRICANTES", "FABRICANTE"}};
    for (const auto& [name, head] : groups)
        if (title == QLatin1String(name))
            return nameAndQuantity(rows, heading, QString::fromLatin1(head), QStringLiteral("QTD"), groupQuantity, s);
    return {};
}

ListTextReports::ListTextReports(TNucleo& nucleo) : m_nucleo(nucleo) {}

void ListTextReports::write(const QString& fileName, const QStringList& lines, const QString& question, const QString& port)
{
    prompts::WaitNotice wait;
    QString file;
    {
        // The writer must be closed before AskAndSend, which reads the file back from disk. close
        // also returns the path to send.
        detail::Writer w(fileName);
        for (const QString& l : lines)
            w.line(l);
        file = w.close();
    }
    // The wait notice goes away before the question appears.
    wait.close();
    // An empty port falls back to the general printer path. The result is ignored: after a No or a
    // failed send the document file remains, and a failure has already been shown to the user.
    textprint::TextPrinter::instance().AskAndSend(question, QCoreApplication::applicationName(), file,
                                                  port.isEmpty() ? textprint::Settings::instance().printerPath : port,
                                                  report::ExistingFile::Refuse, 1);
}

void ListTextReports::PrintStockReport(const RowSet& rows, const QString& title)
{
    write(StockReportFile, StockReportLines(rows, title, ReadListSettings(m_nucleo)),
          QString::fromUtf8("Deseja Imprimir Relatório Agora?"));
}

void ListTextReports::PrintApparelStockReport(const RowSet& rows, const QString& title)
{
    // Uses the same layout, document file and question as the general stock report, so a change
    // there affects both.
    PrintStockReport(rows, title);
}

void ListTextReports::PrintPriceTable(const RowSet& rows, const QString& title)
{
    write(PriceTableFile, PriceTableLines(rows, title, ReadListSettings(m_nucleo)), QStringLiteral("Deseja Imprimir Tabela Agora?"));
}

void ListTextReports::PrintRanking(const RowSet& rows, const QString& title, const QString& subtitle, const QString& dateFrom,
                                   const QString& dateTo, const QString& salesperson)
{
    // The lines are complete before write opens the document file.
    const QStringList lines = RankingLines(rows, title, subtitle, dateFrom, dateTo, salesperson, ReadListSettings(m_nucleo));
    // the workstation's report port, for this printout only: the documents
    // printed after it keep their own path
    write(RankingFile, lines, QString::fromUtf8("Deseja Imprimir Relatório Agora?"), m_nucleo.parametro().GetPortaImpressora());
}

}  // namespace textdocs
