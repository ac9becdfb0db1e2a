/*
 * Runs a touch dialog that looks a customer up by phone and, when none is found, takes the details
 * of a new contact. Search asks the rules object about the phone, then either shows the stored
 * name with the fields locked or opens them blank. Add packs the fields into a LeadContact for the
 * same rules object and, if a code comes back, keeps it for the caller and closes the dialog. The
 * event filter sends Enter in the phone and name boxes to those two steps.
 */
#include "attendance/tactivo/ui/TfrmClienteLeadVelmora.h"

#include "attendance/tactivo/ui/TouchKeyboard.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tactivoui {

namespace {

// Button ids are positions in items, so checkedId() can go straight to StyleText and
// HeardFromText. items needs at least one entry, since button(0) is null for an empty list.
QButtonGroup* radioGroup(const QString& title, const QStringList& items, QVBoxLayout* into, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* h = new QHBoxLayout(box);
    auto* group = new QButtonGroup(box);
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items.at(i), box);
        group->addButton(r, i);
        h->addWidget(r);
    }
    group->button(0)->setChecked(true);
    into->addWidget(box);
    return group;
}

} // namespace

// rules is held by reference and must outlive the dialog.
TfrmClienteLeadVelmora::TfrmClienteLeadVelmora(tactivo::TouchLeadCustomer& rules, int configWin, QWidget* parent)
    : QDialog(parent), m_rules(rules)
{
    setObjectName(u"frmClienteLeadVelmora"_s);
    setWindowTitle(u"CUSTOMER CONTACT "_s);
    setStyleSheet(u"QLineEdit, QDateEdit { font-size: 20px; min-height: 40px; } QPushButton { font-size: 20px; min-height: 50px; }"_s);
    // Any configWin other than 0 or 1 takes the third mask, whose optional digit comes first in
    // the number instead of last: an eight-digit 3333-4444 leaves that first place blank.
    edtFone = new QLineEdit(this);
    // the masks by the workstation's number setting; in Qt's masks 9 is a
    // required digit and 0 an optional one: the area code's digits may be
    // left out, the number's may not, and a Brazilian mobile's last digit is
    // optional (nine or eight digits)
    if (configWin == 0)
        edtFone->setInputMask(u"(00)99999-9990;_"_s);
    else if (configWin == 1)
        edtFone->setInputMask(u"(000)999-9999;_"_s);
    else
        edtFone->setInputMask(u"(00)09999-9999;_"_s);
    edtFone->setMaxLength(14);
    edtNome = new QLineEdit(this);
    edtNome->setMaxLength(40);
    edtLastName = new QLineEdit(this);
    edtEmail = new QLineEdit(this);
    edtFacebook = new QLineEdit(this);
    edtInstagram = new QLineEdit(this);
    edtDtNasc = new QDateEdit(QDate(2000, 1, 1), this);
    edtDtNasc->setDisplayFormat(u"dd/MM/yyyy"_s);
    edtDtNasc->setCalendarPopup(true);
    btnPesquisa = new QPushButton(u"Search"_s, this);
    btnAdd = new QPushButton(u"OK"_s, this);
    btnBack = new QPushButton(u"Back"_s, this);
    btnUp = new QPushButton(u"▲"_s, this);
    tbnDown = new QPushButton(u"▼"_s, this);
    dbgHistorico = new QTableWidget(0, 5, this);
    dbgHistorico->setHorizontalHeaderLabels({u"NUMBER"_s, u"DATE"_s, u"PRODUCT"_s, u"PRICE"_s, u"QTY"_s});
    dbgHistorico->setEditTriggers(QAbstractItemView::NoEditTriggers);

    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(u"CUSTOMER CONTACT "_s, this);
    title->setStyleSheet(u"font-size: 26px; font-weight: bold;"_s);
    v->addWidget(title);
    auto* phone = new QHBoxLayout;
    phone->addWidget(new QLabel(u"CELL PHONE"_s, this));
    phone->addWidget(edtFone, 1);
    phone->addWidget(btnPesquisa);
    v->addLayout(phone);
    auto* form = new QFormLayout;
    form->addRow(u"NAME"_s, edtNome);
    form->addRow(u"LAST NAME"_s, edtLastName);
    form->addRow(u"EMAIL"_s, edtEmail);
    form->addRow(u"FACEBOOK"_s, edtFacebook);
    form->addRow(u"INSTAGRAM"_s, edtInstagram);
    form->addRow(u"BIRTH DATE"_s, edtDtNasc);
    v->addLayout(form);
    // radioGroup appends its box to v, so the place of these calls puts the groups between the
    // form and the history.
    rgEstilo = radioGroup(u"STYLE"_s, tactivo::TouchLeadCustomer::Styles(), v, this);
    rgComoConheceu = radioGroup(u"How did you hear about KJZ?"_s, tactivo::TouchLeadCustomer::HeardFrom(), v, this);
    auto* history = new QHBoxLayout;
    history->addWidget(dbgHistorico, 1);
    auto* paging = new QVBoxLayout;
    paging->addWidget(btnUp);
    paging->addWidget(tbnDown);
    history->addLayout(paging);
    v->addLayout(history);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnBack);
    buttons->addStretch(1);
    buttons->addWidget(btnAdd);
    v->addLayout(buttons);

    // Qt runs the filter installed last first, so this dialog sees a box's keys before any filter
    // installed on it earlier.
    for (QLineEdit* box : {edtFone, edtNome, edtLastName, edtEmail, edtFacebook, edtInstagram}) {
        AttachKeyboard(box, box == edtFone ? KeyboardLayout::Numbers : KeyboardLayout::Full);
        box->installEventFilter(this);
    }
    edtNome->setEnabled(false);
    setContactEditable(false);
    // textEdited fires for user edits but not for setText, so this does not call itself. setText
    // moves the cursor to the end, hence the saved position: an n typed into JOHSON after JOH
    // leaves the cursor at 4, not 7.
    connect(edtNome, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int at = edtNome->cursorPosition();
        edtNome->setText(t.toUpper());
        edtNome->setCursorPosition(at);
    });
    connect(btnPesquisa, &QPushButton::clicked, this, &TfrmClienteLeadVelmora::Search);
    connect(btnAdd, &QPushButton::clicked, this, &TfrmClienteLeadVelmora::Add);
    connect(btnBack, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 820);
}

// Radio buttons have no read-only state, so they are disabled instead. The name box is left out
// because Search switches it separately.
void TfrmClienteLeadVelmora::setContactEditable(bool editable)
{
    for (QLineEdit* box : {edtLastName, edtEmail, edtFacebook, edtInstagram})
        box->setReadOnly(!editable);
    edtDtNasc->setReadOnly(!editable);
    for (QButtonGroup* g : {rgEstilo, rgComoConheceu})
        for (QAbstractButton* b : g->buttons())
            b->setEnabled(editable);
}

void TfrmClienteLeadVelmora::Search()
{
    // With a mask, text() drops the blanks but keeps the punctuation, so the rules receive a form
    // such as (11)98765-4321.
    const QString phone = edtFone->text();
    // edtFoneExit: a phone shorter than the mask allows is refused
    if (!tactivo::TouchLeadCustomer::PhoneValid(phone)) {
        edtFone->setFocus();
        edtFone->selectAll();
        return;
    }
    if (m_rules.Search(phone)) {
        edtNome->setEnabled(false);
        edtNome->setText(m_rules.customerName());
        for (QLineEdit* box : {edtLastName, edtEmail, edtFacebook, edtInstagram})
            box->clear();
        rgEstilo->button(0)->setChecked(true);
        rgComoConheceu->button(0)->setChecked(true);
        setContactEditable(false);
        return;
    }
    // No customer has this phone: leftovers from an earlier search are cleared before the fields
    // open for typing.
    edtNome->setEnabled(true);
    for (QLineEdit* box : {edtNome, edtLastName, edtEmail, edtFacebook, edtInstagram})
        box->clear();
    rgEstilo->button(0)->setChecked(true);
    rgComoConheceu->button(0)->setChecked(true);
    edtDtNasc->setDate(QDate(2000, 1, 1));
    setContactEditable(true);
    edtNome->setFocus();
    edtNome->selectAll();
}

void TfrmClienteLeadVelmora::Add()
{
    CloseVirtualKeyboard();
    tactivo::LeadContact c;
    c.name = edtNome->text();
    c.lastName = edtLastName->text().trimmed();
    c.email = edtEmail->text().trimmed();
    c.facebook = edtFacebook->text().trimmed();
    c.instagram = edtInstagram->text().trimmed();
    c.style = tactivo::TouchLeadCustomer::StyleText(rgEstilo->checkedId());
    c.heardFrom = tactivo::TouchLeadCustomer::HeardFromText(rgComoConheceu->checkedId());
    // A date box cannot be empty, so an untouched one sends 1 January 2000.
    c.birthDate = edtDtNasc->date();
    const QString code = m_rules.Confirm(edtFone->text(), c);
    // An empty code means nothing was confirmed; the dialog stays open with its entries intact.
    if (code.isEmpty()) {
        edtNome->setFocus();
        return;
    }
    // Stored before accept(), so chosenCode() is ready once the dialog reports acceptance.
    m_code = code;
    accept();
}

bool TfrmClienteLeadVelmora::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (watched == edtFone && key == Qt::Key_Escape) {
            reject();
            return true;
        }
        // Returning true stops the key here; passed on, Enter would reach the dialog and press its
        // default button as well.
        if (watched == edtFone && enter) {
            Search();
            return true;
        }
        if (watched == edtNome && enter) {
            Add();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// The base class turns a window close into a reject, and m_code is not touched on this path.
void TfrmClienteLeadVelmora::closeEvent(QCloseEvent* e)
{
    CloseVirtualKeyboard();
    QDialog::closeEvent(e);
}

} // namespace tactivoui
