// The MF-e of the till against a small fake of the monitor and of the
// Integrador that answer their files: the CF-e INI, the stored CF-e and its
// number in the sale, the time-out, a late answer, the cancellation window
// and the card payment's row.

#include "backoffice/testing/StoredDocuments.h"
#include "core/Prompt.h"
#include "core/SecretStore.h"
#include "core/IniFile.h"
#include "pos/ListedSaleMfe.h"
#include "pos/MfeMonitor.h"
#include "pos/TdtmMFE.h"
#include "pos/TillSettings.h"
#include "pos/tests/FakeMfe.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

using namespace mfefakes;


// Drives the till's MF-e code against file-based fakes on one thread: each wait step of TdtmMFE
// runs the monitor and the Integrador once, so an answer can appear only while the till waits.
// SetUp stores the parameters, points the till and the fakes at the same files, and writes sale
// 000123 with three items and two payments. Tests then issue, cancel or send card payments and
// check the INI, the commands and requests the fakes recorded, and the database rows. Operator
// answers are queued on the responder before the call that asks, and time is the clock member,
// which tests move by hand.
class MfeIssue : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // Assertions that fail in the base SetUp do not stop this one, and everything below needs
        // the base's database and folder.
        if (HasFatalFailure())
            return;
        // The leading zero is dropped on the way to the INI, where numeroCaixa is expected as 2.
        setParameter(QStringLiteral("terminal"), QStringLiteral("02"));
        setParameter(QStringLiteral("checkoutCFOP"), QStringLiteral("5102"));
        setParameter(QStringLiteral("MFECNPJSH"), QStringLiteral("16716114000172"));
        setParameter(QStringLiteral("MFEAssinaturaSH"), QStringLiteral("PARAMETRO"));
        setParameter(QStringLiteral("NFCeMensagemRodape"), QStringLiteral("OBRIGADO"));
        settings.mfeMonitorInput = path(QStringLiteral("Monitor/ENT.TXT"));
        settings.mfeMonitorOutput = path(QStringLiteral("Monitor/SAI.TXT"));
        settings.mfeIntegratorInput = path(QStringLiteral("Integrador/Input"));
        settings.mfeIntegratorOutput = path(QStringLiteral("Integrador/Output"));
        settings.mfeIssuer = QStringLiteral("EST1");
        QDir().mkpath(settings.mfeIntegratorInput);
        QDir().mkpath(settings.mfeIntegratorOutput);
        // Directions are named from the outside program's side: the monitor's in is the file the
        // till writes, and its out is the file the till reads.
        monitor.in = settings.mfeMonitorInput;
        monitor.out = settings.mfeMonitorOutput;
        monitor.folder = path(QStringLiteral("Monitor"));
        integrador.in = settings.mfeIntegratorInput;
        integrador.out = settings.mfeIntegratorOutput;
        // Built only when the paths are complete; no test changes the settings afterwards.
        mfe = std::make_unique<TdtmMFE>(nucleo(), settings);
        // Reads the member at each call, so a test moves the till's time just by assigning clock.
        mfe->now = [this] { return clock; };
        mfe->answerTimeoutMs = 5000;
        // Stands in for the pause between two looks at the answer files. Returning true means keep
        // waiting; false is the operator stopping the wait. A test that replaces this callback
        // also cuts off both fakes, and nothing answers any more.
        mfe->waitStep = [this](int) {
            monitor.step();
            integrador.step();
            return true;
        };
        // a sale of two items and one item coming back, paid 50.00 in cash
        // with 5.00 change and 100.00 by card
        document(QStringLiteral("000123"), 1, {{QStringLiteral("Vlrtab"), m(units(120))}, {QStringLiteral("Descon"), m(Money())}});
        // Counts 2 x 40 less the discount of 1, so 79. With the 41 of the next item the sale comes
        // to 120.
        item(QStringLiteral("000123"), 1, 1, QStringLiteral("7890000000011"), QStringLiteral("CAMISA"), units(2), units(40),
             {{QStringLiteral("NCM"), QStringLiteral("61091000")}, {QStringLiteral("CSTICMS"), QStringLiteral("00")},
              {QStringLiteral("DescItem"), m(units(1))}});
        item(QStringLiteral("000123"), 1, 2, QStringLiteral("7890000000028"), QStringLiteral("MEIA"), units(1), units(41));
        // The E in entsai marks the item coming back. Its 99 must stay out of both the CF-e's
        // products and its total.
        item(QStringLiteral("000123"), 1, 3, QStringLiteral("7890000000035"), QStringLiteral("CALCA"), units(1), units(99),
             {{QStringLiteral("entsai"), QStringLiteral("E")}});
        // Cash brings 50 - 5 = 45 and the card 100, together 145 for a sale of 120. The surplus of
        // 25 is deliberate: it makes the issue cut one payment so that the CF-e's payments add up
        // to its total.
        payment(QStringLiteral("000123"), 1, QStringLiteral("901"), units(50), units(5));
        payment(QStringLiteral("000123"), 2, QStringLiteral("902"), units(100));
    }

    // One text ties the records together: it is the INI's base name, the monitor's session and the
    // row's idMFe. Card payments add a two-digit sequence to it, and their requests a further EP,
    // VP or RF.
    const QString identifier = QStringLiteral("01-03-2024-01-02-000123");
    QDateTime clock{QDate(2024, 3, 1), QTime(10, 30)};
    TillSettings settings;
    FakeMonitor monitor;
    FakeIntegrador integrador;
    // Declared last and so destroyed first, while the clock and the fakes its callbacks reach
    // still exist.
    std::unique_ptr<TdtmMFE> mfe;
};

TEST_F(MfeIssue, AnAnsweredIssueStoresTheCFeAndItsNumberInTheSale)
{
    // Has to be in the secret store before the issue. The text occurs nowhere else in the setup,
    // so finding it in the INI later could only mean that the signature was left there.
    nucleo().secrets().set(mfe::kSignatureSecret, QStringLiteral("ASSINATURA-DO-COFRE"));
    EXPECT_EQ(mfe->BuildPaymentIdentifier(QStringLiteral("000123")), identifier);
    ASSERT_EQ(mfe->IssueSale(QStringLiteral("000123"), store, QString()), mfe::IssueResult::Issued);

    // the INI: sections, keys and values of the layout, the returned item left out
    const QString iniPath = TdtmMFE::IniPathOf(identifier);
    // Opened after the issue has returned, so these checks see the file as the till leaves it
    // behind, not as the monitor read it.
    IniFile ini(iniPath);
    ASSERT_TRUE(ini.loaded());
    EXPECT_EQ(ini.readString(QStringLiteral("infCFe"), QStringLiteral("versao")), QStringLiteral("0.07"));
    EXPECT_EQ(ini.readString(QStringLiteral("Identificacao"), QStringLiteral("CNPJ")), QStringLiteral("16716114000172"));
    EXPECT_EQ(ini.readString(QStringLiteral("Identificacao"), QStringLiteral("numeroCaixa")), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("Emitente"), QStringLiteral("CNPJ")), QStringLiteral("12345678000195"));
    EXPECT_EQ(ini.readString(QStringLiteral("Emitente"), QStringLiteral("IE")), QStringLiteral("110042490114"));
    EXPECT_EQ(ini.readString(QStringLiteral("Emitente"), QStringLiteral("indRatISSQN")), QStringLiteral("S"));
    EXPECT_EQ(ini.readString(QStringLiteral("Produto001"), QStringLiteral("cEAN")), QStringLiteral("7890000000011"));
    EXPECT_EQ(ini.readString(QStringLiteral("Produto001"), QStringLiteral("NCM")), QStringLiteral("61091000"));
    EXPECT_EQ(ini.readString(QStringLiteral("Produto001"), QStringLiteral("CFOP")), QStringLiteral("5102"));
    // Numbers are written without trailing zeros and with a decimal comma: two pieces as 2, a
    // price of 40.00 as 40, and the tax amount further down as 9,936.
    EXPECT_EQ(ini.readString(QStringLiteral("Produto001"), QStringLiteral("qCom")), QStringLiteral("2"));
    EXPECT_EQ(ini.readString(QStringLiteral("Produto001"), QStringLiteral("vUnCom")), QStringLiteral("40"));
    EXPECT_EQ(ini.readString(QStringLiteral("Produto001"), QStringLiteral("vDesc")), QStringLiteral("1"));
    EXPECT_EQ(ini.readString(QStringLiteral("Produto001"), QStringLiteral("vItem12741")), QStringLiteral("9,936"));
    EXPECT_EQ(ini.readString(QStringLiteral("ICMS001"), QStringLiteral("CST")), QStringLiteral("00"));
    EXPECT_EQ(ini.readString(QStringLiteral("Produto002"), QStringLiteral("xProd")), QStringLiteral("MEIA"));
    // The returned item was the third of the sale, so a third product section would mean that it
    // was not left out.
    EXPECT_FALSE(ini.contains(QStringLiteral("Produto003"), QStringLiteral("cProd")));
    // 80 - 1 + 41 = 120, covered by the cash's 45 net of change and 75 of the
    // card, or by the card's 100 and 20 of the cash, in the order of the kinds
    QMap<QString, QString> paid;
    // Keyed by the payment kind, because which kind comes first in the file is not fixed.
    for (const QString& n : {QStringLiteral("Pagto001"), QStringLiteral("Pagto002")})
        paid[ini.readString(n, QStringLiteral("cMP"))] = ini.readString(n, QStringLiteral("vMP"));
    // Whichever kind comes first is taken whole and the second is cut to the rest: 45 + 75 or 100
    // + 20. Any other pair fails, even one that adds up to 120.
    EXPECT_TRUE((paid == QMap<QString, QString>{{QStringLiteral("01"), QStringLiteral("45")}, {QStringLiteral("03"), QStringLiteral("75")}})
                || (paid == QMap<QString, QString>{{QStringLiteral("01"), QStringLiteral("20")}, {QStringLiteral("03"), QStringLiteral("100")}}))
        << paid.value(QStringLiteral("01")).toStdString() << " " << paid.value(QStringLiteral("03")).toStdString();
    EXPECT_EQ(ini.readString(QStringLiteral("DadosAdicionais"), QStringLiteral("infCpl")), QStringLiteral("OBRIGADO"));
    EXPECT_TRUE(ini.contains(QStringLiteral("ObsFisco001"), QStringLiteral("xTexto")));
    // the five sections of an item one after the other
    const QString text = readText(iniPath);
    // Reading by section name cannot show the order of sections, so the raw text is compared by
    // position.
    EXPECT_LT(text.indexOf(QStringLiteral("[COFINS001]")), text.indexOf(QStringLiteral("[Produto002]")));
    EXPECT_LT(text.indexOf(QStringLiteral("[ObsFiscoDet001001]")), text.indexOf(QStringLiteral("[ICMS001]")));
    // the signature went to the monitor and is not kept in the file
    EXPECT_FALSE(text.contains(QStringLiteral("ASSINATURA-DO-COFRE")));
    // The key stays in the file although its value is gone.
    EXPECT_TRUE(text.contains(QStringLiteral("signAC=")));
    EXPECT_TRUE(monitor.commands.first().startsWith(QStringLiteral("SAT.CriarEnviarCFe(")));

    // the CF-e row and the sale's number
    const auto row = db::fetchOne(db(), QStringLiteral("select * from tbFiscalMFe where idMFe = ?"), {identifier});
    // Stops here when no row was stored; the lines below dereference the result.
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(QStringLiteral("idEmitente")).toString(), QStringLiteral("0001"));
    EXPECT_EQ(row->value(QStringLiteral("idPedido")).toString(), QStringLiteral("000123"));
    // Comes from the codigoDeRetorno line of the fake's answer, where 6000 is its code for an
    // issued CF-e.
    EXPECT_EQ(row->value(QStringLiteral("idRetorno")).toString(), QStringLiteral("6000"));
    EXPECT_EQ(row->value(QStringLiteral("ValorTotal")).toString(), QStringLiteral("120"));
    // Number and key are read from the XML the answer points to, not from the answer itself. The
    // key is the whole Id attribute and keeps its CFe prefix.
    EXPECT_EQ(row->value(QStringLiteral("NumeroDocumentoCFe")).toString(), QStringLiteral("001234"));
    EXPECT_EQ(row->value(QStringLiteral("ChaveAcessoCFe")).toString(), QStringLiteral("CFe35240312345678000195590000123450001234567890"));
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven where Numnfi = '000123'")).toString(), QStringLiteral("001234"));
    // the receipt printed through the monitor
    EXPECT_TRUE(readText(monitor.in).startsWith(QStringLiteral("SAT.ImprimirExtratoVenda(")));
    // This command was taken by the fake during a wait step. The print command checked before it
    // still lies in the input file, because no wait step ran after it was written.
    EXPECT_TRUE(monitor.commands.contains(QStringLiteral("ESCPOS.ativar()")));

    // issued again (a retry): no second CF-e
    monitor.commands.clear();
    ASSERT_EQ(mfe->IssueSale(QStringLiteral("000123"), store, QString()), mfe::IssueResult::Issued);
    // Looks for the issue command alone, since the retry may still send others, such as printing
    // the receipt again.
    EXPECT_FALSE(monitor.commands.join(u'|').contains(QStringLiteral("CriarEnviarCFe")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 1);
}

// Covers two ways to end without an answer, the time running out and the operator stopping, and
// then an answer that arrives afterwards. In the first the fake still takes the command file away
// but writes nothing back.
TEST_F(MfeIssue, ASilentMonitorLeavesTheSaleWithoutCFeAndALateAnswerIsRecorded)
{
    monitor.mode = FakeMonitor::Mode::Silent;
    EXPECT_EQ(mfe->IssueSale(QStringLiteral("000123"), store, QString()), mfe::IssueResult::NoAnswer);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 0);
    // A null and an empty number both count as a sale without CF-e.
    EXPECT_TRUE(value(QStringLiteral("select coalesce(NumeroNF, '') from Notven where Numnfi = '000123'")).toString().isEmpty());

    // the operator stops the wait: the same
    mfe->waitStep = [](int) { return false; };
    EXPECT_EQ(mfe->IssueSale(QStringLiteral("000123"), store, QString()), mfe::IssueResult::NoAnswer);

    // the monitor answers after the till stopped waiting: recorded before the next command
    writeText(settings.mfeMonitorOutput, QStringLiteral("codigoDeRetorno=6000\nArquivo=") + path(QStringLiteral("late.xml"))
                                             + QStringLiteral("\nnumeroSessao=") + identifier + QStringLiteral("\n"));
    // The answer written before names this file, so it must exist when RecordLateAnswer runs.
    // Neither file holds the sale's number except inside the session line, which repeats the
    // identifier.
    writeText(path(QStringLiteral("late.xml")), QStringLiteral("<CFe><infCFe Id=\"CFeLATE\"><ide><nCFe>000777</nCFe></ide></infCFe></CFe>"));
    EXPECT_TRUE(mfe->RecordLateAnswer());
    EXPECT_EQ(value(QStringLiteral("select NumeroDocumentoCFe from tbFiscalMFe where idMFe = ?"), {identifier}).toString(),
              QStringLiteral("000777"));
    // A late answer has to reach both places, the CF-e row and the sale, just as one in time does.
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven where Numnfi = '000123'")).toString(), QStringLiteral("000777"));
}

// The fake still writes an XML in this mode but leaves Arquivo empty and answers 6010. The till
// must go by the answer and store nothing.
TEST_F(MfeIssue, ARefusedIssueStoresNoRowAndTellsWhy)
{
    monitor.mode = FakeMonitor::Mode::Refuses;
    EXPECT_EQ(mfe->IssueSale(QStringLiteral("000123"), store, QString()), mfe::IssueResult::Refused);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 0);
    // The reason is the RetornoStr text without its closing bar: "Erro de validacao|" is shown as
    // "Erro de validacao".
    EXPECT_TRUE(responder->texts().join(u'|').contains(QStringLiteral("Arquivo XML inexistente.\r\n Motivo:Erro de validacao")));
}

// Time passes only in the clock member: issued at 10:30, found and cancelled at 11:00, no longer
// found at 11:02.
TEST_F(MfeIssue, ACFeIsCancelledOnlyWithinItsWindow)
{
    ASSERT_EQ(mfe->IssueSale(QStringLiteral("000123"), store, QString()), mfe::IssueResult::Issued);
    // 30 minutes later it is found by the typed number and cancelled
    clock = clock.addSecs(30 * 60);
    // Typed without the leading zeros of sale 000123; the CF-e's own number is 001234.
    const auto found = mfe->FindCancellableCFe(QStringLiteral("123"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->value(QStringLiteral("idMFe")).toString(), identifier);
    EXPECT_TRUE(mfe->CancelCFe(identifier, found->value(QStringLiteral("CaminhoXML")).toString()));
    // The path is taken over from the Arquivo line of the answer. The fake names this file without
    // writing it, so the till must not depend on its content.
    EXPECT_EQ(value(QStringLiteral("select XMLCancelamento from tbFiscalMFe where idMFe = ?"), {identifier}).toString(),
              path(QStringLiteral("Monitor")) + QStringLiteral("/ADC123.xml"));
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("MFE CANCELADO COM SUCESSO")));
    // a refusal shows the monitor's reason
    monitor.cancelCode = QStringLiteral("7001");
    monitor.commands.clear();
    EXPECT_FALSE(mfe->CancelCFe(identifier, found->value(QStringLiteral("CaminhoXML")).toString()));
    // The fake sends the same RetornoStr with either code, which is why a refusal shows this text
    // here. From "07000|Cancelamento aceito|||x|" the leading code and the part from the three
    // bars on are cut, and the first bar stays.
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("|Cancelamento aceito")));
    // 32 minutes after the issue it is not found; a typed text is refused
    clock = clock.addSecs(2 * 60);
    EXPECT_FALSE(mfe->FindCancellableCFe(QStringLiteral("123")));
    // Text that is not a number is an error of the caller and throws, unlike a number without a
    // match, which gives an empty result.
    EXPECT_THROW(mfe->FindCancellableCFe(QStringLiteral("12A")), std::invalid_argument);
}

TEST_F(MfeIssue, ACardPaymentIsQueuedConfirmedAndKeptWithTheLastFourDigits)
{
    // The terminal code and the company lead to the request key, which the first request to the
    // Integrador must carry.
    insertRow(QStringLiteral("tbFiscalMFePOS"), {{QStringLiteral("CodigoPOS"), QStringLiteral("POS1")},
                                                 {QStringLiteral("IDEmpresa"), QStringLiteral("0001")},
                                                 {QStringLiteral("ChaveRequisicao"), QStringLiteral("{KEY-POS1}")}});
    // Replaces the choice of the terminal. Another company gets an empty code, so a wrong one
    // would not find POS1.
    mfe->choosePOS = [](const QString& company, Money) { return company == QStringLiteral("0001") ? QStringLiteral("POS1") : QString(); };
    mfe::CardData shown;
    mfe->editCardData = [&](const mfe::CardData& preset) { shown = preset; };
    responder->yes();
    // One payment takes two requests, whose ids end in EP to queue it and in VP to ask for its
    // outcome. The single queued Yes answers the terminal's question between them.
    ASSERT_TRUE(mfe->SendCardPaymentToIntegrator(QStringLiteral("000123"), false, units(30), units(120), units(120)));
    const auto row = db::fetchOne(db(), QStringLiteral("select * from tbFiscalMFEPagamento"));
    ASSERT_TRUE(row);
    // The sequence starts at 01; SetCardSequence(2) below gives the next payment its own
    // identifier.
    EXPECT_EQ(row->value(QStringLiteral("Identificador")).toString(), identifier + QStringLiteral("01"));
    EXPECT_EQ(row->value(QStringLiteral("idPagamentoProcessamento")).toString(), QStringLiteral("777"));
    EXPECT_EQ(row->value(QStringLiteral("CodigoAutorizacao")).toString(), QStringLiteral("A1B2"));
    // The fake answers with all sixteen digits of a card number, and only the last four may be
    // stored.
    EXPECT_EQ(row->value(QStringLiteral("UltimosQuatroDigitos")).toString(), QStringLiteral("1234"));
    EXPECT_EQ(shown.tipo, QStringLiteral("VISA"));
    ASSERT_EQ(integrador.requests.size(), 2);
    EXPECT_TRUE(integrador.requests.at(0).contains(QStringLiteral("<Valor>{KEY-POS1}</Valor>")));
    EXPECT_TRUE(integrador.requests.at(0).contains(QStringLiteral("<Nome>SerialPOS</Nome>")));
    EXPECT_TRUE(integrador.requests.at(1).contains(QStringLiteral("VerificarStatusValidador")));

    // a value above the sale's total is refused and its row dropped
    mfe->SetCardSequence(2);
    // More than the sale's 120, so the answer must be refused although the fake sends an
    // authorisation with it.
    integrador.value = QStringLiteral("500.00");
    responder->yes();
    EXPECT_FALSE(mfe->SendCardPaymentToIntegrator(QStringLiteral("000123"), false, units(30), units(120), units(90)));
    // The one row left is the first payment's; refusing the second must not touch it.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFEPagamento")).toInt(), 1);
    // the operator answers No on the terminal's question
    responder->no();
    EXPECT_FALSE(mfe->SendCardPaymentToIntegrator(QStringLiteral("000123"), false, units(30), units(120), units(90)));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFEPagamento")).toInt(), 1);

    // after the CF-e, the payment's fiscal response
    ASSERT_EQ(mfe->IssueSale(QStringLiteral("000123"), store, QString()), mfe::IssueResult::Issued);
    // RF-1 is what the fake answers to an id ending in neither EP nor VP, so it shows that a third
    // kind of request was sent.
    EXPECT_EQ(value(QStringLiteral("select idPagamentoRespostaFiscal from tbFiscalMFEPagamento")).toString(), QStringLiteral("RF-1"));
    EXPECT_TRUE(integrador.requests.last().contains(identifier + QStringLiteral("01RF")));
    // These lines come from the fake monitor's answer to SAT.GerarImpressaoFiscalMFe. The till has
    // to fetch the receipt text there before it writes the response for the Integrador.
    EXPECT_TRUE(integrador.requests.last().contains(QStringLiteral("LINHA 1 DO EXTRATO")));
}

// The other paths of a card payment: through the TEF manager (terminal
// "TEF", no question, done once the payment is queued), a validator that
// answers only the queue ("queue item": the card-data dialog opens empty
// but for the queue), and an unrelated answer in the output folder, copied
// into the archive on every scan and never deleted.
TEST_F(MfeIssue, ACardPaymentThroughTefOrAnsweredOnlyByTheQueueAndAnUnrelatedAnswerLeftInPlace)
{
    // Both terminals get a row with a key of its own, so the key in a request tells which of them
    // was used.
    insertRow(QStringLiteral("tbFiscalMFePOS"), {{QStringLiteral("CodigoPOS"), QStringLiteral("TEF")},
                                                 {QStringLiteral("IDEmpresa"), QStringLiteral("0001")},
                                                 {QStringLiteral("ChaveRequisicao"), QStringLiteral("{KEY-TEF}")}});
    insertRow(QStringLiteral("tbFiscalMFePOS"), {{QStringLiteral("CodigoPOS"), QStringLiteral("POS1")},
                                                 {QStringLiteral("IDEmpresa"), QStringLiteral("0001")},
                                                 {QStringLiteral("ChaveRequisicao"), QStringLiteral("{KEY-POS1}")}});
    const QString unrelated = QDir(settings.mfeIntegratorOutput).filePath(QStringLiteral("other.xml"));
    {
        // The inner block closes the file, and so writes it out, before the till scans the folder.
        QFile f(unrelated);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<Integrador><Identificador><Valor>SOMETHING-ELSE</Valor></Identificador><Resposta/></Integrador>");
    }
    bool chosen = false;
    mfe->choosePOS = [&](const QString&, Money) {
        chosen = true;
        return QStringLiteral("POS1");
    };
    // Optional, so that a dialog never opened differs from one opened with empty data.
    std::optional<mfe::CardData> shown;
    mfe->editCardData = [&](const mfe::CardData& preset) { shown = preset; };

    // Empties the responder first, so that shown() below covers this call alone.
    responder->clear();
    ASSERT_TRUE(mfe->SendCardPaymentToIntegrator(QStringLiteral("000123"), true, units(30), units(120), units(120)));
    EXPECT_FALSE(chosen);
    EXPECT_TRUE(responder->shown().isEmpty());
    EXPECT_FALSE(shown);
    // Only the EP request goes out: through TEF the payment counts as done once queued, and no
    // outcome is asked for.
    ASSERT_EQ(integrador.requests.size(), 1);
    // Refers to an element of the fake's list, which grows with the next request, so it is used
    // only before the second payment.
    const QString& sent = integrador.requests.first();
    EXPECT_TRUE(sent.contains(identifier + QStringLiteral("01EP")));
    EXPECT_TRUE(sent.contains(QStringLiteral("<Valor>{KEY-TEF}</Valor>")));
    EXPECT_TRUE(sent.contains(QStringLiteral("<Valor>TEF</Valor>")));
    EXPECT_EQ(value(QStringLiteral("select idPagamentoProcessamento from tbFiscalMFEPagamento where Identificador = '") + identifier
                    + QStringLiteral("01'"))
                  .toString(),
              QStringLiteral("777"));

    // the second payment of the sale, answered by the queue alone
    mfe->SetCardSequence(2);
    // A text in place of the code means that the validator knows the queue entry only. The fake
    // still sends VISA and the card digits beside it, so the empty fields checked below show that
    // the till drops them and keeps just the queue's id.
    integrador.authorisation = QStringLiteral("queue item 777 waiting");
    responder->yes();
    ASSERT_TRUE(mfe->SendCardPaymentToIntegrator(QStringLiteral("000123"), false, units(30), units(120), units(90)));
    EXPECT_TRUE(chosen);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->identificador, identifier + QStringLiteral("02"));
    EXPECT_EQ(shown->idFila, QStringLiteral("777"));
    EXPECT_TRUE(shown->codigoAutorizacao.isEmpty());
    EXPECT_TRUE(shown->tipo.isEmpty());
    EXPECT_TRUE(shown->ultimosQuatroDigitos.isEmpty());
    EXPECT_TRUE(integrador.requests.last().contains(identifier + QStringLiteral("02VP")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFEPagamento")).toInt(), 2);

    // the unrelated answer stays where it was, with its copy in the archive
    EXPECT_TRUE(QFile::exists(unrelated));
    // The archive lies beside the output folder, not inside it: Integrador/Output leads to
    // Integrador/Arquivados.
    QDir archive(settings.mfeIntegratorOutput);
    archive.cdUp();
    EXPECT_TRUE(QFile::exists(archive.filePath(QStringLiteral("Arquivados/other.xml"))));
}

TEST_F(MfeIssue, TheListsF12ReportsTheCardPaymentsAndIssuesOnlyWhenTheyAreAccepted)
{
    insertRow(QStringLiteral("tbFiscalMFePOS"), {{QStringLiteral("CodigoPOS"), QStringLiteral("POS1")},
                                                 {QStringLiteral("IDEmpresa"), QStringLiteral("0001")},
                                                 {QStringLiteral("ChaveRequisicao"), QStringLiteral("{KEY-POS1}")}});
    mfe->choosePOS = [](const QString&, Money) { return QStringLiteral("POS1"); };
    // Stands for an operator who closes the card-data dialog without a change.
    mfe->editCardData = [](const mfe::CardData&) {};
    const QString number = QStringLiteral("000123");
    // Sets the sale's value between the two answers used below: 500 is above it and 100 is not.
    db::exec(db(), QStringLiteral("UPDATE Notven SET Vlrnfi = ? WHERE Numnfi = ?"), {m(units(120)), number});
    const auto issue = [&](const mfe::SaleScreenState& screen = {}) { return mfe::IssueListedSale(nucleo(), *mfe, number, store, date.date(), screen); };

    // the card's 100.00 answered above the sale's total: refused, no CF-e,
    // and no MF-e payment of the sale left
    integrador.value = QStringLiteral("500.00");
    responder->yes();
    EXPECT_EQ(issue(), mfe::ListedIssue::NotIssued);
    EXPECT_FALSE(monitor.commands.join(u'|').contains(QStringLiteral("CriarEnviarCFe")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFEPagamento")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 0);
    // Shows that the refusal came from the Integrador's answer, and not from an exit before the
    // card was sent.
    ASSERT_FALSE(integrador.requests.isEmpty());   // the card went to the Integrador

    // an exchange sale with nothing left to pay is not issued either
    integrador.value = QStringLiteral("100.00");
    responder->yes();
    // The fake's 100.00 would be accepted here, so the screen state alone, an exchange with zero
    // to pay, keeps the sale from being issued.
    EXPECT_EQ(issue({true, Money()}), mfe::ListedIssue::NotIssued);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 0);

    // accepted: the CF-e issued, answered and its number in the sale
    responder->yes();
    EXPECT_EQ(issue(), mfe::ListedIssue::Issued);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe where idRetorno = '6000'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select NumeroNF from Notven where Numnfi = '000123'")).toString(), QStringLiteral("001234"));
    // Only the card leaves a payment row; the cash does not go through the Integrador.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFEPagamento")).toInt(), 1);

    // a second F12 finds the CF-e and sends nothing
    monitor.commands.clear();
    // Counted before the call, so that a card sent a second time for the same sale would show.
    const qsizetype sent = integrador.requests.size();
    EXPECT_EQ(issue(), mfe::ListedIssue::AlreadyIssued);
    EXPECT_TRUE(monitor.commands.isEmpty());
    EXPECT_EQ(integrador.requests.size(), sent);
}

// Two card payments, the first refused on the terminal: whatever the second
// answers, no CF-e, and no MF-e payment of the sale is left.
TEST_F(MfeIssue, TheListsF12IssuesOnlyWhenEveryCardPaymentIsAccepted)
{
    insertRow(QStringLiteral("tbFiscalMFePOS"), {{QStringLiteral("CodigoPOS"), QStringLiteral("POS1")},
                                                 {QStringLiteral("IDEmpresa"), QStringLiteral("0001")},
                                                 {QStringLiteral("ChaveRequisicao"), QStringLiteral("{KEY-POS1}")}});
    mfe->choosePOS = [](const QString&, Money) { return QStringLiteral("POS1"); };
    mfe->editCardData = [](const mfe::CardData&) {};
    // Makes operation 906 a debit card: Operac points to the kind XDB and TipDeb marks that kind
    // as debit. Without both rows the sale would have no second card payment to send.
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("XDB")}, {QStringLiteral("NOMTIP"), QStringLiteral("DEBITO")},
                                         {QStringLiteral("TipDeb"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("906")}, {QStringLiteral("Codtip"), QStringLiteral("XDB")},
                                         {QStringLiteral("Descri"), QStringLiteral("DEBITO")}});
    const QString number = QStringLiteral("000123");
    db::exec(db(), QStringLiteral("UPDATE Notven SET Vlrnfi = ? WHERE Numnfi = ?"), {m(units(120)), number});
    // The card's 100 is split into 60 here and 40 on operation 906, so the payments still come to
    // the same amount.
    db::exec(db(), QStringLiteral("UPDATE Notven3 SET Vlrpag = ? WHERE Numnfi = ? AND Codope = '902'"), {m(units(60)), number});
    payment(number, 3, QStringLiteral("906"), units(40));
    // The fake gives this value for both cards, also for the one of 40. It stays below the sale's
    // 120, so the terminal question alone decides the first round.
    integrador.value = QStringLiteral("60.00");

    (*responder).no().yes();
    // Queued answers are used in order, so No meets the first card and Yes can only meet the
    // second.
    EXPECT_EQ(mfe::IssueListedSale(nucleo(), *mfe, number, store, date.date(), {}), mfe::ListedIssue::NotIssued);
    EXPECT_FALSE(monitor.commands.join(u'|').contains(QStringLiteral("CriarEnviarCFe")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFe")).toInt(), 0);
    // Zero, not one: a payment accepted beside a refused one must not stay behind, or the next
    // attempt would find it.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFEPagamento")).toInt(), 0);
    EXPECT_TRUE(value(QStringLiteral("select coalesce(NumeroNF, '') from Notven where Numnfi = '000123'")).toString().isEmpty());

    // both accepted: issued
    (*responder).yes().yes();
    // Nothing was kept from the first round, so both cards are asked for again and two answers are
    // needed.
    EXPECT_EQ(mfe::IssueListedSale(nucleo(), *mfe, number, store, date.date(), {}), mfe::ListedIssue::Issued);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalMFEPagamento")).toInt(), 2);
}

// Checks the parsers on lists of lines, without files or database. Values lose their key and their
// line ending, whether that is CRLF or LF alone.
TEST(MfeAnswers, TheMonitorsLinesAreReadByTheirPlaces)
{
    const mfe::MonitorAnswer a = mfe::ParseIssueAnswer(
        {QStringLiteral("codigoDeRetorno=6000\r\n"), QStringLiteral("Arquivo=C:\\MFe\\a.xml\n"), QStringLiteral("numeroSessao=ABC\n"),
         QStringLiteral("RetornoStr=Texto.\n")});
    EXPECT_EQ(a.code, QStringLiteral("6000"));
    EXPECT_EQ(a.xmlPath, QStringLiteral("C:\\MFe\\a.xml"));
    EXPECT_EQ(a.session, QStringLiteral("ABC"));
    // The last character of the message is dropped whatever it is, here a full stop and in the
    // fake's answers a bar.
    EXPECT_EQ(a.message, QStringLiteral("Texto"));
    const mfe::MonitorAnswer c = mfe::ParseCancelAnswer({QStringLiteral("RetornoStr=123|Mensagem|||resto|\n")});
    EXPECT_EQ(c.message, QStringLiteral("|Mensagem"));
    // Spaces between the groups of digits do not disturb the result.
    EXPECT_EQ(mfe::LastFourDigits(QStringLiteral("4111 1111 1111 9876")), QStringLiteral("9876"));
}
