// The auxiliary registers and the payment kinds and terms: numbering, the
// delete guards, the TEF flag of the terms and the terms' checks.

#include "backoffice/registers/TfrmcadauxiliaresRules.h"
#include "backoffice/testing/BackOfficeFixture.h"

// Exercises the pages of TfrmcadauxiliaresRules against the database: payment kinds, payment
// terms, departments, sections, price tables and operation natures. A test usually inserts rows
// directly, opens the pages with FormShow, edits through a page's record and then reads back the
// tables and the audit log. Questions are answered through the responder, whose answer is set
// before the call that asks. Kinds and terms are linked by Codtip, and the TEF flag passes from
// the kind to its terms.
class AuxiliaryRegisters : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        TfrmcadauxiliaresRules::SetModuleAndUser(QStringLiteral("WJX"), QStringLiteral("MARIA"));
        // Both tables must start empty, because the tests count their rows and expect next codes
        // worked out from the rows they insert.
        sql(QStringLiteral("delete from Operac"));
        sql(QStringLiteral("delete from Tipcrd"));
    }
    void kind(const QString& code, bool tef = false)
    {
        insertRow(QStringLiteral("Tipcrd"), {{QStringLiteral("CODTIP"), code}, {QStringLiteral("NOMTIP"), QStringLiteral("TIPO ") + code}, {QStringLiteral("Tef"), tef ? 1 : 0}});
    }
    void term(const QString& code, const QString& kindCode)
    {
        // A term starts with TEF 0 whatever its kind has, so a 1 found later was set by the code
        // under test.
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), code}, {QStringLiteral("Codtip"), kindCode}, {QStringLiteral("Descri"), QStringLiteral("PAG ") + code},
                                             {QStringLiteral("QTDPRC"), 1}, {QStringLiteral("TEF"), 0}});
    }
    // The whole text has to match, so the count also checks the wording and the upper case of the
    // entry.
    int audits(const QString& text) { return value(QStringLiteral("select count(*) from tbLogSystem where Operacao = ?"), {text}).toInt(); }
};

TEST_F(AuxiliaryRegisters, TickingTefOnAKindSetsItOnItsTermsAtOnce)
{
    kind(QStringLiteral("03"));
    kind(QStringLiteral("04"));
    term(QStringLiteral("001"), QStringLiteral("03"));
    term(QStringLiteral("002"), QStringLiteral("03"));
    // The term of kind 04 is the control: it must stay at 0 when kind 03 is ticked.
    term(QStringLiteral("003"), QStringLiteral("04"));
    TfrmcadauxiliaresRules r(nucleo());
    r.FormShow();
    r.kinds.record().beginEdit();
    // This writes to the terms directly and is not part of the kind's pending edit, which is why
    // the cancel below does not undo it.
    r.AtualizarTEF(true, QStringLiteral("03"));
    // cancelling the kind leaves the terms as they were set
    r.kinds.record().cancel();
    EXPECT_EQ(value(QStringLiteral("select count(*) from Operac where Codtip = '03' and TEF = 1")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select TEF from Operac where Codope = '003'")).toInt(), 0);
    r.AtualizarTEF(false, QStringLiteral("03"));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Operac where TEF = 1")).toInt(), 0);
}

TEST_F(AuxiliaryRegisters, NextCodesOfEachPage)
{
    // Each table is filled up to a known last code, so the expected next one is that plus one at
    // the page's own width: 09 gives 10, 012 gives 013 and 0003 gives 0004.
    for (int i = 1; i <= 9; ++i)
        kind(QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
    for (int i = 1; i <= 12; ++i)
        term(QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("01"));
    for (int i = 1; i <= 3; ++i)
        sql(QStringLiteral("insert into Segmento (Codseg, Nomseg) values (?, ?)"), {QStringLiteral("%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("D")});
    TfrmcadauxiliaresRules r(nucleo());
    r.FormShow();
    r.NewKind();
    EXPECT_EQ(r.kinds.record().key(), QStringLiteral("10"));
    // The printer port is already in the record before the save; the 40 columns are checked in the
    // stored row after it.
    EXPECT_EQ(r.kinds.record().text(QStringLiteral("PortaImpressoraDAV")), QStringLiteral("LPT1:"));
    // Typed in lower case; the audit entry below carries PIX.
    r.kinds.record().set(QStringLiteral("NOMTIP"), QStringLiteral("pix"));
    ASSERT_TRUE(r.kinds.Confirmar());
    EXPECT_EQ(value(QStringLiteral("select ColunasDAV from Tipcrd where CODTIP = '10'")).toInt(), 40);
    EXPECT_EQ(audits(QStringLiteral("Ins./Edit. Tipo de Pagamento: PIX")), 1);
    r.terms.Novo();
    EXPECT_EQ(r.terms.record().key(), QStringLiteral("013"));
    r.departments.Novo();
    EXPECT_EQ(r.departments.record().key(), QStringLiteral("0004"));
    r.sections.Novo();
    // No section was inserted, so the numbering starts at 0001.
    EXPECT_EQ(r.sections.record().key(), QStringLiteral("0001"));
}

TEST_F(AuxiliaryRegisters, TermChecksAndTheKindsTef)
{
    // The kind has TEF on, so the term saved below must end with TEF 1 although the test never
    // sets that field itself.
    kind(QStringLiteral("05"), true);
    TfrmcadauxiliaresRules r(nucleo());
    r.FormShow();
    struct Case {
        QString instalments, interval, message;
    };
    // An empty message means the term is saved. Instalments of zero or empty are refused, and the
    // interval only has to be a number: "x" is refused but -5 goes through.
    const QList<Case> cases = {
        {QStringLiteral("0"), QStringLiteral("30"), TfrmcadauxiliaresRules::instalmentsText()},
        {QString(), QStringLiteral("30"), TfrmcadauxiliaresRules::instalmentsText()},
        {QStringLiteral("2"), QStringLiteral("x"), TfrmcadauxiliaresRules::intervalText()},
        {QStringLiteral("2"), QStringLiteral("-5"), {}},
    };
    for (const Case& c : cases) {
        responder->clear();
        // Each round opens a new term, even when the round before ended in a refusal and left its
        // term unsaved.
        r.terms.Novo();
        r.terms.record().set(QStringLiteral("Descri"), QStringLiteral("cartao 2x"));
        r.terms.record().set(QStringLiteral("Codtip"), QStringLiteral("05"));
        // Choosing the kind is a separate call from setting Codtip; it stands for the pick in the
        // list, where the term takes over the kind's TEF.
        r.TermKindChosen(QStringLiteral("05"));
        r.terms.record().set(QStringLiteral("QTDPRC"), c.instalments);
        r.terms.record().set(QStringLiteral("NUMDIA"), c.interval);
        EXPECT_EQ(r.ConfirmTerm(), c.message.isEmpty()) << c.instalments.toStdString() << c.interval.toStdString();
        if (!c.message.isEmpty()) {
            EXPECT_EQ(responder->texts(), QStringList{c.message});
        }
    }
    // Only the last of the four cases is stored, so the queries below can read the row without
    // naming its code.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Operac")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select TEF from Operac")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("select NUMDIA from Operac")).toInt(), -5);
    EXPECT_EQ(audits(QStringLiteral("Ins./Edit. Pagamento: CARTAO 2X")), 1);
}

TEST_F(AuxiliaryRegisters, DepartmentsAndSectionsInUseAreNotDeleted)
{
    sql(QStringLiteral("insert into Segmento (Codseg, Nomseg) values ('0001', 'BEBIDAS')"));
    sql(QStringLiteral("insert into Grupos (Codgrp, Desgrp) values ('0001', 'CERVEJAS')"));
    // One row uses both department 0001 and section 0001, so it blocks both deletes.
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("000001")}, {QStringLiteral("Codseg"), QStringLiteral("0001")},
                                         {QStringLiteral("Codgrp"), QStringLiteral("0001")}});
    TfrmcadauxiliaresRules r(nucleo());
    r.FormShow();
    // With yes as the answer, the refusal can only come from the in-use check and not from a
    // declined question.
    responder->yes();
    EXPECT_FALSE(r.DeleteDepartment());
    EXPECT_EQ(responder->lastText(), TfrmcadauxiliaresRules::departmentInUseText());
    EXPECT_EQ(responder->shown().last().caption, QStringLiteral("Alerta"));
    // Sections are deleted by name, so an empty name means that nothing was picked and gets its
    // own message.
    EXPECT_FALSE(r.DeleteSection(QString()));
    EXPECT_EQ(responder->lastText(), TfrmcadauxiliaresRules::selectItemText());
    responder->yes();
    EXPECT_FALSE(r.DeleteSection(QStringLiteral("CERVEJAS")));
    EXPECT_EQ(responder->lastText(), TfrmcadauxiliaresRules::sectionInUseText());
    // One department and one section remain: 1 + 1 = 2.
    EXPECT_EQ(value(QStringLiteral("select count(*) from Segmento")).toInt() + value(QStringLiteral("select count(*) from Grupos")).toInt(), 2);

    // Moving the row to 0002 frees both codes, and the same two deletes now succeed.
    sql(QStringLiteral("update Linhas set Codgrp = '0002', Codseg = '0002'"));
    responder->yes();
    EXPECT_TRUE(r.DeleteSection(QStringLiteral("CERVEJAS")));
    responder->yes();
    EXPECT_TRUE(r.DeleteDepartment());
    // Lower case is accepted; an empty text or another letter is not.
    EXPECT_TRUE(TfrmcadauxiliaresRules::ValidInOut(QStringLiteral("e")));
    EXPECT_FALSE(TfrmcadauxiliaresRules::ValidInOut(QString()));
    EXPECT_FALSE(TfrmcadauxiliaresRules::ValidInOut(QStringLiteral("X")));
}

TEST_F(AuxiliaryRegisters, PriceTablesGetTheirIdUpperCaseNameAndZeroMargin)
{
    sql(QStringLiteral("insert into tbTabelaPreco (idTabela, nomeTabela, MargemTabela) values (4, 'ATACADO', 100000)"));
    TfrmcadauxiliaresRules r(nucleo());
    // Id 0 asks for a new table and the call returns the id it was given: 4 exists, so 5. The
    // empty margin is stored as zero.
    EXPECT_EQ(r.SavePriceTable(0, QStringLiteral("varejo"), QString()), 5);
    EXPECT_EQ(value(QStringLiteral("select nomeTabela from tbTabelaPreco where idTabela = 5")).toString(), QStringLiteral("VAREJO"));
    EXPECT_EQ(value(QStringLiteral("select MargemTabela from tbTabelaPreco where idTabela = 5")).toLongLong(), 0);
    EXPECT_EQ(value(QStringLiteral("select SenhaTabela from tbTabelaPreco where idTabela = 5")).toInt(), 0);
    // An id other than 0 updates that row. The margin is typed with a decimal comma, so "12,5" is
    // 12.50, or 1250 cents.
    EXPECT_EQ(r.SavePriceTable(4, QStringLiteral("atacado"), QStringLiteral("12,5")), 4);
    EXPECT_EQ(Money::fromDb(value(QStringLiteral("select MargemTabela from tbTabelaPreco where idTabela = 4"))), Money::fromCents(1250));
    EXPECT_EQ(value(QStringLiteral("select SenhaTabela from tbTabelaPreco where idTabela = 4")).toInt(), 0);
    // A name of 51 characters is too long and is reported by an exception, not by a message and a
    // return value.
    EXPECT_THROW(r.SavePriceTable(4, QString(51, QLatin1Char('A')), QString()), regfamily::RegisterError);
    responder->no();
    EXPECT_FALSE(r.DeletePriceTable(4));
    responder->yes();
    EXPECT_TRUE(r.DeletePriceTable(4));
    // Table 4 is gone and table 5, created above, is the one left.
    EXPECT_EQ(r.PriceTables().size(), 1);
}

// A typed code that another row has is refused naming its field, before
// anything is written; the page stays in insert mode for another code.
TEST_F(AuxiliaryRegisters, ACfopThatExistsIsRefusedNamingTheField)
{
    TfrmcadauxiliaresRules r(nucleo());
    r.FormShow();
    // Natureza already has rows at the start, so the test compares with this count instead of a
    // fixed number.
    const int before = value(QStringLiteral("select count(*) from Natureza")).toInt();
    const QString seeded = value(QStringLiteral("select natureza from Natureza where CFOP = '5102'")).toString();
    r.natures.Novo();
    r.natures.record().set(QStringLiteral("CFOP"), QStringLiteral("5102"));
    r.natures.record().set(QStringLiteral("natureza"), QStringLiteral("venda outra"));
    r.natures.record().set(QStringLiteral("TIPO"), QStringLiteral("S"));
    EXPECT_FALSE(r.natures.Confirmar());
    EXPECT_EQ(responder->lastText(), regfamily::RecordEditor::duplicateKeyText(QStringLiteral("CFOP"), QStringLiteral("5102")));
    EXPECT_TRUE(responder->lastText().contains(QStringLiteral("CAMPO CFOP")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from Natureza")).toInt(), before);
    EXPECT_EQ(value(QStringLiteral("select natureza from Natureza where CFOP = '5102'")).toString(), seeded);
    // The refused save must leave no audit entry either; the text searched for is the one it would
    // have written, with the name in upper case.
    EXPECT_EQ(audits(QStringLiteral("Ins./Edit. CFOP: 5102;VENDA OUTRA")), 0);
    EXPECT_TRUE(r.natures.record().inserting());

    // Only the code is changed; the name and TIPO typed before the refusal are still in the record
    // and are saved with it.
    r.natures.record().set(QStringLiteral("CFOP"), QStringLiteral("5910"));
    ASSERT_TRUE(r.natures.Confirmar());
    EXPECT_EQ(value(QStringLiteral("select natureza from Natureza where CFOP = '5910'")).toString(), QStringLiteral("VENDA OUTRA"));
}
