/*
 * Reads and stores the address, schedule, remarks and fee of a delivery, either in a stored Notven
 * row or in a PendingDelivery object held in memory. Two rule classes stand over the same helpers
 * and, by default, the same pending object, so what one leaves there the other shows. The first
 * chooses its target by the system code and checks the typed schedule and fee before storing; the
 * second chooses by mode and stamps the moment of OK instead.
 */
#include "backoffice/sales/DeliveryData.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace salenotes {

namespace {

// The placeholders follow the order of keyParams: number, date, store, status. The clause closes
// the statement, so the key values are appended after the others.
const QString kKey = u" WHERE Numnfi = ? AND Dtanfi = ? AND Codloj = ? AND Status = ?"_s;

QVariantList keyParams(const DeliveryKey& k) { return {k.number, k.date, k.store, k.status}; }

// The note's delivery columns; empty fields when there is no such note.
DeliveryFields readNote(TNucleo& nucleo, const DeliveryKey& key)
{
    DeliveryFields f;
    const auto r = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                u"SELECT EndEntrega, RefEntrega, BaiEntrega, DataEntrega, HoraEntrega, InfAdicional1, InfAdicional2, "
                                "InfAdicional3, txEntrega FROM Notven"_s + kKey,
                                keyParams(key));
    if (!r)
        return f;
    f.address = r->value(0).toString();
    f.complement = r->value(1).toString();
    f.district = r->value(2).toString();
    // A null date must stay an empty text; a null fee, in contrast, is shown as a formatted zero.
    f.date = r->value(3).isNull() ? QString() : db::toDate(r->value(3)).toString(u"dd/MM/yyyy"_s);
    f.time = r->value(4).toString();
    f.remarks = {r->value(5).toString(), r->value(6).toString(), r->value(7).toString()};
    f.fee = (r->value(8).isNull() ? Money() : Money::fromDb(r->value(8))).format(u"###,###,##0.00");
    return f;
}

// Date, time and fee stay empty here; a caller that shows the schedule fills them in itself.
DeliveryFields pendingAddress(const PendingDelivery& p)
{
    DeliveryFields f;
    f.address = p.address;
    f.complement = p.complement;
    f.district = p.district;
    f.remarks = p.remarks;
    return f;
}

// Fee, date and time are left to the caller, because the two dialogs get them differently. The
// deliverer is cleared since the choice belonged to the earlier delivery data; the updates of a
// stored note empty IDEntregador likewise.
void takePlace(PendingDelivery& p, const DeliveryFields& f)
{
    p.address = f.address;
    p.complement = f.complement;
    p.district = f.district;
    p.remarks = f.remarks;
    p.given = true;
    p.delivererCode.clear();
    p.delivererName.clear();
}

} // namespace

PendingDelivery& PendingDelivery::instance()
{
    // Created on the first call and shared by every user of the default argument until the program
    // ends.
    static PendingDelivery p;
    return p;
}

// ---------------------------------------------------------------- delivery place

TfrmLocalEntregaClienteRules::TfrmLocalEntregaClienteRules(TNucleo& nucleo, const QString& system, PendingDelivery& pending)
    : m_nucleo(nucleo), m_system(system), m_pending(pending)
{
}

DeliveryFields TfrmLocalEntregaClienteRules::Show(const DeliveryKey& key)
{
    if (OnStoredNote())
        return readNote(m_nucleo, key);
    DeliveryFields f = pendingAddress(m_pending);
    f.date = m_pending.dateText;
    f.time = m_pending.timeText;
    f.fee = m_pending.fee.format(u"###,###,##0.00");
    return f;
}

bool TfrmLocalEntregaClienteRules::ValidTime(const QString& time)
{
    // The comparison is on text and relies on two-digit hours: "9:30" sorts after "24:00" and is
    // refused. "24:00" itself passes, "24:01" does not, and "12:75" fails on its minutes.
    return time >= u"00:00"_s && time <= u"24:00"_s && time.mid(3, 2) <= u"59"_s;
}

bool TfrmLocalEntregaClienteRules::Ok(const DeliveryKey& key, const DeliveryFields& f)
{
    // Every check stands before the first write, so a refusal leaves the note, the pending data
    // and the confirmed flag as they were.
    if (!ValidTime(f.time)) {
        prompts::info(InvalidTimeText());
        return false;
    }
    const std::optional<Money> fee = Money::parse(f.fee.trimmed());
    if (!fee) {
        prompts::warning(InvalidFeeText());
        return false;
    }
    if (OnStoredNote()) {
        // Only a stored note needs a real date, for its date column. The pending data keep the
        // text as typed, so no date check is made for them.
        const QDate date = QDate::fromString(f.date.trimmed(), u"dd/MM/yyyy"_s);
        if (!date.isValid()) {
            prompts::warning(InvalidDateText());
            return false;
        }
        db::exec(m_nucleo.conexao().GetAdoConnection(),
                 u"UPDATE Notven SET InfAdicional1 = ?, InfAdicional2 = ?, InfAdicional3 = ?, EndEntrega = ?, BaiEntrega = ?, "
                 "RefEntrega = ?, DataEntrega = ?, HoraEntrega = ?, IDEntregador = '', txEntrega = ?"_s + kKey,
                 QVariantList{f.remarks.value(0), f.remarks.value(1), f.remarks.value(2), f.address, f.district, f.complement,
                              date.startOfDay(), f.time, QVariant::fromValue(*fee)}
                     + keyParams(key));
    } else {
        takePlace(m_pending, f);
        m_pending.fee = *fee;
        // The schedule goes in as text, untrimmed, and Show gives back the same text.
        m_pending.dateText = f.date;
        m_pending.timeText = f.time;
    }
    m_pending.confirmed = true;
    return true;
}

// ---------------------------------------------------------------- delivery address

TfrmEntregaClienteRules::TfrmEntregaClienteRules(TNucleo& nucleo, int mode, const QString& system, const QString& user,
                                                 PendingDelivery& pending)
    : m_nucleo(nucleo), m_mode(mode), m_system(system), m_user(user), m_pending(pending)
{
}

QString TfrmEntregaClienteRules::AuditText(const DeliveryKey& key)
{
    return u"Alteração das Observações na Nota de Venda:"_s + key.number + u"; Lj:"_s + key.store + u"; Dt:"_s
        + key.date.toString(u"dd/MM/yyyy"_s);
}

DeliveryFields TfrmEntregaClienteRules::Show(const DeliveryKey& key)
{
    // Any mode other than 1 means the pending data, here and in Ok. Those come without schedule
    // and fee.
    return m_mode == 1 ? readNote(m_nucleo, key) : pendingAddress(m_pending);
}

void TfrmEntregaClienteRules::Ok(const DeliveryKey& key, const DeliveryFields& f)
{
    // Taken once, so that date and time belong to the same instant even when OK falls at midnight.
    const QDateTime moment = now();
    if (m_mode == 1) {
        QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
        // The update and its log entry share this transaction, which is why the log call is given
        // the same connection.
        db::Transaction t(d);
        // txEntrega is not in the list, so a fee stored earlier on the note survives this update.
        db::exec(d,
                 u"UPDATE Notven SET InfAdicional1 = ?, InfAdicional2 = ?, InfAdicional3 = ?, EndEntrega = ?, BaiEntrega = ?, "
                 "RefEntrega = ?, DataEntrega = ?, HoraEntrega = ?, IDEntregador = ''"_s + kKey,
                 QVariantList{f.remarks.value(0), f.remarks.value(1), f.remarks.value(2), f.address, f.district, f.complement,
                              moment.date().startOfDay(), moment.time().toString(u"HH:mm"_s)}
                     + keyParams(key));
        // every OK on a stored note is an alteration of its remarks, stamped anew
        TdtmSistema(m_nucleo).WriteSystemLog(d, m_system, m_user, AuditText(key));
        t.commit();
        return;
    }
    takePlace(m_pending, f);
    // This dialog asks for no fee, so one left from an earlier entry must not stay with the new
    // address.
    m_pending.fee = Money();
    m_pending.dateText = moment.date().toString(u"dd/MM/yyyy"_s);
    m_pending.timeText = moment.time().toString(u"HH:mm"_s);
    m_pending.confirmed = true;
}

} // namespace salenotes
