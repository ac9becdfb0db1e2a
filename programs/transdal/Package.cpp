#include "programs/transdal/Package.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zlib.h>

namespace transdal {

namespace {

const char* const kKeys[kGroupCount] = {"vendas", "compras", "transferencia", "inventarios", "produtos",
                                        "transportadora", "pedidos", "operacoes", "contas", "funcionarios",
                                        "usuarios", "clientes", "empresas", "movimentacao", "backup",
                                        "transferenciaparafilial", "planodecontas", "campanhas", "fornecedores"};

const QString kSection = QStringLiteral("config");

// Upper bound of one entry once inflated: a recordset of a store's period
// stays far below it, a crafted size field does not.
constexpr qint64 kMaxEntry = qint64(1) << 31;

void appendLe32(QByteArray& out, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(v) >> (8 * i)) & 0xff));
}

struct Entry {
    QString folder;
    QString name;
    qint32 size = 0;
    QByteArray data;
};

QList<Entry> parse(const QByteArray& bytes, const QString& packagePath)
{
    QList<Entry> entries;
    qsizetype pos = 0;
    auto need = [&](qsizetype n) {
        if (pos + n > bytes.size())
            throw PackageError(QStringLiteral("Pacote %1 incompleto ou danificado.").arg(packagePath));
    };
    auto le32 = [&]() {
        need(4);
        quint32 v = 0;
        for (int i = 0; i < 4; ++i)
            v |= quint32(quint8(bytes[pos + i])) << (8 * i);
        pos += 4;
        return qint32(v);
    };
    while (pos < bytes.size()) {
        Entry e;
        need(1);
        const int folderLength = quint8(bytes[pos++]);
        need(folderLength);
        e.folder = QString::fromLatin1(bytes.mid(pos, folderLength));
        pos += folderLength;
        need(1);
        const int nameLength = quint8(bytes[pos++]);
        need(nameLength);
        e.name = QString::fromLatin1(bytes.mid(pos, nameLength));
        pos += nameLength;
        e.size = le32();
        const qint32 stored = le32();
        if (e.size < 0 || stored < 0)
            throw PackageError(QStringLiteral("Pacote %1 danificado: tamanho negativo.").arg(packagePath));
        need(stored);
        e.data = bytes.mid(pos, stored);
        pos += stored;
        if (!e.folder.isEmpty())
            throw PackageError(QStringLiteral("Pacote %1 recusado: a entrada \"%2\" traz uma pasta.").arg(packagePath, e.folder));
        if (!safeEntryName(e.name))
            throw PackageError(QStringLiteral("Pacote %1 recusado: nome de arquivo inválido \"%2\".").arg(packagePath, e.name));
        entries.append(e);
    }
    return entries;
}

QByteArray inflateEntry(const Entry& e)
{
    if (e.size > kMaxEntry)
        throw PackageError(QStringLiteral("Arquivo %1 grande demais.").arg(e.name));
    QByteArray out(qsizetype(e.size), Qt::Uninitialized);
    uLongf length = uLongf(e.size);
    const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &length,
                              reinterpret_cast<const Bytef*>(e.data.constData()), uLong(e.data.size()));
    if (rc != Z_OK || length != uLongf(e.size))
        throw PackageError(QStringLiteral("Arquivo %1 do pacote danificado.").arg(e.name));
    return out;
}

} // namespace

QString groupKey(int group)
{
    return QString::fromLatin1(kKeys[group]);
}

QString companyCode(const QString& storeCode)
{
    return QStringLiteral("00") + storeCode.trimmed().right(2).rightJustified(2, QLatin1Char('0'));
}

QString stamp(const QDateTime& when)
{
    QString text = when.date().toString(QStringLiteral("dd-MM-yyyy"));
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + when.time().toString(QStringLiteral("HH-mm-ss"));
    return text;
}

QDateTime parseStamp(const QString& text)
{
    const QString t = text.trimmed();
    QDateTime d = QDateTime::fromString(t, QStringLiteral("dd-MM-yyyy HH-mm-ss"));
    if (!d.isValid())
        d = QDateTime(QDate::fromString(t, QStringLiteral("dd-MM-yyyy")), QTime(0, 0));
    return d;
}

QString packageName(const QString& origin, const QString& destination, const QDateTime& when)
{
    return origin + QLatin1Char('-') + destination + QLatin1Char('-') + stamp(when) + QStringLiteral(".datmov");
}

bool packageMatches(const QString& name, const QString& from, const QString& to)
{
    const QString sender = from == QStringLiteral("000X") ? QString() : from;
    return name.contains(sender + QLatin1Char('-') + to);
}

bool safeEntryName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.size() > 255)
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20)
            return false;
    return !name.contains(QStringLiteral(".."));
}

void writePackage(const QString& folder, const QString& packagePath)
{
    QByteArray out;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& f : files) {
        if (f.size() == 0)
            continue;
        QFile in(f.absoluteFilePath());
        if (!in.open(QIODevice::ReadOnly))
            throw PackageError(QStringLiteral("Não foi possível ler %1: %2").arg(f.absoluteFilePath(), in.errorString()));
        const QByteArray data = in.readAll();
        uLongf length = compressBound(uLong(data.size()));
        QByteArray packed(qsizetype(length), Qt::Uninitialized);
        if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(data.constData()),
                      uLong(data.size()), Z_DEFAULT_COMPRESSION) != Z_OK)
            throw PackageError(QStringLiteral("Falha ao compactar %1.").arg(f.fileName()));
        packed.truncate(qsizetype(length));
        const QByteArray name = f.fileName().toLatin1().left(255);
        out.append(char(0));
        out.append(char(name.size()));
        out.append(name);
        appendLe32(out, qint32(data.size()));
        appendLe32(out, qint32(packed.size()));
        out.append(packed);
    }
    QSaveFile file(packagePath);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit())
        throw PackageError(QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(packagePath, file.errorString()));
}

QStringList readPackage(const QString& packagePath, const QString& target)
{
    QFile in(packagePath);
    if (!in.open(QIODevice::ReadOnly))
        throw PackageError(QStringLiteral("Não foi possível abrir o pacote %1: %2").arg(packagePath, in.errorString()));
    const QList<Entry> entries = parse(in.readAll(), packagePath);
    QList<QByteArray> contents;
    for (const Entry& e : entries)
        contents.append(inflateEntry(e));
    if (!QDir().mkpath(target))
        throw PackageError(QStringLiteral("Não foi possível criar a pasta %1.").arg(target));
    QStringList names;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QSaveFile out(QDir(target).filePath(entries[i].name));
        if (!out.open(QIODevice::WriteOnly) || out.write(contents[i]) != contents[i].size() || !out.commit())
            throw PackageError(QStringLiteral("Não foi possível gravar %1: %2").arg(entries[i].name, out.errorString()));
        names.append(entries[i].name);
    }
    return names;
}

void Manifest::writeStart(const QString& path, const QString& idempresa, const QString& nomefantasia,
                          const QDateTime& start, const QDateTime& endPlusOne)
{
    QList<IniEdit> edits;
    for (int g = 0; g <= PlanoContas; ++g)
        edits.append({kSection, groupKey(g), QStringLiteral("0")});
    edits.append({kSection, QStringLiteral("idempresa"), idempresa});
    edits.append({kSection, QStringLiteral("nomefantasia"), nomefantasia});
    edits.append({kSection, QStringLiteral("dataInicio"), stamp(start)});
    edits.append({kSection, QStringLiteral("dataFim"), stamp(endPlusOne)});
    WriteIniValues(path, edits);
}

void Manifest::setGroup(const QString& path, int group)
{
    WriteIniValues(path, {{kSection, groupKey(group), QStringLiteral("1")}});
}

Manifest Manifest::read(const QString& path)
{
    const IniFile ini(path);
    Manifest m;
    for (int g = 0; g < kGroupCount; ++g)
        m.flags[size_t(g)] = g != Backup && ini.readInt(kSection, groupKey(g), 0) != 0;
    m.idempresa = ini.readString(kSection, QStringLiteral("idempresa"));
    m.nomefantasia = ini.readString(kSection, QStringLiteral("nomefantasia"), QStringLiteral("abc"));
    m.dataInicio = ini.readString(kSection, QStringLiteral("dataInicio"));
    m.dataFim = ini.readString(kSection, QStringLiteral("dataFim"));
    return m;
}

QString findEntry(const QString& folder, const QString& name)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& f : files)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(f);
    return QString();
}

} // namespace transdal
