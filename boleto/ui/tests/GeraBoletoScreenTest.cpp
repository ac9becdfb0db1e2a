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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

class GeraBoletoScreen : public SlipTest {
protected:
    // The program started as cobrix starts it, its window in front.
    boletoui::TfrmGeraBoleto& started(boletoui::CobrixStartup& startup)
    {
        EXPECT_TRUE(startup.Run());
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
    // "Configuração" by its key, the dialog keyed with Enter: SICOOB, its
    // agency, account and beneficiary code, wallet 1, then OK.
    void configureSicoobByKeys(boletoui::TfrmGeraBoleto& w)
    {
        bool keyed = false;
        // the button's letter clicks it after its animation: the dialog is
        // keyed once it is the window in front
        QTimer poll;
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto* d = qobject_cast<boletoui::TfrmConfiguraBoleto*>(QApplication::activeModalWidget());
            if (!d)
                return;
            poll.stop();
            ASSERT_TRUE(QTest::qWaitForWindowActive(d));
            for (int i = 0; i < 100 && !d->focusWidget(); ++i)
                QTest::qWait(20);
            // the keys go to the dialog's box with the cursor
            const auto press = [d](Qt::Key k) { QTest::keyClick(d->focusWidget(), k); };
            const auto type = [&](const QString& text) {
                QTest::keyClicks(d->focusWidget(), text);
                press(Qt::Key_Return);
            };
            ASSERT_EQ(d->focusWidget(), d->cmbBancoCobranca) << (d->focusWidget() ? d->focusWidget()->objectName().toStdString() : "none");
            for (int i = 0; i < 6; ++i)
                press(Qt::Key_Down);
            ASSERT_EQ(d->cmbBancoCobranca->currentText(), u"SICOOB"_s);
            press(Qt::Key_Return);
            for (const QString& typed : {u"3069"_s, u"0"_s, u"1234567"_s, u"8"_s, u"123456"_s})
                type(typed);
            ASSERT_EQ(d->focusWidget(), d->edtCodigoTransmissao);
            press(Qt::Key_Return);
            type(u"1"_s);
            d->btnOK->setFocus();
            press(Qt::Key_Return);
            keyed = true;
        });
        poll.start();
        QSignalSpy clicked(w.btnConfigura, &QPushButton::clicked);
        QTest::keyClick(w.edtNumeroTitulo, Qt::Key_C, Qt::AltModifier);
        if (clicked.isEmpty()) {
            EXPECT_TRUE(clicked.wait());
        }
        ASSERT_TRUE(keyed);
    }
    // The day's remittance file of a document as written (empty when none).
    QString remittanceText(const QString& document) const
    {
        QFile rem(QDir(folder()).filePath(u"Remessas/"_s + QDate::currentDate().toString(u"yyyy-MM-dd"_s) + u'/' + document
                                          + u".rem"_s));
        return rem.open(QIODevice::ReadOnly) ? QString::fromLatin1(rem.readAll()) : QString();
    }
    QStringList slipFiles() const
    {
        return QDir(folder()).entryList({u"*.pdf"_s, u"*.rem"_s}, QDir::Files)
               + QDir(folder() + u"/Boletos"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)
               + QDir(folder() + u"/Remessas"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

// The window opens with the cursor in the document's number. "Gerar" by its
// key with nothing loaded asks for that number, the cursor in its box;
// nothing is created or written.
TEST_F(GeraBoletoScreen, GerarWithoutADocumentAsksForItsNumber)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    ASSERT_FALSE(w.btnPDF->isEnabled());
    // the window opens with the cursor in the document's number
    EXPECT_EQ(QApplication::focusWidget(), w.edtNumeroTitulo);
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

// Enter walks every box of a loaded sale to "Gerar" (the message box too,
// whose text Enter does not break), the protest days once ticked; Enter on
// "Gerar" generates and leaves the cursor for the next document's number.
TEST_F(GeraBoletoScreen, EnterWalksEveryBoxToGerar)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    loadSale(w, u"123"_s);
    ASSERT_EQ(QApplication::focusWidget(), w.edtValorMoraJuros);
    w.memMensagem->setPlainText(u"Referente à venda 123"_s);
    w.chkProtesto->setFocus();
    QTest::keyClick(w.chkProtesto, Qt::Key_Space);
    ASSERT_TRUE(w.chkProtesto->isChecked());
    w.edtValorMoraJuros->setFocus();
    QStringList walk;
    for (int i = 0; i < 40 && QApplication::focusWidget() && QApplication::focusWidget() != w.btnPDF; ++i) {
        walk << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    ASSERT_EQ(QApplication::focusWidget(), w.btnPDF) << walk.join(u" > "_s).toStdString();
    for (const char* box : {"edtValorDesconto", "edtValorAbatimento", "edtValorMulta", "edtNomeSacado", "edtDocSacado",
                            "edtCEPSacado", "memMensagem", "edtInstrucoes1", "edtInstrucoes2", "chkProtesto",
                            "edtDiasProtesto"})
        EXPECT_TRUE(walk.contains(QString::fromLatin1(box))) << box << ": " << walk.join(u" > "_s).toStdString();
    EXPECT_EQ(w.memMensagem->toPlainText(), u"Referente à venda 123"_s);

    w.edtDiasProtesto->setText(u"5"_s);
    responder->clear();
    QTest::keyClick(w.btnPDF, Qt::Key_Return);
    EXPECT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s)) << responder->lastText().toStdString();
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto WHERE obsBoleto = 'Referente à venda 123'"_s).toInt(), 3);
    EXPECT_FALSE(w.btnPDF->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.edtNumeroTitulo);
}

// A value "Gerar" refuses is named and the cursor is put in its box; nothing
// is written.
TEST_F(GeraBoletoScreen, ARefusedValuePutsTheCursorInItsBox)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    loadSale(w, u"123"_s);
    const struct {
        const char* name;
        QLineEdit* box;
        QString typed;
        QString message;
        bool protest;
    } cases[] = {
        {"interest", w.edtValorMoraJuros, u"abc"_s, u"\"abc\" não é um valor válido (Juros)"_s, false},
        {"discount", w.edtValorDesconto, u"-1"_s, u"O valor de Desconto não pode ser negativo"_s, false},
        {"rebate", w.edtValorAbatimento, u"1,2,3"_s, u"\"1,2,3\" não é um valor válido (Abatimento)"_s, false},
        {"fine", w.edtValorMulta, u"101"_s, u"A multa não pode passar de 100%"_s, false},
        {"instruction 1", w.edtInstrucoes1, u"x"_s, u"\"x\" não é um código de instrução válido (Instrução 1)"_s, false},
        {"instruction 2", w.edtInstrucoes2, u"1x"_s, u"\"1x\" não é um código de instrução válido (Instrução 2)"_s, false},
        {"protest days", w.edtDiasProtesto, u"0"_s, u"Informe os dias de protesto (1 a 99)"_s, true},
        {"payer document", w.edtDocSacado, u"1234567890123"_s,
         u"CPF/CNPJ INVÁLIDO\r\n\r\nO CPF/CNPJ INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."_s, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        w.chkProtesto->setChecked(c.protest);
        const QString kept = c.box->text();
        c.box->setFocus();
        c.box->selectAll();
        QTest::keyClicks(c.box, c.typed);
        // the cursor elsewhere before "Gerar" (the payer's document is
        // refused on leaving its box as well: that refusal comes first)
        responder->clear();
        w.edtNomeSacado->setFocus();
        pressGerar(w);
        ASSERT_FALSE(responder->texts().isEmpty());
        EXPECT_EQ(responder->lastText(), c.message) << responder->texts().join(u" | "_s).toStdString();
        const QWidget* focus = QApplication::focusWidget();
        EXPECT_EQ(focus, c.box) << (focus ? focus->objectName().toStdString() : "");
        EXPECT_TRUE(slipFiles().isEmpty()) << slipFiles().join(u", "_s).toStdString();
        EXPECT_TRUE(m_output->jobs.isEmpty());
        c.box->setText(kept);
    }
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto WHERE dtModificacao IS NOT NULL"_s).toInt(), 0);
}

// By title: an unknown number is refused once; a title keyed without a batch
// is found by its own number and gets its slips.
TEST_F(GeraBoletoScreen, TitlesAreLoadedByTheirNumber)
{
    insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 30}, {u"Numtit"_s, u"0000000777"_s}, {u"Codemp"_s, u"0001"_s},
                                {u"Codcli"_s, u"000045"_s}});
    for (int i = 1; i <= 2; ++i)
        insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 30 + i}, {u"Numtit"_s, u"0000000777"_s}, {u"Codemp"_s, u"0001"_s},
                                    {u"Codcli"_s, u"000045"_s}, {u"NumParc"_s, QString::number(i)},
                                    {u"Venc"_s, QDate(2027, 2, 5).addMonths(i - 1)},
                                    {u"Valor"_s, Money::fromUnits(50).toDb()}});
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    w.rbTitulo->setFocus();
    QTest::keyClick(w.rbTitulo, Qt::Key_Space);
    ASSERT_TRUE(w.rbTitulo->isChecked());
    responder->clear();
    loadSale(w, u"999"_s);
    EXPECT_EQ(responder->texts(), QStringList{u"Título não encontrado"_s});
    EXPECT_FALSE(w.btnPDF->isEnabled());

    w.edtNumeroTitulo->selectAll();
    responder->clear();
    loadSale(w, u"777"_s);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(w.btnPDF->isEnabled());
    EXPECT_EQ(w.edtNumeroTitulo->text(), u"0000000777"_s);
    EXPECT_EQ(w.edtDataVencimento->text(), u"05/02/2027"_s);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto WHERE numDoc = '0000000777'"_s).toInt(), 2);
    pressGerar(w);
    EXPECT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s)) << responder->lastText().toStdString();
}

// The payer's CPF/CNPJ box left empty is refused as one that is no document.
TEST_F(GeraBoletoScreen, ThePayerDocumentLeftEmptyIsRefused)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    loadSale(w, u"123"_s);
    w.edtDocSacado->setFocus();
    w.edtDocSacado->selectAll();
    QTest::keyClick(w.edtDocSacado, Qt::Key_Backspace);
    responder->clear();
    QTest::keyClick(w.edtDocSacado, Qt::Key_Tab);
    EXPECT_EQ(responder->texts(),
              QStringList{u"CPF/CNPJ INVÁLIDO\r\n\r\nO CPF/CNPJ INFORMADO É INVÁLIDO, FAVOR VERIFIQUE O MESMO."_s});
    EXPECT_EQ(QApplication::focusWidget(), w.edtDocSacado);
}

// The configuration's interest and late-fee choices come right after their
// boxes, by Tab and by Enter.
TEST_F(GeraBoletoScreen, ConfigurationWalksItsBoxesInOrder)
{
    boleto::SlipProgram program(nucleo(), db());
    boletoui::TfrmConfiguraBoleto dialog(program);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    const auto walk = [&](Qt::Key key) {
        dialog.edtJuros->setFocus();
        QStringList seen;
        for (int i = 0; i < 5; ++i) {
            QWidget* f = QApplication::focusWidget();
            seen << (f->parentWidget() && f->parentWidget()->objectName().startsWith(u"rd"_s)
                         ? f->parentWidget()->objectName() : f->objectName());
            QTest::keyClick(f, key);
        }
        return seen;
    };
    const QStringList expected{u"edtJuros"_s, u"rdJuros"_s, u"edtMora"_s, u"rdMora"_s, u"edtInstrucao1"_s};
    EXPECT_EQ(walk(Qt::Key_Tab), expected);
    EXPECT_EQ(walk(Qt::Key_Return), expected);
}

// "Configuração" by its key, the dialog keyed with Enter: SICOOB, its agency,
// account and beneficiary code, wallet 1; OK reconfigures the window, and the
// next sale's remittance is a CNAB 240 file named after it in the day's
// folder: file and batch headers, segments P, Q, R and S of each slip, the
// two trailers, every record 240 characters.
TEST_F(GeraBoletoScreen, SicoobConfiguredByKeysWritesACnab240File)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    configureSicoobByKeys(w);
    EXPECT_EQ(value(u"SELECT CodigoBanco FROM tbBoletoConfiguracao"_s).toInt(), 6);

    // the window in front again once the dialog is gone
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    loadSale(w, u"123"_s);
    EXPECT_EQ(w.edtNossoNumero->text(), u"0000001"_s);
    EXPECT_EQ(w.edtCarteira->text(), u"1"_s);
    pressGerar(w);
    ASSERT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s)) << responder->lastText().toStdString();
    QString text = remittanceText(u"000123"_s);
    ASSERT_TRUE(text.endsWith(u"\r\n"_s));
    text.chop(2);
    const QStringList records = text.split(u"\r\n"_s);
    ASSERT_EQ(records.size(), 3 * 4 + 4);
    for (const QString& r : records) {
        EXPECT_EQ(r.size(), 240) << r.toStdString();
        EXPECT_TRUE(r.startsWith(u"756"_s)) << r.toStdString();
    }
    // record type (8) of the headers, the segments (14) and the trailers
    EXPECT_EQ(records.first().mid(7, 1), u"0"_s);
    EXPECT_EQ(records.at(1).mid(7, 1), u"1"_s);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(records.at(2 + i).mid(13, 1), QString(u"PQRS"_s.at(i % 4))) << i;
    EXPECT_EQ(records.at(14).mid(7, 1), u"5"_s);
    EXPECT_EQ(records.last().mid(3, 5), u"99999"_s);
}

// A number that is no number, typed and entered: refused once (Enter leaves
// the box as well), the cursor kept in the box with the text as typed and the
// entry groups off; the number mended is loaded on leaving the box.
TEST_F(GeraBoletoScreen, ANumberThatIsNoNumberIsRefusedOnce)
{
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    responder->clear();
    loadSale(w, u"12a"_s);
    EXPECT_EQ(responder->texts(), QStringList{u"\"12a\" não é um número de documento válido"_s});
    EXPECT_EQ(QApplication::focusWidget(), w.edtNumeroTitulo);
    EXPECT_EQ(w.edtNumeroTitulo->text(), u"12a"_s);
    EXPECT_FALSE(w.btnPDF->isEnabled());
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto"_s).toInt(), 0);

    w.edtNumeroTitulo->selectAll();
    QTest::keyClicks(w.edtNumeroTitulo, u"123"_s);
    responder->clear();
    QTest::keyClick(w.edtNumeroTitulo, Qt::Key_Tab);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_EQ(w.edtNumeroTitulo->text(), u"000123"_s);
    EXPECT_TRUE(w.btnPDF->isEnabled());
}

// A new database has no slip settings: a sale typed before the bank is
// configured gets no slips (their own numbers take the width of the bank's,
// SICOOB's seven digits or the others' eight), the warning says why and the
// cursor stays in the number. Configured as SICOOB by keys, the same sale
// gets its seven-digit numbers and its slips are generated.
TEST_F(GeraBoletoScreen, NoSlipIsMadeBeforeTheBankIsConfigured)
{
    db::exec(db(), u"DELETE FROM tbBoletoConfiguracao"_s);
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    responder->clear();
    loadSale(w, u"123"_s);
    EXPECT_EQ(responder->texts(), QStringList{u"CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"_s});
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto"_s).toInt(), 0);
    EXPECT_FALSE(w.btnPDF->isEnabled());
    EXPECT_EQ(QApplication::focusWidget(), w.edtNumeroTitulo);

    configureSicoobByKeys(w);
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.edtNumeroTitulo->clear();
    loadSale(w, u"123"_s);
    EXPECT_EQ(w.edtNossoNumero->text(), u"0000001"_s);
    pressGerar(w);
    EXPECT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s)) << responder->texts().join(u" | "_s).toStdString();
}

// A payer of Aguiar, in Paraíba, whose city code 00205 is Porto Velho's in
// Rondônia too: the window, the slip and the bank's file name Aguiar.
TEST_F(GeraBoletoScreen, ThePayersCityIsTheOneOfItsState)
{
    db::exec(db(), u"UPDATE Clientes SET IdEstado = '25', IdCidade = '00205', Cep1 = '58790000' WHERE Codcli = '000045'"_s);
    boletoui::CobrixStartup startup(nucleo());
    boletoui::TfrmGeraBoleto& w = started(startup);
    loadSale(w, u"124"_s);
    EXPECT_EQ(w.edtCidadeSacado->text(), u"AGUIAR"_s);
    EXPECT_EQ(w.edtUFSacado->text(), u"PB"_s);
    pressGerar(w);
    ASSERT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s)) << responder->lastText().toStdString();
    const QStringList records = remittanceText(u"000124"_s).split(u"\r\n"_s, Qt::SkipEmptyParts);
    ASSERT_GE(records.size(), 3);
    // Itaú's detail: the payer's city in 335-349, the state in 350-351
    EXPECT_EQ(records.at(1).mid(334, 15), u"AGUIAR         "_s);
    EXPECT_EQ(records.at(1).mid(349, 2), u"PB"_s);
}
