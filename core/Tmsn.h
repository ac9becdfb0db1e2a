#pragma once
// The program-wide message object: message boxes with the caller's text or
// a text looked up by id and language in zsismensagem, and the wait notice
// TfrmAguardar. Every box goes through prompts::, so tests answer by script.

#include <QString>

class Tconexao;

class Tmsn {
public:
    explicit Tmsn(Tconexao* conexao);

    enum Language : quint8 { Portuguese = 0, English = 1, Spanish = 2 };
    void SetLanguage(quint8 language) { m_language = language; }
    quint8 GetLanguage() const { return m_language; }
    QString LanguageCode() const;

    // Keeps the text of the message id in the current language (empty when
    // there is no row).
    void LoadMessageText(int id);
    QString LastMessageText() const { return m_lastText; }
    int LastMessageId() const { return m_lastId; }

    // Kinds: 0 information OK; 1 and 4 question Yes/No (Yes default);
    // 2 warning OK; 5 question Yes/No (No default); 6 error OK; any other
    // information OK. True when Yes was answered.
    bool ShowMessage(int id, const QString& text, int kind, const QString& caption = QString());
    bool ShowInfo(const QString& text);
    // The notice form TAguarde, modally: its caption, the text at the font
    // size (pixels; 0 the form's own) and its OK button.
    static void ShowNoticeDialog(const QString& text, int fontSize);
    static QString noticeCaption() { return QStringLiteral("Quorvel"); }
    // Mode 0: shows the notice ("Aguarde alguns minutos..." for an empty
    // text); 1: the same without a default text; 2: closes it.
    bool ShowWaitWindow(int mode, const QString& text = QString());
    void CloseWaitWindow();

    static QString defaultCaption() { return QStringLiteral("WJX - Quorvel"); }
    QString tableName() const { return m_table; }

private:
    Tconexao* m_conexao;
    int m_lastId = 0;
    QString m_table;
    QString m_lastText;
    quint8 m_language = Portuguese;
};
