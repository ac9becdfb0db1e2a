#pragma once
// Customer vehicles: the vehicle and its owner as plain values, and the
// module that lists, finds, loads and deletes rows of tbClienteVeiculo.
#include "core/Money.h"
#include "core/RowSet.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <memory>

class TNucleo;

class TProprietarioVeiculo {
public:
    QString GetPersonId() const { return m_personId; }
    QString GetName() const { return m_name; }
    QDateTime GetSince() const { return m_since; }
    QString GetAddress() const { return m_address; }
    QString GetNumber() const { return m_number; }
    QString GetComplement() const { return m_complement; }
    QString GetDistrict() const { return m_district; }
    QString GetZip() const { return m_zip; }
    QString GetCity() const { return m_city; }
    QString GetState() const { return m_state; }
    QString GetCountry() const { return m_country; }
    QString GetPhones() const { return m_phones; }
    void SetPersonId(const QString& v) { m_personId = v; }
    void SetName(const QString& v) { m_name = v; }
    void SetSince(const QDateTime& v) { m_since = v; }
    void SetAddress(const QString& v) { m_address = v; }
    void SetNumber(const QString& v) { m_number = v; }
    void SetComplement(const QString& v) { m_complement = v; }
    void SetDistrict(const QString& v) { m_district = v; }
    void SetZip(const QString& v) { m_zip = v; }
    void SetCity(const QString& v) { m_city = v; }
    void SetState(const QString& v) { m_state = v; }
    void SetCountry(const QString& v) { m_country = v; }
    void SetPhones(const QString& v) { m_phones = v; }

private:
    QString m_personId, m_name;
    QDateTime m_since;
    QString m_address, m_number, m_complement, m_district, m_zip, m_city, m_state, m_country, m_phones;
};

class TVeiculo {
public:
    TVeiculo() : Owner(std::make_unique<TProprietarioVeiculo>()) {}

    int GetId() const { return m_id; }
    QString GetPlate() const { return m_plate; }
    QString GetPlateState() const { return m_plateState; }
    QString GetBrand() const { return m_brand; }
    QString GetModel() const { return m_model; }
    QString GetColour() const { return m_colour; }
    QString GetPower() const { return m_power; }
    QString GetFuel() const { return m_fuel; }
    int GetModelYear() const { return m_modelYear; }
    int GetBuildYear() const { return m_buildYear; }
    int GetRim() const { return m_rim; }
    Money GetCurrentKm() const { return m_km; }
    void SetId(int v) { m_id = v; }
    void SetPlate(const QString& v) { m_plate = v; }
    void SetPlateState(const QString& v) { m_plateState = v; }
    void SetBrand(const QString& v) { m_brand = v; }
    void SetModel(const QString& v) { m_model = v; }
    void SetColour(const QString& v) { m_colour = v; }
    void SetPower(const QString& v) { m_power = v; }
    void SetFuel(const QString& v) { m_fuel = v; }
    void SetModelYear(int v) { m_modelYear = v; }
    void SetBuildYear(int v) { m_buildYear = v; }
    void SetRim(int v) { m_rim = v; }
    void SetCurrentKm(const Money& v) { m_km = v; }

    std::unique_ptr<TProprietarioVeiculo> Owner;

private:
    int m_id = 0;
    QString m_plate, m_plateState, m_brand, m_model, m_colour, m_power, m_fuel;
    int m_modelYear = 0, m_buildYear = 0, m_rim = 0;
    Money m_km;
};

class TdmVeiculo {
public:
    explicit TdmVeiculo(TNucleo& nucleo);

    // The customer's vehicles (qryLista); the row count.
    int ListCustomerVehicles(const QString& customerCode);
    RowSet& qryLista() { return m_list; }
    // The states of the municipalities, in order (qryUF).
    int OpenStates();
    const RowSet& qryUF() const { return m_states; }

    // idVeiculo of the vehicle of that plate and state (exact); 0 when none.
    int FindVehicleIdByPlate(const QString& plate, const QString& state);
    void EnsureVehicle();
    // The row's non-null columns into Vehicle, then its owner; nothing for
    // an id of 0 or less. Columns that are null keep the previous values.
    void LoadVehicle(int id);
    void LoadVehicleOwner(int id);
    void DeleteVehicle(int id);
    TVeiculo* Vehicle() { return m_vehicle.get(); }

    // True: the vehicle form creates a vehicle for the register's customer;
    // false: it edits the current row of qryLista.
    bool InsertMode = false;

private:
    QSqlDatabase connection() const;

    TNucleo& m_nucleo;
    RowSet m_list, m_states;
    std::unique_ptr<TVeiculo> m_vehicle;
};
