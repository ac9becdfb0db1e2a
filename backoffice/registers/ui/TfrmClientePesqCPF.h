#pragma once
// The customer windows of a sale keyed by one field: "CLIENTE" by the CPF
// (TfrmClientePesqCPF) and "CONTATO COM CLIENTE" by the mobile phone
// (TfrmClienteLeadVelmora). Thin windows over TfrmClientePesqCPFRules.

#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TfrmClientePesqCPFRules.h"

#include <QDialog>
#include <QList>

class QLineEdit;
class TNucleo;

class TfrmClientePesqCPF : public QDialog {
    Q_OBJECT
public:
    // select: the sale's customer selection, given the chosen code.
    TfrmClientePesqCPF(TNucleo& nucleo, TfrmClientePesqCPFRules::Select select, QWidget* parent = nullptr)
        : TfrmClientePesqCPF(nucleo, TfrmClientePesqCPFRules::Key::Cpf, std::move(select), parent)
    {
    }

    TfrmClientePesqCPFRules& rules() { return m_rules; }
    QLineEdit *edtCPF = nullptr, *edtNome = nullptr, *edtAniversario = nullptr, *edtFone = nullptr;
    // The fields in their Enter order: the key first, the one that completes last.
    const QList<QLineEdit*>& order() const { return m_order; }

protected:
    TfrmClientePesqCPF(TNucleo& nucleo, TfrmClientePesqCPFRules::Key key, TfrmClientePesqCPFRules::Select select, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void enter(QLineEdit* field);
    // The check of the phone, the CPF or the birthday as it is left by Tab
    // or a click (Enter runs it with the rest of its step).
    void left(QLineEdit* field);
    void take();
    void showFields();

    Tdmclientes m_customers;
    TfrmClientePesqCPFRules m_rules;
    QList<QLineEdit*> m_order;
};

class TfrmClienteLeadVelmora : public TfrmClientePesqCPF {
    Q_OBJECT
public:
    TfrmClienteLeadVelmora(TNucleo& nucleo, TfrmClientePesqCPFRules::Select select, QWidget* parent = nullptr)
        : TfrmClientePesqCPF(nucleo, TfrmClientePesqCPFRules::Key::Phone, std::move(select), parent)
    {
    }
};
