#include "backoffice/registers/Tdm2.h"

#include "core/Db.h"
#include "core/TNucleo.h"
#include "core/Tconexao.h"

#include <QList>

Tdm2::Tdm2(TNucleo& nucleo) : m_nucleo(nucleo) {}

QSqlDatabase Tdm2::connection() const { return m_nucleo.conexao().GetAdoConnection(); }

void Tdm2::PurgeBlankCartLines() { db::exec(connection(), QStringLiteral("DELETE FROM Orc2 WHERE codprd = ''")); }

int Tdm2::OpenCartLines(const QString& terminal, const QString& session)
{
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
    m_lines.rows = db::fetchAll(connection(),
                                QStringLiteral("SELECT * FROM Orc2 WHERE terminal = ? AND sessao LIKE ? ORDER BY sessao, item"),
                                {terminal, sessionPrefix + QLatin1Char('%')});
    m_lines.first();
    m_open = true;
    return m_lines.count();
}

namespace {

// x / d rounded half away from zero (d > 0).
__int128 roundedDiv(__int128 x, __int128 d)
{
    return x >= 0 ? (x + d / 2) / d : -((-x + d / 2) / d);
}

} // namespace

int Tdm2::SpreadSurcharge(const QString& terminal, const QString& session, Money surcharge)
{
    QSqlDatabase d = connection();
    db::Transaction t(d);
    struct Line {
        QVariant item;
        Money price, quantity, discount;
    };
    QList<Line> lines;
    Money sold;
    for (const QSqlRecord& r : db::fetchAll(d,
                                            QStringLiteral("SELECT item, Precoped, qtdped, nDesc FROM Orc2 WHERE terminal = ? AND sessao = ? "
                                                           "AND Troca = 'S' AND coalesce(Deletado, 0) = 0 ORDER BY item"),
                                            {terminal, session})) {
        Line l{r.value(0), Money::fromDb(r.value(1)), Money::fromDb(r.value(2)), Money::fromDb(r.value(3))};
        sold += l.price.mul(l.quantity);
        lines << l;
    }
    int changed = 0;
    if (!lines.isEmpty()) {
        // the ratio to five places, as an integer of 1/100000
        const __int128 ratio5 = sold.isZero() ? 0 : roundedDiv(__int128(surcharge.raw()) * 100000, sold.raw());
        Money left = surcharge;
        for (int i = 0; i < lines.size() && left.isPositive(); ++i) {
            const Line& l = lines[i];
            const Money amount = l.price.mul(l.quantity);
            // amount (1/10000) x ratio (1/100000) to cents, kept in 1/10000
            Money share = Money::fromRaw(int64_t(roundedDiv(__int128(amount.raw()) * ratio5, __int128(100000) * 100) * 100));
            if (lines.size() == 1 || i == lines.size() - 1 || share >= left)
                share = left;
            left -= share;
            db::exec(d, QStringLiteral("UPDATE Orc2 SET nAcres = ?, vlrtot = ? WHERE terminal = ? AND sessao = ? AND item = ?"),
                     {QVariant::fromValue(share), QVariant::fromValue(amount + share - l.discount), terminal, session, l.item});
            ++changed;
        }
    }
    t.commit();
    OpenCartLines(terminal, session);
    return changed;
}
