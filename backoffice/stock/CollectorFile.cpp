#include "backoffice/stock/CollectorFile.h"

#include <QFile>
#include <QTextStream>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace collector {

QStringList ReadFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error((u"Não foi possível ler o arquivo "_s + path + u": "_s + f.errorString()).toStdString());
    QStringList codes;
    QTextStream in(&f);
    int number = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++number;
        if (line.isEmpty())
            continue;
        if (line.size() > 20)
            throw std::runtime_error((u"LINHA "_s + QString::number(number) + u" DO ARQUIVO "_s + path +
                                      u" INVÁLIDA: O CÓDIGO TEM MAIS DE 20 CARACTERES."_s)
                                         .toStdString());
        codes << line;
    }
    return codes;
}

} // namespace collector
