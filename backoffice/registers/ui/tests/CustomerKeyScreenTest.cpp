// The CPF look-up and the lead form offscreen, and the identifications
// that open them.

#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/general/CurrentSale.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/ui/TfrmClientePesqCPF.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/TNucleo.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

using CustomerKeyScreen = BackOfficeTest;

// Runs both forms against one Clientes table: the CPF look-up finds the row inserted here, then
// the lead form meets an unknown phone and registers a second customer. Both report through the
// same callback into chosen, which is declared before the forms because their callbacks hold it by
// reference.
TEST_F(CustomerKeyScreen, CpfWindowTakesARegisteredCustomerOrRegistersANewOne)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE DA SILVA")},
                                           {QStringLiteral("Cpf"), QStringLiteral("52998224725")}, {QStringLiteral("Fon1"), QStringLiteral("11987654321")}});
    QStringList chosen;
    {
        // The inner scope destroys this form before the lead form is shown, so the two do not
        // compete for focus and each part starts from its own window.
        TfrmClientePesqCPF form(nucleo(), [&chosen](const QString& code) { chosen << code; });
        form.show();
        EXPECT_EQ(form.windowTitle(), QStringLiteral("CLIENTE"));
        EXPECT_EQ(form.order(), (QList<QLineEdit*>{form.edtCPF, form.edtNome, form.edtAniversario, form.edtFone}));
        QTest::keyClicks(form.edtCPF, QStringLiteral("52998224725"));
        QTest::keyClick(form.edtCPF, Qt::Key_Return);
        // Enter in the CPF box already reports the code, before the form closes. The name and
        // phone turn read-only because the customer exists; the form is accepted later, by Enter
        // in the phone, the last box of order().
        EXPECT_EQ(chosen, QStringList{QStringLiteral("0100000001")});
        EXPECT_EQ(form.edtNome->text(), QStringLiteral("JOSE DA SILVA"));
        EXPECT_TRUE(form.edtNome->isReadOnly());
        EXPECT_TRUE(form.edtFone->isReadOnly());
        QTest::keyClick(form.edtFone, Qt::Key_Return);
        EXPECT_EQ(form.result(), QDialog::Accepted);
    }
    chosen.clear();
    TfrmClienteLeadVelmora lead(nucleo(), [&chosen](const QString& code) { chosen << code; });
    lead.show();
    EXPECT_EQ(lead.windowTitle(), QStringLiteral("CONTATO COM CLIENTE"));
    EXPECT_EQ(lead.order().first(), lead.edtFone);
    QTest::keyClicks(lead.edtFone, QStringLiteral("11912345678"));
    QTest::keyClick(lead.edtFone, Qt::Key_Return);
    // No row has the phone 11912345678, so nothing is reported yet. The form unlocks the name
    // instead and proposes 01/01/2000 as the birthday, which the Enter further down accepts as it
    // stands.
    EXPECT_TRUE(chosen.isEmpty());
    EXPECT_FALSE(lead.edtNome->isReadOnly());
    EXPECT_EQ(lead.edtAniversario->text(), QStringLiteral("01/01/2000"));
    QTest::keyClicks(lead.edtNome, QStringLiteral("ANA"));
    QTest::keyClick(lead.edtNome, Qt::Key_Return);
    EXPECT_EQ(responder->lastText(), TfrmClientePesqCPFRules::shortNameText());
    // Typing replaces the refused ANA because the form selected it. Had the text been left
    // unselected, the box would hold ANAANA MARIA LIMA and the name read back from the table at
    // the end would differ.
    QTest::keyClicks(lead.edtNome, QStringLiteral("ANA MARIA LIMA"));   // the short name was selected
    QTest::keyClick(lead.edtNome, Qt::Key_Return);
    QTest::keyClick(lead.edtAniversario, Qt::Key_Return);
    QTest::keyClick(lead.edtCPF, Qt::Key_Return);   // no CPF: the lead form does not need one
    // The inserted customer holds 0100000001, so the new one receives the next number, 0100000002.
    // The leading 01 matches the idEstoqueAcabado parameter set at the start. A single entry in
    // the list also shows that the callback ran once.
    EXPECT_EQ(chosen, QStringList{QStringLiteral("0100000002")});
    EXPECT_EQ(value(QStringLiteral("select Nomcli from Clientes where Fon1 = '11912345678'")).toString(), QStringLiteral("ANA MARIA LIMA"));
}

// The phone, the CPF and the birthday are checked as they are left by Tab,
// as by Enter: the message, the cursor back in the box.
TEST_F(CustomerKeyScreen, ThePhoneTheCpfAndTheBirthdayAreCheckedWhenLeftByTab)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    // Types over whatever the box holds and leaves it by Tab. The responder is cleared after the
    // typing, so texts() afterwards holds just what leaving the box caused. Events are processed
    // at the end so that a focus change the form has queued takes effect before focusWidget() is
    // read.
    const auto tabOut = [this](QLineEdit* box, const QString& typed) {
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, typed);
        responder->clear();
        QTest::keyClick(box, Qt::Key_Tab);
        QCoreApplication::processEvents();
    };
    TfrmClientePesqCPF form(nucleo(), [](const QString&) {});
    form.show();
    QApplication::setActiveWindow(&form);
    // QApplication::focusWidget() is meaningful only while the window is active, so the test stops
    // here if activation fails instead of reporting misleading focus errors below.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // The check digits of 123456789 are 09: the first weighted sum is 210, remainder 1 by 11,
    // giving 0; the second is 255, remainder 2, giving 9. Ending in 00, the number is therefore
    // refused, while 52998224725 has the right digits, 25, and lets the focus go.
    tabOut(form.edtCPF, QStringLiteral("12345678900"));
    EXPECT_EQ(responder->texts(), QStringList{TfrmClientePesqCPFRules::invalidCpfText()});
    EXPECT_EQ(QApplication::focusWidget(), form.edtCPF);
    tabOut(form.edtCPF, QStringLiteral("52998224725"));
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u'|').toStdString();
    EXPECT_NE(QApplication::focusWidget(), form.edtCPF);

    TfrmClienteLeadVelmora lead(nucleo(), [](const QString&) {});
    lead.show();
    QApplication::setActiveWindow(&lead);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&lead));
    tabOut(lead.edtFone, QStringLiteral("1191"));
    EXPECT_EQ(responder->texts(), QStringList{lead.rules().invalidPhoneText()});
    EXPECT_EQ(QApplication::focusWidget(), lead.edtFone);
    // a new customer's birthday left empty
    lead.edtFone->selectAll();
    QTest::keyClicks(lead.edtFone, QStringLiteral("11912345678"));
    // Enter on a phone that no customer has makes this a new customer and unlocks the birthday.
    // The assertion after it matters because a read-only box would not exercise the birthday
    // check.
    QTest::keyClick(lead.edtFone, Qt::Key_Return);
    ASSERT_FALSE(lead.edtAniversario->isReadOnly());
    lead.edtAniversario->setFocus();
    lead.edtAniversario->clear();
    responder->clear();
    QTest::keyClick(lead.edtAniversario, Qt::Key_Tab);
    QCoreApplication::processEvents();
    EXPECT_EQ(responder->texts(), QStringList{TfrmClientePesqCPFRules::invalidBirthdayText()});
    EXPECT_EQ(QApplication::focusWidget(), lead.edtAniversario);
    // The refused empty birthday is not left blank: the box gets its proposed date back, together
    // with the focus.
    EXPECT_EQ(lead.edtAniversario->text(), QStringLiteral("01/01/2000"));
}

namespace {

// Shows each window the identification opens through the shower, driving it
// as `drive` says; counts the windows shown.
struct Driven {
    int shown = 0;
    std::function<void(TfrmClientePesqCPF&, int)> drive;
    Driven()
    {
        // The shower is one global hook, replaced as long as this object lives. The lambda
        // captures this, so a Driven must not be copied or moved while installed, and drive has to
        // be set before a window opens, since calling an empty std::function throws.
        pickers::shower() = [this](QDialog& d) {
            if (auto* w = qobject_cast<TfrmClientePesqCPF*>(&d)) {
                w->show();
                // The count rises before the call, so drive sees 1 for the first window. The
                // window is shown without exec(), so the keys are sent directly and no nested
                // event loop waits for a user.
                drive(*w, ++shown);
            }
            d.close();
        };
    }
    // Puts back the plain modal behaviour, so later tests do not call a lambda whose object is
    // gone.
    ~Driven() { pickers::shower() = [](QDialog& d) { d.exec(); }; }
};

} // namespace

TEST_F(CustomerKeyScreen, IdentificationModesThreeAndFourAreTheLeadFormAndTheCpfLookUp)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE DA SILVA")},
                                           {QStringLiteral("Cpf"), QStringLiteral("52998224725")}, {QStringLiteral("Fon1"), QStringLiteral("11987654321")},
                                           {QStringLiteral("Inativo"), 0}});
    Tdmclientes customers(nucleo());
    const struct {
        int mode;
        const char* title;
        const char* key;
    } cases[] = {{3, "CONTATO COM CLIENTE", "11987654321"}, {4, "CLIENTE", "52998224725"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Emptied for each mode; otherwise the code left by mode 3 would satisfy the check for
        // mode 4 even if that window chose nobody.
        currentSale().SaleCustomerCode.clear();
        QString title;
        Driven driven;
        driven.drive = [&](TfrmClientePesqCPF& w, int) {
            title = w.windowTitle();
            // One driver serves both modes because order() begins with the box each form searches
            // by: the phone for the lead form, the CPF for the look-up. The key in each case
            // matches the same customer through a different column.
            QTest::keyClicks(w.order().first(), QString::fromLatin1(c.key));
            QTest::keyClick(w.order().first(), Qt::Key_Return);
        };
        IdentifyCustomer(nucleo(), customers, c.mode, false);
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_EQ(currentSale().SaleCustomerCode, QStringLiteral("0100000001"));
        EXPECT_EQ(currentSale().SaleCustomerName, QStringLiteral("JOSE DA SILVA"));
    }
}

TEST_F(CustomerKeyScreen, ACancellationAsksTheCpfUntilACustomerIsChosen)
{
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("JOSE DA SILVA")},
                                           {QStringLiteral("Cpf"), QStringLiteral("52998224725")}, {QStringLiteral("Inativo"), 0}});
    Tdmclientes customers(nucleo());
    currentSale().SaleCustomerCode = QStringLiteral("0100000099");   // the sale's customer is cleared first
    Driven driven;
    driven.drive = [](TfrmClientePesqCPF& w, int round) {
        if (round == 1) {
            QTest::keyClick(w.edtCPF, Qt::Key_Escape);   // left without a customer: asked again
            return;
        }
        QTest::keyClicks(w.edtCPF, QStringLiteral("52998224725"));
        QTest::keyClick(w.edtCPF, Qt::Key_Return);
    };
    EXPECT_EQ(IdentifyCustomerByCpfForCancellation(nucleo(), customers), QStringLiteral("0100000001"));
    // Round 1 is left by Esc and round 2 gives the CPF, so two windows prove that the question was
    // repeated once and stopped as soon as a customer was found.
    EXPECT_EQ(driven.shown, 2);
    EXPECT_EQ(nucleo().CustomerDocument(), QStringLiteral("52998224725"));
}
