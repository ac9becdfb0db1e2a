/*
 * Fills, checks and stores one vehicle of a customer. FormShow loads the boxes from the module's
 * current row or leaves them empty, StateExit looks for the plate while the form is being filled,
 * and Salvar looks again, validates and writes. The module's InsertMode decides between a new row
 * and an update, so it and the list's current row must stay the same from FormShow to Salvar. A
 * refused check leaves in m_focus the box to return to.
 */
#include "backoffice/registers/TfrmVeiculoClienteRules.h"

#include "backoffice/registers/TdmVeiculo.h"
#include "core/Counters.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

using namespace Qt::StringLiterals;

TfrmVeiculoClienteRules::TfrmVeiculoClienteRules(TNucleo& nucleo, TdmVeiculo& module, const QString& customerCode)
    : m_nucleo(nucleo), m_module(module), m_customer(customerCode)
{
}

bool TfrmVeiculoClienteRules::insertMode() const { return m_module.InsertMode; }

void TfrmVeiculoClienteRules::FormShow()
{
    m_module.OpenStates();
    m_plateAlreadyRegistered = false;
    values = Vehicle();
    m_pattern = Pattern::Old;
    if (insertMode())
        return;
    const RowSet& r = m_module.qryLista();
    const auto v = [&](const QString& c) { return r.value(c).isNull() ? QString() : r.value(c).toString(); };
    // Vehicle is filled by position, so this order has to follow the members of the struct: power
    // comes before colour here, while SaveVehicle binds colour first.
    values = {v(u"PlacaVeiculo"_s),   v(u"idUF"_s),           v(u"MarcaVeiculo"_s),    v(u"ModeloVeiculo"_s),
              v(u"PotenciaVeiculo"_s), v(u"CorVeiculo"_s),     v(u"CombustivelVeiculo"_s), v(u"AnoModeloVeiculo"_s),
              v(u"AnoFabricacaoVeiculo"_s), v(u"AroVeiculo"_s)};
    // Set directly, because SetPattern would empty the plate just loaded.
    m_pattern = patternOf(values.plate);
}

void TfrmVeiculoClienteRules::SetPattern(Pattern p)
{
    m_pattern = p;
    values.plate.clear();
}

TfrmVeiculoClienteRules::Pattern TfrmVeiculoClienteRules::patternOf(const QString& plate)
{
    // In "ABC1234" the fifth character is 2, so the pattern is the old one; in "ABC1D23" it is D.
    // A plate of fewer than five characters reads as Mercosul.
    return plate.size() >= 5 && plate.at(4).isDigit() ? Pattern::Old : Pattern::Mercosul;
}

QString TfrmVeiculoClienteRules::plateText(const QString& typed)
{
    QString out;
    // Unaccented letters and digits stay, the rest is dropped: "abc-1234" gives "ABC1234".
    // fitsPattern needs this form, since it refuses small letters.
    for (QChar c : typed)
        if ((c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))
            out += c.toUpper();
    return out;
}

bool TfrmVeiculoClienteRules::fitsPattern(const QString& plate, Pattern p)
{
    // L letter, D digit
    const QString shape = p == Pattern::Old ? u"LLLDDDD"_s : u"LLLDLDD"_s;
    // The lengths are compared first, so at(i) below cannot run past the end of the plate.
    if (plate.size() != shape.size())
        return false;
    for (int i = 0; i < shape.size(); ++i) {
        const QChar c = plate.at(i);
        const bool letter = c >= u'A' && c <= u'Z', digit = c >= u'0' && c <= u'9';
        if (shape.at(i) == u'L' ? !letter : !digit)
            return false;
    }
    return true;
}

int TfrmVeiculoClienteRules::editedId() const
{
    // New ids start at 1, so 0 leaves no row out in PlateExists and a new plate is compared with
    // the whole table.
    return insertMode() ? 0 : m_module.qryLista().value(u"idVeiculo"_s).toInt();
}

bool TfrmVeiculoClienteRules::PlateExists(const QString& plate, const QString& state) const
{
    // an edited vehicle is compared with the other rows only
    const QVariant n = db::scalar(m_nucleo.conexao().GetAdoConnection(),
                                  u"select count(idVeiculo) as Total from tbClienteVeiculo where PlacaVeiculo = ? and idUF = ? and idVeiculo <> ?"_s,
                                  {plate, state, editedId()});
    return n.toInt() > 0;
}

bool TfrmVeiculoClienteRules::StateExit()
{
    m_plateAlreadyRegistered = PlateExists(values.plate, values.state);
    // ValidateVehicle tests the duplicate flag before anything else, so here it shows just that
    // warning and does not complain about boxes still empty.
    if (m_plateAlreadyRegistered)
        ValidateVehicle();
    return !m_plateAlreadyRegistered;
}

bool TfrmVeiculoClienteRules::fail(const QString& text, Field focus)
{
    prompts::cancelBox(Prompt::Icon::Warning, text);
    m_focus = focus;
    return false;
}

// The duplicate flag is read here but not worked out; StateExit or Salvar sets it beforehand. The
// checks stop at the first failure, so one warning is shown at a time.
bool TfrmVeiculoClienteRules::ValidateVehicle()
{
    const auto year = [](const QString& t) {
        bool ok = false;
        t.trimmed().toInt(&ok);
        return ok && t.trimmed().size() == 4;
    };
    // A whole number above zero in at most two characters: "15" passes, "0" and "175" do not.
    const auto rim = [](const QString& t) {
        bool ok = false;
        const int n = t.trimmed().toInt(&ok);
        return ok && n > 0 && t.trimmed().size() <= 2;
    };
    if (m_plateAlreadyRegistered)
        return fail(u"Veículo já cadastrado em nossa base de dados"_s, Field::Plate);
    if (values.plate.isEmpty() || !fitsPattern(values.plate, m_pattern))
        return fail(u"você precisa informar a Placa do Veículo"_s, Field::Plate);
    if (values.state.trimmed().isEmpty())
        return fail(u"você precisa informar a UF da Placa do Veículo"_s, Field::Plate);
    if (values.brand.trimmed().isEmpty())
        return fail(u"você precisa informar a Marca do Veículo"_s, Field::Brand);
    if (values.model.trimmed().isEmpty())
        return fail(u"você precisa informar o Modelo do Veículo"_s, Field::Model);
    if (values.power.trimmed().isEmpty())
        return fail(u"você precisa informar a Potência do Veículo"_s, Field::Power);
    if (values.colour.trimmed().isEmpty())
        return fail(u"você precisa informar a Cor do Veículo"_s, Field::Colour);
    if (values.fuel.trimmed().isEmpty())
        return fail(u"você precisa informar o Combustível do Veículo"_s, Field::Fuel);
    if (!year(values.modelYear))
        return fail(u"você precisa informar o Ano do Modelo do Veículo"_s, Field::ModelYear);
    if (!year(values.buildYear))
        return fail(u"você precisa informar o Ano de Fabricacao do Veículo"_s, Field::BuildYear);
    if (!rim(values.rim))
        return fail(u"você precisa informar a Medida do Aro do Veículo"_s, Field::Rim);
    return true;
}

int TfrmVeiculoClienteRules::NextVehicleId() const
{
    const QVariant v = db::scalar(m_nucleo.conexao().GetAdoConnection(), u"select max(idVeiculo) + 1 as idNovo from tbClienteVeiculo"_s);
    const int id = v.isNull() ? 0 : v.toInt();
    // The maximum of an empty table is null, and so is null + 1; the first vehicle then gets 1.
    return id > 0 ? id : 1;
}

bool TfrmVeiculoClienteRules::Salvar()
{
    // the duplicate check runs again: another workstation may have saved the plate meanwhile
    m_plateAlreadyRegistered = PlateExists(values.plate, values.state);
    if (!ValidateVehicle())
        return false;
    SaveVehicle();
    return true;
}

void TfrmVeiculoClienteRules::SaveVehicle()
{
    const Vehicle& v = values;
    // Both statements use these values, so the order has to match both column lists. The insert
    // puts the id and the customer in front; the update adds the id at the end for its where and
    // leaves the owner unchanged. The toInt calls rely on ValidateVehicle having accepted the
    // numbers.
    const QVariantList common = {v.plate, v.state, v.brand.trimmed(), v.model.trimmed(), v.colour.trimmed(), v.power.trimmed(),
                                 v.fuel.trimmed(), v.modelYear.trimmed().toInt(), v.buildYear.trimmed().toInt(), v.rim.trimmed().toInt()};
    QSqlDatabase d = m_nucleo.conexao().GetAdoConnection();
    if (insertMode()) {
        // the id is read and its row written under the lock of the counter
        // "tbClienteVeiculo"
        db::Transaction t(d);
        // Taken before NextVehicleId reads the maximum; the other way round, two workstations
        // could read the same one and write the same id.
        counters::lock(d, u"tbClienteVeiculo"_s);
        db::exec(d,
                 u"insert into tbClienteVeiculo (idVeiculo, idCliente, PlacaVeiculo, idUF, MarcaVeiculo, ModeloVeiculo, CorVeiculo, "
                 u"PotenciaVeiculo, CombustivelVeiculo, AnoModeloVeiculo, AnoFabricacaoVeiculo, AroVeiculo) "
                 u"values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                 QVariantList{NextVehicleId(), m_customer} + common);
        t.commit();
    } else {
        db::exec(d,
                 u"update tbClienteVeiculo set PlacaVeiculo = ?, idUF = ?, MarcaVeiculo = ?, ModeloVeiculo = ?, CorVeiculo = ?, "
                 u"PotenciaVeiculo = ?, CombustivelVeiculo = ?, AnoModeloVeiculo = ?, AnoFabricacaoVeiculo = ?, AroVeiculo = ? "
                 u"where idVeiculo = ?"_s,
                 common + QVariantList{editedId()});
    }
}
