/*
 * Builds the menu dialog in its constructor and turns button clicks into numbered commands for the
 * callback the caller passed in. The sale command closes the dialog first, while exchanges and
 * customers run with it still open. Closing goes through a Yes/No question, and its Yes is kept in
 * m_ends, because the sale path ends with accept() too and the dialog result alone can't tell them
 * apart.
 */
#include "attendance/ui/TfrmTelaInicial.h"

#include "core/IniFile.h"
#include "core/Prompt.h"
#include "core/TWinini.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace attendanceui {

QString TfrmTelaInicial::CaptionText(const QString& company, const QString& terminal)
{
    return u"PEROLAX ATENDIMENTO - "_s + company + u" (Terminal "_s + terminal + u")"_s;
}

TfrmTelaInicial::TfrmTelaInicial(const QString& caption, std::function<void(int)> runFunction, QWidget* parent)
    : QDialog(parent), m_run(std::move(runFunction))
{
    setObjectName(u"frmTelaInicial"_s);
    setWindowTitle(caption);
    resize(791, 543);
    background = new QLabel(this);
    // Placed by hand and kept out of the layout, so that the title and buttons can lie over it.
    background->setGeometry(0, 0, 791, 543);
    background->setScaledContents(true);
    const IniFile ini(TWinini::ResolveIniPath(u"config.ini"_s));
    const QString wallpaper = ini.readString(u"ABERTURA"_s, u"WALLPAPER"_s);
    // With no wallpaper set, or a path that doesn't exist, the label stays empty and the screen
    // still works.
    if (!wallpaper.isEmpty() && QFileInfo::exists(wallpaper))
        background->setPixmap(QPixmap(wallpaper));
    auto* layout = new QVBoxLayout(this);
    title = new QLabel(u"SISTEMA DE APOIO A ATENDIMENTO"_s, this);
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(u"color: red; font-size: 26px; font-weight: bold;"_s);
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    auto button = [this](const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setFlat(true);
        b->setMinimumSize(260, 110);
        b->setStyleSheet(u"font-size: 22px; font-weight: bold;"_s);
        return b;
    };
    sbVenda = button(u"&VENDAS"_s);
    sbTroca = button(u"&TROCAS"_s);
    sbDevolucao = button(u"&DEVOLUÇÕES"_s);
    sbCliente = button(u"&CLIENTES"_s);
    grid->addWidget(sbVenda, 0, 0);
    grid->addWidget(sbTroca, 0, 1);
    grid->addWidget(sbDevolucao, 1, 0);
    grid->addWidget(sbCliente, 1, 1);
    layout->addLayout(grid);
    sbFechar = new QPushButton(u"Fechar"_s, this);
    sbFechar->setFixedWidth(90);
    layout->addWidget(sbFechar, 0, Qt::AlignLeft | Qt::AlignBottom);
    // The label covers the dialog's initial area, so it must stay beneath its siblings for them to
    // be seen and clicked.
    background->lower();
    connect(sbVenda, &QPushButton::clicked, this, [this] {
        accept();
        // Calling an empty std::function throws, so a screen built without a dispatcher just
        // closes here.
        if (m_run)
            m_run(16);
    });
    connect(sbTroca, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run(17);
    });
    connect(sbCliente, &QPushButton::clicked, this, [this] {
        if (m_run)
            m_run(14);
    });
    connect(sbFechar, &QPushButton::clicked, this, &TfrmTelaInicial::sbFecharClick);
}

bool TfrmTelaInicial::AskEndProgram()
{
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.defaultYes = false;
    p.caption = u"Clivora"_s;
    p.text = u"Encerrar este PROGRAMA?"_s;
    return prompts::ask(p).accepted();
}

void TfrmTelaInicial::sbFecharClick()
{
    if (AskEndProgram()) {
        // Set before accept(), so that whoever resumes when the dialog finishes already reads the
        // right programEnds().
        m_ends = true;
        accept();
    }
}

void TfrmTelaInicial::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_End) {
        // Goes through the button, so End asks the same question as a mouse click.
        sbFechar->click();
        return;
    }
    // Esc does not leave the start screen: only its buttons do
    if (e->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(e);
}

} // namespace attendanceui
