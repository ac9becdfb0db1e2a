// The attendance's rules over a complete database: the session's work
// lines and their rules, item entry with its codes, labels and kits, the
// price cascade, the totals, the work tables of a session and the settings.

#include "attendance/tests/AttendanceFixture.h"

#include "attendance/AttendanceFiscal.h"
#include "backoffice/sales/SaleSupport.h"
#include "core/Tparametro.h"

#include <QFile>
#include <QTemporaryDir>

TEST_F(AttendanceTest, ACodeWithNoSalespersonChoosesTheSalespersonThenKeysItems)
{
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    // a bar code before the salesperson: asked for in the attendance's
    // Portuguese, nothing added
    enter(u"7890000000017"_s);
    EXPECT_EQ(responder->texts(), QStringList{SaleSupport::UnknownSalespersonText()});
    EXPECT_TRUE(m_rules->state().salespersonCode.isEmpty());
    EXPECT_EQ(lines(m_session), 0);
    responder->clear();
    enter(u"1"_s);
    EXPECT_EQ(m_rules->state().salespersonCode, u"00001"_s);
    EXPECT_EQ(m_rules->state().salespersonName, u"ANA"_s);
    EXPECT_EQ(lines(m_session), 0);
    enter(u"123"_s);
    const QuoteLine l = lineOf(u"000123"_s);
    EXPECT_EQ(l.item, 1);
    EXPECT_EQ(l.qtdped, units(1));
    EXPECT_EQ(l.precoped, units(10));
    EXPECT_EQ(l.vlrtot, units(10));
    EXPECT_EQ(l.tipoVenda, u"VAREJO"_s);
    EXPECT_EQ(l.desprd, u"PRODUTO 000123"_s);
    // keyed again: the same line grows
    enter(u"123"_s);
    EXPECT_EQ(lineOf(u"000123"_s).qtdped, units(2));
    EXPECT_EQ(lines(m_session), 1);
    // an unknown code and a label prefix outside 20..29
    enter(u"999"_s);
    enter(u"1912345678901"_s);
    EXPECT_EQ(responder->texts(), (QStringList{ItemEntry::NotFoundText(u"999"_s), ItemEntry::NotFoundText(u"1912345678901"_s)}));
    EXPECT_EQ(lines(m_session), 1);
}

TEST_F(AttendanceTest, BoxBarCodeScaleLabelAndKitWriteTheirLines)
{
    m_rules->state().salespersonCode = u"00001"_s;
    product(u"000200"_s, units(2), units(2), units(2), units(100), {{u"CodbarraCaixa"_s, u"7890000000017"_s}, {u"QtdCaixa"_s, units(12).toDb()}});
    product(u"000123"_s, Money::fromRatio(1250, 100), units(10), units(10), units(100));
    // the box's bar code sells the box: 12 units, and 12 more on the same line
    enter(u"7890000000017"_s);
    EXPECT_EQ(lineOf(u"000200"_s).qtdped, units(12));
    enter(u"7890000000017"_s);
    EXPECT_EQ(lineOf(u"000200"_s).qtdped, units(24));
    // "2" + product 0123 + price 0002500 (25,00) + check digit: 2 kg at 12,50
    enter(u"2012300025005"_s);
    const QuoteLine label = lineOf(u"000123"_s);
    EXPECT_EQ(label.qtdped, units(2));
    EXPECT_EQ(label.precoped, Money::fromRatio(1250, 100));
    EXPECT_EQ(label.vlrtot, units(25));
    // a kit of two parts: 2 x 000301 and 1 x 000302 for each kit
    product(u"000300"_s, units(30), units(30), units(30), units(100), {{u"DecomporNaVenda"_s, 1}});
    product(u"000301"_s, units(5), units(5), units(5), units(100));
    product(u"000302"_s, units(7), units(7), units(7), units(100));
    insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000300"_s}, {u"idInsumo"_s, u"000301"_s}, {u"quantidade"_s, units(2).toDb()}});
    insertRow(u"LinhasKit"_s, {{u"idProduto"_s, u"000300"_s}, {u"idInsumo"_s, u"000302"_s}, {u"quantidade"_s, units(1).toDb()}});
    enter(u"300"_s);
    EXPECT_EQ(lineOf(u"000301"_s).qtdped, units(2));
    EXPECT_EQ(lineOf(u"000301"_s).precoped, units(5));
    EXPECT_EQ(lineOf(u"000302"_s).qtdped, units(1));
    EXPECT_EQ(lineOf(u"000300"_s).item, 0);   // the kit itself is no line
    EXPECT_EQ(lines(m_session), 4);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
}

TEST_F(AttendanceTest, AWeighedProductTakesTheScalesWeight)
{
    m_rules->state().salespersonCode = u"00001"_s;
    setParameter(u"GeralBalancaModelo"_s, 1);
    product(u"000500"_s, units(20), units(20), units(20), units(100), {{u"Balanca"_s, 1}});
    FakeScale fake;
    scale::Device* previous = scale::installedDevice();
    scale::installedDevice() = &fake;
    // an unstable reading, then 1,250 kg
    fake.readings = {scale::kUnstable, 1.25};
    enter(u"500"_s);
    EXPECT_EQ(fake.reads, 2);
    EXPECT_EQ(lineOf(u"000500"_s).qtdped, Money::fromRatio(125, 100));
    EXPECT_EQ(lineOf(u"000500"_s).vlrtot, units(25));
    // a scale that answers nothing: three reads, the time-out box, no change
    fake.reads = 0;
    enter(u"500"_s);
    EXPECT_EQ(fake.reads, 3);
    EXPECT_EQ(responder->lastText(), u"TimeOut !\r\nColoque o produto sobre a Balança!\r\nTente Nova Leitura."_s);
    EXPECT_EQ(lineOf(u"000500"_s).qtdped, Money::fromRatio(125, 100));
    scale::installedDevice() = previous;
}

TEST_F(AttendanceTest, ThePriceCascadeByTableCustomerCampaignAndMargin)
{
    m_rules->state().salespersonCode = u"00001"_s;
    product(u"000001"_s, units(10), units(8), units(7), units(100));
    struct Case {
        const char* table;
        int marginPercent;
        Money price;
    };
    // a margin of -10 % on 10,00 gives 9,00 (the retail minimum with a
    // 50 % maximum discount is 5,00)
    const Case cases[] = {{"VAREJO", 0, units(10)},   {"VAREJO", 10, units(11)},  {"VAREJO", -10, units(9)},
                          {"ATACADO", 0, units(8)},   {"ATACADO", 10, cents(880)}, {"ESPECIAL", 0, units(7)},
                          {"ESPECIAL", -10, cents(630)}};
    for (const Case& c : cases) {
        m_rules->ResetSale();
        m_rules->state().salespersonCode = u"00001"_s;
        m_rules->totals().Limpa_Tabelas_Trabalho();
        m_rules->state().currentPriceTable = QString::fromLatin1(c.table);
        m_rules->state().priceTableMargin = units(c.marginPercent);
        enter(u"1"_s);
        const QuoteLine l = lineOf(u"000001"_s);
        EXPECT_EQ(l.precoped, c.price) << c.table << " " << c.marginPercent;
        EXPECT_EQ(l.tipoVenda, QString::fromLatin1(c.table)) << c.table;
    }
    // the customer's own table: its price, no margin
    m_rules->totals().Limpa_Tabelas_Trabalho();
    setParameter(u"GeralTabeladePrecosporCliente"_s, 1);
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"000010"_s}, {u"Nomcli"_s, u"MARIA"_s}});
    insertRow(u"tbPrecoporCliente"_s, {{u"Codcli"_s, u"000010"_s}, {u"codlin"_s, u"000001"_s}, {u"PrecoVenda"_s, cents(950).toDb()}});
    ASSERT_TRUE(m_rules->totals().LoadCustomer(u"000010"_s));
    m_rules->state().currentPriceTable = u"ATACADO"_s;
    m_rules->state().priceTableMargin = units(10);
    enter(u"1"_s);
    EXPECT_EQ(lineOf(u"000001"_s).precoped, cents(950));
    EXPECT_EQ(lineOf(u"000001"_s).tipoVenda, u"CLIENTE"_s);
    // a product off the customer's table is refused
    product(u"000002"_s, units(10), units(8), units(7), units(100));
    enter(u"2"_s);
    EXPECT_EQ(responder->lastText(), ProductLoader::NotInCustomerTableText());
    EXPECT_EQ(lineOf(u"000002"_s).item, 0);
    setParameter(u"GeralTabeladePrecosporCliente"_s, 0);
    // a running campaign of the store wins over every table
    const QDateTime now = QDateTime::currentDateTime();
    insertRow(u"tbCampanha"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"Descricao"_s, u"SEMANA"_s}, {u"PorPeriodo"_s, 1},
                                {u"PorQtdItem"_s, 0}, {u"dtInicial"_s, now.addDays(-1)}, {u"dtFinal"_s, now.addDays(5)}});
    insertRow(u"tbCampanhaFiliais"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"CodLoja"_s, u"0001"_s}});
    insertRow(u"tbCampanhaItens"_s, {{u"IdCampanha"_s, u"00000001"_s}, {u"idProduto"_s, u"000002"_s}, {u"CodigoBarra"_s, u"000002"_s},
                                     {u"DescricaoProduto"_s, u"PRODUTO 000002"_s}, {u"PrecoCampanha"_s, cents(650).toDb()}});
    m_rules->state().currentPriceTable = u"ESPECIAL"_s;
    enter(u"2"_s);
    const QuoteLine c = lineOf(u"000002"_s);
    EXPECT_EQ(c.precoped, cents(650));
    EXPECT_EQ(c.tipoVenda, u"CAMPANH"_s);
    EXPECT_EQ(c.idCampanha, u"00000001"_s);
    EXPECT_EQ(m_rules->state().currentPriceTable, u"CAMPANH"_s);
}

TEST_F(AttendanceTest, TheLineRules)
{
    m_rules->state().salespersonCode = u"00001"_s;
    product(u"000001"_s, units(10), units(8), units(7), units(100), {{u"DescMaximo"_s, units(10).toDb()}});
    product(u"000002"_s, units(20), units(18), units(17), units(100), {{u"DescMaximo"_s, units(0).toDb()}});
    enter(u"1"_s);
    enter(u"2"_s);
    QuoteLines& ql = m_rules->lines();
    // quantity 0 is refused and the line keeps its quantity
    ql.setCurrentIndex(ql.find(u"000001"_s));
    EXPECT_FALSE(ql.SetQuantity(Money()));
    EXPECT_FALSE(ql.editing());
    EXPECT_EQ(responder->lastText(), QuoteLines::MinimumQuantityText());
    EXPECT_EQ(lineOf(u"000001"_s).qtdped, units(1));
    // more than the stock free of open pre-sales is refused
    ql.setCurrentIndex(ql.find(u"000001"_s));
    EXPECT_FALSE(ql.SetQuantity(units(101)));
    EXPECT_TRUE(responder->lastText().startsWith(u"ATENÇÃO\r\n \r\nQuantidade Solicitada Acima da Quantidade Disponível."_s));
    // a discount at or above the line's value becomes 0 (the supervisor
    // granted the right asked above the product's maximum)
    ql.setCurrentIndex(ql.find(u"000001"_s));
    ql.SetDiscount(units(10));
    EXPECT_EQ(ql.edited().ndesc, Money());
    EXPECT_EQ(m_rights, QStringList{u"AtendimentoDescontoporItem"_s});
    EXPECT_EQ(responder->lastText(), QuoteLines::DiscountAtOrAboveLineText());
    ql.Cancel();
    // within the maximum no right is asked
    ql.setCurrentIndex(ql.find(u"000001"_s));
    ql.SetDiscount(units(1));
    EXPECT_EQ(ql.edited().ndesc, units(1));
    ASSERT_TRUE(ql.PostCartLine());
    EXPECT_EQ(lineOf(u"000001"_s).vlrtot, units(9));
    EXPECT_EQ(m_rights.size(), 1);
    // above it and refused: 0
    m_grant = false;
    ql.setCurrentIndex(ql.find(u"000001"_s));
    ql.SetDiscount(units(2));
    EXPECT_EQ(ql.edited().ndesc, Money());
    EXPECT_EQ(responder->lastText(), u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"_s);
    ql.Cancel();
    // the retail minimum (10,00 less 10 %) raises a lower price, and the
    // change is logged
    ql.setCurrentIndex(ql.find(u"000001"_s));
    ASSERT_TRUE(ql.SetPrice(units(5)));
    EXPECT_EQ(ql.edited().precoped, units(9));
    ASSERT_TRUE(ql.PostCartLine());
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao LIKE 'Alt.Pre%'"_s), 1);
    // troca other than E/S is stored as S
    QuoteLine odd;
    odd.troca = u"x"_s;
    QuoteLines::BeforePost(odd);
    EXPECT_EQ(odd.troca, u"S"_s);
    odd.troca = u"e"_s;
    QuoteLines::BeforePost(odd);
    EXPECT_EQ(odd.troca, u"E"_s);
}

TEST_F(AttendanceTest, SpreadingADiscountLeavesTheRemainderOnTheLastLine)
{
    m_rules->state().salespersonCode = u"00001"_s;
    product(u"000001"_s, units(10), units(8), units(7), units(100), {{u"DescMaximo"_s, units(0).toDb()}});
    product(u"000002"_s, units(20), units(18), units(17), units(100), {{u"DescMaximo"_s, units(0).toDb()}});
    enter(u"1"_s);
    enter(u"2"_s);
    m_rules->lines().SpreadDiscountOverCartLines(false, units(1));
    EXPECT_EQ(lineOf(u"000001"_s).ndesc, cents(33));
    EXPECT_EQ(lineOf(u"000002"_s).ndesc, cents(67));
    EXPECT_EQ(lineOf(u"000002"_s).vlrtot, cents(1933));
    m_rules->lines().SpreadSurchargeOverCartLines(units(3));
    EXPECT_EQ(lineOf(u"000001"_s).nacres, units(1));
    EXPECT_EQ(lineOf(u"000002"_s).nacres, units(2));
}

TEST_F(AttendanceTest, TotalsOfAnExchangeAndOfHalfCentLines)
{
    auto line = [&](int item, const char* troca, Money qty, Money price) {
        const Money gross = qty.mul(price, Money::Rounding::HalfAwayFromZero);
        insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, m_session}, {u"item"_s, item}, {u"troca"_s, QString::fromLatin1(troca)},
                              {u"codprd"_s, u"00000"_s + QString::number(item)}, {u"qtdped"_s, qty.toDb()}, {u"qtd"_s, qty.toDb()},
                              {u"PrecoPed"_s, price.toDb()}, {u"vlrtot"_s, gross.toDb()}, {u"nDesc"_s, 0}, {u"nAcres"_s, 0},
                              {u"deletado"_s, 0}});
    };
    // one line of 50,00 comes back, one of 30,00 goes out
    line(1, "E", units(1), units(50));
    line(2, "S", units(1), units(30));
    m_rules->lines().OpenCartLines();
    TotalsTexts t = m_rules->totals().RecalculateSaleTotals();
    EXPECT_TRUE(m_rules->state().exchangeMode);
    EXPECT_EQ(t.products, u"30,00"_s);
    EXPECT_EQ(t.discount, u"50,00"_s);
    EXPECT_EQ(t.total, u"-20,00"_s);
    EXPECT_EQ(t.items, u"2"_s);
    // two lines of 1 x 0,005: each rounded to a cent before the sum
    m_rules->totals().Limpa_Tabelas_Trabalho();
    line(1, "S", units(1), Money::fromRatio(5, 1000));
    line(2, "S", units(1), Money::fromRatio(5, 1000));
    m_rules->lines().OpenCartLines();
    t = m_rules->totals().RecalculateSaleTotals();
    EXPECT_EQ(m_rules->state().figures.gross, cents(2));
    EXPECT_EQ(t.products, u"0,02"_s);
}

TEST_F(AttendanceTest, ACustomerBringsTheAgreementsDiscountItsDueDateAndTheBirthdayNotice)
{
    const QDate opened = today().addDays(-3);
    openShiftRow(u"00001"_s, opened);
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000100"_s}, {u"Nomcli"_s, u"CONVENIADA LTDA"_s}, {u"Inativo"_s, 0}, {u"DescAuto"_s, 1},
                              {u"Desconto"_s, units(10).toDb()}, {u"DtaFec"_s, 31}, {u"DtaVen"_s, 10}});
    insertRow(u"Clientes"_s, {{u"Codcli"_s, u"0000000101"_s}, {u"Nomcli"_s, u"JOAO DA SILVA"_s}, {u"Inativo"_s, 0},
                              {u"Codass"_s, u"0000000100"_s}, {u"Tipass"_s, 1}, {u"Diaanv"_s, 7}, {u"MesAnv"_s, today().month()}});
    QStringList notices;
    m_rules->totals().birthdayNotice = [&](const QString& name, const QString& date) { notices << name + u" "_s + date; };
    ASSERT_TRUE(m_rules->totals().LoadCustomer(u"0000000101"_s));
    EXPECT_EQ(notices, QStringList{u"JOAO DA SILVA 07/"_s + QString::number(today().month()).rightJustified(2, u'0')});
    // closing day 31 is never before today: the 10th of this month
    EXPECT_EQ(m_rules->state().customer.agreementDue, QDate(today().year(), today().month(), 10));
    // the company's 10 % on every recomputation with lines
    product(u"000555"_s, units(40), units(40), units(40), units(10));
    m_rules->state().salespersonCode = u"00001"_s;
    enter(u"555"_s);
    m_rules->totals().RecalculateSaleTotals();
    EXPECT_EQ(m_rules->state().figures.gross, units(40));
    EXPECT_EQ(m_rules->state().figures.saleDiscount, units(4));
    EXPECT_EQ(m_rules->state().figures.netTotal(), units(36));

    // a due day no month has: the operator session's opening date
    db::exec(db(), u"UPDATE Clientes SET DtaVen = 32, DtaFec = 0 WHERE Codcli = '0000000100'"_s);
    db::exec(db(), u"UPDATE Clientes SET MesAnv = ? WHERE Codcli = '0000000101'"_s, {today().month() % 12 + 1});
    ASSERT_TRUE(m_rules->totals().LoadCustomer(u"0000000101"_s));
    EXPECT_EQ(m_rules->state().customer.agreementDue, opened);
    EXPECT_EQ(notices.size(), 1) << "no birthday this month";
    // the rule itself: December rolls into January, a short month's 31 falls back
    EXPECT_EQ(AttendanceTotals::AgreementDueDate(30, 5, QDate(2026, 12, 31), opened), QDate(2027, 1, 5));
    EXPECT_EQ(AttendanceTotals::AgreementDueDate(30, 31, QDate(2026, 11, 10), opened), opened);
}

TEST_F(AttendanceTest, AKeyedItemShowsItsLinesPhotoOrTheScreensPicture)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto file = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return f.fileName();
    };
    const QString photo = file(u"camisa.jpg"_s), screen = file(u"logopre.jpg"_s);
    product(u"000601"_s, units(10), units(10), units(10), units(50));
    product(u"000602"_s, units(10), units(10), units(10), units(50));
    const QString line = value(u"SELECT Codlin FROM Prodto WHERE Codprd = '000601'"_s).toString();
    insertRow(u"especifica"_s, {{u"codlin"_s, line}, {u"caminhoFoto"_s, photo}});
    QStringList shown;
    m_rules->loader().dialogs.productPicture = [&](const QString& path) { shown << path; };
    m_rules->state().salespersonCode = u"00001"_s;
    enter(u"601"_s);
    EXPECT_EQ(shown, QStringList{photo});
    // a line without a photo: the screen's picture, written with quotes
    setParameter(u"GeralImagemPrevenda"_s, u"\""_s + screen + u"\""_s);
    enter(u"602"_s);
    EXPECT_EQ(shown, (QStringList{photo, screen}));
    // neither file: the picture stays
    QFile::remove(screen);
    enter(u"602"_s);
    EXPECT_EQ(shown.size(), 2);
}

TEST_F(AttendanceTest, AnEarlierGoneSessionOfTheTerminalIsAdoptedOthersStay)
{
    QSqlDatabase c = nucleo().conexao().GetAdoConnection();
    worksessions::ProcessIdentity crashed = worksessions::ProcessIdentity::current();
    crashed.started += 1;
    const QString gone = worksessions::Register(c, u"ATD"_s, u"01"_s, u"ATENDIMENTO"_s, crashed);
    const QString running = worksessions::Register(c, u"ATD"_s, u"01"_s, u"ATENDIMENTO"_s);
    const QString otherTerminal = worksessions::Register(c, u"ATD"_s, u"02"_s, u"ATENDIMENTO"_s, crashed);
    auto line = [&](const QString& terminal, const QString& session, int item) {
        insertRow(u"Orc2"_s, {{u"terminal"_s, terminal}, {u"sessao"_s, session}, {u"item"_s, item}, {u"troca"_s, u"S"_s},
                              {u"codprd"_s, u"000001"_s}, {u"qtdped"_s, units(1).toDb()}, {u"PrecoPed"_s, units(1).toDb()}});
    };
    line(u"01"_s, gone, 1);
    line(u"01"_s, gone, 2);
    line(u"01"_s, running, 1);
    line(u"02"_s, otherTerminal, 1);
    ASSERT_TRUE(m_rules->OpenWorkTables());
    EXPECT_EQ(m_rules->lines().count(), 2);
    EXPECT_EQ(lines(m_session), 2);
    EXPECT_EQ(lines(gone), 0);
    EXPECT_EQ(lines(running), 1);
    EXPECT_EQ(lines(otherTerminal), 1);
    // the session id is unique, not a clock reading
    EXPECT_TRUE(m_session.startsWith(u"ATD"_s));
    EXPECT_EQ(m_session.size(), worksessions::kSessionIdLength);
    EXPECT_NE(m_session, running);
}

TEST_F(AttendanceTest, TheResetOfASavedAttendanceEmptiesTheSessionsWorkTables)
{
    const QString other = worksessions::Register(db(), u"ATD"_s, u"01"_s, u"ATENDIMENTO"_s);
    for (const QString& s : {m_session, other}) {
        insertRow(u"Orc2"_s, {{u"terminal"_s, u"01"_s}, {u"sessao"_s, s}, {u"item"_s, 1}, {u"codprd"_s, u"000001"_s}});
        insertRow(u"tbPagamento"_s, {{u"idTerminal"_s, u"01"_s}, {u"idSessao"_s, s}, {u"Item"_s, 1}, {u"Vlrpag"_s, units(5).toDb()}});
        insertRow(u"tbTitulo"_s, {{u"idTerminal"_s, u"01"_s}, {u"idSessao"_s, s}});
    }
    m_rules->lines().OpenCartLines();
    EXPECT_EQ(m_rules->totals().Total_Pago(), u"5,00"_s);
    m_rules->state().saved = true;
    m_rules->ResetSale();
    EXPECT_EQ(count(u"Orc2"_s, u"sessao = ?"_s, {m_session}), 0);
    EXPECT_EQ(count(u"tbPagamento"_s, u"idSessao = ?"_s, {m_session}), 0);
    EXPECT_EQ(count(u"tbTitulo"_s, u"idSessao = ?"_s, {m_session}), 0);
    for (const char* t : {"Orc2", "tbPagamento", "tbTitulo"})
        EXPECT_EQ(count(QString::fromLatin1(t), QString::fromLatin1(t) == u"Orc2" ? u"sessao = ?"_s : u"idSessao = ?"_s, {other}), 1) << t;
    EXPECT_EQ(m_rules->totals().Total_Pago(), u"0,00"_s);
    EXPECT_EQ(m_rules->state().customer.name, u"CONSUMIDOR"_s);
    EXPECT_EQ(m_rules->state().currentPriceTable, u"VAREJO"_s);
    EXPECT_EQ(m_rules->state().natureName, u"VENDA"_s);
}

TEST_F(AttendanceTest, TheOperatorSessionChecks)
{
    // no open session: the supervisor lets the operator open one
    setParameter(u"abrirOperador"_s, 1);
    QStringList asked;
    int confirmations = 0;
    m_rules->dialogs.requestAccess = [&](int mode, int level, const QString& right) {
        asked << QString::number(mode) + u"/"_s + QString::number(level) + u"/"_s + right;
        return true;
    };
    m_rules->dialogs.openOperator = [&] {
        openShiftRow(u"00002"_s, QDate::currentDate());
        return true;
    };
    m_rules->dialogs.confirmOpeningDate = [&] { ++confirmations; };
    EXPECT_TRUE(m_rules->CheckOperatorSession());
    EXPECT_EQ(asked, QStringList{u"1/5/GeralAbrirOperador"_s});
    EXPECT_EQ(confirmations, 1);
    EXPECT_EQ(m_rules->operatorLabel(), u"00002-BETO"_s);
    // an open session is announced
    EXPECT_TRUE(m_rules->CheckOperatorSession());
    EXPECT_TRUE(responder->lastText().startsWith(u"EXISTE UM CAIXA ABERTO DO DIA ["_s));
    EXPECT_FALSE(m_rules->sessionOfAnotherDay());
    // a session of an earlier day is closed before the check (modoCaixa 0)
    sql(u"delete from tbLogOperadorCaixa"_s);
    openShiftRow(u"00001"_s, QDate::currentDate().addDays(-1));
    EXPECT_TRUE(m_rules->CheckOperatorDay());
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"DtaFch is null"_s), 0);
    // without a session, and with the opening refused, the program ends
    m_rules->dialogs.requestAccess = [](int, int, const QString&) { return false; };
    EXPECT_FALSE(m_rules->CheckOperatorSession());
    setParameter(u"modoCheckOut"_s, 1);
    responder->clear();
    EXPECT_FALSE(m_rules->CheckOperatorSession());
    EXPECT_EQ(responder->lastText(), AttendanceScreenRules::NoOperatorText());
}

TEST_F(AttendanceTest, TheShortageListAndTheDescriptionPieces)
{
    const QDate day = QDate::currentDate();
    AttendanceTotals& t = m_rules->totals();
    // the same product twice on one day in one area: one row, the sum
    t.Registra_Item_Falta(u"000001"_s, u"CAFE"_s, u"R1"_s, units(3), units(2), day, u"0001"_s, u"ATENDIMENTO"_s);
    t.Registra_Item_Falta(u"000001"_s, u"CAFE"_s, u"R1"_s, units(3), units(5), day, u"0001"_s, u"ATENDIMENTO"_s);
    t.Registra_Item_Falta(u"000001"_s, u"CAFE"_s, u"R1"_s, units(3), units(1), day.addDays(1), u"0001"_s, u"ATENDIMENTO"_s);
    EXPECT_EQ(count(u"tbFaltas02"_s), 2);
    EXPECT_EQ(Money::fromDb(value(u"select Quanti from tbFaltas02 where DtaFalta < ?"_s, {QDateTime(day.addDays(1), QTime(0, 0))})),
              units(7));
    // 120 characters: 50, 50 and 20, two empty boxes; joined back with blanks
    const QString text = QString(120, u'A');
    const QStringList pieces = AttendanceTotals::SplitDescription(text);
    EXPECT_EQ(pieces.at(0).size(), 50);
    EXPECT_EQ(pieces.at(2).size(), 20);
    EXPECT_TRUE(pieces.at(3).isEmpty() && pieces.at(4).isEmpty());
    EXPECT_EQ(AttendanceTotals::JoinDescription(pieces),
              QString(50, u'A') + u" "_s + QString(50, u'A') + u" "_s + QString(20, u'A') + u"  "_s);
}

TEST(AttendanceSettingsTest, RunModeFlagsAndCaptions)
{
    EXPECT_TRUE(IsMenuMode({u"menu"_s}));
    EXPECT_TRUE(IsMenuMode({u"MENU"_s}));
    EXPECT_FALSE(IsMenuMode({}));
    EXPECT_FALSE(IsMenuMode({u"MENU"_s, u"X"_s}));
    QTemporaryDir dir;
    const QString path = dir.filePath(u"config.ini"_s);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("[Prevenda]\nPEDEIDPREVENDA=sim\nGERARIDBRIVANT=SIM\n[Marlune]\nPRODUTO=1\n");
    f.close();
    AttendanceSettings s;
    ReadAttendanceKeys(IniFile(path), s);
    EXPECT_TRUE(s.askPassword);          // PEDESENHA absent: "SIM"
    EXPECT_FALSE(s.askSellerPassword);   // PEDESENHAVENDEDOR absent: "NAO"
    EXPECT_FALSE(s.askPresaleId);        // only "SIM" exactly
    EXPECT_TRUE(s.customerDocumentId);
    EXPECT_EQ(s.codeLength(), 10);
    EXPECT_EQ(s.fiscalPrinterPort, u"1"_s);
    EXPECT_EQ(AttendanceParameters::GetFunctionCaption(0), u"DESATIVADO"_s);
    EXPECT_EQ(AttendanceParameters::GetFunctionCaption(17), QString());
    EXPECT_EQ(AttendanceParameters::GetFunctionCaption(49), QString());
    EXPECT_EQ(AttendanceParameters::GetFunctionCaption(50), QString());
    EXPECT_EQ(AttendanceParameters::GetFunctionCaption(48), u"MUDAR OPERAÇÃO DE ATENDIMENTO"_s);
    EXPECT_EQ(AttendanceParameters::BuildFunctionCaptions().size(), 50);
}

// "%" in the discount column and the base-price dialog of the grid's F4
// and F9, with the executor of the service.
TEST_F(AttendanceTest, APercentDiscountAndARetypedServicePrice)
{
    m_rules->state().salespersonCode = u"00001"_s;
    product(u"000001"_s, units(10), units(8), units(7), units(100), {{u"DescMaximo"_s, units(20).toDb()}});
    insertRow(u"tbFuncionarios"_s, {{u"Codfun"_s, u"00007"_s}, {u"Nomabv"_s, u"JOCA"_s}, {u"NomFun"_s, u"JOAO CARLOS"_s}});
    enter(u"1"_s);
    QuoteLines& ql = m_rules->lines();
    ql.setCurrentIndex(ql.find(u"000001"_s));
    ASSERT_TRUE(ql.SetQuantity(units(3)));
    ASSERT_TRUE(ql.PostCartLine());
    // 10 % of 3 x 10,00; the typed 10 alone would have been above the
    // product's maximum and asked a right
    ql.setCurrentIndex(ql.find(u"000001"_s));
    ql.SetDiscountPercent(units(10));
    ASSERT_TRUE(ql.PostCartLine());
    EXPECT_EQ(lineOf(u"000001"_s).ndesc, units(3));
    EXPECT_EQ(lineOf(u"000001"_s).vlrtot, units(27));
    EXPECT_TRUE(m_rights.isEmpty());
    EXPECT_FALSE(ql.SkipDiscountRules);
    // above the maximum the discount rule still runs on the percentage
    m_grant = false;
    ql.setCurrentIndex(ql.find(u"000001"_s));
    ql.SetDiscountPercent(units(25));
    EXPECT_EQ(ql.edited().ndesc, Money());
    ql.Cancel();

    // the employees' register answers the executor box
    EXPECT_EQ(m_rules->loader().ExecutorName(u"00007"_s), std::optional<QString>(u"JOCA"_s));
    EXPECT_EQ(m_rules->loader().ExecutorName(u"00008"_s), std::nullopt);

    // F9 acts on a service only; F4 on a service, formula or base price
    QStringList titles;
    m_rules->loader().dialogs.basePrice = [&](const QString& title, Money) -> std::optional<TypedPrice> {
        titles << title;
        return TypedPrice{cents(4550), u"TROCA DE OLEO"_s, u"00007"_s};
    };
    const int row = ql.find(u"000001"_s);
    EXPECT_FALSE(m_rules->loader().RetypeLinePrice(row, true));
    EXPECT_FALSE(m_rules->loader().RetypeLinePrice(row, false));
    EXPECT_TRUE(titles.isEmpty());
    sql(u"update Orc2 set Servico = 1, ndesc = 0 where codprd = '000001'"_s);
    ql.OpenCartLines();
    m_grant = true;
    const QString description = lineOf(u"000001"_s).desprd;
    ASSERT_TRUE(m_rules->loader().RetypeLinePrice(ql.find(u"000001"_s), true));
    EXPECT_EQ(titles, QStringList{u"PREÇO DE VENDA"_s});
    const QuoteLine line = lineOf(u"000001"_s);
    EXPECT_EQ(line.precoped, cents(4550));
    EXPECT_EQ(line.vlrtot, cents(13650));
    EXPECT_EQ(line.idExecutor, u"00007"_s);
    EXPECT_TRUE(line.tpBase);
    EXPECT_EQ(line.desprd, (description + u"-TROCA DE OLEO"_s).left(70));
    EXPECT_EQ(m_rules->state().executorCode, u"00007"_s);
    // a dialog left without a price changes nothing
    m_rules->loader().dialogs.basePrice = [](const QString&, Money) { return std::optional<TypedPrice>(); };
    EXPECT_FALSE(m_rules->loader().RetypeLinePrice(ql.find(u"000001"_s), false));
    EXPECT_EQ(lineOf(u"000001"_s).precoped, cents(4550));
}

// The main screen's start-up step over the workstation's printer, and the
// drawer of function 38.
TEST_F(AttendanceTest, TheFiscalPrinterAtStartUpAndTheDrawer)
{
    // no model: "OK" without a printer
    setParameter(u"ECF"_s, 0);
    setParameter(u"abriGaveta"_s, 1);
    AttendanceFiscal none(nucleo(), u"1"_s);
    EXPECT_EQ(none.InitialiseFiscalPrinter(), u"OK"_s);
    EXPECT_FALSE(nucleo().parametro().FiscalPrinterActivated());
    // a printer model: marked active, checked, the drawer opened once
    setParameter(u"ECF"_s, 1);
    AttendanceFiscal printer(nucleo(), u"3"_s);
    EXPECT_EQ(printer.workstation().context().settings.portaEcf, u"3"_s);
    // the till's pause after each item is not the attendance's
    EXPECT_EQ(printer.workstation().context().settings.delaySeconds, 0);
    EXPECT_EQ(printer.InitialiseFiscalPrinter(), u"OK"_s) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(nucleo().parametro().FiscalPrinterActivated());
    EXPECT_EQ(printer.workstation().printer().load().drawerOpenings, 1);
    EXPECT_EQ(printer.OpenDrawer(), u"OK"_s);
    EXPECT_EQ(printer.workstation().printer().load().drawerOpenings, 2);
    // without abriGaveta the check opens nothing
    setParameter(u"abriGaveta"_s, 0);
    EXPECT_EQ(printer.InitialiseFiscalPrinter(), u"OK"_s);
    EXPECT_EQ(printer.workstation().printer().load().drawerOpenings, 2);
}
