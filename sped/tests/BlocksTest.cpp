// Rules of the block writers: blanking, filling and cutting of fields,
// checks and their messages, hooks and line counts.

#include "EfdFileCheck.h"

#include "sped/efd/FscSPEDFiscal.h"

#include <gtest/gtest.h>

using namespace sped;
using efdtest::fieldCount;

namespace {

// The result of the parse is dereferenced without a test, so the text has to be a literal that
// parses, such as "150".
Money money(const char* text) { return *Money::parseSql(QString::fromLatin1(text)); }
Decimal dec(const char* text) { return Decimal::fromString(QString::fromLatin1(text)); }

// GoogleTest builds a new fixture object for each test, so no records, counters or messages carry
// over from one test to the next. Within a test the writer is shared, and cases that reuse it must
// clear what the previous one left.
class Blocks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Messages are kept in the order they are raised. Tests compare the whole list, so an
        // extra, missing or reordered message fails them as well as a wrong text.
        efd.SetOnError([this](const QString& m) { errors << m; });
        period(QDate(2024, 1, 1), QDate(2024, 1, 31));
        // The company data is filled with values that pass the checks, so a test sees a message
        // about register 0000 only when it spoils a field itself.
        TRegistro0000* r = efd.Bloco_0()->Registro0000();
        r->NOME = QStringLiteral("LOJA");
        r->CNPJ = QStringLiteral("11222333000181");
        r->UF = QStringLiteral("SP");
        r->IE = QStringLiteral("110042490114");
        r->COD_MUN = 3550308;
    }
    // Dates and layout version have to move together: the version is derived from the final date
    // and stored in register 0000. Changing the dates alone would leave the layout of the previous
    // period in COD_VER.
    void period(QDate ini, QDate fin)
    {
        efd.SetDT_INI(ini);
        efd.SetDT_FIN(fin);
        efd.Bloco_0()->Registro0000()->COD_VER = VersaoLeiautePorPeriodo(fin);
    }
    static QStringList lines(const TFscSPED& w) { return w.BufferedLines(); }
    // The search text includes both pipes, so a register code is matched whole and only at the
    // start of a line. A register that was not written gives a null string, which compares equal
    // to the QString() that tests expect for an absent line.
    static QString first(const TFscSPED& w, const char* reg)
    {
        for (const QString& l : w.BufferedLines())
            if (l.startsWith(QStringLiteral("|%1|").arg(QLatin1String(reg))))
                return l;
        return QString();
    }
    // Lines begin with a pipe, so index 0 is empty, index 1 is the register code and field n of
    // the layout sits at index n. The closing pipe adds one more empty piece at the end. For an
    // absent register the list holds a single empty string, so at() with a higher index is out of
    // range.
    static QStringList fields(const TFscSPED& w, const char* reg) { return first(w, reg).split(QLatin1Char('|')); }

    TFscSPEDFiscal efd;
    QStringList errors;
};

TEST_F(Blocks, Block0WithoutData)
{
    TBloco_0& b = *efd.Bloco_0();
    // IND_MOV is left at its default, so this participant must be neither written nor counted
    // although it exists.
    b.AddRegistro0150()->NOME = QStringLiteral("NINGUÉM");
    b.WriteRegistro0000();
    b.WriteRegistro0001();
    b.WriteRegistro0990();
    // The first line, 0000, is left out of the comparison. The 3 in 0990 stands for 0000, 0001 and
    // 0990 itself.
    EXPECT_EQ(lines(b).mid(1), QStringList({QStringLiteral("|0001|1|"), QStringLiteral("|0990|3|")}));
    EXPECT_EQ(b.Count0150, 0);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

// Spoils several registers at once to show that these checks report a message and let the writing
// go on: the faulty values still reach the lines, filled with zeros where the field has a fixed
// width.
TEST_F(Blocks, Block0FieldsAndChecks)
{
    TBloco_0& b = *efd.Bloco_0();
    TRegistro0000* r = b.Registro0000();
    r->COD_MUN = 0;
    // Differs from the valid number of SetUp in the last digit, so the check digits no longer
    // match.
    r->CNPJ = QStringLiteral("11222333000182");
    b.Registro0001()->IND_MOV = imComDados;
    b.Registro0100()->NOME = QStringLiteral("CONTADOR");
    // The four countries share one municipality code. Under 1058, with or without the leading
    // zero, the code is kept; under "249" and under an empty country it is written as 9999999.
    for (const char* pais : {"1058", "01058", "249", ""}) {
        TRegistro0150* p = b.AddRegistro0150();
        p->COD_PART = QString::fromLatin1(pais);
        p->NOME = QStringLiteral("P");
        p->END = QStringLiteral("R");
        p->COD_PAIS = QString::fromLatin1(pais);
        p->COD_MUN = 3304557;
        p->Registro0175.New()->DT_ALT = QDate(2024, 1, 31);
    }
    TRegistro0200* i = b.AddRegistro0200();
    i->COD_ITEM = QStringLiteral("A");
    // One digit is filled to two ("5" becomes "05"), while the three digits of item B do not fit
    // and are reported.
    i->COD_GEN = QStringLiteral("5");
    TRegistro0200* j = b.AddRegistro0200();
    j->COD_ITEM = QStringLiteral("B");
    j->COD_GEN = QStringLiteral("100");
    j->DESCR_ITEM = QStringLiteral("ITEM B");
    TRegistro0300* bem = b.Registro0001()->Registro0300.New();
    bem->Registro0305 = std::make_unique<TRegistro0305>();
    bem->Registro0305->COD_CCUS = QStringLiteral("CC1");
    b.WriteRegistro0000();
    b.WriteRegistro0001();
    b.WriteRegistro0990();

    EXPECT_EQ(fields(b, "0000").at(11), QStringLiteral("0000000"));
    // An empty CEP is written as eight zeros and is also reported, because it does not fit the
    // state SP.
    EXPECT_EQ(fields(b, "0005").at(3), QStringLiteral("00000000"));
    QStringList mun;
    for (const QString& l : lines(b))
        if (l.startsWith(QStringLiteral("|0150|")))
            mun << l.split(u'|').at(8);
    EXPECT_EQ(mun, QStringList({"3304557", "3304557", "9999999", "9999999"}));
    // The filled value is stored back in the record, not just put in the line, so the record read
    // after the writing has changed.
    EXPECT_EQ(i->COD_GEN, QStringLiteral("05"));
    EXPECT_EQ(fields(b, "0200").at(10), QStringLiteral("05"));
    EXPECT_EQ(b.Count0175, 4);
    EXPECT_EQ(b.Count0300, 1);
    EXPECT_EQ(b.Count0305, 0);   // a 0305 without FUNC is not written
    // The total of 0990 includes its own line, so it equals the number of lines in the buffer once
    // the block is closed.
    EXPECT_EQ(b.Registro0990()->QTD_LIN_0, int(lines(b).size()));
    // The order follows the writing of the registers: 0000, 0005, 0100, 0200. The participants add
    // no message, even where their municipality was replaced.
    EXPECT_EQ(errors, QStringList({
        QStringLiteral("(0-0000) ENTIDADE: O CNPJ \"11222333000182\" digitado é inválido!"),
        QStringLiteral("(0-0000) ENTIDADE: O código do município \"0\" digitado é inválido!"),
        QStringLiteral("(0-0005) COMPLEMENTO DA ENTIDADE \"\": O CEP \"\" digitada é inválido para a unidade de federação \"SP\"!"),
        QStringLiteral("(0-0100) CONTADOR: CONTADOR, o código do município \"0\" digitado é inválido!"),
        QStringLiteral("(0-0200) O código do gênero \"100\" digitado é inválido! Produto  ITEM B"),
    }));
}

TEST_F(Blocks, Block0RegistersOfOlderPeriods)
{
    period(QDate(2010, 6, 1), QDate(2010, 6, 30));
    TBloco_0& b = *efd.Bloco_0();
    b.Registro0001()->IND_MOV = imComDados;
    b.Registro0001()->Registro0300.New();
    b.Registro0001()->Registro0500.New();
    int hooks = 0;
    // Counts calls, to show that a register outside its period is passed over before its hook is
    // reached, rather than being written and then dropped.
    b.OnBeforeWriteRegistro0500 = [&](QString&) { ++hooks; };
    b.AddRegistro0200()->Registro0210.New();
    b.WriteRegistro0001();
    EXPECT_EQ(first(b, "0300"), QString());
    EXPECT_EQ(first(b, "0500"), QString());
    EXPECT_EQ(first(b, "0210"), QString());
    EXPECT_EQ(b.Count0300 + b.Count0500 + b.Count0210, 0);
    EXPECT_EQ(hooks, 0);
    EXPECT_EQ(fieldCount(first(b, "0200")), 11);
}

TEST_F(Blocks, BlockCGoodsDocuments)
{
    TBloco_C& c = *efd.Bloco_C();
    c.RegistroC001()->IND_MOV = imComDados;
    // Adds a document with the fields common to all cases and returns it, so each case sets only
    // what makes it different. Amounts stay at their defaults, which shows whether a zero is
    // written as 0,00 or left blank.
    auto doc = [&](const char* mod, TSituacaoDocto sit) {
        TRegistroC100* r = c.AddRegistroC100();
        r->COD_MOD = QString::fromLatin1(mod);
        r->COD_SIT = sit;
        r->NUM_DOC = QStringLiteral("7");
        r->SER = QStringLiteral("1");
        r->DT_DOC = QDate(2024, 1, 3);
        r->DT_E_S = QDate(2024, 1, 3);
        r->IND_FRT = tfSemCobrancaFrete;
        return r;
    };
    doc("55", sdCancelado)->CHV_NFE = QStringLiteral("K");
    doc("55", sdRegular)->CHV_NFE = QStringLiteral("K");
    doc("55", sdRegular);                 // no key: reported
    doc("55", sdDoctoNumInutilizada);     // no key, voided number: not reported
    doc("65", sdRegular)->CHV_NFE = QStringLiteral("K");
    TRegistroC100* exit = doc("55", sdRegular);
    exit->CHV_NFE = QStringLiteral("K");
    exit->IND_OPER = tpSaidaPrestacao;
    // Two C120 under one outgoing document: both are written and counted, but the message about
    // them is expected once.
    exit->RegistroC120.New();
    exit->RegistroC120.New();
    c.WriteRegistroC001();

    QStringList c100;
    for (const QString& l : lines(c))
        if (l.startsWith(QStringLiteral("|C100|")))
            c100 << l;
    ASSERT_EQ(c100.size(), 6);
    // A cancelled document keeps its identification (model, situation, series, number and key),
    // while dates, amounts and the freight indicator are blank, although the record has dates and
    // freight set.
    EXPECT_EQ(c100[0], QStringLiteral("|C100|0|0||55|02|1|7|K|||||||||||||||||||||"));
    EXPECT_EQ(c100[1],
              QStringLiteral("|C100|0|0||55|00|1|7|K|03012024|03012024|0,00|0|0,00|0,00|0,00|9|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||"));
    // Model 65 differs from the model 55 line above in fields 23 to 25, which are blank here and
    // 0,00 there. Fields 26 to 29 are blank in both.
    EXPECT_EQ(c100[4],
              QStringLiteral("|C100|0|0||65|00|1|7|K|03012024|03012024|0,00|0|0,00|0,00|0,00|9|0,00|0,00|0,00|0,00|0,00||||||||"));
    EXPECT_EQ(c.CountC100, 6);
    EXPECT_EQ(c.CountC120, 2);
    EXPECT_EQ(errors, QStringList({
        QStringLiteral("(C-C100) Nota: 7\r\n         Série: 1\r\n         Emitida no dia: 03/01/2024\r\n"
                       "         Modelo: 55\r\n         ChaveNF: \r\n"),
        QStringLiteral("O RegistroC120, não deve ser gerado em movimentações de saída, no PerfilA e no PerfilB, "
                       "conforme ATO COTEPE 09/08"),
    }));
    // Writing block C empties its record lists. What was written has to be checked through the
    // buffered lines and the counters, which remain.
    EXPECT_EQ(c.RegistroC001()->RegistroC100.Count(), 0);
}

TEST_F(Blocks, BlockCCheckEventSkipsAndHooksChangeLines)
{
    TBloco_C& c = *efd.Bloco_C();
    c.RegistroC001()->IND_MOV = imComDados;
    for (int i = 0; i < 3; ++i) {
        TRegistroC100* r = c.AddRegistroC100();
        // The number doubles as an identifier for the check event below, which tells the three
        // documents apart by it.
        r->NUM_DOC = QString::number(i);
        c.AddRegistroC170()->NUM_ITEM = QStringLiteral("1");
    }
    // The skip flag is not reset between records: once set, it stays.
    QStringList seen;
    // The event is called for all three documents, even after skipping has begun. Document 0 is
    // written, document 1 sets the flag, and document 2 finds it still set and is left out
    // together with its C170.
    efd.ChecksBloco_C()->OnCheckRegistroC100 = [&](TRegistroC100* r, bool& skip) {
        seen << r->NUM_DOC;
        if (r->NUM_DOC == QLatin1String("1"))
            skip = true;
    };
    // Text set by the "before" hook becomes a line of its own ahead of the register, whereas the
    // hook below edits the register's line and, by clearing it, removes it from the output.
    efd.EventsBloco_C()->OnBeforeWriteRegistroC170 = [](QString& l) { l = QStringLiteral("|XBEF|"); };
    efd.EventsBloco_C()->OnWriteRegistroC170 = [](QString& l) { l.clear(); };
    c.WriteRegistroC001();
    EXPECT_EQ(seen, QStringList({"0", "1", "2"}));
    EXPECT_EQ(lines(c), QStringList({QStringLiteral("|C001|0|"),
                                     QStringLiteral("|C100|0|0|||00||0||||0,00|0|0,00|0,00|0,00|0|0,00|0,00|0,00|0,00|0,00|0,00|0,00|0,00|||||"),
                                     QStringLiteral("|XBEF|")}));
    // The emptied C170 line still counts; the hook line does not.
    EXPECT_EQ(c.CountC100, 1);
    EXPECT_EQ(c.CountC170, 1);
    // Counts C001, C100 and C170; C990 has not been written yet. The buffer also has three lines,
    // but a different three: the hook line is there in place of the cleared C170.
    EXPECT_EQ(c.RegistroC990()->QTD_LIN_C, 3);
}

TEST_F(Blocks, BlockCOtherGroups)
{
    TRegistro0000* r0 = efd.Bloco_0()->Registro0000();
    // The state BA and profile B are chosen because they bring up messages that SP would not or
    // that depend on the profile.
    r0->UF = QStringLiteral("BA");
    r0->IND_PERFIL = pfPerfilB;
    TBloco_C& c = *efd.Bloco_C();
    TRegistroC001* c001 = c.RegistroC001();
    c001->IND_MOV = imComDados;
    TRegistroC350* nota = c001->RegistroC350.New();
    nota->RegistroC370.New();
    c001->RegistroC495.New();
    TRegistroC500* luz = c001->RegistroC500.New();
    // A model outside the list gives two messages: one for the model and one for the consumption
    // class, although "01" is among the classes listed for 06 and 28.
    luz->COD_MOD = QStringLiteral("21");
    luz->COD_CONS = QStringLiteral("01");
    luz->COD_GRUPO_TENSAO = 0;
    for (TSituacaoDocto s : {sdRegular, sdCancelado}) {
        TRegistroC800* cfe = c001->RegistroC800.New();
        cfe->COD_SIT = s;
        cfe->DT_DOC = QDate(2024, 1, 2);
    }
    TRegistroC425* item = c001->RegistroC400.New()->RegistroC405.New()->RegistroC420.New()->RegistroC425.New();
    // No 0200 was added in block 0, so an item code cannot be found there.
    item->COD_ITEM = QStringLiteral("NADA");
    c.WriteRegistroC001();

    const QString ok = QStringLiteral("|C800|00|00|000000|02012024|0,00|0,00|0,00||000000000||0,00|0,00|0,00|0,00|0,00|0,00|");
    // A cancelled C800 keeps its date and the zero-filled number and serial fields; its amounts
    // are blank instead of 0,00.
    const QString cancelled = QStringLiteral("|C800|00|02|000000|02012024|||||000000000||||||||");
    EXPECT_TRUE(lines(c).contains(ok)) << lines(c).join(u'\n').toStdString();
    EXPECT_TRUE(lines(c).contains(cancelled));
    // VL_PIS, VL_COFINS, TP_LIGACAO and COD_GRUPO_TENSAO (fields 24 to 27) empty; 40 fields under 018.
    const QStringList c500 = first(c, "C500").split(QLatin1Char('|'));
    // 40 fields plus the empty pieces before the first pipe and after the last one.
    ASSERT_EQ(c500.size(), 42);
    EXPECT_EQ(c500.mid(24, 4), QStringList({"", "", "", ""}));
    // Messages come in the order in which the groups are written, not in which the test added
    // them: C425 is reported before C500, although its C400 chain was added last.
    EXPECT_EQ(errors, QStringList({
        QStringLiteral("O RegistroC350, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08"),
        QStringLiteral("O RegistroC370, não deve ser gerado em movimentações de saída, no PerfilB, conforme ATO COTEPE 09/08"),
        QStringLiteral("(C-C425) ITENS: O código do item \"NADA\" não existe no registro 0200!"),
        QStringLiteral("A partir de 01/01/2014, os contribuintes situados na Bahia obrigados a este registro devem "
                       "apresentar o registro C425."),
        QStringLiteral("Registro C500 : O código do modelo \"21\" não está na lista de valores válidos \"[06, 28, 29, 66]\" !"),
        QStringLiteral("Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores válidos "
                       "são \"[01, 02, 03, 04, 05, 06, 07, 08]\". Se o modelo for 29 (água canalizada), o valor deve "
                       "constar da Tabela 4.4.2 do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !"),
    }));
    for (int n : {c001->RegistroC350.Count(), c001->RegistroC400.Count(), c001->RegistroC495.Count(),
                  c001->RegistroC500.Count(), c001->RegistroC800.Count()})
        EXPECT_EQ(n, 0);
    EXPECT_EQ(c.CountC800, 2);
}

TEST_F(Blocks, ElectronicEnergyBillInC500)
{
    // An NF3e (model 66) is a right C500 from layout 014 (2020) on, its
    // consumption class that of an energy bill; before it, the model is not
    // in the record.
    struct Case {
        // The final date selects the layout; the loop derives the first day of the same month from
        // it.
        QDate end;
        const char* cons;
        QStringList expected;
    };
    const QString cons = QStringLiteral(
        "Registro C500 : Se o modelo for 06 (energia elétrica) ou 28 (gás canalizado), os valores válidos são "
        "\"[01, 02, 03, 04, 05, 06, 07, 08]\". Se o modelo for 29 (água canalizada), o valor deve constar da Tabela "
        "4.4.2 do Ato COTEPE/ICMS nº 09, de 18 de abril de 2008. !");
    const Case cases[] = {
        {QDate(2024, 1, 31), "01", {}},
        {QDate(2024, 1, 31), "08", {}},
        {QDate(2024, 1, 31), "20", {cons}},
        {QDate(2019, 12, 31), "01",
         {QStringLiteral("Registro C500 : O código do modelo \"66\" não está na lista de valores válidos \"[06, 28, 29]\" !")}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.end.toString(Qt::ISODate).toStdString() + " " + k.cons);
        // All cases run on one writer, so messages of the previous case must be dropped. Its
        // records are already gone, because writing block C empties the lists.
        errors.clear();
        period(QDate(k.end.year(), k.end.month(), 1), k.end);
        TBloco_C& c = *efd.Bloco_C();
        TRegistroC001* c001 = c.RegistroC001();
        c001->IND_MOV = imComDados;
        TRegistroC500* luz = c001->RegistroC500.New();
        luz->COD_MOD = QStringLiteral("66");
        luz->COD_CONS = QString::fromLatin1(k.cons);
        luz->COD_GRUPO_TENSAO = 0;
        luz->NUM_DOC = QStringLiteral("1234");
        luz->DT_DOC = luz->DT_E_S = k.end;
        c.WriteRegistroC001();
        EXPECT_EQ(errors, k.expected);
        // value() returns an empty string when the line is absent, so a missing C500 fails the
        // comparison instead of reading out of range.
        EXPECT_EQ(fields(c, "C500").value(5), QStringLiteral("66"));
    }
}

TEST_F(Blocks, BlockDTransportDocuments)
{
    // July 2012 is the first month with the newer freight code; the end of the test repeats the
    // case with June.
    period(QDate(2012, 7, 1), QDate(2012, 7, 31));
    TBloco_D& d = *efd.Bloco_D();
    d.RegistroD001()->IND_MOV = imComDados;
    auto cte = [&](TSituacaoDocto s, const char* vl) {
        TRegistroD100* r = d.AddRegistroD100();
        r->COD_SIT = s;
        r->CHV_CTE = QStringLiteral("CHAVE");
        r->VL_DOC = money(vl);
        r->IND_FRT = tfPorContaTerceiros;
        return r;
    };
    TRegistroD100* a = cte(sdCancelado, "0");
    a->RegistroD110.New()->NUM_ITEM = 123;
    // Added after D110 but expected before it, directly below the D100: the order of the lines
    // comes from the writer, not from the calls.
    a->RegistroD101.New();
    cte(sdCancelado, "150");
    cte(sdDoctoNumInutilizada, "0");
    cte(sdDoctoDenegado, "0");
    cte(sdRegular, "0");
    TRegistroD190* an = d.AddRegistroD190();
    // The setter drops the dot, so "5.353" is held and written as "5353".
    an->SetCFOP(QStringLiteral("5.353"));
    EXPECT_EQ(an->CFOP(), QStringLiteral("5353"));
    d.WriteRegistroD001();
    QStringList d100;
    for (const QString& l : lines(d))
        if (l.startsWith(QStringLiteral("|D100|")))
            d100 << l;
    ASSERT_EQ(d100.size(), 5);
    // Field 15 depends on situation and amount together. A cancelled document with zero leaves it
    // blank, one with 150 keeps "150,00", and a regular one writes its zero as "0,00".
    EXPECT_EQ(d100[0].split(u'|').at(15), QString());
    EXPECT_EQ(d100[1].split(u'|').at(15), QStringLiteral("150,00"));
    // The key is blanked for a voided number even though the record has one, but it is kept for a
    // denied document.
    EXPECT_EQ(d100[2].split(u'|').at(10), QString());
    EXPECT_EQ(d100[3].split(u'|').at(10), QStringLiteral("CHAVE"));
    EXPECT_EQ(d100[4].split(u'|').at(15), QStringLiteral("0,00"));
    EXPECT_EQ(d100[4].split(u'|').at(17), QStringLiteral("2"));   // third party from July 2012
    EXPECT_EQ(lines(d).at(2).left(6), QStringLiteral("|D101|"));
    EXPECT_EQ(fields(d, "D110").at(2), QStringLiteral("123"));
    EXPECT_EQ(fields(d, "D190").at(3), QStringLiteral("5353"));

    period(QDate(2012, 6, 1), QDate(2012, 6, 30));
    // Drops the records, lines and counters of the first run, so the D100 read below is the one
    // for June. IND_MOV has to be set again afterwards.
    d.ResetRecords();
    d.RegistroD001()->IND_MOV = imComDados;
    cte(sdRegular, "1");
    d.WriteRegistroD001();
    // The same freight value that gave "2" for July is written as "0" for June.
    EXPECT_EQ(fields(d, "D100").at(17), QStringLiteral("0"));
}

TEST_F(Blocks, BlockDHooksCountsAndProfile)
{
    TBloco_D& d = *efd.Bloco_D();
    // The document exists, but IND_MOV was not set, so D001 says there is no data and D990 counts
    // just D001 and itself.
    d.AddRegistroD100();
    d.WriteRegistroD001();   // without data: nothing below D001
    d.WriteRegistroD990();
    EXPECT_EQ(lines(d), QStringList({QStringLiteral("|D001|1|"), QStringLiteral("|D990|2|")}));
    EXPECT_EQ(d.CountD100, 0);

    d.ResetRecords();
    d.RegistroD001()->IND_MOV = imComDados;
    efd.EventsBloco_D()->SetOnBeforeWriteRegistroD100([](QString& l) { l = QStringLiteral("|ANTES|"); });
    d.AddRegistroD100();
    d.AddRegistroD190();
    d.WriteRegistroD001();
    d.WriteRegistroD990();
    // Five lines against a total of 4 in D990: the hook line is in the buffer but is not counted
    // as a register.
    EXPECT_EQ(lines(d).size(), 5);
    EXPECT_EQ(lines(d).last(), QStringLiteral("|D990|4|"));
    EXPECT_EQ(d.CountD100, 1);

    d.ResetRecords();
    d.RegistroD001()->IND_MOV = imComDados;
    // Unlike C350 in profile B, which is written with a message, D600 in profile A stops the
    // writing with an exception.
    d.RegistroD001()->RegistroD600.New()->RegistroD610.New();
    efd.Bloco_0()->Registro0000()->IND_PERFIL = pfPerfilA;
    try {
        d.WriteRegistroD001();
        FAIL();
    } catch (const EFscSPEDFiscalException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O RegistroD600, não deve ser gerado em movimentações de entrada nem saída, no PerfilA"));
    }
    EXPECT_EQ(first(d, "D600"), QString());
    // The refused attempt may leave lines in the buffer, but the D600 record is still there.
    // Clearing the buffer and changing the profile is enough to write it, and the count of 1 shows
    // that the failed attempt was not counted.
    d.ClearBuffer();
    efd.Bloco_0()->Registro0000()->IND_PERFIL = pfPerfilB;
    d.WriteRegistroD001();
    EXPECT_EQ(d.CountD600, 1);
    EXPECT_EQ(d.CountD610, 1);
    EXPECT_EQ(fieldCount(first(d, "D600")), 17);   // one DT_DOC under the layouts from 013
}

TEST_F(Blocks, BlockEAssessment)
{
    TBloco_E& e = *efd.Bloco_E();
    // Both calls need an E100 to hang on. Without one, adding E116 and reading E110 fail with
    // different exception types.
    EXPECT_THROW(e.AddRegistroE116(), EFscSPEDException);
    EXPECT_THROW(e.RegistroE110(), EListError);
    e.RegistroE001()->IND_MOV = imComDados;
    e.AddRegistroE100();
    e.AddRegistroE116()->MES_REF = QStringLiteral("012024");
    e.OnBeforeWriteRegistroE990 = [](QString& l) { l = QStringLiteral("|ANTES|"); };
    e.WriteRegistroE001();
    e.WriteRegistroE990();
    // The 14 amounts of an untouched E110, at index 2 to 15, are written as 0,00 and not left
    // blank.
    EXPECT_EQ(fields(e, "E110").mid(2, 14), QStringList(14, QStringLiteral("0,00")));
    EXPECT_EQ(lines(e).at(lines(e).size() - 2), QStringLiteral("|ANTES|"));
    // E001, E100, E110, E116 and E990 make 5; the hook line ahead of E990 is a sixth line in the
    // buffer that is not counted.
    EXPECT_EQ(e.RegistroE990()->QTD_LIN_E, 5);
    EXPECT_EQ(e.CountE116, 1);
}

TEST_F(Blocks, BlockHInventory)
{
    TBloco_H& h = *efd.Bloco_H();
    // H010 is a child of the latest H005, so adding it first is refused with a message instead of
    // creating the parent.
    try {
        h.AddRegistroH010();
        FAIL();
    } catch (const EFscSPEDException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("O registro H010 deve ser filho do registro H005, e não existe nenhum H005 pai!"));
    }
    h.RegistroH001()->IND_MOV = imComDados;
    h.AddRegistroH005();
    TRegistroH010* i = h.AddRegistroH010();
    i->QTD = dec("2.5");
    i->VL_UNIT = dec("3.1234567");
    h.AddRegistroH010();
    h.WriteRegistroH001();
    h.WriteRegistroH990();
    // Quantity has three decimals and unit value six: 2.5 is filled to 2,500 and 3.1234567 is
    // rounded to 3,123457.
    EXPECT_EQ(fields(h, "H010").mid(4, 2), QStringList({QStringLiteral("2,500"), QStringLiteral("3,123457")}));
    // H001, H005, two H010 and H990.
    EXPECT_EQ(h.RegistroH990()->QTD_LIN_H, 5);
    EXPECT_EQ(h.CountH005, 1);
    EXPECT_EQ(h.CountH010, 2);
}

// Block K throws at the first broken rule instead of collecting messages. The records survive a
// refused write, so each step corrects or replaces one record and writes the same block again.
TEST_F(Blocks, BlockKChecksStopTheWriting)
{
    TBloco_K& k = *efd.Bloco_K();
    k.RegistroK001()->IND_MOV = imComDados;
    TRegistroK100* p = k.RegistroK001()->RegistroK100.New();
    p->DT_INI = QDate(2024, 1, 1);
    p->DT_FIN = QDate(2024, 1, 31);
    auto refused = [&](const char* message) {
        k.ClearBuffer();
        try {
            k.WriteRegistroK001();
            // Marks the test as failed and goes on, so the remaining rules are still tried when
            // one is not enforced.
            ADD_FAILURE() << "accepted, expected: " << message;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), QString::fromUtf8(message));
        }
    };
    auto accepted = [&] {
        k.ClearBuffer();
        EXPECT_NO_THROW(k.WriteRegistroK001());
    };
    TRegistroK200* s = p->RegistroK200.New();
    // One day short of DT_FIN; the stock date must equal it exactly.
    s->DT_EST = QDate(2024, 1, 30);
    refused("A data do estoque deve ser igual à data final do período de apuração – campo DT_FIN do Registro K100");
    s->DT_EST = QDate(2024, 1, 31);
    s->IND_EST = estPropInformanteTerceiros;
    // A code made of spaces counts as empty. It is refused for this kind of stock, while the same
    // code is accepted once IND_EST changes below.
    s->COD_PART = QStringLiteral("  ");
    refused("O campo COD_PART será obrigatório conforme informação do campo IND_EST");
    s->IND_EST = estPropInformantePoder;
    accepted();
    // Removes the record so that the next refusal can come only from the one added next; s must
    // not be used after this.
    p->RegistroK200.Clear();

    // Its dates are left unset, which does not fall inside the period of K100.
    p->RegistroK210.New();
    refused("A data inicial deve estar compreendida no período informado nos campos DT_INI e DT_FIN do Registro K100");
    p->RegistroK210.Clear();

    TRegistroK280* c = p->RegistroK280.New();
    // The corrected date must lie strictly before DT_INI: 1 January is refused and 31 December
    // accepted.
    c->DT_EST = QDate(2024, 1, 1);
    refused("A data do estoque que está sendo corrigido deve ser anterior à data informada no campo DT_INI do Registro K100");
    c->DT_EST = QDate(2023, 12, 31);
    c->QTD_COR_NEG = dec("3");
    accepted();
    // With only the negative correction filled, the positive one is blank rather than 0,000.
    EXPECT_EQ(fields(k, "K280").mid(4, 2), QStringList({QString(), QStringLiteral("3,000")}));
    p->RegistroK280.Clear();

    TRegistroK291* q = p->RegistroK290.New()->RegistroK291.New();
    // Zero is refused as well as a negative quantity; 0.001 below is enough to pass.
    q->QTD = Decimal();
    refused("Não é admitida quantidade negativa, valor deve ser maior que zero, informado em QTD do Registro K291");
    q->QTD = dec("0.001");
    accepted();

    k.ResetRecords();
    // The accepted writes above had counted these registers, so a sum of zero shows that the reset
    // clears counters too.
    EXPECT_EQ(k.CountK291 + k.CountK290 + k.CountK200, 0);
}

TEST_F(Blocks, Block1OtherInformation)
{
    TBloco_1& b = *efd.Bloco_1();
    b.Registro1001()->IND_MOV = imComDados;
    TRegistro1700* d = b.Registro1001()->Registro1700.New();
    d->NUM_DOC_INI = QStringLiteral("123");
    // A number with a letter is reported but still filled to twelve characters and written. The
    // empty authorization number is treated alike and becomes 60 zeros.
    d->NUM_DOC_FIN = QStringLiteral("12A");
    b.Registro1001()->Registro1800.New();
    b.Registro1001()->Registro1500.New();
    b.Registro1001()->Registro1960.New();
    b.WriteRegistro1001();
    b.WriteRegistro1990();
    const QStringList f = fields(b, "1700");
    EXPECT_EQ(f.at(6), QStringLiteral("000000000123"));
    EXPECT_EQ(f.at(7), QStringLiteral("00000000012A"));
    EXPECT_EQ(f.at(8), QString(60, u'0'));
    // Amounts that were not filled are blank in this register, not 0,00.
    EXPECT_EQ(first(b, "1800"), QStringLiteral("|1800||||||||||"));
    EXPECT_TRUE(first(b, "1500").endsWith(QStringLiteral("|1||")));
    EXPECT_EQ(first(b, "1960"), QString());   // only for Pernambuco
    EXPECT_EQ(b.Count1960, 0);
    EXPECT_EQ(errors, QStringList({
        QStringLiteral("(1-1700) Documento Fiscal: Numeração incorreta \"12A\" para Documento Final"),
        QStringLiteral("(1-1700) Documento Fiscal: Numeração incorreta \"\" para Número Autorização"),
    }));
    EXPECT_EQ(b.Registro1990()->QTD_LIN_1, int(lines(b).size()));
}

TEST_F(Blocks, BlockBOnlyForTheFederalDistrict)
{
    TBloco_B& b = *efd.Bloco_B();
    b.RegistroB001()->IND_MOV = imComDados;
    b.RegistroB001()->RegistroB020.New();
    // The state is still SP from SetUp, so B020 is left out and the writer itself turns IND_MOV to
    // imSemDados.
    b.WriteRegistroB001();
    EXPECT_EQ(lines(b), QStringList({QStringLiteral("|B001|0|")}));
    EXPECT_EQ(b.RegistroB001()->IND_MOV, imSemDados);

    b.ResetRecords();
    efd.Bloco_0()->Registro0000()->UF = QStringLiteral("DF");
    b.RegistroB001()->IND_MOV = imComDados;
    b.RegistroB001()->RegistroB020.New();
    b.RegistroB001()->RegistroB030.New();
    b.RegistroB001()->RegistroB350.New()->CTA_COSIF = QStringLiteral("123");
    b.WriteRegistroB001();
    // A second write repeats neither B001 nor B020, but B350 is written and counted again, which
    // gives the 2 below.
    b.WriteRegistroB001();
    EXPECT_EQ(lines(b).count(QStringLiteral("|B001|0|")), 1);
    EXPECT_EQ(b.CountB020, 1);
    EXPECT_EQ(b.CountB350, 2);
    // The account is filled with zeros on the left to eight digits.
    EXPECT_EQ(fields(b, "B350").at(4), QStringLiteral("00000123"));
    EXPECT_TRUE(first(b, "B030").endsWith(QStringLiteral("|0||||||")));   // QTD_CANC is a count
}

TEST_F(Blocks, BlockGAssetCredit)
{
    TBloco_G& g = *efd.Bloco_G();
    g.RegistroG001()->IND_MOV = imComDados;
    TRegistroG110* s = g.RegistroG001()->RegistroG110.New();
    s->IND_PER_SAI = dec("0.5");
    TRegistroG125* bem = s->RegistroG125.New();
    bem->NUM_PARC = 7;
    bem->TIPO_MOV = mbOT;
    // Not in register 0200 either: the code is reported, yet G140 is written and counted.
    bem->RegistroG130.New()->RegistroG140.New()->COD_ITEM = QStringLiteral("X");
    g.WriteRegistroG001();
    g.WriteRegistroG990();
    // This index has eight decimals, so 0.5 becomes 0,50000000; the instalment number 7 is filled
    // to three digits.
    EXPECT_EQ(fields(g, "G110").at(8), QStringLiteral("0,50000000"));
    EXPECT_EQ(fields(g, "G125").at(4), QStringLiteral("OT"));
    EXPECT_EQ(fields(g, "G125").at(9), QStringLiteral("007"));
    EXPECT_EQ(errors, QStringList({QStringLiteral("(G-G140) ITENS: O código do item \"X\" não existe no registro 0200!")}));
    // G001, G110, G125, G130, G140 and G990.
    EXPECT_EQ(g.RegistroG990()->QTD_LIN_G, 6);
}

} // namespace
