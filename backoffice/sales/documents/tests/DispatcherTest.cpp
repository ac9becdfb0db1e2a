// The document printing dispatcher against routines that record their
// calls: every combination of status, print type, layout model, column
// setting and the exchange flags gives the routine (and the arguments) of
// the dispatcher's table, or nothing.

#include "backoffice/sales/documents/DocumentDispatcher.h"

#include "core/TNucleo.h"
#include "core/testing/ScriptedResponder.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

// Arguments are separated by bare commas with no quoting, so a recorded call reads unambiguously
// only while the test values contain no comma themselves.
QString join(const QStringList& parts) { return parts.join(QLatin1Char(',')); }

// Each printing routine is overridden to append one string, its name and arguments in parentheses,
// to calls. Comparing that list with the expected one therefore checks the routine, the argument
// order, the number of calls and their sequence in a single step, without printing.
class Recorder : public DocumentRoutines {
public:
    QStringList calls;
    // The answer given to the dispatcher's lookup. It starts true so that ordinary cases reach the
    // printing routines; a test sets it false to take the not-found path.
    bool exists = true;

    // The lookup leaves no entry in calls, so expected lists hold printing routines alone.
    bool DocumentExists(const QString&, const QString&, const QDateTime&, int) override { return exists; }

    // The roll routines receive a QDateTime while the A4 and text routines receive ready text.
    // Writing the former as dd/MM/yyyy lets one constant, DateText, serve both; the time of day
    // drops out of the comparison.
    static QString d(const QDateTime& date) { return date.date().toString(QStringLiteral("dd/MM/yyyy")); }
    // Records the argument order shared by the roll routines: store, number, status, date,
    // columns, then whatever a routine adds through more. A pre-sale of status 1 becomes
    // PrintPreSale40(01,000123,1,01/03/2024,40,3,nologo).
    void roll(const char* name, const QString& store, const QString& number, int status, const QDateTime& date, int columns,
              const QStringList& more = {})
    {
        // The + operators bind tighter than <<, so the whole text is built first and goes in as
        // one list entry.
        calls << QString::fromLatin1(name) + QLatin1Char('(')
                     + join(QStringList{store, number, QString::number(status), d(date), QString::number(columns)} + more) + QLatin1Char(')');
    }
    void call(const char* name, const QStringList& args) { calls << QString::fromLatin1(name) + QLatin1Char('(') + join(args) + QLatin1Char(')'); }

    // The image is reduced to logo or nologo, since its presence is all that a text comparison can
    // hold.
    void PrintPreSale40(const QString& s, const QString& n, int st, const QDateTime& dt, int c, int copies, const QImage* logo) override
    {
        roll("PrintPreSale40", s, n, st, dt, c, {QString::number(copies), logo ? QStringLiteral("logo") : QStringLiteral("nologo")});
    }
    void PrintPreSaleWithExecutor40(const QString& s, const QString& n, int st, const QDateTime& dt, int c, int copies) override
    {
        roll("PrintPreSaleWithExecutor40", s, n, st, dt, c, {QString::number(copies)});
    }
    // The mode comes first and the date precedes the status, unlike in the other roll routines, so
    // this goes through call() with its own list instead of roll().
    void PrintTransferNote40(int mode, const QString& s, const QString& n, const QDateTime& dt, int st, int c) override
    {
        call("PrintTransferNote40", {QString::number(mode), s, n, d(dt), QString::number(st), QString::number(c)});
    }
    void PrintPurchaseNote40(int mode, const QString& s, const QString& n, const QDateTime& dt, int st, int c) override
    {
        call("PrintPurchaseNote40", {QString::number(mode), s, n, d(dt), QString::number(st), QString::number(c)});
    }
    void PrintQuote40(const QString& s, const QString& n, int st, const QDateTime& dt, int c) override { roll("PrintQuote40", s, n, st, dt, c); }
    void PrintMiscExit40(const QString& s, const QString& n, int st, const QDateTime& dt, int c) override { roll("PrintMiscExit40", s, n, st, dt, c); }
    void PrintReturn40(const QString& s, const QString& n, int st, const QDateTime& dt, int c) override { roll("PrintReturn40", s, n, st, dt, c); }
    void PrintRequisition40(const QString& s, const QString& n, int st, const QDateTime& dt, int c) override
    {
        roll("PrintRequisition40", s, n, st, dt, c);
    }
    void PrintExchange40(const QString& s, const QString& n, int st, const QDateTime& dt, int c) override { roll("PrintExchange40", s, n, st, dt, c); }

    // Number comes before store here, the reverse of roll(). Both are strings, so the compiler
    // would accept them swapped; the recorded text is what tells them apart.
    void a4(const char* name, const QString& t, const QString& n, const QString& s, const QString& dt, const QString& st, int copies)
    {
        call(name, {t, n, s, dt, st, QString::number(copies)});
    }
    void PreviewA4Document(const QString& t, const QString& n, const QString& s, const QString& dt, const QString& st, int c) override
    {
        a4("PreviewA4Document", t, n, s, dt, st, c);
    }
    void PreviewA4DocumentWithLots(const QString& t, const QString& n, const QString& s, const QString& dt, const QString& st, int c) override
    {
        a4("PreviewA4DocumentWithLots", t, n, s, dt, st, c);
    }
    void PreviewPartsQuote(const QString& t, const QString& n, const QString& s, const QString& dt, const QString& st, int c) override
    {
        a4("PreviewPartsQuote", t, n, s, dt, st, c);
    }
    void PreviewCommercialInvoice(const QString& t, const QString& n, const QString& s, const QString& dt, const QString& st, int c) override
    {
        a4("PreviewCommercialInvoice", t, n, s, dt, st, c);
    }
    void PreviewButcherQuote(const QString& t, const QString& n, const QString& s, const QString& dt, const QString& st, int c) override
    {
        a4("PreviewButcherQuote", t, n, s, dt, st, c);
    }
    // Takes neither a title nor a copy count, hence its separate family A4Exchange in the expected
    // calls.
    void PreviewExchangeA4(const QString& n, const QString& s, const QString& dt, const QString& st) override
    {
        call("PreviewExchangeA4", {n, s, dt, st});
    }
    void PreviewDeliveryReceipt(const QString& t, const QString& n, const QString& s, const QString& dt, const QString& st, int c) override
    {
        a4("PreviewDeliveryReceipt", t, n, s, dt, st, c);
    }
    // The first argument is S or E in the expected calls. The second is 1 when the call comes from
    // PrintDocumentByType and 2 when it comes from ReprintCustomerPurchase.
    void PrintSaleDocument(const QString& k, const QString& r, const QString& n, const QString& s, const QString& dt, const QString& st,
                           int c) override
    {
        call("PrintSaleDocument", {k, r, n, s, dt, st, QString::number(c)});
    }
    void PrintPartsSaleDocument(const QString& k, const QString& r, const QString& n, const QString& s, const QString& dt, const QString& st,
                                int c) override
    {
        call("PrintPartsSaleDocument", {k, r, n, s, dt, st, QString::number(c)});
    }
    void PrintTransferDocument(const QString& k, const QString& r, const QString& n, const QString& s, const QString& dt,
                               const QString& st) override
    {
        call("PrintTransferDocument", {k, r, n, s, dt, st});
    }
    // Here the date stands between number and store, and the customer and seller texts close the
    // list; no status or copy count is passed.
    void PrintExchangeDocument(const QString& n, const QString& dt, const QString& s, const QString& c, const QString& v) override
    {
        call("PrintExchangeDocument", {n, dt, s, c, v});
    }
    void PrintConsignmentDocument(const QString& k, const QString& r, const QString& n, const QString& s, const QString& dt,
                                  const QString& st) override
    {
        call("PrintConsignmentDocument", {k, r, n, s, dt, st});
    }
};

// ---- the dispatcher's tables, as data

const QString Store = QStringLiteral("01");
// Kept as text because the leading zeros must arrive unchanged in the recorded calls.
const QString Number = QStringLiteral("000123");
// Must stay the same day as the QDate(2024, 3, 1) of the requests, in the format that SetUp
// installs.
const QString DateText = QStringLiteral("01/03/2024");
// Differs from 1 so that a routine given a single copy can be told from one given the requested
// count, as the customer reprint test needs.
const int Copies = 3;

// The shape of a routine's argument list, which expectedCall() turns into text. Routines with the
// same order and the same extras share a value; None stands for printing nothing.
enum Family { None, Roll, RollCopies, RollLogo, Transfer, A4, A4Exchange, Text, TextNoCopies, TextExchange };

// A default-constructed Routine has family None, so returning {} from the table functions means
// that nothing is printed.
struct Routine {
    const char* name = nullptr;
    Family family = None;
    QString title;  // A4 title or text kind
};

// Writes the string Recorder would store for the routine, so the two must change together. The A4
// quote of status 5 gives PreviewA4Document(ORÇAMENTO,000123,01,01/03/2024,5,3).
QString expectedCall(const Routine& r, int status)
{
    const QString st = QString::number(status);
    const QString copies = QString::number(Copies);
    // For family None the name is a null pointer; fromLatin1 turns it into a null string, and the
    // result is then not used.
    const QString n = QString::fromLatin1(r.name) + QLatin1Char('(');
    switch (r.family) {
    case None: return {};
    case Roll: return n + join({Store, Number, st, DateText, QStringLiteral("40")}) + QLatin1Char(')');
    case RollCopies: return n + join({Store, Number, st, DateText, QStringLiteral("40"), copies}) + QLatin1Char(')');
    // The requests of requestOf() carry no image, so the logo argument is expected as nologo.
    case RollLogo: return n + join({Store, Number, st, DateText, QStringLiteral("40"), copies, QStringLiteral("nologo")}) + QLatin1Char(')');
    // The leading 1 is the mode the dispatcher is expected to pass; requestOf() sets nothing for
    // it.
    case Transfer: return n + join({QStringLiteral("1"), Store, Number, DateText, st, QStringLiteral("40")}) + QLatin1Char(')');
    case A4: return n + join({r.title, Number, Store, DateText, st, copies}) + QLatin1Char(')');
    case A4Exchange: return n + join({Number, Store, DateText, st}) + QLatin1Char(')');
    case Text: return n + join({r.title, QStringLiteral("1"), Number, Store, DateText, st, copies}) + QLatin1Char(')');
    case TextNoCopies: return n + join({r.title, QStringLiteral("1"), Number, Store, DateText, st}) + QLatin1Char(')');
    case TextExchange: return n + join({Number, DateText, Store, QStringLiteral("ANA"), QStringLiteral("BIA")}) + QLatin1Char(')');
    }
    // Each family returns inside the switch; this covers a value outside the enumeration.
    return {};
}

// One row of a table: which print types it looks at (empty: none), the
// roll and alternative routines, and the routine of type 3.
struct TableRow {
    // choose() reads this set only when looksAtType is true, and an empty set then matches no
    // type. A row that serves every type leaves the set empty and also sets looksAtType to false.
    std::set<int> rollTypes;  // the types the roll/alt routines take; empty: every type
    // With looksAtType true, type 3 takes page even if its family is None, which prints nothing.
    // With looksAtType false, page is not read and type 3 gets roll or alt like the other types.
    Routine roll, alt, page;  // page.family None: type 3 as roll/alt
    bool looksAtType = true;
};

// The column-setting alternative of statuses 2, 3 and 4; it has no copy count, unlike the sale
// text below.
const Routine S_TransferText{"PrintTransferDocument", TextNoCopies, QStringLiteral("S")};
const Routine S_SaleText{"PrintSaleDocument", Text, QStringLiteral("S")};

// The rows for documents whose status alone decides the routine. expected() asks for statuses 2 to
// 7 only, so the empty default row is a fallback.
TableRow statusRow(int status)
{
    switch (status) {
    // Print type is ignored for statuses 2, 3 and 7: the column setting alone picks between the
    // roll and the text document, even on type 3.
    case 2: return {{}, {"PrintTransferNote40", Transfer, {}}, S_TransferText, {}, false};
    case 3: return {{}, {"PrintPurchaseNote40", Transfer, {}}, S_TransferText, {}, false};
    case 4: return {{1}, {"PrintMiscExit40", Roll, {}}, S_TransferText, {"PreviewA4Document", A4, QStringLiteral("SAÍDAS DIVERSAS")}, true};
    // For a quote, type 1 gives PrintQuote40, or PrintSaleDocument with the column setting; type 3
    // gives the A4 page whatever the column setting; types 0 and 2 print nothing. Statuses 4 and 6
    // follow the same pattern.
    case 5: return {{1}, {"PrintQuote40", Roll, {}}, S_SaleText, {"PreviewA4Document", A4, QStringLiteral("ORÇAMENTO")}, true};
    case 6: return {{1}, {"PrintReturn40", Roll, {}}, S_SaleText, {"PreviewA4Document", A4, QStringLiteral("DEVOLUÇÃO")}, true};
    case 7: return {{}, {"PrintRequisition40", Roll, {}}, S_SaleText, {}, false};
    default: return {};
    }
}

// Used when there are exchange lines and the status is outside 2 to 7. The layout model plays no
// part, and type 2 prints nothing.
const TableRow ExchangeRow{{0, 1}, {"PrintExchange40", Roll, {}}, {"PrintExchangeDocument", TextExchange, {}},
                           {"PreviewExchangeA4", A4Exchange, {}}, true};

// The rows for a plain sale, reached only when neither the status nor the exchange and entry flags
// have settled the matter.
TableRow modelRow(int model)
{
    const QString v = QStringLiteral("VENDA");
    const Routine preSale{"PrintPreSale40", RollLogo, {}};
    switch (model) {
    case 0:
    case 6: return {{0, 1}, preSale, S_SaleText, {"PreviewA4Document", A4, v}, true};
    // From model 1 on, alt and page may name the same routine: with the column setting, types 0, 1
    // and 3 all give the A4 document with lots, while without it types 0 and 1 give the roll.
    case 1: return {{0, 1}, preSale, {"PreviewA4DocumentWithLots", A4, v}, {"PreviewA4DocumentWithLots", A4, v}, true};
    case 2: return {{0, 1}, preSale, {"PreviewDeliveryReceipt", A4, v}, {"PreviewDeliveryReceipt", A4, v}, true};
    case 3: return {{}, preSale, {"PreviewButcherQuote", A4, v}, {}, false};
    // Roll and alt are the same and the type is ignored, so neither setting can move model 4 away
    // from the commercial invoice.
    case 4: return {{}, {"PreviewCommercialInvoice", A4, v}, {"PreviewCommercialInvoice", A4, v}, {}, false};
    case 5:
        return {{0, 1}, {"PrintPreSaleWithExecutor40", RollCopies, {}}, {"PrintPartsSaleDocument", Text, QStringLiteral("S")},
                {"PreviewPartsQuote", A4, v}, true};
    // looksAtType has to be true here: the empty set then matches no type and page is None, so
    // choose() returns nothing along each path.
    default: return {{}, {}, {}, {}, true};  // 7 and above: nothing, whatever the type
    }
}

// Resolves a row in a fixed order: rows that ignore the type first, then type 3, then membership
// of rollTypes. The column setting matters in the first and last steps but not for type 3.
Routine choose(const TableRow& row, int type, bool column)
{
    if (!row.looksAtType)
        return column ? row.alt : row.roll;
    if (type == 3)
        return row.page;
    if (row.rollTypes.count(type))
        return column ? row.alt : row.roll;
    return {};
}

// The tests fill this by position: {5, 1, 0, true, ...} is status 5, type 1, model 0 with the
// column setting. Reordering the members would silently change the meaning of the cases, as all
// the flags are bool.
struct Case {
    int status, type, model;
    bool column, exchangeLines, isExchange, entry, loan;
};

// Works out the calls from the tables above without using the dispatcher, so the sweep compares
// two separate statements of the same rules.
QStringList expected(const Case& c)
{
    // the set-up's cancel prints nothing at all
    if (c.type == 99)
        return {};
    QStringList calls;
    // The entry and loan texts are additions that come before the main document, entry first. They
    // are added whatever the status, as only type 99 has returned by now.
    if (c.entry)
        calls << expectedCall({"PrintSaleDocument", Text, QStringLiteral("E")}, c.status);
    if (c.loan)
        calls << expectedCall({"PrintConsignmentDocument", TextNoCopies, QStringLiteral("S")}, c.status);
    Routine r;
    // The order of the branches is the precedence. Statuses 2 to 7 win over exchange lines, and
    // exchange lines win over the entry text: status 1 with both prints the E text and then the
    // exchange. An exchange without exchange lines, or an entry without them, adds no main
    // document.
    if (c.status >= 2 && c.status <= 7)
        r = choose(statusRow(c.status), c.type, c.column);
    else if (c.exchangeLines)
        r = choose(ExchangeRow, c.type, c.column);
    else if (!c.isExchange && !c.entry)
        r = choose(modelRow(c.model), c.type, c.column);
    // An empty string for None would still count as a list entry and fail the comparison with an
    // empty list.
    if (r.family != None)
        calls << expectedCall(r, c.status);
    return calls;
}

// Copies the case into a request, except exchangeLines: the dispatcher receives that as a separate
// argument or reads it from the program-wide flag, so callers have to supply it themselves.
DocumentPrintRequest requestOf(const Case& c)
{
    DocumentPrintRequest q;
    q.store = Store;
    q.number = Number;
    q.customerText = QStringLiteral("ANA");
    q.sellerText = QStringLiteral("BIA");
    // A valid date with an invalid time becomes midnight in QDateTime, so the request still holds
    // a valid moment.
    q.date = QDateTime(QDate(2024, 3, 1), QTime());
    q.status = c.status;
    q.printType = c.type;
    q.layoutModel = c.model;
    q.columnSetting = c.column;
    q.copies = Copies;
    q.isExchange = c.isExchange;
    q.extraEntryText = c.entry;
    q.extraLoanText = c.loan;
    return q;
}

class Dispatcher : public ::testing::Test {
protected:
    // Installs the format DateText is written in before each test body runs, so the expected dates
    // do not depend on a format left by another test.
    void SetUp() override { nucleo::SetShortDateFormat(QStringLiteral("dd/MM/yyyy")); }
    // A fresh fixture is built for each test, so the messages examined through shown() are those
    // of the current test.
    ScopedResponder responder;
};

} // namespace

// Walks 9 statuses, 5 types, 9 models and 32 flag settings, 12,960 cases in all. Statuses 0, 1 and
// 8 lie outside the status rows, and models 7 and 9 both exercise the default model row.
TEST_F(Dispatcher, EveryRowOfTheTable)
{
    int combinations = 0;
    std::map<QString, int> reached;
    for (int status : {0, 1, 2, 3, 4, 5, 6, 7, 8})
        for (int type : {0, 1, 2, 3, 99})
            for (int model : {0, 1, 2, 3, 4, 5, 6, 7, 9})
                for (int flags = 0; flags < 32; ++flags) {
                    // Each bit of flags drives one member, from column in bit 0 to loan in bit 4:
                    // flags 10 is 2 + 8, so exchangeLines and entry. The explicit bool() is
                    // required because narrowing an int inside braces does not compile.
                    const Case c{status, type, model, bool(flags & 1), bool(flags & 2), bool(flags & 4), bool(flags & 8), bool(flags & 16)};
                    Recorder r;
                    // Passing the exchange lines explicitly keeps the sweep independent of
                    // HasExchangeLines().
                    PrintDocumentByType(r, requestOf(c), c.exchangeLines);
                    const QStringList want = expected(c);
                    // ASSERT ends the test at the first mismatch, so one broken rule does not
                    // report thousands of cases; the streamed values identify the combination.
                    ASSERT_EQ(r.calls, want) << "status " << status << " type " << type << " model " << model << " column " << c.column
                                             << " exchange lines " << c.exchangeLines << " TROCA " << c.isExchange << " entry " << c.entry
                                             << " loan " << c.loan;
                    // Takes the text before the first parenthesis, so PrintQuote40(01,...) counts
                    // towards PrintQuote40 whatever its arguments.
                    for (const QString& call : r.calls)
                        ++reached[call.section(QLatin1Char('('), 0, 0)];
                    ++combinations;
                }
    // Has to be updated along with the value lists of the loops; it catches a list that was
    // shortened or extended by accident.
    EXPECT_EQ(combinations, 9 * 5 * 9 * 32);
    // every routine of the table is reached by some row
    for (const char* name : {"PrintPreSale40", "PrintPreSaleWithExecutor40", "PrintTransferNote40", "PrintPurchaseNote40", "PrintQuote40",
                             "PrintMiscExit40", "PrintReturn40", "PrintRequisition40", "PrintExchange40", "PreviewA4Document",
                             "PreviewA4DocumentWithLots", "PreviewPartsQuote", "PreviewCommercialInvoice", "PreviewButcherQuote",
                             "PreviewExchangeA4", "PreviewDeliveryReceipt", "PrintSaleDocument", "PrintPartsSaleDocument",
                             "PrintTransferDocument", "PrintExchangeDocument", "PrintConsignmentDocument"})
        EXPECT_GT(reached[QString::fromLatin1(name)], 0) << name;
    EXPECT_TRUE(responder->shown().isEmpty());
}

// The cases the table is easiest to get wrong, spelled out.
TEST_F(Dispatcher, NamedCases)
{
    // The expected calls are written out as literals instead of coming from expected(), so an
    // error in the tables above cannot hide here.
    struct Named {
        const char* what;
        Case c;
        QStringList calls;
    };
    const QString quoteA4 = QStringLiteral("PreviewA4Document(ORÇAMENTO,000123,01,01/03/2024,5,3)");
    // As an example, the purchase case has status 3, which ignores the type, and the column
    // setting picks the text transfer. The closing 3 in its expected call is the status, not the
    // copy count.
    for (const Named& n : {
             Named{"quote on type 0 prints nothing", {5, 0, 0, false, false, false, false, false}, {}},
             Named{"quote on type 1 prints the roll", {5, 1, 0, false, false, false, false, false},
                   {QStringLiteral("PrintQuote40(01,000123,5,01/03/2024,40)")}},
             Named{"quote on type 3 prints the A4 quote", {5, 3, 0, true, false, false, false, false}, {quoteA4}},
             Named{"purchase with the column setting prints the text transfer", {3, 1, 0, true, false, false, false, false},
                   {QStringLiteral("PrintTransferDocument(S,1,000123,01,01/03/2024,3)")}},
             Named{"a sale with TROCA and no exchange lines prints nothing", {1, 1, 0, false, false, true, false, false}, {}},
             Named{"the entry text blocks the sale", {1, 1, 0, false, false, false, true, false},
                   {QStringLiteral("PrintSaleDocument(E,1,000123,01,01/03/2024,1,3)")}},
             Named{"model 4 prints the commercial invoice on type 0", {1, 0, 4, false, false, false, false, false},
                   {QStringLiteral("PreviewCommercialInvoice(VENDA,000123,01,01/03/2024,1,3)")}},
             Named{"model 3 on the roll prints the pre-sale on type 2", {1, 2, 3, false, false, false, false, false},
                   {QStringLiteral("PrintPreSale40(01,000123,1,01/03/2024,40,3,nologo)")}},
             Named{"cancel prints no transfer", {2, 99, 0, false, false, false, true, true}, {}},
             Named{"exchange lines on type 0 print the exchange slip", {1, 0, 5, false, true, true, false, false},
                   {QStringLiteral("PrintExchange40(01,000123,1,01/03/2024,40)")}},
             Named{"the loan text goes before the document", {7, 2, 0, false, false, false, false, true},
                   {QStringLiteral("PrintConsignmentDocument(S,1,000123,01,01/03/2024,7)"),
                    QStringLiteral("PrintRequisition40(01,000123,7,01/03/2024,40)")}},
         }) {
        Recorder r;
        PrintDocumentByType(r, requestOf(n.c), n.c.exchangeLines);
        // EXPECT lets the remaining cases run after a failure, and the description names the one
        // that failed.
        EXPECT_EQ(r.calls, n.calls) << n.what;
    }
}

// The lookup comes before any printing: a missing document gives one message and no calls.
TEST_F(Dispatcher, ADocumentNotFoundPrintsNothingAndSaysSo)
{
    Recorder r;
    r.exists = false;
    // Entry and loan are switched on to show that the additional texts are held back too, not just
    // the main document.
    PrintDocumentByType(r, requestOf({1, 1, 0, false, false, false, true, true}), false);
    EXPECT_TRUE(r.calls.isEmpty());
    // ASSERT, because the checks below read the last message and make sense only if there was one.
    ASSERT_EQ(responder->shown().size(), 1);
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("DOCUMENTO NÃO LOCALIZADO!")));
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("000123")));

    // the program-wide flag is read at the call
    responder->clear();
    Recorder s;
    // HasExchangeLines() returns a reference to state shared by the whole program. It is put back
    // to false right after the call, before the check, so that later tests do not inherit it.
    HasExchangeLines() = true;
    // Without the third argument the dispatcher takes the flag's current value. The request itself
    // is an ordinary sale, so the exchange slip can come only from the flag.
    PrintDocumentByType(s, requestOf({1, 1, 0, false, false, false, false, false}));
    HasExchangeLines() = false;
    EXPECT_EQ(s.calls, QStringList{QStringLiteral("PrintExchange40(01,000123,1,01/03/2024,40)")});
}

// A stored document printed by its own exchange flag: an exchange prints
// its exchange document whatever the program-wide flag held, and a sale
// after an exchange prints as a sale (the flag left as the document's)
TEST_F(Dispatcher, AStoredDocumentPrintsByItsOwnExchangeFlag)
{
    // Both starting values are tried, since the outcome must depend on the document and not on
    // what was printed earlier.
    for (const bool before : {false, true}) {
        SCOPED_TRACE(before);
        Recorder exchange, sale;
        HasExchangeLines() = before;
        PrintStoredDocumentByType(exchange, requestOf({1, 1, 0, false, false, true, false, false}));
        EXPECT_EQ(exchange.calls, QStringList{QStringLiteral("PrintExchange40(01,000123,1,01/03/2024,40)")});
        // The call leaves the flag at the document's own value, which hands the sale below a flag
        // that is true.
        EXPECT_TRUE(HasExchangeLines());
        // The true in this case is exchangeLines, which requestOf() does not copy; the request
        // says only that the document is no exchange.
        PrintStoredDocumentByType(sale, requestOf({1, 1, 0, false, true, false, false, false}));
        EXPECT_EQ(sale.calls, expected({1, 1, 0, false, false, false, false, false}));
        // The flag ends false, so the next round and the following tests start from a known state.
        EXPECT_FALSE(HasExchangeLines());
    }
}

// The reprint of a customer's purchase from the children's register: the
// exchange document whatever the parameter, else by checkoutTipoImpressao
// and the shop's lot control, the A4 title by the document's nature.
TEST_F(Dispatcher, ACustomersPurchaseAgain)
{
    struct Reprint {
        const char* what;
        bool exchange;
        int parameter;
        bool lots;
        const char* nature;
        QStringList calls;
    };
    const QString sale = QStringLiteral("PreviewA4Document(VENDA,000123,01,01/03/2024,1,3)");
    // Lot control beats the nature: type 1 under lots keeps the title VENDA even for ORCAMENTO.
    // The nature is matched without regard to case, as cautela gives CAUTELA, and an unknown or
    // empty one falls back to VENDA.
    for (const Reprint& c : {
             Reprint{"exchange on type 0", true, 0, false, "VENDA", {QStringLiteral("PrintExchangeDocument(000123,01/03/2024,01,ANA,ZE)")}},
             Reprint{"exchange on type 1 under lots", true, 1, true, "VENDA",
                     {QStringLiteral("PrintExchangeDocument(000123,01/03/2024,01,ANA,ZE)")}},
             // as a reprint, one copy
             Reprint{"type 0: the text-mode sale document", false, 0, true, "ORCAMENTO",
                     {QStringLiteral("PrintSaleDocument(S,2,000123,01,01/03/2024,1,1)")}},
             Reprint{"type 1 under lots: the document with its lots", false, 1, true, "ORCAMENTO",
                     {QStringLiteral("PreviewA4DocumentWithLots(VENDA,000123,01,01/03/2024,1,3)")}},
             Reprint{"a quote", false, 1, false, "ORCAMENTO", {QStringLiteral("PreviewA4Document(ORÇAMENTO,000123,01,01/03/2024,1,3)")}},
             Reprint{"a loan", false, 1, false, "cautela", {QStringLiteral("PreviewA4Document(CAUTELA,000123,01,01/03/2024,1,3)")}},
             Reprint{"any other nature", false, 1, false, "VENDA A PRAZO", {sale}},
             Reprint{"no nature", false, 1, false, "", {sale}},
             Reprint{"type 3 prints nothing", false, 3, false, "VENDA", {}},
         }) {
        // No status is set on the purchase, yet the expected calls show 1: the reprint supplies
        // it.
        PurchaseReprint p;
        p.store = Store;
        p.number = Number;
        p.date = QDateTime(QDate(2024, 3, 1), QTime(10, 0));
        p.isExchange = c.exchange;
        p.printParameter = c.parameter;
        p.lotControl = c.lots;
        p.nature = QString::fromLatin1(c.nature);
        p.customerText = QStringLiteral("ANA");
        p.sellerText = QStringLiteral("ZE");
        // The A4 previews pass these 3 copies on, while the text-mode sale document is expected
        // with 1.
        p.copies = Copies;
        Recorder r;
        ReprintCustomerPurchase(r, p);
        EXPECT_EQ(r.calls, c.calls) << c.what;
    }
    // Type 3 printed nothing above without any message, unlike a missing document, which is
    // checked next.
    EXPECT_TRUE(responder->shown().isEmpty());
    Recorder gone;
    gone.exists = false;
    PurchaseReprint missing;
    missing.store = Store;
    missing.number = Number;
    missing.date = QDateTime(QDate(2024, 3, 1), QTime(0, 0));
    ReprintCustomerPurchase(gone, missing);
    EXPECT_TRUE(gone.calls.isEmpty());
    EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("DOCUMENTO NÃO LOCALIZADO!")));
}
