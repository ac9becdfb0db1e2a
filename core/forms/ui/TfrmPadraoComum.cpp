#include "core/forms/ui/TfrmPadraoComum.h"

#include "core/forms/ui/FormFrame.h"

#include <QLabel>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

TfrmPadraoComum::TfrmPadraoComum(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmPadraoComum"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    RXLabel2 = new QLabel(QStringLiteral("CADASTRO DE PADRÃO"), this);
    RXLabel2->setObjectName(QStringLiteral("RXLabel2"));
    RXLabel2->setStyleSheet(QStringLiteral("background: #003c78; color: white; font-weight: bold; font-size: 14pt; padding: 6px;"));
    layout->addWidget(RXLabel2);
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("body"));
    layout->addWidget(m_body, 1);
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    layout->addWidget(StatusBar1);
    resize(662, 346);
}

void TfrmPadraoComum::setTitle(const QString& title)
{
    RXLabel2->setText(title);
}

void TfrmPadraoComum::FormCreate()
{
    formframe::applyCoreFrame(this, StatusBar1);
}

void TfrmPadraoComum::showEvent(QShowEvent* e)
{
    // the object name is the descendant's by now, so the status bar shows it
    if (!m_created) {
        m_created = true;
        FormCreate();
    }
    QDialog::showEvent(e);
}

TfrmPadraoDlg::TfrmPadraoDlg(QWidget* parent) : TfrmPadraoComum(parent)
{
    setObjectName(QStringLiteral("frmPadraoDlg"));
    setTitle(QStringLiteral("DIALOG DE PADRÃO"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
}
