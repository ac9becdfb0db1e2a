#include "core/ui/TfrmAguardar.h"
#include "core/ui/NucleoWidgets.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TfrmAguardar::TfrmAguardar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardar"));
    // a notice: the window working under it keeps the keys
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(nucleoui::ProductName(QStringLiteral("Quorvel")));
    setFixedSize(581, 281);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);

    // the background picture fills the form; the message sits over it
    m_background = new QLabel(this);
    m_background->setObjectName(QStringLiteral("imgFundo"));
    m_background->setScaledContents(true);
    m_background->setGeometry(rect());

    auto* lay = new QVBoxLayout(this);
    m_label = new QLabel(this);
    m_label->setObjectName(QStringLiteral("lblMensagem"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setWordWrap(true);
    m_label->setStyleSheet(QStringLiteral("color: red; font-family: 'Tahoma'; font-size: 25px; font-weight: bold;"));
    lay->addWidget(m_label, 1);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_ok->hide();
    lay->addWidget(m_ok, 0, Qt::AlignHCenter);
    connect(m_ok, &QPushButton::clicked, this, &TfrmAguardar::btnOKClick);
}

void TfrmAguardar::SetMessage(const QString& text)
{
    m_label->setText(text);
}

QString TfrmAguardar::Message() const
{
    return m_label->text();
}

void TfrmAguardar::ShowNow(const QString& text)
{
    SetMessage(text);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardar::btnOKClick()
{
    m_ok->hide();
    close();
}
