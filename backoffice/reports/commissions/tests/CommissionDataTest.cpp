// Every commission kind and type over one fixture: three sellers' sales,
// a return, a negative exchange, a cancelled-status document, a title with
// two instalments received at a store till (and reversed) and in the
// company cash book, a service item with its executor, and deliveries.
// The rate matrices put each line under its rate among the first six
// distinct rates of their registers.

#include "backoffice/reports/commissions/CommissionData.h"
#include "backoffice/reports/commissions/ui/CommissionDialogs.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "backoffice/testing/RecordingPageOutput.h"
#include "core/Db.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractButton>
#include <QGroupBox>
#include <QPushButton>

#include <functional>
#include <vector>

using namespace Qt::StringLiterals;
using commissions::CommissionData;

namespace {

// The parse result is dereferenced without a check, so pass only well-formed literals with a point
// as decimal separator, such as "1.26".
Money money(const char* text)
{
    return *Money::parseSql(QString::fromLatin1(text));
}

} // namespace

// SetUp runs before each test, so every test starts from the same registers and documents and may
// change them freely. The expected figures in the tests are worked out from these rows: a new
// sale, rate or receipt here shifts row counts, matrix columns and totals there.
class Commissions : public BackOfficeTest {
protected:
    // The dates are relative to the day of the run, and the members initialise in declaration
    // order, so today has to stay above from and day, which are computed from it.
    const QDate today = QDate::currentDate();
    const QDate from = today.addDays(-5);
    // Midnight two days ago lies well inside the range from..today, so every document and receipt
    // of the fixture falls in the reported period.
    const QDateTime day = today.addDays(-2).startOfDay();

    void SetUp() override
    {
        BackOfficeTest::SetUp();
        // The one-letter codes are what employee() stores in codcar, so these roles go in before
        // the employees that refer to them.
        for (const auto& [code, role] : {std::pair{"V", "VENDEDOR"}, std::pair{"G", "GERENTE"}, std::pair{"C", "COBRADOR"},
                                         std::pair{"E", "EXECUTOR"}, std::pair{"D", "ENTREGADOR"}})
            insertRow(u"cCargo"_s, {{u"Codcar"_s, QString::fromLatin1(code)}, {u"Descar"_s, QString::fromLatin1(role)}});
        // ANA's 5 % gives the seller figures: in the seller matrix her sales of 100, -10 and -20
        // add up to 70, and 70 x 5 % = 3.5.
        employee(u"00001"_s, u"ANA"_s, u"V"_s, u"01"_s, "5");
        // BETO belongs to store 02, but his return is booked in store 01 and his sale in store 02.
        // His cash sale of 50 at 2 % earns 1.
        employee(u"00002"_s, u"BETO"_s, u"V"_s, u"02"_s, "2");
        employee(u"00010"_s, u"GUI"_s, u"G"_s, u"01"_s, "1");
        employee(u"00020"_s, u"CAIO"_s, u"C"_s, u"01"_s, "3");
        // A null rate is stored as NULL, not as 0. With it the employees have exactly six distinct
        // rates (missing, 1, 2, 3, 5, 10), which fills the matrix; one more rate below 5 would
        // move ANA out of the fifth column.
        employee(u"00030"_s, u"DIDI"_s, u"D"_s, u"01"_s, nullptr);
        employee(u"00040"_s, u"EDU"_s, u"E"_s, u"01"_s, "10");
        // C1's 1 % on ANA's sale of 100 gives 1. C2's 2 % on her status 7 document of 20, taken as
        // -20, gives -0.4, so the synthetic customer matrix shows sales of 80 and a commission of
        // 0.6.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"CLIENTE UM"_s}, {u"ComissaoVenda"_s, money("1").toDb()}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C2"_s}, {u"Nomcli"_s, u"CLIENTE DOIS"_s}, {u"ComissaoVenda"_s, money("2").toDb()}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"C3"_s}, {u"Nomcli"_s, u"CLIENTE TRES"_s}});
        // C3 has no sale. It is there for its missing rate, which takes the first column of the
        // customer matrix and so puts rate 1 in Venda2 and rate 2 in Venda3.
        sql(u"UPDATE Clientes SET ComissaoVenda = NULL WHERE Codcli = 'C3'"_s);
        // Clears these two codes first, so that the payment forms inserted below are the only rows
        // under them, with the type and rate the checks count on.
        sql(u"DELETE FROM Operac WHERE Codope IN ('001', '002')"_s);
        // Type 91 carries both cash flags and type 92 neither. The liquidity reports count the
        // sale's cash part of 60 at once, but not its card part of 40.
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"91"_s}, {u"TipDin"_s, 1}, {u"CrdVista"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"92"_s}, {u"TipDin"_s, 0}, {u"CrdVista"_s, 0}});
        // The two forms carry different rates and types, and the payment form report lists 002
        // ahead of 001 although its code is higher.
        insertRow(u"Operac"_s, {{u"Codope"_s, u"001"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"Codtip"_s, u"91"_s}, {u"COMVST"_s, money("2").toDb()}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"002"_s}, {u"Descri"_s, u"CARTAO"_s}, {u"Codtip"_s, u"92"_s}, {u"COMVST"_s, money("1").toDb()}});
        // The department rate applies to the item less its share of the discount: 70 - 7 = 63 at 2
        // % gives 1.26, and 30 - 3 = 27 at 4 % gives 1.08, together 2.34. TotalVenda stays at the
        // gross 100.
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"S1"_s}, {u"Nomseg"_s, u"ROUPAS"_s}, {u"VlrComissao"_s, money("2").toDb()}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"S2"_s}, {u"Nomseg"_s, u"SERVICOS"_s}, {u"VlrComissao"_s, money("4").toDb()}});
        // A line links a product to its department. P1 reaches ROUPAS through L1, and SV reaches
        // SERVICOS through L2.
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"Codseg"_s, u"S1"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L2"_s}, {u"Nomlin"_s, u"AJUSTE"_s}, {u"Codseg"_s, u"S2"_s}});
        // The product's own rate of 3 differs from its department's 2, so a report that read the
        // wrong register would fail its check.
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codlin"_s, u"L1"_s}, {u"Comissao"_s, money("3").toDb()}, {u"Servico"_s, 0}});
        // The zero rate puts the service in a group of its own, ahead of P1, in the product
        // report. Servico = 1 is what marks the item as a service.
        insertRow(u"Prodto"_s, {{u"Codprd"_s, u"SV"_s}, {u"Cod_Produto"_s, u"SV"_s}, {u"Codlin"_s, u"L2"_s}, {u"Comissao"_s, Money().toDb()}, {u"Servico"_s, 1}});
        // The creditor shares code 00001 with the employee ANA but has another name and another
        // rate (4, not 5), so the checks can tell which of the two registers a report has read.
        insertRow(u"Credor"_s, {{u"Codcre"_s, u"00001"_s}, {u"NOMCRE"_s, u"ANA CREDORA"_s}, {u"Comcre"_s, money("4").toDb()}});

        // A: ANA's sale to C1, 100 with 10 off the list price, paid 60 cash and 40 by card
        note(u"01"_s, u"000001"_s, 1, u"00001"_s, u"C1"_s, "100", {{"Vlrtab", "100"}, {"Descon", "10"}, {"Percen", "5"}}, u"77"_s);
        // The two payments add up to the sale's total of 100. The 60 in cash at ANA's 5 % is the 3
        // that the first row of the analytic receipts expects.
        payment(u"01"_s, u"000001"_s, 1, u"001"_s, "60");
        payment(u"01"_s, u"000001"_s, 2, u"002"_s, "40");
        // the item's own line code is left empty: the department comes from the product
        item(u"01"_s, u"000001"_s, 1, u"P1"_s, QString(), "70", QString());
        // The service line takes 3 of the discount of 10, as 30 is 30 % of the list price of 100.
        // The executor's base is thus 27, and EDU's 10 % of it is 2.7.
        item(u"01"_s, u"000001"_s, 2, u"SV"_s, u"L2"_s, "30", u"00040"_s);
        // This fee of 5 and the equal one of sale 000005 fall in one row of the delivery report:
        // two fees, 10 in all, although the stores differ.
        sql(u"UPDATE Notven SET IDEntregador = '00030', TxEntrega = ? WHERE Numnfi = '000001'"_s, {money("5").toDb()});
        // B: BETO's return of 40; C: ANA's negative exchange; D: ANA's status 7 to C2
        note(u"01"_s, u"000002"_s, 6, u"00002"_s, QString(), "40", {}, QString());
        // The total is already negative here, while the return above is stored as a positive 40
        // and lowers the figures through its status.
        note(u"01"_s, u"000003"_s, 1, u"00001"_s, QString(), "-10", {}, QString());
        // note() writes TROCA as 0, so the exchange mark has to be set afterwards.
        sql(u"UPDATE Notven SET TROCA = 1 WHERE Numnfi = '000003'"_s);
        // Status 7 counts against the seller in the customer and seller matrices, but the order
        // and receipt reports leave this document out.
        note(u"01"_s, u"000004"_s, 7, u"00001"_s, u"C2"_s, "20", {}, u"78"_s);
        // E: BETO's cash sale in store 02, delivered; F: a transfer, delivered; G: a delivery at another fee
        note(u"02"_s, u"000005"_s, 1, u"00002"_s, QString(), "50", {{"Percen", "2"}}, QString());
        payment(u"02"_s, u"000005"_s, 1, u"001"_s, "50");
        sql(u"UPDATE Notven SET IDEntregador = '00030', TxEntrega = ? WHERE Numnfi = '000005'"_s, {money("5").toDb()});
        note(u"01"_s, u"000006"_s, 1, u"00030"_s, QString(), "70", {}, QString());
        // The fee of 7 must not show up in the delivery report: the transfer mark keeps this
        // document out, which is why only the fees 5 and 8 make rows.
        sql(u"UPDATE Notven SET IDEntregador = '00030', TxEntrega = ?, Transferencia = 1 WHERE Numnfi = '000006'"_s, {money("7").toDb()});
        note(u"01"_s, u"000007"_s, 1, u"00030"_s, QString(), "30", {}, QString());
        // A fee that differs from 5 makes a second row, with one delivery and a total of 8.
        sql(u"UPDATE Notven SET IDEntregador = '00030', TxEntrega = ? WHERE Numnfi = '000007'"_s, {money("8").toDb()});

        // the title of sale A, credited to ANA, and its two instalments:
        // the first (no collector) received at the store till and reversed,
        // the second (collector 20) in the company cash book
        insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codcli"_s, u"C1"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Codope"_s, u"003"_s}, {u"Numlot"_s, u"000001"_s}, {u"NumLote"_s, u"000001"_s},
                                    {u"dtEmissao"_s, day}, {u"Codcre"_s, u"00001"_s}, {u"VlrComissao"_s, money("4").toDb()}});
        // The instalments paid, 25 and 15, make the 40 on which the title's 4 % gives 1.6. The
        // empty collector of the first one is the case that the collector report finds under
        // "00000".
        for (const auto& [idx, parc, cob, paid] : {std::tuple{10, "1", "", "25"}, std::tuple{11, "2", "20", "15"}})
            insertRow(u"tbContas01"_s, {{u"idxcr1"_s, idx}, {u"idxcr0"_s, 1}, {u"Numtit"_s, u"T1"_s}, {u"Codcli"_s, u"C1"_s},
                                        {u"Codemp"_s, u"0001"_s}, {u"NumLote"_s, u"000001"_s}, {u"NumParc"_s, QString::fromLatin1(parc)},
                                        {u"CodCob"_s, QString::fromLatin1(cob)}, {u"Vlrpag"_s, money(paid).toDb()},
                                        {u"Dtapag"_s, day}, {u"Status"_s, 1}});
        // The entry and its reversal point to the same instalment, 10, with the same positive
        // Valor; only Tipmov tells them apart. The reports show them as 25 and -25, two rows that
        // cancel out in the totals.
        for (const auto& [tip, doc] : {std::pair{"E", "L1"}, std::pair{"S", "L2"}})
            insertRow(u"tbMovCaixaLoja"_s, {{u"Codemp"_s, u"0001"_s}, {u"idxcr"_s, 10}, {u"Tipmov"_s, QString::fromLatin1(tip)},
                                            {u"Valor"_s, money("25").toDb()}, {u"Operador"_s, u"CAIXA1"_s}, {u"Dtamov"_s, day},
                                            {u"Numdoc"_s, QString::fromLatin1(doc)}});
        // The second instalment is received through the company cash book only. Its 15 at CAIO's 3
        // % gives the 0.45 of the collector report, and the inserting user FIN is shown as
        // Responsavel.
        insertRow(u"tbMovCaixaEmpresa"_s, {{u"Codemp"_s, u"0001"_s}, {u"idxCR"_s, 11}, {u"VlrCredito"_s, money("15").toDb()},
                                           {u"VlrDebito"_s, Money().toDb()}, {u"nmUsuarioInsercao"_s, u"FIN"_s}, {u"dtadoc"_s, day},
                                           {u"Numlan"_s, u"E1"_s}, {u"Codcaixa"_s, u"01"_s}, {u"Descri"_s, u"RECEBIMENTO"_s}, {u"Numdoc"_s, u"1"_s}, {u"Codope"_s, u"901"_s}, {u"Planoconta"_s, u"1"_s}, {u"horlan"_s, u"10:00"_s}, {u"CodConta"_s, u"1"_s}});
    }
    // Nomfun and Nomabv are deliberately different, so a check on "ANA" passes only when the
    // report shows the short name.
    void employee(const QString& code, const QString& name, const QString& role, const QString& store, const char* rate)
    {
        insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, code}, {u"Nomfun"_s, name + u" SILVA"_s}, {u"Nomabv"_s, name},
                                        {u"codcar"_s, role}, {u"Codloj"_s, store}});
        // The rate is written in a separate step so that a null pointer can become an empty
        // QVariant and thus a NULL in the column.
        sql(u"UPDATE tbFuncionarios SET ComissaoVenda = ? WHERE Codfun = ?"_s, {rate ? QVariant(money(rate).toDb()) : QVariant(), code});
    }
    // Writes a sale's header only; its payments and items are added by payment() and item().
    // Anything the parameters don't cover, such as the exchange or transfer mark, is set by an
    // UPDATE after the call.
    void note(const QString& store, const QString& number, int status, const QString& seller, const QString& customer,
              const char* total, const QList<std::pair<const char*, const char*>>& amounts, const QString& fiscal)
    {
        QVariantMap v{{u"Numnfi"_s, number}, {u"Dtanfi"_s, day}, {u"Codloj"_s, store}, {u"Status"_s, status},
                      {u"Codven"_s, seller}, {u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"TROCA"_s, 0}, {u"Transferencia"_s, 0},
                      {u"Vlrnfi"_s, money(total).toDb()}, {u"NumeroNF"_s, fiscal}, {u"Datafeh"_s, day}};
        // Without a customer the column is left out of the insert instead of being set to an empty
        // text. The reports show such a sale as CONSUMIDOR.
        if (!customer.isEmpty())
            v[u"Codcli"_s] = customer;
        // The extra amounts are given by column name, such as Vlrtab, Descon and Percen, and would
        // replace a value set above under the same name.
        for (const auto& [name, amount] : amounts)
            v[QString::fromLatin1(name)] = money(amount).toDb();
        insertRow(u"Notven"_s, v);
    }
    // Number, store and date repeat those of note(), as the payment belongs to its sale by these
    // values. The change is zero, so the amount paid counts in full.
    void payment(const QString& store, const QString& number, int item, const QString& form, const char* paid)
    {
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, day}, {u"Item"_s, item},
                                 {u"Codope"_s, form}, {u"Vlrpag"_s, money(paid).toDb()}, {u"Troco"_s, Money().toDb()}});
    }
    // The line code is stored as given, even when empty, and the executor matters only for a
    // service. The description becomes "ITEM " plus the product code, which the analytic executor
    // report is checked against.
    void item(const QString& store, const QString& number, int n, const QString& product, const QString& line, const char* total,
              const QString& executor)
    {
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"DTASAI"_s, day}, {u"Status"_s, 1},
                                {u"ITENS"_s, Money::fromUnits(n).toDb()}, {u"Codprd"_s, product}, {u"codigopadrao"_s, product},
                                {u"CODLIN"_s, line}, {u"PrecoTotal"_s, money(total).toDb()}, {u"entsai"_s, u"S"_s},
                                {u"desprd"_s, u"ITEM "_s + product}, {u"idExecutor"_s, executor}});
    }
};

namespace {

// One expected value of a row: text, or an amount (Money).
struct Check {
    int row;
    const char* field;
    // The type held here selects the comparison in expectRows: a Money is compared as an amount,
    // anything else as text.
    QVariant expected;
};

// Wraps the amount as a Money inside the QVariant; a plain text such as "40" would be compared as
// a string instead.
QVariant amount(const char* text)
{
    return QVariant::fromValue(money(text));
}

void expectRows(const RowSet& rows, int count, const QList<Check>& checks, const char* name)
{
    // ASSERT leaves only this helper when the count is wrong, so no check reads a row that isn't
    // there, and the caller goes on with the next case.
    ASSERT_EQ(rows.count(), count) << name;
    for (const Check& c : checks) {
        const QVariant got = rows.rows[c.row].value(QString::fromLatin1(c.field));
        // Amounts are compared as Money, so the way the database returns the number doesn't
        // matter. In the text branch an integer 1 equals "1", and a NULL reads as an empty text.
        if (c.expected.metaType().id() == qMetaTypeId<Money>())
            EXPECT_EQ(Money::fromDb(got), c.expected.value<Money>()) << name << " row " << c.row << " " << c.field;
        else
            EXPECT_EQ(got.toString(), c.expected.toString()) << name << " row " << c.row << " " << c.field;
    }
}

} // namespace

// Opens each report in turn on the same two data modules, so it also shows that a report leaves
// nothing behind that disturbs the next one.
TEST_F(Commissions, EveryKindAndTypeFromOneFixture)
{
    CommissionData data(nucleo());
    TdtmVenda venda(nucleo());
    // TdtmVenda takes the period as dd/MM/yyyy text, while CommissionData takes QDate values.
    const QString di = from.toString(u"dd/MM/yyyy"_s), df = today.toString(u"dd/MM/yyyy"_s);
    struct Case {
        const char* name;
        // Opens the report and returns the module's own row set. The next open on that module
        // replaces the rows, so they have to be checked before it.
        std::function<const RowSet&()> open;
        int count;
        // An empty list means that only the number of rows is verified.
        QList<Check> checks;
    };
    // The cases are only data here: nothing is opened until the loop below calls them one by one.
    // An empty seller asks a matrix for its synthetic form, while "%%" asks the employee reports
    // for every employee or store.
    const QList<Case> cases{
        // the seller dialog (payment forms: instalment kinds before cash)
        {"payment form", [&]() -> const RowSet& { venda.OpenSellerCommissionByPaymentForm(u"00001"_s, di, df); return venda.qrRelComissaoPag(); },
         2, {{0, "codope", u"002"_s}, {0, "Totope", amount("40")}, {1, "codope", u"001"_s}, {1, "Totope", amount("60")}}},
        {"department analytic", [&]() -> const RowSet& { venda.OpenSellerCommissionByDepartment(u"00001"_s, di, df); return venda.qrRelComissaoDepartamento(); },
         2, {{0, "Descri", u"ROUPAS"_s}, {0, "desconto", amount("7")}, {1, "desconto", amount("3")}}},
        {"department matrix", [&]() -> const RowSet& { venda.OpenDepartmentCommissionSummary(di, df); return venda.qrRelComissaoDeptoGeral(); },
         1, {{0, "Comissao1", amount("1.26")}, {0, "Comissao2", amount("1.08")}, {0, "TotalComissao", amount("2.34")}, {0, "TotalVenda", amount("100")}}},
        {"product", [&]() -> const RowSet& { data.OpenProductCommission(u"00001"_s, from, today); return data.rows(); },
         2, {{0, "Comvst", amount("0")}, {1, "Comvst", amount("3")}, {1, "Totope", amount("70")}, {1, "Descri", u"Produtos com Comissão de"_s}}},
        // customer rates: missing (C3), 1 and 2; status 7 lowers
        {"customer matrix analytic", [&]() -> const RowSet& { data.OpenCustomerCommissionMatrix(u"00001"_s, from, today); return data.rows(); },
         2, {{0, "Codfun", u"C1"_s}, {0, "Venda2", amount("100")}, {0, "Comissao2", amount("1")}, {1, "Codfun", u"C2"_s},
             {1, "Venda3", amount("-20")}, {1, "Comissao3", amount("-0.4")}, {1, "TotalComissao", amount("-0.4")}}},
        {"customer matrix synthetic", [&]() -> const RowSet& { data.OpenCustomerCommissionMatrix(QString(), from, today); return data.rows(); },
         1, {{0, "Nomabv", u"ANA"_s}, {0, "TotalVenda", amount("80")}, {0, "TotalComissao", amount("0.6")}}},
        // seller rates: missing (DIDI), 1, 2, 3, 5, 10: ANA's 5 is the fifth column
        {"seller matrix analytic", [&]() -> const RowSet& { data.OpenSellerCommissionMatrix(u"00001"_s, from, today); return data.rows(); },
         3, {{0, "Codfun", u""_s}, {0, "Nomabv", u"CONSUMIDOR"_s}, {0, "Comissao5", amount("-0.5")}, {1, "Comissao5", amount("5")},
             {2, "Venda5", amount("-20")}, {2, "Comissao5", amount("-1")}}},
        {"seller matrix synthetic", [&]() -> const RowSet& { data.OpenSellerCommissionMatrix(QString(), from, today); return data.rows(); },
         3, {{0, "Codfun", u"00001"_s}, {0, "Venda5", amount("70")}, {0, "TotalComissao", amount("3.5")}, {1, "Venda3", amount("50")},
             {1, "Comissao3", amount("1")}, {2, "Codfun", u"00030"_s}, {2, "TotalVenda", amount("0")}}},
        {"receipts analytic", [&]() -> const RowSet& { data.OpenReceiptCommission(u"00001"_s, from, today); return data.rows(); },
         2, {{0, "Nomcli", u"CLIENTE UM"_s}, {0, "Totpago", amount("60")}, {0, "TotComissao", amount("3")}, {1, "Comissao", amount("4")},
             {1, "Totpago", amount("40")}, {1, "TotComissao", amount("1.6")}}},
        {"receipts synthetic", [&]() -> const RowSet& { data.OpenCreditorReceiptCommission(from, today); return data.rows(); },
         1, {{0, "Nomcre", u"ANA CREDORA"_s}, {0, "Totpago", amount("40")}, {0, "TotComissao", amount("1.6")}}},
        {"orders analytic", [&]() -> const RowSet& { data.OpenOrderCommission(u"00001"_s, from, today); return data.rows(); },
         2, {{0, "Nomcli", u"CLIENTE UM"_s}, {0, "TotComissao", amount("5")}, {1, "Nomcli", u"CONSUMIDOR"_s}, {1, "Totpago", amount("-10")}}},
        {"orders synthetic", [&]() -> const RowSet& { data.OpenOrderCommission(QString(), from, today); return data.rows(); },
         4, {{0, "Nomabv", u"ANA"_s}, {2, "Nomabv", u"BETO"_s}, {2, "TotComissao", amount("1")}, {3, "Nomabv", u"DIDI"_s}}},
        // the employee dialog: a collector's "" reads "00000", reversals negative
        {"collector all", [&]() -> const RowSet& { data.OpenCollectorCommission(u"%%"_s, u"%%"_s, from, today); return data.rows(); },
         3, {{0, "Nomabv", u""_s}, {0, "Totpago", amount("25")}, {0, "Comissao", amount("0")}, {0, "Responsavel", u"CAIXA1"_s},
             {1, "Totpago", amount("-25")}, {1, "local", u"EST. RECEB. LOJA: 000001 Parc.1 "_s + QDate(day.date()).toString(u"dd/MM/yyyy"_s)},
             {2, "Nomabv", u"CAIO"_s}, {2, "TotComissao", amount("0.45")}, {2, "Responsavel", u"FIN"_s}}},
        {"collector 00000", [&]() -> const RowSet& { data.OpenCollectorCommission(u"00000"_s, u"%%"_s, from, today); return data.rows(); }, 2, {}},
        {"collector 00020", [&]() -> const RowSet& { data.OpenCollectorCommission(u"00020"_s, u"0001"_s, from, today); return data.rows(); },
         1, {{0, "local", u"RECEB. RETAGUARDA: 000001 Parc.2 "_s + day.date().toString(u"dd/MM/yyyy"_s)}}},
        {"manager liquidity", [&]() -> const RowSet& { data.OpenManagerReceiptCommission(u"00010"_s, u"%%"_s, from, today); return data.rows(); },
         7, {{0, "Nomabv", u"GUI"_s}, {0, "Comissao", amount("1")}}},
        {"manager liquidity store 0002", [&]() -> const RowSet& { data.OpenManagerReceiptCommission(u"00010"_s, u"0002"_s, from, today); return data.rows(); },
         1, {{0, "Totpago", amount("50")}, {0, "local", u"VENDA DINHEIRO: 000005 "_s + day.date().toString(u"dd/MM/yyyy"_s)}}},
        {"manager liquidity none chosen", [&]() -> const RowSet& { data.OpenManagerReceiptCommission(QString(), u"%%"_s, from, today); return data.rows(); },
         7, {{0, "Nomabv", u""_s}, {0, "TotComissao", amount("0")}}},
        {"seller liquidity", [&]() -> const RowSet& { data.OpenSellerReceiptCommission(u"00001"_s, u"%%"_s, from, today); return data.rows(); },
         5, {{0, "Nomabv", u"ANA"_s}}},
        {"seller liquidity BETO", [&]() -> const RowSet& { data.OpenSellerReceiptCommission(u"00002"_s, u"%%"_s, from, today); return data.rows(); },
         2, {}},
        {"manager sales", [&]() -> const RowSet& { data.OpenManagerSaleCommission(u"00010"_s, u"%%"_s, from, today); return data.rows(); },
         4, {{0, "Responsavel", u"GUI"_s}}},
        {"seller sales", [&]() -> const RowSet& { data.OpenSellerSaleCommission(u"00001"_s, u"%%"_s, from, today); return data.rows(); },
         3, {}},
        {"seller sales all", [&]() -> const RowSet& { data.OpenSellerSaleCommission(u"%%"_s, u"%%"_s, from, today); return data.rows(); },
         5, {}},
        // executors and deliverers
        {"executor synthetic", [&]() -> const RowSet& { data.OpenExecutorCommission(from, today); return data.rows(); },
         1, {{0, "CODIGO", u"00040"_s}, {0, "Servico", 1}, {0, "vl_Desconto", amount("3")}, {0, "vl_Liquido", amount("27")},
             {0, "vl_Comissao", amount("2.7")}}},
        {"executor analytic", [&]() -> const RowSet& { data.OpenExecutorServices(u"00040"_s, from, today); return data.rows(); },
         1, {{0, "NOTA", u"000001"_s}, {0, "SERVICO", u"ITEM SV"_s}, {0, "vl_comissao", amount("2.7")}}},
        {"delivery", [&]() -> const RowSet& { data.OpenDeliveryCommission(from, today); return data.rows(); },
         2, {{0, "VlrTaxa", amount("5")}, {0, "TotTaxas", 2}, {0, "VlrCom", amount("10")}, {1, "VlrCom", amount("8")}}},
    };
    // The case's name goes into each failure message, as one loop covers all the reports.
    for (const Case& c : cases)
        expectRows(c.open(), c.count, c.checks, c.name);

    // the sums that cross kinds: liquidity bases and commissions (rounded per line)
    auto total = [&](const char* field) {
        // Adds up a column of whatever report data opened last, so the matching Open call has to
        // come right before it.
        Money t;
        for (const QSqlRecord& r : data.rows().rows)
            t += Money::fromDb(r.value(QString::fromLatin1(field)));
        return t;
    };
    // Seven rows make the 75: cash sales of 60 and 50, the exchange of -10, the return of -40, and
    // the receipts 25, -25 and 15. GUI's 1 % of that is 0.75.
    data.OpenManagerReceiptCommission(u"00010"_s, u"%%"_s, from, today);
    EXPECT_EQ(total("Totpago"), money("75"));
    EXPECT_EQ(total("TotComissao"), money("0.75"));
    // ANA's five rows are 60, -10, 25, -25 and 15, which make 65, and 5 % of that is 3.25. BETO's
    // 50 and -40 are left out.
    data.OpenSellerReceiptCommission(u"00001"_s, u"%%"_s, from, today);
    EXPECT_EQ(total("Totpago"), money("65"));
    EXPECT_EQ(total("TotComissao"), money("3.25"));
    data.OpenManagerSaleCommission(u"00010"_s, u"%%"_s, from, today);
    EXPECT_EQ(total("Totpago"), money("50"));
    data.OpenSellerSaleCommission(u"%%"_s, u"%%"_s, from, today);
    QStringList locals;
    // Keeps the first three words of the text, which cuts off the document number and date after a
    // label such as "DEV. DE VENDA:".
    for (const QSqlRecord& r : data.rows().rows)
        locals << r.value(u"local"_s).toString().section(u' ', 0, 2);
    EXPECT_TRUE(locals.contains(u"DEV. DE VENDA:"_s)) << locals.join(u" | "_s).toStdString();
}

// The columns follow the rates in ascending order with the missing one first, not the order in
// which they are given: missing, 1, 2, 3, 4, 5. So 5, second in the list, ends up in Venda6, and 9
// finds no place.
TEST_F(Commissions, TheMatrixKeepsTheFirstSixDistinctRates)
{
    // seven distinct rates (a missing one first): the seventh's lines are
    // in no column and no total
    const QList<commissions::Rate> rates{commissions::Rate(), money("5"), money("1"), money("2"), money("1"), money("3"),
                                         money("4"), money("9")};
    // Five lines of 10 with a commission of 1 each, all under one key, so they share a row. The
    // line at 9 belongs to the rate cut off and the one at 7 to no rate of the list, which leaves
    // 3 x 10 = 30 in sales and 3 in commission.
    QList<commissions::MatrixLine> lines;
    for (const auto& r : {commissions::Rate(), commissions::Rate(money("1")), commissions::Rate(money("5")),
                          commissions::Rate(money("9")), commissions::Rate(money("7"))})
        lines << commissions::MatrixLine{u"K"_s, u"NOME"_s, r, money("10"), money("1")};
    const commissions::Matrix m = commissions::RateMatrix(rates, lines);
    ASSERT_EQ(m.rows.count(), 1);
    const QSqlRecord& row = m.rows.rows[0];
    EXPECT_EQ(Money::fromDb(row.value(u"Venda1"_s)), money("10"));   // missing
    EXPECT_EQ(Money::fromDb(row.value(u"Venda2"_s)), money("10"));   // 1
    EXPECT_EQ(Money::fromDb(row.value(u"Venda6"_s)), money("10"));   // 5
    EXPECT_EQ(Money::fromDb(row.value(u"TotalVenda"_s)), money("30"));
    EXPECT_EQ(Money::fromDb(row.value(u"TotalComissao"_s)), money("3"));
    EXPECT_EQ(m.rates.size(), 6);
    // A missing rate has no number to print, so its heading is the bare percent sign.
    EXPECT_EQ(commissions::RateHeading(m.rates, 0), u"%"_s);
    // The comma is removed before comparing, so a rate of 1 printed as "1,00%" reads "100%".
    EXPECT_EQ(commissions::RateHeading(m.rates, 1).remove(u','), u"100%"_s);
    // An index beyond the list's end also gives the bare sign, so the headings of unused columns
    // need no check by the caller.
    EXPECT_EQ(commissions::RateHeading({money("2")}, 3), u"%"_s);
}

// The recorder is shared by all four dialogs, so the job counts run on from block to block: a
// dialog that printed once too often, or not at all, breaks the next count.
TEST_F(Commissions, TheDialogsRefuseAndPrint)
{
    auto out = std::make_shared<RecordingPageOutput>();
    // Keeps the output installed until now, which is put back at the end so that later tests don't
    // print into this recorder.
    const auto before = report::installPageOutput(out);
    const QString di = from.toString(u"dd/MM/yyyy"_s), df = today.toString(u"dd/MM/yyyy"_s);
    {
        commissionsui::TfrmDlgComissao dlg(nucleo(), u"LOJA MODELO LTDA"_s);
        dlg.rgComissaoClick(2);   // product: analytic, locked
        EXPECT_FALSE(dlg.rgTipo->button(1)->isEnabled());
        dlg.rgComissaoClick(3);   // customer: synthetic, seller list off
        EXPECT_EQ(dlg.rgTipo->checkedId(), 1);
        EXPECT_FALSE(dlg.gbVendedor->isEnabled());
        // The text has the right form but 31 February doesn't exist, so the refusal shows that the
        // date itself is checked.
        dlg.mdti->setText(u"31/02/2024"_s);
        dlg.cmdokClick();
        EXPECT_EQ(responder->lastText(), u"Data Inválida"_s);
        dlg.mdti->setText(di);
        dlg.mdtf->setText(df);
        dlg.cmdokClick();
        // Exactly one job: the attempt with the invalid date printed nothing.
        ASSERT_EQ(out->jobs.size(), 1);
        const QStringList texts = textsOf(out->jobs.last().doc);
        EXPECT_TRUE(texts.contains(u"DEMONSTRATIVO DE COMISSÃO SINTÉTICA POR CLIENTE"_s));
        EXPECT_TRUE(texts.contains(u"LOJA MODELO LTDA"_s));
        EXPECT_TRUE(texts.contains(u"COLABORADOR"_s));
        EXPECT_TRUE(texts.contains(u"VALOR TOTAL--------------->>"_s));
        EXPECT_EQ(out->jobs.last().printer, u"laser-escritorio"_s);
        // Type 0 is the analytic form, which is about one seller. With none chosen the dialog
        // refuses, while the synthetic form just printed needed none.
        dlg.rgTipoClick(0);
        dlg.cmdokClick();
        EXPECT_EQ(responder->lastText(), u"Você precisa selecionar um Vendedor."_s);
        dlg.chooseSeller(u"00001"_s);
        // The fixture's sales are two days old, so this valid period holds none and leads to the
        // message about missing sales instead of an empty print.
        dlg.mdti->setText(today.addDays(-90).toString(u"dd/MM/yyyy"_s));
        dlg.mdtf->setText(today.addDays(-80).toString(u"dd/MM/yyyy"_s));
        dlg.cmdokClick();
        EXPECT_EQ(responder->lastText(), u"NÃO EXISTEM VENDAS REGISTRADAS PARA ESTE PERÍODO"_s);
    }
    {
        commissionsui::TfrmDlgComissaoCobrador dlg(nucleo(), u"LOJA MODELO LTDA"_s);
        // Selects the other commission type first; otherwise the check that the collector puts it
        // back to 0 would pass without any change.
        dlg.rgTipoComissao->button(1)->setChecked(true);
        dlg.rgTipoFuncClick(1);   // collector: liquidity, locked
        EXPECT_EQ(dlg.rgTipoComissao->checkedId(), 0);
        EXPECT_FALSE(dlg.gbTipoComissao->isEnabled());
        dlg.mdti->setText(di);
        dlg.mdtf->setText(df);
        dlg.cmdokClick();
        ASSERT_EQ(out->jobs.size(), 2);
        const QStringList texts = textsOf(out->jobs.last().doc);
        EXPECT_TRUE(texts.contains(u"DEMONSTRATIVO ANALÍTICO DE RECEBIMENTOS"_s));
        EXPECT_TRUE(texts.contains(u"RESUMO GERAL --------------->>"_s));
        EXPECT_TRUE(texts.contains(u"PERÍODO: "_s + di + u" A "_s + df));
        // Moving from the collector to the seller has to unlock the commission type again.
        dlg.rgTipoFuncClick(2);
        EXPECT_TRUE(dlg.gbTipoComissao->isEnabled());
        dlg.rgTipoRelatorio->button(1)->setChecked(true);
        dlg.cmdokClick();
        ASSERT_EQ(out->jobs.size(), 3);
        EXPECT_TRUE(textsOf(out->jobs.last().doc).contains(u"VENDEDOR:"_s));
    }
    {
        commissionsui::TfrmDlgComissaoExecutor dlg(nucleo(), u"LOJA MODELO LTDA"_s);
        EXPECT_FALSE(dlg.gbVendedor->isEnabled());
        dlg.cmdokClick();   // synthetic, no executor needed
        ASSERT_EQ(out->jobs.size(), 4);
        // The order of the types is the reverse of the seller dialog's: here 0 is synthetic and 1
        // analytic, and so 1 is the one that needs a person chosen.
        dlg.rgTipoClick(1);
        dlg.cmdokClick();
        EXPECT_EQ(responder->lastText(), u"Você precisa selecionar um Executor."_s);
    }
    {
        commissionsui::TfrmdlgComissaoEntregas dlg(nucleo(), u"LOJA MODELO LTDA"_s);
        // The start date is typed with a two-digit year and must still be accepted; the end date
        // stays as the dialog set it.
        dlg.mdti->setText(from.toString(u"dd/MM/yy"_s));
        dlg.cmdokClick();
        ASSERT_EQ(out->jobs.size(), 5);
        EXPECT_TRUE(textsOf(out->jobs.last().doc).contains(u"DEMONSTRATIVO DE COMISSÃO DE ENTREGADOR"_s));
        // The button has to be usable again once the print is done.
        EXPECT_TRUE(dlg.cmdok->isEnabled());
    }
    report::installPageOutput(before);
}

// Every receipt-based report first writes back the customer its sale gives
// an instalment plan that lost it and the issue date a title lacks, even
// when it shows nothing; a plan of a sale without customer, and a title
// whose documents have no plan under its payment form, stay as they are.
TEST_F(Commissions, TheReceiptReportsRepairThePlansCustomerAndTheTitlesIssueDate)
{
    // This plan matches title T1 by document number and payment form 003, so it can supply the
    // title's issue date, and its sale 000001 supplies the customer C1.
    insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, u"003"_s},
                                     {u"numparc"_s, u"01"_s}, {u"valparc"_s, money("40").toDb()}, {u"Codcli"_s, u""_s}});
    // Sale 000002 was entered without a customer, so there is nothing to write back and the column
    // has to stay NULL.
    insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000002"_s}, {u"Dtanfi"_s, day}, {u"Codloj"_s, u"01"_s}, {u"codope"_s, u"003"_s},
                                     {u"numparc"_s, u"01"_s}, {u"valparc"_s, money("40").toDb()}});
    // T2 refers to the same document as T1 but under payment form 009, for which no plan exists,
    // so its issue date can't be found.
    insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 2}, {u"Numtit"_s, u"T2"_s}, {u"Codcli"_s, u"C1"_s}, {u"Codemp"_s, u"0001"_s},
                                {u"Codope"_s, u"009"_s}, {u"NumLote"_s, u"000001"_s}});
    insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 20}, {u"idxcr0"_s, 2}, {u"Numtit"_s, u"T2"_s}, {u"Codcli"_s, u"C1"_s},
                                {u"Codemp"_s, u"0001"_s}, {u"NumLote"_s, u"000001"_s}, {u"NumParc"_s, u"1"_s}});
    // Undoes the repair. It has to run before each report, or the later ones would find the data
    // already repaired by the first and pass without doing anything.
    auto lost = [&] {
        sql(u"UPDATE tbContas00 SET dtEmissao = NULL"_s, {});
        sql(u"UPDATE tbContasReceber SET Codcli = NULL WHERE Numnfi = '000001'"_s, {});
    };
    CommissionData data(nucleo());
    // Company "9999" matches no row, so each report comes out empty and only its repair step can
    // have changed the tables.
    const std::vector<std::pair<const char*, std::function<int()>>> reports = {
        {"collector", [&] { return data.OpenCollectorCommission(u"%%"_s, u"9999"_s, from, today); }},
        {"manager", [&] { return data.OpenManagerReceiptCommission(u"00010"_s, u"9999"_s, from, today); }},
        {"seller", [&] { return data.OpenSellerReceiptCommission(u"%%"_s, u"9999"_s, from, today); }},
    };
    for (const auto& [name, open] : reports) {
        SCOPED_TRACE(name);
        lost();
        EXPECT_EQ(open(), 0);
        EXPECT_EQ(db::scalar(db(), u"SELECT Codcli FROM tbContasReceber WHERE Numnfi = '000001'"_s).toString(), u"C1"_s);
        EXPECT_TRUE(db::scalar(db(), u"SELECT Codcli FROM tbContasReceber WHERE Numnfi = '000002'"_s).isNull());
        // The date comes back as the fixture's day, the date of the plan and of its sale.
        EXPECT_EQ(db::toDateTime(db::scalar(db(), u"SELECT dtEmissao FROM tbContas00 WHERE idxcr0 = 1"_s)), day);
        EXPECT_TRUE(db::scalar(db(), u"SELECT dtEmissao FROM tbContas00 WHERE idxcr0 = 2"_s).isNull());
    }
    // the repaired title's receipt reads its issue date
    lost();
    // Here the company matches, and the one row is the second instalment. Its text ends with the
    // issue date that was NULL just before the call, so the repair has to come before the rows are
    // read.
    ASSERT_EQ(data.OpenCollectorCommission(u"00020"_s, u"0001"_s, from, today), 1);
    EXPECT_EQ(data.rows().rows.first().value(u"local"_s).toString(), u"RECEB. RETAGUARDA: 000001 Parc.2 "_s + day.date().toString(u"dd/MM/yyyy"_s));
}
