// The attendance's payment entry over the shared payment form, as the
// attendance sets it up for a sale keyed through its rules: an agreement or
// store-credit form asks the supervisor for AtendimentoAutorizarVendaConvenio;
// a form keyed again gives its payment back in the value box for
// correction, and the corrected value replaces it; a form's surcharge
// percentage is taken on the gross item total and drops what was keyed
// before it; closing the form puts "ORÇAMENTO EM ABERTO" on the sale screen.

#include "attendance/AttendanceDocuments.h"
#include "attendance/tests/AttendanceFixture.h"
#include "attendance/ui/TfrmOrcamento.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "core/Db.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <tuple>

class AttendancePaymentEntry : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        if (HasFatalFailure())
            return;
        openShiftRow(u"00001"_s, today());
        setParameter(u"ECFinformarParcelas"_s, 0);
        const auto m = [](Money v) { return v.toDb(); };
        for (const auto& [kind, name, flag] :
             {std::tuple{"06", "CREDIARIO", "TipCred"}, std::tuple{"07", "CONVENIO", "TipConv"},
              std::tuple{"20", "CARTAO PARCELADO", "TipCart"}})
            insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, QString::fromLatin1(kind)}, {u"NOMTIP"_s, QString::fromLatin1(name)},
                                    {QString::fromLatin1(flag), 1}});
        // the surcharge is the payment term's
        for (const auto& [code, name, kind, surcharge] :
             {std::tuple{"006", "CREDIARIO", "06", Money()}, std::tuple{"007", "CONVENIO", "07", Money()},
              std::tuple{"020", "CARTAO 2,5%", "20", Money::fromCents(250)}})
            insertRow(u"Operac"_s, {{u"Codope"_s, QString::fromLatin1(code)}, {u"Descri"_s, QString::fromLatin1(name)},
                                    {u"Codtip"_s, QString::fromLatin1(kind)}, {u"QTDPRC"_s, 3}, {u"NUMDIA"_s, 30},
                                    {u"PercAcrescimo"_s, m(surcharge)}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000007"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s},
                                  {u"LimiteCred"_s, m(units(1000))}, {u"Inativo"_s, 0}});
        // two units of a 50,00 product keyed for the customer: 100,00 of goods
        product(u"000777"_s, units(50), units(45), units(40), units(10));
        m_rules->state().salespersonCode = u"00001"_s;
        m_rules->state().salespersonName = u"ANA"_s;
        ASSERT_TRUE(m_rules->totals().LoadCustomer(u"0000000007"_s));
        enter(u"777"_s);
        enter(u"777"_s);
        m_rules->totals().RecalculateSaleTotals();
        ASSERT_EQ(m_rules->state().figures.gross, units(100)) << responder->texts().join(u" | "_s).toStdString();
        openEntry();
    }
    // The entry opened on the sale as the attendance opens it.
    void openEntry()
    {
        form.reset();
        sale = PaymentContextOf(m_rules->state());
        form = std::make_unique<TfrmPagamento>(nucleo(), *m_venda, sale, u"ATENDIMENTO"_s);
        attendanceui::SetUpPaymentEntry(*form, [this](const QString& right) {
            asked << right;
            return grant;
        });
        payment::PaymentRules::TillScreen screen;
        screen.setNotice = [this](const QString& text) { notices << text; };
        form->rules().SetTillScreen(std::move(screen));
        form->SetDocument(false, QString(), QString(), QDateTime());
        form->show();
        QApplication::setActiveWindow(form.get());
        QCoreApplication::processEvents();
    }
    void TearDown() override
    {
        form.reset();
        AttendanceTest::TearDown();
    }
    void code(const QString& typed)
    {
        form->txtCodOpe->setFocus();
        form->txtCodOpe->setText(typed);
        QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
    }
    void amount(const QString& typed)
    {
        form->txtVlrpag->setText(typed);
        QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
    }
    QStringList payments()
    {
        QStringList out;
        for (const QSqlRecord& r :
             db::fetchAll(db(), u"SELECT Codope, Vlrpag FROM tbPagamento WHERE idSessao = ? ORDER BY Item"_s, {sale.session}))
            out << r.value(0).toString() + u" "_s + Money::fromDb(r.value(1)).format(u"0.00");
        return out;
    }

    payment::SaleContext sale;
    std::unique_ptr<TfrmPagamento> form;
    QStringList asked, notices;
    bool grant = true;
};

TEST_F(AttendancePaymentEntry, AgreementAndStoreCreditAskTheirRight)
{
    struct Case {
        const char* code;
        bool grant;
        QStringList asked;
        bool refused;
    };
    const Case cases[] = {
        {"006", false, {u"AtendimentoAutorizarVendaConvenio"_s}, true},
        {"007", false, {u"AtendimentoAutorizarVendaConvenio"_s}, true},
        {"007", true, {u"AtendimentoAutorizarVendaConvenio"_s}, false},
        {"001", false, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        asked.clear();
        grant = c.grant;
        responder->clear();
        code(QString::fromLatin1(c.code));
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(responder->texts().contains(u"Forma de Pagamento Não Autorizada!!!"_s), c.refused);
        EXPECT_EQ(QApplication::focusWidget(), c.refused ? form->txtCodOpe : form->txtVlrpag);
    }
}

TEST_F(AttendancePaymentEntry, AFormKeyedAgainGivesItsPaymentBackForCorrection)
{
    code(u"1"_s);
    amount(u"40,00"_s);
    EXPECT_EQ(payments(), QStringList{u"001 40,00"_s});
    // keyed again: its 40,00 back in the value box, selected
    code(u"1"_s);
    EXPECT_EQ(form->txtVlrpag->text(), u"40,00"_s);
    EXPECT_EQ(form->txtVlrpag->selectedText(), u"40,00"_s);
    EXPECT_EQ(QApplication::focusWidget(), form->txtVlrpag);
    // corrected: the one payment of the form holds the new value
    amount(u"30,00"_s);
    EXPECT_EQ(payments(), QStringList{u"001 30,00"_s});
    EXPECT_EQ(form->lblPagar->text(), u"30,00"_s);
    EXPECT_EQ(form->lblSaldo->text(), u"70,00"_s);
    // keyed again with 0: the payment goes
    code(u"1"_s);
    amount(u"0"_s);
    EXPECT_TRUE(payments().isEmpty());
}

TEST_F(AttendancePaymentEntry, AFormsSurchargeIsTakenOnTheGrossAndDropsWhatWasKeyedBefore)
{
    code(u"1"_s);
    amount(u"40,00"_s);
    ASSERT_EQ(payments(), QStringList{u"001 40,00"_s});
    // 2,5 % of the 100,00 of goods, not of the 60,00 still to pay
    code(u"20"_s);
    EXPECT_EQ(sale.paymentSurcharge, Money::fromCents(250));
    EXPECT_EQ(form->lblTotal->text(), u"102,50"_s);
    EXPECT_TRUE(payments().isEmpty());
    EXPECT_EQ(form->lblPagar->text(), u"0,00"_s);
    EXPECT_EQ(form->txtVlrpag->text(), u"102,50"_s);
    // the work lines keep their own surcharges: the surcharge is the sale's
    EXPECT_EQ(Money::fromDb(value(u"SELECT COALESCE(SUM(nAcres), 0) FROM Orc2 WHERE sessao = ?"_s, {sale.session})), Money());
    // closed: the sale screen is told the quote is still open
    form->cmdFechar->click();
    EXPECT_EQ(notices, QStringList{u"ORÇAMENTO EM ABERTO"_s});
}

// A card form with instalments and card data, keyed box by box with Enter:
// the three instalments of the 100,00 are written in one Enter on the card's
// value (the last takes what remains), and the payment that leaves nothing
// to pay confirms the entry without "OK".
TEST_F(AttendancePaymentEntry, ThreeCardInstalmentsAreWrittenInOneEnterAndCloseTheEntry)
{
    // the credit type holds the form's kind and what it asks
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"21"_s}, {u"NOMTIP"_s, u"CARTAO"_s}, {u"TipCart"_s, 1}, {u"InformarParcelas"_s, 1},
                            {u"PedirDadosCartao"_s, 1}});
    insertRow(u"Operac"_s, {{u"Codope"_s, u"021"_s}, {u"Descri"_s, u"CARTAO 3X"_s}, {u"Codtip"_s, u"21"_s}, {u"QTDPRC"_s, 3},
                            {u"NUMDIA"_s, 30}});
    setParameter(u"ECFinformarParcelas"_s, 1);
    // the forms and the parameter are read when the entry opens
    openEntry();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    code(u"21"_s);
    EXPECT_EQ(form->txtCodOpe->text(), u"021"_s);
    ASSERT_EQ(QApplication::focusWidget(), form->txtVlrpag) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(form->txtVlrpag->text(), u"100,00"_s);
    QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->txtQtdprc) << responder->texts().join(u" | "_s).toStdString();
    form->txtQtdprc->selectAll();
    QTest::keyClicks(form->txtQtdprc, u"3"_s);
    QTest::keyClick(form->txtQtdprc, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->txtPrazo) << responder->texts().join(u" | "_s).toStdString();
    QTest::keyClick(form->txtPrazo, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->txtIntervalo) << responder->texts().join(u" | "_s).toStdString();
    QTest::keyClick(form->txtIntervalo, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), form->txtCartao) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(form->txtVlrCartao->text(), u"33,33"_s);
    QTest::keyClicks(form->txtCartao, u"4111"_s);
    QTest::keyClick(form->txtCartao, Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), u"778899"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTest::keyClicks(QApplication::focusWidget(), u"12"_s);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    if (QApplication::focusWidget() == form->txtVlrCartao)
        QTest::keyClick(form->txtVlrCartao, Qt::Key_Return);
    QStringList titles;
    for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT Parc, ValParc, NumeroCartao FROM tbTitulo WHERE idSessao = ? ORDER BY Parc"_s,
                                            {sale.session}))
        titles << r.value(0).toString() + u" "_s + Money::fromDb(r.value(1)).format(u"0.00") + u" "_s + r.value(2).toString().trimmed();
    EXPECT_EQ(titles, (QStringList{u"1 33,33 4111"_s, u"2 33,33 4111"_s, u"3 33,34 4111"_s})) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(payments(), QStringList{u"021 100,00"_s});
    // nothing left to pay: confirmed without "OK"
    EXPECT_TRUE(sale.paymentCompleted) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(form->result(), QDialog::Accepted);
}
