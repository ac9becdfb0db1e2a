// Payable titles (Duppag) of the finance data module.

#include "backoffice/finance/FinanceSql.h"
#include "backoffice/finance/TdmFinanceiro.h"

#include "core/RowLocks.h"

#include <QSqlRecord>

#include <algorithm>
#include <stdexcept>

using namespace finance::detail;

namespace {

// Serves as the table name in error messages, as the name of the id counter and as the table
// handed to reverseSettlement. The SQL statements below spell the table out themselves, so
// changing this constant alone would not move them.
const QString kPayables = QStringLiteral("Duppag");

// Insert and update call this before opening their transaction, so a text that is too long is
// refused before a number is drawn or a row touched. The first field that fails throws, and its
// message names that field.
void checkTitle(const TdmFinanceiro::PayableTitle& t)
{
    requireFits(kPayables, QStringLiteral("empresa"), t.company, 4);
    requireFits(kPayables, QStringLiteral("fornecedor"), t.supplier, 10);
    requireFits(kPayables, QStringLiteral("banco"), t.bank, 10);
    requireFits(kPayables, QStringLiteral("título"), t.titleNumber, 30);
    requireFits(kPayables, QStringLiteral("nota fiscal"), t.noteNumber, 12);
    requireFits(kPayables, QStringLiteral("observação"), t.observation, 255);
    requireFits(kPayables, QStringLiteral("tipo de cobrança"), t.chargeType, 30);
    requireFits(kPayables, QStringLiteral("plano de contas"), t.account, 20);
    requireFits(kPayables, QStringLiteral("centro de resultado"), t.resultCentre, 20);
}

// An invalid date becomes a null that still carries the date-time type, so the column is stored as
// NULL.
QVariant day(const QDate& d) { return d.isValid() ? QVariant(dayStart(d)) : QVariant(QMetaType::fromType<QDateTime>()); }

// The order must match the column lists of both InsertPayable and UpdatePayable, since the values
// are bound by position. The id is not among them: the insert puts it first, the update puts it
// last for its WHERE. A new title column has to be added here and in both statements.
QVariantList titleValues(const TdmFinanceiro::PayableTitle& t)
{
    return {t.company, t.supplier, t.bank, t.titleNumber, t.noteNumber, day(t.issueDate), day(t.dueDate), money2(t.value),
            money2(t.interest), money2(t.notaryCosts), money2(t.discount), t.paid, t.observation, t.chargeType, t.account,
            t.resultCentre, t.accounting};
}

// The audit text after its action: the title's company, supplier, value,
// id, note and observation.
QString auditParts(const TdmFinanceiro::PayableTitle& t, int id)
{
    return QStringLiteral(" - Emp:") + t.company + QStringLiteral(" Forn:") + t.supplier + QStringLiteral(" Vlr:")
        + t.value.round2().toPlainText() + QStringLiteral(" IDXCTP:") + QString::number(id) + QStringLiteral(" NF:") + t.noteNumber
        + QStringLiteral(" Obs.") + t.observation;
}

// Read by drawNext under the lock of the payables' counter; NextPayableId only shows it.
qint64 highestPayableId(QSqlDatabase d)
{
    // MAX over an empty table is NULL; COALESCE turns it into 0, so with no counter value either
    // the first id is 1.
    return db::scalar(d, QStringLiteral("SELECT COALESCE(MAX(idxctp), 0) FROM Duppag")).toLongLong();
}

} // namespace

// Takes no lock and reserves nothing: two workstations can be shown the same number, and
// InsertPayable may hand out a later one. Use the id that InsertPayable returns for anything that
// refers to the title.
int TdmFinanceiro::NextPayableId()
{
    QSqlDatabase d = connection();
    return int(std::max(counterValue(d, kPayables, QString()), highestPayableId(d)) + 1);
}

int TdmFinanceiro::InsertPayable(const PayableTitle& t, const QString& system, const QString& user)
{
    checkTitle(t);
    QSqlDatabase d = connection();
    // The transaction must be open before drawNext, whose lock belongs to it. The number, the row
    // and the audit entry are then committed together.
    db::Transaction tx(d);
    // one past the last id handed out, even when that title was deleted since:
    // a cash entry that paid it never points at another title
    const int id = int(drawNext(d, kPayables, QString(), [&] { return highestPayableId(d); }));
    QVariantList values{id};
    values << titleValues(t);
    db::exec(d,
             QStringLiteral("INSERT INTO Duppag (idxctp, CODEMP, Codfab, Codban, Numdpl, Notfis, dtaemi, dtavct, vlrtit, Vlrjur, Vlrcar, "
                            "vlrdes, status, Obs, Tipcob, PlanoConta, CentroResultado, contabil) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             values);
    audit(system, user, QStringLiteral("Ins. Título de Conta a Pagar") + auditParts(t, id));
    tx.commit();
    return id;
}

// Rewrites the title's own fields but leaves the payment columns, such as vlrpag and dtapag, as
// they are. The status comes from t.paid as the caller gives it, and is not worked out from the
// balance.
void TdmFinanceiro::UpdatePayable(int id, const PayableTitle& t, const QString& system, const QString& user)
{
    checkTitle(t);
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    QVariantList values = titleValues(t);
    values << id;
    db::exec(d,
             QStringLiteral("UPDATE Duppag SET CODEMP = ?, Codfab = ?, Codban = ?, Numdpl = ?, Notfis = ?, dtaemi = ?, dtavct = ?, "
                            "vlrtit = ?, Vlrjur = ?, Vlrcar = ?, vlrdes = ?, status = ?, Obs = ?, Tipcob = ?, PlanoConta = ?, "
                            "CentroResultado = ?, contabil = ? WHERE idxctp = ?"),
             values);
    audit(system, user, QStringLiteral("Alt. Título de Conta a Pagar") + auditParts(t, id));
    tx.commit();
}

// Compares a record the user saw in a list with the row as it is now, and throws if the row is
// gone or differs. It opens no transaction, so the caller must hold one for the row lock to last
// until its own write. The listed record has to carry the id, the title number and every column
// compared here.
void TdmFinanceiro::RequirePayableAsListed(const QSqlRecord& listed)
{
    const auto now = db::fetchLocked(connection(),
                                     QStringLiteral("SELECT vlrtit, Vlrjur, Vlrcar, vlrdes, vlrpag, vlrpag2, status, autorizado FROM Duppag WHERE idxctp = ?"),
                                     {listed.value(QStringLiteral("idxctp"))});
    const QString which = QStringLiteral("O TÍTULO A PAGAR ") + listed.value(QStringLiteral("Numdpl")).toString().trimmed();
    if (!now)
        throw db::ChangedElsewhere(which + QStringLiteral(" FOI EXCLUÍDO EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."));
    const auto m = [&](const char* column) { return Money::fromDb(listed.value(QString::fromLatin1(column))); };
    // The two paid amounts are compared as a sum, so 60 + 40 against 100 + 0 counts as unchanged.
    // The numeric indexes follow the SELECT's column order, and a NULL status or authorisation
    // reads as 0.
    const bool same = Money::fromDb(now->value(0)) == m("vlrtit") && Money::fromDb(now->value(1)) == m("Vlrjur")
                      && Money::fromDb(now->value(2)) == m("Vlrcar") && Money::fromDb(now->value(3)) == m("vlrdes")
                      && Money::fromDb(now->value(4)) + Money::fromDb(now->value(5)) == m("vlrpag") + m("vlrpag2")
                      && now->value(6).toInt() == listed.value(QStringLiteral("status")).toInt()
                      && now->value(7).toInt() == listed.value(QStringLiteral("autorizado")).toInt();
    if (!same)
        throw db::ChangedElsewhere(which + QStringLiteral(" FOI ALTERADO EM OUTRA ESTAÇÃO.\r\n\r\nNADA FOI ALTERADO."));
}

// Records a payment, in up to two parts, on a title that is not yet settled. It does not write
// status: UpdatePayableStatus derives that from the balance and has to run after the amounts are
// stored.
void TdmFinanceiro::SettlePayable(int id, const PayablePayment& p)
{
    requireFits(kPayables, QStringLiteral("código do pagamento"), p.paymentCode1, 10);
    requireFits(kPayables, QStringLiteral("código do segundo pagamento"), p.paymentCode2, 10);
    requireFits(kPayables, QStringLiteral("documento"), p.document1, 30);
    requireFits(kPayables, QStringLiteral("segundo documento"), p.document2, 30);
    requireFits(kPayables, QStringLiteral("número do lançamento"), p.cashBookNumber1, 10);
    requireFits(kPayables, QStringLiteral("número do segundo lançamento"), p.cashBookNumber2, 10);
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    // The row is read under its lock first, because both the settled check and the choice between
    // replacing and adding depend on what is stored.
    const auto row = db::fetchLocked(d, QStringLiteral("SELECT vlrpag, vlrpag2, Obs, status, Numdpl FROM Duppag WHERE idxctp = ?"), {id});
    if (!row)
        throw std::invalid_argument(("Duppag: título a pagar não encontrado: " + QString::number(id)).toStdString());
    // a payment of a title another workstation settled meanwhile would pay it twice
    if (row->value(3).toInt() == 1)
        throw db::ChangedElsewhere(QStringLiteral("O TÍTULO A PAGAR ") + row->value(4).toString().trimmed()
                                   + QStringLiteral(" JÁ ESTÁ QUITADO.\r\n\r\nNENHUM PAGAMENTO FOI LANÇADO."));
    // The first payment replaces the stored amounts and later ones add to them. With interest of 5
    // on the title and 3 in the payment, a first payment leaves 3, and one after an earlier
    // payment leaves 8.
    const bool earlier = (Money::fromDb(row->value(0)) + Money::fromDb(row->value(1))).isPositive();
    // The new text is appended with no separator, so the caller supplies any. The width is checked
    // on the joined text: 250 stored characters plus 10 new ones are refused.
    const QString obs = row->value(2).toString() + p.observation;
    requireFits(kPayables, QStringLiteral("observação"), obs, 255);
    auto add = [&](const char* column) { return setOrAdd(column, earlier); };
    // Amounts can accumulate, but the date, payment codes, document numbers and cash book numbers
    // are overwritten, so they describe the latest payment. Each amount is bound twice, once for
    // vlrpag or vlrpag2 and once for vlrdoc1 or vlrdoc2.
    db::exec(d,
             QStringLiteral("UPDATE Duppag SET dtapag = ?, ") + add("Vlrjur") + QStringLiteral(", ") + add("Vlrcar") + QStringLiteral(", ")
                 + add("vlrdes") + QStringLiteral(", ") + add("vlrpag") + QStringLiteral(", ") + add("vlrpag2")
                 + QStringLiteral(", Codpag = ?, Codpag2 = ?, Numdoc1 = ?, Numdoc2 = ?, ") + add("vlrdoc1") + QStringLiteral(", ")
                 + add("vlrdoc2") + QStringLiteral(", NumLanCaixa1 = ?, numlancaixa2 = ?, Obs = ? WHERE idxctp = ?"),
             {day(p.paymentDate), money2(p.interest), money2(p.notaryCosts), money2(p.discount), money2(p.amount1), money2(p.amount2),
              p.paymentCode1, p.paymentCode2, p.document1, p.document2, money2(p.amount1), money2(p.amount2), p.cashBookNumber1,
              p.cashBookNumber2, obs, id});
    tx.commit();
}

// Value, interest and notary costs less discount and both paid amounts: 100 + 5 + 2 - 10 - 60 - 0
// leaves 37. An overpaid title gives a negative balance, and an id with no row gives zero, which a
// caller cannot tell from a title paid in full.
Money TdmFinanceiro::GetPayableBalance(int id)
{
    const auto row = db::fetchOne(connection(),
                                  QStringLiteral("SELECT vlrtit, Vlrjur, Vlrcar, vlrdes, vlrpag, vlrpag2 FROM Duppag WHERE idxctp = ?"), {id});
    if (!row)
        return Money();
    auto m = [&](int i) { return Money::fromDb(row->value(i)); };
    return ((m(0) + m(1) + m(2)) - (m(3) + m(4) + m(5))).round2();
}

// Writes 1 when the balance rounded to two decimals is zero, so a remainder of 0.004 counts as
// paid; any other balance writes 0.
void TdmFinanceiro::UpdatePayableStatus(int id)
{
    db::exec(connection(), QStringLiteral("UPDATE Duppag SET status = ? WHERE idxctp = ?"), {GetPayableBalance(id).isZero() ? 1 : 0, id});
}

// Takes user before system, the reverse of InsertPayable and UpdatePayable; both are strings, so
// swapped arguments still compile.
void TdmFinanceiro::ReversePayableSettlement(int id, const QString& user, const QString& system)
{
    reverseSettlement(kPayables, QStringLiteral("idxctp"), id, 0, id, user, system);
}

// Matches the three texts exactly. When several titles share them the lowest id is returned, and 0
// means none was found.
int TdmFinanceiro::FindPayableId(const QString& company, const QString& supplier, const QString& titleNumber)
{
    return db::scalar(connection(),
                      QStringLiteral("SELECT idxctp FROM Duppag WHERE CODEMP = ? AND Codfab = ? AND Numdpl = ? ORDER BY idxctp LIMIT 1"),
                      {company, supplier, titleNumber})
        .toInt();
}

// Removes the row whatever its status and writes no audit entry. The counter keeps its value, so
// InsertPayable does not give the id to another title.
void TdmFinanceiro::DeletePayable(int id)
{
    db::exec(connection(), QStringLiteral("DELETE FROM Duppag WHERE idxctp = ?"), {id});
}

// The responsible name is written when authorisation is withdrawn too, replacing the earlier one.
// RequirePayableAsListed compares autorizado, so a list loaded before a change here no longer
// matches.
void TdmFinanceiro::SetPayableAuthorisation(int id, bool authorised, const QString& responsible)
{
    requireFits(kPayables, QStringLiteral("responsável"), responsible, 30);
    db::exec(connection(), QStringLiteral("UPDATE Duppag SET autorizado = ?, NMResp = ? WHERE idxctp = ?"), {authorised, responsible, id});
}

// Deletes every title of the note for that company and supplier, paid ones included. The audit
// text is stored as the caller passes it, in the same transaction. Note that noteNumber is the
// last parameter, although it is bound third.
void TdmFinanceiro::DeletePayablesOfPurchaseNote(const QString& company, const QString& supplier, const QString& auditText,
                                                 const QString& system, const QString& user, const QString& noteNumber)
{
    QSqlDatabase d = connection();
    db::Transaction tx(d);
    db::exec(d, QStringLiteral("DELETE FROM Duppag WHERE CODEMP = ? AND Codfab = ? AND Notfis = ?"), {company, supplier, noteNumber});
    audit(system, user, auditText);
    tx.commit();
}
