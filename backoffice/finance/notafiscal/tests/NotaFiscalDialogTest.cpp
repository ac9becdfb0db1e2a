// "&OK" of the nota fiscal dialog: a products note on model 4 is issued,
// its form written to NOTAS and the dialog closes once the user confirms.

#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/Db.h"
#include "textprint/TextPrinter.h"

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QRadioButton>
#include <QTest>

namespace {

void press(QWidget* w, int key)
{
    QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(w, &e);
}

class NotaFiscalDialogTest : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        m_saved = textprint::Settings::instance();
        textprint::Settings::instance().printerPath = QStringLiteral("file:") + path(QStringLiteral("nf.prn"));
        textprint::Settings::instance().notaFiscalModel = 4;
        QDir(folder()).mkdir(QStringLiteral("NOTAS"));
        db::exec(nucleo().conexao().GetAdoConnection(), QStringLiteral("UPDATE Clientes SET idEstado = ?, idCidade = ? WHERE Codcli = ?"),
                 {QStringLiteral("31"), QStringLiteral("06200"), QStringLiteral("0100000001")});
        insertRow(QStringLiteral("ContaNotas"), {{QStringLiteral("CodNotaFiscal"), QStringLiteral("000099")}, {QStringLiteral("selo"), QStringLiteral("10")}});
    }
    void TearDown() override
    {
        textprint::Settings::instance() = m_saved;
        StoredDocumentsTest::TearDown();
    }
    // The dialog's opening for a products note of 30,00 to the customer.
    agreements::NotaFiscalOpening productsNote(const QString& number) const
    {
        agreements::NotaFiscalOpening o;
        o.mode = 1;
        o.operationType = QStringLiteral("S");
        o.note = {number, store, date, 1};
        o.recipientKind = 1;
        o.recipientCode = QStringLiteral("0100000001");
        o.productsTotal = QStringLiteral("30,00");
        o.documents = {o.note};
        return o;
    }
    // A box typed as the user does: its text replaced by the keys.
    static void type(QLineEdit* box, const QString& text)
    {
        box->setFocus();
        box->selectAll();
        QTest::keyClick(box, Qt::Key_Backspace);
        QTest::keyClicks(box, text);
    }
    // The products note of a sale-notes list's row issued through the
    // dialog by keys: number, seal and CFOP typed, `fill` types the rest,
    // the kind chosen by the space bar, "&OK" by Enter; the printing
    // question answered No and the issue confirmed.
    void issueByKeys(const QString& number, const QString& nf, const std::function<void(Tfrmdlgnotafiscal&)>& fill)
    {
        const QSqlRecord row = *db::fetchOne(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT * FROM Notven WHERE Numnfi = ?"), {number});
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = [&](QDialog& dialog) {
            auto* d = qobject_cast<Tfrmdlgnotafiscal*>(&dialog);
            ASSERT_TRUE(d);
            d->show();
            QApplication::setActiveWindow(d);
            QApplication::processEvents();
            type(d->NF, nf);
            type(d->Selo, QStringLiteral("41"));
            d->cbNatureza->setCurrentIndex(d->cbNatureza->findData(QStringLiteral("5102")));
            fill(*d);
            d->rgTipo[0]->setFocus();
            QTest::keyClick(d->rgTipo[0], Qt::Key_Space);
            // the kind chosen, the due dates are still to be printed
            EXPECT_TRUE(d->rgTipo[0]->isChecked());
            EXPECT_TRUE(d->rbEmitir->isChecked());
            responder->clear();
            (*responder).no().yes();
            d->ok->setFocus();
            QTest::keyClick(d->ok, Qt::Key_Return);
            d->close();
        };
        Tfrmdlgnotafiscal::IssueListNote(nucleo(), row, nullptr);
        pickers::shower() = previous;
    }
    textprint::Settings m_saved;
};

TEST_F(NotaFiscalDialogTest, OkIssuesAProductsNoteOnModelFour)
{
    document(QStringLiteral("000901"), 1, {{QStringLiteral("CODOPE"), QStringLiteral("5102")}});
    for (int i = 1; i <= 3; ++i)
        item(QStringLiteral("000901"), 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10));
    const agreements::NotaFiscalOpening o = productsNote(QStringLiteral("000901"));
    Tfrmdlgnotafiscal d(nucleo(), o);
    ASSERT_TRUE(d.ok->isVisibleTo(&d)) << responder->texts().join(u" | ").toStdString();
    d.issueBase.noteValue = QStringLiteral("30,00");
    d.issueBase.discount = QStringLiteral("0,00");
    d.NF->setText(QStringLiteral("812"));
    d.Selo->setText(QStringLiteral("77"));
    d.cbNatureza->setCurrentIndex(d.cbNatureza->findData(QStringLiteral("5102")));
    ASSERT_GE(d.cbNatureza->currentIndex(), 0);

    // no kind chosen: refused, nothing written
    responder->clear();
    d.ok->click();
    EXPECT_EQ(responder->lastText(), QStringLiteral("Você Precisa Selecionar o Tipo da Nota"));
    EXPECT_TRUE(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT Emitido FROM Notven WHERE Numnfi = '000901'")).isNull());

    d.rgTipo[0]->setChecked(true);
    // an ICMS box that holds no number: refused, nothing written (it would
    // be stored and printed as zero)
    d.edtBIcms->setText(QStringLiteral("12,3X"));
    responder->clear();
    d.ok->click();
    EXPECT_EQ(responder->lastText(), QStringLiteral("ERRO!!!\n\nVOCÊ PRECISA INFORMAR UM VALOR NÚMERICO VÁLIDO"));
    EXPECT_TRUE(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT Emitido FROM Notven WHERE Numnfi = '000901'")).isNull());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("NOTAS/000812.Txt"))));
    d.edtBIcms->setText(QStringLiteral("0,0000"));

    responder->clear();
    (*responder).no().yes();
    d.ok->click();
    EXPECT_EQ(d.result(), true) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT Emitido FROM Notven WHERE Numnfi = '000901'")).toString(),
              QStringLiteral("1"));
    const QList<QByteArray> lines = read(path(QStringLiteral("NOTAS/000812.Txt"))).split('\n');
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[2], QByteArray("\x0f") + QByteArray(94, ' ') + "000812-001\r");
    EXPECT_TRUE(lines[9].contains("JOSE DA SILVA"));
    EXPECT_TRUE(lines[12].contains("MG"));
}

// The dialog shows the recipient's register, and every due date keeps its
// value box beside it, clear of the other boxes, on a 768-line screen.
TEST_F(NotaFiscalDialogTest, TheRecipientAndEveryDueValueAreShown)
{
    document(QStringLiteral("000903"), 1, {{QStringLiteral("CODOPE"), QStringLiteral("5102")}});
    agreements::NotaFiscalOpening o;
    o.mode = 1;
    o.note = {QStringLiteral("000903"), store, date, 1};
    o.recipientCode = QStringLiteral("0100000001");
    o.documents = {o.note};
    Tfrmdlgnotafiscal d(nucleo(), o);
    EXPECT_EQ(d.lblCliente->text(), QStringLiteral("JOSE DA SILVA"));
    EXPECT_EQ(d.lblEndereco->text(), QStringLiteral("RUA A"));
    EXPECT_TRUE(d.lblCidade->text().endsWith(QStringLiteral(" - MG"))) << d.lblCidade->text().toStdString();
    EXPECT_EQ(d.lblDoc1Titulo->text(), QStringLiteral("CPF:"));
    EXPECT_EQ(d.lblDoc1->text(), QStringLiteral("12345678909"));
    EXPECT_EQ(d.lblDoc2Titulo->text(), QStringLiteral("RG:"));
    EXPECT_EQ(d.lblDoc2->text(), QStringLiteral("RG-998877"));
    // Esc in a field of the first due date's handler clears that date;
    // F5 on an empty additional line writes the sale's salesperson
    d.edDVenc[0]->setText(QStringLiteral("10/03/2024"));
    d.edVVenc[0]->setText(QStringLiteral("12,00"));
    press(d.edEspecie, Qt::Key_Escape);
    EXPECT_TRUE(d.edDVenc[0]->text().remove(QLatin1Char('/')).trimmed().isEmpty()) << d.edDVenc[0]->text().toStdString();
    EXPECT_EQ(d.edVVenc[0]->text(), Money().format(u"#####0.00"));
    press(d.edAdic[2], Qt::Key_F5);
    EXPECT_EQ(d.edAdic[2]->text(), QStringLiteral("VENDEDOR: 00001 - MARIA"));
    d.show();
    QApplication::processEvents();
    EXPECT_LE(d.height(), 768);
    for (size_t i = 0; i < 6; ++i) {
        ASSERT_TRUE(d.edVVenc[i]->isVisible());
        const QRect value = d.edVVenc[i]->geometry();
        EXPECT_GT(value.width(), 20) << i;
        for (size_t j = 0; j < 6; ++j) {
            EXPECT_FALSE(value.intersects(d.edDVenc[j]->geometry())) << "value " << i + 1 << " under date " << j + 1;
            if (j != i) {
                EXPECT_FALSE(value.intersects(d.edVVenc[j]->geometry())) << "value " << i + 1 << " under value " << j + 1;
            }
        }
    }
}

// The products note of a sale-notes list's row (the clothing edition's
// credit sale): the dialog takes the row's amounts, and the form prints the
// products and note totals and the commercial discount; the nota-fiscal
// counter, with no row yet, keeps the number issued.
TEST_F(NotaFiscalDialogTest, AListRowsNotePrintsItsTotals)
{
    document(QStringLiteral("000902"), 1,
             {{QStringLiteral("CODOPE"), QStringLiteral("5102")}, {QStringLiteral("Vlrtab"), m(units(33))},
              {QStringLiteral("Descon"), m(units(3))}, {QStringLiteral("Vlrnfi"), m(units(30))},
              {QStringLiteral("BcIcms"), m(units(30))}, {QStringLiteral("VIcms"), m(Money::fromRatio(54, 10))}});
    for (int i = 1; i <= 3; ++i)
        item(QStringLiteral("000902"), 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(11));
    db::exec(nucleo().conexao().GetAdoConnection(), QStringLiteral("DELETE FROM ContaNotas"));
    const QSqlRecord row = *db::fetchOne(nucleo().conexao().GetAdoConnection(),
                                         QStringLiteral("SELECT * FROM Notven WHERE Numnfi = '000902'"));
    bool shown = false;
    const pickers::Shower previous = pickers::shower();
    pickers::shower() = [&](QDialog& dialog) {
        auto* d = qobject_cast<Tfrmdlgnotafiscal*>(&dialog);
        ASSERT_TRUE(d);
        shown = true;
        d->NF->setText(QStringLiteral("813"));
        d->Selo->setText(QStringLiteral("78"));
        d->cbNatureza->setCurrentIndex(d->cbNatureza->findData(QStringLiteral("5102")));
        d->rgTipo[0]->setChecked(true);
        (*responder).no().yes();
        d->ok->click();
    };
    Tfrmdlgnotafiscal::IssueListNote(nucleo(), row, nullptr);
    pickers::shower() = previous;
    ASSERT_TRUE(shown);
    const QList<QByteArray> lines = read(path(QStringLiteral("NOTAS/000813.Txt"))).split('\n');
    ASSERT_GT(lines.size(), 33) << responder->texts().join(u" | ").toStdString();
    // lines 32 and 33: the products and the note totals at their right end
    EXPECT_TRUE(lines[31].trimmed().endsWith("30,00")) << lines[31].toStdString();
    EXPECT_TRUE(lines[32].trimmed().endsWith("30,00")) << lines[32].toStdString();
    bool discount = false;
    for (const QByteArray& l : lines)
        discount = discount || l.contains("Desconto Comercial: 3,00");
    EXPECT_TRUE(discount);
    const auto counter = db::fetchAll(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT CodNotaFiscal, selo FROM ContaNotas"));
    ASSERT_EQ(counter.size(), 1);
    EXPECT_EQ(counter[0].value(0).toString(), QStringLiteral("000813"));
}


// A refusal of "&OK" puts the cursor in the box it names, so the user
// retypes it there: the note number, the seal, the instalments that do not
// add up to the products total. Nothing is written.
TEST_F(NotaFiscalDialogTest, OkRefusalsFocusTheBoxTheyName)
{
    document(QStringLiteral("000904"), 1, {{QStringLiteral("CODOPE"), QStringLiteral("5102")}});
    item(QStringLiteral("000904"), 1, 1, QStringLiteral("P1"), QStringLiteral("ITEM 1"), units(1), units(30));
    const agreements::NotaFiscalOpening o = productsNote(QStringLiteral("000904"));
    struct Case {
        QString nf, seal, instalment;
        QString message;
        QLineEdit* Tfrmdlgnotafiscal::*box;
    };
    const QList<Case> cases{
        {QStringLiteral("81A"), QStringLiteral("77"), QString(), QStringLiteral("Número da nota fiscal inválido: \"81A\". Digite até 6 algarismos."),
         &Tfrmdlgnotafiscal::NF},
        // the seal's box says so as it is left, and "&OK" again
        {QStringLiteral("812"), QStringLiteral("7X"), QString(),
         QStringLiteral("Você precisa informar somente uma sequência\nnumérica para o selo da Nota Fiscal | "
                        "Número do selo inválido: \"7X\". Digite até 10 algarismos."),
         &Tfrmdlgnotafiscal::Selo},
        {QStringLiteral("812"), QStringLiteral("77"), QStringLiteral("29,99"),
         QStringLiteral("A SOMA DE PARCELAS A VENCER NÃO CONFERE COM O TOTAL DA NOTA!!!"), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        Tfrmdlgnotafiscal d(nucleo(), o);
        d.show();
        QApplication::setActiveWindow(&d);
        QApplication::processEvents();
        const auto type = [](QLineEdit* box, const QString& text) {
            box->setFocus();
            box->selectAll();
            QTest::keyClick(box, Qt::Key_Backspace);
            QTest::keyClicks(box, text);
        };
        type(d.NF, c.nf);
        type(d.Selo, c.seal);
        if (!c.instalment.isEmpty())
            type(d.edVVenc[0], c.instalment);
        d.cbNatureza->setCurrentIndex(d.cbNatureza->findData(QStringLiteral("5102")));
        d.rgTipo[0]->setChecked(true);
        responder->clear();
        d.ok->setFocus();
        QTest::keyClick(d.ok, Qt::Key_Return);
        EXPECT_EQ(responder->texts().join(u" | ").toStdString(), c.message.toStdString());
        QLineEdit* expected = c.box ? d.*c.box : d.edVVenc[0];
        EXPECT_EQ(QApplication::focusWidget(), expected);
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT Emitido FROM Notven WHERE Numnfi = '000904'")).isNull());
    }
}


// Every form model printed from a sale-notes list's row through the dialog,
// its boxes typed as the user does: the second totals line of each form
// holds the freight, the insurance, the other expenses and the IPI total
// (the block-built forms the product's IPI) in the columns of its table,
// the carrier line the carrier chosen and the plate typed. The note's
// insurance and IPI total are kept as decimal text; they print as amounts.
// On a new data folder, without NOTAS, the form cannot be written: the
// user is told so and nothing stored stays.
TEST_F(NotaFiscalDialogTest, EveryFormModelPrintsTheTypedFreightInsuranceAndCarrier)
{
    insertRow(QStringLiteral("Transportadora"), {{QStringLiteral("Codtrans"), QStringLiteral("0001")},
                                                 {QStringLiteral("Razsoc"), QStringLiteral("TRANSPORTES RAPIDO LTDA")},
                                                 {QStringLiteral("Endtrans"), QStringLiteral("AV DAS CARGAS 10")},
                                                 {QStringLiteral("Cgc"), QStringLiteral("44555666000177")},
                                                 {QStringLiteral("Inscest"), QStringLiteral("0620012345")},
                                                 {QStringLiteral("idEstado"), QStringLiteral("31")},
                                                 {QStringLiteral("idCidade"), QStringLiteral("06200")}});
    const QString SI = QString(QChar(15));
    const auto R = [](const QString& t, int w) { return QString(std::max(0, w - int(t.size())), QLatin1Char(' ')) + t; };
    const auto Lw = [](const QString& t, int w) { return t + QString(std::max(0, w - int(t.size())), QLatin1Char(' ')); };
    // the line of right-aligned boxes of these widths
    const auto boxes = [&](const QList<int>& widths, const QStringList& texts) {
        QString out = SI;
        for (int i = 0; i < widths.size(); ++i)
            out += R(texts[i], widths[i]);
        return out;
    };
    const QString freight = QStringLiteral("8,00"), insurance = QStringLiteral("12,50"), other = QStringLiteral("3,25"),
                  ipiTotal = QStringLiteral("7,25"), total = QStringLiteral("30,00");
    const QStringList second{freight, insurance, other, ipiTotal, total};
    // the block-built forms: the product's IPI in the fourth box
    const QStringList blockSecond{freight, insurance, other, QStringLiteral("0,00"), total};
    struct Case {
        int model;
        int totalsLine;   // the second totals line, counted from 1
        QString totals;
        int carrierLine;
        QString carrierStart;   // the carrier line up to the plate
    };
    const QString carrier = QStringLiteral("TRANSPORTES RAPIDO LTDA");
    const QList<Case> cases{
        // a new data folder: no NOTAS
        {10, 0, {}, 0, {}},
        {4, 33, boxes({20, 20, 20, 20, 20}, {QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("0,00"), total}), 0, {}},
        {5, 46, boxes({29, 29, 28, 25, 25}, second), 49, SI + QStringLiteral("   ") + Lw(carrier, 80) + Lw(QStringLiteral("1"), 5) + QStringLiteral("ABC1234")},
        {6, 31, boxes({25, 25, 25, 25, 25}, second), 34, SI + QStringLiteral("   ") + Lw(carrier, 70) + Lw(QStringLiteral("1"), 6) + QStringLiteral("ABC1234")},
        {7, 46, boxes({25, 25, 25, 29, 29}, second), 49, SI + QStringLiteral("   ") + Lw(carrier, 85) + Lw(QStringLiteral("1"), 5) + QStringLiteral("ABC1234")},
        {8, 45, boxes({25, 25, 25, 29, 29}, second), 48, SI + QStringLiteral("   ") + Lw(carrier, 75) + Lw(QStringLiteral("1"), 5) + QStringLiteral("ABC1234")},
        // model 9: the dialog's note value at the end
        {9, 44, boxes({25, 25, 25, 29, 29}, {freight, insurance, other, ipiTotal, QStringLiteral("$shown")}), 47,
         SI + QStringLiteral("   ") + Lw(carrier, 75) + Lw(QStringLiteral("1"), 5) + QStringLiteral("ABC1234")},
        {10, 41, boxes({25, 25, 25, 28, 29}, blockSecond), 44, SI + QStringLiteral("   ") + Lw(carrier, 75) + Lw(QStringLiteral("1"), 6) + QStringLiteral("ABC1234")},
        {11, 41, boxes({23, 27, 27, 28, 25}, second), 44, SI + QStringLiteral("   ") + Lw(carrier, 80) + Lw(QStringLiteral("1"), 5) + QStringLiteral("ABC1234")},
        {12, 49, boxes({25, 25, 25, 25, 35}, second), 51, SI + QStringLiteral("   ") + Lw(carrier, 72) + Lw(QStringLiteral("1"), 5) + QStringLiteral("ABC1234")},
        {13, 57, boxes({22, 25, 25, 28, 29}, blockSecond), 61, SI + QStringLiteral("   ") + Lw(carrier, 71) + Lw(QStringLiteral("1"), 2) + QStringLiteral("ABC1234")},
        {14, 57, boxes({22, 25, 25, 28, 29}, blockSecond), 61, SI + QStringLiteral("   ") + Lw(carrier, 80) + Lw(QStringLiteral("1"), 6) + QStringLiteral("ABC1234")},
    };
    int n = 0;
    QString shown;   // the dialog's "VALOR DA NOTA"
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        textprint::Settings::instance().notaFiscalModel = c.model;
        const QString number = QStringLiteral("0009%1").arg(++n, 2, 10, QLatin1Char('0'));
        const QString nf = QStringLiteral("0008%1").arg(n, 2, 10, QLatin1Char('0'));
        // the sale note keeps its IPI total as the sale screen writes it
        document(number, 1,
                 {{QStringLiteral("CODOPE"), QStringLiteral("5102")}, {QStringLiteral("Vlrtab"), m(units(30))},
                  {QStringLiteral("Vlrnfi"), m(units(30))}, {QStringLiteral("vtipi"), QStringLiteral("7.2500")}});
        item(number, 1, 1, QStringLiteral("P1"), QStringLiteral("ITEM 1"), units(1), units(30));
        // the first note on a new data folder, without NOTAS
        const bool fresh = c.totalsLine == 0;
        if (fresh) {
            ASSERT_TRUE(QDir(folder()).rmdir(QStringLiteral("NOTAS")));
        }
        issueByKeys(number, nf, [&](Tfrmdlgnotafiscal& d) {
            type(d.edVFrete, freight);
            type(d.edtVSeguro, insurance);
            type(d.edtOutDesp, other);
            d.cbTransportadora->setCurrentIndex(d.cbTransportadora->findData(QStringLiteral("0001")));
            type(d.edCFrete, QStringLiteral("1"));
            type(d.edPlaca, QStringLiteral("ABC1234"));
            type(d.edUFPlaca, QStringLiteral("MG"));
            shown = d.VlrNota->text();
        });
        const QString file = path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt"));
        if (fresh) {
            // the writer's input/output error, shown; the stored data taken back
            EXPECT_TRUE(responder->lastText().startsWith(QStringLiteral("Erro de E/S ao criar o arquivo de impressão ")))
                << responder->texts().join(u" | ").toStdString();
            EXPECT_TRUE(responder->lastText().contains(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")));
            EXPECT_FALSE(QFile::exists(file));
            EXPECT_TRUE(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT Placa FROM Notven WHERE Numnfi = ?"), {number})
                            .toString()
                            .isEmpty());
            ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("NOTAS")));
            continue;
        }
        const QStringList lines = QString::fromLatin1(read(file)).split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), c.totalsLine) << responder->texts().join(u" | ").toStdString();
        QString totals = c.totals;
        if (totals.endsWith(QStringLiteral("$shown"))) {
            totals.chop(6);
            totals.chop(29 - 6);
            // the label shows four decimals; the form the mask's two
            totals += R(Money::parse(shown).value_or(Money()).format(u"###,###,##0.00"), 29);
        }
        EXPECT_EQ(lines[c.totalsLine - 1].toStdString(), totals.toStdString());
        if (c.carrierLine > 0) {
            EXPECT_TRUE(lines[c.carrierLine - 1].startsWith(c.carrierStart)) << lines[c.carrierLine - 1].toStdString();
        }
    }
}


// The forms with instalments, from a sale-notes list's row through the
// dialog: instalments 1 and 3 typed (2 left empty) with "&Emitir Venc.",
// the volumes and the additional lines; each stands on the line and in the
// columns of its form's table, the recipient's city and state beside the
// phone.
TEST_F(NotaFiscalDialogTest, TheTypedInstalmentsVolumesAndAdditionalLinesStandOnTheirForms)
{
    const QString SI = QString(QChar(15));
    const auto Lw = [](const QString& t, int w) { return t + QString(std::max(0, w - int(t.size())), QLatin1Char(' ')); };
    const auto sp = [](int n) { return QString(n, QLatin1Char(' ')); };
    const QString city = db::scalar(nucleo().conexao().GetAdoConnection(),
                                    QStringLiteral("SELECT NomeMunic FROM tbMunicipio WHERE UF = '31' AND Munic = '06200'"))
                             .toString();
    ASSERT_FALSE(city.isEmpty());
    const QString d1 = QStringLiteral("10/02/2027"), d3 = QStringLiteral("10/04/2027");
    const QString v1 = QStringLiteral("10,00"), v3 = QStringLiteral("20,00");
    const QStringList volumes{QStringLiteral("2"), QStringLiteral("CAIXA"), QStringLiteral("QUORVEL"), QStringLiteral("1 A 2"),
                              QStringLiteral("12,5"), QStringLiteral("11,0")};
    struct Case {
        int model;
        QList<std::pair<int, QString>> lines;   // line (from 1), its text
    };
    const auto vol = [&](const QList<int>& widths) {
        QString out = SI + QStringLiteral("   ");
        for (int i = 0; i < widths.size(); ++i)
            out += Lw(volumes[i], widths[i]);
        return out;
    };
    const QList<Case> cases{
        {5,
         {{14, SI + QStringLiteral("   ") + Lw(city, 45) + QStringLiteral(" ") + Lw(QStringLiteral("1199990000"), 34) + QStringLiteral(" ")
                   + Lw(QStringLiteral("MG"), 4)},
          {17, SI + QStringLiteral("   ") + Lw(d1, 22) + QStringLiteral(" ") + Lw(v1, 22) + QStringLiteral(" ") + Lw(d3, 22) + QStringLiteral(" ")
                   + Lw(v3, 22) + QStringLiteral(" ")},
          {53, vol({8, 20, 20, 55, 15, 10})},
          {56, SI + QStringLiteral("   PEDIDO 77")}}},
        {11,
         {{15, SI + QStringLiteral("   ") + Lw(city, 56) + QStringLiteral(" ") + Lw(QStringLiteral("1199990000"), 25) + QStringLiteral(" ")
                   + Lw(QStringLiteral("MG"), 4)},
          // the note's total as the dialog stored it (30,00 less the 5,00
          // discount), with the blanks of the words routine
          {18, SI + sp(13) + QStringLiteral(" VINTE E CINCO REAIS ")},
          {20, SI + sp(13) + Lw(QStringLiteral("000822/01"), 22) + QStringLiteral(" ") + Lw(d1, 22) + QStringLiteral(" ") + Lw(v1, 22)
                   + QStringLiteral(" ") + Lw(QStringLiteral("000822/03"), 22) + QStringLiteral(" ") + Lw(d3, 22) + QStringLiteral(" ")
                   + Lw(v3, 22) + QStringLiteral(" ")},
          {47, vol({21, 25, 25, 32, 15, 10})},
          {50, SI + QStringLiteral("   PEDIDO 77")}}},
        {12,
         {{14, SI + QStringLiteral("   ") + Lw(city, 50) + QStringLiteral(" ") + Lw(QStringLiteral("1199990000"), 20) + QStringLiteral(" ")
                   + Lw(QStringLiteral("MG"), 7)},
          {16, SI + sp(15) + sp(20) + Lw(d1, 22) + sp(7) + Lw(d3, 22) + sp(9)},
          {17, SI + sp(15) + sp(20) + Lw(v1, 22) + sp(7) + Lw(v3, 22) + sp(9)},
          {54, vol({20, 20, 20, 30, 25, 15})},
          {56, SI + QStringLiteral("   PEDIDO 77")}}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        textprint::Settings::instance().notaFiscalModel = c.model;
        const QString number = QStringLiteral("0009%1").arg(++n + 50);
        const QString nf = QStringLiteral("00082%1").arg(n);
        document(number, 1,
                 {{QStringLiteral("CODOPE"), QStringLiteral("5102")}, {QStringLiteral("Vlrtab"), m(units(30))}, {QStringLiteral("Vlrnfi"), m(units(30))}});
        item(number, 1, 1, QStringLiteral("P1"), QStringLiteral("ITEM 1"), units(1), units(30));
        issueByKeys(number, nf, [&](Tfrmdlgnotafiscal& d) {
            type(d.edDVenc[0], QString(d1).remove(QLatin1Char('/')));
            type(d.edVVenc[0], v1);
            type(d.edDVenc[2], QString(d3).remove(QLatin1Char('/')));
            type(d.edVVenc[2], v3);
            const std::array<QLineEdit*, 6> boxes{d.edQtd, d.edEspecie, d.edMarca, d.edNumeros, d.edPBruto, d.edPLiq};
            for (size_t i = 0; i < boxes.size(); ++i)
                type(boxes[i], volumes[int(i)]);
            type(d.edAdic[0], QStringLiteral("PEDIDO 77"));
        });
        const QStringList lines = QString::fromLatin1(read(path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")))).split(QStringLiteral("\r\n"));
        ASSERT_GT(lines.size(), 60) << responder->texts().join(u" | ").toStdString();
        for (const auto& [line, text] : c.lines)
            EXPECT_TRUE(lines[line - 1].startsWith(text)) << "line " << line << ": [" << lines[line - 1].toStdString() << "]";
    }
}


// Model 13 from a sale-notes list's row: the ICMS and PIS/COFINS discounts
// typed in the dialog print under the item after the note's commercial
// discount, each a blank line and its line, the amounts at column 111.
TEST_F(NotaFiscalDialogTest, ModelThirteenPrintsTheDiscountsTypedInTheDialog)
{
    textprint::Settings::instance().notaFiscalModel = 13;
    const QString SI = QString(QChar(15));
    const QString number = QStringLiteral("000981"), nf = QStringLiteral("000831");
    document(number, 1,
             {{QStringLiteral("CODOPE"), QStringLiteral("5102")}, {QStringLiteral("Vlrtab"), m(units(30))}, {QStringLiteral("Vlrnfi"), m(units(30))}});
    item(number, 1, 1, QStringLiteral("P1"), QStringLiteral("ITEM 1"), units(1), units(30));
    issueByKeys(number, nf, [&](Tfrmdlgnotafiscal& d) {
        type(d.edtDIcms, QStringLiteral("3,00"));
        type(d.edtDPis, QStringLiteral("2,00"));
    });
    const QStringList lines = QString::fromLatin1(read(path(QStringLiteral("NOTAS/") + nf + QStringLiteral(".Txt")))).split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 83) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(lines.mid(25, 6),
              (QStringList{QStringLiteral("\r"), SI + QStringLiteral("DESCONTO COMERCIAL: ") + QString(90, QLatin1Char(' ')) + QStringLiteral("5,00"),
                           QStringLiteral("\r"), SI + QStringLiteral("DESCONTO ICMS 12% ") + QString(92, QLatin1Char(' ')) + QStringLiteral("3,00"),
                           QStringLiteral("\r"),
                           SI + QStringLiteral("DESC.REF. A PIS DE 1,65% E COFINS DE 7,60% CONFORME LEI 10.996/2004 ") + QString(42, QLatin1Char(' '))
                               + QStringLiteral("2,00")}))
        << lines.mid(25, 6).join(u'|').toStdString();
}

}  // namespace
