#pragma once
// "GRADES DE PRODUTOS": the size grades in a grid; Insert adds a grade and
// F2 edits the current one in the panel below it, where Enter moves on and
// Enter in the twentieth size saves; Escape in the panel drops the change,
// Escape in the grid closes the window.

#include "backoffice/stock/SizeGrades.h"

#include <QDialog>

class QLineEdit;
class QTableWidget;
class TNucleo;

class TfrmGradesdeProdutos : public QDialog {
    Q_OBJECT
public:
    explicit TfrmGradesdeProdutos(TNucleo& nucleo, QWidget* parent = nullptr);

    QTableWidget* grdGrade() const { return m_grid; }
    QWidget* pnlGrade() const { return m_panel; }
    QLineEdit* edCodGrade() const { return m_code; }
    QLineEdit* edTam(int i) const { return m_sizes.value(i - 1); }
    bool editing() const { return m_panel && !m_panel->isHidden(); }

    void Insert();
    void Edit();
    void Cancel();
    // Saves the panel's grade; false (panel still open) when it is refused.
    bool Post();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reload();
    void openPanel(const clothing::SizeGrade& g);
    TNucleo& m_nucleo;
    QTableWidget* m_grid = nullptr;
    QWidget* m_panel = nullptr;
    QLineEdit* m_code = nullptr;
    QList<QLineEdit*> m_sizes;
    QList<clothing::SizeGrade> m_grades;
    QString m_editedCode;
};
