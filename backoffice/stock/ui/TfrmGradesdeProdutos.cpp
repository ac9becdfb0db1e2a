#include "backoffice/stock/ui/TfrmGradesdeProdutos.h"

#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/ui/ScreenFit.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

TfrmGradesdeProdutos::TfrmGradesdeProdutos(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmGradesdeProdutos"_s);
    setWindowTitle(u"WJX Quorvel"_s);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(u"GRADES DE PRODUTOS"_s, this);
    QFont f = title->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    title->setFont(f);
    v->addWidget(title);
    m_grid = new QTableWidget(0, 1 + clothing::kGradeSizes, this);
    m_grid->setObjectName(u"grdGrade"_s);
    QStringList headers{u"GRADE"_s};
    for (int i = 1; i <= clothing::kGradeSizes; ++i)
        headers << QStringLiteral("Tam%1").arg(i, 2, 10, QLatin1Char('0'));
    m_grid->setHorizontalHeaderLabels(headers);
    for (int i = 1; i <= clothing::kGradeSizes; ++i)
        m_grid->setColumnWidth(i, 36);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->installEventFilter(this);
    v->addWidget(m_grid, 1);

    m_panel = new QWidget(this);
    m_panel->setObjectName(u"pnlGrade"_s);
    auto* g = new QGridLayout(m_panel);
    g->addWidget(new QLabel(u"GRADE"_s, m_panel), 0, 0);
    m_code = new QLineEdit(m_panel);
    m_code->setObjectName(u"edCodGrade"_s);
    m_code->setMaxLength(3);
    m_code->installEventFilter(this);
    g->addWidget(m_code, 1, 0);
    for (int i = 0; i < clothing::kGradeSizes; ++i) {
        const QString n = QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0'));
        g->addWidget(new QLabel(n, m_panel), (i / 10) * 2, 1 + i % 10);
        auto* e = new QLineEdit(m_panel);
        e->setObjectName(u"edTam"_s + n);
        e->setMaxLength(10);
        // sizes are kept in capitals
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toUpper()) {
                const int pos = e->cursorPosition();
                e->setText(t.toUpper());
                e->setCursorPosition(pos);
            }
        });
        e->installEventFilter(this);
        g->addWidget(e, (i / 10) * 2 + 1, 1 + i % 10);
        m_sizes << e;
    }
    m_panel->hide();
    v->addWidget(m_panel);
    v->addWidget(new QLabel(u"INS - INCLUIR   F2 - ALTERAR   ESC - SAIR"_s, this));
    resize(1000, 480);
    screenfit::fitToScreen(this);
}

void TfrmGradesdeProdutos::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    reload();
    m_grid->setFocus();
}

void TfrmGradesdeProdutos::reload()
{
    m_grades = clothing::ReadSizeGrades(m_nucleo.conexao().GetAdoConnection());
    m_grid->setRowCount(int(m_grades.size()));
    for (int r = 0; r < m_grades.size(); ++r) {
        m_grid->setItem(r, 0, new QTableWidgetItem(m_grades.at(r).code));
        for (int i = 0; i < clothing::kGradeSizes; ++i)
            m_grid->setItem(r, i + 1, new QTableWidgetItem(m_grades.at(r).sizes.value(i)));
    }
    if (!m_grades.isEmpty() && m_grid->currentRow() < 0)
        m_grid->setCurrentCell(0, 0);
}

void TfrmGradesdeProdutos::openPanel(const clothing::SizeGrade& g)
{
    m_code->setText(g.code);
    for (int i = 0; i < clothing::kGradeSizes; ++i)
        m_sizes.at(i)->setText(g.sizes.value(i));
    m_panel->show();
    m_code->setFocus();
}

void TfrmGradesdeProdutos::Insert()
{
    m_editedCode.clear();
    openPanel({});
}

void TfrmGradesdeProdutos::Edit()
{
    const int row = m_grid->currentRow();
    if (row < 0 || row >= m_grades.size())
        return;
    m_editedCode = m_grades.at(row).code;
    openPanel(m_grades.at(row));
}

void TfrmGradesdeProdutos::Cancel()
{
    m_panel->hide();
    m_grid->setFocus();
}

bool TfrmGradesdeProdutos::Post()
{
    clothing::SizeGrade g;
    g.code = m_code->text();
    for (QLineEdit* e : std::as_const(m_sizes))
        g.sizes << e->text();
    try {
        clothing::SaveSizeGrade(m_nucleo.conexao().GetAdoConnection(), m_editedCode, g);
    } catch (const std::exception& ex) {
        prompts::cancelBox(Prompt::Icon::Error, QString::fromUtf8(ex.what()), Tmsn::defaultCaption());
        m_code->setFocus();
        return false;
    }
    m_panel->hide();
    reload();
    for (int r = 0; r < m_grades.size(); ++r)
        if (m_grades.at(r).code == g.code.trimmed())
            m_grid->setCurrentCell(r, 0);
    m_grid->setFocus();
    return true;
}

bool TfrmGradesdeProdutos::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, e);
    auto* k = static_cast<QKeyEvent*>(e);
    if (watched == m_grid) {
        switch (k->key()) {
        case Qt::Key_Insert: Insert(); return true;
        case Qt::Key_F2: Edit(); return true;
        case Qt::Key_Escape: close(); return true;
        default: return false;
        }
    }
    if (watched == m_code || m_sizes.contains(watched)) {
        if (k->key() == Qt::Key_Escape) {
            Cancel();
            return true;
        }
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            if (watched == m_sizes.last())
                Post();
            else if (watched == m_code)
                m_sizes.first()->setFocus();
            else
                m_sizes.at(m_sizes.indexOf(static_cast<QLineEdit*>(watched)) + 1)->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

void TfrmGradesdeProdutos::keyPressEvent(QKeyEvent* e)
{
    // Escape closes only from the grid; the panel's fields take it first
    if (e->key() == Qt::Key_Escape && editing())
        return;
    QDialog::keyPressEvent(e);
}
