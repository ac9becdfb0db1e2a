#pragma once
// The orders and notes data module: the numbering of transfers and purchase
// notes and the payment lines of a document with their instalments.

#include "backoffice/sales/TdtmVenda.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

class TNucleo;

class Tdmpedidos {
public:
    explicit Tdmpedidos(TNucleo& nucleo);

    QSqlDatabase connection() const;

    // Per store, continuing the year of the latest document of the kind.
    void NextDocumentNumber(int status, const QString& store, QString& number);
    void NextTerminalDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                    QString& number);
    // modoCaixa 0: the terminal's sequence; otherwise sales (status 1) through
    // the routine sp_IDNota and the other kinds through NextDocumentNumber.
    void AllocateDocumentNumber(const QString& store, const QString& terminal, const QString& year, int status,
                                QString& number);

    // Payment lines of a document with the form's Descri, by item; the
    // instalments of the current line follow every move.
    int OpenDocumentPaymentLines(const QString& number, const QDateTime& date, const QString& store);
    bool MovePaymentLine(int row);
    const RowSet& qrPagamentoNota() const { return m_paymentLines; }
    // tbContasReceber of the current payment line, with the customer's name.
    const RowSet& qrParcelasPagto() const { return m_instalments; }

private:
    void reopenInstalments();

    TNucleo& m_nucleo;
    RowSet m_paymentLines;
    RowSet m_instalments;
};
