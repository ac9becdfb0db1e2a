#pragma once
// The customer's vehicle on the attendance: what the vehicle search took
// (plate, state, current mileage and owner) and the vehicle of a document
// brought back, with the texts the sale screen shows for it.

#include "core/Money.h"

#include <QString>

class TdmVeiculo;
class TVeiculo;

namespace attendance {

struct AttendanceState;

// plate + " " + plate state ("" without a plate).
QString VehicleLabel(const QString& plate, const QString& state);
// "KM Atual: ###,###,##0" ("" without a plate).
QString MileageLabel(const QString& plate, Money km);

// The vehicle module's loaded vehicle taken into the sale: plate, state,
// current mileage and the owner's name; the owner's code is returned (the
// caller loads it as the sale's customer).
QString TakeVehicle(const TVeiculo& vehicle, AttendanceState& state);

// A document's plate, state and odometer reading: the registered vehicle
// of that plate and state loaded and given the reading, and taken into the
// sale. Without a plate the sale keeps no vehicle; a plate the register
// does not know is kept as the document has it, without an owner.
void RecoverDocumentVehicle(TdmVeiculo& vehicles, AttendanceState& state, const QString& plate, const QString& plateState, Money km);

} // namespace attendance
