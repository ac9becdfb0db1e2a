// The customer register the installation's kind of business opens, on the
// customer asked for or, in the retail register, on the first one.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "backoffice/registers/ui/TfrmClienteTDM.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/testing/BackOfficeFixture.h"

#include <memory>

using namespace Qt::StringLiterals;

using CustomerFormLauncher = BackOfficeTest;

TEST_F(CustomerFormLauncher, TheParameterChoosesTheRegisterAndTheCustomerItOpensOn)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000005"_s}, {u"Nomcli"_s, u"ANA"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000002"_s}, {u"Nomcli"_s, u"BIA"_s}});
    struct Case {
        int kind;
        const char* code;
        const char* form;    // class opened; "" none
        const char* shownCode;
    };
    const QList<Case> cases{
        {0, "", "TfrmClienteVAREJO", "0100000002"},   // the lowest code
        {0, "0100000005", "TfrmClienteVAREJO", "0100000005"},
        {1, "", "TfrmClienteTDM", ""},                  // an empty code stays empty
        {1, "0100000005", "TfrmClienteTDM", "0100000005"},
        {2, "0100000005", "", ""},
        {3, "0100000005", "", ""},   // a kind the installation does not know opens nothing
    };
    const customerforms::Operator who{u"WJX"_s, u"ANA"_s, u"000"_s};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        setParameter(u"WJXClienteTipoCadastro"_s, c.kind);
        responder->clear();
        const std::unique_ptr<QDialog> form(customerforms::CreateCustomerForm(nucleo(), QString::fromLatin1(c.code), who));
        EXPECT_EQ(form ? QString::fromLatin1(form->metaObject()->className()) : QString(), QString::fromLatin1(c.form));
        QString code;
        if (auto* retail = qobject_cast<TfrmClienteVAREJO*>(form.get()))
            code = retail->rules().customerCode();
        if (auto* reduced = qobject_cast<TfrmClienteTDM*>(form.get()))
            code = reduced->rules().customerCode();
        EXPECT_EQ(code, QString::fromLatin1(c.shownCode));
        EXPECT_EQ(responder->texts().contains(customerforms::SchoolRegisterMissingText()), c.kind == 2);
    }

    // OpenCustomerForm shows the register modally and frees it
    setParameter(u"WJXClienteTipoCadastro"_s, 0);
    QStringList shown;
    pickers::shower() = [&](QDialog& d) { shown << QString::fromLatin1(d.metaObject()->className()); };
    customerforms::OpenCustomerForm(nucleo(), u"0100000005"_s, nullptr, who);
    pickers::shower() = [](QDialog& d) { d.exec(); };
    EXPECT_EQ(shown, QStringList{u"TfrmClienteVAREJO"_s});
}
