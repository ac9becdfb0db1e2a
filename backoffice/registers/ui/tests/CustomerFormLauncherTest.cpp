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
        {0, "%%", "TfrmClienteVAREJO", "%% novo"},      // a new customer
        {1, "", "TfrmClienteTDM", ""},                  // an empty code stays empty
        {1, "0100000005", "TfrmClienteTDM", "0100000005"},
        {1, "%%", "TfrmClienteTDM", "%% novo"},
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
            code = retail->rules().customerCode()
                   + (retail->rules().mode() == TfrmClienteVAREJORules::Mode::New ? u" novo"_s : QString());
        if (auto* reduced = qobject_cast<TfrmClienteTDM*>(form.get()))
            code = reduced->rules().customerCode()
                   + (reduced->rules().mode() == TfrmClienteVAREJORules::Mode::New ? u" novo"_s : QString());
        EXPECT_EQ(code, QString::fromLatin1(c.shownCode));
        EXPECT_EQ(responder->texts().contains(customerforms::SchoolRegisterMissingText()), c.kind == 2);
    }

    // OpenCustomerForm shows the register modally and frees it
    setParameter(u"WJXClienteTipoCadastro"_s, 0);
    QStringList shown;
    pickers::shower() = [&](QDialog& d) { shown << QString::fromLatin1(d.metaObject()->className()); };
    QString inserted = u"stale"_s;
    EXPECT_TRUE(customerforms::OpenCustomerForm(nucleo(), u"0100000005"_s, nullptr, who, {}, &inserted));
    EXPECT_EQ(shown, QStringList{u"TfrmClienteVAREJO"_s});
    EXPECT_EQ(inserted, QString());   // closed with none saved

    // on "%%" the customer saved in the register comes back to the caller
    pickers::shower() = [&](QDialog& d) {
        auto& r = qobject_cast<TfrmClienteVAREJO*>(&d)->rules();
        r.FormShow();
        r.setField(u"Nomcli"_s, u"CAIO"_s);
        r.setField(u"End1"_s, u"RUA A"_s);
        r.setField(u"Numero"_s, u"10"_s);
        r.setField(u"BaiDados"_s, u"CENTRO"_s);
        r.setField(u"Cep1"_s, u"01001000"_s);
        r.setField(u"idPais"_s, 1058);
        r.setField(u"idEstado"_s, u"35"_s);
        r.setField(u"idCidade"_s, u"50308"_s);
        ASSERT_TRUE(r.cmdSalvarClick());
    };
    EXPECT_TRUE(customerforms::OpenCustomerForm(nucleo(), customerforms::NewCustomerCode(), nullptr, who, {}, &inserted));
    EXPECT_EQ(inserted, u"0100000006"_s);
    EXPECT_EQ(value(u"select Nomcli from Clientes where Codcli = ?"_s, {inserted}).toString(), u"CAIO"_s);
    // a kind that opens nothing says so to the caller
    setParameter(u"WJXClienteTipoCadastro"_s, 3);
    EXPECT_FALSE(customerforms::OpenCustomerForm(nucleo(), u"0100000005"_s, nullptr, who, {}, &inserted));
    EXPECT_EQ(inserted, QString());
    pickers::shower() = [](QDialog& d) { d.exec(); };
}
