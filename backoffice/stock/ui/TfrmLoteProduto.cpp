/*
 * Edits one lot by passing the typed texts to the lot rules, which judge them, and writing the
 * rules' texts back into the boxes. The opener prepares rules() and then calls fill(). From there
 * each non-empty month, year or quantity is judged when its box loses the focus, and Salvar judges
 * them all again before it saves. The lot text is the exception: it reaches the rules only in
 * Salvar. The dialog is accepted only after a successful save.
 */
#include "backoffice/stock/ui/TfrmLoteProduto.h"
#include "core/ui/FormKeys.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>

#include <functional>
#include <utility>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using F = ProductLotForm::Field;

TfrmLoteProduto::TfrmLoteProduto(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_rules(nucleo)
{
    setObjectName(u"TfrmLoteProduto"_s);
    setWindowTitle(u"LOTE PRODUTO"_s);
    // The validator only limits which characters can be typed: "1,,2" fits the quantity's pattern,
    // so whether a text makes a value is left to the rules' leave methods. The event filter
    // installed here is what calls them and what handles Enter.
    const auto edit = [this](const char* name, int length, const char* pattern) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QString::fromLatin1(pattern)), e));
        e->installEventFilter(this);
        return e;
    };
    edMesVal = edit("edMesVal", 2, "\\d*");
    edAnoVal = edit("edAnoVal", 4, "\\d*");
    edMesFab = edit("edMesFab", 2, "\\d*");
    edAnoFab = edit("edAnoFab", 4, "\\d*");
    edLote = edit("edLote", 20, ".*");
    edQtd = edit("edQtd", 4, "[\\d,]*");
    lbId = new QLabel(this);
    lbCodBarras = new QLabel(this);
    lbUnd = new QLabel(this);
    lbDescricao = new QLabel(this);
    btnSalvar = new QPushButton(u"Salvar"_s, this);
    btnSair = new QPushButton(u"Sair"_s, this);
    auto* header = new QHBoxLayout;
    header->addWidget(new QLabel(u"LOTE PRODUTO"_s, this));
    header->addStretch();
    header->addWidget(btnSalvar);
    header->addWidget(btnSair);
    auto* form = new QFormLayout;
    form->addRow(u"ID"_s, lbId);
    form->addRow(u"CÓDIGO BARRAS"_s, lbCodBarras);
    form->addRow(u"UND"_s, lbUnd);
    form->addRow(QString(), lbDescricao);
    auto* validity = new QHBoxLayout;
    validity->addWidget(edMesVal);
    validity->addWidget(edAnoVal);
    auto* made = new QHBoxLayout;
    made->addWidget(edMesFab);
    made->addWidget(edAnoFab);
    form->addRow(u"VALIDADE"_s, validity);
    form->addRow(u"FABRICAÇÃO"_s, made);
    form->addRow(u"LOTE DE FABRICAÇÃO"_s, edLote);
    form->addRow(u"QTD."_s, edQtd);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(header);
    layout->addLayout(form);
    // The lambda drops the button's checked flag and lets the default argument be evaluated at
    // each click, so a form left open past midnight saves with the new date.
    connect(btnSalvar, &QPushButton::clicked, this, [this] { Salvar(); });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

// Callers use the result without a null test, so a Field added to the rules needs its case here
// before it is passed to showField or named by a failure.
QLineEdit* TfrmLoteProduto::editOf(F f) const
{
    switch (f) {
    case F::ValidityMonth: return edMesVal;
    case F::ValidityYear: return edAnoVal;
    case F::ManufactureMonth: return edMesFab;
    case F::ManufactureYear: return edAnoFab;
    case F::Lot: return edLote;
    case F::Quantity: return edQtd;
    }
    return nullptr;
}

void TfrmLoteProduto::showField(F f)
{
    editOf(f)->setText(m_rules.text(f));
}

void TfrmLoteProduto::fill()
{
    const QString unit = m_rules.unit();
    lbId->setText(m_rules.productId());
    lbCodBarras->setText(m_rules.barcode());
    lbUnd->setText(unit);
    lbDescricao->setText(m_rules.description());
    for (F f : {F::ValidityMonth, F::ValidityYear, F::ManufactureMonth, F::ManufactureYear, F::Lot})
        showField(f);
    // The quantity has its own text from the rules here, while eventFilter rewrites it through
    // text(); that is why it stays out of the loop above.
    edQtd->setText(m_rules.quantityText());
    edLote->setReadOnly(!m_rules.lotEditable());
}

// Reads every box into the rules, then checks and saves. Unlike leaving a box, this also hands
// over empty texts. Reading stops at the first refusal, so the rules may already hold the earlier
// boxes' values when it returns.
void TfrmLoteProduto::Salvar(const QDate& today)
{
    m_rules.setLotId(edLote->text());
    // a field that does not read keeps the focus, as on leaving it
    const std::pair<QLineEdit*, std::function<bool()>> reads[] = {
        {edMesVal, [this] { return m_rules.leaveMonth(F::ValidityMonth, edMesVal->text()); }},
        {edMesFab, [this] { return m_rules.leaveMonth(F::ManufactureMonth, edMesFab->text()); }},
        {edAnoVal, [this] { return m_rules.leaveYear(F::ValidityYear, edAnoVal->text()); }},
        {edAnoFab, [this] { return m_rules.leaveYear(F::ManufactureYear, edAnoFab->text()); }},
        {edQtd, [this] { return m_rules.leaveQuantity(edQtd->text()); }}};
    for (const auto& [edit, read] : reads)
        if (!read()) {
            keepFocus(edit);
            return;
        }
    // The failures are collected before saving because Save returns only success or failure. The
    // last one decides the focus: with failures on the validity month and then the quantity, the
    // cursor goes to the quantity.
    const QList<ProductLotForm::Failure> failures = m_rules.Check(today);
    if (!m_rules.Save(today)) {
        if (!failures.isEmpty())
            editOf(failures.last().focus)->setFocus();
        return;
    }
    accept();
}

// The edit is the timer's context object, so the call is dropped if the form is destroyed before
// the event loop gets to it.
void TfrmLoteProduto::keepFocus(QLineEdit* e)
{
    // after its message the refused field takes the focus back, its text
    // selected for the value typed next (the focus has already left when
    // the field's exit is judged)
    QTimer::singleShot(0, e, [e] {
        e->setFocus();
        e->selectAll();
    });
}

bool TfrmLoteProduto::eventFilter(QObject* watched, QEvent* event)
{
    auto* e = qobject_cast<QLineEdit*>(watched);
    // An empty box may be left without being judged, so the user can move freely through a new
    // form.
    if (e && event->type() == QEvent::FocusOut && !e->text().isEmpty()) {
        bool ok = true;
        if (e == edMesVal || e == edMesFab)
            ok = m_rules.leaveMonth(e == edMesVal ? F::ValidityMonth : F::ManufactureMonth, e->text());
        else if (e == edAnoVal || e == edAnoFab)
            ok = m_rules.leaveYear(e == edAnoVal ? F::ValidityYear : F::ManufactureYear, e->text());
        else if (e == edQtd)
            ok = m_rules.leaveQuantity(e->text());
        if (!ok)
            keepFocus(e);
        else {
            // Accepting one date box may change the others' texts in the rules, so all four are
            // considered. A box still empty is left empty, except the manufacture month, which is
            // rewritten in either case.
            for (F f : {F::ValidityMonth, F::ValidityYear, F::ManufactureMonth, F::ManufactureYear})
                if (!editOf(f)->text().isEmpty() || f == F::ManufactureMonth)
                    showField(f);
            if (e == edQtd)
                showField(F::Quantity);
        }
    } else if (e && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter moves to the next box, and returning true keeps the key from reaching the dialog,
        // where it would press the default button.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            formkeys::focusNext(this);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
