// The till's general routines: cash in the drawer, unconfirmed notes of the
// shift, the critical-memory guard, the store name, the company's loyalty
// rate and the pending NFC-e count.

#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/stock/TdtmInventario.h"
#include "pos/TillGeneral.h"
#include "pos/tests/TillTestSupport.h"

using TillGeneral = TillTest;

namespace {

// Amounts in these tests are whole cents, so 12000 means 120,00. Rates go through it too: 250 is
// 2,50.
QVariant money(qint64 cents) { return Money::fromCents(cents).toDb(); }

} // namespace

// The drawer is the day's cash payments less change, plus "E" movements, less "S" movements. The
// floor of zero applies to the finished total and not along the way, so a shortfall still eats
// into cash that comes in later. The steps build on one another's rows, and their order matters.
TEST_F(TillGeneral, CashInTheDrawerIsTheDaysCashNeverBelowZero)
{
    const QDate day = QDate::currentDate();
    // A sale needs two rows that share number, store and date: the note carries the state (Cupom,
    // Cancelado), its payment the form and the money. The defaults describe a sale that counts:
    // confirmed, not cancelled, paid in form "001".
    auto sale = [&](const char* number, qint64 paid, qint64 change, int cupom = 1, int cancelled = 0, const char* form = "001") {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Dtanfi"), day.startOfDay()}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("CodCaixa"), QStringLiteral("01")}, {QStringLiteral("Codcai"), QStringLiteral("00001")},
                                             {QStringLiteral("Cupom"), cupom}, {QStringLiteral("Cancelado"), cancelled},
                                             {QStringLiteral("Vlrnfi"), money(paid - change)}, {QStringLiteral("Transferencia"), 0}});
        // Paid and change are stored apart, so the cash that stays in the drawer is their
        // difference: 120,00 - 20,00 = 100,00.
        insertRow(QStringLiteral("Notven3"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                              {QStringLiteral("Dtanfi"), day.startOfDay()}, {QStringLiteral("Codope"), QString::fromLatin1(form)},
                                              {QStringLiteral("Vlrpag"), money(paid)}, {QStringLiteral("Troco"), money(change)}});
    };
    auto movement = [&](const char* type, qint64 value, int reversed = 0) {
        // Static, so the number keeps growing from call to call and no two movements share a
        // Numdoc; the first is 0000000001.
        static int n = 0;
        insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Numdoc"), QString::number(++n).rightJustified(10, u'0')},
                                                     {QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("CodCaixa"), QStringLiteral("01")},
                                                     {QStringLiteral("IDOperador"), QStringLiteral("00001")}, {QStringLiteral("Dtamov"), day.startOfDay()},
                                                     {QStringLiteral("Tipmov"), QString::fromLatin1(type)}, {QStringLiteral("Codope"), QStringLiteral("001")},
                                                     {QStringLiteral("Valor"), money(value)}, {QStringLiteral("Estornado"), reversed}});
    };
    // Asks afresh at each call, so every check sees the rows inserted since the one before.
    auto drawer = [&] { return tillgeneral::CashInDrawer(nucleo(), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001"), day); };
    // cash sales 100,00 (paid 120,00 with 20,00 change), a cash-in of 20,00, a cash-out of 150,00: 0, not -30,00
    sale("000001", 12000, 2000);
    movement("E", 2000);
    movement("S", 15000);
    EXPECT_EQ(drawer(), Money());
    // pending, cancelled and card sales count nothing; another day neither
    sale("000002", 5000, 0, 0);
    sale("000003", 5000, 0, 1, 1);
    sale("000004", 5000, 0, 1, 0, "003");
    // The total beneath the floor is still -30,00. Had any one of these three sales of 50,00 been
    // counted, it would have risen to at least 20,00 and shown here.
    EXPECT_EQ(drawer(), Money());
    // 40,00 on top of the hidden -30,00 gives 10,00. A floor applied at each step would have given
    // 40,00.
    sale("000005", 4000, 0);
    EXPECT_EQ(drawer(), Money::fromCents(1000));
    // a movement and its reversal cancel out
    movement("S", 500, 1);
    // The reversed row still counts: -5,00 for the "S" flagged as reversed and +5,00 for this "E"
    // leave 10,00. Skipping flagged rows would give 15,00, because the reversal is already a
    // movement of its own.
    movement("E", 500);
    EXPECT_EQ(drawer(), Money::fromCents(1000));
    EXPECT_EQ(tillgeneral::CashInDrawer(nucleo(), QStringLiteral("01"), QStringLiteral("01"), QStringLiteral("00001"), day.addDays(1)), Money());
}

// A note counts when it is dated on the open shift's day, not confirmed (Cupom 0) and not
// cancelled. Without an open shift there is no day to look at, so the answer is false and the
// operator gets a message.
TEST_F(TillGeneral, UnconfirmedNotesOfTheOpenShiftsDay)
{
    const QDate day = QDate::currentDate();
    setParameter(QStringLiteral("idEstoqueAcabado"), QStringLiteral("01"));
    // no open shift: the refusal and false
    EXPECT_FALSE(tillgeneral::HasUnconfirmedShiftNotes(nucleo()));
    EXPECT_EQ(responder->lastText(), tillcore::kClosedMovementText);
    // Opened only after the refusal has been checked; from here on the shift's date decides which
    // notes are looked at.
    openShiftRow(QStringLiteral("00001"), day);
    auto note = [&](const char* number, const QDate& date, int cupom, int cancelled) {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QString::fromLatin1(number)}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Dtanfi"), date.startOfDay()}, {QStringLiteral("Status"), 1},
                                             {QStringLiteral("Codcaixa"), QStringLiteral("01")}, {QStringLiteral("Cupom"), cupom},
                                             {QStringLiteral("Cancelado"), cancelled}});
    };
    // Each of these three notes misses just one condition: the first is confirmed, the second
    // cancelled, the third dated the day before.
    note("000001", day, 1, 0);
    note("000002", day, 0, 1);
    note("000003", day.addDays(-1), 0, 0);
    EXPECT_FALSE(tillgeneral::HasUnconfirmedShiftNotes(nucleo()));
    note("000004", day, 0, 0);
    EXPECT_TRUE(tillgeneral::HasUnconfirmedShiftNotes(nucleo()));
}

// The limit is strict: a load of 98 passes silently, 99 shows one message and requests
// termination.
TEST_F(TillGeneral, AboveNinetyEightPercentOfMemoryTheTillEnds)
{
    const struct Case {
        int load;
        bool ends;
    } cases[] = {{98, false}, {99, true}};
    // The 98 case has to come first. Both rounds read the termination request from the same nucleo
    // and the loop does not reset it, whereas the responder is cleared each time so that messages
    // are counted per case.
    for (const Case& c : cases) {
        responder->clear();
        tillgeneral::MemoryStatus m;
        m.loadPercent = c.load;
        // The figures are in bytes and the message shows megabytes: 8 * 1024 * 1048576 bytes reads
        // as 8192,00 MB, and 81.92 * 1048576 as 81,92 MB.
        m.totalPhysical = 8.0 * 1048576 * 1024;
        m.availablePhysical = 1048576.0 * 81.92;
        // The reading is passed in as a function, so the load can be set here without depending on
        // the machine that runs the test.
        EXPECT_EQ(tillgeneral::CheckCriticalMemory(nucleo(), [&] { return std::optional(m); }), c.ends) << c.load;
        EXPECT_EQ(nucleo().TerminationRequested(), c.ends) << c.load;
        EXPECT_EQ(responder->texts().size(), c.ends ? 1 : 0) << c.load;
    }
    const QString text = responder->lastText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("SISTEMA ATINGIU NÍVEL CRÍTICO DE MEMÓRIA\n\rMemória em uso: 99%\r\nTotal de memória física: 8192,00 MB\r\n"
                                               "Memória física disponível: 81,92 MB\r\n")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n\r\nSe o problema persistir contate o SUPORTE TÉCNICO.")));
    // the machine's own figures can be read
    const auto own = tillgeneral::ReadMemoryStatus();
    // Must stop the test when there is no reading, since the next line dereferences the optional.
    ASSERT_TRUE(own);
    EXPECT_GT(own->totalPhysical, 0);
}

TEST_F(TillGeneral, CompanyValuesOfTheStore)
{
    for (const auto& [code, name, rate] : {std::tuple{"0001", "LOJA CENTRO", 250}, std::tuple{"0010", "DEPOSITO", 900},
                                           std::tuple{"0101", "LOJA NORTE", 500}})
        insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QString::fromLatin1(code)}, {QStringLiteral("Nomfan"), QString::fromLatin1(name)},
                                               {QStringLiteral("AliqFidelidade"), money(rate)}});
    // The report matches by the end of the code: 0001 and 0101 both end in "01", 0010 does not.
    // The names come back in one string, separated by a space.
    EXPECT_EQ(tillgeneral::ListStoresForReport(nucleo(), QStringLiteral("01")), QStringLiteral("LOJA CENTRO LOJA NORTE"));
    // a store code names its company exactly: "01" is not "0010"; the rate
    // read inside another statement (the till's settings) is the same
    TdtmEmpresa companies(nucleo());
    // Short codes act as if filled with zeros on the left: "10" finds 0010 and "01" finds 0001,
    // not 0101 with its 5,00. A code without a company, such as 0099, gives a rate of zero.
    for (const auto& [code, cents] : {std::pair{"0010", 900}, std::pair{"10", 900}, std::pair{"0001", 250}, std::pair{"01", 250},
                                      std::pair{"0099", 0}, std::pair{"", 0}}) {
        SCOPED_TRACE(code);
        const QString c = QString::fromLatin1(code);
        EXPECT_EQ(companies.GetLoyaltyRate(c), Money::fromCents(cents));
        // The code is bound three times because the expression handed in, with its placeholder,
        // appears three times in the SQL returned. A change to how often LoyaltyRateSql repeats it
        // must change this list as well.
        EXPECT_EQ(Money::fromDb(value(QStringLiteral("SELECT ") + TdtmEmpresa::LoyaltyRateSql(QStringLiteral("CAST(? AS VARCHAR(10))")),
                                      {c, c, c})),
                  Money::fromCents(cents));
    }
}

// Environment 0 counts production, 1 homologation and 2 both. The day limit is optional and
// strict: a note must be older than that many days.
TEST_F(TillGeneral, PendingValidatedNfceByEnvironmentAndAge)
{
    // The NFC-e rows hold no company code, only the issuer's document number, so this row is what
    // ties company 0001 to them.
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Codcgc"), QStringLiteral("11222333000181")}});
    const QDate today = nucleo().GetServerDate();
    int n = 0;
    auto nfce = [&](const char* environment, const char* state, int daysAgo, const char* till = "01") {
        insertRow(QStringLiteral("tbNFCe"), {{QStringLiteral("NUMNFCE"), QString::number(++n)}, {QStringLiteral("SERIE"), QStringLiteral("1")},
                                             {QStringLiteral("Doc_Emit"), QStringLiteral("11222333000181")},
                                             {QStringLiteral("ambiente"), QString::fromLatin1(environment)},
                                             {QStringLiteral("situacao"), QString::fromLatin1(state)}, {QStringLiteral("idCaixa"), QString::fromLatin1(till)},
                                             {QStringLiteral("Data"), today.addDays(-daysAgo).startOfDay().addSecs(3600 * 15)}});
    };
    nfce("1-PRODUCAO", "VALIDADA", 3);
    nfce("1-PRODUCAO", "", 0);
    nfce("2-HOMOLOGACAO", "Rejeicao: NF-e nao consta na base", 5);
    nfce("1-PRODUCAO", "AUTORIZADA", 9);
    nfce("1-PRODUCAO", "VALIDADA", 9, "02");
    TdtmFiscal fiscal(nucleo());
    // For till 01 the rows that can count are 3, 0 and 5 days old, the last one in homologation;
    // the AUTORIZADA row never counts. So {2, 2} finds the 3 and the 5, {2, 4} only the 5, and {0,
    // 3} nothing, as exactly 3 days is not yet over the limit.
    const struct Case {
        int environment;
        std::optional<int> days;
        int count;
    } cases[] = {{0, std::nullopt, 2}, {1, std::nullopt, 1}, {2, std::nullopt, 3}, {2, 2, 2}, {0, 3, 0}, {2, 4, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(fiscal.CountPendingValidatedNfce(QStringLiteral("0001"), QStringLiteral("01"), c.environment, c.days), c.count)
            << c.environment << " " << c.days.value_or(-1);
    // "%" stands for every till: the VALIDADA note of till 02 joins the three of till 01.
    EXPECT_EQ(fiscal.CountPendingValidatedNfce(QStringLiteral("0001"), QStringLiteral("%"), 2), 4);
}

TEST_F(TillGeneral, OpenInventoryMarksAreCleared)
{
    insertRow(QStringLiteral("tbInventarioEstoque"), {{QStringLiteral("Codprd"), QStringLiteral("000001")}, {QStringLiteral("Codloj"), QStringLiteral("01")},
                                                      {QStringLiteral("data"), QDate::currentDate().startOfDay()},
                                                      {QStringLiteral("InventarioAberto"), 1}});
    // The call takes neither store nor date, and the check after it looks across the whole table
    // for marks still set.
    TdtmInventario(nucleo()).ClearOpenInventoryFlags();
    EXPECT_EQ(count(QStringLiteral("tbInventarioEstoque"), QStringLiteral("InventarioAberto = 1")), 0);
}
