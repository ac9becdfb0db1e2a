#pragma once
// The NFC-e the till hosts: the console the sale screen shows (functions 33
// and the pending list of the shift's end), the SEFAZ service's status and
// the cancellation of the last note. The NFC-e stands on a floor above the
// till (nfce/), so the till only declares what it asks of it here; the
// program installs the maker (nfceui::installTillNfce, nfce/ui/TillNfceHost.h)
// before the start-up, which makes it once for the whole run with the sale
// screen it serves. A run without a maker has no NFC-e.

#include <QDate>
#include <QString>

#include <functional>
#include <memory>

class TNucleo;
class TfrmOrcamento;

class TillNfce {
public:
    virtual ~TillNfce() = default;

    // The console's SEFAZ environment (1 production, 2 homologation).
    virtual int environment() const = 0;
    // The console inside the till: the whole list, or the notes of a period.
    virtual void ShowHosted() = 0;
    virtual void ShowHosted(const QDate& from, const QDate& to) = 0;
    // Whether the SEFAZ service answers.
    virtual bool CheckServiceStatus() = 0;
    // Cancels the authorised note; false when the SEFAZ did not register it.
    virtual bool CancelNFCe(const QString& series, const QString& number, const QString& issuerDoc, const QString& path) = 0;
    // The console's automatic sending of the validated notes: it rests while
    // the till keys, brings in or finalises a sale, and runs again when the
    // till is free.
    virtual void StopSendTimer() = 0;
    virtual void StartSendTimer() = 0;
};

using TillNfceMaker = std::function<std::unique_ptr<TillNfce>(TNucleo& nucleo, TfrmOrcamento& screen)>;

// The maker the start-up calls (empty: no NFC-e).
TillNfceMaker& tillNfceMaker();
