// The employee module: next code, movement and search.

#include "backoffice/registers/TdtmFuncionario.h"
#include "backoffice/testing/BackOfficeFixture.h"

using Employees = BackOfficeTest;

TEST_F(Employees, NextCodeAndMovement)
{
    TdtmFuncionario dm(nucleo());
    // This fixture deletes no employees itself, so the check relies on the base fixture starting
    // with none.
    EXPECT_EQ(dm.NextEmployeeCode(), 1);
    // The higher code goes in first, so the expected 42 can come only from the maximum: the last
    // row would give 8 and the row count 3.
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00041")}, {QStringLiteral("Nomabv"), QStringLiteral("ANA")}});
    insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QStringLiteral("00007")}, {QStringLiteral("Nomabv"), QStringLiteral("BIA")}});
    EXPECT_EQ(dm.NextEmployeeCode(), 42);
    // shown, not taken: asking again gives the same code
    EXPECT_EQ(dm.NextEmployeeCode(), 42);

    EXPECT_FALSE(dm.HasMovement(QStringLiteral("00041")));
    // One sales note names two employees, 00041 in Codven and 00009 in Codcai; being in either
    // column counts as movement.
    insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), QStringLiteral("000001")}, {QStringLiteral("Dtanfi"), QDate(2026, 1, 5).startOfDay()},
                                         {QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Status"), 1},
                                         {QStringLiteral("Codven"), QStringLiteral("00041")}, {QStringLiteral("Codcai"), QStringLiteral("00009")}});
    EXPECT_TRUE(dm.HasMovement(QStringLiteral("00041")));
    // No employee 00009 was inserted, so the answer rests on the notes alone and not on the
    // employee table.
    EXPECT_TRUE(dm.HasMovement(QStringLiteral("00009")));
    EXPECT_FALSE(dm.HasMovement(QStringLiteral("00007")));
}

TEST_F(Employees, Search)
{
    // Leaves 0001 as the only company, so store 09 below has none to belong to.
    sql(QStringLiteral("delete from Empresas"));
    insertRow(QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}, {QStringLiteral("Razsoc"), QStringLiteral("Loja Centro Ltda")}});
    // Names go through UTF-8 because "José" has an accent; codes and stores are plain digits.
    auto employee = [&](const char* code, const char* name, const char* nick, const char* store) {
        insertRow(QStringLiteral("tbFuncionarios"), {{QStringLiteral("Codfun"), QString::fromLatin1(code)}, {QStringLiteral("Nomfun"), QString::fromUtf8(name)},
                                                     {QStringLiteral("Nomabv"), QString::fromUtf8(nick)}, {QStringLiteral("Codloj"), QString::fromLatin1(store)}});
    };
    employee("00007", "José da Silva", "ZECA", "01");
    employee("00008", "Maria Souza", "MARIA", "01");
    // Would make three rows in the unfiltered search if employees without a company were listed.
    employee("00009", "Sem Loja", "SEM", "09");
    TdtmFuncionario dm(nucleo());
    struct Case {
        const char *code, *name, *company, *nick;
        int rows;
        const char* first;
    } cases[] = {
        {"", "", "", "", 2, "MARIA"},       // by nickname; the one without a company is never listed
        {"00007", "", "", "", 1, "ZECA"},   // the code as typed
        {"", "jose", "", "", 1, "ZECA"},    // contained, without regard to case and accents
        {"", "", "centro", "", 2, "MARIA"}, // the company's name
        {"", "", "", "ari", 1, "MARIA"},
        {"", "", "Norte", "", 0, ""},
    };
    for (const Case& c : cases) {
        // An assertion that stops the test, since reading the first row below makes sense only
        // when the row count is right. The filters are printed to tell which case failed.
        ASSERT_EQ(dm.SearchEmployees(QString::fromLatin1(c.code), QString::fromLatin1(c.name), QString::fromLatin1(c.company),
                                     QString::fromLatin1(c.nick)),
                  c.rows)
            << c.code << c.name << c.company << c.nick;
        // A case that expects no rows has no first row to compare.
        if (c.rows) {
            EXPECT_EQ(dm.qrPesqFunc().value(QStringLiteral("Nomabv")).toString(), QString::fromLatin1(c.first));
        }
    }
    // Depends on the last case being the one without matches: the query must be empty then, not
    // still holding rows of an earlier search. A new case added at the end with matches would
    // break this.
    EXPECT_EQ(dm.qrPesqFunc().count(), 0);
}
