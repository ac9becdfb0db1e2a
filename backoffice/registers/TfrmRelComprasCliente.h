#pragma once
// "COMPRAS POR CLIENTE": the issued coupon sales of one customer in a
// period, each with its items and its receivable instalments, laid out on
// the report layer.
#include "core/RowSet.h"
#include "report/ReportDocument.h"

#include <QDate>
#include <QString>

class TNucleo;

class TfrmRelComprasCliente {
public:
    explicit TfrmRelComprasCliente(TNucleo& nucleo);

    // The documents (qryGrupoNota) of the customer between the days, in the
    // stores whose code matches the pattern ("%" + store + "%"); the count.
    int Open(const QString& customer, const QDate& from, const QDate& to, const QString& storePattern);
    const RowSet& qryGrupoNota() const { return m_documents; }
    // Items and instalments of one document of the list.
    RowSet qryProdutosNota(const QString& number) const;
    RowSet qryParcelasCliente(const QString& number) const;

    // The printout: period "from à to", the customer's name.
    report::Document Build(const QString& periodText, const QString& customerName) const;

private:
    TNucleo& m_nucleo;
    QString m_customer, m_store;
    QDate m_from, m_to;
    RowSet m_documents;
};
