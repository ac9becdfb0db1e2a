// The payment form on screen: keys through the entry row, the totals shown,
// the finishing by itself once the document is covered.

#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

namespace {
QString screenshotFolder() { return qEnvironmentVariable("MARLUNE_SCREENSHOTS"); }
} // namespace

class PaymentFormScreen : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        setParameter(QStringLiteral("terminal"), QStringLiteral("01"));
        date = QDateTime(QDate(2026, 5, 4), QTime());
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000020")},
                                             {QStringLiteral("Dtanfi"), date},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), 1}});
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
        form->SetDocumentAmounts(Money::fromUnits(100), Money(), Money::fromUnits(10), Money());
        form->show();
        QCoreApplication::processEvents();
    }
    // Code, Enter, value, then Enter through the boxes the form asks for.
    void payCash(const QString& typedCode, const QString& value)
    {
        QTest::keyClicks(form->txtCodOpe, typedCode);
        QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
        EXPECT_EQ(form->txtCodOpe->text(), QStringLiteral("001"));
        form->txtVlrpag->selectAll();
        QTest::keyClicks(form->txtVlrpag, value);
        for (QLineEdit* box : {form->txtVlrpag, form->txtQtdprc, form->txtPrazo, form->txtIntervalo}) {
            if (!form->isVisible())
                break;
            QTest::keyClick(box, Qt::Key_Return);
        }
    }

    QDateTime date;
    payment::SaleContext sale;
    std::unique_ptr<TdtmVenda> venda;
    std::unique_ptr<TfrmPagamento> form;
};

TEST_F(PaymentFormScreen, TwoLinesCoverTheDocumentAndTheFormFinishesByItself)
{
    EXPECT_EQ(form->lblTotal->text(), QStringLiteral("90,00"));
    EXPECT_EQ(form->lblSaldo->text(), QStringLiteral("90,00"));
    EXPECT_EQ(form->lblNome->text(), QStringLiteral("MARIA DAS DORES"));
    ASSERT_GE(form->grdOperacoes->rowCount(), 1);
    EXPECT_EQ(form->grdOperacoes->item(0, 0)->text(), QStringLiteral("001"));

    // letters are not taken by the code box
    QTest::keyClicks(form->txtCodOpe, QStringLiteral("x"));
    EXPECT_EQ(form->txtCodOpe->text(), QString());

    payCash(QStringLiteral("1"), QStringLiteral("45,00"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->lblPagar->text(), QStringLiteral("45,00"));
    EXPECT_EQ(form->lblSaldo->text(), QStringLiteral("45,00"));
    EXPECT_EQ(form->grdPagamentos->rowCount(), 1);
    if (const QString folder = screenshotFolder(); !folder.isEmpty())
        form->grab().save(QDir(folder).filePath(QStringLiteral("payment-form.png")));

    payCash(QStringLiteral("1"), QStringLiteral("55,00"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_TRUE(responder->texts().contains(QStringLiteral("OBRIGADO PELA\nPREFERÊNCIA\nTROCO\n10,00")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000020'")).toInt(), 2);
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select Troco from Notven3 where Numnfi = '000020' and Item = 2"))),
              Money::fromUnits(10));
}

TEST_F(PaymentFormScreen, CloseDropsTheSessionPayments)
{
    payCash(QStringLiteral("1"), QStringLiteral("45,00"));
    QTest::keyClick(form->txtCodOpe, Qt::Key_Escape);
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbPagamento where idSessao = 'W1'")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from Notven3 where Numnfi = '000020'")).toInt(), 0);
}
