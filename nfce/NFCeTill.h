#pragma once
// The NFC-e of a sale finalised at the till (printer model 8), driven
// through the console the till hosts: the sale loaded into the NFC-e work
// table, the note numbered, built, signed, checked and stored "VALIDADA",
// sent to SEFAZ, its answer stored on the tbNFCe row and on the sale, and
// its DANFCe printed.
//
// Only SEFAZ's authorisation (100, 150) documents the sale. A rejection is
// shown with SEFAZ's reason and the note stays pending in the NFC-e list
// (the sale's number field is left empty). When SEFAZ cannot be reached and
// the operator gives up retrying, or when the till already works offline,
// the note is (re)built as an offline-contingency note under the same
// number, printed, and the sale's number field reads "CT-" followed by the
// last six of the nine digits, as the console writes it
// (nfcestates::ContingencySaleNumber); the console sends it later.
//
// One sale, one NFC-e (core/NFCeNoteStates.h). A sale an earlier
// finalisation documented already (a till stopped between SEFAZ's answer
// and the cart's reset) is finished, never issued or sent again and never
// asked about: its authorised or contingency note's DANFCe printed when
// that was not recorded. A note that keeps its sale and has no
// authorisation on record is first consulted at SEFAZ by its key:
// authorised, it is recorded with its sale; not there, the stored note is
// sent as it was signed; SEFAZ out of reach, it goes to contingency under
// its number. Only a note SEFAZ refused (not as a duplicate), denied or
// that was cancelled leaves the sale to a new issue, with its question.
//
// Within a send the same holds: after a request that may have reached SEFAZ
// (no answer, a broken connection, a duplicate: 204, 539...) the note is
// asked about by its key before anything goes again, whichever button of
// the alert the operator presses (Enter tries again, which asks first), and
// SEFAZ's authorisation is recorded as the note's own. The certificate's
// password and the CSC are read again before each note (what the console
// saved since the till started).
//
// The wait for an asynchronous batch's result runs on the event loop
// (the sale screen repaints meanwhile), never in a busy loop.

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace nfce {

class NFCeConsole;

class NFCeTill {
public:
    explicit NFCeTill(NFCeConsole& console);

    // The sale screen's status label.
    std::function<void(const QString&)> status;
    // The till works in offline contingency (function 42).
    std::function<bool()> offline;
    // Called on every way out of EmiteNFCe (the sale screen's finalising flag).
    std::function<void()> finished;
    // How long an asynchronous batch's result is awaited, and how often it
    // is asked for.
    int authorisationWaitMs = 10000;
    int pollIntervalMs = 500;

    enum class Outcome { NotIssued, Authorised, Contingency, Rejected };
    Outcome outcome() const { return m_outcome; }
    // The NFC-e number of the last issue, and SEFAZ's reason.
    QString number() const { return m_number; }
    QString reason() const { return m_reason; }

    // True when the note was authorised or issued in contingency.
    bool EmiteNFCe(const QString& saleNumber, const QString& store, const QString& registerCode, const QString& operatorCode,
                   const QString& customerDocument, const QDate& saleDate, Money change);

    static QString RejectionText(int cStat, const QString& reason);

private:
    // Authorised: by the send's answer; Recorded: SEFAZ's authorisation,
    // asked by the key after a request that may have reached it, is on the
    // row already.
    enum class Send { Authorised, Recorded, Rejected, Unreachable };
    // What an earlier attempt left of the sale's note: nothing to go on
    // from, a note finished now (the outcome says how), or a stored note
    // SEFAZ does not have, to be sent.
    enum class Earlier { None, Finished, NotAtSefaz };
    // The sale number in six digits; none (after the warning) when it is no number.
    static std::optional<QString> orderNumber(const QString& saleNumber);
    Earlier earlierNote(const QString& order, const QString& store, const QDate& saleDate);
    bool issue(const QString& order, const QString& customerDocument, const QDate& saleDate);
    Send NFCeSend();
    // Waits on the event loop for the batch's result; SEFAZ's status code
    // of the note, 0 when the time ran out.
    int awaitBatchResult();
    // The issue's note consulted at SEFAZ (its answer recorded); SEFAZ's
    // status code, 0 when it could not be asked (after the console's retry
    // dialog, or at once without it).
    int consultCurrent(bool retryDialog = true);
    // The situation the note's row holds now.
    QString currentSituation();
    // SEFAZ holds a note of the sale's number the till cannot take as its
    // own: said, and the sale left to the console.
    void heldElsewhere(int cStat, const QString& reason);
    void NFCeUpdateAfterAuthorisation();
    // consult: SEFAZ is asked first whether it holds the note.
    void NFCeContingencyPrint(const QString& store, const QDate& saleDate, bool consult = true);
    // The current note's DANFCe, recorded on its row once the printer took it.
    void printDanfce();
    void say(const QString& text);
    NFCeConsole& m_console;
    Outcome m_outcome = Outcome::NotIssued;
    QString m_number, m_reason, m_series, m_issuer, m_key;
    int m_cStat = 0;
    QDate m_received;
};

} // namespace nfce
