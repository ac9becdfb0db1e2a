/*
 * Reads one field of a till's open shift from the database and turns it into display text. The row
 * is fetched afresh on each call, and the field number picks both the column and the way it is
 * formatted.
 */
#include "backoffice/general/TillShifts.h"

#include "core/Db.h"
#include "core/Money.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

namespace tillshifts {

void OpenShiftField(TNucleo& nucleo, int field, const QString& company, const QString& till, QString& text)
{
    // Position matters: field n reads columns[n - 1], so field 4 is VlrSuprimento.
    static const char* columns[] = {"CodCaixa", "Dtaabt", "Horabt", "VlrSuprimento", "RespAbt", "Dtafch",
                                    "Horfch",   "VlrSangria", "Respfch", "Nomabv", "IDCaixa"};
    const auto r = db::fetchOne(nucleo.conexao().GetAdoConnection(),
                                QStringLiteral("SELECT l.CodCaixa, l.Dtaabt, l.Horabt, l.VlrSuprimento, l.RespAbt, l.Dtafch, l.Horfch, l.VlrSangria, "
                                               "l.Respfch, f.Nomabv, l.IDCaixa FROM tbLogOperadorCaixa l LEFT JOIN tbFuncionarios f "
                                               "ON (f.Codfun = l.CodCaixa) WHERE l.CODEMP = ? AND l.IDCaixa = ? AND l.Horfch IS NULL"),
                                {company, till});
    // Checked before the field number, so with no open shift the text is cleared even for a number
    // out of range.
    if (!r) {
        text.clear();
        return;
    }
    if (field < 1 || field > 11)
        return;
    const QVariant v = r->value(QString::fromLatin1(columns[field - 1]));
    // The two amounts are stored scaled and go through Money.
    if (field == 4 || field == 8)
        text = v.isNull() ? QString() : Money::fromDb(v).format(u"0.00");
    else if (v.metaType().id() == QMetaType::QDateTime || field == 2 || field == 6)
        text = v.isNull() ? QString() : db::toDate(v).toString(QStringLiteral("dd/MM/yyyy"));
    else
        text = v.toString();
}

} // namespace tillshifts
