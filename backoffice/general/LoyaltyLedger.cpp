/*
 * Appends loyalty entries in which each row carries its own opening and closing balance, so a
 * balance is read from the latest row and not summed over the history. Posting runs lock, number,
 * balance and insert in that order inside one transaction, and writes the system log after the
 * commit.
 */
#include "backoffice/general/LoyaltyLedger.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Dialect.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

LoyaltyLedger::LoyaltyLedger(TNucleo& nucleo, QSqlDatabase db) : m_nucleo(nucleo), m_db(db) {}

// An invalid handle, which is the constructor's default, falls back to the program's connection,
// looked up at each call instead of being stored.
QSqlDatabase LoyaltyLedger::connection() const { return m_db.isValid() ? m_db : m_nucleo.conexao().GetAdoConnection(); }

Money LoyaltyLedger::Balance(const QString& customer)
{
    // entries posted within one second of server time meet on Datalan:
    // the entry number, zero-padded, orders them
    const auto r = db::fetchOne(connection(),
                                QStringLiteral("SELECT vlrFinal FROM tbClienteFidelidade WHERE idCliente = ? "
                                               "ORDER BY Datalan DESC, Datadoc DESC, idLan DESC LIMIT 1"),
                                {customer});
    return r ? Money::fromDb(r->value(0)).round2() : Money();
}

void LoyaltyLedger::LastEntryNumber(const QString& customer, QString& number)
{
    // a failure is the caller's: no entry number is made up
    const QVariant v = db::scalar(connection(), QStringLiteral("SELECT MAX(idLan) FROM tbClienteFidelidade WHERE idCliente = ?"),
                                  {customer});
    // MAX over no rows gives NULL, so a customer without entries gets an empty number here, which
    // NextEntryNumber takes as the start of the series.
    number = v.isNull() ? QString() : v.toString();
}

// The number is taken only once a row carrying it is inserted, so a caller has to hold the
// customer's ledger lock from here to the insert, as Post does.
void LoyaltyLedger::NextEntryNumber(const QString& customer, QString& number)
{
    QString last;
    LastEntryNumber(customer, last);
    bool ok = false;
    const qint64 n = last.toLongLong(&ok);
    // Comparing as text works because the numbers are padded to ten digits: "0000000041" passes
    // and gives "0000000042". An empty last number fails the test and the series starts at 1.
    if (last > QStringLiteral("0000000000") && ok)
        number = QString::number(n + 1).rightJustified(10, QLatin1Char('0'));
    else
        number = QStringLiteral("0000000001");
}

void LoyaltyLedger::Post(const QString& company, const QString& customer, const QString& document, const QString& description,
                         const QDateTime& documentDate, Money credit, Money debit, const QString& user, const QString& system)
{
    QSqlDatabase d = connection();
    const db::Dialect x = db::Dialect::of(d);
    QString idLan;
    {
        db::Transaction t(d);
        counters::lock(d, QStringLiteral("tbClienteFidelidade"), customer);
        // the customer's highest entry, read under that lock
        NextEntryNumber(customer, idLan);
        // This must be read after the lock and before the insert, since the new row would
        // otherwise be the latest one itself.
        const Money initial = Balance(customer);
        // Both sides are rounded before the sum so that the stored columns add up: 10.00 plus 2.50
        // minus 1.00 stores 11.50, which the next entry opens with.
        const Money c = credit.round2();
        const Money b = debit.round2();
        db::exec(d,
                 QStringLiteral("INSERT INTO tbClienteFidelidade (idLan, Datalan, idEmpresa, idCliente, idDoc, Datadoc, Descricao, "
                                "vlrInicial, vlrCredito, vlrDebito, vlrFinal, nmResponsavel) VALUES (?, ")
                     + x.currentDateTime() + QStringLiteral(", ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                 {idLan, company, customer, document, documentDate, description, QVariant::fromValue(initial),
                  QVariant::fromValue(c), QVariant::fromValue(b), QVariant::fromValue((initial + c - b).round2()), user});
        t.commit();
    }
    // The log text shows the amounts as the caller passed them, not the rounded ones stored in the
    // row.
    const QString entry = QStringLiteral("Ins. Lançamentos de Fidelidade para Revendedor - Emp.: ") + company + QStringLiteral(" Revendedor:")
        + customer + QStringLiteral(" Vlr Deb: ") + debit.toPlainText() + QStringLiteral(" Vlr Cred: ") + credit.toPlainText()
        + QStringLiteral(" NumLan:") + idLan + QStringLiteral(" Desc:") + description;
    TdtmSistema(m_nucleo).WriteSystemLog(system, user, entry);
}
