// The store cash book: numbering per company, the reversal of an
// instalment's movements and of the store-cash side of a receipt.

#include "backoffice/finance/tests/FinanceFixture.h"

namespace {

// Builds a movement the book accepts, so that a test changes just the parts it is about. The idxcr
// stays 0 unless a test passes one, which it does where a reversal must find the movement again.
StoreCashMovement movement(const QString& company, const QString& type, Money value, const QString& note = QString(), int idxcr = 0)
{
    StoreCashMovement m;
    m.company = company;
    m.date = QDate::currentDate();
    m.time = QStringLiteral("10:00:00");
    m.operatorName = QStringLiteral("ANA");
    m.operatorId = QStringLiteral("00001");
    m.type = type;
    m.paymentForm = QStringLiteral("001");
    m.value = value;
    m.responsible = QStringLiteral("ADMIN");
    m.till = QStringLiteral("01");
    m.note = note;
    m.receivable = idxcr;
    return m;
}

} // namespace

using StoreCash = FinanceTest;

TEST_F(StoreCash, NumbersRunPerCompanyFromTheHighestTenDigitNumber)
{
    // Asking for the next number does not use it up: the post right after this call still gets
    // 0000000001.
    EXPECT_EQ(fin().NextStoreCashDocNumber(QStringLiteral("0001")), QStringLiteral("0000000001"));
    EXPECT_EQ(fin().PostStoreCashMovement(movement(QStringLiteral("0001"), QStringLiteral("E"), units(10))), QStringLiteral("0000000001"));
    EXPECT_EQ(fin().PostStoreCashMovement(movement(QStringLiteral("0001"), QStringLiteral("S"), units(5))), QStringLiteral("0000000002"));
    // another company has its own sequence
    EXPECT_EQ(fin().PostStoreCashMovement(movement(QStringLiteral("0002"), QStringLiteral("E"), units(1))), QStringLiteral("0000000001"));

    // rows written by other programs: the highest ten-digit number counts,
    // a code that is not a number does not
    insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QStringLiteral("0003")}, {QStringLiteral("Numdoc"), QStringLiteral("0000000041")}});
    // As text, "00000000AB" sorts above "0000000041", since "A" comes after "4". A plain text
    // maximum would pick it, so this row proves that the search leaves out codes that are not
    // numbers.
    insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QStringLiteral("0003")}, {QStringLiteral("Numdoc"), QStringLiteral("00000000AB")}});
    // 41 is the highest number that counts in this company, so the next is 41 + 1, padded again to
    // ten digits.
    EXPECT_EQ(fin().NextStoreCashDocNumber(QStringLiteral("0003")), QStringLiteral("0000000042"));
    EXPECT_EQ(fin().PostStoreCashMovement(movement(QStringLiteral("0003"), QStringLiteral("E"), units(1))), QStringLiteral("0000000042"));

    // past the last ten-digit number nothing is written (the number would
    // start again at one and meet the company's first movement)
    insertRow(QStringLiteral("tbMovCaixaLoja"), {{QStringLiteral("Codemp"), QStringLiteral("0004")}, {QStringLiteral("Numdoc"), QStringLiteral("9999999999")}});
    // 9999999999 + 1 would need an eleventh digit. The refusal is an overflow_error, distinct from
    // the invalid_argument that a bad movement gets.
    EXPECT_THROW(fin().PostStoreCashMovement(movement(QStringLiteral("0004"), QStringLiteral("E"), units(1))), std::overflow_error);
    // The single row is the one inserted above by hand, so the failed post left nothing behind.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Codemp = '0004'")), 1);
}

// Each case breaks one rule and is valid otherwise, so a refusal can come from that rule alone.
// The lengths are one past the limit: 121 characters for a note of 120, five for a company of 4.
TEST_F(StoreCash, RefusesWhatTheBookCannotHold)
{
    struct Case {
        const char* what;
        StoreCashMovement m;
    } cases[] = {
        {"negative value", movement(QStringLiteral("0001"), QStringLiteral("E"), units(-1))},
        {"unknown type", movement(QStringLiteral("0001"), QStringLiteral("X"), units(1))},
        {"note longer than 120", movement(QStringLiteral("0001"), QStringLiteral("E"), units(1), QString(121, QLatin1Char('x')))},
        {"company longer than 4", movement(QStringLiteral("00011"), QStringLiteral("E"), units(1))},
    };
    // EXPECT rather than ASSERT lets the loop go on after a failing case, and the streamed text
    // tells which one it was.
    for (const Case& c : cases)
        EXPECT_THROW(fin().PostStoreCashMovement(c.m), std::invalid_argument) << c.what;
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 0);
    // nothing was taken from the numbering either
    EXPECT_EQ(fin().PostStoreCashMovement(movement(QStringLiteral("0001"), QStringLiteral("E"), units(1))), QStringLiteral("0000000001"));
}

TEST_F(StoreCash, ReversingAnInstalmentPostsTheCounterMovementsOnce)
{
    // The note joins origin, instalment and name in a fixed layout. The "##-" in front matters
    // later, because the reversal replaces it with "Est-".
    const QString note = TdmFinanceiro::StoreReceiptNote(QStringLiteral("000123"), QStringLiteral("02"), QStringLiteral("MARIA DA SILVA"));
    EXPECT_EQ(note, QStringLiteral("##-Ped:000123/02-MARIA DA SILVA"));
    fin().PostStoreCashMovement(movement(QStringLiteral("0001"), QStringLiteral("E"), units(100), note, 7));
    fin().PostStoreCashMovement(movement(QStringLiteral("0001"), QStringLiteral("S"), units(15), QStringLiteral("##-Troco"), 7));
    // another instalment's movement is left alone
    fin().PostStoreCashMovement(movement(QStringLiteral("0001"), QStringLiteral("E"), units(30), QStringLiteral("##-Ped:9/01-JOSE"), 8));

    // The result counts the movements reversed, not the rows touched: two are reversed here, while
    // four rows end up marked.
    EXPECT_EQ(fin().ReverseStoreCashMovement(7, QStringLiteral("SUPERVISOR")), 2);
    // The order by Numdoc fixes the positions used below. The originals are 1 and 2, number 3
    // belongs to instalment 8 and is filtered out, and the counter movements 4 and 5 become
    // rows[2] and rows[3].
    const auto rows = db::fetchAll(db(), QStringLiteral("select Numdoc, Tipmov, Valor, Observacao, Estornado, idxcr, Responsavel, Conta "
                                                        "from tbMovCaixaLoja where idxcr = 7 order by Numdoc"));
    // This must stop the test on failure, since rows[2] and rows[3] are read without a further
    // check.
    ASSERT_EQ(rows.size(), 4);
    // The counter movements carry the mark as well as the originals. That is why the second
    // reversal below finds nothing, instead of reversing the counters.
    for (const QSqlRecord& r : rows)
        EXPECT_EQ(r.value(4).toInt(), 1) << r.value(0).toString().toStdString();
    // the counter of the "E" is an "S" and the other way round
    EXPECT_EQ(rows[2].value(1).toString(), QStringLiteral("S"));
    // The counter keeps the positive amount and turns the movement round by its type alone, in
    // line with the book's refusal of negative values.
    EXPECT_EQ(Money::fromDb(rows[2].value(2)), units(100));
    EXPECT_EQ(rows[2].value(3).toString(), QStringLiteral("Est-Ped:000123/02-MARIA DA SILVA"));
    EXPECT_EQ(rows[2].value(6).toString(), QStringLiteral("SUPERVISOR"));
    EXPECT_EQ(rows[3].value(1).toString(), QStringLiteral("E"));
    EXPECT_EQ(rows[3].value(3).toString(), QStringLiteral("Est-Troco"));
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("idxcr = 8 and Estornado = 0")), 1);

    // nothing is left to reverse
    EXPECT_EQ(fin().ReverseStoreCashMovement(7, QStringLiteral("SUPERVISOR")), 0);
    // Three posted movements and two counters make five; a second round of counters would show
    // here as seven.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja")), 5);
}

TEST_F(StoreCash, TheReceiptSideIsReversedOnlyForItsOwnNote)
{
    // The instalment starts with Status 1 although nothing is paid on it, so that a recomputed
    // status is visible as a change to 0.
    insertRow(QStringLiteral("tbContas01"), {{QStringLiteral("idxcr1"), 7}, {QStringLiteral("Numtit"), QStringLiteral("0000000001")},
                                             {QStringLiteral("Valor"), m(units(100))}, {QStringLiteral("Vlrpag"), m(Money())},
                                             {QStringLiteral("Status"), 1}});
    const QString note = TdmFinanceiro::StoreReceiptNote(QStringLiteral("000123"), QStringLiteral("02"), QStringLiteral("MARIA"));
    fin().PostStoreCashMovement(movement(QStringLiteral("0001"), QStringLiteral("E"), units(100), note, 7));

    // The matching case has to stay last. It reverses the movement and changes the status, and the
    // cases before it expect both untouched.
    struct Case {
        const char* what;
        QString origin, instalment;
        bool reversed;
    } cases[] = {
        {"no origin", QString(), QStringLiteral("02"), false},
        {"no instalment", QStringLiteral("000123"), QString(), false},
        {"another instalment", QStringLiteral("000123"), QStringLiteral("03"), false},
        // a wildcard in the origin matches itself only
        {"wildcard origin", QStringLiteral("%"), QStringLiteral("02"), false},
        {"its own note", QStringLiteral("000123"), QStringLiteral("02"), true},
    };
    for (const Case& c : cases) {
        // The call passes the origin and the instalment but not the customer's name, so the name
        // at the end of the note cannot take part in the match.
        EXPECT_EQ(fin().ReverseStoreCashForInstallment(c.origin, c.instalment, units(100), 7, QStringLiteral("ADMIN"), QString(), QString()),
                  c.reversed)
            << c.what;
        // the instalment's status is recomputed only with the reversal:
        // its balance of 100 opens it
        EXPECT_EQ(value(QStringLiteral("select Status from tbContas01 where idxcr1 = 7")).toInt(), c.reversed ? 0 : 1) << c.what;
    }
    // The original and its counter movement, both from the last case.
    EXPECT_EQ(count(QStringLiteral("tbMovCaixaLoja"), QStringLiteral("Estornado = 1")), 2);
}

TEST_F(StoreCash, PaymentFormsStandOnCash)
{
    // The form and its TipDeb flag sit in different tables, joined by CODTIP. The flag of 1 set
    // here is expected back on the form's row at the end of the test.
    insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), QStringLiteral("CR")}, {QStringLiteral("TipDeb"), 1}});
    insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), QStringLiteral("002")}, {QStringLiteral("Descri"), QStringLiteral("CARTAO")},
                                         {QStringLiteral("CODTIP"), QStringLiteral("CR")}});
    // "001 DINHEIRO" is one of the database's own rows
    ASSERT_EQ(fin().OpenPaymentForms(), 2);
    // Cash is row 0, and the form added above comes after it as row 1.
    ASSERT_EQ(fin().paymentFormRow(), 0);
    EXPECT_EQ(fin().qrModoPagamento().value(0, QStringLiteral("Descricao")).toString(), QStringLiteral("001 - DINHEIRO"));
    EXPECT_EQ(fin().qrModoPagamento().value(1, QStringLiteral("TipDeb")).toInt(), 1);
}
