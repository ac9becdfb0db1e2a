/*
 * Builds the school office's printed pages as report documents, measured in millimetres. The lists
 * describe their columns and leave the rest to listDocument, which sets up the bands and renders
 * them; voucher, receipt, declaration and letters are placed by hand on a single page, with a
 * running position that moves down. The functions that take TdtmEscolar query through it and read
 * the result sets it holds, so one query can replace the rows of another, and the order of queries
 * and copies matters. An empty optional means there is nothing to print.
 */
#include "backoffice/school/SchoolPrintouts.h"

#include "backoffice/registers/GeneralReceipt.h"
#include "core/Db.h"
#include "core/DocumentNumbers.h"
#include "core/Prompt.h"
#include "core/RowSet.h"
#include "core/TNucleo.h"
#include "core/TextRoutines.h"
#include "core/Tparametro.h"
#include "report/Bands.h"

#include <QImageReader>

#include <functional>

using namespace Qt::StringLiterals;
using report::Align;
using report::textStyle;

namespace school {

namespace {

// Height of one printed line in millimetres, shared by the lists and the hand-placed pages.
constexpr double Ln = 4.5;

Money moneyOf(const QSqlRecord& r, const QString& f) { return Money::fromDb(r.value(f)); }
// A null or invalid date prints as blank, as for an instalment not paid yet.
QString shortDate(const QVariant& v)
{
    const QDate d = db::toDate(v);
    return d.isValid() ? d.toString(u"dd/MM/yyyy"_s) : QString();
}
// Rounds to cents first, then groups the thousands.
QString big(Money v) { return v.round2().format(u"###,###,##0.00"); }

// One column of a list printout: its head, width and text, or its amount
// (right-aligned, summed in the closing line when `sum`).
struct Col {
    QString head;
    double width;
    // A column uses one of these two. If `amount` is set the column is a money column and `text`
    // is not looked at; a pair of empty braces in its place leaves it unset.
    std::function<QString(const report::Row&)> text;
    std::function<Money(const report::Row&)> amount;
    bool sum = false;
    // Used for the row lines only; the sums have a grouped mask of their own.
    QString mask = u"####0.00"_s;
};

// The field name is captured by value, since the function is first called while rendering, long
// after this call has returned.
std::function<QString(const report::Row&)> textOf(const QString& f)
{
    return [f](const report::Row& r) { return r.text(f); };
}
std::function<QString(const report::Row&)> dateOf(const QString& f)
{
    return [f](const report::Row& r) { return shortDate(r.value(f)); };
}
std::function<Money(const report::Row&)> amountOf(const QString& f)
{
    return [f](const report::Row& r) { return r.money(f); };
}

// A list over the rows: the title and heading lines on every page, one
// line per row (with the `lead` line above it when given), the sums under
// the money columns.
report::Document listDocument(const QString& title, const QStringList& heading, const QList<Col>& cols, const QList<QSqlRecord>& rows,
                              bool landscape, std::function<QString(const report::Row&)> lead = {}, bool shaded = false)
{
    const QSizeF page = landscape ? QSizeF(297, 210) : QSizeF(210, 297);
    // The layout only keeps a pointer to this local, so rendering has to happen before the
    // function returns.
    report::RecordDataSet data(rows);
    report::Layout l(title, page, false);
    l.data = &data;
    l.topMargin = l.bottomMargin = 10;
    // Leaves 10 mm on either side: 190 mm on an upright page, 277 on a lying one. The column
    // widths are taken as given and not scaled to it.
    const double x0 = 10, w = page.width() - 20;
    report::Band& h = l.pageHeader;
    h = report::Band(u"pageHeader"_s, 0);
    h.label(u"lblTitulo"_s, {x0, 0, w, 7}, title, textStyle(12, true, Align::Center));
    // The title takes 7 mm; the heading lines start 1 mm below it.
    double y = 8;
    for (const QString& line : heading) {
        h.label({}, {x0, y, w, Ln}, line, textStyle(8, true));
        y += Ln;
    }
    double x = x0;
    for (const Col& c : cols) {
        h.label({}, {x, y, c.width, Ln}, c.head, textStyle(7, true, c.amount ? Align::Right : Align::Left));
        x += c.width;
    }
    h.rule({x0, y + Ln + 0.5, w, 0});
    // Grows with the heading: two lines put the column heads at 17 mm, the rule at 22 and the
    // band's end at 23.
    h.height = y + Ln + 1.5;

    report::Band& d = l.detail;
    // 9 mm a row with a lead line, 4.5 without. The height is the same for each row, even where
    // the lead text is empty.
    d = report::Band(u"detail"_s, lead ? 2 * Ln : Ln);
    double top = 0;
    if (shaded) {
        // every other line shaded, starting with the first
        d.frame(u"shade"_s, {x0, 0, w, d.height}, true, 0);
        // The frame belongs to the band and is there for every row, so it is switched on and off
        // before each one: rows 0, 2 and 4 are shaded, 1 and 3 not.
        d.beforePrint = [](report::Band& b, const report::Row& r) {
            if (report::Element* e = b.find(u"shade"_s))
                e->visible = r.index() % 2 == 0;
        };
    }
    if (lead) {
        d.field({}, {x0, 0, w, Ln}, lead, textStyle(7, true));
        top = Ln;
    }
    // Walks the columns from the left again with the same widths as the header, which is what
    // keeps the values under their heads.
    x = x0;
    for (const Col& c : cols) {
        // The lambda holds its own copies of the column's function and mask for the rendering. It
        // rounds for display only; the summary is given the amount unrounded.
        if (c.amount)
            d.field({}, {x, top, c.width, Ln}, [of = c.amount, m = c.mask](const report::Row& r) { return of(r).round2().format(m); },
                    textStyle(7, false, Align::Right));
        else
            d.field({}, {x, top, c.width, Ln}, c.text, textStyle(7));
        x += c.width;
    }
    report::Band& s = l.summary;
    s = report::Band(u"summary"_s, Ln + 1.5);
    s.rule({x0, 0.5, w, 0});
    x = x0;
    // A column without a sum prints nothing here, but its width still counts, or the sums after it
    // would slide to the left.
    for (const Col& c : cols) {
        if (c.amount && c.sum)
            s.aggregate({}, {x, 1, c.width, Ln}, report::Aggregate::Sum, c.amount, u"###,###,##0.00"_s,
                        textStyle(7, true, Align::Right));
        x += c.width;
    }
    // Rendered while `data` is still alive; what is returned no longer needs the layout.
    report::Document doc = l.render();
    doc.title = title;
    return doc;
}

// The flag chooses the loader: the receipt takes LoadReceiptLogo, declaration and letters read the
// file directly. No file name gives a null image, as does a file QImageReader cannot read, and the
// callers then leave the picture out.
QImage logoOf(const QString& file, bool report)
{
    if (file.trimmed().isEmpty())
        return {};
    if (report)
        return LoadReceiptLogo(file.trimmed());
    return QImageReader(file.trimmed()).read();
}

} // namespace

// Read from the parameters at each call and kept nowhere, so a printout shows the company data as
// they are at that moment.
CompanyData CompanyData::OfComputer(TNucleo& nucleo)
{
    Tparametro& p = nucleo.parametro();
    CompanyData c;
    c.razsoc = p.GetCompanyRazsoc();
    c.nomfan = p.GetCompanyNomfan();
    c.cnpj = p.GetCompanyCodcgc();
    c.im = p.GetCompanyIM();
    c.street = p.GetCompanyEndcom();
    c.number = p.GetCompanyNumero();
    c.complement = p.GetCompanyComplemento();
    c.district = p.GetCompanyBairro();
    c.phone = p.GetCompanyFone01();
    c.city = p.GetCompanyNomeMunic();
    return c;
}

// ------------------------------------------------------------ voucher and receipt

report::Document PaymentVoucher(const VoucherData& v)
{
    report::Document doc;
    doc.title = u"COMPROVANTE DE PAGAMENTO"_s;
    // A narrow slip with 3 mm at each side, which leaves the 72.6 mm of `w`. The lines below add
    // up to 74.2 mm, so some room is left at the foot; added lines must stay within 93.7.
    doc.pageSizeMm = QSizeF(78.6, 93.7);
    report::Page& page = doc.pages.emplace_back();
    const double x = 3, w = 72.6;
    const report::TextStyle centre = textStyle(7, true, Align::Center), bold = textStyle(7, true);
    double y = 3;
    // Captures the position by reference and moves it down, so the order of the calls is the order
    // on paper.
    auto line = [&](const QString& text, const report::TextStyle& style, double height = 3.6) {
        page.text({x, y, w, height}, text, style);
        y += height;
    };
    line(v.company.nomfan, centre);
    line(v.company.razsoc, centre);
    line(u"CNPJ: "_s + v.company.cnpj + u"  IM: "_s + v.company.im, centre);
    line(v.company.street + u", "_s + v.company.number + u", "_s + v.company.complement, centre);
    line(v.company.district + u"   "_s + v.company.phone, centre);
    y += 1.5;
    line(u"COMPROVANTE DE PAGAMENTO"_s, textStyle(9, true, Align::Center), 5);
    y += 1;
    line(u"Aluno: "_s + v.student, bold);
    line(u"Ensino: "_s + v.grade, bold);
    line(u"Período: "_s + v.period, bold);
    // The year arrives as text made from a number, and a missing one as 0; the label is then
    // printed without a value.
    line(u"Ano: "_s + (v.year.trimmed() == u"0"_s ? QString() : v.year) + u"  Turno: "_s + v.shift, bold);
    line(v.responsible, bold);
    line(u"CPF: "_s + v.cpf + u"  CEP: "_s + v.cep, bold);
    y += 1.5;
    const double c = w / 3;
    // Draws three cells of 24.2 mm, each with its head above and its value below. Both lists must
    // have three entries, as they are indexed without a check. The cells take 8.5 mm and the
    // position moves by 9, which leaves a thin gap between two grids.
    auto gridRow = [&](const QStringList& heads, const QStringList& values) {
        for (int i = 0; i < 3; ++i) {
            page.frame({x + i * c, y, c, 4}, 0.2);
            page.text({x + i * c + 0.5, y + 0.3, c - 1, 3.4}, heads[i], textStyle(6, true, Align::Center));
            page.frame({x + i * c, y + 4, c, 4.5}, 0.2);
            page.text({x + i * c + 0.5, y + 4.4, c - 1, 3.8}, values[i], textStyle(7, true, Align::Center));
        }
        y += 9;
    };
    gridRow({u"Mensalidade:"_s, u"VENCIMENTO"_s, u"VALOR"_s}, {v.month, v.due.toString(u"dd/MM/yyyy"_s), big(v.value)});
    gridRow({u"DESCONTO"_s, u"JUROS/MULTA"_s, u"VLR. PAGO"_s}, {big(v.discount), big(v.charges), big(v.paid)});
    y += 1;
    line(u"Data do Pagamento: "_s + v.paymentDate.toString(u"dd/MM/yyyy hh:mm:ss"_s), bold);
    return doc;
}

report::Document SchoolReceipt(const ReceiptData& r)
{
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"RECIBO"_s;
    report::Page& page = doc.pages.emplace_back();
    const double x = 15, w = 180;
    // Reaches from 8 to 158 mm. The blocks below have fixed heights and bring the signature line
    // to 141.5 mm, so a higher block has 16.5 mm to spare before it pushes the line out of the
    // frame.
    page.frame({x - 3, 8, w + 6, 150}, 0.4);
    const QImage logo = logoOf(r.logoFile, true);
    // The height follows the image's proportions but stops at 25 mm: 600 by 100 pixels would give
    // 30 and is drawn 25 high. Starting at 10, the logo so ends at 35 at the latest, above the
    // heading at 38. The max keeps a width of zero from dividing.
    if (!logo.isNull())
        page.picture({x, 10, w, std::min(25.0, w * logo.height() / std::max(1, logo.width()))}, logo);
    const report::TextStyle head = textStyle(7, true), body = textStyle(10), bold = textStyle(10, true);
    page.text({x, 38, 90, 12}, u"RECIBO"_s, textStyle(22, true));
    page.text({x + 95, 38, 40, Ln}, u"Nº"_s, head);
    page.text({x + 95, 42.5, 40, 7}, r.number, textStyle(12, true));
    page.text({x + 140, 38, 40, Ln}, u"VALOR"_s, head);
    page.text({x + 140, 42.5, 40, 7}, u"##"_s + r.amount.round2().format(u"###,###,##0.00") + u"##"_s, textStyle(12, true, Align::Right));
    double y = 56;
    // Prints the caption with its text beneath and moves down by the text's height plus 6.5 mm.
    auto block = [&](const QString& caption, const QString& text, const report::TextStyle& style, double height) {
        page.text({x, y, w, Ln}, caption, head);
        page.text({x, y + Ln, w, height}, text, style);
        y += Ln + height + 2;
    };
    block(u"RECEBI(EMOS) DE "_s, r.payer, bold, 6);
    report::TextStyle words = textStyle(10, true);
    words.italic = true;
    // The words are made from the rounded amount, the same one shown in figures under VALOR, so
    // the two cannot differ by a fraction of a cent.
    block(u"A IMPORTÂNCIA DE"_s, u"***"_s + textroutines::AmountInWords(r.amount.round2()).trimmed() + u"***"_s, words, 11);
    block(u"REFERENTE A"_s, r.reference, body, 24);
    page.text({x, y, 110, Ln}, u"NOME DO EMITENTE"_s, head);
    page.text({x + 115, y, 65, Ln}, u"CPF / CNPJ / RG"_s, head);
    page.text({x, y + Ln, 110, 6}, r.issuer, bold);
    page.text({x + 115, y + Ln, 65, 6}, r.issuerDocument, bold);
    y += Ln + 8;
    page.text({x, y, 110, Ln}, u"DATA"_s, head);
    page.text({x + 115, y, 65, Ln}, u"ASSINATURA"_s, head);
    page.text({x, y + Ln, 110, 6}, ReceiptDateLine(r.city, r.paymentDate), body);
    // The line to sign on, 8 mm below the caption to leave room for the signature.
    page.line({x + 115, y + Ln + 8}, {x + w, y + Ln + 8});
    return doc;
}

// Makes the lines of REFERENTE A. `fromList` changes only two captions, DO ALUNO for ALUNO and
// PERÍODO for SÉRIE; the data stay the same.
QString ReceiptReference(const QString& month, const QString& student, const QString& grade, const QString& period, int yearOfStudy,
                         const QString& shift, bool fromList)
{
    QString t = u"REFERENTE AO PAGAMENTO DA MENSALIDADE - "_s + month + u"\r\n"_s + (fromList ? u"DO ALUNO: "_s : u" ALUNO: "_s) + student
        + u"\r\nENSINO: "_s + grade + u"\r\n"_s + (fromList ? u"PERÍODO: "_s : u" SÉRIE: "_s) + period + u"\r\n"_s;
    // The year shares the last line with the shift: 3 gives ANO: 3 before TURNO. Zero, which is
    // also what a missing year becomes, is left out.
    if (yearOfStudy > 0)
        t += u" ANO: "_s + QString::number(yearOfStudy) + u' ';
    return t + u"TURNO: "_s + shift;
}

// Reduced to its digits before it is formatted, so a CPF stored with or without dots prints alike.
QString ReceiptPayer(const QString& responsible, const QString& cpf)
{
    return responsible + u" (CPF: "_s + docnumbers::FormatCpf(docnumbers::OnlyDigits(cpf)) + u')';
}

// Kind 40 makes the narrow voucher and 80 the A4 receipt; another kind, an unknown student or an
// unknown instalment gives no document. The kind is tested first, so a wrong one runs no query.
std::optional<report::Document> PaymentReceipt(TNucleo& nucleo, TdtmEscolar& dm, const QString& kind, const QString& studentCode,
                                               int instalmentId, bool fromList)
{
    if (kind != u"40"_s && kind != u"80"_s)
        return std::nullopt;
    if (!dm.OpenStudentSchoolData(studentCode))
        return std::nullopt;
    // Copied out, because OpenInstallment puts its own row into the same qry() and the student's
    // would be lost. The row may be taken without a check since the call above returned true.
    const QSqlRecord s = *dm.qry().row();
    if (!dm.OpenInstallment(instalmentId))
        return std::nullopt;
    const QSqlRecord f = *dm.qry().row();
    const CompanyData company = CompanyData::OfComputer(nucleo);
    // A null year counts as 0, which neither printout shows.
    const int year = s.value(u"Ano"_s).toInt();
    if (kind == u"40"_s) {
        VoucherData v;
        v.company = company;
        v.student = s.value(u"Aluno"_s).toString();
        v.grade = s.value(u"GrauEnsino"_s).toString();
        v.period = s.value(u"Periodo"_s).toString();
        v.year = QString::number(year);
        v.shift = s.value(u"Turno"_s).toString();
        v.responsible = s.value(u"Responsavel"_s).toString();
        v.cpf = docnumbers::FormatCpf(docnumbers::OnlyDigits(s.value(u"CPF"_s).toString()));
        v.cep = s.value(u"CEP"_s).toString();
        v.month = f.value(u"Mensalidade"_s).toString();
        v.due = db::toDate(f.value(u"Venc"_s));
        v.paymentDate = db::toDateTime(f.value(u"Dtapag"_s));
        v.value = moneyOf(f, u"Valor"_s);
        v.discount = moneyOf(f, u"Desconto"_s);
        // The voucher has one cell for interest and fine together: 2.00 and 5.00 print as 7.00.
        v.charges = moneyOf(f, u"TotJuros"_s) + moneyOf(f, u"Protesto"_s);
        v.paid = moneyOf(f, u"VlrpagTot"_s);
        return PaymentVoucher(v);
    }
    ReceiptData r;
    // The receipt is numbered with the instalment's Mensalidade text, not with its id, and the
    // same text goes into the reference.
    r.number = f.value(u"Mensalidade"_s).toString();
    r.payer = ReceiptPayer(s.value(u"Responsavel"_s).toString(), s.value(u"CPF"_s).toString());
    r.reference = ReceiptReference(r.number, s.value(u"Aluno"_s).toString(), s.value(u"GrauEnsino"_s).toString(),
                                   s.value(u"Periodo"_s).toString(), year, s.value(u"Turno"_s).toString(), fromList);
    // The receipt takes only the day of payment, while the voucher prints the time as well.
    r.paymentDate = db::toDate(f.value(u"Dtapag"_s));
    r.amount = moneyOf(f, u"VlrpagTot"_s);
    r.issuer = company.nomfan;
    r.issuerDocument = docnumbers::FormatCnpj(docnumbers::OnlyDigits(company.cnpj));
    r.city = company.city;
    r.logoFile = nucleo.parametro().GetGeralImagemRecibo();
    return SchoolReceipt(r);
}

// ------------------------------------------------------------ a student's lists

std::optional<report::Document> StudentAccounts(TdtmEscolar& dm, const QString& studentCode, bool detailed)
{
    // Fills lstRecAluno and leaves it filled with this student's rows. Zero rows ends here, which
    // is what makes the calls to first() below valid.
    if (dm.OpenStudentAccounts(studentCode) == 0)
        return std::nullopt;
    // A reference into the data module, good only until its next query; nothing here runs one
    // before the list is rendered.
    const QList<QSqlRecord>& rows = dm.lstRecAluno().rows;
    const QString company = rows.first().value(u"Empresa"_s).toString();
    const QString student = u"ALUNO:"_s + rows.first().value(u"Aluno"_s).toString();
    // What is still owed: 100.00 net with 40.00 paid leaves 60.00.
    const auto open = [](const report::Row& r) { return r.money(u"ValorLiq"_s) - r.money(u"VlrpagTot"_s); };
    // Goes through a number, so a null delay prints as 0 and not as blank.
    const auto atraso = [](const report::Row& r) { return QString::number(r.value(u"Atraso"_s).toInt()); };
    QList<Col> cols;
    // The full version has 11 columns over 180 mm, the short one 5 over 160; both fit the 190 mm
    // of an upright page.
    if (detailed)
        cols = {{u"VENC"_s, 18, dateOf(u"venc"_s), {}},
                {u"VLR.ORIGINAL"_s, 18, {}, amountOf(u"valor"_s), true},
                {u"JUROS"_s, 15, {}, amountOf(u"TotJuros"_s), true},
                {u"MULTA"_s, 15, {}, amountOf(u"Protesto"_s), true},
                {u"DESCONTO"_s, 16, {}, amountOf(u"Desconto"_s), true},
                {u"TOT. RECEBER"_s, 19, {}, amountOf(u"ValorLiq"_s), true},
                {u"DT.PAGO"_s, 18, dateOf(u"dtapag"_s), {}},
                {u"PAGAMENTO"_s, 17, textOf(u"Codpag"_s), {}},
                {u"ATRASO"_s, 12, atraso, {}},
                {u"VLR.PAGO"_s, 16, {}, amountOf(u"VlrpagTot"_s), true},
                {u"VLR.ABERTO"_s, 16, {}, open, true}};
    else
        cols = {{u"VENC"_s, 30, dateOf(u"venc"_s), {}},
                {u"VLR.ORIGINAL"_s, 35, {}, amountOf(u"valor"_s), true},
                {u"TOT. RECEBER"_s, 35, {}, amountOf(u"ValorLiq"_s), true},
                {u"ATRASO"_s, 25, atraso, {}},
                {u"VLR.PAGO"_s, 35, {}, amountOf(u"VlrpagTot"_s), true}};
    return listDocument(detailed ? u"RELATÓRIO DE CONTAS GERAL- Aluno"_s : u"RELATÓRIO DE CONTAS - Aluno"_s, {company, student}, cols, rows,
                        false, [](const report::Row& r) { return u"MENSALIDADE:"_s + r.text(u"Mensalidade"_s); });
}

// Runs no query: it prints the rows that qryConsAluno holds at the time, so the search has to be
// made before. With no rows there is no document.
std::optional<report::Document> StudentList(const TdtmEscolar& dm)
{
    const QList<QSqlRecord>& rows = dm.qryConsAluno().rows;
    if (rows.isEmpty())
        return std::nullopt;
    // The two amounts are not marked for a sum, so the closing band shows only its rule.
    const QList<Col> cols{{u"ENSINO"_s, 45, textOf(u"DesGrauEnsino"_s), {}},
                          {u"PERÍODO"_s, 45, textOf(u"DesPeriodoGrauEnsino"_s), {}},
                          {u"TURNO"_s, 35, textOf(u"DesTurnoEnsino"_s), {}},
                          {u"MENSALIDADE"_s, 30, {}, amountOf(u"EscolarVlrMensalidade"_s)},
                          {u"DESCONTO"_s, 30, {}, amountOf(u"EscolarDescMensalidade"_s)}};
    // The single empty heading line keeps a gap between the title and the column heads.
    return listDocument(u"LISTAGEM DE ALUNO"_s, {QString()}, cols, rows, false, [](const report::Row& r) {
        return u"MATRÍCULA "_s + r.text(u"CodCli"_s) + u"   ALUNO "_s + r.text(u"Nomcli"_s);
    });
}

// The year's payments are loaded into lstRecAluno, the same set that holds the student's accounts.
// Both ways out therefore load the accounts again, and a new return must do the same, or the
// caller is left with the rows of one year.
std::optional<report::Document> IncomeTaxDeclaration(TNucleo& nucleo, TdtmEscolar& dm, const QString& studentCode, int year,
                                                     const QDate& today)
{
    const QString y = QString::number(year);
    if (dm.OpenStudentPaymentsOfYear(studentCode, year) == 0) {
        prompts::warning(u"DECLARAÇÃO IRPF - "_s + y + u"\r\n\r\nNÃO FORAM ENCONTRADOS MENSALIDADES PAGAS PARA O ANO DE "_s + y);
        dm.OpenStudentAccounts(studentCode);
        return std::nullopt;
    }
    // A copy and not a reference, as the reload at the end fills the set anew; `first` points into
    // this copy.
    const QList<QSqlRecord> rows = dm.lstRecAluno().rows;
    const QSqlRecord& first = rows.first();
    const QString place = nucleo.parametro().GetCompanyNomeMunic() + u", "_s + today.toString(u"dd/MM/yyyy"_s);
    // The total in the sentence is the VlrPagTotAnual of the first row, while the one under the
    // table is added up here from the rows.
    const QString text = u"Declaramos para os devidos fins junto à parte interessada que "_s + first.value(u"Responsavel"_s).toString()
        + u", portador(a) do CPF "_s + docnumbers::FormatCpf(docnumbers::OnlyDigits(first.value(u"CPF"_s).toString()))
        + u", é responsável pelo(a) aluno(a) "_s + first.value(u"Aluno"_s).toString() + u" que cursou no ano de "_s + y
        + u" neste estabelecimento de ensino, pagando as seguintes mensalidades no valor total de "_s
        + u"R$ "_s + moneyOf(first, u"VlrPagTotAnual"_s).round2().format(u"###,###,##0.00");

    report::Document doc = report::Document::a4Portrait();
    doc.title = u"DECLARAÇÃO PARA IMPOSTO DE RENDA"_s;
    report::Page& page = doc.pages.emplace_back();
    const double x = 20, w = 170;
    double top = 15;
    const QImage logo = logoOf(nucleo.parametro().GetGeralImagemRecibo(), false);
    // Without a logo the title stays at 15 mm; with one it moves down by the logo's height and 3
    // mm more.
    if (!logo.isNull()) {
        const double h = std::min(25.0, w * logo.height() / std::max(1, logo.width()));
        page.picture({x, top, w, h}, logo);
        top += h + 3;
    }
    page.text({x, top, w, 8}, u"DECLARAÇÃO PARA IMPOSTO DE RENDA"_s, textStyle(13, true, Align::Center));
    top += 14;
    const report::TextStyle body = textStyle(10);
    // Measured, because the length of the names decides how many lines the text takes; what
    // follows is placed below the result.
    const double textHeight = report::textHeightMm(text, w, body) + 2;
    page.text({x, top, w, textHeight}, text, body);
    top += textHeight + 4;
    page.text({x, top, w, 5}, u"ALUNO "_s + first.value(u"Aluno"_s).toString(), textStyle(9, true));
    top += 7;
    const QStringList heads{u"MENSALIDADE"_s, u"VALOR"_s, u"DESCONTO"_s, u"JUROS"_s, u"MULTA"_s, u"VLR.TOTAL"_s, u"VLR.PAGO"_s};
    // Seven equal columns of about 24.3 mm.
    const double c = w / heads.size();
    for (int i = 0; i < heads.size(); ++i)
        page.text({x + i * c, top, c, Ln}, heads[i], textStyle(7, true, i == 0 ? Align::Left : Align::Right));
    top += Ln;
    page.line({x, top}, {x + w, top});
    top += 0.8;
    Money total;
    for (const QSqlRecord& r : rows) {
        const QStringList cells{r.value(u"Mensalidade"_s).toString(), big(moneyOf(r, u"Valor"_s)), big(moneyOf(r, u"Desconto"_s)),
                                big(moneyOf(r, u"TotJuros"_s)), big(moneyOf(r, u"Protesto"_s)), big(moneyOf(r, u"ValorLiq"_s)),
                                big(moneyOf(r, u"VlrpagTot"_s))};
        for (int i = 0; i < cells.size(); ++i)
            page.text({x + i * c, top, c, Ln}, cells[i], textStyle(8, false, i == 0 ? Align::Left : Align::Right));
        // Adds the amounts as stored; they are rounded once, when the total is printed.
        total += moneyOf(r, u"VlrpagTot"_s);
        top += Ln;
    }
    page.line({x, top + 0.5}, {x + w, top + 0.5});
    // The label spans the fifth and sixth columns, so the sum stands in the seventh, under
    // VLR.PAGO.
    page.text({x + 4 * c, top + 1, 2 * c, Ln}, u"TOTAL:"_s, textStyle(8, true, Align::Right));
    page.text({x + 6 * c, top + 1, c, Ln}, big(total), textStyle(8, true, Align::Right));
    top += 14;
    page.text({x, top, w, 6}, u"Por ser verdade firmo a presente declaração."_s, body);
    page.text({x, top + 10, w, 6}, place, body);
    // The signature line, 70 mm long in the middle of the text's width.
    page.line({x + 50, top + 34}, {x + w - 50, top + 34});
    // Puts the student's accounts back into lstRecAluno; the rows printed above were a copy.
    dm.OpenStudentAccounts(studentCode);
    return doc;
}

// ------------------------------------------------------------ the receivables list's printouts

report::Document ReceivablesGeneralList(const QList<QSqlRecord>& rows, const QString& period, const QString& company)
{
    // The net amount less what was paid, worked out for each row and summed like a stored column.
    const auto open = [](const report::Row& r) { return r.money(u"ValorLiq"_s) - r.money(u"VlrpagTot"_s); };
    const QList<Col> cols{{u"MENSALIDADE"_s, 16, textOf(u"Mensalidade"_s), {}},
                          {u"ALUNO"_s, 36, textOf(u"Nomcli"_s), {}},
                          {u"VENC"_s, 15, dateOf(u"venc"_s), {}},
                          {u"VLR.ORIGINAL"_s, 15, {}, amountOf(u"valor"_s), true},
                          {u"JUROS"_s, 11, {}, amountOf(u"TotJuros"_s), true},
                          {u"MULTA"_s, 11, {}, amountOf(u"Protesto"_s), true},
                          {u"DESCONTO"_s, 13, {}, amountOf(u"Desconto"_s), true},
                          {u"TOT. RECEBER"_s, 16, {}, amountOf(u"ValorLiq"_s), true},
                          {u"DT.PAGO"_s, 15, dateOf(u"dtapag"_s), {}},
                          {u"PAGAMENTO"_s, 13, textOf(u"Codpag"_s), {}},
                          {u"ATRASO"_s, 9, textOf(u"DiasAtrazo"_s), {}},
                          {u"VLR.PAGO"_s, 14, {}, amountOf(u"VlrpagTot"_s), true},
                          {u"VLR.ABERTO"_s, 16, {}, open, true, u"###,###,##0.00"_s}};
    QList<Col> all = cols;
    // A row without Historico gets an empty lead text, but keeps the room for it, so all rows stay
    // equally high.
    report::Document doc = listDocument(u"RELATÓRIO DE CONTAS RECEBER - GERAL"_s, {period, company}, all, rows, false,
                                        [](const report::Row& r) { return r.text(u"Historico"_s).isEmpty() ? QString()
                                                                                                     : u"HISTÓRICO: "_s + r.text(u"Historico"_s); });
    return doc;
}

report::Document ReceivablesCollectionList(const QList<QSqlRecord>& rows, const QString& period, const QString& company)
{
    const auto open = [](const report::Row& r) { return r.money(u"Valorliq"_s) - r.money(u"Vlrpagtot"_s); };
    // VALOR is the open balance, not the original amount, and the only column summed. The widths
    // add up to 277 mm, just the printable width of the lying page, so a wider column has to take
    // its room from another.
    const QList<Col> cols{{u"MENSAL."_s, 18, textOf(u"Mensalidade"_s), {}},
                          {u"CLIENTE"_s, 65, textOf(u"Nomcli"_s), {}},
                          {u"VENC."_s, 20, dateOf(u"venc"_s), {}},
                          {u"VALOR"_s, 24, {}, open, true, u"###,###,##0.00"_s},
                          {u"DIAS"_s, 12, textOf(u"DiasAtrazo"_s), {}},
                          {u"ENDEREÇO"_s, 108,
                           [](const report::Row& r) { return r.text(u"Endereco"_s) + u", "_s + r.text(u"Numero"_s) + u" - "_s + r.text(u"Bairro"_s); },
                           {}},
                          {u"FONE"_s, 30, textOf(u"Fon1"_s), {}}};
    // No lead line here, so each row takes 4.5 mm and the shading alone tells the rows apart.
    return listDocument(u"RELATÓRIO DE COBRANÇAS A RECEBER"_s, {u"Período: "_s + period, company}, cols, rows, true, {}, true);
}

// Days from the due date to today, with at least two digits: due on the 10th and printed on the
// 15th gives 05. Ten days and more go through the mask, as does a negative count for a date still
// to come. An invalid due date counts as 0 and gives 00.
QString LetterDays(const QDate& due, const QDate& today)
{
    const qint64 days = due.isValid() ? due.daysTo(today) : 0;
    return days >= 0 && days < 10 ? QString::number(days).rightJustified(2, u'0')
                                  : Money::fromUnits(days).format(u"#,#00");
}

// Returns the letter paragraph by paragraph, an empty string standing for a gap. Kind 2 is the
// last warning before the debt is reported; every other kind gets the plain reminder. Apart from
// the row it uses only what is passed in, so the wording can be had without drawing a page.
QStringList LetterLines(int kind, const QSqlRecord& row, const QDate& today, const QString& tradeName)
{
    const QDate due = db::toDate(row.value(u"venc"_s));
    const QString days = LetterDays(due, today);
    const QString month = u"Mensalidade: "_s + row.value(u"Mensalidade"_s).toString() + u" Aluno: "_s + row.value(u"Nomcli"_s).toString();
    const QString value = u"Vencimento: "_s + due.toString(u"dd/MM/yyyy"_s) + u" Valor: "_s + big(moneyOf(row, u"ValorLiq"_s));
    if (kind == 2)
        return {u"Devido todas as nossas tentativas, anteriormente realizadas, de renegocição de prestação vencida há mais de "_s + days
                    + u" dias terem fracassado. Conforme compra abaixo descriminada:"_s,
                QString(), month, value, QString(),
                u"Vimos por meio desta informar a V. Sa. que em 48 horas, seu nome será incluso no SISTEMA DE PROTEÇÃO AO CRÉDITO (SPC) e SERASA."_s,
                u"Desta forma o nome de V.Sa. ficará restrito para a realização de qualquer operação de crédito para compras em estabelecimentos comerciais e bancários."_s,
                QString(),
                u"Contamos com a Vossa compreensão para ainda dentro deste prazo tentarmos solucionar esta pendência, evitando assim contrangimentos futuros."_s,
                QString(), u"Atenciosamente,"_s, QString(), QString(), tradeName};
    return {u"Nosso controle de recebimentos acusa, em sua conta, mensalidade vencida há mais de "_s + days
                + u" dias, motivo pelo qual pedimos a V. Sa. sua imediata regularização."_s,
            QString(), month, value, QString(),
            u"Tendo em vista que a emissão deste aviso é automática, por computador, caso V. Sa. já tenha pago até a data da"_s,
            u"entrega do mesmo, solicitamos desconsiderar este aviso de cobrança."_s,
            QString(), u"Atenciosamente,"_s, QString(), QString(), tradeName};
}

report::Document CollectionLetter(TNucleo& nucleo, int kind, const QSqlRecord& row, const QDate& today)
{
    Tparametro& p = nucleo.parametro();
    report::Document doc = report::Document::a4Portrait();
    // The title tests the kind just as LetterLines does; a new kind has to be added in both
    // places, or title and text no longer match.
    doc.title = kind == 2 ? u"AVISO DE PROTESTO"_s : u"AVISO DE COBRANÇA"_s;
    report::Page& page = doc.pages.emplace_back();
    const double x = 20, w = 170;
    double y = 15;
    const QImage logo = logoOf(p.GetGeralImagemRecibo(), false);
    if (!logo.isNull()) {
        const double h = std::min(25.0, w * logo.height() / std::max(1, logo.width()));
        page.picture({x, y, w, h}, logo);
        y += h + 3;
    }
    page.text({x, y, w, 8}, doc.title, textStyle(14, true, Align::Center));
    y += 14;
    page.text({x, y, w, 6}, u"Sr.(a) "_s + row.value(u"nmResponsavel"_s).toString(), textStyle(10, true));
    page.text({x, y + 7, w, 6}, p.GetCompanyNomeMunic() + u", "_s + today.toString(u"dd/MM/yyyy"_s), textStyle(10, false, Align::Right));
    y += 20;
    const report::TextStyle body = textStyle(10);
    for (const QString& line : LetterLines(kind, row, today, p.GetCompanyNomfan())) {
        // Gaps are 5 mm high; a paragraph gets its measured height and 1 mm more, so long ones
        // wrap without running into the next.
        const double h = line.isEmpty() ? 5 : report::textHeightMm(line, w, body) + 1;
        page.text({x, y, w, h}, line, body);
        y += h;
    }
    return doc;
}

} // namespace school
