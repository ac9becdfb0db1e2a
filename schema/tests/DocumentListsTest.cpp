// The document lists and the documents for printing on each engine: which
// documents each list takes, the columns it adds, and the recipient of an
// invoice form.

#include "core/Db.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"
#include "schema/tests/ReportRoutinesFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace sp = schema::procedures;

namespace {

// Every document is dated on this day, and list() asks for this day alone, so the hour limits
// decide what falls inside the period.
const QDate kDay(2025, 3, 10);
constexpr auto m = reportrows::units;
constexpr auto at = reportrows::midnight;

// Each test calls shop() for the common data, then reads it through the routines. doc() and item()
// write one row each from defaults, list() calls a routine with default parameters, and numbers()
// reduces the result to document numbers.
class DocumentLists : public ReportRoutinesTest {
protected:
    void doc(const QString& number, int status, const QVariantMap& extra = {})
    {
        QVariantMap v{{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Status"_s, status}, {u"Cupom"_s, 1},
                      {u"Cancelado"_s, 0}, {u"Vlrnfi"_s, m(80)}, {u"Horven"_s, u"10:00"_s}, {u"CodCaixa"_s, u"001"_s},
                      {u"Codcai"_s, u"OP"_s}, {u"Codven"_s, u"V1"_s}, {u"Codcli"_s, u"C1"_s}};
        // Inserted last, so a value in extra replaces the default of the same key. Keys are
        // case-sensitive here: a column must be spelt as in the defaults above, or the map ends up
        // with two entries for it.
        v.insert(extra);
        row(u"Notven"_s, v);
    }
    void item(const QString& number, int n, const QString& product, qint64 price, const QString& direction = u"S"_s)
    {
        // Status is fixed at 1 whatever the document's own status is. The quantity is 1, so unit
        // price and total are equal. The tax rate of 18 differs from the 12 given to product P1
        // later, which shows where a routine took its rate from.
        row(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, at(kDay)}, {u"Status"_s, 1}, {u"ITENS"_s, m(n)},
                          {u"Codprd"_s, product}, {u"Quanti"_s, m(1)}, {u"prcven"_s, m(price)}, {u"PrecoTotal"_s, m(price)},
                          {u"entsai"_s, direction}, {u"Desprd"_s, product}, {u"Icms"_s, m(18)}});
    }
    void shop()
    {
        row(u"tbFuncionarios"_s, {{u"Codfun"_s, u"V1"_s}, {u"Nomabv"_s, u"ANA"_s}, {u"Nomfun"_s, u"ANA SOUZA"_s}});
        row(u"Clientes"_s, {{u"Codcli"_s, u"A1"_s}, {u"Nomcli"_s, u"ASSOCIACAO"_s}});
        // Carries both a Cpf and a Cgc so that the test can tell which one is printed. CodAss
        // leads to customer A1 above, and the state and city codes lead to the tbMunicipio row
        // below.
        row(u"Clientes"_s, {{u"Codcli"_s, u"C1"_s}, {u"Nomcli"_s, u"MARIA"_s}, {u"Tipcli"_s, 0}, {u"Cpf"_s, u"12345678909"_s},
                            {u"Cgc"_s, u"X"_s}, {u"CodAss"_s, u"A1"_s}, {u"idEstado"_s, u"99"_s}, {u"idCidade"_s, u"9999999"_s}});
        // The plate is the one on pre-sale 000015, whose Veiculo column is expected to show this
        // model and plate.
        row(u"tbClienteVeiculo"_s, {{u"idVeiculo"_s, 1}, {u"idCliente"_s, u"C1"_s}, {u"PlacaVeiculo"_s, u"ABC1234"_s}, {u"ModeloVeiculo"_s, u"GOL"_s}, {u"idUF"_s, u"SP"_s},
                                    {u"MarcaVeiculo"_s, u"VW"_s}, {u"CorVeiculo"_s, u"PRATA"_s}, {u"AnoModeloVeiculo"_s, 2020}, {u"AnoFabricacaoVeiculo"_s, 2020}});
        row(u"tbDistribuidor"_s, {{u"Codforn"_s, u"F1"_s}, {u"RAZSOC"_s, u"FORNECEDORA LTDA"_s}, {u"Bairro"_s, u"CENTRO"_s}, {u"InscEst"_s, u"IE9"_s}});
        // Store codes have four digits here but two in the documents: "01" on a document has to
        // find "0001".
        row(u"Empresas"_s, {{u"Codemp"_s, u"0001"_s}, {u"Nomfan"_s, u"LOJA CENTRO"_s}});
        row(u"Empresas"_s, {{u"Codemp"_s, u"0002"_s}, {u"Nomfan"_s, u"LOJA BAIRRO"_s}, {u"INSEST"_s, u"IE2"_s}});
        row(u"tbMunicipio"_s, {{u"UF"_s, u"99"_s}, {u"munic"_s, u"9999999"_s}, {u"NomeMunic"_s, u"CIDADE TESTE"_s}, {u"NomeUf"_s, u"TESTE"_s}, {u"SiglaUF"_s, u"TT"_s}});
        row(u"Operac"_s, {{u"Codope"_s, u"01"_s}, {u"Descri"_s, u"DINHEIRO"_s}});
        row(u"Operac"_s, {{u"Codope"_s, u"02"_s}, {u"Descri"_s, u"VISA"_s}});
        // In a transfer Codcli holds the destination store, not a customer, and in the purchases
        // below it holds the supplier.
        doc(u"000010"_s, 2, {{u"Codcli"_s, u"02"_s}, {u"CODOPE"_s, u"5152"_s}, {u"NumeroNF"_s, u"777"_s}});   // transfer to store 02
        // Splits the two transfer lists: Sp_ListaOutrasNotas shows this document,
        // Sp_Nota_Transferencia does not.
        doc(u"000011"_s, 2, {{u"Codcli"_s, u"02"_s}, {u"Codven"_s, u"V9"_s}});                              // no such salesperson
        doc(u"000012"_s, 3, {{u"Codcli"_s, u"F1"_s}});                                                      // purchase
        doc(u"000013"_s, 5, {{u"Codcli"_s, QVariant()}, {u"CLIENTEDESC"_s, u"BALCAO"_s}, {u"Cupom"_s, 0}});  // quote without customer
        doc(u"000014"_s, 5, {{u"Cancelado"_s, 1}});                                                         // cancelled quote
        // Cupom 0 marks these as pre-sales; the exchanges below share status 1 but keep Cupom 1
        // and stay out of the pre-sale lists.
        doc(u"000015"_s, 1, {{u"Cupom"_s, 0}, {u"Tipo_Nota"_s, u"T"_s}, {u"Placa"_s, u"ABC1234"_s}});        // pre-sale
        // Customer ZZ does not exist, so the name must come from InfAdicional1. It is also the one
        // pre-sale at till 002, for the Caixa filter.
        doc(u"000016"_s, 1, {{u"Cupom"_s, 0}, {u"CodCaixa"_s, u"002"_s}, {u"Codcli"_s, u"ZZ"_s}, {u"InfAdicional1"_s, u"JOAO"_s}});
        // Lies beyond list()'s default end of 22:00, so it appears only in cases that move
        // HoraFim. An end of 23:59 has to include it, one of 23:59:29 must not.
        doc(u"000022"_s, 1, {{u"Cupom"_s, 0}, {u"Horven"_s, u"23:59:30"_s}});                               // pre-sale in the day's last minute
        // the other lists' documents of the day's last minute
        doc(u"000023"_s, 2, {{u"Codcli"_s, u"02"_s}, {u"Horven"_s, u"23:59:30"_s}});
        doc(u"000024"_s, 3, {{u"Codcli"_s, u"F1"_s}, {u"Horven"_s, u"23:59:30"_s}});
        doc(u"000025"_s, 5, {{u"Cupom"_s, 0}, {u"Horven"_s, u"23:59:30"_s}});
        doc(u"000026"_s, 6, {{u"Horven"_s, u"23:59:30"_s}});
        // 23:00 is past the default end of 22:00, yet the list of other exits is expected to
        // return it.
        doc(u"000017"_s, 4, {{u"TipNatureza"_s, u"BRINDE"_s}, {u"Horven"_s, u"23:00"_s}});                  // other exit
        doc(u"000018"_s, 4, {{u"TipNatureza"_s, u"VENDA"_s}});
        doc(u"000019"_s, 6, {});                                                                           // return
        // The negative value puts this exchange among the returns; 000021, with the default 80, is
        // not listed there.
        doc(u"000020"_s, 1, {{u"TipNatureza"_s, u"TROCA"_s}, {u"Vlrnfi"_s, m(-20)}});                        // exchange paying back
        doc(u"000021"_s, 1, {{u"TipNatureza"_s, u"TROCA"_s}});                                              // exchange with a balance due
        // Gives 000020 a payment with operation 01. Return 000019 has none, so filtering by that
        // operation leaves only 000020.
        row(u"Notven3"_s, {{u"Numnfi"_s, u"000020"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Item"_s, 1},
                           {u"Codope"_s, u"01"_s}, {u"Vlrpag"_s, m(-20)}, {u"Troco"_s, m(0)}});
    }
    QList<QSqlRecord> list(const QString& routine, const QVariantMap& extra = {})
    {
        QVariantMap p{{u"DataInicio"_s, at(kDay)}, {u"DataFim"_s, at(kDay)}, {u"Loja"_s, u"01"_s}, {u"Caixa"_s, u"%"_s},
                      {u"HoraInicio"_s, u"00:00"_s}, {u"HoraFim"_s, u"22:00"_s}};
        // Operador is passed only to routines that declare it. The match is on the exact
        // declaration text, so a change to its type or length in a routine would leave the
        // parameter out here.
        if (sp::declaredParameters(routine).contains(u"Operador varchar(5)"_s))
            p.insert(u"Operador"_s, u"%"_s);
        // Removed before extra is merged, so a case could still pass Caixa explicitly.
        if (routine == u"Sp_ListaOutrasNotas"_s)
            p.remove(u"Caixa"_s);
        p.insert(extra);
        return sp::call(db, routine, p).rows;
    }
    // Keeps the order of the rows, so comparing with an expected list checks the sorting too.
    static QStringList numbers(const QList<QSqlRecord>& rows)
    {
        QStringList out;
        for (const QSqlRecord& r : rows)
            out << r.value(u"Numnfi"_s).toString();
        return out;
    }
};

} // namespace

TEST_F(DocumentLists, EachListTakesItsDocuments)
{
    shop();
    // extra is laid over list()'s defaults: an empty map means store 01, any till, from 00:00 to
    // 22:00. expected is in row order.
    struct Case {
        const char* routine;
        QVariantMap extra;
        QStringList expected;
    };
    const Case cases[] = {
        {"Sp_ListaOutrasNotas", {{u"Status"_s, 2}}, {u"000010"_s, u"000011"_s}},
        {"Sp_ListaOutrasNotas", {{u"Status"_s, 3}}, {u"000012"_s}},
        {"Sp_ListaOutrasNotas", {{u"Status"_s, 1}}, {}},                       // only transfers and purchases
        {"Sp_ListaOutrasNotas", {{u"Status"_s, 2}, {u"Loja"_s, u"02"_s}}, {}},
        {"Sp_Nota_Transferencia", {}, {u"000010"_s}},                          // only with a salesperson
        {"Sp_Notas_Orcamento", {}, {u"000013"_s}},
        {"Sp_Notas_Prevendas", {}, {u"000015"_s, u"000016"_s}},
        {"Sp_Notas_Prevendas", {{u"Caixa"_s, u"002"_s}}, {u"000016"_s}},
        {"Sp_Notas_Prevendas_Touch", {}, {u"000015"_s, u"000016"_s}},
        {"Sp_Notas_Prevendas", {{u"HoraFim"_s, u"23:59"_s}}, {u"000015"_s, u"000016"_s, u"000022"_s}},   // the whole last minute
        {"Sp_Notas_Prevendas_Touch", {{u"HoraFim"_s, u"23:59"_s}}, {u"000015"_s, u"000016"_s, u"000022"_s}},
        {"Sp_Notas_Prevendas", {{u"HoraFim"_s, u"23:59:29"_s}}, {u"000015"_s, u"000016"_s}},
        {"Sp_Notas_Prevendas", {{u"HoraFim"_s, u"23:58"_s}}, {u"000015"_s, u"000016"_s}},
        {"Sp_ListaOutrasNotas", {{u"Status"_s, 2}, {u"HoraFim"_s, u"23:59"_s}}, {u"000010"_s, u"000011"_s, u"000023"_s}},
        {"Sp_ListaOutrasNotas", {{u"Status"_s, 3}, {u"HoraFim"_s, u"23:59"_s}}, {u"000012"_s, u"000024"_s}},
        {"Sp_ListaOutrasNotas", {{u"Status"_s, 3}, {u"HoraFim"_s, u"23:59:29"_s}}, {u"000012"_s}},
        {"Sp_Nota_Transferencia", {{u"HoraFim"_s, u"23:59"_s}}, {u"000010"_s, u"000023"_s}},
        {"Sp_Notas_Orcamento", {{u"HoraFim"_s, u"23:59"_s}}, {u"000013"_s, u"000025"_s}},
        {"Sp_NotasDevolucao", {{u"Codope"_s, u"%%"_s}, {u"HoraFim"_s, u"23:59"_s}}, {u"000019"_s, u"000020"_s, u"000026"_s}},
        {"Sp_NotasDevolucao", {{u"Codope"_s, u"%%"_s}, {u"HoraFim"_s, u""_s}}, {u"000019"_s, u"000020"_s, u"000026"_s}},   // no end hour
        {"Sp_NotasSaidaDiversas", {}, {u"000017"_s}},                         // hours not used; "VENDA" left out
        {"Sp_NotasDevolucao", {{u"Codope"_s, u"%%"_s}}, {u"000019"_s, u"000020"_s}},
        {"Sp_NotasDevolucao", {{u"Codope"_s, u"01"_s}}, {u"000020"_s}},
        {"Sp_NotasDevolucao", {{u"Codope"_s, u"%%"_s}, {u"Operador"_s, u"X%"_s}}, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case by routine, overridden keys and the first key's value. Keys come
        // out sorted, so Status 2 with HoraFim 23:59 reads "HoraFim,Status 23:59". firstKey() must
        // not be called on an empty map, hence the check.
        SCOPED_TRACE(std::string(c.routine) + " " + QStringList(c.extra.keys()).join(u',').toStdString() + " "
                     + c.extra.value(c.extra.isEmpty() ? QString() : c.extra.firstKey()).toString().toStdString());
        EXPECT_EQ(numbers(list(QString::fromLatin1(c.routine), c.extra)), c.expected);
    }
}

TEST_F(DocumentLists, TheColumnsEachListAdds)
{
    shop();
    const QList<QSqlRecord> transfers = list(u"Sp_ListaOutrasNotas"_s, {{u"Status"_s, 2}});
    EXPECT_EQ(transfers[0].value(u"Num_Nota"_s).toString(), u"777");     // the fiscal number when there is one
    EXPECT_EQ(transfers[1].value(u"Num_Nota"_s).toString(), u"000011");
    EXPECT_EQ(transfers[0].value(u"Nome_Nota"_s).toString(), u"N. FISCAL FATURA");
    EXPECT_EQ(transfers[0].value(u"Nomabv"_s).toString(), u"ANA");
    EXPECT_EQ(Money::fromDb(transfers[0].value(u"Valor_Nota"_s)), Money::fromUnits(80));
    EXPECT_EQ(list(u"Sp_ListaOutrasNotas"_s, {{u"Status"_s, 3}})[0].value(u"Nomcli"_s).toString(), u"FORNECEDORA LTDA");

    // The only row is 000010, as the salesperson of 000011 is not registered.
    const QSqlRecord t = list(u"Sp_Nota_Transferencia"_s)[0];
    EXPECT_EQ(t.value(u"NomFun"_s).toString(), u"ANA SOUZA");
    EXPECT_EQ(t.value(u"Origem"_s).toString(), u"LOJA CENTRO");
    EXPECT_EQ(t.value(u"Nomcli"_s).toString(), u"LOJA BAIRRO");       // the destination store as customer
    EXPECT_EQ(t.value(u"IE1"_s).toString(), u"IE2");
    EXPECT_EQ(t.value(u"Tipcli"_s).toInt(), 1);

    const QSqlRecord quote = list(u"Sp_Notas_Orcamento"_s)[0];
    EXPECT_EQ(quote.value(u"NomeCliente"_s).toString(), u"BALCAO");
    EXPECT_EQ(quote.value(u"Nome_Nota"_s).toString(), u"ORCAMENTO");
    // Compared as text: this list returns the amount already formatted with two decimals, so Money
    // is not involved.
    EXPECT_EQ(quote.value(u"Valor_Nota"_s).toString(), u"80.00");

    const QList<QSqlRecord> pre = list(u"Sp_Notas_Prevendas"_s);
    EXPECT_EQ(pre[0].value(u"Nomcli"_s).toString(), u"MARIA");
    // Model and plate joined, found through the Placa of the document.
    EXPECT_EQ(pre[0].value(u"Veiculo"_s).toString(), u"GOL - ABC1234");
    EXPECT_EQ(pre[0].value(u"Nome_Nota"_s).toString(), u"TROCA");
    EXPECT_EQ(pre[1].value(u"Nomcli"_s).toString(), u"JOAO");          // no customer: the note's name
    // 000016 has no plate; the column is still there, but empty.
    EXPECT_TRUE(pre[1].value(u"Veiculo"_s).isNull());
    const QSqlRecord touch = list(u"Sp_Notas_Prevendas_Touch"_s)[0];
    // The touch variant takes the same documents but drops the vehicle and adds three fixed texts,
    // joined below to check them at once.
    EXPECT_FALSE(touch.contains(u"Veiculo"_s));
    EXPECT_EQ(touch.value(u"Detalhe"_s).toString() + touch.value(u"Impressao"_s).toString() + touch.value(u"Cancelar"_s).toString(),
              u"detimpcanc");

    // the value a payment operation paid back
    EXPECT_EQ(Money::fromDb(list(u"Sp_NotasDevolucao"_s, {{u"Codope"_s, u"01"_s}})[0].value(u"Valor_Nota"_s)), Money::fromUnits(-20));
    // the document's own columns, and no helper column
    for (const QSqlRecord& r : transfers) {
        EXPECT_TRUE(r.contains(u"Dtanfi"_s));
        // Columns starting with x_, in either case, are working columns of the routine and must
        // not reach the caller.
        for (int i = 0; i < r.count(); ++i)
            EXPECT_FALSE(r.fieldName(i).startsWith(u"x_"_s, Qt::CaseInsensitive)) << r.fieldName(i).toStdString();
    }
}

TEST_F(DocumentLists, OneSaleForPrintingAndAnInvoiceForm)
{
    shop();
    row(u"Prodto"_s, {{u"Codprd"_s, u"P1"_s}, {u"Cod_produto"_s, u"1"_s}, {u"Servico"_s, 0}, {u"Icms"_s, m(12)}});
    row(u"Prodto"_s, {{u"Codprd"_s, u"SV"_s}, {u"Cod_produto"_s, u"2"_s}, {u"Servico"_s, 1}});
    doc(u"000030"_s, 1, {{u"DESCON"_s, m(25)}, {u"Clipag"_s, u"C1"_s}});
    item(u"000030"_s, 1, u"P1"_s, 50);
    item(u"000030"_s, 2, u"SV"_s, 30);
    // P9 is not in Prodto, yet three rows are expected below: an unknown product must not drop its
    // item.
    item(u"000030"_s, 3, u"P9"_s, 10, u"E"_s);   // an item taken back
    row(u"Notven3"_s, {{u"Numnfi"_s, u"000030"_s}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, at(kDay)}, {u"Item"_s, 1},
                       {u"Codope"_s, u"01"_s}, {u"Vlrpag"_s, m(80)}, {u"Troco"_s, m(0)}});
    auto pedido = [&](bool services) {
        return sp::call(db, u"Sp_Ver_Pedido"_s,
                        {{u"NumBoleto"_s, u"000030"_s}, {u"LOJA"_s, u"01"_s}, {u"DATA"_s, at(kDay)}, {u"ImprimirServico"_s, services}})
            .rows;
    };
    const QList<QSqlRecord> all = pedido(true);
    // One row for each item, with the document's and customer's columns repeated on each.
    ASSERT_EQ(all.size(), 3);
    EXPECT_EQ(all[0].value(u"entsai"_s).toString(), u"E");   // by direction, then price
    // Within direction S the cheaper item comes first: SV at 30 before P1 at 50.
    EXPECT_EQ(all[1].value(u"Codprd"_s).toString(), u"SV");
    // Customer C1 has Tipcli 0, so the Cpf is printed and not the Cgc.
    EXPECT_EQ(all[1].value(u"DocCli"_s).toString(), u"12345678909");
    // The discount of 25 less the 10 of the item taken back.
    EXPECT_EQ(Money::fromDb(all[1].value(u"DescontoSemTroca"_s)), Money::fromUnits(15));
    // The rate stored on the item, as product SV was given none.
    EXPECT_EQ(Money::fromDb(all[1].value(u"Aliq"_s)), Money::fromUnits(18));
    EXPECT_EQ(all[1].value(u"Nomcli"_s).toString(), u"MARIA");
    // P1 and the returned P9 remain.
    EXPECT_EQ(pedido(false).size(), 2);   // the service left out
    // Same number and day in another store: a document is identified by store as well. This call
    // also leaves out ImprimirServico.
    EXPECT_TRUE(sp::call(db, u"Sp_Ver_Pedido"_s, {{u"NumBoleto"_s, u"000030"_s}, {u"LOJA"_s, u"02"_s}, {u"DATA"_s, at(kDay)}}).rows.isEmpty());

    auto fatura = [&](const QString& number, int status, const QString& kind) {
        return sp::call(db, u"Sp_Nota_Fatura"_s,
                        {{u"NumNfi"_s, number}, {u"Data"_s, at(kDay)}, {u"Loja"_s, u"01"_s}, {u"TIPO"_s, kind}, {u"Status"_s, status}})
            .rows;
    };
    const QList<QSqlRecord> sale = fatura(u"000030"_s, 1, u"S"_s);
    // The item taken back is included although TIPO is S, so TIPO does not select items by
    // direction.
    ASSERT_EQ(sale.size(), 3);
    EXPECT_EQ(sale[0].value(u"Nomcli"_s).toString(), u"MARIA");
    // Reached through the customer's CodAss, which points to another row of Clientes.
    EXPECT_EQ(sale[0].value(u"NomAss"_s).toString(), u"ASSOCIACAO");
    EXPECT_EQ(sale[0].value(u"NomeMunic"_s).toString(), u"CIDADE TESTE");
    EXPECT_EQ(sale[0].value(u"NomFun"_s).toString(), u"ANA SOUZA");
    // Here the rate comes from the product, 12, and not from the item, 18.
    EXPECT_EQ(Money::fromDb(sale[0].value(u"IcmsProduto"_s)), Money::fromUnits(12));
    // a purchase: the supplier is the recipient
    item(u"000012"_s, 1, u"P1"_s, 10);
    // item() wrote status 1 while the document has 3; the two are brought into line before the
    // form is asked for status 3.
    db::exec(db, u"UPDATE Iteven SET Status = 3 WHERE Numnfi = '000012'"_s);
    const QList<QSqlRecord> purchase = fatura(u"000012"_s, 3, u"E"_s);
    ASSERT_EQ(purchase.size(), 1);
    EXPECT_EQ(purchase[0].value(u"Nomcli"_s).toString(), u"FORNECEDORA LTDA");
    // The supplier's columns fill the customer's places on the form: Bairro becomes Baidados, and
    // InscEst is shown as RG.
    EXPECT_EQ(purchase[0].value(u"Baidados"_s).toString(), u"CENTRO");
    EXPECT_EQ(purchase[0].value(u"RG"_s).toString(), u"IE9");
    EXPECT_EQ(purchase[0].value(u"Tipcli"_s).toInt(), 1);
}
