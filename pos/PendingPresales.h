#pragma once
// The pending pre-sales of the till: the sale notes of a store and till
// registered by the attendance programs and not yet paid (status 1, not
// issued, not cancelled), newest first, with the payments and the items of
// the one chosen. Whatever the dates, every pending note is listed.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

class PendingPresales {
public:
    explicit PendingPresales(QSqlDatabase db) : m_db(db) {}

    // The list's filters; an empty code matches every store, till or
    // operator. The dates are kept, and filter nothing.
    struct Filters {
        QString store, registerCode, operatorCode;
        QDate from, to;
        QString extra1, extra2;
    };
    void SetFilters(const Filters& f) { m_filters = f; }
    const Filters& filters() const { return m_filters; }

    // qryVendas: Numnfi, Dtanfi, Horven, Codloj, Vlrnfi, Codcli, Nomcli (the
    // customer's name, or the name typed at the attendance program), Codven,
    // Nomabv; by date and number, newest first. The number of rows.
    int OpenDocuments();
    const QList<QSqlRecord>& documents() const { return m_documents; }
    // qryPag: descri, vlrpag (paid less change), qtdprc of a document, by item.
    int OpenPayments(const QString& number, const QDateTime& date);
    const QList<QSqlRecord>& payments() const { return m_payments; }
    // qryItens: itens, entsai, codigopadrao, codprd, desprd, qtdped, undped,
    // prcven, descitem, precototal of a document, by item.
    int OpenItems(const QString& number, const QDateTime& date);
    const QList<QSqlRecord>& items() const { return m_items; }

private:
    QSqlDatabase m_db;
    Filters m_filters;
    QList<QSqlRecord> m_documents, m_payments, m_items;
};
