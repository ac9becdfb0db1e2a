// A small shop's month, end to end, on a database `versix --update` makes:
// the back office registers the shop and keys and imports its purchases,
// the attendance writes a pre-sale, the till sells a day (the pre-sale, a
// store-credit sale, a card sale, a cancelled coupon, its NFC-e against the
// stand-in SEFAZ over HTTPS, one in offline contingency sent later, the cash
// in and out and the readings), the back office lists the sales, bills and
// receives, reconciles the cash day and pays a supplier, and the month's EFD
// ICMS/IPI and Sintegra files are read back against their published layouts.
// Function 34 asks the stand-in SEFAZ the service's status. Last, two more
// tills, programs of their own on the same database, sell at the same time
// through the whole finalisation with an NFC-e each, and no number is taken
// twice. What one program writes is what the next
// one reads: every step checks the rows and values a shop would check.

#include "EfdStructureCheck.h"
#include "NFCeIssueFixture.h"

#include "attendance/AttendanceDocuments.h"
#include "attendance/AttendanceScreenRules.h"
#include "backoffice/catalogue/ProductRegister.h"
#include "backoffice/finance/TdmFinanceiro.h"
#include "backoffice/finance/cashbook/CashReconciliation.h"
#include "backoffice/finance/payables/PayablesList.h"
#include "backoffice/finance/payables/SettlementDialog.h"
#include "backoffice/finance/receivables/ReceivablesList.h"
#include "backoffice/finance/salesettlement/SalesSettlement.h"
#include "backoffice/general/Pickers.h"
#include "backoffice/general/ui/PickerDialogs.h"
#include "backoffice/purchasing/PurchaseItemEntry.h"
#include "backoffice/purchasing/PurchaseNote.h"
#include "backoffice/purchasing/PurchaseNoteOperations.h"
#include "backoffice/purchasing/PurchaseNotesList.h"
#include "backoffice/registers/Tdm2.h"
#include "backoffice/registers/Tdmclientes.h"
#include "backoffice/registers/TdmContabilista.h"
#include "backoffice/registers/TdtmCargo.h"
#include "backoffice/registers/TdtmEmpresa.h"
#include "backoffice/registers/TdtmTransportadora.h"
#include "backoffice/registers/TfrmClienteVAREJORules.h"
#include "backoffice/registers/TfrmEmpresaRules.h"
#include "backoffice/registers/TfrmFabricantesRules.h"
#include "backoffice/registers/TfrmcadauxiliaresRules.h"
#include "backoffice/registers/TfrmcadfuncionariosRules.h"
#include "backoffice/registers/TfrmfornecedoresRules.h"
#include "backoffice/registers/ui/TfrmIDCliente.h"
#include "backoffice/sales/DocumentList.h"
#include "backoffice/sales/TdtmFiscal.h"
#include "backoffice/sales/TdtmVenda.h"
#include "backoffice/general/WorkSessions.h"
#include "backoffice/sales/ui/TfrmListaNotas.h"
#include "backoffice/sales/ui/TfrmPagamento.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/stock/TdtmProduto.h"
#include "core/AppPaths.h"
#include "core/ComputerRegistration.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/ProgramIdentity.h"
#include "core/SecretStore.h"
#include "core/TNucleo.h"
#include "core/TWinini.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "core/TdmDataAccess.h"
#include "core/TdtmSistema.h"
#include "core/access/LoginHost.h"
#include "core/access/LoginSession.h"
#include "core/access/PasswordHash.h"
#include "core/access/ui/TfrmLogin.h"
#include "core/testing/ProgramRun.h"
#include "core/testing/ScriptedResponder.h"
#include "core/testing/TestDatabase.h"
#include "devices/tef/tests/TefManagerPeer.h"
#include "devices/till/SimulatedPrinter.h"
#include "dfe/component/FscConfiguracoesNFe.h"
#include "dfe/component/FscNFe.h"
#include "nfce/NFCeConsole.h"
#include "nfce/TdmNFCe.h"
#include "nfce/ui/TfrmListaNFCe.h"
#include "nfce/ui/TfrmLoginNFCe.h"
#include "programs/config/ParameterRow.h"
#include "programs/config/ui/ConfigWindows.h"
#include "nfce/ui/TillNfceHost.h"
#include "dfe/ssl/FscDFeSSL.h"
#include "dfe/testing/MockSefaz.h"
#include "dfe/xml/FscDFeUtil.h"
#include "dfe/xml/fscAuxiliar.h"
#include "dfe/xml/XmlDocument.h"
#include "pos/FiscalMenu.h"
#include "pos/SaleFinalisation.h"
#include "pos/TillCart.h"
#include "pos/TillCore.h"
#include "pos/TillFiscal.h"
#include "pos/TillSale.h"
#include "pos/TillSettings.h"
#include "backoffice/general/CurrentSale.h"
#include "pos/ui/FiscalMenuWindows.h"
#include "pos/ui/PontalvoStartup.h"
#include "pos/ui/ReadingDialogs.h"
#include "pos/ui/tests/TillScreenDriving.h"
#include "pos/ui/TfrmDataAbertura.h"
#include "pos/ui/TfrmDlgMovCaixaLoja.h"
#include "pos/ui/TfrmFundoTroco.h"
#include "pos/ui/TfrmOrcamento.h"
#include "pos/ui/TfrmListaPrevenda.h"
#include "pos/SaleScreenRules.h"
#include "pos/TillParameters.h"
#include "pos/MfeMonitor.h"
#include "pos/TdtmMFE.h"
#include "pos/tests/FakeMfe.h"
#include "programs/config/ParameterFields.h"
#include "programs/config/ParameterRow.h"
#include "attendance/AttendanceSettings.h"
#include "attendance/QuoteLines.h"
#include "attendance/ui/TfrmOrcamento.h"
#include "backoffice/shell/ui/ScreenTable.h"
#include "pos/ui/SaleScreenDialogs.h"
#include <QRegularExpression>
#include "programs/xmporta/XmlStaging.h"
#include "programs/xmporta/tests/SignedNotes.h"
#include "schema/Catalogue.h"
#include "schema/procedures/Procedures.h"
#include "schema/testing/TableRows.h"
#include "programs/livrofix/SpedFeeding.h"
#include "programs/livrofix/tests/LivrofixKeys.h"
#include "programs/livrofix/tests/MonthsEfd.h"
#include "programs/livrofix/ui/TfrmSpedFiscal.h"
#include "sped/efd/FscSPEDFiscal.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QSet>
#include <QComboBox>
#include <QToolButton>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace {

const QString kStore = u"01"_s;
const QString kCompany = u"0001"_s;   // "00" + the store
// the terms and the card kind the registers number after the seeded ones
const QString kCreditTerm = u"002"_s;
const QString kTefKind = u"05"_s;
const QString kTefTerm = u"003"_s;
const QString kTaxId = u"44555666000181"_s;
const QString kCustomer = u"0100000001"_s;   // the store's first customer code
const QString kSupplier = u"0001"_s;      // numbered by the supplier register
const QString kXmlSupplier = u"0002"_s;   // the supplier of the NF-e file
const QString kCoffee = u"000123"_s;      // ICMS 18 %
const QString kSoda = u"000456"_s;        // ICMS by tax substitution

Money units(qint64 n) { return Money::fromUnits(n); }
Money cents(qint64 n) { return Money::fromCents(n); }

// The purchase NF-e of the test data, dated this month, signed again with
// the supplier's certificate and authorised by SEFAZ's signed protocol,
// both made by the test authority.
QString datedSupplierNote(const QString& folder, const QDate& day)
{
    std::string xml = testpki::ReadFile(xmportatest::kFixture.toStdString());
    const auto replaceAll = [&](const std::string& a, const std::string& b) {
        for (size_t p; (p = xml.find(a)) != std::string::npos;)
            xml.replace(p, a.size(), b);
    };
    const std::string date = day.toString(u"yyyy-MM-dd"_s).toStdString();
    replaceAll("2019-12-03T09:15:00-03:00", date + "T09:15:00-03:00");
    replaceAll("2019-12-03T09:16:02-03:00", date + "T09:16:02-03:00");
    const std::string path = folder.toStdString() + "/nfe-compra.xml";
    testpki::WriteFile(path, xmportatest::asSent(xml, folder.toStdString()));
    return QString::fromStdString(path);
}

// The fields of one record of an EFD file, REG first.
QList<QList<QByteArray>> records(const QList<QByteArray>& lines, const char* reg)
{
    QList<QList<QByteArray>> out;
    for (const QByteArray& l : lines)
        if (efdtest::registerOf(l) == reg)
            out << l.split('|').mid(1);
    return out;
}

// A field of a Sintegra line by the manual's position (1-based) and size.
QString field(const QString& line, int position, int size) { return line.mid(position - 1, size); }

} // namespace

class ShopMonth : public ::testing::Test {
protected:
    void SetUp() override
    {
        passwordhash::setIterations(1000);
        // the NFC-e the till hosts, as pontalvo installs it
        nfceui::installTillNfce();
        ASSERT_TRUE(m_dir.isValid());
        m_db = std::make_unique<testdb::TestDatabase>();
        QDir(folder()).mkpath(u"req"_s);
        QDir(folder()).mkpath(u"resp"_s);
        writeConfig();
        // the shop's database, as `make run` makes it
        const testprog::Run update = testprog::run(QStringLiteral(VERSIX_PROGRAM), {u"--update"_s, u"--config"_s, configFile()}, folder());
        ASSERT_EQ(update.exitCode, 0) << update.err.toStdString();
        schema::installColumnWidths();
        // the programs' build is the database's
        QCoreApplication::setApplicationVersion(programidentity::buildVersion());
        apppaths::setProgramFolder(folder());
        apppaths::setDataFolder(folder());
        apppaths::setConfigOverride(QString());
        m_access = std::make_unique<TdmDataAccess>();
        m_nucleo = std::make_unique<TNucleo>();
        ASSERT_TRUE(m_nucleo->conexao().Connect(u"Marlune"_s)) << responder->texts().join(u" | "_s).toStdString();
        computers::ComputerRegistration(*m_nucleo, u"tbParametroSistema"_s);
        schema::procedures::installCaller();
        m_password = firstadmin::CreateFirstAdministrator(db());
        m_previousClock = tillcore::installClockSetter([](const QDateTime&) { return true; });
        m_host = std::make_unique<TillLoginHost>(nucleo());
        login::installHost(m_host.get());
        m_finance = std::make_unique<TdmFinanceiro>(nucleo());
        // a window nobody in this walk expects is named and closed
        m_guard.setInterval(500);
        QObject::connect(&m_guard, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_lastModal) {
                m_lastModal = modal;
                return;
            }
            m_lastModal = modal;
            QTimer::singleShot(3000, modal, [this, modal] {
                if (QApplication::activeModalWidget() != modal)
                    return;
                ADD_FAILURE() << "unanswered window " << modal->metaObject()->className() << " " << modal->windowTitle().toStdString()
                              << " after: " << said().toStdString();
                modal->close();
            });
        });
        m_guard.start();
        responder->clear();
    }
    void TearDown() override
    {
        m_sefaz.reset();
        login::installHost(nullptr);
        m_startup.reset();
        m_host.reset();
        m_finance.reset();
        tillcore::installClockSetter(m_previousClock);
        fscAuxiliar::GetTimeZoneConf().SetModoDeteccao(fscAuxiliar::tzSistema);
        m_nucleo.reset();
        m_access.reset();
        for (const QString& n : {Tconexao::mainConnectionName(), Tconexao::localConnectionName()})
            if (QSqlDatabase::contains(n))
                db::close(n);
        apppaths::setProgramFolder(QString());
        apppaths::setDataFolder(QString());
    }

    QString folder() const { return m_dir.path(); }
    QString configFile() const { return QDir(folder()).filePath(u"config.ini"_s); }
    void writeConfig()
    {
        const db::Settings& s = m_db->settings();
        QString text = u"[Conexao]\n"_s;
        if (s.engine == db::Engine::SQLite)
            text += u"Driver=SQLITE\nDatabase="_s + s.database + u"\n"_s;
        else
            text += u"Driver=PSQL\nServer=%1:%2\nDatabase=%3\nUSUARIO=%4\n"_s.arg(s.host).arg(s.port ? s.port : 5432).arg(s.database, s.user);
        text += testdb::passwordLine(s, folder()) + u"TI=1\n[ABERTURA]\nLOJA=01\n"_s;
        // make run's till: till "01" in checkout mode, no printer named; the TEF manager's folders
        text += u"[REDE]\nSELECIONACOMPUTADOR=0\n[Caixa]\nModo=CHECKOUT\nECF=NULO\n[TEF]\nDirReq=%1/req\nDirResp=%1/resp\n"_s.arg(folder());
        QFile f(configFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    }

    QSqlDatabase db() const { return m_db->db(); }
    TNucleo& nucleo() { return *m_nucleo; }
    TdmFinanceiro& fin() { return *m_finance; }
    void sql(const QString& text, const QVariantList& params = {}) { db::exec(db(), text, params); }
    QVariant value(const QString& text, const QVariantList& params = {}) { return db::scalar(db(), text, params); }
    Money money(const QString& text, const QVariantList& params = {}) { return Money::fromDb(value(text, params)); }
    int count(const QString& table, const QString& where = u"1=1"_s, const QVariantList& params = {})
    {
        return value(u"select count(*) from "_s + table + u" where "_s + where, params).toInt();
    }
    void insertRow(const QString& table, const QVariantMap& values) { testrows::insert(db(), table, values); }
    void setParameter(const QString& column, const QVariant& v) { sql(u"update tbParametroSistema set "_s + column + u" = ?"_s, {v}); }
    Money stock(const QString& product)
    {
        return money(u"select Atual from Estoq where Codloj = ? and Codprd = ?"_s, {kStore, product});
    }
    QString said() { return responder->texts().join(u" | "_s); }

    // ---------------------------------------------------------------- 1. the back office's registers

    // The company and store in São Paulo with its accountant, an operator
    // and a salesperson, the customer, the suppliers, and the two products
    // as the back office registers them, with their fiscal codes.
    void registerTheShop()
    {
        setParameter(u"idEstoqueAcabado"_s, kStore);
        setParameter(u"caixa"_s, u"01"_s);
        setParameter(u"terminal"_s, u"01"_s);
        setParameter(u"checkoutCFOP"_s, u"5102"_s);
        setParameter(u"IdEmitenteNFCE"_s, kCompany);
        setParameter(u"VersaoQrCodeNFCe"_s, 2);
        setParameter(u"GeralBalancaTruncarValor"_s, 0);
        // the accountant through the accountant register, numbered at its save
        {
            TdmContabilista accountants(nucleo());
            accountants.OpenAccountants(QString());
            accountants.Novo();
            for (const auto& [column, v] : std::initializer_list<std::pair<const char*, QString>>{
                     {"nome", u"CONTABIL PAULISTA"_s}, {"crc", u"SP123456"_s}, {"cpf", u"52998224725"_s}, {"cnpj", u"11222333000181"_s},
                     {"endereco", u"RUA DO CONTADOR"_s}, {"num", u"12"_s}, {"bairro", u"CENTRO"_s}, {"cep", u"01002000"_s},
                     {"email", u"contador@exemplo.com.br"_s}, {"cod_mun", u"3550308"_s}})
                accountants.record().set(QString::fromLatin1(column), v);
            responder->clear();
            ASSERT_TRUE(accountants.Salvar()) << accountants.failedField.toStdString() << " " << said().toStdString();
            ASSERT_EQ(accountants.record().key(), u"0001"_s);
        }
        // the company through the company register's rules, numbered at its save
        {
            TfrmEmpresaRules rules(nucleo());
            rules.FormShow();
            rules.Novo();
            const QVariantMap boxes{{u"Razsoc"_s, u"MERCADINHO BOA VISTA LTDA"_s}, {u"Nomfan"_s, u"BOA VISTA"_s},
                                    {u"CODCGC"_s, u"44.555.666/0001-81"_s}, {u"INSEST"_s, u"110.042.490.114"_s}, {u"CNAE"_s, u"4711-3/02"_s},
                                    {u"CRT"_s, u"3"_s}, {u"idPais"_s, 1058}, {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s},
                                    {u"ENDCOM"_s, u"RUA DAS FLORES"_s}, {u"Numero"_s, u"7"_s}, {u"BAIRRO"_s, u"CENTRO"_s},
                                    {u"CODCEP"_s, u"01001-000"_s}, {u"FONE01"_s, u"1133334444"_s}, {u"Responsavel"_s, u"ANA LIMA"_s},
                                    {u"idxcontab"_s, u"0001"_s}};
            for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
                rules.record().set(it.key(), it.value());
            responder->clear();
            ASSERT_TRUE(rules.Confirmar()) << rules.failedField.toStdString() << " " << said().toStdString();
            EXPECT_EQ(rules.company(), kCompany);
        }
        // the operator and the salesperson through the employee register,
        // under a role saved by the role register
        {
            TfrmcCargoRules roles(nucleo());
            roles.FormShow();
            roles.Novo();
            roles.txtDESCAR = u"vendedor"_s;
            responder->clear();
            ASSERT_TRUE(roles.Confirmar()) << said().toStdString();
            ASSERT_EQ(roles.txtCODCAR, u"001"_s);
            employee(u"00001"_s, u"ANA MARIA SOUZA"_s, u"ANA"_s);
            employee(u"00002"_s, u"ROBERTO LIMA"_s, u"BETO"_s);
            // the attendance's salesperson list at this workstation lists both
            QStringList listed;
            for (const QSqlRecord& r : OpenSalespeople(nucleo(), u"ATENDIMENTO"_s, nucleo().parametro().GetIdEstoqueAcabado()))
                listed << r.value(u"Codfun"_s).toString() + u' ' + r.value(u"Nomabv"_s).toString();
            EXPECT_EQ(listed, (QStringList{u"00001 ANA"_s, u"00002 BETO"_s})) << nucleo().parametro().GetIdEstoqueAcabado().toStdString();
        }
        // the customer through the customer register's rules: a new one
        // coded at the store's next code, its boxes typed and saved
        {
            Tdmclientes customers(nucleo());
            TfrmClienteVAREJORules rules(nucleo(), customers, u"WJX"_s, u"ADMINISTRADOR"_s, u"000"_s);
            rules.SetMode(TfrmClienteVAREJORules::Mode::New);
            rules.FormShow();
            ASSERT_TRUE(rules.inserting());
            EXPECT_EQ(rules.field(u"Codcli"_s).toString(), kCustomer);
            for (const auto& [column, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                     {"Nomcli", u"MARIA DA SILVA"_s}, {"CPF", u"52998224725"_s}, {"End1", u"RUA DOS PINHEIROS"_s}, {"Numero", u"100"_s},
                     {"Baidados", u"PINHEIROS"_s}, {"Cep1", u"05422-000"_s}, {"idPais", 1058}, {"idEstado", u"35"_s},
                     {"idCidade", u"50308"_s}, {"MesAnv", u"0"_s}, {"LimiteCred", units(1000).toDb()}})
                rules.setField(QString::fromLatin1(column), v);
            responder->clear();
            ASSERT_TRUE(rules.cmdSalvarClick()) << rules.missingField().toStdString() << " " << said().toStdString();
            EXPECT_EQ(count(u"Clientes"_s, u"Codcli = ? and CPF = '52998224725'"_s, {kCustomer}), 1);
        }
        // the suppliers through the supplier register's rules
        supplier(kSupplier, {{u"Razsoc"_s, u"DISTRIBUIDORA SUL LTDA"_s}, {u"Nomfan"_s, u"DISTRIBUIDORA SUL"_s}, {u"Cgc"_s, u"11444777000161"_s},
                             {u"idPais"_s, 1058}, {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s}, {u"End1"_s, u"RUA A"_s},
                             {u"NUMERO"_s, u"10"_s}, {u"Bairro"_s, u"CENTRO"_s}});
        supplier(kXmlSupplier, {{u"Razsoc"_s, u"CONFECCOES PAULISTA SA"_s}, {u"Nomfan"_s, u"CONFECCOES PAULISTA"_s},
                                {u"Cgc"_s, u"77888999000181"_s}, {u"idPais"_s, 1058}, {u"idEstado"_s, u"35"_s}, {u"idCidade"_s, u"50308"_s},
                                {u"End1"_s, u"AVENIDA INDUSTRIAL"_s}, {u"NUMERO"_s, u"1200"_s}, {u"Bairro"_s, u"BRAS"_s}});
        // the purchases' nature, the seeded 1102, renamed in the natures'
        // register as the shop keeps it
        {
            TfrmcadauxiliaresRules aux(nucleo());
            aux.FormShow();
            regfamily::RecordEditor& nature = aux.natures.record();
            ASSERT_TRUE(nature.locate(u"1102"_s));
            nature.beginEdit();
            nature.set(u"natureza"_s, u"compra para comercializacao"_s);
            ASSERT_TRUE(TfrmcadauxiliaresRules::ValidInOut(nature.text(u"TIPO"_s)));
            responder->clear();
            ASSERT_TRUE(aux.natures.Confirmar()) << said().toStdString();
            EXPECT_EQ(count(u"Natureza"_s, u"CFOP = '1102' and natureza = 'COMPRA PARA COMERCIALIZACAO' and TIPO = 'E'"_s), 1);
        }
        // the carrier through the carrier register, numbered at its save
        {
            TfrmTransportadoraRules carriers(nucleo());
            carriers.FormShow();
            carriers.Novo();
            for (const auto& [column, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                     {"Razsoc", u"TRANSPORTES RAPIDO LTDA"_s}, {"Nomfan", u"RAPIDO"_s}, {"Documento", u"33.344.455/0001-83"_s},
                     {"idPais", u"1058"_s}, {"idEstado", u"35"_s}, {"idCidade", u"50308"_s}, {"Endtrans", u"RODOVIA DOS BANDEIRANTES"_s},
                     {"Numero", u"1000"_s}, {"Bairro", u"JARAGUA"_s}, {"Cep", u"02998-000"_s}})
                carriers.boxes[QString::fromLatin1(column)] = v;
            responder->clear();
            ASSERT_TRUE(carriers.Confirmar()) << carriers.focusField.toStdString() << " " << said().toStdString();
            EXPECT_EQ(count(u"Transportadora"_s, u"Codtrans = '001' and Cgc = '33344455000183' and TipTransp = 1"_s), 1);
        }
        // the brand, the department and the section through their registers,
        // then the products through the product register
        {
            TfrmFabricantesRules makers(nucleo());
            makers.FormShow();
            makers.Novo();
            for (const auto& [column, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                     {"Razsoc", u"TORREFACAO PAULISTA LTDA"_s}, {"Nomfan", u"PAULISTA"_s}, {"idPais", 1058}, {"idEstado", u"35"_s},
                     {"idCidade", u"50308"_s}})
                makers.record().set(QString::fromLatin1(column), v);
            responder->clear();
            ASSERT_TRUE(makers.Confirmar()) << makers.failedField.toStdString() << " " << said().toStdString();
            ASSERT_EQ(makers.brands().size(), 1);
            m_brand = makers.brands().first().value(u"Codmar"_s).toString();
            TfrmcadauxiliaresRules aux(nucleo());
            aux.FormShow();
            aux.departments.Novo();
            aux.departments.record().set(u"Nomseg"_s, u"MERCEARIA"_s);
            ASSERT_TRUE(aux.departments.Confirmar()) << said().toStdString();
            m_department = aux.departments.record().key();
            aux.sections.Novo();
            aux.sections.record().set(u"Desgrp"_s, u"ALIMENTOS"_s);
            ASSERT_TRUE(aux.sections.Confirmar()) << said().toStdString();
            m_section = aux.sections.record().key();
        }
        product(kCoffee, u"000001"_s, u"CAFE TORRADO 500G"_s, u"10,5000"_s, u"09012100"_s, QString(), u"00"_s, u"18,00"_s);
        product(kSoda, u"000002"_s, u"REFRIGERANTE COLA 2L"_s, u"8,0000"_s, u"22021000"_s, u"0300700"_s, u"60"_s, u"0,00"_s);
        // the payment kinds and terms through the auxiliary registers: store
        // credit in three monthly instalments, of the seeded store-credit
        // kind, then a TEF card kind and its term
        {
            TfrmcadauxiliaresRules aux(nucleo());
            aux.FormShow();
            const auto term = [&](const QString& name, const QString& kind, const QString& instalments, const QString& expected) {
                aux.terms.Novo();
                regfamily::RecordEditor& t = aux.terms.record();
                t.set(u"Descri"_s, name);
                t.set(u"Codtip"_s, kind);
                aux.TermKindChosen(kind);
                t.set(u"QTDPRC"_s, instalments);
                t.set(u"NUMDIA"_s, u"30"_s);
                responder->clear();
                ASSERT_TRUE(aux.ConfirmTerm()) << aux.terms.failedField.toStdString() << " " << said().toStdString();
                EXPECT_EQ(t.key(), expected);
            };
            term(u"CREDIARIO 3X"_s, u"03"_s, u"3"_s, kCreditTerm);
            aux.NewKind();
            regfamily::RecordEditor& kind = aux.kinds.record();
            kind.set(u"NOMTIP"_s, u"CARTAO TEF"_s);
            kind.set(u"TipCart"_s, true);
            kind.set(u"Tef"_s, true);
            responder->clear();
            ASSERT_TRUE(aux.kinds.Confirmar()) << said().toStdString();
            ASSERT_EQ(kind.key(), kTefKind);
            aux.ReloadKindNames();
            term(u"CARTAO TEF"_s, kTefKind, u"1"_s, kTefTerm);
            EXPECT_EQ(count(u"Operac"_s, u"Codope = ? and Codtip = ? and QTDPRC = 1 and NUMDIA = 30 and TEF = 1"_s, {kTefTerm, kTefKind}), 1);
            EXPECT_EQ(count(u"Operac"_s, u"Codope = ? and Codtip = '03' and QTDPRC = 3 and NUMDIA = 30 and TEF = 0"_s, {kCreditTerm}), 1);
            EXPECT_EQ(count(u"Tipcrd"_s, u"CODTIP = ? and NOMTIP = 'CARTAO TEF' and TipCart = 1 and Tef = 1"_s, {kTefKind}), 1);
        }
        fin().InsertCashAccount(kCompany, QString(), u"CAIXA GERAL"_s, QDate::currentDate().addDays(-40), Money(), true);
    }
    // A supplier saved by the supplier register: a new record numbered at
    // its save, the boxes typed, confirmed through the register's checks.
    void supplier(const QString& expectedCode, const QVariantMap& boxes)
    {
        TfrmfornecedoresRules rules(nucleo());
        rules.FormShow();
        rules.Novo();
        for (auto it = boxes.cbegin(); it != boxes.cend(); ++it)
            rules.record().set(it.key(), it.value());
        responder->clear();
        ASSERT_TRUE(rules.Confirmar()) << rules.failedField.toStdString() << " " << said().toStdString();
        EXPECT_EQ(rules.record().key(), expectedCode);
        EXPECT_EQ(count(u"tbDistribuidor"_s, u"Codforn = ? and Cgc = ?"_s, {expectedCode, boxes.value(u"Cgc"_s)}), 1);
    }
    // An employee saved by the employee register: numbered at its save.
    void employee(const QString& expectedCode, const QString& name, const QString& nickname)
    {
        TfrmcadfuncionariosRules rules(nucleo());
        rules.FormShow();
        rules.Novo();
        for (const auto& [column, v] : std::initializer_list<std::pair<const char*, QString>>{
                 {"Nomfun", name}, {"Nomabv", nickname}, {"idEstado", u"35"_s}, {"idCidade", u"50308"_s}, {"Codcar", u"001"_s},
                 {"Codemp", kCompany}})
            rules.record().set(QString::fromLatin1(column), v);
        // "Local": the store as the register's list of companies gives it
        for (const QSqlRecord& c : rules.companies)
            if (c.value(u"Codemp"_s).toString() == kCompany)
                rules.record().set(u"Codloj"_s, c.value(u"Codloj"_s).toString());
        responder->clear();
        ASSERT_TRUE(rules.Confirmar()) << rules.failedField.toStdString() << " " << said().toStdString();
        EXPECT_EQ(rules.record().key(), expectedCode);
        EXPECT_EQ(count(u"tbFuncionarios"_s, u"Codfun = ? and Nomabv = ?"_s, {expectedCode, nickname}), 1);
    }
    // A product of the catalogue with no stock yet, saved by the product
    // register under its scanned bar code; the register numbers its line.
    // With `stock`, its opening stock typed in the register (a shop whose
    // parameter lets the register change it).
    void product(const QString& barcode, const QString& expectedLine, const QString& name, const QString& price, const QString& ncm,
                 const QString& cest, const QString& cst, const QString& icms, const QString& stock = QString())
    {
        TdtmProduto produto(nucleo());
        ProductRegister::Options options;
        options.user = u"ADMINISTRADOR"_s;
        options.profile = u"000"_s;
        options.stockEditable = !stock.isEmpty();
        ProductRegister rules(nucleo(), produto, options);
        rules.SetOpenMode(kStore, QString(), 0);
        rules.Show();
        ProductRegister::Fields& f = rules.f;
        f.description = name;
        f.unit = u"UN"_s;
        f.brand = m_brand;
        f.department = m_department;
        f.section = m_section;
        f.barcode = barcode;
        f.ncm = ncm;
        f.cest = cest;
        f.origin = u"0"_s;
        f.cstIcms = cst;
        f.icms = icms;
        f.cstIpi = u"99"_s;
        f.cstPis = u"99"_s;
        f.cstCofins = u"99"_s;
        f.cost = u"1,0000"_s;
        f.margin = u"0,0000"_s;
        f.price = price;
        f.fractioned = true;
        if (!stock.isEmpty())
            f.stock = stock;
        responder->clear();
        ASSERT_TRUE(rules.Save()) << said().toStdString();
        EXPECT_EQ(f.code, expectedLine);
        EXPECT_EQ(count(u"Prodto"_s, u"Codprd = ? and Codlin = ? and NCM = ?"_s, {barcode, expectedLine, ncm}), 1);
    }
    QString m_brand, m_department, m_section;

    // ---------------------------------------------------------------- the till

    // The administrator signs in (or authorises) at a login window.
    bool answerLogin(QWidget* modal)
    {
        auto* login = qobject_cast<TfrmLogin*>(modal);
        if (!login)
            return false;
        login->txtnome->setText(firstadmin::kUserName);
        login->txtsenha->setText(m_password);
        login->cmdOK->click();
        return true;
    }
    // Answers the modal dialogs of the start-up as a cashier would.
    void driveDialogs()
    {
        QObject::disconnect(&m_driver, &QTimer::timeout, nullptr, nullptr);
        m_driver.setInterval(20);
        QObject::connect(&m_driver, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (answerLogin(modal)) {
            } else if (auto* shift = qobject_cast<TfrmDlgMovCaixaLoja*>(modal)) {
                shift->edtOperador->setFocus();
                shift->edtOperador->setText(u"1"_s);
                QTest::keyClick(shift->edtOperador, Qt::Key_Return);
                shift->edtValor->setText(u"50,00"_s);
                shift->btnConfirmar->click();
            } else if (auto* date = qobject_cast<TfrmDataAbertura*>(modal)) {
                date->Data->setFocus();
                date->Data->setText(nucleo().GetServerDate().toString(u"dd/MM/yyyy"_s));
                QTest::keyClick(date->Data, Qt::Key_Return);
                QTest::keyClick(date->Hora, Qt::Key_Return);
            }
        });
        m_driver.start();
    }
    // The till started as pontalvo starts it, its dialogs answered; its
    // NFC-e console pointed at the stand-in SEFAZ.
    TfrmOrcamento* startTill()
    {
        m_startup = std::make_unique<PontalvoStartup>(nucleo());
        if (!m_startup->Run()) {
            ADD_FAILURE() << said().toStdString();
            return nullptr;
        }
        TfrmOrcamento* screen = m_startup->screen();
        m_host->setScreen(screen);
        screen->show();
        driveDialogs();
        const bool shown = screen->FormShow();
        m_driver.stop();
        if (!shown) {
            ADD_FAILURE() << said().toStdString();
            return nullptr;
        }
        screen->requestAccess = [](int, int, const QString&) { return true; };
        // a refused NFC-e is offered again and again: the walk stops it
        auto issue = screen->finalisation().issueElectronicDocument;
        screen->finalisation().issueElectronicDocument = [this, issue](int model, const QString& number, const QString& store,
                                                                      const QString& document, Money change) {
            if (++m_issues > 12) {
                ADD_FAILURE() << "the NFC-e of " << number.toStdString() << " is refused again and again: " << said().toStdString();
                return true;
            }
            return issue(model, number, store, document, change);
        };
        nfce::NFCeConsole& console = nfceList()->console();
        console.spool = [this](const QStringList& args) {
            m_spooled << args;
            return true;
        };
        console.settings.general.synchronisation = 0;
        return screen;
    }
    // An NFC-e till (model 8) in checkout mode, started with its NFC-e
    // settings, selling beyond the stock and with discounts up to 50 %.
    TfrmOrcamento* startNfceTill()
    {
        configureNfce();
        setParameter(u"ECF"_s, 8);
        setParameter(u"modoCaixa"_s, 0);
        setParameter(u"permiteEstoqueNegativo"_s, 1);
        setParameter(u"GeralDescontoValorMaximo"_s, 50);
        return startTill();
    }
    // The NFC-e settings of the till: the company's A1 certificate of the
    // test authority, production, São Paulo, the batch and its result.
    void configureNfce()
    {
        m_pki = (folder() + u"/pki"_s).toStdString();
        std::filesystem::create_directories(m_pki);
        m_cert = testpki::Make(m_pki, "empresa", "senha123", "MERCADINHO BOA VISTA LTDA", kTaxId.toStdString());
        m_server = dfetesting::MakeServerPki(m_pki, "sefaz", "AC SEFAZ TESTE", {"localhost"}, {"127.0.0.1"});
        WriteIniValues(configFile(), {{u"WebService"_s, u"Ambiente"_s, u"0"_s}, {u"WebService"_s, u"UF"_s, u"SP"_s},
                                      {u"WebService"_s, u"AguardarConsultaRet"_s, u"200"_s},
                                      {u"WebService"_s, u"IntervaloTentativas"_s, u"200"_s},
                                      {u"WebService"_s, u"AjustaAguardaConsultaRet"_s, u"0"_s},
                                      {u"WebService"_s, u"TimeOut"_s, u"10000"_s}, {u"Geral"_s, u"PathNFCe"_s, folder()},
                                      {u"Geral"_s, u"Processamento"_s, u"1"_s}, {u"NFCE"_s, u"CodigoBarras"_s, u"0"_s},
                                      {u"Certificado"_s, u"Caminho"_s, QString::fromStdString(m_cert.pfxPath)},
                                      {u"Certificado"_s, u"IdToken"_s, u"000001"_s},
                                      // the stand-in's authority, as a technician sets it
                                      {u"DFe"_s, u"CABundle"_s, QString::fromStdString(m_server.caPem)}});
        nucleo().winini().LoadConnectionKeys(u"config.ini"_s, true);
        nucleo().secrets().set(FscDFeSSL::TDFeSSL::CertificatePasswordSecret(kCompany, 0), u"senha123"_s);
        nucleo().secrets().set(FscDFe::TGeralConfNFe::CSCSecret(kCompany, 0), u"0123456789ABCDEF0123456789ABCDEF"_s);
    }
    // The stand-in SEFAZ with the replies of each service; the batch result
    // is written while the till awaits it, for the notes it has stored.
    void startSefaz(const std::map<std::string, std::vector<std::string>>& replies)
    {
        dfetesting::MockSefaz::Options o;
        o.server = m_server;
        o.clientCaPem = m_cert.caPem;
        for (const auto& [path, texts] : replies) {
            std::string files;
            for (const std::string& t : texts) {
                const std::string file = m_pki + "/reply" + std::to_string(++m_replies) + ".xml";
                testpki::WriteFile(file, production(t));
                files += (files.empty() ? "" : ";") + file;
            }
            o.replies[path] = files;
        }
        m_resultFile = m_pki + "/result" + std::to_string(++m_replies) + ".xml";
        testpki::WriteFile(m_resultFile, production(inProcess()));
        if (!o.replies.count("/ws/NFeRetAutorizacao4.asmx"))
            o.replies["/ws/NFeRetAutorizacao4.asmx"] = m_resultFile;
        m_sefaz.reset();
        m_sefaz = std::make_unique<dfetesting::MockSefaz>(o);
        pointConsoleAtSefaz();
    }
    void pointConsoleAtSefaz()
    {
        if (!m_startup)
            return;
        nfce::NFCeConsole& console = nfceList()->console();
        auto& conf = console.component().Configuracoes();
        conf.WebServices().Params = serviceParams();
        console.component().LoadServiceParams(false);
    }
    // The addresses of the stand-in's services (or of nothing listening).
    std::vector<std::string> serviceParams() const
    {
        const auto url = [&](const char* path) { return m_sefaz ? m_sefaz->url(path) : std::string("https://localhost:9/ws"); };
        std::vector<std::string> params;
        for (const char* section : {"[NFCe_SP_P]", "[NFCe_SP_H]"}) {
            params.push_back(section);
            params.push_back("NFeAutorizacao_4.00=" + url("/ws/NFeAutorizacao4.asmx"));
            params.push_back("NFeRetAutorizacao_4.00=" + url("/ws/NFeRetAutorizacao4.asmx"));
            params.push_back("NfeStatusServico_4.00=" + url("/ws/NFeStatusServico4.asmx"));
            params.push_back("NfeConsultaProtocolo_4.00=" + url("/ws/NFeConsultaProtocolo4.asmx"));
            params.push_back("NfeInutilizacao_4.00=" + url("/ws/NFeInutilizacao4.asmx"));
            params.push_back("RecepcaoEvento_4.00=" + url("/ws/NFeRecepcaoEvento4.asmx"));
            params.push_back("URL-QRCode=https://www.nfce.fazenda.sp.gov.br/qrcode");
            params.push_back("URL-ConsultaNFCe=https://www.nfce.fazenda.sp.gov.br/consulta");
        }
        return params;
    }
    // SEFAZ's replies of the production environment.
    static std::string production(std::string reply)
    {
        for (size_t p; (p = reply.find("<tpAmb>2</tpAmb>")) != std::string::npos;)
            reply.replace(p, 16, "<tpAmb>1</tpAmb>");
        return reply;
    }
    static std::string inProcess()
    {
        return nfcetest::soap("nfeResultMsg", "NFeRetAutorizacao4",
                              "<retConsReciNFe versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><tpAmb>2</tpAmb>"
                              "<verAplic>SP_NFCE_PL_009_V400</verAplic><nRec>351000000123456</nRec><cStat>105</cStat>"
                              "<xMotivo>Lote em processamento</xMotivo><cUF>35</cUF></retConsReciNFe>");
    }
    // The stand-in SEFAZ receiving the batches and answering its status,
    // with the clerk (running while it lives) that writes each stored
    // note's batch result as the till awaits it.
    std::unique_ptr<QTimer> authorisingSefaz()
    {
        auto clerk = std::make_unique<QTimer>();
        clerk->setInterval(20);
        QObject::connect(clerk.get(), &QTimer::timeout, [this] { answerStoredNotes(); });
        clerk->start();
        startSefaz({{"/ws/NFeAutorizacao4.asmx", {nfcetest::receivedReply()}},
                    {"/ws/NFeStatusServico4.asmx", {nfcetest::statusReply()}}});
        return clerk;
    }
    // The batch result of the notes stored and not yet authorised, written
    // where the stand-in reads it at the next query.
    void answerStoredNotes() { answerStoredNotes(db()); }
    void answerStoredNotes(QSqlDatabase c)
    {
        std::vector<std::pair<std::string, std::string>> keys;
        for (const QSqlRecord& r : db::fetchAll(c, u"select XML from tbNFCe where coalesce(CHAVE_ACESSO, '') = '' or SITUACAO <> ?"_s,
                                                {QString(nfce::kAuthorised)})) {
            const std::string xml = r.value(0).toString().toStdString();
            if (!nfcetest::keyOf(xml).empty())
                keys.emplace_back(nfcetest::keyOf(xml), nfcetest::tag(xml, "DigestValue"));
        }
        if (keys.empty())
            return;
        const std::string tmp = m_resultFile + ".tmp";
        testpki::WriteFile(tmp, production(nfcetest::batchResult(keys)));
        std::filesystem::rename(tmp, m_resultFile);
    }

    void key(TfrmOrcamento* screen, const QString& text)
    {
        screen->txtcod->setFocus();
        QTest::keyClicks(screen->txtcod, text);
        QTest::keyClick(screen->txtcod, Qt::Key_Return);
    }
    // n of the product: the quantity, "*", then its code.
    void quantity(TfrmOrcamento* screen, int n, const QString& code)
    {
        screen->txtcod->setFocus();
        QTest::keyClicks(screen->txtcod, QString::number(n));
        QTest::keyClick(screen->txtcod, Qt::Key_Asterisk);
        key(screen, code);
    }
    void pay(TfrmOrcamento* screen, const QString& operation, const QString& amount)
    {
        tilldriving::pay(screen, folder(), operation, amount);
    }
    // The payment function paid on store credit: the operation, the
    // customer found by name in the form's identification, then the
    // instalments, their term and interval typed, OK on the instalment grid.
    void payOnStoreCredit(TfrmOrcamento* screen, const QString& operation, int instalments)
    {
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = [&](QDialog& d) {
            auto* form = qobject_cast<TfrmPagamento*>(&d);
            if (!form) {
                previous(d);
                return;
            }
            form->show();
            QCoreApplication::processEvents();
            form->txtCodOpe->setFocus();
            QTest::keyClicks(form->txtCodOpe, operation);
            m_identify.start();
            QTest::keyClick(form->txtCodOpe, Qt::Key_Return);
            m_identify.stop();
            QTest::keyClick(form->txtVlrpag, Qt::Key_Return);
            for (auto [box, text] : {std::pair{form->txtQtdprc, QString::number(instalments)}, {form->txtPrazo, u"30"_s},
                                     {form->txtIntervalo, u"30"_s}}) {
                box->selectAll();
                QTest::keyClicks(box, text);
                QTest::keyClick(box, Qt::Key_Return);
            }
            if (form->isVisible())
                QTest::keyClick(form->cmdOK, Qt::Key_Return);
            if (form->isVisible())
                form->reject();
        };
        screen->RunFunction(7);
        pickers::shower() = previous;
    }
    // The month's EFD ICMS/IPI file of the store fed block by block (the
    // fiscal printers' days checked first) and written whole; its bytes.
    QByteArray monthsEfd(const QDate& from, const QDate& to)
    {
        const QStringList errors = livrofixtest::WriteMonthsEfd(db(), kStore, from, to, folder());
        EXPECT_TRUE(errors.isEmpty()) << errors.join(u" | "_s).toStdString();
        const QByteArray bytes = efdtest::readFile(QDir(folder()).filePath(u"SPED.TXT"_s));
        efdtest::expectReferences(bytes);
        return bytes;
    }
    // The month's EFD as livrofix's window writes it by default: block by
    // block as fed ("Gerar Concomitante"), each block's button pressed in
    // turn, closed by block 9; its bytes (empty when a button refused).
    QByteArray windowsEfd(const QDate& from, const QDate& to)
    {
        const QString path = QDir(folder()).filePath(u"SPED-JANELA.TXT"_s);
        spedappui::TfrmSpedFiscal w;
        spedapp::LivrofixSettings settings;
        settings.store = kStore;
        w.StartWith(db(), settings);
        livrofixtest::typePeriodAndFile(w, from, to, path);
        for (const char* name : {"btnB_0", "btnB_C", "btnB_D", "btnB_E", "btnB_H", "btnB_K", "btnB_1", "btnB_9"})
            if (!livrofixtest::press(w, name)) {
                ADD_FAILURE() << name << " " << said().toStdString();
                return {};
            }
        return efdtest::readFile(path);
    }
    // The sale registered last at the till.
    QString lastSale() { return value(u"select max(Numnfi) from Notven where Status = 1 and Cupom = 1"_s).toString(); }
    QString nfceOf(const QString& sale) { return value(u"select NumeroNF from Notven where Numnfi = ? and Status = 1"_s, {sale}).toString(); }

    ScopedResponder responder;
    QTemporaryDir m_dir;
    std::unique_ptr<testdb::TestDatabase> m_db;
    std::unique_ptr<TdmDataAccess> m_access;
    std::unique_ptr<TNucleo> m_nucleo;
    std::unique_ptr<TdmFinanceiro> m_finance;
    QString m_password;
    tillcore::ClockSetter m_previousClock;
    std::unique_ptr<TillLoginHost> m_host;
    // the NFC-e console window the till hosts
    nfceui::TfrmListaNFCe* nfceList()
    {
        auto* host = dynamic_cast<nfceui::TillNfceHost*>(m_startup->nfce());
        return host ? &host->list() : nullptr;
    }
    std::unique_ptr<PontalvoStartup> m_startup;
    QTimer m_driver, m_identify, m_guard;
    QWidget* m_lastModal = nullptr;
    QList<QStringList> m_spooled;
    std::string m_pki, m_resultFile;
    int m_replies = 0;
    int m_issues = 0;
    testpki::Certificate m_cert;
    dfetesting::ServerPki m_server;
    std::unique_ptr<dfetesting::MockSefaz> m_sefaz;
};

TEST_F(ShopMonth, GoodsInPresaleTillNfceReceivablesCashBookAndTheMonthsFiles)
{
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    const finance::Session office{u"Marlune"_s, u"ADMINISTRADOR"_s, u"000"_s};

    // ================================================================ 1. the back office
    registerTheShop();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(nucleo().parametro().GetIdEstoqueAcabado(), kStore);
    EXPECT_EQ(stock(kCoffee), Money());
    EXPECT_EQ(stock(kSoda), Money());

    // a supplier's purchase note keyed: 40 coffees at 6,00 and 24 sodas at 4,00,
    // two due dates; confirmed into stock, its payables made
    nucleo().SetUserName(u"ADMINISTRADOR"_s);
    // the supplier's NF-e 4455 of series 1, by its access key
    const std::string keyBody = "35" + today.toString(u"yyMM"_s).toStdString() + "11444777000161" + "55" + "001" + "000004455" + "1"
                                + "00004455";
    const QString supplierKey = QString::fromStdString(keyBody + std::to_string(FscDFeUtil::Modulo11(keyBody)));
    QString purchase;
    {
        PurchaseNote note(nucleo(), u"Marlune"_s);
        ASSERT_TRUE(note.LoadByMode(0));
        EXPECT_EQ(note.header().company, kCompany);
        note.header().supplier = kSupplier;
        note.header().cfop = u"1102"_s;
        note.header().carrier = u"001"_s;
        note.header().invoiceNumber = u"4455"_s;
        note.header().accessKey = supplierKey;
        ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved) << said().toStdString();
        const auto enter = [&](const QString& code, Money quantity, Money cost, const QString& ncm) {
            PurchaseItemEntry entry(nucleo(), note.Key());
            ASSERT_EQ(entry.ReadCode(code), purchaseentry::Lookup::Found) << code.toStdString();
            responder->yes();
            ASSERT_EQ(entry.Register(quantity, cost, units(50), purchaseentry::PriceOf(cost, units(50)), ncm),
                      purchaseentry::Registered::Written);
            note.Ativa_Consulta_ItensNotas();
        };
        enter(kCoffee, units(40), units(6), u"09012100"_s);
        enter(kSoda, units(24), units(4), u"22021000"_s);
        purchase = note.CurrentNumber();
        EXPECT_EQ(purchase, u"000001"_s);
        // the note's value in two instalments of 168,00
        for (int i = 0; i < 2; ++i) {
            note.header().instalments[i].due = today.addDays(30 * (i + 1)).toString(u"dd/MM/yyyy"_s);
            note.header().instalments[i].title = u"4455"_s;
            note.header().instalments[i].value = units(168).format(u"0.00");
        }
        ASSERT_EQ(note.Salvar(), purchase::SaveResult::Saved) << said().toStdString();
    }
    EXPECT_EQ(money(u"select Vlrnfi from Notven where Numnfi = ? and Status = 3"_s, {purchase}), units(336));
    {
        purchaselist::FilterState state;
        purchaselist::PurchaseNotesList list(nucleo(), state);
        purchaselist::PurchaseOperations ops(nucleo(), list, u"Marlune"_s, u"ADMINISTRADOR"_s, u"000"_s);
        list.Open(today);
        ASSERT_TRUE(list.Locate(purchase, today, kStore));
        responder->yes();
        ops.Confirm();
    }
    EXPECT_EQ(stock(kCoffee), units(40));
    EXPECT_EQ(stock(kSoda), units(24));
    EXPECT_EQ(value(u"select Cupom from Notven where Numnfi = ? and Status = 3"_s, {purchase}).toInt(), 1);
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Tipdoc = 'COMPRA' and Numdoc = ?"_s, {purchase}), 2);
    EXPECT_EQ(count(u"Duppag"_s, u"Codfab = ? and CODEMP = ?"_s, {kSupplier, kCompany}), 2);
    EXPECT_EQ(money(u"select sum(Vlrtit) from Duppag where Codfab = ?"_s, {kSupplier}), units(336));

    // the supplier's NF-e read by the XML importer: its three lines under
    // the registers they are filed with, the note written once
    QString imported;
    {
        insertRow(u"Segmento"_s, {{u"codseg"_s, u"01"_s}, {u"nomseg"_s, u"VESTUARIO"_s}});
        insertRow(u"Marcas"_s, {{u"codmar"_s, u"01"_s}, {u"descri"_s, u"PAULISTA"_s}});
        insertRow(u"Grupos"_s, {{u"codgrp"_s, u"01"_s}, {u"desgrp"_s, u"CAMISAS"_s}});
        insertRow(u"Linhas"_s, {{u"Codlin"_s, u"000101"_s}, {u"Nomlin"_s, u"CAMISA"_s}, {u"codseg"_s, u"01"_s}, {u"codmar"_s, u"01"_s},
                                {u"codgrp"_s, u"01"_s}, {u"Und"_s, u"UN"_s}, {u"NCM"_s, u"61091000"_s}});
        xmporta::XmlStaging staging(db(), false);
        xmportatest::trustTestAuthority(staging);
        ASSERT_TRUE(staging.LoadNote(datedSupplierNote(folder(), today))) << said().toStdString();
        for (int seq : {1, 2, 3}) {
            for (const auto& [column, v] : {std::pair{"Segmento", "01"}, std::pair{"Marca", "01"}, std::pair{"Grupo", "01"},
                                            std::pair{"UND", "UN"}, std::pair{"Codlin", "000101"}, std::pair{"Codtam", "U"}})
                staging.SetValue(seq, QString::fromLatin1(column), QString::fromLatin1(v));
            staging.SetValue(seq, u"Reffab"_s, u"REF-"_s + QString::number(seq));
        }
        ASSERT_TRUE(staging.Save().noteWritten) << said().toStdString();
        imported = value(u"select Numnfi from Notven where Status = 3 and ChaveNFe = ?"_s,
                         {u"35191277888999000181550010000456781000456782"_s})
                       .toString();
    }
    ASSERT_EQ(imported, u"000002"_s);
    EXPECT_EQ(value(u"select CodCli from Notven where Numnfi = ? and Status = 3"_s, {imported}).toString(), kXmlSupplier);
    EXPECT_EQ(money(u"select Vlrnfi from Notven where Numnfi = ? and Status = 3"_s, {imported}), units(1100));
    EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ? and Status = 3"_s, {imported}), 3);
    {
        purchaselist::FilterState state;
        purchaselist::PurchaseNotesList list(nucleo(), state);
        purchaselist::PurchaseOperations ops(nucleo(), list, u"Marlune"_s, u"ADMINISTRADOR"_s, u"000"_s);
        list.Open(today);
        ASSERT_TRUE(list.Locate(imported, today, kStore));
        responder->yes();
        ops.Confirm();
    }
    EXPECT_EQ(value(u"select Cupom from Notven where Numnfi = ? and Status = 3"_s, {imported}).toInt(), 1) << said().toStdString();
    // its items into stock
    EXPECT_EQ(count(u"tbMovEstoq"_s, u"Tipdoc = 'COMPRA' and Numdoc = ?"_s, {imported}), 3);

    // ================================================================ 2. the attendance's pre-sale
    // two coffees and a soda for the customer, 1,00 off, at the attendance's
    // workstation (no till of its own)
    QString presale;
    {
        setParameter(u"caixa"_s, QString());
        setParameter(u"modoCheckOut"_s, 1);
        setParameter(u"modoCaixa"_s, 1);
        setParameter(u"permiteEstoqueNegativo"_s, 0);
        login::session().systemName = u"ATENDIMENTO"_s;
        login::session().authoriserDiscountLimit = units(100);
        const QString session = worksessions::Register(db(), u"ATD"_s, u"01"_s, u"ATENDIMENTO"_s);
        TdtmSistema log(nucleo());
        TdtmVenda venda(nucleo());
        TdtmProduto produto(nucleo());
        Tdm2 carts(nucleo());
        TdtmEmpresa empresa(nucleo());
        TdtmFiscal fiscal(nucleo());
        Tdmclientes clientes(nucleo());
        attendance::AttendanceScreenRules rules(nucleo(), log, venda, produto, carts, empresa, fiscal, clientes, fin(), session);
        rules.lines().requestAccess = [](int, int, const QString&) { return true; };
        rules.ResetSale();
        rules.state().salespersonCode = u"00002"_s;
        rules.state().salespersonName = u"BETO"_s;
        ASSERT_TRUE(rules.totals().LoadCustomer(kCustomer));
        rules.entry().CodeBoxEnter(u"123"_s);
        rules.entry().CodeBoxEnter(u"123"_s);
        rules.entry().CodeBoxEnter(u"456"_s);
        rules.lines().SpreadDiscountOverCartLines(false, units(1));
        rules.totals().RecalculateSaleTotals();
        ASSERT_EQ(rules.state().figures.gross, units(29)) << said().toStdString();
        ASSERT_EQ(rules.state().figures.netTotal(), units(28));
        presale = attendance::DocumentWriter(nucleo(), db(), attendance::WriterContext::of(nucleo(), rules.state()), rules.state())
                      .Gera_Documento();
        login::session().systemName = QString();
        setParameter(u"caixa"_s, u"01"_s);
    }
    ASSERT_FALSE(presale.isEmpty());
    {
        const auto head = db::fetchOne(db(), u"select Status, coalesce(Cupom, 0), Vlrnfi, Descon, Codcli, Codven from Notven where Numnfi = ? and Status = 1"_s,
                                       {presale});
        ASSERT_TRUE(head);
        EXPECT_EQ(head->value(0).toInt(), 1);
        EXPECT_EQ(head->value(1).toInt(), 0);
        EXPECT_EQ(Money::fromDb(head->value(2)), units(28));
        EXPECT_EQ(Money::fromDb(head->value(3)), units(1));
        EXPECT_EQ(head->value(4).toString(), kCustomer);
        EXPECT_EQ(head->value(5).toString(), u"00002"_s);
        EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ? and Status = 1"_s, {presale}), 2);
        // a pre-sale moves no stock until the till takes it
        EXPECT_EQ(stock(kCoffee), units(40));
    }

    // ================================================================ 3. the till's first cash day, on NFC-e
    configureNfce();
    setParameter(u"ECF"_s, 8);
    setParameter(u"modoCaixa"_s, 1);
    TfrmOrcamento* screen = startTill();
    ASSERT_TRUE(screen);
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Horfch is null and IDCaixa = '01'"_s), 1);
    // the identification window of the payment form: the customer by name
    m_identify.setInterval(20);
    QObject::connect(&m_identify, &QTimer::timeout, [&] {
        if (auto* id = qobject_cast<TfrmIDCliente*>(QApplication::activeModalWidget())) {
            id->txtNome->setText(u"MARIA"_s);
            id->txtEmpresa->setFocus();
            QTest::keyClick(id->txtEmpresa, Qt::Key_Return);
            if (id->grid()->rowCount() > 0) {
                id->grid()->setFocus();
                QTest::keyClick(id->grid(), Qt::Key_Return);
            }
        }
    });
    // the batch result is answered while the till awaits it
    const std::unique_ptr<QTimer> sefazClerk = authorisingSefaz();

    // 3.1 the pre-sale recalled and paid with 30,00 in cash: 2,00 of change,
    // its NFC-e authorised
    key(screen, presale);
    ASSERT_EQ(screen->lblAviso->text(), u"CUPOM FISCAL ABERTO"_s) << said().toStdString();
    pay(screen, u"1"_s, u"30,00"_s);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    EXPECT_EQ(value(u"select Cupom from Notven where Numnfi = ? and Status = 1"_s, {presale}).toInt(), 1);
    EXPECT_EQ(money(u"select Troco from Notven3 where Numnfi = ?"_s, {presale}), units(2));
    EXPECT_EQ(stock(kCoffee), units(38));
    EXPECT_EQ(stock(kSoda), units(23));
    const QString firstNfce = nfceOf(presale);
    EXPECT_EQ(firstNfce, u"000000001"_s) << said().toStdString();
    EXPECT_EQ(value(u"select SITUACAO from tbNFCe where NUMNFCe = ?"_s, {firstNfce}).toString(), QString(nfce::kAuthorised));
    const QString firstKey = value(u"select CHAVE_ACESSO from tbNFCe where NUMNFCe = ?"_s, {firstNfce}).toString();
    EXPECT_EQ(firstKey.size(), 44);
    EXPECT_TRUE(firstKey.startsWith(u"35"_s + today.toString(u"yyMM"_s) + kTaxId + u"65"_s)) << firstKey.toStdString();

    // the other sales are keyed at the till
    setParameter(u"modoCaixa"_s, 0);

    // 3.2 a card sale through the TEF manager: one soda
    {
        TefManagerPeer peer(folder() + u"/req"_s, folder() + u"/resp"_s);
        key(screen, u"456"_s);
        pay(screen, QString::number(kTefTerm.toInt()), QString());
        EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
        EXPECT_TRUE(peer.kinds().contains(u"CRT"_s)) << peer.kinds().join(u',').toStdString();
    }
    const QString cardSale = lastSale();
    EXPECT_NE(cardSale, presale);
    // the till's first number of its own: the pre-sale it finalised keeps the
    // store's number and takes none of the till's
    EXPECT_EQ(cardSale, u"010001"_s);
    EXPECT_EQ(money(u"select Vlrnfi from Notven where Numnfi = ? and Status = 1"_s, {cardSale}), units(8));
    EXPECT_EQ(count(u"Notven3"_s, u"Numnfi = ? and Codope = ?"_s, {cardSale, kTefTerm}), 1);
    EXPECT_EQ(nfceOf(cardSale), u"000000002"_s) << said().toStdString();

    // 3.3 a coupon cancelled with its item keyed
    key(screen, u"123"_s);
    ASSERT_EQ(count(u"Orc2"_s, u"sessao = ?"_s, {TillSettings::instance().sessionId}), 1);
    responder->yes();
    screen->RunFunction(27);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    EXPECT_EQ(count(u"Orc2"_s, u"sessao = ?"_s, {TillSettings::instance().sessionId}), 0);
    // the finished card sale keeps its document and its stock: its NFC-e stands
    EXPECT_EQ(value(u"select coalesce(Cancelado, 0) from Notven where Numnfi = ? and Status = 1"_s, {cardSale}).toInt(), 0);
    EXPECT_EQ(stock(kSoda), units(22));

    // 3.4 SEFAZ out of reach: the customer's store-credit sale of three
    // coffees in three instalments goes in offline contingency
    m_sefaz.reset();
    pointConsoleAtSefaz();
    key(screen, u"123"_s);
    key(screen, u"123"_s);
    key(screen, u"123"_s);
    responder->clear();
    responder->no();   // "Tentar Mais Tarde"
    payOnStoreCredit(screen, QString::number(kCreditTerm.toInt()), 3);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    const QString creditSale = lastSale();
    EXPECT_NE(creditSale, cardSale);
    EXPECT_EQ(value(u"select Codcli from Notven where Numnfi = ? and Status = 1"_s, {creditSale}).toString(), kCustomer);
    EXPECT_EQ(money(u"select Vlrnfi from Notven where Numnfi = ? and Status = 1"_s, {creditSale}), cents(3150));
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Numnfi = ? and Codcli = ?"_s, {creditSale, kCustomer}), 3);
    EXPECT_EQ(nfceOf(creditSale), u"CT-000003"_s) << said().toStdString();
    EXPECT_EQ(value(u"select TIPO from tbNFCe where NUMNFCe = '000000003'"_s).toString(), u"CONTIG.NFCe"_s);

    // 3.5 SEFAZ back: the contingency note is sent and authorised
    {
        const std::string xml = value(u"select XML from tbNFCe where NUMNFCe = '000000003'"_s).toString().toStdString();
        const std::string k = nfcetest::keyOf(xml), d = nfcetest::tag(xml, "DigestValue");
        EXPECT_EQ(nfcetest::tag(xml, "tpEmis"), "9");
        startSefaz({{"/ws/NFeStatusServico4.asmx", {nfcetest::statusReply()}},
                    {"/ws/NFeAutorizacao4.asmx", {nfcetest::receivedReply()}},
                    {"/ws/NFeRetAutorizacao4.asmx", {nfcetest::batchResult({{k, d}})}},
                    {"/ws/NFeConsultaProtocolo4.asmx", {nfcetest::consultation(k, d, 100, "Autorizado o uso da NF-e")}}});
        screen->sale().nfceContingency = false;
        nfceList()->console().AutomaticTick();
        pointConsoleAtSefaz();
    }
    EXPECT_EQ(value(u"select SITUACAO from tbNFCe where NUMNFCe = '000000003'"_s).toString(), QString(nfce::kAuthorised)) << said().toStdString();
    // the sale's number is the note's, its contingency mark gone
    EXPECT_EQ(nfceOf(creditSale), u"000000003"_s);
    EXPECT_EQ(count(u"tbNFCe"_s, u"SITUACAO = ?"_s, {QString(nfce::kAuthorised)}), 3);

    // function 34 asks SEFAZ the NFC-e service's status: in operation, the
    // on-line picture; out of reach, the cashier is told and the console
    // goes into contingency with the off-line picture; back, on line again
    {
        const auto online = [screen] { return screen->imgOnline->isVisibleTo(screen) && !screen->imgOffline->isVisibleTo(screen); };
        const auto mode = [this] { return nfceList()->console().settings.general.emissionForm; };
        startSefaz({{"/ws/NFeStatusServico4.asmx", {nfcetest::statusReply()}}});
        responder->clear();
        screen->RunFunction(34);
        EXPECT_TRUE(online()) << said().toStdString();
        EXPECT_EQ(mode(), 0);
        EXPECT_TRUE(responder->texts().isEmpty()) << said().toStdString();
        m_sefaz.reset();
        pointConsoleAtSefaz();
        screen->RunFunction(34);
        EXPECT_FALSE(online());
        EXPECT_TRUE(screen->imgOffline->isVisibleTo(screen));
        EXPECT_EQ(mode(), 5);
        EXPECT_TRUE(said().startsWith(u"CONEXÃO FALHOU!"_s)) << said().toStdString();
        startSefaz({{"/ws/NFeStatusServico4.asmx", {nfcetest::statusReply()}}});
        screen->RunFunction(34);
        EXPECT_TRUE(online()) << said().toStdString();
        EXPECT_EQ(mode(), 0);
    }

    // 3.6 the cash in and out from the fiscal menu, the X reading
    tilldriving::answerFund(m_driver, u"30,00"_s);
    responder->clear();
    tilldriving::fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(u"Suprimento de Caixa"_s)->click(); });
    tilldriving::answerFund(m_driver, u"20,00"_s);
    tilldriving::fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(u"Sangria"_s)->click(); });
    m_driver.stop();
    EXPECT_EQ(money(u"select sum(Valor) from tbMovCaixaLoja where Tipmov = 'E' and Suprimento = 1"_s), units(80));
    EXPECT_EQ(money(u"select sum(Valor) from tbMovCaixaLoja where Tipmov = 'S'"_s), units(20));
    responder->clear();
    tilldriving::fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(u"Leitura X"_s)->click(); });
    // an NFC-e till has no printer to read
    EXPECT_EQ(responder->texts(), QStringList{FiscalMenuRules::NoPrinterText()});

    // 3.7 the shift closed from the menu; the Z reading closes the day
    tilldriving::answerFund(m_driver, u"0,00"_s);
    tilldriving::fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(u"Encerrar Turno"_s)->click(); });
    m_driver.stop();
    sefazClerk->stop();
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Horfch is null"_s), 0);
    // the shift closed, the till goes on: the Z is read in the same sitting
    EXPECT_FALSE(nucleo().TerminationRequested());
    {
        const zdialogs::Windows readings = installReadingWindows([](QDialog& d) {
            if (auto* z = qobject_cast<TFrmDatLeitZ*>(&d))
                z->btnOk->click();
        });
        FiscalMenuRules menu(nucleo(), screen->fiscal().dispatcher(), screen->sale(), [](int, int, const QString&) { return true; });
        responder->yes();
        EXPECT_EQ(menu.ZReduction(), u"OK"_s) << said().toStdString();
        zdialogs::install(readings);
    }
    EXPECT_EQ(count(u"tbLogSystem"_s, u"Operacao = ?"_s, {u"Encerramento do Dia no Caixa:01"_s}), 1);

    // the day's rows
    const Money day = units(28) + units(8) + cents(3150);
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1 and Cupom = 1 and coalesce(Cancelado, 0) = 0"_s), 3);
    EXPECT_EQ(money(u"select sum(Vlrnfi) from Notven where Status = 1"_s), day);
    EXPECT_EQ(money(u"select sum(Vlrpag - coalesce(Troco, 0)) from Notven3"_s), day);
    EXPECT_EQ(count(u"Orc2"_s), 0);
    EXPECT_EQ(count(u"tbPagamento"_s), 0);
    EXPECT_EQ(stock(kCoffee), units(35));
    EXPECT_EQ(stock(kSoda), units(22));
    m_host->setScreen(nullptr);
    m_startup.reset();
    TillSettings::instance() = TillSettings();

    // ================================================================ 4. the back office's month
    // the day's sales in the document list
    {
        documentlist::DocumentList list(nucleo());
        list.Defaults(today);
        list.filters().from = monthStart;
        list.filters().to = today;
        list.filters().till.clear();
        list.filters().operatorCode.clear();
        list.RefreshAll();
        QSet<QString> confirmed;
        for (const QSqlRecord& r : list.rows(documentlist::Confirmed))
            confirmed << r.value(u"Numnfi"_s).toString();
        EXPECT_EQ(confirmed, (QSet<QString>{presale, cardSale, creditSale}));
        EXPECT_EQ(list.rows(documentlist::Nfce).size(), 3);
        EXPECT_TRUE(list.rows(documentlist::Pending).isEmpty());
        EXPECT_EQ(documentlist::TotalsText(documentlist::Confirmed, list.rows(documentlist::Confirmed)),
                  u"Notas: 3 Total: "_s + day.format(u"###,###,##0.00") + u" Ticket Médio: "_s + day.div(units(3)).round2().format(u"###,###,##0.00")
                      + u" "_s);
    }

    // the store-credit sale billed into the customer's title of three
    // instalments; the first received at the shop's cash account
    {
        salesettlement::SalesSettlement billing(nucleo(), fin(), office, salesettlement::Kind::StoreCredit);
        ASSERT_TRUE(billing.List(kCompany, today, today)) << responder->lastText().toStdString();
        EXPECT_EQ(billing.rows().size(), 3);
        responder->yes();
        ASSERT_TRUE(billing.Confirm()) << said().toStdString();
    }
    const QList<QSqlRecord> parts = db::fetchAll(
        db(), u"select i.idxcr1, i.Valor, i.Venc from tbContas01 i join tbContas00 t on t.idxcr0 = i.idxcr0 where t.NumLote = ? and i.Codcli = ? "
              "order by i.NumParc"_s,
        {creditSale, kCustomer});
    ASSERT_EQ(parts.size(), 3);
    {
        Money total;
        for (const QSqlRecord& p : parts)
            total += Money::fromDb(p.value(1));
        EXPECT_EQ(total, cents(3150));
        EXPECT_EQ(Money::fromDb(parts[0].value(1)), cents(1050));
        receivables::ReceivablesList list(nucleo(), fin(), office);
        list.Open(db::toDate(parts[0].value(2)));
        int row = -1;
        for (int i = 0; i < list.rows().rows.size(); ++i)
            if (list.rows().rows.at(i).value(u"idxcr1"_s).toInt() == parts[0].value(0).toInt())
                row = i;
        ASSERT_GE(row, 0);
        ASSERT_TRUE(list.PrepareSettlement({row}));
        settlement::SettlementDialog receipt(nucleo(), fin(), office, {list.rows().rows.at(row)}, list.rows().rows.at(row));
        receipt.Open(today, true);
        ASSERT_TRUE(receipt.LeavePaid(u"10,50"_s));
        ASSERT_TRUE(receipt.Confirm(kCompany, u"001"_s, u"REC1"_s, QString())) << said().toStdString();
    }
    EXPECT_EQ(value(u"select Status from tbContas01 where idxcr1 = ?"_s, {parts[0].value(0)}).toInt(), 1);
    EXPECT_EQ(count(u"tbContas01"_s, u"Codcli = ? and Status = 0"_s, {kCustomer}), 2);

    // the till's cash day reconciled into the company's cash account
    {
        cashbook::CashReconciliation reconciliation(nucleo(), fin(), {u"Marlune"_s, u"ADMINISTRADOR"_s, u"000"_s});
        ASSERT_TRUE(reconciliation.Search(kCompany, u"00001"_s, today)) << said().toStdString();
        // the cash sale (30,00 less 2,00 of change) less the withdrawal; the
        // float and the supply are the change fund, not the day's cash
        EXPECT_EQ(reconciliation.balance(), units(8)) << reconciliation.TotalText().toStdString();
        QStringList lines;
        for (TdmFinanceiro::ReconciliationLine& l : reconciliation.lines()) {
            lines << l.description + u' ' + l.value.format(u"0.00");
            l.account = u"000101"_s;
        }
        EXPECT_EQ(lines, (QStringList{u"VENDAS EM DINHEIRO 28,00"_s, u"SANGRIA -20,00"_s}));
        ASSERT_TRUE(reconciliation.Post(kCompany, u"00001"_s, today)) << said().toStdString();
        EXPECT_FALSE(reconciliation.Search(kCompany, u"00001"_s, today));
    }
    EXPECT_EQ(fin().GetCashAccountBalance(kCompany, today), units(8) + cents(1050));

    // the first payable of the purchase paid from the cash account
    {
        payables::Criteria criteria;
        payables::ListState state;
        payables::PayablesList list(nucleo(), fin(), office, criteria, state);
        list.Open(today.addDays(30));
        ASSERT_FALSE(list.rows().rows.isEmpty()) << said().toStdString();
        // authorised to be paid, then paid
        list.ToggleAuthorisation({0});
        ASSERT_TRUE(list.PrepareSettlement({0})) << said().toStdString();
        settlement::SettlementDialog payment(nucleo(), fin(), office, {list.rows().rows.at(0)}, list.rows().rows.at(0));
        payment.Open(today, true);
        EXPECT_EQ(payment.total(), units(168));
        ASSERT_TRUE(payment.LeavePaid(u"168,00"_s));
        ASSERT_TRUE(payment.Confirm(kCompany, u"001"_s, u"PG1"_s, QString())) << said().toStdString();
    }
    EXPECT_EQ(count(u"Duppag"_s, u"Codfab = ? and status = 1"_s, {kSupplier}), 1);
    EXPECT_EQ(fin().GetCashAccountBalance(kCompany, today), units(8) + cents(1050) - units(168));

    // ================================================================ 5. the month's files
    // the EFD ICMS/IPI of the month, read back against the layout
    {
        const QByteArray bytes = monthsEfd(monthStart, monthEnd);
        efdtest::expectStructure(bytes);
        const QList<QByteArray> lines = efdtest::fileLines(bytes);
        // 0000: the establishment of São Paulo, the layout of the period
        const auto r0000 = records(lines, "0000");
        ASSERT_EQ(r0000.size(), 1);
        EXPECT_EQ(r0000[0][6], kTaxId.toLatin1());
        EXPECT_EQ(r0000[0][8], "SP");
        EXPECT_EQ(r0000[0][10], "3550308");
        ASSERT_EQ(records(lines, "0100").size(), 1);
        EXPECT_EQ(records(lines, "0100")[0][1], "CONTABIL PAULISTA");
        // C100: the two purchases (entries of third parties) and the three
        // NFC-e (model 65, own issue, cash), without C170 for the NFC-e
        const auto c100 = records(lines, "C100");
        QStringList purchases, sales;
        for (const auto& f : c100) {
            if (f[1] == "0")
                purchases << QString::fromLatin1(f[8]) + u' ' + QString::fromLatin1(f[11]);
            else if (f[4] == "65")
                sales << QString::fromLatin1(f[7]) + u' ' + QString::fromLatin1(f[11]) + u' ' + QString::fromLatin1(f[8]).left(20);
        }
        EXPECT_EQ(purchases.size(), 2) << purchases.join(u'|').toStdString();
        EXPECT_TRUE(purchases.contains(supplierKey + u" 336,00"_s)) << purchases.join(u'|').toStdString();
        EXPECT_TRUE(purchases.contains(u"35191277888999000181550010000456781000456782 1100,00"_s)) << purchases.join(u'|').toStdString();
        EXPECT_EQ(sales.size(), 3) << sales.join(u'|').toStdString();
        for (const auto& [number, total] : {std::pair{"000000001", "28,00"}, std::pair{"000000002", "8,00"}, std::pair{"000000003", "31,50"}})
            EXPECT_TRUE(sales.contains(QString::fromLatin1(number) + u' ' + QString::fromLatin1(total) + u' '
                                       + value(u"select CHAVE_ACESSO from tbNFCe where NUMNFCe = ?"_s, {QString::fromLatin1(number)})
                                             .toString()
                                             .left(20)))
                << number << " " << sales.join(u'|').toStdString();
        // the items of the keyed purchase and of the imported one
        EXPECT_EQ(records(lines, "C170").size(), 5);
        // the inventory is not required: block H without data
        ASSERT_EQ(records(lines, "H001").size(), 1);
        EXPECT_EQ(records(lines, "H001")[0][1], "1");
    }

    // the Sintegra file of the month from the document list
    {
        TfrmListaNotas window(nucleo());
        const QString path = QDir(folder()).filePath(u"Sintegra.Txt"_s);
        window.chooseSintegraFile = [&path] { return path; };
        window.openFile = [](const QString&) {};
        window.edDataIni->setDate(monthStart);
        window.edDataFim->setDate(monthEnd);
        window.edLoja->setText(kStore);
        responder->clear();
        window.WriteSintegra();
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << said().toStdString();
        const QByteArray all = f.readAll();
        EXPECT_TRUE(all.endsWith("\r\n"));
        QStringList file = QString::fromLatin1(all).split(u"\r\n"_s);
        file.removeLast();
        ASSERT_GE(file.size(), 3);
        QMap<QString, int> counts;
        for (const QString& l : file) {
            EXPECT_EQ(l.size(), 126) << l.toStdString();
            counts[l.left(2)] += 1;
        }
        EXPECT_EQ(field(file.first(), 1, 2), u"10"_s);
        EXPECT_EQ(field(file.first(), 3, 14), kTaxId);
        EXPECT_EQ(field(file.first(), 108, 16), monthStart.toString(u"yyyyMMdd"_s) + monthEnd.toString(u"yyyyMMdd"_s));
        EXPECT_EQ(field(file.at(1), 1, 2), u"11"_s);
        // 90: the pairs of type and count from position 31, "99" the lines
        // of the file, the number of type-90 lines in 126
        const QString r90 = file.last();
        ASSERT_EQ(field(r90, 1, 2), u"90"_s);
        EXPECT_EQ(field(r90, 3, 14), kTaxId);
        QMap<QString, int> declared;
        for (int p = 31; p + 10 <= 125; p += 10) {
            const QString pair = field(r90, p, 10);
            if (pair.trimmed().isEmpty())
                break;
            declared[pair.left(2)] = pair.mid(2).toInt();
        }
        EXPECT_EQ(declared.value(u"99"_s), file.size());
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.key() != u"10"_s && it.key() != u"11"_s && it.key() != u"90"_s) {
                EXPECT_EQ(declared.value(it.key()), it.value()) << it.key().toStdString();
            }
        }
        EXPECT_EQ(field(r90, 126, 1), u"1"_s);
        // the month's sales are NFC-e, none a coupon of a fiscal printer
        EXPECT_EQ(counts.value(u"60"_s), 0);
        EXPECT_EQ(counts.value(u"75"_s), 0);
        EXPECT_EQ(file.size(), 3);
    }

    // ================================================================ 6. two tills at once
    // the shop's two other tills, "02" and "03", each a workstation of its
    // own (its program folder's configuration: terminal index 2 and 3 of
    // this computer), registered by their programs' start and set up as
    // the shop's till; then both sell at the same time through the whole
    // finalisation: their shifts opened, a coffee a sale paid in cash, its
    // stock, its NFC-e on the store's one series authorised by the stand-in
    // SEFAZ while the other till issues its own
    startSefaz({{"/ws/NFeAutorizacao4.asmx", {nfcetest::receivedReply()}},
                {"/ws/NFeStatusServico4.asmx", {nfcetest::statusReply()}}});
    const QString caFile = QString::fromStdString(m_pki) + u"/sefaz-ca.pem"_s;
    testpki::WriteFile(caFile.toStdString(), m_server.caPem);
    QStringList tillFolders;
    for (int ti : {2, 3}) {
        const QString f = folder() + u"/caixa%1"_s.arg(ti);
        ASSERT_TRUE(QDir().mkpath(f));
        ASSERT_TRUE(QFile::copy(configFile(), f + u"/config.ini"_s));
        WriteIniValues(f + u"/config.ini"_s, {{u"Conexao"_s, u"TI"_s, QString::number(ti)},
                                              {u"Seguranca"_s, u"ArquivoChave"_s, folder() + u"/quorvel.key"_s},
                                              {u"Seguranca"_s, u"ArquivoSegredos"_s, folder() + u"/segredos.dat"_s}});
        const testprog::Run registered = testprog::run(QStringLiteral(WORKSTATION_DRILL), {u"register"_s, f}, f);
        ASSERT_EQ(registered.exitCode, 0) << registered.out.toStdString() << registered.err.toStdString();
        const QString till = u"0%1"_s.arg(ti);
        sql(u"update tbParametroSistema set idEstoqueAcabado = ?, caixa = ?, terminal = ?, checkoutCFOP = '5102', IdEmitenteNFCE = ?, "
            "VersaoQrCodeNFCe = 2, GeralBalancaTruncarValor = 0, ECF = 8, modoCaixa = 0, modoCheckOut = 1, permiteEstoqueNegativo = 0 "
            "where TI = ?"_s,
            {kStore, till, till, kCompany, ti});
        tillFolders << f;
    }
    ASSERT_EQ(count(u"tbParametroSistema"_s, u"caixa in ('02', '03')"_s), 2);
    const Money coffeeBefore = stock(kCoffee);
    const int salesBefore = count(u"Notven"_s, u"Status = 1"_s);
    constexpr int kRounds = 3;
    QStringList sales, notes;
    {
        std::vector<std::unique_ptr<QProcess>> tills;
        for (const QString& f : tillFolders) {
            auto p = std::make_unique<QProcess>();
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
            p->setProcessEnvironment(env);
            p->setWorkingDirectory(f);
            p->setStandardInputFile(QProcess::nullDevice());
            p->start(QStringLiteral(WORKSTATION_DRILL), {u"till-nfce"_s, f, QString::number(kRounds), u"123"_s,
                                                         QString::fromStdString(m_sefaz->url("")), caFile});
            ASSERT_TRUE(p->waitForStarted());
            tills.push_back(std::move(p));
        }
        // the stand-in's batch results written while the tills await them
        QElapsedTimer clock;
        clock.start();
        const auto running = [&] {
            return std::any_of(tills.cbegin(), tills.cend(), [](const auto& p) { return p->state() != QProcess::NotRunning; });
        };
        while (running() && clock.elapsed() < 120000) {
            answerStoredNotes();
            for (const auto& p : tills)
                p->waitForFinished(20);
        }
        for (const auto& p : tills) {
            if (p->state() != QProcess::NotRunning) {
                ADD_FAILURE() << "a till did not finish";
                p->kill();
                p->waitForFinished();
            }
            const QString out = QString::fromUtf8(p->readAllStandardOutput());
            EXPECT_EQ(p->exitCode(), 0) << out.toStdString() << QString::fromUtf8(p->readAllStandardError()).toStdString();
            for (const QString& line : out.split(u'\n', Qt::SkipEmptyParts)) {
                const QStringList words = line.split(u' ');
                if (words.value(0) == u"sale"_s) {
                    sales << words.value(1);
                    notes << words.value(2);
                }
            }
        }
    }
    ASSERT_EQ(sales.size(), 2 * kRounds);
    EXPECT_EQ(QSet<QString>(sales.cbegin(), sales.cend()).size(), 2 * kRounds) << sales.join(u',').toStdString();
    // each till numbers its own: "02" and "03" and the sequence
    QStringList expectedSales;
    for (const char* till : {"02", "03"})
        for (int n = 1; n <= kRounds; ++n)
            expectedSales << QString::fromLatin1(till) + QString::number(n).rightJustified(4, u'0');
    QStringList sortedSales = sales;
    sortedSales.sort();
    EXPECT_EQ(sortedSales, expectedSales);
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1"_s), salesBefore + 2 * kRounds);
    for (const char* till : {"02", "03"}) {
        const QString t = QString::fromLatin1(till);
        EXPECT_EQ(count(u"Notven"_s, u"Status = 1 and Cupom = 1 and Codcaixa = ?"_s, {t}), kRounds) << till;
        EXPECT_EQ(money(u"select sum(Vlrnfi) from Notven where Status = 1 and Codcaixa = ?"_s, {t}), cents(1050) * kRounds) << till;
        EXPECT_EQ(money(u"select sum(p.Vlrpag) from Notven3 p join Notven n on n.Numnfi = p.Numnfi and n.Status = 1 where n.Codcaixa = ? "
                        "and p.Codope = '001'"_s,
                        {t}),
                  cents(1050) * kRounds)
            << till;
        EXPECT_EQ(count(u"Iteven"_s, u"Status = 1 and Numnfi like ?"_s, {t + u"%"_s}), kRounds) << till;
        EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"IDCaixa = ? and Horfch is null"_s, {t}), 1) << till;
    }
    // the stock of every coffee sold, once
    EXPECT_EQ(stock(kCoffee), coffeeBefore - units(2 * kRounds));
    EXPECT_EQ(count(u"Orc2"_s), 0);
    // the NFC-e numbers go on from the day's three, none twice, none
    // skipped, each authorised and the sale's
    QStringList sortedNotes = notes;
    sortedNotes.sort();
    QStringList expected;
    for (int n = 4; n < 4 + 2 * kRounds; ++n)
        expected << QString::number(n).rightJustified(9, u'0');
    EXPECT_EQ(sortedNotes, expected);
    EXPECT_EQ(count(u"tbNFCe"_s, u"SITUACAO = ?"_s, {QString(nfce::kAuthorised)}), 3 + 2 * kRounds);
    for (const QString& n : expected) {
        EXPECT_EQ(money(u"select VLR_LIQUIDO from tbNFCe where NUMNFCe = ? and SERIE = '001'"_s, {n}), cents(1050)) << n.toStdString();
        EXPECT_EQ(count(u"Notven"_s, u"Status = 1 and NumeroNF = ? and Numnfi = (select NUMNFI from tbNFCe where NUMNFCe = ?)"_s, {n, n}), 1)
            << n.toStdString();
    }

    // ================================================================ 7. the fiscal-printer till
    // a third workstation of the shop (terminal index 4, till "04") sells
    // over the simulated fiscal printer (a Bematech, its serial in the
    // till's configuration): a coffee paid with 20,00, two coffees paid
    // exactly, a coupon cancelled, the X reading, the shift closed and the Z reading
    // through the fiscal menu's screen; then the month's Sintegra file from
    // the notes list holds the printer's day
    const QString serial = SimulatedPrinter::State().serial;
    WriteIniValues(configFile(), {{u"Conexao"_s, u"TI"_s, u"4"_s}, {u"Caixa"_s, u"SERIALECF"_s, serial}});
    nucleo().winini().LoadConnectionKeys(u"config.ini"_s, true);
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    sql(u"update tbParametroSistema set idEstoqueAcabado = ?, caixa = '04', terminal = '04', checkoutCFOP = '5102', "
        "GeralBalancaTruncarValor = 0, ECF = 1, modoCaixa = 0, modoCheckOut = 1, permiteEstoqueNegativo = 0 where TI = 4"_s,
        {kStore});
    TillSettings::instance() = TillSettings();
    const Money coffeeAtThePrinter = stock(kCoffee);
    TfrmOrcamento* ecf = startTill();
    ASSERT_TRUE(ecf);
    const auto printer = [ecf] { return ecf->fiscal().printer().load(); };
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Horfch is null and IDCaixa = '04'"_s), 1);
    key(ecf, u"123"_s);
    pay(ecf, u"1"_s, u"20,00"_s);
    EXPECT_EQ(ecf->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    key(ecf, u"123"_s);
    key(ecf, u"123"_s);
    ASSERT_EQ(ecf->TotalCupom->text(), u"21,00"_s) << said().toStdString();
    pay(ecf, u"1"_s, u"21,00"_s);
    EXPECT_EQ(ecf->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    key(ecf, u"123"_s);
    ASSERT_TRUE(printer().couponOpen) << said().toStdString();
    responder->yes();
    ecf->RunFunction(27);
    EXPECT_FALSE(printer().couponOpen);
    EXPECT_TRUE(printer().lastCouponCancelled);
    responder->clear();
    tilldriving::fiscalMenu(ecf, [this](TFrmFuncoes& menu) {
        responder->yes();
        menu.button(u"Leitura X"_s)->click();
    });
    EXPECT_TRUE(printer().printed.contains(u"LEITURA X"_s)) << said().toStdString();
    tilldriving::answerFund(m_driver, u"0,00"_s);
    tilldriving::fiscalMenu(ecf, [](TFrmFuncoes& menu) { menu.button(u"Encerrar Turno"_s)->click(); });
    m_driver.stop();
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Horfch is null and IDCaixa = '04'"_s), 0);
    {
        const zdialogs::Windows readings = installReadingWindows([](QDialog& d) {
            if (auto* z = qobject_cast<TFrmDatLeitZ*>(&d))
                z->btnOk->click();
        });
        responder->clear();
        tilldriving::fiscalMenu(ecf, [this](TFrmFuncoes& menu) {
            responder->yes();
            menu.button(u"Encerrar Dia (Redução Z)"_s)->click();
        });
        zdialogs::install(readings);
    }
    EXPECT_EQ(ecf->lblAviso->text(), u"CAIXA ENCERRADO"_s) << said().toStdString();
    const Money printerDay = cents(1050) * 3;
    // the printer's gross sale: the coffees sold and the cancelled coupon's
    const Money printerGross = cents(1050) * 4;
    const SimulatedPrinter::State z = printer();
    ASSERT_EQ(z.reductions.size(), 1u) << said().toStdString();
    EXPECT_EQ(z.reductions[0].gross, printerGross);
    EXPECT_EQ(z.grandTotal, printerGross);
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1 and Cupom = 1 and Codcaixa = '04' and coalesce(Cancelado, 0) = 0"_s), 2);
    EXPECT_EQ(money(u"select sum(Vlrnfi) from Notven where Status = 1 and Codcaixa = '04'"_s), printerDay);
    EXPECT_EQ(money(u"select sum(p.Troco) from Notven3 p join Notven n on n.Numnfi = p.Numnfi and n.Status = 1 where n.Codcaixa = '04'"_s),
              cents(950));
    EXPECT_EQ(stock(kCoffee), coffeeAtThePrinter - units(3));
    EXPECT_EQ(count(u"tbReducaoZ"_s, u"Caixa = '04' and CRZ = 1"_s), 1);

    // the month's Sintegra file from the notes list of the till's
    // workstation, the printer's serial the till's configuration names
    const QString sintegraPath = QDir(folder()).filePath(u"SintegraCaixa04.Txt"_s);
    {
        TfrmListaNotas list(nucleo());
        list.printerSerial = TillSettings::instance().printerSerial;
        EXPECT_EQ(list.printerSerial, serial);
        list.chooseSintegraFile = [&] { return sintegraPath; };
        list.openFile = [](const QString&) {};
        list.edDataIni->setDate(monthStart);
        list.edDataFim->setDate(monthEnd);
        list.edLoja->setText(kStore);
        responder->clear();
        list.WriteSintegra();
    }
    QFile sintegraFile(sintegraPath);
    ASSERT_TRUE(sintegraFile.open(QIODevice::ReadOnly)) << said().toStdString() << "|" << sintegraPath.toStdString();
    QStringList file = QString::fromLatin1(sintegraFile.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts);
    const QString day8 = today.toString(u"yyyyMMdd"_s);
    QStringList m60, a60, i60;
    for (const QString& l : file) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        if (l.startsWith(u"60M"_s))
            m60 << l;
        else if (l.startsWith(u"60A"_s))
            a60 << l;
        else if (l.startsWith(u"60I"_s))
            i60 << l;
    }
    ASSERT_EQ(m60.size(), 1) << file.join(u'\n').toStdString();
    const QString& m = m60.first();
    EXPECT_EQ(field(m, 4, 8), day8);
    EXPECT_EQ(field(m, 12, 20), serial.leftJustified(20));
    EXPECT_EQ(field(m, 32, 3), u"004"_s);   // the till's order in the store
    EXPECT_EQ(field(m, 35, 2), u"2D"_s);
    EXPECT_EQ(field(m, 43, 6), QString::number(z.couponCounter).rightJustified(6, u'0'));
    EXPECT_EQ(field(m, 49, 6), u"000001"_s);
    EXPECT_EQ(field(m, 55, 3), QString::number(z.restartCounter).rightJustified(3, u'0'));
    EXPECT_EQ(field(m, 58, 16), QString::number(printerGross.cents()).rightJustified(16, u'0'));
    EXPECT_EQ(field(m, 74, 16), QString::number(z.grandTotal.cents()).rightJustified(16, u'0'));
    // 60A: the coffees' 18 % and the cancelled coupon
    QMap<QString, QString> situations;
    for (const QString& a : a60) {
        EXPECT_EQ(field(a, 4, 8), day8);
        EXPECT_EQ(field(a, 12, 20), serial.leftJustified(20));
        situations[field(a, 32, 4).trimmed()] = field(a, 36, 12);
    }
    EXPECT_EQ(situations, (QMap<QString, QString>{{u"1800"_s, u"000000003150"_s}, {u"CANC"_s, u"000000001050"_s}}))
        << a60.join(u'\n').toStdString();
    // 60I: one line a coupon item, with its COO, product, quantity and price
    QStringList items;
    for (const QString& i : i60) {
        EXPECT_EQ(field(i, 4, 8), day8);
        EXPECT_EQ(field(i, 12, 20), serial.leftJustified(20));
        EXPECT_EQ(field(i, 32, 2), u"2D"_s);
        items << field(i, 40, 3) + u' ' + field(i, 43, 14).trimmed() + u' ' + field(i, 57, 13) + u' ' + field(i, 70, 13) + u' '
                     + field(i, 95, 4).trimmed();
    }
    const QString coffeeLine = u" 000123 0000000001000 0000000001050 1800"_s;
    EXPECT_EQ(items, (QStringList{u"001"_s + coffeeLine, u"001"_s + coffeeLine, u"002"_s + coffeeLine}))
        << i60.join(u'\n').toStdString();
    m_host->setScreen(nullptr);
    m_startup.reset();
    TillSettings::instance() = TillSettings();
    WriteIniValues(configFile(), {{u"Conexao"_s, u"TI"_s, u"1"_s}});
    nucleo().winini().LoadConnectionKeys(u"config.ini"_s, true);
}

// The README's first NFC-e, step by step, at the till a shop starts: the
// company and a product with its GTIN registered by the back office's
// registers, the workstation in `config` (page "NFCe": the company of the
// list and the QR code of version 1.00, whose text carries dhEmi; page
// "ECF": model 8), the stand-in that scripts/sefaz-standin starts with its
// lines added to config.ini, the certificate's password and the CSC typed
// in the console's configuration page; then a sale at `pontalvo` run from
// the build folder and again from a read-only installation, the cashier's
// keys typed by the start check (core/ui/StartCheck.h). No folder, zone or
// setting the programs find themselves is given: the computer keeps São
// Paulo's clock, its printer is a queue that keeps what it is sent.
TEST_F(ShopMonth, TheFirstNfceAsTheReadmeSaysFromTheBuildAndFromAReadOnlyInstall)
{
    registerTheShop();
    ASSERT_FALSE(HasFailure());
    const QString gtin = u"7891000100103"_s;
    product(gtin, u"000003"_s, u"ACUCAR REFINADO 1KG"_s, u"4,5000"_s, u"17019900"_s, QString(), u"00"_s, u"18,00"_s, u"10"_s);
    ASSERT_FALSE(HasFailure());

    // the workstation in config: the company from the list, model 8
    {
        const auto computer = db::fetchOne(db(), u"select computador from tbParametroSistema"_s);
        ASSERT_TRUE(computer.has_value());
        configui::TfrmParametroSistema editor(nucleo());
        editor.SetComputador(computer->value(0).toString());
        editor.SetTI(0);
        editor.SetTabela(config::kWorkstationTable);
        editor.show();
        auto* issuer = editor.as<QComboBox>(u"IdEmitenteNFCE"_s);
        ASSERT_TRUE(issuer);
        const int company = issuer->findData(kCompany);
        ASSERT_GE(company, 0);
        issuer->setCurrentIndex(company);
        Q_EMIT issuer->activated(company);
        auto* qr = editor.as<QComboBox>(u"VersaoQrCodeNFCe"_s);
        ASSERT_TRUE(qr);
        qr->setCurrentIndex(qr->findText(u"1.00"_s));
        auto* model = editor.as<QComboBox>(u"ECF"_s);
        ASSERT_TRUE(model);
        model->setCurrentIndex(model->findText(u"NFCE"_s));
        responder->clear();
        editor.cmdSalvar->click();
        ASSERT_EQ(value(u"select IdEmitenteNFCE from tbParametroSistema"_s).toString().trimmed(), kCompany) << said().toStdString();
        ASSERT_EQ(value(u"select ECF from tbParametroSistema"_s).toInt(), 8);
    }

    // the stand-in, and the lines it prints added to config.ini
    nfcetest::StandIn standin = nfcetest::StartStandIn(QStringLiteral(NFCE_STANDIN_SCRIPT), kTaxId, folder() + u"/sefaz-teste"_s);
    ASSERT_TRUE(standin.process) << standin.printed.join(u'\n').toStdString();
    ASSERT_EQ(standin.edits.size(), 5) << standin.printed.join(u'\n').toStdString();
    ASSERT_FALSE(standin.password.isEmpty());
    const QList<IniEdit>& edits = standin.edits;
    const QString& password = standin.password;
    WriteIniValues(configFile(), edits);
    nucleo().winini().LoadConnectionKeys(u"config.ini"_s, true);

    // the console's configuration page: the certificate's password, the CSC
    {
        nfce::TdmNFCe dm(nucleo());
        dm.hostedByTill = true;
        nfce::NFCeConsole console(nucleo(), dm);
        console.LoadConfiguration();
        nfceui::TfrmListaNFCe w(console);
        w.FormShow();
        QObject::disconnect(&m_driver, &QTimer::timeout, nullptr, nullptr);
        m_driver.setInterval(20);
        QObject::connect(&m_driver, &QTimer::timeout, [this] {
            if (auto* login = qobject_cast<nfceui::TfrmLoginNFCe*>(QApplication::activeModalWidget())) {
                login->txtnome->setText(firstadmin::kUserName);
                login->txtsenha->setText(m_password);
                login->cmdOK->click();
            }
        });
        m_driver.start();
        w.btnConfig->click();
        m_driver.stop();
        ASSERT_EQ(w.currentPanel(), 2) << said().toStdString();
        EXPECT_EQ(w.edtCaminho->text(), folder() + u"/sefaz-teste/a1-"_s + kTaxId + u".pfx"_s);
        w.edtSenha->setText(password);
        w.edIDToken->setText(u"000001"_s);
        w.edTokenNFCe->setText(u"CSC-DE-TESTE-0123456789"_s);
        responder->clear();
        w.btnGravar->click();
        ASSERT_EQ(w.currentPanel(), 0) << said().toStdString();
    }

    // the computer's printer: a queue that keeps each file it is sent
    const QString tools = folder() + u"/impressora"_s;
    ASSERT_TRUE(QDir().mkpath(tools + u"/fila"_s));
    {
        QFile lp(tools + u"/lp"_s);
        ASSERT_TRUE(lp.open(QIODevice::WriteOnly));
        lp.write(("#!/bin/sh\nfor a; do f=\"$a\"; done\ncp \"$f\" '" + tools.toUtf8() + "/fila/'\n").constData());
        lp.close();
        lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    // the installation, read-only
    const QString prefix = folder() + u"/prefixo"_s;
    QProcess install;
    install.start(QStringLiteral(CMAKE_PROGRAM), {u"--install"_s, QStringLiteral(BUILD_FOLDER), u"--prefix"_s, prefix});
    ASSERT_TRUE(install.waitForFinished(-1));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
    ASSERT_EQ(QProcess::execute(u"chmod"_s, {u"-R"_s, u"a-w"_s, prefix}), 0);
    const QStringList installed = testprog::folderSnapshot(prefix);

    // the cashier at the till: the shift's opening the first time, the
    // day's date, the product's bar code, the payment in cash
    const QString loginFile = folder() + u"/login.txt"_s;
    {
        QFile f(loginFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write((firstadmin::kUserName + u'\n' + m_password + u'\n').toUtf8());
    }
    const QTimeZone saoPaulo("America/Sao_Paulo");
    const auto sell = [&](const QString& bin, bool openTheShift) {
        const QString keys = folder() + u"/teclas.txt"_s;
        QFile f(keys);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        QString script;
        if (openTheShift)
            script += u"^TfrmDlgMovCaixaLoja \\|\t1{Enter}{Enter}{Enter}50,00{Enter}\n"_s;
        script += u"^TfrmDataAbertura \\|\t"_s + QDateTime::currentDateTimeUtc().toTimeZone(saoPaulo).date().toString(u"ddMMyyyy"_s)
                  + u"{Enter}{Enter}\n"_s;
        script += u"^TfrmOrcamento \\|.*CAIXA DISPONÍVEL\t"_s + gtin + u"{Enter}\n"_s;
        script += u"^TfrmOrcamento \\|.*ACUCAR REFINADO\t{F7}\n"_s;
        script += u"^TfrmPagamento \\|\t001{Enter}{Enter}{Enter}{Enter}{Enter}\n"_s;
        script += u"^TfrmOrcamento \\|.*CAIXA DISPONÍVEL\t{Exit}\n"_s;
        f.write(script.toUtf8());
        f.close();
        QProcessEnvironment env;
        env.insert(u"QUORVEL_EXIT_AT_FIRST_WINDOW"_s, u"1"_s);
        env.insert(u"QUORVEL_START_LOGIN"_s, loginFile);
        env.insert(u"QUORVEL_START_KEYS"_s, keys);
        env.insert(u"XDG_DATA_HOME"_s, folder() + u"/home"_s);
        env.insert(u"TZ"_s, u"America/Sao_Paulo"_s);
        env.insert(u"PATH"_s, tools + u':' + qEnvironmentVariable("PATH"));
        env.insert(u"TMPDIR"_s, folder());
        const testprog::Run r = testprog::run(QDir(bin).filePath(u"pontalvo"_s), {u"--config"_s, configFile()}, folder(), env);
        const QRegularExpressionMatch m = QRegularExpression(u"FIRST WINDOW: ([^\\n]*)"_s).match(r.err);
        // a window the keys did not reach says which line it waited for
        const QRegularExpressionMatch waiting = QRegularExpression(u"KEYS WAITING FOR: ([^\n]*)"_s).match(r.err);
        return (r.crashed ? u"crashed "_s : QString()) + u"exit "_s + QString::number(r.exitCode) + u": "_s
               + (waiting.hasMatch() ? u"waiting for "_s + waiting.captured(1) + u" at "_s : QString())
               + (m.hasMatch() ? m.captured(1) : r.err.right(2000));
    };
    qputenv("QUORVEL_START_KEYS_WAIT", "20");
    const QString fromBuild = sell(QStringLiteral(PROGRAM_FOLDER), true);
    EXPECT_TRUE(fromBuild.startsWith(u"exit 0: TfrmOrcamento | "_s)) << fromBuild.toStdString();
    const QString fromInstall = sell(QDir(prefix).filePath(QStringLiteral(INSTALL_BINDIR)), false);
    EXPECT_TRUE(fromInstall.startsWith(u"exit 0: TfrmOrcamento | "_s)) << fromInstall.toStdString();
    standin.process->kill();
    standin.process->waitForFinished();
    // nothing was written under the prefix
    EXPECT_EQ(testprog::folderSnapshot(prefix), installed);
    QProcess::execute(u"chmod"_s, {u"-R"_s, u"u+w"_s, prefix});

    // two notes, numbered one after the other, each authorised by the
    // stand-in with its status and protocol on its row, signed by the
    // shop's certificate, valid against the layout's schema, its QR code
    // carrying its very dhEmi, filed in the authorised folder alone, printed
    const QList<QSqlRecord> notes =
        db::fetchAll(db(), u"select NUMNFCe, SITUACAO, STATUS, PROT_ACEITACAO, PATH, NUMNFI from tbNFCe order by NUMNFCe"_s);
    ASSERT_EQ(notes.size(), 2) << said().toStdString();
    const QString data = folder() + u"/home/quorvel"_s;
    QStringList sales;
    for (int i = 0; i < notes.size(); ++i) {
        const QSqlRecord& n = notes[i];
        SCOPED_TRACE(n.value(0).toString().toStdString());
        EXPECT_EQ(n.value(0).toString(), nfce::NumberText(i + 1));
        EXPECT_EQ(n.value(1).toString(), nfce::kAuthorised);
        EXPECT_EQ(n.value(2).toString(), u"100"_s);
        EXPECT_EQ(n.value(3).toString().size(), 15);
        const QString path = n.value(4).toString();
        EXPECT_TRUE(path.startsWith(data + u"/NFCE/AUT/"_s)) << path.toStdString();
        sales << n.value(5).toString();
        const std::string xml = testpki::ReadFile(path.toStdString());
        EXPECT_EQ(nfcetest::tag(xml, "nProt"), n.value(3).toString().toStdString());
        const size_t proc = xml.find("<nfeProc");
        ASSERT_NE(proc, std::string::npos) << xml.substr(0, 300);
        std::vector<std::string> errors;
        EXPECT_TRUE(dfe::ValidateAgainstSchema(xml.substr(proc), std::string(DFE_XSD_DIR) + "/procNFe_v4.00.xsd", errors))
            << (errors.empty() ? std::string() : errors.front());
        const std::string copy = folder().toStdString() + "/verifica.xml";
        testpki::WriteFile(copy, xml);
        std::string out;
        EXPECT_EQ(testpki::Run("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem " + folder().toStdString()
                                   + "/sefaz-teste/ac-certificados-teste.pem " + copy, &out),
                  0)
            << out;
        const std::string dhEmi = nfcetest::tag(xml, "dhEmi");
        EXPECT_EQ(dhEmi.substr(19), "-03:00") << dhEmi;
        // the instant of emission, not the computer's clock read in another zone
        const QDateTime emitted = QDateTime::fromString(QString::fromStdString(dhEmi), Qt::ISODate);
        ASSERT_TRUE(emitted.isValid()) << dhEmi;
        EXPECT_LT(std::abs(emitted.secsTo(QDateTime::currentDateTimeUtc())), 1800) << dhEmi;
        std::string qr = nfcetest::tag(xml, "qrCode");
        if (qr.rfind("<![CDATA[", 0) == 0)
            qr = qr.substr(9, qr.size() - 12);
        const QString hex = QUrlQuery(QUrl(QString::fromStdString(qr))).queryItemValue(u"dhEmi"_s);
        EXPECT_EQ(QByteArray::fromHex(hex.toLatin1()).toStdString(), dhEmi) << qr;
        EXPECT_EQ(nfceOf(n.value(5).toString()), n.value(0).toString());
        EXPECT_TRUE(QFile::exists(tools + u"/fila/"_s + QString::fromStdString(nfcetest::keyOf(xml)) + u"-nfe.pdf"_s));
    }
    EXPECT_NE(sales.value(0), sales.value(1));
    QStringList apart;
    for (const char* state : {"VALIDADA", "NAO_EMITIDA", "DENEGADA"}) {
        QDirIterator it(data + u"/NFCE/"_s + QString::fromLatin1(state), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext())
            apart << it.next();
    }
    EXPECT_EQ(apart, QStringList());
}

// A new shop's first day as the README's first-day section gives it, on a
// new database and a new workstation's row: its commands and menu paths are
// the programs', the keys it names are the workstation's, the settings it
// names are config's, and what config shows of the new workstation is what
// its programs do. Then the day: the registers it lists, the attendance
// without the till's shift, the shift, a pre-sale for the registered
// customer found by F6 and one for the consumer at the counter once the
// identification is unticked, each recalled at the till by the README's way
// (the pending list's key, the number in the code box) and paid, one on
// store credit; then a new run of the till with its shift open, a coupon
// discount above the workstation's maximum authorised by a supervisor, the
// shift's end and the Z. A README that drifts from the programs fails here,
// naming its step.
TEST_F(ShopMonth, ANewShopsFirstDayAsTheReadmeGivesIt)
{
    QFile file(QStringLiteral(README_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString readme = QString::fromUtf8(file.readAll()).simplified();
    const auto step = [&](const char* name, const QString& text) {
        EXPECT_TRUE(readme.contains(text)) << "README step \"" << name << "\" no longer says: " << text.toStdString();
    };
    // the keys of one program's list ("- till: F1 "AJUDA", ...;")
    const auto keysOf = [&](const QString& program) {
        QMap<int, QString> keys;
        const qsizetype at = readme.indexOf(u"- "_s + program + u": "_s);
        const QString list = at < 0 ? QString() : readme.mid(at, readme.indexOf(u';', at) - at);
        static const QRegularExpression key(u"F(\\d+) \"([^\"]+)\""_s);
        for (auto m = key.globalMatch(list); m.hasNext();) {
            const auto k = m.next();
            keys.insert(k.captured(1).toInt(), k.captured(2));
        }
        return keys;
    };

    // 1. the commands, and every menu path the README gives is an entry of
    // the back office's menu; those of the first day open the screens whose
    // rules this walk goes through
    step("the till", u"build/bin/pontalvo --config build/bin/config.ini"_s);
    step("the attendance", u"build/bin/clivora --config build/bin/config.ini"_s);
    step("the first administrator", u"marlune --create-admin"_s);
    {
        const auto entryOf = [](const QString& path) -> const menu::ScreenRow* {
            const QList<menu::MenuNode>* level = &menu::menuTree();
            const menu::MenuNode* node = nullptr;
            for (const QString& part : path.split(u" > "_s)) {
                const auto it = std::find_if(level->cbegin(), level->cend(),
                                             [&](const menu::MenuNode& n) { return QString(n.caption).remove(u'&') == part; });
                if (it == level->cend())
                    return nullptr;
                node = &*it;
                level = &node->children;
            }
            return node && node->command == menu::Command::Screen ? menu::findRow(node->screen) : nullptr;
        };
        static const QRegularExpression pathText(u"\\b([A-Z][a-zà-ú]+(?: > [^,()\":;>]+?)+)(?=[,)\":;]| \\(|\\.(?:\\s|$))"_s);
        // the README up to its first-day section's end
        const QString firstDaySection = readme.left(readme.indexOf(u"The screens fit"_s));
        ASSERT_LT(firstDaySection.size(), readme.size());
        QStringList paths;
        for (auto m = pathText.globalMatch(firstDaySection); m.hasNext();)
            paths << m.next().captured(1).trimmed();
        for (const QString& path : paths)
            EXPECT_TRUE(entryOf(path)) << "README menu path \"" << path.toStdString() << "\" is no entry of the back office's menu";
        const struct {
            const char* step;
            const char* path;
            const char* opens;
        } firstDay[] = {
            {"an employee", "Vendas > Cadastros > Funcionários", "Tfrmcadfuncionarios"},
            {"stock", "Estoque > Cadastros > Nota de Compra", "TfrmNotasdeCompra"},
            {"stock", "Estoque > Cadastros > Ajuste de Estoque", "TfrmListaInventario"},
            {"a carrier", "Estoque > Cadastros > Transportadoras", "TfrmTransportadora"},
            {"store credit", "Vendas > Cadastros > Clientes", "OpenCustomerForm"},
            {"card payments", "Estoque > Cadastros > Cadastros Auxiliares...", "Tfrmcadauxiliares"},
            {"store credit", "Vendas > Cadastros > Conciliação de Caixa > Crediário", "TfrmFechaCred"},
            {"the attendance", "Sistema > Atendimento", "clivora"},
            {"the till", "Sistema > Frente de Caixa", "pontalvo"},
        };
        for (const auto& c : firstDay) {
            const QString path = QString::fromUtf8(c.path);
            EXPECT_TRUE(paths.contains(path)) << "README step \"" << c.step << "\" no longer gives " << c.path;
            const menu::ScreenRow* row = entryOf(path);
            ASSERT_TRUE(row) << c.path;
            EXPECT_EQ(row->className.isEmpty() ? row->program : row->className, QString::fromUtf8(c.opens)) << c.path;
        }
    }

    // 2. the keys of a new workstation, as the README lists them
    {
        TillParameters till(nucleo());
        const QMap<int, QString> tillKeys = keysOf(u"till"_s);
        EXPECT_EQ(tillKeys.size(), 12) << "README step \"the till's keys\"";
        for (auto it = tillKeys.cbegin(); it != tillKeys.cend(); ++it)
            EXPECT_EQ(TillParameters::GetFunctionName(till.GetCaixaF(it.key())), it.value())
                << "README step \"the till's keys\": F" << it.key();
        attendance::AttendanceParameters attendant(nucleo());
        const QMap<int, QString> attendanceKeys = keysOf(u"attendance"_s);
        EXPECT_EQ(attendanceKeys.size(), 12) << "README step \"the attendance's keys\"";
        for (auto it = attendanceKeys.cbegin(); it != attendanceKeys.cend(); ++it)
            EXPECT_EQ(attendance::AttendanceParameters::GetFunctionCaption(attendant.GetFunctionKey(it.key())), it.value())
                << "README step \"the attendance's keys\": F" << it.key();
        // no key of a new workstation reaches the pending pre-sales
        for (int k = 1; k <= 12; ++k)
            EXPECT_NE(till.GetCaixaF(k), 20) << "README step \"the pending pre-sales' key\": F" << k;
    }

    // 3. the settings the README names are config's, on the pages it names
    const auto fieldOf = [&](const char* stepName, const QString& column, const QString& caption, const QString& page) {
        const config::Field* f = config::field(column);
        ASSERT_TRUE(f) << column.toStdString();
        step(stepName, u"\""_s + caption + u"\""_s);
        EXPECT_TRUE(f->caption == caption || f->group == caption || f->tab == caption)
            << "README step \"" << stepName << "\": config names " << column.toStdString() << " \"" << f->caption.toStdString() << "\"";
        EXPECT_EQ(f->page, page) << "README step \"" << stepName << "\"";
    };
    const struct {
        const char* step;
        QString column, caption, page;
    } settings[] = {
        {"the customer identification", u"IndentificaCliente"_s, u"Obrigar a identificação de um cliente"_s, u"Atendimento"_s},
        {"stock", u"permiteEstoqueNegativo"_s, u"Permite vender com estoque negativo"_s, u"Atendimento"_s},
        {"the pending pre-sales' key", u"caixaF10"_s, u"Teclas de Atalho"_s, u"ECF"_s},
        {"the customer search's key", u"F6"_s, u"Teclas de Atalhos"_s, u"Atendimento"_s},
        {"the supervisor's discount", u"GeralDescontoValorMaximo"_s, u"% Máximo"_s, u"Geral"_s},
    };
    for (const auto& c : settings)
        fieldOf(c.step, c.column, c.caption, c.page);
    // the texts the README quotes of the programs
    const struct {
        const char* step;
        QString text;
    } texts[] = {
        {"pre-sales", u"\"Modo\" = PREVENDA"_s},
        {"pre-sales", u"\"Modo\" = CAIXA(PREVENDA)"_s},
        {"pre-sales", u"its \"&Efetivar\" then records a pre-sale"_s},
        {"the pending pre-sales' key", u"F10 = \"NOTAS PENDENTES\""_s},
        {"the customer search's key", u"\"PESQUISA CLIENTES (FONE)\""_s},
        {"the attendance without the till's shift", u"\"FALTA REALIZAR ABERTURA DE OPERADOR!!!\" and ends"_s},
        {"the customer identification", u"\"Você deve Selecionar um Cliente!!!\""_s},
        {"a carrier", u"(\"Você precisa selecionar um Transportador!!!\")"_s},
        {"the Z", u"\"Encerrar Turno\" closes the operator's shift and the till goes on"_s},
        {"the Z", u"reads the Z with \"Encerrar Dia (Redução Z)\"; a new workstation has none (\"ECF\" = NULO)"_s},
        {"the Z", u"keeps that button (and the printer's other functions) disabled and its day ends with the shift"_s},
        {"scale labels", u"its product code takes the digits after the first one"_s},
    };
    for (const auto& c : texts)
        step(c.step, c.text);

    // 4. the registers of the first day: the employees, the customer with
    // her credit limit, the carrier, the products, the payments
    registerTheShop();
    ASSERT_FALSE(HasFailure());
    // a purchase note is saved only with its carrier
    nucleo().SetUserName(u"ADMINISTRADOR"_s);
    {
        PurchaseNote note(nucleo(), u"Marlune"_s);
        ASSERT_TRUE(note.LoadByMode(0));
        note.header().supplier = kSupplier;
        note.header().cfop = u"1102"_s;
        note.header().invoiceNumber = u"4455"_s;
        responder->clear();
        EXPECT_EQ(note.Salvar(), purchase::SaveResult::NoCarrier) << said().toStdString();
        EXPECT_TRUE(said().contains(purchase::texts::NoCarrier)) << "README step \"a carrier\": " << said().toStdString();
        note.header().carrier = u"001"_s;
        EXPECT_EQ(note.Salvar(), purchase::SaveResult::Saved) << "README step \"a carrier\": " << said().toStdString();
    }

    // 5. what config shows of the new workstation is what its programs do
    config::ParameterRow row(nucleo());
    row.SetTabela(u"tbParametroSistema"_s);
    row.SetComputador(nucleo::GetWorkstationName());
    row.SetTI(nucleo().GetTI());
    ASSERT_TRUE(row.Load());
    attendance::AttendanceParameters attendant(nucleo());
    {
        const config::EditorState shown = row.LoadedState();
        EXPECT_TRUE(shown.value(u"IndentificaCliente"_s).toBool()) << "README step \"the customer identification\"";
        EXPECT_TRUE(attendant.GetIndentificaCliente());
        // no sale without stock until the setting is ticked
        EXPECT_FALSE(shown.value(u"permiteEstoqueNegativo"_s).toBool()) << "README step \"stock\"";
        EXPECT_FALSE(nucleo().parametro().GetPermiteEstoqueNegativo()) << "README step \"stock\"";
        EXPECT_EQ(shown.value(u"modoCheckOut"_s).toInt(), 0) << "README step \"pre-sales\": a new workstation's attendance in CHECKOUT";
        EXPECT_EQ(shown.value(u"modoCaixa"_s).toInt(), 0) << "README step \"pre-sales\": a new workstation's till in CHECKOUT";
    }
    // the README's settings, saved by config
    const auto configure = [&](const config::EditorState& changes) {
        ASSERT_TRUE(row.Load());
        config::EditorState state = row.LoadedState();
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            state[it.key()] = it.value();
        row.Save(state);
    };
    const auto position = [](const QString& column, const QString& option) {
        return int(config::optionsOf(*config::field(column)).indexOf(option));
    };
    configure({{u"F6"_s, int(config::ListaFuncoesAtendimento().indexOf(u"PESQUISA CLIENTES (FONE)"_s))},
               {u"caixaF10"_s, int(config::ListaFuncoesCaixa().indexOf(u"NOTAS PENDENTES"_s))},
               {u"modoCheckOut"_s, position(u"modoCheckOut"_s, u"PREVENDA"_s)},
               {u"modoCaixa"_s, position(u"modoCaixa"_s, u"CAIXA(PREVENDA)"_s)},
               {u"GeralDescontoValorMaximo"_s, u"5,00"_s}});
    EXPECT_EQ(nucleo().parametro().GetModoCheckOut(), 1);
    EXPECT_EQ(nucleo().parametro().GetModoCaixa(), 1);
    // F6 is now the search of every registered customer
    EXPECT_EQ(attendant.GetFunctionKey(6), 6) << "README step \"the customer search's key\"";
    EXPECT_EQ(TillParameters(nucleo()).GetPesquisaCliente(), 0);

    // the attendance program's main screen over its own modules and session
    struct Attendance {
        Attendance(TNucleo& n, TdmFinanceiro& f, QSqlDatabase d)
            : log(n), venda(n), produto(n), carts(n), empresa(n), fiscal(n), clientes(n),
              session(worksessions::Register(d, u"ATD"_s, u"01"_s, u"ATENDIMENTO"_s)),
              screen(n, log, venda, produto, carts, empresa, fiscal, clientes, f, session)
        {
        }
        TdtmSistema log;
        TdtmVenda venda;
        TdtmProduto produto;
        Tdm2 carts;
        TdtmEmpresa empresa;
        TdtmFiscal fiscal;
        Tdmclientes clientes;
        QString session;
        attendanceui::TfrmOrcamento screen;
    };
    const QString tillSystem = login::session().systemName;
    login::session().systemName = u"ATENDIMENTO"_s;

    // 6. the attendance in PREVENDA without the till's shift ends
    {
        Attendance before(nucleo(), fin(), db());
        responder->clear();
        EXPECT_FALSE(before.screen.FormShow()) << "README step \"the attendance without the till's shift\"";
        EXPECT_TRUE(said().contains(u"FALTA REALIZAR ABERTURA DE OPERADOR!!!"_s))
            << "README step \"the attendance without the till's shift\": " << said().toStdString();
    }
    login::session().systemName = tillSystem;

    // 7. the till's first cash day: the supervisor, the operator, the float
    TfrmOrcamento* screen = startTill();
    ASSERT_TRUE(screen);
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Horfch is null and IDCaixa = '01'"_s), 1);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    EXPECT_EQ(screen->statusPanel[3]->text(), SaleScreenRules::ModeText(1) + u"   B150"_s);
    // F1's list names the key config gave the pending pre-sales
    EXPECT_TRUE(screen->rules().FunctionKeyCaptions().contains(u"F10 - NOTAS PENDENTES"_s))
        << screen->rules().FunctionKeyCaptions().join(u", "_s).toStdString();

    // 8. the two pre-sales at the attendance, the salesperson's number and
    // the products' codes in the code box
    // the identification window: the customer by her CPF
    m_identify.setInterval(20);
    QObject::disconnect(&m_identify, &QTimer::timeout, nullptr, nullptr);
    QObject::connect(&m_identify, &QTimer::timeout, [&] {
        auto* id = qobject_cast<TfrmIDCliente*>(QApplication::activeModalWidget());
        if (!id)
            return;
        id->txtCNPJ->setText(u"52998224725"_s);
        id->txtEmpresa->setFocus();
        QTest::keyClick(id->txtEmpresa, Qt::Key_Return);
        if (id->grid()->rowCount() > 0) {
            id->grid()->setFocus();
            QTest::keyClick(id->grid(), Qt::Key_Return);
        }
        if (id->isVisible()) {
            ADD_FAILURE() << "README step \"the customer search's key\": her CPF finds nobody";
            id->reject();
        }
    });
    const auto pendingPresale = [this] {
        return value(u"select max(Numnfi) from Notven where Status = 1 and coalesce(Cupom, 0) = 0"_s).toString();
    };
    QStringList presales;
    const QString runningTill = login::session().systemName;
    login::session().systemName = u"ATENDIMENTO"_s;
    {
        Attendance att(nucleo(), fin(), db());
        att.screen.show();
        driveDialogs();
        responder->clear();
        const bool shown = att.screen.FormShow();
        m_driver.stop();
        ASSERT_TRUE(shown) << said().toStdString();
        EXPECT_EQ(att.screen.lblF[5]->text().contains(u"PESQUISA CLIENTES (FONE)"_s), true) << att.screen.lblF[5]->text().toStdString();
        EXPECT_EQ(att.screen.cmdconfirmar->text(), u"&Efetivar"_s) << "README step \"pre-sales\"";
        const auto codeBox = [&](const QString& text) {
            att.screen.txtcod->setFocus();
            QTest::keyClicks(att.screen.txtcod, text);
            QTest::keyClick(att.screen.txtcod, Qt::Key_Return);
        };
        const auto keyTheSale = [&] {
            codeBox(u"2"_s);
            EXPECT_TRUE(att.screen.lblVendedor->text().contains(u"BETO"_s)) << att.screen.lblVendedor->text().toStdString();
            codeBox(u"123"_s);
            codeBox(u"456"_s);
            EXPECT_EQ(att.screen.rules().lines().count(), 2) << said().toStdString();
        };
        // a product without stock is refused until config lets the
        // workstation sell without it
        codeBox(u"2"_s);
        responder->clear();
        codeBox(u"123"_s);
        EXPECT_EQ(att.screen.rules().lines().count(), 0) << "README step \"stock\"";
        EXPECT_TRUE(said().contains(attendance::QuoteLines::StockShortageText(u"0"_s))) << "README step \"stock\": " << said().toStdString();
        configure({{u"permiteEstoqueNegativo"_s, true}});
        EXPECT_TRUE(nucleo().parametro().GetPermiteEstoqueNegativo());
        codeBox(u"123"_s);
        codeBox(u"456"_s);
        EXPECT_EQ(att.screen.rules().lines().count(), 2) << "README step \"stock\": " << said().toStdString();
        // the registered customer, found by F6
        m_identify.start();
        QTest::keyClick(att.screen.txtcod, Qt::Key_F6);
        m_identify.stop();
        EXPECT_TRUE(att.screen.lblCliente->text().contains(u"MARIA"_s)) << "README step \"the customer search's key\": "
                                                                         << att.screen.lblCliente->text().toStdString();
        responder->clear();
        att.screen.cmdconfirmar->click();
        presales << pendingPresale();
        EXPECT_EQ(value(u"select Codcli from Notven where Numnfi = ? and Status = 1"_s, {presales.last()}).toString(), kCustomer)
            << said().toStdString();
        // the consumer at the counter: refused while the identification is
        // asked, recorded once config unticks it
        keyTheSale();
        responder->clear();
        att.screen.cmdconfirmar->click();
        EXPECT_TRUE(said().contains(u"Você deve Selecionar um Cliente!!!"_s)) << "README step \"the customer identification\": "
                                                                             << said().toStdString();
        EXPECT_EQ(pendingPresale(), presales.last());
        configure({{u"IndentificaCliente"_s, false}});
        EXPECT_FALSE(attendant.GetIndentificaCliente());
        ASSERT_TRUE(row.Load());
        EXPECT_FALSE(row.LoadedState().value(u"IndentificaCliente"_s).toBool());
        responder->clear();
        att.screen.cmdconfirmar->click();
        presales << pendingPresale();
        EXPECT_NE(presales[1], presales[0]) << "README step \"the customer identification\": " << said().toStdString();
        att.screen.closeWithoutAsking();
    }
    login::session().systemName = runningTill;
    ASSERT_EQ(presales.size(), 2);
    for (const QString& n : presales)
        EXPECT_EQ(count(u"Iteven"_s, u"Numnfi = ? and Status = 1"_s, {n}), 2) << n.toStdString();

    // 9. the customer's pre-sale from the pending list by the README's key,
    // paid on store credit; the consumer's by its
    // number in the code box, paid in cash
    QTimer picker;
    picker.setInterval(20);
    QObject::connect(&picker, &QTimer::timeout, [&] {
        if (auto* list = qobject_cast<TfrmListaPrevenda*>(QApplication::activeModalWidget())) {
            for (int r = 0; r < list->GridVendas->rowCount(); ++r)
                for (int c = 0; c < list->GridVendas->columnCount(); ++c)
                    if (list->GridVendas->item(r, c) && list->GridVendas->item(r, c)->text() == presales[0])
                        list->GridVendas->setCurrentCell(r, 0);
            list->btnSelecionar->click();
        }
    });
    picker.start();
    screen->txtcod->setFocus();
    QTest::keyClick(screen, Qt::Key_F10);
    picker.stop();
    EXPECT_EQ(screen->txtcod->text(), presales[0]) << "README step \"the pending pre-sales' key\": " << said().toStdString();
    QTest::keyClick(screen->txtcod, Qt::Key_Return);
    ASSERT_EQ(screen->lblAviso->text(), TfrmOrcamento::SaleInProgressText()) << said().toStdString();
    EXPECT_EQ(count(u"Orc2"_s, u"sessao = ?"_s, {TillSettings::instance().sessionId}), 2);
    responder->clear();
    payOnStoreCredit(screen, QString::number(kCreditTerm.toInt()), 3);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    EXPECT_EQ(value(u"select Cupom from Notven where Numnfi = ? and Status = 1"_s, {presales[0]}).toInt(), 1) << said().toStdString();
    EXPECT_EQ(count(u"tbContasReceber"_s, u"Numnfi = ? and Codcli = ?"_s, {presales[0], kCustomer}), 3) << said().toStdString();
    key(screen, QString::number(presales[1].toInt()));
    ASSERT_EQ(screen->lblAviso->text(), TfrmOrcamento::SaleInProgressText()) << "README step \"pre-sales\": " << said().toStdString();
    pay(screen, u"1"_s, u"20,00"_s);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    EXPECT_EQ(value(u"select Cupom from Notven where Numnfi = ? and Status = 1"_s, {presales[1]}).toInt(), 1) << said().toStdString();
    EXPECT_EQ(money(u"select Troco from Notven3 where Numnfi = ?"_s, {presales[1]}), cents(150));

    // 10. the till in CHECKOUT again, started anew with its shift open (a new
    // run: nobody signed in at its start); a coupon discount of 10 % above the
    // maximum of 5 % asks a supervisor, whose own limit then applies
    m_host->setScreen(nullptr);
    m_startup.reset();
    TillSettings::instance() = TillSettings();
    login::session() = login::Session();
    configure({{u"modoCaixa"_s, position(u"modoCaixa"_s, u"CHECKOUT"_s)}});
    screen = startTill();
    ASSERT_TRUE(screen);
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Horfch is null and IDCaixa = '01'"_s), 1);
    screen->requestAccess = [](int mode, int level, const QString& right) { return RequestAccessPermission(mode, level, right); };
    key(screen, u"123"_s);
    ASSERT_EQ(screen->lblAviso->text(), TfrmOrcamento::SaleInProgressText()) << said().toStdString();
    QTimer discount;
    discount.setInterval(20);
    QObject::connect(&discount, &QTimer::timeout, [&] {
        auto* d = qobject_cast<TfrmDesconto2016*>(QApplication::activeModalWidget());
        if (!d)
            return;
        discount.stop();
        d->VlrDesc->setFocus();
        d->VlrDesc->setText(u"10%"_s);
        // the supervisor's login, answered by the driver
        QTest::keyClick(d->VlrDesc, Qt::Key_Return);
        if (d->isVisible())
            d->btnOk->click();
    });
    responder->clear();
    driveDialogs();
    discount.start();
    QTest::keyClick(screen, Qt::Key_F2);
    discount.stop();
    m_driver.stop();
    EXPECT_FALSE(said().contains(u"ACIMA DO PERMITIDO"_s)) << "README step \"the supervisor's discount\": " << said().toStdString();
    EXPECT_EQ(screen->sale().documentTotal(), cents(945)) << "README step \"the supervisor's discount\": " << said().toStdString();
    pay(screen, u"1"_s, u"10,00"_s);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    const QString discounted = lastSale();
    EXPECT_EQ(money(u"select Vlrnfi from Notven where Numnfi = ? and Status = 1"_s, {discounted}), cents(945));

    // 11. the shift's end and the Z from the fiscal menu
    // the shift's end asks a supervisor too
    QTimer supervisor;
    supervisor.setInterval(20);
    QObject::connect(&supervisor, &QTimer::timeout, [this] { answerLogin(QApplication::activeModalWidget()); });
    supervisor.start();
    tilldriving::answerFund(m_driver, u"0,00"_s);
    tilldriving::fiscalMenu(screen, [](TFrmFuncoes& menu) { menu.button(u"Encerrar Turno"_s)->click(); });
    m_driver.stop();
    EXPECT_EQ(count(u"tbLogOperadorCaixa"_s, u"Horfch is null"_s), 0);
    EXPECT_FALSE(nucleo().TerminationRequested()) << "README step \"the Z\"";
    // a new workstation has no fiscal printer: no Z on its menu, the day
    // ends with the shift
    EXPECT_EQ(config::optionsOf(*config::field(u"ECF"_s)).value(nucleo().parametro().GetECF()), u"NULO"_s) << "README step \"the Z\"";
    tilldriving::fiscalMenu(screen, [](TFrmFuncoes& menu) {
        for (const QString& b : {u"Encerrar Dia (Redução Z)"_s, u"Status do ECF"_s, u"Sintegra"_s})
            EXPECT_FALSE(menu.button(b)->isEnabled()) << "README step \"the Z\": " << b.toStdString();
        EXPECT_TRUE(menu.button(u"Encerrar Turno"_s)->isEnabled());
    });
    EXPECT_EQ(count(u"Notven"_s, u"Status = 1 and Cupom = 1"_s), 3);
    m_host->setScreen(nullptr);
    m_startup.reset();
    TillSettings::instance() = TillSettings();
}

// The day of three rates of the fiscal-printer till's files, sold on an
// NFC-e till (the stand-in SEFAZ authorising each note): a coupon discount
// spread over two lines, an item cancelled on its coupon and a coupon
// cancelled whole. The month's EFD has no C400 for that till (it has no
// printer and keeps no Z); its four NFC-e are C100 of model 65 and their
// C190 hold the same totals: 13,50 at 7 %, 49,23 at 12 %, 30,57 at 18 %,
// 93,30 in all, ICMS 12,36.
TEST_F(ShopMonth, AnNfceTillsDayIsInC100AndC190WithThePrintersTotals)
{
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    registerTheShop();
    ASSERT_FALSE(HasFailure());
    product(u"7890000000017"_s, u"000003"_s, u"CAFE ESPECIAL"_s, u"15,9000"_s, u"09012100"_s, QString(), u"00"_s, u"18,00"_s);
    product(u"7890000000024"_s, u"000004"_s, u"ACUCAR CRISTAL"_s, u"4,5000"_s, u"17019900"_s, QString(), u"00"_s, u"7,00"_s);
    product(u"7890000000031"_s, u"000005"_s, u"SABAO EM PO"_s, u"10,0000"_s, u"34022000"_s, QString(), u"00"_s, u"12,00"_s);
    ASSERT_FALSE(HasFailure());
    const QString cafe = u"7890000000017"_s, acucar = u"7890000000024"_s, sabao = u"7890000000031"_s;
    TfrmOrcamento* screen = startNfceTill();
    ASSERT_TRUE(screen);
    const std::unique_ptr<QTimer> sefazClerk = authorisingSefaz();
    // 1. CAFE and two ACUCAR
    key(screen, cafe);
    quantity(screen, 2, acucar);
    ASSERT_EQ(screen->TotalCupom->text(), u"24,90"_s) << said().toStdString();
    pay(screen, u"1"_s, u"24,90"_s);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    // 2. three SABAO and an ACUCAR
    quantity(screen, 3, sabao);
    key(screen, acucar);
    pay(screen, u"1"_s, u"34,50"_s);
    // 3. CAFE and SABAO with a coupon discount of 2,00 (function 2)
    key(screen, cafe);
    key(screen, sabao);
    tilldriving::couponDiscount(screen, u"2,00"_s);
    ASSERT_EQ(screen->TotalCupom->text(), u"23,90"_s) << said().toStdString();
    pay(screen, u"1"_s, u"23,90"_s);
    // 4. ACUCAR and SABAO, the ACUCAR cancelled (function 23)
    key(screen, acucar);
    key(screen, sabao);
    tilldriving::itemFunction(screen, 23, u"1"_s);
    ASSERT_EQ(screen->TotalCupom->text(), u"10,00"_s) << said().toStdString();
    pay(screen, u"1"_s, u"10,00"_s);
    // 5. 20,40 cancelled whole (function 27)
    key(screen, cafe);
    key(screen, acucar);
    responder->yes();
    screen->RunFunction(27);
    EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    sefazClerk->stop();
    EXPECT_EQ(count(u"tbNFCe"_s, u"SITUACAO = ?"_s, {QString(nfce::kAuthorised)}), 4) << said().toStdString();
    // the NFC-e till keeps no Z
    EXPECT_EQ(count(u"tbReducaoZ"_s), 0);

    const QByteArray bytes = monthsEfd(monthStart, monthStart.addMonths(1).addDays(-1));
    efdtest::expectStructure(bytes);
    const QList<QByteArray> lines = efdtest::fileLines(bytes);
    EXPECT_TRUE(records(lines, "C400").isEmpty());
    EXPECT_TRUE(records(lines, "C405").isEmpty());
    Money documents;
    int notes = 0;
    for (const auto& f : records(lines, "C100"))
        if (f[4] == "65") {
            ++notes;
            documents += Money::parse(QString::fromLatin1(f[11])).value_or(Money());
        }
    EXPECT_EQ(notes, 4);
    EXPECT_EQ(documents, cents(9330));
    QMap<QString, Money> byRate;
    Money icms;
    for (const auto& f : records(lines, "C190")) {
        byRate[QString::fromLatin1(f[3])] += Money::parse(QString::fromLatin1(f[4])).value_or(Money());
        icms += Money::parse(QString::fromLatin1(f[6])).value_or(Money());
    }
    EXPECT_EQ(byRate, (QMap<QString, Money>{{u"7,00"_s, cents(1350)}, {u"12,00"_s, cents(4923)}, {u"18,00"_s, cents(3057)}}));
    EXPECT_EQ(icms, cents(1236));
    ASSERT_EQ(records(lines, "E110").size(), 1);
    EXPECT_EQ(records(lines, "E110")[0][1], "12,36");
}

// The NFC-e till's day and the MF-e till's day of one store in the month's
// files. The NFC-e till sells a coffee (CST 00 at 18 %), a soft drink under
// tax substitution (CST 60) and a carton of milk (CST 40) with an increase
// of 1,33 on the coupon, then two coffees; the MF-e till (the monitor's
// stand-in answering as a SAT does) sells a coffee and a soft drink, then
// two cartons of milk and a coffee with a discount of 0,50. The EFD written
// by livrofix's feeding and writer books each NFC-e in C100 with its lines
// in C190 (a base only for the CST 00 items, the increase in VL_OUT_DA and
// in the lines' operations, the note's totals its lines'), each CF-e in
// C800 with its lines in C850, and E110 counts the ICMS of both; every
// record has the fields of the layout version the file declares. The
// Sintegra manual has no record for an NFC-e or a CF-e: the notes list's
// file has its 10, 11 and 90 alone.
TEST_F(ShopMonth, AnNfceDayAndAnMfeDayAreBookedInTheEfdEachDocumentWithItsLines)
{
    const QDate today = QDate::currentDate();
    const QDate monthStart(today.year(), today.month(), 1);
    const QDate monthEnd = monthStart.addMonths(1).addDays(-1);
    registerTheShop();
    ASSERT_FALSE(HasFailure());
    const QString milk = u"7890000000048"_s;
    product(milk, u"000003"_s, u"LEITE LONGA VIDA 1L"_s, u"4,2000"_s, u"04012010"_s, QString(), u"40"_s, u"0,00"_s);
    ASSERT_FALSE(HasFailure());

    // ---- the NFC-e till
    TfrmOrcamento* screen = startNfceTill();
    ASSERT_TRUE(screen);
    {
        const std::unique_ptr<QTimer> sefazClerk = authorisingSefaz();
        key(screen, kCoffee);
        key(screen, kSoda);
        key(screen, milk);
        ASSERT_EQ(screen->TotalCupom->text(), u"22,70"_s) << said().toStdString();
        tilldriving::couponDiscount(screen, u"0,00"_s, u"1,33"_s);
        ASSERT_EQ(screen->TotalCupom->text(), u"24,03"_s) << said().toStdString();
        pay(screen, u"1"_s, u"24,03"_s);
        EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
        quantity(screen, 2, kCoffee);
        pay(screen, u"1"_s, u"21,00"_s);
        EXPECT_EQ(screen->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
        sefazClerk->stop();
    }
    ASSERT_EQ(count(u"tbNFCe"_s, u"SITUACAO = ?"_s, {QString(nfce::kAuthorised)}), 2) << said().toStdString();
    const QString increased = value(u"select NUMNFCe from tbNFCe where VLR_LIQUIDO = ?"_s, {cents(2403).toDb()}).toString();
    ASSERT_FALSE(increased.isEmpty());

    // ---- the MF-e till: a workstation of its own (till "05"), the
    // monitor's files under the test's folder
    mfefakes::FakeMonitor monitor;
    monitor.in = QDir(folder()).filePath(u"Monitor/ENT.TXT"_s);
    monitor.out = QDir(folder()).filePath(u"Monitor/SAI.TXT"_s);
    monitor.folder = QDir(folder()).filePath(u"Monitor"_s);
    monitor.likeASat = true;
    QDir().mkpath(monitor.folder);
    WriteIniValues(configFile(), {{u"Conexao"_s, u"TI"_s, u"5"_s}, {u"MFE"_s, u"ENTRADAMONITOR"_s, monitor.in},
                                  {u"MFE"_s, u"SAIDAMONITOR"_s, monitor.out},
                                  {u"MFE"_s, u"ENTRADAINTEGRADOR"_s, QDir(folder()).filePath(u"Integrador/Input"_s)},
                                  {u"MFE"_s, u"SAIDAINTEGRADOR"_s, QDir(folder()).filePath(u"Integrador/Output"_s)}});
    nucleo().winini().LoadConnectionKeys(u"config.ini"_s, true);
    computers::ComputerRegistration(nucleo(), u"tbParametroSistema"_s);
    sql(u"update tbParametroSistema set idEstoqueAcabado = ?, caixa = '05', terminal = '05', checkoutCFOP = '5102', "
        "GeralBalancaTruncarValor = 0, ECF = 9, modoCaixa = 0, permiteEstoqueNegativo = 1, GeralDescontoValorMaximo = 50 "
        "where TI = 5"_s,
        {kStore});
    TillSettings::instance() = TillSettings();
    const auto previousPause = mfemonitor::pause();
    mfemonitor::pause() = [&](int) { monitor.step(); };
    const auto restorePause = qScopeGuard([&] { mfemonitor::pause() = previousPause; });
    TfrmOrcamento* mfeTill = startTill();
    ASSERT_TRUE(mfeTill);
    mfeTill->mfe().answerTimeoutMs = 3000;
    mfeTill->mfe().waitStep = [&](int) {
        monitor.step();
        return true;
    };
    key(mfeTill, kCoffee);
    key(mfeTill, kSoda);
    ASSERT_EQ(mfeTill->TotalCupom->text(), u"18,50"_s) << said().toStdString();
    pay(mfeTill, u"1"_s, u"18,50"_s);
    EXPECT_EQ(mfeTill->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    quantity(mfeTill, 2, milk);
    key(mfeTill, kCoffee);
    tilldriving::couponDiscount(mfeTill, u"0,50"_s);
    ASSERT_EQ(mfeTill->TotalCupom->text(), u"18,40"_s) << said().toStdString();
    pay(mfeTill, u"1"_s, u"18,40"_s);
    EXPECT_EQ(mfeTill->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    // a third coffee, its CF-e cancelled at once from the fiscal menu
    key(mfeTill, kCoffee);
    pay(mfeTill, u"1"_s, u"10,50"_s);
    EXPECT_EQ(mfeTill->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    {
        const QString sale = lastSale();
        const pickers::Shower previous = pickers::shower();
        pickers::shower() = [&](QDialog& d) {
            auto* cancel = qobject_cast<TfrmCancelarCFe*>(&d);
            if (!cancel) {
                previous(d);
                return;
            }
            cancel->show();
            cancel->edtNumeroNota->setFocus();
            QTest::keyClicks(cancel->edtNumeroNota, sale);
            QTest::keyClick(cancel->edtNumeroNota, Qt::Key_Return);
            cancel->btnOK->click();
        };
        responder->clear();
        tilldriving::fiscalMenu(mfeTill, [](TFrmFuncoes& menu) { menu.button(u"Cancelar MF-e"_s)->click(); });
        pickers::shower() = previous;
        EXPECT_TRUE(responder->texts().contains(u"MFE CANCELADO COM SUCESSO"_s)) << said().toStdString();
    }
    // an exchange: a coffee and a soft drink taken, a carton of milk
    // brought back (function 38, its code typed in the returned item's
    // dialog), the difference paid
    key(mfeTill, kCoffee);
    key(mfeTill, kSoda);
    {
        QTimer typist;
        typist.setInterval(20);
        bool typed = false;
        QObject::connect(&typist, &QTimer::timeout, [&] {
            auto* returned = qobject_cast<TfrmInformarItemDevolvido*>(QApplication::activeModalWidget());
            if (!returned)
                return;
            if (!typed) {
                typed = true;
                returned->edit->setFocus();
                QTest::keyClicks(returned->edit, milk);
                QTest::keyClick(returned->edit, Qt::Key_Return);
            }
            QTest::keyClick(returned->edit, Qt::Key_Escape);
        });
        typist.start();
        mfeTill->RunFunction(38);
        typist.stop();
    }
    ASSERT_EQ(mfeTill->TotalCupom->text(), u"14,30"_s) << said().toStdString();
    pay(mfeTill, u"1"_s, u"14,30"_s);
    EXPECT_EQ(mfeTill->lblAviso->text(), u"CAIXA DISPONÍVEL"_s) << said().toStdString();
    EXPECT_EQ(value(u"select count(*) from Notven where Status = 1 and TROCA = 1 and NumeroNF = '001237'"_s).toInt(), 1);
    ASSERT_EQ(count(u"tbFiscalMFe"_s, u"idRetorno = '6000'"_s), 4) << monitor.commands.join(u" | "_s).toStdString() << " "
                                                                     << said().toStdString();
    ASSERT_EQ(count(u"tbFiscalMFe"_s, u"coalesce(XMLCancelamento, '') <> ''"_s), 1);
    // the CF-e as the monitor gave them
    QMap<QString, QString> keys;   // number: key
    QMap<QString, Money> issued;   // number: the sale's total
    QMap<QString, QSet<QString>> sent;   // number: the origins and CSTs of its INI
    QSet<QString> cfops;                  // CST|CFOP of the INIs' items
    for (const QSqlRecord& r : db::fetchAll(db(), u"select m.NumeroDocumentoCFe, m.ChaveAcessoCFe, n.Vlrnfi, m.idMFe from tbFiscalMFe m "
                                                  "join Notven n on n.Numnfi = m.idPedido and n.Status = 1 and n.NumeroNF = m.NumeroDocumentoCFe"_s)) {
        const QString number = r.value(0).toString();
        keys[number] = r.value(1).toString().mid(3);
        issued[number] = Money::fromDb(r.value(2));
        // the tax situation of each item went to the monitor
        IniFile ini(TdtmMFE::IniPathOf(r.value(3).toString()));
        for (int k = 1; ini.contains(u"ICMS%1"_s.arg(k, 3, 10, QLatin1Char('0')), u"CST"_s); ++k) {
            const QString section = u"ICMS%1"_s.arg(k, 3, 10, QLatin1Char('0'));
            sent[number] << ini.readString(section, u"Orig"_s) + ini.readString(section, u"CST"_s);
            // each item's CFOP by its situation: the soft drink of tax
            // substitution under 5405, the others under the till's 5102
            cfops << ini.readString(section, u"CST"_s) + u'|' + ini.readString(u"Produto%1"_s.arg(k, 3, 10, QLatin1Char('0')), u"CFOP"_s);
        }
    }
    EXPECT_EQ(sent, (QMap<QString, QSet<QString>>{{u"001234"_s, {u"000"_s, u"060"_s}},
                                                  {u"001235"_s, {u"000"_s, u"040"_s}},
                                                  {u"001236"_s, {u"000"_s}},
                                                  {u"001237"_s, {u"000"_s, u"060"_s}}}));
    EXPECT_EQ(cfops, (QSet<QString>{u"00|5102"_s, u"40|5102"_s, u"60|5405"_s}));
    // the exchange's CF-e: the coffee and the soft drink less the milk brought back
    EXPECT_EQ(issued, (QMap<QString, Money>{
                          {u"001234"_s, cents(1850)}, {u"001235"_s, cents(1840)}, {u"001236"_s, cents(1050)}, {u"001237"_s, cents(1430)}}));

    // ---- the month's EFD, written by the window as fed (its groups in the
    // layout's order: the CF-e after the last NFC-e), the same as written
    // whole
    responder->clear();
    const QByteArray bytes = windowsEfd(monthStart, monthEnd);
    EXPECT_FALSE(said().contains(u"Nenhum arquivo"_s)) << said().toStdString();
    // every record with the fields of the version the file declares
    efdtest::expectStructure(bytes);
    EXPECT_EQ(bytes, monthsEfd(monthStart, monthEnd));
    const QList<QByteArray> lines = efdtest::fileLines(bytes);
    const auto amount = [](const QByteArray& f) { return Money::parse(QString::fromLatin1(f)).value_or(Money::fromUnits(-99999)); };
    ASSERT_EQ(records(lines, "C001").size(), 1);
    EXPECT_EQ(records(lines, "C001")[0][1], "0");
    // the NFC-e: C100 with their C190 (C100 fields 1-based after REG: 11
    // VL_DOC, 13 VL_DESC, 15 VL_MERC, 19 VL_OUT_DA, 20 VL_BC_ICMS, 21
    // VL_ICMS; C190: 1 CST, 2 CFOP, 3 rate, 4 VL_OPR, 5 VL_BC_ICMS, 6 VL_ICMS)
    Money nfceIcms, nfceSold;
    int notes = 0;
    bool inNote = false;
    QList<QByteArray> note;
    Money opr, base, icms;
    QMap<QByteArray, Money> byCst;
    const auto closeNote = [&] {
        if (!inNote)
            return;
        EXPECT_EQ(amount(note[11]), opr) << "the note's VL_DOC and its lines' operations " << note.join('|').toStdString();
        EXPECT_EQ(amount(note[20]), base) << note.join('|').toStdString();
        EXPECT_EQ(amount(note[21]), icms) << note.join('|').toStdString();
        EXPECT_EQ(amount(note[15]) - amount(note[13]) + amount(note[19]), amount(note[11])) << note.join('|').toStdString();
        if (QString::fromLatin1(note[7]).toInt() == increased.toInt()) {
            EXPECT_EQ(note[19], "1,33") << "the increase in VL_OUT_DA";
            EXPECT_EQ(note[15], "22,70");
            EXPECT_EQ(note[11], "24,03");
        } else {
            EXPECT_EQ(note[19], "0,00");
            EXPECT_EQ(note[11], "21,00");
        }
        nfceIcms += icms;
        nfceSold += opr;
        inNote = false;
    };
    for (const QByteArray& l : lines) {
        const QList<QByteArray> f = l.split('|').mid(1);
        if (f.isEmpty())
            continue;
        if (f[0] == "C100") {
            closeNote();
            if (f[4] == "65") {
                inNote = true;
                ++notes;
                note = f;
                opr = base = icms = Money();
            }
        } else if (f[0] == "C190" && inNote) {
            opr += amount(f[4]);
            base += amount(f[5]);
            icms += amount(f[6]);
            byCst[f[1]] += amount(f[4]);
            if (f[1] == "060" || f[1] == "040") {
                // no ICMS base of their own
                EXPECT_EQ(f[3], "0,00") << l.toStdString();
                EXPECT_EQ(f[5], "0,00") << l.toStdString();
                EXPECT_EQ(f[6], "0,00") << l.toStdString();
            } else {
                EXPECT_EQ(f[1], "000") << l.toStdString();
                EXPECT_EQ(f[3], "18,00") << l.toStdString();
                EXPECT_EQ(f[5], f[4]) << "a CST 00 line's base is its operation: " << l.toStdString();
                EXPECT_EQ(amount(f[6]), amount(f[5]).percent(Money::fromUnits(18)).round2()) << l.toStdString();
            }
        } else if (f[0] != "C190") {
            closeNote();
        }
    }
    closeNote();
    EXPECT_EQ(notes, 2);
    // 22,70 + 1,33 and 21,00 sold; the increase in the lines' operations
    EXPECT_EQ(nfceSold, cents(4503));
    EXPECT_EQ(byCst.keys(), (QList<QByteArray>{"000", "040", "060"}));
    EXPECT_GE(byCst.value("060"), cents(800));
    EXPECT_GE(byCst.value("040"), cents(420));

    // the CF-e: C800 with their C850 (C800 fields: 1 COD_MOD, 2 COD_SIT, 3
    // NUM_CFE, 4 DT_DOC, 5 VL_CFE, 9 NR_SAT, 10 CHV_CFE, 11 VL_DESC, 12
    // VL_MERC, 13 VL_OUT_DA, 14 VL_ICMS)
    QList<QList<QByteArray>> c800;
    for (const auto& f : records(lines, "C800")) {
        if (f[3] != "001236") {
            c800 << f;
            continue;
        }
        // the cancelled one: its identification alone, no line
        EXPECT_EQ(f[2], "02");
        EXPECT_EQ(QString::fromLatin1(f[10]), keys.value(u"001236"_s));
        EXPECT_EQ(QString::fromLatin1(f[9]), monitor.satSerial);
        for (int i : {4, 5, 11, 12, 13, 14})
            EXPECT_EQ(f[i], "") << i;
    }
    ASSERT_EQ(c800.size(), 3) << bytes.toStdString();
    EXPECT_TRUE(records(lines, "C860").isEmpty());
    Money cfeIcms, cfeSold;
    QMap<QString, QStringList> analytic;   // number: CST|CFOP|rate|VL_OPR|VL_BC_ICMS|VL_ICMS
    QString current;
    for (const QByteArray& l : lines) {
        const QList<QByteArray> f = l.split('|').mid(1);
        if (f.value(0) == "C800")
            current = QString::fromLatin1(f[3]);
        else if (f.value(0) == "C850")
            analytic[current] << QString::fromLatin1(f.mid(1, 6).join('|'));
    }
    EXPECT_FALSE(analytic.contains(u"001236"_s));
    for (const auto& f : c800) {
        const QString number = QString::fromLatin1(f[3]);
        EXPECT_EQ(f[1], "59");
        EXPECT_EQ(f[2], "00");
        EXPECT_EQ(QString::fromLatin1(f[4]), today.toString(u"ddMMyyyy"_s));
        EXPECT_EQ(amount(f[5]), issued.value(number)) << number.toStdString();
        EXPECT_EQ(QString::fromLatin1(f[9]), monitor.satSerial);
        EXPECT_EQ(QString::fromLatin1(f[10]), keys.value(number));
        EXPECT_EQ(amount(f[12]) - amount(f[11]) + amount(f[13]), amount(f[5])) << f.join('|').toStdString();
        Money sum, sumIcms;
        for (const QString& a : analytic.value(number)) {
            const QStringList x = a.split(u'|');
            sum += Money::parse(x[3]).value_or(Money());
            sumIcms += Money::parse(x[5]).value_or(Money());
            if (x[0] != u"000"_s) {
                EXPECT_EQ(x[2], u"0,00"_s) << a.toStdString();
                EXPECT_EQ(x[4], u"0,00"_s) << a.toStdString();
            }
        }
        EXPECT_EQ(sum, amount(f[5])) << number.toStdString();
        QSet<QString> csts;
        for (const QString& a : analytic.value(number))
            csts << a.section(u'|', 0, 0);
        EXPECT_EQ(csts, sent.value(number)) << "the CSTs the CF-e carries: " << number.toStdString();
        EXPECT_EQ(sumIcms, amount(f[14])) << number.toStdString();
        cfeIcms += amount(f[14]);
        cfeSold += amount(f[5]);
    }
    // the first CF-e: the coffee at 18 % and the soft drink, to the cent
    EXPECT_EQ(analytic.value(u"001234"_s), (QStringList{u"000|5102|18,00|10,50|10,50|1,89"_s, u"060|5405|0,00|8,00|0,00|0,00"_s}));
    // the second: 0,50 off 18,90
    const auto second = std::find_if(c800.cbegin(), c800.cend(), [](const auto& f) { return f[3] == "001235"; });
    ASSERT_NE(second, c800.cend());
    EXPECT_EQ((*second)[11], "0,50");
    EXPECT_EQ((*second)[12], "18,90");
    // the exchange's: 4,20 off the sale's 18,50 by the CF-e's rule (round2
    // of 4,20 / 18,50 on each line, the last one the rest)
    EXPECT_EQ(analytic.value(u"001237"_s), (QStringList{u"000|5102|18,00|8,14|8,14|1,47"_s, u"060|5405|0,00|6,16|0,00|0,00"_s}));
    EXPECT_EQ(cfeSold, cents(1850 + 1840 + 1430));
    // E110: the ICMS of the NFC-e and of the CF-e, no credit
    ASSERT_EQ(records(lines, "E110").size(), 1);
    EXPECT_EQ(amount(records(lines, "E110")[0][1]), nfceIcms + cfeIcms);
    EXPECT_TRUE((nfceIcms + cfeIcms).isPositive());
    // block 1: every indicator of the layout the file declares answered
    ASSERT_EQ(records(lines, "1010").size(), 1);
    EXPECT_EQ(records(lines, "1010")[0].mid(1, 13), QList<QByteArray>(13, "N"));
    EXPECT_EQ(records(lines, "1010")[0].size(), 15) << "REG, 13 indicators and the closing delimiter";

    // ---- the month's Sintegra file from the notes list: no record of the
    // manual holds an NFC-e or a CF-e
    const QString sintegraPath = QDir(folder()).filePath(u"Sintegra.Txt"_s);
    {
        TfrmListaNotas list(nucleo());
        list.chooseSintegraFile = [&] { return sintegraPath; };
        list.openFile = [](const QString&) {};
        list.edDataIni->setDate(monthStart);
        list.edDataFim->setDate(monthEnd);
        list.edLoja->setText(kStore);
        responder->clear();
        list.WriteSintegra();
    }
    QFile sintegra(sintegraPath);
    ASSERT_TRUE(sintegra.open(QIODevice::ReadOnly)) << said().toStdString();
    QStringList types;
    for (const QString& l : QString::fromLatin1(sintegra.readAll()).split(u"\r\n"_s, Qt::SkipEmptyParts)) {
        EXPECT_EQ(l.size(), 126) << l.toStdString();
        types << l.left(2);
    }
    EXPECT_EQ(types, (QStringList{u"10"_s, u"11"_s, u"90"_s}));
    m_host->setScreen(nullptr);
    m_startup.reset();
    TillSettings::instance() = TillSettings();
}
