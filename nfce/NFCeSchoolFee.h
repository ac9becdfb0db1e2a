#pragma once
// The rules of the school-fee NFC-e screen TfrmNFCeEscolar, without a
// window. Where the suite runs at a school (WJXClienteTipoCadastro 2) the
// NFC-e is issued for monthly fees: the student found by enrolment number,
// each fee (month and amount) written into the work table as a service item
// (LC 116 item 08.01, ISS at the issuer's rate), the totals computed here,
// one payment form for the whole note. The issue itself (number under the
// counter lock, document, signing, file, the "VALIDADA" row, the send) is
// the sale screen's, NFCeSale::Generate; the note has no order.

#include "nfce/NFCeSale.h"

#include "core/Money.h"

#include <QString>

#include <optional>

namespace nfce {

class NFCeSchoolFee {
public:
    explicit NFCeSchoolFee(NFCeConsole& console);

    // The fee item's fixed values.
    static constexpr const char* kServiceCode = "08.01";
    static constexpr const char* kFeeCode = "000001";
    static Money ApproxTaxRate() { return Money::fromRaw(124200); } // 12.42 %

    QString enrolment;   // MATRÍCULA
    QString student;     // the student's name (lblAluno)
    QString month;       // MENSALIDADE: the six digits MMYYYY
    QString amount;      // VALOR as typed

    NFCeSale& sale() { return m_sale; }
    // The issuer's ISS rate, read when the screen opens.
    Money issRate() const { return m_issRate; }

    // Opening the screen: the issuer's ISS rate, series and next number,
    // the work table emptied, the student fields cleared.
    void FormShow();
    // Leaving the enrolment field: the student's name (empty when none).
    void EnrolmentLeft();
    // An amount as the field shows it: "150", "150,00", "150,5" (a "."
    // typed is a "," already): digits and one decimal comma, up to four
    // places. Anything else ("1,234,56", a thousands mark) gives nullopt.
    static std::optional<Money> ReadAmount(const QString& typed);
    // The student, month/year and amount checks with their warnings; the
    // field of the last refusal (None when the checks passed), for the
    // screen to put the focus in.
    enum class FeeField { None, Student, Month, Amount };
    bool ValidateFee();
    FeeField refusedField = FeeField::None;
    // "Incluir": the fee as an item when the checks pass.
    bool AddFee();
    // Computes the item's tax values, writes one work-table row and
    // recomputes the totals (rates in percent).
    void AddFeeItem(const QString& description, const QString& serviceCode, Money fee, Money issRate, Money pisRate,
                    Money cofinsRate, Money approxRate);
    int NextItemNumber();
    void ClearStudentFields();
    // "Limpar": the work table emptied.
    void ClearItems();
    // "Calcular Impostos": every row's tax values from its rates again.
    void ComputeTaxes();
    // The note's totals from the work table: a fee row counts as a service
    // whatever its ISS rate (ICMS rows as goods).
    void ComputeTotals();
    // "&Gerar NFCe" may be pressed (the note total above zero).
    bool CanGenerate() const;
    int itemCount() const { return m_items; }
    // "&Gerar NFCe" with the payment chosen (0 Dinheiro, 1 Cheque, 2
    // Débito, 3 Crédito); false when a check stopped it.
    bool Generate(int paymentForm, bool send = true);

private:
    NFCeConsole& m_console;
    TdmNFCe& m_dm;
    NFCeSale m_sale;
    Money m_issRate;
    int m_items = 0;
};

} // namespace nfce
