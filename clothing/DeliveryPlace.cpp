/*
 * Reads and writes the delivery columns of one sale note, found by number, day, store and status.
 * Saving runs in two stages: the typed day, time and fee are checked first, then the note and its
 * audit entry are written in one transaction. Reading and saving share the same condition and key
 * values, so both address the same note.
 */
#include "clothing/DeliveryPlace.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/TdtmSistema.h"

#include <QTime>

using namespace Qt::StringLiterals;

namespace vestrane {

namespace {

// The day is a half-open range, so a note stamped at any hour matches: one of the 10th is sought
// from midnight up to, not including, midnight of the 11th. The placeholders follow the order of
// noteParams.
const QString kNote = u" WHERE Numnfi = ? AND Dtanfi >= ? AND Dtanfi < ? AND Codloj = ? AND Status = ?"_s;

QVariantList noteParams(const DeliveryNote& n)
{
    return {n.number, QDateTime(n.date, QTime(0, 0)), QDateTime(n.date.addDays(1), QTime(0, 0)), n.store, n.status};
}

QString text(const QSqlRecord& r, const QString& f) { return r.value(f).toString().trimmed(); }

} // namespace

// The role is matched by a word anywhere in its description, and the inner join leaves out
// employees without a role. The sort uses the full name although the short one is returned.
QList<QSqlRecord> DeliveryPeople(QSqlDatabase db)
{
    return db::fetchAll(db,
                        u"SELECT F.Codfun, F.Nomabv FROM tbFuncionarios F INNER JOIN cCargo C ON (F.Codcar = C.Codcar) "
                        "WHERE C.Descar LIKE '%ENTREGADOR%' OR C.Descar LIKE '%MOTOCICLISTA%' ORDER BY F.Nomfun"_s);
}

DeliveryPlace ReadDeliveryPlace(QSqlDatabase db, const DeliveryNote& note)
{
    DeliveryPlace p;
    const auto r = db::fetchOne(db,
                                u"SELECT EndEntrega, RefEntrega, BaiEntrega, DataEntrega, HoraEntrega, InfAdicional1, InfAdicional2, "
                                "InfAdicional3, IDEntregador FROM Notven"_s
                                    + kNote,
                                noteParams(note));
    // A note that is not found gives a blank place with the default fee, just as a note with empty
    // columns does.
    if (!r)
        return p;
    p.address = text(*r, u"EndEntrega"_s);
    p.reference = text(*r, u"RefEntrega"_s);
    p.district = text(*r, u"BaiEntrega"_s);
    const QDate day = db::toDate(r->value(u"DataEntrega"_s));
    p.date = day.isValid() ? day.toString(u"dd/MM/yyyy"_s) : QString();
    p.time = text(*r, u"HoraEntrega"_s);
    for (int i = 0; i < 3; ++i)
        p.remarks[i] = text(*r, u"InfAdicional"_s + QString::number(i + 1));
    p.deliveryPerson = text(*r, u"IDEntregador"_s);
    return p;
}

QString DeliveryAuditText(const DeliveryNote& n)
{
    return u"Ins. Local da Entrega na Nota de Venda: "_s + n.number + u";"_s + n.date.toString(u"dd/MM/yyyy"_s) + u";"_s + n.store;
}

bool SaveDeliveryPlace(TNucleo& nucleo, const DeliveryNote& note, const DeliveryPlace& p, const QString& system, const QString& user,
                       QString* refused)
{
    // Returns false so that a failed check can warn, name its box and leave in one statement;
    // refused may be null.
    const auto refuse = [refused](const QString& text, const QString& box) {
        prompts::warning(text);
        if (refused)
            *refused = box;
        return false;
    };
    QDate day;
    // Removing slashes and underscores reduces an untouched mask to nothing. The day then stays
    // invalid and is stored as NULL.
    const QString typedDay = QString(p.date).remove(u'/').remove(u'_').trimmed();
    if (!typedDay.isEmpty()) {
        day = QDate::fromString(p.date.trimmed(), u"dd/MM/yyyy"_s);
        if (!day.isValid())
            return refuse(u"Data Inválida"_s, u"date"_s);
    }
    // An untouched time mask shrinks to ":", which counts as no time and is written as an empty
    // text.
    const QString time = QString(p.time).remove(u'_').trimmed();
    if (time != u":"_s && !time.isEmpty()) {
        const QTime t = QTime::fromString(time, u"HH:mm"_s);
        if (!t.isValid())
            return refuse(u"Hora Inválida"_s, u"time"_s);
    }
    const std::optional<Money> fee = Money::parse(p.fee.trimmed().isEmpty() ? u"0"_s : p.fee.trimmed());
    if (!fee || fee->isNegative())
        return refuse(u"Taxa de Entrega Inválida"_s, u"fee"_s);
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    db::Transaction tx(db);
    // The note's key values go last because the WHERE placeholders follow those of the SET list.
    db::exec(db,
             u"UPDATE Notven SET InfAdicional1 = ?, InfAdicional2 = ?, InfAdicional3 = ?, EndEntrega = ?, BaiEntrega = ?, RefEntrega = ?, "
             "DataEntrega = ?, HoraEntrega = ?, IDEntregador = ?, txEntrega = ?"_s
                 + kNote,
             QVariantList{p.remarks[0], p.remarks[1], p.remarks[2], p.address, p.district, p.reference,
                          day.isValid() ? QVariant(QDateTime(day, QTime(0, 0))) : QVariant(QMetaType::fromType<QDateTime>()),
                          time == u":"_s ? QString() : time, p.deliveryPerson, fee->toDb()}
                 + noteParams(note));
    // Written on the transaction's connection before the commit, so that the entry and the note
    // are stored together.
    TdtmSistema(nucleo).WriteSystemLog(db, system, user, DeliveryAuditText(note));
    tx.commit();
    return true;
}

} // namespace vestrane
