#pragma once
// The till's main window, the sale screen: its status line, the open
// shift's labels and the function keys. Its show steps check the cash day
// and the operator shift before the cashier can sell; the function keys
// reach the till functions through the workstation's caixaF1..caixaF12.

#include "backoffice/stock/products/ProductSearch.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class TNucleo;
class Tdm2;
class TdmFinanceiro;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;
class TdmProdutos;
class TillFiscal;
namespace nfceui {
class TfrmListaNFCe;
}

// The sale screen is the till's sale screen of the product searches: they
// hand the chosen product to its code field.
class TfrmOrcamento : public QMainWindow, public productsearch::SaleScreen {
    Q_OBJECT
public:
    TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdmFinanceiro& finance, TdtmProduto& produto,
                  Tdm2& carts, TillFiscal& fiscal, QWidget* parent = nullptr);
    ~TfrmOrcamento() override;

    // The fiscal printers: every fiscal-printer operation of the screen
    // goes through their dispatcher. The screen's caption is the one the
    // dispatcher reads ("##" switches the printer off for the sale).
    TillFiscal& fiscal() { return m_fiscal; }

    // productsearch::SaleScreen: the code field, and the code entered
    // through it (the chosen code waits there for the item entry).
    void setCodeField(const QString& code) override;
    QString codeField() const override;
    void ChecaCodigo(const QString& code, const QString& operation, Money quantity) override;
    // Functions 5 and 30: the product search of tipoPesquisaProduto, and the
    // quick search of its own.
    void OpenProductSearch(bool quick);

    // The show steps; false when the program ends.
    bool FormShow();
    // Runs function n (1..42) after its audit row.
    void RunFunction(int n);
    // Closes the window without asking (the program ends).
    void closeWithoutAsking();

    QLabel* lblAviso = nullptr;
    QLabel* lblUsuario = nullptr;
    QLabel* lblAbertura = nullptr;
    QLabel* lblCaixa = nullptr;
    QLabel* lblF[12] = {};
    QLineEdit* txtcod = nullptr;

    QString operatorCode() const { return m_operatorCode; }
    QString operatorName() const { return m_operatorName; }

    // The NFC-e console the till hosts; function 33 shows it.
    nfceui::TfrmListaNFCe* nfceList = nullptr;

    // The permission dialog (RequestAccessPermission by default): mode,
    // level, right key; true when granted.
    std::function<bool(int, int, const QString&)> requestAccess;

    static const QString& availableText();
    // "QUORVEL CAIXA - " and the company's trade name.
    static QString captionText(const QString& tradeName);
    // The status line: the workstation, the server and the database.
    QString identityText() const;
    // The sale screen fills the screen it is on.
    void showOnScreen();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    // Activation reloads the MF-e keys of config.ini.
    bool event(QEvent* e) override;

private:
    bool CheckCashDayAndShift();
    bool openShiftDialog(int kind);
    void changeFund(const QString& operation);
    void fillFunctionKeyCaptions();
    void applyScreenColours(int red, int green, int blue);
    void end();
    QString company() const;

    TNucleo& m_nucleo;
    TdtmSistema& m_log;
    TdtmVenda& m_venda;
    TdmFinanceiro& m_finance;
    TdtmProduto& m_produto;
    Tdm2& m_carts;
    TillFiscal& m_fiscal;
    std::unique_ptr<TdmProdutos> m_produtos;
    QString m_operatorCode;
    QString m_operatorName;
};
