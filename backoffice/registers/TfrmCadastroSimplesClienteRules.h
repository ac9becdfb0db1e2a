#pragma once
// The quick customer register without widgets: identity, address, phones,
// e-mail, birthday, attendant, three free lines and the agreement terms of
// one customer, created (operation 0) or edited (operation 1).
#include "core/RowSet.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class TNucleo;
class Tdmclientes;

class TfrmCadastroSimplesClienteRules {
public:
    // The boxes, by the column they fill ("Numero" is shown but not written).
    static const QStringList& textColumns();
    static const QStringList& moneyColumns();

    TfrmCadastroSimplesClienteRules(TNucleo& nucleo, Tdmclientes& customers, int operation, const QString& customerCode);

    // The clothing edition's build, program-wide (set by the edition): it
    // opens no country, state or city list and writes none of the three, so
    // an edited customer keeps his stored place and a new one has none.
    static bool& editionBuild();

    // Clears CustomerSelectionCancelled, opens the lists (the edition's
    // build: the associations and attendants only) and fills the boxes:
    // empty for a new customer (amounts "0,00", birthday "00"), the stored
    // row otherwise.
    void FormShow();
    QVariantMap values;   // column -> typed text
    // The cities of a state (its UF code), by name.
    int OpenCities(const QString& state);

    const RowSet& countries() const { return m_countries; }
    const RowSet& states() const { return m_states; }
    const RowSet& cities() const { return m_cities; }
    const RowSet& attendants() const { return m_attendants; }
    const RowSet& associations() const { return m_associations; }

    // Checks and writes; false (with its message) when refused.
    bool Confirmar();
    void Cancelar();
    QString customerCode() const { return m_code; }
    int operation() const { return m_operation; }

    QDate today;

private:
    QString text(const QString& column) const { return values.value(column).toString().trimmed(); }

    TNucleo& m_nucleo;
    Tdmclientes& m_customers;
    int m_operation;
    QString m_code;
    RowSet m_countries, m_states, m_cities, m_attendants, m_associations;
};
