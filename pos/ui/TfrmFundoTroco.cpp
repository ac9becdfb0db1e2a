/*
 * Asks for one amount and posts it under the operation name given at construction, which is also
 * the title shown. Keys typed in the amount box pass through eventFilter: Enter parses the text,
 * hands it to ChangeFundRules and closes the dialog, and other keys go to the shared money key
 * handling.
 */
#include "pos/ui/TfrmFundoTroco.h"

#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/InputBoxes.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

TfrmFundoTroco::TfrmFundoTroco(TNucleo& nucleo, TdmFinanceiro& finance, const QString& operation, QWidget* parent)
    : QDialog(parent), m_rules(nucleo, finance, operation)
{
    setObjectName(QStringLiteral("frmFundoTroco"));
    setWindowTitle(QStringLiteral("WJX Quorvel"));
    // Read once, so typing and the parsing on Enter follow the same number format.
    m_usFormat = nucleo.parametro().GetGeralPadraoConfigWin();
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(operation, this);
    lblTitulo->setAlignment(Qt::AlignCenter);
    lblTitulo->setStyleSheet(QStringLiteral("font: bold 20px;"));
    layout->addWidget(lblTitulo);
    // the cash book takes withdrawals in cash only: the other types are
    // shown and cannot be chosen
    cmbTipo = new QComboBox(this);
    cmbTipo->addItems({QStringLiteral("DINHEIRO"), QStringLiteral("CHEQUE"), QStringLiteral("CARTÃO")});
    cmbTipo->setCurrentIndex(0);
    cmbTipo->setEnabled(false);
    layout->addWidget(cmbTipo);
    layout->addWidget(new QLabel(QStringLiteral("Digite o Valor a Ser Usado nesta Operação"), this));
    edtValor = new QLineEdit(QStringLiteral("0,00"), this);
    edtValor->setAlignment(Qt::AlignRight);
    edtValor->installEventFilter(this);
    layout->addWidget(edtValor);
    edtValor->setFocus();
    edtValor->selectAll();
}

bool TfrmFundoTroco::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != edtValor || e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        // Text that does not parse becomes a zero amount and still goes to the rules; the dialog
        // closes whatever number they return.
        const Money amount = cashmoves::ParseAmount(edtValor->text(), m_usFormat).value_or(Money());
        m_posted = m_rules.Enter(amount);
        accept();
        return true;
    }
    // A true result keeps the key from reaching the line edit.
    return inputboxes::moneyKey(edtValor, k, m_usFormat);
}
