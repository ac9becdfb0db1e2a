#pragma once
// The operation and counterpart of a document other than a sale: the
// nature (Natureza) and the customer, supplier or other store it goes to,
// as the "MOVIMENTAÇÃO DE PRODUTOS" dialog chooses them. A counterpart with
// overdue receivables is taken only with a supervisor's authorisation. The
// choice goes to the operation work record and to the attendance's
// customer and operation labels.

#include "core/Money.h"

#include <QList>
#include <QString>

#include <functional>

class TNucleo;
class Tdmclientes;

namespace attendance {

struct AttendanceState;

struct OperationNature {
    QString cfop, name, type, description;
    bool transfer = false, emitNf = false, movesStock = false;
};

struct Counterpart {
    QString code, name, address, district, reference, phones;
};

class OperationChoice {
public:
    OperationChoice(TNucleo& nucleo, Tdmclientes& clientes, AttendanceState& state);

    // The supervisor's authorisation (mode, level, right).
    std::function<bool(int, int, const QString&)> requestAccess;

    // The natures by name, "CFOP - name" as their description.
    QList<OperationNature> Natures();
    // The counterparts whose name holds the text: other stores of the
    // company for a transfer, suppliers for an entry, customers otherwise.
    QList<Counterpart> Search(const OperationNature& nature, const QString& text);
    static QString GridTitle(const OperationNature& nature);   // "EMPRESA", "FORNECEDOR", "CLIENTE"
    static QString WaitText(const OperationNature& nature);

    // "&OK": the overdue check (and its authorisation), then the choice
    // written. False when refused (the dialog stays open).
    bool Confirm(const OperationNature& nature, const Counterpart& counterpart);
    // The operation label by the first five letters of the nature's name,
    // and whether the user becomes the document's seller.
    static QString OperationLabel(const QString& natureName);
    static bool UserIsSeller(const QString& natureName);

    static QString NoNatureText();   // "VOCÊ PRECISA SELECIONAR UMA OPERAÇÃO"
    static QString NoNameText();     // "VOCÊ INFORMAR UMA RAZÃO SOCIAL VÁLIDA!!!"
    static QString BlockedText(Money debt);

    // After a confirmed choice: the customer label of the main screen.
    QString customerLabel() const { return m_customerLabel; }

private:
    TNucleo& m_nucleo;
    Tdmclientes& m_clientes;
    AttendanceState& m_state;
    QString m_customerLabel;
};

// The reseller who brought the sale (customers of a category named
// REVENDEDOR), searched by code, CPF/CNPJ and name, each matched anywhere.
struct Reseller {
    QString code, name, document;
};
QList<Reseller> SearchResellers(TNucleo& nucleo, const QString& code, const QString& document, const QString& name);
// Takes the reseller into the sale and the session's lines, unless it is
// the sale's customer (the box, and false).
bool ChooseReseller(TNucleo& nucleo, AttendanceState& state, const Reseller& reseller);
QString ResellerIsCustomerText();

} // namespace attendance
