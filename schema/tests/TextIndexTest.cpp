// The text indexes of the searches by part of a name follow the rows: what
// is written, renamed and deleted is found, and no longer found, as the
// table itself says, after the updater has rebuilt the table and in a file
// whose index was left behind by an older program.

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/testing/TestDatabase.h"
#include "schema/Catalogue.h"
#include "schema/CreateDatabase.h"
#include "schema/SchemaOps.h"

#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class TextIndex : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_test = std::make_unique<testdb::TestDatabase>(u"current"_s, [](QSqlDatabase d) { schema::createCurrentDatabase(d); });
        db = m_test->db();
    }

    void customer(const QString& code, const QString& name)
    {
        db::exec(db, u"INSERT INTO Clientes (Codcli, Nomcli) VALUES (?, ?)"_s, {code, name});
    }

    // The customers whose name holds the text, through the text index, and
    // by reading the table: both must say the same.
    QStringList found(const QString& text)
    {
        const db::Dialect d = db::Dialect::of(db);
        QVariantList params;
        const QString where = d.textLike(u"Clientes"_s, u"C"_s, u"Nomcli"_s, db::likeContains(text), params);
        QStringList indexed, read;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Codcli FROM Clientes C WHERE "_s + where + u" ORDER BY Codcli"_s, params))
            indexed << r.value(0).toString();
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Codcli FROM Clientes C WHERE "_s + d.ciLike(u"C.Nomcli"_s, u"?"_s)
                                                       + u" ORDER BY Codcli"_s,
                                                {db::likeContains(text)}))
            read << r.value(0).toString();
        EXPECT_EQ(indexed, read) << text.toStdString();
        return indexed;
    }

    std::unique_ptr<testdb::TestDatabase> m_test;
    QSqlDatabase db;
};

} // namespace

TEST_F(TextIndex, FollowsWhatIsWrittenRenamedAndDeleted)
{
    customer(u"0000000001"_s, u"JOSÉ DA SILVA"_s);
    customer(u"0000000002"_s, u"Maria Joséfa"_s);
    customer(u"0000000003"_s, u"ANTÔNIO 100% ALGODÃO"_s);
    db::exec(db, u"INSERT INTO Clientes (Codcli) VALUES ('0000000004')"_s);   // no name

    struct Case {
        QString text;
        QStringList codes;
    };
    const QList<Case> cases = {
        {u"jose"_s, {u"0000000001"_s, u"0000000002"_s}},   // case and accents aside
        {u"JOSÉF"_s, {u"0000000002"_s}},
        {u"silva"_s, {u"0000000001"_s}},
        {u"algodao"_s, {u"0000000003"_s}},
        {u"100%"_s, {u"0000000003"_s}},
        {u"da"_s, {u"0000000001"_s, u"0000000003"_s}},     // two letters: no trigram, the table is read
        {u"xyz"_s, {}},
        // several words: the rows of the longest one, the rest checked on them
        {u"josé da silva"_s, {u"0000000001"_s}},
        {u"ia josef"_s, {u"0000000002"_s}},
        {u"silva jose"_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(found(c.text), c.codes) << c.text.toStdString();

    db::exec(db, u"UPDATE Clientes SET Nomcli = 'JOAO SOUZA' WHERE Codcli = '0000000001'"_s);
    db::exec(db, u"UPDATE Clientes SET Nomcli = 'PEDRO' WHERE Codcli = '0000000004'"_s);
    db::exec(db, u"DELETE FROM Clientes WHERE Codcli = '0000000002'"_s);
    EXPECT_EQ(found(u"jose"_s), QStringList());
    EXPECT_EQ(found(u"souza"_s), QStringList{u"0000000001"_s});
    EXPECT_EQ(found(u"pedro"_s), QStringList{u"0000000004"_s});
    // a change of another column leaves the index as it was
    db::exec(db, u"UPDATE Clientes SET End1 = 'RUA A' WHERE Codcli = '0000000001'"_s);
    EXPECT_EQ(found(u"souza"_s), QStringList{u"0000000001"_s});
}

TEST_F(TextIndex, SurvivesTheUpdatersRebuildAndIsMadeAgainWhenLeftBehind)
{
    customer(u"0000000001"_s, u"JOSÉ DA SILVA"_s);
    customer(u"0000000002"_s, u"ANA PAULA"_s);
    db::exec(db, u"DELETE FROM Clientes WHERE Codcli = '0000000001'"_s);
    customer(u"0000000003"_s, u"JOSEFINA"_s);
    // SQLite rebuilds the table to retype a column
    schema::ops::AlterVarcharColumn(db, u"Clientes"_s, u"Ref1"_s, 80, true);
    EXPECT_EQ(found(u"jose"_s), QStringList{u"0000000003"_s});
    EXPECT_EQ(found(u"paula"_s), QStringList{u"0000000002"_s});
    customer(u"0000000004"_s, u"JOSÉ NOVO"_s);
    EXPECT_EQ(found(u"jose"_s), (QStringList{u"0000000003"_s, u"0000000004"_s}));

    if (m_test->engine() != db::Engine::SQLite)
        return;
    // a file whose triggers were lost: the index is made again and filled
    db::exec(db, u"DROP TRIGGER TX_Clientes_Nomcli_ins"_s);
    customer(u"0000000005"_s, u"JOSÉ SEM ÍNDICE"_s);
    schema::createCurrentDatabase(db);
    EXPECT_EQ(found(u"jose"_s), (QStringList{u"0000000003"_s, u"0000000004"_s, u"0000000005"_s}));
    EXPECT_EQ(schema::createCurrentDatabase(db).indexesCreated, 0);   // a second run makes nothing
}

// A search from the start of a text that begins with the line's name (name,
// blank, reference): the lines narrowed by the index are the lines the text
// itself matches, when the start covers the name, part of it, or the name
// and the start of the reference.
TEST_F(TextIndex, NarrowsTextsThatBeginWithTheName)
{
    const QList<QPair<QString, QString>> lines = {
        {u"CAMISA"_s, u"POLO AZUL"_s}, {u"CAMISA POLO"_s, u"AZUL"_s}, {u"CAMISA POLO AZUL"_s, u"P"_s},
        {u"UMA CAMISA"_s, u"POLO"_s},  {u"CAMISETA"_s, u"POLO"_s},    {u"CALÇA"_s, u"JEANS"_s},
    };
    for (int i = 0; i < lines.size(); ++i)
        db::exec(db, u"INSERT INTO Linhas (Codlin, Codprd, Nomlin, Reffab) VALUES (?, ?, ?, ?)"_s,
                 {u"L%1"_s.arg(i), u"P%1"_s.arg(i), lines.at(i).first, lines.at(i).second});
    const db::Dialect d = db::Dialect::of(db);
    const QString text = u"(COALESCE(l.Nomlin, '') || ' ' || COALESCE(l.Reffab, ''))"_s;
    for (const QString& typed : {u"camisa polo azul"_s, u"CAMISA POLO"_s, u"camis"_s, u"CALCA J"_s, u"ca"_s, u"UMA CAM"_s}) {
        SCOPED_TRACE(typed.toStdString());
        const QString pattern = db::likeStartsWith(typed);
        QVariantList params{pattern};
        const QString narrowing = d.textLeads(u"Linhas"_s, u"l"_s, u"Nomlin"_s, pattern, params);
        ASSERT_FALSE(narrowing.isEmpty());
        QStringList narrowed, read;
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Codlin FROM Linhas l WHERE "_s + d.ciLike(text, u"?"_s) + u" AND "_s + narrowing
                                                       + u" ORDER BY Codlin"_s,
                                                params))
            narrowed << r.value(0).toString();
        for (const QSqlRecord& r : db::fetchAll(db, u"SELECT Codlin FROM Linhas l WHERE "_s + d.ciLike(text, u"?"_s) + u" ORDER BY Codlin"_s,
                                                {pattern}))
            read << r.value(0).toString();
        EXPECT_EQ(narrowed, read);
        EXPECT_FALSE(read.isEmpty());
    }
    // a pattern that begins with a wildcard fixes no start
    QVariantList none;
    EXPECT_TRUE(d.textLeads(u"Linhas"_s, u"l"_s, u"Nomlin"_s, db::likeContains(u"POLO"_s), none).isEmpty());
}
