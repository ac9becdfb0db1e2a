// The configuration program: the technician login, the computer list with
// the template copy and the removal, the function keys, the parameter
// editor's load, change log and save (built from one field table), its
// interlocks, and the scale test over a simulated scale.
// CONFIG_SCREENSHOTS=<folder> saves the parameter editor.

#include "backoffice/general/CurrentSale.h"
#include "backoffice/shell/FirstAdministrator.h"
#include "backoffice/shell/testing/WindowChecks.h"
#include "backoffice/registers/TfrmEmpresaRules.h"
#include "backoffice/testing/BackOfficeFixture.h"
#include "core/SecretStore.h"
#include "core/access/PasswordHash.h"
#include "core/access/ProfileRights.h"
#include "devices/tests/FakeScale.h"
#include "programs/config/ParameterFields.h"
#include "programs/config/ParameterRow.h"
#include "programs/config/TechnicianLogin.h"
#include "programs/config/Workstations.h"
#include "programs/config/ui/ConfigWindows.h"
#include "core/ui/ScreenFit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QSet>
#include <QTest>
#include <QPushButton>
#include <QToolButton>
#include <QDir>
#include <QSpinBox>
#include <QSqlRecord>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include "core/ui/FormKeys.h"

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

const QString kComputer = u"CAIXA01"_s;

} // namespace

class Config : public BackOfficeTest {
protected:
    void SetUp() override
    {
        passwordhash::setIterations(1000);
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        computers::ComputerRegistration(nucleo(), config::kTemplateTable);
        responder->clear();
    }

    // A computer registered with a parameter row copied from the template,
    // every edited column holding a value the editor shows as it is.
    void addComputer(const QString& name, int ti, const QString& terminal, QVariantMap values = {})
    {
        insertRow(u"tbComputador"_s, {{u"computador"_s, name}, {u"TI"_s, ti}, {u"Sistema"_s, u"CAIXA"_s}});
        config::Workstations(nucleo()).CopiaPadraoParaComputador(name, QString::number(ti));
        values.insert(u"terminal"_s, terminal);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            sql(u"update tbParametroSistema set "_s + it.key() + u" = ? where computador = ? and TI = ?"_s,
                {it.value(), name, ti});
    }
    void fillEmptyColumns(const QString& name, int ti)
    {
        for (const config::Field& f : config::fields()) {
            QVariant v = 0;
            if (f.kind == config::Kind::Text || f.kind == config::Kind::Lookup)
                v = f.options.isEmpty() ? QVariant(QString()) : QVariant(f.options.first());
            if (f.kind == config::Kind::Number && f.minimum > 0)
                v = f.minimum;
            sql(u"update tbParametroSistema set "_s + f.column + u" = ? where computador = ? and TI = ? and "_s + f.column
                    + u" is null"_s,
                {v, name, ti});
        }
        // the store box writes both columns
        sql(u"update tbParametroSistema set idEstoqueAcabado = loja where computador = ? and TI = ?"_s, {name, ti});
    }
    QSqlRecord parameterRow(const QString& name, int ti)
    {
        return *db::fetchOne(db(), u"select * from tbParametroSistema where computador = ? and TI = ?"_s, {name, ti});
    }
    QStringList logLines()
    {
        QStringList out;
        for (const QSqlRecord& r : db::fetchAll(db(), u"select Operacao, Sistema, Usuario from tbLogSystem order by 1"_s))
            out << r.value(0).toString();
        return out;
    }
    // Closes the modal dialogs a step opens (the weight dialog).
    void closeModals()
    {
        m_closer.setInterval(20);
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (QWidget* w = QApplication::activeModalWidget())
                if (auto* d = qobject_cast<QDialog*>(w))
                    d->accept();
        });
        m_closer.start();
    }
    QTimer m_closer;
};

TEST_F(Config, TheTechnicianLogsInWithTheRightOfTheProgramOnly)
{
    const QString password = firstadmin::CreateFirstAdministrator(db());
    // the administrator moves to a profile of its own ("000" holds every right)
    insertRow(u"tbPerfilUsuarios"_s, {{u"CodPerfil"_s, u"005"_s}, {u"NomePerfil"_s, u"TECNICO"_s}, {u"ConfigAcessar"_s, 1}});
    sql(u"update Senhas set CodPerfil = '005'"_s);
    config::TechnicianLogin login(nucleo());
    EXPECT_EQ(login.ValidaLogin(firstadmin::kUserName.toLower(), u"errada"_s), config::TechnicianLogin::Result::WrongPassword);
    EXPECT_EQ(login.ValidaLogin(u"NINGUEM"_s, password), config::TechnicianLogin::Result::WrongPassword);
    // a user of the profile never given a password is refused, saying so
    sql(u"insert into Senhas (SE_NOMOPE, CodPerfil, Desconto) values ('NOVO', '005', 0)"_s);
    EXPECT_EQ(login.ValidaLogin(u"novo"_s, QString()), config::TechnicianLogin::Result::NoPassword);
    EXPECT_FALSE(login.accepted());
    // a user of a profile without the right is refused even with its password
    sql(u"update tbPerfilUsuarios set ConfigAcessar = 0 where CodPerfil = '005'"_s);
    EXPECT_EQ(login.ValidaLogin(firstadmin::kUserName, password), config::TechnicianLogin::Result::NoRight);
    sql(u"update tbPerfilUsuarios set ConfigAcessar = 1 where CodPerfil = '005'"_s);
    // the name is compared in upper case
    EXPECT_EQ(login.ValidaLogin(firstadmin::kUserName.toLower(), password), config::TechnicianLogin::Result::Accepted);
    EXPECT_TRUE(login.accepted());
    // no support secret on this installation: the support account has no code of the day
    config::TechnicianLogin support(nucleo());
    EXPECT_EQ(support.ValidaLogin(u"ADMIN"_s, QString()), config::TechnicianLogin::Result::WrongPassword);
    // with one, the code of the day opens, and a previous day's code does not
    nucleo().secrets().set(SecretStore::supportSecretName(), u"segredo-do-suporte"_s);
    const QString today = nucleo().BuildDailySupportPassword();
    ASSERT_EQ(today.size(), 8);
    EXPECT_EQ(support.ValidaLogin(u"admin"_s, nucleo().BuildDailySupportPassword(QDate::currentDate().addDays(-1))),
              config::TechnicianLogin::Result::WrongPassword);
    EXPECT_EQ(support.ValidaLogin(u"admin"_s, today), config::TechnicianLogin::Result::Accepted);
    // the right has its box on the profile form
    EXPECT_TRUE(std::any_of(rights::boxes().cbegin(), rights::boxes().cend(),
                            [](const rights::RightBox& b) { return b.key == config::kConfigRight; }));

    // the dialog: a wrong password keeps it open with the warning once
    configui::TfrmSenha dlg(nucleo());
    dlg.show();
    dlg.txtUsuario->setText(firstadmin::kUserName);
    dlg.txtSenha->setText(u"errada"_s);
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(responder->texts(), QStringList{config::TechnicianLogin::WrongText()});
    dlg.txtSenha->setText(password);
    dlg.cmdOK->click();
    EXPECT_TRUE(dlg.accepted());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// The login by keys: the user typed in lower case shows in upper case,
// Enter goes to the password; a wrong password and Enter warn once and
// leave it selected, so the right one typed replaces it and Enter logs in.
TEST_F(Config, TheLoginIsTypedAndConfirmedByEnter)
{
    formkeys::installConventions();
    const QString password = firstadmin::CreateFirstAdministrator(db());
    configui::TfrmSenha dlg(nucleo());
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    ASSERT_EQ(QApplication::focusWidget(), dlg.txtUsuario);
    QTest::keyClicks(dlg.txtUsuario, firstadmin::kUserName.toLower());
    EXPECT_EQ(dlg.txtUsuario->text(), firstadmin::kUserName.toUpper());
    QTest::keyClick(dlg.txtUsuario, Qt::Key_Return);
    ASSERT_EQ(QApplication::focusWidget(), dlg.txtSenha);
    QTest::keyClicks(dlg.txtSenha, u"errada"_s);
    QTest::keyClick(dlg.txtSenha, Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(responder->texts(), QStringList{config::TechnicianLogin::WrongText()});
    EXPECT_EQ(QApplication::focusWidget(), dlg.txtSenha);
    EXPECT_EQ(dlg.txtSenha->selectedText().size(), 6);
    QTest::keyClicks(dlg.txtSenha, password);
    QTest::keyClick(dlg.txtSenha, Qt::Key_Return);
    EXPECT_TRUE(dlg.accepted());
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(responder->texts().size(), 1);
}

TEST_F(Config, DispositivosListsTheComputersWithTheirModesAndCopiesTheTemplate)
{
    sql(u"delete from tbParametroSistema"_s);
    sql(u"delete from tbComputador"_s);
    insertRow(u"tbComputador"_s, {{u"computador"_s, config::kTemplateComputer}, {u"TI"_s, 1}});
    addComputer(u"LOJA01"_s, 1, u"01"_s);
    addComputer(u"LOJA03"_s, 1, u"03"_s, {{u"ECF"_s, 9}, {u"modoCheckout"_s, 7}});
    addComputer(kComputer, 1, u"07"_s, {{u"modoCheckout"_s, 1}, {u"ECF"_s, 8}, {u"modoCaixa"_s, 1}});
    insertRow(u"tbComputador"_s, {{u"computador"_s, u"SEMPARAM"_s}, {u"TI"_s, 2}});

    configui::TfrmMenu menu(nucleo());
    menu.show();
    menu.btnParamClick();
    configui::TfrmListaComputador* list = menu.lista();
    ASSERT_TRUE(list);
    // the template's name never stays among the computers
    EXPECT_EQ(value(u"select count(*) from tbComputador where computador = 'PADRAO'"_s).toInt(), 0);
    auto rowOf = [&](const QString& name) {
        for (const config::ComputerRow& r : list->rows())
            if (r.computador == name)
                return r;
        return config::ComputerRow{};
    };
    EXPECT_EQ(rowOf(kComputer).modoAtd, u"PREVENDA"_s);
    EXPECT_EQ(rowOf(kComputer).ecf, u"NFCE"_s);
    EXPECT_EQ(rowOf(kComputer).modoEcf, u"CAIXA(PREVENDA)"_s);
    EXPECT_EQ(rowOf(u"LOJA03"_s).ecf, u"MFE"_s);
    EXPECT_EQ(rowOf(u"LOJA03"_s).modoAtd, QString());
    EXPECT_FALSE(rowOf(u"SEMPARAM"_s).hasParameters);
    EXPECT_EQ(rowOf(u"SEMPARAM"_s).terminal, QString());
    // the grid shows them under its titles
    EXPECT_EQ(list->grid->horizontalHeaderItem(5)->text(), u"MODO ATD"_s);
    // a second "Dispositivos" brings the same window back
    menu.btnParamClick();
    EXPECT_EQ(menu.lista(), list);
    EXPECT_EQ(menu.mdi->subWindowList().size(), 1);

    // "Copiar Padrão" on CAIXA01: its own row goes before the next number is taken
    for (int r = 0; r < list->rows().size(); ++r)
        if (list->rows()[r].computador == kComputer)
            list->selectRow(r);
    responder->no();
    list->btnCopiarClick();
    EXPECT_EQ(parameterRow(kComputer, 1).value(u"terminal"_s).toString(), u"07"_s);
    EXPECT_TRUE(logLines().isEmpty());
    for (int r = 0; r < list->rows().size(); ++r)
        if (list->rows()[r].computador == kComputer)
            list->selectRow(r);
    responder->clear();
    responder->yes();
    list->btnCopiarClick();
    const QSqlRecord copied = parameterRow(kComputer, 1);
    EXPECT_EQ(copied.value(u"terminal"_s).toString(), u"04"_s);
    EXPECT_EQ(copied.value(u"modoCheckout"_s), parameterRow(u"LOJA01"_s, 1).value(u"modoCheckout"_s));
    EXPECT_EQ(value(u"select terminal from tbParametroSistemaDef where computador = 'PADRAO'"_s).toString(), u"04"_s);
    EXPECT_EQ(value(u"select count(*) from tbParametroSistema where computador = 'PADRAO'"_s).toInt(), 0);
    EXPECT_TRUE(responder->texts().contains(config::Workstations::CopyDone()));
    EXPECT_EQ(logLines(), QStringList{u"Transferindo dados do cadastro padrão para o computador:CAIXA01; TI:1"_s});
    EXPECT_EQ(value(u"select Sistema from tbLogSystem"_s).toString(), u"CONFIG"_s);
    EXPECT_EQ(value(u"select Usuario from tbLogSystem"_s).toString(), u"ADMIN"_s);

    // a computer without a parameter row gets one
    config::Workstations w(nucleo());
    EXPECT_EQ(w.CopyTemplate(u"SEMPARAM"_s, u"2"_s), u"05"_s);
    EXPECT_EQ(parameterRow(u"SEMPARAM"_s, 2).value(u"terminal"_s).toString(), u"05"_s);

    // removal takes exactly that computer and TI, after the question
    addComputer(kComputer, 2, u"08"_s);
    list->Open();
    for (int r = 0; r < list->rows().size(); ++r)
        if (list->rows()[r].computador == kComputer && list->rows()[r].ti == u"1")
            list->selectRow(r);
    responder->no();
    list->btnExcluirClick();
    EXPECT_EQ(value(u"select count(*) from tbParametroSistema where computador = 'CAIXA01'"_s).toInt(), 2);
    // closing the list only minimises it
    list->parentWidget()->close();
    EXPECT_EQ(menu.lista(), list);
    EXPECT_TRUE(list->parentWidget()->isMinimized());
    w.DeleteComputer(kComputer, u"1"_s);
    EXPECT_EQ(value(u"select count(*) from tbParametroSistema where computador = 'CAIXA01'"_s).toInt(), 1);
    EXPECT_EQ(value(u"select TI from tbComputador where computador = 'CAIXA01'"_s).toInt(), 2);
    EXPECT_TRUE(logLines().contains(u"Excluindo Computador:CAIXA01; TI:1"_s));

    // a change-log row that cannot be written takes the copy back with it
    const QString before = value(u"select terminal from tbParametroSistemaDef where computador = 'PADRAO'"_s).toString();
    sql(u"drop table tbLogSystem"_s);
    EXPECT_ANY_THROW(w.CopyTemplate(u"SEMPARAM"_s, u"3"_s));
    EXPECT_EQ(value(u"select count(*) from tbParametroSistema where computador = 'SEMPARAM' and TI = 3"_s).toInt(), 0);
    EXPECT_EQ(value(u"select terminal from tbParametroSistemaDef where computador = 'PADRAO'"_s).toString(), before);
}

// "Dispositivos" from the main window by keys: the list opens on the row of
// the workstation running the program (not the first); the arrow chooses
// another row, not the first, and "Excluir" by Enter removes exactly that
// one after the question.
TEST_F(Config, DispositivosByKeysOpensOnThisWorkstationAndExcluirRemovesTheChosenRow)
{
    formkeys::installConventions();
    sql(u"delete from tbParametroSistema"_s);
    sql(u"delete from tbComputador"_s);
    addComputer(u"LOJA01"_s, 1, u"01"_s);
    addComputer(u"LOJA03"_s, 1, u"03"_s);
    const QString self = nucleo::GetWorkstationName();
    addComputer(self, nucleo().GetTI(), u"07"_s);
    configui::TfrmMenu menu(nucleo());
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    menu.btnParam->setFocus(Qt::TabFocusReason);
    QTest::keyClick(menu.btnParam, Qt::Key_Return);
    configui::TfrmListaComputador* list = menu.lista();
    ASSERT_TRUE(list);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list));
    QStringList order;
    for (const config::ComputerRow& r : list->rows())
        order << r.computador;
    EXPECT_EQ(order, (QStringList{u"LOJA01"_s, u"LOJA03"_s, self}));
    ASSERT_EQ(list->currentRow(), 2);
    list->grid->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list->grid, Qt::Key_Up);
    ASSERT_EQ(list->currentRow(), 1);
    list->btnExcluir->setFocus(Qt::TabFocusReason);
    responder->yes();
    QTest::keyClick(list->btnExcluir, Qt::Key_Return);
    EXPECT_EQ(responder->texts(), QStringList{config::Workstations::DeleteQuestion()});
    EXPECT_EQ(value(u"select count(*) from tbComputador where computador = 'LOJA03'"_s).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from tbParametroSistema where computador = 'LOJA03'"_s).toInt(), 0);
    EXPECT_EQ(value(u"select count(*) from tbParametroSistema"_s).toInt(), 2);
    EXPECT_EQ(logLines(), QStringList{u"Excluindo Computador:LOJA03; TI:1"_s});
    EXPECT_EQ(list->rows().size(), 2);
}

TEST_F(Config, FuncoesSavesTheTwelveKeysToEveryRowOfTheWorkstation)
{
    const QString me = nucleo::GetWorkstationName();
    addComputer(me, 2, u"02"_s);
    sql(u"update tbParametroSistema set F1 = 5, F2 = 60, caixaF1 = 9 where computador = ?"_s, {me});
    configui::TfrmFuncao dlg(nucleo());
    dlg.show();
    EXPECT_EQ(dlg.cbx[0]->count(), 49);
    EXPECT_EQ(dlg.cbx[0]->currentIndex(), 5);
    // a stored position beyond the list selects nothing
    EXPECT_EQ(dlg.cbx[1]->currentIndex(), -1);
    for (int k = 2; k < 12; ++k)
        dlg.cbx[size_t(k)]->setCurrentIndex(k + 10);
    dlg.cbx[2]->setCurrentIndex(17);   // the empty entry
    dlg.cmdSalvar->click();
    for (int ti : {1, 2}) {
        const QSqlRecord r = parameterRow(me, ti);
        EXPECT_EQ(r.value(u"F1"_s).toInt(), 5);
        EXPECT_EQ(r.value(u"F2"_s).toInt(), -1);
        EXPECT_EQ(r.value(u"F3"_s).toInt(), 17);
        EXPECT_EQ(r.value(u"F12"_s).toInt(), 21);
        EXPECT_EQ(r.value(u"caixaF1"_s).toInt(), 9);
    }
    EXPECT_EQ(config::ListaFuncoesCaixa().size(), 43);
    EXPECT_EQ(config::ListaFuncoesAtendimento().value(48), u"MUDAR OPERAÇÃO DE ATENDIMENTO"_s);
}

TEST_F(Config, TheFieldTableCoversTheAuditedColumnsAndTheSchema)
{
    QStringList fieldColumns;
    for (const config::Field& f : config::fields())
        fieldColumns << f.column.toLower();
    QStringList audited;
    for (const QString& c : config::auditOrder())
        audited << c.toLower();
    EXPECT_EQ(config::auditOrder().size(), 221);
    fieldColumns.sort();
    audited.sort();
    EXPECT_EQ(fieldColumns, audited);
    // both parameter tables have every edited column
    for (const QString& table : {config::kTemplateTable, config::kWorkstationTable}) {
        const QSqlRecord r = db().record(table.toLower());
        for (const config::Field& f : config::fields())
            EXPECT_GE(r.indexOf(f.column), 0) << table.toStdString() << "." << f.column.toStdString();
    }
}

TEST_F(Config, TheEditorLogsEachChangedColumnAndKeepsEveryOtherOne)
{
    addComputer(kComputer, 1, u"01"_s,
                {{u"vendedorPadrao"_s, 0}, {u"modoCheckout"_s, 1}, {u"ativaAtacado"_s, 0},
                 {u"GeralSelecionarTabeladePrecos"_s, 0}, {u"GeralTabeladePrecosporCliente"_s, 0},
                 {u"GeralSenhaparaVendanoAtacado"_s, 0}, {u"checkoutColuna"_s, 1},
                 {u"NFeDadosAdicionais"_s, u"Loja d'Água\nlinha 2"_s}, {u"MFeCodigoAtivacao"_s, u"segredo"_s},
                 {u"codigoVendedorPadrao"_s, u"00099"_s}, {u"checkoutCFOP"_s, u"9.999"_s}});
    fillEmptyColumns(kComputer, 1);
    const QSqlRecord before = parameterRow(kComputer, 1);
    sql(u"delete from tbLogSystem"_s);

    configui::TfrmParametroSistema editor(nucleo());
    editor.SetComputador(kComputer);
    editor.SetTI(0);
    editor.SetTabela(config::kWorkstationTable);
    editor.show();
    EXPECT_EQ(editor.row().ti(), 1);
    EXPECT_EQ(editor.lbComputador->text(), u"Computador 1"_s);
    EXPECT_EQ(editor.txtComputador->text(), kComputer);
    ASSERT_TRUE(editor.row().found());
    EXPECT_FALSE(editor.cmxNomeVendedorPadrao->isEnabled());
    if (!qEnvironmentVariable("CONFIG_SCREENSHOTS").isEmpty()) {
        QApplication::processEvents();
        editor.grab().save(QDir(qEnvironmentVariable("CONFIG_SCREENSHOTS")).filePath(u"config-parametros.png"_s));
    }
    // nothing changed: nothing to log
    EXPECT_EQ(editor.row().ChangeEntries(editor.State()), QStringList());

    editor.as<QCheckBox>(u"vendedorPadrao"_s)->setChecked(true);
    EXPECT_TRUE(editor.cmxNomeVendedorPadrao->isEnabled());
    editor.as<QComboBox>(u"modoCheckOut"_s)->setCurrentIndex(2);
    editor.cmdSalvar->click();
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(logLines().size(), 2);
    const QList<QSqlRecord> rows = db::fetchAll(db(), u"select Operacao from tbLogSystem order by Data, Operacao desc"_s);
    EXPECT_EQ(logLines(), (QStringList{u"Alt. modoCheckOut na configuração no computador-TI:CAIXA01-1: de 1 para 2"_s,
                                       u"Alt. vendedorPadrao na configuração no computador-TI:CAIXA01-1: de Desativado para Ativado"_s}));
    // the log follows the audit order: vendedorPadrao comes first
    EXPECT_LT(config::auditOrder().indexOf(u"vendedorPadrao"_s), config::auditOrder().indexOf(u"modoCheckOut"_s));

    const QSqlRecord after = parameterRow(kComputer, 1);
    for (int i = 0; i < before.count(); ++i) {
        const QString name = before.fieldName(i);
        if (name.compare(u"vendedorPadrao"_s, Qt::CaseInsensitive) == 0 || name.compare(u"modoCheckout"_s, Qt::CaseInsensitive) == 0)
            continue;
        EXPECT_EQ(after.value(i).toString(), before.value(i).toString()) << name.toStdString();
    }
    EXPECT_EQ(after.value(u"vendedorPadrao"_s).toInt(), 1);
    EXPECT_EQ(after.value(u"modoCheckout"_s).toInt(), 2);
    EXPECT_EQ(value(u"select count(*) from tbComputador where computador = 'PADRAO'"_s).toInt(), 0);
}

// The workstation's sale CFOP that the till and the attendance check is
// chosen on the page "Atendimento" among the registered natures, and the
// notice of a CFOP that names no nature points to that field.
TEST_F(Config, TheSaleCfopIsChosenAmongTheNaturesWhereTheSaleNoticePoints)
{
    addComputer(kComputer, 1, u"01"_s);
    fillEmptyColumns(kComputer, 1);
    configui::TfrmParametroSistema editor(nucleo());
    editor.SetComputador(kComputer);
    editor.SetTI(0);
    editor.SetTabela(config::kWorkstationTable);
    editor.show();
    auto* cfop = editor.as<QComboBox>(u"checkoutCFOP"_s);
    ASSERT_TRUE(cfop);
    QWidget* page = cfop;
    while (page && editor.pgcSecoes->indexOf(page) < 0)
        page = page->parentWidget();
    ASSERT_TRUE(page);
    EXPECT_EQ(editor.pgcSecoes->tabText(editor.pgcSecoes->indexOf(page)), u"&Atendimento"_s);
    const int sale = cfop->findData(u"5102"_s);
    ASSERT_GE(sale, 0);
    EXPECT_EQ(cfop->itemText(sale), u"VENDA DE MERCADORIA"_s);
    cfop->setCurrentIndex(sale);
    emit cfop->activated(sale);
    editor.cmdSalvar->click();
    EXPECT_EQ(parameterRow(kComputer, 1).value(u"checkoutCFOP"_s).toString().trimmed(), u"5102"_s);

    QString caption;
    for (const config::Field& f : config::fields())
        if (f.column == u"checkoutCFOP"_s)
            caption = f.caption;
    ASSERT_FALSE(caption.isEmpty());
    const QString notice = SaleWorkRecord::InvalidSaleCfopText(u"9999"_s);
    EXPECT_TRUE(notice.contains(u"CFOP: 9999"_s));
    EXPECT_TRUE(notice.contains(u"CADASTROS AUXILIARES, GUIA CFOP"_s));
    EXPECT_TRUE(notice.contains(u"GUIA ATENDIMENTO"_s));
    EXPECT_TRUE(notice.contains(u"\""_s + caption + u"\""_s)) << notice.toStdString();
}

// "Emitente NFCe" lists the companies of the register, each by its code
// and name, and saves the code chosen; the footer message above it gives
// Tab to the next box.
TEST_F(Config, TheNfceIssuerIsChosenAmongTheRegisteredCompanies)
{
    for (const auto& [name, cnpj] : {std::pair{u"LOJA CENTRO LTDA"_s, u"11.222.333/0001-81"_s},
                                     std::pair{u"LOJA BAIRRO LTDA"_s, u"44.555.666/0001-81"_s}}) {
        TfrmEmpresaRules companies(nucleo());
        companies.FormShow();
        companies.Novo();
        for (const auto& [column, v] : std::initializer_list<std::pair<const char*, QVariant>>{
                 {"Razsoc", name}, {"Nomfan", name.left(10)}, {"CODCGC", cnpj}, {"idPais", 1058}, {"idEstado", u"35"_s},
                 {"idCidade", u"50308"_s}})
            companies.record().set(QString::fromLatin1(column), v);
        ASSERT_TRUE(companies.Confirmar()) << companies.failedField.toStdString() << " " << responder->lastText().toStdString();
    }
    addComputer(kComputer, 1, u"01"_s);
    fillEmptyColumns(kComputer, 1);
    const auto open = [this] {
        auto editor = std::make_unique<configui::TfrmParametroSistema>(nucleo());
        editor->SetComputador(kComputer);
        editor->SetTI(0);
        editor->SetTabela(config::kWorkstationTable);
        editor->show();
        return editor;
    };
    auto first = open();
    configui::TfrmParametroSistema& editor = *first;
    auto* issuer = editor.as<QComboBox>(u"IdEmitenteNFCE"_s);
    ASSERT_TRUE(issuer);
    QStringList listed;
    for (int i = 0; i < issuer->count(); ++i)
        listed << issuer->itemData(i).toString() + u'|' + issuer->itemText(i);
    EXPECT_EQ(listed, (QStringList{u"0001|0001 - LOJA CENTRO LTDA"_s, u"0002|0002 - LOJA BAIRRO LTDA"_s}));
    const int second = issuer->findData(u"0002"_s);
    issuer->setCurrentIndex(second);
    Q_EMIT issuer->activated(second);
    editor.cmdSalvar->click();
    EXPECT_EQ(parameterRow(kComputer, 1).value(u"IdEmitenteNFCE"_s).toString().trimmed(), u"0002"_s);

    // Tab in the footer message goes on to the next box, as in every box
    first.reset();
    auto reopened = open();
    configui::TfrmParametroSistema& again = *reopened;
    auto* footer = again.as<QPlainTextEdit>(u"NFCeMensagemRodape"_s);
    ASSERT_TRUE(footer);
    again.pgcSecoes->setCurrentIndex(config::pages().indexOf(u"NFCe"_s));
    QApplication::setActiveWindow(&again);
    footer->setFocus();
    QTest::keyClicks(footer, u"VOLTE SEMPRE"_s);
    QTest::keyClick(footer, Qt::Key_Tab);
    EXPECT_EQ(footer->toPlainText(), u"VOLTE SEMPRE"_s);
    EXPECT_NE(QApplication::focusWidget(), footer);
    EXPECT_EQ(again.as<QComboBox>(u"IdEmitenteNFCE"_s)->currentData().toString(), u"0002"_s);
}

TEST_F(Config, TheChangeLogReadsEachKindOfControl)
{
    addComputer(kComputer, 1, u"01"_s,
                {{u"GeralDescontoValorMaximo"_s, 100000}, {u"modoDepurador"_s, 2}, {u"MFeChaveValidador"_s, u"abc"_s},
                 {u"GeralAtivaSonsSistema"_s, QVariant()}, {u"portaImpressora"_s, u"LPT1:"_s}});
    config::ParameterRow row(nucleo());
    row.SetComputador(kComputer);
    row.SetTI(1);
    row.SetTabela(config::kWorkstationTable);
    ASSERT_TRUE(row.Load());
    const QString prefix = u"na configuração no computador-TI:CAIXA01-1"_s;
    struct Case {
        QString column;
        QVariant now;
        QString entry;   // empty: no entry
    };
    const QList<Case> cases{
        {u"GeralDescontoValorMaximo"_s, u"10,00"_s, QString()},
        {u"GeralDescontoValorMaximo"_s, u"10,0"_s, u"Alt. GeralDescontoValorMaximo "_s + prefix + u": de 10,00 para 10,0"_s},
        {u"modoDepurador"_s, false, QString()},
        {u"MFeChaveValidador"_s, u"xyz"_s, u"Alt. MFeChaveValidador "_s + prefix},
        {u"GeralAtivaSonsSistema"_s, true, u"Alt. GeralAtivaSonsSistema "_s + prefix + u": de Desativado para Ativado"_s},
        {u"portaImpressora"_s, u"lpt1:"_s, u"Alt. portaImpressora "_s + prefix + u": de LPT1: para lpt1:"_s},
        {u"tipoPesquisaProduto"_s, -1, u"Alt. tipoPesquisaProduto "_s + prefix + u": de 0 para -1"_s},
    };
    for (const Case& c : cases) {
        config::EditorState s = row.LoadedState();
        if (c.column == u"tipoPesquisaProduto")
            sql(u"update tbParametroSistema set tipoPesquisaProduto = 0"_s);
        s.insert(config::field(c.column)->column, c.now);
        const QStringList entries = row.ChangeEntries(s);
        EXPECT_EQ(entries, c.entry.isEmpty() ? QStringList() : QStringList{c.entry}) << c.column.toStdString();
    }
    // the template row names PADRAO and TI 1
    config::ParameterRow padrao(nucleo());
    padrao.SetComputador(config::kTemplateComputer);
    padrao.SetTI(1);
    padrao.SetTabela(config::kTemplateTable);
    ASSERT_TRUE(padrao.Load());
    config::EditorState s = padrao.LoadedState();
    s.insert(u"caixa"_s, u"09"_s);
    EXPECT_TRUE(padrao.ChangeEntries(s).value(0).startsWith(u"Alt. caixa na configuração no computador-TI:PADRAO-1: de "_s));
    // an amount that is not a number refuses the save before anything is written
    sql(u"delete from tbLogSystem"_s);
    s.insert(u"GeralDescontoValorMaximo"_s, u"abc"_s);
    EXPECT_THROW(padrao.Save(s), config::EditorInputError);
    EXPECT_EQ(value(u"select count(*) from tbLogSystem"_s).toInt(), 0);
    // a row that is not there: the warning, and no entry
    config::ParameterRow missing(nucleo());
    missing.SetComputador(u"NAOEXISTE"_s);
    EXPECT_FALSE(missing.Load());
    EXPECT_TRUE(responder->texts().contains(config::ParameterRow::NotFoundText()));
}

TEST_F(Config, ThePriceTableBoxesKeepEachOtherConsistent)
{
    addComputer(kComputer, 1, u"01"_s,
                {{u"ativaAtacado"_s, 0}, {u"GeralSelecionarTabeladePrecos"_s, 1}, {u"GeralTabeladePrecosporCliente"_s, 1},
                 {u"GeralSenhaparaVendanoAtacado"_s, 1}, {u"verificaCadaItem"_s, 1}, {u"checkoutColuna"_s, 0},
                 {u"GeralImpressoraEnviaEject"_s, 1}, {u"checkoutImprimiCupom"_s, 0}, {u"GeralBalancaModelo"_s, 0}});
    configui::TfrmParametroSistema editor(nucleo());
    editor.SetComputador(kComputer);
    editor.SetTI(1);
    editor.SetTabela(config::kWorkstationTable);
    editor.show();
    auto box = [&](const QString& c) { return editor.as<QCheckBox>(c); };
    // loaded without wholesale: the password box cleared, the wholesale options hidden, one table box
    EXPECT_FALSE(box(u"GeralSenhaparaVendanoAtacado"_s)->isChecked());
    EXPECT_TRUE(box(u"verificaCadaItem"_s)->isChecked());
    EXPECT_TRUE(box(u"verificaCadaItem"_s)->isHidden());
    EXPECT_TRUE(box(u"GeralTabeladePrecosporCliente"_s)->isChecked());
    EXPECT_FALSE(box(u"GeralSelecionarTabeladePrecos"_s)->isChecked());
    // 40 columns: no eject, no lines per page
    EXPECT_FALSE(box(u"GeralImpressoraEnviaEject"_s)->isChecked());
    EXPECT_FALSE(editor.control(u"GeralImpressoraLinhasporPagina"_s)->isEnabled());
    EXPECT_FALSE(editor.control(u"portaImpressora"_s)->isEnabled());
    EXPECT_FALSE(editor.btnCommBal->isEnabled());
    editor.as<QComboBox>(u"GeralBalancaModelo"_s)->setCurrentIndex(3);
    EXPECT_TRUE(editor.btnCommBal->isEnabled());
    // wholesale on: both table boxes cleared, the options shown
    box(u"ativaAtacado"_s)->setChecked(true);
    EXPECT_FALSE(box(u"GeralTabeladePrecosporCliente"_s)->isChecked());
    EXPECT_FALSE(box(u"verificaCadaItem"_s)->isHidden());
    box(u"GeralSenhaparaVendanoAtacado"_s)->setChecked(true);
    // a table box clears wholesale and its options
    box(u"GeralSelecionarTabeladePrecos"_s)->setChecked(true);
    EXPECT_FALSE(box(u"ativaAtacado"_s)->isChecked());
    EXPECT_FALSE(box(u"GeralSenhaparaVendanoAtacado"_s)->isChecked());
    EXPECT_FALSE(box(u"verificaCadaItem"_s)->isChecked());
    EXPECT_TRUE(box(u"verificaCadaItem"_s)->isHidden());
    // the password box cannot stay checked without wholesale
    box(u"GeralSenhaparaVendanoAtacado"_s)->setChecked(true);
    EXPECT_FALSE(box(u"GeralSenhaparaVendanoAtacado"_s)->isChecked());
    // pre-sale printing enables its nine controls
    box(u"checkoutImprimiCupom"_s)->setChecked(true);
    EXPECT_TRUE(editor.control(u"portaImpressora"_s)->isEnabled());
    EXPECT_TRUE(editor.control(u"ATDOrdenarItemAlfabetico"_s)->isEnabled());
    // a path loses its quotes when the box is left
    QLineEdit* path = editor.as<QLineEdit>(u"GeralAtualizaExePathServer"_s);
    path->setText(u"\"/srv/atualiza\""_s);
    emit path->editingFinished();
    EXPECT_EQ(path->text(), u"/srv/atualiza"_s);
    // the item limit takes 999999,99 and refuses anything above it
    QLineEdit* limit = editor.as<QLineEdit>(u"ECFValorMaximoporItem"_s);
    limit->setText(u"999999,99"_s);
    emit limit->editingFinished();
    EXPECT_FALSE(responder->texts().contains(u"Valor Acima do Máximo Permitido"_s));
    limit->setText(u"1000000,00"_s);
    emit limit->editingFinished();
    EXPECT_TRUE(responder->texts().contains(u"Valor Acima do Máximo Permitido"_s));
    // a port typed instead of chosen is saved as no position
    editor.as<QComboBox>(u"GeralBalancaPorta"_s)->setEditText(u"/dev/ttyUSB0"_s);
    EXPECT_EQ(editor.State().value(u"GeralBalancaPorta"_s).toInt(), -1);
}

TEST_F(Config, TheScaleTestShowsTheAnswerOfTheScale)
{
    EXPECT_EQ(config::FormataResposta(QString()), QString());
    EXPECT_EQ(config::ScaleTimeout(u"abc"_s), 2000);
    EXPECT_EQ(config::ScaleTimeout(QString()), 2000);
    EXPECT_EQ(config::ScaleReadingMessage(0, 0).second,
              u"TimeOut !\r\nColoque o produto sobre a Balança!\r\nTente Nova Leitura."_s);
    EXPECT_EQ(config::ScaleReadingMessage(-2, -2).second, u"Peso Negativo !\r\nTente Nova Leitura."_s);
    EXPECT_EQ(config::ScaleReadingMessage(-9, -9).second, u"Erro de Leitura. Verifique a Balança (-9)\r\nTente Nova Leitura."_s);

    FakeScale fake(QByteArray("\x02" "01500\x03"));
    ASSERT_TRUE(fake.ready());
    addComputer(kComputer, 1, u"01"_s);
    configui::TfrmParametroSistema editor(nucleo());
    editor.SetComputador(kComputer);
    editor.SetTI(1);
    editor.SetTabela(config::kWorkstationTable);
    editor.show();
    editor.as<QComboBox>(u"GeralBalancaModelo"_s)->setCurrentIndex(1);   // FILIZOLA
    editor.as<QComboBox>(u"GeralBalancaPorta"_s)->setEditText(fake.port());
    editor.as<QComboBox>(u"GeralBalancaVelocidade"_s)->setCurrentIndex(6);
    editor.as<QComboBox>(u"GeralBalancaData"_s)->setCurrentIndex(3);
    editor.as<QLineEdit>(u"GeralBalancaTimeOut"_s)->setText(u"2000"_s);
    closeModals();
    editor.btnCommBal->click();
    m_closer.stop();
    EXPECT_EQ(editor.sttResposta->text(), u"Última Resposta: #2 0 1 5 0 0 #3 "_s);
    EXPECT_TRUE(responder->texts().contains(u"Leitura OK !"_s)) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_GE(fake.requests(), 1);
}

TEST_F(Config, AConfirmarWithNothingChangedLeavesTheRowAsItWas)
{
    // a row as the programs left it: an empty store column beside the store
    // of finished goods, a flag held as 2, a window position never set
    addComputer(kComputer, 1, u"01"_s,
                {{u"loja"_s, QVariant(QMetaType(QMetaType::QString))}, {u"idEstoqueAcabado"_s, u"01"_s},
                 {u"modoDepurador"_s, 2}, {u"GeralPadraoConfigWin"_s, QVariant(QMetaType(QMetaType::Int))}});
    const QSqlRecord before = parameterRow(kComputer, 1);
    // windows are fitted to the screen as the program fits them
    screenfit::install();
    {
        configui::TfrmParametroSistema editor(nucleo());
        editor.SetComputador(kComputer);
        editor.SetTI(1);
        editor.SetTabela(config::kWorkstationTable);
        editor.show();
        QCoreApplication::processEvents();
        // the editor inside a 1366 x 768 screen, its title bar too
        const QRect area = screenfit::availableArea(&editor);
        EXPECT_TRUE(area.contains(editor.geometry().marginsAdded(screenfit::frameMargins(&editor))))
            << editor.x() << "," << editor.y() << " " << editor.width() << "x" << editor.height();
        EXPECT_TRUE(area.contains(QRect(editor.cmdSalvar->mapToGlobal(QPoint(0, 0)), editor.cmdSalvar->size())));
        // "Acabados" shows the store the save writes
        EXPECT_EQ(editor.as<QComboBox>(u"Loja"_s)->currentText(), u"01"_s);
        // the product search's flag "Ativado" stands under its label "Fechar Tela"
        QCheckBox* closeSearch = editor.as<QCheckBox>(u"GeralFecharPesquisaProduto"_s);
        ASSERT_TRUE(closeSearch);
        auto* closeForm = qobject_cast<QFormLayout*>(closeSearch->parentWidget()->layout());
        ASSERT_TRUE(closeForm);
        auto* closeLabel = qobject_cast<QLabel*>(closeForm->labelForField(closeSearch));
        ASSERT_TRUE(closeLabel);
        EXPECT_EQ(closeLabel->text(), u"Fechar Tela"_s);
        EXPECT_EQ(closeSearch->text(), u"Ativado"_s);
        editor.cmdSalvar->click();
    }
    const QSqlRecord after = parameterRow(kComputer, 1);
    ASSERT_EQ(after.count(), before.count());
    for (int i = 0; i < before.count(); ++i)
        EXPECT_EQ(after.value(i), before.value(i)) << before.fieldName(i).toStdString();

    // one box changed: only its column (and, for "Acabados", both store columns)
    {
        configui::TfrmParametroSistema editor(nucleo());
        editor.SetComputador(kComputer);
        editor.SetTI(1);
        editor.SetTabela(config::kWorkstationTable);
        editor.show();
        editor.as<QComboBox>(u"Loja"_s)->setEditText(u"02"_s);
        editor.cmdSalvar->click();
    }
    const QSqlRecord changed = parameterRow(kComputer, 1);
    for (int i = 0; i < before.count(); ++i) {
        const QString name = before.fieldName(i);
        if (name.compare(u"loja"_s, Qt::CaseInsensitive) == 0 || name.compare(u"idEstoqueAcabado"_s, Qt::CaseInsensitive) == 0)
            EXPECT_EQ(changed.value(i).toString(), u"02"_s) << name.toStdString();
        else
            EXPECT_EQ(changed.value(i), before.value(i)) << name.toStdString();
    }
}

// The shop's fiscal printer chosen by keys, as on its first day: Tab to the
// pages, Right to the ECF page, Tab to its printer box, the first printer
// of the list and Confirmar. The pages take the same keys on a narrow
// screen, whose tab bar scrolls: its arrows and the pages' scroll areas
// are no Tab stops.
TEST_F(Config, ThePrinterIsChosenOnTheEcfPageByKeys)
{
    addComputer(kComputer, 1, u"01"_s, {});
    formkeys::installConventions();
    // at each width another printer: the first, then the second
    const std::pair<int, int> cases[] = {{995, 1}, {500, 2}};
    for (const auto& [width, printer] : cases) {
        configui::TfrmParametroSistema editor(nucleo());
        editor.SetComputador(kComputer);
        editor.SetTI(1);
        editor.SetTabela(config::kWorkstationTable);
        editor.resize(width, editor.height());
        editor.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
        editor.txtComputador->setFocus();
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTest::keyClick(QApplication::focusWidget(), k, m);
        };
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), editor.pgcSecoes->tabBar()) << width;
        if (width < 995) {
            auto* arrow = editor.pgcSecoes->tabBar()->findChild<QToolButton*>(u"ScrollRightButton"_s);
            ASSERT_TRUE(arrow && arrow->isVisible()) << "the tab bar scrolls";
        }
        key(Qt::Key_Right);
        key(Qt::Key_Right);
        ASSERT_EQ(editor.pgcSecoes->tabText(editor.pgcSecoes->currentIndex()), u"&ECF"_s);
        key(Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), editor.control(u"modoCaixa"_s)) << width;
        key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), editor.control(u"ECF"_s)) << width;
        key(Qt::Key_Home);
        for (int i = 0; i < printer; ++i)
            key(Qt::Key_Down);
        EXPECT_EQ(editor.as<QComboBox>(u"ECF"_s)->currentIndex(), printer);
        // (a button's letter clicks it a moment later, its press shown)
        key(Qt::Key_C, Qt::AltModifier);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.isVisible(); }));
        EXPECT_EQ(parameterRow(kComputer, 1).value(u"ECF"_s).toInt(), printer) << width;
    }
}

TEST_F(Config, PadraoOpensTheEditorOnTheTemplateRow)
{
    configui::TfrmMenu menu(nucleo());
    QString seen;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* editor = qobject_cast<configui::TfrmParametroSistema*>(QApplication::activeModalWidget())) {
            seen = editor->row().tabela() + u'/' + editor->txtComputador->text() + u'/' + QString::number(editor->row().ti());
            // "Acabados" goes to both store columns; an amount with thousands is kept to two decimals
            editor->as<QComboBox>(u"Loja"_s)->setEditText(u"03"_s);
            editor->as<QLineEdit>(u"GeralPermitirDescontoAPartirDe"_s)->setText(u"1.234,5"_s);
            editor->cmdSalvar->click();
        }
    });
    driver.start();
    menu.btnPadraoClick();
    driver.stop();
    EXPECT_EQ(seen, u"tbParametroSistemaDef/PADRAO/1"_s);
    const QSqlRecord r = *db::fetchOne(db(), u"select * from tbParametroSistemaDef where computador = 'PADRAO'"_s);
    EXPECT_EQ(r.value(u"loja"_s).toString(), u"03"_s);
    EXPECT_EQ(r.value(u"idEstoqueAcabado"_s).toString(), u"03"_s);
    EXPECT_EQ(Money::fromDb(r.value(u"GeralPermitirDescontoAPartirDe"_s)), Money::fromCents(123450));
    const QStringList lines = logLines();
    EXPECT_TRUE(std::any_of(lines.cbegin(), lines.cend(), [](const QString& l) {
        return l.startsWith(u"Alt. Loja na configuração no computador-TI:PADRAO-1: de "_s) && l.endsWith(u" para 03"_s);
    })) << lines.join(u" | "_s).toStdString();

    // "Dispositivos" on a database without the template table opens nothing
    sql(u"drop table tbParametroSistemaDef"_s);
    menu.btnParamClick();
    EXPECT_FALSE(menu.lista());
    EXPECT_TRUE(responder->texts().contains(u"PRIMEIRO CRIAR O PADRÃO"_s));
}

TEST_F(Config, WithoutTheDatabaseTheLoginIsNeverShownAndTheProgramEnds)
{
    m_nucleo.reset();
    for (const QString& n : {Tconexao::mainConnectionName(), Tconexao::localConnectionName()})
        if (QSqlDatabase::contains(n))
            db::close(n);
    QFile f(QDir(folder()).filePath(u"config.ini"_s));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QByteArray("[Conexao]\nDriver=SQLITE\nDatabase=") + QDir(folder()).filePath(u"falta.db"_s).toUtf8()
            + "\nPassword=0\nTI=1\n");
    f.close();
    m_nucleo = std::make_unique<TNucleo>();
    bool loginShown = false;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* login = qobject_cast<configui::TfrmSenha*>(QApplication::activeModalWidget())) {
            loginShown = true;
            login->reject();
        }
    });
    driver.start();
    configui::TfrmMenu menu(nucleo());
    EXPECT_FALSE(menu.Start());
    driver.stop();
    EXPECT_FALSE(loginShown);
    EXPECT_TRUE(nucleo().TerminationRequested());
    EXPECT_FALSE(responder->texts().isEmpty());
}

TEST_F(Config, ClosingTheLoginEndsTheProgram)
{
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* login = qobject_cast<configui::TfrmSenha*>(QApplication::activeModalWidget()))
            login->cmdCancel->click();
    });
    driver.start();
    configui::TfrmMenu menu(nucleo());
    EXPECT_FALSE(menu.Start());
    driver.stop();
    EXPECT_TRUE(nucleo().TerminationRequested());
    // the configuration program does not register the workstation it runs on
    EXPECT_EQ(value(u"select count(*) from tbComputador where Sistema = 'Config'"_s).toInt(), 0);
}

// "Editar" pressed by Enter, as every program installs its keys (each of
// the list's buttons reached by Tab with its key); the editor closed, the
// focus is back where it was.
TEST_F(Config, EditarOpensTheEditorOnTheChosenComputerAndReturnsToItsRow)
{
    formkeys::installConventions();
    addComputer(u"LOJA01"_s, 1, u"01"_s);
    addComputer(kComputer, 3, u"02"_s);
    configui::TfrmListaComputador list(nucleo());
    list.show();
    list.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&list));
    EXPECT_EQ(formkeys::keyboardMisses(&list), QStringList());
    int row = -1;
    for (int r = 0; r < list.rows().size(); ++r)
        if (list.rows()[r].computador == kComputer)
            row = r;
    ASSERT_GE(row, 0);
    list.selectRow(row);
    QString seen;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* editor = qobject_cast<configui::TfrmParametroSistema*>(QApplication::activeModalWidget())) {
            seen = editor->row().tabela() + u'/' + editor->row().computador() + u'/' + editor->lbComputador->text();
            editor->TeButton1->click();
        }
    });
    driver.start();
    list.btnEditar->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), list.btnEditar);
    QTest::keyClick(list.btnEditar, Qt::Key_Return);
    driver.stop();
    EXPECT_EQ(seen, u"tbParametroSistema/CAIXA01/Computador 3"_s);
    // the list in front again, the focus back on Editar
    EXPECT_TRUE(QTest::qWaitForWindowActive(&list));
    EXPECT_EQ(QApplication::focusWidget(), list.btnEditar);
    // "Cancelar" writes nothing
    EXPECT_EQ(value(u"select count(*) from tbLogSystem"_s).toInt(), 0);
    EXPECT_EQ(list.rows()[list.currentRow()].computador, kComputer);
}

// A computer's parameters opened from the list in the main window's work
// area, as "Dispositivos" shows it: Ctrl+Tab steps through the editor's
// pages there too (the work area keeps Ctrl+Tab for its sub-windows).
TEST_F(Config, TheComputersEditorFromTheWorkAreaStepsItsPagesByCtrlTab)
{
    formkeys::installConventions();
    addComputer(kComputer, 1, u"01"_s);
    configui::TfrmMenu menu(nucleo());
    menu.show();
    menu.btnParamClick();
    configui::TfrmListaComputador* list = menu.lista();
    ASSERT_TRUE(list);
    int row = -1;
    for (int r = 0; r < list->rows().size(); ++r)
        if (list->rows()[r].computador == kComputer)
            row = r;
    ASSERT_GE(row, 0);
    list->selectRow(row);
    QStringList pages;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* editor = qobject_cast<configui::TfrmParametroSistema*>(QApplication::activeModalWidget());
        if (!editor || !editor->isActiveWindow())
            return;
        driver.stop();
        for (int i = 0; i < 3; ++i) {
            QWidget* f = QApplication::focusWidget();
            QTest::keyClick(f ? f : editor, Qt::Key_Tab, Qt::ControlModifier);
            QString p = editor->pgcSecoes->tabText(editor->pgcSecoes->currentIndex()).remove(u'&');
            if (editor->pgcSecoes->currentWidget() == editor->pgcCheckout)
                p += u'/' + editor->pgcCheckout->tabText(editor->pgcCheckout->currentIndex()).remove(u'&');
            pages << p;
        }
        editor->TeButton1->click();
    });
    driver.start();
    list->btnEditarClick();
    driver.stop();
    EXPECT_EQ(pages.join(u" | "_s).toStdString(), "Atendimento/Geral | Atendimento/Itens da venda | Atendimento/Impressora Não Fiscal");
}

// The main window's buttons by keyboard, as every program installs its
// keys: each reached by Tab with its key; Enter on the focused function
// keys' button opens their window, and when it closes the main window is
// in front again with the focus on that button.
TEST_F(Config, TheMainWindowsButtonsArePressedByEnterAndKeepTheFocus)
{
    formkeys::installConventions();
    configui::TfrmMenu menu(nucleo());
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    EXPECT_EQ(formkeys::keyboardMisses(&menu), QStringList());
    bool shown = false;
    QTimer driver;
    driver.setInterval(20);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto* keys = qobject_cast<configui::TfrmFuncao*>(QApplication::activeModalWidget())) {
            shown = true;
            QTest::keyClick(keys, Qt::Key_Escape);
        }
    });
    driver.start();
    menu.btnFuncao->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), menu.btnFuncao);
    QTest::keyClick(menu.btnFuncao, Qt::Key_Return);
    driver.stop();
    EXPECT_TRUE(shown);
    EXPECT_TRUE(QTest::qWaitForWindowActive(&menu));
    EXPECT_EQ(QApplication::focusWidget(), menu.btnFuncao);
}

// The technician's windows open whole on the screen, title bar included:
// the login, the function keys, the main window with its list of
// computers.
TEST_F(Config, TheTechniciansWindowsFitTheScreen)
{
    addComputer(nucleo::GetWorkstationName(), 1, u"01"_s);
    auto fits = [](QWidget* w) {
        QCoreApplication::processEvents();
        const QRect area = screenfit::availableArea(w);
        return area.contains(w->geometry().marginsAdded(screenfit::frameMargins(w)));
    };
    configui::TfrmSenha login(nucleo());
    login.show();
    EXPECT_TRUE(fits(&login)) << login.width() << "x" << login.height();
    configui::TfrmFuncao keys(nucleo());
    keys.show();
    EXPECT_TRUE(fits(&keys)) << keys.width() << "x" << keys.height();
    EXPECT_TRUE(screenfit::availableArea(&keys).contains(QRect(keys.cmdSalvar->mapToGlobal(QPoint(0, 0)), keys.cmdSalvar->size())));
    configui::TfrmMenu menu(nucleo());
    menu.show();
    menu.btnParamClick();
    EXPECT_TRUE(fits(&menu)) << menu.width() << "x" << menu.height();
    ASSERT_TRUE(menu.lista());
}

namespace {

// The editor of a computer's row, shown and in front.
struct ShownEditor {
    explicit ShownEditor(TNucleo& nucleo) : editor(nucleo)
    {
        editor.SetComputador(kComputer);
        editor.SetTI(1);
        editor.SetTabela(config::kWorkstationTable);
        editor.show();
        editor.activateWindow();
    }
    configui::TfrmParametroSistema editor;
};

QWidget* focused() { return QApplication::focusWidget(); }

} // namespace

// Enter from the first box of "Geral" walks every box the editor shows, page
// after page (the inner pages of "Atendimento" too), without closing the
// editor or asking anything, and ends on Confirmar; a text of several lines
// keeps its Enter (its line breaks are kept), Ctrl+Tab leaves it for the
// next page. Enter on Confirmar saves the row and closes the editor.
TEST_F(Config, EnterWalksEveryBoxOfEveryPageToConfirmar)
{
    addComputer(kComputer, 1, u"01"_s, {});
    ShownEditor shown(nucleo());
    configui::TfrmParametroSistema& editor = shown.editor;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // the page's letter puts the focus in its first box
    QTest::keyClick(focused() ? focused() : &editor, Qt::Key_G, Qt::AltModifier);
    ASSERT_TRUE(focused() && editor.isAncestorOf(focused()));
    QSet<QWidget*> walked;
    QStringList pages;
    for (int i = 0; i < 600 && focused() != editor.cmdSalvar && editor.isVisible(); ++i) {
        QWidget* at = focused();
        walked.insert(at);
        const QString page = editor.pgcSecoes->tabText(editor.pgcSecoes->currentIndex()).remove(u'&');
        if (pages.isEmpty() || pages.last() != page)
            pages << page;
        // (a text of several lines, the last box of its page, is left for
        // the next page by Ctrl+Tab)
        if (qobject_cast<QPlainTextEdit*>(at))
            QTest::keyClick(at, Qt::Key_Tab, Qt::ControlModifier);
        else
            QTest::keyClick(at, Qt::Key_Return);
        ASSERT_TRUE(editor.isVisible()) << "closed by Enter in " << at->objectName().toStdString();
    }
    EXPECT_EQ(focused(), editor.cmdSalvar);
    EXPECT_EQ(responder->texts(), QStringList());
    // every box shown and enabled, on every page (a text of several lines
    // on a page not shown keeps its Enter: Tab reaches it)
    QStringList missed;
    for (const config::Field& f : config::fields()) {
        QWidget* w = editor.control(f.column);
        if (w && w->isEnabled() && !w->isHidden() && !walked.contains(w) && !qobject_cast<QPlainTextEdit*>(w))
            missed << f.column;
    }
    EXPECT_EQ(missed.join(u' ').toStdString(), "");
    EXPECT_GE(walked.size(), 200);
    QStringList expectedPages;
    for (const QString& p : config::pages())
        if (p != u"Parâmetros")
            expectedPages << p;
    EXPECT_EQ(pages.join(u'|').toStdString(), expectedPages.join(u'|').toStdString());
    // Enter on Confirmar saves: the row's log keeps no change, the editor closes
    QTest::keyClick(editor.cmdSalvar, Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !editor.isVisible(); }));
    EXPECT_EQ(editor.result(), int(QDialog::Accepted));
    EXPECT_EQ(value(u"select count(*) from tbLogSystem"_s).toInt(), 0);
}

// The pages by keys: each page's letter shows it, no letter meaning two
// things on any page; Ctrl+Tab and Ctrl+PgDown go to the next page (through
// the inner pages of "Atendimento"), Ctrl+Shift+Tab and Ctrl+PgUp back,
// round from the last to the first, the focus in the page's first box.
TEST_F(Config, ThePagesOfTheEditorAnswerTheirLettersAndCtrlTab)
{
    addComputer(kComputer, 1, u"01"_s, {});
    ShownEditor shown(nucleo());
    configui::TfrmParametroSistema& editor = shown.editor;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    const auto page = [&] {
        QString p = editor.pgcSecoes->tabText(editor.pgcSecoes->currentIndex()).remove(u'&');
        if (editor.pgcSecoes->currentWidget() == editor.pgcCheckout)
            p += u'/' + editor.pgcCheckout->tabText(editor.pgcCheckout->currentIndex()).remove(u'&');
        return p;
    };
    const auto key = [&](Qt::Key k, Qt::KeyboardModifiers m) { QTest::keyClick(focused() ? focused() : &editor, k, m); };
    // the letters of the pages, each page shown by its own, the focus in it
    const std::pair<Qt::Key, const char*> letters[] = {
        {Qt::Key_A, "Atendimento/Geral"}, {Qt::Key_D, "Atendimento/Itens da venda"}, {Qt::Key_M, "Atendimento/Impressora Não Fiscal"},
        {Qt::Key_O, "Atendimento/Formas de Pagamento"}, {Qt::Key_H, "Atendimento/Teclas de Atalhos"}, {Qt::Key_V, "Atendimento/Tactivo"},
        {Qt::Key_R, "Atendimento/Geral"}, {Qt::Key_E, "ECF"}, {Qt::Key_U, "Retaguarda"}, {Qt::Key_N, "NFCe"}, {Qt::Key_F, "NFe"},
        {Qt::Key_S, "SAT/MFe"}, {Qt::Key_T, "Transdal"}, {Qt::Key_B, "Balança"}, {Qt::Key_I, "Relatórios"},
        {Qt::Key_Z, "Atualização"}, {Qt::Key_P, "Parâmetros"}, {Qt::Key_G, "Geral"}};
    for (const auto& [letter, expected] : letters) {
        key(letter, Qt::AltModifier);
        EXPECT_EQ(page().toStdString(), expected);
        EXPECT_TRUE(focused() && editor.pgcSecoes->currentWidget()->isAncestorOf(focused())) << expected;
        EXPECT_EQ(windowchecks::duplicateMnemonics(&editor), QStringList()) << expected;
    }
    // Ctrl+Tab forward through every page and round
    QStringList forward{page()};
    for (int i = 0; i < 17; ++i) {
        key(i % 2 ? Qt::Key_PageDown : Qt::Key_Tab, Qt::ControlModifier);
        forward << page();
        EXPECT_TRUE(focused() && editor.pgcSecoes->currentWidget()->isAncestorOf(focused())) << forward.last().toStdString();
    }
    EXPECT_EQ(forward.join(u" | "_s).toStdString(),
              "Geral | Atendimento/Geral | Atendimento/Itens da venda | Atendimento/Impressora Não Fiscal | "
              "Atendimento/Formas de Pagamento | Atendimento/Teclas de Atalhos | Atendimento/Tactivo | ECF | Retaguarda | NFCe | "
              "NFe | SAT/MFe | Transdal | Balança | Relatórios | Atualização | Parâmetros | Geral");
    // and back: from "Geral" round to "Parâmetros", from "ECF" into the last inner page
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), u"Parâmetros"_s);
    key(Qt::Key_E, Qt::AltModifier);
    key(Qt::Key_PageUp, Qt::ControlModifier);
    EXPECT_EQ(page(), u"Atendimento/Tactivo"_s);
    key(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(page(), u"Atendimento/Teclas de Atalhos"_s);
}

// The item limit on "ECF" by keys: letters are dropped; a value above
// 999999,99 left by Enter or by Tab is refused with its message and the
// focus stays in the box; 999999,99 itself moves on.
TEST_F(Config, TheItemLimitRefusesByKeysAValueAboveTheMaximum)
{
    addComputer(kComputer, 1, u"01"_s, {});
    ShownEditor shown(nucleo());
    configui::TfrmParametroSistema& editor = shown.editor;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    QTest::keyClick(focused() ? focused() : &editor, Qt::Key_E, Qt::AltModifier);
    QLineEdit* limit = editor.as<QLineEdit>(u"ECFValorMaximoporItem"_s);
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Tab}) {
        limit->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focused(), limit);
        QTest::keyClick(limit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(limit, u"1x000000,00"_s);
        EXPECT_EQ(limit->text(), u"1000000,00"_s);
        responder->clear();
        QTest::keyClick(limit, leave);
        QCoreApplication::processEvents();
        EXPECT_EQ(responder->texts(), QStringList{u"Valor Acima do Máximo Permitido"_s}) << int(leave);
        EXPECT_EQ(focused(), limit) << int(leave) << " " << (focused() ? focused()->objectName().toStdString() : "");
    }
    QTest::keyClick(limit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(limit, u"999999,99"_s);
    responder->clear();
    QTest::keyClick(limit, Qt::Key_Return);
    EXPECT_TRUE(responder->texts().isEmpty()) << responder->texts().join(u" | "_s).toStdString();
    EXPECT_NE(focused(), limit);
}

// "Funções": Enter walks the twelve keys and reaches Confirmar, the window
// staying open; a key chosen on the way by the arrows is saved by Enter on
// Confirmar, which closes the window.
TEST_F(Config, EnterWalksTheFunctionKeysToConfirmar)
{
    addComputer(nucleo::GetWorkstationName(), 1, u"01"_s);
    configui::TfrmFuncao keys(nucleo());
    keys.show();
    keys.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&keys));
    formkeys::focusField(keys.cbx[0]);
    QStringList walked;
    for (int i = 0; i < 20 && focused() != keys.cmdSalvar; ++i) {
        walked << focused()->objectName();
        if (focused() == keys.cbx[2]) {
            QTest::keyClick(focused(), Qt::Key_Home);
            QTest::keyClick(focused(), Qt::Key_Down);
        }
        QTest::keyClick(focused(), Qt::Key_Return);
        ASSERT_TRUE(keys.isVisible()) << walked.last().toStdString();
    }
    EXPECT_EQ(walked.join(u' ').toStdString(), "cbxF1 cbxF2 cbxF3 cbxF4 cbxF5 cbxF6 cbxF7 cbxF8 cbxF9 cbxF10 cbxF11 cbxF12");
    EXPECT_EQ(focused(), keys.cmdSalvar);
    QTest::keyClick(keys.cmdSalvar, Qt::Key_Return);
    EXPECT_FALSE(keys.isVisible());
    EXPECT_EQ(parameterRow(nucleo::GetWorkstationName(), 1).value(u"F3"_s).toInt(), 1);
}

namespace {

// The servers of the local work database, as the branch choice reads them.
QStringList servers()
{
    QStringList out;
    if (!QSqlDatabase::contains(Tconexao::localConnectionName()))
        return out;
    for (const QSqlRecord& r : db::fetchAll(db::connection(Tconexao::localConnectionName()),
                                            u"select idfilial, nome, Server, Database, odbc from Servers order by nome"_s))
        out << QStringList{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(), r.value(3).toString(),
                           r.value(4).toString()}
                   .join(u'|');
    return out;
}

} // namespace

// The servers of the page "Parâmetros", by keys from "Padrão": on a
// workstation that has no local list yet the page starts one; Insert adds
// a server, typed column after column, Enter writes it; on a list with
// rows, F2 edits the chosen one and Enter writes it, Ctrl+Delete removes
// the chosen one (not the first) after the question, No keeping it.
TEST_F(Config, TheServersOfTheParametrosPageAreInsertedEditedAndDeletedByKeys)
{
    formkeys::installConventions();
    configui::TfrmMenu menu(nucleo());
    menu.show();
    menu.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
    // (a cell's Enter is taken a moment later, as the program's loop runs)
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
        QCoreApplication::processEvents();
    };
    const auto type = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    // runs `steps` on the editor "Padrão" opens, then closes it by Cancelar
    const auto onEditor = [&](const std::function<void(configui::TfrmParametroSistema&)>& steps) {
        menu.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&menu));
        bool ran = false;
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<configui::TfrmParametroSistema*>(QApplication::activeModalWidget());
            ASSERT_TRUE(editor);
            // closed by Cancelar whatever the steps find
            const std::unique_ptr<QPushButton, void (*)(QPushButton*)> cancel(editor->TeButton1,
                                                                               [](QPushButton* b) { b->click(); });
            ASSERT_TRUE(QTest::qWaitForWindowActive(editor));
            ASSERT_TRUE(QTest::qWaitFor([&] {
                QWidget* f = QApplication::focusWidget();
                return f && (f == editor || editor->isAncestorOf(f));
            }));
            ran = true;
            // the page's letter puts the focus in its grid
            key(Qt::Key_P, Qt::AltModifier);
            EXPECT_EQ(QApplication::focusWidget(), editor->DBGrid1)
                << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "none") << " "
                << editor->pgcSecoes->currentIndex();
            steps(*editor);
        });
        menu.btnPadrao->setFocus(Qt::TabFocusReason);
        QTest::keyClick(menu.btnPadrao, Qt::Key_Return);
        ASSERT_TRUE(ran);
    };

    // a workstation without a local list: the page starts it
    ASSERT_FALSE(QSqlDatabase::contains(Tconexao::localConnectionName()));
    onEditor([&](configui::TfrmParametroSistema& editor) {
        ASSERT_TRUE(editor.DBGrid1->model());
        QStringList titles;
        for (int c = 0; c < editor.DBGrid1->model()->columnCount(); ++c)
            if (!editor.DBGrid1->isColumnHidden(c))
                titles << editor.DBGrid1->model()->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles.join(u' ').toStdString(), "ID NOME SERVER DATABASE ODBC");
        key(Qt::Key_Insert);
        for (const QString& text : {u"03"_s, u"LOJA TRES"_s, u"srv3"_s, u"loja3"_s}) {
            type(text);
            key(Qt::Key_Tab);
        }
        type(u"MARLUNE"_s);
        key(Qt::Key_Return);
        // written by Enter, the editor still open
        EXPECT_EQ(servers().join(u" ; "_s).toStdString(), "03|LOJA TRES|srv3|loja3|MARLUNE");
        // a row inserted and given up by Esc in its cell is not written
        key(Qt::Key_Insert);
        type(u"04"_s);
        key(Qt::Key_Tab);
        type(u"LOJA QUATRO"_s);
        key(Qt::Key_Escape);
        EXPECT_TRUE(editor.isVisible());
        EXPECT_EQ(editor.DBGrid1->model()->rowCount(), 1);
        EXPECT_EQ(servers().join(u" ; "_s).toStdString(), "03|LOJA TRES|srv3|loja3|MARLUNE");
    });
    ASSERT_TRUE(QSqlDatabase::contains(Tconexao::localConnectionName()));
    EXPECT_EQ(servers().join(u" ; "_s).toStdString(), "03|LOJA TRES|srv3|loja3|MARLUNE");
    EXPECT_EQ(responder->texts(), QStringList());

    // a list with rows: the second is edited, then removed
    db::exec(db::connection(Tconexao::localConnectionName()),
             u"insert into Servers (idfilial, nome, Server, Database, odbc) values "
             "('01', 'LOJA UM', 'srv1', 'loja1', ''), ('02', 'LOJA DOIS', 'srv2', 'loja2', '')"_s);
    onEditor([&](configui::TfrmParametroSistema& editor) {
        QAbstractItemModel* m = editor.DBGrid1->model();
        ASSERT_TRUE(m);
        ASSERT_EQ(m->rowCount(), 3);
        int second = -1;
        // the rows in the order the grid shows them: find "LOJA DOIS"
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->index(r, c).data().toString() == u"LOJA DOIS")
                    second = r;
        ASSERT_GT(second, 0);
        editor.DBGrid1->setFocus();
        key(Qt::Key_Home, Qt::ControlModifier);
        for (int r = 0; r < second; ++r)
            key(Qt::Key_Down);
        // F2 edits the ODBC name of the chosen row
        key(Qt::Key_End);
        key(Qt::Key_F2);
        type(u"MARLUNE"_s);
        key(Qt::Key_Return);
        EXPECT_TRUE(servers().contains(u"02|LOJA DOIS|srv2|loja2|MARLUNE"_s)) << servers().join(u" ; "_s).toStdString();
        // Ctrl+Delete asks; No keeps it
        EXPECT_EQ(QApplication::focusWidget(), editor.DBGrid1)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none");
        EXPECT_EQ(editor.DBGrid1->currentIndex().row(), second);
        responder->no();
        key(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(servers().size(), 3);
        EXPECT_EQ(responder->texts().size(), 1);
        responder->yes();
        key(Qt::Key_Delete, Qt::ControlModifier);
        EXPECT_EQ(editor.DBGrid1->model()->rowCount(), 2);
        // a cell being typed in is written as another page is chosen
        key(Qt::Key_Home, Qt::ControlModifier);
        key(Qt::Key_Down);
        key(Qt::Key_End);
        key(Qt::Key_F2);
        type(u"ODBC1"_s);
        key(Qt::Key_G, Qt::AltModifier);
        EXPECT_EQ(editor.pgcSecoes->currentIndex(), 0);
        EXPECT_TRUE(servers().contains(u"01|LOJA UM|srv1|loja1|ODBC1"_s)) << servers().join(u" ; "_s).toStdString();
    });
    EXPECT_EQ(servers().join(u" ; "_s).toStdString(), "03|LOJA TRES|srv3|loja3|MARLUNE ; 01|LOJA UM|srv1|loja1|ODBC1");
}
