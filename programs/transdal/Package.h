#pragma once
// Data-movement packages (.datmov): a flat set of files carried from one
// store to another, each entry a zlib stream. Names inside a package are
// plain file names: a folder part, a path separator, "..", a drive or a
// control character refuses the whole package before anything is written.

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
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

// Packs every non-empty file of folder (no sub-folders) into packagePath.
void writePackage(const QString& folder, const QString& packagePath);
// Checks every entry first, then unpacks them into target (created when
// missing), replacing files. Returns the names written.
QStringList readPackage(const QString& packagePath, const QString& target);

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
};

// The file of a package named name without regard to case; empty when none.
QString findEntry(const QString& folder, const QString& name);

} // namespace transdal
