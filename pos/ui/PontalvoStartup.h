#pragma once
// The till's start-up: the connection, its settings and session id, the
// local work tables, the data modules in their order with the splash
// texts, the fiscal printers with their dispatcher, the sale screen as
// the main window and the NFC-e it hosts (made by the program's maker,
// pos/ui/TillNfce.h). The login host answers the login dialog for the
// sale screen.

#include "backoffice/registers/ui/CustomerFormLauncher.h"
#include "core/access/LoginHost.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class TDmCaixa;
class TNucleo;
class TdmAuxiliares;
class TdmContas;
class TdmVeiculo;
class TfrmOrcamento;
class TillFiscal;
class TillNfce;
class TdmFinanceiro;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;
class Tdmclientes;
class Tdmpedidos;
class Tdm2;
class TdtmEmpresa;
class TdtmFiscal;
class TdtmFuncionario;
class TdtmInventario;

class TillLoginHost : public login::LoginHost {
public:
    explicit TillLoginHost(TNucleo& nucleo) : m_nucleo(nucleo) {}
    void setScreen(TfrmOrcamento* screen) { m_screen = screen; }
    // Another program's sale screen (the attendance's) writes the labels.
    void setLabelWriter(std::function<void(const QString& userLabel, const QString& openingLabel)> writer)
    {
        m_labels = std::move(writer);
    }

    void mainMenuAccess(int, int, const QString&, const QString&) override {}
    void setMainStatusText(const QString&) override {}
    bool saleScreenAccess(int level, const QString& profileName, const QString& userName) override;
    void setSaleScreenLabels(const QString& userLabel, const QString& openingLabel) override;
    QString openCashierSessionField(int kind) override;

private:
    TNucleo& m_nucleo;
    TfrmOrcamento* m_screen = nullptr;
    std::function<void(const QString&, const QString&)> m_labels;
};

class PontalvoStartup {
public:
    explicit PontalvoStartup(TNucleo& nucleo);
    ~PontalvoStartup();

    // Steps 3 to 11 of the start-up; false when the connection failed (no
    // module and no window was created).
    bool Run();
    // The sale screen (null before Run, or when it failed).
    TfrmOrcamento* screen() const { return m_screen.get(); }
    TdmFinanceiro* finance() const { return m_finance.get(); }
    // The fiscal printers and their dispatcher (null before Run).
    TillFiscal* fiscal() const { return m_printers.get(); }
    TDmCaixa* dmCaixa() const { return m_caixa.get(); }
    // The NFC-e the till hosts (null before Run, or when the program
    // installed no maker: pos/ui/TillNfce.h).
    TillNfce* nfce() const { return m_nfce.get(); }

    // The splash texts in their order (the tests read them).
    QStringList splashTexts() const { return m_splash; }

private:
    void splash(const QString& text);
    TNucleo& m_nucleo;
    QStringList m_splash;
    std::unique_ptr<TdtmSistema> m_log;
    std::unique_ptr<TdtmFuncionario> m_funcionario;
    std::unique_ptr<TdtmFiscal> m_fiscal;
    std::unique_ptr<TdtmEmpresa> m_empresa;
    std::unique_ptr<TdtmProduto> m_produto;
    std::unique_ptr<TdtmVenda> m_venda;
    std::unique_ptr<TdmVeiculo> m_veiculo;
    std::unique_ptr<TdmFinanceiro> m_finance;
    std::unique_ptr<Tdmpedidos> m_pedidos;
    std::unique_ptr<Tdmclientes> m_clientes;
    std::unique_ptr<TdmContas> m_contas;
    std::unique_ptr<TDmCaixa> m_caixa;
    std::unique_ptr<TdmAuxiliares> m_auxiliares;
    std::unique_ptr<Tdm2> m_dm2;
    std::unique_ptr<TdtmInventario> m_inventario;
    bool m_sessionRegistered = false;
    std::unique_ptr<TillFiscal> m_printers;
    std::unique_ptr<TillNfce> m_nfce;
    std::unique_ptr<TfrmOrcamento> m_screen;
    // the school's register of the program that ran before, put back at the end
    std::optional<customerforms::SchoolFormFactory> m_previousSchoolForm;
};
