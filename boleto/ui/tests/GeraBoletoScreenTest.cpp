// The slip program's window offscreen: a sale typed and loaded, "Gerar"
// writing the remittance and the PDF and previewing the slips, the payer's
// CPF check on leaving its box, "Gerar"'s key refused without a document or
// with the payer incomplete, and the configuration dialog's save.

#include "boleto/tests/SlipFixture.h"
#include "boleto/ui/CobrixStartup.h"
#include "boleto/ui/TfrmConfiguraBoleto.h"
#include "boleto/ui/TfrmGeraBoleto.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

class GeraBoletoScreen : public SlipTest {
protected:
    // The program started as cobrix starts it, its window in front.
    boletoui::TfrmGeraBoleto& started(boletoui::CobrixStartup& startup)
    {
        EXPECT_TRUE(startup.Run());
        startup.program().SetBaseFolder(folder());
        startup.program().component().ArqNumeracaoRemessa = QDir(folder()).filePath(u"Remessas/numeracao.txt"_s);
        boletoui::TfrmGeraBoleto& w = startup.window();
        w.show();
        w.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&w));
        return w;
    }
    static void loadSale(boletoui::TfrmGeraBoleto& w, const QString& number)
    {
        w.edtNumeroTitulo->setFocus();
        QTest::keyClicks(w.edtNumeroTitulo, number);
        QTest::keyClick(w.edtNumeroTitulo, Qt::Key_Return);
    }
    // Alt+G where the cursor is. A button's letter presses it as a click
    // would, after its animation: with "Gerar" enabled its click is waited
    // for.
    void pressGerar(boletoui::TfrmGeraBoleto& w)
    {
        responder->clear();
        QSignalSpy clicked(w.btnPDF, &QPushButton::clicked);
        const bool enabled = w.btnPDF->isEnabled();
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_G, Qt::AltModifier);
        if (enabled && clicked.isEmpty()) {
            EXPECT_TRUE(clicked.wait());
        }
    }
    QStringList slipFiles() const
    {
        return QDir(folder()).entryList({u"*.pdf"_s, u"*.rem"_s}, QDir::Files)
               + QDir(folder() + u"/Boletos"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)
               + QDir(folder() + u"/Remessas"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

// "Gerar" by its key with nothing loaded asks for the document's number,
// the cursor in its box; nothing is created or written.
TEST_F(GeraBoletoScreen, GerarWithoutADocumentAsksForItsNumber)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    ASSERT_FALSE(w.btnPDF->isEnabled());
    w.cmbAceite->setFocus();
    pressGerar(w);
    ASSERT_EQ(responder->texts().size(), 1) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(responder->lastText(), u"Nenhum documento carregado: informe o Número da venda ou do título e tecle Enter."_s);
    EXPECT_EQ(responder->shown().last().icon, Prompt::Icon::Warning);
    EXPECT_EQ(QApplication::focusWidget(), w.edtNumeroTitulo);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto"_s).toInt(), 0);
    EXPECT_TRUE(slipFiles().isEmpty()) << slipFiles().join(u", "_s).toStdString();
    EXPECT_TRUE(m_output->jobs.isEmpty());

    // once a sale is loaded the key is the button's again: it generates
    loadSale(w, u"123"_s);
    ASSERT_TRUE(w.btnPDF->isEnabled());
    pressGerar(w);
    EXPECT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(m_output->jobs.size(), 1);
}

// "Gerar" by its key with a required payer box emptied: the warning of the
// incomplete payer, the cursor in that box, and nothing generated.
TEST_F(GeraBoletoScreen, GerarWithThePayerIncompleteLeadsToTheBox)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    loadSale(w, u"123"_s);
    ASSERT_TRUE(w.btnPDF->isEnabled());
    const struct {
        const char* name;
        QLineEdit* box;
        QString typed;
    } cases[] = {
        {"code", w.edtCodCliente, QString()},   {"name", w.edtNomeSacado, QString()},
        {"street", w.edtEnderecoSacado, QString()}, {"number", w.edtEnderecoNumero, QString()},
        {"district", w.edtBairroSacado, QString()}, {"city", w.edtCidadeSacado, QString()},
        {"UF", w.edtUFSacado, QString()},       {"CEP (blanks)", w.edtCEPSacado, u"  "_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString kept = c.box->text();
        ASSERT_FALSE(kept.isEmpty());
        // the box emptied by keys (or blanks typed), then the cursor in the interest box
        c.box->setFocus();
        c.box->selectAll();
        QTest::keyClick(c.box, Qt::Key_Backspace);
        QTest::keyClicks(c.box, c.typed);
        w.edtValorMoraJuros->setFocus();
        pressGerar(w);
        EXPECT_EQ(responder->texts(), QStringList{u"Dados do cliente incompletos!"_s});
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, c.box) << (focus ? focus->objectName().toStdString() : "");
        EXPECT_TRUE(slipFiles().isEmpty()) << slipFiles().join(u", "_s).toStdString();
        EXPECT_TRUE(m_output->jobs.isEmpty());
        c.box->setText(kept);
    }
}

TEST_F(GeraBoletoScreen, LoadsASaleAndGeneratesItsSlips)
{
    boletoui::CobrixStartup startup(nucleo());
    ASSERT_TRUE(startup.Run());
    startup.program().SetBaseFolder(folder());
    startup.program().component().ArqNumeracaoRemessa = QDir(folder()).filePath(u"Remessas/numeracao.txt"_s);
    boletoui::TfrmGeraBoleto& w = startup.window();
    w.show();
    EXPECT_EQ(w.windowTitle(), u"Gera Boleto"_s);
    EXPECT_FALSE(w.btnPDF->isEnabled());
    w.edtNumeroTitulo->setFocus();
    QTest::keyClicks(w.edtNumeroTitulo, u"123"_s);
    QTest::keyClick(w.edtNumeroTitulo, Qt::Key_Return);
    EXPECT_EQ(w.edtNumeroTitulo->text(), u"000123"_s);
    EXPECT_EQ(w.edtNossoNumero->text(), u"00000001"_s);
    EXPECT_EQ(w.edtNomeSacado->text(), u"José da Silva"_s);
    EXPECT_EQ(w.edtCarteira->text(), u"109"_s);
    EXPECT_TRUE(w.btnPDF->isEnabled());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto"_s).toInt(), 3);

    // a payer document that is no CPF is refused when the box is left
    w.edtDocSacado->setFocus();
    w.edtDocSacado->setText(u"11111111111"_s);
    QTest::keyClick(w.edtDocSacado, Qt::Key_Return);
    EXPECT_TRUE(responder->lastText().startsWith(u"CPF/CNPJ INVÁLIDO"_s));
    w.edtDocSacado->setText(u"12345678909"_s);

    w.chkProtesto->setChecked(true);
    EXPECT_TRUE(w.edtDiasProtesto->isEnabled());
    w.edtDiasProtesto->setText(u"5"_s);
    w.btnPDF->click();
    const QString pdf = QDir(folder()).filePath(u"Boletos/"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u"/000123.pdf"_s);
    EXPECT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s + pdf))
        << responder->lastText().toStdString();
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_TRUE(QFile::exists(QDir(folder()).filePath(u"Remessas/"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s)
                                                      + u"/000123.rem"_s)));
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_TRUE(m_output->jobs[0].preview);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto WHERE Instrucao2 = '09' AND dtProtesto IS NOT NULL"_s).toInt(), 3);
    // back to idle
    EXPECT_FALSE(w.btnPDF->isEnabled());
    EXPECT_TRUE(w.edtNumeroTitulo->text().isEmpty());
}

TEST_F(GeraBoletoScreen, ConfigurationNeedsTheAgencyDigitAndSavesTheStandardLayout)
{
    // a layout placed in the table by other means is replaced at the save
    db::exec(db(), u"UPDATE tbBoletoConfiguracao SET LayoutPadrao = 'CARNE'"_s);
    boleto::SlipProgram program(nucleo(), db());
    boletoui::TfrmConfiguraBoleto dialog(program);
    dialog.show();
    EXPECT_FALSE(dialog.cmbLayout->isVisible());
    EXPECT_EQ(dialog.cmbLayout->currentIndex(), 0);
    EXPECT_EQ(dialog.edtAgencia->text(), u"1234"_s);
    dialog.edtAgenciaDig->clear();
    EXPECT_FALSE(dialog.SalvarConfiguracao());
    EXPECT_TRUE(responder->lastText().startsWith(u"Dígito da Agencia está vazio!"_s));
    // letters are not taken by the account box; a comma is
    dialog.edtConta->clear();
    QTest::keyClicks(dialog.edtConta, u"12a3,"_s);
    EXPECT_EQ(dialog.edtConta->text(), u"123,"_s);
    dialog.edtAgenciaDig->setText(u"0"_s);
    dialog.cmbBancoCobranca->setCurrentIndex(6);
    EXPECT_TRUE(dialog.SalvarConfiguracao());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoletoConfiguracao"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT LayoutPadrao FROM tbBoletoConfiguracao"_s).toString(), u"PADRAO"_s);
    EXPECT_EQ(value(u"SELECT CodigoBanco FROM tbBoletoConfiguracao"_s).toInt(), 6);
    EXPECT_EQ(program.configuration().CodigoBanco, 6);
}
