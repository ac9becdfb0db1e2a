// "&OK" of the nota fiscal dialog: a products note on model 4 is issued,
// its form written to NOTAS and the dialog closes once the user confirms.

#include "backoffice/finance/ui/AgreementWindows.h"
#include "backoffice/testing/StoredDocuments.h"
#include "core/Db.h"
#include "textprint/TextPrinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// Issuing works on state outside the dialog: the shared printer settings, the NOTAS folder, the
// customer's row and the ContaNotas counter. SetUp prepares these four on top of the
// stored-documents fixture before a test opens the dialog.
class NotaFiscalDialogTest : public StoredDocumentsTest {
protected:
    void SetUp() override
    {
        StoredDocumentsTest::SetUp();
        // Settings::instance() is shared by the whole process, so a full copy is taken before the
        // printer path and the model are changed. Taking it later would save the test's own values
        // and pass them on to later tests.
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
    textprint::Settings m_saved;
};

TEST_F(NotaFiscalDialogTest, OkIssuesAProductsNoteOnModelFour)
{
    document(QStringLiteral("000901"), 1, {{QStringLiteral("CODOPE"), QStringLiteral("5102")}});
    for (int i = 1; i <= 3; ++i)
        item(QStringLiteral("000901"), 1, i, QStringLiteral("P%1").arg(i), QStringLiteral("ITEM %1").arg(i), units(1), units(10));
    agreements::NotaFiscalOpening o;
    o.mode = 1;
    o.operationType = QStringLiteral("S");
    o.note = {QStringLiteral("000901"), store, date, 1};
    o.recipientKind = 1;
    o.recipientCode = QStringLiteral("0100000001");
    // Matches the three items above: 3 x 1 x 10,00 = 30,00.
    o.productsTotal = QStringLiteral("30,00");
    o.documents = {o.note};
    Tfrmdlgnotafiscal d(nucleo(), o);
    ASSERT_TRUE(d.ok->isVisibleTo(&d)) << responder->texts().join(u" | ").toStdString();
    d.issueBase.noteValue = QStringLiteral("30,00");
    d.issueBase.discount = QStringLiteral("0,00");
    d.NF->setText(QStringLiteral("812"));
    d.Selo->setText(QStringLiteral("77"));
    // findData() gives -1 when the operation list has no 5102, which would leave the combo box
    // with no selection. The ASSERT_GE below stops the test there, before a click could be refused
    // for another reason.
    d.cbNatureza->setCurrentIndex(d.cbNatureza->findData(QStringLiteral("5102")));
    ASSERT_GE(d.cbNatureza->currentIndex(), 0);

    // no kind chosen: refused, nothing written
    responder->clear();
    // The refusal must leave the dialog usable, because the same instance is clicked again below
    // once a kind is chosen.
    d.ok->click();
    EXPECT_EQ(responder->lastText(), QStringLiteral("Você Precisa Selecionar o Tipo da Nota"));
    EXPECT_TRUE(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT Emitido FROM Notven WHERE Numnfi = '000901'")).isNull());

    d.rgTipo[0]->setChecked(true);
    // Cleared so that the refusal text is gone and the two queued answers meet the two questions
    // in order: No to printing now, Yes to the note having come out right.
    responder->clear();
    (*responder).no().yes();
    d.ok->click();
    EXPECT_EQ(d.result(), true) << responder->texts().join(u" | ").toStdString();
    EXPECT_EQ(db::scalar(nucleo().conexao().GetAdoConnection(), QStringLiteral("SELECT Emitido FROM Notven WHERE Numnfi = '000901'")).toString(),
              QStringLiteral("1"));
    // The number typed as 812 names the file with six digits. Splitting at '\n' alone leaves the
    // '\r' at the end of each row, which is why the expected text below ends in one.
    const QList<QByteArray> lines = read(path(QStringLiteral("NOTAS/000812.Txt"))).split('\n');
    ASSERT_GT(lines.size(), 20);
    EXPECT_EQ(lines[2], QByteArray("\x0f") + QByteArray(94, ' ') + "000812-001\r");
    EXPECT_TRUE(lines[9].contains("JOSE DA SILVA"));
    EXPECT_TRUE(lines[12].contains("MG"));
}

}  // namespace
