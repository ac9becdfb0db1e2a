/*
 * Asks for a file path, by typing or through a file dialog, and hands it to the action given by
 * the opener. Both ways meet in the text box: browse() only fills it, and confirm() is the one
 * place that remembers the path and runs the action. The remembered path is shared by both modes
 * and lasts as long as the process.
 */
#include "backoffice/stock/ui/TfrmSolicitaPath.h"

#include "core/AppPaths.h"
#include "core/Prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// Returned by reference so that confirm() can assign to it; it stays empty until the first
// confirmation.
QString& remembered()
{
    static QString path;
    return path;
}

} // namespace

QString TfrmSolicitaPath::rememberedPath()
{
    return remembered().isEmpty() ? apppaths::programFolder() : remembered();
}

QString TfrmSolicitaPath::EmptyPathText() { return u"Você Precisa Informar o Caminho para Importação!!!"_s; }

TfrmSolicitaPath::TfrmSolicitaPath(Mode mode, std::function<void(const QString&)> action, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_action(std::move(action))
{
    setObjectName(u"TfrmSolicitaPath"_s);
    setWindowTitle(u"Quorvel"_s);
    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(mode == Mode::Download ? u"DESTINO DO ARQUIVO"_s : u"ORIGEM DO ARQUIVO"_s, this);
    QFont f = lblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    lblTitulo->setFont(f);
    layout->addWidget(lblTitulo);
    layout->addWidget(new QLabel(u"Informe o Nome do Arquivo de Dados. Ex.: A:\\TESTE.TXT"_s, this));
    auto* row = new QHBoxLayout;
    // the name keeps its letter case: the workstation's file names are
    // case-sensitive
    txtPath = new QLineEdit(this);
    txtPath->setMinimumWidth(420);
    txtPath->setText(rememberedPath());
    row->addWidget(txtPath);
    btnProcurar = new QPushButton(u"..."_s, this);
    // An auto-default button can become the one Enter presses in a dialog, and Enter here is meant
    // to confirm the path.
    btnProcurar->setAutoDefault(false);
    row->addWidget(btnProcurar);
    layout->addLayout(row);
    connect(btnProcurar, &QPushButton::clicked, this, &TfrmSolicitaPath::browse);
    txtPath->installEventFilter(this);
}

void TfrmSolicitaPath::browse()
{
    const QString filter = u"Arquivo Texto (*.txt);;Todos os Tipos (*.*)"_s;
    // A remembered folder is opened itself, a remembered file gives its parent:
    // "/dados/contagem.txt" opens "/dados". A text typed but not yet confirmed has no influence.
    QString folder = QFileInfo(rememberedPath()).isDir() ? rememberedPath() : QFileInfo(rememberedPath()).absolutePath();
    QFileDialog dialog(this, lblTitulo->text(), folder, filter);
    dialog.setAcceptMode(m_mode == Mode::Download ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A download may name a file that does not exist yet, while an import has to pick an existing
    // one.
    dialog.setFileMode(m_mode == Mode::Download ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(u"txt"_s);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        txtPath->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
    txtPath->setFocus();
}

void TfrmSolicitaPath::confirm()
{
    const QString path = txtPath->text().trimmed();
    if (path.isEmpty()) {
        prompts::warning(EmptyPathText());
        txtPath->setFocus();
        return;
    }
    // The path is remembered as typed, before it is resolved: "contagem.txt" is offered again as
    // such, while the action receives the absolute path. The action runs before accept(), so the
    // dialog is still open during it.
    remembered() = path;
    // a name without a folder is the program's working folder's
    const QString full = QFileInfo(path).isAbsolute() ? path : QDir::current().absoluteFilePath(path);
    if (m_action)
        m_action(full);
    accept();
}

bool TfrmSolicitaPath::eventFilter(QObject* watched, QEvent* e)
{
    // Both keys are consumed here, so the dialog's own handling of Enter and Escape does not act
    // on them a second time.
    if (watched == txtPath && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            confirm();
            return true;
        }
        if (key == Qt::Key_Escape) {
            reject();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}
