#pragma once
// The data-access module: the first module a program creates. It holds the
// program's connections (the main one, which Tconexao opens, and the local
// work database in the program's TEMP folder) and the shared lookups.

#include "core/Money.h"

#include <QDate>
#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

class TNucleo;

class TdmDataAccess : public QObject {
    Q_OBJECT
public:
    explicit TdmDataAccess(QObject* parent = nullptr);
    ~TdmDataAccess() override;
    static TdmDataAccess* instance();

    // Conexao_ADO: the program's main connection.
    QSqlDatabase Conexao_ADO() const;
    // dbLocal: the local work database (invalid when the program has no TEMP folder).
    QSqlDatabase dbLocal() const;

    // kind 0: company name (Razsoc), 1: trade name (Nomfan); empty when the
    // company is not found or the value is null.
    QString GetCompanyName(int kind, const QString& companyCode);

    // A customer's bonus entry: the next entry number of the ledger, the
    // customer's last final value as opening value (0 for a first entry),
    // final = opening + credit - debit. Returns the entry number. The entry
    // number is taken under the lock of the counter "tbClienteBonus".
    int InsertCustomerBonus(const QString& storeId, const QString& customerId, const QString& documentId,
                            const QString& documentDate, const QString& description, Money credit, Money debit);
    // The same on a given connection.
    static int InsertCustomerBonus(QSqlDatabase c, const QString& storeId, const QString& customerId,
                                   const QString& documentId, const QString& documentDate, const QString& description,
                                   Money credit, Money debit);

    // Stock movement of one item: the store's Estoq row (created when
    // missing) and its tbMovEstoq row, in one transaction.
    struct StockMovement {
        QString Codprd;
        QString Troca;      // "S" out, "E" in
        Money Qtde;
        QString Codlin;
        QString Codtam;
        QString Codloj;
        QDate Dt_Sai;
        int Itens = 0;
        QString Cod_Nota;
        QString Nomresp;
        int Status = 1;
        QString idOrigem;
        QString idDestino;
        QString CodProduto;
    };
    // Returns the movement id, taken under the movement counter's lock
    // ("tbMovEstoq", the one the stock routines hold), before the stock row.
    int sp_Baixa_Estoq(const StockMovement& m);
    // The same on a given connection.
    static int sp_Baixa_Estoq(QSqlDatabase c, const StockMovement& m);
};
