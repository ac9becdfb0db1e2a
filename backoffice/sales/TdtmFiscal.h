#pragma once
// The fiscal lists data module: the NFC-e and NF-e lists printed from the
// documents list, the ICMS list of purchase entries, and the monthly Simples
// Nacional rates of each company (tbFiscalAliqSimplesNacional).

#include "core/RowSet.h"
#include "core/Money.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QVariantList>

#include <optional>

class TNucleo;

class TdtmFiscal {
public:
    explicit TdtmFiscal(TNucleo& nucleo);

    // NFC-e lists (dates dd/mm/yyyy, both days whole; an empty store lists
    // every store). Real documents (production environment) authorised,
    // cancelled or denied; cancelled and denied ones carry no ICMS. The
    // customer name is the trade name in the payment list when the
    // computer's WJXClienteTipoCadastro is 2. Return the row count.
    int OpenNfceList(const QString& from, const QString& to, const QString& store, const QString& computer);
    int OpenNfcePaymentList(const QString& from, const QString& to, const QString& store, const QString& computer);
    int OpenNfceCfopList(const QString& from, const QString& to, const QString& store, const QString& computer);
    // NF-e lists: the emitter is the store's CNPJ when a store is given.
    int OpenNfeList(const QString& from, const QString& to, const QString& store);
    int OpenNfeCfopList(const QString& from, const QString& to, const QString& store);
    // Purchase entries of the companies whose code is like the pattern, one
    // row per entry and item ICMS rate; opens qry.
    int OpenEntryIcmsList(const QString& companyPattern, const QDate& from, const QDate& to);

    // The taxation report of the real authorised or denied NF-e and NFC-e
    // emitted in the period by the CNPJs like the pattern (the NFC-e of
    // whole days, the NF-e up to the start of the end day: NfePeriod),
    // grouped by grouping 0 CFOP, 1 ICMS situation, 2 PIS situation, 3
    // COFINS situation, 4 CSOSN (1 to 4 also by rate). First brings the
    // stored Simples percentage and value of every NF-e and NFC-e item up
    // to date, whatever its period, issuer or situation (a month without
    // rates keeps its percentage). Opens qrRelTributacao; returns the row
    // count.
    int OpenTaxationReport(const QString& cnpjPattern, int grouping, const QDate& from, const QDate& to);
    const RowSet& qrRelTributacao() const { return m_taxation; }

    const RowSet& qry() const { return m_qry; }
    const RowSet& qryRelNFCe() const { return m_nfce; }
    const RowSet& qryRelNFCePagamento() const { return m_nfcePayment; }
    const RowSet& qryRelNFCeCFOP() const { return m_nfceCfop; }
    const RowSet& qryRelNFe() const { return m_nfe; }
    const RowSet& qryRelNFeCFOP() const { return m_nfeCfop; }

    // NFC-e of the company's CNPJ still to send (validated, without a state
    // or refused as unknown to the authority) of the tills like the
    // pattern, in the environment (0 production, 1 homologation, any other
    // both), issued more than days days before today (every one without
    // days).
    int CountPendingValidatedNfce(const QString& company, const QString& tillPattern, int environment,
                                  std::optional<int> days = std::nullopt);

    // The period of the NF-e in the fiscal lists and reports: from the start
    // of the first day to the start of the last day, that instant taken
    // ("column >= ? AND column <= ?" with NfePeriodValues); the NFC-e run to
    // the end of the last day (db::wholeDays).
    static QString NfePeriod(const QString& column);
    static QVariantList NfePeriodValues(const QDate& from, const QDate& to);

    // codcgc of the company "00" + store; empty when it cannot be read.
    void GetStoreCnpj(const QString& store, QString& cnpj);

private:
    QSqlDatabase connection() const;
    enum class NfceOrder { Plain, Payment, Cfop };
    int openNfce(RowSet& set, const QString& from, const QString& to, const QString& store, const QString& computer, NfceOrder order);
    int openNfe(RowSet& set, const QString& from, const QString& to, const QString& store, bool byCfop);
    QString emitterClause(const QString& store, const QString& column, QVariantList& params);

    RowSet m_taxation;
    RowSet m_qry, m_nfce, m_nfcePayment, m_nfceCfop, m_nfe, m_nfeCfop;

    TNucleo& m_nucleo;
};
