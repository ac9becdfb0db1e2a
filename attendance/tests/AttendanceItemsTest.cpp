// Items and lists the attendance brings in other than by the code box: the
// data collector's file (one unit a line) and the school material lists
// with their printout.

#include "attendance/SchoolMaterialList.h"
#include "attendance/tests/AttendanceFixture.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"

#include <QDir>

#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Writes the bytes unchanged, without the text flag, so the line ends in the file are exactly
// those of the literal. The file is closed when f goes out of scope, so it is complete for the
// caller, and it lasts as long as dir does.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// Flattens the pages in order and leaves out items that are not text, so positions in the result
// can be compared to check what is printed before what.
QStringList textsOf(const report::Document& doc)
{
    QStringList texts;
    for (const report::Page& p : doc.pages)
        for (const report::Item& i : p.items)
            if (i.kind == report::Item::Text)
                texts << i.text;
    return texts;
}

} // namespace

TEST_F(AttendanceTest, ACollectorFileAddsOneUnitForEachOfItsLines)
{
    product(u"000123"_s, units(10), units(9), units(8), units(50));
    product(u"000456"_s, units(4), units(4), units(4), units(50));
    // Set directly in the state, so that no code is spent on choosing the salesperson.
    m_rules->state().salespersonCode = u"00001"_s;
    QTemporaryDir dir;
    // blank lines are skipped, an unregistered code is told and skipped
    const QString path = writeFile(dir, u"coleta.txt"_s, "123\r\n\r\n456\r\n  123  \r\n999\r\n");
    // The result counts the codes read, not the units added: 123, 456, 123 and 999 make 4, though
    // 999 adds nothing.
    EXPECT_EQ(m_rules->entry().ImportCollectorFile(path), 4);
    // Blanks around a code are dropped and a short code finds its padded register: "123" and "
    // 123  " both add to 000123.
    EXPECT_EQ(lineOf(u"000123"_s).qtdped, units(2));
    EXPECT_EQ(lineOf(u"000456"_s).qtdped, units(1));
    EXPECT_EQ(lines(m_session), 2);
    EXPECT_EQ(responder->texts(), QStringList{ItemEntry::UnregisteredCodeText(u"999"_s)});
    // The import leaves the collector's file in place.
    EXPECT_TRUE(QFile::exists(path));

    // without accumulation every reading is a line of its own
    setParameter(u"acumulativoItem"_s, 0);
    // Two rows for the same product on top of the two already there make 4. A bare LF ends a line
    // as well as CR LF does.
    EXPECT_EQ(m_rules->entry().ImportCollectorFile(writeFile(dir, u"dois.txt"_s, "456\n456\n")), 2);
    EXPECT_EQ(lines(m_session), 4);

    // a code longer than a bar code, or a missing file: told, nothing added
    responder->clear();
    // The second code has 21 digits. The valid 123 before it is not added either, so one bad line
    // holds back the whole file.
    EXPECT_EQ(m_rules->entry().ImportCollectorFile(writeFile(dir, u"longo.txt"_s, "123\n123456789012345678901\n")), 0);
    EXPECT_EQ(m_rules->entry().ImportCollectorFile(dir.filePath(u"nenhum.txt"_s)), 0);
    EXPECT_EQ(lines(m_session), 4);
    // Must stop the test on failure, since the next checks index both messages.
    ASSERT_EQ(responder->texts().size(), 2);
    EXPECT_TRUE(responder->texts().at(0).contains(u"20 CARACTERES"_s));
    EXPECT_TRUE(responder->texts().at(1).contains(u"nenhum.txt"_s));

    // a code holding a zero-width space, which the operator cannot see: told
    // naming its line, nothing added
    responder->clear();
    // E2 80 8B is U+200B in UTF-8. The literal is split because a hex escape takes every hex digit
    // that follows, and "23" would become part of it.
    const QString hidden = writeFile(dir, u"invisivel.txt"_s, "123\n1\xe2\x80\x8b" "23\n");
    EXPECT_EQ(m_rules->entry().ImportCollectorFile(hidden), 0);
    EXPECT_EQ(lines(m_session), 4);
    EXPECT_EQ(responder->texts().size(), 1);
    // value(0) gives an empty string when nothing was told, so the check fails without an index
    // out of range.
    EXPECT_TRUE(responder->texts().value(0).startsWith(u"LINHA 2 DO ARQUIVO "_s + hidden + u" INVÁLIDA: CARACTERE INVISÍVEL (U+200B)"_s))
        << responder->texts().join(u" | "_s).toStdString();

    // the touch attendance tells an unregistered code in its own words
    responder->clear();
    // The flag changes the wording for the same unregistered code. It is cleared again right after
    // the one call that needs it.
    m_rules->state().touch = true;
    m_rules->entry().AddOneUnitByCode(u"999"_s);
    m_rules->state().touch = false;
    EXPECT_EQ(responder->texts(), QStringList{ItemEntry::TouchUnregisteredCodeText(u"999"_s)});
    EXPECT_TRUE(responder->texts().first().startsWith(u"WARNING\r\n \r\nCODE NOT REGISTERED IN THE SYSTEM.\r\nCODE:999"_s));
}

TEST_F(AttendanceTest, TheSchoolMaterialListYearAndItemTexts)
{
    // the list of the second half of a year is the next year's
    struct {
        // The dates stand on both sides of the change, 30 June and 1 July, and at both ends of the
        // year.
        QDate today;
        int year;
    } const years[] = {{{2026, 1, 1}, 2026}, {{2026, 6, 30}, 2026}, {{2026, 7, 1}, 2027}, {{2026, 12, 31}, 2027}};
    for (const auto& c : years)
        EXPECT_EQ(schoollist::ListYear(c.today), c.year) << c.today.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(schoollist::ListTitle(QDate(2026, 7, 15)), u"LISTA DE MATERIAL ESCOLAR - 2027"_s);
    // A quantity of 0 is printed as "*", any other as its number.
    EXPECT_EQ(schoollist::ItemText(0, u"BORRACHA"_s), u"[   ] * - BORRACHA"_s);
    EXPECT_EQ(schoollist::ItemText(12, u"LAPIS"_s), u"[   ] 12 - LAPIS"_s);
}

TEST_F(AttendanceTest, TheSchoolMaterialListsOfASchoolAndTheirPrintout)
{
    // This name carries a "%" to try the search with, and goes in before COLEGIO ALEGRIA so that
    // insertion order differs from order by name.
    insertRow(u"tbEscolas"_s, {{u"Codcli"_s, u"0002"_s}, {u"Nomcli"_s, u"ESCOLA 50% ALEGRIA"_s}, {u"End1"_s, u"RUA A, 10"_s},
                               {u"Baidados"_s, u"CENTRO"_s}, {u"Fon1"_s, u"3333-1111"_s}, {u"Fon2"_s, u"3333-2222"_s}});
    insertRow(u"tbEscolas"_s, {{u"Codcli"_s, u"0001"_s}, {u"Nomcli"_s, u"COLEGIO ALEGRIA"_s}, {u"End1"_s, u"RUA B, 20"_s}});
    // Grade 2A is inserted before 1A, so finding 1A first below shows that the lists are sorted.
    for (const auto& [serie, descricao] : {std::pair{u"2A"_s, u"SEGUNDO ANO"_s}, std::pair{u"1A"_s, u"PRIMEIRO ANO"_s}})
        insertRow(u"tbListaMaterialEscolar01"_s, {{u"Codcli"_s, u"0002"_s}, {u"Serie"_s, serie}, {u"Descricao"_s, descricao},
                                                  {u"QtdListas"_s, 35}, {u"Digitador"_s, u"MARIA"_s},
                                                  {u"Obs1"_s, u"ETIQUETAR COM O NOME"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"G1"_s}, {u"Desgrp"_s, u"ESCRITA"_s}});
    insertRow(u"Grupos"_s, {{u"Codgrp"_s, u"G2"_s}, {u"Desgrp"_s, u"CADERNOS"_s}});
    struct {
        const char *item, *material, *group;
        int price;   // cents
        int qtd;
    } const materials[] = {{"01", "LAPIS PRETO", "G1", 150, 4},
                           {"02", "BORRACHA", "G1", 80, 0},
                           {"03", "CADERNO 96 FOLHAS", "G2", 1250, 2},
                           {"04", "CADERNO DE DESENHO", "G2", 900, 1}};
    // Each material needs two rows: its register with price and group, and its place in the 1A
    // list with the quantity.
    for (const auto& m : materials) {
        insertRow(u"tbProdutosMaterialEscolar"_s, {{u"Item"_s, QString::fromUtf8(m.item)}, {u"Material"_s, QString::fromUtf8(m.material)},
                                                   {u"PrecoVenda"_s, cents(m.price).toDb()}, {u"Codgrp"_s, QString::fromUtf8(m.group)}});
        insertRow(u"tbListaMaterialEscolar02"_s, {{u"Codcli"_s, u"0002"_s}, {u"Serie"_s, u"1A"_s},
                                                  {u"Coditem"_s, QString::fromUtf8(m.item)}, {u"Qtd"_s, m.qtd}});
    }
    // another grade's item stays out
    insertRow(u"tbListaMaterialEscolar02"_s, {{u"Codcli"_s, u"0002"_s}, {u"Serie"_s, u"2A"_s}, {u"Coditem"_s, u"01"_s}, {u"Qtd"_s, 9}});

    // a typed "%" is a plain character; schools by name
    auto names = [](const QList<QSqlRecord>& rows) {
        QStringList n;
        for (const QSqlRecord& r : rows)
            n << r.value(u"Nomcli"_s).toString();
        return n;
    };
    EXPECT_EQ(names(schoollist::FindSchools(db(), u"ALEGRIA"_s)), (QStringList{u"COLEGIO ALEGRIA"_s, u"ESCOLA 50% ALEGRIA"_s}));
    EXPECT_EQ(names(schoollist::FindSchools(db(), u"50%"_s)), QStringList{u"ESCOLA 50% ALEGRIA"_s});
    // As a wildcard, "O%A" would match COLEGIO ALEGRIA; as plain text it is in neither name.
    EXPECT_TRUE(schoollist::FindSchools(db(), u"O%A"_s).isEmpty());
    const QList<QSqlRecord> lists = schoollist::ListsOf(db(), u"0002"_s);
    // Stops here if the lists are missing, because first() needs a list that is not empty.
    ASSERT_EQ(lists.size(), 2);
    EXPECT_EQ(schoollist::ListCaption(lists.first()), u"1A - PRIMEIRO ANO"_s);

    const QList<schoollist::ListItem> items = schoollist::ListItems(db(), u"0002"_s, u"1A"_s);
    QStringList order;
    for (const auto& i : items)
        order << i.group + u"/"_s + i.material;
    // Groups are ordered by description, not code: CADERNOS is G2 yet precedes ESCRITA, G1. Within
    // a group the material's name decides, so BORRACHA (02) comes before LAPIS PRETO (01).
    EXPECT_EQ(order, (QStringList{u"CADERNOS/CADERNO 96 FOLHAS"_s, u"CADERNOS/CADERNO DE DESENHO"_s, u"ESCRITA/BORRACHA"_s,
                                  u"ESCRITA/LAPIS PRETO"_s}));
    // 2 x 12,50 + 9,00 + 0 x 0,80 + 4 x 1,50
    EXPECT_EQ(schoollist::ListTotal(items), cents(4000));

    const QStringList texts = textsOf(schoollist::ListReport(db(), u"0002"_s, u"1A"_s, QDate(2026, 8, 3)));
    // contains() on a list compares whole strings, so each of these must be a complete text item
    // of the report. The price shown is that of one unit, 12,50 for two notebooks, while the total
    // is 40,00.
    for (const QString& t : {u"ESCOLA 50% ALEGRIA"_s, u"RUA A, 10 - CENTRO Fone(s):3333-1111 3333-2222"_s,
                             u"LISTA DE MATERIAL ESCOLAR - 2027"_s, u"CADERNOS:"_s, u"ESCRITA:"_s, u"[   ] 2 - CADERNO 96 FOLHAS"_s,
                             u"12,50"_s, u"[   ] * - BORRACHA"_s, u"0,80"_s, u"40,00"_s, u"OBSERVAÇÕES:"_s,
                             u"ETIQUETAR COM O NOME"_s, u"MARIA"_s, u"(35)"_s})
        EXPECT_TRUE(texts.contains(t)) << t.toStdString();
    // indexOf gives -1 for a missing text, which would pass as the smaller; the loop above has
    // already checked that both are present.
    EXPECT_LT(texts.indexOf(u"CADERNOS:"_s), texts.indexOf(u"ESCRITA:"_s));
    // The quantity 9 belongs to grade 2A. Were items picked by school alone, LAPIS PRETO would
    // show up with it here.
    EXPECT_FALSE(texts.contains(u"[   ] 9 - LAPIS PRETO"_s));

    // the text printer's form: 80 columns, the price at the right margin,
    // Windows-1252, CR LF, a form feed at its end
    const schoollist::ListData list = schoollist::ReadList(db(), u"0002"_s, u"1A"_s);
    const QStringList lines = schoollist::ListTextLines(list, schoollist::ListTitle(QDate(2026, 8, 3)));
    for (const QString& l : lines)
        EXPECT_LE(l.size(), 80) << l.toStdString();
    EXPECT_EQ(lines.mid(0, 3), (QStringList{u"ESCOLA 50% ALEGRIA"_s, u"RUA A, 10 - CENTRO Fone(s):3333-1111 3333-2222"_s,
                                            u"LISTA DE MATERIAL ESCOLAR - 2027"_s}));
    EXPECT_TRUE(lines.contains(u"CADERNOS:"_s));
    // Two blanks, 66 columns of text and 12 of price fill the 80 columns exactly.
    EXPECT_TRUE(lines.contains(u"  "_s + u"[   ] 2 - CADERNO 96 FOLHAS"_s.leftJustified(66) + u"       12,50"_s));
    EXPECT_TRUE(lines.contains(u"  "_s + u"[   ] * - BORRACHA"_s.leftJustified(66) + u"        0,80"_s));
    // The label is pushed to the right of its 66 columns, so it stands next to the amount.
    EXPECT_TRUE(lines.contains(u"  "_s + u"TOTAL:"_s.rightJustified(66) + u"       40,00"_s));
    EXPECT_EQ(lines.last(), u"ETIQUETAR COM O NOME"_s);
    QTemporaryDir folder;
    const QString previous = apppaths::programFolder();
    const QString previousData = apppaths::dataFolder();
    // Both folders point to the temporary one while the list is written, so the file does not land
    // among the real program's data.
    apppaths::setProgramFolder(folder.path());
    apppaths::setDataFolder(folder.path());
    ASSERT_TRUE(QDir(folder.path()).mkpath(u"Temp"_s));
    const QString path = schoollist::WriteListFile(list, schoollist::ListTitle(QDate(2026, 8, 3)));
    // These paths are shared by the whole process. Left as they were, later tests would work with
    // a folder that is deleted at the end of this one.
    apppaths::setProgramFolder(previous);
    apppaths::setDataFolder(previousData);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.startsWith("ESCOLA 50% ALEGRIA\r\n"));
    // C7 and D5 are the single Windows-1252 bytes of "Ç" and "Õ". The literal is split because the
    // "E" after them is also a hex digit and would be read into the escape.
    EXPECT_TRUE(bytes.contains("OBSERVA\xC7\xD5" "ES:\r\n"));
    // The form feed is a line of its own: it follows the CR LF of the last text and has a CR LF
    // after it.
    EXPECT_TRUE(bytes.endsWith("ETIQUETAR COM O NOME\r\n\x0C\r\n"));
}
