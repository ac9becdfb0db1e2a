/*
 * Builds the sample slips that the bank tests share, with the same input for every run.
 * configureCedente fixes the clock, selects the bank and fills the beneficiary; addTitles or
 * plainTitle then adds slips to the same component. That order matters, because both read the
 * selected bank back from the component to choose the wallet code. The tests repeat many of these
 * values, padded or reformatted, as expected field contents, so a change here must be carried over
 * to them.
 */
#include "Fixtures.h"

using namespace boleto;

namespace fixtures {

// The tests expect this moment in the file headers: 100325 in the six-digit date fields, 10032025
// and 143015 in the 240-column file header. A live clock would make the files differ from run to
// run.
QDateTime fixedNow()
{
    return QDateTime(QDate(2025, 3, 10), QTime(14, 30, 15));
}

const std::vector<Bank>& banks()
{
    // Built on the first call and kept for the life of the program, so the reference handed out
    // stays valid. The names also become Google Test parameter names, which must be unique and
    // hold just letters, digits and underscores.
    static const std::vector<Bank> list = {
        {TFscTipoCobranca::cobItau, "itau"},
        {TFscTipoCobranca::cobBradesco, "bradesco"},
        {TFscTipoCobranca::cobBancoDoBrasil, "bancodobrasil"},
        {TFscTipoCobranca::cobSantander, "santander"},
        {TFscTipoCobranca::cobCaixaEconomica, "caixa"},
        {TFscTipoCobranca::cobBancoob, "sicoob"},
        {TFscTipoCobranca::cobHSBC, "hsbc"},
    };
    return list;
}

namespace {

// The code is what a user would enter, not always what the file carries: "09" is expected as 009
// in a three-digit field, "RG" as 01 and "CSB" as 1. A type without a fixture gets an empty code.
QString wallet(TFscTipoCobranca tipo)
{
    switch (tipo) {
    case TFscTipoCobranca::cobItau: return QStringLiteral("109");
    case TFscTipoCobranca::cobBradesco: return QStringLiteral("09");
    case TFscTipoCobranca::cobBancoDoBrasil: return QStringLiteral("17");
    case TFscTipoCobranca::cobSantander: return QStringLiteral("5");
    case TFscTipoCobranca::cobCaixaEconomica: return QStringLiteral("RG");
    case TFscTipoCobranca::cobBancoob: return QStringLiteral("1");
    case TFscTipoCobranca::cobHSBC: return QStringLiteral("CSB");
    default: return QString();
    }
}

// Any value of which other than 1 gives the company. Tax numbers and postal codes are punctuated
// on purpose, since the tests expect bare digits in the file: 123.456.789-09 must come out as
// 12345678909.
void fillPayer(TFscSacado& p, int which)
{
    if (which == 1) {
        p.PersonKind = TFscPessoa::pFisica;
        p.Name = QStringLiteral("José da Conceição");
        p.TaxId = QStringLiteral("123.456.789-09");
        p.Street = QStringLiteral("Rua das Flores");
        p.Number = QStringLiteral("120");
        p.Complement = QStringLiteral("apto 3");
        p.District = QStringLiteral("Centro");
        p.City = QStringLiteral("São Paulo");
        p.State = QStringLiteral("SP");
        p.PostalCode = QStringLiteral("01001-000");
    } else {
        // No complement is set here, so the second payer's address has just street and number. The
        // guarantor is left alone in both branches; tests that need one fill it afterwards.
        p.PersonKind = TFscPessoa::pJuridica;
        p.Name = QStringLiteral("Mercado Boa Vista Ltda");
        p.TaxId = QStringLiteral("11.444.777/0001-61");
        p.Street = QStringLiteral("Av. Brasil");
        p.Number = QStringLiteral("1500");
        p.District = QStringLiteral("Jardim América");
        p.City = QStringLiteral("Curitiba");
        p.State = QStringLiteral("PR");
        p.PostalCode = QStringLiteral("80000-000");
    }
}

} // namespace

// Adds no titles. A type without a case below keeps the common fields, and the caller must supply
// agency and account, as the base layout test does with cobNenhum.
void configureCedente(TFscBoleto& b, TFscTipoCobranca tipo)
{
    b.Clock = fixedNow;
    b.Banco().SetTipoCobranca(tipo);
    TFscCedente& c = b.Cedente();
    c.Nome = QStringLiteral("Comercial Quorvel Ltda");
    c.SetCNPJCPF(QStringLiteral("11222333000181"));
    c.Logradouro = QStringLiteral("Rua do Comércio");
    c.NumeroRes = QStringLiteral("45");
    c.Bairro = QStringLiteral("Centro");
    c.Cidade = QStringLiteral("Campinas");
    c.UF = QStringLiteral("SP");
    c.CEP = QStringLiteral("13010-000");
    switch (tipo) {
    case TFscTipoCobranca::cobItau:
        c.SetAgencia(QStringLiteral("1234"));
        c.SetConta(QStringLiteral("56789"));
        c.ContaDigito = QStringLiteral("0");
        break;
    case TFscTipoCobranca::cobBradesco:
        c.SetAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.SetConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("4567890");
        break;
    case TFscTipoCobranca::cobBancoDoBrasil:
        c.SetAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.SetConta(QStringLiteral("123456"));
        c.ContaDigito = QStringLiteral("7");
        // Seven digits select the agreement form in which the own number is the agreement followed
        // by ten digits: own number 1 becomes 12345670000000001.
        c.Convenio = QStringLiteral("1234567");
        c.Modalidade = QStringLiteral("019");
        break;
    case TFscTipoCobranca::cobSantander:
        c.SetAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        // The last digit of this account and the digit below are expected together as the
        // two-position complement 34 in the detail record.
        c.SetConta(QStringLiteral("13000123"));
        c.ContaDigito = QStringLiteral("4");
        c.CodigoCedente = QStringLiteral("1234567");
        c.CodigoTransmissao = QStringLiteral("12340123456789012345");
        c.Modalidade = QStringLiteral("101");   // wallet 5, as the slip program sets it
        break;
    case TFscTipoCobranca::cobCaixaEconomica:
        c.SetAgencia(QStringLiteral("1234"));
        c.SetConta(QStringLiteral("123456"));
        c.ContaDigito = QStringLiteral("7");
        c.CodigoCedente = QStringLiteral("123456");
        break;
    case TFscTipoCobranca::cobBancoob:
        c.SetAgencia(QStringLiteral("3069"));
        c.AgenciaDigito = QStringLiteral("8");
        c.SetConta(QStringLiteral("12345"));
        c.ContaDigito = QStringLiteral("6");
        c.CodigoCedente = QStringLiteral("1234567");
        c.Modalidade = QStringLiteral("01");    // wallet 1, as the slip program sets it
        // Here the fixture itself switches the layout; the tests then expect records of 240
        // characters instead of 400.
        b.LayoutRemessa = TFscLayoutRemessa::c240;
        break;
    case TFscTipoCobranca::cobHSBC:
        c.SetAgencia(QStringLiteral("1234"));
        c.AgenciaDigito = QStringLiteral("5");
        c.SetConta(QStringLiteral("12345"));
        // Two digits, because the account field of this layout is filled by agency, account and
        // digits run together: 1234, 12345 and 67 give the eleven digits 12341234567.
        c.ContaDigito = QStringLiteral("67");
        c.CodigoCedente = QStringLiteral("7654321");
        break;
    default:
        break;
    }
}

// The title belongs to b, so the reference must not outlive it. DocumentKind stays unset, and the
// document number 000123/1-1 is quoted in the failure messages that the refusal tests compare.
TFscTitulo& plainTitle(TFscBoleto& b, const QString& ourNumber, QDate due)
{
    TFscTitulo& t = b.NewTitle();
    t.SetWalletCode(wallet(b.Banco().TipoCobranca()));
    // Can fail: the accepted length depends on the cedente's agreement, ten digits for one of
    // seven digits. The cedente must therefore be filled before this call.
    t.SetOurNumber(ourNumber);
    t.SetDueDate(due);
    t.DocumentDate = QDate(2025, 3, 10);
    t.DocumentNumber = QStringLiteral("000123/1-1");
    t.SetDocumentAmount(Money::fromUnits(100));
    t.PaymentPlace = QStringLiteral("PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO");
    t.Acceptance = 1;
    fillPayer(t.Payer, 1);
    return t;
}

void addTitles(TFscBoleto& b)
{
    const QString w = wallet(b.Banco().TipoCobranca());

    TFscTitulo& t1 = b.NewTitle();
    t1.SetWalletCode(w);
    t1.DocumentNumber = QStringLiteral("000123/1-2");
    t1.SetOurNumber(QStringLiteral("1"));
    t1.SetDueDate(QDate(2025, 4, 10));
    t1.InterestDate = QDate(2025, 4, 10);
    t1.DiscountDate = QDate(2025, 4, 5);
    t1.RebateDate = QDate(2025, 4, 10);
    t1.DocumentDate = QDate(2025, 3, 10);
    // Five days after the due date; the layouts that send a term for protest are expected to write
    // 05.
    t1.SetProtestDate(QDate(2025, 4, 15));
    t1.SetDocumentAmount(Money::fromCents(15000));
    t1.InterestAmount = Money::fromCents(5);
    t1.DiscountAmount = Money::fromCents(500);
    // Two percent. Most layouts are expected to carry the rate as 200, while one carries the
    // amount, 2% of 150,00, as 300.
    t1.FinePercent = Money::fromUnits(2);
    t1.Messages = {QStringLiteral("Referente à venda 000123"), QStringLiteral("Não receber após 30 dias")};
    t1.DocumentKind = QStringLiteral("DM");
    t1.PaymentPlace = QStringLiteral("PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO");
    // 1 is expected in the files as "N" and the 0 of the second title as "A", except in the layout
    // that writes "N" for both.
    t1.Acceptance = 1;
    fillPayer(t1.Payer, 1);

    TFscTitulo& t2 = b.NewTitle();
    t2.SetWalletCode(w);
    t2.DocumentNumber = QStringLiteral("000123/2-2");
    t2.SetOurNumber(QStringLiteral("2"));
    t2.SetDueDate(QDate(2025, 5, 12));
    t2.InterestDate = QDate(2025, 5, 12);
    t2.DiscountDate = QDate(2025, 5, 12);
    t2.RebateDate = QDate(2025, 5, 12);
    t2.DocumentDate = QDate(2025, 3, 10);
    // With the 150,00 of the first title this makes 1.384,56, the 138456 expected in the trailers
    // that carry a total.
    t2.SetDocumentAmount(Money::fromCents(123456));
    t2.DocumentKind = QStringLiteral("DM");
    t2.PaymentPlace = QStringLiteral("PAGAVEL EM QUALQUER BANCO ATE O VENCIMENTO");
    t2.Acceptance = 0;
    fillPayer(t2.Payer, 2);
}

void configure(TFscBoleto& b, TFscTipoCobranca tipo)
{
    configureCedente(b, tipo);
    addTitles(b);
}

} // namespace fixtures
