#pragma once
// The till's main window, the sale screen: its status line, the open
// shift's labels and the function keys. Its show steps check the cash day
// and the operator shift before the cashier can sell; the function keys
// reach the till functions through the workstation's caixaF1..caixaF12.

#include <QMainWindow>

#include <functional>

class QLabel;
class QLineEdit;
class TNucleo;
class Tdm2;
class TdmFinanceiro;
class TdtmProduto;
class TdtmSistema;
class TdtmVenda;
class TillFiscal;
namespace nfceui {
class TfrmListaNFCe;
}

class TfrmOrcamento : public QMainWindow {
    Q_OBJECT
public:
    TfrmOrcamento(TNucleo& nucleo, TdtmSistema& log, TdtmVenda& venda, TdmFinanceiro& finance, TdtmProduto& produto,
                  Tdm2& carts, TillFiscal& fiscal, QWidget* parent = nullptr);

    // The fiscal printers: every fiscal-printer operation of the screen
    // goes through their dispatcher. The screen's caption is the one the
    // dispatcher reads ("##" switches the printer off for the sale).
    TillFiscal& fiscal() { return m_fiscal; }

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
    QString m_operatorCode;
    QString m_operatorName;
};
