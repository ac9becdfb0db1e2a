/*
 * Builds the profile form from the tables of rights and group buttons, and keeps it in step with
 * ProfileEditor, which holds the profile's values. A tick goes straight to the rules, while the
 * name is handed over only before a group button or Confirmar acts; showRow copies everything back
 * the other way. The m_loading flag keeps that copying from being taken for the user's ticks.
 * Showing the form loads the rules first and the widgets after them.
 */
#include "core/access/ui/TfrmPerfilUsuarios.h"
#include "core/ui/FormKeys.h"

#include "core/access/ProfileRights.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// A scrolling page whose group boxes flow in three columns.
struct Page {
    // The pointers are borrowed: the widgets belong to their Qt parents, and this record serves
    // only while the constructor builds the form. groups finds a box by its title within this
    // page, so the same title on another page makes another box.
    QWidget* inner = nullptr;
    QGridLayout* grid = nullptr;
    QHash<QString, QVBoxLayout*> groups;
};

// Adds the page to tabs and its record to owned, which the caller must empty with a delete. The
// scroll area owns the inner widget, so deleting the record leaves the page on screen intact.
Page* makePage(QTabWidget* tabs, const QString& title, QList<Page*>& owned)
{
    auto* scroll = new QScrollArea(tabs);
    scroll->setWidgetResizable(true);
    auto* page = new Page;
    page->inner = new QWidget(scroll);
    page->grid = new QGridLayout(page->inner);
    page->grid->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    scroll->setWidget(page->inner);
    tabs->addTab(scroll, title);
    owned << page;
    return page;
}

QVBoxLayout* groupBox(Page* page, const QString& title)
{
    if (QVBoxLayout* l = page->groups.value(title))
        return l;
    auto* box = new QGroupBox(title, page->inner);
    auto* l = new QVBoxLayout(box);
    // Counted before the insert, so it is the index of the new box: the first gets row 0, column
    // 0, and the fifth, with n = 4, gets row 1, column 1.
    const int n = int(page->groups.size());
    page->grid->addWidget(box, n / 3, n % 3);
    page->groups.insert(title, l);
    return l;
}

} // namespace

TfrmPerfilUsuarios::TfrmPerfilUsuarios(TdtmSenhas& dtm, QWidget* parent) : TfrmPadraoComum(parent), m_rules(dtm)
{
    setObjectName(QStringLiteral("frmPerfilUsuarios"));
    setWindowTitle(QStringLiteral("Cadastro de Perfis"));
    setTitle(QStringLiteral("Cadastro de Perfis"));
    auto* layout = new QVBoxLayout(body());

    auto* nameRow = new QHBoxLayout;
    nameRow->addWidget(new QLabel(QStringLiteral("Perfil"), body()));
    edtNome = new QLineEdit(body());
    edtNome->setObjectName(QStringLiteral("edtNome"));
    edtNome->setMaxLength(50);
    nameRow->addWidget(edtNome, 1);
    layout->addLayout(nameRow);

    auto* middle = new QHBoxLayout;
    pgcPerfil = new QTabWidget(body());
    pgcPerfil->setObjectName(QStringLiteral("pgcPerfil"));
    middle->addWidget(pgcPerfil, 1);

    // tabs, sub-tabs and groups in the order of the rights
    QHash<QString, QTabWidget*> subTabs;
    QHash<QString, Page*> pages;
    QList<Page*> owned;
    // Tabs, sub-tabs and pages are made when the first right that names them comes up, so the
    // order of the table is the order on screen. A right without a sub-tab goes on a page directly
    // under its tab.
    for (const rights::RightBox& r : rights::boxes()) {
        Page* page = nullptr;
        if (r.subTab.isEmpty()) {
            page = pages.value(r.tab);
            if (!page)
                pages.insert(r.tab, page = makePage(pgcPerfil, r.tab, owned));
        } else {
            QTabWidget* sub = subTabs.value(r.tab);
            if (!sub) {
                sub = new QTabWidget(pgcPerfil);
                pgcPerfil->addTab(sub, r.tab);
                subTabs.insert(r.tab, sub);
            }
            // The tab is part of the key, so sub-tabs with the same title under different tabs
            // keep separate pages.
            const QString key = r.tab + QLatin1Char('/') + r.subTab;
            page = pages.value(key);
            if (!page)
                pages.insert(key, page = makePage(sub, r.subTab, owned));
        }
        auto* cb = new QCheckBox(r.caption, page->inner);
        cb->setObjectName(QStringLiteral("chk") + r.key);
        cb->setProperty("groupCode", r.groupCode);
        groupBox(page, r.group)->addWidget(cb);
        // Stored in lower case because checkBox lowers the key it is asked for; a key stored as
        // written could be missed.
        m_boxes.insert(r.key.toLower(), cb);
        const QString key = r.key;
        connect(cb, &QCheckBox::toggled, this, [this, key](bool on) {
            // setChecked in showRow also emits toggled; without this test, loading a profile would
            // write each changed box back to the rules.
            if (!m_loading)
                m_rules.setRight(key, on);
        });
    }
    // Frees the page records but not their widgets. The pointers in pages dangle from here on, so
    // nothing below, nor a lambda that runs later, may use them.
    qDeleteAll(owned);

    auto* buttons = new QWidget(body());
    auto* bgrid = new QGridLayout(buttons);
    int row = 0;
    for (const rights::GroupButton& g : rights::groupButtons()) {
        auto* all = new QPushButton(g.all, buttons);
        all->setObjectName(QStringLiteral("btnTudo") + g.code);
        auto* none = new QPushButton(g.none, buttons);
        none->setObjectName(QStringLiteral("btnNada") + g.code);
        for (QPushButton* b : {all, none}) {
            b->setAutoDefault(false);
            b->setProperty("groupCode", g.code);
        }
        bgrid->addWidget(all, row, 0);
        bgrid->addWidget(none, row, 1);
        ++row;
        // Keyed by object name, the prefix plus the group code, which groupButton puts together
        // again; a change of prefix must be made in both places.
        m_groupButtons.insert(all->objectName(), all);
        m_groupButtons.insert(none->objectName(), none);
        const QString code = g.code;
        connect(all, &QPushButton::clicked, this, [this, code] {
            // showRow rewrites the name box from the rules, so a name typed but not yet confirmed
            // would be lost if it were not handed over first.
            m_rules.setName(edtNome->text());
            m_rules.ApplyGroup(code, true);
            showRow();
        });
        connect(none, &QPushButton::clicked, this, [this, code] {
            m_rules.setName(edtNome->text());
            m_rules.ApplyGroup(code, false);
            showRow();
        });
    }
    auto* bscroll = new QScrollArea(body());
    bscroll->setWidget(buttons);
    bscroll->setWidgetResizable(true);
    // Measured after the loop, when the hint takes in all the buttons.
    bscroll->setFixedWidth(buttons->sizeHint().width() + 24);
    middle->addWidget(bscroll);
    layout->addLayout(middle, 1);

    auto* foot = new QHBoxLayout;
    foot->addStretch();
    cmdOK = new QPushButton(QStringLiteral("C&onfirmar"), body());
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdCancel = new QPushButton(QStringLiteral("&Cancelar"), body());
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    for (QPushButton* b : {cmdOK, cmdCancel}) {
        b->setAutoDefault(false);
        foot->addWidget(b);
    }
    layout->addLayout(foot);
    connect(cmdOK, &QPushButton::clicked, this, &TfrmPerfilUsuarios::cmdokClick);
    connect(cmdCancel, &QPushButton::clicked, this, &TfrmPerfilUsuarios::cmdcancelClick);
    connect(edtNome, &QLineEdit::textEdited, this, [this](const QString& text) {
        // setText sends the cursor to the end, so the position is kept across the change to upper
        // case.
        const int pos = edtNome->cursorPosition();
        edtNome->setText(text.toUpper());
        edtNome->setCursorPosition(pos);
    });
    // Enter goes on from a right's tick box as from the name, page after
    // page, to Confirmar
    formkeys::EnterMovesOn(this);
    resize(1000, 640);
}

QPushButton* TfrmPerfilUsuarios::groupButton(const QString& code, bool all) const
{
    // Gives null for a code that has no buttons.
    return m_groupButtons.value((all ? QStringLiteral("btnTudo") : QStringLiteral("btnNada")) + code);
}

void TfrmPerfilUsuarios::setControlsEnabled(bool on)
{
    edtNome->setEnabled(on);
    cmdOK->setEnabled(on);
    cmdCancel->setEnabled(on);
    for (QCheckBox* cb : std::as_const(m_boxes))
        cb->setEnabled(on);
    for (QPushButton* b : std::as_const(m_groupButtons))
        b->setEnabled(on);
}

void TfrmPerfilUsuarios::showRow()
{
    // Raised before the first setChecked and lowered after the last, so the toggled handlers stay
    // silent during the whole copy.
    m_loading = true;
    edtNome->setText(m_rules.name());
    for (auto it = m_boxes.cbegin(); it != m_boxes.cend(); ++it)
        it.value()->setChecked(m_rules.right(it.key()));
    m_loading = false;
}

void TfrmPerfilUsuarios::showEvent(QShowEvent* e)
{
    TfrmPadraoComum::showEvent(e);
    // A spontaneous show comes from the window system, as when a minimised window is restored.
    // Loading again then would replace what the user has changed.
    if (e->spontaneous())
        return;
    m_rules.FormShow();
    pgcPerfil->setCurrentIndex(0);
    // Confirming and cancelling leave the controls disabled, so a form shown again needs them
    // enabled, and before setFocus, which has no effect on a disabled box.
    setControlsEnabled(true);
    showRow();
    edtNome->setFocus();
}

void TfrmPerfilUsuarios::keyPressEvent(QKeyEvent* e)
{
    // Enter in the name moves the focus and stops here, so it does not reach the base class's key
    // handling.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == edtNome) {
        formkeys::focusNext(this);
        return;
    }
    TfrmPadraoComum::keyPressEvent(e);
}

void TfrmPerfilUsuarios::cmdokClick()
{
    m_rules.setName(edtNome->text());
    // On a refusal the form stays open with its controls enabled and the focus in the name, ready
    // for another try.
    if (!m_rules.Confirm()) {
        edtNome->setFocus();
        return;
    }
    setControlsEnabled(false);
    accept();
}

void TfrmPerfilUsuarios::cmdcancelClick()
{
    setControlsEnabled(false);
    // The rules cancel before the dialog closes, so their work is done by the time exec returns to
    // the caller.
    m_rules.Cancel();
    reject();
}
