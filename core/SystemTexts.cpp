#include "core/SystemTexts.h"

#include <QDebug>

namespace systemtexts {

namespace {

struct Known {
    const char* words;
    const char* text;
};

// The C library's and Qt's words, matched without regard to case.
const Known kKnown[] = {
    {"No such file or directory", "arquivo ou pasta não encontrado"},
    {"File not found", "arquivo não encontrado"},
    {"Permission denied", "permissão negada"},
    {"Operation not permitted", "operação não permitida"},
    {"No space left on device", "disco cheio"},
    {"Disk quota exceeded", "cota do disco esgotada"},
    {"Read-only file system", "disco somente para leitura"},
    {"Is a directory", "o nome é de uma pasta"},
    {"Not a directory", "parte do caminho não é uma pasta"},
    {"File exists", "o arquivo já existe"},
    {"Device or resource busy", "dispositivo ou arquivo em uso"},
    {"Input/output error", "falha de leitura ou gravação no dispositivo"},
    {"No such device", "dispositivo não encontrado"},
    {"File name too long", "nome de arquivo longo demais"},
    {"Too many open files", "arquivos abertos demais"},
    {"Unsupported image format", "formato de imagem não suportado"},
    {"Unable to read image data", "não foi possível ler a imagem"},
    {"Image is empty", "imagem vazia"},
    {"Device not open", "arquivo não aberto"},
    {"Unknown error", "erro desconhecido"},
};

} // namespace

QString failureText(const QString& original)
{
    const QString said = original.trimmed();
    for (const Known& k : kKnown) {
        if (said.contains(QLatin1String(k.words), Qt::CaseInsensitive)) {
            const QString text = QString::fromUtf8(k.text);
            qWarning().noquote() << QStringLiteral("Sistema: %1 (%2)").arg(text, said);
            return text;
        }
    }
    return said;
}

} // namespace systemtexts
