#pragma once
// The till's fiscal functions menu (TFrmFuncoes) and the MF-e windows it
// and the payment form open: the CF-e cancellation, the POS-terminal
// choice, the card-data dialog and the wait for the monitor's or the
// Integrador's answer (with its Cancelar button).

#include "pos/FiscalMenu.h"
#include "pos/TdtmMFE.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

class TFrmFuncoes : public QDialog {
    Q_OBJECT
public:
    TFrmFuncoes(FiscalMenuRules& rules, QWidget* parent = nullptr);

    // What the sale screen does for the menu's buttons.
    std::function<void(int function)> runFunction;   // the sale screen's functions
    std::function<bool()> couponOpen;                // a sale's coupon is open
    std::function<void()> openShift, closeShift;
    std::function<void(const QString& operation)> changeFund;
    std::function<void()> tefAdministration;
    std::function<void()> cancelCfe, registerPos, registerAcquirer, registerRequestKey;
    std::function<void()> closeProgram;
    QStatusBar* status = nullptr;
    std::function<void(const QString& path)> showFile;

    QPushButton* button(const QString& caption) const;
    // The buttons' states of the moment (the show handler).
    void Prepare(bool fiscalMode, int printerModel, bool drawerAllowed);

protected:
    // Enter (or the keypad's Enter) on the focused button presses it, as a
    // click does; Esc goes back to the sale screen.
    void keyPressEvent(QKeyEvent* e) override;
    // As tall as the buttons shown, as far as the screen lets it.
    void showEvent(QShowEvent* e) override;

private:
    QPushButton* add(QWidget* box, const QString& caption, const std::function<void()>& action);
    FiscalMenuRules& m_rules;
    QList<QPushButton*> m_buttons;
    QWidget* m_panels = nullptr;   // the scrolling page of the three panels
};

// The menu's register buttons ("Cadastrar POS", "Cadastrar Adquirente",
// "CadastrarChave Req.") and the viewer of the product table file, as
// every program that opens the menu has them.
void InstallRegisterHooks(TFrmFuncoes& menu, TNucleo& nucleo, QWidget* parent);

// The wait of an MF-e exchange: a small window with the text and a
// Cancelar button, shown while the steps come and hidden when they stop.
class MfeWaitWindow : public QDialog {
    Q_OBJECT
public:
    explicit MfeWaitWindow(QWidget* parent = nullptr);
    // One step of the wait: false once the operator pressed Cancelar.
    bool Step(int milliseconds, const QString& text);
    void Finish();

private:
    QLabel* m_text = nullptr;
    bool m_cancelled = false;
};

class TfrmCancelarCFe : public QDialog {
    Q_OBJECT
public:
    TfrmCancelarCFe(TdtmMFE& mfe, QWidget* parent = nullptr);
    QLineEdit* edtNumeroNota = nullptr;
    QLineEdit* edtChave = nullptr;
    QLineEdit* edtValor = nullptr;
    QPushButton* btnOK = nullptr;
    // Enter in the number: the CF-e looked up and shown. A text that is no
    // number is refused with its own box alone, on Enter and on OK (the
    // dialog stays for the correction).
    void edtNumeroNotaKeyPress();
    void btnOKClick();

private:
    // The CF-e of the typed number; numberRead false (after its box) when
    // the text is no note number.
    struct Lookup {
        bool numberRead = false;
        std::optional<QSqlRecord> found;
    };
    Lookup lookup();
    TdtmMFE& m_mfe;
};

class TfrmSelecionaPOS : public QDialog {
    Q_OBJECT
public:
    TfrmSelecionaPOS(TNucleo& nucleo, QWidget* parent = nullptr);
    void Prepare(const QString& company, Money value);
    QString GetChosenPOS() const { return m_chosen; }
    QComboBox* cmbPOS = nullptr;
    QLabel* lblValor = nullptr;

private:
    TNucleo& m_nucleo;
    QString m_chosen;
};

class TfrmInfDadosPagCartao : public QDialog {
    Q_OBJECT
public:
    TfrmInfDadosPagCartao(TNucleo& nucleo, TdtmMFE& mfe, QWidget* parent = nullptr);
    void Preset(const mfe::CardData& data);
    QComboBox* cmbAdquirente = nullptr;
    QComboBox* cmbBandeira = nullptr;
    QLineEdit* edtDtVenc = nullptr;
    QLineEdit* edtNrAtorizacao = nullptr;
    QLineEdit* edtNSU = nullptr;
    QLineEdit* edtParcelas = nullptr;
    QLineEdit* edtValor = nullptr;
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    TdtmMFE& m_mfe;
    mfe::CardData m_data;
    bool m_given = false;
};

// "Cadastrar Adquirente", "CadastrarChave Req." and "Cadastrar POS".
namespace mferegisters {
void ShowAcquirerRegister(TNucleo& nucleo, QWidget* parent);
void ShowRequestKeyRegister(TNucleo& nucleo, QWidget* parent);
void ShowPosRegister(TNucleo& nucleo, QWidget* parent);
} // namespace mferegisters
