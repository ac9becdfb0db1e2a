// Stock analyses of the product module.

#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/Money.h"

using namespace Qt::StringLiterals;

namespace {
// Seeds sales, transfers and stock in the fixture's database, opens the analyses of TdtmProduto
// over them and compares row counts and chosen values with figures worked out by hand. header()
// and item() write the two halves of a document, Notven and Iteven, which belong together by
// number, store and status. Rows have to be in place before the analysis that should count them is
// opened. Within a test one TdtmProduto is reopened with changing filters, and each opening is
// judged by itself.
QVariant m(qint64 units) { return Money::fromUnits(units).toDb(); }
// A fixed day dates the documents and is passed as both ends of the period, so the results do not
// hang on today's date.
const QDate kDay(2026, 3, 2);
const QDateTime kDate(kDay, QTime(0, 0));
} // namespace

class ProductAnalyses : public BackOfficeTest {
protected:
    void header(const QString& number, int status, const QVariantMap& extra, const QString& store = u"01"_s)
    {
        QVariantMap v{{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"Dtanfi"_s, kDate}, {u"Status"_s, status}};
        // The extra values go in last because inserting a map replaces the value of a key already
        // there, so a test can override a default. Keys compare by case: "status" would add a
        // second entry beside "Status".
        v.insert(extra);
        insertRow(u"Notven"_s, v);
    }
    void item(const QString& number, int status, int n, const QString& codprd, qint64 qtd, const QVariantMap& extra = {},
              const QString& store = u"01"_s)
    {
        QVariantMap v{{u"Numnfi"_s, number}, {u"Codloj"_s, store}, {u"DTASAI"_s, kDate}, {u"Status"_s, status},
                      {u"ITENS"_s, m(n)}, {u"Codprd"_s, codprd}, {u"Quanti"_s, m(qtd)}, {u"Desprd"_s, u"ITEM "_s + codprd}};
        v.insert(extra);
        insertRow(u"Iteven"_s, v);
    }
};

TEST_F(ProductAnalyses, TransfersSentAndConfirmed)
{
    // Transfer 000001 takes two days from DataMov to DataEntrega, which the day-count cases below
    // rely on; 000002 has neither date.
    header(u"000001"_s, 2, {{u"Codcli"_s, u"02"_s}, {u"Cupom"_s, 1}, {u"StatusEntrega"_s, 3}, {u"Vlrnfi"_s, m(30)},
                            {u"DataMov"_s, kDate}, {u"DataEntrega"_s, kDate.addDays(2)}});
    header(u"000002"_s, 2, {{u"Codcli"_s, u"03"_s}, {u"Cupom"_s, 0}, {u"StatusEntrega"_s, 2}});
    item(u"000001"_s, 2, 1, u"A1"_s, 3);
    item(u"000002"_s, 2, 1, u"A1"_s, 1);
    int id = 0;
    auto movement = [&](const char* emp, const char* doc, const char* kind, qint64 qtd, const char* who) {
        // Both uses of id stand in one braced list, which C++ evaluates left to right: the first
        // movement gets ID_Mov 1 and the time 01:00, the second 2 and 02:00.
        insertRow(u"tbMovEstoq"_s, {{u"ID_Mov"_s, ++id}, {u"Codemp"_s, QString::fromLatin1(emp)}, {u"Numdoc"_s, QString::fromLatin1(doc)},
                                    {u"Tipdoc"_s, QString::fromLatin1(kind)}, {u"Quanti"_s, m(qtd)}, {u"NomResp"_s, QString::fromLatin1(who)},
                                    {u"idOrigem"_s, u"01"_s}, {u"Dtamov"_s, kDate.addSecs(3600 * id)}});
    };
    movement("0001", "000001", "TRANSF(S)", 3, "ANA");
    // This entry on the receiving side is what confirms 000001. Transfer 000002 has just its exit,
    // so its confirmation, confirmed quantity and receiver are expected to be null.
    movement("0002", "000001", "TRANSF(E)", 3, "RUI");
    movement("0001", "000002", "TRANSF(S)", 1, "ANA");
    TdtmProduto p(nucleo());
    TdtmProduto::TransferFilter f;
    f.from = kDay;
    f.to = kDay;
    ASSERT_EQ(p.OpenTransferAnalysis(f), 2);
    const QSqlRecord& first = p.qryAnaliseTransf().at(0);
    EXPECT_EQ(Money::fromDb(first.value(u"QTDENVIADA"_s)), Money::fromUnits(3));
    EXPECT_EQ(Money::fromDb(first.value(u"QTDCONFIRMADA"_s)), Money::fromUnits(3));
    EXPECT_EQ(first.value(u"RECEBEDOR"_s).toString(), u"RUI"_s);
    const QSqlRecord& second = p.qryAnaliseTransf().at(1);
    EXPECT_TRUE(second.isNull(u"CONFIRMACAO"_s));
    EXPECT_TRUE(second.isNull(u"QTDCONFIRMADA"_s));
    EXPECT_TRUE(second.isNull(u"RECEBEDOR"_s));
    EXPECT_EQ(second.value(u"RESPONSAVEL"_s).toString(), u"ANA"_s);

    struct Case {
        const char* name;
        bool unconfirmed, confirmed, notReceived, received;
        int days;
        int rows;
    } cases[] = {
        {"both confirmation boxes", true, true, false, false, 0, 2},
        {"confirmed", false, true, false, false, 0, 1},
        {"unconfirmed", true, false, false, false, 0, 1},
        {"both reception boxes", false, false, true, true, 0, 2},
        {"not received", false, false, true, false, 0, 1},
        {"delivered in 2 days", false, false, false, false, 2, 1},
        {"delivered in 3 days", false, false, false, false, 3, 0},
    };
    // Each case starts from a copy of f, so no box carries over from the one before. A day count
    // of 0 sets no limit: the first case still finds both transfers although 000001 took two days.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TdtmProduto::TransferFilter g = f;
        g.unconfirmed = c.unconfirmed;
        g.confirmed = c.confirmed;
        g.notReceived = c.notReceived;
        g.received = c.received;
        g.daysFrom = c.days;
        g.daysTo = c.days;
        EXPECT_EQ(p.OpenTransferAnalysis(g), c.rows);
    }
}

TEST_F(ProductAnalyses, ReplenishmentSuggestions)
{
    // the items carry the line they were sold under
    for (const char* code : {"A1", "A2"}) {
        insertRow(u"Prodto"_s, {{u"Codprd"_s, QString::fromLatin1(code)}, {u"Cod_Produto"_s, QString::fromLatin1(code)}, {u"Codlin"_s, u"L1"_s}});
    }
    insertRow(u"Segmento"_s, {{u"Codseg"_s, u"01"_s}, {u"Nomseg"_s, u"BEBIDAS"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"01"_s}, {u"Desgrp"_s, u"QUENTES"_s}});
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L1"_s}, {u"Nomlin"_s, u"CAFE"_s}, {u"Codseg"_s, u"01"_s}, {u"Codgrp"_s, u"01"_s}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"A1"_s}, {u"Cod_Produto"_s, u"A1"_s}, {u"Atual"_s, m(12)}, {u"Maximo"_s, m(10)}});
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"01"_s}, {u"Codprd"_s, u"A2"_s}, {u"Cod_Produto"_s, u"A2"_s}, {u"Atual"_s, m(1)}});
    // Store 09 is the second argument of the calls below, and its stock of 40 comes back in the
    // column cd.
    insertRow(u"Estoq"_s, {{u"Codloj"_s, u"09"_s}, {u"Codprd"_s, u"A2"_s}, {u"Cod_Produto"_s, u"A2"_s}, {u"Atual"_s, m(40)}});
    header(u"000001"_s, 1, {{u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"Horven"_s, u"10:00:00"_s}});
    item(u"000001"_s, 1, 1, u"A1"_s, 2, {{u"Codlin"_s, u"L1"_s}});
    item(u"000001"_s, 1, 2, u"A2"_s, 3, {{u"Codlin"_s, u"L1"_s}});
    header(u"000002"_s, 1, {{u"Cupom"_s, 1}, {u"Cancelado"_s, 1}, {u"Horven"_s, u"10:00:00"_s}});   // cancelled
    // If the cancelled sale counted, the suggestion for A2 would be 3 + 50 = 53 instead of 3.
    item(u"000002"_s, 1, 1, u"A2"_s, 50, {{u"Codlin"_s, u"L1"_s}});
    TdtmProduto p(nucleo());
    ASSERT_EQ(p.OpenReplenishmentRanking(u"01"_s, u"09"_s, QString(), QString(), kDay, kDay, u"08:00"_s, u"18:00"_s, false), 2);
    // Rows are told apart by code, so their order does not matter here. For A1 the difference 10 -
    // 12 = -2 is held at zero.
    for (const QSqlRecord& r : p.qrReposicao()) {
        if (r.value(u"codprd"_s).toString() == u"A1"_s) {
            EXPECT_EQ(Money::fromDb(r.value(u"sugestao"_s)), Money());   // maximum 10, stock 12
        } else {
            EXPECT_EQ(Money::fromDb(r.value(u"sugestao"_s)), Money::fromUnits(3));   // no maximum: what was sold
            EXPECT_EQ(Money::fromDb(r.value(u"cd"_s)), Money::fromUnits(40));
        }
    }
    EXPECT_EQ(p.OpenReplenishmentRanking(u"01"_s, u"09"_s, QString(), QString(), kDay, kDay, u"08:00"_s, u"18:00"_s, true), 1);
    // The sale was made at 10:00, before this window opens, so the right day alone does not bring
    // it in.
    EXPECT_EQ(p.OpenReplenishmentRanking(u"01"_s, u"09"_s, QString(), QString(), kDay, kDay, u"11:00"_s, u"18:00"_s, false), 0);

    // the stores like the one given; the department and section like theirs
    EXPECT_EQ(p.OpenReplenishmentRanking(u"0_"_s, u"09"_s, QString(), QString(), kDay, kDay, u"08:00"_s, u"18:00"_s, false), 2);
    // Part of a name is enough, without wildcards and in either case: "beb" finds BEBIDAS and
    // "QUEN" finds QUENTES.
    EXPECT_EQ(p.OpenReplenishmentRanking(u"01"_s, u"09"_s, u"beb"_s, u"QUEN"_s, kDay, kDay, u"08:00"_s, u"18:00"_s, false), 2);
    EXPECT_EQ(p.OpenReplenishmentRanking(u"01"_s, u"09"_s, u"ROUPAS"_s, QString(), kDay, kDay, u"08:00"_s, u"18:00"_s, false), 0);
    // a line without department and section drops out, even with empty patterns
    insertRow(u"Linhas"_s, {{u"Codlin"_s, u"L2"_s}, {u"Nomlin"_s, u"SOLTO"_s}});
    insertRow(u"Prodto"_s, {{u"Codprd"_s, u"A3"_s}, {u"Cod_Produto"_s, u"A3"_s}, {u"Codlin"_s, u"L2"_s}});
    // A3 joins the valid sale 000001, inside the period and the hours, so the sale itself is no
    // reason for its absence.
    item(u"000001"_s, 1, 3, u"A3"_s, 1, {{u"Codlin"_s, u"L2"_s}});
    EXPECT_EQ(p.OpenReplenishmentRanking(u"01"_s, u"09"_s, QString(), QString(), kDay, kDay, u"08:00"_s, u"18:00"_s, false), 2);
}

TEST_F(ProductAnalyses, ExchangedItemsByTill)
{
    int n = 0;
    for (const char* till : {"01", "10", "11", "02"}) {
        // Five zeros and one digit give the six-character number, which holds while n stays below
        // 10.
        const QString number = u"00000"_s + QString::number(++n);
        // n has already been raised here, so n == 1 is the first sale, the one of till 01.
        header(number, 1, {{u"Cupom"_s, 1}, {u"Cancelado"_s, 0}, {u"TROCA"_s, 1}, {u"CodCaixa"_s, QString::fromLatin1(till)},
                           {u"Horven"_s, u"10:00:00"_s}, {u"MotivoTroca"_s, n == 1 ? u"AVARIA NA EMBALAGEM"_s : u"TAMANHO"_s}});
        item(number, 1, 1, u"A1"_s, 1, {{u"entsai"_s, u"E"_s}});
    }
    TdtmProduto p(nucleo());
    // The till is matched as a part of the code: "1" occurs in 01, 10 and 11 but not in 02.
    EXPECT_EQ(p.OpenExchangedProducts(u"01"_s, u"1"_s, QString(), u"08:00"_s, u"18:00"_s, kDay, kDay, false), 3);
    EXPECT_EQ(p.OpenExchangedProducts(u"01"_s, u"01"_s, QString(), u"08:00"_s, u"18:00"_s, kDay, kDay, false), 1);
    // An empty till sets no limit, so the last flag alone cuts the four sales to the damaged one;
    // the three with the reason TAMANHO drop out.
    EXPECT_EQ(p.OpenExchangedProducts(u"01"_s, QString(), QString(), u"08:00"_s, u"18:00"_s, kDay, kDay, true), 1);
    EXPECT_EQ(p.qrProdutoTroca().first().value(u"MotivoTroca"_s).toString(), u"AVARIA NA EMBALAGEM"_s);
}
