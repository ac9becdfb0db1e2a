#pragma once
// The attendance program's start-up: the connection as "Atendimento", its
// unique work session ("ATD" + date, time and random letters, registered
// for this process), the general and the attendance's settings with the
// run mode, the data modules in their order with the splash texts, and the
// main screen. The login host answers the operator's login for the screen.

#include "pos/ui/PontalvoStartup.h"

#include <QStringList>

#include <memory>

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

class AttendanceStartup {
public:
    explicit AttendanceStartup(TNucleo& nucleo);
    ~AttendanceStartup();

    // The start-up with the program's arguments (the program name left
    // out); false when the connection failed (no module, no window).
    bool Run(const QStringList& arguments);
    TfrmOrcamento* screen() const { return m_screen.get(); }
    QString session() const { return m_session; }
    QStringList splashTexts() const { return m_splash; }

private:
    void splash(const QString& text);
    TNucleo& m_nucleo;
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
};

} // namespace attendanceui
