/*
 * Builds the till's fiscal function menu and the dialogs around MF-e: a cancellable wait, the CF-e
 * cancellation, the POS choice, the card data and three small registers. The menu does little
 * itself: a click passes its checks in FiscalMenuRules and then runs either a rule method or a
 * std::function hook that the owner has set, and a hook left unset makes the click do nothing.
 * Prepare adapts the buttons to the printer and the mode, finding them by caption. The dialogs
 * read their choices from the database and leave lookups and saving to TdtmMFE. The register
 * functions run a dialog built on their own stack and write an audit entry after a successful
 * save.
 */
#include "pos/ui/FiscalMenuWindows.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/access/AuditLog.h"
#include "core/ui/FormKeys.h"
#include "core/ui/NucleoWidgets.h"
#include "core/ui/ScreenFit.h"
#include "pos/TillSettings.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QStyle>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

// ---------------------------------------------------------------- the menu

TFrmFuncoes::TFrmFuncoes(FiscalMenuRules& rules, QWidget* parent) : QDialog(parent), m_rules(rules)
{
    setObjectName(u"FrmFuncoes"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    auto* layout = new QVBoxLayout(this);
    // the three panels' buttons are more than a shop screen's height: they
    // scroll (Tab brings the focused one into view)
    auto* page = new QWidget(this);
    // The stretch of 1 gives spare height to the scrolling page, so the status bar added at the
    // end keeps its own height at the bottom.
    layout->addWidget(page, 1);
    m_panels = screenfit::scrollBody(page);
    auto* panels = new QVBoxLayout(m_panels);
    panels->setContentsMargins(0, 0, 0, 0);
    // Makes a titled box with its own vertical layout and returns it. The layout has to be there
    // at once, since add() puts its buttons into box->layout() without a check.
    auto section = [&](const QString& title) {
        auto* box = new QGroupBox(title, m_panels);
        box->setLayout(new QVBoxLayout);
        panels->addWidget(box);
        return box;
    };
    // fn(n) runs nothing yet: it returns a callable that passes n to runFunction, hence the second
    // pair of parentheses in fn(22)(). The actions capture fn by value because it is a local of
    // this constructor, while runFunction is read through this at the click, so it may be set
    // after construction.
    auto fn = [this](int n) {
        return [this, n] {
            if (runFunction)
                runFunction(n);
        };
    };
    // Keeps a reference to the hook, not a copy, so a function assigned after the menu is built is
    // still found at the click. Pass a member of the menu here; a temporary would be gone by the
    // time the button is used.
    auto hook = [](const std::function<void()>& h) {
        return [&h] {
            if (h)
                h();
        };
    };
    // each button its own letter, whichever of them the printer model or
    // the program hides: the letters given by themselves run out before
    // "Fechar Programa" when "Desconto Item" is hidden
    QWidget* system = section(u"FUNÇÕES DO SISTEMA"_s);
    // An unset couponOpen counts as no coupon, and the grant is asked for after that test, so
    // nothing is asked when there is no coupon to discount.
    add(system, u"&Desconto Item"_s, [this, fn] {
        if (couponOpen && couponOpen() && m_rules.Granted(6, u"ECFDescontoporItem"_s)) {
            fn(22)();
            // One click uses the discount up: the button stays disabled until Prepare enables it
            // again.
            button(u"Desconto Item"_s)->setEnabled(false);
        }
    });
    // Here the permission comes from ItemCancellationAllowed instead of a named grant; function 23
    // runs once the coupon is open and the rule agrees.
    add(system, u"&Cancelar Item"_s, [this, fn] {
        if (couponOpen && couponOpen() && m_rules.ItemCancellationAllowed())
            fn(23)();
    });
    // This action tests for an open coupon and nothing else before it hands over to function 27.
    add(system, u"Cancelar Cup&om fiscal"_s, [this, fn] {
        if (couponOpen && couponOpen())
            fn(27)();
    });
    // The grant is checked before the hook, so a refusal stops the action whether or not openShift
    // is set.
    add(system, u"&Abertura de Dia"_s, [this] {
        if (m_rules.Granted(6, u"ECFAbrirDia"_s) && openShift)
            openShift();
    });
    add(system, u"&Encerrar Turno"_s, hook(closeShift));
    // Suprimento and Sangria share the changeFund hook; the text passed is what tells them apart,
    // so it is a value the hook works with and not just a label. A printer that is not ready ends
    // the action before the grant is asked for.
    add(system, u"&Suprimento de Caixa"_s, [this] {
        if (m_rules.PrinterReady() && m_rules.Granted(6, u"ECFSuprimentoFiscal"_s) && changeFund)
            changeFund(u"FUNDO DE TROCO"_s);
    });
    add(system, u"Sa&ngria"_s, [this] {
        if (m_rules.PrinterReady() && m_rules.Granted(6, u"ECFSangriaFiscal"_s) && changeFund)
            changeFund(u"SANGRIA"_s);
    });
    add(system, u"Sinteg&ra"_s, [this, fn] {
        if (m_rules.PrinterReady())
            fn(20)();
    });
    QWidget* fiscal = section(u"MENU FISCAL"_s);
    // The buttons from here to PAF ECF call the rules directly and need no hook, so they work even
    // in a menu whose owner has set none.
    add(fiscal, u"Leitura &X"_s, [this] { m_rules.XReading(); });
    add(fiscal, u"Encerrar Dia (Redução &Z)"_s, [this] { m_rules.ZReduction(); });
    add(fiscal, u"&Memória Fiscal"_s, [this] { m_rules.FiscalMemory(); });
    add(fiscal, u"Stat&us do ECF"_s, [this] { m_rules.PrinterStatus(); });
    add(fiscal, u"Abre &Gaveta ECF"_s, [this] { m_rules.OpenDrawer(); });
    add(fiscal, u"&PAF ECF"_s, [this] { m_rules.PafIdentification(); });
    // ProductTable returns the path of its file; an empty path means there is nothing to show, and
    // showFile is then not called.
    add(fiscal, u"Arquivo COTEP &25/04"_s, [this] {
        const QString path = m_rules.ProductTable();
        if (!path.isEmpty() && showFile)
            showFile(path);
    });
    QWidget* adm = section(u"FUNÇÕES ADM"_s);
    add(adm, u"Funções Adm&inistrativas"_s, hook(tefAdministration));
    add(adm, u"Cance&lar MF-e"_s, [this] {
        if (m_rules.Granted(6, u"ECFCancelarCupomFiscal"_s) && cancelCfe)
            cancelCfe();
    });
    // The three registrations below, POS, Adquirente and Chave Req., share the grant
    // GeralAlterarPagamento, so giving or withholding it affects them together. Their hooks come
    // from InstallRegisterHooks.
    add(adm, u"Cadas&trar POS"_s, [this] {
        if (m_rules.Granted(6, u"GeralAlterarPagamento"_s) && registerPos)
            registerPos();
    });
    add(adm, u"Cadastrar Ad&quirente"_s, [this] {
        if (m_rules.Granted(6, u"GeralAlterarPagamento"_s) && registerAcquirer)
            registerAcquirer();
    });
    add(adm, u"CadastrarC&have Req."_s, [this] {
        if (m_rules.Granted(6, u"GeralAlterarPagamento"_s) && registerRequestKey)
            registerRequestKey();
    });
    add(adm, u"&Voltar ao Sistema"_s, [this] { accept(); });
    // When CloseProgram says no, the menu stays open. Otherwise the menu is accepted first and
    // closeProgram runs after it, so the program is not asked to end while the menu still counts
    // as open.
    add(adm, u"&Fechar Programa"_s, [this] {
        if (m_rules.CloseProgram()) {
            accept();
            if (closeProgram)
                closeProgram();
        }
    });
    panels->addStretch(1);
    // two panels: the form's database first
    status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // Without a TNucleo instance the database panel is left out, and the status bar holds just the
    // empty label that takes the remaining width.
    if (TNucleo* n = TNucleo::instance())
        nucleoui::ShowFormInStatusBar(*n, status, this);
    status->addWidget(new QLabel(status), 1);
    layout->addWidget(status);
}

// Fills the four hooks that need the register dialogs or the desktop; others, such as runFunction
// and openShift, are not touched here. The hooks keep nucleo by reference and parent as a plain
// pointer, so both must outlive the menu's use of them.
void InstallRegisterHooks(TFrmFuncoes& menu, TNucleo& nucleo, QWidget* parent)
{
    menu.registerPos = [&nucleo, parent] { mferegisters::ShowPosRegister(nucleo, parent); };
    menu.registerAcquirer = [&nucleo, parent] { mferegisters::ShowAcquirerRegister(nucleo, parent); };
    menu.registerRequestKey = [&nucleo, parent] { mferegisters::ShowRequestKeyRegister(nucleo, parent); };
    menu.showFile = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

// Creates a button, places it in the section and records it in m_buttons. That list is what
// button() searches and what keyPressEvent accepts, so a button made without add() would be
// unknown to both. The action is copied into the connection and may therefore be a temporary.
QPushButton* TFrmFuncoes::add(QWidget* box, const QString& caption, const std::function<void()>& action)
{
    auto* b = new QPushButton(caption, box);
    // Without this QDialog would pick a default button and press it on Enter; here Enter is left
    // to keyPressEvent, which clicks the button that has the focus.
    b->setAutoDefault(false);
    box->layout()->addWidget(b);
    connect(b, &QPushButton::clicked, this, [action] { action(); });
    m_buttons << b;
    return b;
}

// Makes Enter, on the main keys or the keypad, click the focused menu button. With a menu button
// focused the key ends here even if that button is disabled; in other cases QDialog handles it,
// including Esc.
void TFrmFuncoes::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (auto* b = qobject_cast<QPushButton*>(focusWidget()); b && m_buttons.contains(b)) {
            if (b->isEnabled() && b->isVisible())
                b->click();
            e->accept();
            return;
        }
    }
    QDialog::keyPressEvent(e);
}

// Finds a button by its caption without the & marks, so "Sa&ngria" is found as "Sangria". The
// comparison is exact in case and accents: changing a caption in the constructor means changing
// the text used to look it up as well.
QPushButton* TFrmFuncoes::button(const QString& caption) const
{
    // (a caption shown has its letter marked)
    for (QPushButton* b : m_buttons)
        if (QString(b->text()).remove(u'&') == caption)
            return b;
    // Prepare and the discount action use the result without a test, so the captions they ask for
    // must exist.
    return nullptr;
}

void TFrmFuncoes::showEvent(QShowEvent* e)
{
    // the panels' whole height and the room of their scroll bar, then
    // inside the screen
    const QMargins m = layout()->contentsMargins();
    // The scrolled panels do not pass their full size on to the dialog, so it is added up here.
    // With panels of 300 by 900, a scroll bar of 16, margins of 9, a status bar of 22 and a
    // spacing of 6, this gives 300+16+9+9 = 334 wide and 900+22+6+9+9 = 946 high.
    resize(m_panels->sizeHint().width() + style()->pixelMetric(QStyle::PM_ScrollBarExtent) + m.left() + m.right(),
           m_panels->sizeHint().height() + status->sizeHint().height() + layout()->spacing() + m.top() + m.bottom());
    // Has to follow the resize, which takes no account of the screen.
    screenfit::fitToScreen(this);
    QDialog::showEvent(e);
}

// Sets the state that depends on the till, and is also what makes the item discount available
// again after its use. Call it before the menu is shown for a new round.
void TFrmFuncoes::Prepare(bool fiscalMode, int printerModel, bool drawerAllowed)
{
    // Models 1, 3 and 4 have the discount button hidden; for example, model 2 shows it and model 3
    // does not.
    button(u"Desconto Item"_s)->setVisible(printerModel != 1 && printerModel != 3 && printerModel != 4);
    button(u"Desconto Item"_s)->setEnabled(true);
    button(u"Abre Gaveta ECF"_s)->setEnabled(drawerAllowed);
    // These eight buttons follow the fiscal mode. The others, such as Leitura X and Memória
    // Fiscal, are left as they are, and the drawer button follows its own flag.
    for (const QString& c : {u"Cancelar Cupom fiscal"_s, u"Status do ECF"_s, u"Sangria"_s, u"Suprimento de Caixa"_s, u"Abertura de Dia"_s,
                             u"Encerrar Dia (Redução Z)"_s, u"Sintegra"_s, u"PAF ECF"_s})
        button(c)->setEnabled(fiscalMode);
}

// ---------------------------------------------------------------- the wait

MfeWaitWindow::MfeWaitWindow(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(u"MF-e"_s);
    auto* layout = new QVBoxLayout(this);
    m_text = new QLabel(this);
    layout->addWidget(m_text);
    auto* cancel = new QPushButton(u"Cancelar"_s, this);
    layout->addWidget(cancel);
    // The click just records the wish; the window stays, and the caller learns of it from the
    // result of Step.
    connect(cancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
}

// One turn of a caller's polling loop: shows the text, lets the given time pass and returns false
// once Cancelar has been pressed. The caller repeats it while its answer is outstanding and ends
// with Finish.
bool MfeWaitWindow::Step(int milliseconds, const QString& text)
{
    if (!isVisible()) {
        // The flag is cleared as the window appears, so a cancellation from an earlier wait cannot
        // end this one. While the window stays visible it is kept, and later steps go on returning
        // false.
        m_cancelled = false;
        show();
    }
    m_text->setText(text);
    // A local event loop instead of a sleep keeps the window painted and lets the click on
    // Cancelar arrive. Other events of the program are delivered during it too. Cancelling does
    // not shorten the turn: with 1000 ms and a click after 200, Step returns false when the 1000
    // are over.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return !m_cancelled;
}

void MfeWaitWindow::Finish()
{
    hide();
    m_cancelled = false;
}

// ---------------------------------------------------------------- the cancellation

TfrmCancelarCFe::TfrmCancelarCFe(TdtmMFE& mfe, QWidget* parent) : QDialog(parent), m_mfe(mfe)
{
    setWindowTitle(u"Cancelar CF-e"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"CANCELAMENTO CF-e"_s, this));
    auto* form = new QFormLayout;
    edtNumeroNota = new QLineEdit(this);
    edtChave = new QLineEdit(this);
    edtValor = new QLineEdit(this);
    // The key and the value are there to be checked by eye; they are filled from the row found and
    // cannot be typed.
    edtChave->setReadOnly(true);
    edtValor->setReadOnly(true);
    form->addRow(u"Nº. NOTA"_s, edtNumeroNota);
    form->addRow(u"CHAVE"_s, edtChave);
    form->addRow(u"VALOR"_s, edtValor);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    btnOK = new QPushButton(u"OK"_s, this);
    auto* cancel = new QPushButton(u"Cancelar"_s, this);
    // Enter in the number must look the note up and not press a button, so neither button may
    // become the dialog's default.
    btnOK->setAutoDefault(false);
    cancel->setAutoDefault(false);
    buttons->addWidget(btnOK);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(edtNumeroNota, &QLineEdit::returnPressed, this, [this] { edtNumeroNotaKeyPress(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Shared by Enter and OK, with three outcomes: numberRead false when the text is no number and the
// user has already been told, numberRead true with no row when nothing cancellable was found, and
// true with the row. Callers must test numberRead first, or the user would get a second box.
TfrmCancelarCFe::Lookup TfrmCancelarCFe::lookup()
{
    try {
        // Only std::invalid_argument is taken as a mistyped number; other exceptions pass through
        // to the caller.
        return {true, m_mfe.FindCancellableCFe(edtNumeroNota->text())};
    } catch (const std::invalid_argument& e) {
        // a number that is none is refused before anything is looked up:
        // the box says so and nothing more, and the number waits for its
        // correction
        prompts::warning(QString::fromUtf8(e.what()));
        edtNumeroNota->setFocus();
        edtNumeroNota->selectAll();
        return {false, std::nullopt};
    }
}

void TfrmCancelarCFe::edtNumeroNotaKeyPress()
{
    const Lookup l = lookup();
    if (!l.numberRead)
        return;
    if (!l.found) {
        prompts::warning(TdtmMFE::CancelWindowText());
        return;
    }
    // The typed number is replaced by the idPedido of the row, and this is the text that
    // btnOKClick searches with afterwards.
    edtNumeroNota->setText(l.found->value(u"idPedido"_s).toString());
    edtValor->setText(l.found->value(u"ValorTotal"_s).toString());
    edtChave->setText(l.found->value(u"ChaveAcessoCFe"_s).toString());
}

// Cancels what the number field finds now, not what the read-only fields display, so it also works
// when OK is clicked without Enter first.
void TfrmCancelarCFe::btnOKClick()
{
    // looked up again: a CF-e that left the window since Enter is not cancelled
    const Lookup l = lookup();
    if (!l.numberRead)
        return;
    if (l.found)
        m_mfe.CancelCFe(l.found->value(u"idMFe"_s).toString(), l.found->value(u"CaminhoXML"_s).toString());
    else
        prompts::warning(TdtmMFE::CancelWindowText());
    // Reached after the cancellation call and after the warning alike; an unreadable number is the
    // case that keeps the dialog open.
    accept();
}

// ---------------------------------------------------------------- the POS choice

TfrmSelecionaPOS::TfrmSelecionaPOS(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setWindowTitle(u"Escolha de POS"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"SELECIONE O POS"_s, this));
    lblValor = new QLabel(this);
    layout->addWidget(lblValor);
    cmbPOS = new QComboBox(this);
    layout->addWidget(cmbPOS);
    auto* hint = new QLabel(u"<Enter> Confirmar Escolha\n<Esc> Cancela Escolha"_s, this);
    hint->setStyleSheet(u"color: red"_s);
    layout->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(u"OK"_s, this);
    auto* cancel = new QPushButton(u"Cancelar"_s, this);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Gives Enter the meaning the hint promises, also while the focus is in the list.
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, [this] {
        // The item's data holds the POS code and its text the description. With an empty list
        // currentData is invalid and the choice becomes an empty string.
        m_chosen = cmbPOS->currentData().toString();
        accept();
    });
    connect(cancel, &QPushButton::clicked, this, [this] {
        m_chosen.clear();
        reject();
    });
}

// Loads the terminals of one company and the amount to be paid. To be called before the dialog is
// shown; the list is cleared first, so the same dialog can serve several payments.
void TfrmSelecionaPOS::Prepare(const QString& company, Money value)
{
    cmbPOS->clear();
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(),
                                            u"SELECT CodigoPOS, DescricaoPOS FROM tbFiscalMFePOS WHERE IDEmpresa = ? ORDER BY CodigoPOS"_s,
                                            {company}))
        cmbPOS->addItem(r.value(1).toString(), r.value(0).toString());
    lblValor->setText(value.format(u"R$ ###,###,##0.00"));
    cmbPOS->setFocus();
}

// ---------------------------------------------------------------- the card data

TfrmInfDadosPagCartao::TfrmInfDadosPagCartao(TNucleo& nucleo, TdtmMFE& mfe, QWidget* parent) : QDialog(parent), m_mfe(mfe)
{
    setWindowTitle(u"Informar Dados Cartão"_s);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Informações de Venda em Cartão"_s, this));
    auto* form = new QFormLayout;
    cmbAdquirente = new QComboBox(this);
    cmbAdquirente->setEditable(true);
    for (const QSqlRecord& r :
         db::fetchAll(nucleo.conexao().GetAdoConnection(), u"SELECT DescricaoAdquirente FROM tbFiscalMFeAdquirente"_s))
        cmbAdquirente->addItem(r.value(0).toString());
    cmbBandeira = new QComboBox(this);
    cmbBandeira->setEditable(true);
    cmbBandeira->addItems({u"VISA"_s, u"MASTERCARD"_s, u"AMERICAN EXPRESS"_s, u"ELO"_s, u"HIPERCARD"_s, u"DINERS CLUB"_s, u"SOROCRED"_s});
    // Filling a combo box selects its first entry; resetting to -1 leaves both lists blank, so an
    // acquirer or brand that nobody chose cannot pass the check for empty fields.
    cmbAdquirente->setCurrentIndex(-1);
    cmbBandeira->setCurrentIndex(-1);
    edtDtVenc = new QLineEdit(this);
    // With this mask an untouched field reads as "/" and not as an empty text, which btnOKClick
    // has to allow for.
    edtDtVenc->setInputMask(u"99/99"_s);
    edtNrAtorizacao = new QLineEdit(this);
    edtNSU = new QLineEdit(this);
    edtParcelas = new QLineEdit(this);
    edtValor = new QLineEdit(this);
    form->addRow(u"ADQUIRENTE:"_s, cmbAdquirente);
    form->addRow(u"BANDEIRA:"_s, cmbBandeira);
    form->addRow(u"DT. VENC:"_s, edtDtVenc);
    form->addRow(u"NR. AUTORIZAÇÃO:"_s, edtNrAtorizacao);
    form->addRow(u"NSU:"_s, edtNSU);
    form->addRow(u"PARCELAS:"_s, edtParcelas);
    form->addRow(u"VALOR"_s, edtValor);
    layout->addLayout(form);
    auto* ok = new QPushButton(u"OK"_s, this);
    ok->setAutoDefault(false);
    layout->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this] { btnOKClick(); });
    // typed text is taken as it stands, not added to the lists
    cmbAdquirente->setInsertPolicy(QComboBox::NoInsert);
    cmbBandeira->setInsertPolicy(QComboBox::NoInsert);
    // Enter in any control moves to the next one, the lists too
    formkeys::EnterMovesOn(this);
}

// Just stores the data; showEvent puts it into the controls. It therefore has to be called before
// the dialog is shown.
void TfrmInfDadosPagCartao::Preset(const mfe::CardData& data)
{
    m_data = data;
    m_given = true;
}

void TfrmInfDadosPagCartao::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (!m_given)
        return;
    // The preset is applied once, so showing the dialog again does not overwrite what the cashier
    // has typed since.
    m_given = false;
    if (!m_data.instituicaoFinanceira.isEmpty()) {
        // The value is added as a new last entry and selected by its index, so it appears even if
        // the list does not know it. For the brand, the list starts with seven entries, so a
        // preset brand becomes the eighth, at index 7; one already listed then appears twice.
        cmbAdquirente->addItem(m_data.instituicaoFinanceira);
        cmbAdquirente->setCurrentIndex(cmbAdquirente->count() - 1);
    }
    if (!m_data.tipo.isEmpty()) {
        cmbBandeira->addItem(m_data.tipo.toUpper());
        cmbBandeira->setCurrentIndex(cmbBandeira->count() - 1);
    }
    edtDtVenc->setText(m_data.dataExpiracao);
    edtNSU->setText(m_data.codigoPagamento);
    edtNrAtorizacao->setText(m_data.codigoAutorizacao);
    edtParcelas->setText(m_data.parcelas);
    edtValor->setText(m_data.valorPagamento);
}

void TfrmInfDadosPagCartao::btnOKClick()
{
    const QString expiry = edtDtVenc->text();
    // Looks for a digit instead of an empty text, because the mask's slash is always part of what
    // the field returns.
    const bool expiryEmpty = !std::any_of(expiry.begin(), expiry.end(), [](QChar c) { return c.isDigit(); });
    // the first control left empty, in the order Enter walks them
    QWidget* empty = nullptr;
    if (cmbAdquirente->currentText().trimmed().isEmpty())
        empty = cmbAdquirente;
    else if (cmbBandeira->currentText().trimmed().isEmpty())
        empty = cmbBandeira;
    else if (expiryEmpty)
        empty = edtDtVenc;
    else
        for (QLineEdit* box : {edtNrAtorizacao, edtNSU, edtParcelas, edtValor})
            if (box->text().trimmed().isEmpty()) {
                empty = box;
                // Stops at the first gap so that the focus goes there: with NSU and PARCELAS both
                // empty, the cashier lands in NSU.
                break;
            }
    if (empty) {
        prompts::warning(u"Preencha todos os campos!"_s);
        // the cashier goes on from the box that is missing
        empty->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Just the seven values of the form are replaced; whatever else m_data carries stays as Preset
    // stored it, and goes to UpdatePaymentCardData with them.
    m_data.instituicaoFinanceira = cmbAdquirente->currentText().trimmed();
    m_data.tipo = cmbBandeira->currentText().trimmed().toUpper();
    m_data.dataExpiracao = expiry;
    m_data.codigoPagamento = edtNSU->text().trimmed();
    m_data.codigoAutorizacao = edtNrAtorizacao->text().trimmed();
    m_data.parcelas = edtParcelas->text().trimmed();
    m_data.valorPagamento = edtValor->text().trimmed();
    m_mfe.UpdatePaymentCardData(m_data);
    accept();
}

// ---------------------------------------------------------------- the registers

namespace mferegisters {

namespace {

// Returns the first column of a query as texts, in the order the database delivers them. The
// statement is run without parameters, so it is meant for fixed SQL; no rows give an empty list.
QStringList column(TNucleo& nucleo, const QString& sql)
{
    QStringList out;
    for (const QSqlRecord& r : db::fetchAll(nucleo.conexao().GetAdoConnection(), sql))
        out << r.value(0).toString();
    return out;
}

// Sets the object name and returns the same pointer with its own type, so a control can be made,
// named and kept in one expression.
template <typename W> W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

// The registers' OK and Cancelar; Enter in a field moves to the next one.
std::pair<QPushButton*, QPushButton*> okCancel(QDialog& d, QFormLayout* layout)
{
    // The row is appended to the form, so the callers add their fields first and call this last.
    // The pair comes back unconnected, because what OK does differs between the registers.
    auto* ok = named(new QPushButton(u"OK"_s, &d), u"btnOK"_s);
    auto* cancel = named(new QPushButton(u"Cancelar"_s, &d), u"btnCancelar"_s);
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    layout->addRow(ok, cancel);
    formkeys::EnterMovesOn(&d);
    return {ok, cancel};
}

// The callers read the row by position, 0 for the tax number and 1 for the name, so the order of
// the columns in this SELECT must stay. An unknown code gives no value.
std::optional<QSqlRecord> companyRow(TNucleo& nucleo, const QString& code)
{
    return db::fetchOne(nucleo.conexao().GetAdoConnection(), u"SELECT Codcgc, Nomfan FROM Empresas WHERE Codemp = ?"_s, {code});
}

} // namespace

void ShowAcquirerRegister(TNucleo& nucleo, QWidget* parent)
{
    QDialog d(parent);
    d.setWindowTitle(u"Adquirente"_s);
    d.setObjectName(u"frmCadastroAdquirente"_s);
    auto* layout = new QFormLayout(&d);
    layout->addRow(new QLabel(u"CADASTRO ADQUIRENTE"_s, &d));
    auto* code = named(new QLineEdit(&d), u"edtCodigoAdquirente"_s);
    auto* taxId = named(new QLineEdit(&d), u"edtCNPJAdquirente"_s);
    auto* name = named(new QLineEdit(&d), u"edtNomeAdquirente"_s);
    layout->addRow(u"Código"_s, code);
    layout->addRow(u"CNPJ"_s, taxId);
    layout->addRow(u"Nome"_s, name);
    auto [ok, cancel] = okCancel(d, layout);
    TdtmMFE mfe(nucleo, TillSettings::instance());
    QObject::connect(ok, &QPushButton::clicked, &d, [&] {
        // The audit entry and the closing depend on RegisterAcquirer returning true; otherwise the
        // dialog stays open with the typed text for another try.
        if (mfe.RegisterAcquirer(code->text().trimmed(), name->text().trimmed(), taxId->text().trimmed())) {
            audit::write(u"CAIXA"_s, nucleo.GetUserName(), u"Cadastro de adquirente MF-e:"_s + code->text().trimmed());
            d.accept();
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    // The dialog is on this function's stack and its handlers hold the locals by reference, so the
    // shower has to finish with the dialog before it returns. The same holds for the other two
    // registers.
    pickers::shower()(d);
}

void ShowRequestKeyRegister(TNucleo& nucleo, QWidget* parent)
{
    QDialog d(parent);
    d.setWindowTitle(u"Cadastro Chave Requisição"_s);
    d.setObjectName(u"frmCadastroChaveRequisicao"_s);
    auto* layout = new QFormLayout(&d);
    layout->addRow(new QLabel(u"CHAVE REQUISIÇÃO"_s, &d));
    auto* company = named(new QComboBox(&d), u"cbbCodigoFilial"_s);
    company->addItems(column(nucleo, u"SELECT CodEmp FROM Empresas"_s));
    // Done before the signal is connected further down, so neither the automatic selection of the
    // first company nor this reset starts a query.
    company->setCurrentIndex(-1);
    auto* companyName = named(new QLineEdit(&d), u"edtNomeFilial"_s);
    auto* companyTaxId = named(new QLineEdit(&d), u"edtCNPJFilial"_s);
    auto* acquirer = named(new QComboBox(&d), u"cbbCodigoAdquirente"_s);
    acquirer->addItems(column(nucleo, u"SELECT CodigoAdquirente FROM tbFiscalMFeAdquirente"_s));
    acquirer->setCurrentIndex(-1);
    auto* acquirerName = named(new QLineEdit(&d), u"edtNomeAdquirente"_s);
    auto* key = named(new QLineEdit(&d), u"edtChaveRequisicao"_s);
    // These fields are filled by the two lists; the user's part in this register is choosing a
    // company and an acquirer.
    for (QLineEdit* e : {companyName, companyTaxId, acquirerName, key})
        e->setReadOnly(true);
    layout->addRow(u"Filial"_s, company);
    layout->addRow(u"Nome"_s, companyName);
    layout->addRow(u"CNPJ"_s, companyTaxId);
    layout->addRow(u"Adquirente"_s, acquirer);
    layout->addRow(u"Nome"_s, acquirerName);
    layout->addRow(u"Chave de Requisição do Adquirente"_s, key);
    auto [ok, cancel] = okCancel(d, layout);
    QObject::connect(company, &QComboBox::currentTextChanged, &d, [&](const QString& c) {
        // A code without a row leaves the fields as they are.
        if (const auto r = companyRow(nucleo, c)) {
            companyTaxId->setText(r->value(0).toString());
            companyName->setText(r->value(1).toString());
        }
    });
    // Choosing an acquirer that exists also produces a new key at once. Moving on to another
    // acquirer replaces it, and nothing is stored until OK, so the key that counts is the one
    // shown at that moment.
    QObject::connect(acquirer, &QComboBox::currentTextChanged, &d, [&](const QString& a) {
        const QVariant description = db::scalar(nucleo.conexao().GetAdoConnection(),
                                                u"SELECT DescricaoAdquirente FROM tbFiscalMFeAdquirente WHERE CodigoAdquirente = ?"_s, {a});
        if (description.isValid()) {
            acquirerName->setText(description.toString());
            key->setText(TdtmMFE::NewRequestKey());
        }
    });
    TdtmMFE mfe(nucleo, TillSettings::instance());
    QObject::connect(ok, &QPushButton::clicked, &d, [&] {
        // The acquirer comes before the company in this call. Both are texts, so swapping them
        // would still compile.
        if (mfe.RegisterRequestKey(acquirer->currentText(), company->currentText(), key->text())) {
            audit::write(u"CAIXA"_s, nucleo.GetUserName(),
                         u"Cadastro de chave de requisição MF-e:"_s + acquirer->currentText() + u";Empresa:"_s + company->currentText());
            d.accept();
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    pickers::shower()(d);
}

void ShowPosRegister(TNucleo& nucleo, QWidget* parent)
{
    QDialog d(parent);
    d.setWindowTitle(u"Cadastrar POS"_s);
    d.setObjectName(u"frmCadastroPOS"_s);
    auto* layout = new QFormLayout(&d);
    layout->addRow(new QLabel(u"CADASTRO POS"_s, &d));
    auto* code = named(new QLineEdit(&d), u"edtCodigoPOS"_s);
    auto* description = named(new QLineEdit(&d), u"edtDescricaoPOS"_s);
    auto* company = named(new QComboBox(&d), u"cmbCodigoFilial"_s);
    company->addItems(column(nucleo, u"SELECT CodEmp FROM Empresas"_s));
    company->setCurrentIndex(-1);
    auto* companyName = named(new QLineEdit(&d), u"edtNomeFilial"_s);
    auto* companyTaxId = named(new QLineEdit(&d), u"edtCNPJFilial"_s);
    auto* acquirer = named(new QComboBox(&d), u"cmbCodigoAdquirente"_s);
    acquirer->addItems(column(nucleo, u"SELECT CodigoAdquirente FROM tbFiscalMFeAdquirente"_s));
    acquirer->setCurrentIndex(-1);
    auto* acquirerName = named(new QLineEdit(&d), u"edtAdquirenteDescricao"_s);
    auto* acquirerTaxId = named(new QLineEdit(&d), u"edtCNPJAdquirente"_s);
    auto* key = named(new QLineEdit(&d), u"edtChaveRequisicao"_s);
    for (QLineEdit* e : {companyName, companyTaxId, acquirerName, acquirerTaxId, key})
        e->setReadOnly(true);
    layout->addRow(u"Código POS"_s, code);
    layout->addRow(u"Descrição"_s, description);
    layout->addRow(u"Filial"_s, company);
    layout->addRow(u"Nome"_s, companyName);
    layout->addRow(u"CNPJ"_s, companyTaxId);
    layout->addRow(u"Adquirente"_s, acquirer);
    layout->addRow(u"Nome"_s, acquirerName);
    layout->addRow(u"CNPJ"_s, acquirerTaxId);
    layout->addRow(u"Chave de Requisição do Adquirente"_s, key);
    auto [ok, cancel] = okCancel(d, layout);
    // Created before the lambdas below, since keyOf captures it by reference.
    TdtmMFE mfe(nucleo, TillSettings::instance());
    // Reads both lists at the moment of the call and shows the key RequestKeyOf returns for that
    // pair; unlike the request key register, no new key is made here.
    auto keyOf = [&] { key->setText(mfe.RequestKeyOf(acquirer->currentText(), company->currentText())); };
    QObject::connect(company, &QComboBox::currentTextChanged, &d, [&](const QString& c) {
        if (const auto r = companyRow(nucleo, c)) {
            companyTaxId->setText(r->value(0).toString());
            companyName->setText(r->value(1).toString());
        }
    });
    QObject::connect(acquirer, &QComboBox::currentTextChanged, &d, [&](const QString& a) {
        if (const auto r = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                        u"SELECT DescricaoAdquirente, CNPJAdquirente FROM tbFiscalMFeAdquirente WHERE CodigoAdquirente = ?"_s,
                                        {a})) {
            acquirerName->setText(r->value(0).toString());
            acquirerTaxId->setText(r->value(1).toString());
        }
        // Runs outside the test above, so the key field is refreshed even when the acquirer has no
        // row.
        keyOf();
    });
    QObject::connect(ok, &QPushButton::clicked, &d, [&] {
        // Filled by position with six texts, so the order must match the fields of Terminal; the
        // compiler would not notice two exchanged. The acquirer's name and tax number are for
        // display and are not handed over.
        TdtmMFE::Terminal t{code->text().trimmed(),  description->text().trimmed(), company->currentText(),
                            companyTaxId->text().trimmed(), acquirer->currentText(), key->text()};
        if (mfe.RegisterTerminal(t)) {
            audit::write(u"CAIXA"_s, nucleo.GetUserName(), u"Cadastro de POS MF-e:"_s + t.code);
            d.accept();
        }
    });
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    pickers::shower()(d);
}

} // namespace mferegisters
