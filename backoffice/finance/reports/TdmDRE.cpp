/*
 * Builds an income statement per company and month, stores it in tbFiscalDRE, and turns it into a
 * spreadsheet or printed sheets. GenerateStatement computes the lines from sales and payables or
 * from the cash book, and replaces the stored rows in one transaction. OpenStatement loads a month
 * into m_lines, generating it if nothing is stored; ExportSheet and MonthSheet then output
 * m_lines. OpenYearMatrix pivots the stored months into m_matrix, which YearSheet prints. The
 * output methods run no queries, so the matching Open call has to come first, with the same
 * company and period.
 */
#include "backoffice/finance/reports/TdmDRE.h"

#include "backoffice/sales/documents/LayoutParts.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QSqlField>

#include <xlsxwriter.h>

#include <array>
#include <stdexcept>

using namespace layoutparts;

namespace {

// Midnight of the day, used to build half-open ranges (>= start, < next start), so entries late on
// the last day of a month still count.
QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

// The store of a company number: "%%" for 0 (every store), else two digits.
QString storePattern(int company)
{
    // Company 3 gives "03". For 0 the LIKE pattern matches a store code of whatever value, which
    // is how one statement covers all stores together.
    return company == 0 ? QStringLiteral("%%") : QString::number(company).rightJustified(2, QLatin1Char('0'));
}

// Items are a group digit, a dot and, for details, the account code. "1." has two characters and
// is a heading; "1." followed by a code is a detail of group 1.
bool isDetail(const QString& item, QChar group) { return item.size() > 2 && item.at(0) == group; }

// A row of the chart of accounts. The code is the key: receipts and payments are summed by it, and
// it becomes the tail of the line's item.
struct Account {
    QString code, number, description;
};

} // namespace

TdmDRE::TdmDRE(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase TdmDRE::db() const { return m_nucleo.conexao().GetAdoConnection(); }

// Removes one stored month. The company is compared by equality, so 0 deletes only the combined
// statement stored under 0, not those of the single companies.
void TdmDRE::DeleteStatement(int company, int month, int year)
{
    db::exec(db(), QStringLiteral("DELETE FROM tbFiscalDRE WHERE idEmpresa = ? AND Mes = ? AND Ano = ?"), {company, month, year});
}

// Takes the accounting regime from the system parameters; OpenStatement generates through this
// overload.
void TdmDRE::GenerateStatement(int company, int month, int year)
{
    GenerateStatement(company, month, year, m_nucleo.parametro().GetWJXRegimeContabil());
}

// Regime 1 builds the accrual statement and any other value the cash one. Lines are collected in
// memory first, then filtered and written at the end. The month must be 1 to 12, or the date range
// is invalid.
void TdmDRE::GenerateStatement(int company, int month, int year, int regime)
{
    QSqlDatabase d = db();
    const db::Dialect x = db::Dialect::of(d);
    const QDate first(year, month, 1);
    // The upper bound is the first day of the next month and is excluded by the queries. December
    // 2024 runs from 2024-12-01 up to, but not including, 2025-01-01.
    const QVariant from = dayStart(first), to = dayStart(first.addMonths(1));
    const QString store = storePattern(company);
    // Payables and cash entries are matched against a four-character company code, while sales use
    // the two-digit store: company 3 is "0003" here and "03" there, and company 0 gives "00%%".
    const QString companies = QStringLiteral("00") + store;
    QList<Line> lines;
    // The condition and the order column are pasted into the SQL text, so pass only fixed strings
    // here, never input from a user.
    auto accounts = [&](const QString& where, const QString& order) {
        QList<Account> out;
        for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT Codigo, Conta, Descricao FROM tbPlanoContas WHERE ") + where
                                                       + QStringLiteral(" ORDER BY ") + x.ciOrder(order)))
            out << Account{r.value(0).toString(), r.value(1).toString(), r.value(2).toString()};
        return out;
    };
    Money revenue, expenses;
    if (regime == 1) {
        // accrual: the receipts of the month's sales by the revenue account of
        // their payment form, and the payables due in the month
        QMap<QString, Money> receipts;
        // Change handed back is subtracted from each payment: 100 paid with 20 in change counts as
        // 80. Cancelled sales are left out, with a null flag read as not cancelled. The sale is
        // joined on number, date and store together.
        for (const QSqlRecord& r : db::fetchAll(
                 d,
                 QStringLiteral("SELECT o.IDCONTA, SUM(COALESCE(p.Vlrpag, 0) - COALESCE(p.Troco, 0)) FROM Notven3 p "
                                "JOIN Notven n ON (n.Numnfi = p.Numnfi AND n.Dtanfi = p.Dtanfi AND n.Codloj = p.Codloj) "
                                "JOIN Operac o ON (o.Codope = p.Codope) WHERE COALESCE(n.Cancelado, 0) = 0 AND n.Cupom = 1 "
                                "AND n.Codloj LIKE ? ESCAPE '\\' AND n.Dtanfi >= ? AND n.Dtanfi < ? GROUP BY o.IDCONTA"),
                 {store, from, to}))
            receipts[r.value(0).toString()] += Money::fromDb(r.value(1));
        lines << Line{QStringLiteral("1."), QStringLiteral("RECEITAS"), {}, {}};
        // Revenue is added up from the accounts listed here, so the group total equals the sum of
        // its detail lines. Accounts without receipts get a zero from value() and are dropped
        // further down.
        for (const Account& a : accounts(QStringLiteral("CD = 'C' AND Grau > '1'"), QStringLiteral("Codigo"))) {
            const Money v = receipts.value(a.code);
            lines << Line{QStringLiteral("1.") + a.code, a.description.toLower(), v, {}};
            revenue += v;
        }
        // The heading was appended before its total was known; it is the first line, so index 0
        // reaches it.
        lines[0].value = revenue;
        lines << Line{QStringLiteral("2."), QStringLiteral("C.M.V."), {}, {}} << Line{QStringLiteral("3."), QStringLiteral("LUCRO BRUTO"), revenue, {}};
        // Amounts per account. Adding instead of assigning matters because a null and an empty
        // account both become the empty key.
        QMap<QString, Money> paid;
        for (const QSqlRecord& r : db::fetchAll(d,
                                                QStringLiteral("SELECT PlanoConta, SUM(vlrpag) FROM Duppag WHERE COALESCE(Codemp, '') LIKE ? ESCAPE '\\' "
                                                               "AND dtavct >= ? AND dtavct < ? GROUP BY PlanoConta"),
                                                {companies, from, to}))
            paid[r.value(0).toString()] += Money::fromDb(r.value(1));
        // The number of lines before this heading varies with the accounts, so its position is
        // kept to fill in the total after the details are added.
        const int expensesAt = int(lines.size());
        lines << Line{QStringLiteral("4."), QStringLiteral("DESPESAS"), {}, {}};
        for (const Account& a : accounts(QStringLiteral("CD = 'D'"), QStringLiteral("Conta"))) {
            const Money v = paid.value(a.code);
            lines << Line{QStringLiteral("4.") + a.code, a.description.toLower(), v, {}};
            expenses += v;
        }
        lines[expensesAt].value = expenses;
        // Expenses are positive in this branch and are subtracted: 200 of revenue and 80 of
        // expenses leave 120. The cash branch uses the opposite sign.
        lines << Line{QStringLiteral("5."), QStringLiteral("LUCRO LÍQUIDO"), revenue - expenses, {}};
    } else {
        // cash: the month's live entries of the cash book by their account
        struct Sum {
            QString description;
            Money in, out;   // credit - debit of the entries with a credit, and of those with a debit
        };
        QMap<QString, Sum> sums;
        // Opening balance entries are excluded so that money carried over is not counted as the
        // month's revenue. COALESCE keeps entries with a null description, since NOT over a null
        // comparison would drop them. The join also leaves out entries whose account is not in
        // tbPlanoContas. The LIKE placeholder stands last in the text, so its value must stay last
        // in the list.
        for (const QSqlRecord& r : db::fetchAll(
                 d,
                 QStringLiteral("SELECT P.Codigo, P.Descricao, C.VlrCredito, C.VlrDebito FROM tbMovCaixaEmpresa C "
                                "JOIN tbPlanoContas P ON (P.Codigo = C.PlanoConta) WHERE COALESCE(C.Codemp, '') LIKE ? ESCAPE '\\' AND C.dtadoc >= ? "
                                "AND C.dtadoc < ? AND C.Estornado = 0 AND NOT ")
                     + x.ciLike(QStringLiteral("COALESCE(C.Descri, '')"), QStringLiteral("?")),
                 {companies, from, to, QStringLiteral("SALDO INICIAL%")})) {
            Sum& s = sums[r.value(0).toString()];
            s.description = r.value(1).toString();
            const Money credit = Money::fromDb(r.value(2)), debit = Money::fromDb(r.value(3));
            // Both sums hold credit minus debit, so a plain debit of 80 adds -80 to the outgoing
            // side. One account can have both sums and then appears in group 1 and in group 4.
            if (credit.isPositive())
                s.in += credit - debit;
            if (debit.isPositive())
                s.out += credit - debit;
        }
        lines << Line{QStringLiteral("1."), QStringLiteral("RECEITAS"), {}, {}};
        // QMap iterates in key order, so the details come out sorted by account code.
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            if (!it->in.isZero()) {
                lines << Line{QStringLiteral("1.") + it.key(), it->description, it->in, {}};
                revenue += it->in;
            }
        lines[0].value = revenue;
        const int expensesAt = int(lines.size());
        lines << Line{QStringLiteral("4."), QStringLiteral("DESPESAS"), {}, {}};
        for (auto it = sums.cbegin(); it != sums.cend(); ++it)
            if (!it->out.isZero()) {
                lines << Line{QStringLiteral("4.") + it.key(), it->description, it->out, {}};
                expenses += it->out;
            }
        lines[expensesAt].value = expenses;
        // Expenses are already negative here, so they are added: 200 + (-80) = 120.
        lines << Line{QStringLiteral("5."), QStringLiteral("LUCRO/PREJUÍZO"), revenue + expenses, {}};
    }
    // the share of the revenue; detail lines without a value are left out
    QList<Line> kept;
    // Percentages are worked out here because they need the final revenue. Both raw values carry
    // the same scale, which cancels out: 50 against 200 gives 5000 / 200 = 25. With zero revenue
    // the division is skipped and the percentage keeps its default.
    for (Line& l : lines) {
        if (!revenue.isZero())
            l.percent = Money::fromRatio(l.value.raw() * 100, revenue.raw());
        // Group headings stay even at zero, so a generated month has rows in the table and
        // OpenStatement will find it next time.
        if ((isDetail(l.item, u'1') || isDetail(l.item, u'4')) && l.value.isZero())
            continue;
        kept << l;
    }
    // Deleting and inserting are committed together, so a regenerated month replaces the old one
    // as a unit. DeleteStatement fetches the connection through db() again and belongs to this
    // transaction only as long as that is the same connection.
    db::Transaction t(d);
    DeleteStatement(company, month, year);
    db::Prepared ins(d, QStringLiteral("INSERT INTO tbFiscalDRE (idEmpresa, Mes, Ano, Item, Descricao, Valor, Perc) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    // Descriptions are cut to 250 characters before they are stored.
    for (const Line& l : kept)
        ins.exec({company, month, year, l.item, l.description.left(250), QVariant::fromValue(l.value), QVariant::fromValue(l.percent)});
    t.commit();
}

// Loads the month into m_lines and returns the number of lines. Stored rows are used as they are:
// sales or payments entered later do not show until GenerateStatement is run again for that month.
int TdmDRE::OpenStatement(int company, int month, int year)
{
    auto read = [&] {
        // The lambda may run twice, so it starts from an empty list. Sorting by Item puts a
        // heading such as "1." ahead of its details, because a prefix sorts before longer strings.
        m_lines.clear();
        for (const QSqlRecord& r : db::fetchAll(db(),
                                                QStringLiteral("SELECT Item, Descricao, Valor, Perc FROM tbFiscalDRE WHERE idEmpresa = ? AND Mes = ? "
                                                               "AND Ano = ? ORDER BY Item"),
                                                {company, month, year}))
            m_lines << Line{r.value(0).toString(), r.value(1).toString(), Money::fromDb(r.value(2)), Money::fromDb(r.value(3))};
    };
    read();
    if (m_lines.isEmpty()) {
        GenerateStatement(company, month, year);
        read();
    }
    return int(m_lines.size());
}

// Fills m_matrix with one row per item and description, twelve months and a total, and returns the
// number of rows. It reads only what is stored: a month not generated yet shows as zero and is not
// generated here.
int TdmDRE::OpenYearMatrix(int company, int year)
{
    QSqlDatabase d = db();
    QMap<std::pair<QString, QString>, std::array<Money, 12>> values;
    // Indexing the map creates an entry with twelve zero months, so lines known from any company
    // or year get a row. The description is part of the key, so item "5." yields two rows if both
    // regimes have been stored, as their texts differ.
    for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT DISTINCT Item, Descricao FROM tbFiscalDRE")))
        values[{r.value(0).toString(), r.value(1).toString()}];
    for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT Item, Descricao, Mes, Valor FROM tbFiscalDRE WHERE idEmpresa = ? AND Ano = ?"),
                                            {company, year})) {
        const int m = r.value(2).toInt();
        // The check keeps the array index in range; March, month 3, goes to index 2.
        if (m >= 1 && m <= 12)
            values[{r.value(0).toString(), r.value(1).toString()}][m - 1] += Money::fromDb(r.value(3));
    }
    // Column names in the order the values are appended below: two texts, twelve months and the
    // total, 15 in all. YearSheet looks the fields up by these names, so a renamed column must be
    // changed there too.
    static const QStringList names{QStringLiteral("Item"), QStringLiteral("Descricao"), QStringLiteral("Jan"), QStringLiteral("Fev"),
                                   QStringLiteral("Mar"), QStringLiteral("Abr"), QStringLiteral("Mai"), QStringLiteral("Jun"),
                                   QStringLiteral("Jul"), QStringLiteral("Ago"), QStringLiteral("Set"), QStringLiteral("Out"),
                                   QStringLiteral("Nov"), QStringLiteral("Dez"), QStringLiteral("Total")};
    m_matrix.clear();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        QSqlRecord rec;
        QVariantList v{it.key().first, it.key().second};
        Money total;
        for (const Money& m : *it) {
            v << QVariant::fromValue(m);
            total += m;
        }
        v << QVariant::fromValue(total);
        for (int i = 0; i < names.size(); ++i) {
            // The field takes its type from the value, so Money stays Money inside the record
            // instead of becoming text.
            QSqlField f(names.at(i), v.at(i).metaType());
            f.setValue(v.at(i));
            rec.append(f);
        }
        m_matrix << rec;
    }
    return int(m_matrix.size());
}

// Lists the companies with a numeric code. The code column is read as text and converted, so
// "0003" becomes 3; rows whose code is not a number are skipped.
QList<TdmDRE::Company> TdmDRE::OpenCompanies()
{
    QList<Company> out;
    QSqlDatabase d = db();
    for (const QSqlRecord& r : db::fetchAll(d, QStringLiteral("SELECT codemp, codcgc, Razsoc, Nomfan FROM Empresas ORDER BY ")
                                                   + db::Dialect::of(d).ciOrder(QStringLiteral("codemp")))) {
        bool ok = false;
        const int code = r.value(0).toString().trimmed().toInt(&ok);
        if (ok)
            out << Company{code, r.value(1).toString(), r.value(2).toString(), r.value(3).toString()};
    }
    return out;
}

// Builds the spreadsheet path under the program's Temp folder. ExportSheet creates the folder, not
// this method.
QString TdmDRE::SheetPath(const QString& programFolder, const QString& legalName)
{
    QString name = legalName;
    // Without Unicode properties \w covers only ASCII letters, digits and underscore, so accented
    // letters are replaced as well: "AÇO & CIA" becomes "A_O _ CIA". Slashes also turn into
    // underscores, so a legal name cannot add folders to the path.
    name.replace(QRegularExpression(QStringLiteral("[^\\w \\-.]")), QStringLiteral("_"));
    name.replace(QStringLiteral(".."), QStringLiteral("_"));
    return QDir(programFolder).filePath(QStringLiteral("Temp/DRE_") + name.trimmed() + QStringLiteral(".xlsx"));
}

// Writes the lines held in m_lines; month and year only feed the title, so they must be those
// passed to OpenStatement. Throws std::runtime_error if the workbook cannot be created or saved.
void TdmDRE::ExportSheet(const QString& path, int month, int year) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QByteArray file = QFile::encodeName(path);
    lxw_workbook* book = workbook_new(file.constData());
    if (!book)
        throw std::runtime_error(("Não foi possível criar a planilha " + path).toStdString());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "DRE");
    // Formats belong to the workbook and are released by workbook_close, so they must not be freed
    // here.
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format* amount = workbook_add_format(book);
    format_set_num_format(amount, "#,##0.00");
    const QByteArray title = (QStringLiteral("DEMONSTRATIVO DE RESULTADO - PERÍODO: ") + QString::number(month).rightJustified(2, QLatin1Char('0'))
                              + QLatin1Char('/') + QString::number(year))
                                 .toUtf8();
    worksheet_write_string(sheet, 0, 0, title.constData(), bold);
    const char* heads[] = {"Item", "Descricao", "Valor", "%"};
    for (int c = 0; c < 4; ++c)
        worksheet_write_string(sheet, 1, lxw_col_t(c), heads[c], bold);
    // Row 0 holds the title and row 1 the column headings, so data starts at row 2.
    lxw_row_t row = 2;
    for (const Line& l : m_lines) {
        const QByteArray item = l.item.toUtf8(), text = l.description.toUtf8();
        worksheet_write_string(sheet, row, 0, item.constData(), nullptr);
        worksheet_write_string(sheet, row, 1, text.constData(), nullptr);
        // the amounts as numbers: the sheet sums them as they are
        worksheet_write_number(sheet, row, 2, double(l.value.round2().raw()) / Money::Scale, amount);
        // The share is written in percent units, 25 and not 0.25, which is why it uses the plain
        // amount format and not a percentage one. Dividing by Money::Scale turns the raw integer
        // back into its decimal value.
        worksheet_write_number(sheet, row, 3, double(l.percent.round2().raw()) / Money::Scale, amount);
        ++row;
    }
    worksheet_set_column(sheet, 1, 1, 50, nullptr);
    // Closing is what writes the file and frees the workbook, so a bad path or a full disk shows
    // up here. The pointer must not be used afterwards.
    const lxw_error e = workbook_close(book);
    if (e != LXW_NO_ERROR)
        throw std::runtime_error(("Não foi possível gravar a planilha " + path + ": " + QString::fromUtf8(lxw_strerror(e))).toStdString());
}

// ------------------------------------------------------------ printouts

namespace {

// The layout keeps only a pointer to the data set, so the caller's data must live until render()
// has returned. Both callers hold it in a local variable declared before the layout.
report::Layout drePage(const QString& name, const report::DataSet& data, QSizeF size)
{
    report::Layout l(name, size, false);
    l.data = &data;
    l.topMargin = l.bottomMargin = 10;
    return l;
}

// Shared heading for both sheets: title, company and period on the left, print time and page
// number in the last 50 units. It ends at 6.5 + 2 * Ln, and both sheets start their column titles
// 1 unit below that, so added lines here mean moving those too.
void dreHeading(Band& t, double width, const QString& title, const QString& company, const QString& period, const QDateTime& printedAt)
{
    t.label(QStringLiteral("lblTitulo"), {10, 0, width - 50, 6}, title, style(11, true));
    t.label({}, {10 + width - 50, 0, 50, Ln}, printedAt.toString(QStringLiteral("dd/MM/yyyy hh:mm")), style(7.5, false, Align::Right));
    t.label({}, {10 + width - 50, Ln, 50, Ln}, QStringLiteral("Página: {PAGE}"), style(7.5, false, Align::Right));
    t.label(QStringLiteral("lblEmpresa"), {10, 6.5, width - 50, Ln}, company, style(8, true));
    t.label(QStringLiteral("lblPeriodo"), {10, 6.5 + Ln, width - 50, Ln}, period, style(8, true));
}

} // namespace

// Prints m_lines on an upright A4 page. The company name and period are only heading text and do
// not select any data.
report::Document TdmDRE::MonthSheet(const QString& companyName, int month, int year, const QDateTime& printedAt) const
{
    report::TableDataSet data({QStringLiteral("Item"), QStringLiteral("Descricao"), QStringLiteral("Valor"), QStringLiteral("Perc")});
    for (const Line& l : m_lines)
        data.append({l.item, l.description, QVariant::fromValue(l.value), QVariant::fromValue(l.percent)});
    report::Layout l = drePage(QStringLiteral("TfrmRelDRE"), data, QSizeF(210, 297));
    l.documentTitle = QStringLiteral("DEMONSTRATIVO DE RESULTADO");
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 0);
    dreHeading(h, 190, QStringLiteral("DEMONSTRATIVO DE RESULTADO"), companyName,
               QStringLiteral("PERÍODO: ") + QString::number(month).rightJustified(2, QLatin1Char('0')) + QLatin1Char('/') + QString::number(year),
               printedAt);
    // The column titles share their x positions and widths with the detail cells below: 10, 35,
    // 140 and 175, ending at 200. Change both sets together.
    const double y = 6.5 + 2 * Ln + 1;
    h.label({}, {10, y, 25, Ln}, QStringLiteral("ITEM"), style(8, true));
    h.label({}, {35, y, 105, Ln}, QStringLiteral("DESCRIÇÃO"), style(8, true));
    h.label({}, {140, y, 35, Ln}, QStringLiteral("VALOR"), style(8, true, Align::Right));
    h.label({}, {175, y, 25, Ln}, QStringLiteral("%"), style(8, true, Align::Right));
    h.rule({10, y + Ln + 0.3, 190, 0});
    // The band was created with height 0; its real height is set once the position of the rule is
    // known.
    h.height = y + Ln + 1;
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln + 0.3);
    d.frame(QStringLiteral("frmFundo"), {10, 0, 190, Ln + 0.3}, true, 0);
    // The field functions look values up by column name, so these names must match the columns
    // given to the data set above.
    const QList<std::tuple<QString, QRectF, std::function<QString(const Row&)>, Align>> cells{
        {QStringLiteral("fldItem"), {10, 0, 25, Ln}, fieldOf(QStringLiteral("Item")), Align::Left},
        {QStringLiteral("fldDescricao"), {35, 0, 105, Ln}, fieldOf(QStringLiteral("Descricao")), Align::Left},
        {QStringLiteral("fldValor"), {140, 0, 35, Ln}, moneyOf(QStringLiteral("Valor")), Align::Right},
        {QStringLiteral("fldPerc"), {175, 0, 25, Ln}, moneyOf(QStringLiteral("Perc")), Align::Right}};
    for (const auto& [name, rect, value, align] : cells)
        d.field(name, rect, value, style(8, false, align));
    // group lines (two-character items) in bold, the rows shaded by turns
    d.beforePrint = [](Band& b, const Row& r) {
        // Bold is assigned for both cases, so a detail row after a heading is set back to normal
        // weight.
        const bool group = text(r, QStringLiteral("Item")).size() == 2;
        for (const char* n : {"fldItem", "fldDescricao", "fldValor", "fldPerc"})
            if (report::Element* e = b.find(QString::fromLatin1(n)))
                e->style.bold = group;
        if (report::Element* e = b.find(QStringLiteral("frmFundo")))
            e->visible = r.index() % 2 == 1;
    };
    return l.render();
}

// Prints m_matrix on a landscape A4 page, so OpenYearMatrix must have been called for the same
// company and year.
report::Document TdmDRE::YearSheet(const QString& companyName, int year, const QDateTime& printedAt) const
{
    static const QStringList months{QStringLiteral("Jan"), QStringLiteral("Fev"), QStringLiteral("Mar"), QStringLiteral("Abr"),
                                    QStringLiteral("Mai"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Ago"),
                                    QStringLiteral("Set"), QStringLiteral("Out"), QStringLiteral("Nov"), QStringLiteral("Dez")};
    QStringList columns{QStringLiteral("Item"), QStringLiteral("Descricao")};
    columns << months << QStringLiteral("Total");
    report::TableDataSet data(columns);
    for (const QSqlRecord& r : m_matrix) {
        QVariantList v;
        // Values are fetched by name, so the order of the columns here does not depend on their
        // order in the record.
        for (const QString& c : columns)
            v << r.value(c);
        data.append(v);
    }
    report::Layout l = drePage(QStringLiteral("TfrmRelDREAnual"), data, QSizeF(297, 210));
    l.documentTitle = QStringLiteral("DEMONSTRATIVO DE RESULTADO ANUAL");
    Band& h = l.pageHeader;
    h = Band(QStringLiteral("pageHeader"), 0);
    dreHeading(h, 277, QStringLiteral("DEMONSTRATIVO DE RESULTADO ANUAL"), companyName, QStringLiteral("ANO: ") + QString::number(year), printedAt);
    const double y = 6.5 + 2 * Ln + 1;
    const double wItem = 16, wText = 50, wMonth = 16.2;
    h.label({}, {10, y, wItem, Ln}, QStringLiteral("ITEM"), style(7, true));
    h.label({}, {10 + wItem, y, wText, Ln}, QStringLiteral("DESCRIÇÃO"), style(7, true));
    Band& d = l.detail;
    d = Band(QStringLiteral("detail"), Ln);
    d.frame(QStringLiteral("frmFundo"), {10, 0, 277, Ln}, true, 0);
    d.beforePrint = [](Band& b, const Row& r) {
        if (report::Element* e = b.find(QStringLiteral("frmFundo")))
            e->visible = r.index() % 2 == 1;
    };
    d.field({}, {10, 0, wItem, Ln}, fieldOf(QStringLiteral("Item")), style(6.5));
    d.field({}, {10 + wItem, 0, wText, Ln}, fieldOf(QStringLiteral("Descricao")), style(6.5));
    double x = 10 + wItem + wText;
    // Twelve months plus a last pass for the total. Heading and detail cell are added together
    // with the same x and width, which keeps them aligned.
    for (int m = 0; m <= 12; ++m) {
        const QString field = m < 12 ? months[m] : QStringLiteral("Total");
        // The total takes what is left of the 277 units: 16 + 50 + 12 * 16.2 = 260.4, leaving
        // 16.6. Widening the other columns therefore shrinks it.
        const double w = m < 12 ? wMonth : 277 - (x - 10);
        h.label({}, {x, y, w, Ln}, m < 12 ? field + QLatin1Char('.') : field, style(7, true, Align::Right));
        d.field({}, {x, 0, w, Ln}, moneyOf(field), style(6.5, false, Align::Right));
        x += w;
    }
    h.rule({10, y + Ln + 0.3, 277, 0});
    h.height = y + Ln + 1;
    return l.render();
}
