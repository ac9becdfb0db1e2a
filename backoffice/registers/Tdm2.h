#pragma once
// The back office's work-table module: the lines a terminal session keys in
// Orc2 (tbOrca).

#include "backoffice/sales/RowSet.h"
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

    // Spreads a payment surcharge over the session's live sold lines (Troca
    // "S", not deleted), by item: the only such line takes it whole; else a
    // line's share is its quantity x price x (surcharge / sold total, to five
    // places), to two places, and the last line, or one whose share reaches
    // what is left, takes what is left; lines after that keep theirs. Each
    // line changed gets nAcres = its share and vlrtot = price x quantity +
    // nAcres - nDesc. Then OpenCartLines; the count of lines changed.
    int SpreadSurcharge(const QString& terminal, const QString& session, Money surcharge);
    bool tbOrcaActive() const { return m_open; }

private:
    QSqlDatabase connection() const;

    TNucleo& m_nucleo;
    RowSet m_lines;
    bool m_open = false;
};
