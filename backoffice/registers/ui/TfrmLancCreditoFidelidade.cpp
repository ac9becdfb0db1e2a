/*
 * Takes one loyalty entry with document, date, description, debit and credit, and saves it through
 * the rules object. Showing the window loads the rules' starting values into the boxes; toRules
 * copies the boxes back before each check or save. The event filter on the boxes validates on
 * leaving, moves on with Enter and screens the keys of the two amount boxes.
 */
#include "backoffice/registers/ui/TfrmLancCreditoFidelidade.h"
#include "core/ui/InputBoxes.h"

#include "backoffice/registers/ui/BoxBehaviour.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"

#include <QEvent>
#include <QFocusEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using Rules = TfrmLancCreditoFidelidadeRules;

TfrmLancCreditoFidelidade::TfrmLancCreditoFidelidade(TNucleo& nucleo, const QString& system, const QString& user, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_rules(nucleo, system, user)
{
    setWindowTitle(u"LANÇAMENTO FIDELIDADE"_s);
    auto* form = new QFormLayout(this);
    // Each box gets the event filter here; one created without this helper would miss the exit
    // checks and the Enter handling.
    const auto box = [this](int max) {
        auto* e = new QLineEdit(this);
        e->setMaxLength(max);
        e->installEventFilter(this);
        return e;
    };
    txtDocumento = box(10);
    txtData = box(10);
    inputboxes::date(txtData);
    txtDescricao = box(200);
    boxes::caseAsTyped(txtDescricao);
    txtDebito = box(10);
    txtCredito = box(10);
    form->addRow(u"DOCUMENTO"_s, txtDocumento);
    form->addRow(u"DATA"_s, txtData);
    form->addRow(u"DESCRIÇÃO"_s, txtDescricao);
    form->addRow(u"DÉBITO"_s, txtDebito);
    form->addRow(u"CRÉDITO"_s, txtCredito);
    auto* buttons = new QHBoxLayout;
    btnSalvar = new QPushButton(u"&Salvar"_s, this);
    btnSair = new QPushButton(u"Sai&r"_s, this);
    for (QPushButton* b : {btnSalvar, btnSair}) {
        // Without this, QDialog could treat Enter in a box as a click on one of the buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    form->addRow(buttons);
    connect(btnSalvar, &QPushButton::clicked, this, &TfrmLancCreditoFidelidade::salvar);
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

void TfrmLancCreditoFidelidade::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The rules set their starting values first, then the boxes copy them. The description has no
    // starting value and is simply emptied.
    m_rules.FormShow();
    txtDocumento->setText(m_rules.document);
    txtData->setText(m_rules.dateText);
    txtDescricao->clear();
    txtDebito->setText(m_rules.debit);
    txtCredito->setText(m_rules.credit);
    txtDocumento->setFocus();
}

// Copies all five boxes at once, so the rules never check one new value against older ones.
void TfrmLancCreditoFidelidade::toRules()
{
    m_rules.document = txtDocumento->text();
    m_rules.dateText = txtData->text();
    m_rules.description = txtDescricao->text();
    m_rules.debit = txtDebito->text();
    m_rules.credit = txtCredito->text();
}

void TfrmLancCreditoFidelidade::salvar()
{
    toRules();
    if (m_rules.Salvar()) {
        btnSalvar->setEnabled(false);
        accept();
        return;
    }
    QLineEdit* const boxes[] = {txtDocumento, txtData, txtDescricao, txtDebito, txtCredito};
    // The rules' focus value is used as an index, so this array must keep the order of that enum.
    boxes[int(m_rules.focus())]->setFocus();
}

bool TfrmLancCreditoFidelidade::eventFilter(QObject* watched, QEvent* e)
{
    // Switching to another window or opening a popup such as a context menu is not leaving the
    // box, so no exit check runs then.
    if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::ActiveWindowFocusReason
        && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
        toRules();
        if (watched == txtData) {
            // The rules work on their own copy of the date and may rewrite it, hence the copy back
            // into the box.
            m_rules.DateExit();
            txtData->setText(m_rules.dateText);
        } else if (watched == txtDescricao && isVisible() && !m_rules.DescriptionExit()) {
            txtDescricao->setFocus();
        }
    } else if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (boxes::enterMovesOn(this, e))
            return true;
        // Only printable characters are screened; Backspace and the arrow keys pass through to the
        // box.
        if ((watched == txtDebito || watched == txtCredito) && !k->text().isEmpty() && k->text().at(0).isPrint()) {
            // The rules may accept, replace or refuse the character. The key is used up in each
            // case, because an accepted one has already been inserted by hand.
            const auto taken = Rules::amountKey(k->text().at(0), m_nucleo.parametro().GetGeralPadraoConfigWin());
            if (taken)
                static_cast<QLineEdit*>(watched)->insert(QString(*taken));
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
