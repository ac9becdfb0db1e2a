/*
 * Builds the face that both notice forms use and runs the modeless one. noticeface::build makes
 * the picture, label and button children of the given form and returns plain pointers to them, so
 * they are valid only while the form lives. ShowNow sets the text, centres the window and forces
 * it onto the screen before returning to its caller.
 */
#include "core/ui/TfrmAguardar.h"
#include "core/ui/NucleoWidgets.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace noticeface {

Parts build(QWidget* form, const QColor& face)
{
    form->setAutoFillBackground(true);
    QPalette pal = form->palette();
    pal.setColor(QPalette::Window, face);
    form->setPalette(pal);
    Parts p;
    // Created first, so the label and button stack above it.
    p.background = new QLabel(form);
    p.background->setObjectName(QStringLiteral("imgFundo"));
    p.background->setScaledContents(true);
    // The size is taken once and the picture is not in the layout, so the form must have its final
    // size before build is called.
    p.background->setGeometry(form->rect());
    auto* lay = new QVBoxLayout(form);
    p.label = new QLabel(form);
    p.label->setObjectName(QStringLiteral("lblMensagem"));
    p.label->setAlignment(Qt::AlignCenter);
    p.label->setWordWrap(true);
    lay->addWidget(p.label, 1);
    p.ok = new QPushButton(QStringLiteral("OK"), form);
    p.ok->setObjectName(QStringLiteral("btnOK"));
    p.ok->hide();
    lay->addWidget(p.ok, 0, Qt::AlignHCenter);
    return p;
}

} // namespace noticeface

TfrmAguardar::TfrmAguardar(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmAguardar"));
    // a notice: the window working under it keeps the keys
    setAttribute(Qt::WA_ShowWithoutActivating);
    setWindowTitle(nucleoui::ProductName(QStringLiteral("Quorvel")));
    setFixedSize(581, 281);
    m_face = noticeface::build(this, Qt::white);
    m_face.label->setStyleSheet(QStringLiteral("color: red; font-family: 'Tahoma'; font-size: 25px; font-weight: bold;"));
    connect(m_face.ok, &QPushButton::clicked, this, &TfrmAguardar::btnOKClick);
}

void TfrmAguardar::SetMessage(const QString& text)
{
    m_face.label->setText(text);
}

QString TfrmAguardar::Message() const
{
    return m_face.label->text();
}

void TfrmAguardar::ShowNow(const QString& text)
{
    SetMessage(text);
    if (const QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    raise();
    repaint();
    // Pending window events are handled so that the notice appears, while clicks and keys stay
    // queued and cannot start another action inside the caller's work.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmAguardar::btnOKClick()
{
    m_face.ok->hide();
    close();
}
