/*
 * Shows a customer register in three tabs (data, purchases, search) over a rules object that holds
 * the record and its edit state. Browsing, picking a search hit, saving and deleting end in
 * afterMove, which repaints the record, the purchases and the enabled state. Saving first goes the
 * other way: takeFields copies the changed boxes into the record before the rules are asked to
 * save. syncState works out what is enabled from the record's editing flag, so it has to follow
 * each call that may switch that flag.
 */
#include "backoffice/registers/ui/TfrmClienteTDM.h"

#include "core/ui/FormKeys.h"
#include "core/ui/InputBoxes.h"

#include "backoffice/registers/ui/CustomerScreenParts.h"

#include "core/Db.h"
#include "core/Money.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Null and the empty string give the same text, which takeFields relies on when it looks for
// changes.
QString text(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// The pattern also matches empty text, so the box can be cleared. The validator is a child of the
// box and is deleted with it; a max of 0 sets no length limit.
QLineEdit* digits(QWidget* parent, int max = 0)
{
    auto* e = new QLineEdit(parent);
    e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), e));
    if (max > 0)
        e->setMaxLength(max);
    return e;
}

// Null gives an empty string, and a time of day is dropped: 5 March 2024 14:30 becomes
// "05/03/2024". takeFields compares dates in this same format, so the two must change together.
QString dateText(const QVariant& v) { return v.isNull() ? QString() : db::toDate(v).toString(QStringLiteral("dd/MM/yyyy")); }

} // namespace

TfrmClienteTDM::TfrmClienteTDM(TNucleo& nucleo, const QString& system, const QString& user, const QString& profile, QWidget* parent)
    : QDialog(parent), m_customers(nucleo), m_rules(nucleo, m_customers, system, user, profile)
{
    setWindowTitle(TfrmClienteTDMRules::caption());
    build();
}

void TfrmClienteTDM::build()
{
    auto* root = new QVBoxLayout(this);
    tabs = new QTabWidget(this);

    tabDados = new QWidget;
    auto* dl = new QFormLayout(tabDados);
    txtCodigo = new QLineEdit(tabDados);
    txtCodigo->setReadOnly(true);
    txtNome = new QLineEdit(tabDados);
    // Stays hidden and out of the layout but still carries Nomcli: showRecord fills it, takeFields
    // writes it back, and the purchase views take the customer's name from it.
    txtNome->setVisible(false);
    txtResponsavel = new QLineEdit(tabDados);
    txtResponsavel->setMaxLength(60);
    txtcpf = new QLineEdit(tabDados);
    inputboxes::cpf(txtcpf);
    txtFone1 = new QLineEdit(tabDados);
    txtFone2 = new QLineEdit(tabDados);
    for (QLineEdit* e : {txtFone1, txtFone2})
        inputboxes::phone(e);
    txtEmail = new QLineEdit(tabDados);
    txtDia = digits(tabDados, 2);
    txtMes = digits(tabDados, 2);
    txtAno = digits(tabDados, 4);
    txtAno->setObjectName(QStringLiteral("txtAno"));
    txtObs = new QTextEdit(tabDados);
    chkInativo = new QCheckBox(QStringLiteral("INATIVO"), tabDados);
    txtDtaInativo = new QLineEdit(tabDados);
    inputboxes::date(txtDtaInativo);
    txtMotivoInativo = new QLineEdit(tabDados);
    txtDtacad = new QLineEdit(tabDados);
    txtDtaatu = new QLineEdit(tabDados);
    txtDtacad->setReadOnly(true);
    txtDtaatu->setReadOnly(true);
    dl->addRow(QStringLiteral("Código"), txtCodigo);
    dl->addRow(QStringLiteral("*Nome do Responsável"), txtResponsavel);
    dl->addRow(QStringLiteral("*CPF"), txtcpf);
    dl->addRow(QStringLiteral("Fone 1"), txtFone1);
    dl->addRow(QStringLiteral("Fone 2"), txtFone2);
    dl->addRow(QStringLiteral("E-Mail"), txtEmail);
    auto* birthday = new QHBoxLayout;
    for (QLineEdit* e : {txtDia, txtMes, txtAno})
        birthday->addWidget(e);
    dl->addRow(QStringLiteral("Aniversário"), birthday);
    dl->addRow(QStringLiteral("Observações"), txtObs);
    dl->addRow(chkInativo);
    dl->addRow(QStringLiteral("DESDE"), txtDtaInativo);
    dl->addRow(QStringLiteral("MOTIVO"), txtMotivoInativo);
    dl->addRow(QStringLiteral("Cadastro"), txtDtacad);
    dl->addRow(QStringLiteral("Alteração"), txtDtaatu);
    tabs->addTab(tabDados, QStringLiteral("&Dados Cadastrais"));

    tabCompras = new QWidget;
    auto* pl = new QVBoxLayout(tabCompras);
    pl->addWidget(new QLabel(TfrmClienteTDMRules::purchasesCaption(), tabCompras));
    // The five columns and their headings must keep the order of the `cells` array in
    // showPurchases.
    grdCompras = new QTableWidget(0, 5, tabCompras);
    grdCompras->setHorizontalHeaderLabels({QStringLiteral("NOTA"), QStringLiteral("DATA"), QStringLiteral("HORA"), QStringLiteral("LOJA"),
                                           QStringLiteral("VALOR")});
    grdCompras->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdCompras->setSelectionBehavior(QAbstractItemView::SelectRows);
    pl->addWidget(grdCompras);
    // the instalments and the reprint open when the program set their
    // openers
    auto* keys = customerui::keyButtons(tabCompras, {{&cmdItens, QStringLiteral("F2 - Itens da Compra")},
                                                     {&cmdFormasPagto, QStringLiteral("F3 - Forma de Pag.")}});
    keys->addLayout(customerui::disabledKeys(tabCompras, {{&cmdVencimentos, QStringLiteral("F5 - Vencimentos")},
                                                          {&cmdReimpressao, QStringLiteral("F6 - Reimpressão de Nota")}}));
    pl->addLayout(keys);
    // The code is passed as a lambda so that it is read on demand; at this point txtCodigo is
    // still empty.
    customerui::connectDueInstalments(cmdVencimentos, grdCompras, [this] { return txtCodigo->text(); }, this);
    // Decided once, while the window is built: a reprint opener set later does not enable the
    // button of a window that already exists.
    cmdReimpressao->setEnabled(bool(customerui::noteViews().reprint));
    // With focus in the grid the function keys go to the grid, so the dialog has to filter its
    // events to see them.
    grdCompras->installEventFilter(this);
    connect(cmdItens, &QPushButton::clicked, this, [this] { openPurchase(false); });
    connect(cmdFormasPagto, &QPushButton::clicked, this, [this] { openPurchase(true); });
    connect(cmdReimpressao, &QPushButton::clicked, this, [this] { reprintPurchase(); });
    pl->addLayout(customerui::balanceBoxes(tabCompras, lblSaldos, lblSaldoTotal));
    tabs->addTab(tabCompras, QStringLiteral("Compras"));

    tabConsulta = new QWidget;
    auto* sl = new QVBoxLayout(tabConsulta);
    cbPesquisa = new QComboBox(tabConsulta);
    // The position of each entry is cast straight to SearchBy, both when the mask is chosen and
    // when the search runs. Reordering or inserting an entry without the same change in the enum
    // would search by the wrong field.
    cbPesquisa->addItems({QStringLiteral("Razão"), QStringLiteral("Fantasia"), QStringLiteral("Código"), QStringLiteral("Endereço"),
                          QStringLiteral("Bairro"), QStringLiteral("Matricula"), QStringLiteral("Convênio"), QStringLiteral("CNPJ"),
                          QStringLiteral("CPF"), QStringLiteral("Cidade"), QStringLiteral("Desde")});
    txtPesquisa = new QLineEdit(tabConsulta);
    // Enter in this box starts the search, so it is set apart from the EnterMovesOn handling
    // installed further down.
    formkeys::keepOnEnter(txtPesquisa);
    grdPesquisa = customerui::searchGrid(tabConsulta);
    sl->addWidget(cbPesquisa);
    sl->addWidget(txtPesquisa);
    sl->addWidget(grdPesquisa);
    tabs->addTab(tabConsulta, QStringLiteral("&Consulta"));
    root->addWidget(tabs);

    auto* browse = new QHBoxLayout;
    cmdPrimeiro = new QPushButton(QStringLiteral("|<"), this);
    cmdAnterior = new QPushButton(QStringLiteral("<"), this);
    cmdProximo = new QPushButton(QStringLiteral(">"), this);
    cmdUltimo = new QPushButton(QStringLiteral(">|"), this);
    const struct { QPushButton* button; const char* hint; TfrmClienteTDMRules::Move move; } moves[] = {
        {cmdPrimeiro, "Primeiro", TfrmClienteTDMRules::Move::First}, {cmdAnterior, "Anterior", TfrmClienteTDMRules::Move::Prior},
        {cmdProximo, "Próximo", TfrmClienteTDMRules::Move::Next}, {cmdUltimo, "Último", TfrmClienteTDMRules::Move::Last}};
    for (const auto& mv : moves) {
        // The hints are narrow strings with accented letters, so they are decoded as UTF-8.
        mv.button->setToolTip(QString::fromUtf8(mv.hint));
        browse->addWidget(mv.button);
        // A copy for the lambda to keep: `moves` is a local array and is gone by the time a button
        // is clicked.
        const auto move = mv.move;
        connect(mv.button, &QPushButton::clicked, this, [this, move] {
            if (m_rules.dbnclientesClick(move))
                afterMove();
        });
    }
    root->addLayout(browse);

    customerui::RecordButtons record;
    root->addLayout(customerui::recordButtons(this, record));
    cmdnovo = record.novo;
    cmdeditar = record.editar;
    cmdSalvar = record.confirmar;
    cmdCancelar = record.cancelar;
    cmdExcluir = record.excluir;
    cmdfechar = record.fechar;

    // toggled also fires when showRecord changes the tick, but not when the new record has the
    // same state as the old one. syncState therefore sets these two boxes again.
    connect(chkInativo, &QCheckBox::toggled, this, [this](bool on) {
        txtDtaInativo->setEnabled(on);
        txtMotivoInativo->setEnabled(on);
    });
    // editingFinished comes on Enter and on loss of focus. Outside editing there is nothing to
    // check; while editing, a CPF the rules refuse pulls the focus back.
    connect(txtcpf, &QLineEdit::editingFinished, this, [this] {
        if (m_rules.record().editing() && !m_rules.txtcpfExit(inputboxes::stored(txtcpf)))
            txtcpf->setFocus();
    });
    formkeys::EnterMovesOn(this);
    // Enter in the year goes straight to the save button, passing over the notes and the inactive
    // fields.
    connect(txtAno, &QLineEdit::returnPressed, this, [this] { formkeys::focusField(cmdSalvar); });
    connect(txtPesquisa, &QLineEdit::returnPressed, this, [this] { runSearch(); });
    // activated fires on a choice by the user, not on a change from code. The first entry needs no
    // mask, so the box starts without one.
    connect(cbPesquisa, &QComboBox::activated, this, [this](int index) {
        using S = TfrmClienteVAREJORules::SearchBy;
        const auto by = S(index);
        // In a mask 0 is an optional digit and 9 a required one, so a date search needs day and
        // month while the year may stay open. QLineEdit holds back returnPressed until the mask is
        // satisfied, so Enter with only a day typed starts no search.
        txtPesquisa->setInputMask(by == S::Codigo ? QStringLiteral("000000;_")
                                  : by == S::Cnpj ? QStringLiteral("00.000.000/0000-00;_")
                                  : by == S::Cpf  ? QStringLiteral("000.000.000-00;_")
                                  : by == S::Desde ? QStringLiteral("99/99/0000;_")
                                                   : QString());
        // Cleared after the mask is set, so nothing typed for the previous kind of search is
        // carried over.
        txtPesquisa->clear();
        txtPesquisa->setFocus();
    });
    // Moving through the hits with the arrow keys is enough to change the customer. The row is -1
    // when the grid loses its current cell, for instance when it is emptied.
    connect(grdPesquisa, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0 && m_rules.TakeSearchRow(row))
            afterMove();
    });
    // The history is read again on each opening of the purchases tab. The page itself is compared,
    // not its index, so the tabs can be reordered.
    connect(tabs, &QTabWidget::currentChanged, this, [this](int index) {
        if (tabs->widget(index) == tabCompras) {
            m_rules.Atualiza_Historico_Cliente();
            showPurchases();
        }
    });
    connect(grdCompras, &QTableWidget::cellDoubleClicked, this, [this] {
        m_rules.Atualiza_Historico_Cliente();
        showPurchases();
    });
    connect(cmdnovo, &QPushButton::clicked, this, [this] {
        m_rules.cmdnovoClick();
        showRecord();
        // Has to come before setFocus: the box is disabled until the record is in editing, and a
        // disabled widget does not take focus.
        syncState();
        tabs->setCurrentWidget(tabDados);
        txtResponsavel->setFocus();
    });
    connect(cmdeditar, &QPushButton::clicked, this, [this] {
        m_rules.cmdeditarClick();
        syncState();
        txtResponsavel->setFocus();
    });
    // Painting the record again is what throws away the text typed into the boxes.
    connect(cmdCancelar, &QPushButton::clicked, this, [this] {
        m_rules.cmdCancelarClick();
        showRecord();
        syncState();
    });
    // The record must receive the boxes before the rules save it. If the save is refused,
    // showRecord is not run, so the user's text stays on screen to be corrected.
    connect(cmdSalvar, &QPushButton::clicked, this, [this] {
        takeFields();
        if (m_rules.cmdSalvarClick())
            afterMove();
        syncState();
    });
    connect(cmdExcluir, &QPushButton::clicked, this, [this] {
        if (m_rules.cmdExcluirClick())
            afterMove();
    });
    connect(cmdfechar, &QPushButton::clicked, this, &QDialog::reject);
}

// A window gets further show events, for example after being hidden and shown again. The flag
// limits loading to the first, so a later one does not overwrite boxes being edited.
void TfrmClienteTDM::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (m_showing)
        return;
    m_showing = true;
    m_rules.FormShow();
    tabs->setCurrentWidget(tabDados);
    showRecord();
    showPurchases();
    syncState();
}

// syncState goes last because it reads the inactive tick that showRecord sets.
void TfrmClienteTDM::afterMove()
{
    showRecord();
    showPurchases();
    syncState();
}

// Overwrites all the data boxes from the record, so typed text that takeFields has not yet copied
// is lost.
void TfrmClienteTDM::showRecord()
{
    const TfrmClienteVAREJORules& r = m_rules.record();
    auto f = [&r](const char* column) { return r.field(QString::fromLatin1(column)); };
    txtCodigo->setText(text(f("Codcli")));
    txtNome->setText(text(f("Nomcli")));
    // The visible name box is tied to Nomfan; Nomcli goes to the hidden txtNome above.
    txtResponsavel->setText(text(f("Nomfan")));
    inputboxes::show(txtcpf, text(f("Cpf")));
    inputboxes::show(txtFone1, text(f("Fon1")));
    inputboxes::show(txtFone2, text(f("Fon2")));
    txtEmail->setText(text(f("Email")));
    txtDia->setText(text(f("Diaanv")));
    txtMes->setText(text(f("Mesanv")));
    txtAno->setText(text(f("Anoanv")));
    txtObs->setPlainText(text(f("ObsCliente")));
    // Only 1 counts as inactive; null converts to 0 and leaves the box unticked.
    chkInativo->setChecked(f("Inativo").toInt() == 1);
    inputboxes::show(txtDtaInativo, dateText(f("DtaInativo")));
    txtMotivoInativo->setText(text(f("MotivoInativo")));
    txtDtacad->setText(dateText(f("Dtacad")));
    txtDtaatu->setText(dateText(f("Dtaatu")));
}

// Outside editing this does nothing, so the record cannot be changed by accident from the boxes.
void TfrmClienteTDM::takeFields()
{
    TfrmClienteVAREJORules& r = m_rules.record();
    if (!r.editing())
        return;
    // only what differs from the record is written
    auto put = [&r](const char* column, const QVariant& v) {
        const QString c = QString::fromLatin1(column);
        // Comparing as text makes null equal to empty, so an untouched blank box leaves a null
        // column alone. A day stored as 5 and typed as "05" becomes the number 5, compares as "5"
        // and is not written.
        if (text(r.field(c)) != text(v))
            r.setField(c, v);
    };
    // An empty box becomes null, not 0, so a missing birthday stays missing.
    auto number = [](const QLineEdit* e) { return e->text().trimmed().isEmpty() ? QVariant() : QVariant(e->text().trimmed().toInt()); };
    auto optional = [](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(t); };
    // Since the upper-case form is compared, a stored name with small letters differs from it and
    // is rewritten even if nobody touched it.
    put("Nomcli", optional(txtNome->text().toUpper()));
    put("Nomfan", optional(txtResponsavel->text()));
    put("Cpf", optional(inputboxes::stored(txtcpf)));
    put("Fon1", optional(inputboxes::stored(txtFone1)));
    put("Fon2", optional(inputboxes::stored(txtFone2)));
    put("Email", optional(txtEmail->text()));
    put("Diaanv", number(txtDia));
    put("Mesanv", number(txtMes));
    put("Anoanv", number(txtAno));
    put("ObsCliente", optional(txtObs->toPlainText()));
    // Compared as yes or no, so a null column with an empty tick counts as unchanged and is not
    // turned into 0.
    if (chkInativo->isChecked() != (r.field(QStringLiteral("Inativo")).toInt() == 1))
        r.setField(QStringLiteral("Inativo"), chkInativo->isChecked() ? 1 : 0);
    // Text that is no valid date is treated as an empty box: the column becomes null unless it
    // already is.
    const QDate since = inputboxes::dateOf(inputboxes::typed(txtDtaInativo));
    // Only the day is compared, so a stored time of day survives while the date is unchanged; a
    // new date is stored as the start of that day.
    if (dateText(r.field(QStringLiteral("DtaInativo"))) != (since.isValid() ? since.toString(QStringLiteral("dd/MM/yyyy")) : QString()))
        r.setField(QStringLiteral("DtaInativo"), since.isValid() ? QVariant(since.startOfDay()) : QVariant());
    put("MotivoInativo", optional(txtMotivoInativo->text()));
}

void TfrmClienteTDM::syncState()
{
    const TfrmClienteVAREJORules& r = m_rules.record();
    customerui::applyButtons({cmdnovo, cmdeditar, cmdSalvar, cmdCancelar, cmdExcluir, cmdfechar}, r.buttons());
    // The list type is spelled out because the widgets have different classes and a bare braced
    // list could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{chkInativo, txtNome, txtResponsavel, txtcpf, txtFone1, txtFone2, txtEmail, txtDia, txtMes,
                                                      txtAno, txtObs})
        w->setEnabled(r.editing());
    const bool inactive = chkInativo->isChecked();
    txtDtaInativo->setEnabled(inactive);
    txtMotivoInativo->setEnabled(inactive);
    // Browsing is closed while editing, because a move repaints the boxes and would drop what was
    // typed.
    for (QPushButton* p : {cmdPrimeiro, cmdAnterior, cmdProximo, cmdUltimo})
        p->setEnabled(!r.editing());
}

// The grid's row serves as the index into qrListaCompras. This holds because showPurchases fills
// the grid in that order, so the grid must not be sorted, nor the history reread without redrawing
// it. `payments` picks the payment view over the items.
void TfrmClienteTDM::openPurchase(bool payments)
{
    customerui::openPurchaseView(this, m_rules.purchases().qrListaCompras(), grdCompras->currentRow(), payments, txtNome->text(),
                                 txtCodigo->text());
}

void TfrmClienteTDM::reprintPurchase()
{
    customerui::reprintPurchase(this, m_rules.purchases().qrListaCompras(), grdCompras->currentRow(), txtNome->text(), txtCodigo->text());
}

// F2 opens the items, F3 the payments and F6 the reprint. Returning true keeps the key from the
// grid.
bool TfrmClienteTDM::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdCompras && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_F2 || key == Qt::Key_F3) {
            openPurchase(key == Qt::Key_F3);
            return true;
        }
        if (key == Qt::Key_F6) {
            reprintPurchase();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Draws the rows the rules already hold and queries nothing itself; for fresh data
// Atualiza_Historico_Cliente has to run first.
void TfrmClienteTDM::showPurchases()
{
    const TfrmClienteVAREJOTabs& p = m_rules.purchases();
    const RowSet& rows = p.qrListaCompras();
    grdCompras->setRowCount(rows.count());
    for (int i = 0; i < rows.count(); ++i) {
        const QSqlRecord& r = rows.rows.at(i);
        // A null value leaves its cell blank, so it can be told from a purchase of zero.
        const QString cells[] = {text(r.value(QStringLiteral("Numnfi"))), dateText(r.value(QStringLiteral("Dtanfi"))),
                                 text(r.value(QStringLiteral("Horven"))), text(r.value(QStringLiteral("Codloj"))),
                                 r.value(QStringLiteral("Vlrnfi")).isNull() ? QString()
                                                                            : Money::fromDb(r.value(QStringLiteral("Vlrnfi"))).format()};
        // The table takes ownership of each item and deletes the one it replaces, so filling it
        // again does not leak.
        for (int c = 0; c < 5; ++c)
            grdCompras->setItem(i, c, new QTableWidgetItem(cells[c]));
    }
    customerui::showBalances(p, lblSaldos, lblSaldoTotal);
}

// The text is passed as it stands in the box, so under a mask it includes the separators: the
// digits 12345678901 go out as "123.456.789-01". With no hits the current customer stays.
void TfrmClienteTDM::runSearch()
{
    const int n = customerui::runSearch(m_rules.record(), TfrmClienteVAREJORules::SearchBy(cbPesquisa->currentIndex()), txtPesquisa->text(),
                                        grdPesquisa);
    // the first hit becomes the current customer
    if (n > 0 && m_rules.TakeSearchRow(0))
        afterMove();
}
