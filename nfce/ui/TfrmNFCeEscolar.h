#pragma once
// The school-fee NFC-e screen "Quorvel  -  NFCe": the student by enrolment
// number, each monthly fee (month and amount) added as a service item, the
// note's totals, the recipient, one payment form and "&Gerar NFCe". The
// NFC-e console's "Novo" opens it where the suite runs at a school
// (WJXClienteTipoCadastro 2). Its rules are nfce::NFCeSchoolFee.

#include "nfce/NFCeSchoolFee.h"
#include "nfce/ui/RecipientBoxes.h"

#include <QDialog>
#include <QPointer>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace nfceui {

class TfrmNFCeEscolar : public QDialog {
    Q_OBJECT
public:
    TfrmNFCeEscolar(nfce::NFCeConsole& console, QWidget* parent = nullptr);

    nfce::NFCeSchoolFee& rules() { return m_fee; }

    QLineEdit *edtSerie = nullptr, *edtNFCe = nullptr, *edtMatricula = nullptr, *edtMensalidade = nullptr,
              *edtValor = nullptr;
    QLabel *lblAluno = nullptr, *lblItens = nullptr, *lblProdutos = nullptr, *lblDesconto = nullptr, *lblTotal = nullptr,
           *lblBCIcms = nullptr, *lblVlIcms = nullptr, *lblVLIPI = nullptr, *lblVLISS = nullptr, *lblVLPis = nullptr,
           *lblVLCofins = nullptr;
    QPushButton *btnIncluir = nullptr, *btnLimpar = nullptr, *btnImpostos = nullptr, *BtnGerarNFCe = nullptr;
    QTableWidget* grdItens = nullptr;
    QTabWidget* pages = nullptr;
    QButtonGroup* rgPagamento = nullptr;
    RecipientBoxes recipient;

    void FormShow();
    void btnIncluirClick();
    void btnLimparClick();
    void btnImpostosClick();
    void BtnGerarNFCeClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The work table, the totals and the enabled groups on the screen.
    void showTotals();
    void takeFeeFields();
    nfce::NFCeConsole& m_console;
    nfce::NFCeSchoolFee m_fee;
    QGroupBox *m_ident = nullptr, *m_dest = nullptr;
    QPointer<QWidget> m_focused;
};

} // namespace nfceui
