/*
 * Shows a small modal dialog that takes product codes one at a time, typed or scanned, or in bulk
 * from a text file. The dialog holds no entry rules: keys caught on the code field go to EnterCode
 * or ImportCollector, which hand the work to m_entry and turn its outcome or exception into what
 * the operator sees. On the way back, m_entry reports a barcode through its entered callback,
 * which passes it to the opener's refresh function.
 */
#include "backoffice/stock/products/ui/TfrmLancarItemTransferencia.h"

#include "core/AppPaths.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tparametro.h"
#include "core/ui/FormKeys.h"

#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <stdexcept>

using namespace Qt::StringLiterals;

TfrmLancarItemTransferencia::TfrmLancarItemTransferencia(TNucleo& nucleo, const itementry::ItemEntry::Target& target,
                                                         QWidget* parent)
    : QDialog(parent), m_nucleo(nucleo), m_produto(nucleo), m_entry(nucleo, m_produto, target)
{
    setObjectName(u"TfrmLancarItemTransferencia"_s);
    setWindowTitle(QApplication::applicationDisplayName());
    setWindowFlag(Qt::Tool);
    m_entry.setProductMode(itementry::ProgramProductMode());
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(u"Informe o Código"_s, this));
    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(u"edCodigo"_s);
    edCodigo->setMaxLength(20);
    edCodigo->setStyleSheet(u"background: yellow"_s);
    layout->addWidget(edCodigo);
    layout->addWidget(new QLabel(u"Descrição"_s, this));
    lblDescricao = new QLabel(this);
    layout->addWidget(lblDescricao);
    btnStop = new QPushButton(u"Parar"_s, this);
    btnStop->hide();
    layout->addWidget(btnStop);
    auto* hint = new QLabel(u"    F7 - Importar TXT"_s, this);
    hint->setStyleSheet(u"color: red"_s);
    layout->addWidget(hint);
    edCodigo->installEventFilter(this);
    connect(btnStop, &QPushButton::clicked, btnStop, &QWidget::hide);
    // refreshOpener is looked up at each call, so it can be set after construction, and an empty
    // one is skipped.
    m_entry.entered = [this](const QString& barcode) {
        if (refreshOpener)
            refreshOpener(barcode);
    };
    // A replaceable function, so the import can get its path without this file dialog. Cancelling
    // yields an empty string, which ImportCollector takes as nothing to do.
    AskCollectorFile = [this] {
        return QFileDialog::getOpenFileName(this, itementry::texts::FileTitle, apppaths::programFolder(),
                                            itementry::texts::FileFilter);
    };
}

void TfrmLancarItemTransferencia::alarm()
{
    // the alarm of fast reading: the operator stops it with "Parar"
    if (m_nucleo.parametro().GetGeralAtivaSonsSistema()) {
        QApplication::beep();
        btnStop->show();
    }
}

void TfrmLancarItemTransferencia::EnterCode(const QString& code)
{
    switch (m_entry.EnterCode(code)) {
    case itementry::ItemEntry::Outcome::Entered:
        // Both are emptied so the next code starts on a blank field; the other outcomes leave the
        // typed code in place.
        edCodigo->clear();
        lblDescricao->clear();
        break;
    case itementry::ItemEntry::Outcome::NotFound:
        lblDescricao->setText(m_entry.lastDescription());
        alarm();
        break;
    case itementry::ItemEntry::Outcome::Locked:
        // A locked target ends the whole dialog, not just this entry.
        reject();
        break;
    default:
        lblDescricao->setText(m_entry.lastDescription());
        break;
    }
}

void TfrmLancarItemTransferencia::ImportCollector()
{
    const QString file = AskCollectorFile ? AskCollectorFile() : QString();
    if (file.isEmpty())
        return;
    prompts::responder().showWait(u"Importando..."_s);
    try {
        m_entry.ImportCollectorFile(file);
    } catch (const std::runtime_error& e) {
        // The wait notice is closed on this path too, before the error is shown.
        prompts::responder().closeWait();
        prompts::error(QString::fromUtf8(e.what()));
        return;
    }
    prompts::responder().closeWait();
}

bool TfrmLancarItemTransferencia::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edCodigo && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<QKeyEvent*>(event);
        // The trim only tests for blankness: " 123 " is passed on with its spaces, while "   "
        // falls through to the default handling.
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !edCodigo->text().trimmed().isEmpty()) {
            EnterCode(edCodigo->text());
            // Taking the key keeps Enter from reaching QDialog, which would press a default
            // button.
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            reject();
            return true;
        }
        if (k->key() == Qt::Key_F7) {
            ImportCollector();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ShowItemEntry(TNucleo& nucleo, const itementry::ItemEntry::Target& target, QWidget* parent,
                   const std::function<void(const QString&)>& refresh)
{
    TfrmLancarItemTransferencia w(nucleo, target, parent);
    w.refreshOpener = refresh;
    // Blocks until the dialog closes, so refresh runs while the caller waits here. The result is
    // dropped: Esc and a locked target look the same to the caller.
    w.exec();
}
