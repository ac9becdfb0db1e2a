// The entry form's referenced notes (electronic by key, paper by state,
// CNPJ, series and number) and the checks of the volume fields.

#include "nfe/NFeEntry.h"

#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "nfe/NFeConsole.h"
#include "nfe/TdmNFe.h"

#include <QRegularExpression>
#include <QSqlRecord>

using namespace Qt::StringLiterals;

namespace nfe {

// Has three outcomes: no value when nothing was typed or the note is unknown, the access key when
// a row is found, and an empty string when the note exists but neither environment returned its
// row. `rewritten` is set on every path.
std::optional<QString> NFeEntry::StoredNoteKey(const QString& typed, const QString& series, QString& rewritten)
{
    QString digits = typed;
    digits.remove(u'.').remove(u' ');
    rewritten = typed;
    if (digits.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qlonglong n = digits.toLongLong(&ok);
    // Pads to at least nine digits: "1.234" becomes "000001234". Longer numbers are not cut, and
    // text that is no number stays as typed.
    if (ok && n >= 0)
        rewritten = QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0'));
    // A failed conversion short-circuits, so the database is not asked about it.
    if (!ok || !dm().NoteExists(m_console.issuer().cnpj, series, rewritten)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"NFe não encontrada na Base de Dados"_s, Tmsn::defaultCaption());
        return std::nullopt;
    }
    // The environment in use is tried first and then the other one; with indexes 0 and 1, 1 -
    // index gives the opposite.
    for (int env : {m_console.environmentIndex(), 1 - m_console.environmentIndex()})
        if (const auto row = dm().FindNote(series, rewritten, m_console.issuer().cnpj, env))
            return row->value(u"Cha_NFe"_s).toString().trimmed();
    return QString();
}

bool NFeEntry::CheckReferencedKey(const QString& key)
{
    QString k = key;
    k.remove(u' ');
    // An empty key is accepted, so the reference can be left blank; spaces between digit groups
    // are dropped before the test.
    if (k.isEmpty() || TdmNFe::IsValidAccessKey(k))
        return true;
    prompts::cancelBox(Prompt::Icon::Warning, u"CHAVE DE NFE INVÁLIDA. POR FAVOR VERIFIQUE OS VALORES DIGITADOS."_s,
                       Tmsn::defaultCaption());
    return false;
}

// Expects dd/MM/yyyy: "15/03/2024" gives "2403".
QString NFeEntry::PaperNoteYearMonth(const QString& date)
{
    // characters 9-10 (the year's last two) and 4-5 (the month)
    return date.mid(8, 2) + date.mid(3, 2);
}

bool NFeEntry::AddPaperNote(const QString& uf, const QString& cnpj, const QString& model, const QString& series,
                            const QString& number, const QString& date)
{
    // The date takes no part in the duplicate test, so the same note with another date is still
    // refused.
    if (dm().ReferencedNoteExists(uf, cnpj, number, series, model)) {
        prompts::cancelBox(Prompt::Icon::Warning, u"ATENÇÃO\r\n\r\nNOTA FISCAL JÁ ESTÁ REGISTRADA NA LISTA"_s, Tmsn::defaultCaption());
        return false;
    }
    dm().AddReferencedNote(uf, cnpj, PaperNoteYearMonth(date), number, series, model);
    dm().RefreshReferencedNotes();
    return true;
}

bool NFeEntry::IsMoneyText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // Accepts thousands dots only in complete groups, or no dots at all: "1.234,56" and "1234,5"
    // match, "12.34" and "-5" do not.
    static const QRegularExpression money(u"^\\d{1,3}(\\.\\d{3})*(,\\d+)?$|^\\d+(,\\d+)?$"_s);
    return money.match(t).hasMatch();
}

bool NFeEntry::IsIntegerText(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    bool ok = false;
    // Fails on separators, decimals and values beyond 64 bits, while a leading minus passes.
    t.toLongLong(&ok);
    return ok;
}

} // namespace nfe
