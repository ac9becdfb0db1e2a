/*
 * Adapts the shared ranking window to this edition by hiding the store group, inserting a row of
 * hour, sector and seller boxes, and renaming the grid's headings by kind. run gathers the boxes
 * into one filter, places the ranking in m_rules, and fills both grid and summary from there. The
 * seller code is checked as its box loses the focus.
 */
#include "clothing/ui/TfrmRankProdutosVestrane.h"

#include "clothing/EditionRanking.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"

#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// The group is made without a parent; it and the widgets get theirs when their layouts are placed
// in the window.
QGroupBox* boxOf(const QString& title, const QList<QWidget*>& widgets)
{
    auto* g = new QGroupBox(title);
    auto* h = new QHBoxLayout(g);
    for (QWidget* w : widgets)
        h->addWidget(w);
    return g;
}

QLineEdit* hourBox(const char* name, const QString& text)
{
    auto* b = new QLineEdit;
    b->setObjectName(QString::fromLatin1(name));
    // The mask holds the colon in place and accepts digits only. The defaults 00:00 and 23:59
    // cover the whole day.
    b->setInputMask(u"99:99;_"_s);
    b->setText(text);
    return b;
}

} // namespace

// A kind outside 1 to 6 is kept here as 1, which also keeps the index into the headings in range;
// the base class receives the number as given.
TfrmRankProdutosVestrane::TfrmRankProdutosVestrane(TNucleo& nucleo, int kind, const QString& title, QWidget* parent)
    : rankingui::TfrmRankProdutos(nucleo, kind, title, parent), m_kindNumber(kind >= 1 && kind <= 6 ? kind : 1)
{
    // no store or till: the workstation's own till, every store
    if (edtLoja && edtLoja->parentWidget())
        edtLoja->parentWidget()->hide();
    edHInicial = hourBox("edHInicial", u"00:00"_s);
    edHFinal = hourBox("edHFinal", u"23:59"_s);
    edSetor = new QLineEdit;
    edSetor->setObjectName(u"edSetor"_s);
    edVendedor = new QLineEdit;
    edVendedor->setObjectName(u"edVendedor"_s);
    edVendedor->setMaxLength(5);
    edVendedor->installEventFilter(this);
    auto* row = new QHBoxLayout;
    row->addWidget(boxOf(u"HORÁRIO"_s, {edHInicial, edHFinal}));
    row->addWidget(boxOf(u"SETOR"_s, {edSetor}));
    QGroupBox* seller = boxOf(u"VENDEDOR"_s, {edVendedor});
    row->addWidget(seller);
    row->addStretch();
    if (auto* v = qobject_cast<QVBoxLayout*>(layout()))
        v->insertLayout(2, row);
    // (shown or hidden once in the window: shown before, it opens as a window of its own)
    seller->setVisible(m_kindNumber == 6);
    // Indexed by kind, with entry 0 as filler. Kind 3 reads MARCAS with ITENS, while kind 4 reads
    // FABRICANTE with NOTAS.
    static const QString names[] = {u"PRODUTO"_s, u"PRODUTO"_s, u"PRODUTO"_s, u"MARCAS"_s, u"FABRICANTE"_s, u"EMPRESA"_s, u"PRODUTO"_s};
    DBGrid1->setHorizontalHeaderLabels({names[m_kindNumber], m_kindNumber == 4 || m_kindNumber == 5 ? u"NOTAS"_s : u"ITENS"_s,
                                        u"TOTAL"_s, u"MÉDIA"_s, u"%"_s});
}

bool TfrmRankProdutosVestrane::edVendedorExit()
{
    // A working copy: the check may rewrite it, and the box takes the rewritten code only when the
    // check passes. A refused code stays in the box, selected, ready to be overtyped.
    QString code = edVendedor->text();
    if (!vestrane::NormaliseSellerCode(code)) {
        prompts::cancelBox(Prompt::Icon::Warning, vestrane::InvalidSellerText());
        edVendedor->selectAll();
        edVendedor->setFocus();
        return false;
    }
    edVendedor->setText(code);
    return true;
}

bool TfrmRankProdutosVestrane::eventFilter(QObject* watched, QEvent* e)
{
    // The answer is not used, and the event still goes on to the base class.
    if (watched == edVendedor && e->type() == QEvent::FocusOut)
        edVendedorExit();
    return rankingui::TfrmRankProdutos::eventFilter(watched, e);
}

void TfrmRankProdutosVestrane::run()
{
    QDate from, to;
    // An unusable period ends the run before the wait notice appears, leaving the grid as it was.
    if (!period(from, to))
        return;
    prompts::WaitNotice wait;
    vestrane::EditionRankingFilter f;
    f.from = from;
    f.to = to;
    f.firstHour = edHInicial->text();
    f.lastHour = edHFinal->text();
    f.till = m_nucleo.parametro().GetCaixa();
    f.sector = edSetor->text().trimmed();
    f.seller = edVendedor->text().trimmed();
    // Comes before the grid and the summary, since both read their rows back from m_rules. The
    // fields listed below follow the five headings set in the constructor.
    m_rules.SetGroupRanking(vestrane::EditionRanking(m_nucleo.conexao().GetAdoConnection(), f, m_kindNumber));
    fillGrid(m_rules.qRankProdutos(),
             {{u"Nomcli"_s, rankingui::Text}, {u"NOTAS"_s, rankingui::Count}, {u"SOMA_NOTAS"_s, rankingui::Amount},
              {u"MEDIA_NOTAS"_s, rankingui::Amount}, {u"PART"_s, rankingui::Amount}});
    lblTotal->setText(rankings::Rankings::GroupSummaryOf(m_rules.qRankProdutos()));
    EdInicio->setFocus();
}
