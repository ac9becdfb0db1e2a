// The back-office sale note: a note keyed with products from the item
// picker and paid, the totals' edge cases, the save's refusals, the move of
// an edited note and its item lines (edit, delete and renumbering).

#include "backoffice/sales/ItemPicker.h"
#include "backoffice/sales/PaymentRules.h"
#include "backoffice/sales/SaleNote.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/sales/tests/SaleNoteFixture.h"

using namespace Qt::StringLiterals;

namespace {
Money units(int n) { return Money::fromUnits(n); }
Money cents(int n) { return Money::fromCents(n); }
} // namespace

class SaleNoteTest : public SaleNoteFixture {
protected:
    void SetUp() override
    {
        SaleNoteFixture::SetUp();
        if (HasFatalFailure())
            return;
        venda = std::make_unique<TdtmVenda>(nucleo());
        note = std::make_unique<SaleNote>(nucleo(), *venda, u"WJX"_s);
    }
    void keyHeader()
    {
        note->header().customer = u"0100000001"_s;
        note->header().seller = u"00007"_s;
        note->header().nature = u"5102"_s;
        note->header().observation = u"ENTREGAR NA LOJA"_s;
    }
    // The picker on the note's key adds the listed product of that code.
    void pick(const QString& code)
    {
        ItemPicker p(nucleo(), picker::DocumentKind::SaleNote,
                     {note->CurrentNumber(), note->CurrentDate(), note->CurrentStore(), 1});
        ASSERT_GE(p.Ativa_Consulta({.code = code}), 1);
        responder->yes();
        ASSERT_EQ(p.AddCurrent(), picker::Outcome::Added);
        note->Ativa_Consulta_ItensNotas();
    }
    // A saved note of store 01 with five lines P1..P5 of 10,00 each.
    QDateTime fiveLines()
    {
        const QDateTime date(QDate(2026, 6, 1), QTime(0, 0));
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000500"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"0100000001"_s}, {u"CODOPE"_s, u"5102"_s}});
        for (int i = 1; i <= 5; ++i)
            itemLine(u"000500"_s, date, i, u"P%1"_s.arg(i), units(10));
        note->Preenche_Campos_Notas(1, listRow(u"000500"_s));
        return date;
    }
    QStringList linesOf(const QString& number)
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"SELECT ITENS, Codprd FROM Iteven WHERE Numnfi = ? ORDER BY ITENS"_s, {number}))
            out << QString::number(itemnumber::fromDb(r.value(0))) + u'=' + r.value(1).toString();
        return out;
    }

    std::unique_ptr<TdtmVenda> venda;
    std::unique_ptr<SaleNote> note;
};

TEST_F(SaleNoteTest, ANoteKeyedWithTwoPickedProductsIsWrittenAndPaid)
{
    note->Preenche_Campos_Notas(0);
    EXPECT_EQ(note->header().company, u"0001"_s);
    EXPECT_EQ(note->header().freight, 1);
    const QString shown = note->ShownNumber();
    ASSERT_FALSE(shown.isEmpty());
    keyHeader();

    // Insert saves the header first, so the lines belong to a written note
    ASSERT_EQ(note->Salvar(), salenote::SaveResult::Saved);
    EXPECT_EQ(note->CurrentNumber(), shown);
    EXPECT_FALSE(note->PaymentToAdjust());   // value 0,00 and nothing paid
    EXPECT_TRUE(responder->shown().isEmpty());
    // a new note stands not cancelled, as the reports of passed sales read it
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = ? AND Cancelado = 0"_s, {shown}).toInt(), 1);
    pick(u"P1"_s);
    pick(u"P2"_s);
    ASSERT_EQ(note->Items().size(), 2);

    note->Atualiza_Total_Notas({.discount = u"10"_s, .freight = u"5,00"_s});
    const salenote::Totals& t = note->totals();
    EXPECT_EQ(t.items, 2);
    EXPECT_EQ(t.quantity, units(2));
    EXPECT_EQ(t.products, units(170));
    EXPECT_EQ(t.icmsBase, units(50));
    EXPECT_EQ(t.icmsValue, units(9));
    EXPECT_EQ(t.ipi, units(12));
    EXPECT_EQ(t.grossWeight, units(3));
    EXPECT_EQ(t.netWeight, units(2));
    EXPECT_EQ(t.discountPercent, *Money::parseSql(u"5.8824"_s));
    EXPECT_EQ(t.freightPercent, *Money::parseSql(u"3.125"_s));
    EXPECT_EQ(t.noteValue, units(177));

    responder->clear();
    ASSERT_EQ(note->Salvar(), salenote::SaveResult::Saved);
    EXPECT_TRUE(note->PaymentToAdjust());
    EXPECT_EQ(responder->lastText(), salenote::texts::PaidDiffers);

    const auto head = db::fetchOne(db(), u"SELECT * FROM Notven WHERE Numnfi = ?"_s, {shown});
    ASSERT_TRUE(head);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 1);
    EXPECT_EQ(head->value(u"Status"_s).toInt(), 1);
    EXPECT_EQ(head->value(u"Codloj"_s).toString(), u"01"_s);
    EXPECT_EQ(head->value(u"Codcli"_s).toString(), u"0100000001"_s);
    EXPECT_EQ(head->value(u"CODOPE"_s).toString(), u"5102"_s);
    EXPECT_EQ(head->value(u"Codven"_s).toString(), u"00007"_s);
    EXPECT_EQ(head->value(u"Tipo_Nota"_s).toString(), u"N"_s);
    EXPECT_EQ(head->value(u"TipNatureza"_s).toString(), u"VENDA"_s);
    EXPECT_EQ(head->value(u"InfAdicional1"_s).toString(), u"ENTREGAR NA LOJA"_s);
    EXPECT_EQ(head->value(u"InfAdicional4"_s).toString(), u"2 - Destinatário"_s);
    EXPECT_EQ(Money::fromDb(head->value(u"Vlrtab"_s)), units(170));
    EXPECT_EQ(Money::fromDb(head->value(u"Vlrnfi"_s)), units(177));
    EXPECT_EQ(Money::fromDb(head->value(u"Descon"_s)), units(10));
    EXPECT_EQ(Money::fromDb(head->value(u"VFrete"_s)), units(5));
    EXPECT_EQ(Money::fromDb(head->value(u"Acrescimo"_s)), units(5));
    EXPECT_EQ(Money::fromDb(head->value(u"BcIcms"_s)), units(50));
    EXPECT_EQ(Money::fromDb(head->value(u"VICMS"_s)), units(9));
    EXPECT_EQ(Money::parseSql(head->value(u"vtipi"_s).toString()), units(12));
    EXPECT_EQ(linesOf(shown), (QStringList{u"1=P1"_s, u"2=P2"_s}));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao = ?"_s, {u"Ins. Nota de Venda: "_s + shown + u";"_s
                                                                                 + head->value(u"Dtanfi"_s).toDateTime().toString(u"dd/MM/yyyy"_s)
                                                                                 + u";0,00"_s})
                  .toInt(),
              1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Alt. Nota de Venda: %;177,00'"_s).toInt(), 1);

    // the payment form in document mode over the note's amounts
    ASSERT_TRUE(note->NeedsPayment());
    EXPECT_EQ(note->PaymentGross() - note->PaymentDiscount(), units(177));
    payment::SaleContext sale;
    sale.session = u"NV"_s + shown;
    sale.saleCustomer = note->header().customer;
    payment::PaymentRules pay(nucleo(), *venda, sale, u"WJX"_s);
    pay.SetDocument(true, note->CurrentNumber(), note->CurrentStore(), note->CurrentDate());
    pay.SetDocumentAmounts(note->PaymentGross(), Money(), note->PaymentDiscount(), Money());
    pay.Open();
    ASSERT_EQ(pay.Checa_Codope(u"001"_s), payment::PaymentRules::Accepted);
    payment::PaymentEntry cash;
    cash.code = u"001"_s;
    cash.value = units(180);
    ASSERT_TRUE(pay.Registra_Pagamento_Temporario(cash));
    ASSERT_EQ(pay.Ok(), payment::PaymentRules::Finish::Done);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven3 WHERE Numnfi = ?"_s, {shown}).toInt(), 1);
    EXPECT_EQ(Money::fromDb(value(u"SELECT Troco FROM Notven3 WHERE Numnfi = ?"_s, {shown})), units(3));
    EXPECT_FALSE(note->NeedsPayment());

    // saved again: the paid total matches, no warning
    responder->clear();
    ASSERT_EQ(note->Salvar(), salenote::SaveResult::Saved);
    EXPECT_FALSE(note->PaymentToAdjust());
    EXPECT_TRUE(responder->shown().isEmpty());
}

TEST_F(SaleNoteTest, TheShownNumberIsTakenWithoutAGap)
{
    note->Preenche_Campos_Notas(0);
    const QString first = note->ShownNumber();
    keyHeader();
    ASSERT_EQ(note->Salvar(), salenote::SaveResult::Saved);
    SaleNote second(nucleo(), *venda, u"WJX"_s);
    second.Preenche_Campos_Notas(0);
    EXPECT_EQ(second.ShownNumber().right(4).toInt(), first.right(4).toInt() + 1);
    // shown, not taken: another workstation's new note shows the same number;
    // whoever saves second gets the next and is told so
    SaleNote other(nucleo(), *venda, u"WJX"_s);
    other.Preenche_Campos_Notas(0);
    EXPECT_EQ(other.ShownNumber(), second.ShownNumber());
    other.header().customer = u"0100000001"_s;
    other.header().nature = u"5102"_s;
    ASSERT_EQ(other.Salvar(), salenote::SaveResult::Saved);
    EXPECT_EQ(other.CurrentNumber(), other.ShownNumber());
    second.header().customer = u"0100000001"_s;
    second.header().nature = u"5102"_s;
    responder->clear();
    const QString shownSecond = second.ShownNumber();
    ASSERT_EQ(second.Salvar(), salenote::SaveResult::Saved);
    EXPECT_NE(second.CurrentNumber(), other.CurrentNumber());
    EXPECT_EQ(second.CurrentNumber().right(4).toInt(), shownSecond.right(4).toInt() + 1);
    EXPECT_TRUE(responder->texts().contains(salenote::texts::Renumbered(shownSecond, second.CurrentNumber())))
        << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT Numnfi) FROM Notven"_s).toInt(), 3);
}

TEST_F(SaleNoteTest, TheSaveRefusesAMissingCompanyRecipientOrNature)
{
    struct Case {
        const char* what;
        QString company, customer, nature;
        salenote::SaveResult result;
        QString text;
    } cases[] = {
        {"no company", QString(), u"0100000001"_s, u"5102"_s, salenote::SaveResult::NoCompany, salenote::texts::NoCompany},
        {"no recipient", u"0001"_s, QString(), u"5102"_s, salenote::SaveResult::NoCustomer, salenote::texts::NoCustomer},
        {"no nature", u"0001"_s, u"0100000001"_s, QString(), salenote::SaveResult::NoNature, salenote::texts::NoNature},
        {"company first", QString(), QString(), QString(), salenote::SaveResult::NoCompany, salenote::texts::NoCompany},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        note->Preenche_Campos_Notas(0);
        note->header().company = c.company;
        note->header().customer = c.customer;
        note->header().nature = c.nature;
        responder->clear();
        EXPECT_EQ(note->Salvar(), c.result);
        ASSERT_EQ(responder->shown().size(), 1);
        EXPECT_EQ(responder->shown().first().icon, Prompt::Icon::Error);
        EXPECT_EQ(responder->lastText(), c.text);
        EXPECT_EQ(note->Mode(), 0);
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Ins. Nota%'"_s).toInt(), 0);
}

TEST_F(SaleNoteTest, TotalsEdgeCases)
{
    note->Preenche_Campos_Notas(0);
    // no products: the discount percentage is taken against 1,00
    note->Atualiza_Total_Notas({.discount = u"0,50"_s, .freight = u"abc"_s});
    EXPECT_EQ(note->totals().discountPercent, units(50));
    EXPECT_EQ(note->totals().freight, Money());
    EXPECT_EQ(note->totals().noteValue, -cents(50));
    // base - discount = 0: no freight percentage
    note->Atualiza_Total_Notas({.discount = u"1,00"_s, .freight = u"2,00"_s});
    EXPECT_EQ(note->totals().freightPercent, Money());

    keyHeader();
    ASSERT_EQ(note->Salvar(), salenote::SaveResult::Saved);
    responder->clear();
    pick(u"P2"_s);   // 120,00, IPI 10 %
    struct Case {
        const char* what;
        salenote::TypedAmounts typed;
        Money discount, freight, noteValue;
    } cases[] = {
        {"percentages give the amounts", {.discountPercent = u"10"_s, .freightPercent = u"5"_s}, units(12), *Money::parseSql(u"5.4"_s),
         *Money::parseSql(u"125.4"_s)},
        {"a percentage that is not a number zeroes both", {.discountPercent = u"10"_s, .freightPercent = u"x"_s}, Money(), Money(),
         units(132)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        note->Atualiza_Total_Percentual_Notas(c.typed);
        EXPECT_EQ(note->totals().discount, c.discount);
        EXPECT_EQ(note->totals().freight, c.freight);
        EXPECT_EQ(note->totals().noteValue, c.noteValue);
        EXPECT_EQ(note->totals().decimals, 4);
    }
    // insurance and other expenses count in the note value of the amounts
    note->Atualiza_Total_Notas({.insurance = u"1,5"_s, .otherExpenses = u"2"_s});
    EXPECT_EQ(note->totals().noteValue, *Money::parseSql(u"135.5"_s));
    EXPECT_EQ(note->totals().decimals, 2);
}

TEST_F(SaleNoteTest, AnEditedNoteKeepsItsFreightOptionOrNone)
{
    const QDateTime date(QDate(2026, 6, 1), QTime(0, 0));
    struct Case {
        const char* stored;
        int option;
        const char* saved;
    } cases[] = {
        {"3 - Terceiro", 2, "3 - Terceiro"},
        {"FOB", -1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        sql(u"DELETE FROM Notven"_s);
        insertRow(u"Notven"_s, {{u"Numnfi"_s, u"000300"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Status"_s, 1},
                                {u"Codcli"_s, u"0100000001"_s}, {u"CODOPE"_s, u"5102"_s}, {u"RespCancel"_s, u"ANA"_s},
                                {u"InfAdicional4"_s, QString::fromUtf8(c.stored)}, {u"vseguro"_s, u"2.5000"_s},
                                {u"out_desp"_s, units(1).toDb()}});
        note->Preenche_Campos_Notas(1, listRow(u"000300"_s));
        EXPECT_EQ(note->header().freight, c.option);
        EXPECT_EQ(note->header().responsible, u"ANA"_s);
        EXPECT_EQ(note->totals().noteValue, *Money::parseSql(u"3.5"_s));
        ASSERT_EQ(note->Salvar(), salenote::SaveResult::Saved);
        EXPECT_EQ(value(u"SELECT InfAdicional4 FROM Notven WHERE Numnfi = '000300'"_s).toString(), QString::fromUtf8(c.saved));
        EXPECT_EQ(value(u"SELECT RespCancel FROM Notven WHERE Numnfi = '000300'"_s).toString(), u"ANA"_s);
        EXPECT_EQ(Money::parseSql(value(u"SELECT vseguro FROM Notven WHERE Numnfi = '000300'"_s).toString()),
                  *Money::parseSql(u"2.5"_s));
    }
}

TEST_F(SaleNoteTest, ChangingTheDateOrCompanyMovesTheItemsAndPayments)
{
    const QDateTime date = fiveLines();
    insertRow(u"Notven3"_s, {{u"Numnfi"_s, u"000500"_s}, {u"Dtanfi"_s, date}, {u"Codloj"_s, u"01"_s}, {u"Item"_s, 1},
                             {u"Codope"_s, u"001"_s}, {u"Vlrpag"_s, units(50).toDb()}});
    const QDateTime moved(QDate(2026, 6, 3), QTime(0, 0));
    note->header().date = moved.date();
    note->header().company = u"0002"_s;
    ASSERT_EQ(note->Salvar(), salenote::SaveResult::Saved);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = '000500' AND Codloj = '02'"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven WHERE Numnfi = '000500' AND Codloj = '01'"_s).toInt(), 0);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Iteven WHERE Numnfi = '000500' AND Codloj = '02'"_s).toInt(), 5);
    EXPECT_EQ(db::toDate(value(u"SELECT MIN(DTASAI) FROM Iteven WHERE Numnfi = '000500'"_s)), moved.date());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM Notven3 WHERE Numnfi = '000500' AND Codloj = '02'"_s).toInt(), 1);
    EXPECT_EQ(note->CurrentStore(), u"02"_s);
    EXPECT_EQ(note->Items().size(), 5);
    EXPECT_FALSE(note->PaymentToAdjust());   // 50,00 paid for five lines of 10,00

    // a note gone meanwhile is not reported as saved
    sql(u"DELETE FROM Notven"_s);
    EXPECT_THROW(note->Salvar(), std::runtime_error);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbLogSystem WHERE Operacao LIKE 'Alt. Nota de Venda: 000500;03/06/2026;%'"_s).toInt(), 1);
}

TEST_F(SaleNoteTest, DeletingLinesRenumbersTheRest)
{
    fiveLines();
    responder->no();
    EXPECT_FALSE(note->DeleteLines({2, 3}, {}));
    EXPECT_EQ(responder->shown().last().caption, u"Exclusão"_s);
    EXPECT_FALSE(responder->shown().last().defaultYes);
    EXPECT_EQ(linesOf(u"000500"_s).size(), 5);

    responder->yes();
    EXPECT_TRUE(note->DeleteLines({2, 3}, {}));
    EXPECT_EQ(linesOf(u"000500"_s), (QStringList{u"1=P1"_s, u"2=P4"_s, u"3=P5"_s}));
    EXPECT_EQ(note->totals().products, units(30));
    EXPECT_EQ(note->totals().items, 3);
}

TEST_F(SaleNoteTest, LineEditsAreWrittenUnlessTheProductCodeWasCleared)
{
    fiveLines();
    ASSERT_TRUE(note->PostLine({.item = 2, .productCode = u"P2"_s, .quantity = *Money::parseSql(u"2.5"_s),
                                .price = *Money::parseSql(u"3.3333"_s), .icms = units(18), .ipi = units(5)},
                               {}));
    const auto line = db::fetchOne(db(), u"SELECT * FROM Iteven WHERE Numnfi = '000500' AND ITENS = ?"_s, {itemnumber::toDb(2)});
    ASSERT_TRUE(line);
    EXPECT_EQ(Money::fromDb(line->value(u"PrecoTotal"_s)), *Money::parseSql(u"8.3332"_s));   // 8.33325, ties to even
    EXPECT_EQ(Money::fromDb(line->value(u"Quanti"_s)), *Money::parseSql(u"2.5"_s));
    EXPECT_EQ(Money::fromDb(line->value(u"PRCVEN"_s)), *Money::parseSql(u"3.3333"_s));
    EXPECT_EQ(line->value(u"UND"_s).toString(), u"UN"_s);
    EXPECT_EQ(Money::fromDb(line->value(u"Icms"_s)), units(18));

    EXPECT_FALSE(note->PostLine({.item = 3, .productCode = QString(), .quantity = units(9), .price = units(9)}, {}));
    EXPECT_EQ(Money::fromDb(value(u"SELECT Qtdped FROM Iteven WHERE Numnfi = '000500' AND ITENS = ?"_s, {itemnumber::toDb(3)})), units(1));
    EXPECT_EQ(note->totals().products, *Money::parseSql(u"48.3332"_s));

    // the search panel
    EXPECT_EQ(note->FindItem(u"4"_s), 3);
    EXPECT_EQ(note->FindBarcode(u"P5"_s), 4);
    EXPECT_EQ(note->FindDescription(u"p3"_s), 2);
    EXPECT_EQ(note->FindItem(u"9"_s), -1);
}

TEST_F(SaleNoteTest, AProductCodeSharedBySizesCountsItsLineOnce)
{
    // a second size of P1 under the same product code
    insertRow(u"prodto"_s, {{u"Codprd"_s, u"P1G"_s}, {u"Cod_Produto"_s, u"P1"_s}, {u"Codmod"_s, u"P1"_s}, {u"Codtam"_s, u"G"_s},
                            {u"PesoBruto"_s, Money::fromRatio(3, 2).toDb()}, {u"PesoLiquido"_s, units(1).toDb()}});
    fiveLines();
    EXPECT_EQ(note->Items().size(), 5);
    EXPECT_EQ(note->totals().items, 5);
    EXPECT_EQ(note->totals().products, units(50));
    EXPECT_EQ(note->totals().quantity, units(5));
    // the weights of P1 and P2, one line each
    EXPECT_EQ(note->totals().grossWeight, units(3));
    EXPECT_EQ(note->totals().netWeight, units(2));
}
