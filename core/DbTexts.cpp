/*
 * Turns a failure of the database layer into the Portuguese sentence shown to the person at the
 * screen. The overloads narrow down to one: an exception is tested for being an Error, an Error
 * gives its message and code, and these two are looked up in a fixed table by a piece of the
 * message. A failure that the table does not hold ends as a general sentence with its code, or as
 * its own message when it has no code. Where a sentence replaces the engine's words, these go to
 * the log, so the cause can still be found there.
 */
#include "core/Db.h"

#include <QDebug>

namespace db {

namespace {

struct Known {
    // A piece of the message, not the whole of it: names of tables, columns and hosts vary, so a
    // row holds just the fixed part around them.
    const char* words;  // the driver's words (SQLite, PostgreSQL, their clients)
    const char* text;   // what the person at the screen reads
};

// The drivers' words, matched without regard to case; the first that the
// message holds gives the text.
const Known kKnown[] = {
    {"only_if: condition not met", "Outra estação alterou os registros lidos; repita a operação"},
    {"UNIQUE constraint failed", "Já existe um registro com este código ou chave"},
    {"duplicate key value", "Já existe um registro com este código ou chave"},
    {"FOREIGN KEY constraint failed", "O registro está ligado a outros registros do sistema"},
    {"violates foreign key constraint", "O registro está ligado a outros registros do sistema"},
    {"NOT NULL constraint failed", "Um campo obrigatório ficou sem valor"},
    {"violates not-null constraint", "Um campo obrigatório ficou sem valor"},
    {"CHECK constraint failed", "Um valor foi recusado pelas regras da tabela"},
    {"violates check constraint", "Um valor foi recusado pelas regras da tabela"},
    {"value too long", "Um texto é maior que o tamanho do campo"},
    {"numeric field overflow", "Um número é maior que o campo comporta"},
    {"out of range", "Um número é maior que o campo comporta"},
    {"invalid input syntax", "Um valor está em formato inválido para o campo"},
    {"database is locked", "O banco de dados está em uso por outra estação; tente novamente"},
    {"database table is locked", "O banco de dados está em uso por outra estação; tente novamente"},
    {"could not serialize access", "Outra estação alterou os mesmos registros; repita a operação"},
    {"deadlock detected", "Outra estação alterou os mesmos registros; repita a operação"},
    {"could not obtain lock", "O registro está em uso por outra estação; tente novamente"},
    {"canceling statement due to statement timeout", "A operação excedeu o tempo de espera do banco de dados"},
    {"no such table", "Tabela não encontrada no banco de dados (atualize o banco de dados com o Versix)"},
    {"relation", "Tabela não encontrada no banco de dados (atualize o banco de dados com o Versix)"},
    {"no such column", "Coluna não encontrada no banco de dados (atualize o banco de dados com o Versix)"},
    {"column", "Coluna não encontrada no banco de dados (atualize o banco de dados com o Versix)"},
    {"database or disk is full", "Disco cheio: o banco de dados não pôde gravar"},
    {"No space left on device", "Disco cheio: o banco de dados não pôde gravar"},
    {"disk I/O error", "Falha de leitura ou gravação no disco do banco de dados"},
    {"attempt to write a readonly database", "O arquivo do banco de dados está somente para leitura"},
    {"unable to open database file", "Não foi possível abrir o arquivo do banco de dados"},
    {"file is not a database", "O arquivo informado não é um banco de dados do sistema"},
    {"database disk image is malformed", "O arquivo do banco de dados está danificado"},
    {"password authentication failed", "Usuário ou senha do banco de dados recusados pelo servidor"},
    {"no password supplied", "Usuário ou senha do banco de dados recusados pelo servidor"},
    {"does not exist", "Banco de dados ou usuário não encontrado no servidor"},
    {"could not translate host name", "Servidor do banco de dados não encontrado (verifique o nome do servidor)"},
    {"Connection refused", "Não foi possível conectar ao servidor do banco de dados (servidor fora do ar ou conexão recusada)"},
    {"could not connect to server", "Não foi possível conectar ao servidor do banco de dados (servidor fora do ar ou conexão recusada)"},
    {"connection to server", "Não foi possível conectar ao servidor do banco de dados (servidor fora do ar ou conexão recusada)"},
    {"timeout expired", "O servidor do banco de dados não respondeu a tempo"},
    {"server closed the connection unexpectedly", "A conexão com o servidor do banco de dados foi perdida"},
    {"no connection to the server", "A conexão com o servidor do banco de dados foi perdida"},
    {"terminating connection", "A conexão com o servidor do banco de dados foi perdida"},
    {"could not receive data from server", "A conexão com o servidor do banco de dados foi perdida"},
    {"permission denied", "Permissão negada pelo servidor do banco de dados"},
    {"syntax error", "Comando recusado pelo banco de dados (erro de sintaxe)"},
};

// The words "relation", "column" and "does not exist" alone say little: they
// count only together ("relation \"x\" does not exist").
bool matches(const QString& message, const Known& k)
{
    // Both strings of a row are UTF-8 in the source, and the accents of the texts survive only
    // when they are read as such.
    const QString words = QString::fromUtf8(k.words);
    // This comparison is exact, so the two rows must keep their words in lower case to be held to
    // the stricter test. The message must also begin with the word: 'column "a" of relation "b"
    // does not exist' names both, and is told as a missing column because it starts with "column".
    if (words == u"relation" || words == u"column")
        return message.startsWith(words, Qt::CaseInsensitive) && message.contains(QLatin1String("does not exist"));
    return message.contains(words, Qt::CaseInsensitive);
}

} // namespace

// The message is trimmed first because two rows of the table are tested against its very
// beginning, where a leading blank or line break would hide the word.
QString failureText(const QString& message, const QString& code)
{
    const QString original = message.trimmed();
    // a raise of the suite's own triggers and procedures, and the suite's
    // own errors (no driver code), are already the system's words
    if (code == u"P0001")
        return original;
    // The order of the table decides when a message fits several rows, so the narrower words stand
    // before the wider ones. 'connection to server at "h" failed: FATAL: password authentication
    // failed' holds two of them and gives the text about user and password, since that row comes
    // before "connection to server". A new row needs its place checked in the same way.
    for (const Known& k : kKnown) {
        if (matches(original, k)) {
            const QString text = QString::fromUtf8(k.text);
            // The three values go in one call of arg: a "%1" inside the engine's message is then
            // left as it is, not taken for a place to fill. With code 23505 the brackets hold
            // "23505: " and the message; without a code, the message alone.
            qWarning().noquote() << QStringLiteral("Banco de dados: %1 (%2%3)")
                                        .arg(text, code.isEmpty() ? QString() : code + QStringLiteral(": "), original);
            return text;
        }
    }
    // Reached after the table, so an error without a code is still translated when its message
    // holds known words.
    if (code.isEmpty())
        return original;
    const QString text = QStringLiteral("Falha no banco de dados (código %1)").arg(code);
    qWarning().noquote() << QStringLiteral("Banco de dados: %1 (%2)").arg(text, original);
    return text;
}

QString failureText(const Error& e)
{
    return failureText(e.message(), e.code());
}

// For handlers that catch the base class: the cast finds the Error behind the reference, and with
// it the code that what() alone would not give apart. Other exceptions show their what() as it
// stands, with no lookup and no log.
QString failureText(const std::exception& e)
{
    if (const auto* dbError = dynamic_cast<const Error*>(&e))
        return failureText(*dbError);
    return QString::fromUtf8(e.what());
}

} // namespace db
