#pragma once
// The NFC-e console's login dialog ("Login de Acesso"): user and password
// for one guarded operation of the console. Its rules are
// TfrmLoginNFCeRules; it writes the console's access flags.
#include "nfce/NFCeLogin.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TNucleo;

namespace nfceui {

class TfrmLoginNFCe : public QDialog {
    Q_OBJECT
public:
    TfrmLoginNFCe(TNucleo& nucleo, nfce::ConsoleAccess& access, QWidget* parent = nullptr);

    QLineEdit* txtnome = nullptr;
    QLineEdit* txtsenha = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QComboBox* cmbBanco = nullptr;
    QLabel* labServidor = nullptr;
    QComboBox* cmdServidor = nullptr;
    QLabel* lblServidor = nullptr;

    static constexpr int kCompactHeight = 210;
    static constexpr int kFullHeight = 275;
    // Double-click on the status panel: the server box shown or hidden.
    void toggleLayout();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void cmdokClick();
    void cmdcancelClick();
    nfce::TfrmLoginNFCeRules m_rules;
};

} // namespace nfceui
