/*
 * Lists a customer's vehicles, finds one by plate and loads a vehicle together with its owner into
 * plain objects. Loading runs in two steps: the vehicle's row is copied first, and the id it
 * leaves in the object then leads to the owner's row in Clientes. One TVeiculo is created on first
 * need and reused by later loads, so values that a load does not find remain from before.
 */
#include "backoffice/registers/TdmVeiculo.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

TdmVeiculo::TdmVeiculo(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase TdmVeiculo::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

int TdmVeiculo::ListCustomerVehicles(const QString& customerCode)
{
    m_list.rows = db::fetchAll(connection(), u"select * from tbClienteVeiculo where idCliente = ? order by idVeiculo"_s, {customerCode});
    m_list.first();
    return m_list.count();
}

int TdmVeiculo::OpenStates()
{
    m_states.rows = db::fetchAll(connection(), u"select distinct SiglaUF from tbMunicipio order by SiglaUF"_s);
    m_states.first();
    return m_states.count();
}

int TdmVeiculo::FindVehicleIdByPlate(const QString& plate, const QString& state)
{
    // Two rows may carry the same plate and state; the order by id makes the lowest id the answer.
    const QVariant id = db::scalar(connection(), u"select idVeiculo from tbClienteVeiculo where PlacaVeiculo = ? and idUF = ? order by idVeiculo"_s,
                                   {plate, state});
    return id.isNull() ? 0 : id.toInt();
}

void TdmVeiculo::EnsureVehicle()
{
    // An existing object is kept, so a pointer obtained from Vehicle() still points to it after
    // further loads.
    if (!m_vehicle)
        m_vehicle = std::make_unique<TVeiculo>();
}

void TdmVeiculo::LoadVehicle(int id)
{
    if (id <= 0)
        return;
    // The object is made before the row is read, so Vehicle() is not null after a positive id even
    // when no such row exists.
    EnsureVehicle();
    const auto r = db::fetchOne(connection(), u"select * from tbClienteVeiculo where idVeiculo = ?"_s, {id});
    if (r) {
        TVeiculo& v = *m_vehicle;
        // The setter is passed as a member pointer, so the null test is written once. A vehicle
        // with a null colour, loaded after a red one, still reads as red.
        const auto text = [&](const char* column, void (TVeiculo::*set)(const QString&)) {
            const QVariant x = r->value(QString::fromLatin1(column));
            if (!x.isNull())
                (v.*set)(x.toString());
        };
        const auto number = [&](const char* column, void (TVeiculo::*set)(int)) {
            const QVariant x = r->value(QString::fromLatin1(column));
            if (!x.isNull())
                (v.*set)(x.toInt());
        };
        number("idVeiculo", &TVeiculo::SetId);
        text("PlacaVeiculo", &TVeiculo::SetPlate);
        text("idUF", &TVeiculo::SetPlateState);
        text("MarcaVeiculo", &TVeiculo::SetBrand);
        text("ModeloVeiculo", &TVeiculo::SetModel);
        text("CorVeiculo", &TVeiculo::SetColour);
        text("PotenciaVeiculo", &TVeiculo::SetPower);
        text("CombustivelVeiculo", &TVeiculo::SetFuel);
        number("AnoModeloVeiculo", &TVeiculo::SetModelYear);
        number("AnoFabricacaoVeiculo", &TVeiculo::SetBuildYear);
        number("AroVeiculo", &TVeiculo::SetRim);
    }
    // The id comes from the object, not from the parameter. If the row was not found, a new object
    // still has id 0 and no owner is looked up, while a reused one gets the owner of the vehicle
    // it already held.
    LoadVehicleOwner(m_vehicle->GetId());
}

void TdmVeiculo::LoadVehicleOwner(int id)
{
    if (id <= 0)
        return;
    EnsureVehicle();
    // a vehicle row that is gone, or has no owner, leaves the owner as it was
    const QVariant owner = db::scalar(connection(), u"select idCliente from tbClienteVeiculo where idVeiculo = ?"_s, {id});
    if (owner.isNull())
        return;
    // The joins to country and municipality are left joins, so an owner with an unknown city is
    // still loaded, just without those values. The aliases are the names that the copying below
    // asks for.
    const auto r = db::fetchOne(connection(),
                                u"select C.Codcli as idPessoa, C.Nomcli as Nome, C.Dtacad as Desde, C.End1 as Endereco, C.Numero, "
                                u"C.Ref1 as Complemento, C.Baidados as Bairro, C.Cep1 as Cep, C.Fon1 as Fones, P.Pais, "
                                u"M.NomeMunic as Cidade, M.SiglaUF as UF from Clientes C "
                                u"left join tbPais P on (P.idPais = C.idPais) "
                                u"left join tbMunicipio M on (M.UF = C.idEstado and M.Munic = C.idCidade) where C.Codcli = ?"_s,
                                {owner});
    if (!r)
        return;
    // Owner is created by the TVeiculo constructor and is a public pointer; it must not be reset,
    // since it is used here without a test.
    TProprietarioVeiculo& o = *m_vehicle->Owner;
    const auto text = [&](const char* column, void (TProprietarioVeiculo::*set)(const QString&)) {
        const QVariant x = r->value(QString::fromLatin1(column));
        if (!x.isNull())
            (o.*set)(x.toString());
    };
    text("idPessoa", &TProprietarioVeiculo::SetPersonId);
    text("Nome", &TProprietarioVeiculo::SetName);
    if (!r->value(u"Desde"_s).isNull())
        o.SetSince(db::toDateTime(r->value(u"Desde"_s)));
    text("Endereco", &TProprietarioVeiculo::SetAddress);
    text("Numero", &TProprietarioVeiculo::SetNumber);
    text("Complemento", &TProprietarioVeiculo::SetComplement);
    text("Bairro", &TProprietarioVeiculo::SetDistrict);
    text("Cep", &TProprietarioVeiculo::SetZip);
    text("Cidade", &TProprietarioVeiculo::SetCity);
    text("UF", &TProprietarioVeiculo::SetState);
    text("Pais", &TProprietarioVeiculo::SetCountry);
    text("Fones", &TProprietarioVeiculo::SetPhones);
}

void TdmVeiculo::DeleteVehicle(int id)
{
    db::exec(connection(), u"delete from tbClienteVeiculo where idVeiculo = ?"_s, {id});
}
