/*
 * Builds a modal notice on the shared noticeface parts, turns the label red through its palette
 * and centres the dialog on the primary screen; SetMessage sets font and text together, and a
 * click on the button hides it and accepts the dialog.
 */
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
    m_face = noticeface::build(this, Qt::black);
    QPalette text = m_face.label->palette();
    text.setColor(QPalette::WindowText, Qt::red);
    m_face.label->setPalette(text);
    m_face.ok->setDefault(true);
    connect(m_face.ok, &QPushButton::clicked, this, &TAguarde::btnOKClick);
    SetMessage(QString());
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
}

void TAguarde::SetMessage(const QString& text, int fontSize)
{
    QFont f(QStringLiteral("Arial"));
    // Zero or a negative size gives 27 pixels, so a call without a size drops an earlier call's
    // size.
    f.setPixelSize(fontSize > 0 ? fontSize : DefaultFontSize());
    f.setBold(true);
    m_face.label->setFont(f);
    m_face.label->setText(text);
}

QString TAguarde::Message() const
{
    return m_face.label->text();
}

void TAguarde::SetOkVisible(bool visible)
{
    // noticeface::build leaves the button hidden, so it stays out of sight until this is called
    // with true.
    m_face.ok->setVisible(visible);
    if (visible)
        m_face.ok->setFocus(Qt::OtherFocusReason);
}

void TAguarde::btnOKClick()
{
    m_face.ok->hide();
    accept();
}
