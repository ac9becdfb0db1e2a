#pragma once
// A customer's open instalments ("VENCIMENTOS"): every instalment still
// open with the interest a part-paid one has gathered since its last
// payment, the items of the sale behind the highlighted one, the total and
// average open amount and the printed due-date list; and the receipt of
// the instalments selected there ("PAGAMENTO DE TÍTULO"): interest, fine
// and discount proposed, the amount received spread from the oldest due
// date on (the remainder of the charges and discount on the last one), each
// instalment settled into the store cash, the payment vouchers,
// the remaining instalments on the roll and, for a card or debit form, the
// card operator's title net of its fee; the receipts and that title in one
// transaction.

#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/payables/FinanceScreens.h"
#include "report/Bands.h"

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <functional>
#include <memory>

class TNucleo;

namespace receivables {

// Money rounded to cents by the core's RoundDecimals: half up, a negative
// value cut toward zero.
Money RoundDecimals2(Money v);

class CustomerOpenInstalments {
public:
    CustomerOpenInstalments(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QString customer);

    static QString Heading() { return QStringLiteral("VENCIMENTOS"); }
    const QString& customer() const { return m_customer; }

    // The customer's open instalments (status 0, open above 0 at two
    // decimals), store-credit titles only with the box ticked, by due date
    // and title: Nomcli, idxcr1, Numtit, Codcli, Codemp, CodLoj, Codcre,
    // NumLote, Valor, Desconto, TotJuros, Protesto, Vlrpag, ValorP, venc,
    // Dias, historico, Numparc, DtaPag, saldo, IdConta, DESCRI, codope,
    // JurosAberto and TotalAberto; with the total and average open.
    void Refresh(bool storeCreditOnly);
    const RowSet& rows() const { return m_rows; }
    RowSet& rows() { return m_rows; }
    Money total() const { return m_total; }
    Money average() const { return m_average; }
    static QString FooterTotal(Money v) { return QStringLiteral("TOTAL EM COMPRAS : R$ ") + v.format(u"###,###,##0.00"); }
    static QString FooterAverage(Money v) { return QStringLiteral("MÉDIA POR COMPRA : R$ ") + v.format(u"###,###,##0.00"); }
    // Red: due before today with something open.
    static bool Overdue(const QSqlRecord& row, const QDate& today);

    // The items of the sale behind an instalment.
    QList<QSqlRecord> Items(int row) const;

    // F8: refused without a selection (" Você deve selecionar um Título a
    // ser baixado!") and without the authorisation (its box); the
    // authorisation is asked through the hook.
    std::function<bool()> requestAuthorisation;
    bool SettleAllowed(const QList<int>& selected);
    // The selected instalments, still open, oldest due date first: the rows
    // the receipt works on.
    QList<QSqlRecord> SettlementRows(const QList<int>& selectedInOrder) const;

    // F3: the 40-column roll (print type 1) and the A4 list (type 3) of the
    // instalments shown, titled "LISTA DE VENCIMENTOS".
    report::Layout DueDateList40() const;
    report::Layout DueDateListA4(const QDateTime& printed) const;

private:
    QList<QSqlRecord> fetch(const QString& extraCondition, const QVariantList& extraParams, bool storeCreditOnly) const;

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    QString m_customer;
    RowSet m_rows;
    Money m_total, m_average;
    std::unique_ptr<report::DataSet> m_data;
};

// A payment voucher of a receipt ("COMPROVANTE DE PAGAMENTO" of one
// instalment, "COMPROVANTE UNIFICADO" of them all).
struct Voucher {
    QString title, operation, value, reason;
};

class InstalmentSettlement {
public:
    // rows: the instalments, oldest due date first (SettlementRows); mode:
    // the program's settlement mode (2 receivables; any other fills nothing
    // and OK only closes).
    InstalmentSettlement(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session, QList<QSqlRecord> rows, int mode = 2);

    static QString Heading() { return QStringLiteral("PAGAMENTO DE TÍTULO"); }

    void Open(const QDate& today);
    bool rateEditable() const { return m_rateEditable; }

    bool LeaveDate(const QString& text);
    void LeaveRate(const QString& text);
    void LeaveInterest(const QString& text);
    void LeaveFine(const QString& text);
    // A discount above zero asks the authorisation every time; it passes
    // when granted and the authoriser's discount limit covers it, else its
    // box and the discount before stays. False when refused.
    std::function<bool()> requestAuthorisation;
    bool LeaveDiscount(const QString& text);
    void LeavePaymentForm(const QString& code, QString& note);
    // Entering the amount received: the final amount.
    Money EnterReceived() const { return m_final; }
    // More than the final amount shows the change due and takes the final.
    void LeaveReceived(const QString& text);
    bool okEnabled() const { return m_okEnabled; }

    // OK: every instalment, the card title and the audit rows in one
    // transaction, then the vouchers and the remaining instalments. False
    // when nothing was written (the reason shown).
    bool Confirm(const QString& paymentForm, const QString& document, const QString& note);
    // The vouchers of the last confirmation.
    const QList<Voucher>& vouchers() const { return m_vouchers; }
    // The remaining instalments' roll (TfrmRelParcelasRestantes40).
    report::Layout RemainingInstalments40(const RowSet& pending) const;

    const QList<QSqlRecord>& rows() const { return m_rows; }
    // The payment forms of the box (Codope, Descricao, TipDeb, TipCart).
    const QList<QSqlRecord>& paymentForms() const { return m_finance.qrModoPagamento().rows(); }
    QDate paymentDate() const { return m_date; }
    Money rate() const { return m_rate; }
    Money fineRate() const { return m_fineRate; }
    Money face() const { return m_face; }
    Money open() const { return m_open; }
    Money interest() const { return m_interest; }
    Money fine() const { return m_fine; }
    Money discount() const { return m_discount; }
    Money finalAmount() const { return m_final; }
    Money received() const { return m_received; }
    Money remaining() const { return m_remaining; }

private:
    bool isCardForm(const QString& code) const;
    void recomputeFinal();
    QString customerName() const;

    TNucleo& m_nucleo;
    TdmFinanceiro& m_finance;
    finance::Session m_session;
    QList<QSqlRecord> m_rows;
    int m_mode;
    Money m_parameterRate, m_parameterFine;
    QDate m_date;
    Money m_rate, m_fineRate, m_face, m_open, m_interest, m_fine, m_discount, m_final, m_received, m_remaining;
    bool m_rateEditable = true;
    bool m_okEnabled = false;
    QList<Voucher> m_vouchers;
    mutable std::unique_ptr<RowSet> m_pendingCopy;
    mutable std::unique_ptr<report::DataSet> m_pendingData;
};

} // namespace receivables
