/*
 * Works out what each unposted purchase note owes in ICMS, lists the notes, and lets one be
 * corrected or turned into a payable. Search writes the computed values to Notven and then lists
 * through reload, which fills m_rows and m_total from the filter kept in m_filter. Edit and Post
 * take an index into that list, so a Search must come first, and both reload after writing, which
 * makes earlier indexes stale. The listed values can be old by then, so both test ConfNotificacao
 * again in the database.
 */
#include "backoffice/finance/payables/IcmsNotifications.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/RowLocks.h"
#include "core/TNucleo.h"
#include "core/TdtmSistema.h"

#include <map>

using namespace Qt::StringLiterals;

namespace icms {

namespace {

// An empty criterion becomes %, which LIKE matches with any non-null text, so the SQL keeps the
// same placeholders whatever is filled in.
QString pattern(const QString& v) { return v.isEmpty() ? u"%"_s : v; }
// Day bounds are half-open, from midnight up to but not including the next midnight, so a note
// stamped 17:30 still belongs to its day.
QDateTime dayStart(const QDate& d) { return QDateTime(d, QTime(0, 0)); }
QString dateText(const QVariant& v) { return db::toDate(v).toString(u"dd/MM/yyyy"_s); }

// The note of a row: status 3, number, store and the entry day.
QVariantList keyOf(const QSqlRecord& r)
{
    const QDate entry = db::toDate(r.value(u"dtanfi"_s));
    return {r.value(u"numnfi"_s), r.value(u"codloj"_s), dayStart(entry), dayStart(entry.addDays(1))};
}
// The four placeholders take their values in the order keyOf returns them; values for a SET part
// go before them.
const QString kKey = u"Status = 3 AND Numnfi = ? AND Codloj = ? AND Dtanfi >= ? AND Dtanfi < ?"_s;

} // namespace

// Each item pairs its total with its own rate in percent. For 100.00 at 12 and 200.00 at 18, full
// is 18 + 36 = 54, own is 12 + 36 = 48, and the result is 6. Rates above 18 can make it negative,
// and reload then leaves the note out.
Money NotificationOf(const QList<std::pair<Money, Money>>& items)
{
    Money full, own;
    for (const auto& [total, rate] : items) {
        full += total.percent(Money::fromUnits(18));
        own += total.percent(rate);
    }
    return full - own;
}

IcmsNotifications::IcmsNotifications(TNucleo& nucleo, TdmFinanceiro& finance, finance::Session session)
    : m_nucleo(nucleo), m_finance(finance), m_session(std::move(session))
{
}

int IcmsNotifications::Search(const Filter& f)
{
    m_filter = f;
    prompts::WaitNotice wait(u"Aguarde..."_s);
    QSqlDatabase d = m_finance.Connection();
    {
        // every purchase note not posted yet, whatever the filter
        db::Transaction tx(d);
        // Groups the item lines by number, store and day, the same key the UPDATE below uses, so a
        // note's lines add up to one value and one statement. The inner join yields nothing for a
        // note without items, whose stored value is left as it is.
        std::map<std::tuple<QString, QString, QDate>, QList<std::pair<Money, Money>>> notes;
        for (const QSqlRecord& r : db::fetchAll(d,
                                                u"SELECT n.Numnfi, n.Codloj, n.Dtanfi, i.PrecoTotal, i.Icms FROM Notven n "
                                                "JOIN Iteven i ON (i.Numnfi = n.Numnfi AND i.Dtasai = n.Dtanfi AND i.Codloj = n.Codloj "
                                                "AND i.Status = n.Status) WHERE n.Status = 3 AND COALESCE(n.ConfNotificacao, 0) = 0"_s))
            notes[{r.value(0).toString(), r.value(1).toString(), db::toDate(r.value(2))}] << std::pair{Money::fromDb(r.value(3)),
                                                                                                      Money::fromDb(r.value(4))};
        for (const auto& [key, items] : notes) {
            const auto& [number, store, entry] = key;
            db::exec(d, u"UPDATE Notven SET VlrNotificacao = ? WHERE "_s + kKey,
                     {QVariant::fromValue(NotificationOf(items)), number, store, dayStart(entry), dayStart(entry.addDays(1))});
        }
        tx.commit();
    }
    reload();
    return m_rows.count();
}

// Writes nothing to the database, so a value set through Edit is listed as the user left it.
// Posted notes stay in the list with Lancado at 1, and m_total includes them.
void IcmsNotifications::reload()
{
    const Filter& f = m_filter;
    m_rows = RowSet();
    m_total = Money();
    QString sql = u"SELECT Numnfi, Codloj, Dtanfi, NumeroNF AS Nota, Dtaent, DataMov, dtDesembaraco, dtVencNotificacao, VlrNotificacao, "
                  "COALESCE(ConfNotificacao, 0) AS Lancado, Cupom, VlrNfi, Codcli FROM Notven WHERE Status = 3 AND COALESCE(Cancelado, 0) = 0 "
                  "AND NumeroNF <> '' AND Codloj LIKE ? AND NumeroNF LIKE ? AND Codcli LIKE ? AND Dtanfi >= ? AND Dtanfi < ? "
                  "AND VlrNotificacao > 0"_s;
    if (f.confirmedOnly)
        sql += u" AND Cupom = 1"_s;
    sql += u" ORDER BY Dtanfi, NumeroNF"_s;
    // The store is the third and fourth character of the company code: 0003 gives 03. An empty
    // company gives an empty text and so every store.
    for (QSqlRecord r : db::fetchAll(m_finance.Connection(), sql,
                                     {pattern(f.company.mid(2, 2)), pattern(f.noteNumber), pattern(f.supplier), dayStart(f.start),
                                      dayStart(f.end.addDays(1))})) {
        // The reverse of the step above: store 03 gets company 0003, which Post puts on the
        // payable.
        setRecordValue(r, u"Codemp"_s, u"00"_s + r.value(u"Codloj"_s).toString());
        m_total += Money::fromDb(r.value(u"VlrNotificacao"_s));
        m_rows.rows << r;
    }
    m_rows.first();
}

bool IcmsNotifications::Edit(int row, const QDate& clearance, const QDate& due, Money value)
{
    if (row < 0 || row >= m_rows.count())
        return false;
    // A reference into m_rows: reload replaces that list, so r must not be used after it.
    const QSqlRecord& r = m_rows.rows.at(row);
    if (r.value(u"Lancado"_s).toInt() != 0) {
        prompts::info(u"Registro já foi lançado e não pode ser alterado!!!"_s, u"Alerta de Lançamento"_s);
        reload();
        return false;
    }
    // Equality is refused too: on a note of 100.00, 99.99 passes and 100.00 does not.
    if (Money::fromDb(r.value(u"VlrNfi"_s)) <= value) {
        prompts::info(u"O valor da notificação está igual ou superior ao valor da nota, você deve corrigi-lo!!!"_s, finance::Caption());
        reload();
        return false;
    }
    QSqlDatabase d = m_finance.Connection();
    db::Transaction tx(d);
    // A typed null, so an absent date is bound as a null date-time and not as an empty text.
    const QVariant noDate(QMetaType::fromType<QDateTime>());
    // a notification posted elsewhere since the search keeps its values
    if (db::execAffected(d, u"UPDATE Notven SET dtDesembaraco = ?, dtVencNotificacao = ?, VlrNotificacao = ? WHERE "_s + kKey
                                + u" AND COALESCE(ConfNotificacao, 0) = 0"_s,
                         QVariantList{clearance.isValid() ? QVariant(dayStart(clearance)) : noDate,
                                      due.isValid() ? QVariant(dayStart(due)) : noDate, QVariant::fromValue(value)}
                             + keyOf(r))
        == 0) {
        // Ended before the box opens, so this transaction is not held while the user reads it.
        tx.rollback();
        prompts::info(u"Registro já foi lançado e não pode ser alterado!!!"_s, u"Alerta de Lançamento"_s);
        reload();
        return false;
    }
    TdtmSistema(m_nucleo).WriteSystemLog(d, m_session.system, m_session.user,
                                         u"Ins. Notificação de ICMS na Nota: "_s + r.value(u"numnfi"_s).toString() + u" dt. Venc.: "_s
                                             + due.toString(u"dd/MM/yyyy"_s) + u" dt. Desembaraço: "_s + clearance.toString(u"dd/MM/yyyy"_s)
                                             + u"Vlr. Notificação: "_s + value.toPlainText());
    tx.commit();
    reload();
    return true;
}

bool IcmsNotifications::Post(int row, const QString& creditor, const QString& account)
{
    if (creditor.isEmpty()) {
        prompts::info(u"Você precisa selecionar o Credor!!!"_s, u"Alerta de Lançamento"_s);
        return false;
    }
    if (account.isEmpty()) {
        prompts::info(u"Você precisa selecionar a Conta!!!"_s, u"Alerta de Lançamento"_s);
        return false;
    }
    if (row < 0 || row >= m_rows.count()) {
        prompts::info(u"Não existe registro a ser lançado!!!"_s, u"Alerta de Lançamento"_s);
        return false;
    }
    const QSqlRecord r = m_rows.rows.at(row);
    const QDate due = db::toDate(r.value(u"dtVencNotificacao"_s));
    if (!due.isValid()) {
        prompts::info(u"Você precisa informar a Data de Vencimento!!!"_s, u"Alerta de Lançamento"_s);
        return false;
    }
    if (r.value(u"Lancado"_s).toInt() != 0) {
        prompts::info(u"A Notificação de ICMS da nota já foi lançada no Contas a Pagar!!!"_s, u"Alerta de Lançamento"_s);
        return false;
    }
    const Money listed = Money::fromDb(r.value(u"VlrNotificacao"_s));
    if (!listed.isPositive()) {
        prompts::info(u"O registro de notificação não está adequado, por isso não será lançado!!!"_s, u"Falha de validação"_s);
        return false;
    }
    QSqlDatabase d = m_finance.Connection();
    // A ChangedElsewhere thrown in here leaves the block, so tx is destroyed before the handler
    // shows its box. Other exceptions pass on to the caller.
    try {
        db::Transaction tx(d);
        // the note again, under its lock: posted or edited elsewhere since the
        // search, it is refused (the grid's values would post it twice or
        // with an old value)
        const auto now = db::fetchLocked(d,
                                         u"SELECT COALESCE(ConfNotificacao, 0), VlrNotificacao, dtVencNotificacao, dtDesembaraco FROM Notven WHERE "_s
                                             + kKey,
                                         keyOf(r));
        const QString note = r.value(u"Nota"_s).toString();
        // A note that can no longer be found is refused with the same message as a posted one.
        if (!now || now->value(0).toInt() != 0)
            throw db::ChangedElsewhere(u"A Notificação de ICMS da nota "_s + note
                                       + u" já foi lançada no Contas a Pagar por outra estação!!!"_s);
        if (Money::fromDb(now->value(1)) != listed || db::toDate(now->value(2)) != due
            || db::toDate(now->value(3)) != db::toDate(r.value(u"dtDesembaraco"_s)))
            throw db::ChangedElsewhere(u"A Notificação de ICMS da nota "_s + note
                                       + u" foi alterada por outra estação depois da pesquisa: confira os valores e lance novamente!!!"_s);
        TdmFinanceiro::PayableTitle t;
        t.company = r.value(u"Codemp"_s).toString();
        t.supplier = creditor;
        t.titleNumber = u"N.ICMS-"_s + note;
        t.noteNumber = note;
        t.issueDate = db::toDate(r.value(u"dtanfi"_s));
        t.dueDate = due;
        t.value = listed;
        t.chargeType = u"DUP"_s;
        t.account = account;
        t.accounting = true;
        m_finance.InsertPayable(t, m_session.system, m_session.user);
        // This flag is what stops a second posting, so it has to be committed together with the
        // payable.
        db::exec(d, u"UPDATE Notven SET ConfNotificacao = 1 WHERE "_s + kKey, keyOf(r));
        TdtmSistema(m_nucleo).WriteSystemLog(d, m_session.system, m_session.user,
                                             u"Confirmando Lançamento de Notificação de ICMS na Nota: "_s + r.value(u"numnfi"_s).toString()
                                                 + u" dt. Venc.: "_s + due.toString(u"dd/MM/yyyy"_s) + u" dt. Desembaraço: "_s
                                                 + dateText(r.value(u"dtDesembaraco"_s)) + u"Vlr. Notificação: "_s + listed.toPlainText());
        tx.commit();
    } catch (const db::ChangedElsewhere& e) {
        prompts::info(e.message(), u"Alerta de Lançamento"_s);
        // Brings the other workstation's values into the list, so the user can check them and post
        // again.
        reload();
        return false;
    }
    reload();
    prompts::info(u"Lançamento realizado com sucesso!!!"_s, finance::Caption());
    return true;
}

} // namespace icms
