// The agreement lists over a partner company, its members and another
// partner's member: what is listed, the totals with the discount, the
// export's stamps on exactly the partner's sales and the files it writes.

#include "backoffice/finance/agreements/AgreementLists.h"
#include "backoffice/finance/agreements/PurchaseHistory.h"
#include "backoffice/finance/agreements/NotaFiscalData.h"
#include "backoffice/finance/tests/FinanceFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

// Inline, so that the same definition may stand in several test sources of one program without a
// duplicate symbol.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Fixture with two companies, an agreement and a cash payment form, two partners and their
// members. The sales are left to each test, which adds them through sale() before it calls List on
// an AgreementList.
class AgreementListsTest : public FinanceTest {
protected:
    void SetUp() override
    {
        FinanceTest::SetUp();
        // An ASSERT in the base SetUp only leaves that function. Without this check the inserts
        // below would run on a database that was not set up.
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(QDir(apppaths::programFolder()).mkpath(u"Temp"_s));
        // The settings are one shared instance that tests change (folder, payroll name), so they
        // are reset here; otherwise the result would depend on the order of the tests.
        agreements::ExportSettings::instance() = {};
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0001"_s}, {u"Razsoc"_s, u"ALFA COMERCIO"_s}});
        insertRow(u"Empresas"_s, {{u"codemp"_s, u"0002"_s}, {u"Razsoc"_s, u"BETA COMERCIO"_s}});
        // TipConv separates the two credit types: form 050 leads through CV to an agreement, form
        // 061 through DI to cash.
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"CV"_s}, {u"TipConv"_s, 1}});
        insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"DI"_s}, {u"TipConv"_s, 0}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"050"_s}, {u"Descri"_s, u"CONVENIO"_s}, {u"CODTIP"_s, u"CV"_s}, {u"IDCONTA"_s, u"000101"_s}});
        insertRow(u"Operac"_s, {{u"Codope"_s, u"061"_s}, {u"Descri"_s, u"DINHEIRO"_s}, {u"CODTIP"_s, u"DI"_s}});
        // partner "1" and partner "10": a pattern "%1%" would take both
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"1"_s}, {u"Nomcli"_s, u"PREFEITURA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1}, {u"Codmat"_s, u"12"_s},
                                  {u"Desconto"_s, m(units(10))}, {u"DescAuto"_s, 0}, {u"Dtafec"_s, 20}, {u"Dtaven"_s, 10}, {u"OrdLisConv"_s, 0},
                                  {u"TipoExpConv"_s, 1}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"10"_s}, {u"Nomcli"_s, u"OUTRA"_s}, {u"Tipass"_s, 1}, {u"Tipcli"_s, 1}, {u"Codmat"_s, u"99"_s}});
        // Codass ties a member to the partner, and Codmat is the registration printed in the
        // files. The registrations differ in length, so sorting them as texts and as numbers gives
        // different orders.
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"M1"_s}, {u"Nomcli"_s, u"ANA"_s}, {u"Codass"_s, u"1"_s}, {u"Codmat"_s, u"345"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"M2"_s}, {u"Nomcli"_s, u"BRUNO"_s}, {u"Codass"_s, u"1"_s}, {u"Codmat"_s, u"7"_s}});
        insertRow(u"Clientes"_s, {{u"Codcli"_s, u"X1"_s}, {u"Nomcli"_s, u"CARLA"_s}, {u"Codass"_s, u"10"_s}, {u"Codmat"_s, u"8"_s}});
    }

    // Writes the sale's header and one payment line, which share number, day and store. The header
    // starts as an uncancelled, unbilled coupon without a partner code, so a Codass found later
    // was put there by an export. A number may repeat if the day or store differs.
    void sale(const QString& number, const QDate& day, const QString& store, const QString& member, const QString& form, Money paid,
              Money change = Money())
    {
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, store}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"Codcli"_s, member}, {u"Faturado"_s, 0}});
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, store}, {u"Item"_s, 1},
                                 {u"Codope"_s, form}, {u"Codcli"_s, member}, {u"Vlrpag"_s, m(paid)}, {u"Troco"_s, m(change)},
                                 {u"Numreq"_s, u"R"_s + number}});
    }
    // Each call gives a fresh list with its partners already loaded, so a test can hold two lists
    // with different filters side by side.
    std::unique_ptr<agreements::AgreementList> list(agreements::ListKind k)
    {
        auto l = std::make_unique<agreements::AgreementList>(nucleo(), db(), k);
        l->Partners();
        return l;
    }
    // Reads a written file back as Latin-1 lines. The checks are EXPECT because ASSERT can only be
    // used in functions that return void.
    QStringList fileLines(const QString& path)
    {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        QStringList out = QString::fromLatin1(bytes).split(u"\r\n"_s);
        // The last line also ends in CR LF, so the split leaves an empty piece after it, which is
        // not a line of the file.
        out.removeLast();
        return out;
    }
};

// Seven sales, of which three belong to partner 1 in March; the others each break one condition.
// The test lists them, exports twice with kinds that write nothing, then exports for real and
// checks both the stamps and the file.
TEST_F(AgreementListsTest, ThePeriodListsThePartnersMembersAndTheExportStampsExactlyTheirSales)
{
    const QDate d1(2024, 3, 4), d2(2024, 3, 20);
    sale(u"000001"_s, d1, u"01"_s, u"M1"_s, u"050"_s, units(100), units(10));   // 90 paid on agreement
    sale(u"000002"_s, d2, u"01"_s, u"M2"_s, u"050"_s, units(50));
    sale(u"000003"_s, d2, u"01"_s, u"M1"_s, u"050"_s, units(40));
    // the same number and day in another store, paid in cash: not the partner's
    sale(u"000002"_s, d2, u"02"_s, u"M2"_s, u"061"_s, units(70));
    // another partner's member, and a sale of the partner's member out of the period
    sale(u"000004"_s, d2, u"01"_s, u"X1"_s, u"050"_s, units(30));
    sale(u"000005"_s, QDate(2024, 4, 2), u"01"_s, u"M1"_s, u"050"_s, units(20));

    auto owner = list(agreements::ListKind::Period);
    auto& l = *owner;
    ASSERT_TRUE(l.List(u"1"_s, QString(), QDate(2024, 3, 1), QDate(2024, 3, 31)));
    ASSERT_EQ(l.rows().count(), 3);
    // by member name, then date and number
    EXPECT_EQ(l.rows().rows.at(0).value(u"nomcli"_s).toString(), u"ANA"_s);
    EXPECT_EQ(l.rows().rows.at(2).value(u"nomcli"_s).toString(), u"BRUNO"_s);
    // 90 + 50 + 40 = 180: the first sale counts without its change of 10. The partner's 10 %
    // discount is 18, which leaves 162,00.
    EXPECT_EQ(l.subtotal(), units(180));
    EXPECT_EQ(l.discount(), units(18));
    EXPECT_EQ(l.totalText(), u"162,00"_s);
    EXPECT_EQ(l.discountCaption(), u"Desconto (10,00%):"_s);
    EXPECT_EQ(l.totalCaption(), u"01/03/2024 a 31/03/2024 Total de Compras:"_s);
    // closing day 20 is not 10 days past the 31st: due on the 10th of March
    EXPECT_EQ(l.dueDate(), QDate(2024, 3, 10));
    // One record per member, in the order of the list: ANA's 90 + 40 make 130.
    const QList<QSqlRecord> members = l.MemberTotals();
    ASSERT_EQ(members.size(), 2);
    EXPECT_EQ(Money::fromDb(members.at(0).value(u"Valor"_s)), units(130));

    // the store filter: no sale of BETA's store
    auto other = list(agreements::ListKind::Period);
    // A second list object is used, because l must keep its rows for the exports below.
    EXPECT_FALSE(other->List(u"1"_s, u"BETA"_s, QDate(2024, 3, 1), QDate(2024, 3, 31)));
    EXPECT_EQ(responder->lastText(), u"Não Existem Vendas Faturadas para este cliente neste período"_s);

    // a kind that writes no file for the period list (the text file, a kind
    // the dialog does not know) leaves its sales unbilled
    for (int kind : {3, 7}) {
        // The callback stands in for the dialog where the user picks the kind of file. The capture
        // is by value, so each round returns its own kind.
        l.chooseKind = [kind](int) { return kind; };
        responder->yes();   // export this period
        EXPECT_TRUE(l.Export().isEmpty()) << kind;
        // Tests both stamps: a sale marked as billed or given the partner's code would be wrong
        // when no file came out.
        EXPECT_EQ(count(u"Notven"_s, u"Faturado = 1 OR Codass = '1'"_s), 0) << kind;
    }

    // export as DATASUL: stamps first, then the file
    l.chooseKind = [](int proposed) { return proposed; };
    // The answers are queued before Export runs and are used in the order of its questions: first
    // the export, then the copy.
    responder->yes();   // export this period
    responder->no();    // not to the removable medium now
    const QString path = l.Export();
    ASSERT_FALSE(path.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    // The stamped dates are the due date, 10 March, and the end of the listed period, 31 March.
    const QList<QSqlRecord> stamped =
        db::fetchAll(db(), u"SELECT Numnfi, Codloj FROM Notven WHERE Codass = '1' AND Faturado = 1 AND Dataven = ? AND Datafeh = ? "
                           "ORDER BY Numnfi, Codloj"_s,
                     {QDateTime(QDate(2024, 3, 10), QTime()), QDateTime(QDate(2024, 3, 31), QTime())});
    QStringList keys;
    for (const QSqlRecord& r : stamped)
        keys << r.value(0).toString() + u"/"_s + r.value(1).toString();
    EXPECT_EQ(keys, (QStringList{u"000001/01"_s, u"000002/01"_s, u"000003/01"_s}));
    // Counted over the whole table and without the partner code, so that a billed cash sale, April
    // sale or sale of the other partner would show up here.
    EXPECT_EQ(count(u"Notven"_s, u"Faturado = 1"_s), 3);

    const QStringList lines = fileLines(path);
    // one line per member and due date, numbered from 1, ordered by
    // registration ("345" before "7" as the texts sort): ANA's 90 + 40
    ASSERT_EQ(lines.size(), 2);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), 76);
    // mid() counts from 0, so index 1 is position 2 of the layout, where the sequence number
    // starts.
    EXPECT_EQ(lines.at(0).mid(1, 5), u"00001"_s);
    EXPECT_EQ(lines.at(0).mid(9, 3), u"012"_s);
    EXPECT_EQ(lines.at(0).mid(12, 8), u"00000345"_s);
    // 130,00 is written as 13000 cents; month and year further on are those of the due date, March
    // 2024.
    EXPECT_EQ(lines.at(0).mid(31, 11), u"00000013000"_s);
    EXPECT_EQ(lines.at(0).mid(45, 2), u"03"_s);
    EXPECT_EQ(lines.at(0).mid(47, 4), u"2024"_s);
    EXPECT_EQ(lines.at(1).mid(1, 5), u"00002"_s);
    EXPECT_EQ(lines.at(1).mid(12, 8), u"00000007"_s);
    EXPECT_EQ(lines.at(1).mid(31, 11), u"00000005000"_s);
    EXPECT_EQ(responder->lastText(), u"EXPORTAÇÃO REALIZADA COM SUCESSO!!!"_s);
}

// Exports the payroll kind with the copy accepted, and reads the copy, not the file in Temp. Then
// it repeats the export with a target folder that does not exist.
TEST_F(AgreementListsTest, ThePartnerPayrollFileAndItsCopyToTheExportFolder)
{
    sale(u"000001"_s, QDate(2024, 3, 4), u"01"_s, u"M1"_s, u"050"_s, units(100), units(10));
    auto owner = list(agreements::ListKind::Period);
    auto& l = *owner;
    ASSERT_TRUE(l.List(u"1"_s, QString(), QDate(2024, 3, 1), QDate(2024, 3, 31)));
    const QString folder = QDir(apppaths::programFolder()).filePath(u"medium"_s);
    ASSERT_TRUE(QDir().mkpath(folder));
    agreements::ExportSettings::instance().folder = folder;
    // The partner's name equals this setting, so the layout code is 500, which appears both in the
    // file's extension and inside the line.
    agreements::ExportSettings::instance().partnerPayrollName = u"PREFEITURA"_s;
    l.chooseKind = [](int) { return 2; };
    responder->yes();
    // The second answer accepts the copy; the first confirms the export.
    responder->yes();   // to the medium now
    const QString path = l.Export();
    ASSERT_TRUE(path.endsWith(u"AFP3C3.500"_s)) << path.toStdString();
    const QStringList lines = fileLines(QDir(folder).filePath(u"AFP3C3.500"_s));
    ASSERT_EQ(lines.size(), 1);
    // In pieces: 5, 2024, 03, 500, 0001, 1, 000345, 000, E, 00000, 01, T, 00, 507, 00000, and then
    // 9000 cents for the 100 paid less 10 change.
    EXPECT_EQ(lines.at(0), u"520240350000011000345000E0000001T0050700000"_s + u"00000009000"_s);
    EXPECT_EQ(lines.at(0).size(), 54);
    EXPECT_EQ(responder->lastText(), u"EXPORTAÇÃO REALIZADA COM SUCESSO!!!"_s);

    // a folder that is not there: the file stays in Temp and no success is claimed
    agreements::ExportSettings::instance().folder = folder + u"/gone"_s;
    responder->yes();
    responder->yes();
    l.Export();
    EXPECT_TRUE(responder->lastText().contains(u"não está disponível"_s)) << responder->lastText().toStdString();
}

// Runs the same two sales through three combinations of kind and partner name. With 061 set as the
// agreement form, a cash credit type is exported and the usual agreement form is left out.
TEST_F(AgreementListsTest, TheEditionsExportTakesTheConfiguredPaymentFormInBothLayouts)
{
    // the clothing edition's agreement payment form is "061"; the sale paid
    // with "050" (an agreement credit type) is not exported
    const QDate d(2024, 3, 4);
    // 124,45 paid less 1,00 change is 123,45, so the files must show 12345 cents.
    sale(u"000001"_s, d, u"01"_s, u"M1"_s, u"061"_s, Money::fromCents(12445), units(1));   // 123,45 net of the change
    sale(u"000002"_s, d, u"01"_s, u"M2"_s, u"050"_s, units(50));
    agreements::ExportSettings::instance().partnerPayrollName = u"VELTRA BRASIL LTDA"_s;
    // Put together field by field in the order of the layout, so a difference can be traced to one
    // field; the whole line is compared later.
    const QString datasul = u"\""_s + u"00001"_s + u"001"_s + u"012"_s + u"00000345"_s + u"554"_s + u"01"_s + u"000000"_s + u"00000012345"_s
        + u"000"_s + u"03"_s + u"2024"_s + u"01"_s + QString(8, u' ') + u"00"_s + u"1"_s + u"554"_s + QString(8, u' ') + u"\""_s;
    // The layout code is the only part that varies between the two payroll cases, and it is also
    // the extension of the file name.
    auto veltra = [](const QString& suffix) {
        return u"5"_s + u"2024"_s + u"03"_s + suffix + u"0001"_s + u"1"_s + u"000345"_s + u"000"_s + u"E"_s + u"00000"_s + u"01"_s + u"T"_s
            + u"00"_s + u"507"_s + u"00000"_s + u"00000012345"_s;
    };
    const struct {
        int kind;
        const char* partnerName;
        QString file, line;
    } cases[] = {
        {1, "PREFEITURA", u"PREFEITURA.txt"_s, datasul},
        {2, "PREFEITURA", u"AFP3C3.300"_s, veltra(u"300"_s)},
        {2, "VELTRA BRASIL LTDA", u"AFP3C3.500"_s, veltra(u"500"_s)},
    };
    for (const auto& c : cases) {
        // The partner is renamed in the database because its name decides the layout code and, for
        // kind 1, the file name. The new list is made after that, so it starts from the changed
        // name.
        sql(u"UPDATE Clientes SET Nomcli = ? WHERE Codcli = '1'"_s, {QString::fromLatin1(c.partnerName)});
        auto l = list(agreements::ListKind::Period);
        // The payment form is set before List, since it decides which sales are taken.
        l->setAgreementPaymentForm(u"061"_s);
        l->setMediaQuestion(u"Deseja Enviar Dados para Disquete Agora?"_s, u"QUORVEL Marlune"_s);
        ASSERT_TRUE(l->List(u"1"_s, QString(), QDate(2024, 3, 1), QDate(2024, 3, 31)));
        l->chooseKind = [&c](int) { return c.kind; };
        // Removes the texts of the round before; otherwise the search for the copy question could
        // find an old one.
        responder->clear();
        responder->yes();
        responder->no();
        const QString path = l->Export();
        ASSERT_FALSE(path.isEmpty()) << responder->texts().join(u" | "_s).toStdString();
        EXPECT_EQ(QFileInfo(path).fileName(), c.file);
        const QStringList lines = fileLines(path);
        ASSERT_EQ(lines.size(), 1) << c.file.toStdString();
        EXPECT_EQ(lines.at(0), c.line) << c.file.toStdString();
        EXPECT_EQ(lines.at(0).size(), c.kind == 1 ? 76 : 54);
        // the copy to the medium is offered in the edition's words
        const qsizetype asked = responder->texts().indexOf(u"Deseja Enviar Dados para Disquete Agora?"_s);
        ASSERT_GE(asked, 0) << responder->texts().join(u" | "_s).toStdString();
        // texts() and shown() run in parallel, so the index found in one gives the box, and its
        // caption, in the other.
        EXPECT_EQ(responder->shown().at(asked).caption, u"QUORVEL Marlune"_s);
    }
    // only the configured form's sale took the partner; both are billed
    // when their customer carries it
    EXPECT_EQ(value(u"SELECT Codass FROM Notven WHERE Numnfi = '000001'"_s).toString(), u"1"_s);
    // NULL and an empty text both count as having no partner.
    EXPECT_TRUE(value(u"SELECT COALESCE(Codass, '') FROM Notven WHERE Numnfi = '000002'"_s).toString().isEmpty());
}

// One sale with two payment lines and two instalments of 60, of which only one is due on the
// listed date. It checks that joining the payment lines does not multiply the instalments.
TEST_F(AgreementListsTest, TheClosedListTakesTheInstalmentsDueOnTheDateOnce)
{
    const QDate sold(2024, 3, 4), due(2024, 4, 10);
    sale(u"000001"_s, sold, u"01"_s, u"M1"_s, u"050"_s, units(100));
    // a second payment line of the same sale does not list its instalments twice
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(sold, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 2},
                             {u"Codope"_s, u"050"_s}, {u"Codcli"_s, u"M1"_s}, {u"Vlrpag"_s, m(units(20))}});
    // The parts fall due on 10 April and 10 May, so the second must stay out of a list for 10
    // April.
    for (const auto& [part, when] : QList<std::pair<QString, QDate>>{{u"01"_s, due}, {u"02"_s, due.addMonths(1)}})
        insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(sold, QTime())}, {u"Codloj"_s, u"01"_s},
                                         {u"codope"_s, u"050"_s}, {u"numparc"_s, part}, {u"valparc"_s, m(units(60))},
                                         {u"dtavct"_s, QDateTime(when, QTime())}, {u"Codcli"_s, u"M1"_s}});
    auto owner = list(agreements::ListKind::Closed);
    auto& l = *owner;
    // no partner: nothing listed
    EXPECT_FALSE(l.List(QString(), QString(), due, due));
    ASSERT_TRUE(l.List(u"1"_s, QString(), due, due));
    ASSERT_EQ(l.rows().count(), 1);
    // 60 is the April instalment alone: 120 would mean that the second payment line doubled it or
    // that the May part came in.
    EXPECT_EQ(l.subtotal(), units(60));
    EXPECT_EQ(l.totalCaption(), u"Venc.:10/04/2024 Total da Fatura:"_s);
    // the payroll file goes to the month after the due date
    const QList<agreements::PayrollRow> rows = l.PayrollRows();
    ASSERT_EQ(rows.size(), 1);
    // 60,00 in cents; the due date is in April, so the row's month is 5.
    EXPECT_EQ(rows.at(0).cents, 6000);
    EXPECT_EQ(rows.at(0).month, 5);
    // the closed list writes nothing to the sales
    l.chooseKind = [](int) { return 0; };
    // One answer is enough for this kind, which writes a spreadsheet.
    responder->yes();
    EXPECT_TRUE(l.Export().endsWith(u".xlsx"_s));
    EXPECT_EQ(count(u"Notven"_s, u"Faturado = 1"_s), 0);
    EXPECT_EQ(responder->lastText(), u"Período Exportado com Sucesso!!!"_s);
}

// Four sales of which two should be listed: one of the others is cancelled, the other belongs to
// another customer. The plate filter, the empty result and the reprint lock follow on the same
// object.
TEST_F(AgreementListsTest, ThePurchaseHistoryListsTheCouponSalesWithoutRewritingThem)
{
    sale(u"000001"_s, QDate(2024, 3, 4), u"01"_s, u"M1"_s, u"050"_s, units(100));
    sale(u"000002"_s, QDate(2024, 3, 5), u"02"_s, u"M1"_s, u"050"_s, units(50));
    sale(u"000003"_s, QDate(2024, 3, 6), u"01"_s, u"M1"_s, u"050"_s, units(10));
    sale(u"000004"_s, QDate(2024, 3, 6), u"01"_s, u"M2"_s, u"050"_s, units(10));
    // sale() sets neither value nor plate, so both are filled in here: one NULL plate, one real
    // plate, and one cancelled sale whose 10 would raise the total to 160.
    sql(u"UPDATE Notven SET Vlrnfi = ?, Placa = NULL WHERE Numnfi = '000001'"_s, {m(units(100))});
    sql(u"UPDATE Notven SET Vlrnfi = ?, Placa = 'ABC1234' WHERE Numnfi = '000002'"_s, {m(units(50))});
    sql(u"UPDATE Notven SET Vlrnfi = ?, Cancelado = 1 WHERE Numnfi = '000003'"_s, {m(units(10))});
    agreements::PurchaseHistory h(nucleo(), db());
    h.Open(u"M1"_s, u"%%"_s);
    ASSERT_EQ(h.rows().count(), 2);
    // Oldest first, so the sale of 5 March in store 02 comes second.
    EXPECT_EQ(h.rows().rows.at(1).value(u"Codloj"_s).toString(), u"02"_s);
    EXPECT_EQ(h.totalText(), u"TOTAL EM COMPRAS : R$ 150,00"_s);
    EXPECT_EQ(h.averageText(), u"MÉDIA DE COMPRAS POR CUPOM : R$ 75,00"_s);
    // the plate pattern, and a plate-less sale stays without one
    h.Open(u"M1"_s, u"%ABC%"_s);
    // The sale without a plate is compared as an empty text, which does not contain ABC.
    EXPECT_EQ(h.rows().count(), 1);
    // The NULL is replaced only inside the query; the stored row keeps it.
    EXPECT_EQ(count(u"Notven"_s, u"Placa IS NULL AND Numnfi = '000001'"_s), 1);
    h.Open(u"NONE"_s, u"%%"_s);
    // Opening again replaces the rows and both amounts, so nothing of the earlier customer
    // remains; the average of no sales is zero.
    EXPECT_EQ(h.rows().count(), 0);
    EXPECT_EQ(h.totalText(), u"TOTAL EM COMPRAS : R$ 0,00"_s);
    EXPECT_EQ(h.averageText(), u"MÉDIA DE COMPRAS POR CUPOM : R$ 0,00"_s);
    // a terminal that may not reprint
    setParameter(u"permitirImprimir"_s, 0);
    responder->clear();
    // h was built before the parameter changed and still refuses, because the parameter is read at
    // each call.
    EXPECT_FALSE(h.ReprintAllowed());
    EXPECT_EQ(responder->lastText(), u"Impressão de Venda (F6) Bloqueada para este Terminal."_s);
}

// Follows one note through its whole cycle: the proposal from the counter, the checks, saving into
// two documents, loading again, undoing, and finally opening for a document that does not exist.
// Each step relies on the state left by the one before.
TEST_F(AgreementListsTest, TheNotaFiscalDataIsProposedCheckedWrittenAndUndone)
{
    const QDate day(2024, 3, 4);
    sale(u"000001"_s, day, u"01"_s, u"M1"_s, u"050"_s, units(100));
    sale(u"000002"_s, day, u"01"_s, u"M2"_s, u"050"_s, units(50));
    // The table value 100 is the basis of the note value below; the IPI total 7.5 is there to show
    // that saving leaves it alone.
    sql(u"UPDATE Notven SET Vlrtab = ?, vtipi = '7.5'"_s, {m(units(100))});
    // Emptied first, so that the row inserted next is the only counter the proposals can come
    // from.
    sql(u"DELETE FROM ContaNotas"_s);
    insertRow(u"ContaNotas"_s, {{u"CodNotaFiscal"_s, u"41"_s}, {u"selo"_s, u"999"_s}});
    agreements::NotaFiscalOpening o;
    o.note = {u"000001"_s, u"01"_s, QDateTime(day, QTime()), 1};
    o.recipientCode = u"1"_s;
    // The note shown and the notes written are set separately: data is loaded from the first
    // document but written into both.
    o.documents = {o.note, {u"000002"_s, u"01"_s, QDateTime(day, QTime()), 1}};
    agreements::NotaFiscalData nf(nucleo(), db());
    nf.Load(o);
    EXPECT_EQ(nf.fields().number, u"000042"_s);
    // The number is padded to six digits, the seal is not: 999 + 1 gives plain 1000.
    EXPECT_EQ(nf.fields().seal, u"1000"_s);
    // the partner has no address, city or state
    EXPECT_TRUE(nf.RecipientProblem().contains(u"CIDADE E ESTADO E COMPLETE OS MESMOS."_s)) << nf.RecipientProblem().toStdString();
    EXPECT_EQ(agreements::NotaFiscalData::NoteNumberText(u"42"_s), u"000042"_s);
    EXPECT_EQ(agreements::NotaFiscalData::NoteNumberText(u"4A"_s), u"4A"_s);
    // Twice the base is 200; 17 % of that is 34, less the 17 of ICMS already charged leaves 17.
    const auto [subBase, subValue] = agreements::NotaFiscalData::SubstitutionFromBase(units(100), units(17));
    EXPECT_EQ(subBase, units(200));
    EXPECT_EQ(subValue, units(17));

    agreements::NotaFiscalFields f = nf.fields();
    f.commercialDiscount = units(5);
    f.substitutionValue = units(3);
    f.icmsDiscount = units(1);
    f.pisDiscount = units(2);
    // 100 - 5 + 3 - 1 - 2 = 95. Freight and insurance are set only afterwards and are no part of
    // this sum.
    EXPECT_EQ(agreements::NotaFiscalData::NoteValue(f), units(95));
    f.freight = units(10);
    f.insurance = Money::fromCents(250);
    f.icms = units(17);
    f.cfop = u"5102"_s;
    // Index 0 of the arrays is the first instalment, stored as DVenc1; its title is the note
    // number with the part, 000042/01.
    f.dueDates[0] = u"10/04/2024"_s;
    f.dueValues[0] = units(95);
    nf.Save(f);
    // both documents hold it; the IPI total stays
    EXPECT_EQ(count(u"Notven"_s, u"NumeroNF = '000042' AND TVenc1 = '000042/01' AND Codope = '5102'"_s), 2);
    EXPECT_EQ(value(u"SELECT vtipi FROM Notven WHERE Numnfi = '000002'"_s).toString(), u"7.5"_s);
    // Loading again reads the values from the document, so these checks cover the whole way
    // through the columns and back.
    nf.Load(o);
    EXPECT_EQ(nf.fields().commercialDiscount, units(5));
    EXPECT_EQ(nf.fields().freight, units(10));
    EXPECT_EQ(nf.fields().insurance, Money::fromCents(250));
    EXPECT_EQ(nf.fields().dueDates[0], u"10/04/2024"_s);
    // the undo empties the note's data and keeps its ICMS and value
    nf.Clear(nf.fields());
    EXPECT_EQ(count(u"Notven"_s, u"COALESCE(NumeroNF, '') = '' AND COALESCE(DVenc1, '') = ''"_s), 2);
    EXPECT_EQ(Money::fromDb(value(u"SELECT VICMS FROM Notven WHERE Numnfi = '000001'"_s)), units(17));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Vlrnfi FROM Notven WHERE Numnfi = '000001'"_s)), units(95));
    // a document that is not there keeps the defaults
    o.note.number = u"999999"_s;
    // The fields of the earlier load must not linger: freight falls back to zero. The number is
    // proposed as 000042 again, so the counter still stands at 41 after the save and its undoing.
    nf.Load(o);
    EXPECT_EQ(nf.fields().freight, Money());
    EXPECT_EQ(nf.fields().number, u"000042"_s);
}
