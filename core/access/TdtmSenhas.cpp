/*
 * Reads and writes users, their profiles and their right rows over one database connection. The
 * two query models are snapshots for display: OpenUsers and RefreshProfiles fill them, and no
 * insert, update or deletion here reloads them, so a caller that shows a list reloads it after a
 * write. The lookups and single-row methods skip the models and ask the database directly. The
 * object registers itself as the current instance when built and withdraws when destroyed, so
 * instance() is null while none exists.
 */
#include "core/access/TdtmSenhas.h"

#include "core/Db.h"
#include "core/Dialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {
TdtmSenhas* g_instance = nullptr;

// QSqlQueryModel may load a result in batches, and rowCount() then counts only the rows fetched so
// far. Fetching to the end makes the count of RefreshProfiles and the search of ProfileRow cover
// the whole table. A failed query throws instead of passing for an empty list.
void reopen(QSqlQueryModel& model, QSqlDatabase db, const QString& sql)
{
    model.setQuery(sql, db);
    while (model.canFetchMore())
        model.fetchMore();
    if (model.lastError().isValid())
        throw db::driverError(model.lastError(), sql);
}
} // namespace

// Only the display text and alignment of column 2 differ from the base class; Qt::EditRole still
// gives the unformatted value, from which the text is made.
QVariant UserListModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && index.column() == 2)
        return Money::fromDb(QSqlQueryModel::data(index, Qt::EditRole)).format(u"###,###,##0.00");
    if (role == Qt::TextAlignmentRole && index.column() == 2)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return QSqlQueryModel::data(index, role);
}

TdtmSenhas::TdtmSenhas(QSqlDatabase db) : m_db(db)
{
    g_instance = this;
}

TdtmSenhas::~TdtmSenhas()
{
    // A later instance may have taken over the pointer, and it must stay registered when this one
    // goes.
    if (g_instance == this)
        g_instance = nullptr;
}

TdtmSenhas* TdtmSenhas::instance()
{
    return g_instance;
}

void TdtmSenhas::OpenUsers()
{
    const db::Dialect d = db::Dialect::of(m_db);
    reopen(m_senhas, m_db,
           QStringLiteral("select s.SE_NOMOPE, p.NomePerfil, s.Desconto, s.CodPerfil from Senhas s, tbPerfilUsuarios p "
                          "where s.CodPerfil = p.CodPerfil order by ")
               + d.ciOrder(QStringLiteral("s.SE_NOMOPE")));
    m_senhas.setHeaderData(0, Qt::Horizontal, QStringLiteral("USUÁRIO"));
    m_senhas.setHeaderData(1, Qt::Horizontal, QStringLiteral("PERFIL"));
    m_senhas.setHeaderData(2, Qt::Horizontal, QStringLiteral("DESCONTO"));
}

int TdtmSenhas::RefreshProfiles()
{
    reopen(m_perfil, m_db, QStringLiteral("select CodPerfil, NomePerfil, dtInserido from tbPerfilUsuarios order by ")
                               + db::Dialect::of(m_db).ciOrder(QStringLiteral("CodPerfil")));
    m_perfil.setHeaderData(0, Qt::Horizontal, QStringLiteral("ID"));
    m_perfil.setHeaderData(1, Qt::Horizontal, QStringLiteral("PERFIL"));
    m_perfil.setHeaderData(2, Qt::Horizontal, QStringLiteral("DATA INSERIDO"));
    return m_perfil.rowCount();
}

// Searches the loaded snapshot, so a profile added since the last RefreshProfiles is not found.
// The comparison is exact, with case and blanks.
int TdtmSenhas::ProfileRow(const QString& code) const
{
    for (int r = 0; r < m_perfil.rowCount(); ++r)
        if (m_perfil.record(r).value(0).toString() == code)
            return r;
    return -1;
}

void TdtmSenhas::DeleteUser(const QString& name)
{
    // Both deletions belong together: if the second throws, commit() is not reached.
    db::Transaction t(m_db);
    db::exec(m_db, QStringLiteral("delete from senhas where se_Nomope = ?"), {name});
    db::exec(m_db, QStringLiteral("delete from tbDireitosusuarios where MsUsuario = ?"), {name});
    t.commit();
}

void TdtmSenhas::DeleteProfile(const QString& code)
{
    db::exec(m_db, QStringLiteral("delete from tbPerfilUsuarios where CodPerfil = ?"), {code});
}

bool TdtmSenhas::UserExists(const QString& name)
{
    return db::fetchOne(m_db, QStringLiteral("select 1 from Senhas where SE_NOMOPE = ?"), {name}).has_value();
}

bool TdtmSenhas::ProfileNameExists(const QString& name)
{
    return db::fetchOne(m_db, QStringLiteral("select 1 from tbPerfilUsuarios where NomePerfil = ?"), {name}).has_value();
}

// Lets a profile that is being edited keep its own name without being reported as a duplicate.
bool TdtmSenhas::ProfileNameExists(const QString& name, const QString& exceptCode)
{
    return db::fetchOne(m_db, QStringLiteral("select 1 from tbPerfilUsuarios where NomePerfil = ? and CodPerfil <> ?"),
                        {name, exceptCode})
        .has_value();
}

QString TdtmSenhas::NextProfileCode()
{
    const QVariant max = db::scalar(m_db, QStringLiteral("select max(") + db::Dialect::of(m_db).ciOrder(QStringLiteral("CodPerfil"))
                                              + QStringLiteral(") as Maximo from tbPerfilUsuarios"));
    bool ok = false;
    int n = max.isNull() ? 0 : max.toString().trimmed().toInt(&ok);
    // ok is false for an empty table too, so both that and a non-numeric code give "001". With a
    // highest code of "009", n is 9 and the result "010". Nothing is reserved: a second call
    // before an insert returns the same code.
    if (!ok)
        n = 0;
    return QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0'));
}

std::optional<UserRow> TdtmSenhas::LoadUser(const QString& name)
{
    auto r = db::fetchOne(m_db, QStringLiteral("select SE_NOMOPE, CodPerfil, Desconto from Senhas where SE_NOMOPE = ?"), {name});
    if (!r)
        return std::nullopt;
    return UserRow{r->value(0).toString(), r->value(1).toString(), Money::fromDb(r->value(2))};
}

// No password is written here; SetPasswordHash stores it separately.
void TdtmSenhas::InsertUser(const UserRow& row)
{
    db::exec(m_db, QStringLiteral("insert into Senhas (SE_NOMOPE, CodPerfil, Desconto) values (?, ?, ?)"),
             {row.name, row.profileCode, QVariant::fromValue(row.discount)});
}

// The row is found by its old name, and the password column is left out, so a renamed user keeps
// the password.
void TdtmSenhas::UpdateUser(const QString& oldName, const UserRow& row)
{
    db::Transaction t(m_db);
    db::exec(m_db, QStringLiteral("update Senhas set SE_NOMOPE = ?, CodPerfil = ?, Desconto = ? where SE_NOMOPE = ?"),
             {row.name, row.profileCode, QVariant::fromValue(row.discount), oldName});
    t.commit();
}

void TdtmSenhas::SetPasswordHash(const QString& name, const QString& hash)
{
    db::exec(m_db, QStringLiteral("update Senhas set SE_NSENHA = ? where SE_NOMOPE = ?"), {hash, name});
}
