// A shop's first day at the back office, on a 1366 x 768 screen (the test's
// offscreen screen): the first customer saved from the menu on a new
// database, every window the menu opens inside the screen with its buttons
// on it, Enter walking the customer register, and sale notes closed without
// saving using no number up.

#include "backoffice/catalogue/ui/TfrmCadastroProduto.h"
#include "backoffice/catalogue/ui/TfrmListaProdutos.h"
#include "backoffice/registers/ui/TfrmClienteVAREJO.h"
#include "backoffice/sales/ui/TfrmListaNotasdeVenda.h"
#include "backoffice/sales/ui/TfrmNotasdeVenda.h"
#include "backoffice/shell/testing/MenuWalk.h"
#include "backoffice/shell/testing/WindowChecks.h"
#include "backoffice/shell/tests/ShellTestSupport.h"
#include "backoffice/shell/ui/BuiltScreens.h"
#include "backoffice/shell/ui/ScreenTable.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "core/TextFold.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"
#include "core/ui/ListCells.h"
#include "core/ui/Screens.h"
#include "core/ui/ScreenFit.h"
#include "core/ui/WindowFit.h"
#include "schema/procedures/Procedures.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <iostream>

using namespace Qt::StringLiterals;
using namespace windowchecks;

namespace {

// The boxes of a register its captions mark required ("*CARGO"), on
// every page of the record: their object names.
QStringList requiredBoxes(QWidget* w)
{
    QStringList out;
    for (QFormLayout* form : w->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* label = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* field = form->itemAt(row, QFormLayout::FieldRole);
            auto* l = label ? qobject_cast<QLabel*>(label->widget()) : nullptr;
            if (!l || !l->text().trimmed().startsWith(u'*') || !field)
                continue;
            QList<QWidget*> boxes;
            if (QWidget* f = field->widget())
                boxes << f;
            else if (QLayout* inner = field->layout())
                for (int i = 0; i < inner->count(); ++i)
                    if (QWidget* f = inner->itemAt(i)->widget())
                        boxes << f;
            for (QWidget* f : boxes)
                if ((f->inherits("QLineEdit") || f->inherits("QComboBox")) && f->isEnabled() && !f->isHidden()
                    && !(f->inherits("QLineEdit") && static_cast<QLineEdit*>(f)->isReadOnly()) && !f->objectName().isEmpty()) {
                    out << f->objectName();
                    break;
                }
        }
    }
    return out;
}

// A box of an empty record the refusal may name: nothing typed in it, or
// nothing chosen.
bool emptyBox(QWidget* w)
{
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return inputboxes::stored(e).trimmed().isEmpty() || e->text().remove(QRegularExpression(u"[0,.]"_s)).trimmed().isEmpty();
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->currentIndex() < 0 || c->currentText().trimmed().isEmpty() || c->currentData().toString().trimmed().isEmpty();
    if (auto* parent = w->parentWidget(); parent && qobject_cast<QComboBox*>(parent))
        return emptyBox(parent);
    return false;
}

} // namespace

class FirstDay : public ShellTest {
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_EQ(shopScreen().size(), QSize(1366, 768));
        // the database routines, as the program installs them at start-up
        schema::procedures::installCaller();
        coreui::installLook();
        RegisterBuiltScreens(m_menu->dispatcher(), nucleo());
        ScreenDispatcher& d = m_menu->dispatcher();
        d.startProgram = [this](const QString& path, const QStringList&) {
            m_started << path;
            return true;
        };
        d.openDocument = [](const QString&) { return true; };
        m_menu->refreshAvailability();
        logIn(u"000"_s, u"ANA"_s);
        nucleo().SetUserName(u"ANA"_s);
        m_menu->ShowMaximised();
        QCoreApplication::processEvents();
    }

    // Runs `drive` on each modal window as it opens (once per window).
    void driveModals(std::function<void(QWidget*)> drive) { m_driver.start(std::move(drive)); }

    ModalDriver m_driver;
};

TEST_F(FirstDay, TheFirstCustomerIsSavedFromTheMenu)
{
    // the store's company is in Minas Gerais: a new customer starts there
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}, {u"idPais"_s, 1058}, {u"idEstado"_s, u"31"_s}});
    QAction* entry = m_menu->menuAction(2001);
    ASSERT_TRUE(entry && entry->isEnabled());
    bool keyed = false;
    driveModals([&](QWidget* w) {
        auto* form = qobject_cast<TfrmClienteVAREJO*>(w);
        ASSERT_TRUE(form) << w->metaObject()->className();
        EXPECT_EQ(misfits(form, shopScreen()).join(u" | "_s).toStdString(), "");
        // the lists are there before any customer exists
        EXPECT_GT(form->cbPais->count(), 200);
        EXPECT_EQ(form->cbUF->count(), 27);
        form->cmdnovo->click();
        EXPECT_EQ(form->txtCodigo->text(), u"0100000001"_s);
        EXPECT_EQ(form->cbPais->currentData().toInt(), 1058);
        EXPECT_EQ(form->cbUF->currentData().toString(), u"31"_s);
        EXPECT_GT(form->cbCidade->count(), 800);   // the municipalities of Minas Gerais
        QTest::keyClicks(form->txtNome, u"maria das dores"_s);
        QTest::keyClicks(form->txtcpf, u"52998224725"_s);
        QTest::keyClicks(form->txtEndereco, u"rua da bahia"_s);
        QTest::keyClicks(form->txtNumero, u"100"_s);
        QTest::keyClicks(form->txtBairro, u"centro"_s);
        form->cbCidade->setCurrentIndex(form->cbCidade->findText(u"Belo Horizonte"_s, Qt::MatchFixedString));
        EXPECT_GE(form->cbCidade->currentIndex(), 0);
        QTest::keyClicks(form->txtCep, u"30160011"_s);
        QTest::keyClicks(form->txtFone1, u"31999887766"_s);
        EXPECT_EQ(form->txtFone1->text(), u"(31) 99988-7766"_s);
        form->cmdSalvar->click();
        keyed = true;
        form->cmdfechar->click();
    });
    entry->trigger();
    m_driver.stop();
    ASSERT_TRUE(keyed);
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");
    const auto row = db::fetchOne(db(), u"SELECT Nomcli, Cpf, End1, idPais, idEstado, idCidade, Cep1, Fon1 FROM Clientes WHERE Codcli = ?"_s,
                                  {u"0100000001"_s});
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value(0).toString(), u"MARIA DAS DORES"_s);
    EXPECT_EQ(row->value(1).toString(), u"52998224725"_s);
    EXPECT_EQ(row->value(2).toString(), u"RUA DA BAHIA"_s);
    EXPECT_EQ(row->value(3).toInt(), 1058);
    EXPECT_EQ(row->value(4).toString(), u"31"_s);
    EXPECT_EQ(row->value(5).toString(), u"06200"_s);   // Belo Horizonte, 3106200
    EXPECT_EQ(row->value(6).toString(), u"30160011"_s);
    EXPECT_EQ(row->value(7).toString(), u"31999887766"_s);
    EXPECT_EQ(auditRows(u"Ins. Cliente: 0100000001"_s), 1);
}

// Enter walks the register's fields in the order of the screen: the name,
// the person's documents, category and trade name, the inactive box, the
// address, phones and contacts, the birthday, then Confirmar.
TEST_F(FirstDay, EnterWalksTheCustomerRegister)
{
    TfrmClienteVAREJO form(nucleo(), u"WJX"_s, u"ANA"_s, u"000"_s, m_menu.get());
    form.SetMode(TfrmClienteVAREJORules::Mode::New);
    form.show();
    QCoreApplication::processEvents();
    ASSERT_TRUE(form.rules().editing());
    form.txtNome->setFocus();
    QStringList walked{form.txtNome->objectName()};
    for (int i = 0; i < 40 && QApplication::focusWidget() != form.cmdSalvar; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        walked << QApplication::focusWidget()->objectName();
    }
    const QStringList expected{u"txtNome"_s,     u"cbPessoa"_s,       u"txtcpf"_s,     u"txtRg"_s,      u"cbCategoria"_s, u"txtFantasia"_s,
                               u"chkInativo"_s,  u"txtEndereco"_s,    u"txtNumero"_s,  u"txtBairro"_s,  u"txtComplemento"_s,
                               u"cbPais"_s,      u"cbUF"_s,           u"cbCidade"_s,   u"txtCep"_s,     u"txtFone1"_s,    u"txtFone2"_s,
                               u"txtFax"_s,      u"txtEmail"_s,       u"txtHomePage"_s, u"chkWhatsapp"_s, u"chkSms"_s,    u"chkEmail"_s,
                               u"chkTelefonema"_s, u"chkCarta"_s,     u"txtDia"_s,     u"txtMes"_s,     u"txtAno"_s,      form.cmdSalvar->objectName()};
    EXPECT_EQ(walked.join(u" "_s).toStdString(), expected.join(u" "_s).toStdString());
    // no box was shown on the way
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");
    // a company changes the documents walked
    form.cbPessoa->setCurrentIndex(1);
    form.cbPessoa->setFocus();
    QTest::keyClick(form.cbPessoa, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.txtCNPJ);
    QTest::keyClick(form.txtCNPJ, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), form.txtIe);
    // Enter on Confirmar presses it: the required name is missing
    form.txtNome->clear();
    formkeys::focusField(form.cmdSalvar);
    QTest::keyClick(form.cmdSalvar, Qt::Key_Return);
    EXPECT_EQ(responder->texts(), QStringList{TfrmClienteVAREJORules::requiredText(u"NOME"_s)});
}

// The register opened from the menu on a shop with no customer yet, and
// Enter pressed without Novo: nothing is loaded, so the walk stays on the
// record's page (the account pages have nobody's account to show), going
// round its boxes without pressing a button (Novo is taken by its letter or
// by Tab).
TEST_F(FirstDay, EnterWithoutNovoOnAnEmptyCustomerRegister)
{
    QAction* entry = m_menu->menuAction(2001);
    ASSERT_TRUE(entry && entry->isEnabled());
    QStringList walked, pages, opened;
    bool keyed = false, wentRound = false;
    driveModals([&](QWidget* w) {
        auto* form = qobject_cast<TfrmClienteVAREJO*>(w);
        if (!form) {
            opened << QString::fromLatin1(w->metaObject()->className());
            w->close();
            return;
        }
        ASSERT_FALSE(form->rules().editing());
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        ASSERT_TRUE(QTest::qWaitFor([form] { return QApplication::focusWidget() && QApplication::focusWidget()->window() == form; }));
        for (int i = 0; i < 60; ++i) {
            QWidget* f = QApplication::focusWidget();
            if (!f || f->window() != form) {
                walked << (f ? u"outside:"_s + QString::fromLatin1(f->metaObject()->className()) : u"nothing"_s);
                break;
            }
            walked << (f->objectName().isEmpty() && qobject_cast<QPushButton*>(f) ? static_cast<QPushButton*>(f)->text() : f->objectName().isEmpty() ? QString::fromLatin1(f->metaObject()->className()) : f->objectName());
            pages << form->tabs->tabText(form->tabs->currentIndex()).remove(u'&');
            if (walked.count(walked.last()) > 1) {
                wentRound = true;
                break;
            }
            ASSERT_FALSE(qobject_cast<QPushButton*>(f)) << walked.join(u" "_s).toStdString();
            QTest::keyClick(f, Qt::Key_Return);
        }
        EXPECT_FALSE(form->rules().editing()) << "Enter pressed no button";
        keyed = true;
        form->cmdfechar->click();
    });
    entry->trigger();
    m_driver.stop();
    ASSERT_TRUE(keyed);
    EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");
    EXPECT_EQ(opened.join(u" "_s).toStdString(), "");
    pages.removeDuplicates();
    EXPECT_EQ(pages.join(u" | "_s).toStdString(), "Dados Cadastrais") << walked.join(u" "_s).toStdString();
    EXPECT_TRUE(wentRound) << walked.join(u" "_s).toStdString();
}

// The purchases' period boxes of a customer opened from the menu: one left
// empty, or holding a day the calendar has not, is refused once, naming it,
// with the cursor put there; nothing reaches the application's error log.
// The same at F7 (the purchases report).
TEST_F(FirstDay, ThePurchasesPeriodRefusesAnEmptyOrWrongDate)
{
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s}});
    QAction* entry = m_menu->menuAction(2001);
    ASSERT_TRUE(entry && entry->isEnabled());
    struct Case {
        const char* what;
        bool start;
        QString typed;
        bool report;
        QString said;
    };
    const Case cases[] = {
        {"start empty, Enter in the store", true, QString(), false, u"INFORME A DATA INICIAL DO PERÍODO (DIA/MÊS/ANO)."_s},
        {"end empty, Enter in the store", false, QString(), false, u"INFORME A DATA FINAL DO PERÍODO (DIA/MÊS/ANO)."_s},
        {"start 31/02", true, u"31022027"_s, false,
         u"DATA INVÁLIDA: O CAMPO DATA INICIAL DO PERÍODO TEM \"31/02/2027\", QUE NÃO É UMA DATA DO CALENDÁRIO (DIA/MÊS/ANO). CORRIJA A DATA OU APAGUE-A."_s},
        {"end empty, F7", false, QString(), true, u"INFORME A DATA FINAL DO PERÍODO (DIA/MÊS/ANO)."_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        responder->clear();
        QString focusAfter;
        bool keyed = false;
        driveModals([&](QWidget* w) {
            auto* form = qobject_cast<TfrmClienteVAREJO*>(w);
            if (!form) {
                w->close();
                return;
            }
            form->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(form));
            form->tabs->setCurrentWidget(form->tabCompras);
            QCoreApplication::processEvents();
            // on loading, the last 30 days
            const QDate today = QDate::currentDate();
            EXPECT_EQ(form->txtDtInicio->text(), today.addDays(-30).toString(u"dd/MM/yyyy"_s));
            EXPECT_EQ(form->txtDtFim->text(), today.toString(u"dd/MM/yyyy"_s));
            QLineEdit* box = c.start ? form->txtDtInicio : form->txtDtFim;
            formkeys::focusField(box);
            QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_Delete);
            QTest::keyClicks(box, c.typed);
            if (c.report) {
                formkeys::focusField(form->grdCompras);
                QTest::keyClick(form->grdCompras, Qt::Key_F7);
            } else {
                formkeys::focusField(form->txtLoja);
                QTest::keyClick(form->txtLoja, Qt::Key_Return);
            }
            QCoreApplication::processEvents();
            focusAfter = QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            EXPECT_EQ(form->tabs->currentWidget(), form->tabCompras);
            keyed = true;
            form->cmdfechar->click();
        });
        entry->trigger();
        m_driver.stop();
        ASSERT_TRUE(keyed);
        EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), c.said.toStdString());
        EXPECT_EQ(focusAfter.toStdString(), c.start ? "txtDtInicio" : "txtDtFim");
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogError"_s).toInt(), 0);
    }
}

// Each entry of the menu that opens a window (a dialog, or a sub-window of
// the main window): the window inside the screen, its buttons inside the
// window, and its fields and its grids' columns in view, headings whole;
// and one level down, the windows its "..." buttons and its function keys
// (F2 to F12, Ins) open. A list in a sub-window takes the keys as soon as
// it opened (no click on its grid first) and its keys' windows are checked
// the same way.
TEST_F(FirstDay, EveryWindowOfTheMenuFitsTheScreen)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    EXPECT_EQ(misfits(m_menu.get(), shopScreen()), QStringList());
    EXPECT_TRUE(m_menu->windowState() & Qt::WindowMaximized);
    // the shop's window in front, as the keyboard finds it
    m_menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_menu.get()));
    // the sale notes and the products lists close with Esc; the screens no
    // entry opens are opened through the dispatcher
    const MenuWalk walked = walkMenu(*m_menu, {55, 1005}, Reach::EveryScreen);
    EXPECT_GE(walked.opened, 12);
    EXPECT_TRUE(walked.silent.isEmpty()) << walked.silent.join(u", "_s).toStdString();
    // the lists' keys opened their windows: Ins the product register among them
    EXPECT_GE(walked.keyWindows.size(), 20) << walked.keyWindows.join(u"\n"_s).toStdString();
    EXPECT_TRUE(std::any_of(walked.keyWindows.begin(), walked.keyWindows.end(),
                            [](const QString& k) { return k.startsWith(u"Produtos Ins: "_s); }))
        << walked.keyWindows.join(u"\n"_s).toStdString();
    // customers, suppliers, carriers, companies, manufacturers: country and state
    EXPECT_GE(walked.placeLists, 8);
    // Enter walked the boxes of the windows (its KNOWN failures and, with
    // EVERY_ENTER_WALK set, what it met in each printed)
    EXPECT_GE(walked.enterWalks.size(), 50);
    std::cout << enterWalkReport(walked).toStdString();
    EXPECT_EQ(walked.problems.join(u"\n"_s).toStdString(), "");
    // Esc closed each list with its frame: no empty sub-window is left
    EXPECT_EQ(m_menu->findChild<QMdiArea*>()->subWindowList().size(), 0);
}

// Every register of the menu, as a new shop keys its first records: after
// Novo the cursor is in the first box; Enter from there walks the boxes and
// reaches Confirmar without passing a button that leaves the record; a
// record with nothing typed is refused with the field it needs named, and
// nothing is saved; Cancelar after typing discards it at once.
TEST_F(FirstDay, EveryRegisterKeysANewRecordByKeyboard)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    struct Register {
        int tag;
        const char* table;
    };
    const Register registers[] = {
        {1001, "Empresas"}, {1002, "Fornecedor"}, {1003, "tbDistribuidor"}, {1004, "Transportadora"},
        {2001, "Clientes"}, {2002, "tbFuncionarios"}, {2003, "cCargo"}, {3001, "Bancos"}, {1010, "Grupos"},
    };
    const auto plain = [](const QAbstractButton* b) { return b->text().remove(u'&').trimmed(); };
    const auto named = [](const QWidget* w) {
        return w ? (w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName()) : u"(none)"_s;
    };
    QStringList problems;
    for (const Register& r : registers) {
        QAction* a = m_menu->menuAction(r.tag);
        ASSERT_TRUE(a && a->isEnabled()) << r.tag;
        const QString caption = a->text().remove(u'&');
        const QString table = QString::fromLatin1(r.table);
        const int before = value(u"SELECT COUNT(*) FROM "_s + table).toInt();
        bool opened = false;
        driveModals([&](QWidget* w) {
            opened = true;
            QAbstractButton *novo = nullptr, *confirm = nullptr, *cancel = nullptr;
            for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
                if (!b->isVisible())
                    continue;
                if (plain(b) == u"Novo" && !novo)
                    novo = b;
                else if (plain(b) == u"Confirmar" && !confirm)
                    confirm = b;
                else if (plain(b) == u"Cancelar" && !cancel)
                    cancel = b;
            }
            if (!novo || !confirm || !cancel) {
                problems << caption + u": no Novo, Confirmar and Cancelar"_s;
                return;
            }
            w->activateWindow();
            if (!QTest::qWaitForWindowActive(w))
                problems << caption + u": the window is not active"_s;
            // nothing typed: refused, naming the field
            novo->click();
            QWidget* first = w->focusWidget();
            if (!first || first->window() != w || qobject_cast<QAbstractButton*>(first))
                problems << caption + u": after Novo the focus is on "_s + named(first);
            responder->clear();
            confirm->click();
            if (responder->texts().isEmpty())
                problems << caption + u": an empty record is not refused"_s;
            // the refusal leads to the field: the focus in a box, on its page shown
            QCoreApplication::processEvents();
            if (QWidget* at = QApplication::focusWidget(); !at || at->window() != w || qobject_cast<QAbstractButton*>(at) || !at->isVisible())
                problems << caption + u": after the refusal the focus is on "_s + named(at) + (at && !at->isVisible() ? u" (not shown)"_s : QString());
            else if (!emptyBox(at))
                problems << caption + u": after the refusal the focus is on "_s + named(at) + u", a box not empty"_s;
            // (the banks leave the record after the refusal, as they always did)
            if (!confirm->isEnabled())
                novo->click();
            // Enter walks to Confirmar
            if (QWidget* start = first && !qobject_cast<QAbstractButton*>(first) ? first : nullptr) {
                formkeys::focusField(start);
                if (QApplication::focusWidget() != start) {
                    w->activateWindow();
                    if (!QTest::qWaitForWindowActive(w))
                        problems << caption + u": the window is not active"_s;
                    formkeys::focusField(start);
                }
                QStringList walked{named(start)};
                responder->clear();
                for (int i = 0; i < 80 && w->focusWidget() && w->focusWidget() != confirm; ++i) {
                    // (the register keeps the keyboard: another window never takes it midway)
                    if (QApplication::activeWindow() != w) {
                        w->activateWindow();
                        if (!QTest::qWaitForWindowActive(w))
                            break;
                    }
                    QWidget* at = w->focusWidget();
                    if (auto* b = qobject_cast<QAbstractButton*>(at); b && !qobject_cast<QCheckBox*>(b) && !b->inherits("QRadioButton")) {
                        problems << caption + u": Enter reached the button \""_s + plain(b) + u"\" ("_s + named(b) + u" in "_s
                                        + named(b->window()) + u") after "_s + walked.join(u" "_s);
                        break;
                    }
                    QTest::keyClick(at, Qt::Key_Return);
                    walked << named(w->focusWidget());
                    if (!responder->texts().isEmpty())
                        break;   // a box that refuses its empty value: the walk ends there
                }
                if (w->focusWidget() != confirm && responder->texts().isEmpty())
                    problems << caption + u": Enter did not reach Confirmar: "_s + walked.join(u" "_s);
                // on the way, every required box of every page; but the
                // employee register's e-mail box goes to Confirmar by the
                // register's own rule (its refusal, checked above, then names
                // the required box left empty on "Profissional")
                const bool toConfirmByItsRule = caption == u"Funcionários"_s && walked.size() >= 2
                                                && walked.at(walked.size() - 2) == u"TXTEMAIL"_s;
                if (w->focusWidget() == confirm && !toConfirmByItsRule)
                    for (const QString& box : requiredBoxes(w))
                        if (!walked.contains(box))
                            problems << caption + u": Enter reached Confirmar before the required box "_s + box + u": "_s + walked.join(u" "_s);
            }
            // typed data, then Cancelar: discarded at once, no question
            if (auto* box = qobject_cast<QLineEdit*>(first)) {
                formkeys::focusField(box);
                QTest::keyClicks(box, u"X"_s);
                responder->clear();
                responder->no();
                cancel->click();
                if (!responder->texts().isEmpty())
                    problems << caption + u": Cancelar asked before discarding: "_s + responder->texts().join(u" | "_s);
                if (cancel->isEnabled())
                    problems << caption + u": Cancelar left the record being typed"_s;
            }
            responder->clear();
        });
        a->trigger();
        m_driver.stop();
        EXPECT_TRUE(opened) << caption.toStdString();
        EXPECT_EQ(value(u"SELECT COUNT(*) FROM "_s + table).toInt(), before) << caption.toStdString();
    }
    EXPECT_EQ(problems.join(u"\n"_s).toStdString(), "");
}

// The product register, opened from the products list for a new product
// (the standard form and the grain dealers'): the "..." buttons beside the
// bar code, the NCM, the cost, the brand, the department and the section
// show whole, inside every box that holds them and inside the window.
TEST_F(FirstDay, TheProductRegistersButtonsLieInsideItsWindow)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    for (const int kind : {0, 2}) {
        SCOPED_TRACE(kind);
        setParameter(u"GeralProdutoTipoCadastro"_s, kind);
        m_menu->dispatcher().Abre_Tela(1005);
        auto* list = qobject_cast<TfrmListaProdutos*>(m_menu->dispatcher().singleList(1005));
        ASSERT_TRUE(list);
        QStringList outside;
        int opened = 0;
        driveModals([&](QWidget* w) {
            auto* f = qobject_cast<TfrmCadastroProduto*>(w);
            if (!f)
                return;
            ++opened;
            QCoreApplication::processEvents();
            using Field = ProductRegister::Field;
            const QList<std::pair<const char*, QPushButton*>> buttons = {
                {"bar code", f->findChild<QPushButton*>(u"btnCodeBar"_s)}, {"NCM", f->ncmButton()},
                {"cost", f->costButton()},                                  {"brand", f->registerButton(Field::Brand)},
                {"department", f->registerButton(Field::Department)},      {"section", f->registerButton(Field::Section)}};
            for (const auto& [name, b] : buttons) {
                if (!b) {
                    outside << QString::fromLatin1(name) + u" missing"_s;
                    continue;
                }
                if (!b->isVisible() || b->width() <= 0 || b->height() <= 0)
                    outside << QString::fromLatin1(name) + u" not shown"_s;
                for (QWidget* p = b->parentWidget(); p; p = p == f ? nullptr : p->parentWidget()) {
                    const QRect r(b->mapTo(p, QPoint(0, 0)), b->size());
                    if (!p->rect().contains(r))
                        outside << u"%1 at %2,%3 %4x%5 outside %6 %7x%8"_s.arg(QString::fromLatin1(name)).arg(r.x()).arg(r.y())
                                       .arg(r.width()).arg(r.height()).arg(QString::fromLatin1(p->metaObject()->className()))
                                       .arg(p->width()).arg(p->height());
                }
            }
            for (const QString& p : misfits(f, shopScreen()))
                outside << p;
            // the price formation its cost button opens fits too, with its
            // rows, Alterar and Sair in view
            if (auto* cost = f->findChild<QLineEdit*>(u"CUSTO"_s))
                cost->setText(u"10,00"_s);
            for (const QString& p : checkWindowOpenedBy(f, f->costButton(), shopScreen(), true))
                outside << u"price formation: "_s + p;
            f->closeButton()->click();
        });
        QTest::keyClick(list->grid(), Qt::Key_Insert);
        m_driver.stop();
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(outside.join(u"\n"_s).toStdString(), "");
        list->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Two notes opened from "Pedidos de Venda" and closed without saving use no
// number up: the third, saved, is the store's first. Clicking the nature's
// list opens it without a refusal; Esc on a note with changes asks first.
TEST_F(FirstDay, SaleNotesClosedWithoutSavingUseNoNumber)
{
    insertRow(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"LOJA CENTRO LTDA"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA DAS DORES"_s}});
    sql(u"DELETE FROM Natureza WHERE CFOP = '5102'"_s);
    insertRow(u"Natureza"_s, {{u"CFOP"_s, u"5102"_s}, {u"natureza"_s, u"VENDA DE MERCADORIA"_s}, {u"TIPO"_s, u"S"_s}});
    QAction* entry = m_menu->menuAction(2004);
    ASSERT_TRUE(entry && entry->isEnabled());
    entry->trigger();
    auto* list = qobject_cast<TfrmListaNotasdeVenda*>(m_menu->dispatcher().singleList(55));
    ASSERT_TRUE(list);
    QStringList shown;
    int opened = 0;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& d) {
        auto* note = qobject_cast<TfrmNotasdeVenda*>(&d);
        ASSERT_TRUE(note) << d.metaObject()->className();
        note->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(misfits(note, shopScreen()).join(u" | "_s).toStdString(), "");
        shown << note->lblNumero->text();
        ++opened;
        if (opened < 3) {
            // closed untouched: no question
            note->btnSair->click();
            EXPECT_FALSE(note->isVisible());
            return;
        }
        // the nature's list opens on a click, with nothing chosen yet
        note->cboEmpresa->setFocus();
        QTest::mouseClick(note->cboNatureza, Qt::LeftButton);
        QCoreApplication::processEvents();
        note->cboNatureza->hidePopup();
        EXPECT_EQ(responder->texts().join(u" | "_s).toStdString(), "");
        note->cboDestinatario->setCurrentIndex(note->cboDestinatario->findData(u"0100000001"_s));
        note->cboNatureza->setCurrentIndex(note->cboNatureza->findData(u"5102"_s));
        // Esc with changes asks (No: the note stays open)
        responder->no();
        QTest::keyClick(note, Qt::Key_Escape);
        EXPECT_TRUE(note->isVisible());
        EXPECT_EQ(responder->texts(), QStringList{TfrmNotasdeVenda::discardQuestion()});
        responder->clear();
        EXPECT_TRUE(note->Salvar());
        shown << note->lblNumero->text();
        note->btnSair->click();
    };
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(list->grdNotas, Qt::Key_Insert);
    pickers::shower() = previous;
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(shown, (QStringList{u"000001"_s, u"000001"_s, u"000001"_s, u"000001"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = '000001' AND Codloj = '01'"_s).toInt(), 1);
    list->close();
}

// The menu is reached from the keyboard: every entry has a letter of its
// own among its siblings, Alt (alone) and F10 reach the menu bar.
TEST_F(FirstDay, TheMenuIsReachedFromTheKeyboard)
{
    QMenuBar* bar = m_menu->menuBar();
    std::function<void(const QList<QAction*>&)> check = [&](const QList<QAction*>& actions) {
        QSet<QChar> letters;
        for (QAction* a : actions) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            const QString text = a->text();
            const qsizetype at = text.indexOf(u'&');
            ASSERT_GE(at, 0) << text.toStdString();
            const QChar letter = text.at(at + 1).toLower();
            EXPECT_FALSE(letters.contains(letter)) << text.toStdString();
            letters.insert(letter);
            if (a->menu())
                check(a->menu()->actions());
        }
    };
    check(bar->actions());
    EXPECT_EQ(bar->actions().first()->text(), u"&Estoque"_s);

    ASSERT_TRUE(QTest::qWaitForWindowActive(m_menu.get()));
    // F10 opens the first menu
    QTest::keyClick(m_menu.get(), Qt::Key_F10);
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
    ASSERT_TRUE(bar->actions().first()->menu());
    EXPECT_TRUE(bar->actions().first()->menu()->isVisible());
    QTest::keyClick(bar->actions().first()->menu(), Qt::Key_Escape);
    QTest::keyClick(bar, Qt::Key_Escape);
    QCoreApplication::processEvents();
    // Alt alone puts the menu bar in keyboard mode on its first entry
    m_menu->setFocus();
    QTest::keyPress(m_menu.get(), Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(m_menu.get(), Qt::Key_Alt);
    EXPECT_EQ(bar->activeAction(), bar->actions().first());
}
