#pragma once
// The touch attendance's two other recorded documents: the lines recorded
// as a quote (screen function 29, status 5, no stock moved) and a return
// (function 41, status 6 under the "DEV" nature, issued, its amount
// credited to the returned order). The writing is the attendance's
// (AttendanceConfirmation::SaveQuote, DocumentRecovery::RegisterReturn);
// this class holds the touch build's checks, questions and English texts.

#include <QString>

#include <functional>
#include <optional>

class TNucleo;

namespace attendance {
class AttendanceConfirmation;
class AttendanceScreenRules;
class DocumentRecovery;
}

namespace tactivo {

class TouchRecordedDocuments {
public:
    TouchRecordedDocuments(TNucleo& nucleo, attendance::AttendanceScreenRules& rules, attendance::AttendanceConfirmation& confirmation,
                           attendance::DocumentRecovery& recovery);

    // The consumer form (clienteOrcamento on): the name, nullopt when cancelled.
    std::function<std::optional<QString>()> consumerName;
    // The supervisor's authorisation (mode, level, right).
    std::function<bool(int, int, const QString&)> requestAccess;
    // The recorded document printed (number, status).
    std::function<void(const QString&, int)> print;

    // Function 29: the quote's number, empty when nothing was recorded
    // (the lines then stay).
    QString RecordQuote();
    // Function 41: the return's number, empty when refused.
    QString RecordReturn();
    // The sale total below zero and a "DEV" nature; otherwise its notice.
    bool ValidateReturn();

    static QString NeedsItemsText() { return QStringLiteral("FOR THIS FUNCTION IT IS MANDATORY TO ADD GRID ITEMS"); }
    static QString QuoteQuestion() { return QStringLiteral("ARE YOU SURE TO RECORD THIS BUDGET?"); }
    static QString IssueQuoteQuestion(const QString& number);
    static QString QuoteErrorText(const QString& error);
    static QString NeedsResponsibleText() { return QStringLiteral("FOR THIS OPERATION IT IS MANDATORY TO REPORT THE RESPONSIBLE CODE"); }
    static QString ReturnQuestion() { return QStringLiteral("ARE YOU SURE TO RECORD THIS RETURN?"); }
    static QString AddReturnProductsText() { return QStringLiteral("ADD RETURN PRODUCTS"); }
    static QString NoReturnNatureText() { return QStringLiteral("NO EXCHANGE RETURN OPERATION"); }

private:
    TNucleo& m_nucleo;
    attendance::AttendanceScreenRules& m_rules;
    attendance::AttendanceConfirmation& m_confirmation;
    attendance::DocumentRecovery& m_recovery;
};

} // namespace tactivo
