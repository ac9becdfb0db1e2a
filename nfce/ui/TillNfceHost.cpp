/*
 * Builds the NFC-e module, its console and the list window over one another, and answers the
 * till's calls by passing them to the console or the window. The constructor also puts its own
 * handler into the sale screen's finalisation, so a finished sale reaches the issuer held here.
 * That handler and the issuer's callbacks keep plain pointers to the host and the screen, so both
 * must still exist whenever a sale is finalised.
 */
#include "nfce/ui/TillNfceHost.h"

#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"
#include "nfce/NFCeConsole.h"
#include "nfce/NFCeTill.h"
#include "nfce/TdmNFCe.h"
#include "nfce/ui/TfrmListaNFCe.h"
#include "pos/SaleFinalisation.h"
#include "pos/SaleScreenRules.h"
#include "pos/TillParameters.h"
#include "pos/TillSale.h"
#include "pos/ui/TfrmOrcamento.h"

namespace nfceui {

TillNfceHost::TillNfceHost(TNucleo& nucleo, TfrmOrcamento& screen)
{
    m_dm = std::make_unique<nfce::TdmNFCe>(nucleo);
    // Set before the console is built on the module, so no console step, FormCreate included,
    // finds it unset.
    m_dm->hostedByTill = true;
    m_console = std::make_unique<nfce::NFCeConsole>(nucleo, *m_dm);
    m_console->FormCreate();
    if (nucleo.parametro().GetECF() == 8)
        m_console->LoadConfiguration();
    m_list = std::make_unique<TfrmListaNFCe>(*m_console);
    // the till's list closes by Esc, back to the sale, as every list window
    formkeys::escCloses(m_list.get());
    installIssue(nucleo, screen);
}

// Defined here because the unique_ptr members need their complete types to delete them; the header
// only declares those.
TillNfceHost::~TillNfceHost() = default;

int TillNfceHost::environment() const { return m_console->environment(); }

void TillNfceHost::ShowHosted() { m_list->ShowHosted(); }

void TillNfceHost::ShowHosted(const QDate& from, const QDate& to) { m_list->ShowHosted(from, to); }

bool TillNfceHost::CheckServiceStatus() { return m_console->CheckServiceStatus(); }

void TillNfceHost::StopSendTimer() { m_list->stopSendTimer(); }

void TillNfceHost::StartSendTimer() { m_list->startSendTimer(); }

bool TillNfceHost::CancelNFCe(const QString& series, const QString& number, const QString& issuerDoc, const QString& path)
{
    return m_console->CancelNFCe(series, number, issuerDoc, path);
}

void TillNfceHost::installIssue(TNucleo& nucleo, TfrmOrcamento& sale)
{
    // the NFC-e of printer model 8 at the sale's finalisation; the other
    // models' documents stay with the issuer installed before
    m_till = std::make_unique<nfce::NFCeTill>(*m_console);
    // a named Bematech receipt printer takes the DANFCe's ESC/POS text; the
    // Star printers (and a till naming none) a PDF through the spooler
    const QString receiptPrinter = TillParameters(nucleo).GetCheckoutModeloImpNFBematech();
    // The match is case-sensitive and includes the space: "MP 1" passes, "MP1" does not.
    m_console->escPosRoll = receiptPrinter.startsWith(QStringLiteral("MP "));
    TfrmOrcamento* screen = &sale;
    m_till->status = [screen](const QString& text) { screen->rules().setStatus(text); };
    // Asked at each call, so a contingency flag changed after installation still counts.
    m_till->offline = [screen] { return screen->sale().nfceContingency; };
    m_till->finished = [screen] { screen->sale().finalising = false; };
    SaleFinalisation& f = screen->finalisation();
    // Copied before the slot is overwritten, as the new handler falls back on it.
    auto other = f.issueElectronicDocument;
    TNucleo* n = &nucleo;
    f.issueElectronicDocument = [this, n, screen, other](int model, const QString& number, const QString& store,
                                                         const QString& customerDocument, Money change) {
        // With no earlier handler, another model yields false.
        if (model != 8)
            return other ? other(model, number, store, customerDocument, change) : false;
        // Till number, operator and date are read at each issue, not at installation.
        return m_till->EmiteNFCe(number, store, n->parametro().GetCaixa(), screen->operatorCode(), customerDocument,
                                 QDate::currentDate(), change);
    };
}

void installTillNfce()
{
    tillNfceMaker() = [](TNucleo& nucleo, TfrmOrcamento& screen) -> std::unique_ptr<TillNfce> {
        return std::make_unique<TillNfceHost>(nucleo, screen);
    };
}

}  // namespace nfceui
