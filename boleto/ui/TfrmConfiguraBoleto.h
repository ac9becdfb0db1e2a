#pragma once
// "Configuração" of the slip program: the single row of slip settings (bank,
// agency and account with their check digits, beneficiary and transmission
// codes, wallet, acceptance, interest and late fee, default instructions and
// the printout layout). OK saves it; closing otherwise saves nothing.

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace boleto {
class SlipProgram;
}

namespace boletoui {

class TfrmConfiguraBoleto : public QDialog {
    Q_OBJECT
public:
    TfrmConfiguraBoleto(boleto::SlipProgram& program, QWidget* parent = nullptr);

    void ExibirConfiguracao();
    QString LayoutSelecionado() const;
    // False (nothing saved, the message shown) when the agency digit is empty.
    bool SalvarConfiguracao();

    QComboBox* cmbBancoCobranca;
    QLineEdit* edtAgencia;
    QLineEdit* edtAgenciaDig;
    QLineEdit* edtConta;
    QLineEdit* edtContaDig;
    QLineEdit* edtCodigoCedente;
    QLineEdit* edtCodigoTransmissao;
    QLineEdit* edtCodigoCarteira;
    QLineEdit* edtTipoCarteira;
    QComboBox* cmbAceite;
    QLineEdit* edtJuros;
    QRadioButton* rdJurosPercent;
    QRadioButton* rdJurosValor;
    QLineEdit* edtMora;
    QRadioButton* rdMoraPercent;
    QRadioButton* rdMoraValor;
    QLineEdit* edtInstrucao1;
    QLineEdit* edtInstrucao2;
    QComboBox* cmbLayout;
    QPushButton* btnOK;

private:
    void btnOKClick();
    boleto::SlipProgram& m_program;
};

} // namespace boletoui
