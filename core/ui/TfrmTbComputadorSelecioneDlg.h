#pragma once
// The computer picker: when config.ini asks for it, the user chooses which
// registered computer (name and TI) this workstation acts as. Enter in the
// grid chooses; closing in any other way leaves no choice.

#include "core/ComputerRegistration.h"

#include <QDialog>

class QStandardItemModel;
class QTableView;
class TNucleo;

class TfrmTbComputadorSelecioneDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTbComputadorSelecioneDlg(TNucleo& nucleo, QWidget* parent = nullptr);

    bool chosen() const { return m_chosen; }
    QTableView* grid() const { return m_grid; }
    const QList<computers::RegisteredComputer>& computers() const { return m_list; }
    // Takes the row as this workstation's identity and closes.
    void Choose(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TNucleo& m_nucleo;
    QList<computers::RegisteredComputer> m_list;
    QTableView* m_grid = nullptr;
    QStandardItemModel* m_model = nullptr;
    bool m_chosen = false;
};
