// The rules of the product searches on each engine: the query's parameters
// each member takes from its fields, the rows each set of parameters finds
// with the available quantity (stock less the open sales' reservations),
// the code lookups through indexes, the hand-over of the chosen product to
// the program and its sale screen, the label additions and the stock
// address of a model.

#include "backoffice/general/ProgramValues.h"
#include "backoffice/stock/products/tests/ProductModulesFixture.h"
#include "core/Dialect.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
using productsearch::Member;

namespace {

// Turns whole units into the scaled value stored in the database: one unit becomes 10000, as the
// parts cases below show with "000001|S|10000". Stock, reservations and prices of the catalogue
// all go through here.
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }

// A sale screen that records what it is handed.
class RecordingScreen : public productsearch::SaleScreen {
public:
    void setCodeField(const QString& code) override
    {
        field = code;
        // The last write alone would hide a code that was put in and then cleared, so the history
        // keeps the empty string as an entry of its own: such a pair reads {"000001", ""}.
        fieldHistory << code;
    }
    QString codeField() const override { return field; }
    void ChecaCodigo(const QString& code, const QString& operation, Money quantity) override
    {
        // The quantity appears as its database value, so 1,5 units read "000001|S|15000" and a
        // call with a zero quantity ends in "|0".
        entered << code + u'|' + operation + u'|' + QString::number(quantity.toDb().toLongLong());
    }
    QString field;
    QStringList fieldHistory, entered;
};

} // namespace

// The fixture has the same name as the class it tests, so inside its tests the tested class must
// be written productsearch::SearchRules; the bare name means this fixture.
class SearchRules : public ProductModulesTest {
protected:
    void SetUp() override
    {
        ProductModulesTest::SetUp();
        // The sale screen is installed by address, so the tests reset the recorder by assigning a
        // new RecordingScreen to this member: the address stays the same and later calls still
        // arrive here.
        productsearch::installSaleScreen(&screen);
    }

    // The catalogue of plain products the cases search: (line code, bar
    // code, name, brand, stock, reserved by open sales, sale price).
    void catalogue()
    {
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"01"_s}, {u"Descri"_s, u"ACME"_s}});
        insertRow(u"Marcas"_s, {{u"Codmar"_s, u"02"_s}, {u"Descri"_s, u"ZETA"_s}});
        insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"VESTUARIO"_s}});
        insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"MODA"_s}});
        struct P {
            const char* code;
            const char* barcode;
            const char* name;
            const char* brand;
            int stock, reserved, price;
            const char* reference;
        };
        // Stock less reserved gives the quantities the cases expect: 5 - 2 = 3 for 000001, 1 - 1 =
        // 0 for 000003, and -1 for 000004, which has no reservation. 000005 has stock, but its
        // name starts with an asterisk and no search is to return it.
        const P products[] = {
            {"000001", "7890000000011", "CAMISA POLO", "01", 5, 2, 50, "R1"},
            {"000002", "7890000000028", "CALÇA JEANS", "02", 0, 0, 90, ""},
            {"000003", "7890000000035", "CAMISA REGATA", "01", 1, 1, 0, "R3"},
            {"000004", "7890000000042", "BONÉ", "02", -1, 0, 30, ""},
            {"000005", "7890000000059", "*CAMISA VELHA", "01", 4, 0, 10, ""},
            {"123", "7890000000066", "MEIA", "01", 8, 0, 5, ""},
        };
        for (const P& p : products) {
            // Codes are plain ASCII, so Latin-1 decoding is enough here; the name below needs
            // UTF-8, or each accented letter of CALÇA and BONÉ would be stored as two wrong
            // characters.
            const QString code = QString::fromLatin1(p.code), barcode = QString::fromLatin1(p.barcode);
            insertRow(u"Linhas"_s, {{u"Codlin"_s, code}, {u"Codprd"_s, barcode}, {u"Nomlin"_s, QString::fromUtf8(p.name)},
                                    {u"Reffab"_s, QString::fromLatin1(p.reference)}, {u"Und"_s, u"UN"_s},
                                    {u"Codmar"_s, QString::fromLatin1(p.brand)}, {u"Codgrp"_s, u"01"_s}, {u"Codseg"_s, u"01"_s}});
            insertRow(u"Modelo"_s, {{u"Codmod"_s, code}, {u"Codlin"_s, code}});
            insertRow(u"Prodto"_s, {{u"Codprd"_s, barcode}, {u"Codlin"_s, code}, {u"CodMod"_s, code}, {u"Cod_Produto"_s, code},
                                    {u"QtdCaixa"_s, m(1)}});
            insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, barcode}, {u"Cod_Produto"_s, code}, {u"Codlin"_s, code},
                                   {u"Atual"_s, m(p.stock)}, {u"PrecoVenda"_s, m(p.price)}, {u"PrecoVenda2"_s, m(p.price)},
                                   {u"Endereco"_s, u"A1"_s}});
            if (p.reserved > 0)
                sale(barcode, p.reserved);
        }
        // an issued sale and a cancelled one reserve nothing
        sale(u"7890000000011"_s, 9, 1, 0);
        // The quantity 9 is larger than what is left of 000001, so a sale wrongly counted shows at
        // once: 3 - 9 would give -6 where the cases expect 3.
        sale(u"7890000000011"_s, 9, 0, 1);
    }
    // With both flags at zero the sale counts as open and reserves its quantity; setting issued or
    // cancelled to 1 takes the reservation away.
    void sale(const QString& barcode, int quantity, int issued = 0, int cancelled = 0)
    {
        // Header and item share this number, which ties them together. The counter is raised
        // before use and padded to six digits, so the first sale is 000001 and the next 000002.
        const QString number = QString::number(++m_sales).rightJustified(6, u'0');
        const QDateTime when(QDate(2026, 3, 2), QTime(10, 0));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"Dtanfi"_s, when}, {u"Status"_s, 1},
                                {u"Cupom"_s, issued}, {u"Cancelado"_s, cancelled}});
        insertRow(u"Iteven"_s, {{u"Numnfi"_s, number}, {u"Codloj"_s, u"01"_s}, {u"DTASAI"_s, when}, {u"Status"_s, 1},
                                {u"ITENS"_s, 1}, {u"Codprd"_s, barcode}, {u"Quanti"_s, m(quantity)}, {u"entsai"_s, u"S"_s}});
    }
    // The defaults stand for the back office outside label mode. In the cases, mode 2 is the
    // search opened by the sale screen and mode 3, with this profile, is the label mode.
    productsearch::Settings settings(const QString& profile = u"WJX"_s, int mode = 1) const
    {
        productsearch::Settings s;
        s.profile = profile;
        s.operationMode = mode;
        s.store = u"01"_s;
        return s;
    }
    productsearch::SearchRules rules(Member member, const productsearch::Settings& s)
    {
        return productsearch::SearchRules(member, nucleo(), *m_produto, *m_produtos, s);
    }
    // "code=available" of every row, in the order found.
    static QStringList found(const productsearch::SearchRules& r)
    {
        QStringList out;
        for (const QSqlRecord& x : r.rows())
            out << x.value(u"Codlin"_s).toString() + u'=' + QString::number(Money::fromDb(x.value(u"Disponivel"_s)).units());
        return out;
    }

    RecordingScreen screen;
    int m_sales = 0;
};

TEST_F(SearchRules, EachMemberFillsTheQueryFromItsFields)
{
    productsearch::Settings s = settings();
    productsearch::Fields f;
    f.code = u"789"_s;
    f.product = u"CAMISA"_s;
    f.reference = u"R1"_s;
    f.colour = u"AZUL"_s;
    f.size = u"G"_s;
    f.brand = u"ACME"_s;
    f.department = u"MODA"_s;
    f.sector = u"VEST"_s;
    f.price = u"12,50"_s;
    f.zeroed = true;
    const auto detailed = productsearch::parameters(Member::Detailed, f, s);
    EXPECT_EQ(detailed.L, u"%CAMISA%"_s);
    EXPECT_EQ(detailed.C, u"%R1%"_s);
    EXPECT_EQ(detailed.Cor, u"%AZUL%"_s);
    EXPECT_EQ(detailed.Tam, u"%G%"_s);
    EXPECT_EQ(detailed.M, u"%ACME%"_s);
    EXPECT_EQ(detailed.CP, u"%MODA%"_s);
    EXPECT_EQ(detailed.T, u"%VEST%"_s);
    // The code is passed as typed, without the wildcards the descriptive fields get. The price
    // "12,50" is read with a decimal comma and gives 1250 cents.
    EXPECT_EQ(detailed.Pv, u"789"_s);
    EXPECT_EQ(detailed.PrecoVenda, Money::fromCents(1250));
    EXPECT_EQ(detailed.Zerados, 1);
    EXPECT_EQ(detailed.Loja, u"01"_s);

    const auto partial = productsearch::parameters(Member::Partial, f, s);
    // A single percent sign matches any text, so colour and size do not narrow the partial search
    // although both were typed. The tick for zeroed stock is dropped as well.
    EXPECT_EQ(partial.Cor, u"%"_s);
    EXPECT_EQ(partial.Tam, u"%"_s);
    EXPECT_EQ(partial.Zerados, 0);
    EXPECT_EQ(partial.L, u"%CAMISA%"_s);

    const auto parts = productsearch::parameters(Member::Parts, f, s);
    EXPECT_EQ(parts.L, u"%CAMISA%"_s);
    EXPECT_EQ(parts.C, u"%R1%"_s);
    // The brand was typed as ACME, but the parts search leaves it out; "%%" matches as freely as
    // "%". A price left at zero likewise filters nothing.
    EXPECT_EQ(parts.M, u"%%"_s);
    EXPECT_EQ(parts.PrecoVenda, Money());

    // the quick search's one field: a number is a code, a text a description
    struct Case {
        QString typed;
        bool fromStart;
        QString L, Pv;
    };
    // Text that reads as a number goes to Pv and leaves the description open, even with a comma as
    // in "12,5". Other text goes to L, as "%CAMISA%" or, from the start, "CAMISA%"; Pv then stays
    // empty.
    const Case quick[] = {
        {u"123"_s, false, u"%%"_s, u"123"_s},
        {u"CAMISA"_s, false, u"%CAMISA%"_s, QString()},
        {u"CAMISA"_s, true, u"CAMISA%"_s, QString()},
        {u"12,5"_s, false, u"%%"_s, u"12,5"_s},
    };
    for (const Case& c : quick) {
        SCOPED_TRACE(c.typed.toStdString());
        s.descriptionFromStart = c.fromStart;
        productsearch::Fields q;
        q.code = c.typed;
        const auto p = productsearch::parameters(Member::Quick, q, s);
        EXPECT_EQ(p.L, c.L);
        EXPECT_EQ(p.Pv, c.Pv);
        EXPECT_EQ(p.C, u"%%"_s);
    }
    // an empty field lets everything through, from the start or not
    s.descriptionFromStart = true;
    EXPECT_EQ(productsearch::parameters(Member::Detailed, productsearch::Fields{}, s).C, u"%"_s);
}

TEST_F(SearchRules, ParameterSetsFindTheirRowsWithTheAvailableQuantity)
{
    catalogue();
    struct Case {
        const char* what;
        Member member;
        productsearch::Fields fields;
        bool fromStart;
        QStringList rows;   // line code = available (stock - reservations)
    };
    auto f = [](std::function<void(productsearch::Fields&)> set) {
        productsearch::Fields x;
        set(x);
        return x;
    };
    // Expected rows stand in the order of the product name: BONÉ, CALÇA JEANS, CAMISA POLO, CAMISA
    // REGATA, MEIA. The filters on zero, positive and negative look at what is available, not at
    // the stock: 000003 has 1 in stock and 1 reserved, so it counts as zero.
    const Case cases[] = {
        {"everything active", Member::Detailed, {}, false,
         {u"000004=-1"_s, u"000002=0"_s, u"000001=3"_s, u"000003=0"_s, u"123=8"_s}},
        {"description inside", Member::Detailed, f([](auto& x) { x.product = u"camisa"_s; }), false,
         {u"000001=3"_s, u"000003=0"_s}},
        {"description from the start", Member::Detailed, f([](auto& x) { x.product = u"AMISA"_s; }), true, {}},
        {"accents aside", Member::Detailed, f([](auto& x) { x.product = u"CALCA"_s; }), false, {u"000002=0"_s}},
        {"brand", Member::Detailed, f([](auto& x) { x.brand = u"ZETA"_s; }), false, {u"000004=-1"_s, u"000002=0"_s}},
        {"brand and department together", Member::Partial, f([](auto& x) {
             // Parts of the names are enough, and both filters must hold for a row. BONÉ and CALÇA
             // JEANS have the right department but the brand ZETA, so they drop out.
             x.brand = u"ACM"_s;
             x.department = u"MOD"_s;
         }),
         false, {u"000001=3"_s, u"000003=0"_s, u"123=8"_s}},
        {"brand and department disagreeing", Member::Partial, f([](auto& x) {
             x.brand = u"ACME"_s;
             x.department = u"ZETA"_s;
         }),
         false, {}},
        {"reference", Member::Detailed, f([](auto& x) { x.reference = u"R3"_s; }), false, {u"000003=0"_s}},
        {"price", Member::Detailed, f([](auto& x) { x.price = u"90,00"_s; }), false, {u"000002=0"_s}},
        {"only zero", Member::Detailed, f([](auto& x) { x.zeroed = true; }), false, {u"000002=0"_s, u"000003=0"_s}},
        {"only positive", Member::Detailed, f([](auto& x) { x.positives = true; }), false, {u"000001=3"_s, u"123=8"_s}},
        {"only negative", Member::Detailed, f([](auto& x) { x.negatives = true; }), false, {u"000004=-1"_s}},
        {"line code", Member::Detailed, f([](auto& x) { x.code = u"000001"_s; }), false, {u"000001=3"_s}},
        {"bar code", Member::Partial, f([](auto& x) { x.code = u"7890000000035"_s; }), false, {u"000003=0"_s}},
        {"a code ignores the rest", Member::Detailed, f([](auto& x) {
             // 000001 is of brand ACME, so the brand filter alone would exclude it. The case still
             // expects the row, because a typed code switches the other filters off.
             x.code = u"000001"_s;
             x.brand = u"ZETA"_s;
         }),
         false, {u"000001=3"_s}},
        {"quick 123 is the code 123", Member::Quick, f([](auto& x) { x.code = u"123"_s; }), false, {u"123=8"_s}},
        {"quick CAMISA is a description", Member::Quick, f([](auto& x) { x.code = u"CAMISA"_s; }), false,
         {u"000001=3"_s, u"000003=0"_s}},
        {"parts by reference", Member::Parts, f([](auto& x) { x.reference = u"R1"_s; }), false, {u"000001=3"_s}},
        {"an inactive line is never found", Member::Detailed, f([](auto& x) { x.code = u"000005"_s; }), false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        productsearch::Settings s = settings();
        s.descriptionFromStart = c.fromStart;
        auto r = rules(c.member, s);
        const int target = r.search(c.fields);
        EXPECT_EQ(found(r), c.rows);
        // search returns the row to select: 0, the first, when these cases find something, and -1
        // when nothing is found.
        EXPECT_EQ(target, c.rows.isEmpty() ? -1 : 0);
    }
}

TEST_F(SearchRules, CodeLookupsGoThroughIndexes)
{
    catalogue();
    const db::Dialect d = db::Dialect::of(db());
    const bool pg = d.isPostgres();
    // With only a handful of rows PostgreSQL would prefer to read a table whole even where an
    // index fits. Turning sequential scans off makes it take an index wherever one can serve, so a
    // plan that still reads a table whole has no index to use.
    if (pg)
        sql(u"SET enable_seqscan = off"_s);
    struct Case {
        const char* what;
        int tipo;
        QString code;
    };
    const Case cases[] = {
        {"plain product by line or bar code", 0, u"000001"_s},
        {"size-grid product by internal or bar code", 1, u"7890000000011"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TdtmProduto::ProductSearch p;
        p.Tipo = c.tipo;
        p.Pv = c.code;
        const TdtmProduto::Statement st = TdtmProduto::ProductSearchStatement(d, p);
        // PostgreSQL plans no prepared EXPLAIN: its values go in as literals
        QString text = st.sql;
        QVariantList params = st.params;
        if (pg) {
            for (const QVariant& v : st.params) {
                // Each value replaces the first placeholder still left, so the values must be
                // taken in the order of the parameters. Running out of placeholders fails the test
                // here instead of replacing at -1.
                const int at = int(text.indexOf(u'?'));
                ASSERT_GE(at, 0);
                const QString literal = v.typeId() == QMetaType::QString ? u"'"_s + v.toString() + u"'"_s : v.toString();
                text.replace(at, 1, literal);
            }
            params.clear();
        }
        const QList<QSqlRecord> plan = db::fetchAll(db(), (pg ? u"EXPLAIN "_s : u"EXPLAIN QUERY PLAN "_s) + text, params);
        // a catalogue, stock or document table read whole: a scan on SQLite;
        // on PostgreSQL a node over one of them without an index condition
        static const QRegularExpression sqliteScan(u"^SCAN (l|p|e|mo|n|i)\\b"_s);
        // The SQLite pattern goes by the aliases of the query's tables, because its plan names
        // those; a lookup through an index begins with SEARCH and does not match. The PostgreSQL
        // pattern takes sequential and index scans alike, since an index scan without a condition
        // also reads the whole table; the condition is checked below.
        static const QRegularExpression pgNode(u"Scan (using \\S+ )?on (linhas|prodto|estoq|modelo|notven|iteven)\\b"_s);
        QStringList steps;
        // PostgreSQL returns its plan as one text column; SQLite returns four, of which the last,
        // at index 3, holds the description.
        for (const QSqlRecord& r : plan)
            steps << r.value(pg ? 0 : 3).toString();
        QStringList scans;
        for (int i = 0; i < steps.size(); ++i) {
            if (!pg) {
                if (sqliteScan.match(steps[i]).hasMatch())
                    scans << steps[i];
                continue;
            }
            if (!pgNode.match(steps[i]).hasMatch())
                continue;
            bool bounded = false;
            // The lines after a node, up to the next arrow, are its own details. "Index Scan using
            // x on linhas l" followed by "Index Cond: ..." is bounded; the same node with just a
            // "Filter:" line is not, and is reported.
            for (int j = i + 1; j < steps.size() && !steps[j].contains(u"->"_s); ++j)
                bounded |= steps[j].contains(u"Index Cond:"_s) || steps[j].contains(u"Recheck Cond:"_s);
            if (!bounded)
                scans << steps[i];
        }
        EXPECT_TRUE(scans.isEmpty()) << scans.join(u" | "_s).toStdString();
        // The statement itself runs with its parameters bound, unlike the EXPLAIN text built above
        // for PostgreSQL. Both codes belong to product 000001, so one row is right in both cases.
        EXPECT_EQ(db::fetchAll(db(), st.sql, st.params).size(), 1);
    }
}

TEST_F(SearchRules, TheChosenProductReachesTheProgramAndItsSaleScreen)
{
    catalogue();
    // This value comes back as the operation in the expected ChecaCodigo calls, "000001|E|0". The
    // quick search test leaves it alone and expects S there.
    currentSale().WorkRecord.tipoNatureza = u"E"_s;
    struct Case {
        const char* what;
        QString profile;
        int mode;
        Member member;
        enum { Enter, DoubleClick, Retail, Wholesale } how;
        bool returnsBarcode;
        QString code;          // SearchResultCode afterwards
        QString priceKind;
        QStringList fields;    // what went into the code field, in order
        QStringList entered;   // ChecaCodigo calls
    };
    const QString barcode = u"7890000000011"_s, id = u"000001"_s;
    // plain products show their line code as the bar code of the search
    const Case cases[] = {
        {"back office", u"WJX"_s, 1, Member::Detailed, Case::Enter, false, id, u"VAREJO"_s, {}, {}},
        {"attendance, detailed: the internal code", u"ATENDIMENTO"_s, 2, Member::Detailed, Case::Enter, false, id, u"VAREJO"_s,
         {id, u""_s}, {id + u"|E|0"_s}},
        {"attendance, partial", u"ATENDIMENTO"_s, 2, Member::Partial, Case::Enter, false, id, u"VAREJO"_s, {id, u""_s},
         {id + u"|E|0"_s}},
        {"till, Enter: the code field only", u"CAIXA"_s, 2, Member::Detailed, Case::Enter, false, id, u"VAREJO"_s, {id}, {}},
        {"till, double click enters it", u"CAIXA"_s, 2, Member::Detailed, Case::DoubleClick, false, id, u"ATACADO"_s,
         {id, u""_s}, {id + u"|E|0"_s}},
        {"only the bar code asked", u"ATENDIMENTO"_s, 2, Member::Detailed, Case::Enter, true, id, u"VAREJO"_s, {}, {}},
        {"not opened by the sale screen", u"ATENDIMENTO"_s, 1, Member::Detailed, Case::Enter, false, id, u"VAREJO"_s, {}, {}},
        {"wholesale", u"ATENDIMENTO"_s, 2, Member::Detailed, Case::Wholesale, false, id, u"ATACADO"_s, {id, u""_s},
         {id + u"|E|0"_s}},
        {"partial in the back office: F5 chooses", u"WJX"_s, 1, Member::Partial, Case::Wholesale, false, id, u"ATACADO"_s, {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        screen = RecordingScreen();
        // The result is one object for the whole program, so without this reset a case could pass
        // on the code or flags left by the case before.
        productsearch::SearchResult::instance() = productsearch::SearchResult();
        // Starts as ATACADO so that a change is visible: Enter must turn it into VAREJO, while the
        // double click case expects it untouched.
        productsearch::SearchResult::instance().priceKind = u"ATACADO"_s;
        productsearch::SearchResult::instance().returnsBarcode = c.returnsBarcode;
        productsearch::Settings s = settings(c.profile, c.mode);
        s.wholesale = true;
        auto r = rules(c.member, s);
        productsearch::Fields f;
        f.code = barcode;
        ASSERT_EQ(r.search(f), 0);
        switch (c.how) {
        case Case::Enter: EXPECT_TRUE(r.chooseByEnter(0)); break;
        case Case::DoubleClick: EXPECT_TRUE(r.chooseByDoubleClick(0)); break;
        case Case::Retail: EXPECT_TRUE(r.chooseWithPriceKind(0, false)); break;
        case Case::Wholesale: EXPECT_TRUE(r.chooseWithPriceKind(0, true)); break;
        }
        const productsearch::SearchResult& out = productsearch::SearchResult::instance();
        EXPECT_EQ(out.code, c.code);
        EXPECT_EQ(out.priceKind, c.priceKind);
        EXPECT_EQ(screen.fieldHistory, c.fields);
        EXPECT_EQ(screen.entered, c.entered);
        if (c.how == Case::Enter) {
            // The hand-over carries the stock of 5, not the 3 available after the reservation.
            EXPECT_EQ(out.stock, Money::fromUnits(5));
            EXPECT_EQ(out.entryFlags, (std::array<bool, 3>{false, true, true}));
        }
        if (c.how == Case::Wholesale) {
            EXPECT_EQ(out.entryFlags, (std::array<bool, 3>{false, false, true}));
        }
    }
    // F5 and F6 of the detailed search do nothing in the back office
    auto office = rules(Member::Detailed, settings());
    productsearch::Fields f;
    f.code = barcode;
    office.search(f);
    // Emptied first, so that the check after the refused key proves that nothing was written; the
    // cases above leave a code behind.
    productsearch::SearchResult::instance().code.clear();
    EXPECT_FALSE(office.chooseWithPriceKind(0, false));
    EXPECT_TRUE(productsearch::SearchResult::instance().code.isEmpty());
    // Esc leaves no code for the opener
    office.chooseByEnter(0);
    // A code is chosen just before, so there is something for cancel to wipe.
    office.cancel();
    EXPECT_TRUE(productsearch::SearchResult::instance().code.isEmpty());
}

TEST_F(SearchRules, PartsAreChosenWithTheirQuantity)
{
    catalogue();
    struct Case {
        const char* typed;
        bool valid;
        QString entered;
    };
    const Case cases[] = {{"01", true, u"000001|S|10000"_s}, {"1,5", true, u"000001|S|15000"_s}, {"abc", false, QString()}};
    for (bool close : {false, true}) {
        SCOPED_TRACE(close);
        screen = RecordingScreen();
        productsearch::Settings s = settings(u"ATENDIMENTO"_s, 2);
        s.closeAfterPart = close;
        auto r = rules(Member::Parts, s);
        productsearch::Fields f;
        f.code = u"000001"_s;
        ASSERT_EQ(r.search(f), 0);
        QStringList expected;
        for (const Case& c : cases) {
            // No value means that the quantity could not be read and nothing was entered. A value
            // means that the part went through, and tells whether the window is to close.
            const std::optional<bool> done = r.chooseWithQuantity(0, QString::fromLatin1(c.typed));
            EXPECT_EQ(done.has_value(), c.valid) << c.typed;
            if (done) {
                EXPECT_EQ(*done, close);
            }
            if (c.valid)
                expected << c.entered;
        }
        // each part went to the sale screen with its own quantity
        EXPECT_EQ(screen.entered, expected);
    }
    // outside the sale screen, the attendance program gets the code in its field
    screen = RecordingScreen();
    auto other = rules(Member::Parts, settings(u"ATENDIMENTO"_s, 1));
    productsearch::Fields f;
    f.code = u"000001"_s;
    other.search(f);
    // Mode 1 is not the sale screen: just the code arrives, it stays in the field, and the
    // quantity 2 is not handed on.
    other.chooseWithQuantity(0, u"2"_s);
    EXPECT_EQ(screen.fieldHistory, QStringList{u"000001"_s});
    EXPECT_TRUE(screen.entered.isEmpty());
}

TEST_F(SearchRules, LabelModeAddsTheRowsOfEachMember)
{
    catalogue();
    struct Case {
        Member member;
        QStringList items;   // code=quantity
    };
    // Stock and availability differ for 000001 (5 and 3) and 000003 (1 and 0). The detailed search
    // therefore omits 000003, while the partial search gives it 1 and passes on the zero and
    // negative rows too.
    const Case cases[] = {
        // the detailed search only what is available, with that quantity
        {Member::Detailed, {u"000001=3"_s, u"123=8"_s}},
        // the partial search every row, with its stock
        {Member::Partial, {u"000004=-1"_s, u"000002=0"_s, u"000001=5"_s, u"000003=1"_s, u"123=8"_s}},
    };
    for (const Case& c : cases) {
        auto r = rules(c.member, settings(u"WJX"_s, 3));
        r.search({});
        ASSERT_TRUE(r.labelMode());
        QStringList got;
        for (const productsearch::LabelItem& i : r.labelItems())
            got << i.code + u'=' + QString::number(i.quantity.units());
        EXPECT_EQ(got, c.items);
    }
    // Label mode needs both the profile and the mode; each of these two lines changes one of them.
    EXPECT_FALSE(rules(Member::Detailed, settings(u"WJX"_s, 1)).labelMode());
    EXPECT_FALSE(rules(Member::Detailed, settings(u"ATENDIMENTO"_s, 3)).labelMode());
}

TEST_F(SearchRules, AStockAddressCoversTheWholeModelInEveryStore)
{
    insertRow(u"Modelo"_s, {{u"Codmod"_s, u"M1"_s}, {u"Codlin"_s, u"L1"_s}});
    for (const char* size : {"P", "G"}) {
        const QString codprd = u"A"_s + QString::fromLatin1(size);
        insertRow(u"Prodto"_s, {{u"Codprd"_s, codprd}, {u"Cod_Produto"_s, codprd}, {u"Codlin"_s, u"L1"_s}, {u"CodMod"_s, u"M1"_s},
                                {u"Codtam"_s, QString::fromLatin1(size)}});
        insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, codprd}, {u"Cod_Produto"_s, codprd}, {u"Endereco"_s, u"OLD"_s}});
    }
    // a store where one size has a row and the other none
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"02"_s}, {u"Codprd"_s, u"AP"_s}, {u"Cod_Produto"_s, u"AP"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"B1"_s}, {u"Cod_Produto"_s, u"B1"_s}, {u"Codlin"_s, u"L2"_s}, {u"CodMod"_s, u"M2"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"B1"_s}, {u"Cod_Produto"_s, u"B1"_s}, {u"Endereco"_s, u"KEEP"_s}});
    // Three stock rows belong to M1: AP and AG in store 01 and AP in store 02. Existing rows are
    // updated and none is created for AG in store 02, or the count would be 4.
    EXPECT_EQ(productsearch::SetModelStockAddress(nucleo(), u"M1"_s, u"PRATELEIRA 3"_s), 3);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE Endereco = 'PRATELEIRA 3'"_s).toInt(), 3);
    EXPECT_EQ(value(u"SELECT Endereco FROM Estoq WHERE Codprd = 'B1'"_s).toString(), u"KEEP"_s);
    // an empty address clears the model's
    productsearch::SetModelStockAddress(nucleo(), u"M1"_s, QString());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Estoq WHERE COALESCE(Endereco, '') = ''"_s).toInt(), 3);
    // 201 characters are one more than the address window lets anyone type, and the rule refuses
    // them by itself.
    EXPECT_THROW(productsearch::SetModelStockAddress(nucleo(), u"M1"_s, QString(201, u'X')), ProductError);
}

TEST_F(SearchRules, TheQuickSearchShowsTheFirstRowThenChoosesIt)
{
    catalogue();
    auto r = rules(Member::Quick, settings(u"ATENDIMENTO"_s, 2));
    // the first Enter searches, nothing is shown yet
    EXPECT_FALSE(r.quickEnter(u"123"_s, QString()));
    // The description joins name and brand, with two spaces before the bracket, and this exact
    // text goes back into the next quickEnter.
    const productsearch::QuickDisplay d = r.quickDisplay();
    EXPECT_EQ(d.description, u"MEIA  (ACME)"_s);
    EXPECT_EQ(d.price, u"R$ 5,00"_s);
    EXPECT_EQ(d.brand, u"ACME"_s);
    EXPECT_EQ(d.department, u"MODA"_s);
    // the second chooses what is shown, with its bar code
    EXPECT_TRUE(r.quickEnter(u"123"_s, d.description));
    EXPECT_EQ(screen.entered, QStringList{u"123|S|0"_s});
    // The not-found text fills the description box too, so it must not count as a product on show:
    // Enter searches again and chooses nothing.
    EXPECT_FALSE(r.quickEnter(u"XYZ"_s, productsearch::SearchRules::NotFoundText()));
    const productsearch::QuickDisplay none = r.quickDisplay();
    EXPECT_EQ(none.description, u"PRODUTO NÃO CADASTRADO"_s);
    EXPECT_EQ(none.price, u"R$ 0,00"_s);
    EXPECT_TRUE(none.brand.isEmpty());
}
