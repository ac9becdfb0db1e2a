#pragma once
// The back office's work-table module: the lines a terminal session keys in
// Orc2 (tbOrca).

#include "backoffice/sales/RowSet.h"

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
    const RowSet& tbOrca() const { return m_lines; }
    bool tbOrcaActive() const { return m_open; }

private:
    QSqlDatabase connection() const;

    TNucleo& m_nucleo;
    RowSet m_lines;
    bool m_open = false;
};
