/*
 * Starts lp as a child process, feeds it the optional input, waits for it to end and reduces the
 * outcome to true or false. A failed start and a timeout have fixed texts of their own; a refusal
 * goes through the table of known phrases, which picks the Portuguese text from lp's standard
 * error. On each of these failures a warning is logged and the caller's string is filled if one
 * was given. The calling thread is blocked throughout.
 */
#include "report/Spooler.h"

#include <QDebug>
#include <QProcess>

namespace report {

namespace {

struct Known {
    const char* words;
    const char* text;
};

// CUPS's words, matched without regard to case.
const Known kKnown[] = {
    {"No default destination", "Nenhuma impressora padrão definida neste computador: informe a impressora na configuração ou defina a padrão do sistema"},
    {"does not exist", "A impressora informada não existe neste computador"},
    {"Unknown destination", "A impressora informada não existe neste computador"},
    {"not accepting", "A impressora não está aceitando impressões (pausada ou desativada)"},
    {"Unable to connect to server", "O serviço de impressão (CUPS) não está em execução neste computador"},
    {"scheduler is not running", "O serviço de impressão (CUPS) não está em execução neste computador"},
    {"Bad file descriptor", "O serviço de impressão (CUPS) não está em execução neste computador"},
    {"Connection refused", "O serviço de impressão (CUPS) não está em execução neste computador"},
    {"Unable to access", "O arquivo a imprimir não foi encontrado"},
    {"No such file or directory", "O arquivo a imprimir não foi encontrado"},
    {"Forbidden", "Impressão não autorizada para este usuário"},
    {"not authorized", "Impressão não autorizada para este usuário"},
    {"Permission denied", "Impressão não autorizada para este usuário"},
    {"Unsupported document-format", "A impressora não aceita este formato de documento"},
    {"document-format", "A impressora não aceita este formato de documento"},
};

} // namespace

QString spoolerFailureText(const QString& lpReport)
{
    const QString original = lpReport.trimmed();
    QString text = QStringLiteral("A impressora recusou a impressão");
    // The first row that matches wins, so a report holding two listed phrases gets the text of the
    // earlier row.
    for (const Known& k : kKnown) {
        if (original.contains(QLatin1String(k.words), Qt::CaseInsensitive)) {
            // The texts carry accents and are decoded as UTF-8; the searched phrases are plain
            // ASCII, so Latin-1 is enough for them.
            text = QString::fromUtf8(k.text);
            break;
        }
    }
    qWarning().noquote() << QStringLiteral("Impressão: %1 (%2)").arg(text, original.isEmpty() ? QStringLiteral("lp sem mensagem") : original);
    return text;
}

bool runSpooler(const QStringList& args, const QByteArray* input, QString* failure)
{
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    if (!lp.waitForStarted(10000)) {
        const QString text = QStringLiteral("O programa de impressão (lp) não pôde ser executado: instale o CUPS neste computador");
        qWarning().noquote() << QStringLiteral("Impressão: %1 (lp: %2)").arg(text, lp.errorString());
        if (failure)
            *failure = text;
        return false;
    }
    if (input)
        lp.write(*input);
    // Marks the end of lp's input once the written bytes are out. Without it an lp that reads to
    // the end of its input would wait until the time limit.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000)) {
        lp.kill();
        lp.waitForFinished(1000);
        const QString text = QStringLiteral("O serviço de impressão não respondeu a tempo");
        qWarning().noquote() << QStringLiteral("Impressão: %1 (lp)").arg(text);
        if (failure)
            *failure = text;
        return false;
    }
    // The exit code means something only after a normal exit, so both are checked.
    if (lp.exitStatus() == QProcess::NormalExit && lp.exitCode() == 0)
        return true;
    const QString text = spoolerFailureText(QString::fromLocal8Bit(lp.readAllStandardError()));
    if (failure)
        *failure = text;
    return false;
}

} // namespace report
