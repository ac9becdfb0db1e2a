// The payment form on screen: keys through the entry row, the totals shown,
// the finishing by itself once the document is covered.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/ui/RegisterCustomerSelector.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "backoffice/sales/tests/PaymentFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QStackedWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QThread>
#include <QTimer>
#include "core/ui/FormKeys.h"

#include "devices/tef/tests/TefManagerPeer.h"

namespace {
// Empty when the variable is not set, and an empty folder makes the first test skip its picture,
// so an ordinary run writes no image.
QString screenshotFolder() { return qEnvironmentVariable("MARLUNE_SCREENSHOTS"); }
} // namespace

// Opens a visible payment form on document 000020 before each test, with 100,00 less 10,00 to pay,
// and gives the helpers that type into it. The boxes receive real key events, and the results are
// read back from the labels, from the responder's messages and from the tables. The form works on
// the fixture's own sale and venda, so what it writes into sale, such as paymentCompleted, can be
// checked once it has closed. A test that needs other payment forms, parameters or configuration
// sets them first and then builds the form again.
class PaymentFormScreen : public PaymentFixture {
protected:
    void SetUp() override
    {
        PaymentFixture::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, not this one. Without the
        // check the form would be built on a database that may be half prepared.
        if (HasFatalFailure())
            return;
        // With an invalid QTime and a valid date, QDateTime takes midnight. The same value goes to
        // saleDocument and to SetDocument, so the form is opened on the very document that was
        // stored.
        date = QDateTime(QDate(2026, 5, 4), QTime());
        saleDocument(QStringLiteral("000020"), date);
        // The session ties the rows together: tillLine writes its cart line under W1, and the
        // tests count tbPagamento and tbTitulo by W1. Changing it here alone would make those
        // counts look at the wrong rows.
        sale.session = QStringLiteral("W1");
        sale.saleCustomer = QStringLiteral("0100000001");
        sale.customerName = QStringLiteral("MARIA DAS DORES");
        sale.customerAddress = QStringLiteral("RUA DAS FLORES, 10");
        sale.customerDistrict = QStringLiteral("CENTRO");
        sale.customerSince = QDate(2020, 1, 15);
        sale.customerPhones = QStringLiteral("(11) 3333-4444");
        venda = std::make_unique<TdtmVenda>(nucleo());
        form = std::make_unique<TfrmPagamento>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
        form->SetDocument(true, QStringLiteral("000020"), QStringLiteral("01"), date);
        // The first amount is the document's 100,00 and the third takes 10,00 off it, so the
        // labels start at 90,00. The sums in the tests below are worked from that 90,00.
        form->SetDocumentAmounts(Money::fromUnits(100), Money(), Money::fromUnits(10), Money());
        form->show();
        // Lets the show events be delivered, so that the form is really up before the first key is
        // sent to it.
        QCoreApplication::processEvents();
    }
    // A cheque form (005, up to 3 cheques) and a bank; the form is opened
    // again so that both are listed.
    void withCheques()
    {
        kind(QStringLiteral("05"), {{QStringLiteral("TipCheq"), 1}, {QStringLiteral("Cliente"), 1}, {QStringLiteral("InformarParcelas"), 1}});
        paymentForm(QStringLiteral("005"), QStringLiteral("CHEQUE"), QStringLiteral("05"), 3, 30);
        insertRow(QStringLiteral("Bancos"), {{QStringLiteral("CodBan"), QStringLiteral("341")}, {QStringLiteral("Desban"), QStringLiteral("ITAU")}});
        // The form built in SetUp is destroyed by this assignment, so a pointer to one of its
        // boxes taken earlier must not be used afterwards. The document and its amounts have to be
        // given again, as the new form knows neither.
        form = std::make_unique<TfrmPagamento>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
        form->SetDocument(true, QStringLiteral("000020"), QStringLiteral("01"), date);
        form->SetDocumentAmounts(Money::fromUnits(100), Money(), Money::fromUnits(10), Money());
        form->show();
        QCoreApplication::processEvents();
    }
    // The cheque form chosen with a value (empty: the one proposed, which is
    // the balance) in count cheques from today.
    void startCheques(const QString& value, const QString& count)
    {
        // Keys are added to what the box already holds, so the code box must be empty here. It is
        // at the start, and again after a payment that leaves a balance.
        QTest::keyClicks(form->txtCodOpe, QStringLiteral("5"));
        QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
        // The cheque panel is up as soon as the code is accepted, before a value is confirmed. The
        // value proposed at that moment is the whole balance: 90,00 at first, or 45,00 once half
        // is paid.
        EXPECT_EQ(form->panels->currentWidget(), form->PnCheque);
        EXPECT_EQ(form->txtVlrpag->text(), form->lblSaldo->text());
        if (!value.isEmpty())
            form->txtVlrpag->setText(value);
        QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
        // setText replaces what the box shows, where keyClicks would add to it. The Enter that
        // follows is what makes the form act on the number.
        form->txtQtdprc->setText(count);
        QTest::keyClick(form->txtQtdprc, Qt::Key_Return);
        form->txtPrazo->setText(QStringLiteral("0"));
        QTest::keyClick(form->txtPrazo, Qt::Key_Return);
        // The interval is confirmed with whatever the form shows in it. After this Enter the
        // cheque boxes are ready, with the value of one cheque already worked out.
        QTest::keyClick(form->txtIntervalo, Qt::Key_Return);
    }
    // Code, Enter, value, then Enter through the boxes the form asks for.
    void payCash(const QString& typedCode, const QString& value)
    {
        QTest::keyClicks(form->txtCodOpe, typedCode);
        QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
        // A short code is filled with zeros on Enter, so "1" comes back as "001". Either way of
        // typing it ends in the same code.
        EXPECT_EQ(form->txtCodOpe->text(), QStringLiteral("001"));
        // The box already holds the proposed balance. Selecting it lets the typed value take its
        // place instead of being added to it.
        form->txtVlrpag->selectAll();
        QTest::keyClicks(form->txtVlrpag, value);
        // The keys go straight to each box, whichever has the focus. The form may finish at any of
        // these Enters once the document is covered, so the loop stops when it is no longer
        // visible and sends nothing to a closed form.
        for (QLineEdit* box : {form->txtVlrpag, form->txtQtdprc, form->txtPrazo, form->txtIntervalo}) {
            if (!form->isVisible())
                break;
            QTest::keyClick(box, Qt::Key_Return);
        }
    }

    // One sold line of the till's cart of session W1.
    void tillLine(Money price)
    {
        // The quantity is one, so the cart's total equals the price given. The line must be there
        // before a form without a document is opened, because that form takes its total from the
        // cart.
        insertRow(QStringLiteral("Orc2"), {{QStringLiteral("terminal"), QStringLiteral("01")}, {QStringLiteral("sessao"), QStringLiteral("W1")},
                                           {QStringLiteral("item"), 1}, {QStringLiteral("codprd"), QStringLiteral("P")},
                                           {QStringLiteral("Troca"), QStringLiteral("S")}, {QStringLiteral("Precoped"), QVariant::fromValue(price)},
                                           {QStringLiteral("qtdped"), QVariant::fromValue(Money::fromUnits(1))}, {QStringLiteral("Deletado"), 0}});
    }

    QDateTime date;
    // Declared before the form, and so destroyed after it: the form keeps using this sale and
    // venda for as long as it lives. Keep the order of these members.
    payment::SaleContext sale;
    std::unique_ptr<TdtmVenda> venda;
    std::unique_ptr<TfrmPagamento> form;
};

TEST_F(PaymentFormScreen, TwoLinesCoverTheDocumentAndTheFormFinishesByItself)
{
    // 100,00 less 10,00, with nothing paid yet, so the total and the balance are the same.
    EXPECT_EQ(form->lblTotal->text(), QStringLiteral("90,00"));
    EXPECT_EQ(form->lblSaldo->text(), QStringLiteral("90,00"));
    EXPECT_EQ(form->lblNome->text(), QStringLiteral("MARIA DAS DORES"));
    // An assertion that stops the test, because item(0, 0) of an empty table is a null pointer and
    // the next line would follow it.
    ASSERT_GE(form->grdOperacoes->rowCount(), 1);
    EXPECT_EQ(form->grdOperacoes->item(0, 0)->text(), QStringLiteral("001"));

    // letters are not taken by the code box
    QTest::keyClicks(form->txtCodOpe, QStringLiteral("x"));
    EXPECT_EQ(form->txtCodOpe->text(), QString());

    // 45,00 of the 90,00: the form stays open, the paid total shows 45,00 and the balance the
    // other 45,00.
    payCash(QStringLiteral("1"), QStringLiteral("45,00"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lblPagar->text(), QStringLiteral("45,00"));
    EXPECT_EQ(form->lblSaldo->text(), QStringLiteral("45,00"));
    EXPECT_EQ(form->grdPagamentos->rowCount(), 1);
    // Taken between the two payments, while the form is still on screen with one line in its grid.
    // The second payment closes it.
    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("payment-form.png")));

    // 55,00 against a balance of 45,00 covers the document and leaves 10,00 of change. Nobody
    // presses OK: the form accepts by itself and thanks the customer with the change in the
    // message.
    payCash(QStringLiteral("1"), QStringLiteral("55,00"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("OBRIGADO PELA\nPREFERÊNCIA\nTROCO\n10,00")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000020'")).toInt(), 2);
    // The change is stored on the line that caused it, the second one, and not spread over the
    // payments.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Troco from Notven3 where Numnfi = '000020' and Item = 2"))),
              Money::fromUnits(10));
}

TEST_F(PaymentFormScreen, LeavingTheIntervalWithNoFormOfPaymentAsksForOne)
{
    form->activateWindow();
    // Focus only moves inside an active window. Without this wait QApplication::focusWidget()
    // could be null and the Tab would prove nothing about leaving the box.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->txtIntervalo->setFocus();
    QTest::keyClick(form->txtIntervalo, Qt::Key_Tab);
    EXPECT_EQ(responder->lastText(), QStringLiteral("Você precisa informar o tipo de Pagamento"));
    EXPECT_EQ(QApplication::focusWidget(), form->txtCodOpe);

    // with a form chosen the interval is left quietly
    responder->clear();
    // The code is set without an Enter, so it has not been looked up. A filled code box is enough
    // for the interval to be left without a message.
    form->txtCodOpe->setText(QStringLiteral("001"));
    form->txtIntervalo->setFocus();
    QTest::keyClick(form->txtIntervalo, Qt::Key_Tab);
    EXPECT_TRUE(responder->texts().isEmpty());
}

TEST_F(PaymentFormScreen, ACodeTypedButNotCheckedIsCheckedBeforeItsValue)
{
    withCheques();

    // Leaves a balance of 45,00, exactly the value given to the cheque below. If the code were not
    // checked first, that value would cover the document and the form would finish without asking
    // for a single cheque.
    payCash(QStringLiteral("1"), QStringLiteral("45,00"));
    // the cheque code typed, then the value box reached without Enter
    QTest::keyClicks(form->txtCodOpe, QStringLiteral("5"));
    form->txtVlrpag->setText(QStringLiteral("45,00"));
    QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
    EXPECT_TRUE(form->isVisible());
    // Enter in the value box first did what Enter in the code box would have done: "5" became
    // "005" and the cheque panel came up. The balance is untouched, as the payment has yet to be
    // described.
    EXPECT_EQ(form->txtCodOpe->text(), QStringLiteral("005"));
    EXPECT_EQ(form->panels->currentWidget(), form->PnCheque);
    EXPECT_EQ(form->lblSaldo->text(), QStringLiteral("45,00"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'W1' and Codope = '005'")).toInt(), 0);
}

TEST_F(PaymentFormScreen, CloseDropsTheSessionPayments)
{
    payCash(QStringLiteral("1"), QStringLiteral("45,00"));
    // Payments wait in tbPagamento under the session until the document is finished. Leaving by
    // Escape must clear them, and must not have written a line to Notven3, or the next opening
    // would find a sale partly paid.
    QTest::keyClick(form->txtCodOpe, Qt::Key_Escape);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'W1'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000020'")).toInt(), 0);
}

TEST_F(PaymentFormScreen, ThreeChequesBecomeTheDocumentsReceivables)
{
    withCheques();

    // An empty value keeps the proposed 90,00, and three cheques share it evenly: 90,00 / 3 =
    // 30,00 in the box of the first one.
    startCheques(QString(), QStringLiteral("3"));
    EXPECT_EQ(form->txtVlrCheque->text(), QStringLiteral("30,00"));

    form->cboBanco->setCurrentIndex(0);
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        // Fatal on purpose: had the form finished one cheque too early, the remaining keys would
        // go to a closed form and hide the real failure.
        ASSERT_TRUE(form->isVisible());
        QTest::keyClicks(form->txtAgencia, QStringLiteral("1234"));
        QTest::keyClick(form->txtAgencia, Qt::Key_Return);
        if (n == 1)
            QTest::keyClicks(form->txtConta, QStringLiteral("99"));
        // The account is typed for the first cheque alone. For the second and third, Enter
        // confirms what the box still holds, while the branch is cleared at the end of each round
        // and typed again.
        QTest::keyClick(form->txtConta, Qt::Key_Return);
        // The numbers run 101, 102, 103. They are added to the box's text, so the form has to
        // leave it empty after each cheque.
        QTest::keyClicks(form->txtCheque, QString::number(100 + n));
        QTest::keyClick(form->txtCheque, Qt::Key_Return);
        QTest::keyClick(form->txtVctCheque, Qt::Key_Return);
        QTest::keyClick(form->txtVlrCheque, Qt::Key_Return);
        form->txtAgencia->clear();
    }
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    // One payment line stands for the three cheques, while each cheque becomes a receivable with
    // its bank. The three must add up to the 90,00 covered.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000020' and Codope = '005'")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContasReceber where Numnfi = '000020' and codban = '341'")).toInt(), 3);
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select sum(valparc) from tbContasReceber where Numnfi = '000020'"))),
              Money::fromUnits(90));
}

TEST_F(PaymentFormScreen, ASecondChequeSplitTakesItsFirstChequeAsTyped)
{
    withCheques();

    // Two payments of 45,00 in two cheques each; the first cheque of each is
    // typed, the last one takes the rest.
    const auto splitInTwo = [&](const QString& firstCheque, int firstNumber) {
        startCheques(QStringLiteral("45,00"), QStringLiteral("2"));
        // Checked at the start of both splits. The last cheque of the first split takes the rest,
        // and the second split must still begin with a value that can be typed. 45,00 in two gives
        // 22,50 as the proposal.
        EXPECT_FALSE(form->txtVlrCheque->isReadOnly());
        EXPECT_EQ(form->txtVlrCheque->text(), QStringLiteral("22,50"));
        form->cboBanco->setCurrentIndex(0);
        for (int n = 0; n < 2; ++n) {
            form->txtAgencia->setText(QStringLiteral("1234"));
            QTest::keyClick(form->txtAgencia, Qt::Key_Return);
            form->txtConta->setText(QStringLiteral("99"));
            QTest::keyClick(form->txtConta, Qt::Key_Return);
            QTest::keyClicks(form->txtCheque, QString::number(firstNumber + n));
            QTest::keyClick(form->txtCheque, Qt::Key_Return);
            QTest::keyClick(form->txtVctCheque, Qt::Key_Return);
            // The second cheque's value is not typed: it is confirmed as the form shows it, which
            // is what is left of the 45,00.
            if (n == 0) {
                form->txtVlrCheque->selectAll();
                QTest::keyClicks(form->txtVlrCheque, firstCheque);
            }
            QTest::keyClick(form->txtVlrCheque, Qt::Key_Return);
        }
    };
    splitInTwo(QStringLiteral("20,00"), 101);
    // The first split pays half of the 90,00, so the form must stay open with 45,00 to go. The
    // second split needs it.
    ASSERT_TRUE(form->isVisible());
    EXPECT_EQ(form->lblSaldo->text(), QStringLiteral("45,00"));
    splitInTwo(QStringLiteral("30,00"), 201);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);

    // the receivables, smallest first
    QStringList values;
    for (const QSqlRecord& r : db::fetchAll(db(), QStringLiteral("select valparc from tbContasReceber where Numnfi = '000020' order by valparc")))
        values << Money::fromDb(r.value(0)).format(u"0.00");
    // The first split gives 20,00 and 45,00 - 20,00 = 25,00, the second 30,00 and 45,00 - 30,00 =
    // 15,00. Had the second split ignored its typed value, 22,50 would show up here.
    EXPECT_EQ(values.join(u' '), QStringLiteral("15,00 20,00 25,00 30,00"));
}

TEST_F(PaymentFormScreen, TheRegisterIdentifiesTheCustomerUntilTheWindowLands)
{
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000009")}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE")},
                                           {QStringLiteral("ParcCred"), 4}, {QStringLiteral("PrazoCred"), 28},
                                           {QStringLiteral("fon1"), QStringLiteral("1111")}, {QStringLiteral("fon2"), QStringLiteral("2222")}});
    RegisterCustomerSelector selector(nucleo());
    payment::SaleContext s;
    // The answers are used in order: an unknown code, OK on the notice that it is not registered,
    // then a code that exists. An unknown customer is therefore asked for again and does not end
    // the selection.
    responder->type(QStringLiteral("0100000099")).ok().type(QStringLiteral("0100000009"));
    ASSERT_TRUE(selector.SelectCustomerForSale(s, 0, true));
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("Cliente não Cadastrado!!!")));
    EXPECT_EQ(s.identifiedCustomer, QStringLiteral("0100000009"));
    EXPECT_EQ(s.customerName, QStringLiteral("JOSE"));
    // The two telephones of the record are joined with a slash, and the instalments and term of
    // the record's credit go into the sale with them.
    EXPECT_EQ(s.customerPhones, QStringLiteral("1111 / 2222"));
    EXPECT_EQ(s.defaultInstalments, 4);
    EXPECT_EQ(s.creditDays, 28);
    // nobody chosen
    responder->cancel();
    payment::SaleContext none;
    // When the question is cancelled the selector returns false and leaves the sale with no
    // identified customer, so a caller can go by the result.
    EXPECT_FALSE(selector.SelectCustomerForSale(none, 0, true));
    EXPECT_TRUE(none.identifiedCustomer.isEmpty());
}

TEST_F(PaymentFormScreen, ACardChargedThroughTheTefManagerPaysTheDocument)
{
    // The exchange with the TEF manager goes through files in these two folders, so both must
    // exist, and the configuration must name them, before a charge is made.
    QDir(folder()).mkpath(QStringLiteral("req"));
    QDir(folder()).mkpath(QStringLiteral("resp"));
    writeConfig(QStringLiteral("[TEF]\nDirReq=%1/req\nDirResp=%1/resp\n").arg(folder()));
    kind(QStringLiteral("07"), {{QStringLiteral("TipCart"), 1}, {QStringLiteral("Tef"), 1}});
    paymentForm(QStringLiteral("007"), QStringLiteral("CARTAO TEF"), QStringLiteral("07"), 6, 30);
    form = std::make_unique<TfrmPagamento>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
    form->SetDocument(true, QStringLiteral("000020"), QStringLiteral("01"), date);
    form->SetDocumentAmounts(Money::fromUnits(100), Money(), Money::fromUnits(10), Money());
    form->tefExchange().SetProgramFolder(folder());
    // The waits of the exchange are cut to a fiftieth: one second becomes 20 ms, and anything
    // under 50 ms becomes none. The sequence of steps stays as it is, only faster.
    form->tefExchange().SetSleeper([](int ms) { QThread::msleep(ulong(ms / 50)); });
    TefManagerPeer peer(folder() + QStringLiteral("/req"), folder() + QStringLiteral("/resp"));
    // The number of instalments comes from the manager's answer and not from the form's boxes:
    // "03" here is the QtdPrc of 3 and the three receivables expected below.
    peer.setInstalments(QStringLiteral("03"));
    form->show();
    QCoreApplication::processEvents();

    QTest::keyClicks(form->txtCodOpe, QStringLiteral("7"));
    QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
    // This one Enter confirms the proposed 90,00 and runs the whole charge, so the result can be
    // read on the next line without waiting.
    QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(form->lblMsgOperador->text(), QStringLiteral("Transacao OK!"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000020' and Codope = '007' and QtdPrc = 3")).toInt(), 1);
    // Each of the three receivables carries the authorisation of the one charge. The next check
    // makes sure that none of them keeps a card number containing 4111.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContasReceber where Numnfi = '000020' and NumAutorizacao = 'AUT987'")).toInt(), 3);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbContasReceber where NumCartao like '%4111%'")).toInt(), 0);
}

TEST_F(PaymentFormScreen, TheTefPanelOfAnApprovalClosesItselfAndOneOfARefusalWaitsForOk)
{
    QDir(folder()).mkpath(QStringLiteral("req"));
    QDir(folder()).mkpath(QStringLiteral("resp"));
    writeConfig(QStringLiteral("[TEF]\nDirReq=%1/req\nDirResp=%1/resp\n").arg(folder()));
    kind(QStringLiteral("07"), {{QStringLiteral("TipCart"), 1}, {QStringLiteral("Tef"), 1}});
    paymentForm(QStringLiteral("007"), QStringLiteral("CARTAO TEF"), QStringLiteral("07"), 6, 30);
    form = std::make_unique<TfrmPagamento>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
    form->SetDocument(true, QStringLiteral("000020"), QStringLiteral("01"), date);
    form->SetDocumentAmounts(Money::fromUnits(100), Money(), Money::fromUnits(10), Money());
    form->tefExchange().SetProgramFolder(folder());
    form->tefExchange().SetSleeper([](int ms) { QThread::msleep(ulong(ms / 50)); });
    TefManagerPeer peer(folder() + QStringLiteral("/req"), folder() + QStringLiteral("/resp"));
    form->show();
    QCoreApplication::processEvents();
    // Relies on an empty code box, as payCash does. The form leaves it so both after a partial
    // approval and after a refusal.
    const auto charge = [&](const QString& amount) {
        QTest::keyClicks(form->txtCodOpe, QStringLiteral("7"));
        QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
        form->txtVlrpag->setText(amount);
        QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
    };

    // an approval of part of the sale: the panel goes away by itself
    charge(QStringLiteral("40,00"));
    ASSERT_TRUE(form->isVisible()) << responder->texts().join(u'|').toStdString();
    EXPECT_TRUE(form->pnlTEFAguarde->isVisible());
    EXPECT_EQ(form->lblMsgOperador->text(), QStringLiteral("Transacao OK!"));
    // The test does not sit through the 15 seconds. It checks that the timer is running with that
    // interval and then closes the panel by its button.
    EXPECT_TRUE(form->tmrAutoClose->isActive());
    EXPECT_EQ(form->tmrAutoClose->interval(), 15000);
    QTest::mouseClick(form->cmdTefOK, Qt::LeftButton);
    EXPECT_FALSE(form->pnlTEFAguarde->isVisible());
    EXPECT_TRUE(form->lblMsgOperador->text().isEmpty());
    EXPECT_FALSE(form->tmrAutoClose->isActive());
    // Closing the panel also stops the timer and sets its interval back to 5000 ms, so the 15
    // seconds belong to the TEF answer alone.
    EXPECT_EQ(form->tmrAutoClose->interval(), 5000);

    // a refusal: the panel stays until its OK, and the form is chosen again
    peer.setMode(TefManagerPeer::Mode::Refuse);
    charge(QStringLiteral("20,00"));
    EXPECT_TRUE(form->pnlTEFAguarde->isVisible());
    EXPECT_EQ(form->lblMsgOperador->text(), QStringLiteral("TRANSACAO NEGADA"));
    // The interval is the same 15 seconds as for an approval, but the timer is not started, so the
    // operator has to read the refusal and press OK.
    EXPECT_FALSE(form->tmrAutoClose->isActive());
    EXPECT_EQ(form->tmrAutoClose->interval(), 15000);
    EXPECT_TRUE(form->txtCodOpe->text().isEmpty());
    // The one row is the approved 40,00. The refused 20,00 leaves no payment behind, and the code
    // box is emptied for another choice.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'W1'")).toInt(), 1);
    QTest::mouseClick(form->cmdTefOK, Qt::LeftButton);
    EXPECT_FALSE(form->pnlTEFAguarde->isVisible());
    EXPECT_EQ(form->tmrAutoClose->interval(), 5000);
}

TEST_F(PaymentFormScreen, AtTheTillTheFormTellsTheSaleScreenWhatBecameOfTheCoupon)
{
    tillLine(Money::fromUnits(50));
    // the workstation's parameter decides whether instalments are keyed at the till
    for (const int keyed : {0, 1}) {
        SCOPED_TRACE(keyed);
        // Set before the form is built, as is the cart line. Both passes use the same session: the
        // first pays nothing, so the second starts without payments.
        setParameter(QStringLiteral("ECFinformarParcelas"), keyed);
        QStringList screen;
        form = std::make_unique<TfrmPagamento>(nucleo(), *venda, sale, QStringLiteral("CAIXA"));
        // No document is given. The form then works on the session's cart, and its total is the
        // 50,00 of the till line.
        form->SetDocument(false, QString(), QString(), QDateTime());
        payment::PaymentRules::TillScreen till;
        // Both callbacks write into this pass's own list, so its exact content shows what was said
        // and also that nothing else was.
        till.setNotice = [&](const QString& text) { screen << QStringLiteral("notice ") + text; };
        till.showCouponTotal = [&](const QString& text) { screen << QStringLiteral("total ") + text; };
        form->rules().SetTillScreen(till);
        form->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(form->lblTotal->text(), QStringLiteral("50,00"));
        for (QWidget* box : std::initializer_list<QWidget*>{form->txtQtdprc, form->txtPrazo, form->txtIntervalo, form->cboBanco})
            EXPECT_EQ(box->isEnabled(), keyed == 1) << box->objectName().toStdString();
        if (keyed == 0) {
            // FECHAR: the coupon stays open on the sale screen
            QTest::keyClick(form->txtCodOpe, Qt::Key_Escape);
            EXPECT_EQ(form->result(), QDialog::Rejected);
            EXPECT_EQ(screen, QStringList{QStringLiteral("notice CUPOM FISCAL ABERTO")});
        } else {
            // paid: the payments stay for the till's finalisation and the total is shown
            payCash(QStringLiteral("1"), QStringLiteral("60,00"));
            EXPECT_EQ(form->result(), QDialog::Accepted);
            EXPECT_TRUE(sale.paymentCompleted);
            // 60,00 was handed over, but the screen is told the coupon's total of 50,00. The
            // payment row stays in tbPagamento, unlike with a numbered document that is left by
            // Escape.
            EXPECT_EQ(screen, QStringList{QStringLiteral("total 50,00")});
            EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'W1'")).toInt(), 1);
        }
    }
}

TEST_F(PaymentFormScreen, TheCustomerChosenForTheSaleBringsHisLimits)
{
    // Three states of the sale before the form opens: no customer, the same customer as the one
    // chosen, and another one. The first two take the chosen customer's data; the third keeps its
    // own name and gets none of the limits.
    struct Case {
        QString saleCustomer;
        bool taken;
    } cases[] = {{QString(), true}, {QStringLiteral("0100000003"), true}, {QStringLiteral("0100000009"), false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saleCustomer.toStdString());
        // currentSale() is shared by the whole program, so it is emptied before each case and
        // again after the last. Otherwise the customer chosen here would turn up in later tests.
        currentSale() = CurrentSale();
        currentSale().CustomerChosen = true;
        currentSale().SaleCustomerCode = QStringLiteral("0100000003");
        currentSale().SaleCustomerName = QStringLiteral("JOAO DA SILVA");
        currentSale().AgreementAvailable = Money::fromUnits(50);
        currentSale().StoreCreditTerm = 28;
        currentSale().FirstDueDate = QStringLiteral("10/06/2026");
        payment::SaleContext s;
        s.session = QStringLiteral("W2");
        s.saleCustomer = c.saleCustomer;
        s.customerName = QStringLiteral("OUTRO");
        TfrmPagamento f(nucleo(), *venda, s, QStringLiteral("Marlune"));
        f.SetDocument(true, QStringLiteral("000020"), QStringLiteral("01"), date);
        f.SetDocumentAmounts(Money::fromUnits(100), Money(), Money(), Money());
        f.show();
        QCoreApplication::processEvents();
        // The sale is changed through the form, so s is read after the form is shown. The due date
        // arrives as text, day first: "10/06/2026" becomes 10 June 2026.
        EXPECT_EQ(s.saleCustomer, c.taken ? QStringLiteral("0100000003") : c.saleCustomer);
        EXPECT_EQ(f.lblNome->text(), c.taken ? QStringLiteral("JOAO DA SILVA") : QStringLiteral("OUTRO"));
        EXPECT_EQ(s.agreementBalance, c.taken ? Money::fromUnits(50) : Money());
        EXPECT_EQ(s.creditDays, c.taken ? 28 : 0);
        EXPECT_EQ(s.agreementDue, c.taken ? QDate(2026, 6, 10) : QDate());
        f.reject();
    }
    currentSale() = CurrentSale();
}

// Instalments keyed at the till (ECFinformarParcelas): OK while the store
// credit's instalments are still asked says what is missing and goes back
// to them; once the last is keyed, OK finishes.
TEST_F(PaymentFormScreen, OkWhileTheInstalmentsAreAskedGoesBackToThem)
{
    tillLine(Money::fromUnits(90));
    kind(QStringLiteral("09"), {{QStringLiteral("TipCred"), 1}, {QStringLiteral("Cliente"), 1}, {QStringLiteral("InformarParcelas"), 1}});
    paymentForm(QStringLiteral("009"), QStringLiteral("CREDIARIO 3X"), QStringLiteral("09"), 3, 30);
    setParameter(QStringLiteral("ECFinformarParcelas"), 1);
    form = std::make_unique<TfrmPagamento>(nucleo(), *venda, sale, QStringLiteral("CAIXA"));
    form->SetDocument(false, QString(), QString(), QDateTime());
    form->SetPermission([](const QString&) { return true; });   // above the customer's credit
    form->show();
    form->activateWindow();
    QCoreApplication::processEvents();
    // Sends Enter to wherever the form has put the cursor, so the sequence follows the form's own
    // order of boxes. It needs the window active, or there would be no focus widget to send to.
    const auto enter = [] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); };
    // Clears the old messages first, so the lists checked afterwards hold only what this OK has
    // said.
    const auto okByEnter = [&] {
        responder->clear();
        QTest::keyClick(form->cmdOK, Qt::Key_Return);
    };
    form->txtCodOpe->setFocus();
    QTest::keyClicks(form->txtCodOpe, QStringLiteral("9"));
    enter();   // the code: the value box
    enter();   // the value: PARC.
    ASSERT_EQ(QApplication::focusWidget(), form->txtQtdprc);
    form->txtQtdprc->setText(QStringLiteral("3"));
    enter();
    enter();
    enter();   // INTERV.: the instalments are asked
    ASSERT_EQ(form->panels->currentWidget(), form->pnCrediario);
    ASSERT_EQ(QApplication::focusWidget(), form->txtObsCred);

    // before the first and after the first instalment: told, and back to them
    for (int keyed = 0; keyed < 2; ++keyed) {
        SCOPED_TRACE(keyed);
        okByEnter();
        EXPECT_TRUE(form->isVisible());
        EXPECT_EQ(responder->texts(), QStringList{payment::texts::NoPayment});
        EXPECT_EQ(QApplication::focusWidget(), form->txtObsCred);
        if (keyed == 0) {
            enter();   // OBSERVAÇÃO
            enter();   // VENCIMENTO
            enter();   // VALOR: the first instalment
            EXPECT_FALSE(form->txtCodOpe->isEnabled());
        }
    }
    // Two instalments of three boxes each make six Enters. With the one keyed in the loop above,
    // that gives the three tbTitulo rows.
    for (int i = 0; i < 6; ++i)
        enter();   // the second and the last instalment
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbTitulo where idSessao = 'W1' and Codope = '009'")).toInt(), 3);
    EXPECT_EQ(form->focusWidget(), form->cmdOK);
    okByEnter();
    EXPECT_EQ(form->result(), QDialog::Accepted) << responder->texts().join(u'|').toStdString();
    EXPECT_TRUE(sale.paymentCompleted);
    // The three instalments belong to a single payment row, which is what the till goes on with.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'W1' and Codope = '009'")).toInt(), 1);
}

// VALOR left by Tab: nothing typed for a form already paid removes its
// payment; a bonus above the customer's bonus balance is refused there, the
// cursor back in VALOR, and a value within it is not asked about again at
// Enter.
TEST_F(PaymentFormScreen, TheValueLeftByTabRemovesAFormPaidWithNothingAndRefusesOneAboveTheBalance)
{
    kind(QStringLiteral("09"), {{QStringLiteral("TipBonus"), 1}});
    paymentForm(QStringLiteral("009"), QStringLiteral("BONUS"), QStringLiteral("09"), 1, 0);
    // Set before the form is built again. The 10,00 is the limit that the refusal below must name.
    sale.bonusBalance = Money::fromUnits(10);
    form = std::make_unique<TfrmPagamento>(nucleo(), *venda, sale, QStringLiteral("Marlune"));
    form->SetDocument(true, QStringLiteral("000020"), QStringLiteral("01"), date);
    form->SetDocumentAmounts(Money::fromUnits(100), Money(), Money::fromUnits(10), Money());
    form->show();
    QApplication::setActiveWindow(form.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const auto typeValue = [this](const QString& code, const QString& value) {
        // Puts the cursor in the code box first, so that the Tab at the end is a real leaving of
        // the value box and not just a key sent to it.
        formkeys::focusField(form->txtCodOpe);
        QTest::keyClicks(form->txtCodOpe, code);
        QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
        form->txtVlrpag->selectAll();
        QTest::keyClicks(form->txtVlrpag, value);
        responder->clear();
        QTest::keyClick(form->txtVlrpag, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    payCash(QStringLiteral("1"), QStringLiteral("30,00"));
    ASSERT_EQ(form->lblPagar->text(), QStringLiteral("30,00"));
    // 001 already has 30,00, so a value of 0 means to take that payment back: the paid total falls
    // from 30,00 to 0,00, and the entry row starts over at an empty code.
    typeValue(QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_EQ(form->lblPagar->text(), QStringLiteral("0,00"));
    EXPECT_EQ(form->txtCodOpe->text(), QString());
    EXPECT_EQ(QApplication::focusWidget(), form->txtCodOpe);

    // 20,00 against a bonus balance of 10,00 is refused with a single notice, and the focus check
    // shows that the cursor does not get past the value box.
    typeValue(QStringLiteral("9"), QStringLiteral("20,00"));
    EXPECT_EQ(responder->texts(), QStringList{payment::texts::LimitNotice(QStringLiteral("BÔNUS"), Money::fromUnits(10))});
    EXPECT_EQ(QApplication::focusWidget(), form->txtVlrpag);
    form->txtVlrpag->selectAll();
    // Exactly the balance, so the limit itself is allowed. The box is also put into its full form
    // on leaving: "10" becomes "10,00".
    QTest::keyClicks(form->txtVlrpag, QStringLiteral("10"));
    responder->clear();
    QTest::keyClick(form->txtVlrpag, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(form->txtVlrpag->text(), QStringLiteral("10,00"));
    formkeys::focusField(form->txtVlrpag);
    // No check for a closed form is needed here: 10,00 of 90,00 cannot cover the document. The
    // message list has stayed empty since the Tab, so Enter accepts the value without repeating
    // the question.
    for (QLineEdit* box : {form->txtVlrpag, form->txtQtdprc, form->txtPrazo, form->txtIntervalo}) {
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
    EXPECT_EQ(form->lblPagar->text(), QStringLiteral("10,00"));
}
