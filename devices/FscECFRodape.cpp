// The component's closing texts of a fiscal coupon and its paper-roll
// mirror.

#include "devices/FscECF.h"
#include "devices/FscIniTexto.h"

#include <QDateTime>

namespace {

// LF parts the sections of the closing text; CRLF ends the mirror's lines and also breaks before
// each reference when QuebraLinhaRodape is set.
const QChar LF(u'\n');
const QString CRLF = QStringLiteral("\r\n");

// Printed amounts use these fixed separators instead of the program-wide numberSeparators(), so a
// change to that setting leaves the coupon's masked values alone.
NumberSeparators brasil()
{
    NumberSeparators s;
    s.decimal = u',';
    s.thousands = u'.';
    return s;
}
QString br(Money v, const char16_t* mask) { return v.format(QStringView(mask), brasil()); }
// Pads with zeros up to the width but never cuts: 7 in width 3 gives "007", while 12345 in width 3
// stays "12345" and makes the line longer.
QString num(qint64 v, int width) { return QStringLiteral("%1").arg(v, width, 10, QLatin1Char('0')); }
QString digitos(const QString& s)
{
    QString o;
    for (QChar c : s)
        if (c.isDigit())
            o += c;
    return o;
}
// Text that doesn't parse as a whole number counts as 0, so a bad reading from the device prints
// as zeros instead of stopping the coupon.
qint64 toNumber(const QString& s)
{
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    return ok ? v : 0;
}

// Format with floating-point arguments as the tax line's own text may ask:
// %f, %.Nf, %n, %.Nn (thousands), %g, %s and %% ; a placeholder without an
// argument, or of another kind, is refused.
QString formatoFloat(const QString& padrao, const QList<Money>& args)
{
    // Arguments are taken strictly in order, one for each placeholder that prints a value.
    // Arguments left over at the end are ignored, so a template may use just the first few.
    QString out;
    int next = 0;
    for (int i = 0; i < padrao.size(); ++i) {
        const QChar c = padrao.at(i);
        if (c != u'%') {
            out += c;
            continue;
        }
        // A doubled percent prints one sign and takes no argument, so the values that follow keep
        // their places.
        if (i + 1 < padrao.size() && padrao.at(i + 1) == u'%') {
            out += u'%';
            ++i;
            continue;
        }
        int j = i + 1;
        int casas = 2;
        if (j < padrao.size() && padrao.at(j) == u'.') {
            int k = j + 1;
            while (k < padrao.size() && padrao.at(k).isDigit())
                ++k;
            // Precision is held to 0..4, the four decimals a Money carries: "%.9f" is treated as
            // "%.4f". A dot without digits, as in "%.f", reads as 0 and drops the decimals.
            casas = qBound(0, padrao.mid(j + 1, k - j - 1).toInt(), 4);
            j = k;
        }
        // At the end of the text the type is a null character, which the test below refuses, so a
        // lone trailing "%" throws. A field width such as "%8.2f" is refused too, because the "8"
        // stands where a type letter is expected.
        const QChar tipo = j < padrao.size() ? padrao.at(j).toLower() : QChar();
        if (next >= args.size() || !(tipo == u'f' || tipo == u'n' || tipo == u'g' || tipo == u's'))
            throw EFscECFErro(QStringLiteral("Formato '") + padrao + QStringLiteral("' inválido ou incompatível com o argumento"));
        const Money v = args.at(next++);
        if (tipo == u'g' || tipo == u's') {
            // This branch ignores any precision given and takes its decimal sign from
            // numberSeparators(), not from brasil().
            out += fscecf::FloatToStr(v);
        } else {
            // Builds the mask from the type and precision: "%.2n" becomes "#,##0.00", and "%.0f"
            // becomes a plain "0" with no decimal point.
            QString mask = tipo == u'n' ? QStringLiteral("#,##0") : QStringLiteral("0");
            if (casas > 0)
                mask += u'.' + QString(casas, u'0');
            NumberSeparators s = brasil();
            out += v.format(mask, s);
        }
        // Leaves i on the type letter, and the loop's own increment then steps past it.
        i = j;
    }
    return out;
}

} // namespace

// ------------------------------------------------------------ closing texts

QString TFscECF::MontaTextosRodape()
{
    // Joins the identification, the references, the four optional sections and the plate in that
    // order. The call also uses up the fuelling list at the end, so a second call for the same
    // coupon returns text without the fuel lines.
    TFscECFRodape& r = m_driver->InfoRodapeCupom;
    QString t;
    if (!r.MD5().trimmed().isEmpty())
        t = QStringLiteral("MD-5:") + r.MD5().trimmed();
    const TFscECFConsumidor& c = m_driver->Consumidor;
    // The mark needs a consumer document already flagged as sent; AtribuiConsumidor clears that
    // flag whenever new data is assigned.
    if (r.NotaLegalDF.Imprimir && c.Enviado && !c.CPF_CNPJ.isEmpty())
        t += QStringLiteral("\"NL\"");
    // With the option off the references run on without a break: an MD-5 of "AB" and a PreVenda of
    // "12" give "MD-5:ABPV12".
    const QString sep = QuebraLinhaRodape ? CRLF : QString();
    const std::pair<QString, QString> refs[] = {{QStringLiteral("PV"), r.PreVenda},
                                                {QStringLiteral("DAV"), r.Dav},
                                                {QStringLiteral("Fórmula manipulada conf. DAV nº : "), r.DavFarm},
                                                {QStringLiteral("DAV-OS"), r.DavOs},
                                                {QStringLiteral("NF:"), r.NF}};
    for (const auto& [rotulo, valor] : refs)
        if (!valor.trimmed().isEmpty())
            t += sep + rotulo + valor.trimmed();
    // The braces evaluate all four sections before the first pass. Each pass trims what has been
    // gathered before adding a line feed, so the bare line feed left by an empty section goes at
    // the next pass. With "A" gathered, an empty section and then "B" give "A\nB".
    for (const QString& secao : {MontaLinhasCombustivel(), MontaLinhaRestaurante(), MontaLinhaProgramaEstadual(),
                                 MontaLinhaImposto()})
        t = t.trimmed() + LF + secao.trimmed();
    if (!r.Placa.trimmed().isEmpty())
        t += QStringLiteral("\nPlaca: ") + r.Placa.trimmed();
    t = t.trimmed();
    // The fuellings belong to this coupon alone. They may be dropped only after
    // MontaLinhasCombustivel has read them above, and dropping them keeps them off the next
    // coupon.
    r.PostoCombustivel.clear();
    r.PostoCombustivel.Imprimir = false;
    return t;
}

// Returns one line for each fuelling, each opened by its own line feed, or nothing when printing
// is off or the list is empty. Encerrantes are zero-filled to seven whole digits: 1234.5 prints as
// "0001234,500".
QString TFscECF::MontaLinhasCombustivel()
{
    const TFscRodapeAbastecimentos& lista = m_driver->InfoRodapeCupom.PostoCombustivel;
    QString t;
    if (!lista.Imprimir || lista.empty())
        return t;
    for (const TFscRodapeAbastecimento& a : lista) {
        t += QStringLiteral("\n#CF:B") + num(a.Bico, 2) + QStringLiteral(" EI") + br(a.EncerranteInicial, u"0000000.000")
             + QStringLiteral(" EF") + br(a.EncerranteFinal, u"0000000.000") + QStringLiteral(" V")
             + br(a.Volume, u"0.000");
        // Automatico wins when both flags are set; with neither, the volume ends the line without
        // a letter.
        if (a.Automatico)
            t += u'A';
        else if (a.Manual)
            t += u'M';
    }
    return t;
}

QString TFscECF::MontaLinhaRestaurante()
{
    const TFscECFRodapeRestaurante& r = m_driver->InfoRodapeCupom.Restaurante;
    if (!r.Imprimir)
        return {};
    const QString tipo = r.ContaCliente ? QStringLiteral("Conta de Cliente") : QStringLiteral("Mesa");
    // A COO below 1 means no check document was issued, and the line says so along with the table
    // or account. Otherwise the documents are cited instead: ECF 1 and COO 123 for a table give
    // "ECF:001 - Conf. de Mesa – COO:000123".
    if (r.COO < 1)
        return LF + tipo + u' ' + r.Mesa + QStringLiteral(" – SEM EMISSÃO DE CONFERÊNCIA DE ") + tipo.toUpper();
    QString t = QStringLiteral("\nECF:") + num(r.ECF, 3) + QStringLiteral(" - Conf. de ") + tipo;
    if (r.CER > 0)
        t += QStringLiteral(" - CER:") + num(r.CER, 4);
    return t + QStringLiteral(" – COO:") + num(r.COO, 6);
}

// At most one programme is printed. When several flags are set, the first in the order of these
// tests wins.
QString TFscECF::MontaLinhaProgramaEstadual()
{
    const TFscECFRodape& r = m_driver->InfoRodapeCupom;
    // Money's raw value counts ten-thousandths, so dividing by 100 gives whole cents: 12.34 is raw
    // 123400 and prints "1234". Being a lambda, it asks for the subtotal only in the branches that
    // print it.
    auto centavos = [this] { return QString::number(Subtotal().raw() / 100); };
    if (r.CupomMania) {
        // The message code is run together without separators, so each part needs its fixed width:
        // up to eight digits of IE, six of date, six of coupon and three of ECF. The numbers go
        // through toNumber first, so blanks around them don't upset the padding.
        const QString ie = digitos(m_driver->IE()).left(8);
        return QStringLiteral("\nCUPOM MANIA, CONCORRA A PRÊMIOS\nENVIE SMS P/ 6789: ") + ie
               + DataHora().toString(QStringLiteral("ddMMyy")) + num(toNumber(NumCupom()), 6)
               + num(toNumber(NumECF()), 3) + QStringLiteral("\nPROCON: Av. Rio Branco, 25 - Centro–RJ. Tel: 151")
               + QStringLiteral("\nALERJ - Rua da Alfandega, 8 - Tel. 0800 2827060");
    }
    if (r.MinasLegal)
        return QStringLiteral("\nMINAS LEGAL: ") + digitos(CNPJ()) + u' ' + DataHora().toString(QStringLiteral("ddMMyyyy"))
               + u' ' + centavos();
    if (r.ParaibaLegal)
        return QStringLiteral("\nPARAÍBA LEGAL – RECEITA CIDADÃ\nTORPEDO PREMIADO:\n") + digitos(IE()) + u' '
               + DataHora().toString(QStringLiteral("ddMMyyyy")) + u' ' + NumCupom() + u' ' + centavos();
    // The credit notice is optional, but both tax amounts are printed whenever this programme is
    // chosen, zeros included.
    if (r.NotaLegalDF.Imprimir) {
        QString t;
        if (r.NotaLegalDF.ProgramaDeCredito)
            t = QStringLiteral("\nESTABELECIMENTO INCLUÍDO NO PROGRAMA DE\nCONCESSÃO DE CRÉDITOS - LEI Nº 4.159/2008.");
        return t + QStringLiteral("\n<n>NOTA LEGAL:</n>") + QStringLiteral(" ICMS = ") + br(r.NotaLegalDF.ValorICMS, u",#0.00")
               + QStringLiteral(" ISS = ") + br(r.NotaLegalDF.ValorISS, u",#0.00");
    }
    return {};
}

// Picks one wording by priority. A single approximate total overrides the split by sphere, and
// within either case a custom Texto overrides the built-in phrases. Without a positive amount the
// result is empty.
QString TFscECF::MontaLinhaImposto()
{
    const TFscECFRodapeImposto& im = m_driver->InfoRodapeCupom.Imposto;
    const QString fonte = im.Fonte.trimmed().isEmpty() ? QString() : QStringLiteral("\nFonte:") + im.Fonte;
    const QString chave = im.Chave.trimmed();
    auto f = [](Money v) { return br(v, u",#0.00"); };
    Money subtotal;
    bool lido = false;
    // The share of the coupon's subtotal; an empty coupon has none.
    auto pct = [&](Money v) {
        // The subtotal is fetched on first use and kept, so several percentages in one text share
        // one reading and the same base.
        if (!lido) {
            subtotal = Subtotal();
            lido = true;
        }
        // For 15.00 on a subtotal of 60.00 the ratio is 150000 * 100 / 600000, which gives 25. The
        // zero test keeps the division from failing.
        return subtotal.isZero() ? Money() : Money::fromRatio(v.raw() * 100, subtotal.raw());
    };
    if (im.ValorAproximado.isPositive()) {
        if (!im.Texto.trimmed().isEmpty())
            return formatoFloat(im.Texto, {im.ValorAproximado, pct(im.ValorAproximado)});
        return QStringLiteral("Val.Aprox.Impostos R$") + f(im.ValorAproximado) + br(pct(im.ValorAproximado), u"(,#0.00%)")
               + (im.Fonte.trimmed().isEmpty() ? QString() : QStringLiteral(" Fonte:") + im.Fonte);
    }
    const Money fed = im.ValorAproximadoFederal, est = im.ValorAproximadoEstadual, mun = im.ValorAproximadoMunicipal;
    if (!(fed.isPositive() || est.isPositive() || mun.isPositive()))
        return {};
    // A custom text gets six values in this fixed order, each amount followed by its percentage,
    // so its placeholders must follow the same order. Asking for a seventh makes formatoFloat
    // throw.
    if (!im.Texto.trimmed().isEmpty())
        return formatoFloat(im.Texto, {fed, pct(fed), est, pct(est), mun, pct(mun)});
    // The long form prints the federal line even at zero, while the state and municipal lines need
    // a positive amount.
    if (!im.ModoCompacto) {
        QString t = QStringLiteral("Você pagou aproximadamente:\nR$ ") + f(fed) + QStringLiteral(" de tributos federais");
        if (est.isPositive())
            t += QStringLiteral("\nR$ ") + f(est) + QStringLiteral(" de tributos estaduais");
        if (mun.isPositive())
            t += QStringLiteral("\nR$ ") + f(mun) + QStringLiteral(" de tributos municipais");
        // No percentage is worked out on this path, so the subtotal is read here.
        if (!lido) {
            subtotal = Subtotal();
            lido = true;
        }
        // What remains after the three shares is shown as the price of the goods: 100.00 less
        // 10.00, 5.00 and 2.00 leaves 83.00.
        t += QStringLiteral("\nR$ ") + f(subtotal - fed - est - mun) + QStringLiteral(" pelos produtos/serviços");
        // With no source and no key this ends in a lone space, which MontaTextosRodape trims off.
        return t + fonte + u' ' + chave;
    }
    // Short names are used only when all three spheres share the line; with one or two there is
    // room for the full words.
    if (est.isPositive() && mun.isPositive())
        return QStringLiteral("Trib aprox R$:") + f(fed) + QStringLiteral(" Fed, ") + f(est) + QStringLiteral(" Est e ")
               + f(mun) + QStringLiteral(" Mun") + fonte + u' ' + chave;
    QString t = QStringLiteral("Trib aprox R$:") + f(fed) + QStringLiteral(" Federal");
    if (est.isPositive())
        t += QStringLiteral(", ") + f(est) + QStringLiteral(" Estadual");
    if (mun.isPositive())
        t += QStringLiteral(", ") + f(mun) + QStringLiteral(" Municipal");
    return t + fonte + u' ' + chave;
}

// ------------------------------------------------------------ paper-roll mirror

QStringList TFscECF::MemoParamsPadrao()
{
    // INI text that CarregaParametrosBobina reads back. LIN keys have to run from 000 without a
    // gap, since reading stops at the first one missing. The code tags stay as they are here and
    // are filled in each time a line is added to the mirror.
    return {QStringLiteral("[Cabecalho]"),
            QStringLiteral("LIN000=<center><b>Nome da Empresa</b></center>"),
            QStringLiteral("LIN001=<center>Nome da Rua , 1234  -  Bairro</center>"),
            QStringLiteral("LIN002=<center>Cidade  -  UF  -  99999-999</center>"),
            QStringLiteral("LIN003=<center>CNPJ: 01.234.567/0001-22    IE: 012.345.678.90</center>"),
            QStringLiteral("LIN004=<table width=100%><tr><td align=left><code>Data</code> <code>Hora</code></td>"
                           "<td align=right>COO: <b><code>NumCupom</code></b></td></tr></table>"),
            QStringLiteral("LIN005=<hr>"),
            QStringLiteral(" "),
            QStringLiteral("[Cabecalho_Item]"),
            QStringLiteral("LIN000=ITEM   CODIGO      DESCRICAO"),
            QStringLiteral("LIN001=QTD         x UNITARIO       Aliq     VALOR (R$)"),
            QStringLiteral("LIN002=<hr>"),
            QStringLiteral("MascaraItem=III CCCCCCCCCCCCCC DDDDDDDDDDDDDDDDDDDDDDDDDDDDDQQQQQQQQ UU x VVVVVVVVVVVVV "
                           "AAAAAA TTTTTTTTTTTTT"),
            QStringLiteral(" "),
            QStringLiteral("[Rodape]"),
            QStringLiteral("LIN000=<hr>"),
            QStringLiteral("LIN001=<table width=100%><tr><td align=left><code>Data</code> <code>Hora</code></td>"
                           "<td align=right>Projeto Fsc: <b><code>FSC</code></b></td></tr></table>"),
            QStringLiteral("LIN002=<center>Obrigado Volte Sempre</center>"),
            QStringLiteral("LIN003=<hr>"),
            QStringLiteral(" "),
            QStringLiteral("[Formato]"),
            QStringLiteral("Colunas=48"),
            QStringLiteral("HTML=1"),
            QStringLiteral("HTML_Title_Size=2"),
            QStringLiteral("HTML_Font=<font size=\"2\" face=\"Lucida Console\">")};
}

// Each single setting falls back to the value it already holds, so deleting a key from MemoParams
// keeps the last value in force and does not bring back a default. The three text blocks are
// different: they are rebuilt from nothing and become empty if their section has no lines.
void TFscECF::CarregaParametrosBobina()
{
    const fscecf::IniTexto ini(MemoParams);
    ColunasBobina = ini.leInteiro(QStringLiteral("Formato"), QStringLiteral("Colunas"), ColunasBobina);
    BobinaHTML = ini.leInteiro(QStringLiteral("Formato"), QStringLiteral("HTML"), BobinaHTML ? 1 : 0) != 0;
    TamanhoTituloHTML = ini.leInteiro(QStringLiteral("Formato"), QStringLiteral("HTML_Title_Size"), TamanhoTituloHTML);
    FonteHTML = ini.le(QStringLiteral("Formato"), QStringLiteral("HTML_Font"), FonteHTML);
    MascaraItem = ini.le(QStringLiteral("Cabecalho_Item"), QStringLiteral("MascaraItem"), MascaraItem);
    auto linhas = [&](const QString& secao) {
        QString t;
        for (int i = 0;; ++i) {
            // The end mark is the fallback for a missing key, which makes it the loop's only way
            // out. LIN000, LIN001 and LIN003 yield two lines.
            const QString v = ini.le(secao, QStringLiteral("LIN%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("*FIM*"));
            if (v == QLatin1String("*FIM*"))
                break;
            t += v + CRLF;
        }
        return t;
    };
    CabecalhoBobina = linhas(QStringLiteral("Cabecalho"));
    RodapeBobina = linhas(QStringLiteral("Rodape"));
    CabecalhoItemBobina = linhas(QStringLiteral("Cabecalho_Item"));
}

// Parameters are read again for each document, so edits to MemoParams show from the next one on.
// They must be loaded before the header is added, because the header text comes from them.
void TFscECF::NovoDocumentoBobina()
{
    CarregaParametrosBobina();
    AdicionaLinhasBobina(CabecalhoBobina);
    ItemBobina = 0;
    SubtotalBobina = TotalPagoBobina = Money();
}

// The text may itself be a table, as the total and change lines are. In plain-text mode the table
// layout then takes precedence over the centring.
void TFscECF::TituloBobina(const QString& texto)
{
    const QString n = QString::number(TamanhoTituloHTML);
    AdicionaLinhasBobina(QStringLiteral("<h") + n + QStringLiteral("><center>") + texto + QStringLiteral("</center></h") + n
                         + u'>');
}

namespace {
// In plain-text mode the cell boundary becomes a "|" that espalhaLinha turns into spaces, so a "|"
// inside either cell would count as another boundary.
QString linhaTabela(const QString& esquerda, const QString& direita)
{
    return QStringLiteral("<table width=100%><tr><td align=left>") + esquerda + QStringLiteral("</td><td align=right>")
           + direita + QStringLiteral("</td></tr></table>");
}
} // namespace

// SubtotalBobina must already include the adjustment v. With 95.00 held and v at -5.00, it prints
// SUBTOTAL 100.00, the discount, then TOTAL 95.00. OperacaoBobina is set first because each added
// line reports it to the callback.
void TFscECF::BlocoSubtotalBobina(Money v)
{
    OperacaoBobina = QStringLiteral("subtotalizanaofiscal");
    if (!v.isZero()) {
        const QString rotulo = v.isPositive() ? QStringLiteral("Acrescimo") : QStringLiteral("Desconto ");
        AdicionaLinhasBobina(linhaTabela(QStringLiteral("<b>SUBTOTAL   R$</b>"), br(SubtotalBobina - v, u"#,###,##0.00")));
        AdicionaLinhasBobina(linhaTabela(QStringLiteral("<b>") + rotulo + QStringLiteral("  R$</b>"), br(v, u"#,###,##0.00")));
    }
    TituloBobina(linhaTabela(QStringLiteral("TOTAL  R$"), br(SubtotalBobina, u"#,###,##0.00")));
    // From here on the counter numbers payments instead of items.
    ItemBobina = 0;
}

// The amount is printed but not added to TotalPagoBobina here, so the caller has to have counted
// it already for the sum and change to come out right.
void TFscECF::BlocoPagamentoBobina(const QString& descricao, const QString& observacao, Money valor)
{
    OperacaoBobina = QStringLiteral("efetuapagamento");
    ++ItemBobina;
    AdicionaLinhasBobina(linhaTabela(QStringLiteral("<b>") + descricao + QStringLiteral("</b>"), br(valor, u"#,###,##0.00")));
    AdicionaLinhasBobina(fscecf::QuebraLinhas(observacao, ColunasBobina, 2));
    // The closing lines wait until the payments cover the total. With 100.00 due, paying 60.00
    // prints no sum; a further 50.00 prints the sum 110.00 and the change 10.00. A single payment
    // needs no sum line.
    if (TotalPagoBobina >= SubtotalBobina) {
        if (ItemBobina > 1)
            AdicionaLinhasBobina(linhaTabela(QStringLiteral("<b>S O M A  R$</b>"), br(TotalPagoBobina, u"#,###,##0.00")));
        if (TotalPagoBobina > SubtotalBobina)
            TituloBobina(linhaTabela(QStringLiteral("TROCO  R$"),
                                     br(fscecf::Arredonda2(TotalPagoBobina - SubtotalBobina), u"#,###,##0.00")));
    }
}

namespace {
// A table row spread over the width: the cells joined by runs of spaces,
// the spaces left over going one each to the rightmost gaps.
QString espalhaLinha(QString linha, int colunas)
{
    linha = linha.trimmed().left(colunas);
    const QStringList partes = linha.split(u'|');
    const int lacunas = int(partes.size()) - 1;
    // Text without a separator has no gap to fill, and going on would divide by zero.
    if (lacunas == 0)
        return linha;
    // The separators vanish from the output, so they are taken off the length. "AB|CD|EF" in 15
    // columns has 6 letters and 9 spaces: 4 for each of two gaps and 1 left over, giving gaps of 4
    // and 5.
    const int espacos = qMax(0, colunas - (int(linha.size()) - lacunas));
    const int cada = espacos / lacunas, sobra = espacos % lacunas;
    QString out = partes.first();
    for (int i = 1; i <= lacunas; ++i)
        out += QString(cada + (i > lacunas - sobra ? 1 : 0), u' ') + partes.at(i);
    return out;
}

QString semTags(const QString& s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == u'<') {
            // A "<" that is never closed is ordinary text and is kept, so "2 < 3" comes through
            // whole.
            const qsizetype fim = s.indexOf(u'>', i);
            if (fim >= 0) {
                i = int(fim);
                continue;
            }
        }
        out += s.at(i);
    }
    return out;
}
} // namespace

// The mirror's blocks all pass through here. Codes are filled in, then each line is either
// completed as HTML or laid out as plain text in ColunasBobina columns, and the result goes to the
// memo and the callback.
void TFscECF::AdicionaLinhasBobina(const QString& texto)
{
    if (texto.isEmpty())
        return;
    QString t = texto;
    // Reducing every break to a line feed first lets mixed input through; expanding directly would
    // turn an existing CRLF into two carriage returns and a line feed.
    t.replace(CRLF, QStringLiteral("\n"));
    t.replace(LF, CRLF);
    t = SubstituiCodigosBobina(t);
    // A final line break closes the last line, it opens none.
    if (t.endsWith(CRLF))
        t.chop(2);
    QString out;
    for (QString linha : t.split(CRLF)) {
        if (BobinaHTML) {
            // Tags that already end a line get no extra break. "</center>" fills the nine
            // characters exactly, and a table row ends in "></table>", which is also found in the
            // run.
            const QString fim = linha.right(9).toLower();
            if (!QStringLiteral("</center></left></right></table><br><hr>").contains(fim))
                linha += QStringLiteral("<br>");
            // HTML shows a run of spaces as one, so pairs are made non-breaking to keep columns
            // aligned. A single leading space would be dropped as well, hence the step after it.
            linha.replace(QStringLiteral("  "), QStringLiteral("&nbsp;&nbsp;"));
            if (linha.startsWith(u' '))
                linha = QStringLiteral("&nbsp;") + linha.mid(1);
            out += linha;
            continue;
        }
        if (linha.trimmed().toLower() == QLatin1String("<hr>")) {
            out += QString(ColunasBobina, u'-') + CRLF;
            continue;
        }
        // This has to come before semTags, which would otherwise remove the tag and the break with
        // it. The centre and table flags are likewise read while the tags are still there.
        linha.replace(QStringLiteral("<br>"), CRLF, Qt::CaseInsensitive);
        const QString minusc = linha.toLower();
        const bool centro = minusc.contains(QLatin1String("<center>"));
        const bool tabela = minusc.contains(QLatin1String("<tr>"));
        if (tabela) {
            linha.replace(QStringLiteral("</td>"), QStringLiteral("|"), Qt::CaseInsensitive);
            // The last cell's end is no gap between cells, so its mark is removed; two cells leave
            // one "|".
            const qsizetype ultimo = linha.lastIndexOf(u'|');
            if (ultimo >= 0)
                linha.remove(ultimo, 1);
        }
        linha = semTags(linha);
        if (tabela) {
            linha = espalhaLinha(linha, ColunasBobina);
        } else if (centro) {
            // Cutting to the width first keeps the margin from going negative. Ten characters in
            // 48 columns get 19 spaces on each side; with eleven, the odd space goes to the right.
            linha = linha.trimmed().left(ColunasBobina);
            const int esquerda = (ColunasBobina - int(linha.size())) / 2;
            linha = (QString(esquerda, u' ') + linha).leftJustified(ColunasBobina, u' ');
        }
        out += linha + CRLF;
    }
    if (BobinaHTML) {
        if (!FonteHTML.isEmpty())
            out = FonteHTML + out + QStringLiteral("</font>");
    } else if (out.endsWith(CRLF)) {
        out.chop(2);
    }
    // Both outputs are optional and receive the same block; the callback also learns which
    // operation was last set.
    if (m_memoBobina)
        m_memoBobina->append(out);
    if (OnBobinaAdicionaLinhas)
        OnBobinaAdicionaLinhas(out, OperacaoBobina);
}

// Replaces one code pair per pass and searches again from the start until no complete pair is
// left. The search runs on a lower-case copy, so tags and field names match in either case; an
// opening tag without its end stays as it is.
QString TFscECF::SubstituiCodigosBobina(QString texto)
{
    for (;;) {
        const QString minusc = texto.toLower();
        const qsizetype a = minusc.indexOf(QLatin1String("<code>"));
        const qsizetype b = a < 0 ? -1 : minusc.indexOf(QLatin1String("</code>"), a + 6);
        if (a < 0 || b < 0)
            return texto;
        const QString campo = minusc.mid(a + 6, b - a - 6);
        QString valor;
        // Date and time come from the computer's clock at the moment the line is added, unlike the
        // state programme texts, which use DataHora().
        if (campo == QLatin1String("data"))
            valor = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
        else if (campo == QLatin1String("hora"))
            valor = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
        else if (campo == QLatin1String("numcupom") || campo == QLatin1String("numcoo"))
            valor = NumCupom();
        else if (campo == QLatin1String("numserie"))
            valor = NumSerie();
        else if (campo == QLatin1String("numseriemfd"))
            valor = NumSerieMFD();
        else if (campo == QLatin1String("numecf"))
            valor = NumECF();
        else if (campo == QLatin1String("fsc"))
            valor = QStringLiteral("0.9.0a");
        else
            valor = campo;
        // An unknown field is replaced by its own name in lower case. The 7 covers the length of
        // the closing tag.
        texto.replace(a, b + 7 - a, valor);
    }
}
