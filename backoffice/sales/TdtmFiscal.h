#pragma once
// The fiscal lists data module, for now the monthly Simples Nacional rates of
// each company (tbFiscalAliqSimplesNacional) and the store's CNPJ.

#include "core/Money.h"

#include <QSqlDatabase>
#include <QString>

class TNucleo;

class TdtmFiscal {
public:
    explicit TdtmFiscal(TNucleo& nucleo);

    // codcgc of the company "00" + store; empty when it cannot be read.
    void GetStoreCnpj(const QString& store, QString& cnpj);

    // company: "00" + store; year and month as integers.
    bool SimplesRatesMissing(const QString& company, int year, int month);
    // IRPJ + CSLL + COFINS + PIS + CPP (+ ICMS). The row must exist: a month
    // without one is refused.
    Money GetSimplesRateWithoutIcms(const QString& company, int year, int month);
    Money GetSimplesRateWithIcms(const QString& company, int year, int month);
    // The month's row, once: a month that already has its row is left as it
    // is and 0 is returned (the check and the insert run under the month's
    // lock). The audit entry follows a row written.
    int InsertSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                           Money cpp, Money icms, const QString& system, const QString& user);
    int UpdateSimplesRates(const QString& company, int year, int month, Money irpj, Money csll, Money cofins, Money pis,
                           Money cpp, Money icms, const QString& system, const QString& user);

private:
    QSqlDatabase connection() const;
    Money rate(const QString& company, int year, int month, bool withIcms);

    TNucleo& m_nucleo;
};
