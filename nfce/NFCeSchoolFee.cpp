/*
 * Turns typed monthly fees into service rows of a work table and keeps the note's totals in step
 * with them. The rows belong to the data module and the totals to the console, both shared with
 * the embedded sale object that later issues the note. FormShow has to run before fees are added,
 * since it creates the table and sets the series, number and ISS rate that go into the rows. A fee
 * then passes through ValidateFee, AddFeeItem and ComputeTotals, and Generate hands the note over
 * to the sale.
 */
#include "nfce/NFCeSchoolFee.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace nfce {

namespace {

Money col(const QSqlRecord& r, const char* name) { return Money::fromDb(r.value(QString::fromLatin1(name))); }

bool refuse(const QString& message)
{
    prompts::cancelBox(Prompt::Icon::Warning, message, Tmsn::defaultCaption());
    return false;
}

// A rate of zero or below gives zero; otherwise the percentage is rounded to cents, so 150,00 at
// 12,42 gives 18,63.
Money valueAt(Money base, Money rate) { return rate > Money() ? base.mul(rate).divInt(100).round2() : Money(); }

} // namespace

NFCeSchoolFee::NFCeSchoolFee(NFCeConsole& console) : m_console(console), m_dm(console.dm()), m_sale(console)
{
    m_sale.schoolFee = true;
}

void NFCeSchoolFee::FormShow()
{
    enrolment.clear();
    month.clear();
    amount.clear();
    m_issRate = m_dm.IssuerIssRate(u"00"_s + m_console.nucleo().parametro().GetIdEstoqueAcabado());
    m_sale.series = m_console.settings.emitter.series;
    m_sale.number = m_console.GetNextNFCeNumber(m_console.environment(), m_sale.series);
    // The table has to exist before it can be emptied. The totals computed below then start
    // without rows, so CanGenerate stays false until a fee is added.
    m_dm.CreateTempItemTable();
    m_dm.ClearTempItemTable();
    ClearStudentFields();
    ComputeTotals();
}

void NFCeSchoolFee::EnrolmentLeft()
{
    const QString code = enrolment.trimmed();
    // A blank code clears the name without a query. ValidateFee looks at this name, not at the
    // code, so an enrolment that yields no name is refused there.
    student = code.isEmpty() ? QString() : m_dm.GetCustomerName(code).trimmed();
}

std::optional<Money> NFCeSchoolFee::ReadAmount(const QString& typed)
{
    // The amount as the field shows it: digits and one decimal comma (the
    // key handler turns a point into a comma), at most the four places a
    // money value holds. "1.234,56" reads "1,234,56" on the screen and is
    // refused: a thousands mark is never guessed.
    const QString t = typed.trimmed();
    // "12,3456" passes; "12,34567", ",50" and "150," do not.
    static const QRegularExpression shape(u"^\\d+([.,]\\d{1,4})?$"_s);
    if (!shape.match(t).hasMatch())
        return std::nullopt;
    QString text = t;
    return Money::parseSql(text.replace(u',', u'.'));
}

bool NFCeSchoolFee::ValidateFee()
{
    // Each field is named before its check, so an early return leaves refusedField on the one that
    // failed.
    refusedField = FeeField::Student;
    if (student.trimmed().isEmpty())
        return refuse(u"Você precisa informar o código de MATRÍCULA do aluno!!!"_s);
    refusedField = FeeField::Month;
    const QString m = month.trimmed();
    static const QRegularExpression sixDigits(u"^\\d{6}$"_s);
    // Comparing text works like comparing numbers here because the six-digit shape is tested
    // first: 132024 fails on the month, 011999 on the year.
    if (!sixDigits.match(m).hasMatch() || m.left(2) < u"01"_s || m.left(2) > u"12"_s || m.mid(2, 4) < u"2000"_s)
        return refuse(u"Você precisa informar corretamente o MÊS e o ANO da Mensalidade!!!"_s);
    refusedField = FeeField::Amount;
    const std::optional<Money> fee = ReadAmount(amount);
    if (!fee || *fee <= Money())
        return refuse(u"Você precisa informar corretamente o VALOR da Mensalidade!!!"_s);
    refusedField = FeeField::None;
    return true;
}

bool NFCeSchoolFee::AddFee()
{
    if (!ValidateFee())
        return false;
    // ReadAmount can be dereferenced because ValidateFee has just accepted the same text. The
    // fields stay filled, so another month of the same student can follow.
    AddFeeItem(u"PAGAMENTO DE MENSALIDADE ("_s + month.trimmed() + u") - "_s + student.trimmed(),
               QString::fromLatin1(kServiceCode), *ReadAmount(amount), m_issRate, Money(), Money(), ApproxTaxRate());
    return true;
}

// Row count plus one, so 1 for an empty table. The numbers stay unique because this class removes
// rows only all together.
int NFCeSchoolFee::NextItemNumber() { return m_dm.OpenTempItems() + 1; }

void NFCeSchoolFee::AddFeeItem(const QString& description, const QString& serviceCode, Money fee, Money issRate,
                               Money pisRate, Money cofinsRate, Money approxRate)
{
    TempItem it;
    it.issuer = m_console.settings.emitter.cnpj;
    it.series = m_sale.series;
    it.number = m_sale.number;
    it.item = NextItemNumber();
    it.productCode = QString::fromLatin1(kFeeCode);
    // a service has no GTIN: the document says "SEM GTIN"
    it.description = description;
    it.unit = u"UN"_s;
    it.ncm = serviceCode;
    it.cstOrigem = u"0"_s;
    it.cstIcms = u"00"_s;
    it.cstIpi = u"00"_s;
    it.cstPis = u"99"_s;
    it.cstCofins = u"99"_s;
    it.csosn = u"400"_s;
    it.discountKind = u"P"_s;
    // a service goes out with the CFOP of services: the row keeps what the
    // document carries
    it.cfop = u"5933"_s;
    it.quantity = Money::fromUnits(1);
    it.value = fee;
    it.total = fee;
    it.iss = issRate;
    it.pis = pisRate;
    it.cofins = cofinsRate;
    it.issValue = fee.mul(issRate).divInt(100).round2();
    it.pisValue = valueAt(fee, pisRate);
    it.cofinsValue = valueAt(fee, cofinsRate);
    it.approxTaxRate = approxRate;
    it.approxTaxValue = valueAt(fee, approxRate);
    m_dm.AddTempItem(it);
    ComputeTotals();
}

void NFCeSchoolFee::ClearStudentFields()
{
    enrolment.clear();
    student.clear();
    month.clear();
    amount.clear();
}

void NFCeSchoolFee::ClearItems()
{
    m_dm.ClearTempItemTable();
    ComputeTotals();
}

void NFCeSchoolFee::ComputeTaxes()
{
    m_dm.OpenTempItems();
    // A copy, so the loop does not depend on the shared row set while the rows are being
    // rewritten.
    const QList<QSqlRecord> rows = m_dm.qrtmpItmNFe().rows;
    for (const QSqlRecord& r : rows) {
        // The taxes are taken after the discount: 200,00 less 10,00 at 5 % gives 9,50.
        const Money base = col(r, "Total") - col(r, "ValorDesc");
        const auto at = [&](const char* rate) { return base.mul(col(r, rate)).divInt(100); };
        m_dm.SetTempItemTaxes(r.value(u"Item"_s).toInt(), at("Icms"), at("Ipi"), at("Pis"), at("Cofins"), at("Iss"));
    }
    ComputeTotals();
}

void NFCeSchoolFee::ComputeTotals()
{
    NoteTotals t;
    // The amount paid cannot be derived from the rows, so it is carried over from the previous
    // totals.
    t.pago = m_console.totals.pago;
    m_items = m_dm.OpenTempItems();
    const RowSet& rows = m_dm.qrtmpItmNFe();
    for (const QSqlRecord& r : rows.rows) {
        const Money gross = col(r, "Qtd").mul(col(r, "Valor"));
        if (IsServiceItem(r)) {
            t.servicos += gross;
            t.baseIss += col(r, "Total");
            t.iss += col(r, "ValorIss");
            t.pisServicos += col(r, "ValorPis");
            t.cofinsServicos += col(r, "ValorCofins");
        } else if (col(r, "Icms") > Money()) {
            t.produtos += gross;
            t.baseIcms += col(r, "Total");
            t.icms += col(r, "ValorIcms");
            t.ipi += col(r, "ValorIpi");
            t.pis += col(r, "ValorPis");
            t.cofins += col(r, "ValorCofins");
        }
        t.desconto += col(r, "ValorDesc");
    }
    if (m_items > 0) {
        // The surcharge is read from the first row alone, not summed over the rows.
        t.acrescimo = col(rows.rows.first(), "AcrescimoTotal");
        t.nota = t.produtos + t.servicos - t.desconto + t.acrescimo;
        t.baseIcms = t.baseIcms - t.desconto + t.acrescimo;
    }
    if (m_console.nucleo().parametro().GetGeralBalancaTruncarValor()) {
        for (Money* m : {&t.produtos, &t.servicos, &t.desconto, &t.nota, &t.icms, &t.icmsST, &t.ipi, &t.pis, &t.cofins,
                         &t.pisServicos, &t.cofinsServicos})
            *m = m->truncated(2);
    }
    m_console.totals = t;
}

bool NFCeSchoolFee::CanGenerate() const { return m_console.totals.nota > Money(); }

bool NFCeSchoolFee::Generate(int paymentForm, bool send)
{
    if (paymentForm < 0 || paymentForm > 3)
        return refuse(u"Selecione a forma de PAGAMENTO."_s);
    // The totals live in the console, so they are rebuilt from the rows before CanGenerate reads
    // them.
    ComputeTotals();
    if (!CanGenerate())
        return false;
    m_sale.paymentForm = paymentForm;
    m_sale.orderNumber.clear();
    m_sale.orderDate = QDate();
    if (!m_sale.Generate(send))
        return false;
    ClearStudentFields();
    ComputeTotals();
    return true;
}

} // namespace nfce
