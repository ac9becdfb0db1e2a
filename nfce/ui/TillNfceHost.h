#pragma once
// The NFC-e the till hosts (pos/ui/TillNfce.h): the NFC-e data module
// marked as hosted by the till, its console with the till's configuration
// (printer model 8), the console window the sale screen shows, and the
// NFC-e issue of printer model 8 at the sale's finalisation.

#include "pos/ui/TillNfce.h"

#include <memory>

namespace nfce {
class NFCeConsole;
class NFCeTill;
class TdmNFCe;
}

namespace nfceui {

class TfrmListaNFCe;

class TillNfceHost : public TillNfce {
public:
    TillNfceHost(TNucleo& nucleo, TfrmOrcamento& screen);
    ~TillNfceHost() override;
    TillNfceHost(const TillNfceHost&) = delete;
    TillNfceHost& operator=(const TillNfceHost&) = delete;

    int environment() const override;
    void ShowHosted() override;
    void ShowHosted(const QDate& from, const QDate& to) override;
    bool CheckServiceStatus() override;
    bool CancelNFCe(const QString& series, const QString& number, const QString& issuerDoc, const QString& path) override;
    void StopSendTimer() override;
    void StartSendTimer() override;

    // The console window the till hosts.
    TfrmListaNFCe& list() { return *m_list; }

private:
    void installIssue(TNucleo& nucleo, TfrmOrcamento& screen);
    std::unique_ptr<nfce::TdmNFCe> m_dm;
    std::unique_ptr<nfce::NFCeConsole> m_console;
    std::unique_ptr<nfce::NFCeTill> m_till;
    std::unique_ptr<TfrmListaNFCe> m_list;
};

// Installs the maker of the till's NFC-e (tillNfceMaker): the programs that
// run the till's start-up call it first.
void installTillNfce();

}  // namespace nfceui
