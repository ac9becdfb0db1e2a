// The Simples Nacional rates of a company's month and the store's CNPJ.

#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/testing/BackOfficeFixture.h"

using SimplesRates = BackOfficeTest;

// Walks one company's March through missing, inserted, refused a second time and updated, so the
// steps depend on each other and their order matters: the sums are read after the refused insert
// to prove that the first figures survived it.
TEST_F(SimplesRates, MonthKeptOnceAndItsSums)
{
    TdtmEmpresa dm(nucleo());
    const QString c = QStringLiteral("0001");
    // Rates are written in hundredths of a percentage point, so pct(55) is 0.55 % and pct(1020) is
    // 10.20 %. Going through cents keeps the figures exact, where a floating-point literal might
    // not be.
    auto pct = [](int hundredths) { return Money::fromCents(hundredths); };
    EXPECT_TRUE(dm.SimplesRatesMissing(c, 2026, 3));
    // A month without rates is an error for the reader, not a rate of zero. Callers that cannot be
    // sure of the month have to ask SimplesRatesMissing first.
    EXPECT_THROW(dm.GetSimplesRateWithIcms(c, 2026, 3), db::Error);
    // The return value is the number of rows written. Of the six percentages the last, 3.41, is
    // the ICMS share, which the two sums further down take in or leave out.
    EXPECT_EQ(dm.InsertSimplesRates(c, 2026, 3, pct(55), pct(35), pct(127), pct(28), pct(434), pct(341), QStringLiteral("Marlune"), QStringLiteral("ANA")), 1);
    EXPECT_FALSE(dm.SimplesRatesMissing(c, 2026, 3));
    // The key includes the month: having March does not make April present.
    EXPECT_TRUE(dm.SimplesRatesMissing(c, 2026, 4));
    // a second insert of the month keeps the first row
    EXPECT_EQ(dm.InsertSimplesRates(c, 2026, 3, pct(1), pct(1), pct(1), pct(1), pct(1), pct(1), QStringLiteral("Marlune"), QStringLiteral("ANA")), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbFiscalAliqSimplesNacional")).toInt(), 1);
    // The sum without ICMS is 0.55 + 0.35 + 1.27 + 0.28 + 4.34 = 6.79. Adding the ICMS share of
    // 3.41 gives the 10.20 of the next check. Had the second insert replaced the row, the results
    // would be 0.05 and 0.06.
    EXPECT_EQ(dm.GetSimplesRateWithoutIcms(c, 2026, 3), pct(679));
    EXPECT_EQ(dm.GetSimplesRateWithIcms(c, 2026, 3), pct(1020));
    // Two inserts were tried but one log entry is expected, so the refused one must leave no entry
    // with this text. The text is compared whole, accents included, with the month unpadded as 3;
    // a change of wording in the module has to be made here too.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"),
                    {QStringLiteral("Inserindo composição de Aliquotas Simples Nacional: Loja: 0001 Ano: 2026 Mês: 3")})
                  .toInt(),
              1);

    // An update replaces the six percentages of an existing month. With 1.00 in the first and 2.00
    // as the ICMS share, the sum with ICMS becomes 3.00, and nothing of the former 10.20 remains.
    EXPECT_EQ(dm.UpdateSimplesRates(c, 2026, 3, pct(100), pct(0), pct(0), pct(0), pct(0), pct(200), QStringLiteral("Marlune"), QStringLiteral("ANA")), 1);
    EXPECT_EQ(dm.GetSimplesRateWithIcms(c, 2026, 3), pct(300));
    // Updating a month that has no row changes nothing and returns 0; it does not create the row.
    // A caller can tell from the count that an insert is needed instead.
    EXPECT_EQ(dm.UpdateSimplesRates(c, 2025, 3, pct(100), pct(0), pct(0), pct(0), pct(0), pct(200), QStringLiteral("Marlune"), QStringLiteral("ANA")), 0);
}

TEST_F(SimplesRates, StoreCnpj)
{
    // Companies already in the table are removed first, so the single row inserted next is the one
    // a lookup can find.
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("codcgc"), QStringLiteral("11222333000181")}});
    TdtmFiscal dm(nucleo());
    // The variable starts with a value that is no CNPJ, so the first call is seen to overwrite it.
    // It is then reused on purpose: it still holds the found CNPJ when the second lookup starts,
    // which shows that a failed lookup clears the caller's string instead of leaving the earlier
    // store's number in it.
    QString cnpj = QStringLiteral("x");
    dm.GetStoreCnpj(QStringLiteral("01"), cnpj);
    EXPECT_EQ(cnpj, QStringLiteral("11222333000181"));
    // The two-digit code 01 finds company 0001, but the code 1 without its zero does not. Store
    // codes are not padded on the way in, so callers must pass both digits.
    dm.GetStoreCnpj(QStringLiteral("1"), cnpj);
    EXPECT_TRUE(cnpj.isEmpty());
}

namespace {

// Wraps an amount as a QVariant so that it can stand beside strings and numbers in the field lists
// given to insertRow.
QVariant m(Money v) { return QVariant::fromValue(v); }

// Common ground for the list and report tests: two companies, whose CNPJs tie a document to store
// 01 or 02, and one client. Tests add documents through the helpers below and read back what
// TdtmFiscal lists. The CNPJs are repeated as literals in the tests, so changing one here means
// changing them there.
class FiscalLists : public BackOfficeTest {
protected:
    // The time of 15:30 is deliberate. A period that ends at the start of its last day leaves this
    // moment out, while one that counts the last day whole takes it in, and several tests rest on
    // that difference.
    const QDateTime day{QDate(2026, 3, 10), QTime(15, 30)};

    // GoogleTest calls this before each test body. It hides the base class's version, so that one
    // has to be called by hand, and it comes before the first statement that touches the database.
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        sql(QStringLiteral("delete from Empresas"));
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("codcgc"), QStringLiteral("11111111000111")},
                                               {QStringLiteral("Razsoc"), QStringLiteral("LOJA UM LTDA")}});
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0002")}, {QStringLiteral("codcgc"), QStringLiteral("22222222000122")},
                                               {QStringLiteral("Razsoc"), QStringLiteral("LOJA DOIS LTDA")}});
        // The client carries two different names and both a CPF and a CNPJ. That lets the tests
        // see which name a list shows and by which of the two documents the addressee was matched.
        insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000001")}, {QStringLiteral("Nomcli"), QStringLiteral("MARIA SOUZA")},
                                               {QStringLiteral("Nomfan"), QStringLiteral("MARIA MODAS")}, {QStringLiteral("Cpf"), QStringLiteral("12345678909")},
                                               {QStringLiteral("Cgc"), QStringLiteral("33333333000133")}, {QStringLiteral("idEstado"), QStringLiteral("SP")}});
    }

    // Stores one NFC-e addressed to the client's CPF, with fixed amounts that agree with each
    // other: 110 gross less 10 discount is 100 net, and 18 of ICMS is 18 % of that. Tests vary
    // just what decides whether and where a document is listed. docNumber is the link to the
    // payment lines.
    void nfce(const QString& number, const QString& emitter, const QString& env, const QString& situation, const QString& cfop,
              const QDateTime& when, const QString& docNumber)
    {
        insertRow(QStringLiteral("tbNFCe"), {{QStringLiteral("NUMNFCE"), number}, {QStringLiteral("SERIE"), QStringLiteral("1")},
                                             {QStringLiteral("Doc_Emit"), emitter}, {QStringLiteral("DOC_Dest"), QStringLiteral("12345678909")},
                                             {QStringLiteral("ambiente"), env}, {QStringLiteral("situacao"), situation}, {QStringLiteral("CFOP"), cfop},
                                             {QStringLiteral("Data"), when}, {QStringLiteral("Numnfi"), docNumber},
                                             {QStringLiteral("VLR_BRUTO"), m(Money::fromUnits(110))}, {QStringLiteral("Desconto"), m(Money::fromUnits(10))},
                                             {QStringLiteral("Vlr_Liquido"), m(Money::fromUnits(100))}, {QStringLiteral("bc_icms"), m(Money::fromUnits(100))},
                                             {QStringLiteral("valor_icms"), m(Money::fromUnits(18))}});
    }

    // One payment line of 50 for the sale docNumber of a store; two of them make up the 100 net of
    // an nfce document. The date is fixed to day, and form is the code whose description comes
    // from Operac.
    void paymentLine(const QString& store, const QString& docNumber, int item, const QString& form)
    {
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Codloj"), store}, {QStringLiteral("Numnfi"), docNumber}, {QStringLiteral("Dtanfi"), day},
                                              {QStringLiteral("Item"), item}, {QStringLiteral("Codope"), form}, {QStringLiteral("Vlrpag"), m(Money::fromUnits(50))}});
    }

    // Takes the computer name from the parameter table, so the lists are opened under a name that
    // has parameters there. The max makes the query yield a single value however many rows the
    // table holds.
    QString computer() { return value(QStringLiteral("select max(computador) from tbParametroSistema")).toString(); }
};

// Gives one field of a result as text in row order, so comparing it with a list checks the sorting
// as well as the values. QSqlRecord returns an invalid variant for an unknown field, so a misspelt
// name shows up as empty strings and not as an error.
QStringList column(const RowSet& set, const QString& field)
{
    QStringList out;
    for (const QSqlRecord& r : set.rows)
        out << r.value(field).toString();
    return out;
}

} // namespace

TEST_F(FiscalLists, NfceListsByStoreWithPaymentsAndCancelledWithoutIcms)
{
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("01")}, {QStringLiteral("Descri"), QStringLiteral("DINHEIRO")}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("02")}, {QStringLiteral("Descri"), QStringLiteral("CARTAO")}});
    const QString a = QStringLiteral("11111111000111"), b = QStringLiteral("22222222000122");
    // The null CFOP is the point of this document: the list must show 5102 for it. It is also the
    // one that gets payment lines, and it is inserted ahead of lower numbers so that insertion
    // order cannot pass for sorting.
    nfce(QStringLiteral("000003"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"), QString(), day, QStringLiteral("0100000003"));
    nfce(QStringLiteral("000001"), a, QStringLiteral("Produção"), QStringLiteral("Cancelamento de NF-e homologado"), QStringLiteral("5405"), day,
         QStringLiteral("0100000001"));
    nfce(QStringLiteral("000002"), a, QStringLiteral("Homologação"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("5102"), day,
         QStringLiteral("0100000002"));                                                              // a test document
    // A rejected document is of the real environment and within the period, so its situation alone
    // keeps it out of the lists.
    nfce(QStringLiteral("000004"), a, QStringLiteral("Produção"), QStringLiteral("Rejeição"), QStringLiteral("5102"), day, QStringLiteral("0100000004"));
    nfce(QStringLiteral("000005"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o Uso da NFC-e"), QStringLiteral("5102"),
         QDateTime(QDate(2026, 3, 11), QTime(23, 59)), QStringLiteral("0100000005"));               // the last day counts whole
    // Midnight of the 12th is the first moment after the period, one minute later than the
    // document before it. Together the two pin the end of the period from both sides.
    nfce(QStringLiteral("000006"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("5102"),
         QDateTime(QDate(2026, 3, 12), QTime(0, 0)), QStringLiteral("0100000006"));
    // Has the same number as the cancelled document of the first company, so number and series
    // alone do not identify an NFC-e; the issuer has to be part of the key.
    nfce(QStringLiteral("000001"), b, QStringLiteral("Produção"), QStringLiteral("Uso Denegado"), QStringLiteral("5102"), day, QStringLiteral("0200000001"));
    paymentLine(QStringLiteral("01"), QStringLiteral("0100000003"), 1, QStringLiteral("01"));
    paymentLine(QStringLiteral("01"), QStringLiteral("0100000003"), 2, QStringLiteral("02"));
    // It shares its document number with the sale of store 01. If payments were joined by number
    // alone, the sale would show a third form, so the join has to include the store.
    paymentLine(QStringLiteral("02"), QStringLiteral("0100000003"), 1, QStringLiteral("02"));       // another store's document

    TdtmFiscal dm(nucleo());
    // These lists take their dates as day/month/year text, unlike the entry and taxation reports
    // further down, which take QDate.
    const QString from = QStringLiteral("10/03/2026"), to = QStringLiteral("11/03/2026");
    // Seven documents are stored and three drop out: 000002 for its environment, 000004 for its
    // situation and 000006 for its date. The check is an ASSERT because the lines after it index
    // the rows, which would be out of range with a shorter result.
    ASSERT_EQ(dm.OpenNfceList(from, to, QString(), computer()), 4);
    // the situation in its first ten characters: one group whatever the authority's wording
    EXPECT_EQ(column(dm.qryRelNFCe(), QStringLiteral("situacao")).join(QLatin1Char(',')),
              QStringLiteral("Autorizado,Autorizado,Cancelamen,Uso Denega"));
    // Within the authorised group 000003 comes before 000005, and the groups follow the shortened
    // situation text. The number 000001 appears twice because two issuers used it.
    EXPECT_EQ(column(dm.qryRelNFCe(), QStringLiteral("NumeroNf")), QStringList({"000003", "000005", "000001", "000001"}));
    EXPECT_EQ(column(dm.qryRelNFCe(), QStringLiteral("idEmpresa")), QStringList({"01", "01", "01", "02"}));
    // The reference points into the list's current rows, so what is read through it has to be read
    // before the list is opened again further down.
    const QSqlRecord& sale = dm.qryRelNFCe().rows[0];
    // The two payment lines are folded into one text in item order, so the sale remains a single
    // row and its amounts are not doubled.
    EXPECT_EQ(sale.value(QStringLiteral("Pagamento")).toString(), QStringLiteral("DINHEIRO / CARTAO"));
    EXPECT_EQ(sale.value(QStringLiteral("codope")).toString(), QStringLiteral("5102"));           // a document without CFOP
    EXPECT_EQ(sale.value(QStringLiteral("Nomcli")).toString(), QStringLiteral("MARIA SOUZA"));
    EXPECT_EQ(sale.value(QStringLiteral("SiglaUF")).toString(), QStringLiteral("SP"));
    EXPECT_EQ(sale.value(QStringLiteral("Tipo")).toString(), QStringLiteral("NFCe"));
    EXPECT_EQ(Money::fromDb(sale.value(QStringLiteral("vicms"))), Money::fromUnits(18));
    EXPECT_EQ(Money::fromDb(sale.value(QStringLiteral("vlrnfi"))), Money::fromUnits(100));
    // Rows 2 and 3 are the cancelled and the denied document. Both were stored with a base of 100
    // and an ICMS of 18, and both must list zero.
    for (int i : {2, 3}) {
        EXPECT_EQ(Money::fromDb(dm.qryRelNFCe().rows[i].value(QStringLiteral("bcicms"))), Money()) << i;
        EXPECT_EQ(Money::fromDb(dm.qryRelNFCe().rows[i].value(QStringLiteral("vicms"))), Money()) << i;
    }
    // Opening the NFC-e list writes to the table: the ICMS of the cancelled document is zero in
    // tbNFCe itself, not just in the result. The NF-e list differs here and leaves its stored
    // values alone.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select valor_icms from tbNFCe where substr(situacao, 1, 10) = 'Cancelamen'"))), Money());
    // Five documents were stored with 5102, and 000003 makes six because opening the list also
    // stored the CFOP it had lacked. The cancelled document keeps its 5405, so a CFOP already
    // present is not overwritten.
    EXPECT_EQ(value(QStringLiteral("select count(*) from tbNFCe where CFOP = '5102'")).toInt(), 6);

    // a store's code matches exactly; a store without a company lists nothing
    EXPECT_EQ(dm.OpenNfceList(from, to, QStringLiteral("02"), computer()), 1);
    EXPECT_EQ(dm.OpenNfceList(from, to, QStringLiteral("2"), computer()), 0);
    EXPECT_EQ(dm.OpenNfceList(from, to, QStringLiteral("09"), computer()), 0);

    // Store 01 has three listed documents, 000001, 000003 and 000005. This list is sorted by CFOP,
    // which moves the cancelled one with 5405 to the end.
    ASSERT_EQ(dm.OpenNfceCfopList(from, to, QStringLiteral("01"), computer()), 3);
    EXPECT_EQ(column(dm.qryRelNFCeCFOP(), QStringLiteral("codope")), QStringList({"5102", "5102", "5405"}));

    // With this parameter at 2 the client appears under Nomfan, MARIA MODAS, where the first list
    // showed Nomcli. It is set after those checks, since they expect the other name.
    setParameter(QStringLiteral("WJXClienteTipoCadastro"), 2);
    ASSERT_EQ(dm.OpenNfcePaymentList(from, to, QStringLiteral("01"), computer()), 3);
    // Just one of the three documents has payment lines at store 01. It stands second, where the
    // number order 000001, 000003, 000005 puts it; documents without payments stay in the list
    // with an empty text.
    EXPECT_EQ(column(dm.qryRelNFCePagamento(), QStringLiteral("Pagamento")), QStringList({"", "DINHEIRO / CARTAO", ""}));
    EXPECT_EQ(dm.qryRelNFCePagamento().rows[0].value(QStringLiteral("Nomcli")).toString(), QStringLiteral("MARIA MODAS"));

    // A date that does not exist in the calendar is refused with an exception, so a mistyped
    // period cannot be taken for one without documents.
    EXPECT_THROW(dm.OpenNfceList(QStringLiteral("31/02/2026"), to, QString(), computer()), std::invalid_argument);
}

TEST_F(FiscalLists, NfeListsByStore)
{
    // Stores one NF-e with an ICMS of 36 on 200, which is 18 %. The issue date is built with a
    // null QTime, which Qt turns into midnight; a note of the period's last day is therefore still
    // inside a period that ends at that day's start.
    auto nfe = [&](const QString& number, const QString& emitter, const QString& env, const QString& situation, const QString& cfop,
                   const QString& dest) {
        insertRow(QStringLiteral("tbNFe"), {{QStringLiteral("Num_NFe"), number}, {QStringLiteral("Num_Doc"), number}, {QStringLiteral("Ser_NFe"), QStringLiteral("1")},
                                            {QStringLiteral("Tip_Doc"), QStringLiteral("1")}, {QStringLiteral("Tip_NFe"), QStringLiteral("1")},
                                            {QStringLiteral("Fin_NFe"), QStringLiteral("1")}, {QStringLiteral("Alq_NFe"), QStringLiteral("0")},
                                            {QStringLiteral("Dst_NFe"), QStringLiteral("1")}, {QStringLiteral("UF_Dest"), QStringLiteral("SP")},
                                            {QStringLiteral("Doc_Emit"), emitter}, {QStringLiteral("DOC_Dest"), dest}, {QStringLiteral("Amb_NFe"), env},
                                            {QStringLiteral("sit_nfe"), situation}, {QStringLiteral("CFOP_NFe"), cfop},
                                            {QStringLiteral("Emt_NFe"), QDateTime(day.date(), QTime())},   // as the issuer stores it
                                            {QStringLiteral("Total_Produtos"), m(Money::fromUnits(200))}, {QStringLiteral("Desconto"), m(Money())},
                                            {QStringLiteral("Total_Nota"), m(Money::fromUnits(200))}, {QStringLiteral("bcicms"), m(Money::fromUnits(200))},
                                            {QStringLiteral("vlicms"), m(Money::fromUnits(36))}});
    };
    const QString a = QStringLiteral("11111111000111");
    nfe(QStringLiteral("000010"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("6102"), QStringLiteral("33333333000133"));
    nfe(QStringLiteral("000011"), a, QStringLiteral("Produção"), QStringLiteral("Cancelamento de NF-e homologado"), QStringLiteral("5102"),
        QStringLiteral("12345678909"));
    nfe(QStringLiteral("000012"), a, QStringLiteral("Homologação"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("5102"), QStringLiteral("00000000000"));
    nfe(QStringLiteral("000001"), QStringLiteral("22222222000122"), QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"),
        QStringLiteral("5102"), QStringLiteral("00000000000"));

    TdtmFiscal dm(nucleo());
    // Without a store the notes of both companies are listed: 000010, 000011 and 000001 of the
    // second company. The test-environment note 000012 is left out. Naming store 01 in the next
    // call takes the count down to two.
    EXPECT_EQ(dm.OpenNfeList(QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"), QString()), 3);
    ASSERT_EQ(dm.OpenNfeList(QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"), QStringLiteral("01")), 2);
    const RowSet& list = dm.qryRelNFe();
    EXPECT_EQ(column(list, QStringLiteral("NumeroNf")), QStringList({"000010", "000011"}));
    EXPECT_EQ(column(list, QStringLiteral("Nomcli")), QStringList({"MARIA SOUZA", "MARIA SOUZA"}));     // by CNPJ, by CPF
    EXPECT_EQ(Money::fromDb(list.rows[0].value(QStringLiteral("vicms"))), Money::fromUnits(36));
    // The cancelled note was stored with an ICMS of 36 like the others, so the zero comes from the
    // list.
    EXPECT_EQ(Money::fromDb(list.rows[1].value(QStringLiteral("vicms"))), Money());
    // The NF-e list has no payment column at all, which is different from an empty one; code that
    // handles both kinds of list has to check for the field.
    EXPECT_FALSE(list.rows[0].contains(QStringLiteral("Pagamento")));
    ASSERT_EQ(dm.OpenNfeCfopList(QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"), QStringLiteral("01")), 2);
    // Sorting by CFOP reverses the two notes: 000011 with 5102 now precedes 000010 with 6102.
    EXPECT_EQ(column(dm.qryRelNFeCFOP(), QStringLiteral("codope")), QStringList({"5102", "6102"}));
    EXPECT_EQ(dm.OpenNfeList(QStringLiteral("11/03/2026"), QStringLiteral("11/03/2026"), QStringLiteral("01")), 0);
    // the cancelled note lists no ICMS, and its stored values stay
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select vlicms from tbNFe where Num_NFe = '000011'"))), Money::fromUnits(36));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select bcicms from tbNFe where Num_NFe = '000011'"))), Money::fromUnits(200));
    // the period ends at the start of its last day, unlike the NFC-e lists
    nfe(QStringLiteral("000013"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("5102"),
        QStringLiteral("12345678909"));
    // The helper stores midnight, so the time of 15:30 has to be set afterwards. With a period
    // ending on the 10th the note falls after the end and the count stays at 2; ending on the 11th
    // takes it in and gives 3.
    sql(QStringLiteral("update tbNFe set Emt_NFe = ? where Num_NFe = '000013'"), {day});
    EXPECT_EQ(dm.OpenNfeList(QStringLiteral("10/03/2026"), QStringLiteral("10/03/2026"), QStringLiteral("01")), 2);
    EXPECT_EQ(dm.OpenNfeList(QStringLiteral("10/03/2026"), QStringLiteral("11/03/2026"), QStringLiteral("01")), 3);
}

TEST_F(FiscalLists, EntryIcmsByEntryAndRate)
{
    insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), QStringLiteral("F1")}, {QStringLiteral("RAZSOC"), QStringLiteral("FORNECEDOR SA")}});
    // Stores an entry header. Dtaent lies two days before Dtanfi, yet the list opened for day
    // alone finds the entry, so the period does not go by Dtaent. The total of 500 deliberately
    // differs from the sum of the items.
    auto entry = [&](const QString& number, int status, int cancelled) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("Dtanfi"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), status}, {QStringLiteral("Cupom"), 1}, {QStringLiteral("Cancelado"), cancelled},
                                             {QStringLiteral("Codcli"), QStringLiteral("F1")}, {QStringLiteral("CODOPE"), QStringLiteral("1102")},
                                             {QStringLiteral("NumeroNF"), QStringLiteral("4455")}, {QStringLiteral("Dtaent"), day.addDays(-2)},
                                             {QStringLiteral("Vlrnfi"), m(Money::fromUnits(500))}});
    };
    // The item number doubles as product code. Number, date, store and status repeat those of the
    // header, so items and entry agree on each of them. The ICMS base is expected to come from
    // quantity times prccus, since no base is stored.
    auto item = [&](const QString& number, int status, int n, Money qty, Money cost, Money rate) {
        insertRow(QStringLiteral("Iteven"), {{QStringLiteral("Numnfi"), number}, {QStringLiteral("DTASAI"), day}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), status}, {QStringLiteral("ITENS"), m(Money::fromUnits(n))}, {QStringLiteral("Codprd"), QString::number(n)}, {QStringLiteral("Quanti"), m(qty)},
                                             {QStringLiteral("prccus"), m(cost)}, {QStringLiteral("Icms"), m(rate)}});
    };
    entry(QStringLiteral("E1"), 3, 0);
    item(QStringLiteral("E1"), 3, 1, Money::fromUnits(2), Money::fromCents(1050), Money::fromUnits(18));
    item(QStringLiteral("E1"), 3, 2, Money::fromUnits(3), Money::fromUnits(10), Money::fromUnits(18));
    item(QStringLiteral("E1"), 3, 3, Money::fromUnits(1), Money::fromUnits(100), Money::fromUnits(12));
    entry(QStringLiteral("E2"), 3, 1);                                                                  // cancelled
    item(QStringLiteral("E2"), 3, 1, Money::fromUnits(1), Money::fromUnits(1), Money::fromUnits(18));
    entry(QStringLiteral("E3"), 1, 0);                                                                  // a sale
    item(QStringLiteral("E3"), 1, 1, Money::fromUnits(1), Money::fromUnits(1), Money::fromUnits(18));

    TdtmFiscal dm(nucleo());
    // Three items give two rows, because the items of an entry that share a rate are added
    // together. The cancelled entry E2 and the sale E3, with status 1, contribute nothing. The
    // first argument is a pattern, and % takes in every store.
    ASSERT_EQ(dm.OpenEntryIcmsList(QStringLiteral("%"), day.date(), day.date()), 2);
    // Keyed by the rate's raw value, so the checks do not depend on the order of the rows. A rate
    // that is absent yields a default pair from QMap::value and fails the comparisons below.
    QMap<qint64, QPair<Money, Money>> byRate;
    for (const QSqlRecord& r : dm.qry().rows) {
        EXPECT_EQ(r.value(QStringLiteral("Destinatario")).toString(), QStringLiteral("11111111000111-LOJA UM LTDA"));
        EXPECT_EQ(r.value(QStringLiteral("Emissor")).toString(), QStringLiteral("FORNECEDOR SA"));
        EXPECT_EQ(r.value(QStringLiteral("CFOP")).toString(), QStringLiteral("1102"));
        EXPECT_EQ(r.value(QStringLiteral("NFe")).toString(), QStringLiteral("4455"));
        // The total of the entry is repeated on both of its rate rows. Summing this column over
        // the result would count the 500 twice.
        EXPECT_EQ(Money::fromDb(r.value(QStringLiteral("valorContabil"))), Money::fromUnits(500));
        byRate[Money::fromDb(r.value(QStringLiteral("ICMS"))).raw()] = {Money::fromDb(r.value(QStringLiteral("BASEICMS"))),
                                                                              Money::fromDb(r.value(QStringLiteral("VALORICMS")))};
    }
    // Base at 18 %: 2 × 10.50 + 3 × 10.00 = 51.00, of which 18 % is 9.18. The single item at 12 %
    // has a base of 100.00 and an ICMS of 12.00.
    EXPECT_EQ(byRate.value(Money::fromUnits(18).raw()).first, Money::fromUnits(51));
    EXPECT_EQ(byRate.value(Money::fromUnits(18).raw()).second, Money::fromCents(918));
    EXPECT_EQ(byRate.value(Money::fromUnits(12).raw()).first, Money::fromUnits(100));
    EXPECT_EQ(byRate.value(Money::fromUnits(12).raw()).second, Money::fromUnits(12));
    EXPECT_EQ(dm.OpenEntryIcmsList(QStringLiteral("0002"), day.date(), day.date()), 0);
    EXPECT_EQ(dm.OpenEntryIcmsList(QStringLiteral("%"), day.date().addDays(1), day.date().addDays(1)), 0);
}

TEST_F(FiscalLists, TaxationReportByGroupingWithSimplesRates)
{
    const QString a = QStringLiteral("11111111000111");
    // The two CFOPs may already have descriptions, so they are replaced by known ones. The report
    // shortens "Venda de mercadoria" to VENDA and puts the other in capitals, as the expected rows
    // show.
    sql(QStringLiteral("delete from Natureza where CFOP in ('5102', '1202')"));
    insertRow(QStringLiteral("Natureza"), {{QStringLiteral("CFOP"), QStringLiteral("5102")}, {QStringLiteral("natureza"), QStringLiteral("Venda de mercadoria")}});
    insertRow(QStringLiteral("Natureza"), {{QStringLiteral("CFOP"), QStringLiteral("1202")}, {QStringLiteral("natureza"), QStringLiteral("Devolução de venda")}});
    TdtmFiscal dm(nucleo());
    auto pct = [](int hundredths) { return Money::fromCents(hundredths); };
    // Gives March 10.20 % with ICMS and 6.79 % without it. April gets no rates on purpose. The
    // module object is a temporary, as the rates live on in the database.
    TdtmEmpresa(nucleo()).InsertSimplesRates(QStringLiteral("0001"), 2026, 3, pct(55), pct(35), pct(127), pct(28), pct(434), pct(341), QStringLiteral("Marlune"), QStringLiteral("ANA"));

    auto nfe = [&](const QString& number, const QString& situation) {
        insertRow(QStringLiteral("tbNFe"), {{QStringLiteral("Num_NFe"), number}, {QStringLiteral("Num_Doc"), number}, {QStringLiteral("Ser_NFe"), QStringLiteral("1")},
                                            {QStringLiteral("Tip_Doc"), QStringLiteral("1")}, {QStringLiteral("Tip_NFe"), QStringLiteral("1")},
                                            {QStringLiteral("Fin_NFe"), QStringLiteral("1")}, {QStringLiteral("Alq_NFe"), QStringLiteral("0")},
                                            {QStringLiteral("Dst_NFe"), QStringLiteral("1")}, {QStringLiteral("UF_Dest"), QStringLiteral("SP")},
                                            {QStringLiteral("Doc_Emit"), a}, {QStringLiteral("DOC_Dest"), QStringLiteral("12345678909")},
                                            {QStringLiteral("Amb_NFe"), QStringLiteral("Produção")}, {QStringLiteral("sit_nfe"), situation},
                                            {QStringLiteral("Emt_NFe"), day}});
    };
    // Issuer, environment, series and number must equal those of the header written by nfe, or the
    // item belongs to no note. The ICMS amount is passed in instead of computed, so the expected
    // figures do not rest on arithmetic done here. CSOSN is fixed at 102, which makes the last
    // grouping merge as much as it can.
    auto nfeItem = [&](const QString& number, int item, const QString& cfop, const QString& cst, Money total, Money discount, Money rate,
                       Money icms) {
        insertRow(QStringLiteral("tbNFeItem"), {{QStringLiteral("Doc_Emit"), a}, {QStringLiteral("Amb_NFe"), QStringLiteral("Produção")},
                                                {QStringLiteral("Ser_NFe"), QStringLiteral("1")}, {QStringLiteral("Num_Nfe"), number},
                                                {QStringLiteral("Item"), item}, {QStringLiteral("CFOP"), cfop}, {QStringLiteral("CSTIcms"), cst},
                                                {QStringLiteral("Codigo"), QStringLiteral("P1")}, {QStringLiteral("Barras"), QStringLiteral("789")},
                                                {QStringLiteral("Und"), QStringLiteral("UN")}, {QStringLiteral("TpDesc"), QStringLiteral("V")},
                                                {QStringLiteral("Csosn"), QStringLiteral("102")}, {QStringLiteral("Total"), m(total)},
                                                {QStringLiteral("ValorDesc"), m(discount)}, {QStringLiteral("Icms"), m(rate)},
                                                {QStringLiteral("ValorIcms"), m(icms)}});
    };
    nfe(QStringLiteral("000010"), QStringLiteral("Autorizado o uso da NF-e"));
    nfeItem(QStringLiteral("000010"), 1, QStringLiteral("5102"), QStringLiteral("00"), Money::fromUnits(100), Money::fromUnits(10), Money::fromUnits(18),
            Money::fromCents(1620));
    nfeItem(QStringLiteral("000010"), 2, QStringLiteral("5102"), QStringLiteral("40"), Money::fromUnits(50), Money(), Money(), Money());
    nfe(QStringLiteral("000011"), QStringLiteral("Autorizado o uso da NF-e"));
    nfeItem(QStringLiteral("000011"), 1, QStringLiteral("1202"), QStringLiteral("00"), Money::fromUnits(30), Money(), Money::fromUnits(18),
            Money::fromCents(540));
    // The amount of 999 on the cancelled note is large enough to be noticed at once in any sum it
    // slipped into.
    nfe(QStringLiteral("000012"), QStringLiteral("Cancelamento de NF-e homologado"));
    nfeItem(QStringLiteral("000012"), 1, QStringLiteral("5102"), QStringLiteral("00"), Money::fromUnits(999), Money(), Money(), Money());

    nfce(QStringLiteral("000001"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("5102"), day, QStringLiteral("0100000001"));
    nfce(QStringLiteral("000002"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("5102"),
         QDateTime(QDate(2026, 4, 2), QTime(10, 0)), QStringLiteral("0100000002"));                  // a month without rates
    // Gross is quantity times VALOR, 2 × 25 = 50, with an ICMS of 9 at 18 %. The parameter is the
    // Simples percentage already on the item: the March one starts at zero and is to be filled in,
    // the April one starts at 5.00 and is to be kept.
    auto nfceItem = [&](const QString& number, Money perc) {
        insertRow(QStringLiteral("tbNFCeItem"), {{QStringLiteral("doc_emit"), a}, {QStringLiteral("ambiente"), QStringLiteral("Produção")},
                                                 {QStringLiteral("serie"), QStringLiteral("1")}, {QStringLiteral("numnfce"), number},
                                                 {QStringLiteral("item"), 1}, {QStringLiteral("CFOP"), QStringLiteral("5102")},
                                                 {QStringLiteral("CST_ICMS"), QStringLiteral("00")}, {QStringLiteral("CSOSN"), QStringLiteral("102")},
                                                 {QStringLiteral("QUANTIDADE"), m(Money::fromUnits(2))}, {QStringLiteral("VALOR"), m(Money::fromUnits(25))},
                                                 {QStringLiteral("DESCONTO"), m(Money())}, {QStringLiteral("PERC_ICMS"), m(Money::fromUnits(18))},
                                                 {QStringLiteral("VALOR_ICMS"), m(Money::fromUnits(9))}, {QStringLiteral("perc_Simples"), m(perc)}});
    };
    nfceItem(QStringLiteral("000001"), Money());
    nfceItem(QStringLiteral("000002"), Money::fromUnits(5));

    const QDate from(2026, 3, 1), to(2026, 3, 31);
    ASSERT_EQ(dm.OpenTaxationReport(QStringLiteral("%"), 0, from, to), 3);
    // The reference is bound once and read again after each later OpenTaxationReport, so the
    // checks rely on the module refilling the same RowSet. Reports are therefore checked one at a
    // time, before the next is opened.
    const RowSet& r = dm.qrRelTributacao();
    // Turns a row into one line of text so that a failing check shows the whole row. Amounts and
    // percentages are in hundredths: 14000 is 140.00 and 1020 is 10.20 %.
    auto row = [&](int i) {
        const QSqlRecord& x = r.rows[i];
        return (QStringList{x.value(QStringLiteral("operacao")).toString(), x.value(QStringLiteral("tipoCFOP")).toString(),
                            x.value(QStringLiteral("CFOPCST")).toString(), x.value(QStringLiteral("Tipo")).toString(),
                            QString::number(Money::fromDb(x.value(QStringLiteral("TotBruto"))).cents()),
                            QString::number(Money::fromDb(x.value(QStringLiteral("VlrDesc"))).cents()),
                            QString::number(Money::fromDb(x.value(QStringLiteral("TotLiqu"))).cents()),
                            QString::number(Money::fromDb(x.value(QStringLiteral("PercTrib"))).cents()),
                            QString::number(Money::fromDb(x.value(QStringLiteral("VlrTrib"))).cents())})
            .join(QLatin1Char(','));
    };
    // Grouping 0 goes by CFOP and leaves the tax columns at zero. The return counts as an entry:
    // its gross stays at 30.00, but its net is negative and so reduces the total of the sales.
    EXPECT_EQ(row(0), QStringLiteral("ENTRADA,DEVOLUÇÃO DE VENDA,1202,NFe,3000,0,-3000,0,0"));
    EXPECT_EQ(row(1), QStringLiteral("SAÍDA,VENDA,5102,NFCe,5000,0,5000,0,0"));
    // Both items of note 000010 fall together under 5102: 100 + 50 = 150 gross, less the discount
    // of 10, is 140 net.
    EXPECT_EQ(row(2), QStringLiteral("SAÍDA,VENDA,5102,NFe,15000,1000,14000,0,0"));

    // Grouping 1 goes by the ICMS situation, which splits the two items of note 000010 into 00 and
    // 40, hence four rows. The tax columns now show ICMS: 18 % of the net 90.00 is 16.20.
    ASSERT_EQ(dm.OpenTaxationReport(QStringLiteral("%"), 1, from, to), 4);
    EXPECT_EQ(row(1), QStringLiteral("SAÍDA,VENDA,00,NFCe,5000,0,5000,1800,900"));
    EXPECT_EQ(row(2), QStringLiteral("SAÍDA,VENDA,00,NFe,10000,1000,9000,1800,1620"));
    EXPECT_EQ(row(3), QStringLiteral("SAÍDA,VENDA,40,NFe,5000,0,5000,0,0"));

    // the Simples percentage with ICMS for situation 00, without it for the others
    ASSERT_EQ(dm.OpenTaxationReport(QStringLiteral("%"), 4, from, QDate(2026, 4, 30)), 5);
    // The five rows share the same CSOSN, so their relative order is not relied on; they are
    // sorted as text and the expected list is written in that order.
    QStringList all;
    for (int i = 0; i < r.count(); ++i)
        all << row(i);
    all.sort();
    // The percentage is part of the grouping, so the March and April NFC-e stay apart at 10.20 and
    // 5.00. The tax is taken on the net amount and rounded to cents: 6.79 % of 50.00 is 3.395,
    // listed as 3.40. For the return it is positive, 3.06, although the net is negative.
    EXPECT_EQ(all, QStringList({"ENTRADA,DEVOLUÇÃO DE VENDA,102,NFe,3000,0,-3000,1020,306", "SAÍDA,VENDA,102,NFCe,5000,0,5000,1020,510",
                                "SAÍDA,VENDA,102,NFCe,5000,0,5000,500,250", "SAÍDA,VENDA,102,NFe,10000,1000,9000,1020,918",
                                "SAÍDA,VENDA,102,NFe,5000,0,5000,679,340"}));
    // The report stores the percentage and the value on the items as well as listing them. Item 2
    // has situation 40 and so gets the rate without ICMS.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select percSimples from tbNFeItem where Num_Nfe = '000010' and Item = 2"))), pct(679));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select valorSimples from tbNFeItem where Num_Nfe = '000010' and Item = 2"))), pct(340));
    // The discount is taken off first: 10.20 % of 90.00 is 9.18, where the gross amount would have
    // given 10.20.
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select valorSimples from tbNFeItem where Num_Nfe = '000010' and Item = 1"))), pct(918));
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select perc_Simples from tbNFCeItem where numnfce = '000002'"))), Money::fromUnits(5));
    // the cancelled note is not reported, but its item's share is brought up to date too
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select percSimples from tbNFeItem where Num_Nfe = '000012'"))), pct(1020));

    // The first argument is matched against the issuer's CNPJ. This pattern fits the second
    // company, which has issued nothing here, so the result is empty and no error.
    EXPECT_EQ(dm.OpenTaxationReport(QStringLiteral("2222%"), 0, from, to), 0);
    EXPECT_THROW(dm.OpenTaxationReport(QStringLiteral("%"), 5, from, to), std::invalid_argument);
}

// The taxes report brings the Simples share of every stored NF-e and NFC-e
// item up to date, whatever its period, issuer or situation, and then
// reads the NFC-e of whole days and the NF-e up to the start of the end day.
TEST_F(FiscalLists, TheTaxesReportRefreshesEveryItemAndEndsTheNfeAtTheLastDaysStart)
{
    const QString a = QStringLiteral("11111111000111");
    auto pct = [](int hundredths) { return Money::fromCents(hundredths); };
    TdtmEmpresa(nucleo()).InsertSimplesRates(QStringLiteral("0001"), 2026, 3, pct(55), pct(35), pct(127), pct(28), pct(434), pct(341),
                                             QStringLiteral("Marlune"), QStringLiteral("ANA"));
    // One NF-e with a single item, together with what is expected of it, so that storing and
    // checking run over the same table and a new case needs one more line.
    struct Doc {
        const char* number;
        QDateTime when;
        const char* situation;
        // In whole units, doubling from case to case: 100, 200, 400, 800. No two selections of
        // notes have the same sum, so a wrong gross total tells which notes were counted.
        qint64 total;
        bool listed;        // in the report of March
        int simplesCents;   // the item's Simples percentage afterwards
    };
    // The first two notes differ only in the hour and the total and lie on either side of the NF-e
    // cut-off on 31 March. The third is excluded for being cancelled, the fourth for its date.
    const Doc docs[] = {
        {"000020", QDateTime(QDate(2026, 3, 31), QTime(0, 0)), "Autorizado o uso da NF-e", 100, true, 1020},
        {"000021", QDateTime(QDate(2026, 3, 31), QTime(9, 0)), "Autorizado o uso da NF-e", 200, false, 1020},
        {"000022", QDateTime(QDate(2026, 3, 2), QTime(9, 0)), "Cancelamento de NF-e homologado", 400, false, 1020},
        {"000023", QDateTime(QDate(2026, 1, 5), QTime(9, 0)), "Autorizado o uso da NF-e", 800, false, 300},   // no rates: kept
    };
    for (const Doc& d : docs) {
        const QString number = QString::fromLatin1(d.number);
        insertRow(QStringLiteral("tbNFe"), {{QStringLiteral("Num_NFe"), number}, {QStringLiteral("Num_Doc"), number}, {QStringLiteral("Ser_NFe"), QStringLiteral("1")},
                                            {QStringLiteral("Tip_Doc"), QStringLiteral("1")}, {QStringLiteral("Tip_NFe"), QStringLiteral("1")},
                                            {QStringLiteral("Fin_NFe"), QStringLiteral("1")}, {QStringLiteral("Alq_NFe"), QStringLiteral("0")},
                                            {QStringLiteral("Dst_NFe"), QStringLiteral("1")}, {QStringLiteral("UF_Dest"), QStringLiteral("SP")},
                                            {QStringLiteral("Doc_Emit"), a}, {QStringLiteral("DOC_Dest"), QStringLiteral("12345678909")},
                                            {QStringLiteral("Amb_NFe"), QStringLiteral("Produção")}, {QStringLiteral("sit_nfe"), QString::fromLatin1(d.situation)},
                                            {QStringLiteral("Emt_NFe"), d.when}});
        // The items start with a percentage of 3.00, which differs from both March sums, so a
        // refreshed item can be told from an untouched one. valorSimples is not given, so a value
        // found later was written by the report.
        insertRow(QStringLiteral("tbNFeItem"), {{QStringLiteral("Doc_Emit"), a}, {QStringLiteral("Amb_NFe"), QStringLiteral("Produção")},
                                                {QStringLiteral("Ser_NFe"), QStringLiteral("1")}, {QStringLiteral("Num_Nfe"), number},
                                                {QStringLiteral("Item"), 1}, {QStringLiteral("CFOP"), QStringLiteral("5102")},
                                                {QStringLiteral("CSTIcms"), QStringLiteral("00")}, {QStringLiteral("Codigo"), QStringLiteral("P1")},
                                                {QStringLiteral("Barras"), QStringLiteral("789")}, {QStringLiteral("Und"), QStringLiteral("UN")},
                                                {QStringLiteral("TpDesc"), QStringLiteral("V")}, {QStringLiteral("Csosn"), QStringLiteral("102")},
                                                {QStringLiteral("Total"), m(Money::fromUnits(d.total))}, {QStringLiteral("ValorDesc"), m(Money())},
                                                {QStringLiteral("percSimples"), m(pct(300))}});
    }
    // the NFC-e run to the end of the last day
    nfce(QStringLiteral("000030"), a, QStringLiteral("Produção"), QStringLiteral("Autorizado o uso da NF-e"), QStringLiteral("5102"),
         QDateTime(QDate(2026, 3, 31), QTime(23, 59)), QStringLiteral("0100000030"));
    // Situation 40 calls for the rate without ICMS, and no percentage is stored beforehand, so the
    // 6.79 checked below can only come from the refresh. The item is worth 1 × 16.00.
    insertRow(QStringLiteral("tbNFCeItem"), {{QStringLiteral("doc_emit"), a}, {QStringLiteral("ambiente"), QStringLiteral("Produção")},
                                             {QStringLiteral("serie"), QStringLiteral("1")}, {QStringLiteral("numnfce"), QStringLiteral("000030")},
                                             {QStringLiteral("item"), 1}, {QStringLiteral("CFOP"), QStringLiteral("5102")},
                                             {QStringLiteral("CST_ICMS"), QStringLiteral("40")}, {QStringLiteral("CSOSN"), QStringLiteral("102")},
                                             {QStringLiteral("QUANTIDADE"), m(Money::fromUnits(1))}, {QStringLiteral("VALOR"), m(Money::fromUnits(16))},
                                             {QStringLiteral("DESCONTO"), m(Money())}});

    TdtmFiscal dm(nucleo());
    // a report of one other month still refreshes every item
    ASSERT_EQ(dm.OpenTaxationReport(QStringLiteral("%"), 0, QDate(2026, 2, 1), QDate(2026, 2, 28)), 0);
    for (const Doc& d : docs) {
        // Adds the note's number to failure messages inside the loop, which would otherwise not
        // tell which case failed.
        SCOPED_TRACE(d.number);
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select percSimples from tbNFeItem where Num_Nfe = ?"), {QString::fromLatin1(d.number)})),
                  pct(d.simplesCents));
        // The value is recomputed even where the percentage is kept: the January note stays at
        // 3.00 % and gets 800 × 3.00 / 100 = 24.00, while note 000020 gets 100 × 10.20 / 100 =
        // 10.20.
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("select valorSimples from tbNFeItem where Num_Nfe = ?"), {QString::fromLatin1(d.number)})),
                  Money::fromUnits(d.total).mul(pct(d.simplesCents)).divInt(100).round2());
    }
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select perc_Simples from tbNFCeItem where numnfce = '000030'"))), pct(679));

    // The two rows are one per document type, since the documents share the CFOP 5102.
    ASSERT_EQ(dm.OpenTaxationReport(QStringLiteral("%"), 0, QDate(2026, 3, 1), QDate(2026, 3, 31)), 2);
    QMap<QString, Money> gross;
    for (const QSqlRecord& r : dm.qrRelTributacao().rows)
        gross[r.value(QStringLiteral("Tipo")).toString()] += Money::fromDb(r.value(QStringLiteral("TotBruto")));
    // Derived from the table's listed flags, which select note 000020 alone and give 100. Counting
    // the note of 09:00 on the last day would make the report's gross 300.
    Money listedNfe;
    for (const Doc& d : docs)
        if (d.listed)
            listedNfe += Money::fromUnits(d.total);
    EXPECT_EQ(gross.value(QStringLiteral("NFe")), listedNfe);
    EXPECT_EQ(gross.value(QStringLiteral("NFCe")), Money::fromUnits(16));
}
