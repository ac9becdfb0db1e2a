#pragma once
// Data-movement packages (.datmov): a flat set of files carried from one
// store to another, each entry a zlib stream. Names inside a package are
// plain file names in Windows-1252: a folder part, a path separator, "..", a
// drive or a control character (C0, DEL or C1) refuses the whole package
// before anything is written.
//
// Every package ends with one more entry, "pacote.mac", holding the
// HMAC-SHA256 of all the bytes before it under the chain's key (the same
// secret on every store, kept in the secret store). A reader checks it
// before it looks at any entry, then walks the headers (names, sizes, the
// limits below), hands the manifest to the caller's check, and only then
// inflates each entry straight into its file, chunk by chunk, never through
// a link.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <stdexcept>

namespace transdal {

class PackageError : public std::runtime_error {
public:
    explicit PackageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// The nineteen groups in their fixed order.
constexpr int kGroupCount = 19;
enum Group {
    Vendas = 0, Compras, TransferenciaCentral, Inventarios, Produtos, Transportadora, Pedidos, Operacoes, Contas,
    Funcionarios, Usuarios, Clientes, Empresas, Movimentacao, Backup, TransferenciaFilial, PlanoContas, Campanhas,
    Fornecedores
};
using GroupFlags = std::array<bool, kGroupCount>;
// The manifest key of a group ("vendas", ... "fornecedores").
QString groupKey(int group);

// "0001" for store "01".
QString companyCode(const QString& storeCode);
// A date-time as package names and manifests write it: dd-MM-yyyy, then a
// space and HH-mm-ss when the time is not midnight.
QString stamp(const QDateTime& when);
// Parses stamp()'s text back; invalid when it is not one.
QDateTime parseStamp(const QString& text);
// origin-destination-stamp.datmov
QString packageName(const QString& origin, const QString& destination, const QDateTime& when);
// A package is taken for receiving code `to` from sender `from` ("000X":
// any) when its name holds from + "-" + to.
bool packageMatches(const QString& name, const QString& from, const QString& to);

// True when name is a plain file name a package may carry.
bool safeEntryName(const QString& name);

// What a package may inflate to: each entry, all of them together, and the
// ratio of an entry's size to its stored bytes once it is above ratioFrom
// (the same ratio holds the entries' total against their stored total).
// Every size is the one the headers declare, checked before anything is
// inflated, and an entry that inflates to more than its header says is
// refused as it grows; the declared total must also fit in the free space
// of the folder it is unpacked into. The ratio is what holds a small
// package from filling the disk: a 10 MiB package unpacks to 2 GiB at most.
// The sizes themselves allow a chain's first package of every customer (a
// million customers make a recordset of several hundred MiB): an entry up to the
// most its 32-bit header can declare, the package up to 8 GiB.
struct PackageLimits {
    qint64 maxEntry = qint64(0x7fffffff);
    qint64 maxTotal = qint64(8) << 30;
    qint64 maxRatio = 200;
    qint64 ratioFrom = qint64(1) << 20;
};

struct Manifest;
// Refuses (throws PackageError) a package by its manifest before anything
// of it is unpacked.
using ManifestCheck = std::function<void(const Manifest&)>;

// The name of the MAC entry that closes every package.
QString macEntryName();
// Packs every non-empty file of folder (no sub-folders) into packagePath and
// closes it with the chain's MAC. An empty key refuses.
void writePackage(const QString& folder, const QString& packagePath, const QByteArray& chainKey,
                  const PackageLimits& limits = {});
// Appends the MAC entry over every byte the file holds now.
void signPackage(const QString& packagePath, const QByteArray& chainKey);
// Checks the MAC, every entry's name and sizes and, when check is given, the
// manifest; then unpacks the entries into target (created when missing),
// replacing regular files. A refused package leaves nothing in target.
// Returns the names written.
QStringList readPackage(const QString& packagePath, const QString& target, const QByteArray& chainKey,
                        const ManifestCheck& check = {}, const PackageLimits& limits = {});

// The manifest config.ini.
struct Manifest {
    GroupFlags flags{};
    QString idempresa;
    QString nomefantasia = QStringLiteral("abc");
    QString dataInicio;
    QString dataFim;

    // The header keys; groups start at 0.
    static void writeStart(const QString& path, const QString& idempresa, const QString& nomefantasia,
                           const QDateTime& start, const QDateTime& endPlusOne);
    static void setGroup(const QString& path, int group);
    static Manifest read(const QString& path);
    static Manifest fromData(const QByteArray& bytes);
};

// The file of a package named name without regard to case; empty when none.
QString findEntry(const QString& folder, const QString& name);

} // namespace transdal
