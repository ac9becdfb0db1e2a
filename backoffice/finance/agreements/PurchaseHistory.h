#pragma once
// "HISTÓRICO DE COMPRA" (TfrmInfCompraValCliente): a customer's coupon sales
// whose vehicle plate matches the pattern the opener gives, with the total
// and the average purchase, and the reprint of a sale. A document without a
// plate matches the pattern as an empty plate; nothing is written.

#include "core/Money.h"
#include "core/RowSet.h"

#include <QSqlDatabase>
#include <QString>

class TNucleo;

namespace agreements {

class PurchaseHistory {
public:
    PurchaseHistory(TNucleo& nucleo, QSqlDatabase db);

    static QString Heading() { return QStringLiteral("HISTÓRICO DE COMPRA"); }

    // Dtanfi, Codloj, Numnfi, Vlrnfi, Codcli, Nomcli, Status, Troca, oldest first.
    void Open(const QString& customer, const QString& platePattern);
    const RowSet& rows() const { return m_rows; }
    Money total() const { return m_total; }
    Money average() const { return m_average; }
    // "TOTAL EM COMPRAS : R$ 1.234,56", "MÉDIA DE COMPRAS POR CUPOM : R$ 411,52"
    QString totalText() const;
    QString averageText() const;

    // F6: false, with the box, when this terminal may not reprint sales.
    bool ReprintAllowed() const;

private:
    TNucleo& m_nucleo;
    QSqlDatabase m_db;
    RowSet m_rows;
    Money m_total, m_average;
};

} // namespace agreements
