// The till's customer register by the workstation's customer-form type.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/SaleFlowWindows.h"

#include <QDialog>

class TillWindows : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        m_previous = pickers::shower();
        pickers::shower() = [this](QDialog& d) {
            if (auto* retail = qobject_cast<TfrmClienteVAREJO*>(&d))
                m_shown << QStringLiteral("VAREJO ") + retail->rules().customerCode()
                               + (retail->rules().mode() == TfrmClienteVAREJORules::Mode::New ? QStringLiteral(" novo") : QString());
            else if (auto* second = qobject_cast<TfrmClienteTDM*>(&d))
                m_shown << QStringLiteral("TDM ") + second->rules().customerCode()
                               + (second->rules().mode() == TfrmClienteVAREJORules::Mode::New ? QStringLiteral(" novo") : QString());
            else
                m_shown << d.metaObject()->className();
        };
    }
    void TearDown() override
    {
        pickers::shower() = m_previous;
        BackOfficeTest::TearDown();
    }
    pickers::Shower m_previous;
    QStringList m_shown;
};

TEST_F(TillWindows, TheCustomerFormFollowsTheWorkstationsCustomerFormType)
{
    struct Case {
        int kind;
        const char* code;
        bool opens;
        const char* shown;
    };
    const Case cases[] = {
        {0, "000123", true, "VAREJO 000123"}, {0, "%%", true, "VAREJO %% novo"}, {0, "", true, "VAREJO %% novo"},
        {1, "000123", true, "TDM 000123"},    {1, "%%", true, "TDM %% novo"},
        {2, "000123", false, ""},            // the school's register is not in this build
        {3, "000123", true, "VAREJO 000123"}, // the parameter reads a value out of its range as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        SCOPED_TRACE(c.code);
        m_shown.clear();
        setParameter(QStringLiteral("WJXClienteTipoCadastro"), c.kind);
        EXPECT_EQ(saleflow::ShowCustomerForm(nucleo(), QString::fromUtf8(c.code)), c.opens);
        EXPECT_EQ(m_shown, c.opens ? QStringList{QString::fromUtf8(c.shown)} : QStringList());
    }
}

TEST_F(TillWindows, TheStartedTillOpensItsCustomerFormFromTheIdentification)
{
    setParameter(QStringLiteral("caixa"), QStringLiteral("01"));
    setParameter(QStringLiteral("WJXClienteTipoCadastro"), 1);
    {
        PontalvoStartup startup(nucleo());
        ASSERT_TRUE(startup.Run()) << responder->texts().join(QStringLiteral(" | ")).toStdString();
        ASSERT_TRUE(customerRegisterOpener());
        EXPECT_TRUE(customerRegisterOpener()(QStringLiteral("%%"), nullptr));
        EXPECT_EQ(m_shown, QStringList{QStringLiteral("TDM %% novo")});
    }
    // the program's opener goes with the program
    EXPECT_FALSE(customerRegisterOpener());
}
