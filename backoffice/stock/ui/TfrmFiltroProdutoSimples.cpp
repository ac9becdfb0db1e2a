/*
 * Edits a product filter laid out as rows, each a check box with the fields it enables. m_rules
 * holds the working state: toFields paints it into the widgets, and fromFields takes the widgets
 * back before a box changes or OK is applied. The caller's m_values is handed to the rules on
 * opening, on a box change and on OK, so it must outlive the dialog. An event filter gives Enter
 * and Esc their own meaning in the lookups.
 */
#include "backoffice/stock/ui/TfrmFiltroProdutoSimples.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QCheckBox>
#include <QComboBox>
#include "backoffice/stock/ui/FormParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using B = ProductFilterDialog::Box;

TfrmFiltroProdutoSimples::TfrmFiltroProdutoSimples(TNucleo& nucleo, ProductFilterValues& values, QWidget* parent)
    : QDialog(parent), m_values(values)
{
    setObjectName(u"TfrmFiltroProdutoSimples"_s);
    setWindowTitle(u"FILTRO DE PRODUTOS"_s);
    const auto edit = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    edCodigo1 = edit("edCodigo1");
    edCodigo2 = edit("edCodigo2");
    edQtd1 = edit("edQtd1");
    edQtd2 = edit("edQtd2");
    edCompra1 = edit("edCompra1");
    edCompra2 = edit("edCompra2");
    edVenda1 = edit("edVenda1");
    edVenda2 = edit("edVenda2");
    edDescr = edit("edDescr");
    edObs = edit("edObs");
    edReferencia = edit("edReferencia");
    edNCM = edit("edNCM");
    edCST = edit("edCST");
    QSqlDatabase c = nucleo.conexao().GetAdoConnection();
    // Builds an editable combo from a two-column query: the first column is shown and the second
    // kept as item data. The blank entry in front makes index 0 mean no choice.
    const auto lookup = [&](const QString& sql) {
        auto* cb = new QComboBox(this);
        cb->setEditable(true);
        cb->addItem(QString());
        for (const QSqlRecord& r : db::fetchAll(c, sql))
            cb->addItem(r.value(0).toString(), r.value(1));
        return cb;
    };
    cbMarca = lookup(u"SELECT Descri, Codmar FROM Marcas ORDER BY Descri"_s);
    cbSecao = lookup(u"SELECT Desgrp, Codgrp FROM Grupos ORDER BY Desgrp"_s);
    cbDepartamento = lookup(u"SELECT Nomseg, Codseg FROM Segmento ORDER BY Nomseg"_s);
    cbFornecedor = lookup(u"SELECT Nomfan, Codforn FROM tbDistribuidor ORDER BY Codforn"_s);
    // Not editable and without a blank entry, so the first company is current from the start. The
    // code is kept as data because toFields looks it up there.
    cbEmpresa = new QComboBox(this);
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        cbEmpresa->addItem(r.value(0).toString() + u" - "_s + r.value(1).toString(), r.value(0));

    auto* grid = new QGridLayout;
    int row = 0;
    // A box, the group it enables (titled when the group has a title) and
    // the group's fields, each after its own caption when it has one.
    struct Part {
        const char* caption;
        QWidget* field;
    };
    // Adds one row and records it in m_boxes and m_groups under the same key, which the code after
    // the rows and hideBox rely on. A group title gives a framed box; without one the fields sit
    // in a plain widget with no margins.
    const auto add = [&](B b, const char* caption, const char* group, std::initializer_list<Part> parts) {
        auto* check = new QCheckBox(QString::fromUtf8(caption), this);
        m_boxes.insert(b, check);
        grid->addWidget(check, row, 0);
        QList<QWidget*> widgets;
        if (parts.size() > 0) {
            QWidget* holder = group ? static_cast<QWidget*>(new QGroupBox(QString::fromUtf8(group), this)) : new QWidget(this);
            auto* line = new QHBoxLayout(holder);
            line->setContentsMargins(group ? 6 : 0, group ? 2 : 0, group ? 6 : 0, group ? 2 : 0);
            for (const Part& part : parts) {
                if (part.caption)
                    line->addWidget(new QLabel(QString::fromUtf8(part.caption), holder));
                part.field->setParent(holder);
                // Fields start disabled and are enabled when their box is ticked.
                part.field->setEnabled(false);
                line->addWidget(part.field, 1);
                widgets << part.field;
            }
            grid->addWidget(holder, row, 1);
        }
        m_groups.insert(b, widgets);
        // The order matters: fromFields first saves what was typed in the other rows, because
        // toFields then repaints every field from the rules and would overwrite it. b and widgets
        // are captured by value, as they are gone once add returns.
        connect(check, &QCheckBox::toggled, this, [this, b, widgets](bool on) {
            fromFields();
            m_rules.setChecked(b, on, m_values);
            toFields();
            for (QWidget* w : widgets)
                w->setEnabled(on);
            // Just the rows that start with a combo take the focus when ticked; the others leave
            // it on the check box.
            if (on && !widgets.isEmpty() && qobject_cast<QComboBox*>(widgets.first()))
                widgets.first()->setFocus();
        });
        ++row;
    };
    add(B::Code, "CÓDIGO", "CÓDIGO", {{"DE", edCodigo1}, {"ATÉ", edCodigo2}});
    add(B::Description, "DESCRIÇÃO", nullptr, {{nullptr, edDescr}});
    add(B::Brand, "MARCA", nullptr, {{nullptr, cbMarca}});
    add(B::Quantity, "QUANTIDADE", nullptr, {{"DE", edQtd1}, {"ATÉ", edQtd2}});
    add(B::Purchase, "COMPRA", "PREÇO COMPRA", {{"DE", edCompra1}, {"ATÉ", edCompra2}});
    add(B::Sale, "VENDA", "PREÇO VENDA", {{"DE", edVenda1}, {"ATÉ", edVenda2}});
    add(B::Section, "SEÇÃO", "SETOR", {{nullptr, cbSecao}});
    add(B::Department, "DEPARTAMENTO", nullptr, {{nullptr, cbDepartamento}});
    add(B::Company, "EMPRESA", "ESTABELECIMENTOS", {{nullptr, cbEmpresa}});
    add(B::Taxation, "TRIBUTAÇÃO", nullptr, {{"NCM", edNCM}, {"CST", edCST}});
    add(B::Observation, "OBSERVAÇÃO", nullptr, {{nullptr, edObs}});
    add(B::Reference, "REFERÊNCIA", nullptr, {{nullptr, edReferencia}});
    // Without parts the row has no holder and an empty widget list, so the box stands for the
    // whole condition.
    add(B::Inactive, "INATIVOS", nullptr, {});
    add(B::Supplier, "FORNECEDOR", nullptr, {{nullptr, cbFornecedor}});
    // Both code fields pass through the rules when left, and whatever codeLeft makes of the text
    // is shown in its place.
    for (QLineEdit* e : {edCodigo1, edCodigo2})
        connect(e, &QLineEdit::editingFinished, this, [this, e] {
            QString t = e->text();
            m_rules.codeLeft(t);
            e->setText(t);
        });
    btnOK = new QPushButton(u"&OK"_s, this);
    btnCancelar = new QPushButton(u"&CANCELAR"_s, this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmFiltroProdutoSimples::btnOKClick);
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    stockui::bodyAndButtons(this, grid, {btnOK, btnCancelar});

    // the lookups: Enter goes to "&OK" when they hold a value and opens their
    // list otherwise; Esc clears them. The other boxes: Enter moves on.
    for (QComboBox* cb : {cbMarca, cbSecao, cbDepartamento, cbEmpresa, cbFornecedor}) {
        // In an editable combo the keys go to its inner line edit, so that needs the filter too.
        // cbEmpresa is not editable and has no line edit.
        cb->installEventFilter(this);
        if (cb->lineEdit())
            cb->lineEdit()->installEventFilter(this);
    }
    for (QLineEdit* e : {edCodigo1, edCodigo2, edQtd1, edQtd2, edCompra1, edCompra2, edVenda1, edVenda2, edDescr, edObs, edReferencia, edNCM, edCST})
        e->installEventFilter(this);

    // The rules must load m_values before toFields paints them.
    m_rules.show(m_values);
    toFields();
    // Signals are blocked because the toggled handler would run fromFields and setChecked again
    // for a state the rules already hold. It therefore does not enable the fields either, and the
    // loop that follows does so.
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setChecked(m_rules.checked(it.key()));
    }
    // the groups of the boxes the values check
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        for (QWidget* w : it.value())
            w->setEnabled(m_boxes.value(it.key())->isChecked());
}

// Copies the rules' fields into the widgets. The pairs of edit and field are repeated in
// fromFields, so a new field has to be added to both.
void TfrmFiltroProdutoSimples::toFields()
{
    const ProductFilterDialog::Fields& f = m_rules.fields();
    const std::pair<QLineEdit*, const QString*> edits[] = {
        {edCodigo1, &f.codeFrom}, {edCodigo2, &f.codeTo},     {edQtd1, &f.quantityFrom}, {edQtd2, &f.quantityTo},
        {edCompra1, &f.purchaseFrom}, {edCompra2, &f.purchaseTo}, {edVenda1, &f.saleFrom},  {edVenda2, &f.saleTo},
        {edDescr, &f.description}, {edObs, &f.observation},   {edReferencia, &f.reference}, {edNCM, &f.ncm},
        {edCST, &f.cst}};
    for (const auto& [e, text] : edits)
        e->setText(*text);
    // On an editable combo this sets the text without selecting an item, so the item data may not
    // match it. That is why fromFields reads these four back as text.
    cbMarca->setCurrentText(f.brand);
    cbSecao->setCurrentText(f.section);
    cbDepartamento->setCurrentText(f.department);
    cbFornecedor->setCurrentText(f.supplier);
    // A company code that is not in the list leaves the current choice as it is.
    const int company = cbEmpresa->findData(f.company);
    if (company >= 0)
        cbEmpresa->setCurrentIndex(company);
}

// The reverse of toFields, overwriting the rules' fields with what is on screen, including rows
// whose box is not ticked.
void TfrmFiltroProdutoSimples::fromFields()
{
    ProductFilterDialog::Fields& f = m_rules.fields();
    const std::pair<QLineEdit*, QString*> edits[] = {
        {edCodigo1, &f.codeFrom}, {edCodigo2, &f.codeTo},     {edQtd1, &f.quantityFrom}, {edQtd2, &f.quantityTo},
        {edCompra1, &f.purchaseFrom}, {edCompra2, &f.purchaseTo}, {edVenda1, &f.saleFrom},  {edVenda2, &f.saleTo},
        {edDescr, &f.description}, {edObs, &f.observation},   {edReferencia, &f.reference}, {edNCM, &f.ncm},
        {edCST, &f.cst}};
    for (const auto& [e, text] : edits)
        *text = e->text();
    f.brand = cbMarca->currentText();
    f.section = cbSecao->currentText();
    f.department = cbDepartamento->currentText();
    f.supplier = cbFornecedor->currentText();
    f.company = cbEmpresa->currentData().toString();
    const QString shown = cbEmpresa->currentText();
    // Cuts the name out of the "code - name" text at the first separator: in "01 - Loja - Sul" it
    // is found at 2, so the text from 5 on, "Loja - Sul", is kept whole.
    f.companyName = shown.mid(shown.indexOf(u" - "_s) + 3);
}

void TfrmFiltroProdutoSimples::btnOKClick()
{
    // Typing alone does not reach the rules, so the fields are collected here before they are
    // checked.
    fromFields();
    try {
        m_rules.ok(m_values);
    } catch (const ProductFilterError& e) {
        prompts::error(e.message());
        // The dialog stays open with its contents, so the user can correct the value that was
        // refused.
        return;
    }
    accept();
}

bool TfrmFiltroProdutoSimples::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
    // A key may arrive from the combo or from its inner line edit, whose parent is the combo. The
    // plain edits have a holder widget as parent, so for them the cast gives null and lookup stays
    // empty.
    QComboBox* lookup = qobject_cast<QComboBox*>(watched);
    if (!lookup)
        if (auto* edit = qobject_cast<QLineEdit*>(watched))
            lookup = qobject_cast<QComboBox*>(edit->parentWidget());
    if (lookup) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (!lookup->currentText().trimmed().isEmpty())
                btnOK->setFocus();
            else
                lookup->showPopup();
            return true;
        }
        if (key == Qt::Key_Escape) {
            // Index 0 is the blank entry of the editable lookups; cbEmpresa has none, so it is
            // cleared with -1. Consuming Esc keeps QDialog from closing, so in a lookup it clears
            // the value only.
            lookup->setCurrentIndex(lookup->isEditable() ? 0 : -1);
            if (lookup->isEditable())
                lookup->setEditText(QString());
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        // Moves to the next widget that accepts focus, passing over the disabled fields of
        // unticked rows.
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

// Takes a condition out of the dialog for callers that do not offer it. A key without a row does
// nothing.
void TfrmFiltroProdutoSimples::hideBox(ProductFilterDialog::Box b)
{
    if (QCheckBox* check = m_boxes.value(b)) {
        // Unticking comes before hiding: it fires the toggled handler, which switches the
        // condition off in the rules. Hiding alone would leave a ticked condition in force with no
        // way to see it.
        check->setChecked(false);
        check->hide();
    }
    for (QWidget* w : m_groups.value(b))
        w->hide();
}
