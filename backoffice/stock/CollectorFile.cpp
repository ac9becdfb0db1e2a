#include "backoffice/stock/CollectorFile.h"

#include <QFile>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace collector {

QStringList ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error((u"Não foi possível ler o arquivo "_s + path + u": "_s + f.errorString()).toStdString());
    const QString text = QString::fromUtf8(f.readAll());
    const auto refuse = [&](int number, const QString& why) {
        return std::runtime_error((u"LINHA "_s + QString::number(number) + u" DO ARQUIVO "_s + path + u" INVÁLIDA: "_s + why).toStdString());
    };
    QStringList codes;
    int number = 0;
    // a line ends at CR LF, LF or a lone CR, whichever the collector writes
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = at;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r')
            ++end;
        const QString raw = text.mid(at, end - at);
        at = end < text.size() && text[end] == u'\r' && end + 1 < text.size() && text[end + 1] == u'\n' ? end + 2 : end + 1;
        ++number;
        for (const QChar c : raw)
            if ((c.unicode() < 0x20 && c != u'\t') || c.unicode() == 0x7f)
                throw refuse(number, u"CARACTERE DE CONTROLE (CÓDIGO "_s + QString::number(c.unicode()) + u")."_s);
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line.size() > 20)
            throw refuse(number, u"O CÓDIGO TEM MAIS DE 20 CARACTERES."_s);
        codes << line;
    }
    return codes;
}

} // namespace collector
