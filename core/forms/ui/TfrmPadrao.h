#pragma once
// Register form: a title bar, a body for the descendant's fields, the
// record navigation and edit buttons and a status bar. Descendants bind
// their dataset to dts(), put their controls in body() and override the
// button handlers, calling the base handler where they keep its effect.
#include "core/forms/DataSource.h"
#include "core/forms/TfrmPadraoRules.h"

#include <QDialog>

class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStatusBar;

class TfrmPadrao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPadrao(QWidget* parent = nullptr);

    DataSource& dts() { return m_dts; }
    TfrmPadraoRules& rules() { return m_rules; }
    QWidget* body() const { return m_body; }
    void setTitle(const QString& title);

    QStatusBar* StatusBar1 = nullptr;
    QFrame* pnlBarra = nullptr;
    QLabel* lblNomeAplicacao = nullptr;
    QGroupBox* grpBotoes = nullptr;
    QPushButton* btnPrimeiro = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnUltimo = nullptr;
    QPushButton* btnNovo = nullptr;
    QPushButton* btnEditar = nullptr;
    QPushButton* btnCancelar = nullptr;
    QPushButton* btnExcluir = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnFechar = nullptr;

public slots:
    // Esc (or the window's close) with typed data in a record being keyed
    // asks first, as Cancelar does; No keeps the window and what was typed.
    void reject() override;
    virtual void btnPrimeiroClick();
    virtual void btnAnteriorClick();
    virtual void btnProximoClick();
    virtual void btnUltimoClick();
    virtual void btnNovoClick();
    virtual void btnEditarClick();
    virtual void btnCancelarClick();
    virtual void btnConfirmarClick();
    virtual void btnExcluirClick() {}
    virtual void btnFecharClick();

protected:
    // Width 670 by 550, status bar and caption through the core object,
    // first and previous disabled.
    virtual void FormShow();
    void showEvent(QShowEvent* e) override;
    // Enter moves the focus to the next control.
    void keyPressEvent(QKeyEvent* e) override;
    // Copies the rules' button state to the buttons.
    void applyButtons();

private:
    void watchTyping();
    DataSource m_dts;
    TfrmPadraoRules m_rules;
    QWidget* m_body = nullptr;
    bool m_typed = false;      // typed into the record being edited
    bool m_watching = false;
};
