// The commission dialogs opened from the back office's menu and driven by
// keys: the seller dialog's receipt report under its period line, the
// product report's rates, the executor report's count of services, and the
// delivery dialog run twice by Enter on "&Ok".

#include "backoffice/reports/commissions/ui/CommissionDialogs.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/ItemNumber.h"
#include "report/PageOutput.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace commissionsui;

namespace {

QVariant money(qint64 units)
{
    return Money::fromUnits(units).toDb();
}

// A key in the focused control (the dialog when none has the focus).
void press(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* f = QApplication::focusWidget();
    QTest::keyClick(f ? f : &window, key, modifiers);
    // a button's letter clicks it a moment later (its click is animated)
    if (modifiers & Qt::AltModifier)
        QTest::qWait(150);
    QCoreApplication::processEvents();
}

// The window made the active one, as a screen opened by the operator is.
void activate(QWidget& window)
{
    window.activateWindow();
    QCoreApplication::processEvents();
}

void enter(QWidget& window)
{
    press(window, Qt::Key_Return);
}

// The text that follows `caption` in the printout.
QString after(const QStringList& texts, const QString& caption)
{
    const qsizetype i = texts.indexOf(caption);
    return i >= 0 && i + 1 < texts.size() ? texts[i + 1] : QString();
}

} // namespace

class CommissionScreens : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previous = report::installPageOutput(m_output);
        insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA UM LTDA"_s}, {u"Nomfan"_s, u"LOJA UM"_s}});
        for (const auto& [code, role] : {std::pair{"V", "VENDEDOR"}, std::pair{"E", "EXECUTOR"}, std::pair{"D", "ENTREGADOR"}})
            insertRow(u"cCargo"_s, {{u"Codcar"_s, QString::fromLatin1(code)}, {u"Descar"_s, QString::fromLatin1(role)}});
        employee(u"00001"_s, u"ANA"_s, u"V"_s, 5);
        employee(u"00040"_s, u"EDU"_s, u"E"_s, 10);
        employee(u"00030"_s, u"DIDI"_s, u"D"_s, 0);
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s}, {u"Comissao"_s, money(3)}, {u"Servico"_s, 0}});
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"SV"_s}, {u"Cod_Produto"_s, u"SV"_s}, {u"Codlin"_s, u"L1"_s}, {u"Comissao"_s, money(0)}, {u"Servico"_s, 1}});
        // ANA's sale of today, 100 at list price less 10, paid 90 in cash
        // on the day, delivered by DIDI for a fee of 5
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, m_day}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1}, {u"Codven"_s, u"00001"_s},
                                {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"TROCA"_s, 0}, {u"Transferencia"_s, 0}, {u"Vlrtab"_s, money(100)},
                                {u"Descon"_s, money(10)}, {u"Vlrnfi"_s, money(90)}, {u"Percen"_s, money(5)}, {u"IDEntregador"_s, u"00030"_s},
                                {u"TxEntrega"_s, money(5)}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, m_day}, {u"Item"_s, 1}, {u"Codope"_s, u"001"_s},
                                 {u"Vlrpag"_s, money(90)}, {u"Troco"_s, money(0)}});
        for (const auto& [n, product, total, executor] : {std::tuple{1, "P1", 70, ""}, std::tuple{2, "SV", 30, "00040"}})
            insertRow(u"Iteven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, m_day}, {u"Status"_s, 1},
                                    {u"ITENS"_s, itemnumber::toDb(n)}, {u"Codprd"_s, QString::fromLatin1(product)},
                                    {u"codigopadrao"_s, QString::fromLatin1(product)}, {u"PrecoTotal"_s, money(total)}, {u"entsai"_s, u"S"_s},
                                    {u"desprd"_s, u"ITEM "_s + QString::fromLatin1(product)}, {u"idExecutor"_s, QString::fromLatin1(executor)}});
        logIn(u"000"_s);
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        m_menu->refreshAvailability();
    }
    void TearDown() override
    {
        report::installPageOutput(m_previous);
        ShellTest::TearDown();
    }

    void employee(const QString& code, const QString& name, const QString& role, qint64 rate)
    {
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, code}, {u"Nomfun"_s, name + u" SILVA"_s}, {u"Nomabv"_s, name}, {u"codcar"_s, role},
                                        {u"Codloj"_s, u"01"_s}, {u"ComissaoVenda"_s, money(rate)}});
    }

    QStringList lastTexts() const { return m_output->jobs.isEmpty() ? QStringList() : textsOf(m_output->jobs.last().doc); }

    const QDateTime m_day = QDate::currentDate().startOfDay();
    const QString m_today = QDate::currentDate().toString(u"dd/MM/yyyy"_s);
    std::shared_ptr<RecordingPageOutput> m_output = std::make_shared<RecordingPageOutput>();
    std::shared_ptr<report::PageOutput> m_previous;
};

// The receipt report prints the period after "PERÍODO:" and the seller as
// its first heading; the product report names its rates as plain numbers.
TEST_F(CommissionScreens, TheSellerReportsPrintTheirPeriodAndRatesAsTheirLayoutsSay)
{
    EXPECT_TRUE(openScreen<TfrmDlgComissao>(40, [&](TfrmDlgComissao& d) {
        activate(d);
        EXPECT_EQ(d.mdti->text(), m_today);
        // Alt+R: receipts, synthetic; Alt+A: analytic, the seller list on
        press(d, Qt::Key_R, Qt::AltModifier);
        EXPECT_EQ(d.rgComissao->checkedId(), 5);
        EXPECT_EQ(d.rgTipo->checkedId(), 1);
        press(d, Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(d.rgTipo->checkedId(), 0);
        EXPECT_TRUE(d.gbVendedor->isEnabled());
        d.cbvend->setFocus();
        QTest::keyClick(d.cbvend, Qt::Key_Down);
        EXPECT_EQ(d.cbvend->currentData().toString(), u"00001"_s);
        enter(d);   // to the initial date
        enter(d);
        enter(d);   // "&Ok"
        EXPECT_EQ(QApplication::focusWidget(), d.cmdok);
        enter(d);
        ASSERT_EQ(m_output->jobs.size(), 1) << responder->texts().join(u" | "_s).toStdString();
        QStringList texts = lastTexts();
        EXPECT_TRUE(texts.contains(u"DEMONSTRATIVO ANALÍTICO DE RECEBIMENTOS"_s));
        EXPECT_EQ(after(texts, u"PERÍODO:"_s), m_today + u" A "_s + m_today);
        EXPECT_EQ(after(texts, m_today + u" A "_s + m_today), u"ANA SILVA"_s);   // the first heading
        EXPECT_EQ(texts.count(u"ANA SILVA"_s), 1);
        // the product report: "Produtos com Comissão de" and the rate as it is
        press(d, Qt::Key_U, Qt::AltModifier);
        EXPECT_EQ(d.rgComissao->checkedId(), 2);
        d.cmdok->click();
        ASSERT_EQ(m_output->jobs.size(), 2);
        texts = lastTexts();
        EXPECT_TRUE(texts.contains(u"Produtos com Comissão de 3%"_s)) << texts.join(u" | "_s).toStdString();
        EXPECT_TRUE(texts.contains(u"Produtos com Comissão de 0%"_s));
    }));
}

// The executor reports end with the count of their services.
TEST_F(CommissionScreens, TheExecutorReportsCountTheirServices)
{
    EXPECT_TRUE(openScreen<TfrmDlgComissaoExecutor>(41, [&](TfrmDlgComissaoExecutor& d) {
        activate(d);
        d.cmdok->setFocus();
        enter(d);
        ASSERT_EQ(m_output->jobs.size(), 1);
        QStringList texts = lastTexts();
        EXPECT_TRUE(texts.contains(u"DEMONSTRATIVO DE COMISSÃO - EXECUTORES"_s));
        // "RESUMO", the number of lines, the sums: gross, discount, net, commission
        EXPECT_EQ(texts.mid(texts.indexOf(u"RESUMO --------------->>"_s) + 1),
                  (QStringList{u"1,000"_s, u"30,00"_s, u"3"_s, u"27,00"_s, u"2,70"_s}));
        press(d, Qt::Key_A, Qt::AltModifier);
        EXPECT_EQ(d.rgTipo->checkedId(), 1);
        d.cbvend->setFocus();
        QTest::keyClick(d.cbvend, Qt::Key_Down);
        d.cmdok->click();
        ASSERT_EQ(m_output->jobs.size(), 2);
        texts = lastTexts();
        EXPECT_EQ(texts.mid(texts.indexOf(u"RESUMO --------------->>"_s) + 1),
                  (QStringList{u"1,000"_s, u"30,00"_s, u"3"_s, u"27,00"_s, u"2,70"_s}));
    }));
}

// Enter on "&Ok" previews the deliveries and leaves the focus on it: a
// second Enter previews them again and the dialog stays open.
TEST_F(CommissionScreens, TheDeliveryDialogRunsAgainOnTheNextEnter)
{
    bool open64 = false;
    EXPECT_TRUE(openScreen<TfrmdlgComissaoEntregas>(64, [&](TfrmdlgComissaoEntregas& d) {
        activate(d);
        EXPECT_EQ(d.mdti->text(), QDate::currentDate().toString(u"dd/MM/yy"_s));
        d.mdti->setFocus();
        enter(d);
        enter(d);
        EXPECT_EQ(QApplication::focusWidget(), d.cmdok);
        enter(d);
        ASSERT_EQ(m_output->jobs.size(), 1);
        EXPECT_TRUE(lastTexts().contains(u"DEMONSTRATIVO DE COMISSÃO DE ENTREGADOR"_s));
        EXPECT_EQ(QApplication::focusWidget(), d.cmdok);
        enter(d);
        EXPECT_EQ(m_output->jobs.size(), 2);
        open64 = d.isVisible();
    }));
    EXPECT_TRUE(open64);
}
