// FiscNET frames and answers, byte for byte, and how the printer's answers
// become exceptions.

#include "devices/tests/Support.h"

namespace {

// One command to build. previousSequence is the number already used, so the expected frame carries
// the one after it, and params adds the parameters in the order in which the frame must show them.
struct FrameCase {
    int previousSequence;
    const char* name;
    std::function<void(TFscECFFiscNETComando&)> params;
    const char* expected;
};

// The last field counts the characters before the last semicolon, opening brace included:
// "{3;AbreGaveta;;14}" has 14 of them. That command name goes in with a space on both sides and
// must come out trimmed. The sequence number runs up to 250 and then restarts at 1.
TEST(FiscNetFrame, BuildsTheFramesOfTheProtocol)
{
    const FrameCase cases[] = {
        {0, "AcresceSubtotal",
         [](TFscECFFiscNETComando& c) {
             c.IncluiLogico("Cancelar", false);
             c.IncluiValor("ValorAcrescimo", Money::fromUnits(-5));
         },
         "{1;AcresceSubtotal;Cancelar=f ValorAcrescimo=-5;47}"},
        {6, "AcresceSubtotal",
         [](TFscECFFiscNETComando& c) {
             c.IncluiLogico("Cancelar", false);
             c.IncluiValor("ValorAcrescimo", Money::fromCents(-1235));
         },
         "{7;AcresceSubtotal;Cancelar=f ValorAcrescimo=-12,35;51}"},
        {1, "LeTexto", [](TFscECFFiscNETComando& c) { c.IncluiTexto("NomeTexto", "Marca"); },
         "{2;LeTexto;NomeTexto=\"Marca\";28}"},
        {2, " AbreGaveta ", [](TFscECFFiscNETComando&) {}, "{3;AbreGaveta;;14}"},
        {249, "X", [](TFscECFFiscNETComando&) {}, "{250;X;;7}"},
        {250, "X", [](TFscECFFiscNETComando&) {}, "{1;X;;5}"},
        {9, "T",
         [](TFscECFFiscNETComando& c) {
             // An empty text drops its parameter altogether: the expected frame starts at I=-3 and
             // has no trace of Vazio.
             c.IncluiTexto("Vazio", "");
             c.IncluiInteiro("I", -3);
             c.IncluiLogico("B", true);
             // The same date and time goes in twice. The kind letter picks the half that is sent,
             // D giving #18/12/2026# and H giving #22:05:09#.
             c.IncluiDataHora("D", u'D', QDateTime(QDate(2026, 12, 18), QTime(22, 5, 9)));
             c.IncluiDataHora("H", u'H', QDateTime(QDate(2026, 12, 18), QTime(22, 5, 9)));
         },
         "{10;T;I=-3 B=t D=#18/12/2026# H=#22:05:09#;42}"},
    };
    for (const FrameCase& fc : cases) {
        TFscECFFiscNETComando c;
        c.SetSequencia(quint8(fc.previousSequence));
        // A wait left over from an earlier command must not carry over, so NovoComando has to
        // bring this 9 back to 0. The parameters are added after that call because they belong to
        // the new command.
        c.TempoEspera = 9;
        c.NovoComando(QString::fromUtf8(fc.name));
        EXPECT_EQ(c.TempoEspera, 0);
        fc.params(c);
        EXPECT_EQ(c.TextoComando(), QString::fromUtf8(fc.expected)) << fc.expected;
    }
}

// Quotes are escaped, control and non-ASCII characters become \x with two hex digits, and trailing
// spaces go. A backslash is doubled, except where it already starts a hex escape such as \x41,
// which passes unchanged.
TEST(FiscNetFrame, EncodesTextAndDecimalValues)
{
    const QPair<QString, QString> texts[] = {
        {QStringLiteral("a\"b"), QStringLiteral("\"a\\\"b\"")},
        {QString(QChar(0xE7)), QStringLiteral("\"\\xE7\"")},
        {QStringLiteral("A\nB"), QStringLiteral("\"A\\x0AB\"")},
        {QStringLiteral("a\\b"), QStringLiteral("\"a\\\\b\"")},
        {QStringLiteral("a\\x41"), QStringLiteral("\"a\\x41\"")},
        {QStringLiteral("fim   "), QStringLiteral("\"fim\"")},
    };
    for (const auto& t : texts)
        EXPECT_EQ(TFscECFFiscNETComando::EncodeText(t.first), t.second) << t.first.toStdString();

    // Raw amounts carry four decimal places, so 15000 is 1.5 and 1 is 0.0001. The text uses a
    // decimal comma and drops trailing zeros.
    const QPair<Money, const char*> values[] = {
        {Money::fromUnits(10), "10"}, {Money::fromRaw(15000), "1,5"}, {Money::fromUnits(-5), "-5"},
        {Money::fromRaw(1), "0,0001"}, {Money::fromCents(-1235), "-12,35"}, {Money(), "0"}};
    for (const auto& v : values)
        EXPECT_EQ(TFscECFFiscNETComando::EncodeDecimal(v.first), QString::fromUtf8(v.second));
}

TEST(FiscNetAnswer, TakesAnswersApart)
{
    TFscECFFiscNETResposta r;
    r.Interpreta(QStringLiteral("{5;0;ValorInteiro=12;20}"));
    EXPECT_EQ(r.Sequencia, 5);
    EXPECT_EQ(r.CodRetorno, 0);
    EXPECT_EQ(r.TamanhoInformado, 20);
    EXPECT_EQ(r.Parametros, QStringList{QStringLiteral("ValorInteiro=12")});

    // Only a valid hex pair is decoded: \xE7 becomes one character while \xZZ stays as written.
    // The stated length of 50 is not the real count, which is 55, and Interpreta must still take
    // the answer apart.
    r.Interpreta(QStringLiteral("{7;0;ValorTexto=\"di\\\"z \\xE7 \\xZZ\" Data=#18/12/2026# N=t;50}"));
    EXPECT_EQ(r.Valor("ValorTexto"), QStringLiteral("di\"z ") + QChar(0xE7) + QStringLiteral(" \\xZZ"));
    EXPECT_EQ(r.Valor("Data"), QStringLiteral("18/12/2026"));
    EXPECT_EQ(r.Valor("N"), QStringLiteral("t"));

    r.Interpreta(QStringLiteral("{9;8007;NomeErro=\"ErroCMDForaDeSequencia\" Circunstancia=\"x y\";60}"));
    EXPECT_EQ(r.CodRetorno, 8007);
    EXPECT_EQ(r.Valor("NomeErro"), QStringLiteral("ErroCMDForaDeSequencia"));
    EXPECT_EQ(r.Valor("Circunstancia"), QStringLiteral("x y"));

    // The object is reused, so empty input has to clear the sequence 9 and the parameters left by
    // the answer before it.
    r.Interpreta(QString());
    EXPECT_TRUE(r.Parametros.isEmpty());
    EXPECT_EQ(r.Sequencia, 0);

    const QPair<const char*, const char*> bad[] = {{"{x;0;;3}", "Num.Identificação inválido"},
                                                   {"{5;a;;4}", "Cod.Retorno inválido"}};
    for (const auto& b : bad) {
        try {
            r.Interpreta(QString::fromUtf8(b.first));
            ADD_FAILURE() << b.first;
        } catch (const EFscECFErro& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(b.second));
        }
    }
}

// An answer is complete when a number and a closing brace follow the last semicolon. "{5;0;x}" has
// text in that place and "{5;0;x;20" lacks the brace. The number's value is not held against the
// real length: 6 passes although five characters come before that semicolon.
TEST(FiscNetAnswer, CompletionRule)
{
    TFscECF ecf;
    ecf.SetModelo(TFscECFModelo::ecfFiscNET);
    // The cast relies on SetModelo having selected the FiscNET driver just before.
    auto& d = static_cast<TFscECFFiscNET&>(ecf.ECF());
    EXPECT_TRUE(d.VerificaFimLeitura(QStringLiteral("{5;0;ValorInteiro=12;20}")));
    EXPECT_TRUE(d.VerificaFimLeitura(QStringLiteral("{5;0;;6}")));
    EXPECT_FALSE(d.VerificaFimLeitura(QStringLiteral("{5;0;x}")));
    EXPECT_FALSE(d.VerificaFimLeitura(QStringLiteral("{5;0;x;20")));
}

// Each bit of the mask selects one document kind, and the result lists the printer's own numbers.
// Bit 13 alone gives 6, and adding bit 11 brings in 4 and 5. Bit 18 empties the list even when bit
// 0 is set, and bit 3 alone gives an empty list too.
TEST(FiscNetAnswer, DocumentTypeSelection)
{
    EXPECT_EQ(TFscECFFiscNET::TipoDocumentoParametro((1u << 0) | (1u << 1) | (1u << 2)), QStringLiteral("1,2,3"));
    EXPECT_EQ(TFscECFFiscNET::TipoDocumentoParametro((1u << 18) | 1u), QString());
    EXPECT_EQ(TFscECFFiscNET::TipoDocumentoParametro((1u << 11) | (1u << 13)), QStringLiteral("4,5,6"));
    EXPECT_EQ(TFscECFFiscNET::TipoDocumentoParametro(1u << 13), QStringLiteral("6"));
    EXPECT_EQ(TFscECFFiscNET::TipoDocumentoParametro(1u << 3), QString());
}

// ------------------------------------------------------------ error codes

class FiscNetErrors : public FiscNetFixture {};

TEST_F(FiscNetErrors, PaperCodesRunThePaperOutRoutine)
{
    ecf.Ativar();
    // The error name stays the same for all three, so it is the code that must lead to the
    // paper-out exception.
    for (int code : {7003, 7004, 15011}) {
        sim->failNext(QStringLiteral("LeTexto"), code, QStringLiteral("ErroMFDSemPapel"));
        try {
            driver().LeTexto(QStringLiteral("Marca"));
            ADD_FAILURE() << code;
        } catch (const EFscECFSemPapel& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("FIM DE PAPEL"));
        }
    }
    // The override holds for one command only.
    sim->failNext(QStringLiteral("LeTexto"), 7004, QStringLiteral("ErroMFDSemPapel"));
    driver().IgnorarSemPapel = true;
    EXPECT_NO_THROW(driver().LeTexto(QStringLiteral("Marca")));
    EXPECT_FALSE(driver().IgnorarSemPapel);

    int calls = 0;
    // With a handler set, the handler runs once in place of the exception, and LeTexto returns
    // normally.
    driver().OnErrorSemPapel = [&] { ++calls; };
    sim->failNext(QStringLiteral("LeTexto"), 7004, QStringLiteral("ErroMFDSemPapel"));
    EXPECT_NO_THROW(driver().LeTexto(QStringLiteral("Marca")));
    EXPECT_EQ(calls, 1);
}

// The brand and model in the message match the simulator's Marca and Modelo texts, and "Erro
// programado" is the circumstance it sends with each failure set by failNext.
TEST_F(FiscNetErrors, OtherCodesAreNoAnswerErrorsWithThePrinterText)
{
    ecf.Ativar();
    sim->failNext(QStringLiteral("LeInteiro"), 8007, QStringLiteral("ErroCMDForaDeSequencia"));
    try {
        driver().LeInteiro(QStringLiteral("COO"));
        FAIL();
    } catch (const EFscECFSemPapel&) {
        FAIL() << "not a paper code";
    } catch (const EFscECFSemResposta& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Erro retornado pela Impressora: FiscNET: Elgin - ELGIN FIT\r\n\r\n"
                                              "Erro: 8007 - ErroCMDForaDeSequencia\nErro programado"));
    }
    // The busy flag and the command time-out are restored.
    EXPECT_FALSE(driver().AguardandoResposta());
    EXPECT_EQ(ecf.TimeOut(), 2);
    EXPECT_TRUE(log().contains(QStringLiteral("----------------- ERRO -----------------")));
}

TEST_F(FiscNetErrors, RegisterReads)
{
    ecf.Ativar();
    sim->setMoneyText(QStringLiteral("GT"), QStringLiteral("1.234,56"));
    EXPECT_EQ(driver().LeMoeda(QStringLiteral("GT")), Money::fromCents(123456));
    // The register answers with a pair of quotes and nothing between them, which must read as zero
    // and not as an error.
    sim->setMoneyText(QStringLiteral("GT"), QStringLiteral("\"\""));
    EXPECT_EQ(driver().LeMoeda(QStringLiteral("GT")), Money());
    EXPECT_EQ(ecf.NumCupom(), QStringLiteral("000100"));
    EXPECT_EQ(ecf.NumECF(), QStringLiteral("00001"));
    EXPECT_EQ(ecf.NumLoja(), QStringLiteral("001"));
    // Dropping the frames recorded so far lets the check below prove that the second NumECF sends
    // nothing.
    sim->clearFrames();
    EXPECT_EQ(ecf.NumECF(), QStringLiteral("00001"));
    EXPECT_TRUE(sim->frames().isEmpty()) << "read once per activation";
}

} // namespace
