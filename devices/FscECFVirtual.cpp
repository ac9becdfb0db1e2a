/*
 * Simulates a fiscal receipt printer with no device behind it: the open coupon, the counters, the
 * day's totals and the programmed tables live in memory and are saved as an INI-style text. The
 * component owns the driver and links it to the printer object; the driver checks the state,
 * changes the coupon and then its own totals, calls a hook for the concrete output and saves.
 * Operations refresh the stored state first, because a change of date turns a free printer into
 * one that requires a Z reduction. Most changes run inside Guardado, which reloads the last saved
 * state when a step throws, so a save has to be the last step of an operation. Amounts pass
 * through one cent-adjusting routine, so the coupon, the rate table and the totals agree to the
 * cent.
 */
#include "devices/FscECFVirtual.h"

#include "core/DataFolder.h"
#include "devices/FscECF.h"
#include "devices/FscIniTexto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <utility>
#include <QSaveFile>

namespace fscecf {
std::optional<Money> ParseDecimal(const QString& text);
QString Format(const QString& pattern, const QStringList& args);
} // namespace fscecf

using fscecf::FloatToStr;

namespace {

using i128 = __int128;

// ClasstoINI writes DiaMovimento with this pattern and INItoClass parses it back with the same
// one, so changing it can make a state file that is already saved unreadable.
constexpr auto kData = "dd/MM/yyyy";
const QString CRLF = QStringLiteral("\r\n");

// value = num / den (units); two decimals by the virtual printer's rule.
Money ajustaRacional(i128 num, i128 den, bool arredonda)
{
    // The sign is moved to the numerator because the remainder test further down compares against
    // den and needs it positive.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    // Working on the magnitude makes negative values mirror positive ones: without arredonda,
    // -2.349 gives -2.34 just as 2.349 gives 2.34.
    const bool neg = num < 0;
    const i128 mag = neg ? -num : num;
    // cents = mag * 100 / den
    const i128 c = mag * 100;
    i128 q = c / den;
    const i128 r = c % den;
    if (arredonda) {
        // Halves go to the even cent. With 2.345 the quotient is 234 cents and twice the remainder
        // equals den; 234 is even, so the result is 2.34. With 2.355 the quotient 235 is odd and
        // goes up to 2.36. Without arredonda the rest is simply dropped.
        const i128 dobro = r * 2;
        if (dobro > den || (dobro == den && (q % 2) == 1))
            ++q;
    }
    // A cent is 100 raw units, so the result has two decimals by construction. The range is
    // checked while the value is still 128 bits wide, because narrowing first would hide an
    // overflow.
    const i128 raw = q * 100;
    if (raw > i128(std::numeric_limits<int64_t>::max()))
        Money::throwOverflow("adjustment", int64_t(num), int64_t(den));
    return Money::fromRaw(neg ? -int64_t(raw) : int64_t(raw));
}

// The width is a minimum, not a limit: 7 gives "007", but 1234 gives "1234" and makes the text
// longer.
QString tres(int n) { return QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0')); }
QString seis(int n) { return QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')); }
QString dois(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }
QString chave(int n, int digitos) { return QStringLiteral("%1").arg(n, digitos, 10, QLatin1Char('0')); }

// The noreturn mark lets the converters below use their result after the check without a second
// branch.
[[noreturn]] void erroConversao(const QString& texto)
{
    throw EFscECFErro(QStringLiteral("\"%1\" não é um valor numérico válido").arg(texto));
}

// Blanks around the number are accepted, but an empty or partly numeric text throws. A damaged
// state file therefore stops the load instead of reading as zero.
int paraInteiro(const QString& t)
{
    bool ok = false;
    const int v = t.trimmed().toInt(&ok);
    if (!ok)
        erroConversao(t);
    return v;
}

Money paraValor(const QString& t)
{
    const auto v = fscecf::ParseDecimal(t);
    if (!v)
        erroConversao(t);
    return *v;
}

// The AsString records end in a bar, so splitting one yields an extra empty part at the end; the
// readers test for a minimum number of parts, not an exact one.
QStringList partes(const QString& texto) { return texto.split(u'|'); }

// A text kept in one line of the memory file: line breaks would end the
// line and a "|" would split a record's fields, so both become blanks.
QString umaLinha(QString t)
{
    t.replace(u'\r', u' ').replace(u'\n', u' ');
    return t;
}
// For fields inside a "|" record. Values with a key of their own go through umaLinha alone, which
// is why the bar that IdentificaPAF puts between its two lines survives a save.
QString campo(const QString& t) { return umaLinha(t).replace(u'|', u' '); }

QString boolIni(bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); }

// An INI text written section by section, in order.
class IniEscrita {
public:
    // Keeps a reference to the caller's list. Several writers can therefore append to the same
    // text in turn, as ClasstoINI and the coupon's SaveToINI do; the list must outlive the writer.
    explicit IniEscrita(QStringList& linhas) : m_linhas(linhas) {}
    void secao(const QString& nome)
    {
        // A blank line separates sections, and the first section of the text gets none.
        if (!m_linhas.isEmpty())
            m_linhas << QString();
        m_linhas << u'[' + nome + u']';
    }
    void valor(const QString& k, const QString& v) { m_linhas << k + u'=' + umaLinha(v); }
    void valor(const QString& k, int v) { valor(k, QString::number(v)); }
    void valor(const QString& k, Money v) { valor(k, FloatToStr(v)); }

private:
    QStringList& m_linhas;
};

// The keys with the current value as default.
class IniLeitura {
public:
    // The parsed text is held by reference and must outlive this reader; the section name is its
    // own copy.
    IniLeitura(const fscecf::IniTexto& ini, QString secao) : m_ini(ini), m_secao(std::move(secao)) {}
    void le(const char* k, int& v) const
    {
        // Missing and malformed are different cases: a missing key leaves v as it was, while a key
        // that is present but empty or not numeric throws.
        if (m_ini.tem(m_secao, QLatin1String(k)))
            v = paraInteiro(m_ini.le(m_secao, QLatin1String(k)));
    }
    void le(const char* k, Money& v) const
    {
        if (m_ini.tem(m_secao, QLatin1String(k)))
            v = paraValor(m_ini.le(m_secao, QLatin1String(k)));
    }
    void le(const char* k, QString& v) const
    {
        if (m_ini.tem(m_secao, QLatin1String(k)))
            v = m_ini.le(m_secao, QLatin1String(k));
    }
    void le(const char* k, bool& v) const
    {
        if (!m_ini.tem(m_secao, QLatin1String(k)))
            return;
        // Accepts "-1" for true beside the "1" that boolIni writes, in either letter case for the
        // words. Other texts, the empty one included, throw instead of counting as false.
        const QString t = m_ini.le(m_secao, QLatin1String(k)).trimmed().toLower();
        if (t == QLatin1String("1") || t == QLatin1String("-1") || t == QLatin1String("true"))
            v = true;
        else if (t == QLatin1String("0") || t == QLatin1String("false"))
            v = false;
        else
            throw EFscECFErro(QStringLiteral("\"%1\" não é um valor lógico válido").arg(t));
    }

private:
    const fscecf::IniTexto& m_ini;
    QString m_secao;
};

// Reads "00", "01", ... (or "000", ...) of a section until a key is missing.
template <typename F>
void leLista(const fscecf::IniTexto& ini, const QString& secao, int digitos, int maximo, F f)
{
    // Keys have to run without gaps from zero, since the first missing one ends the list. If "00",
    // "01" and "03" exist, two entries are read. The number of digits must be the one used by the
    // writer of the section.
    for (int i = 0; i < maximo; ++i) {
        const QString k = chave(i, digitos);
        if (!ini.tem(secao, k))
            break;
        f(ini.le(secao, k));
    }
}

// Floor for totals that are reduced by cancellations: a result below zero becomes zero, so such a
// total cannot go negative.
Money semNegativo(Money v) { return v.isNegative() ? Money() : v; }

} // namespace

namespace fscecf {
// The raw value over Scale is the amount itself, so this brings an amount to cents; arredonda
// chooses between half-to-even and truncation.
Money AjustaAbnt(Money valor, bool arredonda) { return ajustaRacional(valor.raw(), Money::Scale, arredonda); }
Money AjustaProdutoAbnt(Money qtd, Money valorUnitario, bool arredonda)
{
    // The product is formed in 128 bits and brought to cents in one step, so there is no
    // intermediate rounding. For 0.333 x 10.99 the exact value is 3.65967: 3.66 when rounding,
    // 3.65 when truncating. Both factors carry Scale, hence Scale twice in the divisor.
    return ajustaRacional(i128(qtd.raw()) * valorUnitario.raw(), i128(Money::Scale) * Money::Scale, arredonda);
}
} // namespace fscecf

// ------------------------------------------------------------ coupon records

Money TFscECFVirtualClassItemCupom::ValorBruto(bool arredonda) const
{
    return fscecf::AjustaProdutoAbnt(Qtd, ValorUnitario, arredonda);
}

Money TFscECFVirtualClassItemCupom::ValorLiquido(bool arredonda) const
{
    const Money bruto = ValorBruto(arredonda);
    return DescAcres.isZero() ? bruto : fscecf::AjustaAbnt(bruto + DescAcres, arredonda);
}

// The order of the fields is the file format: SetAsString reads them by position. Free texts go
// through campo, because a bar in a description would shift the fields after it.
QString TFscECFVirtualClassItemCupom::AsString() const
{
    return QString::number(Sequencia) + u'|' + campo(Codigo) + u'|' + campo(Descricao) + u'|' + FloatToStr(Qtd)
           + u'|' + FloatToStr(ValorUnitario) + u'|' + FloatToStr(DescAcres) + u'|' + campo(Unidade) + u'|'
           + QString::number(CodDepartamento) + u'|' + QString::number(PosAliq) + u'|';
}

void TFscECFVirtualClassItemCupom::SetAsString(const QString& texto)
{
    const QStringList p = partes(texto);
    if (p.size() < 9)
        return;
    // The record is parsed into a temporary and copied at the end, so a conversion error leaves
    // the object untouched. A text with too few fields also leaves it as it was.
    TFscECFVirtualClassItemCupom i;
    i.Sequencia = paraInteiro(p[0]);
    i.Codigo = p[1];
    i.Descricao = p[2];
    i.Qtd = paraValor(p[3]);
    i.ValorUnitario = paraValor(p[4]);
    i.DescAcres = paraValor(p[5]);
    i.Unidade = p[6];
    i.CodDepartamento = paraInteiro(p[7]);
    i.PosAliq = paraInteiro(p[8]);
    *this = i;
}

QString TFscECFVirtualClassPagamentoCupom::AsString() const
{
    return QString::number(PosFPG) + u'|' + FloatToStr(Valor) + u'|' + campo(Observacao) + u'|';
}

void TFscECFVirtualClassPagamentoCupom::SetAsString(const QString& texto)
{
    const QStringList p = partes(texto);
    if (p.size() < 3)
        return;
    // Both numbers are converted before a member changes, so a failing conversion cannot leave a
    // half-read payment.
    const int pos = paraInteiro(p[0]);
    const Money v = paraValor(p[1]);
    PosFPG = pos;
    Valor = v;
    Observacao = p[2];
}

QString TFscECFVirtualClassCNFCupom::AsString() const
{
    return QString::number(Sequencia) + u'|' + QString::number(PosCNF) + u'|' + FloatToStr(Valor) + u'|'
           + campo(Observacao) + u'|';
}

void TFscECFVirtualClassCNFCupom::SetAsString(const QString& texto)
{
    const QStringList p = partes(texto);
    if (p.size() < 4)
        return;
    // Same order as in the payment record: convert first, assign afterwards, so an error changes
    // nothing.
    const int seq = paraInteiro(p[0]), pos = paraInteiro(p[1]);
    const Money v = paraValor(p[2]);
    Sequencia = seq;
    PosCNF = pos;
    Valor = v;
    Observacao = p[3];
}

QString TFscECFVirtualClassAliquotaCupom::AsString() const
{
    return QString::number(PosAliq) + u'|' + FloatToStr(Aliquota) + u'|' + FloatToStr(Base) + u'|'
           + FloatToStr(DescAcres) + u'|' + Tipo + u'|';
}

void TFscECFVirtualClassAliquotaCupom::SetAsString(const QString& texto)
{
    const QStringList p = partes(texto);
    // Four fields are enough; a record without the fifth, the type, is read as type T.
    if (p.size() < 4)
        return;
    TFscECFVirtualClassAliquotaCupom a;
    a.PosAliq = paraInteiro(p[0]);
    a.Aliquota = paraValor(p[1]);
    a.Base = paraValor(p[2]);
    a.DescAcres = paraValor(p[3]);
    a.Tipo = (p.size() > 4 && p[4].startsWith(u'S')) ? QLatin1Char('S') : QLatin1Char('T');
    *this = a;
}

// ------------------------------------------------------------ the coupon

void TFscECFVirtualClassCupom::Clear()
{
    Aliquotas.clear();
    Itens.clear();
    Pagamentos.clear();
    CNFs.clear();
    TotalPago = Subtotal = SubTotalISSQN = DescontoAcrescimo = DescontoAcrescimoISSQN = Money();
    ChaveCupom.clear();
}

// Type S goes to SubTotalISSQN and the other types to Subtotal. The coupon's total is the sum of
// the two, and callers pass negative values to take an amount out.
void TFscECFVirtualClassCupom::Soma(QChar tipo, Money valor)
{
    if (tipo == u'S')
        SubTotalISSQN += valor;
    else
        Subtotal += valor;
}

// The pointer leads into the vector and lasts until an entry is added or removed. Null means that
// no entry of this coupon has that rate.
TFscECFVirtualClassAliquotaCupom* TFscECFVirtualClassCupom::AliquotaCupom(int posAliq)
{
    for (auto& a : Aliquotas)
        if (a.PosAliq == posAliq)
            return &a;
    return nullptr;
}

// Finds the coupon's entry for a rate or creates it, copying rate and type from the driver's table
// at that moment. A position outside the table still gets an entry, with the default rate and
// type. The push_back can move the vector, so references obtained earlier must not be used after
// this call.
TFscECFVirtualClassAliquotaCupom& TFscECFVirtualClassCupom::EntradaAliquota(int posAliq)
{
    if (auto* a = AliquotaCupom(posAliq))
        return *a;
    TFscECFVirtualClassAliquotaCupom a;
    a.PosAliq = posAliq;
    const TFscECFAliquotas& tabela = m_dono.Aliquotas();
    if (posAliq >= 0 && posAliq < int(tabela.size())) {
        a.Aliquota = tabela[size_t(posAliq)].Aliquota;
        a.Tipo = tabela[size_t(posAliq)].Tipo;
    }
    Aliquotas.push_back(a);
    return Aliquotas.back();
}

TFscECFVirtualClassItemCupom& TFscECFVirtualClassCupom::VendeItem(const QString& codigo, const QString& descricao,
                                                                  int codDepartamento, const QString& unidade,
                                                                  const TFscECFAliquota& aliquota, Money qtd,
                                                                  Money valorUnitario)
{
    // A coupon holds either sale items or non-fiscal items; RegistraCNF has the opposite check.
    if (!CNFs.empty())
        throw EFscECFErro(QStringLiteral("Cupom Não Fiscal já iniciado"));
    // The limit keeps the positions within the three-digit keys used in the state file, 000 to
    // 998.
    if (Itens.size() >= 999)
        throw EFscECFErro(QStringLiteral("Máximo de Itens já atingido (999)"));
    TFscECFVirtualClassItemCupom i;
    // Numbers start at 1 and lines are never removed by a cancellation, so an item's number stays
    // its position plus one.
    i.Sequencia = int(Itens.size()) + 1;
    i.Codigo = codigo;
    i.Descricao = descricao;
    i.Qtd = qtd;
    i.ValorUnitario = valorUnitario;
    i.Unidade = unidade;
    i.CodDepartamento = codDepartamento;
    // Sequencia counts from 1 and PosAliq from 0: the rate with Sequencia 4 is stored as position
    // 3.
    i.PosAliq = int(aliquota.Sequencia) - 1;
    // The same net value enters the subtotal and the base of the rate. They have to move together,
    // since SubTotaliza distributes over the bases a percentage worked out from the subtotals.
    const Money liquido = i.ValorLiquido(m_dono.ArredondaV);
    Soma(aliquota.Tipo, liquido);
    EntradaAliquota(i.PosAliq).Base += liquido;
    Itens.push_back(i);
    return Itens.back();
}

TFscECFVirtualClassPagamentoCupom& TFscECFVirtualClassCupom::EfetuaPagamento(const QString& observacao, int posFPG,
                                                                             Money valor)
{
    if (Pagamentos.size() >= 999)
        throw EFscECFErro(QStringLiteral("Máximo de Pagamentos já atingido (999)"));
    // The sign is still needed for TotalPago, so it is dropped only in the stored record. Change
    // arrives as a negative value: -2.50 is recorded as 2.50 and adds nothing to TotalPago, which
    // keeps the amount handed over.
    const Money v = m_dono.Ajusta(valor);
    TFscECFVirtualClassPagamentoCupom p;
    p.PosFPG = posFPG;
    p.Valor = v.abs();
    p.Observacao = observacao;
    TotalPago += semNegativo(v);
    Pagamentos.push_back(p);
    return Pagamentos.back();
}

TFscECFVirtualClassCNFCupom& TFscECFVirtualClassCupom::RegistraCNF(const QString& observacao, int posCNF, Money valor)
{
    // Counterpart of the check in VendeItem; non-fiscal items cannot join a coupon that has sale
    // items.
    if (!Itens.empty())
        throw EFscECFErro(QStringLiteral("Cupom de venda já iniciado"));
    TFscECFVirtualClassCNFCupom c;
    c.Sequencia = int(CNFs.size()) + 1;
    c.PosCNF = posCNF;
    // Non-fiscal values feed Subtotal alone and create no rate entry, so Aliquotas stays empty on
    // such a coupon.
    c.Valor = m_dono.Ajusta(valor);
    c.Observacao = observacao;
    Subtotal += c.Valor;
    CNFs.push_back(c);
    return CNFs.back();
}

void TFscECFVirtualClassCupom::VerificaFaixaItem(int numItem) const
{
    if (numItem < 1 || numItem > int(Itens.size()))
        throw EFscECFErro(QStringLiteral("Item (") + tres(numItem) + QStringLiteral(") fora da Faixa."));
}

// Takes a signed amount, negative for a discount, and allows one adjustment per item: a second one
// is refused until the first is cancelled. The type comes from the coupon's rate entry, so the
// subtotal that received the sale also receives the adjustment.
void TFscECFVirtualClassCupom::DescontoAcrescimoItem(int numItem, Money valor)
{
    VerificaFaixaItem(numItem);
    TFscECFVirtualClassItemCupom& i = Itens[size_t(numItem - 1)];
    if (!i.DescAcres.isZero())
        throw EFscECFErro(QStringLiteral("Item (") + tres(numItem) + QStringLiteral(") já recebeu Desconto ou Acrescimo."));
    i.DescAcres = m_dono.Ajusta(valor);
    TFscECFVirtualClassAliquotaCupom& a = EntradaAliquota(i.PosAliq);
    Soma(a.Tipo, i.DescAcres);
    a.Base += i.DescAcres;
}

// Reverses the amounts but leaves DescAcres in the item on purpose: the driver reads it afterwards
// to correct its own totals and then sets it to zero. A caller that omits that last step could
// reverse the same adjustment twice.
void TFscECFVirtualClassCupom::CancelaDescontoAcrescimoItem(int numItem)
{
    VerificaFaixaItem(numItem);
    TFscECFVirtualClassItemCupom& i = Itens[size_t(numItem - 1)];
    if (i.DescAcres.isZero())
        throw EFscECFErro(QStringLiteral("Item (") + tres(numItem) + QStringLiteral(") não possui Desconto ou Acrescimo."));
    TFscECFVirtualClassAliquotaCupom& a = EntradaAliquota(i.PosAliq);
    Soma(a.Tipo, -i.DescAcres);
    a.Base -= i.DescAcres;
}

void TFscECFVirtualClassCupom::CancelaItem(int numItem)
{
    VerificaFaixaItem(numItem);
    TFscECFVirtualClassItemCupom& i = Itens[size_t(numItem - 1)];
    // Must be computed before quantity and adjustment are cleared, because afterwards the net
    // value would be zero and nothing would be taken out.
    const Money liquido = i.ValorLiquido(m_dono.ArredondaV);
    // The line stays in the list so that the numbers of later items do not shift; a quantity of
    // zero is the mark of a cancelled item, tested by LoadFromINI and by the driver.
    i.Qtd = Money();
    i.DescAcres = Money();
    TFscECFVirtualClassAliquotaCupom& a = EntradaAliquota(i.PosAliq);
    Soma(a.Tipo, -liquido);
    a.Base -= liquido;
    // A rate left without a positive base is removed, so a later subtotal adjustment gives it no
    // share.
    if (!a.Base.isPositive()) {
        // The position is copied because a refers to an element of the vector being erased, and
        // erase_if moves elements while it still calls the predicate.
        const int pos = a.PosAliq;
        std::erase_if(Aliquotas, [pos](const TFscECFVirtualClassAliquotaCupom& e) { return e.PosAliq == pos; });
    }
}

// The entry remains with value zero, so the numbering of the others holds. The old value is lost
// here, and a caller that needs it has to copy the entry first.
void TFscECFVirtualClassCupom::CancelaCNF(int numItem)
{
    if (numItem < 1 || numItem > int(CNFs.size()))
        throw EFscECFErro(QStringLiteral("Item (") + tres(numItem) + QStringLiteral(") fora da Faixa."));
    TFscECFVirtualClassCNFCupom& c = CNFs[size_t(numItem - 1)];
    Subtotal -= c.Valor;
    c.Valor = Money();
}

void TFscECFVirtualClassCupom::SubTotaliza(Money valor)
{
    const Money v = valor;
    // Asking again for the adjustment already in force is accepted as a repeat, and zero on a
    // coupon without one ends here too. A different value after a first adjustment is refused.
    const Money atual = DescontoAcrescimoTotal();
    if (v == atual)
        return;
    if (!atual.isZero())
        throw EFscECFErro(QStringLiteral("Desconto/Acrescimo de SubTotal já foi informado"));
    if (v.isZero() || Aliquotas.empty())
        return;
    // The percentage is taken over both subtotals, so one adjustment covers both types of rate. A
    // total of zero returns before the division.
    const Money total = Subtotal + SubTotalISSQN;
    if (total.isZero())
        return;
    // The percentage and each share are cut to two decimals; what they
    // leave goes to the rate with the largest base.
    const Money p = Money::fromRatio(v.raw() * 100, total.raw(), Money::Rounding::TowardZero).truncated(2);
    // Example: a discount of 1.00 over bases 10.00 and 20.00. The percentage -3.3333 is cut to
    // -3.33, the shares are -0.33 and -0.66, together -0.99, and the remaining -0.01 goes to the
    // base of 20.00, which ends with -0.67. The shares therefore add up to the exact amount asked
    // for.
    Money soma;
    auto aplica = [this](TFscECFVirtualClassAliquotaCupom& a, Money parte) {
        a.DescAcres += parte;
        if (a.Tipo == u'S') {
            DescontoAcrescimoISSQN += parte;
            SubTotalISSQN += parte;
        } else {
            DescontoAcrescimo += parte;
            Subtotal += parte;
        }
    };
    for (auto& a : Aliquotas) {
        // The product is formed in 128 bits; dividing by 100 undoes the percent and by Scale the
        // second factor's scale.
        const i128 raw = i128(p.raw()) * a.Base.raw() / (i128(100) * Money::Scale);
        const Money parte = Money::fromRaw(int64_t(raw)).truncated(2);
        // Starts the entry from zero, since aplica adds to it and is used again for the remainder.
        a.DescAcres = Money();
        aplica(a, parte);
        soma += parte;
    }
    const Money resto = v - soma;
    if (resto.isZero())
        return;
    // The largest base wins and, between equal bases, the higher rate. If no entry beats a base
    // and a rate of zero, the pointer stays null and the first entry takes the remainder.
    TFscECFVirtualClassAliquotaCupom* escolhida = nullptr;
    Money melhorBase, melhorAliquota;
    for (auto& a : Aliquotas) {
        if (a.Base > melhorBase || (a.Base == melhorBase && a.Aliquota > melhorAliquota)) {
            escolhida = &a;
            melhorBase = a.Base;
            melhorAliquota = a.Aliquota;
        }
    }
    aplica(escolhida ? *escolhida : Aliquotas.front(), resto);
}

void TFscECFVirtualClassCupom::LoadFromINI(const fscecf::IniTexto& ini)
{
    // Starts from an empty coupon because the subtotals and TotalPago are rebuilt from the records
    // below. The values of those keys in the file are not read, so they cannot disagree with the
    // items.
    Clear();
    ChaveCupom = ini.le(QStringLiteral("Variaveis"), QStringLiteral("ChaveCupom"));
    const QString cupom = QStringLiteral("Cupom");
    if (ini.tem(cupom, QStringLiteral("DescontoAcrescimo")))
        DescontoAcrescimo = paraValor(ini.le(cupom, QStringLiteral("DescontoAcrescimo")));
    if (ini.tem(cupom, QStringLiteral("DescontoAcrescimoISSQN")))
        DescontoAcrescimoISSQN = paraValor(ini.le(cupom, QStringLiteral("DescontoAcrescimoISSQN")));
    // The rates have to be loaded before the items: the next list looks up each item's rate entry
    // to learn which subtotal it belongs to.
    leLista(ini, QStringLiteral("Cupom_Aliquotas"), 2, 100, [this](const QString& t) {
        TFscECFVirtualClassAliquotaCupom a;
        a.SetAsString(t);
        Aliquotas.push_back(a);
    });
    leLista(ini, QStringLiteral("Cupom_Items"), 3, 1000, [this](const QString& t) {
        TFscECFVirtualClassItemCupom i;
        i.SetAsString(t);
        Itens.push_back(i);
        // Cancelled items have quantity zero; they are kept in the list for their numbers but add
        // nothing. An item whose rate has no entry in the coupon is not added either.
        if (i.Qtd.isPositive())
            if (auto* a = AliquotaCupom(i.PosAliq))
                Soma(a->Tipo, i.ValorLiquido(m_dono.ArredondaV));
    });
    leLista(ini, QStringLiteral("Cupom_Pagamentos"), 3, 1000, [this](const QString& t) {
        TFscECFVirtualClassPagamentoCupom p;
        p.SetAsString(t);
        Pagamentos.push_back(p);
        // The change record is stored as a positive amount, so it has to be told apart by its
        // text. With 30.00 paid and 2.50 of change the total is restored as 30.00, not 32.50.
        if (p.Observacao.toUpper() != QLatin1String("TROCO"))
            TotalPago += semNegativo(p.Valor);
    });
    leLista(ini, QStringLiteral("Cupom_Comprovantes_Nao_Fiscais"), 2, 100, [this](const QString& t) {
        TFscECFVirtualClassCNFCupom c;
        c.SetAsString(t);
        CNFs.push_back(c);
        Subtotal += c.Valor;
    });
    // The item values exclude the adjustment made on the subtotal, so it is added last, once for
    // each of the two subtotals.
    Subtotal += DescontoAcrescimo;
    SubTotalISSQN += DescontoAcrescimoISSQN;
}

// Appends to the caller's text, after the sections already there. The list sections use keys
// numbered from zero, and their digits must match those LoadFromINI asks for: three for items and
// payments, two for the others.
void TFscECFVirtualClassCupom::SaveToINI(QStringList& linhas) const
{
    IniEscrita ini(linhas);
    ini.secao(QStringLiteral("Cupom"));
    ini.valor(QStringLiteral("DescontoAcrescimo"), DescontoAcrescimo);
    ini.valor(QStringLiteral("DescontoAcrescimoISSQN"), DescontoAcrescimoISSQN);
    ini.valor(QStringLiteral("Subtotal"), Subtotal);
    ini.valor(QStringLiteral("SubTotalISSQN"), SubTotalISSQN);
    ini.valor(QStringLiteral("TotalPago"), TotalPago);
    auto lista = [&](const QString& secao, const auto& v, int digitos) {
        ini.secao(secao);
        for (size_t i = 0; i < v.size(); ++i)
            ini.valor(chave(int(i), digitos), v[i].AsString());
    };
    lista(QStringLiteral("Cupom_Items"), Itens, 3);
    lista(QStringLiteral("Cupom_Pagamentos"), Pagamentos, 3);
    lista(QStringLiteral("Cupom_Comprovantes_Nao_Fiscais"), CNFs, 2);
    lista(QStringLiteral("Cupom_Aliquotas"), Aliquotas, 2);
}

// ------------------------------------------------------------ the driver

TFscECFVirtualClass::TFscECFVirtualClass(TFscECFVirtual* owner)
    : TFscECFClass(SemDono{}), m_virtual(owner), m_cupom(*this)
{
    // The coupon receives a reference to this driver in the initialiser list and uses its rate
    // table, rounding mode and Ajusta later, so it must not outlive the driver.
    SetNomeModelo(QStringLiteral("ECFVirtual"));
    ConsumidorPeloECF = true;
    MaxLinhasRodape = 0;
    ArredondaV = true;
    // The memory file's default folder is the workstation's data folder,
    // not the executable's: an installed program's folder is read-only and
    // shared by every user of the machine, so "fscecf001.ini" beside the
    // program could never be written there.
    m_pastaExecutavel = apppaths::dataFolder();
    ZeraMemoria();
    m_cupom.Clear();
}

TFscECFVirtualClass::~TFscECFVirtualClass() = default;

// Resets counters, totals, the day, the operator and the PAF text. The coupon, the stored state
// and the programmed tables are not touched here.
void TFscECFVirtualClass::ZeraMemoria()
{
    NumCupomV = NumGNFV = NumGRGV = NumCDCV = NumCERV = NumCCFV = 0;
    ReducoesZ = LeiturasX = COOInicial = COOFinal = 0;
    GrandeTotalV = VendaBrutaV = Money();
    DiaMovimento = Agora();
    HorarioVeraoV = false;
    CuponsCancelados = CuponsCanceladosEmAberto = CNFCancelados = 0;
    CuponsCanceladosTotal = CuponsCanceladosTotalISSQN = CuponsCanceladosEmAbertoTotal =
        CuponsCanceladosEmAbertoTotalISSQN = CNFCanceladosTotal = Money();
    TotalDescontosV = TotalAcrescimosV = TotalDescontosISSQNV = TotalAcrescimosISSQNV = Money();
    Operador.clear();
    PAFV.clear();
}

// Writes OperacaoLog when one is set, otherwise the fixed name passed in.
void TFscECFVirtualClass::RegistraOperacao(const QString& fixo)
{
    RegistraLog(OperacaoLog.isEmpty() ? fixo : OperacaoLog);
}

void TFscECFVirtualClass::Testa(bool ok, const QString& mensagem) const
{
    if (!ok)
        throw EFscECFErro(mensagem);
}

// Runs a step so that it either completes or leaves no trace in the saved values: if it throws,
// the last saved state is read back over the changes and the first error goes on to the caller.
// The reload replaces the tables and the coupon, so pointers to their entries are dead afterwards.
// Values that are not part of the state text are not restored.
void TFscECFVirtualClass::Guardado(const std::function<void()>& passo)
{
    try {
        passo();
    } catch (...) {
        // An error during the reload is swallowed, so that the caller sees the cause and not its
        // consequence.
        try {
            LeArqINI();
        } catch (...) {
        }
        throw;
    }
}

// Operations call this even where they ignore the result, because the query itself moves the
// stored state on when the date has changed.
TFscECFEstado TFscECFVirtualClass::EstadoAtual() { return Estado(); }

TFscECFAliquota& TFscECFVirtualClass::AliquotaDaPosicao(int posAliq)
{
    // Checked access to the rate table; the message shows the position counted from 1. The
    // reference holds until the table grows or is reloaded.
    TFscECFAliquotas& tabela = Aliquotas();
    if (posAliq < 0 || posAliq >= int(tabela.size()))
        throw EFscECFErro(QStringLiteral("Aliquota na posição ") + QString::number(posAliq + 1) + QStringLiteral(" Inválida"));
    return tabela[size_t(posAliq)];
}

int TFscECFVirtualClass::ItemValido(int numItem)
{
    if (m_cupom.Itens.empty())
        throw EFscECFErro(QStringLiteral("Nenhum Item foi vendido ainda"));
    // Zero stands for the last item sold, which is how VendeItem addresses the item it has just
    // added. The result is a number from 1 to the count of items.
    const int n = numItem == 0 ? int(m_cupom.Itens.size()) : numItem;
    if (n < 1 || n > int(m_cupom.Itens.size()))
        throw EFscECFErro(QStringLiteral("Item (") + tres(n) + QStringLiteral(") fora da Faixa."));
    return n;
}

// ----- state file

void TFscECFVirtualClass::LeArqINI()
{
    RegistraLog(QStringLiteral("LeArqINI"));
    // The name is worked out once and kept; printer number 1 gives "fscecf001.ini" in the data
    // folder. A name set beforehand is used as it is.
    if (m_nomeArqINI.isEmpty())
        m_nomeArqINI = QDir(m_pastaExecutavel).filePath(QStringLiteral("fscecf") + tres(NumECFV) + QStringLiteral(".ini"));
    QStringList conteudo;
    // The callback can supply the text itself and set tratado; the file is then not touched, but
    // the text goes through the same parser. GravaArqINI offers the matching choice, so an
    // application that takes over one side has to take over the other.
    bool tratado = false;
    if (QuandoLerArqINI)
        QuandoLerArqINI(conteudo, tratado);
    if (!tratado)
        LeArqINIVirtual(conteudo);
    INItoClass(conteudo);
}

void TFscECFVirtualClass::LeArqINIVirtual(QStringList& conteudoINI)
{
    // On first use the starting state is created and saved, and then read back like an existing
    // one, so both cases take the same path.
    if (!QFile::exists(m_nomeArqINI))
        CriarMemoriaInicial();
    QFile f(m_nomeArqINI);
    if (!f.open(QIODevice::ReadOnly))
        throw EFscECFErro(QStringLiteral("Não foi possível ler o arquivo: ") + m_nomeArqINI);
    conteudoINI = QString::fromUtf8(f.readAll()).replace(CRLF, QStringLiteral("\n")).split(u'\n');
}

void TFscECFVirtualClass::GravaArqINI()
{
    RegistraLog(QStringLiteral("GravaArqINI"));
    if (m_nomeArqINI.isEmpty())
        m_nomeArqINI = QDir(m_pastaExecutavel).filePath(QStringLiteral("fscecf") + tres(NumECFV) + QStringLiteral(".ini"));
    QStringList conteudo;
    // The text is built before the callback runs, so the application receives the complete state
    // and can store it elsewhere.
    ClasstoINI(conteudo);
    bool tratado = false;
    if (QuandoGravarArqINI)
        QuandoGravarArqINI(conteudo, tratado);
    if (!tratado)
        GravaArqINIVirtual(conteudo);
}

void TFscECFVirtualClass::GravaArqINIVirtual(const QStringList& conteudoINI)
{
    // Written beside and renamed over: a failure leaves the last state.
    QSaveFile f(m_nomeArqINI);
    // The commit is part of the test because the old file is replaced at that point; an error
    // before it leaves the old one in place.
    if (!f.open(QIODevice::WriteOnly)
        || f.write((conteudoINI.join(CRLF) + CRLF).toUtf8()) < 0 || !f.commit())
        throw EFscECFErro(QStringLiteral("Não foi possível gravar o arquivo: ") + m_nomeArqINI);
}

// Writes the whole state each time, never a part. INItoClass keeps the current value for a missing
// key, so a member that is saved here and not read there, or the reverse, would escape the
// rollback done by Guardado.
void TFscECFVirtualClass::ClasstoINI(QStringList& conteudoINI)
{
    conteudoINI.clear();
    IniEscrita ini(conteudoINI);
    ini.secao(QStringLiteral("Variaveis"));
    ini.valor(QStringLiteral("Estado"), int(EstadoArmazenado()));
    ini.valor(QStringLiteral("NumCupom"), NumCupomV);
    ini.valor(QStringLiteral("NumGNF"), NumGNFV);
    ini.valor(QStringLiteral("NumGRG"), NumGRGV);
    ini.valor(QStringLiteral("NumCDC"), NumCDCV);
    ini.valor(QStringLiteral("NumCER"), NumCERV);
    ini.valor(QStringLiteral("GrandeTotal"), GrandeTotalV);
    ini.valor(QStringLiteral("VendaBruta"), VendaBrutaV);
    ini.valor(QStringLiteral("NumCCF"), NumCCFV);
    ini.valor(QStringLiteral("DiaMovimento"), DiaMovimento.date().toString(QLatin1String(kData)));
    ini.valor(QStringLiteral("HorarioVerao"), boolIni(HorarioVeraoV));
    ini.valor(QStringLiteral("ReducoesZ"), ReducoesZ);
    ini.valor(QStringLiteral("LeiturasX"), LeiturasX);
    ini.valor(QStringLiteral("COOInicial"), COOInicial);
    ini.valor(QStringLiteral("COOFinal"), COOFinal);
    ini.valor(QStringLiteral("CuponsCancelados"), CuponsCancelados);
    ini.valor(QStringLiteral("CuponsCanceladosTotal"), CuponsCanceladosTotal);
    ini.valor(QStringLiteral("CuponsCanceladosTotalISSQN"), CuponsCanceladosTotalISSQN);
    ini.valor(QStringLiteral("CNFCancelados"), CNFCancelados);
    ini.valor(QStringLiteral("CNFCanceladosTotal"), CNFCanceladosTotal);
    ini.valor(QStringLiteral("CuponsCanceladosEmAberto"), CuponsCanceladosEmAberto);
    ini.valor(QStringLiteral("CuponsCanceladosEmAbertoTotal"), CuponsCanceladosEmAbertoTotal);
    ini.valor(QStringLiteral("CuponsCanceladosEmAbertoTotalISSQN"), CuponsCanceladosEmAbertoTotalISSQN);
    ini.valor(QStringLiteral("TotalDescontos"), TotalDescontosV);
    ini.valor(QStringLiteral("TotalAcrescimos"), TotalAcrescimosV);
    ini.valor(QStringLiteral("TotalDescontosISSQN"), TotalDescontosISSQNV);
    ini.valor(QStringLiteral("TotalAcrescimosISSQN"), TotalAcrescimosISSQNV);
    ini.valor(QStringLiteral("Operador"), Operador);
    ini.valor(QStringLiteral("PAF"), PAFV);
    ini.valor(QStringLiteral("ChaveCupom"), m_cupom.ChaveCupom);
    // The coupon appends its sections to the same list; ini goes on after them because it refers
    // to that list and holds no position of its own.
    m_cupom.SaveToINI(conteudoINI);
    // A table not yet loaded writes no section at all, while a loaded but empty one writes just
    // its heading.
    auto tabela = [&](const QString& secao, const auto& lista) {
        if (!lista)
            return;
        ini.secao(secao);
        for (size_t i = 0; i < lista->size(); ++i)
            ini.valor(dois(int(i)), (*lista)[i].AsString());
    };
    tabela(QStringLiteral("Formas_Pagamento"), m_formas);
    tabela(QStringLiteral("Relatorios_Gerenciais"), m_relatorios);
    tabela(QStringLiteral("Comprovantes_nao_Fiscais"), m_cnfs);
    tabela(QStringLiteral("Aliquotas"), m_aliquotas);
    RegistraLog(QStringLiteral("ClasstoINI"));
}

void TFscECFVirtualClass::INItoClass(const QStringList& conteudoINI)
{
    RegistraLog(QStringLiteral("INItoClass"));
    const fscecf::IniTexto ini(conteudoINI);
    const IniLeitura v(ini, QStringLiteral("Variaveis"));
    // The state is parsed into a local and applied after the other variables have been read, so a
    // bad number among them throws before the state changes.
    int estado = int(EstadoArmazenado());
    v.le("Estado", estado);
    // The number is cast to the enumeration further down, so values outside its range have to be
    // refused here. The upper bound is estNaoFiscal; a state placed after it would be rejected on
    // loading.
    if (estado < 0 || estado > int(TFscECFEstado::estNaoFiscal))
        throw EFscECFErro(QStringLiteral("Estado inválido no arquivo: ") + QString::number(estado));
    v.le("NumCupom", NumCupomV);
    v.le("NumGNF", NumGNFV);
    v.le("NumGRG", NumGRGV);
    v.le("NumCDC", NumCDCV);
    v.le("NumCER", NumCERV);
    v.le("GrandeTotal", GrandeTotalV);
    v.le("VendaBruta", VendaBrutaV);
    v.le("NumCCF", NumCCFV);
    if (ini.tem(QStringLiteral("Variaveis"), QStringLiteral("DiaMovimento"))) {
        const QString t = ini.le(QStringLiteral("Variaveis"), QStringLiteral("DiaMovimento")).trimmed();
        const QDate d = QDate::fromString(t, QLatin1String(kData));
        if (!d.isValid())
            throw EFscECFErro(QStringLiteral("\"%1\" não é uma data válida").arg(t));
        // The text stores the date alone, so after a load the day starts at midnight.
        // AbreDocumento compares full times, and midnight keeps every later moment of the same day
        // acceptable.
        DiaMovimento = QDateTime(d, QTime(0, 0));
    }
    v.le("HorarioVerao", HorarioVeraoV);
    v.le("ReducoesZ", ReducoesZ);
    v.le("LeiturasX", LeiturasX);
    v.le("COOInicial", COOInicial);
    v.le("COOFinal", COOFinal);
    v.le("CuponsCancelados", CuponsCancelados);
    v.le("CuponsCanceladosTotal", CuponsCanceladosTotal);
    v.le("CuponsCanceladosTotalISSQN", CuponsCanceladosTotalISSQN);
    v.le("CNFCancelados", CNFCancelados);
    v.le("CNFCanceladosTotal", CNFCanceladosTotal);
    v.le("CuponsCanceladosEmAberto", CuponsCanceladosEmAberto);
    v.le("CuponsCanceladosEmAbertoTotal", CuponsCanceladosEmAbertoTotal);
    v.le("CuponsCanceladosEmAbertoTotalISSQN", CuponsCanceladosEmAbertoTotalISSQN);
    v.le("TotalDescontos", TotalDescontosV);
    v.le("TotalAcrescimos", TotalAcrescimosV);
    v.le("TotalDescontosISSQN", TotalDescontosISSQNV);
    v.le("TotalAcrescimosISSQN", TotalAcrescimosISSQNV);
    v.le("Operador", Operador);
    v.le("PAF", PAFV);
    SetEstado(TFscECFEstado(estado));

    // The table is replaced, not merged, and a missing section gives an empty table. Reloading
    // therefore cannot duplicate entries, but references to old entries become invalid.
    auto tabela = [&](const QString& secao, auto& lista, auto novo) {
        lista.emplace();
        leLista(ini, secao, 2, 100, [&](const QString& t) {
            auto e = novo();
            e.SetAsString(t);
            lista->push_back(e);
        });
    };
    tabela(QStringLiteral("Aliquotas"), m_aliquotas, [] { return TFscECFAliquota{}; });
    tabela(QStringLiteral("Formas_Pagamento"), m_formas, [] { return TFscECFFormaPagamento{}; });
    tabela(QStringLiteral("Relatorios_Gerenciais"), m_relatorios, [] { return TFscECFRelatorioGerencial{}; });
    tabela(QStringLiteral("Comprovantes_nao_Fiscais"), m_cnfs, [] { return TFscECFComprovanteNaoFiscal{}; });
    m_cupom.LoadFromINI(ini);
}

void TFscECFVirtualClass::CriaTabelasPadrao()
{
    m_aliquotas.emplace();
    // The order is a contract: the getters for these totals read positions 0 to 5 directly, and
    // VerificaTabelasCarregadas looks for the last three at positions 3 to 5. The first three are
    // of type T, the others of type S.
    const char* const padrao[] = {"F1", "I1", "N1", "FS1", "IS1", "NS1"};
    for (int i = 0; i < 6; ++i) {
        TFscECFAliquota a;
        a.Indice = QLatin1String(padrao[i]);
        a.Tipo = i < 3 ? QLatin1Char('T') : QLatin1Char('S');
        m_aliquotas->Add(a);
    }
    // The payment forms start at "00", so the number in Indice equals the position in the table.
    // EfetuaPagamento relies on that, and on position 0 being the entry that collects change.
    m_formas.emplace();
    for (const char* d : {"TROCO", "DINHEIRO"}) {
        TFscECFFormaPagamento f;
        f.Indice = dois(int(m_formas->size()));
        f.Descricao = QLatin1String(d);
        f.PermiteVinculado = false;
        m_formas->push_back(f);
    }
}

void TFscECFVirtualClass::CriarMemoriaInicial()
{
    RegistraLog(QStringLiteral("CriarMemoriaInicial"));
    // A serial number already set is kept; otherwise one is made from the current date and time.
    if (NumSerieV.isEmpty())
        NumSerieV = QStringLiteral("FSC01NF") + Agora().toString(QStringLiteral("ddMMyyhhmmss")) + u' ';
    CriaTabelasPadrao();
    m_relatorios.emplace();
    TFscECFRelatorioGerencial r;
    r.Indice = QStringLiteral("01");
    r.Descricao = QStringLiteral("DIVERSOS");
    m_relatorios->push_back(r);
    m_cnfs.emplace();
    for (const char* d : {"SANGRIA", "SUPRIMENTO"}) {
        TFscECFComprovanteNaoFiscal c;
        // These indices start at "01", unlike the payment forms, so here the index is the position
        // plus one.
        c.Indice = dois(int(m_cnfs->size()) + 1);
        c.Descricao = QLatin1String(d);
        m_cnfs->push_back(c);
    }
    // Saving at once creates the file that LeArqINIVirtual opens next, unless the save callback
    // handles the text.
    GravaArqINI();
}

// Brings tables loaded with another layout into the one the code relies on: three S entries at
// positions 3 to 5 of the rates, and payment forms that begin at "00". If both already fit,
// nothing is changed or saved.
void TFscECFVirtualClass::VerificaTabelasCarregadas()
{
    bool gravar = false;
    // Copies are taken because CriaTabelasPadrao overwrites both tables, even when just one of
    // them needs the change.
    const TFscECFAliquotas velhas = m_aliquotas.value_or(TFscECFAliquotas());
    const bool aliquotasOk = velhas.size() >= 6 && velhas[3].Indice == QLatin1String("FS1")
                             && velhas[4].Indice == QLatin1String("IS1") && velhas[5].Indice == QLatin1String("NS1");
    const TFscECFFormasPagamento formasVelhas = m_formas.value_or(TFscECFFormasPagamento());
    const bool formasOk = formasVelhas.size() >= 2 && formasVelhas[0].Indice == QLatin1String("00");
    if (aliquotasOk && formasOk)
        return;
    auto novasFormas = m_formas;
    CriaTabelasPadrao();   // rebuilds both tables; the one that was fine is put back
    if (aliquotasOk) {
        m_aliquotas = velhas;
    } else {
        // The first three entries keep their places, so only their accumulated totals are carried
        // over to the new ones.
        for (size_t i = 0; i < 3 && i < velhas.size(); ++i)
            (*m_aliquotas)[i].Total = velhas[i].Total;
        // The remaining rates move behind the six fixed ones and get new indices. The old fourth
        // entry goes from position 3 to 6 and becomes "07"; Add renews its Sequencia, which has to
        // match the position.
        for (size_t i = 3; i < velhas.size(); ++i) {
            TFscECFAliquota a = velhas[i];
            a.Indice = dois(int(m_aliquotas->size()) + 1);
            m_aliquotas->Add(a);
        }
        gravar = true;
    }
    if (formasOk) {
        m_formas = novasFormas;
    } else {
        // The old first form gives its total to the standard entry at position 1, and the rest are
        // appended with their own indices. Old forms "01" and "02" become "00", "01" and "02", so
        // index and position agree again.
        if (!formasVelhas.empty())
            (*m_formas)[1].Total = formasVelhas[0].Total;
        for (size_t i = 1; i < formasVelhas.size(); ++i)
            m_formas->push_back(formasVelhas[i]);
        gravar = true;
    }
    if (!m_relatorios)
        m_relatorios.emplace();
    if (!m_cnfs)
        m_cnfs.emplace();
    if (gravar)
        GravaArqINI();
}

// Starts a new movement day but does not save it. LeituraX and ReducaoZ open a document right
// after it, and that call writes the state.
void TFscECFVirtualClass::AbreDia()
{
    RegistraLog(QStringLiteral("AbreDia"));
    DiaMovimento = Agora();
    COOInicial = NumCupomV;
}

// Gives the document its number and saves the whole state. The openers of coupons, readings and
// reports make their own changes first and call this at the end, so one save covers them.
void TFscECFVirtualClass::AbreDocumento()
{
    RegistraLog(QStringLiteral("AbreDocumento"));
    const QDateTime agora = Agora();
    // Refuses to go on when the clock is behind the current movement day; the check stands before
    // the number is raised, so a refusal uses up no number.
    if (agora < DiaMovimento)
        throw EFscECFErro(QStringLiteral("Erro ! A Data: ") + DiaMovimento.date().toString(QLatin1String(kData))
                          + QStringLiteral("\u201A maior do que a Data atual: ")
                          + agora.date().toString(QLatin1String(kData)));
    // Often runs inside another guarded step. On an error both levels reload the same saved state,
    // which gives the same result twice and does no harm.
    Guardado([&] {
        ++NumCupomV;
        COOFinal = NumCupomV;
        AbreDocumentoVirtual();
        GravaArqINI();
    });
}

// ----- activation and state

void TFscECFVirtualClass::Ativar()
{
    if (Ativo())
        return;
    if (!ECF())
        throw EFscECFNaoInicializado(QStringLiteral("FscVirtual.ECF não foi atribuido"));
    const QString tracos(80, QLatin1Char('-'));
    RegistraLog(QStringLiteral("\n") + tracos + QStringLiteral("\nATIVAR - ")
                + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yy hh:mm:ss:zzz"))
                + QStringLiteral(" - Modelo: ") + NomeModelo() + u'\n' + tracos + u'\n');
    // Marked active without a port: the base's activation opens none when
    // it has no device, so the device is set aside for the call.
    TFscECF* ecf = ECF();
    Vincula(nullptr);
    TFscECFClass::Ativar();
    Vincula(ecf);
    try {
        // The state is loaded first, since the table check works on what was read. If either
        // fails, the driver is deactivated again, so it does not stay active with half a state.
        LeArqINI();
        PossuiMFD = true;
        VerificaTabelasCarregadas();
    } catch (...) {
        Desativar();
        throw;
    }
}

// A query with side effects: it updates the stored state from the date, lets the hook change it
// and saves when it differs from before. Inactive drivers answer estNaoInicializada without
// touching the stored value.
TFscECFEstado TFscECFVirtualClass::Estado()
{
    if (!Ativo())
        return TFscECFEstado::estNaoInicializada;
    const TFscECFEstado anterior = EstadoArmazenado();
    TFscECFEstado e = anterior;
    // When the date has passed the movement day, a free printer requires a Z reduction, and a
    // blocked one, already closed by a Z, requires an X reading. An open sale, payment or report
    // keeps its state and can be finished after midnight.
    if (int(e) >= int(TFscECFEstado::estLivre) && Agora().date() > DiaMovimento.date()) {
        if (e == TFscECFEstado::estLivre)
            e = TFscECFEstado::estRequerZ;
        else if (e == TFscECFEstado::estBloqueada)
            e = TFscECFEstado::estRequerX;
    }
    // States ordered before estLivre make no sense for an active driver and become free. The test
    // depends on the order of the enumeration.
    if (int(e) < int(TFscECFEstado::estLivre))
        e = TFscECFEstado::estLivre;
    SetEstado(e);
    // Called after the state is stored, so the hook sees the new value and may replace it; the
    // comparison and the result below read the stored state again for that reason.
    EstadoVirtual();
    if (EstadoArmazenado() != anterior)
        GravaArqINI();
    RegistraLog(QStringLiteral("GetEstado ") + EstadoToStr(EstadoArmazenado()));
    return EstadoArmazenado();
}

// ----- read-outs

QDateTime TFscECFVirtualClass::DataHora()
{
    const QDateTime d = Agora();
    RegistraLog(QStringLiteral("GetDataHora: ") + d.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")));
    return d;
}

// Generates a getter that evaluates the expression once, logs it and returns the same value, so
// log and result cannot differ. Log is the name of one of the small macros below, which turns the
// value into text.
#define LEITURA(Tipo, Nome, Texto, Expr, Log)                                                                       \
    Tipo TFscECFVirtualClass::Nome()                                                                               \
    {                                                                                                              \
        const Tipo r = Expr;                                                                                       \
        RegistraLog(QStringLiteral(Texto) + Log(r));                                                               \
        return r;                                                                                                  \
    }
#define TXT(r) (r)
#define VAL(r) FloatToStr(r)
#define DTH(r) (r).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"))
// True is logged as -1, while the state file has 1 for it; boolIni writes that one.
#define LOG_BOOL(r) ((r) ? QStringLiteral("-1") : QStringLiteral("0"))

// Counters come out as text padded to six digits, or three for the printer number and NumCRO.
// Amounts are rounded to two decimals on the way out and the stored totals are not changed by
// reading.
LEITURA(QString, NumCupom, "GetNumCupom: ", seis(NumCupomV), TXT)
LEITURA(QString, NumECF, "GetNumECF: ", tres(NumECFV), TXT)
LEITURA(QString, NumSerie, "GetNumSerie: ", NumSerieV, TXT)
LEITURA(QString, NumVersao, "GetNumVersao: ", QStringLiteral("0.9.0a"), TXT)
LEITURA(Money, SubTotal, "GetSubTotal: ", fscecf::Arredonda2(m_cupom.Subtotal + m_cupom.SubTotalISSQN), VAL)
LEITURA(Money, TotalPago, "GetTotalPago: ", fscecf::Arredonda2(m_cupom.TotalPago), VAL)
LEITURA(QString, NumReducoesZRestantes, "GetNumReducoesZRestantes: ", QStringLiteral("9999"), TXT)
LEITURA(QString, CNPJ, "GetCNPJ: ", CNPJV, TXT)
LEITURA(QString, IE, "GetIE: ", IEV, TXT)
LEITURA(QString, IM, "GetIM: ", IMV, TXT)
LEITURA(QString, UsuarioAtual, "GetUsuarioAtual: ", QStringLiteral("0001"), TXT)
LEITURA(QDateTime, DataHoraSB, "GetDataHoraSB: ", QDateTime(QDate(2013, 12, 30), QTime(11, 12)), DTH)
LEITURA(QString, SubModeloECF, "GetSubModeloECF: ", QStringLiteral("Virtual"), TXT)
LEITURA(QString, PAF, "GetPAF: ", PAFV, TXT)
LEITURA(QDateTime, DataMovimento, "GetDataMovimento: ", DiaMovimento, DTH)
LEITURA(Money, GrandeTotal, "GetGrandeTotal: ", fscecf::Arredonda2(GrandeTotalV), VAL)
LEITURA(QString, NumCRO, "GetNumCRO: ", tres(NumCROV), TXT)
LEITURA(QString, NumCCF, "GetNumCCF: ", seis(NumCCFV), TXT)
LEITURA(QString, NumGNF, "GetNumGNF: ", seis(NumGNFV), TXT)
LEITURA(QString, NumGRG, "GetNumGRG: ", seis(NumGRGV), TXT)
LEITURA(QString, NumCDC, "GetNumCDC: ", seis(NumCDCV), TXT)
LEITURA(QString, NumCFC, "GetNumCFC: ", seis(CuponsCancelados + CuponsCanceladosEmAberto), TXT)
LEITURA(QString, NumGNFC, "GetNumGNFC: ", seis(CNFCancelados), TXT)
LEITURA(QString, NumCRZ, "GetNumCRZ: ", seis(ReducoesZ), TXT)
LEITURA(Money, VendaBruta, "GetVendaBruta: ", fscecf::Arredonda2(VendaBrutaV), VAL)
LEITURA(Money, TotalAcrescimos, "GetTotalAcrescimos: ", fscecf::Arredonda2(TotalAcrescimosV), VAL)
LEITURA(Money, TotalDescontos, "GetTotalDescontos: ", fscecf::Arredonda2(TotalDescontosV), VAL)
LEITURA(Money, TotalCancelamentos, "GetTotalCancelamentos: ", fscecf::Arredonda2(CuponsCanceladosTotal), VAL)
LEITURA(Money, TotalCancelamentosEmAberto, "GetTotalCancelamentosEmAberto: ",
        fscecf::Arredonda2(CuponsCanceladosEmAbertoTotal), VAL)
LEITURA(Money, TotalAcrescimosISSQN, "GetTotalAcrescimosISSQN: ", fscecf::Arredonda2(TotalAcrescimosISSQNV), VAL)
LEITURA(Money, TotalDescontosISSQN, "GetTotalDescontosISSQN: ", fscecf::Arredonda2(TotalDescontosISSQNV), VAL)
LEITURA(Money, TotalCancelamentosISSQN, "GetTotalCancelamentosISSQN: ",
        fscecf::Arredonda2(CuponsCanceladosTotalISSQN), VAL)
LEITURA(Money, TotalCancelamentosEmAbertoISSQN, "GetTotalCancelamentosEmAbertoISSQN: ",
        fscecf::Arredonda2(CuponsCanceladosEmAbertoTotalISSQN), VAL)
LEITURA(Money, TotalCancelamentosOPNF, "GetTotalCancelamentosOPNF: ", fscecf::Arredonda2(CNFCanceladosTotal), VAL)
LEITURA(QString, NumCOOInicial, "GetNumCOOInicial: ", seis(COOInicial), TXT)
LEITURA(bool, HorarioVerao, "GetHorarioVerao: ", HorarioVeraoV, LOG_BOOL)
LEITURA(bool, Arredonda, "GetArredonda: ", ArredondaV, LOG_BOOL)

#define TOTAL_ALIQUOTA(Nome, Pos)                                                                                  \
    Money TFscECFVirtualClass::Nome()                                                                              \
    {                                                                                                              \
        const TFscECFAliquotas& a = Aliquotas();                                                                   \
        const Money r = a.size() > Pos ? fscecf::Arredonda2(a[Pos].Total) : Money();                               \
        RegistraLog(QStringLiteral("Get" #Nome ": ") + FloatToStr(r));                                             \
        return r;                                                                                                  \
    }
TOTAL_ALIQUOTA(TotalSubstituicaoTributaria, 0)
TOTAL_ALIQUOTA(TotalIsencao, 1)
TOTAL_ALIQUOTA(TotalNaoTributado, 2)
TOTAL_ALIQUOTA(TotalSubstituicaoTributariaISSQN, 3)
TOTAL_ALIQUOTA(TotalIsencaoISSQN, 4)
TOTAL_ALIQUOTA(TotalNaoTributadoISSQN, 5)

int TFscECFVirtualClass::NumUltimoItem()
{
    // Cancelled items count too, since they stay in the list with quantity zero.
    const int n = int(m_cupom.Itens.size());
    RegistraLog(QStringLiteral("GetNumUltimoItem: ") + QString::number(n));
    return n;
}

// ----- tables

void TFscECFVirtualClass::CarregaAliquotas() { RegistraLog(QStringLiteral("CarregaAliquotas")); LeArqINI(); }
// A table cannot be reloaded alone: this reads the whole state, coupon and counters included, and
// drops changes made in memory since the last save. The same holds for the loaders and the
// LerTotais methods below.
void TFscECFVirtualClass::CarregaFormasPagamento() { RegistraLog(QStringLiteral("CarregaFormasPagamento")); LeArqINI(); }
void TFscECFVirtualClass::CarregaRelatoriosGerenciais() { RegistraLog(QStringLiteral("CarregaRelatoriosGerenciais")); LeArqINI(); }
void TFscECFVirtualClass::CarregaComprovantesNaoFiscais() { RegistraLog(QStringLiteral("CarregaComprovantesNaoFiscais")); LeArqINI(); }
void TFscECFVirtualClass::LerTotaisAliquota() { RegistraLog(QStringLiteral("LerTotaisAliquota")); CarregaAliquotas(); }
void TFscECFVirtualClass::LerTotaisFormaPagamento() { RegistraLog(QStringLiteral("LerTotaisFormaPagamento")); CarregaFormasPagamento(); }
void TFscECFVirtualClass::LerTotaisRelatoriosGerenciais() { RegistraLog(QStringLiteral("LerTotaisRelatoriosGerenciais")); CarregaRelatoriosGerenciais(); }
void TFscECFVirtualClass::LerTotaisComprovanteNaoFiscal() { RegistraLog(QStringLiteral("LerTotaisComprovanteNaoFiscal")); CarregaComprovantesNaoFiscais(); }

namespace {
// Trimmed and cut to 20 characters before the duplicate test, so two long descriptions with the
// same first 20 characters count as one.
QString descricao20(const QString& d) { return d.trimmed().left(20); }

template <typename Lista>
bool temDescricao(const Lista& tabela, const QString& d)
{
    for (const auto& e : tabela)
        if (e.Descricao.trimmed().toUpper() == d.toUpper())
            return true;
    return false;
}
} // namespace

// A rate that already exists with the same value and type is left alone without an error, so
// programming it again at each start is harmless. The same value may exist once as T and once as
// S.
void TFscECFVirtualClass::ProgramaAliquota(Money aliquota, QChar tipo, const QString&)
{
    RegistraOperacao(QStringLiteral("ProgramaAliquota"));
    const QChar t = tipo.toUpper();
    TFscECFAliquotas& tabela = Aliquotas();
    for (const auto& a : tabela)
        if (a.Aliquota == aliquota && a.Tipo == t)
            return;
    TFscECFAliquota a;
    // Add then sets Sequencia to the new count, which is the same number as this index while the
    // entries keep their order.
    a.Indice = dois(int(tabela.size()) + 1);
    a.Aliquota = aliquota;
    a.SetTipo(t);
    Guardado([&] {
        tabela.Add(a);
        GravaArqINI();
    });
}

// Each table gets an entry only when none has the description; the new
// entry is saved at once.
void TFscECFVirtualClass::ProgramaFormaPagamento(const QString& descricao, bool permiteVinculado, const QString&)
{
    RegistraOperacao(QStringLiteral("ProgramaFormaPagamento"));
    TFscECFFormasPagamento& tabela = FormasPagamento();
    TFscECFFormaPagamento f;
    // No plus one here, unlike the other tables: the index of a payment form is its position, with
    // "00" taken by the change entry.
    f.Indice = dois(int(tabela.size()));
    f.Descricao = descricao20(descricao);
    f.PermiteVinculado = permiteVinculado;
    AcrescentaNaTabela(tabela, f);
}

void TFscECFVirtualClass::ProgramaRelatoriosGerenciais(const QString& descricao, const QString&)
{
    RegistraOperacao(QStringLiteral("ProgramaRelatoriosGerenciais"));
    TFscECFRelatoriosGerenciais& tabela = RelatoriosGerenciais();
    TFscECFRelatorioGerencial r;
    r.Indice = dois(int(tabela.size()) + 1);
    r.Descricao = descricao20(descricao);
    AcrescentaNaTabela(tabela, r);
}

void TFscECFVirtualClass::ProgramaComprovanteNaoFiscal(const QString& descricao, const QString& tipo, const QString&)
{
    RegistraOperacao(QStringLiteral("ProgramaComprovanteNaoFiscal"));
    TFscECFComprovantesNaoFiscais& tabela = ComprovantesNaoFiscais();
    TFscECFComprovanteNaoFiscal c;
    c.Indice = dois(int(tabela.size()) + 1);
    c.Descricao = descricao20(descricao);
    // A blank type or "V", in either case, allows a linked voucher; other types do not.
    c.PermiteVinculado = tipo.trimmed().isEmpty() || tipo.toUpper() == QLatin1String("V");
    AcrescentaNaTabela(tabela, c);
}

template <typename Lista, typename Entrada>
void TFscECFVirtualClass::AcrescentaNaTabela(Lista& tabela, const Entrada& e)
{
    // An existing description is accepted quietly and the stored entry keeps its index and flags,
    // even if the new ones differ.
    if (temDescricao(tabela, e.Descricao))
        return;
    Guardado([&] {
        tabela.push_back(e);
        GravaArqINI();
    });
}

// ----- coupon

void TFscECFVirtualClass::AbreCupom()
{
    RegistraLog(QStringLiteral("AbreCupom"));
    // Refreshes the state first, so that the test below sees a pending Z or X when the date has
    // changed.
    EstadoAtual();
    if (!TestaPodeAbrirCupom())
        return;   // the error hook took the refusal
    // The coupon, the state and the counter change in memory and AbreDocumento saves them
    // together. If the hook or the save fails, the previous coupon comes back with the reload.
    Guardado([&] {
        m_cupom.Clear();
        SetEstado(TFscECFEstado::estVenda);
        ++NumCCFV;
        EnviaConsumidorVirtual();
        AbreDocumento();
    });
}

// Sells one item: the coupon records it, then the driver adds its gross value to the running
// totals and its net value to the rate's total. An adjustment given with the sale is applied as a
// second operation on the new item.
void TFscECFVirtualClass::VendeItem(const QString& codigo, const QString& descricao, const QString& aliquotaICMS,
                                    Money qtd, Money valorUnitario, Money valorDescontoAcrescimo,
                                    const QString& unidade, const QString& tipoDescontoAcrescimo,
                                    const QString& descontoAcrescimo, int codDepartamento)
{
    RegistraOperacao(QStringLiteral("VendeItem"));
    Testa(EstadoAtual() == TFscECFEstado::estVenda, QStringLiteral("O Estado nao é \"VENDA\" Cupom não Aberto"));
    // Quantity and price must be above zero; a quantity of zero is the mark of a cancelled item
    // elsewhere.
    Testa(qtd.isPositive() && valorUnitario.isPositive() && !codigo.isEmpty() && !descricao.isEmpty(),
          QStringLiteral("Erro. Parâmetros inválidos."));
    const TFscECFAliquota* aliquota = AchaAliquotaIndice(aliquotaICMS);
    Testa(aliquota, QStringLiteral("Aliquota ") + aliquotaICMS + QStringLiteral(" Inválida"));
    // The position is tested here, before the guarded part, so a bad table throws without a
    // reload.
    const int pos = int(aliquota->Sequencia) - 1;
    AliquotaDaPosicao(pos);
    Guardado([&] {
        const TFscECFVirtualClassItemCupom& item =
            m_cupom.VendeItem(codigo, descricao, codDepartamento, unidade, *aliquota, qtd, valorUnitario);
        const Money bruto = item.ValorBruto(ArredondaV);
        GrandeTotalV += bruto;
        VendaBrutaV += bruto;
        TFscECFAliquota& a = AliquotaDaPosicao(pos);
        a.Total += item.ValorLiquido(ArredondaV);
        // Uses the coupon's own record, so the hook receives the item with its final number and
        // rate position.
        VendeItemVirtual(m_cupom.Itens.back());
        // The adjustment saves the state itself, so the direct save is needed just for a sale
        // without one. Number 0 addresses the item added above. If the adjustment is refused, the
        // sale goes with it, since both are inside the guarded step.
        if (valorDescontoAcrescimo.isPositive())
            DescontoAcrescimoItemAnterior(valorDescontoAcrescimo, descontoAcrescimo, tipoDescontoAcrescimo, 0);
        else
            GravaArqINI();
    });
}

// Applies a discount ("D") or a surcharge (other values) to an item, given as a percentage or as
// an amount. valor is expected unsigned; the sign is set further down from the kind.
void TFscECFVirtualClass::DescontoAcrescimoItemAnterior(Money valor, const QString& descontoAcrescimo,
                                                        const QString& tipoDescontoAcrescimo, int numItem)
{
    RegistraOperacao(QStringLiteral("DescontoAcrescimoItemAnterior"));
    Testa(EstadoAtual() == TFscECFEstado::estVenda, QStringLiteral("O Estado nao é \"VENDA\""));
    const int n = ItemValido(numItem);
    TFscECFVirtualClassItemCupom& item = m_cupom.Itens[size_t(n - 1)];
    Testa(!item.DescAcres.isPositive(), QStringLiteral("Item (") + tres(n) + QStringLiteral(") já recebeu Acréscimo."));
    Testa(!item.DescAcres.isNegative(), QStringLiteral("Item (") + tres(n) + QStringLiteral(") já recebeu Desconto."));
    const bool desconto = descontoAcrescimo.toUpper() == QLatin1String("D");
    const QString nome = desconto ? QStringLiteral("DESCONTO") : QStringLiteral("ACRESCIMO");
    const Money bruto = item.ValorBruto(ArredondaV);
    Money percentual, valorAjuste;
    const bool porcentagem = tipoDescontoAcrescimo == QLatin1String("%");
    // Both branches produce the percentage for the limit check and the amount in cents. 10 % on
    // 50.00 gives 5.00, and an amount of 5.00 on 50.00 gives 10 %.
    if (porcentagem) {
        percentual = valor;
        valorAjuste = ajustaRacional(i128(bruto.raw()) * valor.raw(), i128(100) * Money::Scale * Money::Scale,
                                     ArredondaV);
    } else {
        // A gross value of zero, as in a cancelled item, counts as 100 % and is refused below,
        // which also avoids dividing by zero.
        percentual = bruto.isZero() ? Money::fromUnits(100)
                                    : fscecf::Arredonda2(Money::fromRatio(valor.raw() * 100, bruto.raw()));
        valorAjuste = Ajusta(valor);
    }
    // The limit applies to surcharges as well as discounts. It has to be tested before percentual
    // is cleared for adjustments given as amounts.
    Testa(percentual < Money::fromUnits(100), nome + QStringLiteral(" maior do que 99,99%"));
    if (desconto)
        valorAjuste = -valorAjuste;
    // Tells the hook which form was used: a value of zero means the adjustment was given as an
    // amount.
    if (!porcentagem)
        percentual = Money();
    Guardado([&] {
        m_cupom.DescontoAcrescimoItem(n, valorAjuste);
        TFscECFAliquota& a = AliquotaDaPosicao(item.PosAliq);
        const bool iss = a.Tipo == u'S';
        // A surcharge raises the grand total and the gross sale; a discount changes neither and
        // goes to its own total, stored as a positive number.
        if (!valorAjuste.isNegative()) {
            (iss ? TotalAcrescimosISSQNV : TotalAcrescimosV) += valorAjuste;
            GrandeTotalV += valorAjuste;
            VendaBrutaV += valorAjuste;
        } else {
            (iss ? TotalDescontosISSQNV : TotalDescontosV) += valorAjuste.abs();
        }
        a.Total = semNegativo(a.Total + valorAjuste);
        DescontoAcrescimoItemAnteriorVirtual(m_cupom.Itens[size_t(n - 1)], percentual);
        GravaArqINI();
    });
}

// Ends the sale phase: distributes an adjustment over the rates and moves the printer to the
// payment state, which EfetuaPagamento and FechaCupom demand. It also serves non-fiscal coupons.
void TFscECFVirtualClass::SubtotalizaCupom(Money descontoAcrescimo, const QString& mensagemRodape)
{
    RegistraOperacao(QStringLiteral("SubtotalizaCupom"));
    const TFscECFEstado e = EstadoAtual();
    Testa(e == TFscECFEstado::estVenda || e == TFscECFEstado::estNaoFiscal,
          QStringLiteral("O Estado nao é \"VENDA\" Cupom não Aberto"));
    // Both subtotals count, so a coupon with S items alone passes, while one whose items are all
    // cancelled does not.
    Testa((m_cupom.Subtotal + m_cupom.SubTotalISSQN).isPositive(), QStringLiteral("Nenhum Item foi vendido ainda"));
    Guardado([&] {
        // Has to come first: the totals below use the shares that this call computes for the two
        // kinds of rate.
        m_cupom.SubTotaliza(descontoAcrescimo);
        SetEstado(TFscECFEstado::estPagamento);
        if (!descontoAcrescimo.isNegative()) {
            TotalAcrescimosV += m_cupom.DescontoAcrescimo;
            TotalAcrescimosISSQNV += m_cupom.DescontoAcrescimoISSQN;
            VendaBrutaV += descontoAcrescimo;
            GrandeTotalV += descontoAcrescimo;
        } else {
            TotalDescontosV += m_cupom.DescontoAcrescimo.abs();
            TotalDescontosISSQNV += m_cupom.DescontoAcrescimoISSQN.abs();
        }
        // Replaces what the items had added to the rate table by the coupon's rate entries, which
        // now include the shares of the adjustment. The items are taken out first; adding before
        // that would count the sale twice. Coupons without rate entries skip this.
        if (!m_cupom.Aliquotas.empty()) {
            TFscECFAliquotas& tabela = Aliquotas();
            auto total = [&](int pos) -> Money* {
                return pos >= 0 && pos < int(tabela.size()) ? &tabela[size_t(pos)].Total : nullptr;
            };
            for (const auto& i : m_cupom.Itens)
                if (Money* t = total(i.PosAliq))
                    *t = semNegativo(*t - i.ValorLiquido(ArredondaV));
            for (const auto& a : m_cupom.Aliquotas)
                if (Money* t = total(a.PosAliq))
                    *t = semNegativo(*t + a.Total());
        }
        SubtotalizaCupomVirtual(mensagemRodape);
        GravaArqINI();
    });
}

// Registers one payment, and the change as well when the total is reached. Several payments are
// possible while the amount paid is below the total.
void TFscECFVirtualClass::EfetuaPagamento(const QString& codFormaPagto, Money valor, const QString& observacao, bool,
                                          int)
{
    RegistraOperacao(QStringLiteral("EfetuaPagamento"));
    Testa(EstadoAtual() == TFscECFEstado::estPagamento, QStringLiteral("O Estado nao é \"PAGAMENTO\""));
    Testa(SubTotal() > TotalPago(), QStringLiteral("Total pago já foi atingido Cupom deve ser encerrado"));
    const TFscECFFormaPagamento* forma = AchaFPGIndice(codFormaPagto);
    Testa(forma, QStringLiteral("Forma de Pagamento ") + codFormaPagto + QStringLiteral(" Inválida"));
    // The index doubles as the position in the table. Position 0 collects change, so it is refused
    // as a payment, and so is an index that is not a number, since toInt then gives 0.
    const int pos = forma->Indice.toInt();
    Testa(pos > 0, QStringLiteral("Forma de Pagamento ") + forma->Indice + u'-' + forma->Descricao
                       + QStringLiteral(" não pode ser usada para Pagamentos"));
    Guardado([&] {
        TFscECFFormasPagamento& formas = FormasPagamento();
        Testa(pos < int(formas.size()), QStringLiteral("Forma de Pagamento ") + codFormaPagto + QStringLiteral(" Inválida"));
        // A copy, because recording the change below appends to the same list and can move its
        // elements.
        const TFscECFVirtualClassPagamentoCupom p = m_cupom.EfetuaPagamento(observacao, pos, valor);
        formas[size_t(pos)].Total = fscecf::Arredonda2(formas[size_t(pos)].Total + p.Valor);
        const Money subtotal = m_cupom.Subtotal + m_cupom.SubTotalISSQN;
        // Example: a total of 27.50 paid with 30.00. The form chosen gains 30.00, the entry at
        // position 0 gains 2.50, and the change is recorded as a payment named "TROCO" that leaves
        // TotalPago at 30.00.
        if (m_cupom.TotalPago >= subtotal) {
            const Money troco = fscecf::Arredonda2(m_cupom.TotalPago - subtotal);
            if (troco.isPositive()) {
                formas[0].Total = fscecf::Arredonda2(formas[0].Total + troco);
                m_cupom.EfetuaPagamento(QStringLiteral("TROCO"), 0, -troco);
            }
        }
        EfetuaPagamentoVirtual(p);
        GravaArqINI();
    });
}

// Closes the coupon but keeps its contents: CancelaCupom and AbreCupomVinculado work on the last
// coupon after it is closed, and the next opening clears it.
void TFscECFVirtualClass::FechaCupom(const QString& observacao, int indiceBMP)
{
    RegistraOperacao(QStringLiteral("FechaCupom"));
    Testa(EstadoAtual() == TFscECFEstado::estPagamento,
          QStringLiteral("O Estado nao é \"PAGAMENTO\", não houve SubTotal"));
    // Compares unrounded values, so a shortfall of up to 10 raw units, 0.001, is tolerated.
    Testa(m_cupom.Subtotal + m_cupom.SubTotalISSQN - m_cupom.TotalPago <= Money::fromRaw(10),
          QStringLiteral("Total Pago é inferior ao Total do Cupom"));
    QString obs = observacao;
    // Existing CRLF pairs are first reduced to LF, since replacing LF directly would turn each
    // pair into CR CR LF.
    obs.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n"), CRLF);
    Guardado([&] {
        EnviaConsumidorVirtual();
        FechaCupomVirtual(obs, indiceBMP);
        SetEstado(TFscECFEstado::estLivre);
        GravaArqINI();
    });
}

// Refuses when there is nothing to cancel: the coupon has no items of either kind and no sale or
// non-fiscal coupon is open. A closed coupon still in memory passes, and so does an open one
// without items.
void TFscECFVirtualClass::VerificaPodeCancelarCupom(int)
{
    RegistraLog(QStringLiteral("VerificaPodeCancelarCupom"));
    const TFscECFEstado e = EstadoArmazenado();
    Testa(!(m_cupom.Itens.empty() && e != TFscECFEstado::estVenda && m_cupom.CNFs.empty()
            && e != TFscECFEstado::estNaoFiscal),
          QStringLiteral("Último Documento não é Cupom"));
}

// Cancels the coupon in memory, open or closed, by taking everything it added back out of the
// totals and tables. The number passed in serves the callback and the check; the amounts come from
// the coupon in memory.
void TFscECFVirtualClass::CancelaCupom(int numCOOCancelar)
{
    RegistraOperacao(QStringLiteral("CancelaCupom"));
    const int coo = numCOOCancelar == 0 ? NumCupomV : numCOOCancelar;
    EstadoAtual();
    // A callback replaces the built-in check altogether: its answer alone decides.
    if (QuandoCancelarCupom) {
        bool permite = true;
        QuandoCancelarCupom(coo, m_cupom, permite);
        Testa(permite, QStringLiteral("Cancelamento não permitido pela aplicação"));
    } else {
        VerificaPodeCancelarCupom(coo);
    }
    // Taken before the work starts, since the coupon is emptied at the end.
    const bool naoFiscal = !m_cupom.CNFs.empty();
    Guardado([&] {
        const TFscECFEstado e = EstadoArmazenado();
        bool aberto = e == TFscECFEstado::estVenda || e == TFscECFEstado::estPagamento
                      || e == TFscECFEstado::estNaoFiscal;
        // Cancelling a closed coupon is a document of its own and takes a new number; an open one
        // is cancelled under the number it has.
        if (!aberto)
            ++NumCupomV;
        // The hook may raise the number itself. If it does, the cancellation counts as that of an
        // issued coupon, whatever the state was.
        const int cooAntes = NumCupomV;
        CancelaCupomVirtual();
        if (NumCupomV != cooAntes)
            aberto = false;
        // p and q become the cancelled amounts before discounts. A sale of 100.00 with 10.00 off
        // the subtotal has Subtotal 90.00; the 10.00 is added back and 100.00 is counted as
        // cancelled, while the discount total drops by 10.00. Surcharges are part of the subtotal
        // already and stay in.
        Money p = m_cupom.Subtotal, q = m_cupom.SubTotalISSQN;
        if (!m_cupom.DescontoAcrescimoTotal().isNegative()) {
            TotalAcrescimosV -= m_cupom.DescontoAcrescimo;
            TotalAcrescimosISSQNV -= m_cupom.DescontoAcrescimoISSQN;
        } else {
            TotalDescontosV -= m_cupom.DescontoAcrescimo.abs();
            TotalDescontosISSQNV -= m_cupom.DescontoAcrescimoISSQN.abs();
            p += m_cupom.DescontoAcrescimo.abs();
            q += m_cupom.DescontoAcrescimoISSQN.abs();
        }
        TFscECFAliquotas& tabela = Aliquotas();
        auto aliquota = [&](int pos) -> TFscECFAliquota* {
            return pos >= 0 && pos < int(tabela.size()) ? &tabela[size_t(pos)] : nullptr;
        };
        for (const auto& a : m_cupom.Aliquotas)
            if (TFscECFAliquota* t = aliquota(a.PosAliq))
                t->Total = semNegativo(fscecf::Arredonda2(t->Total - a.Total()));
        for (const auto& i : m_cupom.Itens) {
            // Items cancelled earlier have already been taken out of the totals by
            // CancelaItemVendido.
            if (!i.Qtd.isPositive())
                continue;
            TFscECFAliquota* t = aliquota(i.PosAliq);
            const bool iss = t && t->Tipo == u'S';
            // Normally the rate entries above have settled the table; the items do it themselves
            // just when the coupon has no such entries, otherwise the sale would be subtracted
            // twice.
            if (m_cupom.Aliquotas.empty() && t)
                t->Total = semNegativo(fscecf::Arredonda2(t->Total - i.ValorLiquido(ArredondaV)));
            // Adjustments on items leave their day totals here, and a discount is added back to
            // the cancelled amount in the same way as one on the subtotal.
            if (i.DescAcres.isPositive()) {
                (iss ? TotalAcrescimosISSQNV : TotalAcrescimosV) -= i.DescAcres;
            } else if (i.DescAcres.isNegative()) {
                (iss ? TotalDescontosISSQNV : TotalDescontosV) -= i.DescAcres.abs();
                (iss ? q : p) += i.DescAcres.abs();
            }
        }
        // Three separate tallies: non-fiscal coupons, sales cancelled while open and sales
        // cancelled after closing. NumCFC reports the sum of the last two.
        if (naoFiscal) {
            ++CNFCancelados;
            CNFCanceladosTotal += p + q;
        } else if (aberto) {
            ++CuponsCanceladosEmAberto;
            CuponsCanceladosEmAbertoTotal += p;
            CuponsCanceladosEmAbertoTotalISSQN += q;
        } else {
            ++CuponsCancelados;
            CuponsCanceladosTotal += p;
            CuponsCanceladosTotalISSQN += q;
        }
        TFscECFFormasPagamento& formas = FormasPagamento();
        // The change record has position 0 and a positive value, so this loop also takes the
        // change back out of its entry.
        for (const auto& pg : m_cupom.Pagamentos)
            if (pg.PosFPG >= 0 && pg.PosFPG < int(formas.size()))
                formas[size_t(pg.PosFPG)].Total =
                    semNegativo(fscecf::Arredonda2(formas[size_t(pg.PosFPG)].Total - pg.Valor));
        TFscECFComprovantesNaoFiscais& cnfs = ComprovantesNaoFiscais();
        for (const auto& c : m_cupom.CNFs)
            if (c.PosCNF >= 0 && c.PosCNF < int(cnfs.size()))
                cnfs[size_t(c.PosCNF)].Total = semNegativo(fscecf::Arredonda2(cnfs[size_t(c.PosCNF)].Total - c.Valor));
        // With the coupon empty and the state free, a second cancellation is refused by
        // VerificaPodeCancelarCupom.
        m_cupom.Clear();
        SetEstado(TFscECFEstado::estLivre);
        GravaArqINI();
    });
}

void TFscECFVirtualClass::CancelaItemVendido(int numItem)
{
    RegistraOperacao(QStringLiteral("CancelaItemVendido"));
    Testa(EstadoAtual() == TFscECFEstado::estVenda, QStringLiteral("O Estado nao é \"VENDA\""));
    // Zero is refused here because ItemValido would take it for the last item; a cancellation has
    // to name its item.
    Testa(numItem != 0, QStringLiteral("Item (") + tres(numItem) + QStringLiteral(") fora da Faixa."));
    const int n = ItemValido(numItem);
    Testa(m_cupom.Itens[size_t(n - 1)].Qtd.isPositive(),
          QStringLiteral("Item (") + tres(n) + QStringLiteral(") já foi cancelado."));
    Guardado([&] {
        // The hook runs while the item still has its quantity and price, so it can use them.
        CancelaItemVendidoVirtual(n);
        // A copy, because CancelaItem sets the quantity and the adjustment to zero and the amounts
        // are still needed below.
        const TFscECFVirtualClassItemCupom item = m_cupom.Itens[size_t(n - 1)];
        const Money liquido = item.ValorLiquido(ArredondaV), bruto = item.ValorBruto(ArredondaV);
        const Money d = item.DescAcres;
        TFscECFAliquota& a = AliquotaDaPosicao(item.PosAliq);
        const bool iss = a.Tipo == u'S';
        m_cupom.CancelaItem(n);
        (iss ? CuponsCanceladosEmAbertoTotalISSQN : CuponsCanceladosEmAbertoTotal) += d.isPositive() ? liquido : bruto;
        if (!d.isNegative())
            (iss ? TotalAcrescimosISSQNV : TotalAcrescimosV) -= d;
        else
            (iss ? TotalDescontosISSQNV : TotalDescontosV) -= d.abs();
        a.Total = semNegativo(a.Total - liquido);
        GravaArqINI();
    });
}

void TFscECFVirtualClass::CancelaDescontoAcrescimoItem(int numItem, const QString& tipo)
{
    RegistraOperacao(QStringLiteral("CancelaDescontoAcrescimoItem"));
    Testa(EstadoAtual() == TFscECFEstado::estVenda, QStringLiteral("O Estado nao é \"VENDA\""));
    const int n = ItemValido(numItem);
    Testa(!m_cupom.Itens[size_t(n - 1)].DescAcres.isZero(),
          QStringLiteral("Item (") + tres(n) + QStringLiteral(") não possui Desconto ou Acréscimo."));
    Guardado([&] {
        // The coupon reverses its subtotal and base but keeps DescAcres in the item, so the amount
        // can be read below. It has to be cleared here, which also lets the item receive a new
        // adjustment.
        m_cupom.CancelaDescontoAcrescimoItem(n);
        TFscECFVirtualClassItemCupom& item = m_cupom.Itens[size_t(n - 1)];
        const Money valor = item.DescAcres;
        item.DescAcres = Money();
        TFscECFAliquota& a = AliquotaDaPosicao(item.PosAliq);
        const bool iss = a.Tipo == u'S';
        // Mirrors DescontoAcrescimoItemAnterior: a surcharge leaves the grand total and the gross
        // sale, a discount leaves just its own total.
        if (valor.isPositive()) {
            (iss ? TotalAcrescimosISSQNV : TotalAcrescimosV) -= valor;
            GrandeTotalV -= valor;
            VendaBrutaV -= valor;
        } else {
            Money& t = iss ? TotalDescontosISSQNV : TotalDescontosV;
            t = semNegativo(t - valor.abs());
        }
        a.Total = semNegativo(a.Total - valor);
        CancelaDescontoAcrescimoItemVirtual(item, tipo);
        GravaArqINI();
    });
}

// ----- non-fiscal coupons

void TFscECFVirtualClass::AbreNaoFiscal(const QString& cpfCnpj, const QString& nome, const QString&)
{
    RegistraOperacao(QStringLiteral("AbreNaoFiscal"));
    EstadoAtual();
    if (!TestaPodeAbrirCupom())
        return;   // the error hook took the refusal
    Guardado([&] {
        m_cupom.Clear();
        SetEstado(TFscECFEstado::estNaoFiscal);
        AbreNaoFiscalVirtual(cpfCnpj, nome);
        AbreDocumento();
    });
}

void TFscECFVirtualClass::RegistraItemNaoFiscal(const QString& codCNF, Money valor, const QString& obs)
{
    RegistraOperacao(QStringLiteral("RegistraItemNaoFiscal"));
    Testa(EstadoAtual() == TFscECFEstado::estNaoFiscal, QStringLiteral("Comprovante Não Fiscal não foi aberto"));
    Testa(valor.isPositive(), QStringLiteral("Valor deve ser maior que Zero"));
    const TFscECFComprovanteNaoFiscal* cnf = AchaCNFIndice(codCNF);
    Testa(cnf, QStringLiteral("Comprovante Não Fiscal ") + codCNF + QStringLiteral(" Inválido"));
    TFscECFComprovantesNaoFiscais& tabela = ComprovantesNaoFiscais();
    // The position is the distance from the start of the table, so the pointer must lead into this
    // same table and nothing may be added between the search and this line.
    const int pos = int(cnf - tabela.data());
    Guardado([&] {
        // Changes the coupon first: it refuses when sale items exist, and the table is then still
        // untouched.
        const TFscECFVirtualClassCNFCupom c = m_cupom.RegistraCNF(obs, pos, valor);
        tabela[size_t(pos)].Total = fscecf::Arredonda2(valor + tabela[size_t(pos)].Total);
        RegistraItemNaoFiscalVirtual(c);
        GravaArqINI();
    });
}

// Needs no subtotal or payment, unlike FechaCupom: Sangria calls it straight after registering its
// item, while the state is still estNaoFiscal.
void TFscECFVirtualClass::FechaNaoFiscal(const QString& observacao, int indiceBMP)
{
    RegistraOperacao(QStringLiteral("FechaNaoFiscal"));
    QString obs = observacao;
    obs.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1String("\n"), CRLF);
    Guardado([&] {
        EnviaConsumidorVirtual();
        FechaCupomVirtual(obs, indiceBMP);
        SetEstado(TFscECFEstado::estLivre);
        GravaArqINI();
    });
}

void TFscECFVirtualClass::CancelaItemNaoFiscal(int numItem)
{
    Testa(numItem >= 1 && numItem <= int(m_cupom.CNFs.size()),
          QStringLiteral("Item (") + tres(numItem) + QStringLiteral(") fora da Faixa."));
    Guardado([&] {
        CancelaItemVendidoVirtual(numItem);
        // A copy, because CancelaCNF sets the value in the list to zero and it is needed for both
        // totals below.
        const TFscECFVirtualClassCNFCupom c = m_cupom.CNFs[size_t(numItem - 1)];
        m_cupom.CancelaCNF(numItem);
        CNFCanceladosTotal += c.Valor;
        TFscECFComprovantesNaoFiscais& tabela = ComprovantesNaoFiscais();
        if (c.PosCNF >= 0 && c.PosCNF < int(tabela.size()))
            tabela[size_t(c.PosCNF)].Total = fscecf::Arredonda2(tabela[size_t(c.PosCNF)].Total - c.Valor);
        GravaArqINI();
    });
}

void TFscECFVirtualClass::Sangria(Money valor, const QString& obs, const QString& descricaoCNF, const QString&,
                                  int indiceBMP)
{
    // The search comes before the opening, so an unknown description fails without starting a
    // document.
    const TFscECFComprovanteNaoFiscal* cnf = AchaComprovanteNaoFiscalDescricao(descricaoCNF, true, true);
    if (!cnf)
        throw EFscECFErro(fscecf::Format(
            QStringLiteral("Não existe nenhum Comprovante Não Fiscal cadastrado como: \"%s\" "), {descricaoCNF}));
    // The index is copied because the steps below can reload the tables on an error, which would
    // leave cnf pointing at a destroyed entry.
    const QString indice = cnf->Indice;
    AbreNaoFiscal(QString(), QString(), QString());
    try {
        RegistraItemNaoFiscal(indice, valor, QString());
        FechaNaoFiscal(obs, indiceBMP);
    } catch (...) {
        // An error halfway would leave the non-fiscal coupon open and block the printer, so it is
        // cancelled. A failure of the cancellation is ignored and the first error is reported.
        try {
            CancelaCupom(0);
        } catch (...) {
        }
        throw;
    }
}

// ----- readings and reports

void TFscECFVirtualClass::LeituraX()
{
    RegistraOperacao(QStringLiteral("LeituraX"));
    // The state is kept from before the change, since it decides below whether a new day begins.
    // When an X reading is required it is allowed directly; in the other states the usual opening
    // test applies.
    const TFscECFEstado s = EstadoAtual();
    if (s != TFscECFEstado::estRequerX && !TestaPodeAbrirCupom())
        return;
    Guardado([&] {
        m_cupom.Clear();
        ++LeiturasX;
        SetEstado(TFscECFEstado::estLivre);
        // Pending Z or X states start a new movement day; an ordinary reading within the day
        // leaves the date and COOInicial alone.
        if (s == TFscECFEstado::estRequerZ || s == TFscECFEstado::estRequerX)
            AbreDia();
        LeituraXVirtual();
        AbreDocumento();
    });
}

// Closes the day: emits the reduction, resets the day's totals and blocks or frees the printer.
// The grand total and the document counters run on, except NumCERV.
void TFscECFVirtualClass::ReducaoZ(const QDateTime& dataHora)
{
    RegistraOperacao(QStringLiteral("ReducaoZ"));
    const TFscECFEstado s = EstadoAtual();
    Testa(s != TFscECFEstado::estBloqueada, QStringLiteral("Dia já foi fechado. Redução Z já emitida"));
    Testa(s == TFscECFEstado::estLivre || s == TFscECFEstado::estRequerZ,
          QStringLiteral("O Estado não é \"LIVRE\" Cancele o último Documento"));
    Guardado([&] {
        m_cupom.Clear();
        ++ReducoesZ;
        // The hook has to run before the resets below, while the day's totals are still there to
        // be printed.
        ReducaoZVirtual(dataHora);
        // A late reduction, for a day that has passed, frees the printer for today. One made
        // within the day blocks it until the date changes, when Estado turns the block into a
        // pending X reading.
        if (s == TFscECFEstado::estRequerZ) {
            SetEstado(TFscECFEstado::estLivre);
            DiaMovimento = Agora();
        } else {
            SetEstado(TFscECFEstado::estBloqueada);
        }
        NumCERV = 0;
        VendaBrutaV = Money();
        TotalDescontosV = TotalAcrescimosV = TotalDescontosISSQNV = TotalAcrescimosISSQNV = Money();
        CuponsCancelados = CuponsCanceladosEmAberto = CNFCancelados = 0;
        CuponsCanceladosTotal = CuponsCanceladosTotalISSQN = CuponsCanceladosEmAbertoTotal =
            CuponsCanceladosEmAbertoTotalISSQN = CNFCanceladosTotal = Money();
        for (auto& a : Aliquotas())
            a.Total = Money();
        for (auto& f : FormasPagamento())
            f.Total = Money();
        for (auto& c : ComprovantesNaoFiscais()) {
            c.Total = Money();
            c.Contador = 0;
        }
        for (auto& r : RelatoriosGerenciais())
            r.Contador = 0;
        AbreDia();
        AbreDocumento();
    });
}

void TFscECFVirtualClass::AbreRelatorioGerencial(int indice)
{
    RegistraOperacao(QStringLiteral("AbreRelatorioGerencial"));
    const TFscECFEstado s = EstadoAtual();
    Testa(s == TFscECFEstado::estLivre || s == TFscECFEstado::estRequerZ || s == TFscECFEstado::estRequerX,
          QStringLiteral("O Estado não é \"LIVRE\""));
    // Numbers below 1 select the first report; index 3 is looked up as "03".
    const QString nn = dois(qMax(indice, 1));
    const TFscECFRelatorioGerencial* r = AchaRelatorioGerencialIndice(nn);
    Testa(r, QStringLiteral("Relatório Gerencial ") + nn + QStringLiteral(" Inválido"));
    // The counters are raised in memory ahead of the guarded part. If a step in it fails, the
    // reload brings back the saved values and undoes them as well.
    ++NumGNFV;
    ++NumGRGV;
    ++NumCERV;
    ++const_cast<TFscECFRelatorioGerencial*>(r)->Contador;
    Guardado([&] {
        m_cupom.Clear();
        SetEstado(TFscECFEstado::estRelatorio);
        AbreRelatorioGerencialVirtual(qMax(indice, 1));
        AbreDocumento();
        GravaArqINI();
    });
}

void TFscECFVirtualClass::LinhaRelatorioGerencial(const QString&, int) { RegistraOperacao(QStringLiteral("LinhaRelatorioGerencial")); }
void TFscECFVirtualClass::LinhaCupomVinculado(const QString& linha) { LinhaRelatorioGerencial(linha, 0); }
void TFscECFVirtualClass::CortaPapel(bool) { RegistraOperacao(QStringLiteral("CortaPapel")); }

void TFscECFVirtualClass::AbreCupomVinculado(const QString& coo, const QString& codFormaPagto,
                                             const QString& codComprovanteNaoFiscal, Money valor)
{
    RegistraOperacao(QStringLiteral("AbreCupomVinculado"));
    Testa(!coo.trimmed().isEmpty(), QStringLiteral("COO inválido"));
    Testa(EstadoAtual() == TFscECFEstado::estLivre, QStringLiteral("O Estado não é \"LIVRE\""));
    // The payments of the last coupon are needed here, which is why this method does not clear the
    // coupon; further vouchers can then be opened for the same sale.
    Testa(!m_cupom.Pagamentos.empty(), QStringLiteral("Ultimo Documento não é Cupom"));
    // Shorter numbers are filled with zeros on the left, so "123" becomes "000123"; longer ones
    // stay whole.
    const QString cooPad = coo.trimmed().rightJustified(6, QLatin1Char('0'));
    const TFscECFFormaPagamento* forma = AchaFPGIndice(codFormaPagto);
    Testa(forma, QStringLiteral("Posição de Pagamento: ") + codFormaPagto + QStringLiteral(" inválida"));
    Testa(forma->PermiteVinculado, QStringLiteral("Forma de Pagamento: ") + forma->Indice + u'-' + forma->Descricao
                                       + QStringLiteral(" não permite Vinculado"));
    const int pos = forma->Indice.toInt();
    bool usada = false;
    // The payment form must be one used in that coupon, and index and position are again taken as
    // equal.
    for (const auto& p : m_cupom.Pagamentos)
        usada = usada || p.PosFPG == pos;
    Testa(usada, QStringLiteral("Forma de Pagamento: ") + forma->Descricao
                     + QStringLiteral(" não foi utilizada no Cupom anterior"));
    // The guarded step works on a copy, so it does not depend on the pointer into the table.
    const TFscECFFormaPagamento formaCopia = *forma;
    ++NumGNFV;
    ++NumCDCV;
    Guardado([&] {
        SetEstado(TFscECFEstado::estRelatorio);
        AbreCupomVinculadoVirtual(cooPad, formaCopia, valor, m_cupom.Subtotal + m_cupom.SubTotalISSQN,
                                  codComprovanteNaoFiscal);
        AbreDocumento();
    });
}

void TFscECFVirtualClass::FechaRelatorio()
{
    RegistraLog(QStringLiteral("FechaRelatorio"));
    // Without an open report this returns without an error, so a caller may close as a precaution.
    if (EstadoAtual() != TFscECFEstado::estRelatorio)
        return;
    SetEstado(TFscECFEstado::estLivre);
    Guardado([&] {
        FechaRelatorioVirtual();
        GravaArqINI();
    });
}

void TFscECFVirtualClass::MudaHorarioVerao()
{
    RegistraLog(QStringLiteral("MudaHorarioVerao"));
    // The flag is turned back by hand when saving fails; no reload is needed for a single value.
    HorarioVeraoV = !HorarioVeraoV;
    try {
        GravaArqINI();
    } catch (...) {
        HorarioVeraoV = !HorarioVeraoV;
        throw;
    }
}

void TFscECFVirtualClass::MudaHorarioVerao(bool horarioVerao)
{
    RegistraOperacao(QStringLiteral("MudaHorarioVerao"));
    // The other overload toggles, so it is called just when the wanted value differs; asking twice
    // for the same setting changes nothing.
    if (horarioVerao != HorarioVeraoV)
        MudaHorarioVerao();
}

void TFscECFVirtualClass::IdentificaOperador(const QString& nome)
{
    RegistraOperacao(QStringLiteral("IdentificaOperador"));
    // Changes memory alone; the name reaches the state file with the next operation that saves.
    Operador = nome;
}

void TFscECFVirtualClass::IdentificaPAF(const QString& linha1, const QString& linha2)
{
    RegistraOperacao(QStringLiteral("IdentificaPAF"));
    PAFV = linha1;
    // The two lines share one field, joined by a bar if both are filled: "A" and "B" give "A|B". A
    // blank second line leaves the first as it is.
    if (!linha2.isEmpty()) {
        if (!PAFV.isEmpty())
            PAFV += u'|';
        PAFV += linha2;
    }
}

QString TFscECFVirtualClass::TraduzTagBloco(const QString& tag, const QString& conteudo)
{
    // The closing tag is built from the opening one by dropping its "<": "<n>" gives "</n>". The
    // opening tag and the content are returned as they came, and the closing tag alone goes
    // through TraduzTag.
    return tag + conteudo + TraduzTag(QStringLiteral("</") + tag.mid(1));
}

// ------------------------------------------------------------ the component

TFscECFVirtual::TFscECFVirtual() { CriarClasseVirtual(); }

TFscECFVirtual::~TFscECFVirtual()
{
    // a printer still driven by this component's driver stops and has no model
    if (m_ecf && &m_ecf->ECF() == m_driver.get()) {
        // The printer refers to the driver owned here, so it has to let go before the driver is
        // destroyed. Stopping and removing the model are tried separately, so an error in one does
        // not prevent the other, and none leaves the destructor.
        try {
            m_ecf->Desativar();
        } catch (...) {
        }
        try {
            m_ecf->SetModelo(TFscECFModelo::ecfNenhum);
        } catch (...) {
        }
    }
    // The member is cleared before the printer is told, so a call back to SetECF with null finds
    // nothing to change and returns at once.
    if (TFscECF* ecf = std::exchange(m_ecf, nullptr)) {
        if (ecf->ECFVirtual() == this)
            ecf->ECFVirtualRemovido(this);
        m_driver->Vincula(nullptr);
    }
}

// Makes the driver with this component as its owner; replacing m_driver destroys the previous one.
void TFscECFVirtual::CriarClasseVirtual() { m_driver = std::make_unique<TFscECFVirtualClass>(this); }

// Links component and printer in both directions. The new pointer is stored before the other side
// is called, so a call back with the same printer ends at the first test and the two setters do
// not call each other endlessly.
void TFscECFVirtual::SetECF(TFscECF* ecf)
{
    if (ecf == m_ecf)
        return;
    TFscECF* antigo = m_ecf;
    m_ecf = ecf;
    // The old printer is released only if it still refers to this component; it may have been
    // given another one meanwhile.
    if (antigo && antigo->ECFVirtual() == this)
        antigo->SetECFVirtual(nullptr);
    m_driver->Vincula(ecf);
    if (ecf && ecf->ECFVirtual() != this)
        ecf->SetECFVirtual(this);
}
