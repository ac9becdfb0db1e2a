#pragma once
// The A4 layouts of the commission reports over the rows of CommissionData
// and TdtmVenda. Every page header prints the company's legal name
// (qrlblEmpresa), the printing date and time, the page number, the title
// and the period line (lblPeriodo, or lbli and lblf); money and rates print
// with "###,###,##0.00".

#include "core/RowSet.h"
#include "report/Bands.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace commissionlayouts {

// The rows of a data module as the layouts' data set.
class Rows : public report::DataSet {
public:
    explicit Rows(const RowSet& rows) : m_rows(rows) {}
    int rowCount() const override { return m_rows.count(); }
    QVariant value(int row, const QString& field) const override;

private:
    RowSet m_rows;
};

// The seller commission dialog: by payment form, department and product
// (TfrmRelComissaoporPagamento, TfrmRelComissaoporDepartamento,
// TfrmRelComissaoporProduto).
report::Layout PaymentForm(const report::DataSet& rows);
report::Layout Department(const report::DataSet& rows);
report::Layout Product(const report::DataSet& rows);
// The rate matrices: lblC1 .. lblC6 hold the rate headings; the first
// heading is "COLABORADOR" or the seller's name.
enum class MatrixKind { DepartmentGeneral, CustomerAnalytic, CustomerGeneral, SellerAnalytic, SellerGeneral };
report::Layout Matrix(const report::DataSet& rows, MatrixKind kind, const QString& firstHeading, const QStringList& rateHeadings);
// The rate-and-total bodies: receipts and orders, analytic or synthetic.
enum class RateTotalKind { ReceiptAnalytic, ReceiptSynthetic, OrderAnalytic, OrderSynthetic };
report::Layout RateTotal(const report::DataSet& rows, RateTotalKind kind, const QString& firstHeading);
// The employee commission dialog's ten layouts.
enum class Employee { Manager, ManagerSale, Collector, Seller, SellerSale };
report::Layout EmployeeAnalytic(const report::DataSet& rows, Employee kind);
report::Layout EmployeeSynthetic(const report::DataSet& rows, Employee kind);
// Executors and deliverers.
report::Layout ExecutorGeneral(const report::DataSet& rows);
report::Layout Executor(const report::DataSet& rows);
report::Layout Delivery(const report::DataSet& rows);

// Sets a label's text when the layout has it.
void setLabel(report::Layout& l, const QString& name, const QString& text);
// The printer choice, then the modal preview of the layout; false when the
// program has no page output.
bool Preview(const report::Layout& l);

} // namespace commissionlayouts
