/*
 * Packs a folder into one signed package file and unpacks it again. writePackage compresses the
 * files one after another, feeds each written byte to an HMAC and closes with an entry that holds
 * the result. readPackage goes the other way: Reader checks that HMAC before it looks at a header,
 * then checks all headers before anything is inflated, and TargetFolder takes back what it wrote
 * unless the whole package succeeds. The manifest, an ini file named config.ini, travels as an
 * ordinary entry and can be judged before the target folder is touched.
 */
#include "programs/transdal/Package.h"
#include "core/SystemTexts.h"

#include "core/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStorageInfo>
#include <QScopeGuard>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryFile>

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <zlib.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

namespace transdal {

namespace {

// Ini keys by group number, in the same order as the group constants. Both the writing and the
// reading of manifests go through them, so a changed spelling makes that group read as off in
// packages written before.
const char* const kKeys[kGroupCount] = {"vendas", "compras", "transferencia", "inventarios", "produtos",
                                        "transportadora", "pedidos", "operacoes", "contas", "funcionarios",
                                        "usuarios", "clientes", "empresas", "movimentacao", "backup",
                                        "transferenciaparafilial", "planodecontas", "campanhas", "fornecedores"};

const QString kSection = QStringLiteral("config");

// Plain ASCII, so its 10 characters are also 10 bytes in the package; verifyMac computes an offset
// from that.
const QString kMacEntry = QStringLiteral("pacote.mac");
constexpr qint64 kMacSize = 32;
constexpr qint64 kManifestLimit = 64 * 1024;
constexpr qint64 kChunk = 64 * 1024;

// Lowest byte first, whatever the machine's own order: 300 (0x12C) becomes 2C 01 00 00. The
// unsigned cast keeps the shift from dragging in the sign.
void appendLe32(QByteArray& out, qint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((quint32(v) >> (8 * i)) & 0xff));
}

// Reverses appendLe32. The quint8 cast stops bytes from 0x80 up from being sign-extended. Four FF
// bytes give -1, which walk refuses as a size.
qint32 le32(const char* p)
{
    quint32 v = 0;
    for (int i = 0; i < 4; ++i)
        v |= quint32(quint8(p[i])) << (8 * i);
    return qint32(v);
}

// HMAC-SHA256 fed in pieces.
class Mac {
public:
    // An empty key is refused here, so neither signing nor checking can go on without one.
    explicit Mac(const QByteArray& key)
    {
        if (key.isEmpty())
            throw PackageError(QStringLiteral("A chave da rede de lojas não foi definida neste computador (transdal --chave-rede)."));
        m_mac = EVP_MAC_fetch(nullptr, "HMAC", nullptr);
        m_ctx = m_mac ? EVP_MAC_CTX_new(m_mac) : nullptr;
        char digest[] = "SHA256";
        // Length 0 tells OpenSSL to measure the digest name itself.
        const OSSL_PARAM params[] = {OSSL_PARAM_construct_utf8_string("digest", digest, 0), OSSL_PARAM_construct_end()};
        if (!m_ctx || EVP_MAC_init(m_ctx, reinterpret_cast<const unsigned char*>(key.constData()), size_t(key.size()), params) != 1)
            throw PackageError(QStringLiteral("Falha ao preparar a assinatura do pacote."));
    }
    ~Mac()
    {
        EVP_MAC_CTX_free(m_ctx);
        EVP_MAC_free(m_mac);
    }
    Mac(const Mac&) = delete;
    Mac& operator=(const Mac&) = delete;
    void add(const char* data, qint64 size) { EVP_MAC_update(m_ctx, reinterpret_cast<const unsigned char*>(data), size_t(size)); }
    void add(const QByteArray& data) { add(data.constData(), data.size()); }
    // Closes the computation, so it is called once, after the last add.
    QByteArray result()
    {
        QByteArray out(kMacSize, Qt::Uninitialized);
        size_t length = 0;
        if (EVP_MAC_final(m_ctx, reinterpret_cast<unsigned char*>(out.data()), &length, size_t(out.size())) != 1 || length != size_t(kMacSize))
            throw PackageError(QStringLiteral("Falha ao calcular a assinatura do pacote."));
        return out;
    }

private:
    EVP_MAC* m_mac = nullptr;
    EVP_MAC_CTX* m_ctx = nullptr;
};

// The name's length is stored in one byte, hence the cut at 255 characters. A character that
// windows-1252 lacks raises an error instead of being replaced, since a replaced one would come
// back as another name.
QByteArray encodeName(const QString& name)
{
    QStringEncoder encoder("windows-1252");
    const QByteArray bytes = encoder.encode(name.left(255));
    if (encoder.hasError() || bytes.size() > 255)
        throw PackageError(QStringLiteral("O nome de arquivo \"%1\" não cabe num pacote.").arg(name));
    return bytes;
}

// One entry's header and data.
QByteArray entryBytes(const QString& name, const QByteArray& data, int level)
{
    // compress2 needs room for the worst case, where the data grows. It sets length to the real
    // size, and the buffer is cut to that.
    uLongf length = compressBound(uLong(data.size()));
    QByteArray packed(qsizetype(length), Qt::Uninitialized);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &length, reinterpret_cast<const Bytef*>(data.constData()), uLong(data.size()),
                  level) != Z_OK)
        throw PackageError(QStringLiteral("Falha ao compactar %1.").arg(name));
    packed.truncate(qsizetype(length));
    const QByteArray encoded = encodeName(name);
    QByteArray out;
    // Entry layout: folder length (0 here), name length, name, original size, stored size,
    // compressed data. putEntry writes the same layout and walk reads it, so the three must change
    // together.
    out.append(char(0));
    out.append(char(encoded.size()));
    out.append(encoded);
    appendLe32(out, qint32(data.size()));
    appendLe32(out, qint32(packed.size()));
    out.append(packed);
    return out;
}

// The closing entry: its data a stored (level 0) zlib stream of the MAC, so
// the entry has one fixed length and is found from the end of the file.
QByteArray macEntry(const QByteArray& mac)
{
    return entryBytes(kMacEntry, mac, Z_NO_COMPRESSION);
}

qint64 macEntrySize()
{
    // At level 0 the size does not depend on the MAC's content, so an entry built from zeros gives
    // it: 2 length bytes, 10 of name, 8 of sizes and a 43-byte zlib stream make 63.
    static const qint64 size = macEntry(QByteArray(kMacSize, '\0')).size();
    return size;
}

// The HMAC of the first `length` bytes of the file.
QByteArray macOfFile(QFile& in, qint64 length, const QByteArray& key)
{
    Mac mac(key);
    if (!in.seek(0))
        throw PackageError(QStringLiteral("Não foi possível ler o pacote %1.").arg(in.fileName()));
    QByteArray buffer(kChunk, Qt::Uninitialized);
    for (qint64 done = 0; done < length;) {
        // The last read is cut to what remains, so bytes past length stay out of the MAC. For
        // 100000 bytes the reads ask for 65536 and then 34464.
        const qint64 n = in.read(buffer.data(), std::min<qint64>(kChunk, length - done));
        if (n <= 0)
            throw PackageError(QStringLiteral("Não foi possível ler o pacote %1.").arg(in.fileName()));
        mac.add(buffer.constData(), n);
        done += n;
    }
    return mac.result();
}

// One header as the package declares it: size is the length after inflating, stored the length
// inside the package. Neither is proven until inflate has run over the data.
struct Entry {
    QString name;
    qint64 size = 0;
    qint64 offset = 0;   // of the data
    qint64 stored = 0;
};

class Reader {
public:
    Reader(const QString& path, const QByteArray& key, const PackageLimits& limits) : m_in(path), m_limits(limits)
    {
        m_label = QFileInfo(path).fileName();
        if (!m_in.open(QIODevice::ReadOnly))
            throw PackageError(QStringLiteral("Não foi possível abrir o pacote %1: %2").arg(path, systemtexts::failureText(m_in.errorString())));
        // The order matters: verifyMac sets m_end, which walk takes as the end of the entries. No
        // header is interpreted before the MAC has matched.
        verifyMac(key);
        walk();
    }
    const QList<Entry>& entries() const { return m_entries; }
    // the bytes the entries declare together
    qint64 total() const { return m_total; }
    QString label() const { return m_label; }

    // The manifest, inflated in memory (it is small or refused).
    Manifest manifest()
    {
        // The first config.ini in any letter case is used; a later one is ignored here.
        for (const Entry& e : m_entries) {
            if (e.name.compare(QStringLiteral("config.ini"), Qt::CaseInsensitive) != 0)
                continue;
            if (e.size > kManifestLimit)
                throw refusal(QStringLiteral("o config.ini é grande demais"));
            // inflate refuses output beyond e.size, so this text cannot grow past kManifestLimit.
            QByteArray text;
            inflate(e, [&](const char* data, qint64 n) { text.append(data, n); });
            return Manifest::fromData(text);
        }
        throw PackageError(QStringLiteral("Pacote %1 sem config.ini.").arg(m_label));
    }

    // Inflates e chunk by chunk into sink; refuses a stream that is damaged
    // or gives more or fewer bytes than its header says.
    void inflate(const Entry& e, const std::function<void(const char*, qint64)>& sink)
    {
        z_stream z{};
        if (inflateInit(&z) != Z_OK)
            throw PackageError(QStringLiteral("Falha ao descompactar o pacote %1.").arg(m_label));
        // The sink may throw, for example when the disk is full, and zlib's memory must be freed
        // then too.
        const auto done = qScopeGuard([&] { inflateEnd(&z); });
        if (!m_in.seek(e.offset))
            throw damaged(e.name);
        QByteArray in(kChunk, Qt::Uninitialized), out(kChunk, Qt::Uninitialized);
        qint64 left = e.stored, produced = 0;
        int rc = Z_OK;
        while (rc != Z_STREAM_END) {
            // New input is read only once the old is used up. Since left limits each read, the
            // bytes of the next entry never get into this stream.
            if (z.avail_in == 0) {
                if (left == 0)
                    throw damaged(e.name);
                const qint64 n = m_in.read(in.data(), std::min<qint64>(kChunk, left));
                if (n <= 0)
                    throw damaged(e.name);
                left -= n;
                z.next_in = reinterpret_cast<Bytef*>(in.data());
                z.avail_in = uInt(n);
            }
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            rc = ::inflate(&z, Z_NO_FLUSH);
            if (rc != Z_OK && rc != Z_STREAM_END)
                throw damaged(e.name);
            const qint64 n = out.size() - qint64(z.avail_out);
            produced += n;
            // Tested before the sink is called, so bytes beyond the declared size are not written
            // anywhere.
            if (produced > e.size)
                throw refusal(QStringLiteral("o arquivo %1 descompacta mais do que declara").arg(e.name));
            if (n > 0)
                sink(out.constData(), n);
        }
        // The stream must end exactly where the header says: full output, nothing unread in the
        // file and nothing over in the buffer.
        if (produced != e.size || left != 0 || z.avail_in != 0)
            throw damaged(e.name);
    }

    PackageError refusal(const QString& why) const { return PackageError(QStringLiteral("Pacote %1 recusado: %2.").arg(m_label, why)); }

private:
    PackageError damaged(const QString& name) const
    {
        return PackageError(QStringLiteral("Arquivo %1 do pacote %2 danificado.").arg(name, m_label));
    }

    void verifyMac(const QByteArray& key)
    {
        const qint64 size = m_in.size();
        const qint64 macSize = macEntrySize();
        const PackageError unsigned_ = refusal(QStringLiteral("não traz a assinatura da rede de lojas"));
        // The size test comes first because a shorter file would give a negative offset.
        if (size < macSize || !m_in.seek(size - macSize))
            throw unsigned_;
        const QByteArray tail = m_in.read(macSize);
        const QByteArray expected = macEntry(QByteArray(kMacSize, '\0'));
        // the fixed header of the MAC entry: folder, name, sizes and the
        // stored block's framing before the MAC itself
        const qsizetype head = expected.size() - 4 - kMacSize;
        // Here head is 63 - 4 - 32 = 27: 20 header bytes and 7 of zlib framing. The 4 are the
        // stream's closing checksum, which varies with the MAC and is checked by uncompress.
        if (tail.size() != macSize || tail.left(head) != expected.left(head))
            throw unsigned_;
        QByteArray mac(kMacSize, Qt::Uninitialized);
        uLongf length = uLongf(kMacSize);
        // the data follows the folder length, the name length, the name and the two sizes
        const qsizetype dataAt = 2 + kMacEntry.size() + 8;
        if (uncompress(reinterpret_cast<Bytef*>(mac.data()), &length, reinterpret_cast<const Bytef*>(tail.constData() + dataAt),
                       uLong(tail.size() - dataAt)) != Z_OK
            || length != uLongf(kMacSize))
            throw unsigned_;
        // Covers everything before the closing entry, headers included, just as writePackage fed
        // it.
        const QByteArray computed = macOfFile(m_in, size - macSize, key);
        // CRYPTO_memcmp takes the same time wherever the bytes differ, so the duration tells
        // nothing about the expected MAC.
        if (CRYPTO_memcmp(computed.constData(), mac.constData(), size_t(kMacSize)) != 0)
            throw refusal(QStringLiteral("a assinatura da rede de lojas não confere (pacote alterado ou de outra rede)"));
        // From here on the closing entry lies outside the range that walk reads, so it does not
        // appear among the entries.
        m_end = size - macSize;
    }

    // Reads every header, checking names and sizes, without inflating.
    void walk()
    {
        QStringDecoder cp1252("windows-1252");
        qint64 pos = 0, total = 0, stored = 0;
        // Seeks each time because walk jumps over the data between headers. A length of 0 gives an
        // empty array, which is the normal case for the folder.
        const auto read = [&](qint64 n) {
            if (pos + n > m_end || !m_in.seek(pos))
                throw PackageError(QStringLiteral("Pacote %1 incompleto ou danificado.").arg(m_label));
            const QByteArray b = m_in.read(n);
            if (b.size() != n)
                throw PackageError(QStringLiteral("Pacote %1 incompleto ou danificado.").arg(m_label));
            pos += n;
            return b;
        };
        while (pos < m_end) {
            const int folderLength = quint8(read(1)[0]);
            const QByteArray folder = read(folderLength);
            const int nameLength = quint8(read(1)[0]);
            const QByteArray rawName = read(nameLength);
            const QByteArray sizes = read(8);
            Entry e;
            e.name = cp1252.decode(rawName);
            if (cp1252.hasError())
                throw refusal(QStringLiteral("nome de arquivo inválido"));
            if (!folder.isEmpty())
                throw refusal(QStringLiteral("a entrada \"%1\" traz uma pasta").arg(cp1252.decode(folder)));
            if (!safeEntryName(e.name))
                throw refusal(QStringLiteral("nome de arquivo inválido \"%1\"").arg(e.name));
            e.size = le32(sizes.constData());
            e.stored = le32(sizes.constData() + 4);
            e.offset = pos;
            // The sizes are signed 32-bit values, so one with the top bit set arrives as negative.
            if (e.size < 0 || e.stored < 0)
                throw PackageError(QStringLiteral("Pacote %1 danificado: tamanho negativo.").arg(m_label));
            // The data is skipped, not read, so its length is held against the remaining bytes
            // here. This also makes pos end exactly at m_end.
            if (e.stored > m_end - pos)
                throw PackageError(QStringLiteral("Pacote %1 incompleto ou danificado.").arg(m_label));
            if (e.size > m_limits.maxEntry)
                throw refusal(QStringLiteral("o arquivo %1 declara %2 bytes, acima do limite de %3").arg(e.name).arg(e.size).arg(m_limits.maxEntry));
            // Adding one 32-bit size at a time and testing after each keeps the 64-bit sum far
            // from overflow.
            total += e.size;
            if (total > m_limits.maxTotal)
                throw refusal(QStringLiteral("os arquivos somam mais de %1 bytes").arg(m_limits.maxTotal));
            // Entries up to ratioFrom are exempt, as small files may shrink a lot. Counting a
            // stored size of 0 as 1 still leaves a bound. If maxRatio were 100, an entry stored in
            // 1000 bytes could declare at most 100000.
            if (e.size > m_limits.ratioFrom && e.size > std::max<qint64>(e.stored, 1) * m_limits.maxRatio)
                throw refusal(QStringLiteral("o arquivo %1 descompacta mais de %2 vezes o seu tamanho").arg(e.name).arg(m_limits.maxRatio));
            // the package as a whole inflates no more than an entry may:
            // a thousand entries just under the entry's threshold are
            // held to the same ratio
            stored += e.stored;
            if (total > m_limits.ratioFrom && total > std::max<qint64>(stored, 1) * m_limits.maxRatio)
                throw refusal(QStringLiteral("os arquivos descompactam mais de %1 vezes o tamanho do pacote").arg(m_limits.maxRatio));
            pos += e.stored;
            m_entries.append(e);
        }
        m_total = total;
    }

    QFile m_in;
    PackageLimits m_limits;
    QString m_label;
    qint64 m_end = 0;
    qint64 m_total = 0;
    QList<Entry> m_entries;
};

// A folder opened without following links; files are created in it with
// O_NOFOLLOW and moved over their names, and a name that already exists as
// anything but a regular file is refused.
class TargetFolder {
public:
    explicit TargetFolder(const QString& path) : m_path(path)
    {
        if (!QDir().mkpath(path))
            throw PackageError(QStringLiteral("Não foi possível criar a pasta %1.").arg(path));
        // Later calls work relative to this descriptor, so they stay in this folder even if its
        // path is renamed or replaced meanwhile. O_NOFOLLOW applies to the last part of the path.
        m_fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (m_fd < 0)
            throw PackageError(QStringLiteral("Não foi possível abrir a pasta %1.").arg(path));
    }
    // Without commit this is the rollback: the unfinished working file is removed, then the files
    // already moved to their names. m_fd is closed last because the removals need it.
    ~TargetFolder()
    {
        if (m_tmpFd >= 0)
            ::close(m_tmpFd);
        if (!m_tmp.isEmpty())
            ::unlinkat(m_fd, m_tmp.constData(), 0);
        if (!m_committed)
            for (const QByteArray& n : m_written)
                ::unlinkat(m_fd, n.constData(), 0);
        ::close(m_fd);
    }
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;

    // Refuses a name that is a link, a folder or anything but a file.
    void checkName(const QString& name) const
    {
        // AT_SYMLINK_NOFOLLOW looks at the link itself and not at what it points to. A name that
        // does not exist yet passes.
        struct stat st {};
        if (::fstatat(m_fd, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(st.st_mode))
            throw PackageError(QStringLiteral("%1 na pasta %2 é um link ou uma pasta: o pacote não é gravado.").arg(name, m_path));
    }
    // Files go one at a time through begin, write and end. A begin while another file is open
    // would not create a new working file.
    void begin(const QString& name)
    {
        checkName(name);
        m_name = QFile::encodeName(name);
        for (int attempt = 0; m_tmpFd < 0; ++attempt) {
            // The working file lies in the same folder, so end can rename it within one file
            // system. O_EXCL makes an existing name fail, and another random suffix is tried, up
            // to ten tries in all.
            m_tmp = QByteArray(".") + m_name + ".part" + QByteArray::number(QRandomGenerator::global()->generate(), 16);
            m_tmpFd = ::openat(m_fd, m_tmp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
            if (m_tmpFd < 0 && (errno != EEXIST || attempt > 8)) {
                // Cleared so that the destructor does not remove a file that this object did not
                // create.
                m_tmp.clear();
                throw PackageError(QStringLiteral("Não foi possível gravar %1 em %2: %3").arg(name, m_path, systemtexts::failureText(systemtexts::failureText(QString::fromLocal8Bit(strerror(errno))))));
            }
        }
    }
    void write(const char* data, qint64 n)
    {
        // write may take fewer bytes than offered or be interrupted by a signal; the loop carries
        // on with the rest.
        while (n > 0) {
            const ssize_t w = ::write(m_tmpFd, data, size_t(n));
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                throw PackageError(QStringLiteral("Não foi possível gravar %1 em %2: %3").arg(QFile::decodeName(m_name), m_path,
                                                                                            systemtexts::failureText(systemtexts::failureText(QString::fromLocal8Bit(strerror(errno))))));
            data += w;
            n -= w;
        }
    }
    void end()
    {
        // Some write errors show up only on close, so its result counts. The descriptor is reset
        // before any throw, or the destructor would close it a second time.
        const int rc = ::close(m_tmpFd);
        m_tmpFd = -1;
        if (rc != 0 || ::renameat(m_fd, m_tmp.constData(), m_fd, m_name.constData()) != 0)
            throw PackageError(QStringLiteral("Não foi possível gravar %1 em %2: %3").arg(QFile::decodeName(m_name), m_path,
                                                                                        systemtexts::failureText(systemtexts::failureText(QString::fromLocal8Bit(strerror(errno))))));
        m_tmp.clear();
        // Recorded after the rename, so a rollback removes this file under its final name.
        m_written.append(m_name);
    }
    void commit() { m_committed = true; }

private:
    QString m_path;
    int m_fd = -1;
    int m_tmpFd = -1;
    QByteArray m_tmp;
    QByteArray m_name;
    QList<QByteArray> m_written;
    bool m_committed = false;
};

} // namespace

// The caller must pass a number from 0 to kGroupCount - 1; it is not checked.
QString groupKey(int group)
{
    return QString::fromLatin1(kKeys[group]);
}

QString companyCode(const QString& storeCode)
{
    // Keeps the last two characters and pads them to four: "7" gives "0007" and "0123" gives
    // "0023".
    return QStringLiteral("00") + storeCode.trimmed().right(2).rightJustified(2, QLatin1Char('0'));
}

// Midnight leaves the day alone; 14:07:09 adds " 14-07-09". Dashes stand in for colons because the
// text goes into file names, where safeEntryName refuses a colon.
QString stamp(const QDateTime& when)
{
    QString text = when.date().toString(QStringLiteral("dd-MM-yyyy"));
    if (when.time() != QTime(0, 0))
        text += QLatin1Char(' ') + when.time().toString(QStringLiteral("HH-mm-ss"));
    return text;
}

// Reads both forms that stamp writes, the day alone meaning midnight. Other text gives an invalid
// QDateTime, which the caller has to test for.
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
    // From 000X the sender is left open: with destination 0002 the search is for "-0002", which
    // "0003-0002-..." contains. From 0001 it is for "0001-0002".
    const QString sender = from == QStringLiteral("000X") ? QString() : from;
    return name.contains(sender + QLatin1Char('-') + to);
}

// Accepts a bare file name, without separators, colons or control characters. Two dots in a row
// are refused anywhere, so "a..b" fails as well. The 255 limit matches the one-byte name length.
bool safeEntryName(const QString& name)
{
    if (name.isEmpty() || name == QStringLiteral(".") || name == QStringLiteral("..") || name.size() > 255)
        return false;
    for (QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.unicode() < 0x20
            || (c.unicode() >= 0x7f && c.unicode() <= 0x9f))
            return false;
    return !name.contains(QStringLiteral(".."));
}

QString macEntryName()
{
    return kMacEntry;
}

namespace {

// One file into the package as an entry, deflated a chunk at a time into a
// working file beside the package (the header gives the stored size before
// the data), then copied after its header: neither the file nor its stream
// is ever held whole.
void putEntry(const QFileInfo& f, QSaveFile& package, Mac& mac)
{
    const QString packagePath = package.fileName();
    const auto cannotWrite = [&](const QString& why) {
        return PackageError(QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(packagePath, systemtexts::failureText(why)));
    };
    QFile in(f.absoluteFilePath());
    if (!in.open(QIODevice::ReadOnly))
        throw PackageError(QStringLiteral("Não foi possível ler %1: %2").arg(f.absoluteFilePath(), systemtexts::failureText(in.errorString())));
    QTemporaryFile packed(packagePath + QStringLiteral(".entrada-XXXXXX"));
    if (!packed.open())
        throw cannotWrite(packed.errorString());
    z_stream z{};
    if (deflateInit(&z, Z_DEFAULT_COMPRESSION) != Z_OK)
        throw PackageError(QStringLiteral("Falha ao compactar %1.").arg(f.fileName()));
    const auto done = qScopeGuard([&] { deflateEnd(&z); });
    QByteArray chunk(kChunk, Qt::Uninitialized), out(kChunk, Qt::Uninitialized);
    qint64 size = 0;
    // A read of 0 bytes marks the end of the file and starts the finishing pass without input. A
    // file of 100000 bytes takes passes of 65536, 34464 and 0.
    for (int flush = Z_NO_FLUSH; flush != Z_FINISH;) {
        const qint64 n = in.read(chunk.data(), kChunk);
        if (n < 0)
            throw PackageError(QStringLiteral("Não foi possível ler %1: %2").arg(f.absoluteFilePath(), systemtexts::failureText(in.errorString())));
        // The header gets the bytes really read and not the size from the folder listing, so it
        // agrees with the stream even if the file changed in between.
        size += n;
        flush = n == 0 ? Z_FINISH : Z_NO_FLUSH;
        z.next_in = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_in = uInt(n);
        // A full output buffer may mean that more is waiting, so deflate is called again until it
        // leaves room.
        do {
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = uInt(out.size());
            if (::deflate(&z, flush) == Z_STREAM_ERROR)
                throw PackageError(QStringLiteral("Falha ao compactar %1.").arg(f.fileName()));
            const qint64 produced = out.size() - qint64(z.avail_out);
            if (packed.write(out.constData(), produced) != produced)
                throw cannotWrite(packed.errorString());
        } while (z.avail_out == 0);
    }
    // the header holds both sizes in 32 bits
    if (size > std::numeric_limits<qint32>::max() || packed.size() > std::numeric_limits<qint32>::max())
        throw PackageError(QStringLiteral("O arquivo %1 passa do limite de tamanho de um pacote.").arg(f.fileName()));
    const QByteArray encoded = encodeName(f.fileName());
    QByteArray head;
    head.append(char(0));
    head.append(char(encoded.size()));
    head.append(encoded);
    appendLe32(head, qint32(size));
    appendLe32(head, qint32(packed.size()));
    // The MAC must take header and data in the order they are written, because macOfFile later
    // reads the file from front to back.
    mac.add(head);
    if (package.write(head) != head.size() || !packed.seek(0))
        throw cannotWrite(package.errorString());
    for (qint64 n; (n = packed.read(chunk.data(), kChunk)) > 0;) {
        mac.add(chunk.constData(), n);
        if (package.write(chunk.constData(), n) != n)
            throw cannotWrite(package.errorString());
    }
}

} // namespace

void writePackage(const QString& folder, const QString& packagePath, const QByteArray& chainKey, const PackageLimits& limits)
{
    // Built before the file is opened, so a missing key stops the export before anything is
    // written.
    Mac mac(chainKey);
    // QSaveFile writes to a temporary file until commit. An exception before that leaves an
    // existing package of this name unchanged.
    QSaveFile file(packagePath);
    if (!file.open(QIODevice::WriteOnly))
        throw PackageError(QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(packagePath, systemtexts::failureText(file.errorString())));
    qint64 total = 0;
    const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo& f : files) {
        // Empty files are left out, so the reader does not get them back.
        if (f.size() == 0)
            continue;
        total += f.size();
        if (f.size() > limits.maxEntry || total > limits.maxTotal)
            throw PackageError(QStringLiteral("O arquivo %1 passa do limite de tamanho de um pacote.").arg(f.fileName()));
        putEntry(f, file, mac);
    }
    // Taken after the last entry. The closing entry itself is not covered by the MAC.
    const QByteArray closing = macEntry(mac.result());
    if (file.write(closing) != closing.size())
        throw PackageError(QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(packagePath, systemtexts::failureText(file.errorString())));
    if (!file.commit())
        throw PackageError(QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(packagePath, systemtexts::failureText(file.errorString())));
}

// Signs a package in place and expects it to have no closing entry yet. A second signing would
// cover the first MAC entry, which walk would then list as an ordinary file.
void signPackage(const QString& packagePath, const QByteArray& chainKey)
{
    QFile file(packagePath);
    if (!file.open(QIODevice::ReadWrite))
        throw PackageError(QStringLiteral("Não foi possível abrir o pacote %1: %2").arg(packagePath, systemtexts::failureText(file.errorString())));
    const QByteArray entry = macEntry(macOfFile(file, file.size(), chainKey));
    if (!file.seek(file.size()) || file.write(entry) != entry.size())
        throw PackageError(QStringLiteral("Não foi possível gravar o pacote %1: %2").arg(packagePath, systemtexts::failureText(file.errorString())));
}

QStringList readPackage(const QString& packagePath, const QString& target, const QByteArray& chainKey, const ManifestCheck& check,
                        const PackageLimits& limits)
{
    // Throws on a bad MAC or header, before the target folder is even created.
    Reader reader(packagePath, chainKey, limits);
    // The result of check is not looked at, so it has to throw to refuse a package. Without a
    // check, a package lacking config.ini passes.
    if (check)
        check(reader.manifest());
    TargetFolder folder(target);
    // Looks at all names before the first file is written; begin repeats the test just before each
    // one.
    for (const Entry& e : reader.entries())
        folder.checkName(e.name);
    // what the entries declare must fit where they go, or the disk would
    // fill before the package is found short
    if (const QStorageInfo disk(target); disk.isValid() && disk.bytesAvailable() >= 0 && reader.total() > disk.bytesAvailable())
        throw reader.refusal(QStringLiteral("os arquivos somam %1 bytes, mais do que o espaço livre em %2").arg(reader.total()).arg(target));
    QStringList names;
    for (const Entry& e : reader.entries()) {
        folder.begin(e.name);
        reader.inflate(e, [&](const char* data, qint64 n) { folder.write(data, n); });
        folder.end();
        names.append(e.name);
    }
    // Until this call an exception makes the folder's destructor remove the files written so far.
    folder.commit();
    return names;
}

void Manifest::writeStart(const QString& path, const QString& idempresa, const QString& nomefantasia,
                          const QDateTime& start, const QDateTime& endPlusOne)
{
    QList<IniEdit> edits;
    // Groups numbered after PlanoContas get no line here; read takes a missing key as 0.
    for (int g = 0; g <= PlanoContas; ++g)
        edits.append({kSection, groupKey(g), QStringLiteral("0")});
    edits.append({kSection, QStringLiteral("idempresa"), idempresa});
    edits.append({kSection, QStringLiteral("nomefantasia"), nomefantasia});
    edits.append({kSection, QStringLiteral("dataInicio"), stamp(start)});
    edits.append({kSection, QStringLiteral("dataFim"), stamp(endPlusOne)});
    WriteIniValues(path, edits);
}

// Call after writeStart, which sets the flags back to 0.
void Manifest::setGroup(const QString& path, int group)
{
    WriteIniValues(path, {{kSection, groupKey(group), QStringLiteral("1")}});
}

Manifest Manifest::fromData(const QByteArray& bytes)
{
    // the ini reader works on files: the manifest goes through a private one
    QTemporaryFile file;
    // The flush is needed because read opens the file anew by its name and would miss bytes still
    // buffered here. The file vanishes on return, once its values are copied out.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        throw PackageError(QStringLiteral("Não foi possível ler o config.ini do pacote."));
    return read(file.fileName());
}

Manifest Manifest::read(const QString& path)
{
    const IniFile ini(path);
    Manifest m;
    // Backup stays off whatever the manifest says. For the other groups any number but 0 means on.
    for (int g = 0; g < kGroupCount; ++g)
        m.flags[size_t(g)] = g != Backup && ini.readInt(kSection, groupKey(g), 0) != 0;
    m.idempresa = ini.readString(kSection, QStringLiteral("idempresa"));
    m.nomefantasia = ini.readString(kSection, QStringLiteral("nomefantasia"), QStringLiteral("abc"));
    m.dataInicio = ini.readString(kSection, QStringLiteral("dataInicio"));
    m.dataFim = ini.readString(kSection, QStringLiteral("dataFim"));
    return m;
}

// Linux file names are case-sensitive while packages may spell a name in either case, so the
// listing is compared without case. The first match wins, and an empty string means none was
// found.
QString findEntry(const QString& folder, const QString& name)
{
    const QStringList files = QDir(folder).entryList(QDir::Files);
    for (const QString& f : files)
        if (f.compare(name, Qt::CaseInsensitive) == 0)
            return QDir(folder).filePath(f);
    return QString();
}

} // namespace transdal
