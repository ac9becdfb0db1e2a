/*
 * Registers the lookup queries under fixed names on the main connection and hands out new register
 * codes. The constructor adds one dataset per query, with either ready SQL text or a function that
 * builds the text for the database's dialect. The code methods give counters::reserveNext a
 * callback that reads the table's highest code. tbTabPrecoBeforePost uses the same numbering when
 * a price-table row arrives without an id, while AtualizarTEF updates Operac directly.
 */
#include "core/TdmAuxiliares.h"

#include "core/Counters.h"
#include "core/Db.h"
#include "core/Money.h"

namespace {
using D = const db::Dialect&;
}

TdmAuxiliares::TdmAuxiliares(QObject* parent)
    : DataModule(QStringLiteral("dmAuxiliares"), parent)
{
    const QString m = mainConnection();
    auto q = [&](const char* name, const char* sql) { add(Dataset(QString::fromUtf8(name), m, QString::fromUtf8(sql))); };
    // The functions stored here get the dialect as an argument and capture nothing, so they can
    // run after the constructor has returned. Capturing m or another local by reference would
    // leave them dangling.
    auto qd = [&](const char* name, Dataset::SqlText sql) { add(Dataset(QString::fromUtf8(name), m, std::move(sql))); };

    // origin and ICMS kinds: tables of the oldest databases, which the schema
    // update removes; on a current database these datasets fail when opened
    q("tbTipoOrigem", "select * from Origem");
    q("SqlTipoOrigem", "SELECT * FROM ORIGEM ");
    qd("sqlTipoIcm", [](D d) { return QStringLiteral("SELECT * FROM TIPOICM order by ") + d.ciOrder(QStringLiteral("NOMTIPOICM")); });
    q("tbTipoIcm", "Select * from TipoIcm order by CodTipoicm");
    qd("sqlCredor", [](D d) { return QStringLiteral("SELECT * FROM CREDOR ORDER BY ") + d.ciOrder(QStringLiteral("NOMCRE")); });
    // payment forms and credit types
    q("tboper1", "select * from Operac");
    q("tboper", "select * from Operac order by codope");
    qd("sqloper", [](D d) { return QStringLiteral("SELECT CODOPE , DESCRI  FROM OPERAC ORDER BY ") + d.ciOrder(QStringLiteral("DESCRI")); });
    // Names its two columns, so a column added to Tipcrd reaches tbtCredito and qrTiposCrd but not
    // this list.
    q("SqlTipoCredito", "SELECT CODTIP , NOMTIP  FROM TIPCRD ORDER BY CODTIP");
    q("tbtCredito", "select * from Tipcrd Order By CodTip");
    qd("qrTiposCrd", [](D d) { return QStringLiteral("Select * from tipcrd Order by ") + d.ciOrder(QStringLiteral("Nomtip")); });
    // the highest numeric code; 0 on an empty table
    qd("qrMaxTpPag", [](D d) {
        // As text, "9" ranks above "10"; comparing the codes as integers makes 10 the highest.
        return QStringLiteral("Select Coalesce(Max(") + d.digitsAsInteger(QStringLiteral("codtip")) + QStringLiteral("), 0) as MaxTpPag from Tipcrd");
    });
    // operation kinds and tax codes
    qd("sqlNatureza", [](D d) { return QStringLiteral("select * from natureza order by ") + d.ciOrder(QStringLiteral("natureza")); });
    qd("tbNatureza", [](D d) { return QStringLiteral("select * from Natureza Order By CFOP,") + d.ciOrder(QStringLiteral("natureza")); });
    q("sqlCodTributario", "Select * from CodTributario");
    q("tbCodTributario", "Select * from CodTributario Order by CodTrib");
    // Without Coalesce an empty table still yields one row, but its value is null, not 0.
    // QContaCor and qrMaxPlano behave the same way.
    q("QMax", "Select Max(CodTrib) As CodTribut from CodTributario");
    q("QContaCor", "Select Max(CodCor) As Max_Cod From Cor");
    // groups, segments, sale plans
    qd("QGrupo", [](D d) { return QStringLiteral("select * from Grupos Order by ") + d.ciOrder(QStringLiteral("desgrp")); });
    q("tbGrupo", "Select * from Grupos Order by Codgrp");
    qd("QMaxGrupo", [](D d) { return QStringLiteral("Select Max(") + d.ciOrder(QStringLiteral("CODGRP")) + QStringLiteral(") As Valor From Grupos"); });
    qd("QSegmento", [](D d) { return QStringLiteral("select * from Segmento Order by ") + d.ciOrder(QStringLiteral("NOMSEG")); });
    q("tbSeg", "select * from Segmento Order by Codseg");
    qd("sqlsegmento", [](D d) { return QStringLiteral("select Codseg, Nomseg from Segmento Order by ") + d.ciOrder(QStringLiteral("Nomseg")); });
    qd("qrMaxSeg", [](D d) {
        return QStringLiteral("Select Coalesce(Max(") + d.digitsAsInteger(QStringLiteral("Codseg")) + QStringLiteral("), 0) as MaxSeg  from Segmento  ");
    });
    q("tbPlanos", "Select * from tbPlanosdeVenda order by CodPlano");
    q("qrMaxPlano", "Select Max(CODPlano) As Valor From tbPlanosdeVenda");
    // states, cities, chart of accounts
    q("tbEstado", "SELECT  *  FROM  tbEstado ORDER  BY  CodEstado");
    qd("tbCidades", [](D d) {
        return QStringLiteral("SELECT *  FROM tbMunicipio ORDER BY SiglaUF,") + d.ciOrder(QStringLiteral("NomeMunic"));
    });
    qd("qrCidades", [](D d) { return QStringLiteral("SELECT  c.codcid,c.nomcid FROM  cidade c  ORDER  BY  ") + d.ciOrder(QStringLiteral("nomcid")); });
    qd("qrPlanoConta", [](D d) {
        // Descricao comes back with the account in front, such as "1.1 - Caixa"; if either part is
        // null, the joined text is null too.
        return QStringLiteral("Select Codigo,Conta,Conta || ' - ' || Descricao as Descricao from tbPlanoContas order by Conta,")
            + d.ciOrder(QStringLiteral("Descricao"));
    });
    // a product's taxes, brands, price tables
    q("qrICMS", "Select TipoICms,Icms,IPI,tipoPis,Pis,Iss,Cofins,Irpj,Redbase from Prodto where codprd=:codprd");
    qd("QCadMarcas", [](D d) { return QStringLiteral("Select * from marcas Order by ") + d.ciOrder(QStringLiteral("Descri")); });
    q("tbTabPreco", "select * from tbTabelaPreco order by idTabela");
}

int TdmAuxiliares::NextPriceTableId()
{
    QSqlDatabase c = db::connection(mainConnection());
    return int(counters::reserveNext(c, QStringLiteral("tbTabelaPreco"), [&c] {
        return db::scalar(c, QStringLiteral("Select Max(idTabela) as idTabela from tbTabelaPreco")).toLongLong();
    }));
}

// The table and column become part of the SQL text, since names cannot be bound, so callers must
// pass fixed names and never user input. With textCode, the codes "7", "12" and "A3" give 12 as
// the highest, and 13 is reserved unless the counter has already gone further.
int TdmAuxiliares::reserve(const QString& table, const QString& column, bool textCode)
{
    QSqlDatabase c = db::connection(mainConnection());
    const db::Dialect d = db::Dialect::of(c);
    const QString highest = textCode ? d.digitsAsInteger(column) : column;
    // The callback borrows locals by reference, so it is valid only during this call. Max over no
    // rows is null, which toLongLong turns into 0, so numbering starts at 1.
    return int(counters::reserveNext(c, table, [&] {
        return db::scalar(c, QStringLiteral("select Max(") + highest + QStringLiteral(") from ") + table).toLongLong();
    }));
}

int TdmAuxiliares::NextCreditTypeCode() { return reserve(QStringLiteral("Tipcrd"), QStringLiteral("Codtip"), true); }
int TdmAuxiliares::NextGroupCode() { return reserve(QStringLiteral("Grupos"), QStringLiteral("Codgrp"), true); }
int TdmAuxiliares::NextSegmentCode() { return reserve(QStringLiteral("Segmento"), QStringLiteral("Codseg"), true); }
int TdmAuxiliares::NextSalesPlanCode() { return reserve(QStringLiteral("tbPlanosdeVenda"), QStringLiteral("CodPlano"), false); }

// Turns 7 into "7", so a text code stored as "07" has to go through the other overload.
int TdmAuxiliares::AtualizarTEF(bool flag, int creditType)
{
    return AtualizarTEF(flag, QString::number(creditType));
}

int TdmAuxiliares::AtualizarTEF(bool flag, const QString& creditType)
{
    return db::execAffected(db::connection(mainConnection()), QStringLiteral("update Operac set TEF=? Where codtip=?"),
                            {flag, creditType});
}

void TdmAuxiliares::tbTabPrecoBeforePost(PriceTableRow& row)
{
    row.nomeTabela = row.nomeTabela.toUpper();
    // Text that is not a number also reads as 0 here, so "abc" is replaced by a new id. An id such
    // as 5 is kept, so posting an edited row uses up no number.
    if (row.idTabela.isNull() || row.idTabela.toString().trimmed().isEmpty() || row.idTabela.toInt() == 0)
        row.idTabela = NextPriceTableId();
    if (row.SenhaTabela.isNull())
        row.SenhaTabela = false;
    if (row.MargemTabela.isNull())
        row.MargemTabela = QVariant::fromValue(Money());
}
