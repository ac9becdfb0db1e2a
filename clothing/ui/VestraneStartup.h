#pragma once
// The clothing edition's start-up, run when its main window is first
// shown: splash, settings (the edition's config.ini keys), connection, the
// data modules, version and locale checks, login, company parameters, store
// check, the first start of the day and the start-up warnings. A step that
// ends the program marks the termination and the sequence stops there.

#include "backoffice/shell/ui/MarluneStartup.h"

#include <QString>

#include <functional>
#include <memory>

class ClothingCatalogue;
class TDmCaixa;
class TDmProd;
class TNucleo;
class TdmAcessoGeral;
class TdmAuxiliares;
class TdmContas;
class TdmFinanceiro;
class TdmProdutos;
class TdmVestrane;
class TdtmProduto;
class TdtmSistema;
class TfrmMenu;

namespace errors {
class ErrorHandler;
}

class VestraneStartup {
public:
    VestraneStartup(TNucleo& nucleo, TfrmMenu& menu, TdtmSistema& log, TdtmProduto& produto, TdmFinanceiro& financeiro);
    ~VestraneStartup();

    using Stop = MarluneStartup::Stop;

    bool FormShow();
    Stop stoppedAt() const { return m_stop; }

    // The opening login ("Abertura WJX VESTRANE"): true when access was granted.
    std::function<bool()> login;

    static QString EditionRefusedText();

    // The progress texts of the data modules, in order; the ones whose
    // module is part of the program are created after their text.
    using ModuleStep = MarluneStartup::ModuleStep;
    QList<ModuleStep> moduleSteps();

    TDmProd* dmProd() const { return m_dmProd.get(); }
    TdmVestrane* dmVestrane() const { return m_vestrane.get(); }
    ClothingCatalogue* catalogue() const { return m_catalogue.get(); }

private:
    void stop(Stop s);
    TNucleo& m_nucleo;
    TfrmMenu& m_menu;
    TdtmSistema& m_log;
    TdtmProduto& m_produto;
    TdmFinanceiro& m_financeiro;
    std::unique_ptr<TdmAcessoGeral> m_acessoGeral;
    std::unique_ptr<TdmContas> m_contas;
    std::unique_ptr<TdmProdutos> m_produtos;
    std::unique_ptr<TdmVestrane> m_vestrane;
    std::unique_ptr<TDmProd> m_dmProd;
    std::unique_ptr<ClothingCatalogue> m_catalogue;
    std::unique_ptr<TdmAuxiliares> m_auxiliares;
    std::unique_ptr<TDmCaixa> m_caixa;
    std::unique_ptr<errors::ErrorHandler> m_errorHandler;
    Stop m_stop = Stop::None;
};
