/*
 * Finds the ICMS rate of a sale by going from the party to its municipality, from there to the
 * state and to that state's rate. The first five letters of the operation pick the party's table
 * and key for every query here. GetCustomerSaleRate first settles the cases that need no query,
 * then looks for the state; with one found it returns the looked-up rate, otherwise it warns and
 * falls back to 18.
 */
#include "clothing/PartyRates.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace vestrane {

namespace {

// The party's table with its code and name as customer columns.
QString partyFrom(const QString& operation)
{
    const QString op = operation.left(5).toUpper();
    if (op == u"COMPR"_s)
        return u"FROM tbDistribuidor c "_s;
    if (op == u"TRANS"_s)
        return u"FROM Empresas c "_s;
    return u"FROM Clientes c "_s;
}

// Must branch exactly as partyFrom does, since both go into one statement: "Compra" is cut to
// "COMPR" and gives tbDistribuidor with Codforn. An operation that is neither of the two means a
// customer.
QString partyKey(const QString& operation)
{
    const QString op = operation.left(5).toUpper();
    if (op == u"COMPR"_s)
        return u"c.Codforn = ?"_s;
    if (op == u"TRANS"_s)
        return u"c.Codemp = ?"_s;
    return u"c.Codcli = ?"_s;
}

// The inner joins give a row only when the party, its municipality and the state's rate all exist.
// Callers read by position: city 0, rate 2.
std::optional<QSqlRecord> cityAndRate(QSqlDatabase db, const QString& code, const QString& operation)
{
    return db::fetchOne(db,
                        u"SELECT d.NomeMunic AS nomcid, d.SiglaUF AS UF, e.icms "_s + partyFrom(operation)
                            + u"INNER JOIN tbMunicipio d ON (d.UF = c.idEstado AND d.Munic = c.idCidade) "
                              "INNER JOIN tbEstado e ON (d.SiglaUF = e.siglaestado) WHERE "_s
                            + partyKey(operation),
                        {code});
}

} // namespace

QString GetPartyState(QSqlDatabase db, const QString& code, const QString& operation)
{
    // The outer join keeps a party whose municipality is not found; its UF is then null and comes
    // back as empty text, just as for an unknown party.
    const auto r = db::fetchOne(db,
                                u"SELECT M.UF AS UF "_s + partyFrom(operation)
                                    + u"LEFT OUTER JOIN tbMunicipio M ON (M.UF = c.idEstado AND M.Munic = c.idCidade) WHERE "_s
                                    + partyKey(operation),
                                {code});
    return r ? r->value(0).toString().trimmed() : QString();
}

QString GetPartyCity(QSqlDatabase db, const QString& code, const QString& operation)
{
    const auto r = cityAndRate(db, code, operation);
    return r ? r->value(0).toString().trimmed() : QString();
}

Money GetPartyIcmsRate(QSqlDatabase db, const QString& code, const QString& operation)
{
    const auto r = cityAndRate(db, code, operation);
    return r ? Money::fromDb(r->value(2)) : Money::fromUnits(18);
}

QString InconsistentRegisterText(const QString& city, const QString& state, Money rate)
{
    return u"ATENÇÃO\r\n\r\nEXISTEM INCONSISTÊNCIAS NO CADASTRO DE CLIENTES,\r\nPOIS NÃO FOI LOCALIZADA A ALÍQUOTA DE ICMS PARA\r\n"
           "VENDA DE PRODUTOS\r\nPOR FAVOR VERIFIQUE OS SEGUINTES CADASTROS:\r\n1 - CIDADE: "_s
        + city + u"\r\n"_s + u"2 - ESTADO: "_s + state + u"\r\n"_s + u"3 - ICMS: "_s + rate.format(u"0.00") + u"\r\n"_s + u"\r\n"_s
        + u"EM CASO DE DÚVIDA CONTATE O SUPORTE TÉCNICO"_s;
}

Money GetCustomerSaleRate(TNucleo& nucleo, const QString& customer, const QString& operation)
{
    const QString op = operation.left(5);
    QString code = customer.trimmed();
    if (code.isEmpty())
        return Money::fromUnits(18);
    if (code.size() == 2)
        code = u"00"_s + code;
    // Tested after the blank code, so a blank code gives 18 with this register type too.
    if (nucleo.parametro().GetWJXClienteTipoCadastro() == 2)
        return Money();
    QSqlDatabase db = nucleo.conexao().GetAdoConnection();
    QString state = GetPartyState(db, code, op);
    if (!state.isEmpty())
        return GetPartyIcmsRate(db, code, op);
    // These reads only fill the warning; the rate returned is fixed at 18.
    const QString city = GetPartyCity(db, code, op);
    state = GetPartyState(db, code, op);
    const Money rate = GetPartyIcmsRate(db, code, op);
    prompts::cancelBox(Prompt::Icon::Warning, InconsistentRegisterText(city, state, rate));
    return Money::fromUnits(18);
}

} // namespace vestrane
