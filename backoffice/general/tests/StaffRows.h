/*
 * Fills the posts and then the employees who refer to them by Codcar, so that tests can tell a
 * filter by post from a filter by store. The salespeople's names run against their codes, ZECA
 * being 00001 and ANA 00002, which shows whether a list follows the name or the code.
 */
#pragma once
// The staff of the pickers' tests: two salespeople and two cash operators,
// one of each in stores 01 and 02, all with the password "abc123" and a
// 2.50 commission.

#include "core/Money.h"
#include "core/Scrambler.h"
#include "schema/testing/TableRows.h"

#include <QSqlDatabase>

inline void insertStaff(QSqlDatabase db)
{
    testrows::insert(db, QStringLiteral("cCargo"), {{QStringLiteral("Codcar"), QStringLiteral("01")}, {QStringLiteral("Descar"), QStringLiteral("VENDEDOR")}});
    testrows::insert(db, QStringLiteral("cCargo"),
                     {{QStringLiteral("Codcar"), QStringLiteral("02")}, {QStringLiteral("Descar"), QStringLiteral("OPERADOR DE CAIXA")}});
    // A list by post gives two names, and a list by post and store gives one.
    const struct {
        const char *code, *name, *post, *store;
    } people[] = {{"00001", "ZECA", "01", "01"}, {"00002", "ANA", "01", "02"}, {"00003", "BIA", "02", "01"}, {"00004", "CAIO", "02", "02"}};
    // Senha goes in scrambled, while the tests type it in plain form.
    for (const auto& p : people)
        testrows::insert(db, QStringLiteral("tbFuncionarios"),
                         {{QStringLiteral("Codfun"), QString::fromLatin1(p.code)}, {QStringLiteral("Nomfun"), QString::fromLatin1(p.name)},
                          {QStringLiteral("Nomabv"), QString::fromLatin1(p.name)}, {QStringLiteral("Codcar"), QString::fromLatin1(p.post)},
                          {QStringLiteral("Codloj"), QString::fromLatin1(p.store)},
                          {QStringLiteral("Senha"), scrambler::EncodeScrambledText(QStringLiteral("abc123"))},
                          {QStringLiteral("ComissaoVenda"), Money::fromCents(250).toDb()}});
}
