/*
 * Answers a price query with two reads: one row of stock, product and descriptions for the code in
 * the workstation's store, then the sale units of that product's line. The result starts as not
 * found and is filled only when the first read gives a row.
 */
#include "pos/PriceCheck.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QSqlRecord>
#include <QStringList>

using namespace Qt::StringLiterals;

PriceCheck::PriceCheck(TNucleo& nucleo) : m_nucleo(nucleo) {}

QString PriceCheck::store() const { return m_nucleo.parametro().GetIdEstoqueAcabado().trimmed(); }

PriceCheckResult PriceCheck::Lookup(const QString& code) const
{
    PriceCheckResult r;
    // Trimming comes before the cut, so leading blanks do not use up the twenty characters.
    const QString typed = code.trimmed().left(kCodeLength);
    if (typed.isEmpty())
        return r;
    QSqlDatabase c = m_nucleo.conexao().GetAdoConnection();
    // Stock, product and line are inner joins: a code lacking one of them is not found. The left
    // joins let a product without model, brand, department or section through, with those texts
    // empty.
    const std::optional<QSqlRecord> row = db::fetchOne(
        c,
        u"SELECT l.Codlin, e.Codprd, l.Nomlin, mo.Reffab, mo.Nomcor, p.Codtam, m.Descri AS Marca, s.Nomseg AS Depto, "
        "g.Desgrp AS Secao, e.PrecoVenda, e.PrecoVenda2, e.PrecoVenda3, e.PrecoVenda4, e.Atual "
        "FROM Estoq e JOIN Prodto p ON p.Codprd = e.Codprd JOIN Linhas l ON l.Codlin = p.Codlin "
        "LEFT JOIN Modelo mo ON mo.Codmod = p.CodMod LEFT JOIN Marcas m ON m.Codmar = l.Codmar "
        "LEFT JOIN Segmento s ON s.Codseg = l.Codseg LEFT JOIN Grupos g ON g.Codgrp = l.Codgrp "
        "WHERE e.Codprd = ? AND e.Codloj = ?"_s,
        {typed, store()});
    if (!row)
        return r;
    const auto text = [&](const char* name) { return row->value(QString::fromLatin1(name)).toString().trimmed(); };
    r.found = true;
    r.lineCode = text("Codlin");
    r.productCode = text("Codprd");
    QStringList parts;
    // Blank parts are skipped to avoid double spaces: "CAMISA", "", "AZUL", "M" becomes "CAMISA
    // AZUL M".
    for (const char* name : {"Nomlin", "Reffab", "Nomcor", "Codtam"})
        if (!text(name).isEmpty())
            parts << text(name);
    r.product = parts.join(u' ');
    r.brand = text("Marca");
    r.department = text("Depto");
    r.section = text("Secao");
    r.retail = Money::fromDb(row->value(u"PrecoVenda"_s));
    r.wholesale = Money::fromDb(row->value(u"PrecoVenda2"_s));
    r.price3 = Money::fromDb(row->value(u"PrecoVenda3"_s));
    r.price4 = Money::fromDb(row->value(u"PrecoVenda4"_s));
    r.stock = Money::fromDb(row->value(u"Atual"_s));
    // Units are stored by line code, so products of the same line share them; within a unit the
    // largest multiple comes first.
    for (const QSqlRecord& u : db::fetchAll(c,
                                            u"SELECT Und, Multiplo, PrecoVenda FROM tbConversaoUND WHERE Codigo = ? "
                                            "ORDER BY Und, Multiplo DESC"_s,
                                            {r.lineCode}))
        r.units << PriceCheckUnit{u.value(u"Und"_s).toString().trimmed(), Money::fromDb(u.value(u"Multiplo"_s)),
                                  Money::fromDb(u.value(u"PrecoVenda"_s))};
    return r;
}
