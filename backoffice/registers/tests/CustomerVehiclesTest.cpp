// Customer vehicles: the module's list, find and load, and the vehicle
// form's checks and save.

#include "backoffice/registers/TdmVeiculo.h"
#include "backoffice/registers/TfrmVeiculoClienteRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

using namespace Qt::StringLiterals;

using Rules = TfrmVeiculoClienteRules;

// Runs the vehicle form's rules and the vehicle data module together on the fixture's database.
// Each fixture test starts with one customer and no vehicles; create() types a vehicle into a
// fresh rules object and saves it through the module, and the test then lists, finds or loads it
// through that same module. The module carries state between steps: the insert flag, the listed
// rows and the loaded vehicle, so the order of calls matters. The plate pattern checks stand apart
// and need no database.
TEST(VehiclePlate, PatternsAndTypedText)
{
    // Typed plates are upper-cased and lose the hyphen, so abc-1d23 becomes ABC1D23 before it is
    // compared with a pattern.
    EXPECT_EQ(Rules::plateText(u"abc-1d23"_s), u"ABC1D23"_s);
    EXPECT_EQ(Rules::patternOf(u"ABC1D23"_s), Rules::Pattern::Mercosul);
    EXPECT_EQ(Rules::patternOf(u"ABC1234"_s), Rules::Pattern::Old);
    // A fragment that fits neither pattern still counts as Mercosul, so patternOf does not prove a
    // plate complete; fitsPattern does that.
    EXPECT_EQ(Rules::patternOf(u"ABC"_s), Rules::Pattern::Mercosul);
    // The fifth character separates the two patterns: 2 in ABC1234, D in ABC1D23. The other
    // refusals come from length (ABC123 has six characters, ABC1D234 eight) and from a digit in
    // third place (AB1C234).
    const struct {
        QString plate;
        Rules::Pattern pattern;
        bool fits;
    } cases[] = {
        {u"ABC1234"_s, Rules::Pattern::Old, true},      {u"ABC1D23"_s, Rules::Pattern::Mercosul, true},
        {u"ABC1D23"_s, Rules::Pattern::Old, false},     {u"ABC1234"_s, Rules::Pattern::Mercosul, false},
        {u"ABC123"_s, Rules::Pattern::Old, false},      {u"AB1C234"_s, Rules::Pattern::Old, false},
        {u"ABC1D234"_s, Rules::Pattern::Mercosul, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rules::fitsPattern(c.plate, c.pattern), c.fits) << c.plate.toStdString();
}

class CustomerVehicles : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // This customer owns the vehicles in the tests below. The load test reads the name and
        // phone back, and expects an empty city because no municipality is given here.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0100000001"_s}, {u"Nomcli"_s, u"MARIA"_s}, {u"End1"_s, u"RUA A"_s},
                                  {u"fon1"_s, u"9988"_s}});
        // The tests expect ids 1 and 2 for the first vehicles saved, so the table has to start
        // empty.
        sql(u"delete from tbClienteVeiculo"_s);
    }
    // The state is a parameter because a duplicate is judged by plate and state together. The
    // model year (2015) comes before the build year (2014) in the initialiser; swapping them would
    // still compile, as both are text.
    Rules::Vehicle mercosul(const QString& state = u"SP"_s)
    {
        return {u"ABC1D23"_s, state, u"FIAT"_s, u"UNO"_s, u"1.0"_s, u"PRATA"_s, u"FLEX"_s, u"2015"_s, u"2014"_s, u"14"_s};
    }
    // A new vehicle typed and saved for the customer; false when refused.
    bool create(TdmVeiculo& dm, const Rules::Vehicle& v, Rules::Pattern pattern = Rules::Pattern::Mercosul)
    {
        // The flag is set on the module before the form opens, and it stays on afterwards; a test
        // that goes on to edit has to turn it off itself.
        dm.InsertMode = true;
        Rules r(nucleo(), dm, u"0100000001"_s);
        r.FormShow();
        // The pattern goes first because changing it empties the plate; set after the values, it
        // could wipe the plate just typed.
        r.SetPattern(pattern);
        r.values = v;
        return r.Salvar();
    }
};

TEST_F(CustomerVehicles, MercosulPlateSavedListedAndRefusedAgainInTheSameState)
{
    TdmVeiculo dm(nucleo());
    EXPECT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 0);
    ASSERT_TRUE(create(dm, mercosul()));
    // Stops the test here when the row is missing, since the reads below need a current row in the
    // list.
    ASSERT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 1);
    EXPECT_EQ(dm.qryLista().value(u"idVeiculo"_s).toInt(), 1);   // the first vehicle ever
    EXPECT_EQ(dm.qryLista().value(u"PlacaVeiculo"_s).toString(), u"ABC1D23"_s);
    EXPECT_EQ(dm.qryLista().value(u"CorVeiculo"_s).toString(), u"PRATA"_s);
    EXPECT_EQ(dm.qryLista().value(u"PotenciaVeiculo"_s).toString(), u"1.0"_s);
    EXPECT_EQ(dm.qryLista().value(u"AnoModeloVeiculo"_s).toInt(), 2015);
    EXPECT_EQ(dm.qryLista().value(u"AroVeiculo"_s).toInt(), 14);

    // the same plate in the same state: refused when the state box is left, and on save
    dm.InsertMode = true;
    Rules again(nucleo(), dm, u"0100000001"_s);
    again.FormShow();
    again.SetPattern(Rules::Pattern::Mercosul);
    again.values = mercosul();
    // Leaving the state box already looks for the duplicate, before any save, and sends the focus
    // back to the plate.
    EXPECT_FALSE(again.StateExit());
    EXPECT_EQ(responder->lastText(), u"Veículo já cadastrado em nossa base de dados"_s);
    EXPECT_EQ(again.focus(), Rules::Field::Plate);
    // Without this the next text check would pass on the message left by StateExit, even if Salvar
    // had shown nothing.
    responder->clear();
    EXPECT_FALSE(again.Salvar());
    EXPECT_EQ(responder->lastText(), u"Veículo já cadastrado em nossa base de dados"_s);
    EXPECT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 1);

    // another state takes it
    EXPECT_TRUE(create(dm, mercosul(u"RJ"_s)));
    EXPECT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 2);
    // The same plate now has id 1 in SP and id 2 in RJ. A pair that is not found gives 0, as with
    // MG.
    EXPECT_EQ(dm.FindVehicleIdByPlate(u"ABC1D23"_s, u"RJ"_s), 2);
    EXPECT_EQ(dm.FindVehicleIdByPlate(u"ABC1D23"_s, u"SP"_s), 1);
    EXPECT_EQ(dm.FindVehicleIdByPlate(u"ABC1D23"_s, u"MG"_s), 0);
}

TEST_F(CustomerVehicles, ChecksInOrder)
{
    TdmVeiculo dm(nucleo());
    // Copies the valid vehicle and lets the case spoil one field, so the expected message can come
    // from that field alone.
    const auto with = [&](auto change) {
        Rules::Vehicle v = mercosul();
        change(v);
        return v;
    };
    // A complete plate under the wrong pattern gets the same text as a blank one, and a blank
    // state sends the focus to the plate. A model year must be four digits: both 201 and 20X5 are
    // refused.
    const struct {
        Rules::Vehicle v;
        Rules::Pattern pattern;
        QString text;
        Rules::Field focus;
    } cases[] = {
        {with([](auto& v) { v.plate.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar a Placa do Veículo"_s, Rules::Field::Plate},
        {mercosul(), Rules::Pattern::Old, u"você precisa informar a Placa do Veículo"_s, Rules::Field::Plate},
        {with([](auto& v) { v.state.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar a UF da Placa do Veículo"_s, Rules::Field::Plate},
        {with([](auto& v) { v.brand.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar a Marca do Veículo"_s, Rules::Field::Brand},
        {with([](auto& v) { v.model.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar o Modelo do Veículo"_s, Rules::Field::Model},
        {with([](auto& v) { v.power.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar a Potência do Veículo"_s, Rules::Field::Power},
        {with([](auto& v) { v.colour.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar a Cor do Veículo"_s, Rules::Field::Colour},
        {with([](auto& v) { v.fuel.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar o Combustível do Veículo"_s, Rules::Field::Fuel},
        {with([](auto& v) { v.modelYear = u"201"_s; }), Rules::Pattern::Mercosul, u"você precisa informar o Ano do Modelo do Veículo"_s, Rules::Field::ModelYear},
        {with([](auto& v) { v.modelYear = u"20X5"_s; }), Rules::Pattern::Mercosul, u"você precisa informar o Ano do Modelo do Veículo"_s, Rules::Field::ModelYear},
        {with([](auto& v) { v.buildYear.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar o Ano de Fabricacao do Veículo"_s, Rules::Field::BuildYear},
        {with([](auto& v) { v.rim.clear(); }), Rules::Pattern::Mercosul, u"você precisa informar a Medida do Aro do Veículo"_s, Rules::Field::Rim},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The count of shown messages below is per case, so the earlier ones must go first.
        responder->clear();
        EXPECT_FALSE(create(dm, c.v, c.pattern));
        // Exactly one message is expected: the checks stop at the first failure. This also guards
        // the first() below.
        ASSERT_EQ(responder->shown().size(), 1);
        EXPECT_EQ(responder->shown().first().buttons, Prompt::Buttons::Cancel);
        EXPECT_EQ(responder->lastText(), c.text);
    }
    // None of the refused saves left a row behind.
    EXPECT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 0);
}

TEST_F(CustomerVehicles, EditKeepsTheOwnerAndItsOwnPlate)
{
    TdmVeiculo dm(nucleo());
    ASSERT_TRUE(create(dm, {u"ABC1234"_s, u"SP"_s, u"VW"_s, u"GOL"_s, u"1.6"_s, u"AZUL"_s, u"GASOLINA"_s, u"2010"_s, u"2010"_s, u"13"_s},
                       Rules::Pattern::Old));
    ASSERT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 1);
    dm.InsertMode = false;
    // The form opens without a customer code, as the vehicle already has an owner. The idCliente
    // check after the save proves that the empty code does not overwrite it.
    Rules r(nucleo(), dm, QString());
    r.FormShow();
    EXPECT_EQ(r.pattern(), Rules::Pattern::Old);
    EXPECT_EQ(r.values.colour, u"AZUL"_s);
    EXPECT_TRUE(r.StateExit());   // its own row is no duplicate
    r.values.colour = u"PRETO"_s;
    ASSERT_TRUE(r.Salvar());
    // Lists again so that the colour is read from the saved row and not from the rows fetched
    // before the edit.
    dm.ListCustomerVehicles(u"0100000001"_s);
    EXPECT_EQ(dm.qryLista().value(u"CorVeiculo"_s).toString(), u"PRETO"_s);
    EXPECT_EQ(dm.qryLista().value(u"idCliente"_s).toString(), u"0100000001"_s);
    // a new pattern empties the plate
    r.SetPattern(Rules::Pattern::Mercosul);
    EXPECT_TRUE(r.values.plate.isEmpty());
}

TEST_F(CustomerVehicles, LoadFillsVehicleAndOwnerAndKeepsWhatIsNull)
{
    TdmVeiculo dm(nucleo());
    ASSERT_TRUE(create(dm, mercosul()));
    // Written by SQL because the form refuses a blank rim, and the test needs a NULL one. Id 1 is
    // already taken by the vehicle saved above.
    sql(u"insert into tbClienteVeiculo (idVeiculo, idCliente, PlacaVeiculo, idUF, MarcaVeiculo, ModeloVeiculo, CorVeiculo, "
        u"AnoModeloVeiculo, AnoFabricacaoVeiculo, AroVeiculo) values (2, '0100000001', 'XYZ9876', 'SP', 'VW', 'GOL', 'AZUL', 2000, 2000, NULL)"_s);
    dm.EnsureVehicle();
    dm.LoadVehicle(dm.FindVehicleIdByPlate(u"ABC1D23"_s, u"SP"_s));
    // The pointer is fetched once and read after each later load, so LoadVehicle has to refill
    // this same object rather than replace it.
    TVeiculo* v = dm.Vehicle();
    EXPECT_EQ(v->GetPlate(), u"ABC1D23"_s);
    EXPECT_EQ(v->GetRim(), 14);
    EXPECT_EQ(v->Owner->GetName(), u"MARIA"_s);
    EXPECT_EQ(v->Owner->GetPhones(), u"9988"_s);
    EXPECT_TRUE(v->Owner->GetCity().isEmpty());   // no municipality row
    dm.LoadVehicle(2);
    EXPECT_EQ(v->GetPlate(), u"XYZ9876"_s);
    EXPECT_EQ(v->GetRim(), 14);   // null rim: the previous vehicle's
    // Ids of zero or less leave the loaded vehicle as it was. As 0 is also the answer for a plate
    // not found, loading after a failed search keeps the previous vehicle, here number 2.
    for (int id : {0, -1}) {
        dm.LoadVehicle(id);
        EXPECT_EQ(v->GetId(), 2);
    }
    dm.DeleteVehicle(2);
    EXPECT_EQ(dm.ListCustomerVehicles(u"0100000001"_s), 1);
}
