// The customer data display offscreen.

#include "backoffice/registers/ui/TfrmExibeDadosCliente.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

using CustomerDataScreen = BackOfficeTest;

// Opens the window once per view over the same sale, so the two passes differ in the grid shown
// and not in the data.
TEST_F(CustomerDataScreen, ShowsTheViewAskedForAndClosesOnEscape)
{
    const QDate today = QDate::currentDate();
    // A single sale, dated today: its value gives the "25,00" of the last purchase, and with no
    // earlier sale the frequency is expected as "0 dia(s)".
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), today.startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1}, {QStringLiteral("Cupom"), 1},
                                         {QStringLiteral("Cancelado"), 0}, {QStringLiteral("Codcli"), QStringLiteral("0100000001")},
                                         {QStringLiteral("Vlrnfi"), QVariant::fromValue(Money::fromUnits(25))}});
    // The item repeats the sale's number, date, store and status, with DTASAI holding the same day
    // as Dtanfi.
    insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("DTASAI"), today.startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1}, {QStringLiteral("ITENS"), 1},
                                         {QStringLiteral("DESPRD"), QStringLiteral("CANETA")}, {QStringLiteral("Codprd"), QStringLiteral("P1")}, {QStringLiteral("Quanti"), QVariant::fromValue(Money::fromUnits(2))}});
    const struct { TfrmExibeDadosClienteRules::View view; bool items; } cases[] = {
        {TfrmExibeDadosClienteRules::View::Purchases, true}, {TfrmExibeDadosClienteRules::View::Payments, false}};
    for (const auto& c : cases) {
        // Filled by hand, with no row in Clientes: the name and street on the labels can come from
        // here alone, while the amounts are found through the code.
        TfrmExibeDadosClienteRules::Customer who;
        who.view = c.view;
        who.code = QStringLiteral("0100000001");
        who.name = QStringLiteral("JOSE");
        who.street = QStringLiteral("RUA A");
        TfrmExibeDadosCliente form(nucleo(), who);
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("HISTÓRICO DO CLIENTE"));
        EXPECT_EQ(form.lblNome->text(), QStringLiteral("JOSE"));
        EXPECT_EQ(form.lblEndereco->text(), QStringLiteral("RUA A"));
        EXPECT_EQ(form.lblUltimaValor->text(), QStringLiteral("25,00"));
        EXPECT_EQ(form.lblFrequencia->text(), QStringLiteral("0 dia(s)"));
        EXPECT_EQ(form.grdItens->isVisible(), c.items);
        EXPECT_EQ(form.grdPagamentos->isVisible(), !c.items);
        if (c.items) {
            // Stops before item(0, 0) is used, which is null when the row is absent.
            ASSERT_EQ(form.grdItens->rowCount(), 1);
            EXPECT_EQ(form.grdItens->item(0, 0)->text(), QStringLiteral("CANETA"));
        }
        QTableWidget* grid = c.items ? form.grdItens : form.grdPagamentos;
        // Sent to the grid on show, so Esc has to close the window from inside either grid.
        QTest::keyClick(grid, Qt::Key_Escape);
        EXPECT_FALSE(form.isVisible());
    }
}
