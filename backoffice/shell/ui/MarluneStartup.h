#pragma once
// The back office's start-up, run when the main window is first shown:
// splash, connection, parameters, general settings, data modules, version
// and locale checks, login, store check, the daily stock snapshot and the
// start-up warnings. A step that ends the program marks the termination
// and the sequence stops there; no screen becomes usable.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class TDmCaixa;
class TNucleo;
class TdmAcessoGeral;
class TdmAuxiliares;
class TdmContas;
class TdmFinanceiro;
class TdtmProduto;
class TdmProdutos;
class TdmVestrane;
class TdtmSistema;
class TfrmMenu;

namespace errors {
class ErrorHandler;
}

class MarluneStartup {
public:
    MarluneStartup(TNucleo& nucleo, TfrmMenu& menu, TdtmSistema& log, TdtmProduto& produto, TdmFinanceiro& financeiro);
    ~MarluneStartup();

    // Where the sequence stopped.
    enum class Stop { None, Connection, Edition, Version, DateFormat, Login, Store };

    // TfrmMenu.FormShow: true when the program goes on running.
    bool FormShow();
    Stop stoppedAt() const { return m_stop; }

    // The opening login: shows the login dialog for "Abertura do Sistema"
    // and reports whether access was granted.
    std::function<bool()> login;
    // Starts a program of the program's folder (config when the store is missing).
    std::function<bool(const QString& path, const QStringList& args)> startProgram;

    // The progress texts of the data modules, in order; the ones whose
    // module is part of the program are created after their text.
    struct ModuleStep {
        QString text;
        std::function<void()> create;
    };
    QList<ModuleStep> moduleSteps();

    errors::ErrorHandler* errorHandler() const { return m_errorHandler.get(); }
    // The shared modules the data-module step created (null before it).
    TdmAcessoGeral* dmAcessoGeral() const { return m_acessoGeral.get(); }
    TdmContas* dmContas() const { return m_contas.get(); }
    TdmAuxiliares* dmAuxiliares() const { return m_auxiliares.get(); }
    TDmCaixa* dmCaixa() const { return m_caixa.get(); }
    TdmProdutos* dmProdutos() const { return m_produtos.get(); }
    TdmVestrane* dmVestrane() const { return m_vestrane.get(); }

    // The steps the editions share: the version check and the locale's date
    // format (the stop, None when both pass; the version's box shown); the
    // wallpaper and the error handler after the login; the store check
    // (false after its box when the store parameter is missing).
    static Stop CheckVersionAndDateFormat(TNucleo& nucleo);
    static std::unique_ptr<errors::ErrorHandler> InstallWallpaperAndErrorHandler(TNucleo& nucleo, TfrmMenu& menu, TdtmSistema& log);
    static bool CheckStore(const QString& store);
    // The first start of the day in the store: the day's stock snapshot,
    // then the receivables' days late and charges, each under its notice.
    static void FirstStartOfTheDay(TNucleo& nucleo, TdtmProduto& produto, TdmFinanceiro& financeiro, const QString& store);

    static QString VersionMismatchText(const QString& databaseBuild, const QString& fileVersion);

private:
    void stop(Stop s);
    TNucleo& m_nucleo;
    TfrmMenu& m_menu;
    TdtmSistema& m_log;
    TdtmProduto& m_produto;
    TdmFinanceiro& m_financeiro;
    std::unique_ptr<TdmAcessoGeral> m_acessoGeral;
    std::unique_ptr<TdmContas> m_contas;
    std::unique_ptr<TdmAuxiliares> m_auxiliares;
    std::unique_ptr<TDmCaixa> m_caixa;
    std::unique_ptr<TdmProdutos> m_produtos;
    std::unique_ptr<TdmVestrane> m_vestrane;
    std::unique_ptr<errors::ErrorHandler> m_errorHandler;
    Stop m_stop = Stop::None;
};
