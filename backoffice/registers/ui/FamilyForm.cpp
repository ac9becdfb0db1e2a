/*
 * Keeps a record cursor and a rules object on the same row of one list. bindList must run before
 * reloadAndShow, which uses the list and model stored there. The list is held by address, so it
 * has to outlive its use here.
 */
#include "backoffice/registers/ui/FamilyForm.h"

#include "backoffice/registers/ui/RegisterListModel.h"

#include <QLineEdit>
#include <QPushButton>

void FamilyForm::upperCase(QLineEdit* box)
{
    connect(box, &QLineEdit::textEdited, box, [box](const QString& t) {
        // a masked box keeps its own case; nothing to change, nothing done
        const QString upper = t.toUpper();
        if (!box->inputMask().isEmpty() || upper == t)
            return;
        // setText sends no textEdited, so this handler does not call itself, but it moves the
        // cursor to the end; the position is put back for typing in mid-text.
        const int pos = box->cursorPosition();
        box->setText(upper);
        box->setCursorPosition(pos);
    });
}

void FamilyForm::bindList(const regfamily::RegisterList& list, std::function<void(int)> moveTo)
{
    m_list = &list;
    m_model = new RegisterListModel(list, {}, {}, this);
    dts().setDataSet(m_model);
    connect(&dts(), &DataSource::currentChanged, this, [this, moveTo](int row) {
        moveTo(row);
        ShowRecord();
    });
}

void FamilyForm::reloadAndShow()
{
    // Read before the reset, so the cursor can be returned to the rules' row afterwards.
    const int row = m_list->current();
    m_model->reload();
    dts().setCurrentRow(row);
    rules().UpdateNavigationButtons();
    applyButtons();
    ShowRecord();
}

void FamilyForm::setRecordEditState(bool on)
{
    rules().SetEditState(on);
    if (!on)
        rules().UpdateNavigationButtons();
    applyButtons();
    btnExcluir->setEnabled(!on);
    btnFechar->setEnabled(!on);
    // This only switches buttons off: one that applyButtons left disabled stays disabled when
    // editing ends.
    for (QPushButton* b : {btnPrimeiro, btnAnterior, btnProximo, btnUltimo})
        b->setEnabled(b->isEnabled() && !on);
}
