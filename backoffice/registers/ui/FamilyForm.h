#pragma once
// The base register form with a register's list query bound to its record
// cursor: navigation moves the rules' current row and shows it, and a
// reopened list is shown at the row the rules stand on.

#include "backoffice/registers/RegisterFamily.h"
#include "core/forms/ui/TfrmPadrao.h"

#include <functional>

class QLineEdit;
class RegisterListModel;

class FamilyForm : public TfrmPadrao {
    Q_OBJECT
public:
    explicit FamilyForm(QWidget* parent = nullptr) : TfrmPadrao(parent) {}

    // Upper-cases what is typed into the box.
    static void upperCase(QLineEdit* box);

protected:
    // `moveTo` moves the rules to a row of the list.
    void bindList(const regfamily::RegisterList& list, std::function<void(int)> moveTo);
    // The list was reopened: show the rules' current row.
    void reloadAndShow();
    // The edit state of the registers whose navigation, Excluir and Fechar
    // wait while a record is keyed.
    void setRecordEditState(bool on);
    // Copies the rules' fields into the boxes.
    virtual void ShowRecord() = 0;

private:
    RegisterListModel* m_model = nullptr;
    const regfamily::RegisterList* m_list = nullptr;
};
