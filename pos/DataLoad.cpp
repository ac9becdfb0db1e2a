/*
 * Moves rows both ways between a till's own database and the shop's central one. Receber walks
 * Groups and has ReceiveGroup empty and refill each permitted group's tables through copyTable;
 * Enviar runs SendSales, which walks SalesTables and looks each till row up by its key. The side
 * being written holds the transaction: the till for one group, the central database for the whole
 * send. Receber and Enviar turn a failure into an error log line, while a direct caller of
 * ReceiveGroup or SendSales gets the exception itself.
 */
#include "pos/DataLoad.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/Tconexao.h"
#include "schema/Catalogue.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace cargadados {

namespace {

// Throws for a name the catalogue lacks, before any SQL is built from it. Callers then write the
// catalogue's own spelling, t.name, into the statement instead of the text they passed in.
const schema::TableDef& tableOf(const QString& name)
{
    const schema::TableDef* t = schema::Catalogue::current().table(name);
    if (!t)
        throw db::Error(u"Tabela desconhecida: "_s + name);
    return *t;
}

QString columnList(const QStringList& columns)
{
    QStringList quoted;
    for (const QString& c : columns)
        quoted << schema::ddl::ident(c);
    return quoted.join(u", "_s);
}

// Names come in catalogue order. copyTable asks for the identity columns too, so a copied row
// keeps its central number; SendSales makes its own choice because there it depends on the key.
QStringList columnsOf(const schema::TableDef& t, bool withIdentity)
{
    QStringList out;
    for (const schema::ColumnDef& c : t.columns)
        if (withIdentity || !c.identity)
            out << c.name;
    return out;
}

// The WHERE text of a key and its values: a NULL key value is "IS NULL".
QString keyWhere(const QStringList& key, const QSqlRecord& row, QVariantList& values)
{
    QStringList parts;
    for (const QString& k : key) {
        const QVariant v = row.value(k);
        // In SQL "= NULL" matches no row, so a sent row with a NULL in its key would look missing
        // on every run and be inserted again. No value is added here, which keeps the list in step
        // with the question marks.
        if (v.isNull()) {
            parts << schema::ddl::ident(k) + u" IS NULL"_s;
        } else {
            parts << schema::ddl::ident(k) + u" = ?"_s;
            values << v;
        }
    }
    return parts.join(u" AND "_s);
}

QString now() { return QLocale().toString(QTime::currentTime(), QLocale::LongFormat); }

// A NULL converts to 0 and so counts as not cancelled.
bool isCancelled(const QVariant& v) { return v.toInt() == 1; }

} // namespace

const QList<Group>& Groups()
{
    static const QList<Group> groups = {
        {2, u"products"_s,
         {u"Linhas"_s, u"Modelo"_s, u"Prodto"_s, u"Estoq"_s, u"tbConversaoUND"_s, u"Marcas"_s, u"Fornecedor"_s, u"Segmento"_s,
          u"Grupos"_s, u"LinhasKit"_s, u"Especifica"_s, u"tbProdutoPrecoAlterado"_s},
         {u"Linhas"_s, u"Modelo"_s, u"Prodto"_s, u"Estoq"_s, u"tbConversaoUND"_s, u"Marcas"_s, u"Fornecedor"_s, u"Segmento"_s,
          u"Grupos"_s, u"LinhasKit"_s, u"Especifica"_s, u"tbProdutoPrecoAlterado"_s},
         u"CARGA DE PRODUTOS REALIZADA COM SUCESSO :)"_s, false},
        {3, u"users"_s,
         {u"tbFuncionarios"_s, u"ccargo"_s, u"senhas"_s, u"tbPerfilUsuarios"_s, u"tbDireitosUsuarios"_s},
         {u"tbDireitosUsuarios"_s, u"tbFuncionarios"_s, u"ccargo"_s, u"senhas"_s, u"tbPerfilUsuarios"_s},
         u"CARGA DE USUARIOS REALIZADA COM SUCESSO :)"_s, true},
        {4, u"payments"_s,
         {u"Natureza"_s, u"tipcrd"_s, u"operac"_s, u"tbTabelaPreco"_s},
         {u"Natureza"_s, u"tipcrd"_s, u"operac"_s, u"tbTabelaPreco"_s},
         u"CARGA DE TÍPOS DE PAGAMENTO REALIZADA COM SUCESSO :)"_s, false},
        {5, u"customers"_s, {u"Clientes"_s}, {u"Clientes"_s}, u"CARGA DE CLIENTES REALIZADA COM SUCESSO :)"_s, false},
        {6, u"companies"_s, {u"Empresas"_s}, {u"Empresas"_s}, u"CARGA DE EMPRESAS REALIZADA COM SUCESSO :)"_s, false},
        {7, u"campaigns"_s,
         {u"tbCampanha"_s, u"tbCampanhaFiliais"_s, u"tbCampanhaItens"_s},
         {u"tbCampanha"_s, u"tbCampanhaFiliais"_s, u"tbCampanhaItens"_s},
         u"CARGA DE CAMPANHA REALIZADA COM SUCESSO :)"_s, false},
    };
    return groups;
}

// The key decides whether the central database already has a row, so it must name columns of that
// table; SendSales throws otherwise. Notven has to stay ahead of tbContasReceber, because a
// cancellation found in the first deletes central receivables that the later pass compares again.
const QList<SalesTable>& SalesTables()
{
    static const QList<SalesTable> tables = {
        {u"Notven"_s, {u"Numnfi"_s, u"Dtanfi"_s, u"Codloj"_s, u"Status"_s}, u"Status"_s},
        {u"Notven3"_s, {u"Numnfi"_s, u"Dtanfi"_s, u"Codloj"_s, u"Item"_s}, QString()},
        {u"Iteven"_s, {u"Numnfi"_s, u"Dtasai"_s, u"Codloj"_s, u"Status"_s}, u"Status"_s},
        {u"tbContasReceber"_s, {u"Numnfi"_s, u"Dtanfi"_s, u"Codloj"_s, u"Codope"_s, u"Numparc"_s}, QString()},
        {u"tbNFCe"_s, {u"DOC_EMIT"_s, u"AMBIENTE"_s, u"SERIE"_s, u"NUMNFCe"_s}, QString()},
        {u"tbNFCeItem"_s, {u"DOC_EMIT"_s, u"AMBIENTE"_s, u"SERIE"_s, u"NUMNFCe"_s, u"ITEM"_s}, QString()},
    };
    return tables;
}

QString ErrorText() { return u"ERRO AO REALIZAR OPERAÇÃO :("_s; }
QString SalesSuccessText() { return u"ENVIO DE VENDAS REALIZADA COM SUCESSO :)"_s; }
QString UsersRefusedText() { return u"CARGA DE USUARIOS NÃO AUTORIZADA: É NECESSÁRIO O DIREITO DE ADMINISTRAÇÃO DE USUÁRIOS."_s; }

// Both names are tested trimmed, as CentralSettings trims them too. The server may end in ":" or
// "," and one to five digits, so "srv01:5433" passes and "srv01:" does not; a database name has at
// most 63 characters and cannot start with "-" or "$".
QString CheckCentralNames(const QString& server, const QString& database)
{
    static const QRegularExpression host(u"^[A-Za-z0-9]([A-Za-z0-9._-]*[A-Za-z0-9])?([:,][0-9]{1,5})?$"_s);
    static const QRegularExpression name(u"^[A-Za-z0-9_][A-Za-z0-9_$-]{0,62}$"_s);
    if (server.trimmed().isEmpty() || !host.match(server.trimmed()).hasMatch())
        return u"Servidor Central não Informado ou Inválido"_s;
    if (database.trimmed().isEmpty() || !name.match(database.trimmed()).hasMatch())
        return u"Banco de Dados Central não Informado ou Inválido"_s;
    return QString();
}

db::Settings CentralSettings(const Tconexao& conexao)
{
    // Starts as a copy of the till's settings, so whatever is not replaced below, the login
    // included, carries over to the central connection.
    db::Settings s = conexao.ConnectionSettings();
    s.engine = db::Engine::PostgreSQL;
    s.fileCheck = db::FileCheck::None;
    s.host = conexao.GetServerCentral().trimmed();
    s.port = 0;
    // Splits at the last ":" or ",": "srv01,5433" gives host "srv01" and port 5433. With no
    // separator, or with text after it that is not a number, the host stays whole and the port
    // stays 0.
    const qsizetype sep = s.host.lastIndexOf(QRegularExpression(u"[:,]"_s));
    if (sep > 0) {
        bool ok = false;
        const int p = s.host.mid(sep + 1).toInt(&ok);
        if (ok) {
            s.port = p;
            s.host = s.host.left(sep);
        }
    }
    s.database = conexao.GetDatabaseCentral().trimmed();
    return s;
}

TdtmCargaDados::TdtmCargaDados(QSqlDatabase local, QSqlDatabase central) : m_local(local), m_central(central) {}

int TdtmCargaDados::copyTable(const QString& table)
{
    // Runs inside ReceiveGroup's transaction and after its deletes, so an exception thrown by the
    // hook undoes the whole group.
    if (beforeCopy)
        beforeCopy(table);
    const schema::TableDef& t = tableOf(table);
    // Inserting explicit identity values does not advance a PostgreSQL sequence, hence the setval
    // after the loop. With a highest number of 57 it sets 58, and its false argument makes 58 the
    // next number handed out; an empty table starts again at 1.
    const QStringList columns = columnsOf(t, true);
    QSqlQuery read(m_central);
    // Must be set before exec; it spares Qt from caching the rows already passed, which matters
    // for a large table.
    read.setForwardOnly(true);
    if (!read.exec(u"SELECT "_s + columnList(columns) + u" FROM "_s + schema::ddl::ident(t.name)))
        throw db::driverError(read.lastError());
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << u"?"_s;
    const QString insert = u"INSERT INTO "_s + schema::ddl::ident(t.name) + u" ("_s + columnList(columns) + u") VALUES ("_s
                           + marks.join(u", "_s) + u')';
    int copied = 0;
    while (read.next()) {
        QVariantList values;
        values.reserve(columns.size());
        // The SELECT and the INSERT share one column list, so position i read is position i
        // written.
        for (int i = 0; i < int(columns.size()); ++i)
            values << read.value(i);
        db::execAffected(m_local, insert, values);
        ++copied;
    }
    // a PostgreSQL till numbers its next rows after the copied ones (its own
    // database, which the load alone writes while it runs)
    if (db::Dialect::of(m_local).isPostgres())
        for (const schema::ColumnDef& c : t.columns)
            if (c.identity)
                db::scalar(m_local, u"SELECT setval(pg_get_serial_sequence(?, ?), COALESCE((SELECT MAX("_s
                                        + schema::ddl::ident(c.name) + u") FROM "_s + schema::ddl::ident(t.name)
                                        + u"), 0) + 1, false)"_s,
                           {t.name.toLower(), c.name.toLower()});
    return copied;
}

QString TdtmCargaDados::ReceiveGroup(const Group& group)
{
    db::Transaction tx(m_local);
    // All the tables are emptied before the first one is filled, each pass in its own order.
    // Leaving by an exception skips the commit, and the old rows come back.
    for (const QString& table : group.deleted)
        db::exec(m_local, u"DELETE FROM "_s + schema::ddl::ident(tableOf(table).name));
    for (const QString& table : group.filled)
        copyTable(table);
    tx.commit();
    return group.successText;
}

QString TdtmCargaDados::SendSales()
{
    // The counts restart here and grow while rows are written, ahead of the commit, so they stand
    // for sent rows only once this method has returned.
    lastSend = {};
    db::Transaction tx(m_central);
    for (const SalesTable& s : SalesTables()) {
        if (beforeCopy)
            beforeCopy(s.table);
        const schema::TableDef& t = tableOf(s.table);
        // the central database numbers its own rows: identity columns
        // outside the key are not sent
        QStringList columns;
        // An identity column that is part of the key has to be sent, or the next run could not
        // find the row again. Case is ignored because the key lists and the catalogue may spell a
        // name differently.
        for (const schema::ColumnDef& c : t.columns)
            if (!c.identity || s.key.contains(c.name, Qt::CaseInsensitive))
                columns << c.name;
        // Stops at a key column the catalogue does not know; tables already handled in this run
        // are undone with it.
        for (const QString& k : s.key)
            if (!t.column(k))
                throw db::Error(u"Coluna desconhecida: "_s + s.table + u'.' + k);
        QStringList cancelColumns;
        // Fills for Notven alone. An empty list switches off the cancellation branch below, so the
        // other tables only ever gain rows here.
        if (s.table == u"Notven"_s)
            for (const schema::ColumnDef& c : t.columns)
                if (c.name.contains(u"cancel"_s, Qt::CaseInsensitive))
                    cancelColumns << c.name;
        QString select = u"SELECT "_s + columnList(columns) + u" FROM "_s + schema::ddl::ident(t.name);
        QVariantList filter;
        // Notven and Iteven send the rows whose status is 1; for the remaining tables the SELECT
        // has no WHERE and reads every row.
        if (!s.statusColumn.isEmpty()) {
            select += u" WHERE "_s + schema::ddl::ident(s.statusColumn) + u" = ?"_s;
            filter << 1;
        }
        const QList<QSqlRecord> rows = db::fetchAll(m_local, select, filter);
        QStringList marks;
        for (qsizetype i = 0; i < columns.size(); ++i)
            marks << u"?"_s;
        const QString insert = u"INSERT INTO "_s + schema::ddl::ident(t.name) + u" ("_s + columnList(columns)
                               + u") VALUES ("_s + marks.join(u", "_s) + u')';
        // the rows whose key the central database lacks are found first:
        // a sale's items share its key and all go together
        QList<const QSqlRecord*> missing;
        // The lookups finish before the first insert. A sale with three rows in Iteven has one key
        // for all three: inserting while looking would make the second and third seem already
        // sent. The pointers stay valid because rows is not changed while they are used.
        for (const QSqlRecord& row : rows) {
            QVariantList keyValues;
            const QString where = keyWhere(s.key, row, keyValues);
            QString existing = u"SELECT 1"_s;
            if (!cancelColumns.isEmpty())
                existing = u"SELECT "_s + schema::ddl::ident(u"Cancelado"_s);
            const auto found = db::fetchOne(m_central, existing + u" FROM "_s + schema::ddl::ident(t.name) + u" WHERE "_s + where,
                                            keyValues);
            if (!found) {
                missing << &row;
                continue;
            }
            // cancelled at the till after it was sent: the central row
            // takes the cancellation, and its receivables go as they went here
            if (!cancelColumns.isEmpty() && isCancelled(row.value(u"Cancelado"_s)) && !isCancelled(found->value(0))) {
                // Every cancellation column is overwritten with the till's value. The marks are
                // positional, so the SET values must come before the key values in the bound list.
                QStringList sets;
                QVariantList values;
                for (const QString& c : cancelColumns) {
                    sets << schema::ddl::ident(c) + u" = ?"_s;
                    values << row.value(c);
                }
                db::execAffected(m_central,
                                 u"UPDATE "_s + schema::ddl::ident(t.name) + u" SET "_s + sets.join(u", "_s) + u" WHERE "_s + where,
                                 values + keyValues);
                // Receivables the till still holds for this sale count as missing when
                // tbContasReceber's turn comes, and are inserted again in the same run; those
                // removed at the till stay removed.
                db::execAffected(m_central, u"DELETE FROM tbContasReceber WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ?"_s,
                                 {row.value(u"Numnfi"_s), row.value(u"Dtanfi"_s), row.value(u"Codloj"_s)});
                ++lastSend.cancelled;
            }
        }
        for (const QSqlRecord* row : missing) {
            QVariantList values;
            values.reserve(columns.size());
            for (const QString& c : columns)
                values << row->value(c);
            db::execAffected(m_central, insert, values);
            ++lastSend.inserted;
        }
    }
    tx.commit();
    return SalesSuccessText();
}

// Groups are independent: a refused or failed one is logged as an error and the loop goes on to
// the next. The closing line is therefore written in either case and does not mean that everything
// loaded.
void TdtmCargaDados::Receber(const Log& log, const std::function<bool()>& mayReceiveUsers)
{
    log(u"1. Recebendo Carga ... "_s + now(), false);
    log(QString(), false);
    for (const Group& g : Groups()) {
        const QString step = QString::number(g.step);
        // An empty mayReceiveUsers counts as a refusal. It is asked just before the users group,
        // so the other groups load without that right.
        if (g.users && !(mayReceiveUsers && mayReceiveUsers())) {
            log(step + u". "_s + UsersRefusedText(), true);
            continue;
        }
        try {
            log(step + u". "_s + ReceiveGroup(g), false);
        } catch (const std::exception& e) {
            log(step + u". ERRO AO REALIZAR OPERAÇÃO!\r\n\r\n"_s + QString::fromUtf8(e.what()), true);
        }
    }
    log(QString(), false);
    log(u"8. Carga Finalizada... "_s + now(), false);
}

void TdtmCargaDados::Enviar(const Log& log)
{
    log(u"1. Enviando Carga ... "_s + now(), false);
    log(QString(), false);
    try {
        log(u"2. "_s + SendSales(), false);
    } catch (const std::exception& e) {
        log(u"2. ERRO AO REALIZAR OPERAÇÃO!\r\n\r\n"_s + QString::fromUtf8(e.what()), true);
    }
    log(QString(), false);
    log(u"3. Carga Finalizada... "_s + now(), false);
}

} // namespace cargadados
