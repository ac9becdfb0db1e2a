/*
 * Keeps the program's current data module, gives access to its two named connections, and writes
 * the customer bonus ledger and the stock movements. The newest module is the one instance()
 * returns, and that module's destructor closes the connections. InsertCustomerBonus and
 * sp_Baixa_Estoq each have a member form that passes the main connection to a static form doing
 * the work. The static forms check their arguments first, then read the old balance and write the
 * new one in a single transaction, so a refused argument changes nothing in the database.
 */
#include "core/TdmDataAccess.h"

#include "core/Counters.h"
#include "core/Dialect.h"
#include "core/Money.h"
#include "core/Tconexao.h"

#include <QVariant>

namespace {
// Returns a reference to the pointer so that the constructor and destructor can assign through it.
TdmDataAccess*& current()
{
    static TdmDataAccess* m = nullptr;
    return m;
}
} // namespace

TdmDataAccess::TdmDataAccess(QObject* parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmDataAccess"));
    // the connections are set by the connection object's Connect
    if (QSqlDatabase::contains(Tconexao::mainConnectionName()))
        db::close(Tconexao::mainConnectionName());
    current() = this;
}

TdmDataAccess::~TdmDataAccess()
{
    // A module that a newer one has replaced must not close the connections the newer one is
    // using.
    if (current() != this)
        return;
    current() = nullptr;
    // The program's connections end with its data module: one left in Qt's
    // list of connections at exit is never closed (its engine's memory and
    // files stay held to the end).
    for (const QString& name : {Tconexao::mainConnectionName(), Tconexao::localConnectionName()})
        if (QSqlDatabase::contains(name))
            db::close(name);
}

TdmDataAccess* TdmDataAccess::instance()
{
    // Null before the first module is built and after the current one is destroyed.
    return current();
}

QSqlDatabase TdmDataAccess::Conexao_ADO() const
{
    return db::connection(Tconexao::mainConnectionName());
}

QSqlDatabase TdmDataAccess::dbLocal() const
{
    // An unregistered name gives a default, invalid QSqlDatabase, which callers can test with
    // isValid().
    if (!QSqlDatabase::contains(Tconexao::localConnectionName()))
        return QSqlDatabase();
    return db::connection(Tconexao::localConnectionName());
}

QString TdmDataAccess::GetCompanyName(int kind, const QString& companyCode)
{
    // Any kind other than 1 selects Razsoc. The column name cannot be bound, so it is one of two
    // fixed texts; the company code is bound.
    const QString column = kind == 1 ? QStringLiteral("Nomfan") : QStringLiteral("Razsoc");
    const QVariant v = db::scalar(Conexao_ADO(), QStringLiteral("Select ") + column
                                                     + QStringLiteral(" as Dado from empresas Where codemp=?"),
                                  {companyCode});
    return v.isNull() ? QString() : v.toString();
}

int TdmDataAccess::InsertCustomerBonus(const QString& storeId, const QString& customerId, const QString& documentId,
                                       const QString& documentDate, const QString& description, Money credit, Money debit)
{
    return InsertCustomerBonus(Conexao_ADO(), storeId, customerId, documentId, documentDate, description, credit, debit);
}

int TdmDataAccess::InsertCustomerBonus(QSqlDatabase c, const QString& storeId, const QString& customerId,
                                       const QString& documentId, const QString& documentDate, const QString& description,
                                       Money credit, Money debit)
{
    const db::Dialect d = db::Dialect::of(c);
    bool ok = false;
    // Surrounding blanks are accepted, so " 12 " is store 12, but "12a" or an empty text is
    // refused.
    const int store = storeId.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(("loja inválida: " + storeId).toStdString());
    const int document = documentId.trimmed().toInt(&ok);
    if (!ok)
        throw std::invalid_argument(("documento inválido: " + documentId).toStdString());
    const QDate date = QDate::fromString(documentDate.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!date.isValid())
        throw std::invalid_argument(("data inválida: " + documentDate).toStdString());

    // The lock has to come before both reads. If two entries for one customer both read 50.00 as
    // the last final value, each would build on it and one amount would be lost from the running
    // balance.
    db::Transaction t(c);
    // the entry number is the ledger's next one, so no two customers share it
    counters::lock(c, QStringLiteral("tbClienteBonus"));
    const QVariant last = db::scalar(c, QStringLiteral("select Max(idLan) from tbClienteBonus"));
    const int entry = last.isNull() ? 1 : last.toInt() + 1;
    Money opening;
    // The latest entry is the one with the highest idLan, not the latest date, so the balance
    // follows the order of numbering.
    const std::optional<QSqlRecord> previous = db::fetchOne(
        c, QStringLiteral("select vlrFinal from tbClienteBonus where idCliente = ? order by idLan desc LIMIT 1"), {customerId});
    if (previous)
        opening = Money::fromDb(previous->value(0));
    // With an opening of 100, a credit of 20 and a debit of 5 this gives 115, which the customer's
    // next entry reads as its opening.
    const Money final = opening + credit - debit;
    // DataLan is filled by the dialect's SQL expression, so ten bound values serve eleven columns;
    // keep their order when adding one.
    db::exec(c, QStringLiteral("insert into tbClienteBonus (idLan, DataLan, idEstab, idCliente, idDoc, Datadoc, Descricao, "
                               "vlrInicial, vlrCredito, vlrDebito, vlrFinal) values (?, ")
                    + d.currentDateTime() + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {entry, store, customerId, document, QDateTime(date, QTime(0, 0)), description, opening.toDb(), credit.toDb(),
              debit.toDb(), final.toDb()});
    t.commit();
    return entry;
}

int TdmDataAccess::sp_Baixa_Estoq(const StockMovement& m)
{
    return sp_Baixa_Estoq(Conexao_ADO(), m);
}

int TdmDataAccess::sp_Baixa_Estoq(QSqlDatabase c, const StockMovement& m)
{
    // Case and blanks are ignored, so " s " is an exit; any text other than S or E, including an
    // empty one, is refused.
    const bool out = m.Troca.trimmed().compare(u"S", Qt::CaseInsensitive) == 0;
    if (!out && m.Troca.trimmed().compare(u"E", Qt::CaseInsensitive) != 0)
        throw std::invalid_argument(("direção de movimento inválida: " + m.Troca).toStdString());
    QString operation;
    QString note = out ? QStringLiteral("ITEM RETIRADO DO ESTOQUE") : QStringLiteral("ITEM RECEBIDO NO ESTOQUE");
    // For 3, 4, 6 and 7 the operation text ignores the direction, but Troca still decides the sign
    // and the note. Other values, such as 5, are refused before the transaction begins.
    switch (m.Status) {
    case 1:
        operation = out ? QStringLiteral("VENDA") : QStringLiteral("DEV.VENDA");
        if (!out)
            note = QStringLiteral("ITEM DEVOLVIDO PARA O ESTOQUE");
        break;
    case 2: operation = out ? QStringLiteral("TRANSF(S)") : QStringLiteral("TRANSF(E)"); break;
    case 3: operation = QStringLiteral("COMPRA"); break;
    case 4: operation = QStringLiteral("SAIDA"); break;
    case 6: operation = QStringLiteral("DEVOLUÇÃO"); break;
    case 7: operation = QStringLiteral("REQUISIÇÃO"); break;
    default:
        throw std::invalid_argument(("documento sem movimento de estoque: status " + QString::number(m.Status)).toStdString());
    }
    const db::Dialect d = db::Dialect::of(c);
    // Only tbMovEstoq takes the prefixed code, such as "0001" for store "01"; Estoq is keyed by
    // the plain Codloj.
    const QString company = QStringLiteral("00") + m.Codloj;
    const QDateTime when(m.Dt_Sai, QTime(0, 0));

    db::Transaction t(c);
    // the movement's id before the stock row, in the order the routines take them
    const int id = int(counters::takeMovementIds(c));
    Money before;
    Money after;
    // The new balance is computed here and written back as a whole value, so the row is read with
    // the dialect's locking clause; a change made by another session in between would otherwise be
    // overwritten.
    const std::optional<QSqlRecord> row = db::fetchOne(
        c, QStringLiteral("select Atual from Estoq where Codprd = ? and Codloj = ?") + d.forUpdate(), {m.Codprd, m.Codloj});
    // With no row yet, the previous balance stays 0, so an exit of 3 opens the item at -3 and an
    // entry of 3 at 3.
    if (!row) {
        after = out ? Money() - m.Qtde : m.Qtde;
        db::exec(c, QStringLiteral("insert into Estoq (Codprd, Codloj, Codlin, Cod_Produto, Atual, ")
                        + (out ? QStringLiteral("Dt_sai") : QStringLiteral("Dt_ent")) + QStringLiteral(") values (?, ?, ?, ?, ?, ?)"),
                 {m.Codprd, m.Codloj, m.Codlin, m.CodProduto, after.toDb(), when});
    } else {
        before = Money::fromDb(row->value(0));
        after = out ? before - m.Qtde : before + m.Qtde;
        if (out)
            db::exec(c, QStringLiteral("update Estoq set Atual = ?, Dt_sai = ? where Codprd = ? and Codloj = ?"),
                     {after.toDb(), when, m.Codprd, m.Codloj});
        else
            db::exec(c, QStringLiteral("update Estoq set Atual = ? where Codprd = ? and Codloj = ?"),
                     {after.toDb(), m.Codprd, m.Codloj});
    }
    // Quanti has no sign of its own; the direction shows in the two balances. An exit of 3 from 10
    // is stored as 10, 3 and 7. Committing this together with Estoq keeps SaldoAtual equal to the
    // Atual just written.
    db::exec(c, QStringLiteral("insert into tbMovEstoq (ID_Mov, Codemp, Numdoc, Dtadoc, TipDoc, Codprd, Cod_Produto, SaldoAnterior, "
                               "Quanti, SaldoAtual, ObsDoc, NomResp, idOrigem, idDestino) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, company, m.Cod_Nota, when, operation, m.Codprd, m.CodProduto, before.toDb(), m.Qtde.toDb(), after.toDb(), note,
              m.Nomresp, m.idOrigem, m.idDestino});
    t.commit();
    return id;
}
