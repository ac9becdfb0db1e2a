#pragma once
// The offline data load of a till that runs on a database of its own
// (TdtmCargaDados): "Receber" copies the master data the till needs from
// the shop server's central database into the till's, one group of tables
// at a time, each group in one transaction of the till's database (a group
// that fails leaves its tables as they were; the next group still loads);
// "Enviar" copies the till's sales, payments, receivables and NFC-e that
// the central database lacks, in one transaction of the central database,
// so a second run copies nothing. A sale cancelled at the till after it was
// sent reaches the central database as cancelled (its cancellation columns
// and the removal of its receivables).
//
// Both sides are Qt SQL connections and every value goes through bound
// statements; the table and column names are the schema catalogue's, and
// the central server and database names of config.ini only select the
// connection (they are checked, never written into SQL).

#include "core/Db.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <functional>

class Tconexao;

namespace cargadados {

struct Group {
    int step = 0;
    QString name;
    QStringList deleted;   // in this order
    QStringList filled;    // in this order
    QString successText;
    bool users = false;    // users, profiles and rights: an administrative right
};
// Steps 2 to 7 of "Receber", in their order.
const QList<Group>& Groups();

struct SalesTable {
    QString table;
    QStringList key;
    // only the till's rows of this status are sent (empty: every row)
    QString statusColumn;
};
// The tables of "Enviar", in their order.
const QList<SalesTable>& SalesTables();

QString ErrorText();          // "ERRO AO REALIZAR OPERAÇÃO :("
QString SalesSuccessText();   // "ENVIO DE VENDAS REALIZADA COM SUCESSO :)"
QString UsersRefusedText();

// The names' check: the message of the first name missing or not a plain
// server or database name; empty when both may be used.
QString CheckCentralNames(const QString& server, const QString& database);
// The central database's connection: the shop server of config.ini
// (host[:port]) with the till's login.
db::Settings CentralSettings(const Tconexao& conexao);

class TdtmCargaDados {
public:
    TdtmCargaDados(QSqlDatabase local, QSqlDatabase central);

    // One group: its tables emptied and filled from the central database
    // in one transaction of the till's database. Raises on a failure, after
    // the rollback. The group's success text.
    QString ReceiveGroup(const Group& group);
    // The till's rows the central database lacks, and the cancellations of
    // rows sent before. Raises on a failure (nothing is left half sent).
    QString SendSales();

    struct SendCounts {
        int inserted = 0;
        int cancelled = 0;
    };
    SendCounts lastSend;
    // Called before each table is copied (tests make one fail).
    std::function<void(const QString& table)> beforeCopy;

    // The whole "Receber" and "Enviar" with their log lines (the screen
    // shows them, red once a line failed). `mayReceiveUsers` asks the
    // administrative right before the users group.
    using Log = std::function<void(const QString& line, bool error)>;
    void Receber(const Log& log, const std::function<bool()>& mayReceiveUsers);
    void Enviar(const Log& log);

private:
    int copyTable(const QString& table);
    QSqlDatabase m_local, m_central;
};

} // namespace cargadados
