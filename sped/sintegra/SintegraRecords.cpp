/*
 * Builds the fixed-width lines of the Sintegra layout and writes them to disk. Each record
 * function chains Line's field methods, which check a value, pad it and append it, and ends with
 * Line::finish, which refuses a line that is not exactly kLineLength long; a changed width must
 * therefore be balanced by another field or by blanks. TaxSituation turns a product's tax code and
 * rate into the situation the type 60 records carry. SintegraFile takes the finished lines, counts
 * them by type and derives the closing 90 records from those counts, so finish has to be called
 * last.
 */
#include "sped/sintegra/SintegraRecords.h"
#include "core/SystemTexts.h"

#include "core/TaxIds.h"

#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace sintegra {

namespace {

QString onlyDigits(const QString& s);

// A state registration in digits, or "ISENTO".
QString registration(const QString& s)
{
    const QString t = s.trimmed();
    // A blank registration counts as exempt too; "12.345.678" becomes "12345678".
    return t.isEmpty() || t.compare(u"ISENTO"_s, Qt::CaseInsensitive) == 0 ? u"ISENTO"_s : onlyDigits(t);
}

// Drops punctuation, spaces and letters, and gives an empty string when no digit is left.
// QChar::isDigit also lets digits of other scripts through; Line::digits refuses those later.
QString onlyDigits(const QString& s)
{
    QString out;
    for (QChar c : s)
        if (c.isDigit())
            out += c;
    return out;
}

// The CST of a shop's register: "00" ... "90"; CSOSN "101" ... "900".
const QMap<QString, QString>& situations()
{
    // "T" stands for the item's rate
    static const QMap<QString, QString> m{
        {u"00"_s, u"T"_s},  {u"20"_s, u"T"_s},  {u"10"_s, u"F"_s},  {u"30"_s, u"F"_s},  {u"60"_s, u"F"_s},
        {u"70"_s, u"F"_s},  {u"40"_s, u"I"_s},  {u"41"_s, u"N"_s},  {u"50"_s, u"N"_s},  {u"51"_s, u"N"_s},
        {u"90"_s, u"N"_s},  {u"101"_s, u"T"_s}, {u"102"_s, u"T"_s}, {u"103"_s, u"I"_s}, {u"201"_s, u"F"_s},
        {u"202"_s, u"F"_s}, {u"203"_s, u"F"_s}, {u"300"_s, u"N"_s}, {u"400"_s, u"N"_s}, {u"500"_s, u"F"_s},
        {u"900"_s, u"T"_s},
    };
    return m;
}

// The situation of a taxed item is its rate in four digits: Money's raw value has four decimals,
// so 18.00 is 180000, divided by 100 gives "1800", and 7.00 gives "0700". The limit is tested
// after rounding, so 99.996 becomes 100.00 and is refused instead of taking five digits.
QString rateCode(Money rate, const QString& product)
{
    const Money r = rate.round2();
    if (r.isNegative() || r >= Money::fromUnits(100))
        throw LayoutError(u"Alíquota de ICMS inválida para o Sintegra no produto "_s + product + u": "_s + rate.toDecimalString(2));
    return QString::number(r.raw() / 100).rightJustified(4, u'0');
}

} // namespace

// Always throws, so the checks that call it need no return and nothing is appended for the refused
// field.
void Line::refuse(const QString& field, const QString& why) const
{
    throw LayoutError(u"Sintegra, registro "_s + m_record + u", campo "_s + field + u": "_s + why);
}

Line& Line::num(qint64 value, int width, const QString& field)
{
    // Tested here so that the message speaks of a negative value; digits would only say that "-5"
    // is not numeric.
    if (value < 0)
        refuse(field, u"valor negativo ("_s + QString::number(value) + u")"_s);
    return digits(QString::number(value), width, field);
}

// Pads with zeros on the left: "123" in width 5 gives "00123". An empty value passes and fills the
// field with zeros, which the fax and the owner's CNPJ rely on.
Line& Line::digits(const QString& value, int width, const QString& field)
{
    for (QChar c : value)
        if (!c.isDigit() || c.unicode() > 127)
            refuse(field, u"\""_s + value + u"\" não é numérico"_s);
    // A number too wide is refused, never cut, since losing a digit would give another number.
    if (value.size() > width)
        refuse(field, u"\""_s + value + u"\" tem "_s + QString::number(value.size()) + u" dígitos; o leiaute admite "_s
                          + QString::number(width));
    m_line += value.rightJustified(width, u'0');
    return *this;
}

Line& Line::amount(Money value, int width, int decimals, const QString& field)
{
    if (value.isNegative())
        refuse(field, u"valor negativo ("_s + value.toDecimalString(decimals) + u")"_s);
    // Rounds before scaling, so the division below drops only zeros. Halves go away from zero:
    // 12.345 with two decimals becomes 12.35.
    const Money r = value.rounded(decimals, Money::Rounding::HalfAwayFromZero);
    qint64 divisor = 1;
    // Brings the raw value from four decimals down to the field's: two decimals divide by 100 and
    // three by 10. So 12.35 is raw 123500 and is written as 1235, and a quantity of 1.5 with three
    // decimals as 1500; the decimal point is implied.
    for (int i = decimals; i < 4; ++i)
        divisor *= 10;
    const qint64 scaled = r.raw() / divisor;
    const QString text = QString::number(scaled);
    if (text.size() > width)
        refuse(field, u"o valor "_s + value.toDecimalString(decimals) + u" não cabe em "_s + QString::number(width) + u" posições"_s);
    m_line += text.rightJustified(width, u'0');
    return *this;
}

// Trims, then pads with spaces on the right. Characters above 0xFF have no place in the Latin-1
// file, and control characters such as a line break would split the record; both are refused. As
// each accepted character is one byte, the width holds for the file as well.
Line& Line::text(const QString& value, int width, const QString& field)
{
    const QString v = value.trimmed();
    for (QChar c : v)
        if (c.unicode() > 0xFF || c.unicode() < 0x20)
            refuse(field, u"o caractere \""_s + QString(c) + u"\" não pode ser gravado no arquivo"_s);
    if (v.size() > width)
        refuse(field, u"\""_s + v + u"\" tem "_s + QString::number(v.size()) + u" caracteres; o leiaute admite "_s
                          + QString::number(width));
    m_line += v.leftJustified(width, u' ');
    return *this;
}

// For descriptive fields where losing the end does no harm. The characters kept are still checked,
// but one beyond the cut cannot cause a refusal.
Line& Line::textCut(const QString& value, int width, const QString& field)
{
    return text(value.trimmed().left(width), width, field);
}

Line& Line::date(const QDate& d, const QString& field)
{
    // An invalid QDate formats as an empty string, which would shift every field after it.
    if (!d.isValid())
        refuse(field, u"data inválida"_s);
    m_line += d.toString(u"yyyyMMdd"_s);
    return *this;
}

Line& Line::blanks(int width)
{
    m_line += QString(width, u' ');
    return *this;
}

QString Line::finish() const
{
    // The final guard on the widths: each field method adds exactly its width, so a failure here
    // means the record's own list of fields does not add up.
    if (m_line.size() != kLineLength)
        throw LayoutError(u"Sintegra, registro "_s + m_record + u": a linha tem "_s + QString::number(m_line.size())
                          + u" caracteres em vez de 126"_s);
    return m_line;
}

QString TaxSituation(const QString& cst, Money rate, const QString& product)
{
    // A three-digit code found in the table is kept, so "500" is read as a CSOSN and gives "F",
    // not as origin 5 with CST "00". One not in the table loses its first digit when the rest is
    // known: "060" becomes "60" and gives "F", "200" becomes "00" and takes the rate.
    QString code = cst.trimmed();
    // the origin's digit before a CST ("060"): the CST; a CSOSN stands
    if (code.size() == 3 && !situations().contains(code) && code.at(0) >= u'0' && code.at(0) <= u'8'
        && situations().contains(code.right(2)))
        code = code.right(2);
    // With no code the rate alone decides: a positive one is taken as taxed, and without one there
    // is nothing to go by.
    if (code.isEmpty()) {
        if (rate.isPositive())
            return rateCode(rate, product);
        throw LayoutError(u"O produto "_s + product
                          + u" não tem CST de ICMS nem alíquota: informe a situação tributária no cadastro antes de gerar o Sintegra."_s);
    }
    const auto it = situations().constFind(code);
    if (it == situations().constEnd())
        throw LayoutError(u"CST de ICMS \""_s + code + u"\" desconhecido no produto "_s + product + u"."_s);
    if (*it != u"T"_s)
        return *it;
    // Prefixed CSTs were cut to two digits above, so a length of three here means a CSOSN.
    if (!rate.isPositive()) {
        // Simples Nacional codes without a rate of their own are taxed by
        // the regime, not at the item: the printer totals them as "N"
        if (code.size() == 3)
            return u"N"_s;
        throw LayoutError(u"O produto "_s + product + u" tem CST "_s + code + u" (tributado) e alíquota de ICMS zero."_s);
    }
    return rateCode(rate, product);
}

// Only rate codes start with a digit: "1800" is taxed, while F, I, N and an empty situation are
// not. The export uses this to decide whether an item has a base.
bool IsTaxed(const QString& situation) { return !situation.isEmpty() && situation.at(0).isDigit(); }

QString Record10(const Company& c, const QDate& from, const QDate& to, QChar purpose)
{
    // Checked on the digits alone, so a CNPJ kept with its punctuation is accepted.
    if (!taxids::ValidCNPJ(onlyDigits(c.cnpj)))
        throw LayoutError(u"Sintegra, registro 10: o CNPJ da empresa (\""_s + c.cnpj + u"\") não é válido."_s);
    const QString phone = onlyDigits(c.phone);
    // The name given to Line serves the error messages; the record type itself is written as the
    // first field.
    Line l(u"10"_s);
    l.text(u"10"_s, 2, u"tipo"_s)
        .digits(onlyDigits(c.cnpj), 14, u"CNPJ"_s)
        .text(registration(c.stateRegistration), 14, u"inscrição estadual"_s)
        .textCut(c.name, 35, u"razão social"_s)
        .textCut(c.municipality, 30, u"município"_s)
        .text(c.uf, 2, u"UF"_s)
        // the fax is optional: a number wider than the field is not one
        .digits(phone.size() <= 10 ? phone : QString(), 10, u"fax"_s)
        .date(from, u"data inicial"_s)
        .date(to, u"data final"_s)
        .text(u"3"_s, 1, u"código do convênio"_s)
        .text(u"3"_s, 1, u"natureza das operações"_s)
        .text(QString(purpose), 1, u"finalidade"_s);
    return l.finish();
}

// Number "120-A" is written as 00120 and "S/N", having no digits, as 00000. Street and district
// are refused when too long, while complement and contact are cut.
QString Record11(const Company& c)
{
    const QString number = onlyDigits(c.number);
    Line l(u"11"_s);
    l.text(u"11"_s, 2, u"tipo"_s)
        .text(c.street, 34, u"logradouro"_s)
        .digits(number.isEmpty() ? u"0"_s : number, 5, u"número"_s)
        .textCut(c.complement, 22, u"complemento"_s)
        .text(c.district, 15, u"bairro"_s)
        .digits(onlyDigits(c.postalCode), 8, u"CEP"_s)
        .textCut(c.contact, 28, u"contato"_s)
        .digits(onlyDigits(c.phone), 12, u"telefone"_s);
    return l.finish();
}

// The order and the restart counter have three digits and the other counters six, so larger values
// stop the export here.
QString Format60M(const Record60M& r)
{
    Line l(u"60M"_s);
    l.text(u"60M"_s, 3, u"tipo"_s)
        .date(r.day, u"data"_s)
        .text(r.serial, 20, u"número de série"_s)
        .num(r.order, 3, u"número de ordem do equipamento"_s)
        .text(u"2D"_s, 2, u"modelo"_s)
        .num(r.firstCoo, 6, u"COO inicial"_s)
        .num(r.lastCoo, 6, u"COO final"_s)
        .num(r.crz, 6, u"contador de redução Z"_s)
        .num(r.cro, 3, u"contador de reinício"_s)
        .amount(r.grossSales, 16, 2, u"venda bruta"_s)
        .amount(r.grandTotal, 16, 2, u"totalizador geral"_s)
        .blanks(37);
    return l.finish();
}

QString Format60A(const QDate& day, const QString& serial, const QString& situation, Money value)
{
    Line l(u"60A"_s);
    l.text(u"60A"_s, 3, u"tipo"_s)
        .date(day, u"data"_s)
        .text(serial, 20, u"número de série"_s)
        .text(situation, 4, u"situação tributária"_s)
        .amount(value, 12, 2, u"valor acumulado"_s)
        .blanks(79);
    return l.finish();
}

// One line per product and situation, so a product sold under two rates on a day has two lines.
QString Format60D(const QDate& day, const QString& serial, const QString& product, const QString& situation, const ItemTotals& t)
{
    Line l(u"60D"_s);
    l.text(u"60D"_s, 3, u"tipo"_s)
        .date(day, u"data"_s)
        .text(serial, 20, u"número de série"_s)
        .text(product, 14, u"código do produto"_s)
        .amount(t.quantity, 13, 3, u"quantidade"_s)
        .amount(t.value, 16, 2, u"valor da mercadoria"_s)
        .amount(t.base, 16, 2, u"base de cálculo"_s)
        .text(situation, 4, u"situação tributária"_s)
        .amount(t.icms, 13, 2, u"ICMS"_s)
        .blanks(19);
    return l.finish();
}

// The quantity has three decimals and the amounts two. The item number is limited to 999.
QString Format60I(const CouponItem& r)
{
    Line l(u"60I"_s);
    l.text(u"60I"_s, 3, u"tipo"_s)
        .date(r.day, u"data"_s)
        .text(r.serial, 20, u"número de série"_s)
        .text(u"2D"_s, 2, u"modelo"_s)
        .num(r.coo, 6, u"COO"_s)
        .num(r.item, 3, u"número do item"_s)
        .text(r.product, 14, u"código do produto"_s)
        .amount(r.quantity, 13, 3, u"quantidade"_s)
        .amount(r.unitPrice, 13, 2, u"valor unitário"_s)
        .amount(r.base, 12, 2, u"base de cálculo"_s)
        .text(r.situation, 4, u"situação tributária"_s)
        .amount(r.icms, 12, 2, u"ICMS"_s)
        .blanks(16);
    return l.finish();
}

// Unlike the 60D it carries neither the serial number nor the ICMS, so t.icms is ignored here.
QString Format60R(int month, int year, const QString& product, const QString& situation, const ItemTotals& t)
{
    Line l(u"60R"_s);
    l.text(u"60R"_s, 3, u"tipo"_s)
        .num(month, 2, u"mês"_s)
        .num(year, 4, u"ano"_s)
        .text(product, 14, u"código do produto"_s)
        .amount(t.quantity, 13, 3, u"quantidade"_s)
        .amount(t.value, 16, 2, u"valor da mercadoria"_s)
        .amount(t.base, 16, 2, u"base de cálculo"_s)
        .text(situation, 4, u"situação tributária"_s)
        .blanks(54);
    return l.finish();
}

// The fields fill all 126 positions, so there are no blanks to give way if one grows. An NCM
// without exactly eight digits is left blank instead of refused. The ICMS rate has four positions
// with two decimals, so 99.99 is the highest that fits.
QString Format75(const QDate& from, const QDate& to, const Product& p)
{
    const QString ncm = onlyDigits(p.ncm);
    Line l(u"75"_s);
    l.text(u"75"_s, 2, u"tipo"_s)
        .date(from, u"data inicial"_s)
        .date(to, u"data final"_s)
        .text(p.code, 14, u"código do produto"_s)
        .text(ncm.size() == 8 ? ncm : QString(), 8, u"NCM"_s)
        .textCut(p.description, 53, u"descrição"_s)
        .text(p.unit, 6, u"unidade"_s)
        .amount(p.ipiRate, 5, 2, u"alíquota de IPI"_s)
        .amount(p.icmsRate, 4, 2, u"alíquota de ICMS"_s)
        .amount(p.baseReduction, 5, 2, u"redução da base"_s)
        .amount(p.stBase, 13, 2, u"base de cálculo do ICMS ST"_s);
    return l.finish();
}

// With possession '1' the owner arguments are ignored: the CNPJ is written as fourteen zeros and
// the registration and state as spaces.
QString Format74(const QDate& day, const QString& product, Money quantity, Money total, QChar possession, const QString& ownerCnpj,
                 const QString& ownerStateRegistration, const QString& ownerUf)
{
    const bool own = possession == u'1';
    Line l(u"74"_s);
    l.text(u"74"_s, 2, u"tipo"_s)
        .date(day, u"data do inventário"_s)
        .text(product, 14, u"código do produto"_s)
        .amount(quantity, 13, 3, u"quantidade"_s)
        .amount(total, 13, 2, u"valor total"_s)
        .text(QString(possession), 1, u"código de posse"_s)
        .digits(own ? QString() : onlyDigits(ownerCnpj), 14, u"CNPJ do possuidor"_s)
        .text(own ? QString() : ownerStateRegistration, 14, u"inscrição estadual do possuidor"_s)
        .text(own ? QString() : ownerUf, 2, u"UF do possuidor"_s)
        .blanks(45);
    return l.finish();
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so opening does not
// touch an existing file at path.
SintegraFile::SintegraFile(const QString& path) : m_file(std::make_unique<QSaveFile>(path))
{
    if (!m_file->open(QIODevice::WriteOnly))
        throw LayoutError(u"Não foi possível criar o arquivo "_s + path + u": "_s + systemtexts::failureText(m_file->errorString()));
}

// A successful commit closes the file, so this acts only when finish was not reached, for instance
// when a record was refused; the temporary file is then discarded.
SintegraFile::~SintegraFile()
{
    if (m_file && m_file->isOpen())
        m_file->cancelWriting();
}

void SintegraFile::write(const QString& line)
{
    if (line.size() != kLineLength)
        throw LayoutError(u"Sintegra: linha de "_s + QString::number(line.size()) + u" caracteres: "_s + line.left(3));
    QStringEncoder latin1(QStringEncoder::Latin1);
    const QByteArray bytes = latin1.encode(line);
    // Expects 126 bytes plus the two of the line end, 128 in all; a short write is treated as a
    // failure.
    if (latin1.hasError() || m_file->write(bytes + "\r\n") != bytes.size() + 2)
        throw LayoutError(u"Não foi possível gravar o arquivo "_s + m_file->fileName() + u": "_s + systemtexts::failureText(m_file->errorString()));
    // Only the first two characters are the key, so 60M, 60A, 60D, 60I and 60R are all counted
    // under "60". Counting after the write keeps a failed line out of the totals.
    m_counts[line.left(2)] += 1;
    ++m_lines;
}

void SintegraFile::finish(const QString& cnpj, const QString& stateRegistration)
{
    // The pairs are collected before any 90 is written, so the 90 lines do not total themselves.
    // The number of lines allows for the "99" pair: types 60 and 75 make three pairs and (2 + 1 +
    // 8) / 9 = 1 line; nine types make ten pairs and 18 / 9 = 2 lines.
    QList<std::pair<QString, int>> pairs;
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it)
        if (it.key() != u"10"_s && it.key() != u"11"_s)
            pairs.append({it.key(), it.value()});
    // nine pairs a line, "99" and the file's lines on the last
    const int records = int(pairs.size() + 1 + 8) / 9;
    // The total has to include the 90 lines not yet written: 100 lines so far and one 90 give 101.
    // Appended last, it ends up on the last line.
    pairs.append({u"99"_s, m_lines + records});
    for (int r = 0; r < records; ++r) {
        Line l(u"90"_s);
        l.text(u"90"_s, 2, u"tipo"_s)
            .digits(onlyDigits(cnpj), 14, u"CNPJ"_s)
            .text(registration(stateRegistration), 14, u"inscrição estadual"_s);
        int used = 0;
        for (int i = r * 9; i < std::min<int>(int(pairs.size()), (r + 1) * 9); ++i) {
            l.digits(pairs[i].first, 2, u"tipo totalizado"_s).num(pairs[i].second, 8, u"total de registros"_s);
            used += 10;
        }
        // The opening fields take 30 positions and the final digit one, leaving 95 for pairs of
        // 10: three pairs leave 65 blanks and nine leave 5.
        l.blanks(95 - used).num(records, 1, u"número de registros 90"_s);
        write(l.finish());
    }
    // The target is replaced only here, after every line has been written.
    if (!m_file->commit())
        throw LayoutError(u"Não foi possível gravar o arquivo "_s + m_file->fileName() + u": "_s + systemtexts::failureText(m_file->errorString()));
}

} // namespace sintegra
