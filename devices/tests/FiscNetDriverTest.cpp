// The FiscNET driver against the simulated printer: the till's road frame
// by frame, activation, state, silence.

#include "devices/tests/Support.h"
#include "core/testing/ScriptedResponder.h"

#include <QElapsedTimer>

namespace {

// Drives the component and its FiscNET driver against a simulated printer that records the frames
// it receives, and compares those frames with the expected ones. A frame holds a sequence number,
// a command, its parameters and a length, and the numbering runs on when the recorded frames are
// cleared. Activation sends six frames, so most tests activate first and clear afterwards. The
// rate, payment and non-fiscal tables are read on first use and then kept, which decides where
// their reads show up. A refusal is prepared with failNext before the command it should hit.
class FiscNetDriver : public FiscNetFixture {};

TEST_F(FiscNetDriver, TillRoadPutsExactlyTheseFramesOnTheWire)
{
    ecf.Ativar();
    driver().AbreCupom();
    // InterpretaAliquota replaces the text with the printer's own code, 18,00T becoming 0 and F
    // becoming -2. VendeItem is given the rewritten variable, so the two calls cannot change
    // places.
    QString aliq1 = QStringLiteral("18,00T");
    driver().InterpretaAliquota(aliq1);
    driver().VendeItem(QStringLiteral("789"), QStringLiteral("ARROZ 5KG"), aliq1, Money::fromUnits(2),
                       Money::fromCents(350), Money(), QStringLiteral("UNID"));
    QString aliq2 = QStringLiteral("F");
    driver().InterpretaAliquota(aliq2);
    // No rate reads come before this item, since the table was loaded for the first one; its frame
    // is 25, right after 24.
    driver().VendeItem(QStringLiteral("790"), QStringLiteral("FEIJAO"), aliq2, Money::fromUnits(1),
                       Money::fromUnits(10), Money(), QString());
    // A negative amount is a discount, yet it travels in the surcharge command with the sign kept:
    // ValorAcrescimo=-5.
    ecf.SubtotalizaCupom(Money::fromUnits(-5), QString());
    ecf.EfetuaPagamento(QStringLiteral("-2"), Money::fromUnits(20));
    ecf.FechaCupom(QString());
    ecf.Desativar();

    // The last field is the length from the sequence number up to and including the semicolon
    // before it. For {7;AbreCupomFiscal;;19} that is 2 for "7;", 15 for the name and 2 semicolons,
    // 19 in all.
    QStringList expected = {
        // activation: four text reads
        QStringLiteral("{1;LeTexto;NomeTexto=\"VersaoSW\";31}"),
        QStringLiteral("{2;LeTexto;NomeTexto=\"TextoLivre\";33}"),
        QStringLiteral("{3;LeTexto;NomeTexto=\"Marca\";28}"),
        QStringLiteral("{4;LeTexto;NomeTexto=\"Modelo\";29}"),
        // the component's state read: free, so the indicators too
        QStringLiteral("{5;LeInteiro;NomeInteiro=\"EstadoFiscal\";39}"),
        QStringLiteral("{6;LeInteiro;NomeInteiro=\"Indicadores\";38}"),
        QStringLiteral("{7;AbreCupomFiscal;;19}"),
    };
    // Activation used 1 to 6 and the coupon opening 7. The sixteen rate reads take 8 to 23, so the
    // first sale is frame 24.
    int seq = 8;
    for (int i = 0; i <= 15; ++i)   // the rate table, on first use
        expected << Frame(seq++, QStringLiteral("LeAliquota;CodAliquotaProgramavel=%1").arg(i));
    // The parameters go out in alphabetical order, amounts lose their trailing zeros (3,50 is sent
    // as 3,5), and the unit UNID is cut to UN. An empty unit is still sent, as a pair of quotes.
    expected << QStringLiteral("{24;VendeItem;CodAliquota=0 CodProduto=\"789\" NomeProduto=\"ARROZ 5KG\" "
                               "PrecoUnitario=3,5 Quantidade=2 Unidade=\"UN\";112}")
             << QStringLiteral("{25;VendeItem;CodAliquota=-2 CodProduto=\"790\" NomeProduto=\"FEIJAO\" "
                               "PrecoUnitario=10 Quantidade=1 Unidade=\"\";107}")
             << QStringLiteral("{26;AcresceSubtotal;Cancelar=f ValorAcrescimo=-5;48}");
    // Sixteen payment forms are read, -2 and then 0 to 14, taking 27 to 42; the payment itself is
    // 43.
    seq = 27;
    for (int i : {-2, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14})   // the payment forms, on first use
        expected << Frame(seq++, QStringLiteral("LeMeioPagamento;CodMeioPagamentoProgram=%1").arg(i));
    expected << QStringLiteral("{43;PagaCupom;CodMeioPagamento=-2 Valor=20;42}")
             << QStringLiteral("{44;EncerraDocumento;;21}");

    const QStringList got = sim->frames();
    // A wrong count does not end the test. The loop then runs over the shorter of the two lists,
    // so the first differing frame is still shown without reading past an end.
    EXPECT_EQ(got.size(), expected.size());
    for (int i = 0; i < qMin(got.size(), expected.size()); ++i)
        EXPECT_EQ(got[i], expected[i]) << "frame " << i;
    EXPECT_EQ(sim->estadoFiscal(), 1);
    // 2 x 3,50 + 10,00 - 5,00 = 12,00. The 20,00 paid does not count, as the rest is change.
    EXPECT_EQ(sim->grandTotal(), Money::fromUnits(12));
    EXPECT_FALSE(ecf.Ativo());
}

// The commands of the document operations as they reach the line: the
// item adjustment in both forms, the application's text printed before the
// closing, no voucher reversal after another document, and the formatting
// codes of a listed and an unlisted model.
TEST_F(FiscNetDriver, DocumentCommandsAsTheyReachTheLine)
{
    // Cuts each frame down to command and parameters, so the expectations do not depend on
    // numbering or length: {44;EncerraDocumento;;21} gives "EncerraDocumento;".
    auto corpos = [&] {
        QStringList out;
        for (const QString& f : sim->frames()) {
            const QString b = f.mid(f.indexOf(u';') + 1);
            out << b.left(b.lastIndexOf(u';'));
        }
        return out;
    };
    ecf.Ativar();
    sim->clearFrames();
    // Item 0 means the item just sold, and NumItem is then left out; item 3 in the next call is
    // named. D turns the value negative, and the choice of % or $ picks ValorPercentual or
    // ValorAcrescimo.
    driver().DescontoAcrescimoItemAnterior(Money::fromUnits(10), QStringLiteral("D"), QStringLiteral("%"), 0);
    driver().DescontoAcrescimoItemAnterior(Money::fromUnits(10), QStringLiteral("A"), QStringLiteral("$"), 3);
    // The text is stored in the printer with the second line first, its line break written as
    // \x0A. The driver also keeps it and prints it, with a closing break, when FechaCupom runs.
    driver().IdentificaPAF(QStringLiteral("LINHA 1"), QStringLiteral("LINHA 2"));
    driver().FechaCupom(QString(), 0);
    // With 1 as the type of the last document, EstornaCCD reads that type, sends nothing more and
    // returns 0.
    sim->setInteger(QStringLiteral("TipoUltimoDocEmitido"), 1);
    EXPECT_EQ(driver().EstornaCCD(true), 0);
    EXPECT_EQ(corpos(), (QStringList{QStringLiteral("AcresceItemFiscal;Cancelar=f ValorPercentual=-10"),
                                     QStringLiteral("AcresceItemFiscal;Cancelar=f NumItem=3 ValorAcrescimo=10"),
                                     QStringLiteral("EscreveTexto;NomeTexto=\"TextoLivre\" ValorTexto=\"LINHA 2\\x0ALINHA 1\""),
                                     QStringLiteral("ImprimeTexto;TextoLivre=\"LINHA 2\\x0ALINHA 1\\x0A\""),
                                     QStringLiteral("EncerraDocumento;"),
                                     QStringLiteral("LeInteiro;NomeInteiro=\"TipoUltimoDocEmitido\"")}));
    const QString esc(QChar(0x1B));
    EXPECT_EQ(driver().TraduzTag(QStringLiteral("<e>")), esc + u'!' + QChar(0x20));   // ELGIN FIT
    // The model is read during activation, so a new name takes effect after the component has been
    // closed and opened again. The same tag then gives a different code, and for this model the
    // closing tag gives none.
    ecf.Desativar();
    sim->setText(QStringLiteral("Modelo"), QStringLiteral("TPF2001"));
    ecf.Ativar();
    EXPECT_EQ(driver().TraduzTag(QStringLiteral("<e>")), QString(QChar(0x0E)));
    EXPECT_TRUE(driver().TraduzTag(QStringLiteral("</e>")).isEmpty());
    EXPECT_EQ(driver().TraduzTag(QStringLiteral("<n>")), esc + u'E');
    ecf.Desativar();
}

TEST_F(FiscNetDriver, SilentPrinterTimesOut)
{
    // Silence has to be set before activation, whose first read is the one that times out.
    sim->setSilent(true);
    ecf.SetTimeOut(1);
    try {
        ecf.Ativar();
        FAIL();
    } catch (const EFscECFTimeOut& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Impressora FiscNET não está respondendo"));
    }
    // The failed activation is undone at both levels, component and driver.
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_FALSE(driver().Ativo());
    // The log must tell the whole story of the failure: the activation header with model, port and
    // time-out, the line settings, the frame sent, the receive entry even though nothing came, and
    // the error text.
    const QString l = log();
    EXPECT_TRUE(l.contains(QString(80, u'-') + QStringLiteral("\nATIVAR - ")));
    EXPECT_TRUE(l.contains(QStringLiteral(" - Modelo: FiscNET - Porta: ") + sim->portName() + QStringLiteral(" - TimeOut: 1\n")));
    EXPECT_TRUE(l.contains(QStringLiteral("         Device: ") + sim->portName() + QStringLiteral(" 115200 8E1")));
    EXPECT_TRUE(l.contains(QStringLiteral("TX -> {1;LeTexto;NomeTexto=\"VersaoSW\";31}")));
    EXPECT_TRUE(l.contains(QStringLiteral("    RX <- ")));
    EXPECT_TRUE(l.contains(QStringLiteral("Impressora FiscNET não está respondendo")));
}

TEST_F(FiscNetDriver, SecondCommandWhileWaitingIsRefused)
{
    ecf.Ativar();
    TFscECFClass& d = ecf.ECF();
    QString refused;
    // The handler runs on changes of the waiting flag. It returns unless a wait is in progress and
    // no refusal has been noted yet, so the nested command is tried once. The exception is caught
    // inside, which lets the outer read finish with its normal answer.
    d.OnAguardandoRespostaChange = [&] {
        if (!d.AguardandoResposta() || !refused.isEmpty())
            return;
        try {
            d.EnviaComando(QStringLiteral("AbreGaveta"));
        } catch (const EFscECFOcupado& e) {
            refused = e.Message();
        }
    };
    sim->clearFrames();
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000100"));
    EXPECT_EQ(refused, QStringLiteral("Componente FscECF ocupado\r\nAguardando resposta do comando anterior"));
    EXPECT_EQ(sim->frames().size(), 1);   // the refused command never reached the line
    // The handler refers to locals of this test, while the component belongs to the fixture and
    // outlives them. It must be removed before they go out of scope.
    d.OnAguardandoRespostaChange = nullptr;
}

TEST_F(FiscNetDriver, LongWaitShowsTheWaitNoticeThroughThePrompts)
{
    ScopedResponder responder;
    ecf.SetTimeOut(3);
    // With a start time of 0 the notice does not wait for a delay, so an ordinary activation is
    // enough to bring it up.
    ecf.SetTempoInicioMsg(0);
    ecf.ECF().ExibeMensagem = true;
    ecf.Ativar();
    EXPECT_TRUE(responder->waitTexts().contains(QStringLiteral("Impressora está trabalhando")));
    // The notice has to be gone once the answer is in, and a wait must not leave a message box
    // behind.
    EXPECT_FALSE(responder->waitVisible());
    EXPECT_TRUE(responder->shown().isEmpty());
}

// The port search names the model and the port it tries, and says which
// key stops it when the driver shows its messages.
TEST_F(FiscNetDriver, PortSearchSaysWhatItTriesAndHowToStopIt)
{
    ScopedResponder responder;
    ecf.ECF().ExibeMensagem = true;
    // Taken before the search because a successful activation adds brand and model to this text,
    // and the notice was made with the shorter one.
    const QString model = ecf.ModeloStr();   // as it reads before the printer answers
    ASSERT_TRUE(ecf.AcharPorta(3));
    EXPECT_TRUE(ecf.Ativo());
    const QString expected = QStringLiteral("Procurando por ECF: ") + model + QStringLiteral(" na porta: ")
                             + sim->portName() + QStringLiteral("  Pressione <C> para cancelar");
    EXPECT_TRUE(responder->waitTexts().contains(expected)) << responder->waitTexts().join(u" | ").toStdString();
    ecf.Desativar();
}

// The key C on the wait form stops the search: nothing found, the component
// inactive, its port as it was; Enter ends the pause between the copies of
// a linked voucher at once.
TEST_F(FiscNetDriver, TheWaitFormsKeysStopTheSearchAndEndThePause)
{
    ScopedResponder responder;
    ecf.ECF().ExibeMensagem = true;
    const QString port = ecf.Porta();
    // The key is armed beforehand, since AcharPorta does not return until the search ends. It is
    // tied to the text of the notice on which it should be pressed.
    responder->pressOnWait(u'c', QStringLiteral("Procurando por ECF"));
    EXPECT_FALSE(ecf.AcharPorta(3));
    EXPECT_FALSE(ecf.Ativo());
    EXPECT_EQ(ecf.Porta(), port);

    ecf.Ativar();
    // Loads the payment forms now, so the time measured below does not include sixteen reads.
    ecf.ECF().FormasPagamento();
    ecf.ECF().PausaRelatorio = 20;
    // Drops the texts of the port search, so the check below sees the voucher's notices. It comes
    // before the next key is armed.
    responder->clear();
    responder->pressOnWait(QChar(13), QStringLiteral("Destaque a 1"));
    QElapsedTimer clock;
    clock.start();
    ecf.ECF().CupomVinculadoCompleto(QStringLiteral("101"), QStringLiteral("1"), QString(), Money::fromUnits(30),
                                     QStringList{QStringLiteral("VIA DO CLIENTE")}, 2);
    // The bound proves that Enter cut the pause short, and the next check proves that there was a
    // pause at all; without it a voucher that never paused would pass too.
    EXPECT_LT(clock.elapsed(), 10000) << responder->waitTexts().join(u" | ").toStdString();
    EXPECT_FALSE(responder->waitTexts().filter(QStringLiteral("Destaque a 1")).isEmpty())
        << responder->waitTexts().join(u" | ").toStdString();
    ecf.Desativar();
}

TEST_F(FiscNetDriver, ActivationReadsTheModel)
{
    // Model names and the columns they should give. The name may stand inside a longer one, as in
    // Meu SIMULADOR, but TPF2001 with a trailing space is not recognised and leaves the columns as
    // they were.
    const QPair<const char*, int> models[] = {
        {"TPF2001", 40}, {"ELGIN FIT", 48}, {"URANO/1FIT LOGGER", 48}, {"Meu SIMULADOR", 48}, {"TPF2001 ", 57}};
    for (const auto& m : models) {
        sim->setText(QStringLiteral("Modelo"), QString::fromUtf8(m.first));
        // Both values are set anew on every round. Without the 57, the unrecognised name would
        // show the 48 left by the model before it; the 2 makes it visible that activation sets
        // three decimals.
        ecf.SetDecimaisPreco(2);
        ecf.ECF().Colunas = 57;
        ecf.Ativar();
        EXPECT_EQ(ecf.Colunas(), m.second) << m.first;
        EXPECT_EQ(ecf.DecimaisPreco(), 3);
        EXPECT_EQ(ecf.ModeloStr(), QStringLiteral("FiscNET: Elgin - ") + QString::fromUtf8(m.first));
        ecf.Desativar();
    }
    // An empty firmware version counts as a printer that is not initialised, and activation fails
    // even though answers arrive.
    sim->setText(QStringLiteral("VersaoSW"), QString());
    EXPECT_THROW(ecf.Ativar(), EFscECFNaoInicializado);
    EXPECT_FALSE(ecf.Ativo());
}

TEST_F(FiscNetDriver, StateFromFiscalStateAndIndicators)
{
    ecf.Ativar();
    struct Case {
        int estado, indicadores;
        TFscECFEstado expected;
        int frames;
    };
    // The indicators are read when the fiscal state is 1 or the unlisted 3, hence two frames there
    // and one elsewhere. 160 is 128 + 32: 128 alone asks for a Z reduction, and with 32 present
    // the printer counts as blocked. During a sale, state 2, the same 160 is not even read.
    const Case cases[] = {{1, 0, TFscECFEstado::estLivre, 2},       {1, 160, TFscECFEstado::estBloqueada, 2},
                          {1, 128, TFscECFEstado::estRequerZ, 2},   {2, 160, TFscECFEstado::estVenda, 1},
                          {8, 0, TFscECFEstado::estPagamento, 1},   {64, 0, TFscECFEstado::estRelatorio, 1},
                          {128, 0, TFscECFEstado::estNaoFiscal, 1}, {3, 32, TFscECFEstado::estBloqueada, 2}};
    for (const Case& c : cases) {
        sim->setInteger(QStringLiteral("EstadoFiscal"), c.estado);
        sim->setInteger(QStringLiteral("Indicadores"), c.indicadores);
        sim->clearFrames();
        EXPECT_EQ(ecf.Estado(), c.expected) << c.estado << "/" << c.indicadores;
        // The frame count shows that Estado asks the printer on every call and when it stops after
        // the first question.
        EXPECT_EQ(sim->frames().size(), c.frames);
    }
}

TEST_F(FiscNetDriver, SubtotalWithoutAmountSendsNothingButEntersPayment)
{
    ecf.Ativar();
    driver().AbreCupom();
    sim->clearFrames();
    ecf.SubtotalizaCupom(Money(), QString());
    EXPECT_TRUE(sim->frames().isEmpty());
    // State 2 by itself reads as a sale, so the payment state here comes from what the driver
    // remembers of the subtotal, not from the printer.
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estPagamento);   // the printer still says 2
}

TEST_F(FiscNetDriver, UnknownSaleCommandFallsBackToVendaDeItem)
{
    ecf.Ativar();
    driver().AbreCupom();
    // Refuses the next VendeItem with the unknown-command error. The driver should then repeat the
    // same sale under the other command name.
    sim->failNext(QStringLiteral("VendeItem"), 1002, QStringLiteral("ComandoInexistente"));
    sim->clearFrames();
    try {
        driver().VendeItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("0"), Money::fromUnits(1),
                           Money::fromUnits(1));
    } catch (const EFscECFErro&) {
        // the simulator knows no VendaDeItem: the repeat is what matters
    }
    const QStringList f = sim->frames();
    // ASSERT, because the two lines below index the list.
    ASSERT_EQ(f.size(), 2);
    EXPECT_TRUE(f[0].contains(QStringLiteral(";VendeItem;")));
    EXPECT_TRUE(f[1].contains(QStringLiteral(";VendaDeItem;")));
    // The replacement name is kept in the driver, so later sales start with it.
    EXPECT_EQ(driver().ComandoVenda(), QStringLiteral("VendaDeItem"));
    EXPECT_THROW(driver().VendeItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("18"), Money::fromUnits(1),
                                    Money::fromUnits(1)),
                 EFscECFErro);
    // VendeItem takes the printer's numeric code. F1 is a code that has not been through
    // InterpretaAliquota, so it is refused as an invalid rate.
    try {
        driver().VendeItem(QStringLiteral("1"), QStringLiteral("X"), QStringLiteral("F1"), Money::fromUnits(1),
                           Money::fromUnits(1));
        FAIL();
    } catch (const EFscECFCMDInvalido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Aliquota Inválida: F1"));
    }
}

TEST_F(FiscNetDriver, RateTableSkipsMissingEntriesAndMapsTotalisers)
{
    ecf.Ativar();
    // The number picks the entry and the letter does not filter it: T03 finds entry 3 although its
    // type is S. The code comes back without its leading zero.
    QString code = QStringLiteral("T03");
    const TFscECFAliquota* a = driver().InterpretaAliquota(code);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(code, QStringLiteral("3"));
    EXPECT_EQ(a->Tipo, u'S');
    // Code 2 is not programmed and is passed over without an error, so a place in the table is not
    // the same as a printer code: the third entry has code 3.
    EXPECT_EQ(driver().Aliquotas().size(), 3u);   // indexes 0, 1 and 3
    // Totalisers map to negative codes, while a percentage is looked up among the rates: 12 gives
    // code 1. InterpretaAliquota changes the variable, so it is filled again for each pair.
    for (const QPair<const char*, const char*>& c : {QPair<const char*, const char*>{"FS1", "-11"},
                                                     {"I1", "-3"}, {"N", "-4"}, {"F", "-2"}, {"12", "1"}}) {
        code = QString::fromUtf8(c.first);
        driver().InterpretaAliquota(code);
        EXPECT_EQ(code, QString::fromUtf8(c.second)) << c.first;
    }
}

} // namespace

namespace {

class FiscNetReducao : public FiscNetFixture {};

TEST_F(FiscNetReducao, LastReductionReadByPosition)
{
    // The text is read by position. Offsets here count from 0 and the notes at the side from 1.
    // Each replacement is as long as the span it replaces, so the length stays 468 and later
    // fields do not shift.
    QString t(468, u'0');
    t.replace(2, 18, QStringLiteral("000000000000123456"));   // 3-20 grand total
    t.replace(76, 14, QStringLiteral("00000000010000"));      // 77-90 gross sale
    t.replace(154, 14, QStringLiteral("00000000002500"));     // first rate's total
    t.replace(450, 6, QStringLiteral("000123"));              // 451-456 COO
    t.replace(462, 6, QStringLiteral("181226"));              // 463-468 date
    // One bad character spoils the whole amount of 14 digits. It is then reported as -0,01, which
    // sets it apart from a true zero.
    t.replace(20, 1, QStringLiteral("X"));                    // 21-34 unreadable
    sim->setText(QStringLiteral("DadosUltimaReducaoZ"), t);
    ecf.Ativar();
    const QString z = ecf.DadosUltimaReducaoZ();
    EXPECT_TRUE(z.contains(QStringLiteral("NumCOO = 000123\r\n")));
    // This counter was not written into the text above, which holds zeros apart from the fields
    // set.
    EXPECT_TRUE(z.contains(QStringLiteral("NumCRZ = 000010\r\n")));
    EXPECT_TRUE(z.contains(QStringLiteral("DataMovimento = 18/12/26\r\n")));
    // Amounts are in cents, so 123456 becomes 1234,56.
    EXPECT_TRUE(z.contains(QStringLiteral("GrandeTotal = 1234,56\r\n")));
    EXPECT_TRUE(z.contains(QStringLiteral("VendaBruta = 100,00\r\n")));
    EXPECT_TRUE(z.contains(QStringLiteral("TotalCancelamentos = -0,01\r\n")));
    EXPECT_TRUE(z.contains(QStringLiteral("TotalISSQN = 0,00\r\n")));
    EXPECT_TRUE(z.contains(QStringLiteral("01T1800 = 25,00\r\n")));
}

TEST_F(FiscNetReducao, PaperOutStopsTheCouponAndReadsStillWork)
{
    ecf.Ativar();
    sim->setPaperOut(true);
    EXPECT_THROW(driver().AbreCupom(), EFscECFSemPapel);
    // The refused opening must leave the printer free, with no coupon half open. Once there is
    // paper, the same call succeeds without a new activation.
    EXPECT_EQ(sim->estadoFiscal(), 1);
    EXPECT_EQ(ecf.Estado(), TFscECFEstado::estLivre);   // reads need no paper
    sim->setPaperOut(false);
    driver().AbreCupom();
    EXPECT_EQ(sim->estadoFiscal(), 2);
}

// Takes the second field between semicolons, the command name: {7;AbreCupomFiscal;;19} gives
// AbreCupomFiscal.
QStringList commandNames(const QStringList& frames)
{
    QStringList out;
    for (const QString& f : frames)
        out << f.section(u';', 1, 1);
    return out;
}

TEST_F(FiscNetReducao, LongReportTextGoesOutInPieces)
{
    ecf.Ativar();
    sim->clearFrames();
    // At 48 columns, 600 characters make 12 full lines and one of 24. The first ten lines go in
    // one frame and the other three in a second.
    ecf.LinhaRelatorioGerencial(QString(600, u'x'));
    const QStringList f = sim->frames();
    ASSERT_EQ(f.size(), 2);
    QString piece1 = QString(48, u'x') + u'\n';
    piece1 = piece1.repeated(10);
    // Activation used the numbers up to 6, so this frame is 7; clearing the record did not restart
    // the count. Line breaks travel as the four characters \x0A.
    EXPECT_EQ(f[0], Frame(2 + 5, QStringLiteral("ImprimeTexto;TextoLivre=\"")
                                     + QString(piece1).replace(QStringLiteral("\n"), QStringLiteral("\\x0A")) + u'"'));
    EXPECT_TRUE(f[1].contains(QStringLiteral(";ImprimeTexto;TextoLivre=\"")));
    EXPECT_EQ(f[1].count(QStringLiteral("\\x0A")), 3);
}

TEST_F(FiscNetReducao, AReductionRefusedForItsTimeGoesAgainWithoutItAndAnIssRateIsProgrammedAsSuch)
{
    ecf.Ativar();
    // The refusal applies to the next reduction command alone, so the repeat without the time goes
    // through. The counter below must rise by one, not two, since the first attempt closed
    // nothing.
    sim->failNext(QStringLiteral("EmiteReducaoZ"), 8092, QStringLiteral("ErroCMDHoraInvalida"));
    sim->clearFrames();
    const int crz = sim->crz();
    driver().ReducaoZ(QDateTime(QDate(2026, 12, 28), QTime(23, 50, 0)));
    const QStringList z = sim->frames();
    ASSERT_EQ(commandNames(z), (QStringList{QStringLiteral("EmiteReducaoZ"), QStringLiteral("EmiteReducaoZ")}));
    EXPECT_TRUE(z[0].contains(QStringLiteral("Hora=")));
    EXPECT_FALSE(z[1].contains(QStringLiteral("Hora=")));
    EXPECT_EQ(sim->crz(), crz + 1);

    // another refusal is no reason to go again
    sim->failNext(QStringLiteral("EmiteReducaoZ"), 8007, QStringLiteral("ErroCMDForaDeSequencia"));
    sim->clearFrames();
    // With a different error code the refusal reaches the caller after a single frame. Repeating a
    // reduction on any error could close the day twice.
    EXPECT_THROW(driver().ReducaoZ(QDateTime(QDate(2026, 12, 28), QTime(23, 55, 0))), EFscECFErro);
    EXPECT_EQ(sim->frames().size(), 1);

    sim->clearFrames();
    try {
        driver().ProgramaAliquota(Money::fromUnits(18), u's', QString());
    } catch (const EFscECFErro&) {
        // the simulated printer has no rate programming: the frame is what counts
    }
    // Calling first() on an empty list is not allowed, so the test ends here if nothing was sent.
    // The lower-case s has to count as ISS, which shows in AliquotaICMS=f and in the description
    // made up for the empty one.
    ASSERT_FALSE(sim->frames().isEmpty());
    const QString frame = sim->frames().first();
    EXPECT_TRUE(frame.contains(QStringLiteral(";DefineAliquota;AliquotaICMS=f CodAliquotaProgramavel=-1 "
                                              "DescricaoAliquota=\"ISS: 18%\" PercentualAliquota=18;")))
        << frame.toStdString();
}

TEST_F(FiscNetReducao, CancellationReversesAPendingVoucherFirst)
{
    ecf.Ativar();
    sim->failNext(QStringLiteral("CancelaCupom"), 8086, QStringLiteral("ErroCMDCCDPendente"));
    sim->clearFrames();
    driver().CancelaCupom(0);
    // The refused cancellation is followed by reading the number, reversing the voucher, closing
    // that document and cancelling again. The closing has to come before the second attempt, or a
    // document would still be open.
    EXPECT_EQ(commandNames(sim->frames()),
              (QStringList{QStringLiteral("CancelaCupom"), QStringLiteral("LeInteiro"),
                           QStringLiteral("EstornaCreditoDebito"), QStringLiteral("EncerraDocumento"),
                           QStringLiteral("CancelaCupom"), QStringLiteral("LeInteiro"), QStringLiteral("LeInteiro")}));
    EXPECT_TRUE(sim->frames()[2].contains(QStringLiteral("COO=100;")));

    // Any other refusal must not start a reversal. It has to arrive as EFscECFErro and not as the
    // no-answer class, so that handler stands first and fails the test.
    sim->failNext(QStringLiteral("CancelaCupom"), 8007, QStringLiteral("ErroCMDForaDeSequencia"));
    try {
        driver().CancelaCupom(0);
        FAIL();
    } catch (const EFscECFSemResposta&) {
        FAIL() << "raised as the general error";
    } catch (const EFscECFErro& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("8007 - ErroCMDForaDeSequencia")));
    }
}

TEST_F(FiscNetReducao, CashWithdrawalIsAWholeNonFiscalVoucher)
{
    ecf.Ativar();
    sim->clearFrames();
    // Voucher name and payment form are both looked up before anything is opened. An unknown name
    // therefore costs table reads and leaves no document open on the printer.
    try {
        driver().Sangria(Money::fromUnits(50), QString(), QStringLiteral("RETIRADA"), QStringLiteral("Dinheiro"), 0);
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não existe nenhum Comprovante Não Fiscal cadastrado como: \"RETIRADA\" "));
    }
    try {
        driver().Sangria(Money::fromUnits(50), QString(), QStringLiteral("sangria"), QStringLiteral("Pix"), 0);
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Não existe nenhuma Forma de Pagamento cadastrada como: \"Pix\" "));
    }
    for (const QString& f : sim->frames())   // only the tables were read
        EXPECT_TRUE(f.contains(QStringLiteral(";LeNaoFiscal;")) || f.contains(QStringLiteral(";LeMeioPagamento;"))) << f.toStdString();
    sim->clearFrames();
    // The names are matched without regard to case, sangria and DINHEIRO both being found. The
    // tables were loaded by the failed attempts, so the five commands of the voucher are all that
    // is sent; the remark is printed after the payment.
    driver().Sangria(Money::fromUnits(50), QStringLiteral("troco"), QStringLiteral("sangria"), QStringLiteral("DINHEIRO"), 0);
    EXPECT_EQ(commandNames(sim->frames()),
              (QStringList{QStringLiteral("AbreCupomNaoFiscal"), QStringLiteral("EmiteItemNaoFiscal"),
                           QStringLiteral("PagaCupom"), QStringLiteral("ImprimeTexto"),
                           QStringLiteral("EncerraDocumento")}));
    EXPECT_TRUE(sim->frames()[1].contains(QStringLiteral("CodNaoFiscal=0 Valor=50;")));
    EXPECT_EQ(sim->estadoFiscal(), 1);
}

TEST_F(FiscNetReducao, LinkedVoucherInTwoCopies)
{
    ecf.Ativar();
    // No pause and no messages, so nothing waits for a user between the copies. The payment forms
    // are loaded here too, before the record is cleared, to keep their reads out of the expected
    // list.
    ecf.ECF().PausaRelatorio = 0;
    ecf.ECF().ExibeMensagem = false;
    ecf.ECF().FormasPagamento();
    ecf.SetReTentar(true);   // switched off for the copies, restored afterwards
    sim->clearFrames();
    ecf.ECF().CupomVinculadoCompleto(QStringLiteral("101"), QStringLiteral("1"), QString(), Money::fromUnits(30),
                                     QStringList{QStringLiteral("VIA DO CLIENTE")}, 2);
    // Both copies belong to one voucher: it is opened and closed once, and between the two texts
    // the paper is fed and cut.
    EXPECT_EQ(commandNames(sim->frames()),
              (QStringList{QStringLiteral("AbreCreditoDebito"), QStringLiteral("ImprimeTexto"),
                           QStringLiteral("AvancaPapel"), QStringLiteral("CortaPapel"), QStringLiteral("ImprimeTexto"),
                           QStringLiteral("LeInteiro"), QStringLiteral("EncerraDocumento")}));
    EXPECT_TRUE(sim->frames()[0].contains(QStringLiteral("CodMeioPagamento=1 COO=101 Valor=30;")));
    EXPECT_TRUE(sim->frames()[2].contains(QStringLiteral("Avanco=210;")));
    EXPECT_EQ(sim->estadoFiscal(), 1);
    EXPECT_TRUE(ecf.ReTentar());
    ecf.SetReTentar(false);
    // A payment form missing from the table is refused by name and not sent to the printer as an
    // unknown code.
    try {
        ecf.ECF().CupomVinculadoCompleto(QStringLiteral("101"), QStringLiteral("7"), QString(), Money::fromUnits(30),
                                         QStringList{QStringLiteral("x")}, 1);
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Forma de Pagamento: 7 não foi cadastrada."));
    }
}

TEST_F(FiscNetReducao, ReadingsThroughTheSerialLine)
{
    const QString esc(QChar(0x1B));
    const QString dashes(48, u'-');
    // A report as the printer would send it, with a control code in front and a form feed at the
    // end. The software section lists two versions, and the date expected below is that of the
    // last line.
    sim->setPrintText(esc + QStringLiteral("E1") + QStringLiteral("LEITURA DA MEMORIA FISCAL\n") + dashes
                      + QStringLiteral("\nSOFTWARE BASICO:\n\n01.00.00  01/02/2025 08:00:00\n"
                                       "01.02.03  18/12/2026 10:11:12\n\nFIM") + QString(QChar(0x0C)));
    sim->setText(QStringLiteral("Marca"), QStringLiteral("Urano"));
    ecf.Ativar();
    EXPECT_EQ(ecf.ECF().DataHoraSB(), QDateTime(QDate(2026, 12, 18), QTime(10, 11, 12)));
    // One reduction is enough to get the software section, so the range starts and ends at 10.
    EXPECT_TRUE(sim->frames().filter(QStringLiteral(";EmiteLeituraMF;")).first().contains(
        QStringLiteral("Destino=\"S\" LeituraSimplificada=f ReducaoFinal=10 ReducaoInicial=10;")));

    const QString file = dir.filePath(QStringLiteral("espelho.txt"));
    // Each bit of the mask stands for a document type numbered one higher: bits 0 and 1 become
    // TipoDocumento="1,2".
    ecf.ECF().EspelhoMFD_DLL(1, 5, file, (1u << 0) | (1u << 1));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("LEITURA DA MEMORIA FISCAL"));   // printer codes removed
    // An exact match for the line, so the form feed that followed FIM has been removed as well.
    EXPECT_TRUE(lines.contains(QStringLiteral("FIM")));
    EXPECT_TRUE(sim->frames().filter(QStringLiteral(";EmiteLeituraFitaDetalhe;")).first().contains(
        QStringLiteral("COOFinal=5 COOInicial=1 Destino=\"S\" TipoDocumento=\"1,2\";")));
}

// The memory files come from the printer's own readings in place of the
// makers' libraries: each operation writes its file (the binary ones through
// their working file in the same folder), whatever the brand, and leaves the
// driver as active as it was.
TEST_F(FiscNetReducao, MemoryFilesAreWrittenFromThePrintersReadings)
{
    sim->setPrintText(QStringLiteral("MEMORIA\nLINHA 2\nFIM"));
    const QString file = dir.filePath(QStringLiteral("mf.bin"));
    // One row per operation: whether the component is active beforehand, the call, the command it
    // should send and the range within its parameters. The first row has no range of its own and
    // asks for reductions 1 to 9999; dates are written as #day/month/year#.
    const struct {
        const char* what;
        bool active;
        std::function<void()> run;
        const char* command;
        const char* parameters;
    } files[] = {
        {"binary fiscal memory", true, [&] { ecf.ECF().ArquivoMF_Binario_DLL(file); }, ";EmiteLeituraMF;",
         "ReducaoFinal=9999 ReducaoInicial=1;"},
        {"binary detail memory by COO", false,
         [&] { ecf.ECF().ArquivoMFD_Binario_DLL(QStringLiteral("2"), file, QStringLiteral("1"), QStringLiteral("9")); },
         ";EmiteLeituraFitaDetalhe;", "COOFinal=9 COOInicial=1"},
        {"detail memory by counters", true, [&] { ecf.ECF().ArquivoMFD_DLL(1, 9, file, 1u << 18, 2, 0); },
         ";EmiteLeituraFitaDetalhe;", "COOFinal=9 COOInicial=1"},
        {"mirror of the detail memory", true, [&] { ecf.ECF().EspelhoMFD_DLL(1, 9, file, 0); }, ";EmiteLeituraFitaDetalhe;",
         "COOFinal=9 COOInicial=1"},
        {"fiscal memory by dates", false,
         [&] {
             ecf.ECF().ArquivoMFD_DLL(QDateTime(QDate(2026, 12, 1), QTime(0, 0)), QDateTime(QDate(2026, 12, 18), QTime(0, 0)),
                                      file, 0, 0);
         },
         ";EmiteLeituraMF;", "DataFinal=#18/12/2026# DataInicial=#01/12/2026#"},
    };
    for (const QString& brand : {QStringLiteral("Elgin"), QStringLiteral("Urano")}) {
        // The last row leaves the component inactive, so the new brand is read by the next
        // activation.
        sim->setText(QStringLiteral("Marca"), brand);
        for (const auto& f : files) {
            SCOPED_TRACE(brand.toStdString() + ": " + f.what);
            if (f.active)
                ecf.Ativar();
            else
                ecf.Desativar();
            sim->clearFrames();
            f.run();
            QFile out(file);
            ASSERT_TRUE(out.open(QIODevice::ReadOnly));
            // The line breaks of the printer become CR LF, and the last line gets one although the
            // printed text had none.
            EXPECT_EQ(out.readAll(), QByteArray("MEMORIA\r\nLINHA 2\r\nFIM\r\n"));
            EXPECT_EQ(ecf.ECF().Ativo(), f.active) << "the activation is as it was";
            // Filtered by command, because an operation started while inactive has to open the
            // printer itself and so sends activation frames too.
            const QStringList sent = sim->frames().filter(QString::fromLatin1(f.command));
            ASSERT_FALSE(sent.isEmpty());
            EXPECT_TRUE(sent.first().contains(QString::fromLatin1(f.parameters))) << sent.first().toStdString();
        }
    }
    ecf.Desativar();
}

} // namespace
