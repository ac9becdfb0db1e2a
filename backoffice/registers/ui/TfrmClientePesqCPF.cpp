#include "backoffice/registers/ui/TfrmClientePesqCPF.h"

#include <QFormLayout>
#include <QLineEdit>

namespace {

QString digitsOf(const QLineEdit* e)
{
    QString out;
    for (const QChar c : e->text())
        if (c.isDigit())
            out += c;
    return out;
}

} // namespace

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
    edtFone->setInputMask(QStringLiteral("(99)99999-9999;_"));
    edtNome = new QLineEdit(this);
    edtNome->setMaxLength(40);
    edtAniversario = new QLineEdit(this);
    edtAniversario->setInputMask(QStringLiteral("99/99/9999;_"));
    edtCPF = new QLineEdit(this);
    edtCPF->setInputMask(QStringLiteral("000.000.000-00;_"));
    const bool byCpf = m_rules.key() == TfrmClientePesqCPFRules::Key::Cpf;
    m_order = byCpf ? QList<QLineEdit*>{edtCPF, edtNome, edtAniversario, edtFone} : QList<QLineEdit*>{edtFone, edtNome, edtAniversario, edtCPF};
    for (QLineEdit* e : std::as_const(m_order)) {
        form->addRow(e == edtFone ? QStringLiteral("CELULAR") : e == edtNome ? QStringLiteral("NOME")
                     : e == edtAniversario                     ? QStringLiteral("ANIVERSÁRIO")
                                                               : QStringLiteral("CPF"),
                     e);
        connect(e, &QLineEdit::returnPressed, this, [this, e] { enter(e); });
    }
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
    m_rules.birthday = edtAniversario->text();
    m_rules.phone = digitsOf(edtFone);
    m_rules.cpf = digitsOf(edtCPF);
}

void TfrmClientePesqCPF::showFields()
{
    const bool byCpf = m_rules.key() == TfrmClientePesqCPFRules::Key::Cpf;
    edtNome->setText(m_rules.name);
    edtAniversario->setText(m_rules.birthday);
    (byCpf ? edtFone : edtCPF)->setText(byCpf ? m_rules.phone : m_rules.cpf);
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
        if (!m_rules.NameEntered())
            return stay();
    } else if (field == edtAniversario) {
        if (!m_rules.BirthdayLeft()) {
            edtAniversario->setText(m_rules.birthday);
            return stay();
        }
    } else if (at == m_order.size() - 1) {
        if (m_rules.Complete())
            accept();
        else
            stay();
        return;
    }
    m_order.at(at + 1)->setFocus();
}
