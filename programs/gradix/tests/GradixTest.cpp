// gradix on each engine: the sectors shown for a company and department
// (only those of the department, none for a department without rows), a
// limit edited in the grid reaching its row and no other, a quantity that is
// no number refused, and the counts under the grids.

#include "core/Db.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "programs/gradix/GroupLimits.h"
#include "programs/gradix/ui/TfrmGradix.h"
#include "schema/CreateDatabase.h"

#include <QLabel>
#include <QTableWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each test gets a new fixture object, so SetUp fills the database again and an edit made by one
// test is not expected by the other.
class Gradix : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* c : {"0001", "0002"})
            sql(u"INSERT INTO Empresas (Codemp, Apelido, Razsoc) VALUES (?, ?, ?)"_s,
                {QString::fromLatin1(c), u"LOJA "_s + QString::fromLatin1(c), u"LOJA"_s});
        // VAZIO gets neither lines nor limits below, which makes it the department with no
        // sectors.
        sql(u"INSERT INTO Segmento (Codseg, Nomseg) VALUES ('01', 'MODA'), ('02', 'CASA'), ('03', 'VAZIO')"_s);
        sql(u"INSERT INTO Grupos (Codgrp, Desgrp) VALUES ('10', 'CAMISAS'), ('11', 'CALCAS'), ('20', 'PANELAS')"_s);
        // the lines tie the sectors 10 and 11 to MODA, 20 to CASA
        int n = 0;
        // The pair 01/10 appears twice on purpose: CAMISAS has two lines and must still be listed
        // once. The counter gives the lines the codes 000001 to 000004.
        for (const auto& [dept, group] : {std::pair{"01", "10"}, {"01", "11"}, {"01", "10"}, {"02", "20"}})
            sql(u"INSERT INTO Linhas (Codlin, Nomlin, Codseg, Codgrp) VALUES (?, 'L', ?, ?)"_s,
                {QString::number(++n).rightJustified(6, u'0'), QString::fromLatin1(dept), QString::fromLatin1(group)});
        limit(u"0001"_s, u"01"_s, u"10"_s, 5, 50);
        limit(u"0001"_s, u"01"_s, u"11"_s, 1, 10);
        limit(u"0001"_s, u"01"_s, u"20"_s, 2, 20);   // PANELAS is no sector of MODA
        // Same department and sector as the first row but another company, so an update that
        // ignored the company would show up here.
        limit(u"0002"_s, u"01"_s, u"10"_s, 7, 70);
        // A four-digit maximum, so that the grid has a thousands separator to display.
        limit(u"0001"_s, u"02"_s, u"20"_s, 3, 1500);
    }
    void limit(const QString& company, const QString& dept, const QString& sector, int minimum, int maximum)
    {
        sql(u"INSERT INTO tbEmpresaCapacidadeporGrupo (idEmpresa, idDepto, idSetor, minimo, maximo) VALUES (?, ?, ?, ?, ?)"_s,
            {company, dept, sector, minimum, maximum});
    }
    void sql(const QString& text, const QVariantList& params = {}) { db::exec(test.db(), text, params); }
    // Reads the row with its own SQL instead of through GroupLimits, so the checks do not depend
    // on the code under test. Gives "minimum/maximum", or an empty text when there is no row.
    QString limits(const QString& company, const QString& dept, const QString& sector)
    {
        const std::optional<QSqlRecord> r = db::fetchOne(test.db(),
                                          u"SELECT minimo, maximo FROM tbEmpresaCapacidadeporGrupo "
                                          "WHERE idEmpresa = ? AND idDepto = ? AND idSetor = ?"_s,
                                          {company, dept, sector});
        return r ? r->value(0).toString() + u'/' + r->value(1).toString() : QString();
    }
    testdb::TestDatabase test{u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); }};
    // Takes the prompts raised during a test and keeps the last text, which the refusal check
    // reads.
    ScopedResponder responder;
};

// Keeps the order of the rows, so comparing the list also checks the sorting.
QStringList names(const QList<QSqlRecord>& rows)
{
    QStringList out;
    for (const QSqlRecord& r : rows)
        out << r.value(u"desgrp"_s).toString();
    return out;
}

// Exercises the rules without a window: filtering, update and text conversion.
TEST_F(Gradix, TheSectorsOfTheDepartmentOnly)
{
    gradix::GroupLimits rules(test.db());
    EXPECT_EQ(rules.Companies().size(), 2);
    EXPECT_EQ(rules.Departments().size(), 3);
    // Ordered by code, 10 before 11, although CALCAS comes first alphabetically. PANELAS has a
    // limit row under department 01 but no line there, so it is left out.
    EXPECT_EQ(names(rules.Sectors(u"0001"_s, u"01"_s)), (QStringList{u"CAMISAS"_s, u"CALCAS"_s}));
    EXPECT_EQ(names(rules.Sectors(u"0001"_s, u"02"_s)), QStringList{u"PANELAS"_s});
    EXPECT_TRUE(rules.Sectors(u"0001"_s, u"03"_s).isEmpty());
    // One row changed; the two reads after it show the new values in store 0001 and the untouched
    // 7/70 in store 0002.
    EXPECT_EQ(rules.SetLimits(u"0001"_s, u"01"_s, u"10"_s, 6, 60), 1);
    EXPECT_EQ(limits(u"0001"_s, u"01"_s, u"10"_s), u"6/60"_s);
    EXPECT_EQ(limits(u"0002"_s, u"01"_s, u"10"_s), u"7/70"_s);
    EXPECT_EQ(gradix::GroupLimits::ParseQuantity(u"1.250"_s), 1250);
    EXPECT_EQ(gradix::GroupLimits::ParseQuantity(u"x"_s), std::nullopt);
    EXPECT_EQ(gradix::GroupLimits::ParseQuantity(u""_s), std::nullopt);
    EXPECT_EQ(gradix::GroupLimits::QuantityText(1500), u"1.500"_s);
}

// Drives the window as a user would, reading the database after each edit to see what really
// reached the row.
TEST_F(Gradix, TheGridEditsALimitRowAndRefusesAWord)
{
    gradix::GroupLimits rules(test.db());
    gradixui::TfrmGradix w(rules);
    // Showing the window triggers the load, which selects company 0001 and department 01; the
    // expectations up to the first department change rest on that.
    w.show();
    EXPECT_EQ(w.windowTitle(), u"Valida Máximo e Mínimo por Grupo"_s);
    EXPECT_EQ(w.lblEmpresas->text(), u"Total de Empresas Encontradas: 2"_s);
    EXPECT_EQ(w.lblDeptos->text(), u"Total de Setores Encontrados: 3"_s);
    ASSERT_EQ(w.grdSetores->rowCount(), 2);
    EXPECT_EQ(w.lblSetores->text(), u"Total de Setores Encontrados: 2"_s);
    EXPECT_EQ(w.grdSetores->item(1, 0)->text(), u"CALCAS"_s);
    EXPECT_FALSE(w.grdSetores->item(1, 0)->flags() & Qt::ItemIsEditable);
    // setText emits itemChanged at once, so the row is already written when the next line reads
    // it. "1.200" is stored as 1200 and the minimum stays 1.
    w.grdSetores->item(1, 2)->setText(u"1.200"_s);
    EXPECT_EQ(limits(u"0001"_s, u"01"_s, u"11"_s), u"1/1200"_s);
    // A word is refused: the cell returns to the stored 1 and the row keeps 1/1200.
    w.grdSetores->item(1, 1)->setText(u"dez"_s);
    EXPECT_EQ(responder->lastText(), u"'dez' não é um número inteiro válido."_s);
    EXPECT_EQ(w.grdSetores->item(1, 1)->text(), u"1"_s);
    EXPECT_EQ(limits(u"0001"_s, u"01"_s, u"11"_s), u"1/1200"_s);
    // another department, then a department without rows
    w.grdDeptos->setCurrentCell(1, 0);
    ASSERT_EQ(w.grdSetores->rowCount(), 1);
    EXPECT_EQ(w.grdSetores->item(0, 2)->text(), u"1.500"_s);
    w.grdDeptos->setCurrentCell(2, 0);
    EXPECT_EQ(w.grdSetores->rowCount(), 0);
    EXPECT_EQ(w.lblSetores->text(), u"Total de Setores Encontrados: 0"_s);
    // the other company's rows
    w.grdDeptos->setCurrentCell(0, 0);
    // With department 01 current again, company 0002 has only sector 10, whose minimum is 7.
    w.grdEmpresas->setCurrentCell(1, 0);
    ASSERT_EQ(w.grdSetores->rowCount(), 1);
    EXPECT_EQ(w.grdSetores->item(0, 1)->text(), u"7"_s);
}

} // namespace
