#pragma once
// The delivery place of a stored sale note in the clothing edition: the
// address, reference, district, day and time of the delivery, three
// remarks, the delivery person (an employee whose job role is a delivery
// man or a motorcyclist) and the delivery fee, written to the note with the
// audit entry "Ins. Local da Entrega na Nota de Venda: ".

#include "core/Money.h"

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

#include <array>

class TNucleo;

namespace vestrane {

struct DeliveryNote {
    QString number;
    QDate date;
    QString store;
    int status = 1;
};

struct DeliveryPlace {
    QString address, reference, district;
    QString date, time;              // as the boxes show them ("dd/mm/yyyy", "hh:mm")
    std::array<QString, 3> remarks;
    QString deliveryPerson;          // Codfun; empty: none
    QString fee = QStringLiteral("0,00");
};

// qrEntregador: Codfun, Nomabv of the delivery people, by name.
QList<QSqlRecord> DeliveryPeople(QSqlDatabase db);
// The note's delivery columns (the fee keeps the box's "0,00").
DeliveryPlace ReadDeliveryPlace(QSqlDatabase db, const DeliveryNote& note);
// Checks the day, the time and the fee (false with the message, and the
// box refused, "date", "time" or "fee", in refused), then writes the note
// and the audit entry together.
bool SaveDeliveryPlace(TNucleo& nucleo, const DeliveryNote& note, const DeliveryPlace& place, const QString& system,
                       const QString& user, QString* refused = nullptr);
QString DeliveryAuditText(const DeliveryNote& note);

} // namespace vestrane
