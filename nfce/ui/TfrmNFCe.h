#pragma once
// The NFC-e screen "Quorvel  -  NFCe": the order number and date of a
// finished sale, the note's series and number, the recipient, the items of
// the work table and the totals, and "&Gerar NFCe". Its rules are nfce::NFCeSale.

#include "nfce/NFCeSale.h"
#include "nfce/ui/RecipientBoxes.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QTableWidget;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace nfceui {

class TfrmNFCe : public QDialog {
    Q_OBJECT
public:
    TfrmNFCe(nfce::NFCeConsole& console, QWidget* parent = nullptr);

    nfce::NFCeSale& rules() { return m_sale; }

    QLineEdit *edtPedido = nullptr, *edtDataPedido = nullptr, *edtSerie = nullptr, *edtNFCe = nullptr;
    QLineEdit *edtDestCodigo = nullptr, *edtDestRazao = nullptr, *edtDestLogradouro = nullptr, *edtDestNumero = nullptr,
              *edtDestComplemento = nullptr, *edtDestBairro = nullptr, *edtDestDoc = nullptr, *edtDestCep = nullptr,
              *edtDestFone = nullptr, *edtCPF = nullptr;
    QComboBox* cbMov = nullptr;
    QTableWidget* grdItens = nullptr;
    QLabel *lblAviso = nullptr, *lblItens = nullptr, *lblTotal = nullptr, *lblProdutos = nullptr, *lblDesconto = nullptr,
           *lblOutros = nullptr, *lblBCIcms = nullptr, *lblVlIcms = nullptr, *lblVLIPI = nullptr, *lblVLPis = nullptr,
           *lblVLCofins = nullptr;
    QPushButton* BtnGerarNFCe = nullptr;
    QTabWidget* pgNFCe = nullptr;

    void orderEntered();
    void BtnGerarNFCeClick();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void showSale();
    nfce::NFCeConsole& m_console;
    nfce::NFCeSale m_sale;
    RecipientBoxes m_recipient;
};

} // namespace nfceui
