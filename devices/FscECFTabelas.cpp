/*
 * Supplies text helpers for the printer code and the records for rates, payment forms, reports and
 * receipts, which write themselves as fields parted by "|" and read the same layout back. Reading
 * ignores a record with too few fields and throws on a malformed number. The Z record works in
 * stages: Zera marks its values as unset, the caller fills in what the device reports,
 * CompletaValores derives missing totals, and TextoReducaoZ writes the known ones as INI text.
 * Unset and zero must stay distinct throughout, because only unset values are derived or left out.
 */
#include "devices/FscECFTabelas.h"

#include "devices/FscECFErro.h"
#include "core/TextFold.h"

#include <QStringList>

namespace fscecf {

// Writes the shortest form, without trailing zeros: 12.5000 becomes "12" and "5" around the
// program's decimal separator, and 18.0000 becomes "18".
QString FloatToStr(Money v)
{
    int64_t raw = v.raw();
    // The sign is set aside because whole part and remainder are formatted apart; -0.5 has a whole
    // part of 0 and would lose its minus.
    const bool neg = raw < 0;
    if (neg)
        raw = -raw;
    QString s = QString::number(raw / Money::Scale);
    // The padding keeps the zeros after the point: 0.05 is raw 500, padded to "0500" and trimmed
    // to "05". Unpadded it would read as 0.5.
    QString frac = QStringLiteral("%1").arg(raw % Money::Scale, 4, 10, QLatin1Char('0'));
    while (frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (!frac.isEmpty())
        s += numberSeparators().decimal + frac;
    return neg ? QLatin1Char('-') + s : s;
}

QString TiraAcentos(const QString& s)
{
    // The two strings are parallel: a letter's place in the first is the place of its replacement
    // in the second, so they must have equal length and order.
    const QString& acc = textfold::accentedLetters();
    const QString& base = textfold::baseLetters();
    QString out;
    out.reserve(s.size());
    for (QChar c : s) {
        const int i = acc.indexOf(c);
        if (i >= 0)
            c = base.at(i);
        const ushort u = c.unicode();
        // Backspace, line feed, carriage return and printable ASCII pass; anything else becomes a
        // space. One character in gives one out, so column positions hold.
        if (u == 8 || u == 10 || u == 13 || (u >= 32 && u <= 126))
            out += c;
        else
            out += QLatin1Char(' ');
    }
    return out;
}

// Wraps at spaces where it can and keeps the breaks already in the text. A maxLines of zero or
// less means no limit; beyond a positive limit the remaining lines are dropped without notice.
QString QuebraLinhas(const QString& text, int columns, int maxLines)
{
    QString t = text;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    QStringList out;
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        // Without a usable width the paragraphs pass unwrapped, though the line limit below still
        // applies.
        if (columns <= 0) {
            out << para;
            continue;
        }
        QString rest = para;
        // An empty paragraph would skip the loop below, so its blank line is added here.
        if (rest.isEmpty())
            out << QString();
        while (!rest.isEmpty()) {
            if (rest.size() <= columns) {
                out << rest;
                break;
            }
            // The search starts one place past the last column, so a word that fills the line
            // exactly isn't split: "ABCDE FG" at 5 columns gives "ABCDE" and "FG".
            int cut = rest.lastIndexOf(QLatin1Char(' '), columns);
            // No space, or only one at the very start, forces a cut at the width. Cutting at
            // position 0 would put out an empty line.
            if (cut <= 0) {
                out << rest.left(columns);
                rest = rest.mid(columns);
            } else {
                out << rest.left(cut);
                rest = rest.mid(cut + 1);
            }
        }
    }
    if (maxLines > 0 && out.size() > maxLines)
        out = out.mid(0, maxLines);
    return out.join(QLatin1Char('\n'));
}

} // namespace fscecf

namespace {

const QString kTipoInvalido = QStringLiteral(
    "Valores válidos para TFscECFAliquota.Tipo: \"T\" - ICMS ou \"S\" - ISS");

// Line breaks part fields just like "|". A closing "|" adds one empty field at the end, which is
// why the readers test for a minimum count and not an exact one.
QStringList fields(const QString& text)
{
    QString t = text;
    t.replace(QLatin1Char('|'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

// Unlike a lenient read, bad text throws here, and the message quotes it as it was received.
Money toMoney(const QString& s)
{
    const auto m = Money::parse(s.trimmed());
    if (!m)
        throw EFscECFErro(QStringLiteral("'%1' não é um valor válido").arg(s));
    return *m;
}

int toInt(const QString& s)
{
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    if (!ok)
        throw EFscECFErro(QStringLiteral("'%1' não é um número inteiro válido").arg(s));
    return v;
}

// Accepts the words True and False in either case, or an integer where nonzero is true, so the
// "-1" written by boolText reads back as true. Other text throws from toInt.
bool toBool(const QString& s)
{
    const QString t = s.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    return toInt(t) != 0;
}

QString boolText(bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); }
// Rounds to cents before formatting, so digits beyond the second decimal don't survive writing a
// record and reading it back.
QString total2(Money m) { return fscecf::Arredonda2(m).toDecimalString(2).replace(QLatin1Char('.'), numberSeparators().decimal); }
const QString kDateTimeFormat = QStringLiteral("dd/MM/yyyy hh:mm:ss");

} // namespace

void TFscECFAliquota::SetTipo(QChar t)
{
    // Lower case is accepted, and a blank or null type counts as "T", which lets records without a
    // type load as ICMS.
    QChar u = t.toUpper();
    if (u == QLatin1Char(' ') || u.isNull())
        u = QLatin1Char('T');
    if (u != QLatin1Char('T') && u != QLatin1Char('S'))
        throw EFscECFErro(kTipoInvalido);
    Tipo = u;
}

QString TFscECFAliquota::AsString() const
{
    return QString::number(Sequencia) + u'|' + Indice + u'|' + fscecf::FloatToStr(Aliquota) + u'|'
           + Tipo + u'|' + total2(Total) + u'|';
}

void TFscECFAliquota::SetAsString(const QString& text)
{
    const QStringList f = fields(text);
    // A short record leaves the object as it was, without an error.
    if (f.size() < 5)
        return;
    // Fields are parsed into a temporary that replaces the object only at the end, so an exception
    // midway leaves the old values whole.
    TFscECFAliquota a;
    a.Sequencia = quint8(toInt(f[0]));
    a.Indice = f[1];
    a.Aliquota = toMoney(f[2]);
    // An empty type field is passed on as a space, which SetTipo turns into "T"; taking its first
    // character would read past the end.
    a.SetTipo(f[3].isEmpty() ? QChar(u' ') : f[3].at(0));
    a.Total = toMoney(f[4]);
    *this = a;
}

// Stricter than the rate's own SetTipo: lower case and blanks are refused here.
void TFscECFTotalizadorNaoTributado::SetTipo(QChar t)
{
    if (t != QLatin1Char('T') && t != QLatin1Char('S'))
        throw EFscECFErro(kTipoInvalido);
    Tipo = t;
}

QString TFscECFFormaPagamento::AsString() const
{
    return Indice + u'|' + Descricao + u'|' + boolText(PermiteVinculado) + u'|' + total2(Total) + u'|'
           + (Data.isValid() ? Data.toString(kDateTimeFormat) : QString()) + u'|' + Complemento + u'|';
}

void TFscECFFormaPagamento::SetAsString(const QString& text)
{
    const QStringList f = fields(text);
    if (f.size() < 6)
        return;
    TFscECFFormaPagamento p;
    p.Indice = f[0];
    p.Descricao = f[1];
    p.PermiteVinculado = toBool(f[2]);
    p.Total = toMoney(f[3]);
    // The date may be blank and then stays invalid, which AsString writes as an empty field. Text
    // that is present must match the shared format exactly or the whole record is refused.
    if (!f[4].trimmed().isEmpty()) {
        p.Data = QDateTime::fromString(f[4].trimmed(), kDateTimeFormat);
        if (!p.Data.isValid())
            throw EFscECFErro(QStringLiteral("'%1' não é uma data válida").arg(f[4]));
    }
    p.Complemento = f[5];
    *this = p;
}

QString TFscECFRelatorioGerencial::AsString() const
{
    return Indice + u'|' + Descricao + u'|' + QString::number(Contador);
}

void TFscECFRelatorioGerencial::SetAsString(const QString& text)
{
    const QStringList f = fields(text);
    if (f.size() < 3)
        return;
    // The counter is the only field that can throw, so it is parsed before the members are
    // touched.
    const int c = toInt(f[2]);
    Indice = f[0];
    Descricao = f[1];
    Contador = c;
}

QString TFscECFComprovanteNaoFiscal::AsString() const
{
    return Indice + u'|' + Descricao + u'|' + boolText(PermiteVinculado) + u'|' + FormaPagamento + u'|'
           + total2(Total) + u'|' + QString::number(Contador) + u'|';
}

void TFscECFComprovanteNaoFiscal::SetAsString(const QString& text)
{
    const QStringList f = fields(text);
    if (f.size() < 6)
        return;
    TFscECFComprovanteNaoFiscal c;
    c.Indice = f[0];
    c.Descricao = f[1];
    c.PermiteVinculado = toBool(f[2]);
    c.FormaPagamento = f[3];
    c.Total = toMoney(f[4]);
    c.Contador = toInt(f[5]);
    *this = c;
}

// The caller's Sequencia is overwritten with the one-based position in the list. It is kept to
// eight bits, so the 256th entry gets 0.
TFscECFAliquota& TFscECFAliquotas::Add(TFscECFAliquota a)
{
    push_back(std::move(a));
    back().Sequencia = quint8(size() & 0xFF);
    return back();
}

// Both checks come before any assignment, so refused data leaves the previous consumer in place.
// Accepted data counts as not yet sent.
void TFscECFConsumidor::AtribuiConsumidor(const QString& cpfCnpj, const QString& nome, const QString& endereco)
{
    const QString c = cpfCnpj.trimmed(), n = nome.trimmed(), e = endereco.trimmed();
    if (c.isEmpty())
        throw EFscECFErro(QStringLiteral("CPF/CNPJ Não informado"));
    if (!e.isEmpty() && n.isEmpty())
        throw EFscECFErro(QStringLiteral("Para informar o Endereço é necessário informar o Nome"));
    CPF_CNPJ = c;
    Nome = n;
    Endereco = e;
    Enviado = false;
}

void TFscECFConsumidor::Zera()
{
    Nome.clear();
    Endereco.clear();
    CPF_CNPJ.clear();
    Enviado = false;
}

bool TFscECFConsumidor::Atribuido() const
{
    return !Nome.isEmpty() || !Endereco.isEmpty() || !CPF_CNPJ.isEmpty();
}

void TFscECFRodape::SetMD5(const QString& value)
{
    if (value == m_md5)
        return;
    // Strips a label in either case while keeping the case of the rest, since MontaTextosRodape
    // puts its own label in front. "MD5:" must be tested before "MD5", or the colon would stay in
    // the value.
    const QString u = value.toUpper();
    if (u.startsWith(QLatin1String("MD-5:")))
        m_md5 = value.mid(5);
    else if (u.startsWith(QLatin1String("MD5:")))
        m_md5 = value.mid(4);
    else if (u.startsWith(QLatin1String("MD5")))
        m_md5 = value.mid(3);
    else
        m_md5 = value;
}

// Clears the values tied to one coupon. The MD-5, the state programme flags and the tax template
// aren't touched here and carry over to the next.
void TFscECFRodape::Zera()
{
    Dav.clear();
    DavFarm.clear();
    DavOs.clear();
    PreVenda.clear();
    NF.clear();
    Restaurante.Imprimir = false;
    Restaurante.CER = Restaurante.COO = Restaurante.ECF = 0;
    NotaLegalDF.ValorICMS = NotaLegalDF.ValorISS = Money();
    Imposto.ValorAproximado = Imposto.ValorAproximadoFederal = Imposto.ValorAproximadoEstadual
        = Imposto.ValorAproximadoMunicipal = Money();
    Imposto.Fonte.clear();
    Imposto.Chave.clear();
    Imposto.ModoCompacto = false;
}

// ---------------------------------------------------------------- Z record

void TFscECFDadosRZ::Zera()
{
    NaoFiscais.clear();
    Aliquotas.clear();
    AliquotasICMS.clear();
    AliquotasISSQN.clear();
    RelatoriosGerenciais.clear();
    MeiosDePagamento.clear();
    // Zero is a real counter value, so -1 marks one that was not reported, and TextoReducaoZ
    // leaves it out.
    NumCOO = NumCFD = NumGNFC = NumCRO = NumCRZ = NumGRG = NumGNF = NumCFC = NumCCF = NumCDC = NumCCDC
        = NumNCN = -1;
    // Totals need a mark of their own for the same reason. CompletaValores looks for values below
    // zero, so the mark has to be negative.
    const Money u = Unset();
    TotalCancelamentosISSQN = VendaBruta = TotalAcrescimos = TotalDescontos = TotalNaoTributado = GrandeTotal
        = TotalAcrescimosISSQN = TotalNaoTributadoISSQN = TotalIsencao = TotalSubstituicaoTributaria
        = TotalNaoFiscal = TotalDescontosISSQN = TotalCancelamentosOPNF = TotalAcrescimosOPNF
        = TotalDescontosOPNF = TotalCancelamentos = TotalIsencaoISSQN = TotalSubstituicaoTributariaISSQN
        = VendaLiquida = TotalISSQN = TotalICMS = TotalTroco = u;
    DataECF = DataHoraEmissao = QDateTime();
    DataMovimento = QDate();
    NumCOOInicial.clear();
    NumECF.clear();
    NumSerie.clear();
    NumSerieMFD.clear();
    NumLoja.clear();
}

void TFscECFDadosRZ::DefineDataMovimento(const QDateTime& dt)
{
    const QDate d = dt.isValid() ? dt.date() : QDate();
    if (d != DataMovimento)
        DataMovimento = d;
}

// The rate is stored once, and the ICMS or ISSQN list keeps its index. Indexes survive growth of
// the list, but removing or reordering entries in Aliquotas would leave them pointing at the wrong
// rates.
void TFscECFDadosRZ::AdicionaAliquota(const TFscECFAliquota& a)
{
    Aliquotas.push_back(a);
    const int pos = int(Aliquotas.size()) - 1;
    std::vector<int>& second = a.Tipo == QLatin1Char('S') ? AliquotasISSQN : AliquotasICMS;
    second.push_back(pos);
    // Numbering runs separately for each tax: adding T, S and T gives 1, 1 and 2.
    Aliquotas.back().Sequencia = quint8(second.size() & 0xFF);
}

// Fills only totals still below zero, so values reported by the device are kept. The order
// matters: VendaLiquida needs TotalISSQN and VendaBruta, which are worked out before it.
void TFscECFDadosRZ::CompletaValores()
{
    const Money unset = Unset();
    auto isSet = [&](Money m) { return m > unset; };
    if (TotalNaoFiscal < Money()) {
        // With no entries the total stays unset instead of becoming zero; otherwise the sum has to
        // start at zero, because starting from the mark would distort it.
        Money s = NaoFiscais.empty() ? unset : Money();
        for (const auto& n : NaoFiscais)
            s += n.Total;
        TotalNaoFiscal = s;
    }
    if (TotalICMS < Money()) {
        Money s = AliquotasICMS.empty() ? unset : Money();
        for (int i : AliquotasICMS)
            s += Aliquotas[size_t(i)].Total;
        TotalICMS = s;
    }
    if (TotalISSQN < Money()) {
        Money s = AliquotasISSQN.empty() ? unset : Money();
        for (int i : AliquotasISSQN)
            s += Aliquotas[size_t(i)].Total;
        TotalISSQN = s;
    }
    if (VendaBruta < Money()) {
        Money s;
        // Unset parts are skipped, as adding their negative mark would lower the sum.
        for (Money v : {TotalIsencao, TotalNaoTributado, TotalSubstituicaoTributaria, TotalDescontos,
                        TotalCancelamentos, TotalIsencaoISSQN, TotalNaoTributadoISSQN,
                        TotalSubstituicaoTributariaISSQN, TotalDescontosISSQN, TotalCancelamentosISSQN})
            if (isSet(v))
                s += v;
        for (const auto& a : Aliquotas)
            s += a.Total;
        // A sum of zero proves nothing was sold or reported, so the gross stays unset and the net
        // is then not derived either.
        if (s > Money())
            VendaBruta = s;
    }
    // Takes the known deductions from the gross: 1000.00 less 50.00 cancelled, 20.00 discount and
    // 100.00 ISSQN gives 830.00.
    if (VendaLiquida < Money() && isSet(VendaBruta)) {
        Money s = VendaBruta;
        for (Money v : {TotalCancelamentos, TotalDescontos, TotalISSQN, TotalCancelamentosISSQN,
                        TotalDescontosISSQN, TotalSubstituicaoTributariaISSQN, TotalNaoTributadoISSQN,
                        TotalIsencaoISSQN})
            if (isSet(v))
                s -= v;
        VendaLiquida = s;
    }
}

QString TFscECFDadosRZ::TextoReducaoZ() const
{
    const QString crlf = QStringLiteral("\r\n");
    const Money unset = Unset();
    QString t;
    auto line = [&](const QString& s) { t += s + crlf; };
    // Counters, totals and texts without a value produce no line at all. A zero counter or total
    // is known and does appear, so a reader can tell the two apart.
    auto counter = [&](const char* key, int v) {
        if (v >= 0)
            line(QLatin1String(key) + QStringLiteral("%1").arg(v, 6, 10, QLatin1Char('0')));
    };
    auto money = [&](const char* key, Money v) {
        if (v > unset)
            line(QLatin1String(key) + total2(v));
    };
    auto text = [&](const char* key, const QString& v) {
        if (!v.isEmpty())
            line(QLatin1String(key) + v);
    };

    line(QStringLiteral("[ECF]"));
    if (DataECF.isValid())
        line(QStringLiteral("DataECF = ") + DataECF.toString(QStringLiteral("dd/MM/yy")));
    if (DataMovimento.isValid())
        line(QStringLiteral("DataMovimento = ") + DataMovimento.toString(QStringLiteral("dd/MM/yy")));
    if (DataHoraEmissao.isValid())
        line(QStringLiteral("DataHoraEmissao = ") + DataHoraEmissao.toString(QStringLiteral("dd/MM/yy hh:mm:ss")));
    text("NumSerie = ", NumSerie);
    text("NumSerieMFD = ", NumSerieMFD);
    text("NumECF = ", NumECF);
    text("NumLoja = ", NumLoja);
    text("NumCOOInicial = ", NumCOOInicial);
    counter("NumCOO = ", NumCOO);
    counter("NumCRZ = ", NumCRZ);
    counter("NumCRO = ", NumCRO);
    counter("NumGNF = ", NumGNF);
    counter("NumCCF = ", NumCCF);
    counter("NumCFD = ", NumCFD);
    counter("NumCDC = ", NumCDC);
    counter("NumGRG = ", NumGRG);
    counter("NumNFC = ", NumGNFC);
    counter("NumGNFC = ", NumGNFC);
    counter("NumCFC = ", NumCFC);
    counter("NumNCN = ", NumNCN);
    counter("NumCCDC = ", NumCCDC);

    line(QString());
    line(QStringLiteral("[Totalizadores]"));
    money("VendaBruta = ", VendaBruta);
    money("VendaLiquida = ", VendaLiquida);
    money("GrandeTotal = ", GrandeTotal);
    money("TotalDescontos = ", TotalDescontos);
    money("TotalCancelamentos = ", TotalCancelamentos);
    money("TotalAcrescimos = ", TotalAcrescimos);
    money("TotalDescontosISSQN = ", TotalDescontosISSQN);
    money("TotalCancelamentosISSQN = ", TotalCancelamentosISSQN);
    money("TotalAcrescimosISSQN = ", TotalAcrescimosISSQN);
    money("TotalNaoFiscal = ", TotalNaoFiscal);
    money("TotalDescontosOPNF = ", TotalDescontosOPNF);
    money("TotalCancelamentosOPNF = ", TotalCancelamentosOPNF);
    money("TotalAcrescimosOPNF = ", TotalAcrescimosOPNF);
    money("TotalTroco = ", TotalTroco);

    if (!Aliquotas.empty()) {
        line(QString());
        line(QStringLiteral("[Aliquotas]"));
        for (size_t i = 0; i < Aliquotas.size(); ++i) {
            const TFscECFAliquota& a = Aliquotas[i];
            // The key holds the rate in hundredths of a percent: 18.00 is raw 180000, divided by
            // 100 gives 1800, so the first rate under ICMS is "01T1800". The leading number is the
            // place in the whole list, not Sequencia.
            const int64_t pct = a.Aliquota.rounded(2, Money::Rounding::HalfEven).raw() / 100;
            line(QStringLiteral("%1").arg(int(i + 1), 2, 10, QLatin1Char('0')) + a.Tipo
                 + QStringLiteral("%1").arg(pct, 4, 10, QLatin1Char('0')) + QStringLiteral(" = ")
                 + total2(a.Total));
        }
    }

    line(QString());
    line(QStringLiteral("[OutrasICMS]"));
    money("TotalICMS = ", TotalICMS);
    money("TotalISSQN = ", TotalISSQN);
    money("TotalSubstituicaoTributaria = ", TotalSubstituicaoTributaria);
    money("TotalNaoTributado = ", TotalNaoTributado);
    money("TotalIsencao = ", TotalIsencao);
    money("TotalSubstituicaoTributariaISSQN = ", TotalSubstituicaoTributariaISSQN);
    money("TotalNaoTributadoISSQN = ", TotalNaoTributadoISSQN);
    money("TotalIsencaoISSQN = ", TotalIsencaoISSQN);

    // Cuts as well as pads, so the index takes exactly two characters: "1" becomes "1 " and "123"
    // becomes "12".
    auto idx2 = [](const QString& i) { return i.leftJustified(2, QLatin1Char(' '), true); };
    if (!NaoFiscais.empty()) {
        line(QString());
        line(QStringLiteral("[NaoFiscais]"));
        for (const auto& n : NaoFiscais)
            line(idx2(n.Indice) + u'_' + n.Descricao + QStringLiteral(" = ") + total2(n.Total));
        // The counters follow in a second pass under the same section, with a prefix that keeps
        // their keys apart from the totals.
        for (const auto& n : NaoFiscais)
            line(QStringLiteral("CON_") + n.Descricao + QStringLiteral(" = ")
                 + QStringLiteral("%1").arg(n.Contador, 4, 10, QLatin1Char('0')));
    }
    line(QString());

    if (!RelatoriosGerenciais.empty()) {
        line(QString());
        line(QStringLiteral("[RelatoriosGerenciais]"));
        for (const auto& r : RelatoriosGerenciais)
            line(idx2(r.Indice) + u'_' + r.Descricao + QStringLiteral(" = ")
                 + QStringLiteral("%1").arg(r.Contador, 4, 10, QLatin1Char('0')));
    }
    if (!MeiosDePagamento.empty()) {
        line(QString());
        line(QStringLiteral("[MeiosDePagamento]"));
        for (const auto& p : MeiosDePagamento)
            line(idx2(p.Indice) + u'_' + p.Descricao + QStringLiteral(" = ") + total2(p.Total));
    }
    return t;
}
