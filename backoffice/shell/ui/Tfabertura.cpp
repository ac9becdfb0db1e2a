#include "backoffice/shell/ui/Tfabertura.h"

#include "core/Tconexao.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace {
QPixmap splashPicture()
{
    QPixmap pm(652, 363);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 652, 363);
    g.setColorAt(0, QColor(0x10, 0x2a, 0x4c));
    g.setColorAt(1, QColor(0x1f, 0x6f, 0x8b));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 40));
    QFont f = p.font();
    f.setPointSize(120);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect().adjusted(0, 0, -20, 0), Qt::AlignRight | Qt::AlignVCenter, QStringLiteral("WJX"));
    return pm;
}
} // namespace

Tfabertura::Tfabertura(QWidget* parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("fabertura"));
    setFixedSize(652, 363);
    m_picture = new QLabel(this);
    m_picture->setGeometry(0, 0, 652, 363);
    m_picture->setPixmap(splashPicture());

    auto label = [this](const QString& name, const QString& text, int y, int size, bool bold) {
        auto* l = new QLabel(text, this);
        l->setObjectName(name);
        l->setAttribute(Qt::WA_TranslucentBackground);
        l->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
        QFont f = l->font();
        f.setPointSize(size);
        f.setBold(bold);
        l->setFont(f);
        l->setGeometry(24, y, 604, size * 2 + 8);
        return l;
    };
    m_produto = label(QStringLiteral("lblProduto"), QStringLiteral("Quorvel Marlune"), 40, 26, true);
    // the version line is written when the form is shown
    m_versao = label(QStringLiteral("lblVersao"), QString(), 110, 11, false);
    m_messages = label(QStringLiteral("Messages"), QStringLiteral("MENSAGEM"), 320, 10, false);
}

void Tfabertura::ShowNow()
{
    m_versao->setText(QStringLiteral("Version ") + Tconexao::GetFileVersion());
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->availableGeometry().center() - rect().center());
    show();
    repaint();
}

void Tfabertura::SetMessage(const QString& text)
{
    m_messages->setText(text);
    m_messages->repaint();
}
