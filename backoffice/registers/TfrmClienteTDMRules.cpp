/*
 * Walks a sorted in-memory list of customer codes and delegates the record itself to m_record and
 * its purchases to m_purchases. Moves go through goTo, which loads the record at a position and
 * then refreshes the purchases. The code list is a snapshot, so saving and deleting reload it
 * before m_position is set again.
 */
#include "backoffice/registers/TfrmClienteTDMRules.h"

#include "backoffice/registers/Tdmclientes.h"
#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

// The profile is copied into m_record, not moved, because m_purchases still needs it; m_purchases
// also takes m_record by reference, so m_record must be constructed first.
TfrmClienteTDMRules::TfrmClienteTDMRules(TNucleo& nucleo, Tdmclientes& customers, QString system, QString user, QString profile)
    : m_nucleo(nucleo), m_customers(customers), m_record(nucleo, customers, std::move(system), std::move(user), profile),
      m_purchases(nucleo, customers, m_record, profile)
{
    m_record.SetVariant({.kindAtNovo = false, .requiredFields = false});
}

void TfrmClienteTDMRules::reloadCodes()
{
    m_codes.clear();
    for (const QSqlRecord& r : db::fetchAll(m_nucleo.conexao().GetAdoConnection(), QStringLiteral("SELECT Codcli FROM Clientes ORDER BY Codcli")))
        m_codes << r.value(0).toString();
}

bool TfrmClienteTDMRules::goTo(int position)
{
    // An out-of-range position changes nothing, which lets callers pass -1 or the index 0 of an
    // empty list.
    if (position < 0 || position >= m_codes.size())
        return false;
    m_position = position;
    m_record.SetCustomerCode(m_codes.at(position));
    m_record.LoadCustomer();
    Atualiza_Historico_Cliente();
    return true;
}

void TfrmClienteTDMRules::FormShow()
{
    m_record.SetMode(TfrmClienteVAREJORules::Mode::Show);
    // With no code the inner FormShow loads no customer; goTo does that below. Its mode is Show
    // for the same reason: Novo must be pressed after goTo, or loading would overwrite the blank
    // record.
    m_record.SetCustomerCode(QString());
    m_record.FormShow();
    reloadCodes();
    const int at = m_code.isEmpty() ? -1 : int(m_codes.indexOf(m_code));
    goTo(at >= 0 ? at : 0);
    if (m_mode == TfrmClienteVAREJORules::Mode::New)
        cmdnovoClick();
}

bool TfrmClienteTDMRules::dbnclientesClick(Move move)
{
    // Moving while editing would load another record over the unsaved fields.
    if (m_record.editing() || m_codes.isEmpty())
        return false;
    int to = m_position;
    switch (move) {
    case Move::First: to = 0; break;
    case Move::Prior: to = m_position - 1; break;
    case Move::Next: to = m_position + 1; break;
    case Move::Last: to = int(m_codes.size()) - 1; break;
    }
    if (to == m_position)
        return false;
    return goTo(to);
}

bool TfrmClienteTDMRules::cmdSalvarClick()
{
    // Read before saving, since a successful save resets the flag.
    const bool inserting = m_record.inserting();
    if (!m_record.cmdSalvarClick())
        return false;
    reloadCodes();
    if (inserting)
        goTo(int(m_codes.size()) - 1);
    else
        m_position = int(m_codes.indexOf(m_record.customerCode()));
    return true;
}

bool TfrmClienteTDMRules::cmdExcluirClick()
{
    if (!m_record.cmdExcluirClick())
        return false;
    reloadCodes();
    // The customer after the deleted one takes its position. Deleting position 4 of five codes
    // leaves four, so the move goes to 3.
    goTo(std::min(m_position, int(m_codes.size()) - 1));
    return true;
}

bool TfrmClienteTDMRules::TakeSearchRow(int row)
{
    if (row < 0 || row >= m_record.searchRows().size())
        return false;
    const int at = int(m_codes.indexOf(m_record.searchRows().at(row).value(QStringLiteral("Codcli")).toString()));
    return at >= 0 && goTo(at);
}

void TfrmClienteTDMRules::Atualiza_Historico_Cliente()
{
    if (m_record.loaded())
        m_purchases.RefreshAllPurchases(m_record.customerCode());
}
