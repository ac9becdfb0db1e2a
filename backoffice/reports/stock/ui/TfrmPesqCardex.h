#pragma once
// "MOVIMENTAÇÃO DE PRODUTOS": the stock card of one product from a start
// date up to now (screen 1102, a single window beside the back office's
// main window), with its printout.

#include <QDialog>
#include <QList>
#include <QSqlRecord>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;
namespace report {
struct Document;
}

class TfrmPesqCardex : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesqCardex(TNucleo& nucleo, QWidget* parent = nullptr);

    // "&OK": the card for the fields; "&IMPRIMIR": its printout.
    void search();
    void print();
    const QList<QSqlRecord>& rows() const { return m_rows; }

    // "...": the product search in its plain lookup mode; the code chosen
    // there (empty: none). The preview of the printout.
    std::function<QString()> chooseProduct;
    std::function<void(const report::Document&)> showReport;

    QLabel* lblProduto = nullptr;
    QLineEdit *EdCodigo = nullptr, *EdInicio = nullptr, *edLoja = nullptr, *edTipDoc = nullptr;
    QPushButton *Button1 = nullptr, *btnOk = nullptr, *btnPrint = nullptr, *btnFechar = nullptr;
    QTableWidget* dbgmodelo = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRows();
    TNucleo& m_nucleo;
    QList<QSqlRecord> m_rows;
};
