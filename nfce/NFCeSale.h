#pragma once
// The rules of the NFC-e screen TfrmNFCe, without a window: a finished sale
// of the suite's own sales tables (Notven, Iteven, notven3) loaded into the
// work table with its totals and recipient, the checks of the items, the
// issuer and the recipient, and the issue itself: the number handed out
// under the counter lock, the document built by the console, signed and
// checked against the schema, its file written and the tbNFCe row stored
// "VALIDADA" with its items, then sent by the console.
//
// The till's sale flow uses one instance without showing it (`shown`
// false): the questions then follow the hidden-screen rules.

#include "nfce/NFCeConsole.h"

#include "core/Money.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

namespace nfce {

struct RecipientFields {
    QString code, name, street, number, complement, district, document, cep, phone, stateKey, cityKey;
    QString countryKey;  // idPais of tbPais
};

// The customer code typed in a recipient box: its first two characters (the
// store) and the characters 3 to 10 as an eight-digit number; none when those
// are not a number.
std::optional<QString> RecipientCode(const QString& typed);
// An item line of the screens' grids is drawn red when its bar code is
// empty or has 9 to 11 characters.
bool ItemDrawnRed(const QString& barcode);

class NFCeSale {
public:
    explicit NFCeSale(NFCeConsole& console);

    bool shown = true;
    QString orderNumber;        // "000000"
    QDate orderDate;
    QString series = QStringLiteral("001");
    QString number = QStringLiteral("000000001");
    RecipientFields recipient;
    QString consumerDocument;   // DOC CONSUMIDOR
    QString sellerCpf, resellerCnpj;
    QString notice;             // "DOCUMENTO ENCONTRADO." / "DOCUMENTO NÃO LOCALIZADO."
    bool found = false;
    // One payment form for the whole note (see NoteInputs); -1: the sale's.
    int paymentForm = -1;
    // The school-fee screen's note (set by NFCeSchoolFee): its checks differ
    // from a sale's: no unit check of the items, the issuer's CEP may be
    // empty and the console's issuer check is not run again, the recipient
    // is checked for its document alone and only when it has one (or above
    // 10000,00).
    bool schoolFee = false;
    // The service status is asked before a note is built (the console's
    // issue; the till's own contingency flag decides there instead).
    bool checkServiceFirst = true;
    // The steps of Generate as they start (the till's status label).
    std::function<void(const QString&)> progress;

    // Enter in the order field: the already-issued question, then the load.
    bool OrderEntered(const QString& typed, const QDate& date);
    // Loads the sale into the work table; false when nothing was loaded.
    bool LoadSale(const QString& order, const QDate& date);
    void ComputeTotals();
    void ClearRecipient();
    bool LoadRecipient(const QString& customerCode);
    // Enter in the recipient's customer code: the code typed rewritten as
    // RecipientCode does and its recipient loaded; a code that is no number
    // is refused. False when nothing was loaded.
    bool RecipientCodeEntered(QString& typed);

    bool ValidateItems();
    bool ValidateIssuer();
    bool ValidateRecipient();
    // The screen's box the last refusal of the items or the recipient names
    // ("grdItens", "edtDestDoc", "edtDestCep"); empty when none did.
    QString refusedBox;
    // The recipient check of a note above 10000,00 or with a recipient's
    // name; true when it is not needed or passes.
    bool RecipientChecked();
    // "A nota já foi emitida...?" when the issuer has a note of the order
    // (not asked with OcultarAvisosNFCe); false when the user said No.
    bool ConfirmIssueAgain(const QString& order, const QDate& date);
    // Check digits; a text with anything but digits fails.
    static bool IsValidCpf(const QString& text);
    static bool IsValidCnpj(const QString& text);
    // 0 valid, 1 invalid for the state, 2 an unknown state.
    static int CheckStateRegistration(const QString& registration, const QString& state);
    // The consumer document field left: false with its warning.
    bool ConsumerDocumentLeft();
    // The number field left: the jump-over-the-sequence warning and right;
    // a jump a supervisor authorised is the note's number (authorisedNumber),
    // any other number typed gives way to the next of the series.
    void NumberFieldLeft();
    QString authorisedNumber;

    // "&Gerar NFCe": the checks, the note built, signed, checked, written
    // and stored "VALIDADA"; then, with `send`, the console sends it. False
    // when a check or the signing stopped it (nothing stored).
    bool Generate(bool send = true);
    // The path of the last note written.
    QString lastPath;

private:
    void step(const QString& text);
    bool loadOwnSale(const QString& order, const QDate& date);
    bool loadAttendance(const QString& order, const QDate& date);
    bool loadClothingSale(const QString& order, const QDate& date);
    bool loadWorkshopNote(const QString& order);
    // A work-table row of this note, numbered `item`, before its values.
    TempItem outsideItem(int item) const;
    void addSourceItem(const QSqlRecord& row, int item, const QString& unit, Money discount, const QString& baseCfop);
    // The customer of the suite's register, or of the workshop's (its one document).
    void fillRecipient(const QString& code, const QSqlRecord& customer, bool workshop = false);
    NFCeConsole& m_console;
    TdmNFCe& m_dm;
};

} // namespace nfce
