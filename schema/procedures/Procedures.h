#pragma once
// The database routines of the sales documents, stock movements, receivable
// settlement and product register, each under the name the programs call.
//
// Every routine runs in one db::Transaction (nested in the caller's when there
// is one) and leaves nothing behind when it fails. Numbers and keys taken as
// "highest + 1" (document numbers, idxcr0, idxcr1, Numtit) are taken while
// holding a lock on a row of tbContador, so two workstations on PostgreSQL
// serialise there instead of taking the same value; SQLite's BEGIN IMMEDIATE
// already lets one writer in at a time. Stock movement ids (tbMovEstoq.ID_Mov)
// come from blocks of counter rows (counters::takeMovementIds), so tills
// moving stock at once do not queue on one row.
//
// Callers reach a routine by name:
//     auto r = procedures::call(db, u"sp_IDNota"_s, {{u"Status"_s, 1}, {u"Ano"_s, u"2025"_s}, ...});
// Parameter names are those of the routine, with or without the leading "@",
// in any case; a name the routine does not declare is refused. Missing
// parameters are null. Money parameters take a Money (or a number of units);
// dates take QDate or QDateTime; flags take bool or 0/1.

#include "core/ProcedureCall.h"
#include "core/Dialect.h"
#include "core/DbRows.h"
#include "core/Money.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <stdexcept>

namespace schema::procedures {

// A routine refused its input or failed; nothing of its work was kept.
class ProcedureError : public std::runtime_error {
public:
    explicit ProcedureError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    QString message() const { return m_message; }

private:
    QString m_message;
};

// The text the document routines report when a header or an item cannot be
// written.
inline constexpr const char* kErroSalvarNota = "ERRO OCORREU ENQUANTO SALVAVA NOTA";

using Result = ProcedureResult;

// Makes the routines reachable by name through Tconexao::CallProcedure.
void installCaller();

// Runs the routine of that name. Throws ProcedureError for an unknown
// routine or parameter, and db::Error / ProcedureError when a routine that
// raises errors fails.
Result call(QSqlDatabase db, const QString& name, const QVariantMap& params);
// Names of every routine, and the declared parameters of one ("name type").
QStringList names();
QStringList declaredParameters(const QString& name);

// ---- Sales documents, stock movements and receivable settlement ----

// Next document number of a store and kind, six digits.
QString sp_IDNota(QSqlDatabase db, int status, const QString& ano, const QString& codloj, const QString& terminal);
// Writes a header; returns the number written as an integer, 0 when nothing
// was written (error then holds the reason).
int sp_inotven(QSqlDatabase db, const QVariantMap& params, QString* error = nullptr);
void Sp_Insert_Notven(QSqlDatabase db, const QVariantMap& params);
void Sp_Insert_iteven(QSqlDatabase db, const QVariantMap& params);
int sp_Insert_Documento(QSqlDatabase db, const QVariantMap& params, QString* error = nullptr);
int sp_Insert_Pagamento(QSqlDatabase db, const QVariantMap& params);
void spMovimentaEstoque(QSqlDatabase db, const QVariantMap& params);

struct Finalizacao {
    QString numnfi;            // empty after a failure
    QVariant documento;        // return values of the routines that ran, null for the others
    QVariant pagamento;
    QVariant estoque;
    QString error;
};
Finalizacao sp_Finalizacao_Documento(QSqlDatabase db, const QVariantMap& params);

// Cancels a document and reverses its stock; returns its items.
QList<QSqlRecord> Sp_Cancela_Nota_IMP(QSqlDatabase db, const QVariantMap& params);
QList<QSqlRecord> Sp_Insert_TOrcTemp(QSqlDatabase db, const QString& numNfi, const QDateTime& data, const QString& loja,
                                     const QString& codCli);
void Sp_Update_Titulo_Recebido(QSqlDatabase db, const QVariantMap& params);

// ---- Product register and product search ----

void Sp_Insert_Produtos_Simples(QSqlDatabase db, const QVariantMap& params);
void Sp_Update_Produtos_Simples(QSqlDatabase db, const QVariantMap& params);
void Sp_Insert_Produtos_Cerealista(QSqlDatabase db, const QVariantMap& params);
void Sp_Update_Produtos_Cerealista(QSqlDatabase db, const QVariantMap& params);
void Sp_Insert_Produtos_Vestrane(QSqlDatabase db, const QVariantMap& params);
void Sp_Update_Produtos_Vestrane(QSqlDatabase db, const QVariantMap& params);
// A column a caller adds to the rows of Sp_PesqProd: an expression over the
// product (p), its line (l) and its stock row (e) with its own bound values,
// read in the search's one statement (the till's checks of the line keyed).
struct SearchColumn {
    QString name;
    QString sql;
    QVariantList params;
};
QList<QSqlRecord> Sp_PesqProd(QSqlDatabase db, const QString& vpesq, const QString& loja, const QString& tipo,
                              const QString& idDoc, const QList<SearchColumn>& extra = {});
// The same rows as their values alone, with the names of their columns (the
// till reads its row item after item by place, without a record). Without
// brandAndSegment the line's brand and segment are not read (their columns
// null), for a caller that has no use for them.
db::Rows Sp_PesqProdRows(QSqlDatabase db, const QString& vpesq, const QString& loja, const QString& tipo, const QString& idDoc,
                         const QList<SearchColumn>& extra = {}, bool brandAndSegment = true);
// The places of Sp_PesqProd's columns in its rows (the caller's columns
// follow from SearchRowColumns on, in their order): item after item the
// till reads its row by place instead of looking each name up.
enum SearchRowColumn {
    srCodprd, srCodlin, srNomlin, srUnd, srTpBase, srPremio, srLocalFotoLinha, srFormula, srUsocon, srLiberado, srControlado,
    srServico, srReffab, srNomcor, srCodProduto, srCodtam, srPrccom, srPrcven, srPrecoVenda, srPrecoVenda2, srPrecoVenda3,
    srPrecoCampanha, srIcms, srDescMaximo, srDescPadrao, srTipoIcms, srCodCor, srDestam, srMarca, srNomseg, srVlrComissao,
    srPermiteDescAuto, srCodBarraCaixa, srQtdCaixa, srAtual, srReserva, srDisponivel, srCodloj, srFracionado, srBalanca,
    srPromocao, srInformarCRM, srDecomporNaVenda, srIdCampanha, SearchRowColumns
};
QList<QSqlRecord> Sp_PesqProdComposto(QSqlDatabase db, const QString& vpesq, const QString& loja, const QString& tipo);
// What the open pre-sales (status 1, not cancelled, no coupon) of the store
// hold of the product on their sold items; exceptDoc (not null) is left out.
Money ReservedByOpenPresales(QSqlDatabase db, const QString& codprd, const QString& store, const QString& exceptDoc);
// Its statement in dialect d over the product code expression product,
// with the store and (withExcept) the document left out bound in that order.
QString ReservedByOpenPresalesSql(const db::Dialect& d, const QString& product, bool withExcept);
// Puts in place (or brings up to date) the writes of the notes and items
// that keep tbReservaPreVenda, and fills it from the notes open now; false
// when they were current.
bool InstallPresaleReservation(QSqlDatabase db);
// Puts in place (or brings up to date) the writes of the cart lines (Orc2)
// that bump their cart's version in tbVersaoCarrinho; false when they were
// current.
bool InstallCartVersion(QSqlDatabase db);
// Whether the catalogue holds the code inactive, over the code expression
// code (bound or a column of an outer statement): the product of that bar
// code, or a product whose line (its model's, else its own) is that line
// code, has its line's name, its model's reference or its size beginning
// with "*".
QString InactiveCodeCondition(const QString& code);
// The same answer read from tbCodigoInativo, which the catalogue's writes
// keep (InstallInactiveCodes): one row by its key.
QString KeptInactiveCodeCondition(const QString& code);
// Puts in place (or brings up to date) the writes of the products, models
// and lines that keep tbCodigoInativo, and fills it from the catalogue as
// it stands; false when they were current.
bool InstallInactiveCodes(QSqlDatabase db);
QList<QSqlRecord> Sp_Pesquisa_Produtos(QSqlDatabase db, const QVariantMap& params);
QList<QSqlRecord> Sp_Pesquisa_Produtos_Vestrane(QSqlDatabase db, const QVariantMap& params);

// ---- Stock lists, snapshots, stock rebuild and stock card ----

// The store's snapshot of the day: its stock rows less what moved since.
void Sp_Gera_Estoque_Data(QSqlDatabase db, const QString& store, const QDateTime& day);
// Rebuilds the store's stock from the snapshot of the first day and the
// documents of the period; returns the success text.
QString Sp_Reprocessa_Estoque(QSqlDatabase db, const QDateTime& from, const QDateTime& to, const QString& store);
QList<QSqlRecord> Sp_Cardex(QSqlDatabase db, const QVariantMap& params);
QList<QSqlRecord> SP_TabelaPreco_VariasUnidades(QSqlDatabase db, const QString& store);

} // namespace schema::procedures
