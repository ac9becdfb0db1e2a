#pragma once
// Production orders ("ORDEM DE COMPOSIÇÃO") without their widgets: the
// editor's numbering, product lookup, kit explosion with its shortage check,
// items and save; the list's confirmation, reversal and deletion. Header
// tbPCP01, items tbPCP02; the stock is moved by the routine
// Sp_Movimenta_Producao, the line re-priced by TdtmProduto::SetLinePrices.

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;

namespace production {

namespace texts {
inline const QString NotFound = QStringLiteral("CÓDIGO NÃO LOCALIZADO!!!");
inline const QString ShortageTitle = QStringLiteral("SEM ESTOQUE DISPONÍVEL");
inline const QString ZeroQuantity = QStringLiteral("Nota com valor produzido zerado!");
inline const QString AlreadyConfirmed = QStringLiteral("Nota já confirmada No Estoque!");
inline const QString NotConfirmed = QStringLiteral("Nota não confirmada no Estoque!");
inline const QString Question = QStringLiteral("Você tem Certeza de Realizar esta Operção?");
inline const QString ConfirmTitle = QStringLiteral("Confirmação de Nota");
inline const QString ReverseTitle = QStringLiteral("Estorno de Nota");
inline const QString DeleteQuestion = QStringLiteral("Deseja Realmente Excluir esta Nota?");
} // namespace texts

struct Product {
    QString codprd, code, description, unit;
};

struct ExplosionResult {
    bool ok = true;
    QString shortageText;   // the box's text when components are short
    int items = 0;
};

class ProductionOrders {
public:
    ProductionOrders(TNucleo& nucleo, int productMode);

    // The next order number, "0000001" to "9999999", reserved under the
    // counter "tbPCP01" until the header is written, so the exploded items
    // and the header carry one number and two workstations never share it.
    QString NextNumber();
    // Short numeric codes zero-filled to 6 (10 in the size-grid mode).
    QString PadCode(const QString& code) const;
    // The finished product by bar code or internal code (the process store's
    // stock row when it has one).
    std::optional<Product> FindProduct(const QString& code);

    // Explodes the product's kit into the order's items for the quantity
    // produced: refused, writing nothing, when a component's process-store
    // stock is below produced x quantity; otherwise each component's item is
    // replaced (appended at the end with a new number), all in one
    // transaction.
    ExplosionResult ExplodeKit(const QString& number, const QString& productCode, Money produced);

    QList<QSqlRecord> Items(const QString& number);
    // Deletes one item and renumbers the rest 1, 2, ...
    void DeleteItem(const QString& number, int item);

    struct Header {
        QString number;
        QDate date;
        QString productCode, description, unit;
        Money produced;
    };
    // Inserts (new) or updates the header with the items' totals and writes
    // the audit row.
    void Save(const Header& h, bool isNew, const QString& user);

    // The list's period rows (tbPCP01 P1).
    QList<QSqlRecord> List(const QDate& from, const QDate& to, const QString& orderClause);

    // F4 / F10 on the order of that key: the stock moved, the audit row, and
    // (confirmation) the product's line re-priced from the order's totals.
    // Refusals throw std::runtime_error with the list's text.
    void Confirm(int idxpcp01, const QString& user);
    void Reverse(int idxpcp01, const QString& user);
    // Del: refused for a confirmed order; the header and its items in one
    // transaction.
    void Delete(int idxpcp01, const QString& user);

private:
    QSqlDatabase connection() const;
    std::optional<QSqlRecord> order(int idxpcp01);
    void renumber(const QString& number);

    TNucleo& m_nucleo;
    int m_mode;
};

} // namespace production
