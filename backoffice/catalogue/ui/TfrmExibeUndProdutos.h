/*
 * Declares two dialogs that work on one SaleUnits object. The list window holds that object by
 * value, while the entry window keeps only a reference, so the SaleUnits handed to the entry
 * window must outlive it. Both windows override eventFilter, which sees only the events of objects
 * they have installed themselves on.
 */
#pragma once
// The sale units of a line ("UNIDADES": Ins, Del, F2, Esc) and their entry
// window (TfrmInserirUndProduto), over SaleUnits.

#include "backoffice/catalogue/SaleUnits.h"

#include <QDialog>
#include <QHash>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTableWidget;

class TfrmInserirUndProduto : public QDialog {
    Q_OBJECT
public:
    TfrmInserirUndProduto(SaleUnits& rules, int mode, QWidget* parent = nullptr);
    // QHash::value gives a null pointer for a Box that has no edit in the hash.
    QLineEdit* box(SaleUnits::Box b) const { return m_boxes.value(b); }
    void Grava_Unidade();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void pull();
    void push();

    SaleUnits& m_rules;
    QHash<SaleUnits::Box, QLineEdit*> m_boxes;
    QCheckBox* m_password = nullptr;
    bool m_busy = false;
};

class TfrmExibeUndProdutos : public QDialog {
    Q_OBJECT
public:
    TfrmExibeUndProdutos(TNucleo& nucleo, TdtmProduto& produto, const QString& line, const QString& system, const QString& user,
                         QWidget* parent = nullptr);
    SaleUnits& rules() { return m_rules; }
    QTableWidget* grid() const { return m_grid; }
    void Ativa_Lista_Unds();
    // Ins (0) and F2 (1).
    void OpenEntry(int mode);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    SaleUnits m_rules;
    QTableWidget* m_grid = nullptr;
};
