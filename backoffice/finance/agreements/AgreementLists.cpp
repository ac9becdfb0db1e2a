/*
 * Lists agreement sales, totals them and exports them for a partner, either by sale period or by
 * the due date of instalments. List() stores the partner, filter and dates, runs the query and
 * keeps the rows and totals that the captions, Print() and the sheet work from. Export() relies on
 * the same stored choice, but the two text files query the database again. For a period it first
 * marks the sales as billed, and it commits that only once the file step has succeeded. Partners
 * are looked up by code in the row set that Partners() opens.
 */
#include "backoffice/finance/agreements/AgreementLists.h"

#include "backoffice/finance/payables/FinanceScreens.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/sales/documents/PageDocuments.h"
#include "backoffice/sales/documents/RollLayouts.h"
#include "backoffice/general/SheetExport.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "textprint/TextPrinter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>

using namespace Qt::StringLiterals;

namespace agreements {

namespace {

// Midnight at the start of the day. The date ranges run from dayStart(first) up to, but not
// including, dayStart(last + 1), so a sale stored with a time on the last day still counts.
QVariant dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }

QString noRows() { return u"Não Existem Vendas Faturadas para este cliente neste período"_s; }

bool isCompany(const QSqlRecord* p) { return p && p->value(u"Tipcli"_s).toInt() == 1; }

// The export's file in the data folder's Temp (made when a new data folder
// has none yet).
QString exportPath(const QString& name) { return textprint::DocumentPath(textprint::Folder::Temp, name); }

// The member order of the partner's listing order (none outside 0..2).
QString memberOrder(const QSqlRecord* p, const QString& then)
{
    // With no partner the order is by member name. A value outside 0..2 drops the following sort
    // keys too, so the rows then come in whatever order the database gives.
    switch (p ? p->value(u"OrdLisConv"_s).toInt() : 0) {
    case 0: return u" ORDER BY C.Nomcli"_s + then;
    case 1: return u" ORDER BY C.Codmat"_s + then;
    case 2: return u" ORDER BY C.Codcli"_s + then;
    default: return QString();
    }
}

} // namespace

// m_customers is built from the member m_db because the parameter has been moved from by then.
// Members are initialised in the order of their declaration, so m_db has to be declared before
// m_customers.
AgreementList::AgreementList(TNucleo& nucleo, QSqlDatabase db, ListKind kind)
    : m_nucleo(nucleo), m_db(std::move(db)), m_kind(kind), m_customers(std::make_unique<Tdmclientes>(nucleo, m_db))
{
}

// Defaulted here, where Tdmclientes is a complete type, as the unique_ptr needs that to delete it.
AgreementList::~AgreementList() = default;

const RowSet& AgreementList::Partners()
{
    m_customers->OpenAgreementCustomers();
    return m_customers->qrAssociacoes();
}

// The result points into the customers' row set, so methods look the partner up again instead of
// storing the pointer. An empty or unknown code gives null, which callers take as no partner
// chosen.
const QSqlRecord* AgreementList::partner(const QString& code) const
{
    if (code.isEmpty())
        return nullptr;
    for (const QSqlRecord& r : m_customers->qrAssociacoes().rows)
        if (r.value(u"Codcli"_s).toString() == code)
            return &r;
    return nullptr;
}

// Without a known partner or a valid date the result is an invalid QDate, not a guess.
QDate AgreementList::ProposedDueDate(const QString& code, const QDate& date)
{
    const QSqlRecord* p = partner(code);
    if (!p || !date.isValid())
        return {};
    return m_kind == ListKind::Period ? PeriodDueDate(date, *p) : ClosedListDueDate(date, *p);
}

// The placeholders stand in a fixed order: range start, range end, company filter and, when a
// partner is known, its code. parameters() must supply them in that order, and both methods decide
// on the last one by the same partner lookup.
QString AgreementList::selection(bool) const
{
    const QSqlRecord* p = partner(m_partner);
    const db::Dialect x = db::Dialect::of(m_db);
    const QString head = isCompany(p) ? u"SELECT D.Nomcli AS nomass, D.Tipcli AS tipcli, "_s : u"SELECT C.Nomcli AS nomass, C.Tipcli AS tipcli, "_s;
    // A company partner is matched through the members that belong to it, a person partner by the
    // person's own code. The name and type columns in head switch in the same way, to the company
    // D or the member C.
    const QString partnerCondition = !p ? QString() : isCompany(p) ? u" AND C.Codass = ?"_s : u" AND C.Codcli = ?"_s;
    if (m_kind == ListKind::Period)
        // one row a payment line, its store's too (a sale with the same number
        // and date in another store is another sale)
        return head
               + u"D.Desconto AS desconto, C.Nomcli AS nomcli, C.Codcli AS codcli, D.Codcli AS codass, C.Codmat AS codmat, E.Razsoc AS Razsoc, "
                 "N.Numnfi AS numnfi, N.Dtanfi AS dtanfi, M.Numreq AS numreq, M.Vlrpag - COALESCE(M.Troco, 0) AS Vlrpag, '1' AS Parc, "
                 "1 AS Totparc, N.Datafeh AS Datafeh, N.Dataven AS Dataven, N.Codloj AS Codloj, O.IdConta AS IdConta "
                 "FROM Notven N JOIN Notven3 M ON (M.Numnfi = N.Numnfi AND M.Dtanfi = N.Dtanfi AND M.Codloj = N.Codloj) "
                 "JOIN Operac O ON (O.Codope = M.Codope) JOIN Tipcrd T ON (T.Codtip = O.Codtip) "
                 "LEFT JOIN Clientes C ON (C.Codcli = M.Codcli) LEFT JOIN Clientes D ON (D.Codcli = C.Codass) "
                 "LEFT JOIN Empresas E ON (E.Codemp = '00' || N.Codloj) "
                 "WHERE N.Status = 1 AND T.TipConv = 1 AND N.Cancelado = 0 AND N.Cupom = 1 AND N.Dtanfi >= ? AND N.Dtanfi < ? AND "_s
               + x.ciLike(u"E.Razsoc"_s, u"?"_s) + partnerCondition + memberOrder(p, u", N.Dtanfi, N.Numnfi"_s);
    // one row an instalment of an agreement payment, once however many
    // payment lines the sale has
    return head
           + u"D.Desconto AS desconto, C.Nomcli AS nomcli, C.Codcli AS codcli, D.Codcli AS codass, C.Codmat AS codmat, E.Razsoc AS Razsoc, "
             "N.Numnfi AS numnfi, N.Formpag AS numreq, N.Dtanfi AS dtanfi, M.Valparc AS Vlrpag, M.Numparc AS Parc, N.Numpar AS Totparc, "
             "N.Datafeh AS Datafeh, M.Dtavct AS Dataven, O.IdConta AS IdConta, N.Codloj AS Codloj "
             "FROM tbContasReceber M JOIN Notven N ON (N.Numnfi = M.Numnfi AND N.Dtanfi = M.Dtanfi AND N.Codloj = M.Codloj) "
             "JOIN Operac O ON (O.Codope = M.Codope) JOIN Tipcrd T ON (T.Codtip = O.Codtip) "
             "LEFT JOIN Clientes C ON (C.Codcli = M.Codcli) LEFT JOIN Clientes D ON (D.Codcli = C.Codass) "
             "LEFT JOIN Empresas E ON (E.Codemp = '00' || N.Codloj) "
             "WHERE N.Status = 1 AND N.Cancelado = 0 AND N.Cupom = 1 AND T.TipConv = 1 AND M.Dtavct >= ? AND M.Dtavct < ? AND "_s
           + x.ciLike(u"E.Razsoc"_s, u"?"_s) + partnerCondition + memberOrder(p, u", N.Dtanfi, N.Numnfi, M.Numparc"_s);
}

QVariantList AgreementList::parameters() const
{
    // The closed list covers a single day: 10 May becomes >= 10 May 00:00 and < 11 May 00:00.
    const QDate end = m_kind == ListKind::Period ? m_last : m_first;
    QVariantList v{dayStart(m_first), dayStart(end.addDays(1)), db::likeContains(m_companyFilter)};
    if (partner(m_partner))
        v << m_partner;
    return v;
}

bool AgreementList::List(const QString& code, const QString& companyFilter, const QDate& first, const QDate& last)
{
    // Stored before the query runs, because selection() and parameters() read these members and
    // not the arguments.
    m_partner = code;
    m_companyFilter = companyFilter.trimmed();
    m_first = first;
    m_last = m_kind == ListKind::Period ? last : first;
    const QSqlRecord* p = partner(code);
    QList<QSqlRecord> rows;
    {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        // The due date of a period depends on the partner's settings, so without a partner m_due
        // keeps its former value; Export() refuses a period without a partner before m_due is
        // used.
        if (m_kind == ListKind::Period && p)
            m_due = PeriodDueDate(m_last, *p);
        else if (m_kind == ListKind::Closed)
            m_due = first;
        // the closed list matches the partner exactly: none chosen, none listed
        if (p || m_kind == ListKind::Period)
            rows = db::fetchAll(m_db, selection(false), parameters());
    }
    if (rows.isEmpty()) {
        prompts::info(noRows(), u"Informação"_s);
        return false;
    }
    m_rows.rows = rows;
    m_rows.first();
    m_listed = true;
    Money sum;
    for (const QSqlRecord& r : rows)
        sum += Money::fromDb(r.value(u"Vlrpag"_s));
    m_subtotal = sum;
    // a discount already given on each coupon is not given again
    m_percent = !p || p->value(u"DescAuto"_s).toInt() != 0 ? Money() : Money::fromDb(p->value(u"Desconto"_s));
    // Kept to four decimals, while the texts below show two. A subtotal of 250.00 at 5% gives
    // 12.50.
    m_discount = sum.percent(m_percent).rounded(4, Money::Rounding::HalfEven);
    m_enabled = true;
    return true;
}

QString AgreementList::subtotalText() const { return m_subtotal.format(u"0.00"); }
QString AgreementList::discountText() const { return m_discount.format(u"0.00"); }
QString AgreementList::totalText() const { return total().format(u"0.00"); }
QString AgreementList::discountCaption() const { return u"Desconto ("_s + m_percent.format(u"0.00") + u"%):"_s; }

QString AgreementList::totalCaption() const
{
    if (!m_listed)
        return u"Total da Fatura:"_s;
    if (m_kind == ListKind::Period)
        return m_first.toString(u"dd/MM/yyyy"_s) + u" a "_s + m_last.toString(u"dd/MM/yyyy"_s) + u" Total de Compras:"_s;
    return u"Venc.:"_s + m_first.toString(u"dd/MM/yyyy"_s) + u" Total da Fatura:"_s;
}

QList<QSqlRecord> AgreementList::MemberTotals() const
{
    // the listed rows summed per member, in the listing's order
    QList<QSqlRecord> out;
    // Maps a member's code to its index in out; the hash has no order of its own, so the listing's
    // order lives in out. Sales without a member code share the empty key and end up in one entry.
    QHash<QString, int> at;
    for (const QSqlRecord& r : m_rows.rows) {
        const QString member = r.value(u"codcli"_s).toString();
        auto it = at.find(member);
        if (it == at.end()) {
            QSqlRecord m;
            setRecordValue(m, u"Codigo"_s, member);
            setRecordValue(m, u"Matricula"_s, r.value(u"codmat"_s).toString());
            setRecordValue(m, u"Funcionario"_s, r.value(u"nomcli"_s).toString());
            setRecordValue(m, u"Valor"_s, Money().toDb());
            it = at.insert(member, int(out.size()));
            out << m;
        }
        // Taken after the append above, which may move the list's elements and would leave an
        // earlier reference dangling. Two rows of 10.00 and 5.50 for one member take Valor from 0
        // to 10.00 and then 15.50.
        QSqlRecord& m = out[*it];
        m.setValue(u"Valor"_s, (Money::fromDb(m.value(u"Valor"_s)) + Money::fromDb(r.value(u"Vlrpag"_s))).toDb());
    }
    return out;
}

QStringList AgreementList::SummaryPrintout() const
{
    Tparametro& par = m_nucleo.parametro();
    SummaryInput in;
    in.companyName = par.GetCompanyRazsoc();
    in.storeCode = par.GetIdEstoqueAcabado();
    in.address = par.GetCompanyEndcom();
    in.phone = par.GetCompanyFone01();
    in.cnpj = par.GetCompanyCodcgc();
    in.stateRegistration = par.GetCompanyInsEst();
    in.municipalRegistration = par.GetCompanyIM();
    // the back office runs no till: no open shift heads the issue line
    const QSqlRecord* p = partner(m_partner);
    in.partnerName = p ? p->value(u"Nomcli"_s).toString() : QString();
    in.time = QTime::currentTime().toString(u"HH:mm:ss"_s);
    in.dateText = m_first.toString(u"dd/MM/yyyy"_s);
    in.closedList = m_kind == ListKind::Closed;
    in.subtotal = subtotalText();
    in.discount = discountText();
    in.total = totalText();
    // A setting of zero or less would start a new page before each member, so the default of 31
    // lines takes its place.
    const int lines = par.GetGeralImpressoraLinhasporPagina();
    in.linesPerPage = lines > 0 ? lines : 31;
    in.members = MemberTotals();
    return SummaryLines(in);
}

// The text goes to Temp first in both cases. For the printer that file is sent and its path
// returned; otherwise deliver() copies it to the export folder, and the result is the copy's path,
// or empty when it could not be made.
QString AgreementList::writeSummary(bool toPrinter)
{
    const QSqlRecord* p = partner(m_partner);
    const QString name = PartnerFileName(p ? p->value(u"Nomcli"_s).toString() : QString()) + u".txt"_s;
    const QString path = exportPath(name);
    {
        prompts::WaitNotice wait(u"Aguarde..."_s);
        WriteLines(path, SummaryPrintout());
    }
    if (toPrinter) {
        textprint::TextPrinter::instance().Send(path, textprint::Settings::instance().printerPath, report::ExistingFile::Refuse);
        return path;
    }
    prompts::info(u"ATENÇÃO\n \nINSIRA UM DISQUETE NA UNIDADE PARA CONCLUIR\nO PROCESSO DE EXPORTAÇÃO DE DADOS.\n \nPRESSIONE A TECLA <ENTER> PARA "
                  "CONCLUIR\nESTA OPERAÇÃO."_s);
    // The last four characters are the ".txt" added above, so "ACME.txt" is delivered as
    // "ACME.TXT".
    return deliver(path, name.left(name.size() - 4) + u".TXT"_s);
}

void AgreementList::Print(int printKind)
{
    // Export() empties m_rows after a sheet, so printing then does nothing until the next
    // successful List().
    if (!m_listed || m_rows.isEmpty())
        return;
    // Kinds 0 and 1 both print the text summary and 3 opens the page preview; other values do
    // nothing. An exception from writing or sending ends in a message here.
    if (printKind == 0 || printKind == 1) {
        try {
            writeSummary(true);
        } catch (const std::exception& e) {
            prompts::error(QString::fromUtf8(e.what()), finance::Caption());
        }
        return;
    }
    if (printKind != 3)
        return;
    // The filter may be just a part of a company's name, so the full name is read from the listed
    // rows.
    const QString company = m_companyFilter.isEmpty() ? u"TODAS EMPRESAS DO GRUPO"_s : m_rows.value(u"Razsoc"_s).toString();
    const QString line = m_kind == ListKind::Period
                             ? u"PERÍODO: "_s + m_first.toString(u"dd/MM/yyyy"_s) + u" a "_s + m_last.toString(u"dd/MM/yyyy"_s)
                             : u"VENCIMENTO: "_s + m_first.toString(u"dd/MM/yyyy"_s);
    rolldocs::RowSetData data(m_rows);
    PageDocuments(m_nucleo).PreviewAgreementInvoice(u"RELAÇÃO DE COMPRAS EM CONVÊNIO"_s, line, company, discountCaption(), totalText(),
                                                     discountText(), subtotalText(), data, m_kind == ListKind::Period ? 2 : 3);
}

// The condition holds a placeholder exactly when agreementParameters() returns a value, so a query
// that uses one must use the other at the matching position. It also expects the aliases M for
// Notven3 and T for Tipcrd.
QString AgreementList::agreementPayment() const
{
    return m_agreementForm.isEmpty() ? u"T.TipConv = 1"_s : u"M.Codope = ?"_s;
}

QVariantList AgreementList::agreementParameters() const
{
    return m_agreementForm.isEmpty() ? QVariantList{} : QVariantList{m_agreementForm};
}

// Reads sales already marked Faturado, so for a period Export() must run its updates first.
// Amounts are payments less change, summed per member and due date: a member with two due dates
// gets two lines. The period list selects by sale date, the closed list by the sale's due date.
QList<DatasulRow> AgreementList::DatasulRows() const
{
    const bool period = m_kind == ListKind::Period;
    const QList<QSqlRecord> rows = db::fetchAll(
        m_db,
        u"SELECT D.Codmat AS Estabelecimento, C.Codmat AS Matricula, N.Dataven AS Dataven, SUM(M.Vlrpag - COALESCE(M.Troco, 0)) AS Valor "
          "FROM Notven N JOIN Notven3 M ON (M.Numnfi = N.Numnfi AND M.Dtanfi = N.Dtanfi AND M.Codloj = N.Codloj) "
          "JOIN Operac O ON (O.Codope = M.Codope) JOIN Tipcrd T ON (T.Codtip = O.Codtip) "
          "LEFT JOIN Clientes C ON (C.Codcli = M.Codcli) LEFT JOIN Clientes D ON (D.Codcli = C.Codass) "
          "WHERE N.Status = 1 AND N.Cancelado = 0 AND N.Faturado = 1 AND N.Cupom = 1 AND "_s
            + agreementPayment() + u" AND C.Codass = ? AND "_s
            + (period ? u"N.Dtanfi >= ? AND N.Dtanfi < ?"_s : u"N.Dataven >= ? AND N.Dataven < ?"_s)
            + u" GROUP BY D.Codmat, C.Codmat, N.Dataven ORDER BY C.Codmat, N.Dataven"_s,
        agreementParameters() + QVariantList{m_partner, dayStart(m_first), dayStart(m_last.addDays(1))});
    QList<DatasulRow> out;
    for (const QSqlRecord& r : rows)
        out << DatasulRow{r.value(u"Estabelecimento"_s).toString(), r.value(u"Matricula"_s).toString(),
                          WholeCents(Money::fromDb(r.value(u"Valor"_s))), db::toDate(r.value(u"Dataven"_s))};
    return out;
}

QList<PayrollRow> AgreementList::PayrollRows() const
{
    QList<PayrollRow> out;
    // For a period the payroll month is that of each sale's due date, and as the sum is grouped by
    // the full date, two due dates in one month give two rows.
    if (m_kind == ListKind::Period) {
        const QList<QSqlRecord> rows = db::fetchAll(
            m_db,
            u"SELECT C.Codmat AS Matricula, N.Dataven AS Dataven, SUM(M.Vlrpag - COALESCE(M.Troco, 0)) AS Valor "
            "FROM Notven N JOIN Notven3 M ON (M.Numnfi = N.Numnfi AND M.Dtanfi = N.Dtanfi AND M.Codloj = N.Codloj) "
            "JOIN Operac O ON (O.Codope = M.Codope) JOIN Tipcrd T ON (T.Codtip = O.Codtip) "
            "LEFT JOIN Clientes C ON (C.Codcli = M.Codcli) "
            "WHERE N.Status = 1 AND N.Cancelado = 0 AND N.Faturado = 1 AND N.Cupom = 1 AND "_s
                + agreementPayment()
                + u" AND C.Codass = ? AND N.Dtanfi >= ? AND N.Dtanfi < ? GROUP BY C.Codmat, N.Dataven ORDER BY C.Codmat, N.Dataven"_s,
            agreementParameters() + QVariantList{m_partner, dayStart(m_first), dayStart(m_last.addDays(1))});
        for (const QSqlRecord& r : rows) {
            // An invalid date would give month 0 and year 0, which the line's positions could
            // hold. The exception stops the whole file, and Export() then leaves the period
            // uncommitted.
            const QDate due = db::toDate(r.value(u"Dataven"_s));
            if (!due.isValid())
                throw ExportError(u"Venda da matrícula "_s + r.value(u"Matricula"_s).toString() + u" sem data de vencimento."_s);
            out << PayrollRow{r.value(u"Matricula"_s).toString(), WholeCents(Money::fromDb(r.value(u"Valor"_s))), due.month(), due.year()};
        }
        return out;
    }
    // the instalments due on the date, written for the payroll of the month
    // after it (December's go to January of the next year)
    const db::Dialect x = db::Dialect::of(m_db);
    const QList<QSqlRecord> rows = db::fetchAll(
        m_db,
        u"SELECT C.Codmat AS Matricula, SUM(M.Valparc) AS Valor "
        "FROM tbContasReceber M JOIN Notven N ON (N.Numnfi = M.Numnfi AND N.Dtanfi = M.Dtanfi AND N.Codloj = M.Codloj) "
        "JOIN Operac O ON (O.Codope = M.Codope) JOIN Tipcrd T ON (T.Codtip = O.Codtip) "
        "LEFT JOIN Clientes C ON (C.Codcli = M.Codcli) LEFT JOIN Empresas E ON (E.Codemp = '00' || N.Codloj) "
        "WHERE N.Status = 1 AND N.Cancelado = 0 AND N.Cupom = 1 AND T.TipConv = 1 AND C.Codass = ? AND M.Dtavct >= ? AND M.Dtavct < ? AND "_s
            + x.ciLike(u"E.Razsoc"_s, u"?"_s) + u" GROUP BY C.Codmat ORDER BY C.Codmat"_s,
        {m_partner, dayStart(m_first), dayStart(m_first.addDays(1)), db::likeContains(m_companyFilter)});
    // addMonths() falls back to the month's last day, so 31 January still leads to February and
    // not March.
    const QDate payroll = m_first.addMonths(1);
    for (const QSqlRecord& r : rows)
        out << PayrollRow{r.value(u"Matricula"_s).toString(), WholeCents(Money::fromDb(r.value(u"Valor"_s))), payroll.month(), payroll.year()};
    return out;
}

// Returns the copy's path, or an empty text after a warning that tells where the file remains. The
// Temp file is kept in either case.
QString AgreementList::deliver(const QString& path, const QString& name)
{
    const QString folder = ExportSettings::instance().folder;
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        prompts::warning(u"A pasta de exportação dos convênios ("_s + (folder.isEmpty() ? u"não configurada"_s : folder)
                             + u") não está disponível.\nO arquivo ficou em "_s + path + u"."_s,
                         finance::Caption());
        return {};
    }
    const QString target = QDir(folder).filePath(name);
    // QFile::copy() does not overwrite, so an earlier export of the same name has to go first.
    QFile::remove(target);
    if (!QFile::copy(path, target)) {
        prompts::warning(u"Não foi possível copiar o arquivo para "_s + target + u".\nO arquivo ficou em "_s + path + u"."_s, finance::Caption());
        return {};
    }
    return target;
}

// An empty result means there was nothing to send and the user has been told; failures arrive as
// exceptions. The lines are formatted before the file is touched, so one refused value leaves an
// earlier file in place.
QString AgreementList::writeDatasul()
{
    const QList<DatasulRow> rows = DatasulRows();
    if (rows.isEmpty()) {
        prompts::info(u"PERÍODO SEM PARCELAS A SEREM ENVIADAS"_s);
        return {};
    }
    QStringList lines;
    for (int i = 0; i < rows.size(); ++i)
        lines << DatasulLine(i + 1, rows.at(i));
    const QSqlRecord* p = partner(m_partner);
    const QString name = PartnerFileName(p->value(u"Nomcli"_s).toString()) + u".txt"_s;
    const QString path = exportPath(name);
    WriteLines(path, lines);
    return path;
}

QString AgreementList::writePayroll()
{
    const QList<PayrollRow> rows = PayrollRows();
    if (rows.isEmpty()) {
        prompts::info(u"PERÍODO SEM PARCELAS A SEREM ENVIADAS"_s);
        return {};
    }
    const QSqlRecord* p = partner(m_partner);
    const QString code = PayrollLayoutCode(p->value(u"Nomcli"_s).toString(), ExportSettings::instance().partnerPayrollName);
    QStringList lines;
    for (const PayrollRow& r : rows)
        lines << PayrollLine(code, r);
    // The layout code is also the file's extension, so "500" gives AFP3C3.500. The partner's name
    // is not part of it, and the next export with the same code replaces the file.
    const QString path = exportPath(u"AFP3C3."_s + code);
    WriteLines(path, lines);
    return path;
}

QString AgreementList::writeSheet()
{
    const QSqlRecord* p = partner(m_partner);
    // a person partner gets no sheet
    if (!isCompany(p))
        return {};
    const QString name = p->value(u"Nomcli"_s).toString();
    const QString path = exportPath(PartnerFileName(name) + u".xlsx"_s);
    // A period's sheet shows the due date worked out by List(); the closed list's own date is
    // already the due date.
    const QDate due = m_kind == ListKind::Period ? m_due : m_first;
    // The rows come from the listing in memory, summed per member, not from a new query as in the
    // two text files.
    sheets::WriteSheet(path, {u"Relatório de Compras por Funcionario - "_s + name, u"Vencimento Em: "_s + due.toString(u"dd/MM/yyyy"_s)},
                       {{u"Codigo"_s, {}}, {u"Matricula"_s, {}}, {u"Funcionario"_s, {}}, {u"Valor"_s, {}, true}}, MemberTotals());
    return path;
}

QString AgreementList::Export()
{
    const QSqlRecord* p = partner(m_partner);
    if (m_kind == ListKind::Period && !p) {
        prompts::info(u"ESCOLHA UM CLIENTE!"_s);
        return {};
    }
    if (!prompts::confirm(u"Deseja Realmente Exportar este Período"_s, u"Faturamento de Convênio"_s, false))
        return {};
    const int proposed = p ? p->value(u"TipoExpConv"_s).toInt() : 0;
    // chooseKind is optional; without it the partner's own TipoExpConv decides, or 0 when no
    // partner is known.
    const int chosen = chooseKind ? chooseKind(proposed) : proposed;
    // the purchases list writes no text file
    if (chosen == 3)
        return m_kind == ListKind::Closed && p ? writeSummary(false) : QString();
    // Stops before the transaction, so a choice outside 0..3 marks no sale as billed.
    if (chosen < 0 || chosen > 3)
        return {};
    QString written;
    try {
        // the period's sales are marked billed with the file they go in: a
        // file not written leaves them unbilled
        db::Transaction tx(m_db);
        if (m_kind == ListKind::Period) {
            // the partner's agreement sales of the period: stamped with the
            // partner, the closing and the due date and marked billed together
            const QString member = isCompany(p) ? u"C.Codass = ?"_s : u"C.Codcli = ?"_s;
            // This has to run first: the next update finds its sales by the Codass written here.
            // The values follow the text: the new Codass, the two dates, the payment form if one
            // is set, and the partner again for the member condition.
            db::exec(m_db,
                     u"UPDATE Notven SET Codass = ? WHERE Status = 1 AND Cupom = 1 AND Cancelado = 0 AND Dtanfi >= ? AND Dtanfi < ? AND EXISTS "
                     "(SELECT 1 FROM Notven3 M JOIN Clientes C ON (C.Codcli = M.Codcli) JOIN Operac O ON (O.Codope = M.Codope) "
                     "JOIN Tipcrd T ON (T.Codtip = O.Codtip) WHERE M.Numnfi = Notven.Numnfi AND M.Dtanfi = Notven.Dtanfi "
                     "AND M.Codloj = Notven.Codloj AND "_s
                         + agreementPayment() + u" AND "_s + member + u")"_s,
                     QVariantList{m_partner, dayStart(m_first), dayStart(m_last.addDays(1))} + agreementParameters()
                         + QVariantList{m_partner});
            // Sets Faturado and Dataven, which DatasulRows() and PayrollRows() read back inside
            // this same transaction. Run after them, the update would leave newly billed sales out
            // of the file.
            db::exec(m_db,
                     u"UPDATE Notven SET Datafeh = ?, Dataven = ?, Faturado = 1 WHERE Status = 1 AND Cancelado = 0 AND Dtanfi >= ? "
                     "AND Dtanfi < ? AND Codass = ?"_s,
                     {dayStart(m_last), dayStart(m_due), dayStart(m_first), dayStart(m_last.addDays(1)), m_partner});
        }
        if (chosen == 0) {
            written = writeSheet();
            // a person partner gets no sheet: its sales are billed all the same
            tx.commit();
            if (!written.isEmpty() && openFile)
                openFile(written);
            // The exported rows are dropped and m_enabled cleared, so the same listing is not
            // printed again.
            m_rows = RowSet();
            m_enabled = false;
            prompts::info(u"Período Exportado com Sucesso!!!"_s);
            return written;
        }
        written = chosen == 1 ? writeDatasul() : writePayroll();
        // Leaves without a commit, so a period with nothing to send does not stay marked as
        // billed.
        if (written.isEmpty())
            return {};
        tx.commit();
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()), finance::Caption());
        return {};
    }
    if (written.isEmpty())
        return {};
    Prompt q;
    q.icon = Prompt::Icon::Question;
    q.buttons = Prompt::Buttons::YesNo;
    q.caption = m_mediaCaption.isEmpty() ? finance::Caption() : m_mediaCaption;
    q.text = m_mediaQuestion;
    // By now the file is written and the billing committed. Answering no, or a copy that fails,
    // changes neither; it decides just whether the file also reaches the export folder.
    if (prompts::ask(q).accepted()) {
        const QString copied = deliver(written, QFileInfo(written).fileName());
        // deliver() has already warned the user, so the success message is skipped, and the path
        // in Temp is still returned because the export itself stands.
        if (copied.isEmpty())
            return written;
    }
    prompts::info(u"EXPORTAÇÃO REALIZADA COM SUCESSO!!!"_s);
    return written;
}

} // namespace agreements
