/*
 * Turns the collector's text file into a list of codes, and launches the outside program that
 * unloads the collector. The two jobs share no state: LoadDataCollector builds the command line,
 * starts the reader and returns, while ReadFile works on a file that is already there. The first
 * bad line ends ReadFile with an exception, so a caller gets the whole list or none of it.
 */
#include "backoffice/stock/CollectorFile.h"
#include "core/SystemTexts.h"

#include "core/AppPaths.h"
#include "core/Prompt.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <QFile>
#include <QStringDecoder>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace collector {

QStringList ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error((u"Não foi possível ler o arquivo "_s + path + u": "_s + systemtexts::failureText(f.errorString())).toStdString());
    const QByteArray bytes = f.readAll();
    const auto refuse = [&](int number, const QString& why) {
        return std::runtime_error((u"LINHA "_s + QString::number(number) + u" DO ARQUIVO "_s + path + u" INVÁLIDA: "_s + why).toStdString());
    };
    QStringList codes;
    int number = 0;
    // a line ends at CR LF, LF or a lone CR, whichever the collector writes
    for (qsizetype at = 0; at < bytes.size();) {
        qsizetype end = at;
        while (end < bytes.size() && bytes[end] != '\n' && bytes[end] != '\r')
            ++end;
        const QByteArray rawBytes = bytes.mid(at, end - at);
        // Steps over the line end: two bytes for CR LF, one otherwise. In "A\r\nB" the first line
        // ends at 1 and the next starts at 3; "B" has no terminator, so at becomes 5, past the
        // size of 4, and the loop stops.
        at = end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? end + 2 : end + 1;
        // Counted before blank lines are skipped, so the number in a message matches the line a
        // text editor shows.
        ++number;
        // each line on its own, so a byte that is not UTF-8 is refused on
        // its line instead of becoming a code
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString raw = utf8.decode(rawBytes);
        if (utf8.hasError())
            throw refuse(number, u"BYTES QUE NÃO SÃO TEXTO UTF-8."_s);
        // Has to run before trimmed(), which would drop control characters such as a form feed at
        // the ends as white space. Tabs pass here because they are allowed around a code.
        for (const QChar c : raw)
            if ((c.unicode() < 0x20 && c != u'\t') || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
                throw refuse(number, u"CARACTERE DE CONTROLE (CÓDIGO "_s + QString::number(c.unicode()) + u")."_s);
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.contains(u'\t'))
            throw refuse(number, u"TABULAÇÃO NO MEIO DO CÓDIGO."_s);
        // a character that prints nothing (zero-width, byte-order mark,
        // non-breaking or other space, line separator, direction mark) would
        // make a code the operator reads as another one
        for (const char32_t c : line.toUcs4()) {
            // Whole code points are tested, since the halves of a surrogate pair would not show
            // the character's real category.
            const QChar::Category k = QChar::category(c);
            if (k == QChar::Other_Format || k == QChar::Separator_Line || k == QChar::Separator_Paragraph
                || (k == QChar::Separator_Space && c != U' '))
                throw refuse(number, u"CARACTERE INVISÍVEL (U+"_s + QString::number(uint(c), 16).toUpper().rightJustified(4, u'0')
                                         + u") NO CÓDIGO."_s);
        }
        // Counts UTF-16 units: 20 pass, 21 are refused, and a character outside the basic plane
        // counts as two.
        if (line.size() > 20)
            throw refuse(number, u"O CÓDIGO TEM MAIS DE 20 CARACTERES."_s);
        codes << line;
    }
    return codes;
}

} // namespace collector

CollectorSettings& collectorSettings()
{
    // One object for the whole program, seven empty strings until filled in. Callers get a
    // reference, so a change reaches later calls that rely on LoadDataCollector's default
    // argument.
    static CollectorSettings s;
    return s;
}

QString DataCollectorCommandLine(const QString& file, const CollectorSettings& settings)
{
    // With file c.txt and settings 1 to 7 the result is "232_read c.txt,,1,2,3,4,5,6,7", with two
    // commas after the file.
    QString line = u"232_read "_s + file + u',';
    for (const QString& s : settings)
        line += u',' + s;
    return line;
}

QString DataCollectorMissingText(const QString& program)
{
    return u"O PROGRAMA DE DESCARGA DO COLETOR DE DADOS NÃO EXISTE NESTA ESTAÇÃO:\r\n"_s + QDir::toNativeSeparators(program);
}

QString DataCollectorNotStartedText(const QString& program)
{
    return u"O PROGRAMA DE DESCARGA DO COLETOR DE DADOS NÃO PÔDE SER INICIADO:\r\n"_s + QDir::toNativeSeparators(program);
}

bool LoadDataCollector(const QString& file, const CollectorSettings& settings,
                       std::function<bool(const QString& program, const QStringList& args)> start)
{
    prompts::warning(u"ATENÇÃO\r\n\r\nANTES DE INICIAR O PROCESSO DE TRANSFERÊNCIA EXECUTE OS\r\nSEGUINTES PASSOS NO COLETOR DE "
                     "DADOS:\r\n\r\n1. VOLTE AO MENU PRINCIPAL\r\n2. SELECIONE A OPÇÃO CARGA DE DADOS (2)\r\n\r\nAPÓS ISTO "
                     "PRESSIONE A TECLA <ENTER> NO COMPUTADOR."_s);
    // the reader's one argument: the file and the settings after it
    const QString line = DataCollectorCommandLine(file, settings);
    // Cuts at the first space, the one after 232_read, so spaces in the file's path stay inside
    // the single argument.
    const QStringList args{line.mid(line.indexOf(u' ') + 1)};
    const QString program = QDir(apppaths::programFolder()).filePath(u"232_read"_s);
    if (!start)
        start = [](const QString& p, const QStringList& a) { return QFileInfo(p).isFile() && QProcess::startDetached(p, a); };
    // True means the reader was launched, not that it has finished, so the file may not be
    // complete yet when this returns.
    if (start(program, args))
        return true;
    prompts::warning(QFileInfo::exists(program) ? DataCollectorNotStartedText(program) : DataCollectorMissingText(program));
    return false;
}
