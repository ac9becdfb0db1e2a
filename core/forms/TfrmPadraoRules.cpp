/*
 * Works out which register buttons are enabled, without touching widgets, and moves the bound
 * cursor. Navigate checks for a dataset, moves, then derives the navigation flags from the new
 * position. The edit flags change only in SetEditState.
 */
#include "core/forms/TfrmPadraoRules.h"

#include "core/Prompt.h"
#include "core/forms/DataSource.h"

void TfrmPadraoRules::FormShow()
{
    m_buttons.primeiro = false;
    m_buttons.anterior = false;
}

bool TfrmPadraoRules::CheckDataSet()
{
    if (m_dts.hasDataSet())
        return true;
    prompts::info(missingDataSetText());
    return false;
}

void TfrmPadraoRules::Navigate(Move move)
{
    if (!CheckDataSet())
        return;
    switch (move) {
    case Move::First: m_dts.first(); break;
    case Move::Prior: m_dts.prior(); break;
    case Move::Next: m_dts.next(); break;
    case Move::Last: m_dts.last(); break;
    }
    UpdateNavigationButtons();
}

void TfrmPadraoRules::SetEditState(bool on)
{
    m_buttons.novo = !on;
    m_buttons.editar = !on;
    m_buttons.excluir = !on;
    m_buttons.cancelar = on;
    m_buttons.confirmar = on;
}

void TfrmPadraoRules::UpdateNavigationButtons()
{
    // Starting from all enabled keeps flags of the former position from lingering.
    m_buttons.primeiro = m_buttons.anterior = m_buttons.proximo = m_buttons.ultimo = true;
    if (!m_dts.hasDataSet())
        return;
    const int recNo = m_dts.recNo();
    if (recNo == 1) {
        m_buttons.primeiro = false;
        m_buttons.anterior = false;
    }
    // Not an else: with one record both tests hold and all four go off.
    if (recNo == m_dts.recordCount()) {
        m_buttons.proximo = false;
        m_buttons.ultimo = false;
    }
}
