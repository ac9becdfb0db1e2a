/*
 * Runs the user list and opens the dialogs that change it. The key filter on the table picks an
 * action, the action lends this form's data module to a dialog on the stack, and reopen then reads
 * the users again and returns to the row that was selected. SetModuleAndUser must come before the
 * actions, because they pass its two values on.
 */
#include "core/access/ui/TfrmSenhasLista.h"

#include "core/access/ui/TfrmListaPerfilUsuarios.h"
#include "core/access/ui/TfrmSenha.h"
#include "core/access/ui/TfrmUsuarios.h"
#include "core/access/UserRules.h"
#include "core/ui/WindowFit.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSqlRecord>
#include <QShowEvent>
#include <QTableView>

TfrmSenhasLista::TfrmSenhasLista(QSqlDatabase db, QWidget* parent) : TfrmPadraoLista(parent), m_dtm(db)
{
    setObjectName(QStringLiteral("frmSenhasLista"));
    setTitle(QStringLiteral("LISTA DE USUÁRIOS"));
    lblHint1->setText(QStringLiteral("INS  - Inserir / DEL - Excluir"));
    lblHint2->setText(QStringLiteral("F2 - EDITAR   F3 - SENHA   F4 - PERFIL"));
    grdTabelaLista->installEventFilter(this);
}

void TfrmSenhasLista::SetModuleAndUser(const QString& system, const QString& user)
{
    m_system = system;
    m_user = user;
}

void TfrmSenhasLista::reopen()
{
    // Taken before the query runs again, since the refreshed rows may stand elsewhere. The loop
    // below looks for the name, not the row number; a deleted user simply finds no match.
    const QString keep = selectedUser();
    m_dtm.OpenUsers();
    // Done only on the first opening, when the table gets its model. Hiding a column and setting
    // its resize mode need the model's columns to exist.
    if (dataSet() != &m_dtm.qrySenhas()) {
        setDataSet(&m_dtm.qrySenhas());
        grdTabelaLista->hideColumn(3);
        // the profile's name takes the room left; the user's name and the
        // discount as wide as what they show
        QHeaderView* h = grdTabelaLista->horizontalHeader();
        h->setStretchLastSection(false);
        h->setSectionResizeMode(1, QHeaderView::Stretch);
    }
    screenfit::widenToValues(grdTabelaLista);
    QSqlQueryModel& m = m_dtm.qrySenhas();
    for (int r = 0; r < m.rowCount(); ++r)
        if (m.record(r).value(0).toString() == keep)
            grdTabelaLista->setCurrentIndex(m.index(r, 0));
    updateTotal();
}

void TfrmSenhasLista::showEvent(QShowEvent* e)
{
    TfrmPadraoLista::showEvent(e);
    // A restore by the window system does not query again.
    if (!e->spontaneous())
        reopen();
}

QString TfrmSenhasLista::selectedUser() const
{
    const int row = currentRow();
    // Without a selected row or a data set the name is empty, which editUser and askPassword take
    // as nothing to do.
    if (row < 0 || !dataSet())
        return QString();
    return m_dtm.qrySenhas().record(row).value(0).toString();
}

bool TfrmSenhasLista::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == grdTabelaLista && e->type() == QEvent::KeyPress) {
        // Returning true keeps these keys from the table, which has uses of its own for some, such
        // as F2 to edit a cell.
        switch (static_cast<QKeyEvent*>(e)->key()) {
        case Qt::Key_Insert: insertUser(); return true;
        case Qt::Key_F2: editUser(); return true;
        case Qt::Key_F3: changePassword(); return true;
        case Qt::Key_F4: openProfiles(); return true;
        case Qt::Key_Delete: deleteUser(); return true;
        default: break;
        }
    }
    return TfrmPadraoLista::eventFilter(watched, e);
}

void TfrmSenhasLista::insertUser()
{
    TfrmUsuarios form(m_dtm, UserEditor::Insert, QString(), this);
    form.SetModuleAndUser(m_system, m_user);
    const bool added = form.exec() == QDialog::Accepted;
    reopen();
    // a new user has no password, and no login takes one without it: it is
    // asked at once (left, it is set later with F3)
    if (added)
        askPassword(form.rules().name);
}

void TfrmSenhasLista::editUser()
{
    const QString name = selectedUser();
    if (name.isEmpty())
        return;
    TfrmUsuarios form(m_dtm, UserEditor::Edit, name, this);
    form.SetModuleAndUser(m_system, m_user);
    form.exec();
    // Refreshed even after a cancel, because the profile form can be opened from the user form and
    // may have changed a profile.
    reopen();
}

void TfrmSenhasLista::changePassword()
{
    askPassword(selectedUser());
}

void TfrmSenhasLista::askPassword(const QString& name)
{
    if (name.isEmpty())
        return;
    TfrmSenha dlg(m_dtm, name, this);
    dlg.SetModuleAndUser(m_system, m_user);
    dlg.exec();
}

void TfrmSenhasLista::openProfiles()
{
    TfrmListaPerfilUsuarios list(m_dtm, this);
    list.SetModuleAndUser(m_system, m_user);
    list.exec();
    // Profiles may have changed in that list, and the users are shown with their profile's name.
    reopen();
}

void TfrmSenhasLista::deleteUser()
{
    if (m_dtm.qrySenhas().rowCount() == 0)
        return;
    // The list is read again only when the deletion reports success; otherwise rows and selection
    // stay as they are.
    if (userlist::DeleteUser(m_dtm, selectedUser(), m_system, m_user))
        reopen();
}
