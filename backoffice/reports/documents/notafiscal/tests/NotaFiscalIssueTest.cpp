// The nota fiscal dialog's confirm step: the notes marked as issued, the
// counters, the stored data taken back on No, the refused numbers, and the
// pre-printed forms read back line by line against the forms' own tables.

#include "backoffice/reports/documents/notafiscal/NotaFiscalIssue.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/Db.h"
#include "textprint/TextPrinter.h"
#include "textprint/documents/NotaFiscalForms.h"

#include <QDir>

// GoogleTest finds this through argument-dependent lookup on QString, so it has to stand in the
// global namespace beside that class. Inside the unnamed namespace below it would not be found and
// failures would not show the text in readable form.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const QString SI = QString(QChar(15));
// lines() cuts the file at CR LF, so a row printed this way still holds one CR. It therefore
// differs from a row expected as QString(), which holds nothing at all, and the two must not be
// swapped in the tables.
const QString Blank = QStringLiteral("\r");   // a blank line: 13, then the line end
QString sp(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }
// L and R pad but do not cut: a text wider than w comes back whole, because sp() turns a negative
// count into no blanks. L("AB", 4) gives "AB" and two blanks, R("AB", 4) two blanks and "AB".
QString L(const QString& t, int w) { return t + sp(w - int(t.size())); }
QString R(const QString& t, int w) { return sp(w - int(t.size())) + t; }
// n.nn with a comma, for amounts below a thousand
QString amount(int cents) { return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')); }

const QString Cfop = QStringLiteral("5102");

// Each test stores a note, queues the answers to the questions, calls confirm() and then compares
// the database and the file under NOTAS. The m4 helpers build the rows expected of model 4 from
// column widths, apart from the code that prints them, so a changed width has to be changed here
// as well.
class NotaFiscalIssueTest : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // The settings object is shared by the process, so the copy must be made before
        // printerPath is changed; TearDown writes it back.
        m_saved = textprint::Settings::instance();
        textprint::Settings::instance().printerPath = QStringLiteral("file:") + path(QStringLiteral("nf.prn"));
        QDir(folder()).mkdir(QStringLiteral("NOTAS"));
        // the operation as the database's own list of operations has it
        Nature = db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT natureza FROM Natureza WHERE CFOP = ?"), {Cfop}).toString();
        // The starting point of the counters. A refused number must leave 000099 in place, while
        // an issued one replaces it.
        insertRow(QStringLiteral("ContaNotas"), {{QStringLiteral("CodNotaFiscal"), QStringLiteral("000099")}, {QStringLiteral("selo"), QStringLiteral("10")}});
        // QDate::currentDate() is static, so this is the day of the test run, whatever day the
        // fixture's date holds. The forms print that day beside the recipient.
        today = date.date().currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    void TearDown() override
    {
        textprint::Settings::instance() = m_saved;
        StoredDocumentsTest::TearDown();
    }

    // A sale note of n items: item i costs 10 + i, description "ITEM i".
    void note(const QString& number, int n, const QString& longItem = QString())
    {
        // The note carries an ICMS base of 150,00 that does not depend on its items. That lets the
        // tests tell a figure taken from the note or the input from one added up over the items.
        document(number, 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("BcIcms"), m(units(150))}});
        for (int i = 1; i <= n; ++i)
            item(number, 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10 + i),
                 {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        if (!longItem.isEmpty())
            item(number, 1, n + 1, QStringLiteral("PL"), longItem, units(1), units(50), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
    }

    // The money texts and values are fixed and need not agree with the items of the note. The ICMS
    // of 27,00 is 18 % of 150,00, yet the sale forms of models 4 and 6 are expected to show the
    // sum over their items instead, such as 29,88 in the model 6 test.
    notafiscal::IssueInput input(const QString& number, const QString& nf, int model, const QString& discount = QStringLiteral("0,00"))
    {
        notafiscal::IssueInput in;
        in.nf = nf;
        in.seal = QStringLiteral("0041");
        in.cfop = Cfop;
        in.kind = 0;
        in.origin = QStringLiteral("S");
        // These four values must be the ones note() or document() stored, because confirm() uses
        // this row both to load the note and to name the document being issued.
        in.listRow = {number, store, date, 1};
        in.tableValue = QStringLiteral("150,00");
        in.discount = discount;
        in.noteValue = QStringLiteral("145,00");
        in.icmsBase = units(150);
        in.icmsValue = units(27);
        in.store = store;
        in.model = model;
        return in;
    }

    // Takes the path of the dialog without its window: load the opening's data, change some fields
    // as a user would, then confirm. Load() has to come before fields() is read, and the same data
    // object is then handed to the issuing step.
    notafiscal::IssueOutcome confirm(const notafiscal::IssueInput& in, agreements::NotaFiscalFields* used = nullptr)
    {
        agreements::NotaFiscalOpening o;
        o.mode = 1;
        o.note = in.listRow;
        o.documents = {in.listRow};
        agreements::NotaFiscalData data(nucleo(), nucleo().conexao().GetAdoConnection());
        data.Load(o);
        // A copy, so the changes below are not written into data. Confirm() receives them as its
        // second argument, and they can be told apart from what was loaded.
        agreements::NotaFiscalFields f = data.fields();
        f.cfop = Cfop;
        f.icmsBase = units(150);
        // This text shows whether the typed fields reach the note: InfAdicional1 holds it after a
        // Yes and is empty again after a No.
        f.additional[0] = QStringLiteral("PEDIDO 77");
        if (used)
            *used = f;
        notafiscal::NotaFiscalIssue issue(nucleo(), nucleo().conexao().GetAdoConnection(), data);
        return issue.Confirm(in, f);
    }

    // Latin-1 maps each byte to one character, so the control codes 12 and 15 survive and columns
    // can be counted in bytes. The empty piece behind a closing CR LF is dropped, while a form
    // feed at the end stays as a row of its own.
    QStringList lines(const QString& file) const
    {
        QStringList out = QString::fromLatin1(read(file)).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // A column name cannot be bound as a parameter, so it is joined into the statement and must be
    // a plain name from the test itself. The note number is bound.
    QVariant noteValue(const QString& number, const QString& column)
    {
        return db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Notven WHERE Numnfi = ?"),
                          {number});
    }

    // ------------------------------------------------ model 4, from its tables
    QStringList m4Header(const QString& nfForm) const
    {
        return {Blank, Blank, SI + sp(94) + nfForm, SI + sp(62) + QStringLiteral("X"), Blank, Blank, m4Nature(), Blank, Blank, m4Recipient(),
                Blank, m4Address(), m4City(), Blank};
    }
    QString m4Nature() const { return SI + sp(3) + L(Nature, 44) + Cfop; }
    QString m4Recipient() const { return SI + sp(3) + L(QStringLiteral("JOSE DA SILVA"), 55) + L(QStringLiteral("12345678909"), 35) + sp(1) + today; }
    // Fields without a value still take their full width. The empty text of 9 columns and the 9
    // blanks after it keep the row as long as it would be with data.
    QString m4Address() const
    {
        return SI + sp(3) + L(QStringLiteral("RUA A"), 53) + sp(1) + L(QStringLiteral("VILA NOVA"), 22) + L(QString(), 9) + sp(9);
    }
    QString m4City() const
    {
        return SI + sp(3) + L(QString(), 37) + sp(1) + L(QStringLiteral("1199990000"), 14) + sp(1) + L(QString(), 4) + sp(1) + L(QString(), 12) + sp(23);
    }
    // Item 3 costs 13,00: 1300 cents, and 1300 * 18 / 100 = 234 cents, printed as 2,34. The
    // quantity is 1, so the unit price and the line total are the same amount.
    static QString m4Item(int i)
    {
        const int cents = (10 + i) * 100;
        const int icms = cents * 18 / 100;
        return sp(1) + L(QStringLiteral("ITEM %1").arg(i), 45) + R(QStringLiteral("UN"), 4) + R(QStringLiteral("1"), 7) + R(amount(cents), 12)
               + R(amount(cents), 12) + R(QStringLiteral("18"), 4) + R(amount(icms), 16);
    }
    // Ten rows at the foot of a form. The sixth is completely empty, without the CR that the three
    // blank rows after it hold. The form number appears twice, and the seal is the one belonging
    // to this form.
    static QStringList m4Closing(const QString& nfForm, const QString& seal)
    {
        return {SI + QStringLiteral("  ISENTO DE ICMS CONFORME DEC. 20389 DE"),
                SI + QStringLiteral("  27/09/1999 ARTIGO 6. MERCADORIA JA"),
                SI + QStringLiteral("  TRIBUTADA ATE O CONSUMIDOR FINAL"),
                SI + sp(70) + nfForm,
                SI + sp(70) + seal,
                QString(),
                Blank,
                Blank,
                Blank,
                SI + sp(90) + nfForm};
    }

    textprint::Settings m_saved;
    QString today;
    QString Nature;
};

// The expected file is built row by row with the same counting as a form has: 15 item rows, and a
// break as soon as they are used up. The whole file is then compared, so a single shifted row
// fails the case.
TEST_F(NotaFiscalIssueTest, ModelFourFormsForFourteenFifteenAndSixteenItems)
{
    struct Case {
        int items;
        QString discount;
        int forms;
    };
    // 15 fills the first area exactly: a second form carries the totals; a
    // discount block that no longer fits goes onto a further form too
    const QList<Case> cases{{14, QStringLiteral("0,00"), 1}, {15, QStringLiteral("0,00"), 2}, {16, QStringLiteral("0,00"), 2},
                            {12, QStringLiteral("5,00"), 1}, {14, QStringLiteral("5,00"), 2}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        // The five cases share one database and one folder, so each gets its own note and form
        // number: 000101 with 000501, then 000102 with 000502, and so on.
        const QString number = QStringLiteral("0001%1").arg(++n, 2, 10, QLatin1Char('0'));
        const QString nf = QStringLiteral("0005%1").arg(n, 2, 10, QLatin1Char('0'));
        note(number, c.items);
        responder->clear();
        (*responder).no().yes();   // not sent now; the note came out right
        ASSERT_EQ(confirm(input(number, nf, 4, c.discount)), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
        // Comparing the whole list also proves that no other message came up and that printing is
        // asked about before the result.
        EXPECT_EQ(responder->texts(), (QStringList{QStringLiteral("Deseja Imprimir a Nota Fiscal Agora?"), QStringLiteral("Nota Fiscal Emitida Corretamente?")}));

        EXPECT_EQ(noteValue(number, QStringLiteral("Emitido")).toString(), QStringLiteral("1"));
        EXPECT_EQ(noteValue(number, QStringLiteral("NumeroNF")).toString(), nf);
        EXPECT_EQ(noteValue(number, QStringLiteral("Selo")).toString(), QStringLiteral("0041"));
        EXPECT_EQ(noteValue(number, QStringLiteral("Tipo_Nota")).toString(), QStringLiteral("N"));
        EXPECT_EQ(noteValue(number, QStringLiteral("InfAdicional1")).toString(), QStringLiteral("PEDIDO 77"));
        QSqlDatabase d = nucleo().conexao().GetAdoConnection();
        // Both counters take over what was typed. The seal keeps its leading zeros here, in
        // contrast to the seal of a second form further down.
        EXPECT_EQ(db::scalar(d, QStringLiteral("SELECT CodNotaFiscal FROM ContaNotas")).toString(), nf);
        EXPECT_EQ(db::scalar(d, QStringLiteral("SELECT selo FROM ContaNotas")).toString(), QStringLiteral("0041"));

        QStringList expected;
        int icmsCents = 0;
        int item = 0;
        int used = 0;
        int form = 1;
        QString seal = QStringLiteral("0041");
        // Captures form by reference, so the same call gives -001 before the break and -002 after
        // it.
        auto nfForm = [&] { return nf + QStringLiteral("-%1").arg(form, 3, 10, QLatin1Char('0')); };
        // Eleven blanks and nine signs make 20 columns, the width of one amount in the totals
        // rows. The signs fill those columns on a form whose totals follow on a later one.
        const QString hashes = SI + QStringLiteral("           #########").repeated(5);
        // Ends the current form and opens the next. The closing rows must be added before form and
        // seal move on, since they belong to the old form. The new header has 16 rows instead of
        // 14 and is not simply m4Header() again: it starts with four blank rows and has one, not
        // two, between nature and recipient.
        auto continuation = [&] {
            for (; used < 15; ++used)
                expected << Blank;
            expected << Blank << Blank << hashes << hashes;
            for (int i = 0; i < 6; ++i)
                expected << Blank;
            expected << m4Closing(nfForm(), seal);
            ++form;
            // Going through a number loses the leading zeros: "0041" becomes "42" on the second
            // form.
            seal = QString::number(seal.toInt() + 1);
            expected << Blank << Blank << Blank << Blank << SI + sp(94) + nfForm() << SI + sp(62) + QStringLiteral("X") << Blank << Blank << Blank
                     << m4Nature() << Blank << m4Recipient() << Blank << m4Address() << m4City() << Blank;
            used = 0;
        };
        expected << m4Header(nfForm());
        // The break is made right after the fifteenth row, without looking whether another item
        // follows. So 15 items give a second form with an empty item area, and 16 give one with a
        // single item.
        while (item < c.items) {
            ++item;
            expected << m4Item(item);
            // An item costs (10 + item) * 100 cents, and 18 % of that is (10 + item) * 18 cents
            // without a remainder. Fourteen items add up to 245,00, so their ICMS is 4410 cents,
            // or 44,10.
            icmsCents += (10 + item) * 18;
            if (++used == 15)
                continuation();
        }
        if (c.discount != QStringLiteral("0,00")) {
            // The discount takes three rows that stay together. After 12 items it ends exactly on
            // row 15 and one form is enough; after 14 items 14 + 3 = 17 does not fit, so the last
            // row is left blank and the block opens the second form.
            if (used + 3 > 15)
                continuation();
            expected << Blank << SI + QStringLiteral("Desconto Comercial: ") + c.discount << Blank;
            used += 3;
        }
        for (; used < 15; ++used)
            expected << Blank;
        // Base and ICMS come first and the note's value stands in the last column of both rows.
        // The ICMS is the sum over the items of both forms, not just those of the last one.
        expected << Blank << Blank
                 << SI + R(QStringLiteral("150,00"), 20) + R(amount(icmsCents), 20) + R(QStringLiteral("0,00"), 20) + R(QStringLiteral("0,00"), 20)
                        + R(QStringLiteral("145,00"), 20)
                 << SI + R(QStringLiteral("0,00"), 20).repeated(4) + R(QStringLiteral("145,00"), 20);
        for (int i = 0; i < 6; ++i)
            expected << Blank;
        // The form feed comes once, after the last form; the break between two forms has none.
        expected << m4Closing(nfForm(), seal) << QString(QChar(12));
        EXPECT_EQ(form, c.forms);

        const QStringList got = lines(path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")));
        // Runs to the end of the longer list. value() returns an empty text past the end, so a
        // file of the wrong length is reported as a differing row and does not read out of range.
        for (int i = 0; i < std::max(got.size(), expected.size()); ++i)
            ASSERT_EQ(got.value(i), expected.value(i)) << "line " << i + 1;
        if (c.forms == 2) {
            EXPECT_TRUE(got.contains(SI + sp(94) + nf + QStringLiteral("-002")));
            EXPECT_TRUE(got.contains(SI + sp(70) + QStringLiteral("42")));
        }
    }
}

// A No to the second question undoes part of the work. The typed data and the number leave the
// note again, while the issued mark, the kind of note, the counter and the written form remain.
TEST_F(NotaFiscalIssueTest, NoTakesTheStoredDataBackAndKeepsTheIssuedMark)
{
    note(QStringLiteral("000201"), 2);
    (*responder).no().no();
    EXPECT_EQ(confirm(input(QStringLiteral("000201"), QStringLiteral("700"), 4)), notafiscal::IssueOutcome::NotIssued);
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("Emitido")).toString(), QStringLiteral("1"));
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("Tipo_Nota")).toString(), QStringLiteral("N"));
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("InfAdicional1")).toString(), QString());
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("NumeroNF")).toString(), QString());
    // the counter keeps the number, written with six digits
    EXPECT_EQ(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT CodNotaFiscal FROM ContaNotas")).toString(), QStringLiteral("000700"));
    // The typed 700 names the file with six digits as well, and the file stays on disk although
    // the note was not accepted.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("NOTAS/000700.Txt"))));
}

// Each row breaks one rule and keeps the other values acceptable, so the single expected message
// shows which check refused it. After each attempt the note must be unmarked and the counter still
// at 000099.
TEST_F(NotaFiscalIssueTest, RefusesWhatCannotNameTheFileOrAddUp)
{
    note(QStringLiteral("000301"), 1);
    struct Case {
        QString nf, seal, cfop;
        int kind;
        QString instalment, total, message;
    };
    const QList<Case> cases{
        {QStringLiteral("../00301"), QStringLiteral("1"), Cfop, 0, {}, {}, QStringLiteral("Número da nota fiscal inválido: \"../00301\". Digite até 6 algarismos.")},
        {QStringLiteral("12/34"), QStringLiteral("1"), Cfop, 0, {}, {}, QStringLiteral("Número da nota fiscal inválido: \"12/34\". Digite até 6 algarismos.")},
        {QStringLiteral("1234567"), QStringLiteral("1"), Cfop, 0, {}, {}, QStringLiteral("Número da nota fiscal inválido: \"1234567\". Digite até 6 algarismos.")},
        {QStringLiteral("123"), QStringLiteral("1\\2"), Cfop, 0, {}, {}, QStringLiteral("Número do selo inválido: \"1\\2\". Digite até 10 algarismos.")},
        {QStringLiteral("123"), QStringLiteral("1"), QString(), 0, {}, {}, QStringLiteral("Você Precisa Selecionar o CFOP da Nota")},
        {QStringLiteral("123"), QStringLiteral("1"), Cfop, -1, {}, {}, QStringLiteral("Você Precisa Selecionar o Tipo da Nota")},
        {QStringLiteral("123"), QStringLiteral("1"), Cfop, 0, QStringLiteral("99,99"), QStringLiteral("100,00"),
         QStringLiteral("A SOMA DE PARCELAS A VENCER NÃO CONFERE COM O TOTAL DA NOTA!!!")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nf.toStdString() + " " + c.seal.toStdString());
        notafiscal::IssueInput in = input(QStringLiteral("000301"), c.nf, 4);
        in.seal = c.seal;
        in.cfop = c.cfop;
        in.kind = c.kind;
        // The last row puts 99,99 against a total of 100,00, so a difference of one cent is enough
        // to refuse. The other rows leave both texts empty, and the sum check does not object to
        // that.
        in.instalments[0] = c.instalment;
        in.productsTotal = c.total;
        responder->clear();
        EXPECT_EQ(confirm(in), notafiscal::IssueOutcome::Refused);
        // No answers are queued and the message is the only text: a refusal comes before the
        // questions about printing and about the result.
        EXPECT_EQ(responder->texts(), QStringList{c.message});
        EXPECT_TRUE(noteValue(QStringLiteral("000301"), QStringLiteral("Emitido")).isNull());
        EXPECT_EQ(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT CodNotaFiscal FROM ContaNotas")).toString(), QStringLiteral("000099"));
    }
    EXPECT_EQ(QDir(path(QStringLiteral("NOTAS"))).entryList(QDir::Files), QStringList());
    // Joined to the folder, "../00301" would lead out of NOTAS and put the form one level higher.
    // The check above would not notice a file there, so that place is looked at separately.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("00301.Txt"))));
    // instalments that add up pass
    notafiscal::IssueInput in = input(QStringLiteral("000301"), QStringLiteral("301"), 1);
    // 60,00 + 40,00 + 0,00 equals the total of 100,00. The three empty instalments add nothing and
    // are not taken as wrong amounts.
    in.instalments = {QStringLiteral("60,00"), QStringLiteral("40,00"), QStringLiteral("0,00"), {}, {}, {}};
    in.productsTotal = QStringLiteral("100,00");
    responder->clear();
    (*responder).yes();
    EXPECT_EQ(confirm(in), notafiscal::IssueOutcome::Issued);
    // model 1 prints nothing: only the question
    EXPECT_EQ(responder->texts(), QStringList{QStringLiteral("Nota Fiscal Emitida Corretamente?")});
}

// Model 5's item area: a description of 80 characters takes a description
// line and the item line; at 21 used lines it goes onto the next form.
TEST_F(NotaFiscalIssueTest, ModelFiveLongItemStartsANewFormWhenItDoesNotFit)
{
    const QString longText = QStringLiteral("CAMISA POLO MANGA CURTA ALGODAO PENTEADO AZUL MARINHO TAMANHO GG BORDADA N 12345");
    ASSERT_EQ(longText.size(), 80);
    // The 80 characters are split at 50: this row holds the first 50, the item row the other 30
    // together with quantity, price and rate. The stored line code LIN001X is printed as LIN001.
    const QString descLine = sp(13) + L(longText.left(50), 51) + sp(10);
    const QString itemLine = sp(3) + L(QStringLiteral("LIN001"), 10) + L(longText.mid(50), 51) + L(QString(), 13) + sp(5) + R(QStringLiteral("UN"), 5)
                             + R(QStringLiteral("1"), 11) + R(QStringLiteral("50,00"), 14) + R(QStringLiteral("50,00"), 13) + R(QStringLiteral("18"), 4)
                             + sp(2) + QStringLiteral("00");
    // The gaps differ because the totals columns of this model do: 20 + 9, 20 + 9, 19 + 9, 16 + 9
    // and 16 + 9 give the widths 29, 29, 28, 25 and 25 used for the amounts in the agreement
    // invoice test.
    const QString hashes = SI + sp(20) + QStringLiteral("#########") + sp(20) + QStringLiteral("#########") + sp(19) + QStringLiteral("#########")
                           + sp(16) + QStringLiteral("#########") + sp(16) + QStringLiteral("#########");
    for (const int before : {20, 21}) {
        SCOPED_TRACE(before);
        const QString number = QStringLiteral("0004%1").arg(before);
        note(number, before, longText);
        responder->clear();
        (*responder).no().yes();
        ASSERT_EQ(confirm(input(number, number, 5)), notafiscal::IssueOutcome::Issued);
        const QStringList got = lines(path(QStringLiteral("NOTAS/") + number + QStringLiteral(".Txt")));
        // the first form's header takes lines 1 to 19; the item area starts on line 20
        EXPECT_EQ(got.value(1), SI + sp(88) + QStringLiteral("X") + sp(38) + number + QStringLiteral("-001"));
        EXPECT_EQ(got.value(19), sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("ITEM 1"), 51) + L(QString(), 13) + sp(5)
                                     + R(QStringLiteral("UN"), 5) + R(QStringLiteral("1"), 11) + R(QStringLiteral("11,00"), 14)
                                     + R(QStringLiteral("11,00"), 13) + R(QStringLiteral("18"), 4) + sp(2) + QStringLiteral("00"));
        if (before == 20) {
            // lines 40 and 41 close the area exactly
            EXPECT_EQ(got.value(39), descLine);
            EXPECT_EQ(got.value(40), itemLine);
        } else {
            EXPECT_EQ(got.value(40), Blank);   // line 41 completes the area
            // the next form: closing rows 42-67, its header 68-91, the item at 92
            EXPECT_EQ(got.value(91), descLine);
            EXPECT_EQ(got.value(92), itemLine);
            EXPECT_EQ(got.value(72), SI + sp(88) + QStringLiteral("X") + sp(38) + number + QStringLiteral("-002"));
        }
        // These rows hold for both counts. With 20 short items the long one fills the area to its
        // last row, which also leads to a second form, so the first form shows signs in place of
        // amounts and the file has the same length either way.
        EXPECT_EQ(got.value(43), hashes);   // line 44 of the first form
        EXPECT_EQ(got.value(45), hashes);
        EXPECT_EQ(got.value(58), SI + sp(70) + number + QStringLiteral("-001"));
        EXPECT_EQ(got.value(59), SI + sp(70) + QStringLiteral("0041"));
        EXPECT_EQ(got.value(60), QString());
        // the sale routine ends with four blank lines and no form feed
        EXPECT_EQ(got.mid(got.size() - 4), (QStringList{Blank, Blank, Blank, Blank}));
        EXPECT_EQ(got.size(), 143);   // two forms: 67 + 24 + 22 + 30
    }
}

// Model 6: nine item lines fill the form; the continuation puts its
// placeholders one line lower and the mark two columns further right.
TEST_F(NotaFiscalIssueTest, ModelSixNineItemsGiveASecondFormWithTheTotals)
{
    // Longer than the 70 characters this model prints. Unlike model 5 it does not continue on
    // another row: the text is cut, the item takes one row, and eight short items plus this one
    // make nine.
    const QString longText = QStringLiteral("BERMUDA SARJA MASCULINA COM CINTO E BOLSO LATERAL CARGO CINZA CHUMBO TAMANHO 44");
    ASSERT_GT(longText.size(), 70);
    note(QStringLiteral("000601"), 8, longText);
    (*responder).no().yes();
    ASSERT_EQ(confirm(input(QStringLiteral("000601"), QStringLiteral("601"), 6)), notafiscal::IssueOutcome::Issued);
    const QStringList got = lines(path(QStringLiteral("NOTAS/000601.Txt")));
    const QString nf = QStringLiteral("000601");
    auto item = [](const QString& text, const QString& price) {
        return sp(1) + L(text, 71) + R(QStringLiteral("UN"), 4) + R(QStringLiteral("1"), 18) + R(price, 14) + R(price, 20) + R(QStringLiteral("18"), 3) + sp(3);
    };
    const QString hashes = SI + (sp(16) + QStringLiteral("#########")).repeated(5);
    // The carrier row is printed even when there is no carrier. Its columns are blank but add up
    // to 133 characters after the control code, so a shorter row would be an error.
    const QString noCarrier = SI + sp(3) + sp(70) + sp(6) + sp(20) + sp(4) + sp(30);
    ASSERT_EQ(got.size(), 102);
    EXPECT_EQ(got[4], SI + sp(88) + QStringLiteral("X") + sp(35) + nf + QStringLiteral("-001"));
    EXPECT_EQ(got[8], SI + sp(3) + L(Nature, 44) + Cfop);
    EXPECT_EQ(got[11], SI + sp(3) + L(QStringLiteral("JOSE DA SILVA"), 86) + L(QStringLiteral("12345678909"), 35) + sp(1) + today);
    EXPECT_EQ(got[18], item(QStringLiteral("ITEM 1"), QStringLiteral("11,00")));
    EXPECT_EQ(got[26], item(longText.left(70), QStringLiteral("50,00")));
    EXPECT_EQ(got[27], Blank);
    EXPECT_EQ(got[28], Blank);
    EXPECT_EQ(got[29], hashes);   // line 30
    EXPECT_EQ(got[30], Blank);
    EXPECT_EQ(got[31], hashes);   // line 32
    EXPECT_EQ(got[33], noCarrier);
    EXPECT_EQ(got[44], SI + sp(3) + L(QString(), 50) + sp(50) + nf + QStringLiteral("-001"));
    EXPECT_EQ(got[45], SI + sp(3) + L(QString(), 50) + sp(50) + QStringLiteral("0041"));
    EXPECT_EQ(got[48], SI + sp(125) + nf + QStringLiteral("-001"));
    EXPECT_EQ(got[55], SI + sp(90) + QStringLiteral("X") + sp(35) + nf + QStringLiteral("-002"));
    // The nine item rows of the second form. They are blank because the ninth item filled the
    // first form, and what is left to print is the totals.
    for (int i = 69; i < 78; ++i)
        EXPECT_EQ(got[i], Blank) << "line " << i + 1;
    // 166,00 of items at 18 %
    EXPECT_EQ(got[79], SI + R(QStringLiteral("150,00"), 25) + R(QStringLiteral("29,88"), 25) + R(QStringLiteral("0,00"), 25) + R(QStringLiteral("0,00"), 25)
                           + R(QStringLiteral("145,00"), 25));
    EXPECT_EQ(got[81], SI + R(QStringLiteral("0,00"), 25).repeated(4) + R(QStringLiteral("145,00"), 25));
    EXPECT_EQ(got[96], SI + sp(3) + L(QString(), 50) + sp(50) + QStringLiteral("42"));
    EXPECT_EQ(got[99], SI + sp(125) + nf + QStringLiteral("-002"));
    // The file ends with two blank rows and, unlike model 4, no form feed.
    EXPECT_EQ(got.mid(100), (QStringList{Blank, Blank}));
}

// The agreement note of model 4 from the agreement purchases list: the
// company as recipient, the members' purchases due on the day as items.
TEST_F(NotaFiscalIssueTest, ModelFourAgreementNoteBillsTheMembersPurchases)
{
    // The purchase is listed by the due date of its instalment, so this day is used both for the
    // stored instalment and for the second date of the input.
    const QDate due(2024, 4, 10);
    document(QStringLiteral("000801"), 1);
    item(QStringLiteral("000801"), 1, 1, QStringLiteral("P1"), QStringLiteral("CAMISA"), units(2), units(10));
    // Rate 0 overrides the 18 % that an item otherwise has, which separates the two items in the
    // totals: 20,00 is taxed and 30,00 is not.
    item(QStringLiteral("000801"), 1, 2, QStringLiteral("P2"), QStringLiteral("BERMUDA"), units(1), units(30), {{QStringLiteral("Icms"), m(units(0))}});
    payment(QStringLiteral("000801"), 1, QStringLiteral("904"), units(50));
    instalment(QStringLiteral("000801"), QStringLiteral("904"), 1, units(50), due);
    notafiscal::IssueInput in = input(QStringLiteral("000801"), QStringLiteral("802"), 4);
    in.kind = 2;
    in.screenMode = 3;
    in.agreementNotes = {in.listRow};
    in.agreementCompany = QStringLiteral("0100000002");
    in.dateText = QStringLiteral("01/03/2024");
    in.secondDateText = due.toString(QStringLiteral("dd/MM/yyyy"));
    in.totalText = QStringLiteral("50,00");
    in.companyText = QStringLiteral("quorvel");
    (*responder).no().yes();
    ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(noteValue(QStringLiteral("000801"), QStringLiteral("Emitido")).toString(), QStringLiteral("1"));
    const QStringList got = lines(path(QStringLiteral("NOTAS/000802.Txt")));
    ASSERT_EQ(got.size(), 50);
    // The input still carries 5102, but the agreement note prints its own nature and code in that
    // place.
    EXPECT_EQ(got[6], SI + sp(3) + L(QStringLiteral("SAIDA OUTRAS MERCADORIAS"), 44) + QStringLiteral(" 5.949"));
    EXPECT_EQ(got[9], SI + sp(3) + L(QStringLiteral("ASSOCIACAO DOS SERVIDORES"), 55) + L(QString(), 35) + sp(1) + today);
    // BERMUDA is item 2 of the note and yet comes before CAMISA, so the rows do not follow the
    // item numbers here. The model 5 test below expects them in item order.
    EXPECT_EQ(got[14], sp(1) + L(QStringLiteral("BERMUDA"), 45) + R(QStringLiteral("UN"), 4) + R(QStringLiteral("1"), 7) + R(QStringLiteral("30,00"), 12)
                           + R(QStringLiteral("30,00"), 12) + R(QStringLiteral("00"), 4) + R(QStringLiteral("0,00"), 16));
    EXPECT_EQ(got[15], sp(1) + L(QStringLiteral("CAMISA"), 45) + R(QStringLiteral("UN"), 4) + R(QStringLiteral("2"), 7) + R(QStringLiteral("10,00"), 12)
                           + R(QStringLiteral("20,00"), 12) + R(QStringLiteral("18"), 4) + R(QStringLiteral("3,60"), 16));
    EXPECT_EQ(got[16], Blank);
    // the rate-0 item adds nothing to the base; the totals print the caller's text
    EXPECT_EQ(got[31], SI + R(QStringLiteral("20,00"), 20) + R(QStringLiteral("3,60"), 20) + R(QStringLiteral("0,00"), 20).repeated(2)
                           + R(QStringLiteral("50,00"), 20));
    EXPECT_EQ(got[49], QString(QChar(12)));
    // a company text with wildcards matches nothing but itself
    in.nf = QStringLiteral("803");
    in.companyText = QStringLiteral("%");
    (*responder).no().yes();
    // Finding no purchases is not a refusal: the note is issued and its first item row is blank.
    ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued);
    EXPECT_EQ(lines(path(QStringLiteral("NOTAS/000803.Txt")))[14], Blank);
}

// Model 5 from the agreement invoice screen: the notes just marked with the
// nota-fiscal number, the agreement company (the payment's customer) as
// recipient, the items by note and item, the billed notes' ICMS and the
// total passed on both total places, and a form feed at the end.
TEST_F(NotaFiscalIssueTest, ModelFiveAgreementNoteFromTheInvoiceScreen)
{
    // The invoice form prints the line code and the NCM of each item. The NCM is stored with the
    // line, so the products inserted below have to point to L1 for 61091000 to appear.
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("Nomlin"), QStringLiteral("ROUPA")},
                                         {QStringLiteral("NCM"), QStringLiteral("61091000")}});
    for (const char* p : {"P1", "P2"})
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QString::fromLatin1(p)}, {QStringLiteral("Cod_Produto"), QString::fromLatin1(p)},
                                             {QStringLiteral("Codlin"), QStringLiteral("L1")}});
    // The stored base of 20,00 and ICMS of 3,60 fit the one taxed item. Confirming replaces the
    // base with the 150,00 of the fields but not the ICMS, and the totals row below shows exactly
    // that pair.
    document(QStringLiteral("000901"), 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("BcIcms"), m(units(20))},
                                           {QStringLiteral("VIcms"), m(Money::fromCents(360))}});
    item(QStringLiteral("000901"), 1, 1, QStringLiteral("P1"), QStringLiteral("CAMISA"), units(2), units(10));
    item(QStringLiteral("000901"), 1, 2, QStringLiteral("P2"), QStringLiteral("BERMUDA"), units(1), units(30), {{QStringLiteral("Icms"), m(units(0))}});
    payment(QStringLiteral("000901"), 1, QStringLiteral("904"), units(50));
    payment(QStringLiteral("000901"), 2, QStringLiteral("904"), units(0));   // a second agreement payment lists nothing twice
    // The recipient is taken from the customer of the payment, so both payment rows are moved to
    // the agreement company. Without a condition this changes the whole table, which holds just
    // this test's payments.
    sql(QStringLiteral("UPDATE Notven3 SET Codcli = '0100000002'"));
    notafiscal::IssueInput in = input(QStringLiteral("000901"), QStringLiteral("902"), 5);
    in.kind = 2;
    in.screenMode = 4;
    in.agreementNotes = {in.listRow};
    in.agreementCompany = QStringLiteral("0100000002");
    // A total is given but no instalments. The sum check that refuses 99,99 against 100,00 lets
    // this pass, and the text is printed in both total places.
    in.productsTotal = QStringLiteral("50,00");
    (*responder).no().yes();
    ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(noteValue(QStringLiteral("000901"), QStringLiteral("NumeroNF")).toString(), QStringLiteral("000902"));
    const QStringList got = lines(path(QStringLiteral("NOTAS/000902.Txt")));
    // One form of 67 rows and the form feed as the last one. The sale form of the same model ends
    // in four blank rows instead.
    ASSERT_EQ(got.size(), 68);
    EXPECT_EQ(got[1], SI + sp(88) + QStringLiteral("X") + sp(38) + QStringLiteral("000902-001"));
    EXPECT_EQ(got[6], SI + sp(3) + L(Nature, 44) + Cfop);
    EXPECT_EQ(got[9], SI + sp(3) + L(QStringLiteral("ASSOCIACAO DOS SERVIDORES"), 85) + L(QString(), 35) + sp(1) + today);
    // Builds a whole item row, so the checks below also cover line code, NCM and unit. A rate of 0
    // is printed with two digits as 00.
    const auto itemLine = [](const QString& d, const char* qty, const char* price, const char* total, const char* rate) {
        return sp(3) + L(QStringLiteral("L1"), 10) + L(d, 51) + L(QStringLiteral("61091000"), 13) + sp(5) + R(QStringLiteral("UN"), 5)
               + R(QString::fromLatin1(qty), 11) + R(QString::fromLatin1(price), 14) + R(QString::fromLatin1(total), 13)
               + R(QString::fromLatin1(rate), 4) + sp(2) + QStringLiteral("00");
    };
    EXPECT_EQ(got[19], itemLine(QStringLiteral("CAMISA"), "2", "10,00", "20,00", "18"));
    EXPECT_EQ(got[20], itemLine(QStringLiteral("BERMUDA"), "1", "30,00", "30,00", "00"));
    EXPECT_EQ(got[21], Blank);
    // the base the dialog stored into the note (150,00), its ICMS 3,60
    EXPECT_EQ(got[43], SI + R(QStringLiteral("150,00"), 29) + R(QStringLiteral("3,60"), 29) + R(QStringLiteral("0,00"), 28) + R(QStringLiteral("0,00"), 25)
                           + R(QStringLiteral("50,00"), 25));
    // Just the last column is compared: 25 places with the total that was passed in.
    EXPECT_TRUE(got[45].endsWith(R(QStringLiteral("50,00"), 25))) << got[45].toStdString();
    EXPECT_EQ(got[67], QString(QChar(12)));
}

}  // namespace
