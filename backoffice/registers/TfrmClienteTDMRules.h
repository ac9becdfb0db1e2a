#pragma once
// The rules of the reduced customer register of customer-form type 1
// ("CADASTRO DE CRIANÇAS": children registered with a responsible adult),
// without a window. It keeps the record and the save, delete and CPF paths
// of the default register with fewer fields and no required ones, browses
// every customer by code and shows the current customer's purchases with
// the same balance boxes.

#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/TfrmClienteVAREJOTabs.h"

#include <QString>
#include <QStringList>

class TNucleo;
class Tdmclientes;

class TfrmClienteTDMRules {
public:
    enum class Move { First, Prior, Next, Last };

    TfrmClienteTDMRules(TNucleo& nucleo, Tdmclientes& customers, QString system, QString user, QString profile);

    // Empty when the caller gives none.
    void SetCustomerCode(const QString& code) { m_code = code; }
    const QString& customerCode() const { return m_code; }
    // The code of the last customer saved as a new one; empty when none.
    const QString& insertedCode() const { return m_record.insertedCode(); }
    void SetMode(TfrmClienteVAREJORules::Mode mode) { m_mode = mode; }
    TfrmClienteVAREJORules::Mode mode() const { return m_mode; }

    // Leaves editing, takes every customer by code, goes to the given one
    // (the first when it is not there) and shows its purchases; in mode new
    // presses Novo.
    void FormShow();
    // The browse buttons; false when there is nowhere to go.
    bool dbnclientesClick(Move move);
    int position() const { return m_position; }
    int count() const { return int(m_codes.size()); }

    TfrmClienteVAREJORules& record() { return m_record; }
    TfrmClienteVAREJOTabs& purchases() { return m_purchases; }

    void cmdnovoClick() { m_record.cmdnovoClick(); }
    void cmdeditarClick() { m_record.cmdeditarClick(); }
    void cmdCancelarClick() { m_record.cmdCancelarClick(); }
    // No required fields; a new customer keeps the code of Novo and the
    // register goes to the last customer by code.
    bool cmdSalvarClick();
    bool cmdExcluirClick();
    bool txtcpfExit(const QString& cpf) { return m_record.txtcpfExit(cpf); }

    int pesquisar(TfrmClienteVAREJORules::SearchBy by, const QString& text) { return m_record.pesquisar(by, text); }
    // The search row's customer becomes the current one when the register
    // has it; otherwise the current customer stays.
    bool TakeSearchRow(int row);

    // The purchases tab for the current customer.
    void Atualiza_Historico_Cliente();

    static QString caption() { return QStringLiteral("CADASTRO DE CRIANÇAS"); }
    static QString purchasesCaption()
    {
        return QStringLiteral("F2 - Itens da Compra   F3 - Forma de Pag.   F5 - Vencimentos   F6 - Reimpressão de Nota");
    }

private:
    void reloadCodes();
    bool goTo(int position);

    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    TfrmClienteVAREJORules m_record;
    TfrmClienteVAREJOTabs m_purchases;
    TfrmClienteVAREJORules::Mode m_mode = TfrmClienteVAREJORules::Mode::Show;
    QString m_code;
    QStringList m_codes;
    int m_position = -1;
};
