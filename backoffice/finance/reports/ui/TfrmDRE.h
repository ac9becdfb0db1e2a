#pragma once
// "DEMONSTRATIVO DE RESULTADO": the income statement of a company and month
// (TdmDRE) in a grid, its month and year printouts, its removal and its
// .xlsx sheet.

#include "backoffice/finance/reports/TdmDRE.h"

#include <QDialog>

#include <functional>

class QComboBox;
class QPushButton;
class QTableWidget;
class TNucleo;

class TfrmDRE : public QDialog {
    Q_OBJECT
public:
    explicit TfrmDRE(TNucleo& nucleo, QWidget* parent = nullptr);

    // Enter in the month box: the statement (generated the first time).
    void OpenStatement();
    void PrintMonth();
    void PrintYear();
    void DeleteStatement();
    // "XLS": the sheet written and opened; its path.
    QString ExportSheet();
    TdmDRE& dre() { return m_dre; }

    // How the written sheet is opened (the desktop's program by default).
    std::function<void(const QString& path)> openFile;

    QComboBox* cbEmpresa = nullptr;
    QComboBox* cbMes = nullptr;
    QComboBox* cbAno = nullptr;
    QTableWidget* grid = nullptr;
    QPushButton *btnMensal = nullptr, *btnAnual = nullptr, *btnApagar = nullptr, *btnXls = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    int company() const;
    int month() const;
    int year() const;
    void draw();
    TNucleo& m_nucleo;
    TdmDRE m_dre;
};
