#include "core/Tmsn.h"

#include "core/Prompt.h"
#include "core/Tconexao.h"

Tmsn::Tmsn(Tconexao* conexao)
    : m_conexao(conexao)
    , m_table(QStringLiteral("zsismensagem"))
{
}

QString Tmsn::LanguageCode() const
{
    switch (m_language) {
    case English: return QStringLiteral("ENG");
    case Spanish: return QStringLiteral("ESP");
    default: return QStringLiteral("PTB");
    }
}

void Tmsn::LoadMessageText(int id)
{
    m_lastId = id;
    // the table name is this object's own; id and language are bound
    m_lastText = m_conexao->QueryAsText(QStringLiteral("select mensagem from ") + m_table
                                            + QStringLiteral(" where id = ? and ling = ?"),
                                        {id, LanguageCode()});
}

bool Tmsn::ShowMessage(int id, const QString& text, int kind, const QString& caption)
{
    CloseWaitWindow();
    QString body = text;
    if (id != 0) {
        LoadMessageText(id);
        body = m_lastText;
    } else {
        m_lastText = text;
    }
    Prompt p;
    p.caption = caption.trimmed().isEmpty() ? defaultCaption() : caption;
    p.text = body;
    switch (kind) {
    case 1:
    case 4:
        p.icon = Prompt::Icon::Question;
        p.buttons = Prompt::Buttons::YesNo;
        p.defaultYes = true;
        break;
    case 5:
        p.icon = Prompt::Icon::Question;
        p.buttons = Prompt::Buttons::YesNo;
        p.defaultYes = false;
        break;
    case 2:
        p.icon = Prompt::Icon::Warning;
        break;
    case 6:
        p.icon = Prompt::Icon::Error;
        break;
    default:
        p.icon = Prompt::Icon::Information;
        break;
    }
    const PromptAnswer a = prompts::ask(p);
    return p.buttons == Prompt::Buttons::YesNo && a.button == PromptAnswer::Button::Yes;
}

bool Tmsn::ShowInfo(const QString& text)
{
    return ShowMessage(0, text, 0, defaultCaption());
}

void Tmsn::ShowNoticeDialog(const QString& text, int fontSize)
{
    prompts::responder().closeWait();
    Prompt p;
    p.icon = Prompt::Icon::Information;
    p.buttons = Prompt::Buttons::Ok;
    p.caption = noticeCaption();
    p.text = text;
    p.fontSize = fontSize;
    p.notice = true;
    prompts::ask(p);
}

bool Tmsn::ShowWaitWindow(int mode, const QString& text)
{
    switch (mode) {
    case 0:
        prompts::responder().showWait(text.isEmpty() ? QStringLiteral("Aguarde alguns minutos...") : text);
        break;
    case 1:
        prompts::responder().showWait(text);
        break;
    case 2:
        CloseWaitWindow();
        break;
    default:
        break;
    }
    return true;
}

void Tmsn::CloseWaitWindow()
{
    if (prompts::responder().waitVisible())
        prompts::responder().closeWait();
}
