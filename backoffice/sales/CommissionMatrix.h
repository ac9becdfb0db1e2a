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

// The discount an item takes off its total for a commission: its share, by
// list price (Vlrtab), of what its document's header discount (Descon) holds
// beyond the discounts its own lines carry (Iteven.DescItem). A sale note
// keeps its discount on the header alone, so its items share all of it; the
// till spreads a coupon discount over the lines themselves (each line's
// PrecoTotal is already net of its share, DescItem keeps the share), so a
// coupon's items take nothing more off: spreading Descon over them again
// would take the coupon discount twice and pay commission on less than the
// sale's net. A document without list-price total spreads nothing.
Money DocumentDiscountShare(const Money& itemTotal, const Money& headerDiscount, const Money& linesDiscount, const Money& listTotal);
// The discounts the lines of each document of alias `n` carry, as the
// column ld.DescItens (null for a document without lines): a join of the
// items dated in the half-open period of its two bound parameters, which
// come before the statement's others.
QString LinesDiscountJoin();

} // namespace commissions
