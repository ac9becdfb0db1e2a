#pragma once
// The attendance program's start-up: the connection as "Atendimento", its
// unique work session ("ATD" + date, time and random letters, registered
// for this process), the general and the attendance's settings with the
// run mode, the data modules in their order with the splash texts, and the
// main screen. The login host answers the operator's login for the screen.

#include "pos/ui/PontalvoStartup.h"

#include "backoffice/registers/ui/CustomerFormLauncher.h"

#include <QStringList>

#include <memory>
#include <optional>

class TDmCaixa;
class TNucleo;
class TdmAuxiliares;
class TdmContas;
class TdmFinanceiro;
class TdmVeiculo;
class Tdm2;
class Tdmclientes;
class Tdmpedidos;
class TdtmEmpresa;
class TdtmFiscal;
class TdtmFuncionario;
class TdtmInventario;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;

namespace attendanceui {

class TfrmOrcamento;

// The login host of the attendance: the till's, writing the labels of the
// attendance's screen.
class AttendanceLoginHost : public TillLoginHost {
public:
    explicit AttendanceLoginHost(TNucleo& nucleo) : TillLoginHost(nucleo) {}
    void setScreen(TfrmOrcamento* screen);
};

// What tells the attendance programs' start-ups apart: the clivora
// defaults, or the touch attendance's (Touch()).
struct StartupProfile {
    QString title = QStringLiteral("Clivora");
    QString application = QStringLiteral("Atendimento");   // the connection's application name
    QString sessionPrefix = QStringLiteral("ATD");
    QString systemName = QStringLiteral("ATENDIMENTO");
    int settingsProfile = 2;
    QString settingsText = QStringLiteral("Caregando Parametros do Clivora...");
    // false: the program creates its own main screen over the modules
    bool mainScreen = true;
    static StartupProfile Touch();
};

class AttendanceStartup {
public:
    explicit AttendanceStartup(TNucleo& nucleo, StartupProfile profile = {});
    ~AttendanceStartup();

    // The start-up with the program's arguments (the program name left
    // out); false when the connection failed (no module, no window). With
    // a fiscal printer model (parameter ECF) it also prepares the till's
    // local work database, whose Aliquota the coupons read.
    bool Run(const QStringList& arguments);
    TfrmOrcamento* screen() const { return m_screen.get(); }
    const StartupProfile& profile() const { return m_profile; }
    // The data modules, created by Run.
    TdtmSistema& log() const { return *m_log; }
    TdtmVenda& venda() const { return *m_venda; }
    TdtmProduto& produto() const { return *m_produto; }
    Tdm2& dm2() const { return *m_dm2; }
    TdtmEmpresa& empresa() const { return *m_empresa; }
    TdtmFiscal& fiscal() const { return *m_fiscal; }
    Tdmclientes& clientes() const { return *m_clientes; }
    TdmFinanceiro& finance() const { return *m_finance; }
    QString session() const { return m_session; }
    QStringList splashTexts() const { return m_splash; }

private:
    void splash(const QString& text);
    TNucleo& m_nucleo;
    StartupProfile m_profile;
    QStringList m_splash;
    QString m_session;
    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<TdtmFuncionario> m_funcionario;
    std::unique_ptr<TdtmFiscal> m_fiscal;
    std::unique_ptr<TdtmEmpresa> m_empresa;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<TdmVeiculo> m_veiculo;
    std::unique_ptr<TdtmInventario> m_inventario;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<Tdmpedidos> m_pedidos;
    std::unique_ptr<Tdmclientes> m_clientes;
    std::unique_ptr<TdmContas> m_contas;
    std::unique_ptr<TDmCaixa> m_caixa;
    std::unique_ptr<TdmAuxiliares> m_auxiliares;
    std::unique_ptr<Tdm2> m_dm2;
    std::unique_ptr<TdtmVenda> m_venda;
    std::unique_ptr<TfrmOrcamento> m_screen;
    // the school's register of the program that ran before, put back at the end
    std::optional<customerforms::SchoolFormFactory> m_previousSchoolForm;
};

} // namespace attendanceui
