#pragma once
// A sale finalised at the till through sp_Finalizacao_Documento, with the
// few products and the stock it sells and the till's work rows of each sale,
// for the benchmarks of the routines.

#include "core/Db.h"
#include "core/Money.h"
#include "schema/procedures/Procedures.h"
#include "schema/procedures/Support.h"

#include <QDate>
#include <QString>

#include <stdexcept>

namespace tillsale {

constexpr int kLines = 30;
inline const QDate kDay(2025, 3, 10);

inline QString product(int i) { return QStringLiteral("B") + QString::number(i).rightJustified(3, QLatin1Char('0')); }

// The company and the products of the sales, with stock to sell.
inline void seed(QSqlDatabase db)
{
    using schema::procedures::detail::insertRow;
    insertRow(db, QStringLiteral("Empresas"), {{QStringLiteral("Codemp"), QStringLiteral("0001")}});
    // cash is the fixed operation 001 of every database
    db::Transaction tx(db);
    for (int i = 0; i < kLines; ++i) {
        const QString p = product(i);
        insertRow(db, QStringLiteral("Prodto"),
                  {{QStringLiteral("Codprd"), p}, {QStringLiteral("Codlin"), p}, {QStringLiteral("CodMod"), p}, {QStringLiteral("Cod_Produto"), p}});
        insertRow(db, QStringLiteral("Estoq"),
                  {{QStringLiteral("Codloj"), QStringLiteral("01")}, {QStringLiteral("Codprd"), p}, {QStringLiteral("Cod_Produto"), p},
                   {QStringLiteral("Codlin"), p}, {QStringLiteral("Atual"), QVariant::fromValue(Money::fromUnits(1000000))}});
    }
    tx.commit();
}

// The till's work rows of one sale.
inline void workRows(QSqlDatabase db, const QString& session)
{
    db::Transaction tx(db);
    db::Prepared orc(db, QStringLiteral("INSERT INTO Orc2 (terminal, sessao, item, troca, codprd, codlin, codigopadrao, desprd, und, "
                                        "qtdped, Multiplo, PrecoPed, Preco1, vlrtot, PrecoCusto, deletado) "
                                        "VALUES ('01', ?, ?, 'S', ?, ?, ?, ?, 'UN', ?, ?, ?, ?, ?, ?, 0)"));
    for (int i = 0; i < kLines; ++i) {
        const QString p = product(i);
        orc.exec({session, i + 1, p, p, p, QStringLiteral("PRODUTO ") + p, Money::fromUnits(2).toDb(), Money::fromUnits(1).toDb(),
                  Money::fromUnits(10).toDb(), Money::fromUnits(10).toDb(), Money::fromUnits(20).toDb(), Money::fromUnits(8).toDb()});
    }
    db::exec(db, QStringLiteral("INSERT INTO tbPagamento (idTerminal, idSessao, Codope, Vlrpag, Qtdprc) VALUES ('01', ?, '001', ?, 1)"),
             {session, Money::fromUnits(20 * kLines).toDb()});
    tx.commit();
}

// The sale of the work rows, finalised; throws when the routine failed.
inline void finalise(QSqlDatabase db, const QString& session)
{
    const schema::procedures::Finalizacao f = schema::procedures::sp_Finalizacao_Documento(
        db, {{QStringLiteral("idLoja"), QStringLiteral("01")}, {QStringLiteral("dtDoc"), kDay}, {QStringLiteral("tpDoc"), 1},
             {QStringLiteral("idCliente"), QStringLiteral("0100000001")}, {QStringLiteral("idSessao"), session},
             {QStringLiteral("idTerminal"), QStringLiteral("01")}, {QStringLiteral("nmAplicativo"), QStringLiteral("CAIXA")},
             {QStringLiteral("nmResponsavel"), QStringLiteral("CAIXA 1")}, {QStringLiteral("nmDoc"), QStringLiteral("Venda")},
             {QStringLiteral("tpOperacao"), QStringLiteral("C")}, {QStringLiteral("Checkout"), true}, {QStringLiteral("Ano"), QStringLiteral("2025")}});
    if (f.numnfi.isEmpty())
        throw std::runtime_error(f.error.toStdString());
}

} // namespace tillsale
