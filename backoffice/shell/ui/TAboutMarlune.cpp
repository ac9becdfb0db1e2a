#include "backoffice/shell/ui/TAboutMarlune.h"

#include "backoffice/shell/ui/GeneralSettings.h"
#include "core/Tconexao.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

TAboutMarlune::TAboutMarlune(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutMarlune"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(productName());

    auto* grid = new QGridLayout(this);
    auto* picture = new QLabel(this);
    QPixmap pm(96, 96);
    pm.fill(QColor(0x10, 0x2a, 0x4c));
    {
        QPainter p(&pm);
        p.setPen(Qt::white);
        QFont f = p.font();
        f.setPointSize(22);
        f.setBold(true);
        p.setFont(f);
        p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("WJX"));
    }
    picture->setPixmap(pm);
    auto* title = new QLabel(QStringLiteral("Sobre\r\nO Aplicativo").replace(QStringLiteral("\r\n"), QStringLiteral("\n")), this);
    QFont tf = title->font();
    tf.setPointSize(16);
    tf.setBold(true);
    title->setFont(tf);
    m_versao = new QLabel(QStringLiteral("Versão ") + Tconexao::GetFileVersion(), this);
    m_versao->setObjectName(QStringLiteral("lblVersao"));
    m_data = new QLabel(geral::FileDateTimeText(QCoreApplication::applicationFilePath()), this);
    m_data->setObjectName(QStringLiteral("lblData"));
    auto* verse = new QLabel(QStringLiteral("O Temor ao Senhor é o Princípio da Sabedoria ( Pv. 1:7)"), this);
    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("teBtnOk"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);

    grid->addWidget(picture, 0, 0, 2, 1);
    grid->addWidget(title, 0, 1);
    grid->addWidget(m_versao, 1, 1);
    grid->addWidget(m_data, 2, 1);
    grid->addWidget(verse, 3, 0, 1, 2);
    grid->addWidget(m_ok, 4, 1, Qt::AlignRight);
}

QString TAboutMarlune::productName()
{
    return QStringLiteral("Quorvel Marlune");
}
