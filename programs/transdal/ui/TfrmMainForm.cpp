/*
 * Builds the console window and its dialogs, whose buttons and ten-second timer start the exports,
 * imports, backups and schedules. The window turns its boxes and period into arguments for
 * Console, and the runs report back through callbacks that it hangs on the TdtmDB it shares with
 * them. Calls are made on the interface thread, so the callbacks let the window repaint, and the
 * timer rests during a tick or while the schedule list is open. The output folder is shared state
 * too: the export dialog sets it, import and backup read it, and closing the window writes it to
 * the ini.
 */
#include "programs/transdal/ui/TfrmMainForm.h"

#include "backoffice/shell/SelfUpdate.h"
#include "backoffice/shell/ui/ErrorHandler.h"
#include "core/AppPaths.h"
#include "core/DataFolder.h"
#include "core/Db.h"
#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/ui/FormKeys.h"
#include "core/Tconexao.h"
#include "core/Tparametro.h"
#include "nfce/NFCeConsole.h"
#include "nfce/ui/TfrmLoginNFCe.h"
#include "programs/transdal/Backup.h"
#include "programs/transdal/Scheduler.h"
#include "programs/transdal/TransferRuns.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QSqlRecord>
#include <QStatusBar>
#include <QIcon>
#include <QStyle>
#include <QIntValidator>
#include <QSystemTrayIcon>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

using namespace transdal;

namespace transdalui {

// Asks for a folder and the receiving stores, for an export or a backup. An accepted dialog ends
// with code 99 and not with QDialog::Accepted, so callers must compare with 99; a cancel gives
// another value. The OK handler keeps a reference to dm, which has to outlive the dialog.
TfrmExportar::TfrmExportar(TdtmDB& dm, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Exportação"));
    // Missing parent folders are created as well. This happens on opening, so the folder exists
    // even if the user then cancels.
    QDir().mkpath(dm.settings().outputFolder);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Caminho para Exportação"), this));
    exportaSaida = new QLineEdit(dm.settings().outputFolder, this);
    exportaSaida->setObjectName(QStringLiteral("exportaSaida"));
    v->addWidget(exportaSaida);
    v->addWidget(new QLabel(QStringLiteral("Destinatário da Exportação"), this));
    lstLojas = new QListWidget(this);
    // The own store is left out, so it can't be ticked as a receiver.
    const QList<QSqlRecord> rows = db::fetchAll(dm.db(), QStringLiteral("SELECT Codemp, Nomfan FROM Empresas WHERE Codemp <> ? ORDER BY Codemp"), {dm.ownCode()});
    for (const QSqlRecord& r : rows) {
        auto* item = new QListWidgetItem(r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString(), lstLojas);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws a check box only for an item that holds a check state; the flag alone would
        // show none.
        item->setCheckState(Qt::Unchecked);
    }
    v->addWidget(lstLojas);
    chkTodas = new QCheckBox(QStringLiteral("Todas empresas"), this);
    // Works one way: it overwrites the single ticks, but ticking stores by hand doesn't move it.
    // The list is what counts, since destinations() reads nothing else.
    connect(chkTodas, &QCheckBox::toggled, this, [this](bool on) {
        for (int i = 0; i < lstLojas->count(); ++i)
            lstLojas->item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    });
    v->addWidget(chkTodas);
    chkFtp = new QCheckBox(QStringLiteral("Enviar por FTP"), this);
    v->addWidget(chkFtp);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    v->addWidget(ok);
    connect(ok, &QPushButton::clicked, this, [this, &dm] {
        if (exportaSaida->text().trimmed().isEmpty()) {
            prompts::warning(QStringLiteral("Caminho Inválido"));
            reject();
            return;
        }
        // As with an empty folder, reject() closes the dialog after the warning, and the caller
        // treats it as a cancel.
        if (destinations().isEmpty()) {
            prompts::warning(QStringLiteral("Destinatário Inválido"));
            reject();
            return;
        }
        // Stored only after both checks, so a cancelled or refused dialog leaves the shared folder
        // as it was.
        dm.settings().outputFolder = exportaSaida->text().trimmed();
        done(99);
    });
    // Enter walks the folder, the stores and the boxes; "OK" goes when pressed
    formkeys::EnterMovesOn(this);
}

// Gets the store codes back from the captions, in list order: "0003 - Loja" gives "0003". The
// constructor must therefore keep the code first in the caption, and codes must be four characters
// long.
QStringList TfrmExportar::destinations() const
{
    QStringList out;
    for (int i = 0; i < lstLojas->count(); ++i)
        if (lstLojas->item(i)->checkState() == Qt::Checked)
            out.append(lstLojas->item(i)->text().left(4));
    return out;
}

bool TfrmExportar::upload() const
{
    return chkFtp->isChecked();
}

// Shows the waiting files, all ticked at first, and on Download fetches and imports those still
// ticked. It closes as accepted even when errors came back, because it has already shown them
// itself. The handler holds console by reference and user as a copy.
TFormVerificaFTP::TFormVerificaFTP(Console& console, const QStringList& names, const QString& user, QWidget* parent)
    : QDialog(parent, Qt::Tool)
{
    setFixedSize(410, 306);
    auto* v = new QVBoxLayout(this);
    v->addWidget(new QLabel(QStringLiteral("Arquivos disponíveis para Download"), this));
    chkArquivosFTP = new QListWidget(this);
    for (const QString& n : names) {
        auto* item = new QListWidgetItem(n, chkArquivosFTP);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    v->addWidget(chkArquivosFTP);
    // The Brazilian locale groups thousands with a dot, so 1234 files read "1.234".
    lblTotal = new QLabel(QStringLiteral("Total: ") + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(names.size()), this);
    v->addWidget(lblTotal);
    auto* h = new QHBoxLayout;
    auto* download = new QPushButton(QStringLiteral("Download"), this);
    download->setToolTip(QStringLiteral("Baixa Arquivos de Dados"));
    auto* apagar = new QPushButton(QStringLiteral("Apagar"), this);
    apagar->setToolTip(QStringLiteral("Apagar Arquivos do FTP"));
    apagar->setEnabled(false);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    sair->setToolTip(QStringLiteral("Cancela a Operação"));
    h->addWidget(download);
    h->addWidget(apagar);
    h->addWidget(sair);
    v->addLayout(h);
    connect(sair, &QPushButton::clicked, this, &QDialog::reject);
    connect(download, &QPushButton::clicked, this, [this, &console, user] {
        // Hiding also ends the modal loop, but exec() can't return before this handler does, so
        // the dialog, a local of receiveFromFtp, is still alive while the ticks are read and the
        // files processed.
        hide();
        QStringList ticked;
        for (int i = 0; i < chkArquivosFTP->count(); ++i)
            if (chkArquivosFTP->item(i)->checkState() == Qt::Checked)
                ticked.append(chkArquivosFTP->item(i)->text());
        // An empty result means success; otherwise the messages are shown together, one to a line.
        const QStringList errors = console.downloadAndImport(ticked, user, apppaths::dataFolder());
        if (errors.isEmpty())
            prompts::info(QStringLiteral("Download concluído com Sucesso."));
        else
            prompts::error(errors.join(QLatin1Char('\n')), QStringLiteral("Operação interrompida"));
        accept();
    });
}

// Fills the fields from record when record.edit is set, and from defaults otherwise: remote
// connection, import, daily every 60 minutes, starting in an hour. Nothing is written until
// btnAddAgendamentoClick collects the fields into a new TAgendamento.
TFormAgendamento::TFormAgendamento(TdtmDB& dm, const TAgendamento& record, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_record(record)
{
    setWindowTitle(QStringLiteral("Agendamento"));
    auto* form = new QGridLayout(this);
    int row = 0;
    form->addWidget(new QLabel(QStringLiteral("Título para o Agendamento"), this), row, 0);
    edtAlias = new QLineEdit(record.title, this);
    edtAlias->setMaxLength(30);
    form->addWidget(edtAlias, row++, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Local e Empresa"), this), row, 0);
    cmbDestino = new QComboBox(this);
    // The entry for all stores has a four-character code too, so the same left(4) that reads a
    // store's code yields "000X" here.
    cmbDestino->addItem(QStringLiteral("000X - TODAS AS LOJAS"));
    for (const QSqlRecord& r : db::fetchAll(dm.db(), QStringLiteral("SELECT Codemp, Razsoc FROM Empresas WHERE Codemp <> ? ORDER BY Codemp"), {dm.ownCode()}))
        cmbDestino->addItem(r.value(0).toString() + QStringLiteral(" - ") + r.value(1).toString());
    // A new schedule, or a destination matching no entry, stays on the first one, "000X".
    for (int i = 0; i < cmbDestino->count(); ++i)
        if (record.edit && cmbDestino->itemText(i).left(4) == record.destination)
            cmbDestino->setCurrentIndex(i);
    form->addWidget(cmbDestino, row, 1);
    edtPasta = new QLineEdit(record.edit ? record.folder : dm.settings().outputFolder, this);
    form->addWidget(edtPasta, row++, 2, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Conexão"), this), row, 0);
    cmbConexao = new QComboBox(this);
    cmbConexao->addItems({QStringLiteral("Local"), QStringLiteral("Remota")});
    // The position in the list is the stored value, 0 for Local and 1 for Remota, so the items
    // can't be reordered without changing the meaning of saved schedules.
    cmbConexao->setCurrentIndex(record.edit ? record.connection : 1);
    form->addWidget(cmbConexao, row, 1);
    form->addWidget(new QLabel(QStringLiteral("Tipo de operação"), this), row, 2);
    cmbOperacao = new QComboBox(this);
    cmbOperacao->addItems({QStringLiteral("Importar"), QStringLiteral("Exportar")});
    // Again the position is the stored code: 0 imports, 1 exports. A value other than 1 opens as
    // an import.
    cmbOperacao->setCurrentIndex(record.edit && record.operation == 1 ? 1 : 0);
    form->addWidget(cmbOperacao, row++, 3);
    form->addWidget(new QLabel(QStringLiteral("Frequência"), this), row, 0);
    cmbFrequencia = new QComboBox(this);
    // This order is shared by boxes, dates and times and by the branches in
    // btnAddAgendamentoClick: 0 daily, 1 weekly, 2 monthly, 3 once. A new frequency has to be
    // added in all of them.
    cmbFrequencia->addItems({QStringLiteral("Diário"), QStringLiteral("Semanal"), QStringLiteral("Mensal"), QStringLiteral("Única vez")});
    cmbFrequencia->setCurrentIndex(record.edit && record.kind >= 0 ? record.kind : 0);
    form->addWidget(cmbFrequencia, row, 1);
    ++row;
    // a box per frequency, its number field and the label that follows the value
    const auto numberBox = [&](const QString& title, QLineEdit*& field, QLabel*& label, const QString& one, const QString& many,
                               int value) {
        // Here field and label are references to the caller's member pointers, so creating the
        // widgets also sets edtMinutos and lblMinutos, or their weekly and monthly counterparts.
        auto* box = new QGroupBox(title, this);
        auto* h = new QHBoxLayout(box);
        h->addWidget(new QLabel(QStringLiteral("A cada"), box));
        field = new QLineEdit(box);
        field->setValidator(new QIntValidator(0, 9999, field));
        // Zero or less leaves the field blank; the saving step turns blank text into a number
        // through minutesField, weeksField or monthsField.
        if (value > 0)
            field->setText(QString::number(value));
        label = new QLabel(box);
        // Captures copies of the pointers and captions, because it runs on later edits, when the
        // helper's own parameters are gone. Blank text converts to 0, so blank, 0 and 1 take the
        // singular and 2 takes the plural.
        const auto relabel = [field, label, one, many] { label->setText(field->text().toInt() < 2 ? one : many); };
        connect(field, &QLineEdit::textChanged, box, relabel);
        relabel();
        h->addWidget(field);
        h->addWidget(label);
        return box;
    };
    // each box has its own date and its own time, the time under the box's caption
    const QTime editedTime = record.edit ? record.dataagd.time() : QTime::currentTime().addSecs(3600);
    const auto whenFields = [&](QWidget* box, int index, const QString& timeCaption) {
        // The box must already have a horizontal layout, since the result is used unchecked.
        // numberBox makes one for the first three boxes, and the once box gets an empty one before
        // this runs.
        auto* h = qobject_cast<QHBoxLayout*>(box->layout());
        dates[size_t(index)] = new QDateEdit(QDate::currentDate(), box);
        dates[size_t(index)]->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        dates[size_t(index)]->setCalendarPopup(true);
        // editing plans again from today at the schedule's own time; a once
        // schedule starts again at now plus one hour
        const bool ownTime = record.edit && record.kind == index && index != 3;
        // Editing a weekly schedule set for 08:30 at 14:10 shows 08:30 in the weekly box and 15:10
        // in the other three.
        times[size_t(index)] = new QTimeEdit(ownTime ? editedTime : QTime::currentTime().addSecs(3600), box);
        times[size_t(index)]->setDisplayFormat(QStringLiteral("HH:mm"));
        timeCaptions[size_t(index)] = new QLabel(timeCaption, box);
        h->addSpacing(12);
        h->addWidget(dates[size_t(index)]);
        h->addWidget(timeCaptions[size_t(index)]);
        h->addWidget(times[size_t(index)]);
        h->addStretch();
    };
    // The daily interval is kept as a fraction of a day, and 1440 is the minutes in a day: 0.0625
    // gives 90. Rounding matters because most minute counts have no exact fraction: 10 minutes
    // held as 0.00694 come to 9.9936 and are shown as 10.
    boxes[0] = numberBox(QStringLiteral("Diária"), edtMinutos, lblMinutos, QStringLiteral("Minuto."), QStringLiteral("Minutos."),
                         record.edit && record.kind == 0 ? qRound(record.diasinc * 1440) : 60);
    boxes[1] = numberBox(QStringLiteral("Semanal"), edtSemanas, lblSemanas, QStringLiteral("semana."), QStringLiteral("semanas."),
                         record.edit && record.kind == 1 ? record.semanasinc : 1);
    boxes[2] = numberBox(QStringLiteral("Mensal"), edtMeses, lblMeses, QStringLiteral("mês."), QStringLiteral("meses."),
                         record.edit && record.kind == 2 ? record.mesesinc : 1);
    boxes[3] = new QGroupBox(QStringLiteral("Única vez"), this);
    // The layout attaches itself to the box passed as its parent, which then owns it, so no
    // pointer needs keeping.
    new QHBoxLayout(boxes[3]);
    whenFields(boxes[0], 0, QStringLiteral("a Partir das"));
    whenFields(boxes[1], 1, QStringLiteral("Ocorre às"));
    whenFields(boxes[2], 2, QStringLiteral("Início da tarefa"));
    whenFields(boxes[3], 3, QStringLiteral("às"));
    // Only a once schedule is held to today or later by its date field; the repeating kinds accept
    // an earlier first date.
    dates[3]->setMinimumDate(QDate::currentDate());
    auto* days = qobject_cast<QHBoxLayout*>(boxes[1]->layout());
    // Index 0 is Monday and 6 is Sunday, for the boxes and for record.weekdays alike. The names
    // hold UTF-8, which "Sáb" needs decoded as such.
    const char* const names[7] = {"Seg", "Ter", "Qua", "Qui", "Sex", "Sáb", "Dom"};
    for (int d = 0; d < 7; ++d) {
        weekdays[size_t(d)] = new QCheckBox(QString::fromUtf8(names[d]), boxes[1]);
        weekdays[size_t(d)]->setChecked(record.weekdays[size_t(d)]);
        days->addWidget(weekdays[size_t(d)]);
    }
    // The four boxes share one grid cell, and showChosen leaves a single one visible. The hidden
    // ones keep what was typed, but saving reads the date, time and interval of the chosen
    // frequency alone.
    for (QWidget* b : boxes)
        form->addWidget(b, row, 0, 1, 4);
    ++row;
    const auto showChosen = [this] {
        for (int i = 0; i < int(boxes.size()); ++i)
            boxes[size_t(i)]->setVisible(i == cmbFrequencia->currentIndex());
    };
    connect(cmbFrequencia, &QComboBox::currentIndexChanged, this, showChosen);
    // Called once by hand, because the current index was set before the signal was connected.
    showChosen();
    auto* tables = new QGroupBox(QStringLiteral("Tabelas"), this);
    auto* g = new QGridLayout(tables);
    int at = 0;
    for (int i = 0; i < kGroupCount; ++i) {
        groups[size_t(i)] = new QCheckBox(Console::caption(i), tables);
        groups[size_t(i)]->setChecked(record.groups[size_t(i)]);
        // the schedule table keeps no flag for these
        if (i == Backup || i == Campanhas || i == Fornecedores) {
            // Hidden and not left out, so that groups holds a valid pointer at each index. The
            // separate counter at advances for shown boxes alone, which keeps the grid free of
            // gaps: the fifth shown box has at 4 and starts row 1.
            groups[size_t(i)]->hide();
            continue;
        }
        g->addWidget(groups[size_t(i)], at / 4, at % 4);
        ++at;
    }
    form->addWidget(tables, row++, 0, 1, 4);
    tabelas = tables;
    // Connected after the starting index is set, so opening the dialog raises no warning about
    // tables; a change of operation does.
    connect(cmbOperacao, &QComboBox::currentIndexChanged, this, &TFormAgendamento::cmbOperacaoChange);
    auto* criar = new QPushButton(QStringLiteral("Criar"), this);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    auto* h = new QHBoxLayout;
    h->addStretch();
    h->addWidget(criar);
    h->addWidget(cancelar);
    form->addLayout(h, row, 0, 1, 4);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);
    connect(criar, &QPushButton::clicked, this, &TFormAgendamento::btnAddAgendamentoClick);
    // Enter walks the boxes; "Criar" saves only when it is pressed
    formkeys::EnterMovesOn(this);
}

// Warns when the operation changes while no shown table is ticked; the first ticked one ends the
// check. It is a reminder and blocks nothing: the new operation stays chosen and Criar can still
// be pressed.
void TFormAgendamento::cmbOperacaoChange()
{
    for (int i = 0; i < kGroupCount; ++i)
        if (i != Backup && i != Campanhas && i != Fornecedores && groups[size_t(i)]->isChecked())
            return;
    prompts::warning(QStringLiteral("Nenhuma tabela selecionada. Selecione as tabelas a serem exportadas para continuar."));
    tabelas->setFocus();
}

// Collects the fields into a new record, plans its run times and then saves it. The id and the
// edit flag come from the record the dialog was opened with, so an edited schedule keeps its
// identity; the origin is this store's own code.
void TFormAgendamento::btnAddAgendamentoClick()
{
    TAgendamento a;
    a.id = m_record.id;
    a.edit = m_record.edit;
    a.title = edtAlias->text();
    a.origin = m_dm.ownCode();
    a.destination = cmbDestino->currentText().left(4);
    a.folder = edtPasta->text();
    a.connection = cmbConexao->currentIndex();
    a.operation = cmbOperacao->currentIndex();
    // The three groups without a flag in the table are forced to false, whatever their hidden
    // boxes hold.
    for (int i = 0; i < kGroupCount; ++i)
        a.groups[size_t(i)] = i != Backup && i != Campanhas && i != Fornecedores && groups[size_t(i)]->isChecked();
    for (int d = 0; d < 7; ++d)
        a.weekdays[size_t(d)] = weekdays[size_t(d)]->isChecked();
    const int frequency = cmbFrequencia->currentIndex();
    // Stays 0 for a once schedule, which has no interval. For the others the number in use is
    // written back into its field, so after a refusal the user sees the value that was tried.
    int interval = 0;
    if (frequency == 0)
        edtMinutos->setText(QString::number(interval = minutesField(edtMinutos->text())));
    else if (frequency == 1)
        edtSemanas->setText(QString::number(interval = weeksField(edtSemanas->text())));
    else if (frequency == 2)
        edtMeses->setText(QString::number(interval = monthsField(edtMeses->text())));
    // Has to come before the save, as it puts the chosen frequency, start and interval into the
    // record.
    planSchedule(a, frequency, QDateTime(dates[size_t(frequency)]->date(), times[size_t(frequency)]->time()), interval,
                 QDate::currentDate());
    // An invalid_argument is a refusal of the input: its text is shown and the dialog stays open
    // with the entries intact. Any other exception leaves this method.
    try {
        SalvarAgendamento(m_dm.db(), a, QDateTime::currentDateTime());
    } catch (const std::invalid_argument& e) {
        prompts::error(QString::fromUtf8(e.what()), QStringLiteral("Agendamento inválido"));
        return;
    }
    accept();
}

// Lists the schedules and edits them one at a time. The grid is just a view: each change goes to
// the database first, then refresh() reads the table again. Column 0 holds the id by which edit
// and delete find their record.
TfrmListaAgendamento::TfrmListaAgendamento(TdtmDB& dm, QWidget* parent) : QDialog(parent), m_dm(dm)
{
    setWindowTitle(QStringLiteral("Agendamentos"));
    resize(1100, 360);
    auto* v = new QVBoxLayout(this);
    grid = new QTableWidget(this);
    grid->setColumnCount(8);
    grid->setHorizontalHeaderLabels({QStringLiteral("ID"), QStringLiteral("Tarefa"), QStringLiteral("Destino"), QStringLiteral("Tp.Ope."),
                                     QStringLiteral("Recorrente"), QStringLiteral("Tp.Recor."), QStringLiteral("Próxima execução"),
                                     QStringLiteral("Status")});
    const int widths[8] = {40, 300, 90, 80, 90, 70, 130, 300};
    for (int c = 0; c < 8; ++c)
        grid->setColumnWidth(c, widths[c]);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // a clicked title turns bold, the others normal; the order stays
    connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int clicked) {
        for (int c = 0; c < grid->columnCount(); ++c)
            if (QTableWidgetItem* title = grid->horizontalHeaderItem(c)) {
                QFont f = title->font();
                f.setBold(c == clicked);
                title->setFont(f);
            }
    });
    v->addWidget(grid);
    auto* criar = new QPushButton(QStringLiteral("Criar Agendamento"), this);
    auto* editar = new QPushButton(QStringLiteral("Editar Agendamento"), this);
    auto* apagar = new QPushButton(QStringLiteral("Apaga Agendamento"), this);
    auto* sair = new QPushButton(QStringLiteral("Sair"), this);
    auto* h = new QHBoxLayout;
    for (QPushButton* b : {criar, editar, apagar})
        h->addWidget(b);
    h->addStretch();
    h->addWidget(sair);
    v->addLayout(h);
    connect(sair, &QPushButton::clicked, this, &QDialog::accept);
    connect(criar, &QPushButton::clicked, this, [this] {
        // An empty record opens the editor for a new schedule. The refresh that follows also runs
        // after a cancel, where it merely reads the same rows again.
        TFormAgendamento editor(m_dm, TAgendamento{}, this);
        editor.exec();
        refresh();
    });
    connect(editar, &QPushButton::clicked, this, [this] {
        const int row = grid->currentRow();
        if (row < 0)
            return;
        const int id = grid->item(row, 0)->text().toInt();
        // Read again by id, because the grid has display texts and lacks the groups, weekdays and
        // intervals the editor needs. If the schedule has gone meanwhile, no editor opens.
        const std::optional<QSqlRecord> r = db::fetchOne(m_dm.db(), QStringLiteral("SELECT * FROM Agendamento WHERE idagd = ?"), {id});
        if (!r)
            return;
        TFormAgendamento editor(m_dm, scheduleFromRecord(*r), this);
        editor.exec();
        refresh();
    });
    connect(apagar, &QPushButton::clicked, this, [this] {
        if (!prompts::confirm(QStringLiteral("Tem certeza que deseja excluir este agendamento?"), QString(), false))
            return;
        const int row = grid->currentRow();
        if (row < 0)
            return;
        m_dm.ExcluirAgendamento(grid->item(row, 0)->text().toInt());
        // Must come before the selection, which needs the new row count. Deleting index 4 of five
        // rows leaves four, and min(4, 3) marks the new last row; deleting index 1 keeps index 1,
        // now the following schedule.
        refresh();
        // the selection goes on to the row that followed the deleted one
        if (grid->rowCount() > 0)
            grid->selectRow(std::min(row, grid->rowCount() - 1));
    });
    refresh();
}

// Rebuilds the whole grid: waiting schedules first, then running, then finished, and by run time
// within each state. The cells must follow the header order, with the id at 0 and the tick at 4,
// as other code addresses those two by number.
void TfrmListaAgendamento::refresh()
{
    const QList<QSqlRecord> rows = db::fetchAll(m_dm.db(), QStringLiteral("SELECT * FROM Agendamento ORDER BY Concluido ASC, dataagd ASC"));
    grid->setRowCount(int(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        const QSqlRecord& r = rows[i];
        const int state = r.value(QStringLiteral("Concluido")).toInt();
        const int kind = r.value(QStringLiteral("TipoRec")).toInt();
        // Read with value(), which gives an empty text for an index outside the list; a kind
        // beyond the three repeating ones shows a blank cell, where operator[] would fail.
        const QStringList kinds{QStringLiteral("Diário"), QStringLiteral("Semanal"), QStringLiteral("Mensal")};
        const QStringList cells{r.value(QStringLiteral("idagd")).toString(), r.value(QStringLiteral("aliasatividade")).toString(),
                                r.value(QStringLiteral("iddestino")).toString(),
                                r.value(QStringLiteral("TipoOp")).toInt() == 0 ? QStringLiteral("Importação") : QStringLiteral("Exportação"),
                                QString(), kinds.value(kind),
                                r.value(QStringLiteral("dataagd")).toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
                                state == 2 ? QStringLiteral("Concluído") : state == 1 ? QStringLiteral("Executando") : QStringLiteral("Aguardando execução")};
        // The grid owns the items and deletes the one it replaces, so refreshing again leaks
        // nothing.
        for (int c = 0; c < cells.size(); ++c)
            grid->setItem(i, c, new QTableWidgetItem(cells[c]));
        grid->item(i, 4)->setCheckState(r.value(QStringLiteral("AtividadeRec")).toInt() != 0 ? Qt::Checked : Qt::Unchecked);
        // the box shows the flag; a click on it changes nothing
        grid->item(i, 4)->setFlags(grid->item(i, 4)->flags() & ~Qt::ItemIsUserCheckable);
    }
    // as any list of the suite, a row is current from the start: the
    // buttons act on the row the user sees marked
    if (grid->rowCount() > 0 && grid->currentRow() < 0)
        grid->selectRow(0);
}

// Builds the controls, hangs the callbacks on m_dm and starts the schedule timer. Login waits for
// the first showEvent, so with the console still in the tray the timer already runs while userName
// isn't set. The callbacks capture this window, so no run may use m_dm after it is destroyed.
TfrmMainForm::TfrmMainForm(TNucleo& nucleo, TdtmDB& dm, QWidget* parent)
    : QWidget(parent), m_nucleo(nucleo), m_dm(dm), m_console(dm)
{
    setWindowTitle(QStringLiteral("Transdal"));
    setFixedSize(1000, 339);
    auto* v = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("Transdal"), this);
    lblID = new QLabel(this);
    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addWidget(new QLabel(QStringLiteral("2019"), this));
    top->addStretch();
    top->addWidget(lblID);
    v->addLayout(top);

    auto* tables = new QGroupBox(QStringLiteral("Tabelas"), this);
    auto* g = new QGridLayout(tables);
    const bool branch = !m_console.isCentral();
    for (int i = 0; i < kGroupCount; ++i) {
        checks[size_t(i)] = new QCheckBox(Console::caption(i), tables);
        // Backup has a button and no visible box, so groups after it move up one place. If Backup
        // were index 8, group 9 would take place 8: row 1, column 2 of six.
        if (i == Backup)
            checks[size_t(i)]->hide();
        else
            g->addWidget(checks[size_t(i)], (i < Backup ? i : i - 1) / 6, (i < Backup ? i : i - 1) % 6);
        if (branch && Console::disabledAtBranch(i))
            checks[size_t(i)]->setEnabled(false);
    }
    v->addWidget(tables);

    auto* period = new QHBoxLayout;
    // Runs from midnight the configured number of days back until 23:59 today: with 5 days, on the
    // 20th it starts on the 15th at 00:00. The user can change both ends before a run.
    dtInicio = new QDateTimeEdit(QDateTime(QDate::currentDate().addDays(-m_nucleo.parametro().GetDiasExportacao()), QTime(0, 0)), this);
    dtFim = new QDateTimeEdit(QDateTime(QDate::currentDate(), QTime(23, 59)), this);
    // Brazilian dates whatever the session's locale
    for (QDateTimeEdit* e : {dtInicio, dtFim})
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy HH:mm"));
    period->addWidget(new QLabel(QStringLiteral("Data Inicio"), this));
    period->addWidget(dtInicio);
    period->addWidget(new QLabel(QStringLiteral("Data Fim"), this));
    period->addWidget(dtFim);
    period->addStretch();
    v->addLayout(period);

    auto* buttons = new QHBoxLayout;
    auto add = [&](const QString& caption, void (TfrmMainForm::*slot)()) {
        auto* b = new QPushButton(caption, this);
        buttons->addWidget(b);
        // Catches what a run throws, since an exception mustn't travel on through Qt's event
        // dispatch. The error is logged first and then shown, and the status is cleared only once
        // the box is answered, so the last step stays visible behind it. The Agenda button is
        // connected separately and has no such net.
        connect(b, &QPushButton::clicked, this, [this, slot] {
            try {
                (this->*slot)();
            } catch (const std::exception& e) {
                m_dm.writeError(userName, QString::fromUtf8(e.what()));
                prompts::error(QString::fromUtf8(e.what()), QStringLiteral("Operação interrompida"));
                m_dm.setStatus(QString());
            }
        });
    };
    add(QStringLiteral("Exportar"), &TfrmMainForm::btnExportaClick);
    add(QStringLiteral("Importar"), &TfrmMainForm::btnImportaClick);
    add(QStringLiteral("Enviar para Filiais"), &TfrmMainForm::btnCentralEnviarClick);
    add(QStringLiteral("Receber das Filiais"), &TfrmMainForm::btnCentralReceberClick);
    add(QStringLiteral("Enviar P/ Central"), &TfrmMainForm::btnFilialEnviarClick);
    add(QStringLiteral("Receber da Central"), &TfrmMainForm::btnFilialReceberClick);
    add(QStringLiteral("Backup"), &TfrmMainForm::btnBackupClick);
    auto* agenda = new QPushButton(QStringLiteral("Agenda"), this);
    buttons->addWidget(agenda);
    connect(agenda, &QPushButton::clicked, this, [this] {
        // The list's exec() handles timer events too, so without the stop a schedule could start
        // while it is being edited. Restarting begins a full ten seconds.
        tmrAgendamento->stop();
        TfrmListaAgendamento list(m_dm, this);
        list.exec();
        tmrAgendamento->start();
    });
    v->addLayout(buttons);

    lblMainStatus = new QLabel(this);
    lblMainStatus->hide();
    // the runs move the bar in steps of their own; the backup steps by 10
    progress = new QProgressBar(this);
    progress->setRange(0, kProgressMaximum);
    progress->setFormat(QStringLiteral("%p%"));
    progress->setValue(0);
    progress->hide();
    // the import's origin, destination and period beside the status, so
    // the fixed window needs no room of its own for them
    lblMainStatusOrigem = new QLabel(this);
    lblMainStatusDestino = new QLabel(this);
    lblMainStatusPeriodo = new QLabel(this);
    auto* statusLine = new QHBoxLayout;
    statusLine->addWidget(lblMainStatus);
    for (QLabel* l : {lblMainStatusOrigem, lblMainStatusDestino, lblMainStatusPeriodo}) {
        l->hide();
        statusLine->addWidget(l);
    }
    statusLine->addStretch();
    v->addLayout(statusLine);
    v->addWidget(progress);
    auto* bar = new QStatusBar(this);
    bar->setSizeGripEnabled(false);
    bar->addPermanentWidget(new QLabel(QStringLiteral("B150    "), bar));
    v->addWidget(bar);
    // An empty text hides its label, so a call with three empty texts clears the line.
    m_dm.importLabels = [this](const QString& origin, const QString& destination, const QString& period) {
        const QList<std::pair<QLabel*, QString>> lines{
            {lblMainStatusOrigem, origin}, {lblMainStatusDestino, destination}, {lblMainStatusPeriodo, period}};
        for (const auto& [label, text] : lines) {
            label->setText(text);
            label->setVisible(!text.isEmpty());
        }
        // The import keeps the interface thread busy, so new texts are painted only if events are
        // handled here. User input is held back, or a click could start a second run inside this
        // one.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    m_dm.notice = [this](const QString& text) { notify(text); };
    // An empty text marks the end of a run: label and bar disappear and the bar returns to 0 for
    // the next one. A changed text leaves the bar where it was.
    m_dm.status = [this](const QString& text) {
        lblMainStatus->setText(text);
        lblMainStatus->setVisible(!text.isEmpty());
        progress->setVisible(!text.isEmpty());
        if (text.isEmpty())
            progress->setValue(0);
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    // a full bar stays full until the run ends
    m_dm.progress = [this](int step) { progress->setValue(std::min(progress->maximum(), progress->value() + step)); };

    // the tray entry needs an icon: the program's, or the style's network drive
    QIcon icon = QApplication::windowIcon();
    if (icon.isNull())
        icon = style()->standardIcon(QStyle::SP_DriveNetIcon);
    setWindowIcon(icon);
    tray = new QSystemTrayIcon(icon, this);
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Abrir "), this, [this] { bringToFront(); });
    menu->addAction(QStringLiteral("Finalizar"), qApp, &QCoreApplication::quit);
    tray->setContextMenu(menu);
    // Single clicks do nothing here; the context menu is opened by the tray icon itself.
    connect(tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::DoubleClick)
            bringToFront();
    });
    // notify() later asks whether the icon is visible, so without a notification area its messages
    // go to the status label.
    if (QSystemTrayIcon::isSystemTrayAvailable())
        tray->show();

    tmrAgendamento = new QTimer(this);
    tmrAgendamento->setInterval(10000);
    connect(tmrAgendamento, &QTimer::timeout, this, &TfrmMainForm::tick);
    tmrAgendamento->start();
    // Enter walks the tables' choices and the period to the buttons
    formkeys::EnterMovesOn(this);
}

// A disabled box counts as not ticked, which keeps the groups closed to a branch out of its
// exports whatever the box shows. Backup's hidden box is never ticked, so its flag stays false.
GroupFlags TfrmMainForm::flags() const
{
    GroupFlags f{};
    for (int i = 0; i < kGroupCount; ++i)
        f[size_t(i)] = checks[size_t(i)]->isChecked() && checks[size_t(i)]->isEnabled();
    return f;
}

// Carries out the schedules that are due. The timer rests meanwhile, because a run lets events
// through in the status callback and a new tick could otherwise start inside it; the ten seconds
// thus count from the end of one tick to the next.
void TfrmMainForm::tick()
{
    tmrAgendamento->stop();
    try {
        tickSchedule(m_dm, QDateTime::currentDateTime(), m_nucleo.parametro().GetDiasExportacao(), apppaths::dataFolder());
    } catch (const std::exception& e) {
        // a failed scheduled run goes to the program's error handler, as
        // one started from a button: logged and shown; the timer goes on
        // once the box is answered
        errors::MarluneApplication::Report(e);
    }
    tmrAgendamento->start();
}

// When exec() returns 99 the dialog has already put the folder into the shared settings, so only
// the stores and the upload choice are taken from it. This is the one button that uses the ticked
// tables.
void TfrmMainForm::btnExportaClick()
{
    TfrmExportar dlg(m_dm, this);
    if (dlg.exec() != 99)
        return;
    m_console.exportTo(dlg.destinations(), flags(), dtInicio->dateTime(), dtFim->dateTime(), userName, dlg.upload());
}

void TfrmMainForm::bringToFront()
{
    // Clears just the minimized bit, so a maximized or other state survives.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    // The first show runs showEvent and with it the login, so this call may not return until the
    // login is answered. A later call during that time finds the login as the modal window below
    // and brings it forward.
    show();
    raise();
    activateWindow();
    // a dialog open over the console (the login, a question, a run's box)
    // is what the user has to answer: it comes forward too
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != this) {
        modal->setWindowState((modal->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        modal->show();
        modal->raise();
        modal->activateWindow();
    }
}

// Uses a five-second tray message if the icon is visible, and otherwise the status label, where
// the text stays until something replaces or hides it.
void TfrmMainForm::notify(const QString& text)
{
    if (tray && tray->isVisible()) {
        tray->showMessage(QStringLiteral("Transdal"), text, QSystemTrayIcon::Information, 5000);
        return;
    }
    lblMainStatus->setText(text);
    lblMainStatus->show();
}

// Borrows the export dialog for its folder; the stores and the FTP choice are not used.
void TfrmMainForm::btnBackupClick()
{
    TfrmExportar dlg(m_dm, this);
    if (dlg.exec() != 99)
        return;
    ExecutarBackup(m_dm.settings().outputFolder, true);
}

// Returns whether the backup finished and doesn't pass on a std::exception: it is logged and shown
// here, so a caller has to look at the result. interactive decides between a message box and tray
// messages for the normal course, while an error opens a box in both cases.
bool TfrmMainForm::ExecutarBackup(const QString& folder, bool interactive)
{
    const QString title = QGuiApplication::applicationDisplayName();
    if (!interactive && tray)
        tray->showMessage(title, QStringLiteral("backup iniciado"), QSystemTrayIcon::Information, 5000);
    transdal::BackupRequest r;
    r.folder = folder;
    r.database = m_nucleo.conexao().GetDatabaseName();
    r.password = backupPassword;
    r.day = QDate::currentDate();
    // The backup drives the bar directly and not through m_dm.status, so it has to reset it
    // itself.
    progress->setValue(0);
    bool done = false;
    try {
        transdal::RunBackup(m_dm.db(), m_nucleo.conexao().ConnectionSettings(), r, [this](const QString& text) {
            lblMainStatus->setText(text);
            lblMainStatus->show();
            progress->show();
            // Each report moves the bar one fixed step, so it shows activity and not a measured
            // share of the work.
            progress->setValue(std::min(progress->maximum(), progress->value() + kProgressStep));
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
        done = true;
    } catch (const std::exception& e) {
        m_dm.writeError(userName, QString::fromUtf8(e.what()));
        prompts::error(QString::fromUtf8(e.what()), QStringLiteral("Backup"));
    }
    if (done) {
        if (interactive)
            prompts::info(QStringLiteral("Backup Finalizado"));
        else if (tray)
            tray->showMessage(title, QStringLiteral("Backup Finalizado"), QSystemTrayIcon::Information, 5000);
    }
    // Reached after a caught failure as well, so neither the bar nor the last step is left
    // standing.
    progress->hide();
    lblMainStatus->hide();
    return done;
}

// Looks for a newer program whenever the window becomes active. The event also comes when
// activation is lost, hence the isActiveWindow() test, and once termination has been requested the
// check isn't repeated.
void TfrmMainForm::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() != QEvent::ActivationChange || !isActiveWindow() || m_nucleo.TerminationRequested())
        return;
    selfupdate::CheckForNewerExecutable(selfupdate::ProgramEnvironment(
        m_nucleo.parametro().GetGeralAtualizaExePathServer(),
        [this] {
            // repaint() draws at once; update() would wait for the event loop, which the
            // one-second sleep holds up.
            repaint();
            QThread::msleep(1000);
        },
        [this] {
            // Set before quitting, so an activation change during shutdown stops at the test
            // above.
            m_nucleo.RequestTermination();
            QCoreApplication::quit();
        }));
}

// Lets the user choose a package and imports it once Console accepts its name. The dialog opens in
// the output folder, or at the root of the file system if that folder doesn't exist.
void TfrmMainForm::btnImportaClick()
{
    const QString start = QDir(m_dm.settings().outputFolder).exists() ? m_dm.settings().outputFolder : QDir::rootPath();
    const QString path = QFileDialog::getOpenFileName(this, QStringLiteral("Importar"), start, m_console.importFilter());
    if (path.isEmpty())
        return;
    const QString name = QFileInfo(path).fileName();
    const QString refusal = m_console.importRefusal(name);
    if (!refusal.isEmpty()) {
        prompts::warning(refusal);
        return;
    }
    ImportRequest r;
    r.path = path;
    // The two codes are cut from fixed places, with one separator between them: a name starting
    // "0001_0003" gives "0001" and "0003". The refusal check has to come first, as nothing here
    // tests the length.
    r.firstCode = name.left(4);
    r.secondCode = name.mid(5, 4);
    r.user = userName;
    r.interactive = true;
    r.programFolder = apppaths::dataFolder();
    runImport(r);
}

// A non-empty refusal is both the verdict and the text to show. The period is handed over but the
// ticked tables are not, so they have no say in this send.
void TfrmMainForm::btnCentralEnviarClick()
{
    if (const QString refusal = m_console.centralOnlyRefusal(); !refusal.isEmpty()) {
        prompts::info(refusal);
        return;
    }
    m_console.sendToBranches(dtInicio->dateTime(), dtFim->dateTime(), userName);
}

void TfrmMainForm::btnCentralReceberClick()
{
    if (const QString refusal = m_console.centralOnlyRefusal(); !refusal.isEmpty()) {
        prompts::info(refusal);
        return;
    }
    receiveFromFtp();
}

void TfrmMainForm::btnFilialEnviarClick()
{
    m_console.sendToCentral(dtInicio->dateTime(), dtFim->dateTime(), userName);
}

// Takes the same path as the central's receive button, without the test for the central store.
void TfrmMainForm::btnFilialReceberClick()
{
    receiveFromFtp();
}

// Asks for the names first and opens the dialog only if there are some. The dialog's result is
// ignored, because it downloads, imports and reports errors itself.
void TfrmMainForm::receiveFromFtp()
{
    const QStringList names = m_console.receivable(userName);
    if (names.isEmpty()) {
        prompts::info(QStringLiteral("Nenhum arquivo de atualização para receber."));
        return;
    }
    TFormVerificaFTP dlg(m_console, names, userName, this);
    dlg.exec();
}

void TfrmMainForm::runImport(const ImportRequest& r)
{
    // The constructor does the whole import; afterwards the object just answers for its error or
    // its summary, and an empty error means success.
    TImportaTabelas run(m_dm, r);
    if (!run.error().isEmpty())
        prompts::error(run.error(), QStringLiteral("Operação interrompida"));
    else
        prompts::info(QStringLiteral("Importação Concluída!\n\n") + run.summary());
}

// Asks for the login the first time the window is shown and fills in the user and store; later
// shows skip it. After a denied login m_loggedIn stays false, so no user is taken over and the
// program ends.
void TfrmMainForm::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (m_loggedIn)
        return;
    nfce::ConsoleAccess access;
    access.mode = 2;
    access.requestNumber = 7;
    access.rightKey = QStringLiteral("Transdal");
    // The dialog leaves its answer in access, which is why that is declared first and read after
    // exec().
    nfceui::TfrmLoginNFCe login(m_nucleo, access, this);
    login.exec();
    if (!access.accessGranted) {
        // Queued, because main may show the console before app.exec() starts, and a quit() called
        // then would have no effect. The queued call waits until the event loop runs.
        QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        return;
    }
    m_loggedIn = true;
    userName = access.userName;
    lblID->setText(m_dm.ownCode());
}

// Closing the window ends the program and doesn't send it back to the tray. The explicit quit() is
// needed because main switches off quitting on the last closed window. The output folder is saved
// first, so the next start can offer it again.
void TfrmMainForm::closeEvent(QCloseEvent* e)
{
    const QString ini = apppaths::configFile();
    try {
        WriteIniValues(ini, {{QStringLiteral("datamovconfig"), QStringLiteral("dirsaida"), m_dm.settings().outputFolder}});
    } catch (const std::exception&) {
        // the folder stays as it was; nothing else depends on it
    }
    e->accept();
    QCoreApplication::quit();
}

} // namespace transdalui
