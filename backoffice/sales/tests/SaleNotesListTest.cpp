// The sale-notes list: its query under each filter and sort, the cursor's
// return to the last note, and the search and the filter over the list's
// values.

#include "backoffice/sales/SaleNoteSearch.h"
#include "backoffice/sales/tests/SaleNotesFixture.h"

// Open resets the FilterState it was given rather than starting from it. The list writes through
// to the fixture's member, which is why the checks read state and not the list.
TEST_F(SaleNotes, OpeningShowsTheWholeCurrentMonthSortedByDate)
{
    // These leftovers differ from what Open must leave behind. An untouched state could pass the
    // checks even if Open reset nothing.
    state.customer = u"MARIA"_s;
    state.company = u"ALFA"_s;
    state.cfop = u"5102"_s;
    state.sortColumn = 5;
    state.filterOn = false;
    salenotes::SaleNotesList list(nucleo(), state);
    list.Open(QDate(2026, 3, 20));
    EXPECT_EQ(state.from, u"01/03/2026"_s);
    EXPECT_EQ(state.to, u"31/03/2026"_s);
    EXPECT_TRUE(state.customer.isEmpty() && state.company.isEmpty() && state.cfop.isEmpty());
    EXPECT_EQ(state.sortColumn, 1);
    EXPECT_TRUE(state.filterOn);
    EXPECT_EQ(salenotes::FilterIndicator(state.filterOn), u"F6 - Filtro (Ativado)"_s);
    // the last day counts whole (000003 is of 18:00)
    EXPECT_EQ(numbers(list.rows()), (QStringList{u"000001"_s, u"000002"_s, u"000003"_s}));
    // Empresa holds the fantasy name here; the search tested further down fills the column of that
    // name with the legal name.
    EXPECT_EQ(list.rows().first().value(u"Empresa"_s).toString(), u"ALFA LOJA"_s);
    EXPECT_EQ(list.rows().first().value(u"Cliente"_s).toString(), u"MARIA D'ÁVILA"_s);
    EXPECT_EQ(list.current(), 0);
}

TEST_F(SaleNotes, FilterTextsAreValuesOfTheirColumns)
{
    struct Case {
        const char* customer;
        const char* company;
        const char* cfop;
        QStringList expected;
    };
    // A CFOP of "%" read as a wildcard would match 5102 and 6102 alike and list all three notes.
    // The last case needs its filters to hold together: 000001 also fits ALFA and 5102 and drops
    // out through the customer alone.
    const QList<Case> cases{
        {"D'ÁVILA", "", "", {u"000001"_s}},
        {"d'avila", "", "", {u"000001"_s}},                     // without regard to case and accents
        {"50%", "", "", {u"000002"_s}},
        {"X' OR '1'='1", "", "", {}},                            // a quote changes no SQL
        {"", "alfa", "", {u"000001"_s, u"000003"_s}},            // the fantasy name
        {"", "COMERCIO", "", {}},                                // not the legal name
        {"", "", "6102", {u"000002"_s}},
        {"", "", "%", {}},                                       // the text typed, "%" too, between the wildcards
        {"ANA", "ALFA", "5102", {u"000003"_s}},
    };
    for (const Case& c : cases) {
        state.from = u"01/03/2026"_s;
        state.to = u"31/03/2026"_s;
        // The case texts are UTF-8. Read as Latin-1, the two bytes of Á would become two
        // characters and the first case would find nothing.
        state.customer = QString::fromUtf8(c.customer);
        state.company = QString::fromUtf8(c.company);
        state.cfop = QString::fromUtf8(c.cfop);
        salenotes::SaleNotesList list(nucleo(), state);
        list.Ativa_Consulta_NotasdeVenda();
        EXPECT_EQ(numbers(list.rows()), c.expected) << c.customer << "|" << c.company << "|" << c.cfop;
    }
    EXPECT_EQ(value(u"select count(*) from Clientes"_s).toInt(), 3);
}

TEST_F(SaleNotes, EachColumnSortsByItsOrder)
{
    struct Case {
        int column;
        QStringList expected;
    };
    // The notes 000001, 000002 and 000003 have values of 100, 50 and 75, so column 5 gives 000002,
    // 000003, 000001. In column 3 the two notes of store 01 share a legal name, and the date that
    // comes next in the order puts 2 March before 31 March. Column 6 looks at the cancelled flag
    // first, so 000003 comes last although it was never confirmed.
    const QList<Case> cases{
        {0, {u"000001"_s, u"000002"_s, u"000003"_s}},
        {1, {u"000001"_s, u"000002"_s, u"000003"_s}},
        {2, {u"000001"_s, u"000003"_s, u"000002"_s}},
        {3, {u"000002"_s, u"000001"_s, u"000003"_s}},   // by legal name: store 02 is ALFA COMERCIO
        {4, {u"000003"_s, u"000002"_s, u"000001"_s}},
        {5, {u"000002"_s, u"000003"_s, u"000001"_s}},
        {6, {u"000002"_s, u"000001"_s, u"000003"_s}},   // cancelled, then confirmed; null flags as 0
        {7, {u"000002"_s, u"000003"_s, u"000001"_s}},
        {42, {u"000001"_s, u"000002"_s, u"000003"_s}},
    };
    state.from = u"01/03/2026"_s;
    state.to = u"31/03/2026"_s;
    salenotes::SaleNotesList list(nucleo(), state);
    for (const Case& c : cases) {
        // Ordena_Lista runs the query itself: nothing has filled the list beforehand.
        list.Ordena_Lista(c.column);
        // Even the unknown 42 stays in the state. The fall-back to the number order happens when
        // OrderByClause builds its text, so code that reads sortColumn can meet values outside 0
        // to 7.
        EXPECT_EQ(state.sortColumn, c.column);
        EXPECT_EQ(numbers(list.rows()), c.expected) << c.column;
    }
    EXPECT_EQ(salenotes::OrderByClause(3), u"Order by E.Razsoc,P1.Dtanfi,P1.Numnfi,C.Nomcli"_s);
    EXPECT_EQ(salenotes::OrderByClause(42), u"Order by P1.Numnfi,P1.Dtanfi,E.Razsoc,C.Nomcli"_s);
}

// The kept key lives in the state, not in the rows, so it survives a new query. The query then
// looks for the note again and settles on row 0 when no row matches.
TEST_F(SaleNotes, TheCursorGoesBackToTheLastNote)
{
    state.from = u"01/03/2026"_s;
    state.to = u"31/03/2026"_s;
    salenotes::SaleNotesList list(nucleo(), state);
    list.Ativa_Consulta_NotasdeVenda();
    list.setCurrent(1);
    list.KeepCurrentKey();
    EXPECT_EQ(state.lastNumber, u"000002"_s);
    EXPECT_EQ(state.lastStore, u"02"_s);
    EXPECT_EQ(state.lastDate, u"15/03/2026"_s);
    // Column 5 moves 000002 from row 1 to row 0 and column 1 moves it back. Without the kept key
    // the second query would leave the cursor on 000001.
    list.Ordena_Lista(5);   // 000002 comes first now
    list.Ordena_Lista(1);
    EXPECT_EQ(list.currentValue(u"Numnfi"_s).toString(), u"000002"_s);
    // Null flags count as open. One flag is enough to close a note: 000001 is confirmed but not
    // cancelled, 000003 the reverse.
    EXPECT_FALSE(list.CurrentIsClosed());

    // the same number in another store is another note: no move
    state.lastStore = u"01"_s;
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_EQ(list.current(), 0);
    EXPECT_TRUE(list.CurrentIsClosed());   // 000001 is confirmed

    // before a new note: the last row's key
    list.KeepLastRowKey();
    // The key comes from the last row wherever the cursor is: it stands on row 0 here, and the key
    // is that of row 2.
    EXPECT_EQ(state.lastNumber, u"000003"_s);
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_EQ(list.current(), 2);
    EXPECT_TRUE(list.CurrentIsClosed());   // cancelled

    // a period that is no date lists nothing
    state.to = u"32/03/2026"_s;
    // The period is kept as typed text, so a bad date comes to light when the query runs. The
    // three rows of the query before must go, and the wait indicator must be down again.
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_EQ(responder->lastText(), u"Data Inválida !!!"_s);
    EXPECT_FALSE(responder->waitVisible());
}

TEST_F(SaleNotes, SearchFindsByNumberDateCompanyAndObservation)
{
    struct Case {
        const char* number;
        const char* date;
        const char* company;
        const char* observation;
        QStringList expected;
    };
    // The empty observation of 000002 is found, the null one of 000003 is not, whatever the other
    // fields say. The date is a lower bound with no upper one, so 16/03/2026 leaves 000004 of
    // April. 000005 has an observation but another Status and stays out.
    const QList<Case> cases{
        {"", "", "", "", {u"000001"_s, u"000002"_s, u"000004"_s}},   // from 01/01/1900, an observation not null
        {"3", "", "", "", {}},                                        // 000003 has no observation
        {"", "16/03/2026", "", "", {u"000004"_s}},
        {"", "", "alfa", "", {u"000002"_s}},                          // the legal name
        {"", "", "", "entre", {u"000001"_s}},
        {"0'1", "", "", "", {}},
    };
    salenotes::SaleNoteSearch search(nucleo(), state);
    for (const Case& c : cases) {
        search.Search(QString::fromUtf8(c.number), QString::fromUtf8(c.date), QString::fromUtf8(c.company), QString::fromUtf8(c.observation));
        EXPECT_EQ(numbers(search.rows()), c.expected) << c.number << "|" << c.date << "|" << c.company << "|" << c.observation;
    }
    EXPECT_EQ(search.Search(QString(), u"31/02/2026"_s, QString(), QString()), 0);
    EXPECT_EQ(responder->lastText(), u"Data Inválida !!!"_s);
    EXPECT_FALSE(salenotes::SaleNoteSearch::CheckDate(u"99/99/2026"_s));
    // An empty date passes because Search takes it as no limit and starts from 01/01/1900.
    EXPECT_TRUE(salenotes::SaleNoteSearch::CheckDate(QString()));
    EXPECT_EQ(search.ObservationCaption(), u"OBSERVAÇÃO"_s);
    setParameter(u"GeralProdutoTipoCadastro"_s, 2);
    // The parameter is read at the call: the same search object changes its caption once the value
    // is 2.
    EXPECT_EQ(search.ObservationCaption(), u"RPD"_s);
    EXPECT_FALSE(search.Choose());   // an empty grid

    // choosing a note leaves the list showing exactly its day, on it
    state.customer = u"MARIA"_s;
    state.company = u"ALFA"_s;
    state.cfop = u"6102"_s;
    // A fatal check, since rows().first() and Choose need a row to work on.
    ASSERT_EQ(search.Search(u"2"_s, QString(), QString(), QString()), 1);
    EXPECT_EQ(search.rows().first().value(u"Empresa"_s).toString(), u"ALFA COMERCIO"_s);
    ASSERT_TRUE(search.Choose());
    EXPECT_EQ(state.from, u"15/03/2026"_s);
    EXPECT_EQ(state.to, u"15/03/2026"_s);
    EXPECT_TRUE(state.customer.isEmpty() && state.company.isEmpty());
    // Choose clears customer and company but leaves the CFOP. Here it is that of 000002 itself, so
    // the list still holds the chosen note.
    EXPECT_EQ(state.cfop, u"6102"_s);
    salenotes::SaleNotesList list(nucleo(), state);
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_EQ(numbers(list.rows()), QStringList{u"000002"_s});
    EXPECT_EQ(list.currentValue(u"Numnfi"_s).toString(), u"000002"_s);
}

TEST_F(SaleNotes, FilterShowsTheFiltersInUseAndCopiesItsValues)
{
    struct Load {
        const char* from;
        const char* to;
        const char* customer;
        bool byDate;
        bool byCustomer;
    };
    // The date box is ticked when the period is narrower than 01/01/1900 to 31/12/2050. An end of
    // 15/12/2050 sorts before that limit and ticks it; 31/12/2099 sorts after it and does not.
    const QList<Load> loads{
        {"01/03/2026", "31/03/2026", "MARIA", true, true},
        {"01/01/1900", "31/12/2050", "", false, false},
        {"01/01/1900", "15/12/2050", "", true, false},   // compared as texts
        {"01/01/1900", "31/12/2099", "", false, false},
    };
    salenotes::SaleNoteFilter filter(nucleo(), state);
    for (const Load& l : loads) {
        state.from = QString::fromUtf8(l.from);
        state.to = QString::fromUtf8(l.to);
        state.customer = QString::fromUtf8(l.customer);
        state.company = u"ALFA"_s;
        filter.Load();
        EXPECT_EQ(filter.byDate, l.byDate) << l.from << " " << l.to;
        EXPECT_EQ(filter.byCustomer, l.byCustomer) << l.customer;
        EXPECT_EQ(filter.customer, state.customer);
        EXPECT_TRUE(filter.byCompany);
        EXPECT_EQ(filter.company, u"ALFA"_s);
        EXPECT_FALSE(filter.byCfop);
        EXPECT_TRUE(filter.cfop.isEmpty());
    }

    state.from = u"01/03/2026"_s;
    state.to = u"31/03/2026"_s;
    state.customer = u"JOAO"_s;
    filter.Load();
    filter.SetByCompany(false);
    EXPECT_TRUE(filter.company.isEmpty());
    filter.SetByCustomer(false);
    EXPECT_TRUE(filter.customer.isEmpty());
    // Unticking blanked the filter's own copy; ticking again brings back the text that was loaded.
    filter.SetByCustomer(true);
    EXPECT_EQ(filter.customer, u"JOAO"_s);
    // An unticked date box does not blank the period but widens it to the open span, so the query
    // still gets two dates.
    filter.SetByDate(false);
    EXPECT_EQ(filter.from, u"01/01/1900"_s);
    EXPECT_EQ(filter.to, u"31/12/2050"_s);
    filter.SetByDate(true);
    EXPECT_EQ(filter.from, u"01/03/2026"_s);
    filter.SetByDate(false);
    filter.Ok();
    // another box ticked: the filter is still on
    EXPECT_TRUE(state.filterOn);
    EXPECT_EQ(state.from, u"01/01/1900"_s);
    EXPECT_EQ(state.to, u"31/12/2050"_s);
    EXPECT_TRUE(state.company.isEmpty());
    salenotes::SaleNotesList list(nucleo(), state);
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_EQ(numbers(list.rows()), QStringList{u"000002"_s});

    filter.SetByCustomer(false);
    // With the last box cleared, Ok turns the filter off by itself, and the list then reaches the
    // April note as well.
    filter.Ok();
    EXPECT_FALSE(state.filterOn);
    EXPECT_EQ(salenotes::FilterIndicator(state.filterOn), u"F6 - Filtro (Desativado)"_s);
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_EQ(numbers(list.rows()), (QStringList{u"000001"_s, u"000002"_s, u"000003"_s, u"000004"_s}));

    // the US form of the end of the period reads as that date
    setParameter(u"GeralPadraoConfigWin"_s, 1);
    filter.Load();
    filter.SetByDate(false);
    EXPECT_EQ(filter.to, u"12/31/2050"_s);
    filter.Ok();
    // Read day first, 12/31/2050 would have a month 31 and be refused like 32/03/2026 above, with
    // no rows. The four notes show that it was taken as 31 December.
    list.Ativa_Consulta_NotasdeVenda();
    EXPECT_EQ(list.rows().size(), 4);

    EXPECT_FALSE(salenotes::SaleNoteFilter::CheckDate(u"31/02/2026"_s));
    // This text has no space before the exclamation marks, unlike the one of the list and the
    // search.
    EXPECT_EQ(responder->lastText(), u"Data Inválida!!!"_s);
    EXPECT_TRUE(salenotes::SaleNoteFilter::CheckDate(u"28/02/2026"_s));
}
