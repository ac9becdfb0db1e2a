#pragma once
// "LISTAGEM DE MATERIAL ESCOLAR" (screen function 31): a school found by
// part of its name, one of its lists chosen by grade, and the list printed:
// the preview of the A4 printout when the workstation prints on sheets
// (checkoutTipoImpressao 1), the text form on the text printer with 0.

#include <QDialog>
#include <QSqlRecord>

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TNucleo;

namespace attendanceui {

class TfrmDlgPrnListaEscolar : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDlgPrnListaEscolar(TNucleo& nucleo, QWidget* parent = nullptr);

    QLineEdit* txtEscola = nullptr;
    QTableWidget* grdEscolas = nullptr;
    QComboBox* cbLista = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnFechar = nullptr;

    // Enter in the school field: the schools found and the first one's lists.
    void SearchSchools();
    // "&IMPRIMIR".
    void Print();
    // The school of the grid's current row (empty when none).
    QString currentSchool() const;
    // The grade of the chosen list (empty when none).
    QString currentGrade() const;
    static QString NoListText();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    void loadLists();
    TNucleo& m_nucleo;
    QList<QSqlRecord> m_schools;
};

} // namespace attendanceui
