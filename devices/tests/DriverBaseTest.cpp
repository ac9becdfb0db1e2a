// The driver base: refusals of operations a driver lacks, its working
// defaults, the rate-code interpretation and the Z-reduction text.

#include "devices/FscECF.h"

#include <gtest/gtest.h>

namespace {

// Checks the driver base without a printer: the bare driver a component holds before a model is
// chosen, a subclass with a fixed rate table, and records filled by hand. Refusals are checked by
// exception class and message text, and where a handler sits in OnErroComando the same refusal
// goes to it instead of being thrown. The rate tests depend on InterpretaAliquota rewriting its
// argument while returning the rate found. The Z-reduction tests fill a record, let
// CompletaValores derive the totals, and then compare the text, so that call has to come before
// TextoReducaoZ.
TEST(DriverBase, RefusesWhatItDoesNotImplement)
{
    TFscECF ecf;
    TFscECFClass& d = ecf.ECF();
    // Pairs the operation name expected in the refusal with a call that should cause it. The name
    // can differ from the method called: SubtotalizaNaoFiscal is refused under the name
    // SubtotalizaCupom, and ReimpressaoVinculado under a name with a tilde, which is why the
    // comparison decodes the text as UTF-8.
    const QPair<const char*, std::function<void()>> ops[] = {
        {"AbreCupom", [&] { d.AbreCupom(); }},
        {"VendeItem", [&] { d.VendeItem("1", "X", "01", Money::fromUnits(1), Money::fromUnits(1)); }},
        {"CancelaItemNaoFiscal", [&] { d.CancelaItemNaoFiscal(1); }},
        {"LerTotaisAliquota", [&] { d.LerTotaisAliquota(); }},
        {"SubtotalizaCupom", [&] { d.SubtotalizaNaoFiscal(Money(), QString()); }},
        {"EnviaComando_ECF", [&] { d.EnviaComando_ECF(QStringLiteral("x")); }},
        {"AbreBilhetePassagem",
         [&] {
             d.AbreBilhetePassagem(QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("1"), QStringLiteral("2"), QDateTime(),
                                   QStringLiteral("3"), QStringLiteral("4"), TFscECFTipoBilhete::tbRodIntermun, QStringLiteral("SP"),
                                   QString(), QString(), QString());
         }},
        {"LegendaInmetroProximoItem", [&] { d.LegendaInmetroProximoItem(); }},
        {"VendeItemEx", [&] { d.VendeItemEx(TFscECFItemEx()); }},
        {"CancelaDescontoAcrescimoSubTotal", [&] { d.CancelaDescontoAcrescimoSubTotal(u'D'); }},
        {"EstornaPagamento", [&] { d.EstornaPagamento(QStringLiteral("01"), QStringLiteral("02"), Money::fromUnits(1), QString()); }},
        {"CancelaItemVendidoParcial", [&] { d.CancelaItemVendidoParcial(1, Money::fromUnits(1)); }},
        {"SegundaViaVinculado", [&] { d.SegundaViaVinculado(); }},
        {"ReimpressãoVinculado", [&] { d.ReimpressaoVinculado(); }},
        {"MudaArredondamento", [&] { d.MudaArredondamento(true); }},
        {"ArquivoMFD_DLL", [&] { d.ArquivoMFD_DLL(1, 2, QStringLiteral("x"), 0, 0, 0); }},
        {"ArquivoMFD_Binario_DLL", [&] { d.ArquivoMFD_Binario_DLL(QStringLiteral("1"), QStringLiteral("x"), QStringLiteral("1"), QStringLiteral("2")); }},
        {"DecodificaTexto",
         [&] {
             QString answer;
             d.DecodificaTexto(u'1', QStringLiteral("x"), answer);
         }},
        {"ProgramarBitmapPromocional", [&] { d.ProgramarBitmapPromocional(1, QStringLiteral("x.bmp"), 0); }},
    };
    for (const auto& op : ops) {
        try {
            op.second();
            // Reached when the call returned without throwing. ADD_FAILURE does not end the test,
            // so the remaining operations are still tried.
            ADD_FAILURE() << op.first;
        } catch (const EFscECFCMDInvalido& e) {
            // Compares the start of the message, up to the model name; whatever follows it is left
            // open.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Procedure: ") + QString::fromUtf8(op.first)
                                               + QStringLiteral(" \r\n não implementada para a Impressora: Não Definido")))
                << e.Message().toStdString();
        }
    }
    // The drawer and the needle impact have refusals worded on their own, so they stand outside
    // the table and are compared in full.
    try {
        d.AbreGaveta();
        ADD_FAILURE();
    } catch (const EFscECFCMDInvalido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A Impressora Não Definido não manipula Gavetas"));
    }
    try {
        d.ImpactoAgulhas(2);
        ADD_FAILURE();
    } catch (const EFscECFCMDInvalido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A Impressora Não Definido não permite ajustar o Impacto das Agulhas"));
    }
    // With a handler set, both calls return normally and the refusal arrives as the handler's
    // argument, hence the count of 2. Code that sets OnErroComando can no longer rely on an
    // exception to learn that a command failed.
    int hooked = 0;
    d.OnErroComando = [&](const std::exception&) { ++hooked; };
    EXPECT_NO_THROW(d.AbreGaveta());
    EXPECT_NO_THROW(d.ImpactoAgulhas(2));
    EXPECT_EQ(hooked, 2);
}

TEST(DriverBase, WorkingDefaults)
{
    TFscECF ecf;
    TFscECFClass& d = ecf.ECF();
    EXPECT_EQ(d.NumECF(), QStringLiteral("001"));
    EXPECT_EQ(d.NumLoja(), QStringLiteral("001"));
    EXPECT_EQ(d.NumCRO(), QStringLiteral("001"));
    EXPECT_EQ(d.NumCRZ(), QStringLiteral("00000"));
    EXPECT_EQ(d.TotalNaoFiscal(), Money());
    EXPECT_EQ(d.TipoUltimoDocumento(), 19);
    EXPECT_TRUE(d.SensorCheque());
    EXPECT_FALSE(d.SensorGaveta());
    EXPECT_EQ(d.Estado(), TFscECFEstado::estNaoInicializada);
    // Activation needs a model first. The refusal is the general EFscECFErro, not the
    // invalid-command class used for missing operations.
    try {
        ecf.Ativar();
        FAIL();
    } catch (const EFscECFErro& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Modelo não definido"));
    }
}

TEST(DriverBase, CouponOpeningByState)
{
    TFscECF ecf;
    TFscECFClass& d = ecf.ECF();
    try {
        d.TestaPodeAbrirCupom();
        FAIL();
    } catch (const EFscECFCMDInvalido& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Impressora nao foi Inicializada (Ativo = false)"));
    }
    // Once a handler takes the error, the result is what tells the caller that no coupon may be
    // opened, so it must be tested.
    d.OnErroComando = [](const std::exception&) {};
    EXPECT_FALSE(d.TestaPodeAbrirCupom());
}

// A driver whose printer holds three rates: 18% ISS first, then 18% and
// 12% ICMS, and a detail memory (so the ISS non-taxed totalisers exist).
class RatesDriver : public TFscECFClass {
public:
    explicit RatesDriver(TFscECF* owner) : TFscECFClass(owner) { PossuiMFD = true; }
    void CarregaAliquotas() override
    {
        // Starts from an empty table, so loading a second time replaces the rates instead of
        // adding them twice.
        m_aliquotas.emplace();
        // One record serves the three entries and carries over what is not set again: 02 keeps the
        // 18% of 01, and 03 keeps type T of 02.
        TFscECFAliquota a;
        a.Indice = QStringLiteral("01");
        a.Aliquota = Money::fromUnits(18);
        a.Tipo = u'S';
        m_aliquotas->Add(a);
        a.Indice = QStringLiteral("02");
        a.Tipo = u'T';
        m_aliquotas->Add(a);
        a.Indice = QStringLiteral("03");
        a.Aliquota = Money::fromUnits(12);
        m_aliquotas->Add(a);
    }
};

TEST(DriverBase, InterpretsRateCodes)
{
    // One code and what should become of it. When error is set the call throws, so result and rate
    // are not compared for that case.
    struct Case {
        const char* code;
        const char* result;    // the code afterwards
        const char* rate;      // index of the rate found, empty for none
        const char* error;     // expected refusal, or null
    };
    // A bare 18 takes the first match in table order, the ISS entry 01, while 18,00T passes over
    // it to 02. 17.996 still finds the 18% rate. F7 is refused under the name F3, so the code is
    // rewritten before it is checked. ABC is not a rate at all, whereas 7 is a valid number that
    // the table lacks, and the two get different messages.
    const Case cases[] = {
        {"F", "F1", "", nullptr},
        {"FF", "F1", "", nullptr},
        {"F7", "F3", "", "Aliquota inválida: F3"},       // F3 is no totaliser here
        {"I", "I1", "", nullptr},
        {"FS", "FS1", "", nullptr},
        {"SF2", "FS2", "", "Aliquota inválida: FS2"},
        {"S01", "01", "01", nullptr},
        {"T03", "03", "03", nullptr},
        {"T09", "09", "", nullptr},                       // no such index: no rate, no error
        {"18,00T", "02", "02", nullptr},
        {"18.00T", "02", "02", nullptr},
        {"18", "01", "01", nullptr},                      // either type: the first
        {"17.996", "01", "01", nullptr},
        {"18,00t", "", "", "Aliquota inválida: 18,00t"},
        {"ABC", "", "", "Aliquota inválida: ABC"},
        {"7", "", "", "Aliquota não encontrada: 7"},
    };
    TFscECF ecf;
    // Built directly on the component as owner, apart from the component's own driver. It is
    // declared after ecf, so it is destroyed first.
    RatesDriver d(&ecf);
    for (const Case& c : cases) {
        QString code = QString::fromUtf8(c.code);
        try {
            const TFscECFAliquota* a = d.InterpretaAliquota(code);
            EXPECT_EQ(c.error, nullptr) << c.code;
            EXPECT_EQ(code, QString::fromUtf8(c.result)) << c.code;
            EXPECT_EQ(a ? a->Indice : QString(), QString::fromUtf8(c.rate)) << c.code;
        } catch (const EFscECFCMDInvalido& e) {
            // ASSERT ends the test here, printing the unexpected message; the comparison below
            // needs a non-null text.
            ASSERT_NE(c.error, nullptr) << c.code << ": " << e.Message().toStdString();
            EXPECT_EQ(e.Message(), QString::fromUtf8(c.error));
        }
    }
}

TEST(DriverBase, RecordTextsAndSearches)
{
    TFscECFFormaPagamento p;
    p.Indice = QStringLiteral("02");
    p.Descricao = QStringLiteral("DINHEIRO");
    p.PermiteVinculado = false;
    // The raw value has four decimals and the text two, so 123,4567 is written as 123,46. That is
    // why the round trip below compares texts and not totals.
    p.Total = Money::fromRaw(1234567);   // 123,4567
    p.Complemento = QStringLiteral("x");
    EXPECT_EQ(p.AsString(), QStringLiteral("02|DINHEIRO|0|123,46||x|"));
    TFscECFFormaPagamento q;
    q.SetAsString(p.AsString());
    EXPECT_EQ(q.AsString(), p.AsString());

    TFscECFAliquota a;
    a.SetAsString(QStringLiteral("1|01|18|T"));   // four fields: unchanged
    EXPECT_TRUE(a.Indice.isEmpty());
    EXPECT_THROW(a.SetTipo(u'X'), EFscECFErro);

    TFscECFConsumidor c;
    // A document of blanks counts as missing, and an address without a name is refused. A valid
    // document is stored trimmed, and from then on the consumer counts as pending.
    EXPECT_THROW(c.AtribuiConsumidor(QStringLiteral("   "), QString(), QString()), EFscECFErro);
    EXPECT_THROW(c.AtribuiConsumidor(QStringLiteral("1"), QString(), QStringLiteral("Rua")), EFscECFErro);
    c.AtribuiConsumidor(QStringLiteral(" 123 "), QStringLiteral("Ana"), QString());
    EXPECT_EQ(c.CPF_CNPJ, QStringLiteral("123"));
    EXPECT_FALSE(c.SemPendencia());

    TFscECFRodape r;
    // The prefix goes but the space after it stays.
    r.SetMD5(QStringLiteral("md5: ABC"));
    EXPECT_EQ(r.MD5(), QStringLiteral(" ABC"));
}

TEST(ZReduction, TextOfAFixedRecord)
{
    TFscECFDadosRZ z;
    z.DataECF = QDateTime(QDate(2026, 12, 18), QTime(22, 10, 5));
    z.DefineDataMovimento(QDateTime(QDate(2026, 12, 18), QTime(8, 0)));
    z.NumSerie = QStringLiteral("EL01123456789");
    z.NumECF = QStringLiteral("00001");
    z.NumLoja = QStringLiteral("001");
    z.NumCOO = 1234;
    z.NumCRZ = 56;
    z.NumCRO = 2;
    z.NumGNFC = 12;
    z.VendaBruta = Money::fromUnits(250);
    z.GrandeTotal = Money::fromCents(9876543);
    z.TotalDescontos = Money::fromUnits(5);
    z.TotalCancelamentos = Money::fromUnits(10);
    z.TotalAcrescimos = Money::fromCents(150);
    z.TotalSubstituicaoTributaria = Money::fromUnits(30);
    z.TotalIsencao = Money::fromUnits(25);
    z.TotalNaoTributado = Money::fromUnits(10);
    // The first rate leaves Tipo at its default, which the text shows as T in 01T1800. The record
    // is reused, so Tipo has to be set again for 02 and 03.
    TFscECFAliquota a;
    a.Indice = QStringLiteral("01");
    a.Aliquota = Money::fromUnits(18);
    a.Total = Money::fromUnits(150);
    z.AdicionaAliquota(a);
    a.Indice = QStringLiteral("02");
    a.Aliquota = Money::fromUnits(5);
    a.Tipo = u'S';
    a.Total = Money::fromUnits(20);
    z.AdicionaAliquota(a);
    a.Indice = QStringLiteral("03");
    a.Aliquota = Money::fromUnits(12);
    a.Tipo = u'T';
    // A rate with a zero total still gets its line, 03T1200 = 0,00.
    a.Total = Money();
    z.AdicionaAliquota(a);
    EXPECT_EQ(z.Aliquotas[2].Sequencia, 2);   // its place among the ICMS rates
    TFscECFComprovanteNaoFiscal n;
    n.Indice = QStringLiteral("01");
    n.Descricao = QStringLiteral("SANGRIA");
    n.Total = Money::fromUnits(50);
    n.Contador = 2;
    z.NaoFiscais.push_back(n);
    // The text uses two characters of the index: 123 becomes 12_SUPRIMENTO, while the
    // one-character index of the report below is padded to "1 _GERAL".
    n.Indice = QStringLiteral("123");
    n.Descricao = QStringLiteral("SUPRIMENTO");
    n.Total = Money::fromUnits(100);
    n.Contador = 1;
    z.NaoFiscais.push_back(n);
    z.RelatoriosGerenciais.push_back({QStringLiteral("1"), QStringLiteral("GERAL"), 7});
    TFscECFFormaPagamento p;
    p.Indice = QStringLiteral("01");
    p.Descricao = QStringLiteral("Dinheiro");
    p.Total = Money::fromUnits(200);
    z.MeiosDePagamento.push_back(p);

    // Derives the totals not set above: ICMS 150, ISS 20, non-fiscal 50 + 100 = 150. Net sale is
    // 250 - 5 discounts - 10 cancellations - 20 ISS = 215; the 1,50 of surcharges does not enter.
    z.CompletaValores();
    const QString expected = QStringLiteral(
        "[ECF]\r\n"
        "DataECF = 18/12/26\r\n"
        "DataMovimento = 18/12/26\r\n"
        "NumSerie = EL01123456789\r\n"
        "NumECF = 00001\r\n"
        "NumLoja = 001\r\n"
        "NumCOO = 001234\r\n"
        "NumCRZ = 000056\r\n"
        "NumCRO = 000002\r\n"
        "NumNFC = 000012\r\n"
        "NumGNFC = 000012\r\n"
        "\r\n"
        "[Totalizadores]\r\n"
        "VendaBruta = 250,00\r\n"
        "VendaLiquida = 215,00\r\n"
        "GrandeTotal = 98765,43\r\n"
        "TotalDescontos = 5,00\r\n"
        "TotalCancelamentos = 10,00\r\n"
        "TotalAcrescimos = 1,50\r\n"
        "TotalNaoFiscal = 150,00\r\n"
        "\r\n"
        "[Aliquotas]\r\n"
        "01T1800 = 150,00\r\n"
        "02S0500 = 20,00\r\n"
        "03T1200 = 0,00\r\n"
        "\r\n"
        "[OutrasICMS]\r\n"
        "TotalICMS = 150,00\r\n"
        "TotalISSQN = 20,00\r\n"
        "TotalSubstituicaoTributaria = 30,00\r\n"
        "TotalNaoTributado = 10,00\r\n"
        "TotalIsencao = 25,00\r\n"
        "\r\n"
        "[NaoFiscais]\r\n"
        "01_SANGRIA = 50,00\r\n"
        "12_SUPRIMENTO = 100,00\r\n"
        "CON_SANGRIA = 0002\r\n"
        "CON_SUPRIMENTO = 0001\r\n"
        "\r\n"
        "\r\n"
        "[RelatoriosGerenciais]\r\n"
        "1 _GERAL = 0007\r\n"
        "\r\n"
        "[MeiosDePagamento]\r\n"
        "01_Dinheiro = 200,00\r\n");
    EXPECT_EQ(z.TextoReducaoZ(), expected);
}

TEST(ZReduction, EmptyRecordKeepsTheSectionHeads)
{
    TFscECFDadosRZ z;
    z.NumSerie = QStringLiteral("S1");
    z.CompletaValores();
    // Counters never set leave no line, and neither do empty lists, but the heads of the
    // totalisers and of the other ICMS values remain.
    EXPECT_EQ(z.TextoReducaoZ(), QStringLiteral("[ECF]\r\nNumSerie = S1\r\n\r\n[Totalizadores]\r\n\r\n[OutrasICMS]\r\n\r\n"));
}

TEST(ZReduction, BaseFillingOfABarePrinter)
{
    // Every read of the bare driver answers its constant; the tables load empty.
    TFscECF ecf;
    // Here the counters are read from the driver, so a zero is written out. NumCRZ passes through
    // a number, 00000 becoming 000000, while NumECF keeps its text 001.
    const QString t = ecf.ECF().DadosReducaoZAtual();
    EXPECT_TRUE(t.contains(QStringLiteral("NumECF = 001\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("NumCRZ = 000000\r\n")));
    EXPECT_TRUE(t.contains(QStringLiteral("NumCOO = 000000\r\n")));   // "" reads as 0
    EXPECT_FALSE(t.contains(QStringLiteral("[Aliquotas]")));
}

} // namespace
