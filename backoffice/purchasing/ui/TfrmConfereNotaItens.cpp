/*
 * Runs two dialogs for checking the goods of a note against its lines: a lot picker and the
 * check-in screen that opens it. The screen holds no counting logic; key presses and buttons go to
 * the checkin::NoteCheckIn object in m_rules, and showLines() and showState() then redraw the grid
 * and controls from what that object reports. SetDocumentToCheck() must come before the dialog is
 * shown, because showEvent() loads the document through m_rules and does nothing without it.
 * ReadCode() hands the rules a callback, so the lot picker opens when they ask for one.
 */
#include "backoffice/purchasing/ui/TfrmConfereNotaItens.h"

#include "backoffice/general/ui/PickerDialogs.h"
#include "core/AppPaths.h"
#include "core/Db.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"
#include "core/Tmsn.h"
#include "core/Tparametro.h"
#include "report/ReportDocument.h"
#include "report/ui/ReportPrinter.h"

#include <QApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
// Shared by the lot grid and the item grid so that both show quantities in one pattern; the
// printout uses its own pattern without the decimal part.
QString quantity(Money m) { return m.format(u"###,###,##0.###"); }
} // namespace

// ------------------------------------------------------------------ lot choice

TfrmSelecionarLoteCheckIn::TfrmSelecionarLoteCheckIn(TNucleo& nucleo, const QString& code, QWidget* parent) : QDialog(parent)
{
    setObjectName(u"frmSelecionarLoteCheckIn"_s);
    setWindowTitle(u"Selecionar Lote"_s);
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"SELECIONAR LOTE"_s);
    title->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    layout->addWidget(title);
    grid = new QTableWidget(0, 3);
    grid->setHorizontalHeaderLabels({u"CodPrd"_s, u"IdLote"_s, u"Estoque"_s});
    grid->setColumnWidth(0, 120);
    grid->setColumnWidth(1, 120);
    grid->setColumnWidth(2, 40);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->hide();
    // The filter sees Enter before the table does, which is how a row is chosen without any button
    // in this dialog.
    grid->installEventFilter(this);
    layout->addWidget(grid, 1);
    layout->addWidget(new QLabel(u"ENTER - Selecionar Lote"_s));
    // With an empty code the widgets already exist but the grid gets no rows, so nothing can be
    // picked and chosen() stays empty.
    if (code.isEmpty()) {
        prompts::warning(u"Produto não informado!"_s);
        return;
    }
    // The one code is bound twice, since the caller may hold either a barcode or a product code.
    // Ordering by idLote decides which lot ends up preselected below.
    const QList<QSqlRecord> rows = db::fetchAll(nucleo.conexao().GetAdoConnection(),
                                                u"SELECT CodigoBarras, idLote, Qtd FROM tbLoteProduto WHERE CodigoBarras = ? OR "
                                                "CodigoProduto = ? ORDER BY idLote"_s,
                                                {code, code});
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(rows.at(r).value(0).toString()));
        grid->setItem(r, 1, new QTableWidgetItem(rows.at(r).value(1).toString()));
        grid->setItem(r, 2, new QTableWidgetItem(quantity(Money::fromDb(rows.at(r).value(2)))));
    }
    // eventFilter() accepts Enter only with a current row, so the first lot is made current and
    // can be taken at once.
    if (!rows.isEmpty())
        grid->setCurrentCell(0, 0);
}

// Sole place where m_chosen is set. Closing the dialog any other way leaves it empty, and callers
// read that as no lot chosen.
bool TfrmSelecionarLoteCheckIn::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grid && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid->currentRow() >= 0) {
            // Column 1 is the idLote column filled by the constructor; moving columns there means
            // changing this index too. The text is taken before accept() ends the dialog.
            m_chosen = grid->item(grid->currentRow(), 1)->text();
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// ------------------------------------------------------------------ check-in

TfrmConfereNotaItens::TfrmConfereNotaItens(TNucleo& nucleo, QWidget* parent) : QDialog(parent), m_nucleo(nucleo)
{
    setObjectName(u"frmConfereNotaItens"_s);
    // the suite's caption, as the other stock screens and every message box
    setWindowTitle(Tmsn::defaultCaption());
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(u"CONFERÊNCIA"_s);
    title->setStyleSheet(u"font-weight: bold; font-size: 14pt;"_s);
    layout->addWidget(title);
    auto* top = new QHBoxLayout;
    // Puts a caption above its widget as one column of the top row, so the order of the calls
    // below is the order from left to right.
    const auto field = [&](const QString& caption, QWidget* w) {
        auto* col = new QVBoxLayout;
        col->addWidget(new QLabel(caption));
        col->addWidget(w);
        top->addLayout(col);
    };
    edtPedido = new QLineEdit;
    edtPedido->setEnabled(false);
    edtData = new QLineEdit;
    edtData->setEnabled(false);
    lblTipoDoc = new QLabel;
    edtCodigo = new QLineEdit;
    edtCodigo->setMaxLength(20);
    edtCodigo->setStyleSheet(u"background: yellow;"_s);
    // Enter, "*" and F7 are handled in eventFilter(). If Enter were let through, QDialog could
    // press one of the auto-default buttons instead of reading the code.
    edtCodigo->installEventFilter(this);
    edtQtd = new QLineEdit(u"1"_s);
    // Display only: the quantity is changed by typing a number in the code field and ending it
    // with "*".
    edtQtd->setEnabled(false);
    field(u"PEDIDO"_s, edtPedido);
    field(u"DATA"_s, edtData);
    field(u"TIPO"_s, lblTipoDoc);
    field(u"CÓDIGO"_s, edtCodigo);
    field(u"QTD."_s, edtQtd);
    btnConferir = new QPushButton(u"Conferir"_s);
    btnPrint = new QPushButton(u"Imprimir"_s);
    top->addWidget(btnConferir);
    top->addWidget(btnPrint);
    layout->addLayout(top);
    lblDestinatario = new QLabel(u"DESTINATÁRIO"_s);
    lblEndereco = new QLabel(u"ENDEREÇO"_s);
    layout->addWidget(lblDestinatario);
    layout->addWidget(lblEndereco);
    pnlErroItem = new QWidget;
    pnlErroItem->setStyleSheet(u"background: #c00000; color: white;"_s);
    auto* alert = new QVBoxLayout(pnlErroItem);
    auto* alertTitle = new QLabel(u"ALERTA"_s);
    alertTitle->setStyleSheet(u"font-weight: bold; font-size: 14pt;"_s);
    lblMensagem = new QLabel;
    lblMensagem->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    btnStop = new QPushButton(u"Parar"_s);
    alert->addWidget(alertTitle);
    alert->addWidget(lblMensagem);
    alert->addWidget(btnStop);
    // Stays hidden until showState() finds the rules in the Alert state.
    pnlErroItem->hide();
    layout->addWidget(pnlErroItem);
    grditens = new QTableWidget(0, 6);
    grditens->setHorizontalHeaderLabels({u"Código"_s, u"Produto"_s, u"Qtd.Disp."_s, u"Qtd.Ped"_s, u"Qtd.Conf."_s, u"Und."_s});
    grditens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grditens->setSelectionBehavior(QAbstractItemView::SelectRows);
    grditens->verticalHeader()->hide();
    grditens->installEventFilter(this);
    layout->addWidget(grditens, 1);
    layout->addWidget(new QLabel(u"    F7 - Importar TXT"_s));
    connect(btnConferir, &QPushButton::clicked, this, &TfrmConfereNotaItens::Confirm);
    connect(btnPrint, &QPushButton::clicked, this, &TfrmConfereNotaItens::Print);
    connect(btnStop, &QPushButton::clicked, this, &TfrmConfereNotaItens::Stop);
    resize(900, 560);
}

TfrmConfereNotaItens::~TfrmConfereNotaItens() = default;

// Prepares the screen for one document. Calling it again replaces m_rules, and with it whatever
// the earlier object had counted. Nothing is loaded yet; that waits for showEvent().
void TfrmConfereNotaItens::SetDocumentToCheck(const checkin::Document& document)
{
    m_doc = document;
    // Built from the member copy made just above, so the caller's document may go away after this
    // call.
    m_rules = std::make_unique<checkin::NoteCheckIn>(m_nucleo, m_doc);
}

// Fills the screen when the program shows it. Spontaneous show events come from the window system,
// for example on restoring a minimised window, and are skipped so that they do not call Load() in
// the middle of a count.
void TfrmConfereNotaItens::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (e->spontaneous() || !m_rules)
        return;
    lblTipoDoc->setText(checkin::KindText(m_doc.status));
    edtPedido->setText(m_doc.number);
    edtData->setText(m_doc.date.date().toString(u"dd/MM/yyyy"_s));
    // Has to run before the texts, lines and state are read from m_rules below.
    m_rules->Load();
    lblDestinatario->setText(m_rules->partiesText());
    lblEndereco->setText(m_rules->addressText());
    showLines();
    showState();
    // showState() can switch printing off but never on, so the starting value is set here, after
    // it.
    btnPrint->setEnabled(m_rules->state() == checkin::NoteCheckIn::State::Loaded);
    if (m_rules->readingAllowed())
        edtCodigo->setFocus();
}

// Rebuilds the whole grid from the rules' lines. setItem() deletes the item it replaces, so
// repeated calls leave no old cells behind.
void TfrmConfereNotaItens::showLines()
{
    const QList<checkin::Line>& lines = m_rules->lines();
    grditens->setRowCount(int(lines.size()));
    const bool transfer = m_doc.status == 2;
    const QString finished = m_nucleo.parametro().GetIdEstoqueAcabado();
    for (int r = 0; r < lines.size(); ++r) {
        const checkin::Line& l = lines.at(r);
        const QStringList cells{l.code, l.description, quantity(l.available), quantity(l.expected), quantity(l.counted), l.unit};
        // red where the count differs (and, for a transfer of the finished
        // goods' store, where the stock does not cover it)
        bool red = l.counted != l.expected;
        // Example: 10 expected and 8 counted is red at once. With 10 expected, 10 counted and 6
        // available, the line turns red only for a document of status 2 whose store equals the
        // finished goods' store.
        if (transfer && !red)
            red = l.expected > l.available && m_doc.store == finished;
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells.at(c));
            item->setForeground(red ? QColor(Qt::red) : QColor(Qt::black));
            // Columns 2 to 4 are the three quantities; the test follows the order of the cells
            // list above.
            if (c >= 2 && c <= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            grditens->setItem(r, c, item);
        }
    }
    // Taken from the rules rather than from what was typed, so after a read the box shows the
    // quantity they now hold.
    edtQtd->setText(QString::number(m_rules->quantity().units()));
}

// Turns the rules' state into enabled and visible controls. Codes can be typed only in Loaded; the
// grid is closed in Alert and Blocked; "Conferir" also needs found(). Call it after any step that
// may change the state.
void TfrmConfereNotaItens::showState()
{
    const checkin::NoteCheckIn::State s = m_rules->state();
    const bool alert = s == checkin::NoteCheckIn::State::Alert;
    pnlErroItem->setVisible(alert);
    lblMensagem->setText(m_rules->alert());
    edtCodigo->setEnabled(s == checkin::NoteCheckIn::State::Loaded);
    grditens->setEnabled(!alert && s != checkin::NoteCheckIn::State::Blocked);
    btnConferir->setEnabled(m_rules->found() && s == checkin::NoteCheckIn::State::Loaded);
    if (alert) {
        btnPrint->setEnabled(false);
        if (m_nucleo.parametro().GetGeralAtivaSonsSistema())
            QApplication::beep();
        // The code field has just been disabled, so focus moves to "Parar" and the alert can be
        // answered from the keyboard.
        btnStop->setFocus();
    }
}

// Passes the typed code to the rules and redraws. Trimming serves the emptiness test alone; the
// rules receive the text as typed.
void TfrmConfereNotaItens::ReadCode()
{
    const QString text = edtCodigo->text();
    if (text.trimmed().isEmpty() || !m_rules)
        return;
    // The rules call this back when they need a lot for a code. An empty optional tells them the
    // dialog was left without a choice, which is distinct from a lot id.
    m_rules->ReadCode(text, [this](const QString& code) -> std::optional<QString> {
        TfrmSelecionarLoteCheckIn choice(m_nucleo, code, this);
        pickers::shower()(choice);
        if (choice.chosen().isEmpty())
            return std::nullopt;
        return choice.chosen();
    });
    // Cleared whatever the outcome, so the next code starts in an empty field.
    edtCodigo->clear();
    showLines();
    showState();
}

// Answers an alert. The rules decide whether the check-in ends here (true closes the dialog) or
// reading goes on.
void TfrmConfereNotaItens::Stop()
{
    if (!m_rules)
        return;
    const bool closes = m_rules->Stop();
    showState();
    if (closes) {
        accept();
        return;
    }
    // Works because showState() ran first: a disabled field cannot take the focus, and the alert
    // had disabled it.
    edtCodigo->setFocus();
    edtCodigo->selectAll();
}

// Repeats the found() test behind the button's enabled state, because this public method can also
// be called directly.
void TfrmConfereNotaItens::Confirm()
{
    if (!m_rules || !m_rules->found())
        return;
    const checkin::NoteCheckIn::Confirmation c = m_rules->Confirm();
    // An alert keeps the dialog open with the panel showing; the other results close it as
    // accepted.
    if (c == checkin::NoteCheckIn::Confirmation::Alerted) {
        showState();
        return;
    }
    btnPrint->setEnabled(c == checkin::NoteCheckIn::Confirmation::Checked);
    accept();
}

// Lays the counted lines out as an A4 report and opens it in a preview, with the printer picked
// beforehand. Quantities come straight from the rules, not from the grid's text.
void TfrmConfereNotaItens::Print()
{
    if (!m_rules)
        return;
    QString printer;
    pickers::SelectPrinter(this, &printer);
    report::Document doc = report::Document::a4Portrait();
    doc.title = u"ITENS CONFERIDOS"_s;
    const report::TextStyle plain = report::textStyle(8);
    const report::TextStyle bold = report::textStyle(8, true);
    const report::TextStyle right = report::textStyle(8, false, report::Align::Right);
    const report::TextStyle boldRight = report::textStyle(8, true, report::Align::Right);
    // Taken once, so the pages of one printout carry the same time.
    const QDateTime now = QDateTime::currentDateTime();
    // Draws the head of a page. Columns adjoin: code 10 to 35, description 35 to 130, unit to 142,
    // then 161, 180 and 200. The row loop below repeats these positions, so change both together.
    // The rule lies at top + 18.5, inside the 20 returned as the head's height.
    report::BandFlow flow(doc, 10, 12, [&](report::Page& p, double top) {
        p.text({10, top, 190, 7}, doc.title, report::textStyle(12, true, report::Align::Center));
        p.text({10, top + 7, 100, 5}, now.toString(u"dd/MM/yyyy HH:mm:ss"_s), plain);
        p.text({150, top + 7, 50, 5}, u"Página {PAGE}"_s, right);
        const double h = top + 13;
        p.text({10, h, 25, 5}, u"CÓDIGO"_s, bold);
        p.text({35, h, 95, 5}, u"DESCRIÇÃO"_s, bold);
        p.text({130, h, 12, 5}, u"UND"_s, bold);
        p.text({142, h, 19, 5}, u"DISP."_s, boldRight);
        p.text({161, h, 19, 5}, u"PED."_s, boldRight);
        p.text({180, h, 20, 5}, u"CONF."_s, boldRight);
        p.line({10, h + 5.5}, {200, h + 5.5});
        return 20.0;
    });
    double y = 0;
    for (const checkin::Line& l : m_rules->lines()) {
        // Asks for room for a row 5 high and gets back the page and its y. The page is fetched per
        // line because a row may fall on a new one.
        report::Page& p = flow.place(5, y);
        p.text({10, y, 25, 5}, l.code, plain);
        p.text({35, y, 95, 5}, l.description, plain);
        p.text({130, y, 12, 5}, l.unit, plain);
        p.text({142, y, 19, 5}, l.available.format(u"###,###,##0"), right);
        p.text({161, y, 19, 5}, l.expected.format(u"###,###,##0"), right);
        p.text({180, y, 20, 5}, l.counted.format(u"###,###,##0"), right);
    }
    reportui::ReportPreview preview(doc, this);
    preview.setObjectName(u"TfrmRelConfereNotaItens"_s);
    preview.setWindowTitle(u"Preview Conferência"_s);
    preview.setPrinterName(printer);
    pickers::shower()(preview);
}

// Reads a collector file into the rules and redraws. A cancelled file dialog gives an empty path;
// then nothing is imported and the screen is merely refreshed.
void TfrmConfereNotaItens::ImportFile(const QString& path)
{
    if (!m_rules)
        return;
    prompts::responder().showWait(u"Aguarde..."_s);
    // Closes the wait message when the function is left, also when the import throws.
    struct CloseWait {
        ~CloseWait() { prompts::responder().closeWait(); }
    } closeWait;
    if (!path.isEmpty())
        m_rules->ImportCollectorFile(path);
    showLines();
    showState();
}

// Keyboard handling for the code field and the item grid. Until a document is set, keys pass
// through unhandled.
bool TfrmConfereNotaItens::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::KeyPress && m_rules) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (watched == edtCodigo) {
            // Tests the text, not the key code, so "*" works from the keypad or any layout.
            // Example: "12" then "*" offers 12 to SetQuantity(); if accepted, the quantity box
            // shows 12. The field is emptied either way, ready for the code, and the "*" itself
            // never enters it.
            if (k->text() == u"*"_s) {
                if (m_rules->SetQuantity(edtCodigo->text()))
                    edtQtd->setText(edtCodigo->text().trimmed());
                edtCodigo->clear();
                return true;
            }
            if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
                ReadCode();
                return true;
            }
            // Tied to the code field, so the import cannot be started while an alert keeps that
            // field disabled.
            if (k->key() == Qt::Key_F7) {
                ImportFile(QFileDialog::getOpenFileName(this, u"Selecione o Arquivo a ser Importado"_s, apppaths::programFolder(),
                                                        u"Arquivos TXT (*.txt);;Todos os Arquivos (*.*)"_s));
                return true;
            }
        }
        if (watched == grditens && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            // Enter on a line asks the rules about that line's lot; an empty answer means there is
            // nothing to tell the user.
            const QString warning = m_rules->CheckRowLot(grditens->currentRow());
            if (!warning.isEmpty())
                prompts::warning(warning);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
