// The list window's operations on the selected note: sending, consulting,
// the service status, the DANFE on paper and as PDF, e-mail, the
// cancellation and correction letter, the voiding panel, the import of a
// folder and the removal; and the status window shown while the NF-e
// component works.

#include "nfe/ui/TfrmListaNFe.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/ui/FormKeys.h"
#include "report/PageOutput.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDialog>
#include <QFileDialog>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRegularExpressionValidator>
#include <QScopeGuard>
#include <QDir>
#include <QEvent>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A click in the voiding log closes its panel, as its cancel button does.
class ClickCloses : public QObject {
public:
    // Deletion follows the parent, while the dialog pointer is only borrowed. In VoidNumbers the
    // parent is the log box, itself a child of that dialog, so the filter never outlives what it
    // points to.
    ClickCloses(QDialog* dialog, QObject* parent) : QObject(parent), m_dialog(dialog) {}

protected:
    // Returning true swallows the press, so the text box never sees it and starts no selection.
    // Other events, the wheel among them, go on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            m_dialog->reject();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QDialog* m_dialog;
};

} // namespace

// Besides the actions, this creates the status window and installs the callbacks on the rules
// object. ShowStatus and RunOnCurrent's error path dereference m_status, so it has to run before
// any operation.
void TfrmListaNFe::buildOperations(QToolBar* tools)
{
    // The toolbar owns each action; the returned pointer is kept in a member. The slots take no
    // argument, so Qt drops the checked flag that triggered carries.
    auto add = [&](QStyle::StandardPixmap icon, const QString& text, const QString& tip, void (TfrmListaNFe::*slot)()) {
        QAction* a = tools->addAction(style()->standardIcon(icon), text);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    tools->addSeparator();
    actEnviar = add(QStyle::SP_ArrowUp, u"&Enviar"_s, u"Enviar NF-e"_s, &TfrmListaNFe::SendNote);
    actConsultar = add(QStyle::SP_BrowserReload, u"Co&nsultar"_s, u"Consultar NF-e"_s, &TfrmListaNFe::ConsultNotes);
    actStatus = add(QStyle::SP_MessageBoxInformation, u"&Status"_s, u"Status do Serviço"_s, &TfrmListaNFe::ServiceStatus);
    actImprimir = add(QStyle::SP_DialogSaveButton, u"&Imprimir"_s, u"Imprimir NF-e"_s, &TfrmListaNFe::PrintNote);
    actEmail = add(QStyle::SP_DirLinkIcon, u"E&mail"_s, u"Enviar NF-e por Email"_s, &TfrmListaNFe::MailNote);
    tools->addSeparator();
    actCancelar = add(QStyle::SP_DialogCancelButton, u"C&ancelar"_s, u"Cancelar NFe"_s, &TfrmListaNFe::CancelNote);
    actCartaCorrecao = add(QStyle::SP_FileDialogInfoView, u"Ca&rta"_s, u"Carta de Correção"_s, &TfrmListaNFe::CorrectionLetter);
    actInutilizar = add(QStyle::SP_TrashIcon, u"Inu&tilizar"_s, u"Inutilizar Numeração"_s, &TfrmListaNFe::VoidNumbers);
    actImportar = add(QStyle::SP_DialogOpenButton, u"Im&portar"_s, u"Importar NF-e"_s, &TfrmListaNFe::ImportNotes);
    actRemover = add(QStyle::SP_DialogDiscardButton, u"Remo&ver"_s, u"Remover NFe"_s, &TfrmListaNFe::RemoveNote);

    // the status window: borderless, a black panel with its title and one line
    m_status = new QFrame(this, Qt::Tool | Qt::FramelessWindowHint);
    // The style sheet finds the frame by this name. QLabel derives from QFrame, so a plain QFrame
    // selector would paint the labels by the black rule too.
    m_status->setObjectName(u"frmStatus"_s);
    m_status->setStyleSheet(u"QFrame#frmStatus { background: black; } QLabel { color: white; }"_s);
    auto* v = new QVBoxLayout(m_status);
    auto* title = new QLabel(u"Status do Emissor NFe"_s, m_status);
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSize(bold.pointSize() + 4);
    title->setFont(bold);
    m_statusText = new QLabel(m_status);
    m_statusText->setObjectName(u"lblStatus"_s);
    v->addWidget(title);
    v->addWidget(m_statusText);
    m_status->resize(420, 90);
    m_status->hide();
    // The rules object reports through this while an operation runs. The lambda holds the bare
    // window pointer, so it may be called only while the window exists.
    m_rules.showStatus = [this](const QString& t) { ShowStatus(t); };
    // The page output is looked up at each call, so one installed after the window was built is
    // still found. With none installed the answer is an empty name.
    m_rules.choosePrinter = [] {
        report::PageOutput* out = report::installedPageOutput();
        return out ? out->choosePrinter() : QString();
    };
    selectFolder = [this] {
        const QString f = QFileDialog::getExistingDirectory(this, u"Selecione uma pasta"_s, QCoreApplication::applicationDirPath());
        // A cancelled chooser stays empty, which ImportNotes takes as nothing to do. A chosen
        // folder gets a closing slash: "/dados/notas" becomes "/dados/notas/".
        return f.isEmpty() ? f : QDir::fromNativeSeparators(f) + u'/';
    };
}

void TfrmListaNFe::ShowStatus(const QString& text)
{
    if (text.isEmpty()) {
        m_status->hide();
    } else {
        m_statusText->setText(text);
        // Recomputed on every text, so the window follows a main window that was moved. With the
        // centre at 960,540 and a size of 420 by 90, the corner lands at 750,495.
        const QPoint centre = mapToGlobal(rect().center());
        m_status->move(centre.x() - m_status->width() / 2, centre.y() - m_status->height() / 2);
        m_status->show();
        m_status->raise();
    }
    // An operation runs on the GUI thread and blocks the event loop, so without this the new text
    // would not be painted until it ended. User input waiting in the queue is handled here as
    // well.
    QApplication::processEvents();
}

// Common frame of the operations. With no row selected the list's current row stays as it was and
// the operation still runs, so each one must cope with that. Only std::exception is caught.
void TfrmListaNFe::RunOnCurrent(const std::function<void()>& operation)
{
    RowSet& list = m_rules.dm().qrNFe();
    // Grid rows and list rows share one index; currentRow is -1 when nothing is selected. The
    // upper bound guards against a grid showing more rows than the list now holds.
    const int row = grdNFe->currentRow();
    if (row >= 0 && row < list.count())
        list.current = row;
    try {
        operation();
    } catch (const std::exception& e) {
        // An operation that threw may have left its status text up; it is hidden before the
        // message opens.
        ShowStatus(QString());
        prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
    }
    // Reached after success and failure alike, so the grid also shows what an operation changed
    // before it failed.
    RefreshList();
    QApplication::processEvents();
}

void TfrmListaNFe::SendNote()
{
    RunOnCurrent([this] { m_rules.SendCurrent(); });
}

void TfrmListaNFe::ConsultNotes()
{
    RunOnCurrent([this] { m_rules.ConsultButton(); });
}

void TfrmListaNFe::ServiceStatus()
{
    RunOnCurrent([this] {
        // No text for this code becomes an empty string, which hides the window instead of showing
        // it blank.
        ShowStatus(nfe::NFeConsole::StatusWindowText(1).value_or(QString()));
        // The guard lives inside the lambda, so the window goes on a normal return and, when the
        // call throws, before RunOnCurrent shows the error.
        const auto hide = qScopeGuard([this] { ShowStatus(QString()); });
        m_rules.ServiceStatus();
    });
}

void TfrmListaNFe::PrintNote()
{
    RunOnCurrent([this] { m_rules.PrintCurrent(); });
}

void TfrmListaNFe::WritePdf()
{
    RunOnCurrent([this] {
        // An empty path means there is no file to announce, and the message is skipped.
        const QString pdf = m_rules.PdfCurrent();
        if (!pdf.isEmpty())
            prompts::info(u"Arquivo gerado em: "_s + QDir::toNativeSeparators(pdf), Tmsn::defaultCaption());
    });
}

void TfrmListaNFe::PrintEvents()
{
    RunOnCurrent([this] { m_rules.PrintEventsCurrent(); });
}

void TfrmListaNFe::PrintVoiding()
{
    RunOnCurrent([this] { m_rules.PrintVoidingCurrent(); });
}

void TfrmListaNFe::MailNote()
{
    RunOnCurrent([this] {
        // No value ends the operation quietly, whereas an empty address still opens the prompt for
        // typing one.
        const std::optional<QString> address = m_rules.EmailAddressOfCurrent();
        if (!address)
            return;
        // the e-mail panel: stays until an address is accepted or it is cancelled
        QString typed = *address;
        // The text is declared outside the loop, so a refused address is offered again for
        // correction. Cancelling ends the loop; an exception from ConfirmEmail leaves it for
        // RunOnCurrent's handler.
        while (prompts::input(u"EMAIL DO DESTINATÁRIO"_s, u"EMAIL DO DESTINATÁRIO"_s, typed)) {
            if (m_rules.ConfirmEmail(typed))
                return;
        }
    });
}

void TfrmListaNFe::CancelNote()
{
    RunOnCurrent([this] { m_rules.CancelCurrent(); });
}

void TfrmListaNFe::CorrectionLetter()
{
    RunOnCurrent([this] { m_rules.CorrectionLetterCurrent(); });
}

// Works on typed numbers, not on the selected row, so it bypasses RunOnCurrent and does its own
// error handling and refresh. A refused access returns before the panel is built.
void TfrmListaNFe::VoidNumbers()
{
    if (!m_rules.RequestAccess(2, u"ECFCancelarCupomFiscal"_s)) {
        prompts::info(u"VOCÊ NÃO POSSUI DIREITO DE ACESSO A ESTE RECURSO!"_s, Tmsn::defaultCaption());
        return;
    }
    QDialog dlg(this);
    dlg.setObjectName(u"pnlInutilizar"_s);
    dlg.setWindowTitle(u"Inutilizar Numeração"_s);
    auto* form = new QFormLayout;
    // Every box is a child of the dialog and each validator a child of its box, so all go with the
    // dialog. The digit pattern also accepts an empty box, which therefore reaches ConfirmVoiding.
    auto field = [&](const char* name, const QString& text, int length, bool digits) {
        auto* e = new QLineEdit(text, &dlg);
        e->setObjectName(QString::fromLatin1(name));
        e->setMaxLength(length);
        if (digits)
            e->setValidator(new QRegularExpressionValidator(QRegularExpression(u"\\d*"_s), e));
        return e;
    };
    QLineEdit* year = field("edtAno", QString::number(QDate::currentDate().year()), 4, true);
    QLineEdit* model = field("edtModelo", u"55"_s, 2, true);
    // For display only: the model is not among the values handed to ConfirmVoiding.
    model->setReadOnly(true);
    QLineEdit* justification = field("edtJustificativa", QString(), 255, false);
    QLineEdit* series = field("edtSerie", u"001"_s, 3, true);
    QLineEdit* first = field("edtInicial", u"00000001"_s, 9, true);
    QLineEdit* last = field("edtFinal", u"00000001"_s, 9, true);
    form->addRow(u"*ANO"_s, year);
    form->addRow(u"*MODELO"_s, model);
    form->addRow(u"*JUSTIFICATIVA"_s, justification);
    form->addRow(u"*SERIE"_s, series);
    form->addRow(u"*INICIAL"_s, first);
    form->addRow(u"*FINAL"_s, last);
    auto* individual = new QCheckBox(u"Verificar intervalo de forma individual"_s, &dlg);
    individual->setObjectName(u"ckIndividual"_s);
    auto* log = new QPlainTextEdit(&dlg);
    log->setObjectName(u"mmLog"_s);
    log->setReadOnly(true);
    auto* ok = new QPushButton(u"&Confirmar"_s, &dlg);
    ok->setObjectName(u"btnConfirmar"_s);
    auto* cancel = new QPushButton(u"C&ancelar"_s, &dlg);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* root = new QVBoxLayout(&dlg);
    root->addLayout(form);
    root->addWidget(individual);
    root->addLayout(buttons);
    root->addWidget(log);
    connect(cancel, &QPushButton::clicked, &dlg, &QDialog::reject);
    // Mouse presses in a scrolling text box arrive at its viewport, so a filter on the box itself
    // would miss them.
    log->viewport()->installEventFilter(new ClickCloses(&dlg, log));
    // The captured locals stay alive because exec blocks until the dialog closes. Confirming
    // leaves the panel open, so the log can be read and another range entered.
    connect(ok, &QPushButton::clicked, &dlg, [&] {
        try {
            if (!m_rules.ConfirmVoiding(justification->text(), year->text(), series->text(), first->text(), last->text(),
                                        individual->isChecked()))
                justification->setFocus();
        } catch (const std::exception& e) {
            // Caught here because Qt does not support exceptions passing from a slot through its
            // event loop.
            prompts::error(QString::fromUtf8(e.what()), Tmsn::defaultCaption());
        }
        // Runs after success, refusal and error, and replaces the whole text instead of appending.
        log->setPlainText(m_rules.voidingLog.join(u'\n'));
    });
    formkeys::EnterMovesOn(&dlg);
    year->setFocus();
    dlg.exec();
    RefreshList();
}

void TfrmListaNFe::ImportNotes()
{
    // The member can be replaced or left empty, and calling an empty std::function would throw.
    const QString folder = selectFolder ? selectFolder() : QString();
    if (folder.isEmpty())
        return;
    QFrame progress(this, Qt::Tool | Qt::FramelessWindowHint);
    progress.setObjectName(u"pnlImportacao"_s);
    auto* v = new QVBoxLayout(&progress);
    v->addWidget(new QLabel(u"AGUARDE..."_s, &progress));
    v->addWidget(new QLabel(u"Espere o final da importação dos dados solicitados"_s, &progress));
    auto* gauge = new QProgressBar(&progress);
    v->addWidget(gauge);
    m_rules.importProgress = [&](int maximum, int done) {
        // A QProgressBar with both limits at 0 shows a busy animation, so a total of 0 is raised
        // to 1 and stands at 0 of 1.
        gauge->setMaximum(std::max(1, maximum));
        gauge->setValue(done);
        // The panel appears with the first report, so an import that reports nothing never shows
        // it.
        if (!progress.isVisible())
            progress.show();
        QApplication::processEvents();
    };
    // The callback refers to the local panel and gauge. Declared after them, the guard is
    // destroyed first and clears the callback while both still exist.
    const auto reset = qScopeGuard([this] { m_rules.importProgress = nullptr; });
    RunOnCurrent([this, folder] { m_rules.ImportXmlFolder(folder); });
}

void TfrmListaNFe::RemoveNote()
{
    RunOnCurrent([this] { m_rules.RemoveCurrent(); });
}
