#pragma once
// The login dialog ("Permissão de Acesso"): the program login at start-up
// (opening mode 1) and the authorisation of one operation by a supervisor
// (RequestAccessPermission). The rules are LoginController's.
#include "core/access/LoginController.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TfrmLogin : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLogin(TNucleo& nucleo, QWidget* parent = nullptr);

    // The result the start-up reads after the dialog closes.
    bool loggedIn() const { return m_rules.loggedIn(); }

    QLineEdit* txtnome = nullptr;
    QLineEdit* txtsenha = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QLabel* lblServidor = nullptr;
    QLabel* labServidor = nullptr;
    QPushButton* cmdServidor = nullptr;
    QLabel* labBanco = nullptr;
    QComboBox* cmbBanco = nullptr;

    static constexpr int kNormalHeight = 270;
    static constexpr int kExtendedHeight = 355;

public slots:
    void cmdokClick();
    void cmdcancelClick();
    // Double-click on the status line: shows or hides the choosers.
    void toggleChoosers();

protected:
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;

private:
    void finish();

    LoginController m_rules;
    bool m_closing = false;
};

// Clears access granted, stores mode, level and key as opening mode,
// required level and login purpose, shows the login modally and returns
// access granted.
bool RequestAccessPermission(int mode, int requiredLevel, const QString& rightKey);
