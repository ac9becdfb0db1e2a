/*
 * Builds a tabbed window of small registers. Five tabs share one generic page widget, which moves
 * through, edits, confirms and deletes records through a RecordEditor; what differs per register
 * is attached as hooks and column-to-box bindings. Price tables are edited straight in a grid and
 * cities are only listed. The constructor lays everything out, and the first show loads the data,
 * fills the combos and then displays the records. Payment kinds also feed the combo of the payment
 * terms, which is refreshed when that tab is opened.
 */
#include "backoffice/registers/ui/Tfrmcadauxiliares.h"

#include "backoffice/general/ui/PickerDialogs.h"

#include "backoffice/registers/ui/FamilyForm.h"
#include "core/Db.h"
#include "core/Money.h"
#include "core/Prompt.h"
#include "core/forms/TfrmPadraoRules.h"
#include "core/forms/ui/FormFrame.h"
#include "core/ui/FormKeys.h"
#include "core/ui/ListSearch.h"

#include <QCheckBox>
#include <QComboBox>
#include <QApplication>
#include <QFocusEvent>
#include <QFormLayout>
#include <QKeyEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// Builds the part the record pages have in common: the code label, an empty "fields" area for the
// owner to fill, and the button row. The hooks (onNovo, onMoved, beforeConfirm, onConfirm,
// onDelete) are looked up at the click, so the owner may set them after construction. The page is
// held by reference and must stay alive while the buttons can be pressed.
AuxPageWidget::AuxPageWidget(AuxPage& page, QWidget* parent) : QWidget(parent), m_page(page)
{
    auto* layout = new QVBoxLayout(this);
    auto* head = new QFormLayout;
    lblCodigo = new QLabel(this);
    lblCodigo->setObjectName(QStringLiteral("lblCodigo"));
    head->addRow(QStringLiteral("Código"), lblCodigo);
    layout->addLayout(head);
    fields = new QWidget(this);
    layout->addWidget(fields, 1);
    auto* row = new QHBoxLayout;
    // Appends to the row as it creates, so the order of the calls below is the order on screen.
    auto button = [&](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // Keeps Enter in a box from pressing a button of the surrounding dialog.
        b->setAutoDefault(false);
        row->addWidget(b);
        return b;
    };
    btnPrimeiro = button("btnPrimeiro", QStringLiteral("|<"));
    btnPrimeiro->setToolTip(QStringLiteral("Primeiro Registro"));
    btnAnterior = button("btnAnterior", QStringLiteral("<"));
    btnAnterior->setToolTip(QStringLiteral("Registro Anterior"));
    btnProximo = button("btnProximo", QStringLiteral(">"));
    btnProximo->setToolTip(QStringLiteral("Próximo Registro"));
    btnUltimo = button("btnUltimo", QStringLiteral(">|"));
    btnUltimo->setToolTip(QStringLiteral("Último Registro"));
    row->addStretch();
    btnNovo = button("btnNovo", QStringLiteral("&Novo"));
    btnEditar = button("btnEditar", QStringLiteral("E&ditar"));
    btnCancelar = button("btnCancelar", QStringLiteral("C&ancelar"));
    btnExcluir = button("btnExcluir", QStringLiteral("&Excluir"));
    btnConfirmar = button("btnConfirmar", QStringLiteral("&Confirmar"));
    layout->addLayout(row);

    regfamily::RecordEditor& r = m_page.record();
    // The hook runs after the record has moved, so it reads the new record, and before the bound
    // boxes are refreshed.
    auto move = [this, &r](int row) {
        r.moveTo(row);
        if (onMoved)
            onMoved();
        show();
    };
    connect(btnPrimeiro, &QPushButton::clicked, this, [move] { move(0); });
    // max() stops at the first record: from row 0 the target would be -1 and becomes 0.
    connect(btnAnterior, &QPushButton::clicked, this, [move, &r] { move(std::max(0, r.list().current() - 1)); });
    // min() stops at the last record: with 5 rows and row 4 current, the target 5 becomes 4.
    connect(btnProximo, &QPushButton::clicked, this, [move, &r] { move(std::min(r.list().count() - 1, r.list().current() + 1)); });
    connect(btnUltimo, &QPushButton::clicked, this, [move, &r] { move(r.list().count() - 1); });
    // the cursor in the record's first box, as a new or edited record starts
    auto focusFirst = [this] {
        // A key box that is writable comes first, which happens only for a new record. This reads
        // the read-only flags, so setEditState() must have run before it.
        QWidget* first = keyBox && !keyBox->isReadOnly() ? keyBox : boxes.firstEditable();
        if (first)
            formkeys::focusField(first);
    };
    // The order matters: the record has to be in insert state before setEditState() decides
    // whether the key may be typed, and the boxes must be writable before the cursor is placed. An
    // onNovo hook replaces the page's own Novo() entirely.
    connect(btnNovo, &QPushButton::clicked, this, [this, focusFirst] {
        if (onNovo)
            onNovo();
        else
            m_page.Novo();
        setEditState(true);
        show();
        focusFirst();
    });
    connect(btnEditar, &QPushButton::clicked, this, [this, &r, focusFirst] {
        // With no record there is nothing to edit; returning here leaves the buttons in their
        // viewing state.
        if (r.list().count() == 0)
            return;
        r.beginEdit();
        setEditState(true);
        focusFirst();
    });
    connect(btnCancelar, &QPushButton::clicked, this, [this, &r] {
        // Cancelar discards the pending change at once
        r.cancel();
        // The pending change is gone by now, so show() puts the record's values back over what was
        // typed.
        setEditState(false);
        show();
    });
    connect(btnConfirmar, &QPushButton::clicked, this, [this, &r] {
        // The boxes go into the record first, so that the hooks and the confirmation work on what
        // was typed.
        boxes.collect(r);
        // The key box is not among the bound boxes and is written separately, for a new record
        // only: an existing record keeps its key whatever the box holds. Surrounding blanks are
        // cut, so " 5102" is stored as "5102".
        if (keyBox && r.inserting())
            r.set(r.keyColumn(), keyBox->text().trimmed());
        // A hook that returns false stops the confirmation with the edit still open; telling the
        // user why is the hook's job.
        if (beforeConfirm && !beforeConfirm())
            return;
        // An onConfirm hook replaces the page's Confirmar(), it does not run in addition to it. On
        // refusal the edit state is kept, so the user can correct the record and confirm again.
        if (!(onConfirm ? onConfirm() : m_page.Confirmar())) {
            // the refusal leads to its box
            const QString failed = m_page.failedField;
            // The key box needs its own test because boxes.focus() works on the bound boxes.
            // Column names are compared without regard to case, and an empty failedField leaves
            // the cursor where it is.
            if (keyBox && failed.compare(r.keyColumn(), Qt::CaseInsensitive) == 0)
                formkeys::focusField(keyBox);
            else if (!failed.isEmpty())
                boxes.focus(failed);
            return;
        }
        setEditState(false);
        show();
    });
    // There is no default deletion: without an onDelete hook the button does nothing, and a false
    // result leaves the display untouched.
    connect(btnExcluir, &QPushButton::clicked, this, [this] {
        if (onDelete && onDelete())
            show();
    });
}

// Copies the current record into the label and boxes. It hides QWidget::show(), so calling it on
// an AuxPageWidget refreshes the contents and does not make the widget visible.
void AuxPageWidget::show()
{
    const regfamily::RecordEditor& r = m_page.record();
    lblCodigo->setText(r.key());
    if (keyBox)
        keyBox->setText(r.key());
    boxes.show(r);
}

// Switches between viewing and editing. While editing, moving, Novo, Editar and Excluir are off,
// so the record under edit cannot be changed for another one; Cancelar and Confirmar are the two
// ways out.
void AuxPageWidget::setEditState(bool on)
{
    for (QPushButton* b : {btnNovo, btnEditar, btnExcluir, btnPrimeiro, btnAnterior, btnProximo, btnUltimo})
        b->setEnabled(!on);
    btnCancelar->setEnabled(on);
    btnConfirmar->setEnabled(on);
    boxes.setEditable(on);
    // The key can be typed only while a new record is being inserted: editing an existing one
    // gives on = true but inserting() = false, so the box stays read-only. Call this after the
    // record has entered its state.
    if (keyBox)
        keyBox->setReadOnly(!(on && m_page.record().inserting()));
}

namespace {

QCheckBox* check(QWidget* parent, const QString& text)
{
    auto* c = new QCheckBox(text, parent);
    return c;
}

} // namespace

// Creates the pages without loading records; that waits for showEvent(). The rules member is
// initialised before this body runs, which lets the page widgets bind to its departments,
// sections, kinds, terms and natures.
Tfrmcadauxiliares::Tfrmcadauxiliares(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_rules(nucleo)
{
    setObjectName(QStringLiteral("frmcadauxiliares"));
    setWindowTitle(QStringLiteral("Cadastros Auxiliares"));
    auto* layout = new QVBoxLayout(this);
    pages = new QTabWidget(this);
    layout->addWidget(pages, 1);
    auto* close = new QPushButton(QStringLiteral("&FECHAR"), this);
    close->setObjectName(QStringLiteral("btnFechar"));
    close->setAutoDefault(false);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    layout->addWidget(close, 0, Qt::AlignRight);
    StatusBar1 = new QStatusBar(this);
    layout->addWidget(StatusBar1);
    // Enter moves on through the fields of every page
    formkeys::EnterMovesOn(this);

    // departments
    pgDepartamentos = new AuxPageWidget(m_rules.departments, pages);
    {
        auto* f = new QFormLayout(pgDepartamentos->fields);
        auto* name = lineBox(pgDepartamentos->fields, "edtNomseg", 20);
        auto* discount = check(pgDepartamentos->fields, QStringLiteral("Permite Desconto"));
        discount->setObjectName(QStringLiteral("chkPermiteDescAuto"));
        auto* commission = lineBox(pgDepartamentos->fields, "edtVlrComissao", 0);
        // (the check box before the commission: Enter in the commission
        // goes to Confirmar, so it is the last box the walk reaches)
        f->addRow(QStringLiteral("Departamento"), name);
        f->addRow(QString(), discount);
        f->addRow(QStringLiteral("Comissão"), commission);
        // The name given here is the record's column. The same binding serves both ways: show()
        // fills the box from that column and collect() writes it back.
        pgDepartamentos->boxes.add(QStringLiteral("Nomseg"), name);
        pgDepartamentos->boxes.add(QStringLiteral("VlrComissao"), commission);
        pgDepartamentos->boxes.add(QStringLiteral("PermiteDescAuto"), discount);
        pgDepartamentos->onDelete = [this] { return m_rules.DeleteDepartment(); };
        // Enter in the commission goes to Confirmar when it may be pressed
        connect(commission, &QLineEdit::returnPressed, this, [this] {
            if (pgDepartamentos->btnConfirmar->isEnabled())
                formkeys::focusField(pgDepartamentos->btnConfirmar);
        });
    }
    pages->addTab(pgDepartamentos, QStringLiteral("De&partamentos"));

    // sections
    pgSecoes = new AuxPageWidget(m_rules.sections, pages);
    {
        auto* f = new QFormLayout(pgSecoes->fields);
        auto* description = lineBox(pgSecoes->fields, "edtDesgrp", 30);
        auto* margin = lineBox(pgSecoes->fields, "edtMargem", 0);
        f->addRow(QStringLiteral("Seção"), description);
        f->addRow(QStringLiteral("Margem"), margin);
        pgSecoes->boxes.add(QStringLiteral("Desgrp"), description);
        pgSecoes->boxes.add(QStringLiteral("Margem"), margin);
        // The description is read when the button is pressed, so the rules get the text of the
        // record then on screen.
        pgSecoes->onDelete = [this, description] { return m_rules.DeleteSection(description->text()); };
    }
    pages->addTab(pgSecoes, QStringLiteral("&Seções"));

    // payment kinds
    pgTipos = new AuxPageWidget(m_rules.kinds, pages);
    {
        auto* g = new QVBoxLayout(pgTipos->fields);
        auto* f = new QFormLayout;
        auto* name = lineBox(pgTipos->fields, "edtNomtip", 50);
        f->addRow(QStringLiteral("Descrição"), name);
        g->addLayout(f);
        pgTipos->boxes.add(QStringLiteral("NOMTIP"), name);
        // The first text of a pair is the column in the record, the second the caption. The order
        // of the list is the order in the grid.
        const QList<QPair<const char*, const char*>> means = {
            {"TipBonus", "Bônus"}, {"TipCheq", "Cheque"}, {"TipCart", "Cartão Crédito"}, {"TipCred", "Crediário"}, {"Boleto", "Boleto"},
            {"TipConv", "Convênio"}, {"TipTicket", "Ticket"}, {"TipDin", "Dinheiro"}, {"TipTed", "TED-DOC"}, {"TipDeb", "Cartão Débito"},
            {"TipFid", "Fidelidade"}};
        const QList<QPair<const char*, const char*>> options = {
            {"Cliente", "Solicitar dados do Cliente"}, {"RegReceber", "Registrar no Contas a Receber"}, {"FatAutRec", "Registar Automático"},
            {"InformarParcelas", "Informar Parcelas e Prazo"}, {"PermiteSangriaSuprimento", "Permite Sangrias/Suprimentos"},
            {"Tef", "Utilizar TEF"}, {"PedNumTicket", "Pedir Numeração do Ticket"}, {"EmitirDAVDiferente", "Emitir DAV Diferenciado"},
            {"PedirDadosCartao", "Pedir Dados do Cartão"}, {"ExigirAutorizacao", "Requer Autorização de Responsável"},
            {"CalcularJuros", "Calcular Juros no Contas a Receber"}, {"AbaterCreditoCliente", "Abater Valor do Crédito do Cliente"}};
        // Builds one framed group of check boxes and adds it below the previous one. It captures
        // local variables by reference, so it may be used only inside this block.
        auto group = [&](const QString& title, const QList<QPair<const char*, const char*>>& list) {
            auto* box = new QGroupBox(title, pgTipos->fields);
            auto* grid = new QGridLayout(box);
            int i = 0;
            for (const auto& [column, caption] : list) {
                QCheckBox* c = check(box, QString::fromUtf8(caption));
                c->setObjectName(QStringLiteral("chk") + QString::fromLatin1(column));
                // Three boxes to a row: the eighth box has i = 7 and lands in row 2, column 1,
                // counting from 0.
                grid->addWidget(c, i / 3, i % 3);
                ++i;
                // Registered twice: in kindFlags so the handlers below can find a box by column
                // name, spelled exactly as in the lists, and in the page's bindings so it is shown
                // and collected with the record.
                kindFlags.insert(QString::fromLatin1(column), c);
                pgTipos->boxes.add(QString::fromLatin1(column), c);
            }
            g->addWidget(box);
        };
        group(QStringLiteral("Meio de Pagamento"), means);
        group(QStringLiteral("Opções"), options);
        // The boxes of this group are not bound to the page. showKindPrintout() and
        // collectKindPrintout() carry them, so a new box here needs a line in both.
        auto* printout = new QGroupBox(QStringLiteral("Parametro para Impressao de Comprovante"), pgTipos->fields);
        auto* p = new QFormLayout(printout);
        cmbModelo = new QComboBox(printout);
        // The position in this list is what gets stored in ModeloDAV, "VENDA POR LOTE" being 1.
        // Inserting or reordering entries would change the meaning of stored records; add new ones
        // at the end.
        cmbModelo->addItems({QStringLiteral("VENDA PADRÃO"), QStringLiteral("VENDA POR LOTE"), QStringLiteral("VENDA COM VENCIMENTOS"),
                             QStringLiteral("VENDA FRIGORIFICO - MODELO 1"), QStringLiteral("COMERCIAL INVOICE"), QStringLiteral("VENDA PEÇAS"),
                             QStringLiteral("VENDA COM DESCRIÇÃO LONGA")});
        cmbTipoImpressao = new QComboBox(printout);
        // Stored by position as well, in TipoImpressoraDAV: "EXCEL" is 2.
        cmbTipoImpressao->addItems({QStringLiteral("ARQUIVO TXT"), QStringLiteral("MATRICIAL"), QStringLiteral("EXCEL"), QStringLiteral("JATO DE TINTA / LASER")});
        cmbPorta = new QComboBox(printout);
        // Editable because the value is stored as text, and a path other than the listed ones can
        // be typed.
        cmbPorta->setEditable(true);
        cmbPorta->addItems({QStringLiteral("LPT1:"), QStringLiteral("LPT2:"), QStringLiteral("LPT3:"), QStringLiteral("LPT4:"),
                            QStringLiteral("\\\\COMPUTADOR\\COMPATILHAMENTO")});
        edtCopias = lineBox(printout, "edtCopias", 3);
        cmbColunas = new QComboBox(printout);
        // Stored as the text "40" or "80", not as a position.
        cmbColunas->addItems({QStringLiteral("40"), QStringLiteral("80")});
        edtLinhas = lineBox(printout, "edtLinhas", 3);
        p->addRow(QStringLiteral("Modelo do Relatório"), cmbModelo);
        p->addRow(QStringLiteral("Tipo de impressão"), cmbTipoImpressao);
        p->addRow(QStringLiteral("Caminho para Impressão"), cmbPorta);
        p->addRow(QStringLiteral("Qtd."), edtCopias);
        p->addRow(QStringLiteral("Col."), cmbColunas);
        p->addRow(QStringLiteral("Lin."), edtLinhas);
        g->addWidget(printout);
        // Replaces the page's plain Novo() for this register.
        pgTipos->onNovo = [this] { m_rules.NewKind(); };
        // The generic page refreshes just its bound boxes, so the printout group has to be
        // refreshed here when the record changes.
        pgTipos->onMoved = [this] { showKindPrintout(); };
        // Used to slip the unbound printout boxes into the record before it is confirmed; it
        // returns true and so does not hold the confirmation back.
        pgTipos->beforeConfirm = [this] {
            collectKindPrintout();
            return true;
        };
        pgTipos->onDelete = [this] { return m_rules.DeleteKind(); };
        // clicked() rather than toggled(): it does not fire when show() sets the box in code, so
        // browsing through records leaves AtualizarTEF() alone. The key is read at the click.
        connect(kindFlags.value(QStringLiteral("Tef")), &QCheckBox::clicked, this,
                [this](bool on) { m_rules.AtualizarTEF(on, m_rules.kinds.record().key()); });
        // Both boxes run the same handler, whose result depends on TipTicket alone: PedNumTicket
        // can be ticked while TipTicket is.
        for (const char* c : {"TipTicket", "TipTed"})
            connect(kindFlags.value(QString::fromLatin1(c)), &QCheckBox::clicked, this,
                    [this] { kindFlags.value(QStringLiteral("PedNumTicket"))->setEnabled(kindFlags.value(QStringLiteral("TipTicket"))->isChecked()); });
    }
    pages->addTab(pgTipos, QStringLiteral("Tipo Pagamento"));

    // payment terms
    pgPagamentos = new AuxPageWidget(m_rules.terms, pages);
    {
        auto* f = new QFormLayout(pgPagamentos->fields);
        auto* description = lineBox(pgPagamentos->fields, "edtDescri", 30);
        cmbTipoPagamento = new QComboBox(pgPagamentos->fields);
        cmbTipoPagamento->setObjectName(QStringLiteral("cmbTipoPagamento"));
        cmbConta = new QComboBox(pgPagamentos->fields);
        auto* instalments = lineBox(pgPagamentos->fields, "edtParcelas", 0);
        auto* interval = lineBox(pgPagamentos->fields, "edtIntervalo", 0);
        auto* rate = lineBox(pgPagamentos->fields, "edtTaxa", 0);
        auto* commission = lineBox(pgPagamentos->fields, "edtComissao", 0);
        auto* discount = lineBox(pgPagamentos->fields, "edtDesconto", 0);
        auto* surcharge = lineBox(pgPagamentos->fields, "edtAcrescimo", 0);
        f->addRow(QString(), description);
        f->addRow(QStringLiteral("Tipo de Pagamento"), cmbTipoPagamento);
        f->addRow(QStringLiteral("Conta"), cmbConta);
        f->addRow(QStringLiteral("Parcelas"), instalments);
        f->addRow(QStringLiteral("Intervalo"), interval);
        f->addRow(QStringLiteral("Taxa(%)"), rate);
        f->addRow(QStringLiteral("Com.(%)"), commission);
        f->addRow(QStringLiteral("Desc.(%)"), discount);
        f->addRow(QStringLiteral("Acresc.(%)"), surcharge);
        // Columns of the payment term with their boxes. Two of them are combos, which stand for a
        // key and not for the visible text, so showEvent() must fill them before a record is
        // shown.
        const QList<QPair<const char*, QWidget*>> bound = {{"Descri", description}, {"Codtip", cmbTipoPagamento}, {"IDCONTA", cmbConta},
                                                           {"QTDPRC", instalments}, {"NUMDIA", interval},           {"PERCEN", rate},
                                                           {"COMVST", commission},  {"descpadrao", discount},       {"PercAcrescimo", surcharge}};
        for (const auto& [column, box] : bound)
            pgPagamentos->boxes.add(QString::fromLatin1(column), box);
        // Takes the place of the page's own Confirmar(), so a term is confirmed through this rule
        // alone.
        pgPagamentos->onConfirm = [this] { return m_rules.ConfirmTerm(); };
        pgPagamentos->onDelete = [this] { return m_rules.DeleteTerm(); };
        // activated() reports a choice made by the user, not an index set in code, so filling the
        // combo or showing a record does not trigger the rule.
        connect(cmbTipoPagamento, &QComboBox::activated, this, [this] { m_rules.TermKindChosen(RecordBoxes::key(cmbTipoPagamento)); });
    }
    pages->addTab(pgPagamentos, QStringLiteral("Pagamentos"));

    // price tables: edited in their grid (name and margin; the id is given)
    auto* pricePage = new QWidget(pages);
    pgTabelaPreco = pricePage;
    auto* pl = new QVBoxLayout(pricePage);
    gridTabelaPreco = new QTableWidget(0, 3, pricePage);
    gridTabelaPreco->setObjectName(QStringLiteral("gridTabelaPreco"));
    gridTabelaPreco->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("TABELA"), QStringLiteral("MARGEM")});
    gridTabelaPreco->horizontalHeader()->setStretchLastSection(true);
    pl->addWidget(gridTabelaPreco, 1);
    auto* pb = new QHBoxLayout;
    btnInserirTabela = new QPushButton(QStringLiteral("Inserir"), pricePage);
    btnExcluirTabela = new QPushButton(QStringLiteral("Excluir"), pricePage);
    pb->addStretch();
    pb->addWidget(btnInserirTabela);
    pb->addWidget(btnExcluirTabela);
    pl->addLayout(pb);
    pages->addTab(pricePage, QStringLiteral("Tabela de Preços"));
    // a new row is written once its name or margin is typed
    connect(btnInserirTabela, &QPushButton::clicked, this, [this] {
        // The old row count is the index of the row about to be added: with 3 rows the new one is
        // row 3.
        const int row = gridTabelaPreco->rowCount();
        // Setting items emits itemChanged, whose handler saves the row; unblocked, this would try
        // to save an empty price table at once.
        gridTabelaPreco->blockSignals(true);
        gridTabelaPreco->setRowCount(row + 1);
        auto* idItem = new QTableWidgetItem;
        // Id 0 marks a row not yet stored. Saving and deleting both read the id from this role,
        // not from the visible text.
        idItem->setData(Qt::UserRole, 0);
        idItem->setFlags(idItem->flags() & ~Qt::ItemIsEditable);
        gridTabelaPreco->setItem(row, 0, idItem);
        gridTabelaPreco->setItem(row, 1, new QTableWidgetItem);
        gridTabelaPreco->setItem(row, 2, new QTableWidgetItem);
        gridTabelaPreco->blockSignals(false);
        gridTabelaPreco->setCurrentCell(row, 1);
    });
    connect(btnExcluirTabela, &QPushButton::clicked, this, [this] {
        const int row = gridTabelaPreco->currentRow();
        if (row < 0)
            return;
        const int id = gridTabelaPreco->item(row, 0)->data(Qt::UserRole).toInt();
        // An unsaved row has id 0 and skips the rule through the short circuit; the reload then
        // drops it, since it comes from the stored tables alone.
        if (id == 0 || m_rules.DeletePriceTable(id))
            showPriceTables();
    });
    connect(gridTabelaPreco, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // The id column is not edited, so a change there must not cause a save.
        if (item->column() == 0)
            return;
        const int row = item->row();
        try {
            // The whole row is passed on whichever cell changed. This relies on each row having an
            // item in its three cells, as both the Inserir handler and showPriceTables() provide;
            // item() would return null for an empty cell.
            m_rules.SavePriceTable(gridTabelaPreco->item(row, 0)->data(Qt::UserRole).toInt(), gridTabelaPreco->item(row, 1)->text(),
                                   gridTabelaPreco->item(row, 2)->text());
        } catch (const regfamily::RegisterError& e) {
            prompts::warning(e.message);
        }
        // Queued because this handler runs inside the item's own change: reloading replaces the
        // items and would delete the one still being reported. It also runs after a refusal, which
        // brings the stored values back in place of the typed ones.
        QMetaObject::invokeMethod(this, &Tfrmcadauxiliares::showPriceTables, Qt::QueuedConnection);
    });

    // CFOP
    pgCfop = new AuxPageWidget(m_rules.natures, pages);
    {
        auto* f = new QFormLayout(pgCfop->fields);
        // Setting keyBox makes the key of this register something the user types. It is left out
        // of the bindings, as the page handles it separately.
        pgCfop->keyBox = lineBox(pgCfop->fields, "edtCFOP", 5);
        auto* description = lineBox(pgCfop->fields, "edtNatureza", 30);
        edtTipo = lineBox(pgCfop->fields, "edtTipo", 1);
        auto* transfer = check(pgCfop->fields, QStringLiteral("Serve como Transferência"));
        auto* issue = check(pgCfop->fields, QStringLiteral("Emitir Documento Fiscal"));
        auto* stock = check(pgCfop->fields, QStringLiteral("Baixa Automática do Estoque"));
        f->addRow(QStringLiteral("CFOP"), pgCfop->keyBox);
        f->addRow(QStringLiteral("DESCRIÇÃO"), description);
        f->addRow(QStringLiteral("E/S"), edtTipo);
        f->addRow(QString(), transfer);
        f->addRow(QString(), issue);
        f->addRow(QString(), stock);
        pgCfop->boxes.add(QStringLiteral("natureza"), description);
        pgCfop->boxes.add(QStringLiteral("TIPO"), edtTipo);
        // "E/S" takes only its two letters, and is checked on leaving it
        edtTipo->installEventFilter(this);
        pgCfop->boxes.add(QStringLiteral("TRANSFERENCIA"), transfer);
        pgCfop->boxes.add(QStringLiteral("EMITIRNF"), issue);
        pgCfop->boxes.add(QStringLiteral("BAIXAESTOQ"), stock);
        // Repeats the check made on leaving the E/S box, because the event filter lets the cursor
        // go to Confirmar without a word. It also covers a box the cursor was never in.
        pgCfop->beforeConfirm = [this] {
            if (TfrmcadauxiliaresRules::ValidInOut(edtTipo->text()))
                return true;
            prompts::info(TfrmcadauxiliaresRules::invalidInOutText());
            edtTipo->setFocus();
            return false;
        };
        pgCfop->onDelete = [this] { return m_rules.DeleteNature(); };
    }
    pages->addTab(pgCfop, QStringLiteral("CFOP"));

    // Filled on the first show, where it is found again by its object name; renaming it here means
    // renaming it there.
    auto* cities = new QTableWidget(0, 4, pages);
    cities->setObjectName(QStringLiteral("gridCidades"));
    cities->setHorizontalHeaderLabels({QStringLiteral("ID.UF"), QStringLiteral("ID.CID"), QStringLiteral("UF"), QStringLiteral("Município")});
    cities->setEditTriggers(QAbstractItemView::NoEditTriggers);
    cities->horizontalHeader()->setStretchLastSection(true);
    // "SAO PAULO" typed in the list goes to "SÃO PAULO"
    listsearch::searchAsTyped(cities);
    pages->addTab(cities, QStringLiteral("C&idades"));
    pgCidades = cities;
    // each page keys a record of its own: Enter stays on the page shown
    for (int i = 0; i < pages->count(); ++i)
        formkeys::outsideTheRecord(pages->widget(i));
    pages->setCurrentWidget(pgSecoes);
    connect(pages, &QTabWidget::currentChanged, this, [this] {
        // The combo on the terms page lists payment kinds, which may have been added or changed on
        // their own tab since it was last filled.
        if (pages->currentWidget() != pgPagamentos)
            return;
        m_rules.ReloadKindNames();
        RecordBoxes::fill(cmbTipoPagamento, m_rules.kindNames, QStringLiteral("CODTIP"), QStringLiteral("NOMTIP"));
        // Refilling the combo loses its selection, so the record is shown again. During an edit
        // that is skipped, because it would overwrite what the user has typed.
        if (!m_rules.terms.record().editing())
            pgPagamentos->show();
    });
}

// Translates the public page name into its widget. With no default case, the compiler can warn
// when a new enumerator is missing here; a value outside the enum gives null.
QWidget* Tfrmcadauxiliares::page(Page p) const
{
    switch (p) {
    case Page::Departments: return pgDepartamentos;
    case Page::Sections: return pgSecoes;
    case Page::PaymentKinds: return pgTipos;
    case Page::PaymentTerms: return pgPagamentos;
    case Page::PriceTables: return pgTabelaPreco;
    case Page::Cfop: return pgCfop;
    case Page::Cities: return pgCidades;
    }
    return nullptr;
}

// Restricts the window to some of its tabs. Hidden pages still exist and are loaded like the
// others. The active page is not checked against the visible list, so the caller has to name one
// that is in it.
void Tfrmcadauxiliares::ShowOnly(const QList<Page>& visible, Page active)
{
    QList<QWidget*> shown;
    for (Page p : visible)
        shown << page(p);
    for (int i = 0; i < pages->count(); ++i)
        pages->setTabVisible(i, shown.contains(pages->widget(i)));
    // Comes last because Qt picks another tab by itself when the current one is hidden.
    pages->setCurrentWidget(page(active));
}

// The window lives on the stack, so the function returned by shower() must be finished with it
// when it returns.
void ShowAuxiliaryPages(TNucleo& nucleo, const QList<Tfrmcadauxiliares::Page>& visible, Tfrmcadauxiliares::Page active,
                        QWidget* parent)
{
    Tfrmcadauxiliares aux(nucleo, parent);
    aux.ShowOnly(visible, active);
    pickers::shower()(aux);
}

// Watches the E/S box in two stages: key presses are filtered as they come, and the content is
// judged when the cursor leaves. Other objects, and the box while disabled, go straight to the
// base class.
bool Tfrmcadauxiliares::eventFilter(QObject* watched, QEvent* e)
{
    if (watched != edtTipo || !edtTipo->isEnabled())
        return QDialog::eventFilter(watched, e);
    if (e->type() == QEvent::KeyPress) {
        // a character other than S or E (either case) is dropped, with the
        // box's notice; Backspace, Enter and the keys that move stay the box's
        const auto* k = static_cast<QKeyEvent*>(e);
        const QString t = k->text();
        // Typing "x" is stopped, while "s" passes. Control keys fail isPrint(), and Ctrl or Alt
        // combinations are let through, so pasted text is not filtered here; the check on leaving
        // catches that.
        if (!t.isEmpty() && t.at(0).isPrint() && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
            && !QStringLiteral("SEse").contains(t.at(0))) {
            prompts::info(QString());
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // leaving the box by Enter, Tab or a click: anything but S or E is
        // refused and the cursor goes back (Confirmar says it itself,
        // Cancelar and FECHAR leave the record)
        const Qt::FocusReason why = static_cast<QFocusEvent*>(e)->reason();
        const QWidget* to = QApplication::focusWidget();
        // The focus widget may be null when the cursor leaves the application, hence the test
        // before using it.
        const bool leavingRecord = to && (to == pgCfop->btnCancelar || to == pgCfop->btnConfirmar || to->objectName() == u"btnFechar");
        // Switching windows or opening a popup or menu does not count as leaving the box.
        // isVisible() keeps the notice from appearing while the window is closing.
        if (why != Qt::ActiveWindowFocusReason && why != Qt::PopupFocusReason && why != Qt::MenuBarFocusReason && !leavingRecord
            && isVisible() && !TfrmcadauxiliaresRules::ValidInOut(edtTipo->text())) {
            // Postponed until the focus change is complete: opening a message and moving the focus
            // from within FocusOut would interfere with the change in progress. With the box as
            // context, the call is dropped if the box is destroyed first.
            QTimer::singleShot(0, edtTipo, [this] {
                prompts::info(TfrmcadauxiliaresRules::invalidInOutText());
                formkeys::focusField(edtTipo);
            });
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Loads the data once. Later shows and those sent by the window system, such as restoring from
// minimised, return early and leave the records and a running edit alone.
void Tfrmcadauxiliares::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous() || m_shown)
        return;
    m_shown = true;
    resize(820, 620);
    formframe::applyCoreFrame(this, StatusBar1);
    // Must precede the fills below, which read the kind names and accounts held by the rules.
    m_rules.FormShow();
    RecordBoxes::fill(cmbTipoPagamento, m_rules.kindNames, QStringLiteral("CODTIP"), QStringLiteral("NOMTIP"));
    RecordBoxes::fill(cmbConta, m_rules.accounts, QStringLiteral("Codigo"), QStringLiteral("Nome"));
    for (AuxPageWidget* p : {pgDepartamentos, pgSecoes, pgTipos, pgPagamentos, pgCfop}) {
        // The combos are filled by now, so a term's kind and account can be found in them. Here
        // show() refreshes the boxes, and the next call puts the page in its viewing state.
        p->show();
        p->setEditState(false);
    }
    showKindPrintout();
    QSqlDatabase d = m_rules.kinds.record().connection();
    // Copies by position: column c of the query goes to column c of the grid, so the select list
    // must follow the header order. The grid takes ownership of the items.
    auto fillGrid = [](QTableWidget* grid, const QList<QSqlRecord>& rows) {
        grid->setRowCount(int(rows.size()));
        for (int i = 0; i < rows.size(); ++i)
            for (int c = 0; c < grid->columnCount(); ++c)
                grid->setItem(i, c, new QTableWidgetItem(rows.at(i).value(c).toString()));
    };
    showPriceTables();
    fillGrid(findChild<QTableWidget*>(QStringLiteral("gridCidades")),
             db::fetchAll(d, QStringLiteral("SELECT UF, Munic, SiglaUF, NomeMunic FROM tbMunicipio ORDER BY SiglaUF, NomeMunic")));
}

// Rebuilds the grid from the stored price tables. Rows inserted but not yet saved disappear, as
// they exist in the grid alone.
void Tfrmcadauxiliares::showPriceTables()
{
    const QList<QSqlRecord> rows = m_rules.PriceTables();
    // Otherwise each name and margin set below would emit itemChanged and be saved straight back.
    gridTabelaPreco->blockSignals(true);
    gridTabelaPreco->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const int id = rows.at(i).value(QStringLiteral("idTabela")).toInt();
        // The id is shown with at least four digits, 7 as 0007, while the plain number is kept in
        // the user role for saving and deleting.
        auto* idItem = new QTableWidgetItem(QStringLiteral("%1").arg(id, 4, 10, QLatin1Char('0')));
        idItem->setData(Qt::UserRole, id);
        idItem->setFlags(idItem->flags() & ~Qt::ItemIsEditable);
        gridTabelaPreco->setItem(i, 0, idItem);
        gridTabelaPreco->setItem(i, 1, new QTableWidgetItem(rows.at(i).value(QStringLiteral("nomeTabela")).toString()));
        gridTabelaPreco->setItem(i, 2, new QTableWidgetItem(Money::fromDb(rows.at(i).value(QStringLiteral("MargemTabela"))).format(u"0.00")));
    }
    gridTabelaPreco->blockSignals(false);
}

// Shows the printout settings of the current payment kind, which the page's bindings do not cover.
void Tfrmcadauxiliares::showKindPrintout()
{
    const regfamily::RecordEditor& r = m_rules.kinds.record();
    // The stored number is a position in the list: "2" selects "VENDA COM VENCIMENTOS". Empty text
    // converts to 0 and so selects the first entry.
    cmbModelo->setCurrentIndex(r.text(QStringLiteral("ModeloDAV")).toInt());
    cmbTipoImpressao->setCurrentIndex(r.text(QStringLiteral("TipoImpressoraDAV")).toInt());
    cmbPorta->setCurrentText(r.text(QStringLiteral("PortaImpressoraDAV")));
    edtCopias->setText(r.text(QStringLiteral("CopiasDAV")));
    edtLinhas->setText(r.text(QStringLiteral("LinhasDAV")));
    // a column count other than 40 and 80 leaves the list as it is
    const QString columns = r.text(QStringLiteral("ColunasDAV"));
    if (columns == QLatin1String("40") || columns == QLatin1String("80"))
        cmbColunas->setCurrentText(columns);
}

// The counterpart of showKindPrintout(): it writes the boxes into the pending record and saves
// nothing itself. It must therefore run before the confirmation, as beforeConfirm sees to. The
// first two combos go in as positions, the port and the columns as text.
void Tfrmcadauxiliares::collectKindPrintout()
{
    regfamily::RecordEditor& r = m_rules.kinds.record();
    r.set(QStringLiteral("ModeloDAV"), QString::number(cmbModelo->currentIndex()));
    r.set(QStringLiteral("TipoImpressoraDAV"), QString::number(cmbTipoImpressao->currentIndex()));
    r.set(QStringLiteral("PortaImpressoraDAV"), cmbPorta->currentText());
    r.set(QStringLiteral("CopiasDAV"), edtCopias->text());
    r.set(QStringLiteral("ColunasDAV"), cmbColunas->currentText());
    r.set(QStringLiteral("LinhasDAV"), edtLinhas->text());
}
