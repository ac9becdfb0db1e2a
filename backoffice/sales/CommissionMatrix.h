#pragma once
// The commission rate matrix of the department, customer and seller
// commission reports: one row per key (seller or customer) with the sales
// and the commission under each of the first six distinct rates of the
// rate register, ascending, as columns Venda1 .. Venda6 and Comissao1 ..
// Comissao6, and their totals. A missing rate in the register is a value
// of its own and comes first; a line whose rate is not among the first six
// is added nowhere, not even to the totals.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

#include <optional>

namespace commissions {

using Rate = std::optional<Money>;   // nullopt: a missing rate

struct MatrixLine {
    QString key, name;   // the row's code and name
    Rate rate;
    Money total, value;
};

struct Matrix {
    // Codfun, Nomabv, Venda1 .. Venda6, Comissao1 .. Comissao6, TotalVenda,
    // TotalComissao, ordered by Codfun as text.
    RowSet rows;
    // The first six distinct rates, ascending (the column headings).
    QList<Rate> rates;
};

// Every value of a rate column of a register table (one per row).
QList<Rate> RegisterRates(QSqlDatabase db, const QString& table, const QString& column);
Matrix RateMatrix(const QList<Rate>& registerRates, const QList<MatrixLine>& lines);
// A heading of the matrix: "##0.00%", or "%" for a column without a rate.
QString RateHeading(const QList<Rate>& rates, int column);

} // namespace commissions
