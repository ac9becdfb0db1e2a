#pragma once
// The slip program's main window "Gera Boleto": the document to load (a sale
// or a receivable title), the collection data, the amounts, the payer, the
// messages and instructions, "Gerar" and "Configuração". Its rules are
// boleto::SlipProgram; the window shows them and forwards.

#include "boleto/SlipProgram.h"

#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QShortcut;

namespace boletoui {

class TfrmGeraBoleto : public QWidget {
    Q_OBJECT
public:
    explicit TfrmGeraBoleto(boleto::SlipProgram& program, QWidget* parent = nullptr);

    // Start-up step 4: the component configured, the entry groups off.
    void Start();

    void LimparCampos();
    void HabilitarCampos(bool on);
    // Loads the document of the typed number (Enter, or leaving the box).
    void CarregarDocumento();
    void Gerar();
    void Configurar();

    boleto::SlipForm form() const;
    void showForm(const boleto::SlipForm& f);

    QRadioButton* rbVenda;
    QRadioButton* rbTitulo;
    QLineEdit* edtNumeroTitulo;
    QGroupBox* gpbCob;
    QComboBox* cmbAceite;
    QLineEdit* edtCarteira;
    QLineEdit* edtNossoNumero;
    QComboBox* cmbEspecieDoc;
    QGroupBox* gpbAcresDesc;
    QLineEdit* edtValorMoraJuros;
    QLineEdit* edtValorDesconto;
    QLineEdit* edtValorAbatimento;
    QLineEdit* edtValorMulta;
    QLineEdit* edtDataVencimento;
    QLineEdit* edtDataMora;
    QLineEdit* edtDataDesconto;
    QLineEdit* edtDataAbatimento;
    QLineEdit* edtValorTitulo;
    QGroupBox* gpbCliente;
    QLineEdit* edtCodCliente;
    QLineEdit* edtNomeSacado;
    QLineEdit* edtDocSacado;
    QLineEdit* edtTelefoneSacado;
    QLineEdit* edtEnderecoSacado;
    QLineEdit* edtEnderecoNumero;
    QLineEdit* edtComplementoSacado;
    QLineEdit* edtBairroSacado;
    QLineEdit* edtCidadeSacado;
    QLineEdit* edtUFSacado;
    QLineEdit* edtCEPSacado;
    QGroupBox* gpbMsg;
    QPlainTextEdit* memMensagem;
    QLineEdit* edtInstrucoes1;
    QLineEdit* edtInstrucoes2;
    QCheckBox* chkProtesto;
    QLineEdit* edtDiasProtesto;
    QPushButton* btnPDF;
    QPushButton* btnConfigura;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CheckPayerDocument();
    // "Gerar"'s key while nothing is loaded: the document's number is asked for.
    void RefuseWithoutDocument();
    QLineEdit* payerBox(QString boleto::SlipPayer::* field) const;
    // The box of a refused value.
    QWidget* boxOf(boleto::SlipBox box) const;
    boleto::SlipProgram& m_program;
    QShortcut* m_gerarIdle = nullptr;
    int m_payerKind = 0;
    QString m_loaded;   // the document shown, so leaving the box does not load it again
};

} // namespace boletoui
