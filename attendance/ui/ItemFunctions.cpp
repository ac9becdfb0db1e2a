// The attendance screen's functions that bring items in: the data
// collector's file (20) and returned items (46).

#include "attendance/AttendanceScreenRules.h"
#include "attendance/AttendanceState.h"
#include "attendance/ItemEntry.h"
#include "attendance/ui/SharedFunctions.h"
#include "attendance/ui/TfrmOrcamento.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/products/ProductSearch.h"
#include "backoffice/stock/products/ui/SearchWindows.h"
#include "backoffice/stock/ui/TfrmSolicitaPath.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "pos/TillParameters.h"

#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace attendanceui {

// Handed to the path window of function 20 as its callback, so it runs with the file chosen there;
// the rules' item entry does the import and the screen is redrawn afterwards.
void TfrmOrcamento::ImportCollectorFile(const QString& path)
{
    m_rules->entry().ImportCollectorFile(path);
    refresh();
}

QString TfrmOrcamento::searchReturnedItem()
{
    productsearch::Settings settings = productsearch::Settings::fromProgram(m_nucleo);
    // Changes this search's own copy; the remaining settings stay as the program gives them.
    settings.operationMode = 0;
    productsearch::SearchResult& result = productsearch::SearchResult::instance();
    // The search result is one shared object, so a code left by an earlier search would otherwise
    // come back as this one's when the window closes without a choice.
    result.code.clear();
    m_produto.CloseProductSearch();
    productsearchui::show(
        productsearchui::create(productsearch::Member::Detailed, m_nucleo, m_produto, *m_produtos, settings, this));
    return result.code;
}

// True means the number belongs here, even if the operator gave up; false leaves any other number
// to the caller.
bool TfrmOrcamento::runItemFunction(int n)
{
    attendance::AttendanceState& st = m_rules->state();
    switch (n) {
    case 20: {
        TfrmSolicitaPath path(TfrmSolicitaPath::Mode::Import, [this](const QString& file) { ImportCollectorFile(file); },
                              this);
        pickers::shower()(path);
        // These resets run however the window was closed, and the second refresh is needed because
        // the import's own came before them.
        st.exchangeMode = false;
        st.priceChoiceActive = false;
        st.fromSearchList = false;
        refresh();
        return true;
    }
    case 46:
        // the right only where the workstation asks for it
        if (EnterReturnedItems({m_nucleo, m_venda, m_finance, requestAccess, this}, TillParameters(m_nucleo).GetPedirSenhaDevolverItem(),
                               [this](const QString& code) { ChecaCodigo(code, u"E"_s, Money::fromUnits(1)); },
                               [this] { return searchReturnedItem(); }))
            refresh();
        return true;
    default:
        return false;
    }
}

} // namespace attendanceui
