#pragma once
// The commission report dialogs: "COMISSÃO DE VENDEDORES" (TfrmDlgComissao,
// screen 40), "COMISSÃO" for managers, collectors and sellers
// (TfrmDlgComissaoCobrador, screen 104), "COMISSÃO DE EXECUTOR"
// (TfrmDlgComissaoExecutor, screen 41) and "COMISSÃO DE ENTREGAS"
// (TfrmdlgComissaoEntregas, screen 64). Each confirmation opens its data,
// fills one layout and shows it in the preview after the printer choice.

#include "backoffice/reports/commissions/CommissionData.h"
#include "backoffice/sales/TdtmVenda.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace commissionsui {

// A date typed "dd/mm/yyyy" (or "dd/mm/yy" with twoDigitYear); invalid
// when it is no date.
QDate typedDate(const QString& text, bool twoDigitYear = false);

class TfrmDlgComissao : public QDialog {
    Q_OBJECT
public:
    // company: the legal name the layouts print.
    TfrmDlgComissao(TNucleo& nucleo, const QString& company, QWidget* parent = nullptr);
    void rgComissaoClick(int kind);
    void rgTipoClick(int type);
    void cmdokClick();
    // The employee chosen: its code (empty: none).
    void chooseSeller(const QString& code);

    QButtonGroup *rgComissao = nullptr, *rgTipo = nullptr;
    QGroupBox* gbVendedor = nullptr;
    QComboBox* cbvend = nullptr;
    QLineEdit *mdti = nullptr, *mdtf = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;

private:
    TNucleo& m_nucleo;
    QString m_company;
    commissions::CommissionData m_data;
    TdtmVenda m_venda;
};

class TfrmDlgComissaoCobrador : public QDialog {
    Q_OBJECT
public:
    TfrmDlgComissaoCobrador(TNucleo& nucleo, const QString& company, QWidget* parent = nullptr);
    void rgTipoFuncClick(int kind);
    void cmdokClick();
    void chooseEmployee(const QString& code);
    void chooseStore(const QString& company);

    QButtonGroup *rgTipoFunc = nullptr, *rgTipoComissao = nullptr, *rgTipoRelatorio = nullptr;
    QGroupBox* gbTipoComissao = nullptr;
    QComboBox *cmbFunc = nullptr, *cbLojas = nullptr;
    QLineEdit *mdti = nullptr, *mdtf = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
    QString m_company;
    commissions::CommissionData m_data;
};

class TfrmDlgComissaoExecutor : public QDialog {
    Q_OBJECT
public:
    TfrmDlgComissaoExecutor(TNucleo& nucleo, const QString& company, QWidget* parent = nullptr);
    void rgTipoClick(int type);
    void cmdokClick();
    void chooseExecutor(const QString& code);

    QButtonGroup* rgTipo = nullptr;
    QGroupBox* gbVendedor = nullptr;
    QComboBox* cbvend = nullptr;
    QLineEdit *mdti = nullptr, *mdtf = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;

private:
    QString m_company;
    commissions::CommissionData m_data;
};

class TfrmdlgComissaoEntregas : public QDialog {
    Q_OBJECT
public:
    TfrmdlgComissaoEntregas(TNucleo& nucleo, const QString& company, QWidget* parent = nullptr);
    void cmdokClick();

    QLineEdit *mdti = nullptr, *mdtf = nullptr;
    QPushButton *cmdok = nullptr, *cmdcancel = nullptr;

private:
    QString m_company;
    commissions::CommissionData m_data;
};

} // namespace commissionsui
