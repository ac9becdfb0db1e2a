// The component: model selection and settings, activation, command texts,
// footer message handling and the event guard.

#include "devices/tests/Support.h"

#include "devices/FscRFD.h"

#include <QDir>

namespace {

// Shows which settings outlive a change of model. Operator, log file and price decimals are
// carried over by the component, while the code page and the report pause message belong to the
// driver and start again from the new model's defaults.
TEST(Component, ModelSelectionCarriesTheSettings)
{
    TFscECF ecf;
    ecf.SetModelo(TFscECFModelo::ecfFiscNET);
    EXPECT_EQ(ecf.ECF().PaginaDeCodigo, 850);
    ecf.SetOperador(QStringLiteral("MARIA"));
    ecf.SetArqLOG(QStringLiteral("fsclog.txt"));
    ecf.SetDecimaisPreco(2);
    // Written directly into the driver, past the component, so the next SetModelo loses it.
    ecf.ECF().MsgPausaRelatorio = QStringLiteral("outra");
    ecf.SetModelo(TFscECFModelo::ecfDaruma);
    EXPECT_EQ(ecf.Operador(), QStringLiteral("MARIA"));
    EXPECT_EQ(ecf.ArqLOG(), QStringLiteral("fsclog.txt"));
    EXPECT_EQ(ecf.DecimaisPreco(), 2);
    EXPECT_EQ(ecf.ECF().PaginaDeCodigo, 28591);
    EXPECT_EQ(ecf.ECF().MsgPausaRelatorio, QStringLiteral("Destaque a %dª via, <ENTER> proxima, %d seg."));

    // an operator sent is changed by any other name, an empty one too
    TFscECF semModelo;
    // Before any operator has been sent the answer is true, so the first identification is due. No
    // model is needed for this bookkeeping.
    EXPECT_TRUE(semModelo.OperadorAlterado());
    semModelo.IdentificaOperador(QStringLiteral("MARIA"));
    EXPECT_FALSE(semModelo.OperadorAlterado());
    semModelo.SetOperador(QStringLiteral("MARIA"));
    EXPECT_FALSE(semModelo.OperadorAlterado());
    semModelo.SetOperador(QString());
    EXPECT_TRUE(semModelo.OperadorAlterado());

    EXPECT_THROW(ecf.SetDecimaisPreco(4), EFscECFErro);
    EXPECT_THROW(ecf.SetDecimaisQtd(5), EFscECFErro);
    ecf.SetTimeOut(3);
    ecf.SetTempoInicioMsg(10);
    // The warning time is limited by the timeout: 10 is asked for with a timeout of 3, and 3 is
    // kept. The timeout therefore has to be set first.
    EXPECT_EQ(ecf.TempoInicioMsg(), 3);
    try {
        // The virtual model needs its virtual printer assigned beforehand. The test catches the
        // error itself, and does not use EXPECT_THROW, because the message text is checked too;
        // FAIL ends the test if nothing was thrown.
        ecf.SetModelo(TFscECFModelo::ecfECFVirtual);
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("FscECF.ECFVirtual não foi atribuido"));
    }
}

TEST(Component, FileNamesOfTheDailyRecord)
{
    EXPECT_EQ(TFscECF::DigitoBase36(9), u'9');
    EXPECT_EQ(TFscECF::DigitoBase36(10), u'A');
    EXPECT_EQ(TFscECF::DigitoBase36(35), u'Z');
    // Values above 35 do not fail but stay at the last digit, so 40 also gives Z.
    EXPECT_EQ(TFscECF::DigitoBase36(40), u'Z');
    // The extension holds the date in base 36: day 31 is V, month 12 is C, and the year gives its
    // last digit, 9. The name before it ends in the last five digits of the serial number, 45678.
    EXPECT_EQ(TFscECF::MontaNomeArquivoCAT52(QStringLiteral("AB"), QStringLiteral("12345678"), QDate(2009, 12, 31)),
              QStringLiteral("AB145678.VC9"));
}

TEST(Component, TagTranslation)
{
    TFscECF ecf;
    ecf.SetModelo(TFscECFModelo::ecfFiscNET);
    // A narrow line keeps the expected texts short: right alignment puts 7 blanks before "abc",
    // and centring puts 3 on either side of "abcd".
    ecf.ECF().Colunas = 10;
    EXPECT_EQ(ecf.DecodificarTagsFormatacao(QStringLiteral("<ad>abc</ad>"), false), QStringLiteral("       abc"));
    EXPECT_EQ(ecf.DecodificarTagsFormatacao(QStringLiteral("<ce>abcd</ce>"), false), QStringLiteral("   abcd   "));
    EXPECT_EQ(ecf.DecodificarTagsFormatacao(QStringLiteral("</linha_dupla>"), false), QString(10, u'='));
    // A model outside the listed ones: ESC E / ESC F for bold.
    EXPECT_EQ(ecf.DecodificarTagsFormatacao(QStringLiteral("<n>x</n>"), false),
              QString(QChar(0x1B)) + u'E' + u'x' + QChar(0x1B) + u'F');
    // Code page 850 on the way out and back.
    EXPECT_EQ(ecf.DecodificarTagsFormatacao(QStringLiteral("ç"), true), QString(QChar(0x87)));
    EXPECT_EQ(ecf.ECF().DecodificaPaginaDeCodigo(QString(QChar(0x87))), QStringLiteral("ç"));
    // Both bar code sizes are out of range on purpose. The height 300 is cut to 255, the largest
    // value one byte can carry, and the line width 1 is raised to 2, as the bytes after h and w
    // below show.
    ecf.ConfigBarras.Altura = 300;
    ecf.ConfigBarras.LarguraLinha = 1;
    const QString gs(QChar(0x1D));
    EXPECT_EQ(ecf.DecodificarTagsFormatacao(QStringLiteral("<ean13>123</ean13>"), false),
              gs + u'H' + QChar(2) + gs + u'f' + QChar(0) + gs + u'h' + QChar(255) + gs + u'w' + QChar(2) + gs + u'k'
                  + QChar(2) + QStringLiteral("123") + QChar(0));
}

// Runs the component against the simulated FiscNET printer, so a test can look at the events, the
// frames sent, the log and the printer's own totals together.
class ComponentOnPrinter : public FiscNetFixture {
protected:
    // Opens a coupon with one item of 50,00. The coupon and the item go through the driver and not
    // through the component, so the component's own bookkeeping for them is bypassed.
    void openCouponWithItem()
    {
        ecf.Ativar();
        driver().AbreCupom();
        driver().VendeItem(QStringLiteral("1"), QStringLiteral("ARROZ"), QStringLiteral("0"), Money::fromUnits(1),
                           Money::fromUnits(50));
    }
};

TEST_F(ComponentOnPrinter, FooterMessageReachesTheClosing)
{
    openCouponWithItem();
    Money antesValor;
    QString antesMsg, depoisMsg;
    // The event before the subtotal sees the message as the caller wrote it. The one after it sees
    // the stored form, in which both the bar and CR LF have become LF.
    ecf.OnAntesSubtotalizaCupom = [&](Money v, const QString& m) { antesValor = v; antesMsg = m; };
    ecf.OnDepoisSubtotalizaCupom = [&](Money, const QString& m) { depoisMsg = m; };
    ecf.SubtotalizaCupom(Money::fromUnits(-10), QStringLiteral("A|B\r\nC"));
    EXPECT_EQ(antesValor, Money::fromUnits(-10));
    EXPECT_EQ(antesMsg, QStringLiteral("A|B\r\nC"));
    EXPECT_EQ(depoisMsg, QStringLiteral("A\nB\nC"));
    EXPECT_EQ(ecf.MensagemRodape(), QStringLiteral("A\nB\nC"));
    // 50,00 less the discount of 10,00 leaves 40,00, which this payment covers in full, so the
    // coupon can be closed.
    ecf.EfetuaPagamento(QStringLiteral("-2"), Money::fromUnits(40));
    sim->clearFrames();
    // No text is passed, so the message kept since the subtotal is printed. It is used up by this
    // closing.
    ecf.FechaCupom(QString());
    const QStringList f = sim->frames();
    ASSERT_EQ(f.size(), 2);
    // The first field of the frame is skipped, and the end of the expected text is taken from the
    // frame itself, so neither is checked. What counts is the command and its text, with line
    // feeds sent as \x0A.
    EXPECT_EQ(f[0].section(u';', 1), QStringLiteral("ImprimeTexto;TextoLivre=\"A\\x0AB\\x0AC\";") + f[0].section(u';', 3));
    EXPECT_TRUE(f[1].contains(QStringLiteral(";EncerraDocumento;;")));
    EXPECT_TRUE(ecf.MensagemRodape().isEmpty());
    const QString l = log();
    // The log shows the converted message, with line feeds made visible as [LF].
    EXPECT_TRUE(l.contains(QStringLiteral("SubtotalizaCupom( -10 , A[LF]B[LF]C )")));
    EXPECT_TRUE(l.contains(QStringLiteral("FechaCupom( A[LF]B[LF]C )")));
    EXPECT_TRUE(l.contains(QStringLiteral("ValorAcrescimo=-10;")));
    EXPECT_EQ(sim->estadoFiscal(), 1);
    EXPECT_EQ(sim->grandTotal(), Money::fromUnits(40));
}

TEST_F(ComponentOnPrinter, UnknownPaymentFormIsRefusedBeforeAnyEvent)
{
    openCouponWithItem();
    ecf.SubtotalizaCupom();
    bool antes = false;
    // The flag stays false only if the payment form is looked up before the event is raised, so a
    // handler never sees a form that the printer does not have.
    ecf.OnAntesEfetuaPagamento = [&](const QString&, Money, const QString&, bool) { antes = true; };
    try {
        ecf.EfetuaPagamento(QStringLiteral("9"), Money::fromUnits(1));
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Forma de Pagamento: 9 inválida"));
    }
    EXPECT_FALSE(antes);
    try {
        // This form exists, but a linked voucher is requested with the last argument and the form
        // does not allow one.
        ecf.EfetuaPagamento(QStringLiteral("-2"), Money::fromUnits(1), QString(), true);
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Forma de Pagamento: -2 \nnão permite Cupom Vinculado"));
    }
}

TEST_F(ComponentOnPrinter, HandledErrorStillEndsTheCoupon)
{
    openCouponWithItem();
    ecf.SubtotalizaCupom(Money(), QStringLiteral("obrigado"));
    ecf.EfetuaPagamento(QStringLiteral("-2"), Money::fromUnits(50));
    sim->failNext(QStringLiteral("EncerraDocumento"), 8007, QStringLiteral("ErroCMDForaDeSequencia"));
    bool depois = false;
    // Setting the flag marks the error as dealt with. The closing then carries on: the event after
    // it is raised and the footer message is cleared, although the printer refused the command.
    ecf.OnErrorFechaCupom = [](bool& tratado) { tratado = true; };
    ecf.OnDepoisFechaCupom = [&](const QString&, int) { depois = true; };
    EXPECT_NO_THROW(ecf.FechaCupom());
    EXPECT_TRUE(depois);
    EXPECT_TRUE(ecf.MensagemRodape().isEmpty());
    // Without a handler the same refusal reaches the caller as an exception.
    ecf.OnErrorFechaCupom = nullptr;
    sim->failNext(QStringLiteral("EncerraDocumento"), 8007, QStringLiteral("ErroCMDForaDeSequencia"));
    EXPECT_THROW(ecf.FechaCupom(), EFscECFSemResposta);
}

// A reversed linked voucher is a document of the day for the daily record,
// as a cancelled non-fiscal receipt is.
TEST_F(ComponentOnPrinter, VoucherReversalIsADocumentOfTheDailyRecord)
{
    TFscRFD rfd;
    rfd.SetDirRFD(dir.filePath(QStringLiteral("RFD")));
    rfd.SetSH_CNPJ(QStringLiteral("11.222.333/0001-81"));
    rfd.SetSH_RazaoSocial(QStringLiteral("QUORVEL SISTEMAS LTDA"));
    rfd.SetSH_NomeAplicativo(QStringLiteral("PONTALVO"));
    rfd.SetSH_VersaoAplicativo(QStringLiteral("1.0"));
    rfd.IgnoraEcfMfd = false;
    ecf.SetRFD(&rfd);
    ecf.Ativar();
    ASSERT_TRUE(rfd.Ativo());
    // Reads the kinds of document recorded so far, the two letters at position 28 of a line. The
    // length test skips the empty piece after the last line feed, and a missing file gives an
    // empty list.
    const auto documents = [&] {
        QFile f(rfd.DirECFLog() + QStringLiteral("/e16.txt"));
        QStringList kinds;
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray& l : f.readAll().split('\n'))
                if (l.size() > 30)
                    kinds << QString::fromLatin1(l.mid(28, 2));
        return kinds;
    };
    sim->setInteger(QStringLiteral("GNF"), 7);
    sim->setInteger(QStringLiteral("TipoUltimoDocEmitido"), 12);   // a credit or debit voucher
    EXPECT_EQ(ecf.EstornaCCD(false), 1);
    EXPECT_EQ(documents(), QStringList{QStringLiteral("NC")});
    ecf.Desativar();
    // The record is local to this test while the component belongs to the fixture, so the link has
    // to be cut before the record is destroyed.
    ecf.SetRFD(nullptr);
}

// With a line limit the component sends a linked voucher's lines first
// alone and then in groups of the limit, a report's in groups of the limit,
// each piece logged under its own command text; a report piece the printer
// refuses after closing the report by itself goes again in the report
// reopened with its last index.
TEST_F(ComponentOnPrinter, BufferedLinesGoOutInGroups)
{
    const QString five = QStringLiteral("L1\nL2\nL3\nL4\nL5");
    // Counts the escaped line feeds in each text frame, which gives the number of lines sent per
    // frame.
    const auto linesPerFrame = [&] {
        QList<int> n;
        for (const QString& f : sim->frames())
            if (f.contains(QStringLiteral(";ImprimeTexto;")))
                n << int(f.count(QStringLiteral("\\x0A")));
        return n;
    };
    ecf.Ativar();
    ecf.ECF().MaxLinhasBuffer = 2;
    ecf.AbreCupomVinculado(QStringLiteral("101"), QStringLiteral("1"), QString(), Money::fromUnits(30));
    sim->clearFrames();
    ecf.LinhaCupomVinculado(five);
    // Five lines with a limit of 2: one alone, then two groups of two.
    EXPECT_EQ(linesPerFrame(), (QList<int>{1, 2, 2}));
    // The voucher has to be closed before the management report can be opened.
    ecf.FechaRelatorio();

    ecf.AbreRelatorioGerencial(3);
    sim->clearFrames();
    ecf.LinhaRelatorioGerencial(five, 1);
    EXPECT_EQ(linesPerFrame(), (QList<int>{2, 2, 1}));
    EXPECT_TRUE(log().contains(QStringLiteral("LinhaRelatorioGerencial( \"L5\", 1 )"))) << log().toStdString();

    // the printer closed the report and refuses the piece
    ecf.ECF().FechaRelatorio();
    sim->failNext(QStringLiteral("ImprimeTexto"), 8007, QStringLiteral("ErroCMDForaDeSequencia"));
    sim->clearFrames();
    // The value -1 means that the report was not opened again.
    int reaberto = -1;
    ecf.OnAntesAbreRelatorioGerencial = [&](int indice) { reaberto = indice; };
    ecf.LinhaRelatorioGerencial(QStringLiteral("L1"), 1);
    // The index 3 is the one passed to AbreRelatorioGerencial above; the component has to remember
    // it for the reopening.
    EXPECT_EQ(reaberto, 3);
    // The same line appears twice: the refused attempt and the repeat after the reopening.
    EXPECT_EQ(linesPerFrame(), (QList<int>{1, 1})) << sim->frames().join(u'\n').toStdString();
    ecf.Desativar();
}

// A coupon found open at activation gives the paper-roll mirror its running
// item count, subtotal and amount paid, so its payment block closes with
// the change of the whole coupon.
TEST_F(ComponentOnPrinter, ACouponOpenAtActivationCarriesItsFiguresToTheMirror)
{
    openCouponWithItem();
    // The component lets go, but the coupon stays open on the simulated printer.
    ecf.Desativar();
    QStringList espelho;
    // The mirror is attached before activation, because that is when the running figures are read
    // from the printer.
    ecf.SetMemoBobina(&espelho);
    ecf.Ativar();
    EXPECT_EQ(ecf.ItemBobina, 1);
    EXPECT_EQ(ecf.SubtotalBobina, Money::fromUnits(50));
    EXPECT_EQ(ecf.TotalPagoBobina, Money());
    ecf.SubtotalizaCupom();
    ecf.EfetuaPagamento(QStringLiteral("-2"), Money::fromUnits(60));
    // 60,00 paid against 50,00 gives change of 10,00. The sale was made before the mirror existed,
    // so the figure depends on the subtotal taken over at activation.
    EXPECT_TRUE(espelho.join(u'\n').contains(QStringLiteral("TROCO&nbsp;&nbsp;R$</td><td align=right>10,00")))
        << espelho.join(u'\n').toStdString();
    ecf.SetMemoBobina(nullptr);
}

TEST_F(ComponentOnPrinter, ActiveComponentKeepsItsModel)
{
    ecf.Ativar();
    // Selecting the current model again is harmless while active; a different one would replace
    // the driver in use and is refused.
    EXPECT_NO_THROW(ecf.SetModelo(TFscECFModelo::ecfFiscNET));
    try {
        ecf.SetModelo(TFscECFModelo::ecfDaruma);
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não é possível mudar o Modelo com o ECF Ativo"));
    }
    ecf.Desativar();
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_EQ(ecf.ECF().Estado(), TFscECFEstado::estNaoInicializada);
}

} // namespace
