#pragma once
// The taxes report of the issued NF-e and NFC-e ("RELATÓRIO TRIBUTAÇÃO"):
// the rows of TdtmFiscal::qrRelTributacao grouped by operation and CFOP
// type, with the gross, discount, base and tax sums of each group and of
// the report.

#include "report/ReportDocument.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QSqlRecord>
#include <QString>

namespace fiscalreports {

// The kinds of the "TRIBUTAÇÃO" choice, in its order.
enum class TaxKind { Cfop = 0, Icms, Pis, Cofins, Csosn };

// The CNPJ pattern of the chosen company's CODCGC; "%%" (every issuer) when
// none is chosen.
QString IssuerFilter(const QString& codcgc);
// The store label: the company's name, or "TODAS AS EMPRESAS DO GRUPO" for
// every issuer.
QString StoreLabel(const QString& filter, const QString& companyName);
QString NoRecords();

// TfrmRelTributos (A4 portrait): the key, base, rate and tax heads by kind;
// the rate and tax columns hidden for the CFOP kind.
report::Document TaxesDocument(const QList<QSqlRecord>& rows, TaxKind kind, const QString& storeLabel, const QDate& from,
                               const QDate& to, const QDateTime& printed);

} // namespace fiscalreports
