#pragma once
// The orders and notes data module: the numbering of transfers and purchase
// notes and the payment lines of a document with their instalments.

#include "backoffice/sales/TdtmVenda.h"
#include "core/Money.h"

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

    // ---- shared datasets over one document (number, store, date, status)
    // Items with their line's NCM, by item.
    int OpenNoteItems(const QString& number, const QString& store, const QDateTime& date, int status);
    const RowSet& qrItensNota() const { return m_items; }
    // Items with the brand name (through product and line), by item.
    int OpenNoteItemsWithBrand(const QString& number, const QString& store, const QDateTime& date, int status);
    const RowSet& tbIteven() const { return m_itemsWithBrand; }
    // Totpag and Tottroco: the sums of Vlrpag and Troco of the payment lines.
    void OpenPaymentSums(const QString& number, const QString& store, const QDateTime& date);
    const RowSet& qrSomaPag() const { return m_paymentSums; }
    // The payment lines joined with their forms.
    int OpenPaymentLinesWithForms(const QString& number, const QString& store, const QDateTime& date);
    const RowSet& qrSomaPags() const { return m_paymentForms; }
    // The payment lines with the form, its kind flags, the paying customer and
    // the name of the customer's associate.
    int OpenNotePayments(const QString& number, const QString& store, const QDateTime& date);
    const RowSet& qrPagNota() const { return m_notePayments; }
    // sp_NotaFatura: the routine Sp_Nota_Fatura over one document, a row an
    // item (a document without items one row with empty item columns); kind
    // "S" reads the party from the customers, any other from the suppliers.
    int OpenNoteInvoice(const QString& number, const QDateTime& date, const QString& store, const QString& kind, int status);
    const RowSet& sp_NotaFatura() const { return m_noteInvoice; }
    // A sale's instalments for the payment booklets, by due date.
    int OpenSaleInstalments(const QString& number, const QString& store, const QDateTime& date);
    const RowSet& qrVencimentosVenda() const { return m_saleInstalments; }
    // Every customer with the Combo text name + "-" + address, by name.
    int OpenCustomers();
    const RowSet& qrclientes() const { return m_customers; }
    // Purchase orders with the company's and the supplier's corporate names.
    int OpenPurchaseOrders();
    const RowSet& qrPedidosCompra() const { return m_orders; }

    // ---- highest values of the next-number operations (0 when none)
    int MaxOrderItem(const QString& company, const QString& order);
    // The next line number of an order (sales and purchase orders alike),
    // read under the lock of the counter ("tbPedidos02", order), which the
    // caller's transaction holds until its line is written.
    static int NextOrderItem(QSqlDatabase c, const QString& order);
    QString MaxDocumentNumber(int status, const QString& store, int year);
    int LatestDocumentYear(int status, const QString& store);
    int MaxDocumentItem(const QString& number, const QString& store, const QDateTime& date, int status);
    // Highest line of one cargo manifest (0 when none).
    int MaxManifestItem(const QString& manifest, const QDateTime& date, const QString& company);

    // ---- cargo manifests (their numbers: manifests::NextNumber,
    // backoffice/stock/StockDocuments.h)
    struct ManifestLine {
        QString manifest, company;
        QDateTime date;
        QString note, noteStore;
        QDateTime noteDate;
        Money value, grossWeight;
        int volumes = 0;
    };
    // Numbers the line one past the manifest's highest (1 for the first) and
    // inserts it, under the counter "tbMancar02" of the manifest, so two
    // workstations adding to one manifest never take one line number.
    int AppendManifestLine(const ManifestLine& line);

    // ---- the purchase-order summary: a work table of this workstation's
    // connection (Seq "yymm", Mes "mm/yy", Valor), emptied when opened.
    void OpenPurchaseOrderSummary();
    // A Seq longer than 4 or a Mes longer than 5 characters is refused.
    void AddPurchaseOrderSummary(const QString& seq, const QString& month, Money value);
    // The rows by Seq.
    int ReadPurchaseOrderSummary();
    const RowSet& tbResumoPedidoCompra() const { return m_orderSummary; }

    // NumeroNf and Selo of a document; CodECF (last fiscal coupon) of every
    // ContaNotas row.
    void SetDocumentFiscalNumber(const QString& number, const QString& store, const QDateTime& date, int status,
                                 const QString& fiscalNumber, const QString& seal);
    void SetLastCouponNumber(const QString& coupon);

private:
    void reopenInstalments();

    TNucleo& m_nucleo;
    RowSet m_noteInvoice;
    RowSet m_items, m_itemsWithBrand, m_paymentSums, m_paymentForms, m_notePayments, m_saleInstalments, m_customers, m_orders;
    RowSet m_paymentLines;
    RowSet m_instalments;
    RowSet m_orderSummary;
};
