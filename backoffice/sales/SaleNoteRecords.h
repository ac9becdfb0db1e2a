#pragma once
// Shop documents brought one record at a time into the back office's tables:
// a sale note's header, item and payment line, a counted inventory line, a
// stock movement, a sale instalment and a store cash movement. An item of a
// confirmed note and a closed inventory line also move the product's stock
// row and log the movement once, in the same transaction as the record.
//
// Records come as texts by column name (any case). Each text is read by its
// column's type in the schema catalogue: whole numbers, decimal numbers in
// the program's number format, dd/mm/yyyy dates ("30/12/99" is an empty date
// in every date column, and "31/12/99" too in the header's DataEntrega) and
// texts that must fit their column. A text that does not read, or a column
// the operation does not write, refuses the whole record before anything is
// written.

#include "core/Money.h"

#include <QDate>
#include <QHash>
#include <QString>

#include <stdexcept>

class TNucleo;

namespace salenotes {

class RecordError : public std::runtime_error {
public:
    explicit RecordError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

class RecordImport {
public:
    using Record = QHash<QString, QString>;

    // A stock movement with its balances and dates already typed; its number
    // is taken by the database.
    struct StockMovementRecord {
        QString codemp, numdoc, tipdoc, codprd, obsdoc, nomresp;
        QDate dtadoc, dtamov;
        Money saldoAnterior, quanti, saldoAtual;
    };

    // The stock adjustment of one product, every value a text as the
    // records carry them. Direction "A" sets the stock to the quantity (a
    // count), "E" adds it, "S" takes it out.
    struct StockAdjustment {
        QString movement, salePrice, cost, item, document, date, quantity, systemQuantity, direction, size, line,
            internalCode, product, store;
    };

    // The empty date of every date column.
    static QString EmptyDate() { return QStringLiteral("30/12/99"); }
    // The header's delivery date is also empty as "31/12/99".
    static QString EmptyDeliveryDate() { return QStringLiteral("31/12/99"); }

    // user: who the movements name as responsible.
    RecordImport(TNucleo& nucleo, const QString& user);

    // Operation "I" writes the record (true); any other code writes nothing.
    // A record the database refuses (its key exists) leaves nothing written.
    bool Atualiza_Cadastro_Notven(const QString& operation, const Record& r);
    // An item of a confirmed, not cancelled note (its header already
    // written) moves the stock: status 1 as "VENDA", 2 "TRANSFERENCIA", 3
    // "COMPRA" by the item's direction (Entsai).
    bool Atualiza_Cadastro_Iteven(const QString& operation, const Record& r);
    bool Atualiza_Cadastro_Pagven(const QString& operation, const Record& r);
    // A closed line (status "1") sets the stock of the company's store to
    // the counted quantity.
    bool Atualiza_Cadastro_Invent(const QString& operation, const Record& r);
    // The store's stock row of the product moves by SaldoAtual - SaldoAnterior.
    bool Atualiza_Cadastro_MovEstoq(const QString& operation, const StockMovementRecord& m);
    // The card's security code is never kept, and of its number only the
    // last four digits.
    bool Atualiza_Cadastro_Faturas(const QString& operation, const Record& r);
    bool Atualiza_Cadastro_Sangrias(const QString& operation, const Record& r);

    // Moves one product's stock row and logs the movement, in one
    // transaction. A cost that is not a number leaves a new row without cost.
    void Ajusta_Estoque_Produto(const StockAdjustment& a);
    // Logs one movement unless the same company, document, day, product and
    // movement name is logged already; true when it was logged.
    bool Atualiza_Movimentacao_Itens(const QString& document, const QString& date, Money newBalance, Money quantity,
                                     Money oldBalance, const QString& movement, const QString& product, const QString& item,
                                     const QString& store);

private:
    QVariantMap adjustmentParams(const StockAdjustment& a) const;
    void insert(const QString& table, const QStringList& columns, const Record& r, const QHash<QString, QVariant>& fixed = {});

    TNucleo& m_nucleo;
    QString m_user;
};

} // namespace salenotes
