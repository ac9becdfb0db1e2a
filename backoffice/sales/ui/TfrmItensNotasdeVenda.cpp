/*
 * Turns a grid of quantities by size into item lines for a saved note. Line, reference and colour
 * are resolved to a model, the grade gives each box position its size, and OK pairs each positive
 * quantity with the bar code of that model and size. The whole list then goes to ItemEntry in one
 * call, so refusals before that point have written nothing. LoadGrade fills m_sizes, whose index
 * is also the index of the label and quantity box, and must run before the quantities are read. A
 * refusal puts the focus on the box concerned, except for a locked note, which closes the window.
 */
#include "backoffice/sales/ui/TfrmItensNotasdeVenda.h"

#include "backoffice/stock/SizeGrades.h"
#include "backoffice/stock/TdtmProduto.h"
#include "backoffice/stock/ui/FormParts.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

QLabel* caption(QWidget* parent, const QString& text, QWidget* buddy)
{
    auto* l = new QLabel(text, parent);
    l->setBuddy(buddy);
    return l;
}

} // namespace

TfrmItensNotasdeVenda::TfrmItensNotasdeVenda(TNucleo& nucleo, const itementry::ItemEntry::Target& target, QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_produto(std::make_unique<TdtmProduto>(nucleo)), m_target(target)
{
    setObjectName(u"frmItensNotasdeVenda"_s);
    setWindowTitle(salenote::texts::GradeTitle);
    auto* root = new QVBoxLayout(this);

    auto* head = new QGridLayout;
    edLinha = stockui::upperEdit(this, u"edLinha"_s, 6);
    edLinha->setText(u"000000"_s);
    lblLinha = new QLabel(this);
    lblLinha->setObjectName(u"lblLinha"_s);
    edRef = stockui::upperEdit(this, u"edRef"_s, 50);
    edCor = stockui::upperEdit(this, u"edCor"_s, 30);
    edGrade = stockui::upperEdit(this, u"edGrade"_s, 3);
    btnGrade = new QPushButton(u"..."_s, this);
    btnGrade->setObjectName(u"btnGrade"_s);
    btnGrade->setMaximumWidth(28);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter could then click
    // it instead of moving to the next field.
    btnGrade->setAutoDefault(false);
    head->addWidget(caption(this, u"LINHA"_s, edLinha), 0, 0);
    head->addWidget(edLinha, 1, 0);
    head->addWidget(lblLinha, 1, 1, 1, 3);
    head->addWidget(caption(this, u"REFERÊNCIA"_s, edRef), 2, 0);
    head->addWidget(edRef, 3, 0);
    head->addWidget(caption(this, u"COR"_s, edCor), 2, 1);
    head->addWidget(edCor, 3, 1);
    head->addWidget(caption(this, u"GRADE"_s, edGrade), 2, 2);
    auto* gradeRow = new QHBoxLayout;
    gradeRow->addWidget(edGrade);
    gradeRow->addWidget(btnGrade);
    head->addLayout(gradeRow, 3, 2);
    root->addLayout(head);

    auto* sizes = new QGridLayout;
    // kGradeSizes must not exceed the 20 elements of edTam and lblTam, since the loops index both
    // arrays up to it.
    for (int i = 0; i < clothing::kGradeSizes; ++i) {
        const QString n = u"%1"_s.arg(i + 1, 2, 10, QChar(u'0'));
        edTam[size_t(i)] = new QLineEdit(this);
        edTam[size_t(i)]->setObjectName(u"edTam"_s + n);
        inputboxes::amount(edTam[size_t(i)], 0);
        edTam[size_t(i)]->setText(u"0"_s);
        edTam[size_t(i)]->setMaximumWidth(60);
        lblTam[size_t(i)] = caption(this, n, edTam[size_t(i)]);
        // Ten sizes per band, with the captions above the boxes: i = 13 puts its label in row 2,
        // column 3 and its box in row 3, column 3.
        sizes->addWidget(lblTam[size_t(i)], (i / 10) * 2, i % 10);
        sizes->addWidget(edTam[size_t(i)], (i / 10) * 2 + 1, i % 10);
        // Connected only after the initial "0" is set, because ShowTotal writes to lblTotal, which
        // is not created until after this loop.
        connect(edTam[size_t(i)], &QLineEdit::textChanged, this, [this] { ShowTotal(); });
    }
    root->addLayout(sizes);

    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(u"QTD. TOTAL"_s, this));
    lblTotal = new QLabel(u"0"_s, this);
    lblTotal->setObjectName(u"lblTotal"_s);
    foot->addWidget(lblTotal);
    foot->addStretch();
    btnOk = new QPushButton(u"&OK"_s, this);
    btnSair = new QPushButton(u"Sai&r"_s, this);
    for (QPushButton* b : {btnOk, btnSair}) {
        b->setAutoDefault(false);
        foot->addWidget(b);
    }
    root->addLayout(foot);

    // the tab order: the model, the grade, its sizes, the buttons
    QWidget* previous = edLinha;
    for (QWidget* w : std::initializer_list<QWidget*>{edRef, edCor, edGrade}) {
        QWidget::setTabOrder(previous, w);
        previous = w;
    }
    for (QLineEdit* e : edTam) {
        QWidget::setTabOrder(previous, e);
        previous = e;
    }
    QWidget::setTabOrder(previous, btnOk);
    QWidget::setTabOrder(btnOk, btnSair);
    // The "..." button goes last, so moving on from the grade reaches the first size instead of
    // this button.
    QWidget::setTabOrder(btnSair, btnGrade);

    formkeys::EnterMovesOn(this);
    // the line and the grade stay put when refused
    formkeys::keepOnEnter(edLinha);
    formkeys::keepOnEnter(edGrade);
    // On a refusal nothing more is done here, as refuse() has already put the focus back in
    // edLinha.
    connect(edLinha, &QLineEdit::returnPressed, this, [this] {
        if (LookUpLine())
            formkeys::focusField(edRef);
    });
    connect(edGrade, &QLineEdit::returnPressed, this, [this] {
        if (LoadGrade())
            formkeys::focusNext(this);
    });
    // Nothing is reread when the register returns. The grade is loaded by Enter in its box or by
    // OK.
    connect(btnGrade, &QPushButton::clicked, this, [this] {
        if (showSizeGrades)
            showSizeGrades(this);
    });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        if (Ok())
            accept();
    });
    connect(btnSair, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here because the header only forward-declares TdtmProduto, and unique_ptr needs the
// complete type to delete it.
TfrmItensNotasdeVenda::~TfrmItensNotasdeVenda() = default;

// The result is false in every case, so a check can warn, select the text for overtyping and fail
// in one return statement.
bool TfrmItensNotasdeVenda::refuse(const QString& text, QLineEdit* box)
{
    prompts::warning(text, Tmsn::defaultCaption());
    box->selectAll();
    box->setFocus();
    return false;
}

bool TfrmItensNotasdeVenda::LookUpLine()
{
    // Pads with zeros on the left: "12" becomes "000012" and an empty box "000000". The padded
    // text is written back because Ok() passes the box's text to FindModel.
    const QString line = edLinha->text().trimmed().rightJustified(6, u'0');
    edLinha->setText(line);
    const std::optional<QString> name = clothing::LineCaption(m_nucleo.conexao().GetAdoConnection(), line);
    // An unknown line clears the caption, so the name of the previous line does not linger.
    lblLinha->setText(name.value_or(QString()));
    if (!name)
        return refuse(salenote::texts::LineNotFound, edLinha);
    return true;
}

// Rereads the grade on each call. With sizes P, M and G, the first three boxes open under those
// labels and the other positions close with blank labels. An unknown grade brings back the
// numbered labels and opens all the boxes, but leaves m_sizes empty.
bool TfrmItensNotasdeVenda::LoadGrade()
{
    const std::optional<clothing::SizeGrade> grade =
        clothing::ReadSizeGrade(m_nucleo.conexao().GetAdoConnection(), edGrade->text().trimmed());
    m_sizes.clear();
    if (grade)
        m_sizes = grade->sizes;
    for (int i = 0; i < clothing::kGradeSizes; ++i) {
        // value() gives an empty string past the end of the list, so a grade with fewer sizes than
        // boxes needs no check.
        const QString size = m_sizes.value(i).trimmed();
        lblTam[size_t(i)]->setText(grade ? size : u"%1"_s.arg(i + 1, 2, 10, QChar(u'0')));
        // a position without a size takes no quantity
        const bool open = !grade || !size.isEmpty();
        edTam[size_t(i)]->setEnabled(open);
        // A quantity typed under an earlier grade must not survive in a closed box, where it would
        // still count in the total and in Ok().
        if (!open)
            edTam[size_t(i)]->setText(u"0"_s);
    }
    if (!grade)
        return refuse(salenote::texts::GradeNotFound, edGrade);
    return true;
}

void TfrmItensNotasdeVenda::ShowTotal()
{
    Money total;
    // A box that yields no amount counts as zero, so the total keeps working while a box is being
    // retyped.
    for (const QLineEdit* e : edTam)
        total += inputboxes::amountOf(e).value_or(Money());
    lblTotal->setText(total.format(u"###,###,##0"));
}

// The line and the grade are looked up again because OK can be pressed without Enter in either
// box. The line comes first so that FindModel gets the padded code, and the grade comes before the
// quantities because it may reset some of them.
bool TfrmItensNotasdeVenda::Ok()
{
    if (!inputboxes::checkBoxes(this))
        return false;
    if (!LookUpLine())
        return false;
    QSqlDatabase db = m_nucleo.conexao().GetAdoConnection();
    const std::optional<QString> model = clothing::FindModel(db, edLinha->text(), edRef->text(), edCor->text());
    if (!model)
        return refuse(salenote::texts::ModelNotFound, edRef);
    if (!LoadGrade())
        return false;
    // one code per size with a quantity, in the grade's order
    QList<QPair<QString, Money>> codes;
    // boxes and names grow in step with codes, so an index into one fits all three. With
    // quantities only at positions 2 and 5, a refused index of 1 means the box at position 5.
    QList<QLineEdit*> boxes;
    QStringList names;
    for (int i = 0; i < clothing::kGradeSizes; ++i) {
        const Money quantity = inputboxes::amountOf(edTam[size_t(i)]).value_or(Money());
        if (!quantity.isPositive())
            continue;
        const QString size = m_sizes.value(i).trimmed();
        const std::optional<QString> barcode = clothing::SizeBarcode(db, *model, size);
        // One size without a bar code stops the whole entry, and nothing has been handed to
        // ItemEntry yet.
        if (!barcode)
            return refuse(salenote::texts::SizeNotFound(size), edTam[size_t(i)]);
        codes << QPair<QString, Money>{*barcode, quantity};
        boxes << edTam[size_t(i)];
        names << size;
    }
    if (codes.isEmpty())
        return refuse(salenote::texts::NoQuantity, edTam[0]);
    itementry::ItemEntry entry(m_nucleo, *m_produto, m_target);
    entry.entered = entered;
    // Stays -1 unless EnterQuantities names a size. names.value(-1) is then an empty string, and
    // the range test below skips the focus change.
    int refused = -1;
    const itementry::ItemEntry::Outcome o = entry.EnterQuantities(codes, &refused);
    if (o == itementry::ItemEntry::Outcome::Entered)
        return true;
    // a size without its stock row in the note's store
    if (o == itementry::ItemEntry::Outcome::NotFound)
        prompts::warning(itementry::texts::NotFound + u": "_s + names.value(refused), Tmsn::defaultCaption());
    // Returning false after reject() keeps the OK handler from calling accept() on a window
    // already closed as cancelled.
    if (o == itementry::ItemEntry::Outcome::Locked) {
        reject();   // the note was confirmed or cancelled: nothing more to key
        return false;
    }
    if (refused >= 0 && refused < boxes.size())
        formkeys::focusField(boxes.at(refused));
    return false;
}
