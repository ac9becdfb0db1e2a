// The closing texts of a fiscal coupon and the paper-roll mirror, with the
// printer's read-outs answered by the simulated Daruma printer.

#include "devices/tests/DarumaFixture.h"

namespace {

// Fixture for the closing texts. The registers are filled before activation, so reads made while
// activating or later find the same document. Each test then sets footer fields or mirror settings
// and compares the text that comes out. The expected strings are built from these register values,
// so changing one here affects several tests.
class ClosingTexts : public DarumaOnPrinter {
protected:
    void SetUp() override
    {
        DarumaOnPrinter::SetUp();
        // Twelve digits counted in cents: 000000001050 is 10,50. It is the base of the tax
        // percentages and appears as 1050 in the state programme lines.
        sim.setRegister(47, "000000001050");          // subtotal 10,50
        sim.setRegister(26, "000123");                // COO
        sim.setRegister(107, "001");                  // printer number
        sim.setRegister(90, "01234567000122");        // CNPJ
        sim.setRegister(91, "123.456.789.012");       // IE
        // Day, month, year and time run together: 19122026143000 is 19 December 2026, 14:30:00.
        // The texts use the date as 19122026 or shortened to 191226.
        sim.setRegister(66, "19122026143000");        // date and time
        ecf.Ativar();
    }
    void TearDown() override { ecf.Desativar(); }
    // Returns a reference, so a test writes straight into the record that the component reads when
    // it builds its texts.
    TFscECFRodape& rodape() { return ecf.ECF().InfoRodapeCupom; }
};

TEST_F(ClosingTexts, IdentificationAndDocumentReferences)
{
    rodape().SetMD5(QStringLiteral("0123456789abcdef0123456789abcdef"));
    rodape().PreVenda = QStringLiteral(" 123 ");
    // The blanks around the pre-sale number are trimmed. Without QuebraLinhaRodape the MD-5 and
    // the pre-sale number run together with no separator.
    EXPECT_EQ(ecf.MontaTextosRodape(), QStringLiteral("MD-5:0123456789abcdef0123456789abcdefPV123"));
    ecf.QuebraLinhaRodape = true;
    rodape().PreVenda = QStringLiteral("123");
    rodape().NF = QStringLiteral("55");
    rodape().Placa = QStringLiteral("ABC1D23");
    // QuebraLinhaRodape adds CR LF after the MD-5 and the pre-sale number, while a plain LF pair
    // stands between NF and Placa, so both kinds of line end occur in one block.
    EXPECT_EQ(Shown(ecf.MontaTextosRodape()),
              Shown(QStringLiteral("MD-5:0123456789abcdef0123456789abcdef\r\nPV123\r\nNF:55\n\nPlaca: ABC1D23")));
}

TEST_F(ClosingTexts, RestaurantBill)
{
    TFscECFRodapeRestaurante& r = rodape().Restaurante;
    r.Imprimir = true;
    r.Mesa = QStringLiteral("12");
    EXPECT_EQ(ecf.MontaLinhaRestaurante(), QStringLiteral("\nMesa 12 – SEM EMISSÃO DE CONFERÊNCIA DE MESA"));
    // ContaCliente switches to the customer bill line, and the table number, still set to 12, is
    // no longer printed. The numbers are padded with zeros: ECF to 3 digits, CER to 4 and COO to
    // 6, so 45 becomes 000045.
    r.ContaCliente = true;
    r.COO = 45;
    r.ECF = 1;
    r.CER = 7;
    EXPECT_EQ(ecf.MontaLinhaRestaurante(), QStringLiteral("\nECF:001 - Conf. de Conta de Cliente - CER:0007 – COO:000045"));
}

TEST_F(ClosingTexts, StatePrograms)
{
    rodape().CupomMania = true;
    rodape().MinasLegal = true;   // the first programme set wins
    // The SMS code joins the first eight digits of the IE (12345678), the date as 191226, the COO
    // 000123 and the printer number 001. The CNPJ would have given 01234567, so the leading digits
    // tell which register was used.
    EXPECT_EQ(ecf.MontaLinhaProgramaEstadual(),
              QStringLiteral("\nCUPOM MANIA, CONCORRA A PRÊMIOS"
                             "\nENVIE SMS P/ 6789: 12345678191226000123001"
                             "\nPROCON: Av. Rio Branco, 25 - Centro–RJ. Tel: 151"
                             "\nALERJ - Rua da Alfandega, 8 - Tel. 0800 2827060"));
    // The flag must be cleared before the next programme is tried, because a programme chosen
    // earlier hides the later one.
    rodape().CupomMania = false;
    // CNPJ, date and subtotal. The subtotal is written in cents without its leading zeros:
    // 000000001050 becomes 1050.
    EXPECT_EQ(ecf.MontaLinhaProgramaEstadual(), QStringLiteral("\nMINAS LEGAL: 01234567000122 19122026 1050"));
    rodape().MinasLegal = false;
    rodape().ParaibaLegal = true;
    // Here the IE is used without its dots, followed by the date, the COO and the subtotal in
    // cents.
    EXPECT_EQ(ecf.MontaLinhaProgramaEstadual(),
              QStringLiteral("\nPARAÍBA LEGAL – RECEITA CIDADÃ\nTORPEDO PREMIADO:\n123456789012 19122026 000123 1050"));
    rodape().ParaibaLegal = false;
    rodape().NotaLegalDF.Imprimir = true;
    rodape().NotaLegalDF.ProgramaDeCredito = true;
    rodape().NotaLegalDF.ValorICMS = Money::fromCents(123456);
    rodape().NotaLegalDF.ValorISS = Money::fromCents(5);
    // Amounts get a thousands point and two decimals: 123456 cents is 1.234,56 and 5 cents is
    // 0,05. The bold tags are still in the text, so this method leaves their translation to a
    // later step.
    EXPECT_EQ(ecf.MontaLinhaProgramaEstadual(),
              QStringLiteral("\nESTABELECIMENTO INCLUÍDO NO PROGRAMA DE\nCONCESSÃO DE CRÉDITOS - LEI Nº 4.159/2008."
                             "\n<n>NOTA LEGAL:</n> ICMS = 1.234,56 ISS = 0,05"));
}

TEST_F(ClosingTexts, TaxLines)
{
    TFscECFRodapeImposto& im = rodape().Imposto;
    im.ModoCompacto = true;
    im.ValorAproximadoFederal = Money::fromCents(123);
    im.Fonte = QStringLiteral("IBPT");
    im.Chave = QStringLiteral("A1B2");
    EXPECT_EQ(ecf.MontaLinhaImposto(), QStringLiteral("Trib aprox R$:1,23 Federal\nFonte:IBPT A1B2"));
    im.ValorAproximadoEstadual = Money::fromCents(200);
    EXPECT_EQ(ecf.MontaLinhaImposto(), QStringLiteral("Trib aprox R$:1,23 Federal, 2,00 Estadual\nFonte:IBPT A1B2"));
    im.ValorAproximadoMunicipal = Money::fromCents(10);
    // With one or two levels of government the names are written out. With all three they shrink
    // to Fed, Est and Mun, and the last is joined with "e".
    EXPECT_EQ(ecf.MontaLinhaImposto(), QStringLiteral("Trib aprox R$:1,23 Fed, 2,00 Est e 0,10 Mun\nFonte:IBPT A1B2"));
    im.ModoCompacto = false;
    // The long form also shows what is left for the goods: 10,50 - 1,23 - 2,00 - 0,10 = 7,17.
    EXPECT_EQ(ecf.MontaLinhaImposto(),
              QStringLiteral("Você pagou aproximadamente:\nR$ 1,23 de tributos federais\nR$ 2,00 de tributos estaduais"
                             "\nR$ 0,10 de tributos municipais\nR$ 7,17 pelos produtos/serviços\nFonte:IBPT A1B2"));
    // A text of the user's own replaces the built-in wording, source line included. Its
    // placeholders take an amount and its share of the subtotal in turn: 1,23 / 10,50 = 11,71%,
    // 2,00 / 10,50 = 19,05% and 0,10 / 10,50 = 0,95%.
    im.Texto = QStringLiteral("Fed %.2f (%.2f%%) Est %.2f (%.2f%%) Mun %.2f (%.2f%%)");
    EXPECT_EQ(ecf.MontaLinhaImposto(), QStringLiteral("Fed 1,23 (11,71%) Est 2,00 (19,05%) Mun 0,10 (0,95%)"));
    im.Texto = QStringLiteral("%d");
    // A placeholder that does not fit the amounts is reported as the component's own error type.
    EXPECT_THROW(ecf.MontaLinhaImposto(), EFscECFErro);
    im.Texto.clear();
    im.ValorAproximado = Money::fromCents(315);
    // A single overall amount takes precedence over the three levels, which are still set: 3,15 /
    // 10,50 = 30,00%. The key A1B2 is not printed in this form.
    EXPECT_EQ(ecf.MontaLinhaImposto(), QStringLiteral("Val.Aprox.Impostos R$3,15(30,00%) Fonte:IBPT"));
}

TEST_F(ClosingTexts, PumpLinesPrintOnce)
{
    TFscRodapeAbastecimentos& p = rodape().PostoCombustivel;
    TFscRodapeAbastecimento a;
    a.Bico = 3;
    // The meter readings carry three decimals, so they are given as thousandths: 1234567 / 1000 is
    // 1234,567.
    a.EncerranteInicial = Money::fromRatio(1234567, 1000);
    a.EncerranteFinal = Money::fromRatio(1244567, 1000);
    a.Volume = Money::fromRatio(10000, 1000);
    a.Manual = true;
    p.push_back(a);
    EXPECT_TRUE(ecf.MontaLinhasCombustivel().isEmpty());   // not asked to print
    p.Imprimir = true;
    // Pump 3 becomes B03, the readings are padded to seven digits before the comma, and the M at
    // the end comes from Manual. The call is not a plain read: it empties the list and resets
    // Imprimir, so a caller must keep the returned text.
    EXPECT_EQ(ecf.MontaTextosRodape(), QStringLiteral("#CF:B03 EI0001234,567 EF0001244,567 V10,000M"));
    EXPECT_TRUE(p.empty());
    EXPECT_FALSE(p.Imprimir);
    EXPECT_TRUE(ecf.MontaTextosRodape().isEmpty());
}

TEST_F(ClosingTexts, CouponClosingSendsTheBlockFirst)
{
    rodape().SetMD5(QStringLiteral("ABC"));
    rodape().MinasLegal = true;
    // Drops the commands recorded so far, so the search below looks at what the closing sends.
    sim.clear();
    ecf.FechaCupom(QStringLiteral("Obrigado"));
    // The closing command (the status queries of the wait for printing follow it).
    QString enviado;
    // The prefix is split into two literals because a hex escape takes every hex digit that
    // follows: "\x1cF" would be read as one longer number. If several commands match, the last one
    // is kept.
    for (const QByteArray& c : sim.commands())
        if (c.startsWith("\x1c" "F\xd2"))
            enviado = L(c);
    // The footer block precedes the caller's message in the same command, with CR LF between the
    // parts.
    EXPECT_TRUE(enviado.startsWith(QString(QChar(0x1C)) + QStringLiteral("F") + QChar(0xD2) + u'0'
                                   + QStringLiteral("MD-5:ABC\r\nMINAS LEGAL: 01234567000122 19122026 1050\r\nObrigado")))
        << Shown(enviado);
    // The MD-5 outlives the closing, so it is still there for the next coupon.
    EXPECT_TRUE(rodape().MD5() == QStringLiteral("ABC") && rodape().PreVenda.isEmpty());
}

// ------------------------------------------------------------ mirror

TEST_F(ClosingTexts, MirrorHeaderInTextColumns)
{
    QStringList memo;
    ecf.SetMemoBobina(&memo);
    QStringList params = TFscECF::MemoParamsPadrao();
    // Turns HTML off and leaves the other default settings alone, so the mirror is laid out in
    // fixed text columns.
    params.replaceInStrings(QStringLiteral("HTML=1"), QStringLiteral("HTML=0"));
    ecf.MemoParams = params;
    ecf.NovoDocumentoBobina();
    // The whole header arrives as one memo entry; its six lines are separated by CR LF inside that
    // entry.
    ASSERT_EQ(memo.size(), 1);
    const QStringList linhas = memo.first().split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 6);
    // The date and time take 19 columns, the gap 18 and "COO: 000123" 11, which fills the 48
    // columns exactly.
    const QString lin004 = linhas.at(4);
    EXPECT_EQ(lin004.size(), 48);
    EXPECT_TRUE(QDateTime::fromString(lin004.left(19), QStringLiteral("dd/MM/yyyy HH:mm:ss")).isValid()) << lin004.toStdString();
    EXPECT_TRUE(lin004.endsWith(QStringLiteral("COO: 000123")));
    EXPECT_EQ(lin004.mid(19, 18), QString(18, u' '));
    EXPECT_EQ(linhas.at(5), QString(48, u'-'));
    // The name has 15 characters, so 33 blanks remain; the odd one goes to the right.
    EXPECT_EQ(linhas.at(0), QStringLiteral("                Nome da Empresa                 "));
    // The memo is local and is gone when TearDown deactivates the component, so it has to be
    // detached here.
    ecf.SetMemoBobina(nullptr);
}

TEST_F(ClosingTexts, MirrorSettingsAndHtml)
{
    QString recebido, operacao;
    ecf.OnBobinaAdicionaLinhas = [&](const QString& l, const QString& o) {
        recebido = l;
        operacao = o;
    };
    ecf.MemoParams = {QStringLiteral("[Cabecalho]"), QStringLiteral("LIN000=A"), QStringLiteral("LIN002=C"),
                      QStringLiteral("[Formato]"), QStringLiteral("HTML_Font=")};
    ecf.CarregaParametrosBobina();
    // The numbered lines are read until the first gap: LIN001 is missing, so LIN002 is not taken
    // into the header.
    EXPECT_EQ(ecf.CabecalhoBobina, QStringLiteral("A\r\n"));
    EXPECT_TRUE(ecf.RodapeBobina.isEmpty());
    EXPECT_EQ(ecf.ColunasBobina, 48);   // missing keys keep their values
    EXPECT_TRUE(ecf.BobinaHTML);

    ecf.AdicionaLinhasBobina(QStringLiteral("<center>Titulo</center>\nlinha  dupla\n Loja <code>Loja</code>"));
    // Runs of blanks and a leading blank become &nbsp; so that HTML does not collapse them, while
    // a single blank inside a line stays. Lines end in <br>, except the one closed by </center>.
    // The code tags disappear and their content is put in lower case.
    EXPECT_EQ(recebido, QStringLiteral("<center>Titulo</center>linha&nbsp;&nbsp;dupla<br>&nbsp;Loja loja<br>"));
    ecf.SubtotalBobina = Money::fromCents(1000);
    ecf.BlocoSubtotalBobina(Money::fromCents(-100));
    EXPECT_EQ(operacao, QStringLiteral("subtotalizanaofiscal"));
    // The total is SubtotalBobina as it stands, 10,00 and not 9,00: the caller must already have
    // taken the discount into account.
    EXPECT_TRUE(recebido.contains(QStringLiteral("TOTAL&nbsp;&nbsp;R$</td><td align=right>10,00</td>")));
    // The handler refers to local strings, so it must not stay set after the test returns.
    ecf.OnBobinaAdicionaLinhas = nullptr;
}

// A linked voucher's lines and the paper fed between copies reach the
// mirror too, each under its operation's name.
TEST_F(ClosingTexts, MirrorOfVoucherLinesAndLineFeeds)
{
    QStringList recebidos, operacoes;
    ecf.OnBobinaAdicionaLinhas = [&](const QString& l, const QString& o) {
        recebidos << l;
        operacoes << o;
    };
    QStringList params = TFscECF::MemoParamsPadrao();
    params.replaceInStrings(QStringLiteral("HTML=1"), QStringLiteral("HTML=0"));
    ecf.MemoParams = params;
    ecf.CarregaParametrosBobina();
    ecf.LinhaCupomVinculado(QStringLiteral("VIA DO CLIENTE"));
    ecf.PulaLinhas(2);
    ecf.ECF().LinhasEntreCupons = 3;
    // Zero means the configured distance between coupons, here 3 lines.
    ecf.PulaLinhas(0);
    ASSERT_EQ(recebidos.size(), 3) << recebidos.join(u" | ").toStdString();
    EXPECT_TRUE(recebidos[0].contains(QStringLiteral("VIA DO CLIENTE")));
    // The line break separates the lines and does not end the last one, so n empty lines hold n -
    // 1 breaks.
    EXPECT_EQ(recebidos[1].count(QStringLiteral("\r\n")), 1) << "two empty lines";
    EXPECT_EQ(recebidos[2].count(QStringLiteral("\r\n")), 2) << "the lines between coupons";
    EXPECT_EQ(operacoes, (QStringList{QStringLiteral("linhacupomvinculado"), QStringLiteral("pulalinhas"), QStringLiteral("pulalinhas")}));
    ecf.OnBobinaAdicionaLinhas = nullptr;
}

TEST_F(ClosingTexts, MirrorOfACancelledReceipt)
{
    QStringList memo;
    ecf.SetMemoBobina(&memo);
    QStringList params = TFscECF::MemoParamsPadrao();
    params.replaceInStrings(QStringLiteral("HTML=1"), QStringLiteral("HTML=0"));
    ecf.MemoParams = params;
    ecf.CarregaParametrosBobina();   // as activation does with the mirror in use
    sim.setRegister(56, "2");   // the receipt is still open
    ecf.CancelaNaoFiscal();
    // Cancelling an open receipt adds the title and the footer to the mirror without a COO or
    // value block.
    ASSERT_EQ(memo.size(), 3);
    EXPECT_EQ(memo.at(0).trimmed(), QStringLiteral("* COMPROVANTE NÃO-FISCAL *"));
    EXPECT_TRUE(memo.at(2).contains(QStringLiteral("Obrigado Volte Sempre")));

    memo.clear();
    sim.setRegister(56, "0");   // already closed: a document of its own, with COO and value
    ecf.CancelaNaoFiscal();
    ASSERT_EQ(memo.size(), 6);
    // The COO comes from register 26 and the value from register 47, as filled in SetUp.
    EXPECT_TRUE(memo.at(3).startsWith(QStringLiteral("COO do CNF Cancelado:")));
    EXPECT_TRUE(memo.at(3).contains(QStringLiteral("000123")));
    EXPECT_TRUE(memo.at(4).contains(QStringLiteral("10,50")));
    ecf.SetMemoBobina(nullptr);
}

TEST(MirrorText, PaymentBlockWithChange)
{
    TFscECF ecf;
    QStringList memo;
    ecf.SetMemoBobina(&memo);
    ecf.BobinaHTML = false;
    ecf.FonteHTML.clear();
    ecf.SubtotalBobina = Money::fromCents(1000);
    // The paid total already includes this payment, as the block does not add it again: the change
    // is 20,00 - 10,00 = 10,00.
    ecf.TotalPagoBobina = Money::fromCents(2000);
    ecf.BlocoPagamentoBobina(QStringLiteral("DINHEIRO"), QString(), Money::fromCents(2000));
    ASSERT_EQ(memo.size(), 2);
    // Name, blanks and amount fill 48 columns: 8 + 35 + 5 here and 9 + 34 + 5 for the change.
    EXPECT_EQ(memo.at(0), QStringLiteral("DINHEIRO") + QString(35, u' ') + QStringLiteral("20,00"));
    EXPECT_EQ(memo.at(1), QStringLiteral("TROCO  R$") + QString(34, u' ') + QStringLiteral("10,00"));
}

} // namespace
