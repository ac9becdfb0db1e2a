// The cash summary by payment type: the totals line, the operator and
// period checks, and the summary of the coupon sales of a store.

#include "backoffice/finance/cashsummary/CashSummary.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/access/LoginSession.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <zip.h>

using namespace Qt::StringLiterals;

// Lets GoogleTest print a QString as readable text when a check fails. It is found through the
// namespace of its argument, so it has to stay in the global namespace, where QString lives; moved
// into the unnamed namespace below it would no longer be picked up.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// Checks the line's text without a database. 100 over 3 payments gives 33,33; no payments give an
// average of 0,00 instead of a division by zero; 1.234.567 over 1.234 is 1.000,459..., shown
// rounded up as 1.000,46. Counts and amounts both take a dot for thousands.
TEST(CashSummaryTotals, ThePaymentsTheirTotalAndTheAverageTicket)
{
    EXPECT_EQ(cashsummary::TotalsLine(3, Money::fromUnits(100)), u"Pagtos.: 3 Total: 100,00  Ticket Médio: 33,33"_s);
    EXPECT_EQ(cashsummary::TotalsLine(0, Money()), u"Pagtos.: 0 Total: 0,00  Ticket Médio: 0,00"_s);
    EXPECT_EQ(cashsummary::TotalsLine(1234, Money::fromUnits(1234567)), u"Pagtos.: 1.234 Total: 1.234.567,00  Ticket Médio: 1.000,46"_s);
}

// Adds nothing to the base fixture but needs a name of its own: GoogleTest does not allow TEST and
// TEST_F in one suite, so the test above, which needs no database, uses another.
class CashSummaryTest : public BackOfficeTest {};

// Walks one CashSummary object through the screen's steps, so the order counts: later checks start
// from the store, operator and period that the earlier ones left in the selection.
TEST_F(CashSummaryTest, SumsTheCouponPaymentsOfTheStoreAndChecksItsFields)
{
    const QDate day(2025, 3, 10);
    testrows::insert(db(), u"Operac"_s, {{u"Codope"_s, u"071"_s}, {u"Descri"_s, u"PIX"_s}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00007"_s}, {u"Nomabv"_s, u"ANA"_s}});
    int n = 0;
    // Store 01 gets 30, 30 and 40, which is 100 in three coupons; store 02 gets one of 500. The
    // large foreign amount makes a missing store filter obvious in the total.
    for (const auto& [store, value] : {std::pair{u"01"_s, 30}, {u"01"_s, 30}, {u"01"_s, 40}, {u"02"_s, 500}}) {
        const QString number = QString::number(++n).rightJustified(6, u'0');
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, store}, {u"Status"_s, 1},
                                {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"CodCaixa"_s, u"01"_s}, {u"Codcai"_s, u"00007"_s}});
        // Paid is the value plus 5 and the change is 5, so the net is the value again. If the
        // change were not deducted, store 01 would show 115 instead of 100.
        insertRow(u"Notven3"_s, {{u"Numnfi"_s, number}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, store}, {u"Codope"_s, u"071"_s},
                                 {u"Vlrpag"_s, QVariant::fromValue(Money::fromUnits(value + 5))}, {u"Troco"_s, QVariant::fromValue(Money::fromUnits(5))}});
    }
    cashsummary::CashSummary s(nucleo());
    // Set after the object is built and before Open, which must find it: the store expected below
    // comes from this parameter.
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    s.Open(day);
    EXPECT_EQ(s.selection().store, u"01"_s);
    // The three coupons share one payment type and so fall into a single row, whose Notas counts
    // them.
    ASSERT_EQ(s.rows().count(), 1);
    EXPECT_EQ(s.rows().rows.first().value(u"Notas"_s).toInt(), 3);
    EXPECT_EQ(s.totalsLine(), u"Pagtos.: 3 Total: 100,00  Ticket Médio: 33,33"_s);
    // an empty store is every store
    s.selection().store.clear();
    // The selection was changed directly, so the summary has to be run again before the totals
    // line is read. Now 30 + 30 + 40 + 500 = 600 over 4 payments, 150 on average.
    s.Summarise();
    EXPECT_EQ(s.totalsLine(), u"Pagtos.: 4 Total: 600,00  Ticket Médio: 150,00"_s);
    // the operator: five digits and its short name
    ASSERT_TRUE(s.CheckOperator(u"7"_s));
    EXPECT_EQ(s.selection().operatorCode, u"00007"_s);
    EXPECT_EQ(s.selection().operatorName, u"ANA"_s);
    EXPECT_FALSE(s.CheckOperator(u"7A"_s));
    EXPECT_EQ(responder->lastText(), u"CÓDIGO INVÁLIDO!!!"_s);
    EXPECT_FALSE(s.CheckOperator(u"8"_s));
    EXPECT_EQ(responder->lastText(), u"CÓDIGO NÃO LOCALIZADO!!!"_s);
    // The failed lookup must also clear the name, or ANA would stay on the screen beside a code
    // that is not hers.
    EXPECT_TRUE(s.selection().operatorName.isEmpty());
    // an end before the start
    s.selection().end = day.addDays(-1);
    // The start is still the 10th and the end is now the 9th. The message is compared by its
    // beginning, as more text may follow.
    EXPECT_FALSE(s.CheckPeriod());
    EXPECT_TRUE(responder->lastText().startsWith(u"PERÍODO INVÁLIDO!!!"_s));
    // no sale in the period
    s.selection().start = s.selection().end = day.addDays(1);
    // The failed lookup may have left a code in the selection. It is cleared so that the empty
    // result below is due to the period alone.
    s.selection().operatorCode.clear();
    EXPECT_EQ(s.Summarise(), 0);
    EXPECT_EQ(s.totalsLine(), u"Pagtos.: 0 Total: 0,00  Ticket Médio: 0,00"_s);
}

// Covers the export's outcomes: a file written and opened, a list exported with nothing in it, a
// report that has no sheet, and a folder choice given up. The last two return an empty path.
TEST_F(CashSummaryTest, TheSummaryAndTheInstalmentListsGoToASpreadsheet)
{
    const QDate day(2025, 3, 10);
    testrows::insert(db(), u"Operac"_s, {{u"Codope"_s, u"071"_s}, {u"Descri"_s, u"PIX"_s}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"CodCaixa"_s, u"01"_s}});
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Codope"_s, u"071"_s},
                             {u"Vlrpag"_s, QVariant::fromValue(Money::fromUnits(30))}, {u"Troco"_s, QVariant::fromValue(Money())}});
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    cashsummary::CashSummary s(nucleo());
    s.Open(day);
    const QString dir = folder();
    QString opened;
    s.chooseFolder = [&] { return dir; };
    // Catches the path that the export passes on for opening, so the test can see that it is the
    // file just written.
    s.openFile = [&](const QString& p) { opened = p; };
    const QString path = s.ExportSheet(u"Resumo do Caixa"_s);
    ASSERT_EQ(path, QDir(dir).filePath(u"RESUMO DE CAIXA.xlsx"_s));
    EXPECT_EQ(opened, path);
    EXPECT_GT(QFileInfo(path).size(), 0);
    // No instalment was inserted in this test, so the list is empty; it is still exported, and a
    // path comes back.
    EXPECT_FALSE(s.ExportSheet(u"Lista de Cheques"_s).isEmpty());
    // a report without a sheet says so; no folder, no file
    EXPECT_TRUE(s.ExportSheet(u"Itens de Troca"_s).isEmpty());
    EXPECT_EQ(responder->lastText(), u"A EXPORTAÇÃO PARA PLANILHA DESTE RELATÓRIO NÃO ESTÁ DISPONÍVEL."_s);
    // An empty folder stands for a cancelled choice.
    s.chooseFolder = [] { return QString(); };
    EXPECT_TRUE(s.ExportSheet(u"Resumo do Caixa"_s).isEmpty());
}

namespace {

// The texts of one row of a sheet written by the export (its shared
// strings looked up), read back from the file.
QStringList sheetRow(const QString& path, int rowNumber)
{
    // A file that cannot be opened as a zip gives one marker text instead of an empty list, so the
    // failed comparison in the test says what went wrong.
    int error = 0;
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!z)
        return {u"(not a sheet)"_s};
    // Reads a whole entry of the archive into memory. An entry that is not found gives empty
    // bytes; the XML readers then stop on an error, and the row comes back without cells.
    auto entry = [z](const char* name) {
        QByteArray out;
        if (zip_file_t* f = zip_fopen(z, name, 0)) {
            char buf[4096];
            zip_int64_t n;
            // zip_fread returns 0 at the end of the entry and a negative number on failure; both
            // end the loop.
            while ((n = zip_fread(f, buf, sizeof buf)) > 0)
                out.append(buf, qsizetype(n));
            zip_fclose(f);
        }
        return out;
    };
    // A text cell holds an index into this list, so the order of the strings must be kept. One
    // text element per shared string is assumed; a string split into several formatted runs would
    // shift the indexes after it.
    QStringList strings;
    QXmlStreamReader shared(entry("xl/sharedStrings.xml"));
    while (!shared.atEnd())
        if (shared.readNext() == QXmlStreamReader::StartElement && shared.name() == u"t")
            strings << shared.readElementText();
    QStringList cells;
    QXmlStreamReader sheet(entry("xl/worksheets/sheet1.xml"));
    // inRow is set anew at each row element, so it turns off when the next row starts. text is set
    // anew at each cell and is true just for shared strings, so numbers and dates stored as plain
    // values are left out of the result.
    bool inRow = false, text = false;
    while (!sheet.atEnd()) {
        sheet.readNext();
        if (sheet.isStartElement() && sheet.name() == u"row")
            inRow = sheet.attributes().value(u"r"_s) == QString::number(rowNumber);
        else if (inRow && sheet.isStartElement() && sheet.name() == u"c")
            text = sheet.attributes().value(u"t"_s) == u"s";
        else if (inRow && text && sheet.isStartElement() && sheet.name() == u"v")
            cells << strings.value(sheet.readElementText().toInt());
    }
    zip_close(z);
    return cells;
}

} // namespace

// A sheet's caption row reads the same on both engines (PostgreSQL names
// every field of a result in small letters): the money field as the report
// spells it, the tables' columns as they declare them, the other names with
// their first letter capital.
TEST_F(CashSummaryTest, TheSheetsCaptionsAreSpelledTheSameOnBothEngines)
{
    const QDate day(2025, 3, 10);
    // The links run from the instalment's operation 072 to type 05, whose TipCheq is 1.
    insertRow(u"Tipcrd"_s, {{u"CODTIP"_s, u"05"_s}, {u"TipCheq"_s, 1}});
    testrows::insert(db(), u"Operac"_s, {{u"Codope"_s, u"072"_s}, {u"Descri"_s, u"CHEQUE"_s}, {u"Codtip"_s, u"05"_s}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000009"_s}, {u"Nomcli"_s, u"JOSE"_s}});
    insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                            {u"Cancelado"_s, 0}, {u"Cupom"_s, 1}, {u"CodCaixa"_s, u"01"_s}, {u"Vlrnfi"_s, QVariant::fromValue(Money::fromUnits(30))}});
    // Several columns are written here in small letters, such as codope, valparc and dtavct, while
    // the sheet must show Codope, ValParc and DtaVct. The captions therefore cannot simply repeat
    // the names used in the insert.
    insertRow(u"tbContasReceber"_s, {{u"Numnfi"_s, u"000001"_s}, {u"Dtanfi"_s, QDateTime(day, QTime())}, {u"Codloj"_s, u"01"_s},
                                     {u"codope"_s, u"072"_s}, {u"Codcli"_s, u"0000000009"_s}, {u"numparc"_s, u"1"_s},
                                     {u"valparc"_s, QVariant::fromValue(Money::fromUnits(30))}, {u"dtavct"_s, QDateTime(day.addDays(30), QTime())},
                                     {u"agencia"_s, u"0001"_s}, {u"conta"_s, u"12345"_s}, {u"numdoc"_s, u"000123"_s}});
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    cashsummary::CashSummary s(nucleo());
    s.Open(day);
    const QString dir = folder();
    s.chooseFolder = [&] { return dir; };
    const QString path = s.ExportSheet(u"Lista de Cheques"_s);
    // ExportSheet reports a refusal through the responder, so its last message is printed to
    // explain an empty path.
    ASSERT_FALSE(path.isEmpty()) << responder->lastText().toStdString();
    // The captions are in the sheet's second row. They are all texts, so sheetRow returns them
    // complete.
    EXPECT_EQ(sheetRow(path, 2).join(u","_s), u"Numnfi,Dtanfi,Codloj,Codope,Descri,Codcli,Nomcli,ValParc,DtaVct,Numparcint,Desban,Agencia,Conta,Numdoc"_s);
}

// Opened in the till or the attendance program the summary takes this
// computer's till and its open shift's start and operator; in the back
// office the day alone. A shift without a valid opening date starts today.
TEST_F(CashSummaryTest, TheTillAndTheAttendanceOpenOnTheTillsOpenShift)
{
    const QDate day(2025, 3, 10);
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00007"_s}, {u"Nomabv"_s, u"ANA"_s}});
    // Horfch is not set, which marks the shift as open. It began two days before the day, so the
    // expected period runs from the 8th to the 10th.
    insertRow(u"tbLogOperadorCaixa"_s, {{u"CODEMP"_s, u"0001"_s}, {u"IDCaixa"_s, u"03"_s}, {u"CodCaixa"_s, u"00007"_s},
                                        {u"Dtaabt"_s, QDateTime(day.addDays(-2), QTime())}, {u"Horabt"_s, u"08:00:00"_s}});
    // a closed shift of the same till is not read
    insertRow(u"tbLogOperadorCaixa"_s, {{u"CODEMP"_s, u"0001"_s}, {u"IDCaixa"_s, u"03"_s}, {u"CodCaixa"_s, u"00009"_s},
                                        {u"Dtaabt"_s, QDateTime(day.addDays(-9), QTime())}, {u"Horabt"_s, u"08:00:00"_s},
                                        {u"Horfch"_s, u"18:00:00"_s}});
    setParameter(u"idEstoqueAcabado"_s, u"01"_s);
    setParameter(u"caixa"_s, u"03"_s);
    // The session is shared by the whole process, so its name is put back at the end. The checks
    // in between are EXPECTs: an ASSERT would leave the test early and pass the changed name on to
    // later tests.
    const QString before = login::session().systemName;
    struct Case {
        const char* module;
        QString till, operatorCode, operatorName;
        QDate start;
    };
    for (const Case& c : {Case{"CAIXA", u"03"_s, u"00007"_s, u"ANA"_s, day.addDays(-2)},
                          Case{"ATENDIMENTO", u"03"_s, u"00007"_s, u"ANA"_s, day.addDays(-2)},
                          Case{"WJX", QString(), QString(), QString(), day}}) {
        SCOPED_TRACE(c.module);
        login::session().systemName = QString::fromLatin1(c.module);
        EXPECT_EQ(cashsummary::CashSummary::module(), QString::fromLatin1(c.module));
        // A new object per case, so nothing that Open filled in for one program can be carried
        // into the next.
        cashsummary::CashSummary s(nucleo());
        s.Open(day);
        EXPECT_EQ(s.selection().store, u"01"_s);
        EXPECT_EQ(s.selection().till, c.till);
        EXPECT_EQ(s.selection().operatorCode, c.operatorCode);
        EXPECT_EQ(s.selection().operatorName, c.operatorName);
        EXPECT_EQ(s.selection().start, c.start);
        EXPECT_EQ(s.selection().end, day);
    }
    // no valid opening date: today
    login::session().systemName = u"CAIXA"_s;
    // Touches the open shift alone, as the closed one has a Horfch. The start then falls back to
    // the day given to Open, while the operator is still taken from the shift.
    sql(u"UPDATE tbLogOperadorCaixa SET Dtaabt = NULL WHERE Horfch IS NULL"_s);
    {
        cashsummary::CashSummary s(nucleo());
        s.Open(day);
        EXPECT_EQ(s.selection().start, day);
        EXPECT_EQ(s.selection().operatorCode, u"00007"_s);
    }
    // without a store the shift is not looked up
    setParameter(u"idEstoqueAcabado"_s, QString());
    {
        cashsummary::CashSummary s(nucleo());
        s.Open(day);
        // The till comes from its own parameter and is filled in even so; the operator stays empty
        // because the shift needs the store as well.
        EXPECT_EQ(s.selection().till, u"03"_s);
        EXPECT_TRUE(s.selection().operatorCode.isEmpty());
    }
    login::session().systemName = before;
}
