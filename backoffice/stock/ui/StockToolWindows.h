#pragma once
// The stock tools' windows: the acquisition price calculator (screen 15),
// the price readjustment (16), the stock balance rebuild (94), the stock
// listing dialog (1203, 1204, 1206) and the changed-prices list (1207).

#include "backoffice/stock/StockTools.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QSqlRecord>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;
class TNucleo;

namespace stockui {
// The companies of Empresas by code, showing the trade name; the first
// entry is empty (no company chosen).
void fillCompanies(QComboBox* box, TNucleo& nucleo);
} // namespace stockui

class TFrmInfPrecoCompra : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInfPrecoCompra(TNucleo& nucleo, QWidget* parent = nullptr);
    QLineEdit* field(const QString& name) const { return m_fields.value(name); }
    // Leaving the price or a rate field: false when a field is not a number
    // (the error box names it and the values already shown stay).
    bool calcularPrecoCompra();
    const AcquisitionPrice& values() const { return m_values; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
    AcquisitionPrice m_values;
    QMap<QString, QLineEdit*> m_fields;
    QLabel* lblPrecoCompra = nullptr;
};

class TfrmReprocessoMovimentacaoEstoq : public QDialog {
    Q_OBJECT
public:
    TfrmReprocessoMovimentacaoEstoq(TNucleo& nucleo, const QString& module, const QString& user, QWidget* parent = nullptr);
    void okClicked();

    QLineEdit* mdti = nullptr;
    QLineEdit* mdtf = nullptr;
    QComboBox* cbemp = nullptr;
    QPushButton* btnOk = nullptr;

private:
    TNucleo& m_nucleo;
    QString m_module, m_user;
};

class TFrmReajustaPrecos : public QDialog {
    Q_OBJECT
public:
    TFrmReajustaPrecos(TNucleo& nucleo, int productMode, const QString& user, QWidget* parent = nullptr);
    // The preview search; false (with the message) when VALOR is missing or
    // not a number.
    bool pesquisar();
    void btnConfirmarClick();
    void btnImprimirClick();
    PriceReadjustment& rules() { return m_rules; }

    QRadioButton *rbMais = nullptr, *rbMenos = nullptr, *rbIgual = nullptr, *rbPercent = nullptr, *rbValor = nullptr;
    QLineEdit *edtValor = nullptr, *txtLinha = nullptr, *txtMarca = nullptr, *txtDepto = nullptr, *txtSetor = nullptr,
              *TxtRef = nullptr;
    QTableWidget* grid = nullptr;
    QPushButton *btnConfirmar = nullptr, *btnSair = nullptr, *btnImprimir = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();

    TNucleo& m_nucleo;
    PriceReadjustment m_rules;
    QString m_user;
};

class TfrmdlgRelEstoque : public QDialog {
    Q_OBJECT
public:
    // mode 1 quantities, 2 values, 3 product list
    TfrmdlgRelEstoque(TNucleo& nucleo, int mode, QWidget* parent = nullptr);
    // The print type (0 text file, 1 text printer, 2 spreadsheet, 3 page
    // printer, 99 cancelled); the shell sets the print set-up.
    std::function<int()> askPrintType;
    // The clothing edition's own OK (its stock routine and layouts); empty:
    // the shared one.
    std::function<void()> okHandler;
    void okClicked();
    stocklisting::Options options() const;
    int mode() const { return m_mode; }

    QLineEdit *txtLinha = nullptr, *txtRef = nullptr, *txtDepto = nullptr, *txtGrupo = nullptr, *txtMarca = nullptr,
              *txtForn = nullptr;
    QCheckBox* cbPorLoja = nullptr;
    QComboBox* cbLojas = nullptr;
    QCheckBox *cbZerados = nullptr, *cbParados = nullptr, *cbFaltando = nullptr, *cbNegativos = nullptr, *cbAbaixo = nullptr,
              *cbData = nullptr, *cbMinimo = nullptr, *cbMaximo = nullptr;
    QLineEdit *edtParados = nullptr, *edtFaltando = nullptr, *edtAbaixo = nullptr, *edtData = nullptr;
    // the file the last spreadsheet or text listing went to
    QString lastFile;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ticked(QCheckBox* box, bool on);

    TNucleo& m_nucleo;
    int m_mode;
};

class TfrmPrecosAlterados : public QDialog {
    Q_OBJECT
public:
    TfrmPrecosAlterados(TNucleo& nucleo, bool showTotal, QWidget* parent = nullptr);
    std::function<int()> askPrintType;
    // "&Etiquetas": the label screen with its store ("00" + the store field)
    // and the changed products (CodBarra, Data, Qtd rows).
    std::function<void(QWidget* parent, const QString& company, const QList<QSqlRecord>& rows)> openLabels;
    void btnOkClick();
    void btnPrintClick();
    void cmdEtiqClick();
    int rowCount() const;

    QLineEdit *edtInicio = nullptr, *edtFim = nullptr, *edtLoja = nullptr;
    QTableWidget* grid = nullptr;
    QLabel* lblTotal = nullptr;
    QString lastFile;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDate start() const;
    QDate end() const;

    TNucleo& m_nucleo;
    QList<QSqlRecord> m_rows;
};
