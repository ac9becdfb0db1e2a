// The slip program's rules on both engines: the slip rows of a sale created
// once with consecutive numbers, the settings row, the values saved by
// "Gerar" (protest or none), the remittance file and PDF of each run, whose
// bar code is read back from the rendered page, and the remittance numbers
// per account, never given twice.

#include "boleto/tests/SlipFixture.h"

#include "boleto/BoletoError.h"
#include "boleto/TFscBancoClass.h"
#include "report/Renderer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace {

QString today()
{
    return QDate::currentDate().toString(u"yyyy-MM-dd"_s);
}

// The codes zbarimg reads on the first page of the PDF.
QStringList barcodesOf(const QString& pdf, const QString& work)
{
    const QString png = QDir(work).filePath(u"slip"_s);
    QProcess raster;
    raster.start(u"pdftoppm"_s, {u"-r"_s, u"300"_s, u"-f"_s, u"1"_s, u"-l"_s, u"1"_s, u"-png"_s, u"-singlefile"_s, pdf, png});
    raster.waitForFinished(60000);
    QProcess read;
    read.start(u"zbarimg"_s, {u"-q"_s, png + u".png"_s});
    read.waitForFinished(60000);
    return QString::fromLatin1(read.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class SlipProgramTest : public SlipTest {
protected:
    void SetUp() override
    {
        SlipTest::SetUp();
        if (HasFatalFailure())
            return;
        m_program = std::make_unique<boleto::SlipProgram>(nucleo(), db());
        m_program->LoadRecords();
        ASSERT_TRUE(m_program->ConfigurarComponenteBoleto());
    }
    boleto::SlipForm load(const QString& typed, bool byTitle = false)
    {
        boleto::SlipForm f;
        f.byTitle = byTitle;
        EXPECT_TRUE(m_program->PrepararBoletos(m_program->DocumentOf(typed, byTitle), f));
        return f;
    }
    QList<QVariantList> rows(const QString& document)
    {
        QList<QVariantList> out;
        for (const QSqlRecord& r : db::fetchAll(db(),
                                                u"SELECT idBoleto, nossoNumero, numParcela, dtProtesto, Instrucao1, "
                                                "Instrucao2, dtVencimento, especieDoc FROM tbBoleto WHERE numDoc = ? "
                                                "ORDER BY numParcela"_s,
                                                {document}))
            out << QVariantList{r.value(0).toString(), r.value(1).toString(), r.value(2).toInt(),
                                db::toDate(r.value(3)), r.value(4).toString(), r.value(5).toString(),
                                db::toDate(r.value(6)), r.value(7).toString()};
        return out;
    }
    std::unique_ptr<boleto::SlipProgram> m_program;
};

TEST_F(SlipProgramTest, ASaleGetsItsRowsOnceWithConsecutiveNumbers)
{
    EXPECT_EQ(m_program->data().ProximoIdBoleto(u"01"_s), u"000001"_s);
    EXPECT_EQ(m_program->data().ProximoNossoNumero(u"01"_s), u"00000001"_s);
    const boleto::SlipForm f = load(u"123"_s);
    EXPECT_EQ(f.number, u"000123"_s);
    EXPECT_EQ(f.ourNumber, u"00000001"_s);
    EXPECT_EQ(f.payer.name, u"José da Silva"_s);
    EXPECT_EQ(f.payer.document, u"12345678909"_s);
    EXPECT_EQ(f.payer.city, u"SÃO PAULO"_s);
    EXPECT_EQ(f.payer.state, u"SP"_s);
    EXPECT_EQ(f.dueDate, u"10/01/2027"_s);
    const auto r = rows(u"000123"_s);
    ASSERT_EQ(r.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r[i][0].toString(), QString::number(i + 1).rightJustified(6, u'0'));
        EXPECT_EQ(r[i][1].toString(), QString::number(i + 1).rightJustified(8, u'0'));
    }
    // loading again, by sale or by its title, creates nothing
    load(u"123"_s);
    load(u"500"_s, true);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto"_s).toInt(), 3);
    // the next sale continues the numbering; "10" is above "9"
    load(u"124"_s);
    EXPECT_EQ(rows(u"000124"_s)[0][0].toString(), u"000004"_s);
    sql(u"UPDATE tbBoleto SET nossoNumero = '9' WHERE idBoleto = '000004'"_s);
    EXPECT_EQ(m_program->data().ProximoNossoNumero(u"01"_s), u"00000010"_s);
    // an unknown title loads nothing
    EXPECT_TRUE(m_program->DocumentOf(u"999"_s, true).isEmpty());
    boleto::SlipForm none;
    EXPECT_FALSE(m_program->PrepararBoletos(u"000999"_s, none));
    EXPECT_EQ(responder->lastText(), u"Título não encontrado"_s);
    // a second key on an id is refused by the table itself
    EXPECT_THROW(sql(u"INSERT INTO tbBoleto (idBoleto, idEmpresa, nossoNumero) VALUES ('000001', '01', '77')"_s), db::Error);
}

TEST_F(SlipProgramTest, ProtestSetsTheDateAndInstructionOnlyWhenTicked)
{
    boleto::SlipForm f = load(u"123"_s);
    f.protest = true;
    f.protestDays = u"5"_s;
    f.instruction1 = u"1"_s;
    f.instruction2 = u"2"_s;
    f.documentKind = u"DS - Duplicata de Serviço"_s;
    ASSERT_TRUE(m_program->Gerar(f));
    for (const QVariantList& r : rows(u"000123"_s)) {
        EXPECT_EQ(r[3].toDate(), r[6].toDate().addDays(5));
        EXPECT_EQ(r[4].toString(), u"1"_s);
        EXPECT_EQ(r[5].toString(), u"09"_s);
        EXPECT_EQ(r[7].toString(), u"DS"_s);
    }
    f = load(u"123"_s);
    EXPECT_TRUE(f.protest);
    EXPECT_EQ(f.protestDays, u"5"_s);
    f = load(u"124"_s);
    f.protest = false;
    f.instruction1 = u"1"_s;
    f.instruction2 = u"2"_s;
    ASSERT_TRUE(m_program->Gerar(f));
    for (const QVariantList& r : rows(u"000124"_s)) {
        EXPECT_FALSE(r[3].toDate().isValid());
        EXPECT_EQ(r[4].toString(), u"1"_s);
        EXPECT_EQ(r[5].toString(), u"2"_s);
    }
}

// A slip the bank registered is never rewritten behind its back: a moved
// due date goes as a change of due date (occurrence 06 of the Itaú
// layout) with the protest counted from the new date; any other change is
// refused and nothing is saved.
TEST_F(SlipProgramTest, ASentSlipChangesOnlyAsTheBankIsTold)
{
    boleto::SlipForm f = load(u"123"_s);
    f.protest = true;
    f.protestDays = u"5"_s;
    boleto::GenerationResult first;
    ASSERT_TRUE(m_program->Gerar(f, &first));
    ASSERT_FALSE(first.remittancePath.isEmpty());

    // the first instalment now falls due on 09/02/2027
    sql(u"UPDATE tbContas01 SET Venc = ? WHERE NumLote = '000123' AND NumParc = '1'"_s, {QDate(2027, 2, 9)});
    f = load(u"123"_s);
    boleto::GenerationResult change;
    ASSERT_TRUE(m_program->Gerar(f, &change));
    ASSERT_FALSE(change.remittancePath.isEmpty());
    EXPECT_EQ(change.remittanceNumber, first.remittanceNumber + 1);
    QFile rem(change.remittancePath);
    ASSERT_TRUE(rem.open(QIODevice::ReadOnly));
    QList<QByteArray> lines = rem.readAll().split('\n');
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    ASSERT_EQ(lines.size(), 3);                    // header, the one title, trailer
    EXPECT_EQ(lines[1].mid(108, 2), "06");         // occurrence: change of due date
    EXPECT_EQ(lines[1].mid(120, 6), "090227");     // the new due date
    const QList<QVariantList> moved = rows(u"000123"_s);
    EXPECT_EQ(moved[0][6].toDate(), QDate(2027, 2, 9));
    EXPECT_EQ(moved[0][3].toDate(), QDate(2027, 2, 14));
    EXPECT_EQ(moved[1][3].toDate(), QDate(2027, 2, 15));

    // nothing moved: no remittance; the interest changed: refused, unsaved
    f = load(u"123"_s);
    boleto::GenerationResult same;
    ASSERT_TRUE(m_program->Gerar(f, &same));
    EXPECT_TRUE(same.remittancePath.isEmpty());
    struct Case { const char* what; std::function<void(boleto::SlipForm&)> edit; const char16_t* named; };
    const Case cases[] = {
        {"interest", [](boleto::SlipForm& s) { s.interest = u"1,50"_s; }, u"juros"},
        {"protest", [](boleto::SlipForm& s) { s.protest = false; }, u"protesto"},
        {"payer", [](boleto::SlipForm& s) { s.payer.name = u"OUTRO PAGADOR"_s; }, u"nome do pagador"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sql(u"UPDATE tbContas01 SET Venc = ? WHERE NumLote = '000123' AND NumParc = '2'"_s, {QDate(2027, 3, 1)});
        f = load(u"123"_s);
        c.edit(f);
        try {
            m_program->Gerar(f);
            ADD_FAILURE() << "generated";
        } catch (const boleto::Error& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf16(c.named))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(u"remessa nº"_s)) << e.message().toStdString();
        }
        EXPECT_EQ(rows(u"000123"_s), moved);   // not even the second due date
        sql(u"UPDATE tbContas01 SET Venc = ? WHERE NumLote = '000123' AND NumParc = '2'"_s, {QDate(2027, 2, 10)});
    }
}

TEST_F(SlipProgramTest, IncompletePayerOrBadValuesChangeNothing)
{
    boleto::SlipForm f = load(u"123"_s);
    f.payer.postalCode.clear();
    EXPECT_FALSE(m_program->Gerar(f));
    EXPECT_EQ(responder->lastText(), u"Dados do cliente incompletos!"_s);
    f = load(u"123"_s);
    f.interest = u"abc"_s;
    EXPECT_THROW(m_program->Gerar(f), boleto::Error);
    f = load(u"123"_s);
    f.payer.document = u"11111111111"_s;
    EXPECT_THROW(m_program->Gerar(f), boleto::Error);
    EXPECT_TRUE(value(u"SELECT COUNT(*) FROM tbBoleto WHERE dtModificacao IS NOT NULL"_s).toInt() == 0);
    EXPECT_FALSE(QDir(folder()).exists(u"Remessas/"_s + today()));
}

TEST_F(SlipProgramTest, GerarWritesTheRemittanceAndThePdfWhoseBarcodeReadsBack)
{
    if (QStandardPaths::findExecutable(u"zbarimg"_s).isEmpty() || QStandardPaths::findExecutable(u"pdftoppm"_s).isEmpty())
        GTEST_SKIP() << "zbarimg and pdftoppm are needed";
    boleto::SlipForm f = load(u"123"_s);
    boleto::GenerationResult first;
    ASSERT_TRUE(m_program->Gerar(f, &first));
    const QDir base(folder());
    EXPECT_EQ(first.remittancePath, base.filePath(u"Remessas/"_s + today() + u"/000123.rem"_s));
    EXPECT_EQ(first.pdfPath, base.filePath(u"Boletos/"_s + today() + u"/000123.pdf"_s));
    EXPECT_TRUE(responder->lastText().startsWith(u"Boleto gerado com sucesso no caminho "_s + first.pdfPath));
    // the print went to the preview, three slips
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_EQ(m_output->jobs[0].doc.pages.size(), 3);
    // SLIP_WRITE_SCREENS=<folder> draws the first slip there, as printed
    if (const QString shots = qEnvironmentVariable("SLIP_WRITE_SCREENS"); !shots.isEmpty()) {
        EXPECT_TRUE(report::renderPage(m_output->jobs[0].doc, 0, 110).save(QDir(shots).filePath(u"slip.png"_s)));
    }
    // the remittance: header, three titles, trailer, each 400 characters
    QFile rem(first.remittancePath);
    ASSERT_TRUE(rem.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = rem.readAll().split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_EQ(lines[0].left(19), QByteArray("01REMESSA01COBRANCA"));
    EXPECT_EQ(lines[1].trimmed().size(), 400);
    // the bar code of the first slip is the layout's 44 digits
    boleto::TFscBoleto& b = m_program->component();
    const QString digits = b.Banco().BuildBarcode(*b.Titles().front());
    ASSERT_EQ(digits.size(), 44);
    EXPECT_TRUE(barcodesOf(first.pdfPath, folder()).contains(u"I2/5:"_s + digits));
    // SLIP_PDF_COPY=file keeps the slips for review
    if (const QString keep = qEnvironmentVariable("SLIP_PDF_COPY"); !keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(first.pdfPath, keep);
    }

    // a second run keeps the first files, registers nothing twice
    f = load(u"123"_s);
    boleto::GenerationResult again;
    ASSERT_TRUE(m_program->Gerar(f, &again));
    EXPECT_TRUE(again.remittancePath.isEmpty());
    EXPECT_EQ(again.pdfPath, base.filePath(u"Boletos/"_s + today() + u"/000123-2.pdf"_s));
    EXPECT_TRUE(QFile::exists(first.pdfPath));
    EXPECT_TRUE(QFile::exists(first.remittancePath));
    // the next document's remittance takes the next number, also in a new run
    f = load(u"124"_s);
    boleto::GenerationResult next;
    ASSERT_TRUE(m_program->Gerar(f, &next));
    EXPECT_EQ(next.remittanceNumber, first.remittanceNumber + 1);
    m_program = std::make_unique<boleto::SlipProgram>(nucleo(), db());
    m_program->component().ArqNumeracaoRemessa = QDir(folder()).filePath(u"Remessas/outra.txt"_s);
    m_program->LoadRecords();
    insertRow(u"tbContas00"_s, {{u"idxcr0"_s, 20}, {u"Numtit"_s, u"0000000502"_s}, {u"NumLote"_s, u"000125"_s},
                                {u"Codemp"_s, u"0001"_s}});
    insertRow(u"tbContas01"_s, {{u"idxcr1"_s, 20}, {u"Numtit"_s, u"0000000502"_s}, {u"NumLote"_s, u"000125"_s},
                                {u"Codemp"_s, u"0001"_s}, {u"Codcli"_s, u"000045"_s}, {u"NumParc"_s, u"1"_s},
                                {u"Venc"_s, QDate(2027, 3, 1)}, {u"Valor"_s, Money::fromUnits(50).toDb()}});
    f = load(u"125"_s);
    ASSERT_TRUE(m_program->Gerar(f, &next));
    EXPECT_EQ(next.remittanceNumber, first.remittanceNumber + 2);
}

// The slips as an HTML file: one page box per title, the texts of the
// slip, the bar code as a picture; the settings back as they were.
TEST_F(SlipProgramTest, TheSlipsSavedAsHtml)
{
    boleto::SlipForm f = load(u"123"_s);
    ASSERT_TRUE(m_program->Gerar(f));
    boleto::TFscBoletoFCFortes& p = m_program->printout();
    p.SetNomeArquivo(QDir(folder()).filePath(u"slips/000123.pdf"_s));
    const QString path = p.SaveHtml();
    EXPECT_EQ(path, QDir(folder()).filePath(u"slips/000123.html"_s));
    EXPECT_EQ(p.NomeArquivo(), path);
    EXPECT_EQ(p.Filtro, boleto::TFscBoletoFCFiltro::fiNenhum);
    QFile html(path);
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(html.readAll());
    EXPECT_TRUE(text.startsWith(u"<!DOCTYPE html>"_s));
    EXPECT_EQ(text.count(u"<div class=\"page\">"_s), 3);
    EXPECT_TRUE(text.contains(u"JOSE DA SILVA"_s, Qt::CaseInsensitive));
    EXPECT_TRUE(text.contains(u"Recibo do Pagador"_s));
    boleto::TFscBoleto& b = m_program->component();
    const QString digits = b.Banco().BuildBarcode(*b.Titles().front());
    EXPECT_TRUE(text.contains(u"alt=\""_s + digits + u"\" src=\"data:image/png;base64,"_s));
}

TEST_F(SlipProgramTest, SettingsSavedTwiceLeaveOneRowAndKeepThePaymentPlace)
{
    sql(u"UPDATE tbBoletoConfiguracao SET LocalPagamento = 'PAGAVEL EM QUALQUER BANCO'"_s);
    boleto::TBoletoConfiguracao c = m_program->data().CarregarConfiguracao();
    c.LayoutPadrao = u"CARNE"_s;
    m_program->data().GravarConfiguracaoBoleto(c);
    m_program->data().GravarConfiguracaoBoleto(c);
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoletoConfiguracao"_s).toInt(), 1);
    EXPECT_EQ(value(u"SELECT LocalPagamento FROM tbBoletoConfiguracao"_s).toString(), u"PAGAVEL EM QUALQUER BANCO"_s);
    EXPECT_EQ(value(u"SELECT EspeciePadrao FROM tbBoletoConfiguracao"_s).toString(), u"DM"_s);
    EXPECT_EQ(m_program->data().LayoutBoletoConfigurado(), boleto::SlipLayout::Carne);
    // the payment place is the first line of the messages of a loaded slip
    m_program->LoadRecords();
    EXPECT_TRUE(load(u"123"_s).messages.startsWith(u"PAGAVEL EM QUALQUER BANCO"_s));
}

TEST_F(SlipProgramTest, TheCompanyReachesTheBeneficiaryWithoutAccents)
{
    EXPECT_EQ(m_program->company().Name, u"Acougue Sao Joao Ltda"_s);
    EXPECT_EQ(m_program->component().Cedente().Nome, u"Acougue Sao Joao Ltda"_s);
    EXPECT_EQ(m_program->company().City, u"SAO PAULO"_s);
    EXPECT_EQ(m_program->company().State, u"SP"_s);
}

TEST(SlipChecks, DocumentNumbersAndAccents)
{
    using boleto::TdtmBoleto;
    struct Case { const char* text; bool cpf; bool cnpj; };
    const Case cases[] = {
        {"12345678909", true, false},
        {"11111111111", false, false},       // check digits match, never issued
        {"1234567890a", false, false},
        {"1234567890", false, false},
        {"123456789091", false, false},
        {"11.222.333/0001-81", false, true},
        {"11222333000181", false, true},
        {"11222333000182", false, false},
        {"00000000000000", false, false},
        {"11.222.333/0001-8x", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TdtmBoleto::ValidarCPF(QString::fromLatin1(c.text)), c.cpf) << c.text;
        EXPECT_EQ(TdtmBoleto::ValidarCNPJ(QString::fromLatin1(c.text)), c.cnpj) << c.text;
    }
    EXPECT_EQ(TdtmBoleto::RemoverAcentos(u"Açougue São João"_s), u"Acougue Sao Joao"_s);
    EXPECT_EQ(TdtmBoleto::RemoverAcentos(u"Nº 5 ÊÇÑ"_s), u"Nº 5 ECN"_s);
    EXPECT_FALSE(boleto::SlipProgram::DocumentoSacadoValido(u"1234567890"_s));
    EXPECT_TRUE(boleto::SlipProgram::DocumentoSacadoValido(u"12345678909"_s));
    EXPECT_FALSE(TdtmBoleto::BancoParaTipoCobranca(7).has_value());
}

TEST(SlipPrintoutSettings, CopiesLogoAndFileName)
{
    boleto::TFscBoletoFCFortes p;
    p.SetNumCopias(0);
    EXPECT_EQ(p.NumCopias(), 1);
    EXPECT_EQ(boleto::TFscBoletoFCFortes::BankNumberText(341, 7), u"341-7"_s);
    EXPECT_EQ(boleto::TFscBoletoFCFortes::BankNumberText(1, 10), u"001-X"_s);
    p.SetDirLogo(u" /tmp/logos/ "_s);
    EXPECT_EQ(p.LogoFileName(756), u"/tmp/logos/756.bmp"_s);
    EXPECT_TRUE(p.LoadLogo(756).isNull());
    EXPECT_THROW(p.BuildDocument(), boleto::Error);
    boleto::TFscBoleto b;
    p.FscBoleto = &b;
    EXPECT_THROW(p.SavePdf(), boleto::Error);   // no file name
    p.SetNomeArquivo(u"/tmp/x/123"_s);
    EXPECT_THROW(p.SavePdf(), boleto::Error);   // no titles
    EXPECT_EQ(p.NomeArquivo(), u"/tmp/x/123.pdf"_s);
    EXPECT_EQ(p.Filtro, boleto::TFscBoletoFCFiltro::fiNenhum);
    EXPECT_TRUE(p.MostrarPreview);
}

// The component saves the slips as PDF through the printout linked to it,
// once the beneficiary's data are complete; the link goes both ways and
// either side going away clears it.
TEST_F(SlipProgramTest, ThePdfGoesThroughTheLinkedPrintoutAfterTheBeneficiaryCheck)
{
    boleto::SlipForm f = load(u"123"_s);
    ASSERT_TRUE(m_program->Gerar(f));
    boleto::TFscBoleto& b = m_program->component();
    ASSERT_EQ(b.FscBoletoFC(), &m_program->printout());
    const QString pdf = QDir(folder()).filePath(u"slips/link.pdf"_s);
    {
        boleto::TFscBoletoFCFortes other;
        b.SetFscBoletoFC(&other);
        EXPECT_EQ(other.FscBoleto, &b);
        EXPECT_EQ(m_program->printout().FscBoleto, nullptr);
        other.SetNomeArquivo(pdf);
        const QString name = b.Cedente().Nome;
        b.Cedente().Nome.clear();
        try {
            b.SavePdf();
            ADD_FAILURE() << "a beneficiary without a name was printed";
        } catch (const boleto::Error& e) {
            EXPECT_EQ(e.message(), u"Nome do cedente não informado"_s);
        }
        EXPECT_FALSE(QFile::exists(pdf));
        b.Cedente().Nome = name;
        EXPECT_EQ(b.SavePdf(), pdf);
        EXPECT_TRUE(QFile::exists(pdf));
    }
    EXPECT_EQ(b.FscBoletoFC(), nullptr);
    try {
        b.SavePdf();
        ADD_FAILURE() << "saved without a printout";
    } catch (const boleto::Error& e) {
        EXPECT_EQ(e.message(), u"Nenhum componente \"FscBoletoFC\" associado"_s);
    }
    b.SetFscBoletoFC(&m_program->printout());
}

// Without a configuration the program says so once at start (the load, then
// the component's set-up), and again at every later set-up.
TEST_F(SlipProgramTest, AMissingConfigurationIsToldOnceAtStart)
{
    sql(u"DELETE FROM tbBoletoConfiguracao"_s);
    responder->clear();
    boleto::SlipProgram program(nucleo(), db());
    program.LoadRecords();
    EXPECT_FALSE(program.ConfigurarComponenteBoleto());
    EXPECT_EQ(responder->texts().count(u"CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"_s), 1);
    EXPECT_FALSE(program.ConfigurarComponenteBoleto());
    EXPECT_EQ(responder->texts().count(u"CONFIGURAÇÃO DE BOLETO NÃO PREENCHIDA"_s), 2);
}

// The software house is printed up the margin of the standard layout's
// compensation slip, once a slip; the booklet has no side label.
TEST_F(SlipProgramTest, TheSoftwareHouseIsPrintedBesideTheCompensationSlip)
{
    m_program->printout().SoftwareHouse = u"Quorvel Sistemas"_s;
    const auto labels = [](const report::Document& doc) {
        int n = 0;
        for (const report::Page& p : doc.pages)
            for (const report::Item& it : p.items)
                if (it.kind == report::Item::Text && it.text == u"Quorvel Sistemas"_s && it.rotation == -90)
                    ++n;
        return n;
    };
    boleto::SlipForm f = load(u"123"_s);
    ASSERT_TRUE(m_program->Gerar(f));
    ASSERT_EQ(m_output->jobs.size(), 1);
    EXPECT_EQ(labels(m_output->jobs[0].doc), 3);
    sql(u"UPDATE tbBoletoConfiguracao SET LayoutPadrao = 'CARNE'"_s);
    f = load(u"123"_s);
    ASSERT_TRUE(m_program->Gerar(f));
    ASSERT_EQ(m_output->jobs.size(), 2);
    EXPECT_EQ(labels(m_output->jobs[1].doc), 0);
}

// Two workstations load the same new sale: the one that comes second, having
// found no slips before the first one's were written, creates none of its
// own; each instalment keeps one slip and one own number.
TEST_F(SlipProgramTest, ASaleLoadedOnTwoWorkstationsGetsItsRowsOnce)
{
    boleto::TdtmBoleto there(m_db->openAnother(u"otherWorkstation"_s));
    ASSERT_FALSE(there.ExisteBoletoDocumento(u"000123"_s, u"01"_s));
    load(u"123"_s);
    EXPECT_TRUE(there.GerarBoletosDoDocumento(u"000123"_s, u"01"_s, u"USUARIO"_s));
    EXPECT_EQ(value(u"SELECT COUNT(*) FROM tbBoleto"_s).toInt(), 3);
    EXPECT_EQ(value(u"SELECT COUNT(DISTINCT idxcr1) FROM tbBoleto"_s).toInt(), 3);
}

// Banco do Brasil by the length of its agreement (the beneficiary code of the
// settings): the slips of a sale are generated with every length the bank
// gives, the stored own number (eight digits) read as its number and written
// as the agreement's own-number field, seven digits after a four-digit
// agreement, five after a six-digit one, ten after a seven-digit one; and
// HSBC's CSB wallet, whose own number has five digits.
TEST_F(SlipProgramTest, NarrowOwnNumbersOfBancoDoBrasilAndHsbc)
{
    const struct {
        const char* agreement;
        int from, to;   // the own number of the detail record
        int width;      // of the number after the agreement
    } cases[] = {
        {"1234", 63, 73, 7},
        {"123456", 63, 73, 5},
        {"1234567", 64, 80, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.agreement);
        // the sale's slips made anew under this agreement
        db::exec(db(), u"DELETE FROM tbBoleto"_s);
        boleto::TdtmBoleto data(db());
        boleto::TBoletoConfiguracao config = data.CarregarConfiguracao(false);
        config.CodigoBanco = 5;
        config.CodigoCedente = QString::fromLatin1(c.agreement);
        config.CodigoCarteira = u"17"_s;
        data.GravarConfiguracaoBoleto(config);
        m_program = std::make_unique<boleto::SlipProgram>(nucleo(), db());
        m_program->LoadRecords();
        ASSERT_TRUE(m_program->ConfigurarComponenteBoleto());
        const boleto::SlipForm f = load(u"124"_s);
        ASSERT_EQ(f.ourNumber.size(), 8);
        boleto::GenerationResult out;
        ASSERT_TRUE(m_program->Gerar(f, &out)) << responder->texts().join(u" | "_s).toStdString();
        QFile rem(out.remittancePath);
        ASSERT_TRUE(rem.open(QIODevice::ReadOnly));
        const QList<QByteArray> lines = rem.readAll().split('\n');
        ASSERT_GE(lines.size(), 3);
        const QString number = QString::number(f.ourNumber.toInt()).rightJustified(c.width, u'0');
        EXPECT_EQ(QString::fromLatin1(lines.at(1).mid(c.from - 1, c.to - c.from + 1)), QLatin1String(c.agreement) + number);
    }

    // HSBC's CSB wallet holds five digits of own number as well
    db::exec(db(), u"DELETE FROM tbBoleto"_s);
    boleto::TdtmBoleto data(db());
    boleto::TBoletoConfiguracao config = data.CarregarConfiguracao(false);
    config.CodigoBanco = 4;
    config.CodigoCarteira = u"CSB"_s;
    data.GravarConfiguracaoBoleto(config);
    m_program = std::make_unique<boleto::SlipProgram>(nucleo(), db());
    m_program->LoadRecords();
    ASSERT_TRUE(m_program->ConfigurarComponenteBoleto());
    boleto::GenerationResult out;
    EXPECT_TRUE(m_program->Gerar(load(u"124"_s), &out)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_TRUE(QFile::exists(out.remittancePath));
}
