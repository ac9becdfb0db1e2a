#include "backoffice/stock/ui/TfrmFiltroProdutoSimples.h"

#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QCheckBox>
#include <QComboBox>
#include "backoffice/stock/ui/FormParts.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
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
    cbEmpresa = new QComboBox(this);
    for (const QSqlRecord& r : db::fetchAll(c, u"SELECT Codemp, Nomfan FROM Empresas ORDER BY Codemp"_s))
        cbEmpresa->addItem(r.value(0).toString() + u" - "_s + r.value(1).toString(), r.value(0));

    auto* grid = new QGridLayout;
    int row = 0;
    const auto add = [&](B b, const char* caption, std::initializer_list<QWidget*> widgets) {
        auto* check = new QCheckBox(QString::fromUtf8(caption), this);
        m_boxes.insert(b, check);
        grid->addWidget(check, row, 0);
        int col = 1;
        m_groups.insert(b, QList<QWidget*>(widgets));
        for (QWidget* w : widgets) {
            w->setEnabled(false);
            grid->addWidget(w, row, col++);
        }
        connect(check, &QCheckBox::toggled, this, [this, b, widgets = QList<QWidget*>(widgets)](bool on) {
            fromFields();
            m_rules.setChecked(b, on, m_values);
            toFields();
            for (QWidget* w : widgets)
                w->setEnabled(on);
            if (on && !widgets.isEmpty() && qobject_cast<QComboBox*>(widgets.first()))
                widgets.first()->setFocus();
        });
        ++row;
    };
    add(B::Code, "CÓDIGO", {edCodigo1, edCodigo2});
    add(B::Description, "DESCRIÇÃO", {edDescr});
    add(B::Brand, "MARCA", {cbMarca});
    add(B::Quantity, "QUANTIDADE", {edQtd1, edQtd2});
    add(B::Purchase, "COMPRA", {edCompra1, edCompra2});
    add(B::Sale, "VENDA", {edVenda1, edVenda2});
    add(B::Section, "SEÇÃO", {cbSecao});
    add(B::Department, "DEPARTAMENTO", {cbDepartamento});
    add(B::Company, "EMPRESA", {cbEmpresa});
    add(B::Taxation, "TRIBUTAÇÃO", {edNCM, edCST});
    add(B::Observation, "OBSERVAÇÃO", {edObs});
    add(B::Reference, "REFERÊNCIA", {edReferencia});
    add(B::Inactive, "INATIVOS", {});
    add(B::Supplier, "FORNECEDOR", {cbFornecedor});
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
        cb->installEventFilter(this);
        if (cb->lineEdit())
            cb->lineEdit()->installEventFilter(this);
    }
    for (QLineEdit* e : {edCodigo1, edCodigo2, edQtd1, edQtd2, edCompra1, edCompra2, edVenda1, edVenda2, edDescr, edObs, edReferencia, edNCM, edCST})
        e->installEventFilter(this);

    m_rules.show(m_values);
    toFields();
    for (auto it = m_boxes.begin(); it != m_boxes.end(); ++it) {
        const QSignalBlocker block(it.value());
        it.value()->setChecked(m_rules.checked(it.key()));
    }
    // the groups of the boxes the values check
    for (auto it = m_groups.begin(); it != m_groups.end(); ++it)
        for (QWidget* w : it.value())
            w->setEnabled(m_boxes.value(it.key())->isChecked());
}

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
    cbMarca->setCurrentText(f.brand);
    cbSecao->setCurrentText(f.section);
    cbDepartamento->setCurrentText(f.department);
    cbFornecedor->setCurrentText(f.supplier);
    const int company = cbEmpresa->findData(f.company);
    if (company >= 0)
        cbEmpresa->setCurrentIndex(company);
}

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
    f.companyName = shown.mid(shown.indexOf(u" - "_s) + 3);
}

void TfrmFiltroProdutoSimples::btnOKClick()
{
    fromFields();
    try {
        m_rules.ok(m_values);
    } catch (const ProductFilterError& e) {
        prompts::error(e.message());
        return;
    }
    accept();
}

bool TfrmFiltroProdutoSimples::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    const int key = static_cast<QKeyEvent*>(e)->key();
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
            lookup->setCurrentIndex(lookup->isEditable() ? 0 : -1);
            if (lookup->isEditable())
                lookup->setEditText(QString());
            return true;
        }
        return QDialog::eventFilter(watched, e);
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        focusNextChild();
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmFiltroProdutoSimples::hideBox(ProductFilterDialog::Box b)
{
    if (QCheckBox* check = m_boxes.value(b)) {
        check->setChecked(false);
        check->hide();
    }
    for (QWidget* w : m_groups.value(b))
        w->hide();
}
