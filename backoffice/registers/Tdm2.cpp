/*
 * Reads and changes cart lines in Orc2, where terminal and session together name a cart. Opening
 * copies the lines into memory with the first one current. The discount and surcharge methods
 * update the table in a transaction and then open the cart again, so that the copy matches. They
 * touch only lines with Troca = 'S' that are not marked deleted.
 */
#include "backoffice/registers/Tdm2.h"

#include "backoffice/general/WorkSessions.h"
#include "core/Db.h"
#include "core/StatementCache.h"
#include "core/Prompt.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QList>

Tdm2::Tdm2(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase Tdm2::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

// Has no terminal or session condition, so opening one cart clears the blank lines of all carts.
void Tdm2::PurgeBlankCartLines() { db::exec(connection(), QStringLiteral("DELETE FROM Orc2 WHERE codprd = ''")); }

int Tdm2::OpenCartLines(const QString& terminal, const QString& session)
{
    // Closed and emptied first, so that a query that throws does not leave the previous cart's
    // lines looking open.
    m_open = false;
    m_lines = RowSet();
    PurgeBlankCartLines();
    m_lines.rows = db::fetchAll(connection(), QStringLiteral("SELECT * FROM Orc2 WHERE terminal = ? AND sessao = ? ORDER BY item"),
                                {terminal, session});
    m_lines.first();
    m_open = true;
    return m_lines.count();
}

int Tdm2::OpenTerminalCarts(const QString& terminal, const QString& sessionPrefix)
{
    m_open = false;
    m_lines = RowSet();
    // The prefix goes into LIKE as given, so a literal % or _ in it must arrive escaped with a
    // backslash.
    m_lines.rows = db::fetchAll(connection(),
                                QStringLiteral("SELECT * FROM Orc2 WHERE terminal = ? AND sessao LIKE ? ESCAPE '\\' ORDER BY sessao, item"),
                                {terminal, sessionPrefix + QLatin1Char('%')});
    m_lines.first();
    m_open = true;
    return m_lines.count();
}

void Tdm2::DeleteCartLines(const QString& terminal, const QString& session)
{
    // The lines in memory are not changed; open the cart again to see the result.
    db::exec(connection(), QStringLiteral("DELETE FROM Orc2 WHERE terminal = ? AND sessao = ?"), {terminal, session});
}

int Tdm2::AdoptTerminalSessions(const QString& terminal, const QString& session, const QString& prefix)
{
    return worksessions::AdoptGoneSessions(connection(), terminal, prefix, session);
}

namespace {

// x / d rounded half away from zero (d > 0).
__int128 roundedDiv(__int128 x, __int128 d)
{
    // Integer division drops the fraction, so half the divisor is added first: 25 / 10 gives 3.
    // Negatives are turned positive for this, as -25 would otherwise give -2 instead of -3.
    return x >= 0 ? (x + d / 2) / d : -((-x + d / 2) / d);
}

QString limitText(const QString& description, Money limit)
{
    return QStringLiteral("DESCONTO ACIMA DO LIMITE PERMITIDO\r\nITEM: ") + description + QStringLiteral("\r\nDESC.MÁXIMO: R$ ")
        + limit.format(u"###,###,##0.00");
}

} // namespace

void Tdm2::ClearSoldLineDiscounts(const QString& terminal, const QString& session)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    for (const QSqlRecord& r : db::fetchAll(d,
                                            QStringLiteral("SELECT item, Precoped, qtdped FROM Orc2 WHERE terminal = ? AND sessao = ? "
                                                           "AND Troca = 'S' AND coalesce(Deletado, 0) = 0 ORDER BY item"),
                                            {terminal, session}))
        db::exec(d, QStringLiteral("UPDATE Orc2 SET nDesc = ?, vlrtot = ? WHERE terminal = ? AND sessao = ? AND item = ?"),
                 {QVariant::fromValue(Money()), QVariant::fromValue(Money::fromDb(r.value(1)).mul(Money::fromDb(r.value(2)))),
                  terminal, session, r.value(0)});
    t.commit();
    OpenCartLines(terminal, session);
}

int Tdm2::spread(const QString& terminal, const QString& session, Money amount, Spread kind, bool ignoreLimits)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    struct Line {
        QVariant item;
        Money gross, discount, surcharge, maxPercent;
        QString description;
    };
    QList<Line> lines;
    Money sold;
    // The LEFT JOIN keeps lines whose product is not in Prodto; an inner join would leave them out
    // of the total and get them no share.
    for (const QSqlRecord& r :
         db::fetchAll(d,
                      QStringLiteral("SELECT o.item, o.Precoped, o.qtdped, o.nDesc, o.nAcres, o.desprd, p.DescMaximo FROM Orc2 o "
                                     "LEFT JOIN Prodto p ON p.Codprd = o.codprd WHERE o.terminal = ? AND o.sessao = ? "
                                     "AND o.Troca = 'S' AND coalesce(o.Deletado, 0) = 0 ORDER BY o.item"),
                      {terminal, session})) {
        Line l{r.value(0), Money::fromDb(r.value(1)).mul(Money::fromDb(r.value(2))), Money::fromDb(r.value(3)),
               Money::fromDb(r.value(4)), Money::fromDb(r.value(6)), r.value(5).toString()};
        sold += l.gross.round2();
        lines << l;
    }
    int given = 0;
    if (!lines.isEmpty()) {
        // the ratio to five places, as an integer of 1/100000
        const __int128 ratio5 = sold.isZero() ? 0 : roundedDiv(__int128(amount.raw()) * 100000, sold.raw());
        // For 10.00 over three lines of 30.00 the ratio is 0.11111, so the first two get 3.33 each
        // and the last takes the remaining 3.34.
        Money left = amount.round2();
        for (int i = 0; i < lines.size(); ++i) {
            Line& l = lines[i];
            Money share;
            if (left.isPositive()) {
                // gross (1/10000) x ratio (1/100000) to cents, kept in 1/10000
                share = Money::fromRaw(int64_t(roundedDiv(__int128(l.gross.raw()) * ratio5, __int128(100000) * 100) * 100));
                // The last line absorbs the rounding difference, and no share exceeds what is
                // left. Once nothing is left, later lines get zero.
                if (lines.size() == 1 || i == lines.size() - 1 || share >= left)
                    share = left;
                // A product without a positive maximum has no limit. What a limit cuts off stays
                // in `left` for later lines, but the last line can be cut too, so the total given
                // may be below the amount.
                if (kind == Spread::Discount && !ignoreLimits && l.maxPercent.isPositive()) {
                    // A line of 50.00 with a maximum of 10 percent takes at most 5.00, so a share
                    // of 6.00 is lowered to that.
                    const Money limit = l.gross.percent(l.maxPercent).round2();
                    if (limit < share) {
                        prompts::info(limitText(l.description, limit));
                        share = limit;
                    }
                }
                left = (left - share).round2();
            }
            // The share replaces the line's old value, even with zero, so a repeated call does not
            // add up. The other kind keeps its stored value and counts in the total: 50.00 less
            // 5.00 plus 2.00 gives 47.00.
            if (kind == Spread::Discount)
                l.discount = share;
            else
                l.surcharge = share;
            if (share.isPositive())
                ++given;
            db::exec(d, kind == Spread::Discount ? QStringLiteral("UPDATE Orc2 SET nDesc = ?, vlrtot = ? WHERE terminal = ? AND sessao = ? AND item = ?")
                                                 : QStringLiteral("UPDATE Orc2 SET nAcres = ?, vlrtot = ? WHERE terminal = ? AND sessao = ? AND item = ?"),
                     {QVariant::fromValue(share), QVariant::fromValue(l.gross - l.discount + l.surcharge), terminal, session, l.item});
        }
    }
    t.commit();
    OpenCartLines(terminal, session);
    return given;
}

int Tdm2::DistributeCouponDiscount(const QString& terminal, const QString& session, bool ignoreLimits, Money discount)
{
    return spread(terminal, session, discount, Spread::Discount, ignoreLimits);
}

int Tdm2::DistributeCouponSurcharge(const QString& terminal, const QString& session, Money surcharge)
{
    // Limits are tested for discounts only, so the last argument changes nothing here.
    return spread(terminal, session, surcharge, Spread::Surcharge, true);
}
