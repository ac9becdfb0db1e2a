// The issuer's pick-lists of companies, customers and carriers, and the tax
// adjustment of every item of the note being composed.

#include "nfe/TdmNFe.h"

#include "core/Db.h"
#include "core/Dialect.h"

using namespace Qt::StringLiterals;

namespace nfe {

namespace {

// Wraps fetched records in a RowSet and calls first() on it, so that each pick-list is handed over
// in the same state.
RowSet rows(const QList<QSqlRecord>& list)
{
    RowSet r;
    r.rows = list;
    r.first();
    return r;
}

// "col LIKE ?" for each column, the typed texts anywhere in it (a missing
// value read as empty text, so an empty filter keeps the row).
QString matching(const db::Dialect& d, const QStringList& columns)
{
    // Emits one placeholder per column, in the order given. At least one column is needed, since
    // the callers put the result straight after WHERE.
    QStringList parts;
    for (const QString& c : columns)
        parts << d.ciLike(u"COALESCE("_s + c + u", '')"_s, u"?"_s);
    // The filters narrow each other: a row has to match every one that was filled in.
    return parts.join(u" AND "_s);
}

// Gives one bound value per typed text, in the same order. The placeholders are positional, so
// each caller must list its texts in the order of the columns it passes to matching().
QVariantList patterns(const QStringList& typed)
{
    QVariantList out;
    for (const QString& t : typed)
        out << db::likeContains(t.trimmed());
    return out;
}

} // namespace

RowSet TdmNFe::IssuerPickList(const QString& code, const QString& name, const QString& tradeName, const QString& nickname) const
{
    // The dialect comes from the open connection, because the LIKE expression is built by it
    // rather than written into the query.
    const db::Dialect d = db::Dialect::of(db());
    return rows(db::fetchAll(db(),
                             u"SELECT CODEMP, RAZSOC, NOMFAN, Apelido, ENDCOM FROM Empresas WHERE "_s
                                 + matching(d, {u"Codemp"_s, u"Razsoc"_s, u"Nomfan"_s, u"Apelido"_s}) + u" ORDER BY Codemp"_s,
                             patterns({code, name, tradeName, nickname})));
}

// The left joins keep customers whose country or city has no match, with those columns null. A
// municipality is matched on state and city code together.
RowSet TdmNFe::RecipientPickList(const QString& code, const QString& name) const
{
    const db::Dialect d = db::Dialect::of(db());
    return rows(db::fetchAll(
        db(),
        u"SELECT c.Codcli, c.Nomcli, c.End1, p.Pais, m.SiglaUF, m.NomeMunic FROM Clientes c "
        "LEFT JOIN tbPais p ON p.idPais = c.idPais "
        "LEFT JOIN tbMunicipio m ON m.UF = c.idEstado AND m.Munic = c.idCidade WHERE "_s
            + matching(d, {u"c.Codcli"_s, u"c.Nomcli"_s}) + u" ORDER BY c.Nomcli"_s,
        patterns({code, name})));
}

// Names and CNPJ come back as empty text when null, while Endtrans can still be null. The columns
// passed to matching() and the texts passed to patterns() must be changed together.
RowSet TdmNFe::CarrierPickList(const QString& code, const QString& name, const QString& tradeName, const QString& cnpj) const
{
    const db::Dialect d = db::Dialect::of(db());
    return rows(db::fetchAll(db(),
                             u"SELECT Codtrans, COALESCE(Razsoc, '') AS Razsoc, COALESCE(Nomfan, '') AS Nomfan, "
                             "COALESCE(Cgc, '') AS Cgc, Endtrans FROM Transportadora WHERE "_s
                                 + matching(d, {u"Codtrans"_s, u"Razsoc"_s, u"Nomfan"_s, u"Cgc"_s}) + u" ORDER BY Razsoc"_s,
                             patterns({code, name, tradeName, cnpj})));
}

// The update has no WHERE, so it reaches each row of the table that tempItemsTable() names. It
// writes rates and CST codes only; the computed tax values, the ISS rate and the base reduction
// are not part of it. The ten values are bound by position and must follow the order of the SET
// list.
void TdmNFe::ApplyTaxAdjustment(const TaxAdjustment& a)
{
    db::exec(db(),
             u"UPDATE "_s + tempItemsTable()
                 + u" SET Icms = ?, Ipi = ?, Pis = ?, Cofins = ?, CSTIcms = ?, CSTIpi = ?, CSTPis = ?, CSTCofins = ?, "
                   "CSTOrigem = ?, Csosn = ?"_s,
             {a.icms.toDb(), a.ipi.toDb(), a.pis.toDb(), a.cofins.toDb(), a.cstIcms, a.cstIpi, a.cstPis, a.cstCofins, a.cstOrigem,
              a.csosn});
    // Comes after the update so that the items are read again with the new rates.
    ReopenTempItems();
}

} // namespace nfe
