#pragma once
// The back office's work-table module: the lines a terminal session keys in
// Orc2 (tbOrca).

#include "core/RowSet.h"
#include "core/Money.h"

#include <QSqlDatabase>
#include <QString>

class TNucleo;

class Tdm2 {
public:
    explicit Tdm2(TNucleo& nucleo);

    // Deletes the Orc2 lines of every terminal whose product code is the
    // empty text (lines with a null code stay).
    void PurgeBlankCartLines();
    // PurgeBlankCartLines, then the session's lines by item; the row count.
    int OpenCartLines(const QString& terminal, const QString& session);
    // The lines of the terminal whose session begins with the prefix (plain
    // text: a program's own session prefix), by session and item; the row
    // count.
    int OpenTerminalCarts(const QString& terminal, const QString& sessionPrefix);
    const RowSet& tbOrca() const { return m_lines; }

    // The session's lines are deleted (the screen's reset).
    void DeleteCartLines(const QString& terminal, const QString& session);
    // A program starting on the terminal takes over the lines of its gone
    // sessions with that prefix (worksessions::AdoptGoneSessions); the
    // number of lines taken.
    int AdoptTerminalSessions(const QString& terminal, const QString& session, const QString& prefix);

    // Spread a coupon discount or surcharge over the session's live sold
    // lines (Troca "S", not deleted), by item. The only such line takes the
    // whole amount; otherwise a line's share is its quantity x price x
    // (amount / the lines' gross, to five places), to two places, and the
    // last line, or one whose share reaches what is left, takes what is
    // left: the shares add up to the amount. Lines after the amount is used
    // up get 0 (an earlier spread's values never stay behind). A discount
    // share above the product's maximum discount (DescMaximo percent of the
    // line's gross; 0 is no limit) is cut to it, unless ignoreLimits, with
    // the box "DESCONTO ACIMA DO LIMITE PERMITIDO" naming the item and the
    // limit; the rest moves on to the following lines. Each line gets
    // nDesc (nAcres) = its share and vlrtot = price x quantity - nDesc +
    // nAcres. One transaction; then OpenCartLines. Returns the number of
    // lines that were given a share above 0.
    int DistributeCouponDiscount(const QString& terminal, const QString& session, bool ignoreLimits, Money discount);
    int DistributeCouponSurcharge(const QString& terminal, const QString& session, Money surcharge);
    // The item discounts of the session's live sold lines go back to 0,
    // each line's vlrtot becoming price x quantity (its surcharge left
    // out, as the touch attendance's grid buttons have it); returned lines
    // stay. Then OpenCartLines.
    void ClearSoldLineDiscounts(const QString& terminal, const QString& session);
    bool tbOrcaActive() const { return m_open; }

private:
    QSqlDatabase connection() const;
    enum class Spread { Discount, Surcharge };
    int spread(const QString& terminal, const QString& session, Money amount, Spread kind, bool ignoreLimits);

    TNucleo& m_nucleo;
    RowSet m_lines;
    bool m_open = false;
};
