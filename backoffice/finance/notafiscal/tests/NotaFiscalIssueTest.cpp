// The nota fiscal dialog's confirm step: the notes marked as issued, the
// counters, the stored data taken back on No, the refused numbers, and the
// pre-printed forms read back line by line against the forms' own tables.

#include "backoffice/finance/notafiscal/NotaFiscalIssue.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/Db.h"
#include "textprint/TextPrinter.h"
#include "backoffice/sales/printouts/NotaFiscalForms.h"

#include <QDir>

#include <functional>

// Drives the issuing of a nota fiscal as its dialog would and checks what that leaves in the
// database and in the printed text file. A test stores documents and items, builds the entries
// with input(), queues replies for the expected prompts on the responder and calls confirm(). The
// replies must be queued first, because the prompts are answered during that call. lines() then
// reads the form back from the NOTAS folder, and the padding helpers rebuild the expected text
// column by column. The fixture shares the starting counters, the printer settings and the day's
// text; PrintTo makes failure messages show a QString as quoted text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// Character 15, the control code that switches a matrix printer to condensed type. It takes index
// 0 of the line but no column on paper, so SI + sp(94) + text puts the text at string index 95 and
// at printed column 95.
const QString SI = QString(QChar(15));
// Splitting the file at CR LF turns the bytes 13 13 10 into a single "\r", so this constant
// matches such a line. A QString() in an expected list stands for something else: a line with
// nothing before its line end. The two are not interchangeable in the comparisons.
const QString Blank = QStringLiteral("\r");   // a blank line: 13, then the line end
// The clamp to zero lets L and R pass a negative count when the text is wider than its column; the
// padding then just disappears.
QString sp(int n) { return QString(std::max(n, 0), QLatin1Char(' ')); }
// Left-aligned column: L("ABC", 5) gives "ABC" and two spaces. Text longer than w is kept whole,
// not cut, and would push the following columns right, so expectations for shortened fields cut
// the text themselves before calling this.
QString L(const QString& t, int w) { return t + sp(w - int(t.size())); }
// Right-aligned column: R("18%", 6) gives three spaces and "18%". Amounts are lined up this way,
// so a wrong digit count in the output shows up as a shifted start and not just as a different
// number.
QString R(const QString& t, int w) { return sp(w - int(t.size())) + t; }
// n.nn with a comma, for amounts below a thousand
QString amount(int cents) { return QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0')); }

// The stored documents, the typed fields and the lookup of the operation's description share this
// one code, so the expected header line and the printed one come from the same row.
const QString Cfop = QStringLiteral("5102");

// Fixture on top of StoredDocumentsTest, which supplies the database, the temporary folder, the
// responder and the helpers that store documents. It adds the settings that issuing needs, one
// routine that confirms a note, and the expected lines of model 4, which two tests share the
// layout of.
class NotaFiscalIssueTest : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        // Must run first: path(), folder() and nucleo() used below belong to the base fixture.
        StoredDocumentsTest::SetUp();
        // A copy of the process-wide settings, taken before the printer path is changed, so that
        // TearDown can put them back.
        m_saved = textprint::Settings::instance();
        textprint::Settings::instance().printerPath = QStringLiteral("file:") + path(QStringLiteral("nf.prn"));
        // The forms are read back from this folder, and the refusal test lists it to show that
        // nothing was written.
        QDir(folder()).mkdir(QStringLiteral("NOTAS"));
        // the operation as the database's own list of operations has it
        Nature = db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT natureza FROM Natureza WHERE CFOP = ?"), {Cfop}).toString();
        // Known starting counters. Issuing must overwrite both values, while a refused
        // confirmation must leave 000099 in place; both outcomes are checked against this row.
        insertRow(QStringLiteral("ContaNotas"), {{QStringLiteral("CodNotaFiscal"), QStringLiteral("000099")}, {QStringLiteral("selo"), QStringLiteral("10")}});
        // The recipient lines of the forms end with this text, in day/month/year order whatever
        // the machine's locale.
        today = date.date().currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    }
    void TearDown() override
    {
        // The settings outlive the test, so without this step later tests in the same process
        // would keep a printer path inside this test's folder.
        textprint::Settings::instance() = m_saved;
        StoredDocumentsTest::TearDown();
    }

    // A sale note of n items: item i costs 10 + i, description "ITEM i".
    void note(const QString& number, int n, const QString& longItem = QString())
    {
        // The ICMS base of 150,00 is a fixed figure and has no relation to the items: 14 items add
        // up to 245,00. A form that prints 150,00 therefore took the base from the note or the
        // dialog, not from the items.
        document(number, 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("BcIcms"), m(units(150))}});
        // Prices run 11,00, 12,00 and so on, so every item line differs and a lost or swapped item
        // is noticed. The line code has seven characters, while the models that print it are
        // expected to show "LIN001".
        for (int i = 1; i <= n; ++i)
            item(number, 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10 + i),
                 {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        // The long item is stored last, as number n + 1 at 50,00, so n short lines stand above it
        // and the caller controls how much room is left on the form.
        if (!longItem.isEmpty())
            item(number, 1, n + 1, QStringLiteral("PL"), longItem, units(1), units(50), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
    }

    // The entries of the dialog for one sale note. Amounts in text form use a comma, as typed. The
    // values agree with one another: 18 % of the 150,00 base is the 27,00 of ICMS, and the table
    // value less a discount of 5,00 is the 145,00 of the note. The 145,00 stays the same when
    // discount is left at 0,00.
    notafiscal::IssueInput input(const QString& number, const QString& nf, int model, const QString& discount = QStringLiteral("0,00"))
    {
        notafiscal::IssueInput in;
        in.nf = nf;
        // The leading zeros matter: the first form prints the seal as typed, "0041", but the next
        // form's seal is a number plus one, "42".
        in.seal = QStringLiteral("0041");
        in.cfop = Cfop;
        in.kind = 0;
        in.origin = QStringLiteral("S");
        // The last value is the note's status. It has to match the status the document was stored
        // with; the purchase note test changes it to 3 for that reason.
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

    // Plays the dialog from opening to confirmation: it loads the note, takes a copy of the loaded
    // fields, changes that copy as a user would by typing, and passes it to Confirm together with
    // the entries. Changes made through typed reach Confirm only through that copy; data keeps
    // what it loaded.
    notafiscal::IssueOutcome confirm(const notafiscal::IssueInput& in, agreements::NotaFiscalFields* used = nullptr,
                                     const std::function<void(agreements::NotaFiscalFields&)>& typed = {})
    {
        agreements::NotaFiscalOpening o;
        o.mode = 1;
        o.note = in.listRow;
        // The opened note is also the sole document in the list, as when a single note is picked.
        o.documents = {in.listRow};
        agreements::NotaFiscalData data(nucleo(), nucleo().conexao().GetAdoConnection());
        // Load has to come before fields(), which is read for the starting values.
        data.Load(o);
        agreements::NotaFiscalFields f = data.fields();
        // These three entries stand in for typing. The text "PEDIDO 77" is found again in the
        // InfAdicional1 column and on the printed forms that carry additional data.
        f.cfop = Cfop;
        f.icmsBase = units(150);
        f.additional[0] = QStringLiteral("PEDIDO 77");
        // Runs after the default entries so that it can replace them; the model 9 test sets the
        // base to 100,00 over the 150,00 given here. An empty function counts as false and is
        // skipped.
        if (typed)
            typed(f);
        // Copied before Confirm runs, so the caller sees the fields as they went in.
        if (used)
            *used = f;
        // Works on the same data object that was loaded above, so both must stay alive until
        // Confirm returns.
        notafiscal::NotaFiscalIssue issue(nucleo(), nucleo().conexao().GetAdoConnection(), data);
        return issue.Confirm(in, f);
    }

    // Returns the lines of a printed file without their line ends. Index i of the result is line i
    // + 1 on paper, which is why the tests' comments and their indexes differ by one.
    QStringList lines(const QString& file) const
    {
        // Latin-1 maps each byte to exactly one character, so control codes survive and string
        // positions equal byte positions in the file. A multi-byte decoding would shift the
        // columns after an accented letter.
        QStringList out = QString::fromLatin1(read(file)).split(QStringLiteral("\r\n"));
        // A file that ends with CR LF yields one empty piece after the last line; dropping it
        // makes size() the number of lines. A closing form feed is not empty and stays as the last
        // entry.
        if (!out.isEmpty() && out.last().isEmpty())
            out.removeLast();
        return out;
    }
    // Reads one column of a sale document by its number. A column name cannot be a bound
    // parameter, so it is joined into the statement and callers must pass fixed names; the number
    // is bound.
    QVariant noteValue(const QString& number, const QString& column)
    {
        return db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT ") + column + QStringLiteral(" FROM Notven WHERE Numnfi = ?"),
                          {number});
    }

    // ------------------------------------------------ model 4, from its tables
    QStringList m4Header(const QString& nfForm) const
    {
        // Fourteen lines. The operation stands at index 6, the recipient at index 9 and the first
        // item at index 14, positions that the agreement note test uses directly.
        return {Blank, Blank, SI + sp(94) + nfForm, SI + sp(62) + QStringLiteral("X"), Blank, Blank, m4Nature(), Blank, Blank, m4Recipient(),
                Blank, m4Address(), m4City(), Blank};
    }
    // The operation's description fills 44 columns after a margin of 3, so the code starts at
    // printed column 48.
    QString m4Nature() const { return SI + sp(3) + L(Nature, 44) + Cfop; }
    // Margin 3, name 55, document number 35 and one space add up to 94, so the date starts at
    // column 95, the same column as the form number above it.
    QString m4Recipient() const { return SI + sp(3) + L(QStringLiteral("JOSE DA SILVA"), 55) + L(QStringLiteral("12345678909"), 35) + sp(1) + today; }
    // Fields without a value still take their full width, and the trailing spaces are part of the
    // line; the comparison is exact, so leaving them out would fail.
    QString m4Address() const
    {
        return SI + sp(3) + L(QStringLiteral("RUA A"), 53) + sp(1) + L(QStringLiteral("VILA NOVA"), 22) + L(QString(), 9) + sp(9);
    }
    // Just the telephone number has a value here. The empty fields around it keep their widths of
    // 37, 4 and 12.
    QString m4City() const
    {
        return SI + sp(3) + L(QString(), 37) + sp(1) + L(QStringLiteral("1199990000"), 14) + sp(1) + L(QString(), 4) + sp(1) + L(QString(), 12) + sp(23);
    }
    // An item line of model 4, without the condensed code in front. The quantity is 1, so the unit
    // price and the total are the same text.
    static QString m4Item(int i)
    {
        // For item 1 this is 1100 cents, and 18 % of it is 198, printed as "1,98". Prices are
        // whole units, so the integer division by 100 below leaves no remainder.
        const int cents = (10 + i) * 100;
        const int icms = cents * 18 / 100;
        return sp(1) + L(QStringLiteral("ITEM %1").arg(i), 45) + R(QStringLiteral("UN"), 4) + R(QStringLiteral("1"), 7) + R(amount(cents), 12)
               + R(amount(cents), 12) + R(QStringLiteral("18"), 4) + R(amount(icms), 16);
    }
    // The ten closing lines of a model 4 form. The form number appears twice, at the fourth and
    // the last line, with the seal under the first one. The sixth entry is an empty line without
    // the extra CR, unlike the Blank lines after it.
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

    // The settings as they were before SetUp changed them; written back in TearDown.
    textprint::Settings m_saved;
    QString today;
    QString Nature;
};

// Rebuilds the whole expected file for each case with a small model of the page change, then
// compares it line by line. The same run also checks what was stored with the note and in the
// counters.
TEST_F(NotaFiscalIssueTest, ModelFourFormsForFourteenFifteenAndSixteenItems)
{
    struct Case {
        int items;
        QString discount;
        // The form count is given by hand, so that the page logic rebuilt in this test is itself
        // checked and does not merely agree with the output.
        int forms;
    };
    // 15 fills the first area exactly: a second form carries the totals; a
    // discount block that no longer fits goes onto a further form too
    const QList<Case> cases{{14, QStringLiteral("0,00"), 1}, {15, QStringLiteral("0,00"), 2}, {16, QStringLiteral("0,00"), 2},
                            {12, QStringLiteral("5,00"), 1}, {14, QStringLiteral("5,00"), 2}};
    // Numbers the cases, so each one gets its own note (000101, 000102, ...) and its own file
    // (000501, 000502, ...) in the one database and folder.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const QString number = QStringLiteral("0001%1").arg(++n, 2, 10, QLatin1Char('0'));
        const QString nf = QStringLiteral("0005%1").arg(n, 2, 10, QLatin1Char('0'));
        note(number, c.items);
        // Drops what the previous case left on the responder; otherwise the exact comparison of
        // the prompts below would also see the earlier questions.
        responder->clear();
        (*responder).no().yes();   // not sent now; the note came out right
        ASSERT_EQ(confirm(input(number, nf, 4, c.discount)), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
        EXPECT_EQ(responder->texts(), (QStringList{QStringLiteral("Deseja Imprimir a Nota Fiscal Agora?"), QStringLiteral("Nota Fiscal Emitida Corretamente?")}));

        // The confirmed note carries the issued mark, the number, the seal as typed, the kind and
        // the typed additional text.
        EXPECT_EQ(noteValue(number, QStringLiteral("Emitido")).toString(), QStringLiteral("1"));
        EXPECT_EQ(noteValue(number, QStringLiteral("NumeroNF")).toString(), nf);
        EXPECT_EQ(noteValue(number, QStringLiteral("Selo")).toString(), QStringLiteral("0041"));
        EXPECT_EQ(noteValue(number, QStringLiteral("Tipo_Nota")).toString(), QStringLiteral("N"));
        EXPECT_EQ(noteValue(number, QStringLiteral("InfAdicional1")).toString(), QStringLiteral("PEDIDO 77"));
        QSqlDatabase d = nucleo().conexao().GetAdoConnection();
        // The counters now hold the number and the seal just used, not the next ones.
        EXPECT_EQ(db::scalar(d, QStringLiteral("SELECT CodNotaFiscal FROM ContaNotas")).toString(), nf);
        EXPECT_EQ(db::scalar(d, QStringLiteral("SELECT selo FROM ContaNotas")).toString(), QStringLiteral("0041"));

        QStringList expected;
        int icmsCents = 0;
        int item = 0;
        // Lines taken on the current form, not items: the discount block uses three of them. It
        // starts again from zero on each new form.
        int used = 0;
        int form = 1;
        QString seal = QStringLiteral("0041");
        // Captures by reference, so the text follows form: the closing of a page prints -001 and
        // the header built after the increment prints -002.
        auto nfForm = [&] { return nf + QStringLiteral("-%1").arg(form, 3, 10, QLatin1Char('0')); };
        // Eleven spaces and nine marks make 20 characters, the width of one total, so the five
        // placeholders stand where the five totals would be.
        const QString hashes = SI + QStringLiteral("           #########").repeated(5);
        // One page change: fill the item area, print placeholders instead of totals, close the
        // form, then write the next header. That header has 16 lines, two more than the first
        // form's, because four blank lines precede the number and not two.
        auto continuation = [&] {
            // Does nothing after a full area. When a discount does not fit behind 14 items, it
            // adds the one blank line still missing.
            for (; used < 15; ++used)
                expected << Blank;
            expected << Blank << Blank << hashes << hashes;
            for (int i = 0; i < 6; ++i)
                expected << Blank;
            // Must come before the two changes below, since the closing belongs to the form being
            // left and needs its number and seal.
            expected << m4Closing(nfForm(), seal);
            ++form;
            // Reading the seal as a number loses its leading zeros: "0041" becomes "42".
            seal = QString::number(seal.toInt() + 1);
            expected << Blank << Blank << Blank << Blank << SI + sp(94) + nfForm() << SI + sp(62) + QStringLiteral("X") << Blank << Blank << Blank
                     << m4Nature() << Blank << m4Recipient() << Blank << m4Address() << m4City() << Blank;
            used = 0;
        };
        expected << m4Header(nfForm());
        while (item < c.items) {
            ++item;
            expected << m4Item(item);
            // Eighteen per cent of (10 + item) units is (10 + item) * 18 cents. For 14 items the
            // sum is 4410, printed as "44,10"; the 27,00 given in the input does not appear on
            // this model.
            icmsCents += (10 + item) * 18;
            if (++used == 15)
                continuation();
        }
        if (c.discount != QStringLiteral("0,00")) {
            // The block is never split. With 12 items 12 + 3 = 15 still fits; with 14 items 17 is
            // too many and a new form starts first.
            if (used + 3 > 15)
                continuation();
            // Three lines, the text between two blank ones, which is why used grows by three.
            expected << Blank << SI + QStringLiteral("Desconto Comercial: ") + c.discount << Blank;
            used += 3;
        }
        for (; used < 15; ++used)
            expected << Blank;
        // The totals stand at a fixed height, so the blank filler above must complete the area
        // first. The base, the table value and the note value come from the input; the ICMS is the
        // sum over the items of all forms.
        expected << Blank << Blank
                 << SI + R(QStringLiteral("150,00"), 20) + R(amount(icmsCents), 20) + R(QStringLiteral("0,00"), 20) + R(QStringLiteral("0,00"), 20)
                        + R(QStringLiteral("145,00"), 20)
                 << SI + R(QStringLiteral("0,00"), 20).repeated(4) + R(QStringLiteral("145,00"), 20);
        for (int i = 0; i < 6; ++i)
            expected << Blank;
        // The last form ends with a form feed, character 12, which lines() keeps as an entry of
        // its own.
        expected << m4Closing(nfForm(), seal) << QString(QChar(12));
        EXPECT_EQ(form, c.forms);

        const QStringList got = lines(path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")));
        // Runs to the longer of the two lists; value() gives an empty string past the end, so a
        // shorter file is reported at a line number instead of reading out of range. The first
        // difference ends the test, because the lines after it are usually just shifted.
        for (int i = 0; i < std::max(got.size(), expected.size()); ++i)
            ASSERT_EQ(got.value(i), expected.value(i)) << "line " << i + 1;
        // Checks the second form's number and seal once more with fixed texts, independent of the
        // lists built above.
        if (c.forms == 2) {
            EXPECT_TRUE(got.contains(SI + sp(94) + nf + QStringLiteral("-002")));
            EXPECT_TRUE(got.contains(SI + sp(70) + QStringLiteral("42")));
        }
    }
}

// The two answers are: do not print now, and the note did not come out right. The second No clears
// the number and the additional text again, but the issued mark, the kind, the counter and the
// file remain.
TEST_F(NotaFiscalIssueTest, NoTakesTheStoredDataBackAndKeepsTheIssuedMark)
{
    note(QStringLiteral("000201"), 2);
    (*responder).no().no();
    EXPECT_EQ(confirm(input(QStringLiteral("000201"), QStringLiteral("700"), 4)), notafiscal::IssueOutcome::NotIssued);
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("Emitido")).toString(), QStringLiteral("1"));
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("Tipo_Nota")).toString(), QStringLiteral("N"));
    // toString() of a NULL is also empty, so this accepts a column set back to NULL as well as one
    // set to an empty text.
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("InfAdicional1")).toString(), QString());
    EXPECT_EQ(noteValue(QStringLiteral("000201"), QStringLiteral("NumeroNF")).toString(), QString());
    // the counter keeps the number, written with six digits
    EXPECT_EQ(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT CodNotaFiscal FROM ContaNotas")).toString(), QStringLiteral("000700"));
    // The number was entered as 700; the file name uses the six-digit form, like the counter.
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("NOTAS/000700.Txt"))));
}

// One note serves all cases, because a refusal must leave it as it was; the checks inside the loop
// confirm that before the next case uses it.
TEST_F(NotaFiscalIssueTest, RefusesWhatCannotNameTheFileOrAddUp)
{
    note(QStringLiteral("000301"), 1);
    // One set of entries with the single message it must produce. An instalment and a total are
    // filled in just for the last case.
    struct Case {
        QString nf, seal, cfop;
        int kind;
        QString instalment, total, message;
    };
    // Each entry has one fault, with the other values acceptable, so the message can be tied to
    // its cause. The last one misses the total by a cent: 99,99 against 100,00.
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
        // With both texts empty, as in the cases before the last, there is nothing to add up and
        // the expected message is about another entry.
        in.instalments[0] = c.instalment;
        in.productsTotal = c.total;
        responder->clear();
        EXPECT_EQ(confirm(in), notafiscal::IssueOutcome::Refused);
        // The list must hold exactly this message: a refusal comes before the questions about
        // printing and about the result.
        EXPECT_EQ(responder->texts(), QStringList{c.message});
        // Neither the note's mark nor the counter may have been touched, so the refusal has to
        // happen before the first write.
        EXPECT_TRUE(noteValue(QStringLiteral("000301"), QStringLiteral("Emitido")).isNull());
        EXPECT_EQ(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT CodNotaFiscal FROM ContaNotas")).toString(), QStringLiteral("000099"));
    }
    // No file at all may exist in the folder. The next check looks one level up, where "../00301"
    // would have ended up and where this listing would not show it.
    EXPECT_EQ(QDir(path(QStringLiteral("NOTAS"))).entryList(QDir::Files), QStringList());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("00301.Txt"))));
    // instalments that add up pass
    notafiscal::IssueInput in = input(QStringLiteral("000301"), QStringLiteral("301"), 1);
    // 60,00 + 40,00 + 0,00 equals the total of 100,00, and the three empty entries do not disturb
    // the sum.
    in.instalments = {QStringLiteral("60,00"), QStringLiteral("40,00"), QStringLiteral("0,00"), {}, {}, {}};
    in.productsTotal = QStringLiteral("100,00");
    // The refusals' messages must go, since the prompts are compared exactly below. One answer is
    // queued because this model asks one question.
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
    // The expected lines below cut the text at 50 and count on 30 characters for the item line, so
    // a changed text should fail here and not in a column comparison.
    ASSERT_EQ(longText.size(), 80);
    // The 13 spaces are the margin of 3 and the line code's 10 columns, which puts the first 50
    // characters directly above the rest of the description.
    const QString descLine = sp(13) + L(longText.left(50), 51) + sp(10);
    // The item line carries the remaining 30 characters together with the code, quantity and
    // amounts. The empty 13-column field is the product line's NCM; no such row is stored here,
    // whereas the agreement note test stores one and sees it printed.
    const QString itemLine = sp(3) + L(QStringLiteral("LIN001"), 10) + L(longText.mid(50), 51) + L(QString(), 13) + sp(5) + R(QStringLiteral("UN"), 5)
                             + R(QStringLiteral("1"), 11) + R(QStringLiteral("50,00"), 14) + R(QStringLiteral("50,00"), 13) + R(QStringLiteral("18"), 4)
                             + sp(2) + QStringLiteral("00");
    // The blocks are 29, 29, 28, 25 and 25 characters wide, the same widths as this model's five
    // totals.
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
        // Even the exact fit leads to a second form, which then has no items and carries the
        // totals. That is why both cases have the same length.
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
    const QString longText = QStringLiteral("BERMUDA SARJA MASCULINA COM CINTO E BOLSO LATERAL CARGO CINZA CHUMBO TAMANHO 44");
    // The description must be longer than the 70 characters printed, or the cut would go untested.
    ASSERT_GT(longText.size(), 70);
    // Eight short items and the long one make nine lines, the full area. The long description is
    // shortened and does not take a second line.
    note(QStringLiteral("000601"), 8, longText);
    (*responder).no().yes();
    ASSERT_EQ(confirm(input(QStringLiteral("000601"), QStringLiteral("601"), 6)), notafiscal::IssueOutcome::Issued);
    const QStringList got = lines(path(QStringLiteral("NOTAS/000601.Txt")));
    const QString nf = QStringLiteral("000601");
    // Inside this test the name item means this lambda and hides the fixture's method that stores
    // an item; the storing has already been done through note().
    auto item = [](const QString& text, const QString& price) {
        return sp(1) + L(text, 71) + R(QStringLiteral("UN"), 4) + R(QStringLiteral("1"), 18) + R(price, 14) + R(price, 20) + R(QStringLiteral("18"), 3) + sp(3);
    };
    // Sixteen spaces and nine marks make 25, the width of a total on this form.
    const QString hashes = SI + (sp(16) + QStringLiteral("#########")).repeated(5);
    // A line made only of empty fields: margin 3, then widths 70, 6, 20, 4 and 30. It still has
    // the condensed code and all its spaces, so it is not a Blank.
    const QString noCarrier = SI + sp(3) + sp(70) + sp(6) + sp(20) + sp(4) + sp(30);
    ASSERT_EQ(got.size(), 102);
    // The mark is at column 89 and the number at 125. On the second form, checked further down,
    // they are at 91 and 127.
    EXPECT_EQ(got[4], SI + sp(88) + QStringLiteral("X") + sp(35) + nf + QStringLiteral("-001"));
    EXPECT_EQ(got[8], SI + sp(3) + L(Nature, 44) + Cfop);
    EXPECT_EQ(got[11], SI + sp(3) + L(QStringLiteral("JOSE DA SILVA"), 86) + L(QStringLiteral("12345678909"), 35) + sp(1) + today);
    EXPECT_EQ(got[18], item(QStringLiteral("ITEM 1"), QStringLiteral("11,00")));
    // The ninth item is the last line of the area, cut to 70 characters in a column of 71.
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
    // The second form's nine item lines are all blank, as the items ended exactly with the first
    // form.
    for (int i = 69; i < 78; ++i)
        EXPECT_EQ(got[i], Blank) << "line " << i + 1;
    // 166,00 of items at 18 %
    EXPECT_EQ(got[79], SI + R(QStringLiteral("150,00"), 25) + R(QStringLiteral("29,88"), 25) + R(QStringLiteral("0,00"), 25) + R(QStringLiteral("0,00"), 25)
                           + R(QStringLiteral("145,00"), 25));
    EXPECT_EQ(got[81], SI + R(QStringLiteral("0,00"), 25).repeated(4) + R(QStringLiteral("145,00"), 25));
    // The first form showed "0041"; this one shows the next number without zeros.
    EXPECT_EQ(got[96], SI + sp(3) + L(QString(), 50) + sp(50) + QStringLiteral("42"));
    EXPECT_EQ(got[99], SI + sp(125) + nf + QStringLiteral("-002"));
    EXPECT_EQ(got.mid(100), (QStringList{Blank, Blank}));
}

// The agreement note of model 4 from the agreement purchases list: the
// company as recipient, the members' purchases due on the day as items.
TEST_F(NotaFiscalIssueTest, ModelFourAgreementNoteBillsTheMembersPurchases)
{
    // The purchase's instalment falls due on this day and the same day is given as the second
    // date, which brings the purchase into the note.
    const QDate due(2024, 4, 10);
    document(QStringLiteral("000801"), 1);
    // Two items with different rates: 2 x 10,00 at 18 % gives 3,60 of ICMS, and 1 x 30,00 at rate
    // 0 gives none. Together they make the 50,00 that is paid.
    item(QStringLiteral("000801"), 1, 1, QStringLiteral("P1"), QStringLiteral("CAMISA"), units(2), units(10));
    item(QStringLiteral("000801"), 1, 2, QStringLiteral("P2"), QStringLiteral("BERMUDA"), units(1), units(30), {{QStringLiteral("Icms"), m(units(0))}});
    payment(QStringLiteral("000801"), 1, QStringLiteral("904"), units(50));
    instalment(QStringLiteral("000801"), QStringLiteral("904"), 1, units(50), due);
    notafiscal::IssueInput in = input(QStringLiteral("000801"), QStringLiteral("802"), 4);
    // Kind 2 with screen mode 3 selects the agreement note built from the purchases list; the
    // other entries from input() are kept.
    in.kind = 2;
    in.screenMode = 3;
    // The note is listed for billing as well as being the opened row.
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
    // The operation is a fixed text with its own code and not the description and code of the CFOP
    // passed in.
    EXPECT_EQ(got[6], SI + sp(3) + L(QStringLiteral("SAIDA OUTRAS MERCADORIAS"), 44) + QStringLiteral(" 5.949"));
    EXPECT_EQ(got[9], SI + sp(3) + L(QStringLiteral("ASSOCIACAO DOS SERVIDORES"), 55) + L(QString(), 35) + sp(1) + today);
    // BERMUDA was stored as the second item but is printed first, so this list does not follow the
    // item numbers.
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
    ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued);
    EXPECT_EQ(lines(path(QStringLiteral("NOTAS/000803.Txt")))[14], Blank);
}

// Model 5 from the agreement invoice screen: the notes just marked with the
// nota-fiscal number, the agreement company (the payment's customer) as
// recipient, the items by note and item, the billed notes' ICMS and the
// total passed on both total places, and a form feed at the end.
TEST_F(NotaFiscalIssueTest, ModelFiveAgreementNoteFromTheInvoiceScreen)
{
    // This form takes the product line's code and NCM from the Linhas table, reached through the
    // product, so both have to be stored.
    insertRow(QStringLiteral("Linhas"), {{QStringLiteral("Codlin"), QStringLiteral("L1")}, {QStringLiteral("Nomlin"), QStringLiteral("ROUPA")},
                                         {QStringLiteral("NCM"), QStringLiteral("61091000")}});
    for (const char* p : {"P1", "P2"})
        insertRow(QStringLiteral("Prodto"), {{QStringLiteral("Codprd"), QString::fromLatin1(p)}, {QStringLiteral("Cod_Produto"), QString::fromLatin1(p)},
                                             {QStringLiteral("Codlin"), QStringLiteral("L1")}});
    // The note starts with a base of 20,00 and ICMS of 3,60. The base is replaced when the
    // dialog's values are stored, while the 3,60 is what the form must show.
    document(QStringLiteral("000901"), 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("BcIcms"), m(units(20))},
                                           {QStringLiteral("VIcms"), m(Money::fromCents(360))}});
    item(QStringLiteral("000901"), 1, 1, QStringLiteral("P1"), QStringLiteral("CAMISA"), units(2), units(10));
    item(QStringLiteral("000901"), 1, 2, QStringLiteral("P2"), QStringLiteral("BERMUDA"), units(1), units(30), {{QStringLiteral("Icms"), m(units(0))}});
    payment(QStringLiteral("000901"), 1, QStringLiteral("904"), units(50));
    payment(QStringLiteral("000901"), 2, QStringLiteral("904"), units(0));   // a second agreement payment lists nothing twice
    // Has no condition, so both payments now belong to the company that the form must name as
    // recipient.
    sql(QStringLiteral("UPDATE Notven3 SET Codcli = '0100000002'"));
    notafiscal::IssueInput in = input(QStringLiteral("000901"), QStringLiteral("902"), 5);
    in.kind = 2;
    in.screenMode = 4;
    in.agreementNotes = {in.listRow};
    in.agreementCompany = QStringLiteral("0100000002");
    // Printed as the last amount of both totals lines; it differs from the 145,00 note value of
    // input(), which shows where the form takes it from.
    in.productsTotal = QStringLiteral("50,00");
    (*responder).no().yes();
    ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(noteValue(QStringLiteral("000901"), QStringLiteral("NumeroNF")).toString(), QStringLiteral("000902"));
    const QStringList got = lines(path(QStringLiteral("NOTAS/000902.Txt")));
    ASSERT_EQ(got.size(), 68);
    EXPECT_EQ(got[1], SI + sp(88) + QStringLiteral("X") + sp(38) + QStringLiteral("000902-001"));
    EXPECT_EQ(got[6], SI + sp(3) + L(Nature, 44) + Cfop);
    EXPECT_EQ(got[9], SI + sp(3) + L(QStringLiteral("ASSOCIACAO DOS SERVIDORES"), 85) + L(QString(), 35) + sp(1) + today);
    // The same columns as the sale form of this model, here with the NCM filled in and the rate
    // passed as text, since a rate of 0 is printed as "00".
    const auto itemLine = [](const QString& d, const char* qty, const char* price, const char* total, const char* rate) {
        return sp(3) + L(QStringLiteral("L1"), 10) + L(d, 51) + L(QStringLiteral("61091000"), 13) + sp(5) + R(QStringLiteral("UN"), 5)
               + R(QString::fromLatin1(qty), 11) + R(QString::fromLatin1(price), 14) + R(QString::fromLatin1(total), 13)
               + R(QString::fromLatin1(rate), 4) + sp(2) + QStringLiteral("00");
    };
    // The items follow their numbers here, CAMISA before BERMUDA.
    EXPECT_EQ(got[19], itemLine(QStringLiteral("CAMISA"), "2", "10,00", "20,00", "18"));
    EXPECT_EQ(got[20], itemLine(QStringLiteral("BERMUDA"), "1", "30,00", "30,00", "00"));
    EXPECT_EQ(got[21], Blank);
    // the base the dialog stored into the note (150,00), its ICMS 3,60
    EXPECT_EQ(got[43], SI + R(QStringLiteral("150,00"), 29) + R(QStringLiteral("3,60"), 29) + R(QStringLiteral("0,00"), 28) + R(QStringLiteral("0,00"), 25)
                           + R(QStringLiteral("50,00"), 25));
    // Compares the right end alone, the 25 columns of the total; the amounts before it are not
    // checked.
    EXPECT_TRUE(got[45].endsWith(R(QStringLiteral("50,00"), 25))) << got[45].toStdString();
    EXPECT_EQ(got[67], QString(QChar(12)));
}

}  // namespace

// Model 10, the block-built form of 66 lines and 20 item lines, read back
// against its header, item and footer tables: a full form's footer shows
// "############" for the ten totals, the next form starts after five blank
// lines with the seal read as a number plus one; a discount block is
// written where the items end, even past the item area.
TEST_F(NotaFiscalIssueTest, ModelTenFormsAgainstItsBlocks)
{
    struct Case {
        int items;
        QString discount;
        int forms;
    };
    const QList<Case> cases{{20, QStringLiteral("0,00"), 2}, {18, QStringLiteral("5,00"), 1}, {17, QStringLiteral("5,00"), 1}, {3, QStringLiteral("0,00"), 1}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const QString number = QStringLiteral("0010%1").arg(++n, 2, 10, QLatin1Char('0'));
        const QString nf = QStringLiteral("0010%1").arg(n, 2, 10, QLatin1Char('0'));
        note(number, c.items);
        responder->clear();
        (*responder).no().yes();
        notafiscal::IssueInput in = input(number, nf, 10, c.discount);
        in.seal = QStringLiteral("00120");
        ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();

        int form = 1;
        QString seal = QStringLiteral("00120");
        auto nfForm = [&] { return nf + QStringLiteral("-%1").arg(form, 3, 10, QLatin1Char('0')); };
        // Sixteen lines. Called again for each form, it reads the current form number through
        // nfForm.
        auto header = [&] {
            return QStringList{Blank,
                               Blank,
                               SI + sp(87) + QStringLiteral("X") + sp(36) + nfForm(),
                               Blank,
                               Blank,
                               Blank,
                               Blank,
                               SI + sp(3) + L(Nature, 40) + Cfop,
                               Blank,
                               SI + sp(3) + L(QStringLiteral("JOSE DA SILVA"), 85) + L(QStringLiteral("12345678909"), 35) + sp(1) + today,
                               Blank,
                               SI + sp(3) + L(QStringLiteral("RUA A"), 65) + sp(1) + L(QStringLiteral("VILA NOVA"), 35) + sp(9) + sp(9),
                               Blank,
                               SI + sp(3) + sp(50) + sp(1) + L(QStringLiteral("1199990000"), 25) + sp(1) + sp(4) + sp(3) + sp(12) + sp(23),
                               Blank,
                               Blank};
        };
        // Twenty-five lines, with placeholders or totals depending on full. With 16 header lines,
        // 20 item lines and the five blank lines between forms this gives 66, so a line added here
        // would shift the following form.
        auto footer = [&](bool full) {
            const QString h = QStringLiteral("############");
            QStringList f{Blank, Blank};
            // The ICMS is the 27,00 of the input, whatever the items add up to: three items at 18
            // % would give just 6,48.
            f << (full ? SI + R(h, 25) + R(h, 25) + R(h, 25) + R(h, 29) + R(h, 29)
                       : SI + R(QStringLiteral("150,00"), 25) + R(QStringLiteral("27,00"), 25) + R(QStringLiteral("0,00"), 25)
                             + R(QStringLiteral("0,00"), 29) + R(QStringLiteral("150,00"), 29));
            f << Blank;
            f << (full ? SI + R(h, 25) + R(h, 25) + R(h, 25) + R(h, 28) + R(h, 29)
                       : SI + R(QStringLiteral("0,00"), 25).repeated(3) + R(QStringLiteral("0,00"), 28) + R(QStringLiteral("145,00"), 29));
            // The sums are the widths of empty fields standing side by side; written out, they can
            // be compared with the form's columns one by one.
            f << Blank << Blank << SI + sp(3) + sp(75 + 6 + 17 + 5 + 30) << Blank << SI + sp(3) + sp(75 + 34 + 4 + 20) << Blank
              << SI + sp(3) + sp(25 + 25 + 20 + 30 + 24 + 10) << Blank << Blank;
            // Six lines of additional data. The first holds the typed text, and the third and
            // fifth carry the form number and the seal to the right of it.
            f << SI + sp(3) + L(QStringLiteral("PEDIDO 77"), 55) << SI + sp(3) + sp(55) << SI + sp(3) + sp(55) + sp(45) + nfForm()
              << SI + sp(3) + sp(55) << SI + sp(3) + sp(55) + sp(45) + seal << SI + sp(3) + sp(55);
            f << Blank << Blank << Blank << Blank << SI + sp(127) + nfForm();
            return f;
        };
        QStringList expected = header();
        int used = 0;
        for (int i = 1; i <= c.items; ++i) {
            const QString price = amount((10 + i) * 100);
            expected << sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("ITEM %1").arg(i), 55) + sp(11) + R(QStringLiteral("UN"), 6)
                            + R(QStringLiteral("1"), 10) + R(price, 16) + R(price, 18) + R(QStringLiteral("18%"), 6);
            if (++used == 20) {
                // The footer is built before the number and the seal change, and so closes the
                // form that has just been filled.
                expected << footer(true) << Blank << Blank << Blank << Blank << Blank;
                ++form;
                seal = QString::number(seal.toInt() + 1);
                expected << header();
                used = 0;
            }
        }
        // There is no test for remaining room, unlike model 4. With 18 items used becomes 21, the
        // filler below adds nothing and the form is one line longer.
        if (c.discount != QStringLiteral("0,00")) {
            expected << Blank << SI + QStringLiteral("Desconto Comercial: ") + c.discount << Blank;
            used += 3;
        }
        for (; used < 20; ++used)
            expected << Blank;
        expected << footer(false);
        EXPECT_EQ(form, c.forms);
        if (c.forms == 2) {
            EXPECT_EQ(seal, QStringLiteral("121"));
        }

        const QStringList got = lines(path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")));
        for (int i = 0; i < std::max(got.size(), expected.size()); ++i)
            ASSERT_EQ(got.value(i), expected.value(i)) << "line " << i + 1;
    }
}

// Model 13 for a purchase note: the supplier is the recipient (the note is
// read with status 3), every form begins with ESC "0", the mark stands in
// the entry box at column 101 and the note number at 124; the three
// discounts each take a blank line and their line, amounts at column 111.
TEST_F(NotaFiscalIssueTest, ModelThirteenPurchaseNoteMarksTheEntryBox)
{
    insertRow(QStringLiteral("tbDistribuidor"), {{QStringLiteral("Codforn"), QStringLiteral("0100000001")},
                                                 {QStringLiteral("RAZSOC"), QStringLiteral("FORNECEDORA DE TECIDOS LTDA")},
                                                 {QStringLiteral("Cgc"), QStringLiteral("11222333000181")}});
    const QString number = QStringLiteral("001301");
    // Stored with status 3. The two amounts, 3,00 and 2,00, come back as the second and third
    // discount on the form; the first is the 5,00 typed in the dialog.
    document(number, 3, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("VDIcms"), m(units(3))}, {QStringLiteral("VDPis"), m(units(2))}});
    for (int i = 1; i <= 2; ++i)
        item(number, 3, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10 + i),
             {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
    (*responder).no().yes();
    notafiscal::IssueInput in = input(number, QStringLiteral("1301"), 13, QStringLiteral("5,00"));
    in.origin = QStringLiteral("E");
    // Has to equal the status the document was stored with, as the row identifies the note to be
    // read.
    in.listRow.status = 3;
    ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();

    const QStringList got = lines(path(QStringLiteral("NOTAS/001301.Txt")));
    ASSERT_EQ(got.size(), 83);
    // ESC "0" sets the printer to eight lines per inch. The literal is in two parts because
    // "\x1b0" would be read as a single hexadecimal escape. The codes stand in front of the first
    // blank line and do not add a line.
    EXPECT_EQ(got[0], QStringLiteral("\x1b" "0") + Blank);
    EXPECT_EQ(got[4], SI + sp(100) + QStringLiteral("X") + sp(22) + QStringLiteral("001301-001"));
    EXPECT_EQ(got[14], SI + sp(3) + L(QStringLiteral("FORNECEDORA DE TECIDOS LTDA"), 85) + L(QStringLiteral("11222333000181"), 35) + sp(1) + today);
    EXPECT_EQ(got[24], sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("ITEM 1"), 53) + sp(4) + R(QStringLiteral("UN"), 5)
                           + R(QStringLiteral("1"), 10) + R(QStringLiteral("11,00"), 16) + R(QStringLiteral("11,00"), 18) + R(QStringLiteral("18%"), 6) + sp(1));
    const QStringList discounts{got.mid(26, 6)};
    // Each text and its padding add up to 110 characters after the condensed code, 20 + 90, 18 +
    // 92 and 68 + 42, so the three amounts all begin at column 111.
    EXPECT_EQ(discounts, (QStringList{Blank, SI + QStringLiteral("DESCONTO COMERCIAL: ") + sp(90) + QStringLiteral("5,00"), Blank,
                                      SI + QStringLiteral("DESCONTO ICMS 12% ") + sp(92) + QStringLiteral("3,00"), Blank,
                                      SI + QStringLiteral("DESC.REF. A PIS DE 1,65% E COFINS DE 7,60% CONFORME LEI 10.996/2004 ") + sp(42) + QStringLiteral("2,00")}));
    EXPECT_EQ(got[54], SI + R(QStringLiteral("150,00"), 22) + R(QStringLiteral("27,00"), 25) + R(QStringLiteral("0,00"), 25) + R(QStringLiteral("0,00"), 29)
                           + R(QStringLiteral("150,00"), 29));
    EXPECT_EQ(got[82], SI + sp(127) + QStringLiteral("001301-001"));
}

// Model 11 against its tables: one line per item in a 13-line area, the
// whole header on every sheet with the note total in words and the
// instalments that have a due date (1 is skipped here), the sheet change
// with the number and seal at column 94 after a full area and at 71 before
// an item whose rounded length/51 does not fit.
TEST_F(NotaFiscalIssueTest, ModelElevenRepeatsAmountInWordsAndInstalmentsOnEverySheet)
{
    struct Case {
        int items;
        QString longItem;
        int changeColumn;
    };
    // The area has 13 lines. With 14 items the first sheet is full after the 13th and changes at
    // column 94. In the second case 77 / 51 is 1.5 and rounds to 2, so 12 + 2 goes past 13 and the
    // sheet changes before the long item, at column 71. Cutting the fraction off would give 1 and
    // the item would seem to fit.
    const QList<Case> cases{{14, QString(), 94}, {12, QString(77, QLatin1Char('L')), 71}};
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.items);
        const QString number = QStringLiteral("0011%1").arg(++n, 2, 10, QLatin1Char('0'));
        const QString nf = QStringLiteral("0011%1").arg(n, 2, 10, QLatin1Char('0'));
        // The note value of 145,00 is what appears in words. Instalments 2 and 3 have due dates
        // and add up to the same 145,00; the first has none and must not leave a gap in the
        // printed line.
        document(number, 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("Vlrnfi"), m(units(145))}, {QStringLiteral("Vlrtab"), m(units(150))},
                             {QStringLiteral("TVenc2"), QStringLiteral("DUP-2")}, {QStringLiteral("DVenc2"), QStringLiteral("10/02/2027")},
                             {QStringLiteral("VVenc2"), m(units(70))}, {QStringLiteral("TVenc3"), QStringLiteral("DUP-3")},
                             {QStringLiteral("DVenc3"), QStringLiteral("10/03/2027")}, {QStringLiteral("VVenc3"), m(units(75))}});
        for (int i = 1; i <= c.items; ++i)
            item(number, 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10 + i),
                 {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        if (!c.longItem.isEmpty())
            item(number, 1, c.items + 1, QStringLiteral("PL"), c.longItem, units(1), units(50), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        responder->clear();
        (*responder).no().yes();
        notafiscal::IssueInput in = input(number, nf, 11);
        in.seal = QStringLiteral("00120");
        // Without this entry's true value the instalments would not be asked for; model 12 tests
        // both settings.
        in.printDueDates = true;
        ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();

        // The trailing space is part of the printed text and is needed for the exact comparison.
        const QString words = SI + sp(13) + QStringLiteral("CENTO E QUARENTA E CINCO REAIS ");
        // the dialog stores the title numbers as the note number and the instalment
        const QString instalments = SI + sp(13) + L(number + QStringLiteral("/02"), 22) + sp(1) + L(QStringLiteral("10/02/2027"), 22) + sp(1)
                                    + L(QStringLiteral("70,00"), 22) + sp(1) + L(number + QStringLiteral("/03"), 22) + sp(1)
                                    + L(QStringLiteral("10/03/2027"), 22) + sp(1) + L(QStringLiteral("75,00"), 22) + sp(1);
        const QStringList got = lines(path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")));
        // sheets every 65 lines: the second sheet's header lines 2 to 22
        // follow five blank lines, its closing ends at line 65
        ASSERT_EQ(got.size(), 130);
        // Both sheets must have the same header at the same offset, so one set of checks runs
        // twice, 65 lines apart.
        for (int sheet = 0; sheet < 2; ++sheet) {
            SCOPED_TRACE(sheet + 1);
            const int o = sheet * 65;
            const QString nfForm = nf + QStringLiteral("-00%1").arg(sheet + 1);
            EXPECT_EQ(got[o + 1], SI + sp(125) + nfForm);
            EXPECT_EQ(got[o + 3], SI + sp(93) + QStringLiteral("X"));
            EXPECT_EQ(got[o + 10], SI + sp(3) + L(QStringLiteral("JOSE DA SILVA"), 90) + L(QStringLiteral("12345678909"), 30) + sp(1) + today);
            EXPECT_EQ(got[o + 17], words);
            EXPECT_EQ(got[o + 18], Blank);
            EXPECT_EQ(got[o + 19], instalments);
        }
        EXPECT_EQ(got[22], sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("ITEM 1"), 60) + L(QStringLiteral("UN"), 9) + R(QStringLiteral("1"), 8)
                               + R(QStringLiteral("11,00"), 20) + R(QStringLiteral("11,00"), 21) + R(QStringLiteral("18%"), 4));
        const QString h = QStringLiteral("#########");
        EXPECT_EQ(got[38], SI + sp(20) + h + sp(20) + h + sp(19) + h + sp(16) + h + sp(16) + h);
        // The column counts from 1, so one space fewer goes in front of the number.
        EXPECT_EQ(got[52], SI + sp(c.changeColumn - 1) + nf + QStringLiteral("-001"));
        EXPECT_EQ(got[53], SI + sp(c.changeColumn - 1) + QStringLiteral("00120"));
        EXPECT_EQ(got[54], QString());
        EXPECT_EQ(got[60], SI + sp(127) + nf + QStringLiteral("-001"));
        // the second sheet's item area is lines 88 to 100, its closing from 101
        EXPECT_EQ(got[87].mid(13, 8), c.longItem.isEmpty() ? QStringLiteral("ITEM 14 ") : QStringLiteral("LLLLLLLL"));
        // The ICMS is again the input's 27,00 and not a sum over the items.
        EXPECT_EQ(got[103], SI + R(QStringLiteral("150,00"), 23) + R(QStringLiteral("27,00"), 27) + R(QStringLiteral("0,00"), 27) + R(QStringLiteral("0,00"), 28)
                                + R(QStringLiteral("150,00"), 25));
        EXPECT_EQ(got[105], SI + R(QStringLiteral("0,00"), 23) + R(QStringLiteral("0,00"), 27).repeated(2) + R(QStringLiteral("0,00"), 28) + R(QStringLiteral("145,00"), 25));
        EXPECT_EQ(got[117], SI + sp(3) + sp(50) + sp(40) + nf + QStringLiteral("-002"));
        EXPECT_EQ(got[118], SI + sp(3) + sp(50) + sp(40) + QStringLiteral("121"));
        EXPECT_EQ(got[125], SI + sp(127) + nf + QStringLiteral("-002"));
    }
}

// Model 12 against its tables: 27 items to a sheet, the four instalment
// dates at columns 36, 65, 94 and 125 with the values under them, the
// sheet change repeating the carrier and additional data, and the longer
// continuation header with the mark on line 70; "&Omitir Venc." leaves
// both instalment lines blank.
TEST_F(NotaFiscalIssueTest, ModelTwelveFourInstalmentDatesOnEverySheet)
{
    // Runs the same note with and without due dates. The number of lines must not change: omitted
    // lines are printed blank, so all positions below hold for both runs.
    for (const bool dueDates : {true, false}) {
        SCOPED_TRACE(dueDates);
        const QString number = dueDates ? QStringLiteral("001201") : QStringLiteral("001202");
        const QString nf = number;
        QVariantMap extra{{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("Vlrtab"), m(units(150))}};
        for (int k = 1; k <= 4; ++k) {
            // Both places take the same digit, giving 11/01/2027, 12/02/2027, 13/03/2027 and
            // 14/04/2027, so a date in the wrong column is recognised at once.
            extra[QStringLiteral("DVenc%1").arg(k)] = QStringLiteral("1%1/0%1/2027").arg(k);
            extra[QStringLiteral("VVenc%1").arg(k)] = m(units(10 * k));
        }
        document(number, 1, extra);
        // One item more than the 27 a sheet holds, which forces the continuation header and leaves
        // a single item on the second sheet.
        for (int i = 1; i <= 28; ++i)
            item(number, 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10 + i),
                 {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        responder->clear();
        (*responder).no().yes();
        notafiscal::IssueInput in = input(number, nf, 12);
        in.seal = QStringLiteral("00120");
        in.printDueDates = dueDates;
        // The four instalments below add up to this total; a difference would make the dialog
        // refuse the note.
        in.productsTotal = QStringLiteral("100,00");
        in.instalments = {QStringLiteral("10,00"), QStringLiteral("20,00"), QStringLiteral("30,00"), QStringLiteral("40,00"), {}, {}};
        ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();

        const QStringList got = lines(path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")));
        // sheet 1: 18 + 27 + 23 lines; sheet 2: 18 + 27 + 26
        ASSERT_EQ(got.size(), 68 + 71);
        QString dates = SI + sp(35), values = SI + sp(35);
        for (int k = 1; k <= 4; ++k) {
            // Each date takes 22 columns plus a gap. From column 36 this gives 36 + 29 = 65, then
            // 94, then 94 + 31 = 125, so the third gap has to be 9.
            const int gap = k <= 2 ? 7 : k == 3 ? 9 : 0;
            dates += L(QStringLiteral("1%1/0%1/2027").arg(k), 22) + sp(gap);
            values += L(QStringLiteral("%1,00").arg(10 * k), 22) + sp(gap);
        }
        if (dueDates) {
            // Checks the columns with fixed positions as well, in case the line built above
            // repeats a mistake in the gaps. The extra 1 skips the condensed code.
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(got[15].mid(1 + QList<int>{35, 64, 93, 124}[k], 10), QStringLiteral("1%1/0%1/2027").arg(k + 1));
        }
        EXPECT_EQ(got[1], SI + sp(126) + nf + QStringLiteral("-001"));
        EXPECT_EQ(got[3], SI + sp(88) + QStringLiteral("X"));
        EXPECT_EQ(got[15], dueDates ? dates : Blank);
        EXPECT_EQ(got[16], dueDates ? values : Blank);
        EXPECT_EQ(got[18], sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("ITEM 1"), 51) + sp(19) + R(QStringLiteral("UN"), 6)
                               + R(QStringLiteral("1"), 11) + R(QStringLiteral("11,00"), 16) + R(QStringLiteral("11,00"), 17) + R(QStringLiteral("18%"), 4));
        // the sheet change
        const QString h = QStringLiteral("#########");
        // Four blocks of 25 characters and one of 35, matching the widths of this model's totals.
        EXPECT_EQ(got[47], SI + sp(16) + h + sp(16) + h + sp(16) + h + sp(16) + h + sp(26) + h);
        EXPECT_EQ(got[49], got[47]);
        EXPECT_EQ(got[59], SI + sp(3) + sp(50) + sp(20) + nf + QStringLiteral("-001"));
        EXPECT_EQ(got[60], SI + sp(3) + sp(50) + sp(20) + QStringLiteral("00120"));
        EXPECT_EQ(got[67], SI + sp(127) + nf + QStringLiteral("-001"));
        // the continuation header
        EXPECT_EQ(got[69], SI + sp(87) + QStringLiteral("X"));
        // On the continuation a blank line separates the dates from the values; on the first sheet
        // they stand directly under each other.
        EXPECT_EQ(got[81], dueDates ? dates : Blank);
        EXPECT_EQ(got[82], Blank);
        EXPECT_EQ(got[83], dueDates ? values : Blank);
        EXPECT_EQ(got[86].mid(13, 7), QStringLiteral("ITEM 28"));
        // the closing of the second sheet: items 87 to 113, totals on 115
        EXPECT_EQ(got[114], SI + R(QStringLiteral("150,00"), 25) + R(QStringLiteral("27,00"), 25) + R(QStringLiteral("0,00"), 25).repeated(2)
                                + R(QStringLiteral("150,00"), 35));
        EXPECT_EQ(got[116].right(6), QStringLiteral("145,00"));
        EXPECT_EQ(got[126], SI + sp(3) + sp(50) + sp(20) + nf + QStringLiteral("-002"));
        EXPECT_EQ(got[127], SI + sp(3) + sp(50) + sp(20) + QStringLiteral("121"));
        EXPECT_EQ(got[134], SI + sp(127) + nf + QStringLiteral("-002"));
    }
}

// Models 7 and 8 against their tables: descriptions over lines of 60
// characters (the last piece up to 61), the sheet change B after a full
// area with the number and seal at column 71, the continuation header one
// line longer than model 8's first, so the mark stands on lines 5, 69 and
// 134; in model 7 an item that runs past the area pushes the closing down
// and the next item closes the sheet with variant A (column 81).
TEST_F(NotaFiscalIssueTest, ModelsSevenAndEightSheetsAgainstTheirTables)
{
    // Exactly one full description line; the texts below extend it to reach the limits.
    const QString piece60 = QStringLiteral("ABCDEFGHIJ").repeated(6);
    {
        SCOPED_TRACE("model 8");
        const QString number = QStringLiteral("000801");
        document(number, 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("BcIcms"), m(units(150))}});
        // With 62 characters the text is just over the 61 allowed in a last piece, so it must be
        // split into 60 and 2.
        item(number, 1, 1, QStringLiteral("PX"), piece60 + QStringLiteral("YZ"), units(1), units(10), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        item(number, 1, 2, QStringLiteral("PE"), QString(), units(1), units(5), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        // Items 3 to 43 add 41 lines to the two of the first item. With 21 lines to a sheet, 43
        // lines fill two sheets and leave one line for the third.
        for (int i = 3; i <= 43; ++i)
            item(number, 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10 + i),
                 {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        (*responder).no().yes();
        notafiscal::IssueInput in = input(number, number, 8);
        in.seal = QStringLiteral("00120");
        ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
        const QStringList got = lines(path(QStringLiteral("NOTAS/000801.Txt")));
        // The mark moves two columns left on the later sheets and the gap grows by two, so the
        // number itself stays at column 128.
        for (const auto& [line, sheet] : {std::pair{5, 1}, std::pair{69, 2}, std::pair{134, 3}})
            EXPECT_EQ(got.value(line - 1), SI + sp(sheet == 1 ? 90 : 88) + QStringLiteral("X") + sp(sheet == 1 ? 36 : 38) + number + QStringLiteral("-00%1").arg(sheet))
                << line;
        EXPECT_EQ(got[11], SI + sp(3) + L(QStringLiteral("JOSE DA SILVA"), 95) + L(QStringLiteral("12345678909"), 25) + sp(1) + today);
        // the 62 characters: a description line of 60 and the item line with the last 2;
        // the item without description writes nothing
        EXPECT_EQ(got[19], sp(13) + L(piece60, 61) + sp(3));
        EXPECT_EQ(got[20], sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("YZ"), 48) + sp(8) + R(QStringLiteral("UN"), 5) + R(QStringLiteral("1"), 11)
                               + R(QStringLiteral("10,00"), 18) + R(QStringLiteral("10,00"), 20) + R(QStringLiteral("18"), 4));
        EXPECT_EQ(got[21].mid(13, 6), QStringLiteral("ITEM 3"));
        // sheet change B after line 40
        const QString h = QStringLiteral("#########");
        EXPECT_EQ(got[42], SI + sp(16) + h + sp(16) + h + sp(16) + h + sp(20) + h + sp(20) + h);
        EXPECT_EQ(got[44], got[42]);
        // A line with the condensed code and nothing else, which is different from a Blank.
        EXPECT_EQ(got[53], SI);
        EXPECT_EQ(got[56], SI + sp(70) + number + QStringLiteral("-001"));
        EXPECT_EQ(got[57], SI + sp(70) + QStringLiteral("00120"));
        EXPECT_EQ(got[58], QString());
        EXPECT_EQ(got[63], SI + sp(127) + number + QStringLiteral("-001"));
        // the second sheet: items 85 to 105, its sheet change with the seal plus one
        EXPECT_EQ(got[84].mid(13, 7), QStringLiteral("ITEM 22"));
        EXPECT_EQ(got[122], SI + sp(70) + QStringLiteral("121"));
        // the last sheet ends with its foot number
        EXPECT_EQ(got.last(), SI + sp(127) + number + QStringLiteral("-003"));
        EXPECT_EQ(got.size(), 133 + 16 + 21 + 24);
    }
    {
        SCOPED_TRACE("model 7");
        const QString number = QStringLiteral("000701");
        document(number, 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("BcIcms"), m(units(150))}});
        for (int i = 1; i <= 22; ++i)
            item(number, 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        // This text has 91 characters and takes two lines, 60 and 31. The area has 23 lines and 22
        // are used, so the item starts in the last free line and runs one line past the end.
        item(number, 1, 23, QStringLiteral("PL"), piece60 + QString(31, QLatin1Char('Z')), units(1), units(10), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        // A further item is needed to bring about the sheet change, as it is the one that finds
        // the area used up.
        item(number, 1, 24, QStringLiteral("PN"), QStringLiteral("ULTIMO"), units(1), units(10), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
        (*responder).no().yes();
        notafiscal::IssueInput in = input(number, number, 7);
        // A seal without leading zeros; the second sheet shows it as 8.
        in.seal = QStringLiteral("7");
        ASSERT_EQ(confirm(in), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
        const QStringList got = lines(path(QStringLiteral("NOTAS/000701.Txt")));
        EXPECT_EQ(got[2], SI + sp(98) + QStringLiteral("X") + sp(28) + number + QStringLiteral("-001"));
        EXPECT_EQ(got[40], sp(13) + L(piece60, 61) + sp(3));
        EXPECT_EQ(got[41].mid(13, 31), QString(31, QLatin1Char('Z')));
        // 24 lines used: no blank filler, the sheet change A one line lower
        const QString h = QStringLiteral("#########");
        EXPECT_EQ(got[42], Blank);
        EXPECT_EQ(got[44], SI + sp(20) + h + sp(20) + h + sp(19) + h + sp(16) + h + sp(16) + h);
        EXPECT_EQ(got[59], SI + sp(80) + number + QStringLiteral("-001"));
        EXPECT_EQ(got[60], SI + sp(80) + QStringLiteral("7"));
        EXPECT_EQ(got[67], SI + sp(135) + number + QStringLiteral("-001"));
        EXPECT_EQ(got[73], SI + sp(88) + QStringLiteral("X") + sp(38) + number + QStringLiteral("-002"));
        EXPECT_EQ(got[89].mid(13, 6), QStringLiteral("ULTIMO"));
        // the closing: the ICMS sum over all 24 items, the note total on both lines
        EXPECT_EQ(got[89 + 23 + 2], SI + R(QStringLiteral("150,00"), 25) + R(QStringLiteral("43,20"), 25) + R(QStringLiteral("0,00"), 25) + R(QStringLiteral("0,00"), 29)
                                      + R(QStringLiteral("145,00"), 29));
        // everything of the second sheet one line lower after the overrun
        EXPECT_EQ(got[89 + 23 + 17], SI + sp(3) + sp(50) + sp(30) + QStringLiteral("8"));
        EXPECT_EQ(got.size(), 89 + 23 + 33);
    }
}

// Model 9: the ICMS boxes as typed in the dialog whatever the items add up
// to, the table value closing the first totals line and the dialog's note
// value the second; its sheet change and continuation header are model 8's
// one line higher, so the later sheets' mark shares line 3 with the number.
TEST_F(NotaFiscalIssueTest, ModelNinePrintsTheDialogsIcmsBoxes)
{
    const QString number = QStringLiteral("000901");
    document(number, 1, {{QStringLiteral("CODOPE"), Cfop}});
    for (int i = 1; i <= 22; ++i)
        item(number, 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
    (*responder).no().yes();
    notafiscal::IssueInput in = input(number, number, 9);
    // The four ICMS boxes get values that neither the items nor input() would give. The 22 items
    // of 10,00 would come to 39,60 at 18 %, and the input says 150,00 and 27,00, so the printed
    // boxes can come only from the fields.
    ASSERT_EQ(confirm(in, nullptr,
                      [](agreements::NotaFiscalFields& f) {
                          f.icmsBase = units(100);
                          f.icms = units(12);
                          f.substitutionBase = units(30);
                          f.substitutionValue = units(4);
                      }),
              notafiscal::IssueOutcome::Issued)
        << responder->texts().join(u" | ").toStdString();
    const QStringList got = lines(path(QStringLiteral("NOTAS/000901.Txt")));
    EXPECT_EQ(got[2], SI + sp(123) + number + QStringLiteral("-001"));
    EXPECT_EQ(got[4], SI + sp(91) + QStringLiteral("X"));
    EXPECT_EQ(got[18], sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("ITEM 1"), 50) + sp(8) + R(QStringLiteral("UN"), 5) + R(QStringLiteral("1"), 11)
                           + R(QStringLiteral("10,00"), 18) + R(QStringLiteral("10,00"), 20) + R(QStringLiteral("18"), 4));
    // sheet change B after line 39, the next sheet's mark and number on line 68
    EXPECT_EQ(got[55], SI + sp(70) + number + QStringLiteral("-001"));
    EXPECT_EQ(got[62], SI + sp(127) + number + QStringLiteral("-001"));
    EXPECT_EQ(got[67], SI + sp(88) + QStringLiteral("X") + sp(38) + number + QStringLiteral("-002"));
    EXPECT_EQ(got[83].mid(13, 7), QStringLiteral("ITEM 22"));
    // the closing after the second item area (84 to 104)
    EXPECT_EQ(got[106], SI + R(QStringLiteral("100,00"), 25) + R(QStringLiteral("12,00"), 25) + R(QStringLiteral("30,00"), 25) + R(QStringLiteral("4,00"), 29)
                            + R(QStringLiteral("150,00"), 29));
    // the dialog's note value: the table value 50 less the discount 5 plus the substitution ICMS 4
    EXPECT_EQ(got[108], SI + R(QStringLiteral("0,00"), 25).repeated(3) + R(QStringLiteral("0,00"), 29) + R(QStringLiteral("49,00"), 29));
    EXPECT_EQ(got[121], SI + sp(3) + sp(50) + sp(30) + QStringLiteral("42"));
    EXPECT_EQ(got.size(), 104 + 24);
}

// Model 14 for a company: ESC "0" at the top, the name cut to 55 with the
// trade name cut to 33 in parentheses.
TEST_F(NotaFiscalIssueTest, ModelFourteenCompanyNameWithTradeName)
{
    // Both names are longer than the form allows, 60 and 40 characters, so both cuts are tested.
    // The repeated letters show exactly where each part ends.
    insertRow(QStringLiteral("Clientes"), {{QStringLiteral("Codcli"), QStringLiteral("0100000009")},
                                           {QStringLiteral("Nomcli"), QString(60, QLatin1Char('N'))},
                                           {QStringLiteral("Nomfan"), QString(40, QLatin1Char('F'))},
                                           {QStringLiteral("Tipcli"), 1},
                                           {QStringLiteral("Cgc"), QStringLiteral("11222333000181")}});
    const QString number = QStringLiteral("001401");
    // Replaces the customer of the stored document, so that the company above becomes the
    // recipient.
    document(number, 1, {{QStringLiteral("CODOPE"), Cfop}, {QStringLiteral("Codcli"), QStringLiteral("0100000009")}});
    item(number, 1, 1, QStringLiteral("P1"), QStringLiteral("ITEM 1"), units(1), units(10), {{QStringLiteral("Codlin"), QStringLiteral("LIN001X")}});
    (*responder).no().yes();
    ASSERT_EQ(confirm(input(number, number, 14)), notafiscal::IssueOutcome::Issued) << responder->texts().join(u" | ").toStdString();
    const QStringList got = lines(path(QStringLiteral("NOTAS/001401.Txt")));
    ASSERT_EQ(got.size(), 83);
    EXPECT_EQ(got[0], QStringLiteral("\x1b" "0") + Blank);
    EXPECT_EQ(got[1], SI + sp(90) + QStringLiteral("X") + sp(36) + number + QStringLiteral("-001"));
    // 55 + 1 + 33 + 1 is exactly 90, so the two cut names with their parentheses fill the column
    // and no padding is left before the document number.
    EXPECT_EQ(got[9], SI + sp(3) + L(QString(55, QLatin1Char('N')) + QStringLiteral("(") + QString(33, QLatin1Char('F')) + QStringLiteral(")"), 90)
                          + L(QStringLiteral("11222333000181"), 35) + sp(1) + today);
    EXPECT_EQ(got[18], sp(3) + L(QStringLiteral("LIN001"), 10) + L(QStringLiteral("ITEM 1"), 55) + sp(1) + R(QStringLiteral("UN"), 5) + R(QStringLiteral("1"), 10)
                           + R(QStringLiteral("10,00"), 16) + R(QStringLiteral("10,00"), 18) + R(QStringLiteral("18%"), 6) + sp(1));
    EXPECT_EQ(got[82], SI + sp(127) + number + QStringLiteral("-001"));
}
