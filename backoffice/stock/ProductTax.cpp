// Fiscal-code checks and tax defaults of the product module.

#include "backoffice/stock/TdtmProduto.h"

#include "core/Db.h"
#include "core/Dialect.h"
#include "core/access/LoginSession.h"

using namespace Qt::StringLiterals;

namespace {
// Newest first, products never stamped last (the same on both engines).
const QString kLastChanged = u" ORDER BY CASE WHEN p.Dtaatu IS NULL THEN 1 ELSE 0 END, p.Dtaatu DESC, p.Codprd"_s;
} // namespace

bool TdtmProduto::codeExists(const QString& table, const QString& column, const QVariant& code)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM "_s + table + u" WHERE "_s + column + u" = ?"_s, {code}).toLongLong() > 0;
}

bool TdtmProduto::IsNcmRegistered(const QString& ncm) { return codeExists(u"tbFiscalNCM"_s, u"NCM"_s, ncm); }
bool TdtmProduto::IsCestRegistered(const QString& cest) { return codeExists(u"tbFiscalCEST"_s, u"CEST"_s, cest); }
bool TdtmProduto::IsCstIcmsRegistered(const QString& cst) { return codeExists(u"tbFiscalCSTICMS"_s, u"IDCSTICMS"_s, cst); }
bool TdtmProduto::IsCstIpiRegistered(const QString& cst) { return codeExists(u"tbFiscalCSTIPI"_s, u"IDCSTIPI"_s, cst); }
bool TdtmProduto::IsCstPisRegistered(const QString& cst) { return codeExists(u"tbFiscalCSTPIS"_s, u"idCSTPIS"_s, cst); }
bool TdtmProduto::IsCstCofinsRegistered(const QString& cst) { return codeExists(u"tbFiscalCSTCOFINS"_s, u"idCSTCOFINS"_s, cst); }

bool TdtmProduto::IsCsosnRegistered(const QString& csosn)
{
    bool ok = false;
    const int code = csosn.trimmed().toInt(&ok);
    return ok && codeExists(u"tbFiscalCSOSN"_s, u"idCSOSN"_s, code);
}

bool TdtmProduto::HasCestForNcm(const QString& ncm)
{
    return db::scalar(connection(), u"SELECT COUNT(*) FROM tbFiscalCEST WHERE NCM = ? OR substr(NCM, 1, 4) = substr(?, 1, 4)"_s,
                      {ncm, ncm})
               .toLongLong()
           > 0;
}

QString TdtmProduto::FindCestForNcm(const QString& ncm)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    // a product found wins, even with an empty CEST
    if (const auto p = db::fetchOne(c, u"SELECT p.CEST FROM Prodto p WHERE p.NCM = ?"_s + kLastChanged + u" LIMIT 1"_s, {ncm}))
        return p->isNull(0) ? QString() : p->value(0).toString();
    if (const auto t = db::fetchOne(c, u"SELECT CEST FROM tbFiscalCEST WHERE NCM = ? ORDER BY "_s + d.ciOrder(u"CEST"_s) + u" LIMIT 1"_s,
                                    {ncm}))
        return t->value(0).toString();
    if (const auto t = db::fetchOne(c,
                                    u"SELECT CEST FROM tbFiscalCEST WHERE substr(NCM, 1, 4) = substr(?, 1, 4) ORDER BY "_s
                                        + d.ciOrder(u"CEST"_s) + u" LIMIT 1"_s,
                                    {ncm}))
        return t->value(0).toString();
    return QString();
}

bool TdtmProduto::FindFiscalDataByNcm(const QString& ncm)
{
    // The similar product is read as the whole catalogue would read after
    // giving every product its line's NCM and zeros and blanks for a null
    // ISS, II, CSOSN and CEST; the products themselves are not rewritten.
    // Rewriting them at each NCM typed in a register (every workstation's
    // register does it at each field exit) would take away the NCM of a
    // product whose line has none, and hold the whole product table
    // locked for writing while the others sell.
    m_qry = db::fetchAll(connection(),
                         u"SELECT l.NCM AS ncm, COALESCE(p.CEST, '') AS cest, p.cstorigem, p.CSTICMS AS csticms, p.Icms AS icms, "
                         "COALESCE(p.II, 0) AS ii, p.CSTIPI AS cstipi, p.Ipi AS ipi, p.cstpis, p.Pis AS pis, p.cstcofins, "
                         "p.Cofins AS cofins, COALESCE(p.csosn, '') AS csosn, COALESCE(p.Iss, 0) AS iss "
                         "FROM Prodto p JOIN Linhas l ON l.Codlin = p.Codlin WHERE l.NCM = ?"_s
                             + kLastChanged + u" LIMIT 1"_s,
                         {ncm});
    return !m_qry.isEmpty();
}

bool TdtmProduto::IsIcmsRateValidForCst(const QString& cst, Money rate)
{
    // The rate each ICMS tax situation takes: a rate above 0 where the
    // situation is taxed (00, 10, 20, 70), 0 where it is not (30, 40, 41,
    // 50, 60), any for deferral and the others (51, 90). A table of 00, 20,
    // 40 and 60 alone refuses every product of the other situations of
    // tbFiscalCSTICMS at any rate: the register itself turns a service
    // product (ISS above 0) into CST 41 at rate 0 and would then refuse the
    // values it has just set, and since the save checks the rate as the
    // field does, no product of CST 10, 30, 41, 50, 51, 70 or 90 could be
    // saved at all.
    QString code = cst.trimmed();
    if (code.size() == 3 && code.at(0).isDigit())
        code = code.mid(1);   // origin digit before the situation
    if (rate.isNegative())
        return false;
    static const QStringList taxed = {u"00"_s, u"10"_s, u"20"_s, u"70"_s};
    static const QStringList untaxed = {u"30"_s, u"40"_s, u"41"_s, u"50"_s, u"60"_s};
    static const QStringList any = {u"51"_s, u"90"_s};
    if (taxed.contains(code))
        return rate.isPositive();
    if (untaxed.contains(code))
        return rate.isZero();
    return any.contains(code);
}

void TdtmProduto::SetSimplesRates(Money rateWithIcms, Money rateWithoutIcms, const QString& system, const QString& user)
{
    QSqlDatabase c = connection();
    const db::Dialect d = db::Dialect::of(c);
    db::Transaction t(c);
    // the situation's two digits, after an origin digit when there is one; a
    // product with no situation (null) keeps its rate, one whose situation
    // is empty is one of the others and takes the rate without ICMS
    const QString situation00 = u"(trim(CSTICMS) = '00' OR (length(trim(CSTICMS)) = 3 AND substr(trim(CSTICMS), 2, 2) = '00'))"_s;
    const QString now = d.currentDateTime();
    db::exec(c, u"UPDATE Prodto SET simples = ?, Dtaatu = "_s + now + u" WHERE "_s + situation00, {rateWithIcms.toDb()});
    db::exec(c, u"UPDATE Prodto SET simples = ?, Dtaatu = "_s + now + u" WHERE CSTICMS IS NOT NULL AND NOT "_s + situation00,
             {rateWithoutIcms.round2().toDb()});
    const login::Session& s = login::session();
    audit(system.isEmpty() ? s.systemName : system, user.isEmpty() ? s.userName : user,
          u"Alt.Aliquotas Simples Nacional: com ICMS-"_s + rateWithIcms.format(u"##0.00") + u"% sem ICMS-"_s
              + rateWithoutIcms.format(u"##0.00") + u'%');
    t.commit();
}

int TdtmProduto::OpenTaxUnits()
{
    const db::Dialect d = db::Dialect::of(connection());
    m_qryUndTrib = db::fetchAll(connection(), u"SELECT Und, nmUnd FROM tbFiscalUndTributavel ORDER BY "_s + d.ciOrder(u"Und"_s));
    return int(m_qryUndTrib.size());
}
