#pragma once
// Layout pieces the stock screens share.

#include <QBoxLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

#include "core/Money.h"
#include "core/Prompt.h"

#include <exception>
#include <initializer_list>

namespace stockui {

// The screen's body above its buttons, which stand at the right.
inline void bodyAndButtons(QWidget* screen, QLayout* body, std::initializer_list<QPushButton*> buttons)
{
    auto* row = new QHBoxLayout;
    row->addStretch();
    for (QPushButton* b : buttons)
        row->addWidget(b);
    auto* layout = new QVBoxLayout(screen);
    layout->addLayout(body);
    layout->addLayout(row);
}

// A number field of a pricing dialog, right-aligned, its keys and exits
// watched by the screen.
inline QLineEdit* numberEdit(QWidget* screen, const QString& name, bool readOnly)
{
    auto* e = new QLineEdit(screen);
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    e->setAlignment(Qt::AlignRight);
    e->installEventFilter(screen);
    return e;
}

// The fields of the pricing dialogs that follow the decimal-key rule: the
// initial price, the percentages (named "edtP...") and the regional freight.
inline bool takesDecimalKey(const QString& fieldName)
{
    return fieldName.startsWith(QStringLiteral("edtP")) || fieldName == QStringLiteral("ePrecoInicial")
           || fieldName == QStringLiteral("eFreteReg");
}

// A key typed into a field of a pricing dialog: a decimal separator is
// rewritten as the workstation writes numbers (core decimalKey); true when
// the dialog took the key.
inline bool decimalKeyTyped(QLineEdit* field, const QString& typed, bool usFormat)
{
    if (typed.size() != 1 || (typed != QStringLiteral(".") && typed != QStringLiteral(",")))
        return false;
    field->insert(QString(decimalKey(typed.at(0), usFormat)));
    return true;
}

// "&Alterar", disabled until the dialog's key enables it, and "&Sair".
inline void confirmAndLeave(QWidget* screen, QPushButton*& confirm, QPushButton*& leave)
{
    confirm = new QPushButton(QStringLiteral("&Alterar"), screen);
    confirm->setObjectName(QStringLiteral("bConfirmar"));
    confirm->setEnabled(false);
    leave = new QPushButton(QStringLiteral("&Sair"), screen);
}

// The rows of a pricing dialog: caption, value field and, when the row has
// one, its percentage field.
template <class Rows, class Edit>
QGridLayout* pricingRows(QWidget* screen, const Rows& rows, Edit edit)
{
    auto* grid = new QGridLayout;
    int r = 0;
    for (const auto& row : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(row.caption), screen), r, 0);
        grid->addWidget(edit(row.value), r, 1);
        if (row.percent)
            grid->addWidget(edit(*row.percent), r, 2);
        ++r;
    }
    return grid;
}

// Runs a screen's save; a refusal shows its message and gives false.
template <class Save>
bool savedOrShown(Save save)
{
    try {
        save();
        return true;
    } catch (const std::exception& e) {
        prompts::error(QString::fromUtf8(e.what()));
        return false;
    }
}

} // namespace stockui
