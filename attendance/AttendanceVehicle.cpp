/*
 * Copies a vehicle's plate, state, mileage and owner into the attendance state and builds the
 * labels shown for it, with RecoverDocumentVehicle going through TakeVehicle when the register
 * knows the plate.
 */
#include "attendance/AttendanceVehicle.h"

#include "attendance/AttendanceState.h"
#include "backoffice/registers/TdmVeiculo.h"

using namespace Qt::Literals::StringLiterals;

namespace attendance {

QString VehicleLabel(const QString& plate, const QString& state)
{
    if (plate.trimmed().isEmpty())
        return QString();
    return plate.trimmed() + u' ' + state.trimmed();
}

QString MileageLabel(const QString& plate, Money km)
{
    if (plate.trimmed().isEmpty())
        return QString();
    return u"KM Atual: "_s + km.format(u"###,###,##0");
}

QString TakeVehicle(const TVeiculo& vehicle, AttendanceState& state)
{
    state.vehiclePlate = vehicle.GetPlate().trimmed();
    state.vehicleState = vehicle.GetPlateState().trimmed();
    state.vehicleKm = vehicle.GetCurrentKm();
    state.vehicleOwner = vehicle.Owner->GetName();
    return vehicle.Owner->GetPersonId().trimmed();
}

void RecoverDocumentVehicle(TdmVeiculo& vehicles, AttendanceState& state, const QString& plate, const QString& plateState, Money km)
{
    // Cleared before any test, so a document without a plate cannot keep the previous sale's
    // vehicle.
    state.vehiclePlate.clear();
    state.vehicleState.clear();
    state.vehicleOwner.clear();
    state.vehicleKm = Money();
    if (plate.trimmed().isEmpty())
        return;
    const int id = vehicles.FindVehicleIdByPlate(plate.trimmed(), plateState.trimmed());
    if (id <= 0) {
        state.vehiclePlate = plate.trimmed();
        state.vehicleState = plateState.trimmed();
        state.vehicleKm = km;
        return;
    }
    vehicles.EnsureVehicle();
    vehicles.LoadVehicle(id);
    TVeiculo& v = *vehicles.Vehicle();
    // The document's reading is set before TakeVehicle copies the mileage, so the sale gets the
    // document's figure and not the registered one. The owner code TakeVehicle returns is dropped
    // here, so the sale's customer does not change.
    v.SetCurrentKm(km);
    TakeVehicle(v, state);
}

} // namespace attendance
