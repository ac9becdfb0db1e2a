/*
 * Runs a four-field customer dialog keyed by CPF or phone and walked with Enter. `enter` drives
 * the steps: the first field hands its key to the rules, the middle ones are checked, and the last
 * completes and closes the dialog. `left` makes the same field checks when focus goes by Tab or
 * mouse. Before a check `take` copies the widgets into the rules, and after the key step
 * `showFields` copies the result back.
 */
#include "backoffice/registers/ui/TfrmClientePesqCPF.h"

#include "core/ui/InputBoxes.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QLineEdit>
#include <QTimer>


// m_customers is declared before m_rules in the class, so it is already built when the rules
// receive it.
TfrmClientePesqCPF::TfrmClientePesqCPF(TNucleo& nucleo, TfrmClientePesqCPFRules::Key key, TfrmClientePesqCPFRules::Select select, QWidget* parent)
    : QDialog(parent), m_customers(nucleo), m_rules(nucleo, m_customers, key, std::move(select))
{
    setWindowTitle(TfrmClientePesqCPFRules::caption(key));
    build();
}

void TfrmClientePesqCPF::build()
{
    auto* form = new QFormLayout(this);
    edtFone = new QLineEdit(this);
    inputboxes::phone(edtFone);
    edtNome = new QLineEdit(this);
    edtNome->setMaxLength(40);
    edtAniversario = new QLineEdit(this);
    inputboxes::date(edtAniversario);
    edtCPF = new QLineEdit(this);
    inputboxes::cpf(edtCPF);
    const bool byCpf = m_rules.key() == TfrmClientePesqCPFRules::Key::Cpf;
    // The two key fields swap ends: whichever is not the key closes the sequence. Name and
    // birthday hold positions 1 and 2 either way.
    m_order = byCpf ? QList<QLineEdit*>{edtCPF, edtNome, edtAniversario, edtFone} : QList<QLineEdit*>{edtFone, edtNome, edtAniversario, edtCPF};
    for (QLineEdit* e : std::as_const(m_order)) {
        form->addRow(e == edtFone ? QStringLiteral("CELULAR") : e == edtNome ? QStringLiteral("NOME")
                     : e == edtAniversario                     ? QStringLiteral("ANIVERSÁRIO")
                                                               : QStringLiteral("CPF"),
                     e);
        connect(e, &QLineEdit::returnPressed, this, [this, e] { enter(e); });
        e->installEventFilter(this);
    }
}

bool TfrmClientePesqCPF::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::FocusOut) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        // A plain setFocus() carries another focus reason, so the moves made by `enter` are not
        // checked twice. The check waits for the event loop, when the new focus has settled.
        if (field && field != edtNome && !field->isReadOnly() && isVisible()
            && (why == Qt::TabFocusReason || why == Qt::BacktabFocusReason || why == Qt::MouseFocusReason))
            QTimer::singleShot(0, field, [this, field] { left(field); });
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmClientePesqCPF::left(QLineEdit* field)
{
    // Things may have changed since the check was queued: the dialog closed, the field became
    // read-only, or focus came back to it.
    if (!isVisible() || field->isReadOnly() || QApplication::focusWidget() == field)
        return;
    take();
    bool ok = true;
    if (field == edtCPF)
        ok = m_rules.CpfLeft();
    else if (field == edtFone)
        ok = m_rules.PhoneLeft();
    else if (field == edtAniversario && !(ok = m_rules.BirthdayLeft()))
        inputboxes::show(edtAniversario, m_rules.birthday);
    if (ok)
        return;
    field->setFocus();
    field->selectAll();
}

void TfrmClientePesqCPF::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    m_rules.FormShow();
    showFields();
    m_order.first()->setFocus();
}

void TfrmClientePesqCPF::take()
{
    m_rules.name = edtNome->text();
    m_rules.birthday = inputboxes::dateText(edtAniversario);
    m_rules.phone = inputboxes::stored(edtFone);
    m_rules.cpf = inputboxes::stored(edtCPF);
}

// The key field is left out: it keeps what the user typed, and only the other three are filled and
// locked.
void TfrmClientePesqCPF::showFields()
{
    const bool byCpf = m_rules.key() == TfrmClientePesqCPFRules::Key::Cpf;
    edtNome->setText(m_rules.name);
    inputboxes::show(edtAniversario, m_rules.birthday);
    inputboxes::show(byCpf ? edtFone : edtCPF, byCpf ? m_rules.phone : m_rules.cpf);
    edtNome->setReadOnly(m_rules.nameReadOnly());
    edtAniversario->setReadOnly(m_rules.birthdayReadOnly());
    (byCpf ? edtFone : edtCPF)->setReadOnly(m_rules.otherReadOnly());
}

void TfrmClientePesqCPF::enter(QLineEdit* field)
{
    take();
    const int at = int(m_order.indexOf(field));
    auto stay = [field] {
        field->selectAll();
        field->setFocus();
    };
    if (at == 0) {
        const bool ok = field == edtCPF ? m_rules.CpfLeft() : m_rules.PhoneLeft();
        if (!ok)
            return stay();
        m_rules.KeyEntered(field == edtCPF ? m_rules.cpf : m_rules.phone);
        showFields();
    } else if (field == edtNome && !m_rules.found()) {
        // Reached only when no customer was found; for a found one, Enter on the name simply moves
        // on.
        if (!m_rules.NameEntered())
            return stay();
    } else if (field == edtAniversario) {
        if (!m_rules.BirthdayLeft()) {
            inputboxes::show(edtAniversario, m_rules.birthday);
            return stay();
        }
    } else if (at == m_order.size() - 1) {
        if (m_rules.Complete())
            accept();
        else
            stay();
        return;
    }
    // The last field returned above, so `at` is 0 to 2 and at + 1 stays within the four fields.
    m_order.at(at + 1)->setFocus();
}
