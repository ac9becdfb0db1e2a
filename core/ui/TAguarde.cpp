#include "core/ui/TAguarde.h"
#include "core/ui/TfrmAguardar.h"

#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

TAguarde::TAguarde(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("Aguarde"));
    setWindowTitle(Caption());
    setModal(true);
    setFixedSize(FormSize());
    const noticeface::Parts parts = noticeface::build(this, Qt::black);
    m_background = parts.background;
    m_label = parts.label;
    m_ok = parts.ok;
    QPalette text = m_label->palette();
    text.setColor(QPalette::WindowText, Qt::red);
    m_label->setPalette(text);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &TAguarde::btnOKClick);
    SetMessage(QString());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TAguarde::SetMessage(const QString& text, int fontSize)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(fontSize > 0 ? fontSize : DefaultFontSize());
    f.setBold(true);
    m_label->setFont(f);
    m_label->setText(text);
}

QString TAguarde::Message() const
{
    return m_label->text();
}

void TAguarde::SetOkVisible(bool visible)
{
    m_ok->setVisible(visible);
    if (visible)
        m_ok->setFocus(Qt::OtherFocusReason);
}

void TAguarde::btnOKClick()
{
    m_ok->hide();
    accept();
}
