// The touch sales list's grids read again when they are entered: from the
// keyboard the list simply shows what another workstation changed; a touch
// that brought the focus acts on the sale the operator touched, even when
// the rows moved under it.

#include "attendance/AttendanceDocuments.h"
#include "attendance/tactivo/TouchPayment.h"
#include "attendance/tactivo/TouchSalesList.h"
#include "attendance/tactivo/tests/TactivoFixture.h"
#include "attendance/tactivo/ui/TfrmListaNotas.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QTableWidget>

namespace {
void enterGrid(QWidget* grid, Qt::FocusReason reason)
{
    QFocusEvent in(QEvent::FocusIn, reason);
    QCoreApplication::sendEvent(grid, &in);
}
} // namespace

TEST_F(TactivoTest, EnteringTheSalesGridReadsItAgainAndATouchKeepsTheTouchedSale)
{
    setParameter(u"IndentificaCliente"_s, 0);
    setParameter(u"modoCheckOut"_s, 0);
    openShiftRow(u"00001"_s, today());
    product(u"000301"_s, units(25), units(25), units(25), units(10));
    attendance::AttendanceConfirmation confirm(nucleo(), *m_venda, m_touch->rules().lines(), m_touch->rules().totals(),
                                               m_touch->state());
    confirm.hooks.requestAccess = [](int, int, const QString&) { return true; };
    QStringList sales;
    for (int i = 0; i < 3; ++i) {
        m_touch->StartNewSale();
        m_touch->state().salespersonCode = u"00001"_s;
        key(u"301"_s);
        tactivo::TouchPayment payment(nucleo(), *m_venda, m_touch->rules());
        payment.Show();
        payment.Ok(units(25), Money());
        QString number;
        ASSERT_EQ(confirm.cmdconfirmarClick(&number), attendance::AttendanceConfirmation::Outcome::Recorded)
            << responder->texts().join(u" | "_s).toStdString();
        sales << number;
    }
    // the till issued them
    sql(u"UPDATE Notven SET Cupom = 1 WHERE Status = 1"_s);

    tactivo::TouchSalesList rules(nucleo(), *m_log);
    tactivoui::TfrmListaNotas window(rules);
    QStringList detailed;
    window.detail = [&](const QSqlRecord& note) { detailed << note.value(u"Numnfi"_s).toString(); };
    window.show();
    QTableWidget* grid = window.grids[tactivo::TouchSalesList::Sales];
    ASSERT_EQ(grid->rowCount(), 3);
    const int detailColumn = grid->columnCount() - int(tactivoui::TfrmListaNotas::IconFields(tactivo::TouchSalesList::Sales).size()) +
                             int(tactivoui::TfrmListaNotas::IconFields(tactivo::TouchSalesList::Sales).indexOf(u"Detalhe"_s));

    // another workstation cancels the first sale
    auto cancelElsewhere = [&](const QString& number) {
        tactivo::TouchSalesList other(nucleo(), *m_log);
        other.requestAccess = [](int, int, const QString&) { return true; };
        other.reason = [] { return std::optional<QString>(u"DESISTIU"_s); };
        for (const QSqlRecord& note : other.Load(tactivo::TouchSalesList::Sales, today(), today()))
            if (note.value(u"Numnfi"_s).toString() == number) {
                responder->yes();
                ASSERT_TRUE(other.Cancel(tactivo::TouchSalesList::Sales, note));
            }
    };
    cancelElsewhere(sales.at(0));

    // a touch on the second row: the grid is read again as the focus comes,
    // and the touched sale (not the one now in its place) is acted on
    enterGrid(grid, Qt::MouseFocusReason);
    EXPECT_EQ(grid->rowCount(), 2);
    window.CellClick(tactivo::TouchSalesList::Sales, 1, detailColumn);
    EXPECT_EQ(detailed, QStringList{sales.at(1)});
    // a touch on a sale that is gone does nothing
    cancelElsewhere(sales.at(1));
    enterGrid(grid, Qt::MouseFocusReason);
    window.CellClick(tactivo::TouchSalesList::Sales, 0, detailColumn);
    EXPECT_EQ(detailed, QStringList{sales.at(1)});

    // from the keyboard the grid shows what changed, under the wait notice
    cancelElsewhere(sales.at(2));
    responder->clear();
    enterGrid(grid, Qt::TabFocusReason);
    EXPECT_EQ(grid->rowCount(), 0);
    EXPECT_TRUE(responder->waitTexts().contains(u"Wait..."_s));
}
