#pragma once
// The commission reports' data: commission = base x rate / 100, the base
// and the rate taken per kind of report.
//
//  - The seller commission dialog (COMISSÃO DE VENDEDORES): by payment form
//    and by department (TdtmVenda), by product, the customer and seller rate
//    matrices (CommissionMatrix.h), receipts and orders, analytic or
//    synthetic.
//  - The employee commission dialog (COMISSÃO): managers, collectors and
//    sellers on liquidity (receipts of instalments at the store tills and in
//    the company cash book, cash sales, returns and exchanges) or on sales;
//    one row per movement: Nomabv, nomcli, Comissao, Totpago, TotComissao,
//    Responsavel, local, data.
//  - Executors (service items) and deliverers (delivery fees).
//
// Reversals, returns and negative exchanges enter with negative bases. The
// collector of an instalment without one, and a receipt whose originating
// sale has no seller, read "00000". Codes and patterns are LIKE patterns:
// "%%" matches every value.

#include "backoffice/sales/CommissionMatrix.h"
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

class TNucleo;

namespace commissions {

class CommissionData {
public:
    explicit CommissionData(TNucleo& nucleo);

    // ---- the seller commission dialog (the period inclusive)
    // P&roduto: Nomfun, Codope and Comvst (the product rate), Descri
    // "Produtos com Comissão de", Totope, desconto; by Nomfun, rate.
    int OpenProductCommission(const QString& seller, const QDate& from, const QDate& to);
    // &Cliente and &Vendedor: the rate matrices; seller empty for the
    // synthetic form (one row per seller), else one row per customer of
    // the seller's documents.
    int OpenCustomerCommissionMatrix(const QString& seller, const QDate& from, const QDate& to);
    int OpenSellerCommissionMatrix(const QString& seller, const QDate& from, const QDate& to);
    // &Recebimento (and &Liquidação): Nomabv, Nomcli, Comissao, Totpago,
    // TotComissao; analytic for one seller, synthetic per creditor
    // (Nomcre).
    int OpenReceiptCommission(const QString& seller, const QDate& from, const QDate& to);
    int OpenCreditorReceiptCommission(const QDate& from, const QDate& to);
    // &Pedido: analytic per customer of one seller, synthetic per seller.
    int OpenOrderCommission(const QString& seller, const QDate& from, const QDate& to);

    // ---- the employee commission dialog
    int OpenCollectorCommission(const QString& collector, const QString& company, const QDate& from, const QDate& to);
    int OpenManagerReceiptCommission(const QString& manager, const QString& company, const QDate& from, const QDate& to);
    int OpenSellerReceiptCommission(const QString& seller, const QString& company, const QDate& from, const QDate& to);
    int OpenManagerSaleCommission(const QString& manager, const QString& company, const QDate& from, const QDate& to);
    int OpenSellerSaleCommission(const QString& seller, const QString& company, const QDate& from, const QDate& to);

    // ---- executors and deliverers
    // Synthetic: CODIGO, Funcionario, Servico (count), vl_Bruto,
    // vl_Desconto, vl_Liquido, comissao, vl_Comissao, by CodFun.
    int OpenExecutorCommission(const QDate& from, const QDate& to);
    // Analytic: NOTA, DATA, SERVICO, vl_bruto, vl_desconto, vl_liquido,
    // comissao, vl_comissao of one executor, by NOTA, DATA.
    int OpenExecutorServices(const QString& executor, const QDate& from, const QDate& to);
    // Nomfun, VlrTaxa, TotTaxas (documents), VlrCom, per deliverer and fee.
    int OpenDeliveryCommission(const QDate& from, const QDate& to);

    // The employees a dialog lists: distinct codfun, nomfun of the roles.
    QList<QPair<QString, QString>> EmployeesOfRoles(const QStringList& roles);
    // codemp and codemp + "-" + nomfan of every company.
    QList<QPair<QString, QString>> Companies();

    // The rows of the report last opened, and the matrix headings.
    const RowSet& rows() const { return m_rows; }
    const QList<Rate>& rates() const { return m_rates; }

private:
    QSqlDatabase connection() const;
    struct Movement;
    // The two repairs every receipt-based batch runs first, whatever it
    // shows: the missing customer of sale instalment plans (tbContasReceber)
    // from their sale, and the missing issue date of titles (tbContas00)
    // from the plan rows of their instalments' documents.
    void repairReceiptData(QSqlDatabase c);
    QList<Movement> receiptMovements(QSqlDatabase c, const QString& company, bool byTitleCompany, const QDate& from,
                                     const QDate& to);
    QList<Movement> saleMovements(QSqlDatabase c, const QString& company, const QDate& from, const QDate& to);
    int liquidity(const QString& manager, const QString& seller, const QString& company, const QDate& from, const QDate& to);
    int salesBasis(bool manager, const QString& employee, const QString& company, const QDate& from, const QDate& to);
    int matrix(bool byCustomerRate, const QString& seller, const QDate& from, const QDate& to);
    void setRows(const QStringList& names, const QList<QVariantList>& values);

    TNucleo& m_nucleo;
    RowSet m_rows;
    QList<Rate> m_rates;
};

} // namespace commissions
