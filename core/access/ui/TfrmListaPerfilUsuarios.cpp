/*
 * Lists the user profiles with their count, and adds, edits or deletes them. The data module's
 * profile query feeds both the grid and the DataSource, and two connections keep them on the same
 * row. Adding and editing run through one modal editor, and each operation ends by reloading the
 * query and putting the cursor back by profile code. SetModuleAndUser has to come before any
 * editing, since both names go to the editor and the audit log.
 */
#include "core/access/ui/TfrmListaPerfilUsuarios.h"

#include "core/Money.h"
#include "core/Prompt.h"
#include "core/Tmsn.h"
#include "core/access/AuditLog.h"
#include "core/access/TdtmSenhas.h"
#include "core/access/ui/TfrmPerfilUsuarios.h"
#include "core/ui/ListCells.h"

#include <QHeaderView>
#include <QLabel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QTableView>
#include <QVBoxLayout>

namespace profilelist {

QString CountText(int count)
{
    return QStringLiteral("Perfis: ") + Money::fromUnits(count).format(u"###,###,##0");
}

// True only when the deletion was carried out; an empty code, meaning no row is selected, or any
// answer but acceptance gives false and changes nothing. Users who have the profile are not looked
// at here.
bool DeleteProfile(TdtmSenhas& dtm, const QString& code)
{
    if (code.isEmpty())
        return false;
    Prompt p;
    p.icon = Prompt::Icon::Question;
    p.buttons = Prompt::Buttons::YesNo;
    p.caption = Tmsn::defaultCaption();
    p.text = QStringLiteral("Deseja Excluir Perfil?");
    if (!prompts::ask(p).accepted())
        return false;
    dtm.DeleteProfile(code);
    return true;
}

} // namespace profilelist

TfrmListaPerfilUsuarios::TfrmListaPerfilUsuarios(TdtmSenhas& dtm, QWidget* parent) : TfrmPadrao(parent), m_dtm(dtm)
{
    setObjectName(QStringLiteral("frmListaPerfilUsuarios"));
    setTitle(QStringLiteral("PERFIL DE USUÁRIOS"));
    auto* layout = new QVBoxLayout(body());
    grdPerfis = new QTableView(body());
    grdPerfis->setObjectName(QStringLiteral("grdPerfis"));
    grdPerfis->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdPerfis->setSelectionBehavior(QAbstractItemView::SelectRows);
    grdPerfis->setSelectionMode(QAbstractItemView::SingleSelection);
    grdPerfis->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(grdPerfis);
    lblContador = new QLabel(StatusBar1);
    lblContador->setObjectName(QStringLiteral("lblContador"));
    StatusBar1->addWidget(lblContador);

    m_dtm.RefreshProfiles();
    // setModel gives the view a new selection model, so the connection to selectionModel() further
    // down must come after it.
    grdPerfis->setModel(&m_dtm.qryPerfil());
    // "DATA INSERIDO": when the profile was added
    listcells::setColumnKind(grdPerfis, 2, listcells::Kind::Seconds);
    dts().setDataSet(&m_dtm.qryPerfil());
    // the grid and the navigation buttons move the same cursor
    connect(&dts(), &DataSource::currentChanged, this, [this](int row) {
        // The two connections call each other. Skipping a row the grid is already on ends the
        // loop, and a negative row, when there is no current one, is ignored.
        if (row >= 0 && grdPerfis->currentIndex().row() != row)
            grdPerfis->setCurrentIndex(m_dtm.qryPerfil().index(row, 0));
    });
    connect(grdPerfis->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { dts().setCurrentRow(i.row()); });
}

void TfrmListaPerfilUsuarios::SetModuleAndUser(const QString& system, const QString& user)
{
    m_system = system;
    m_user = user;
}

QString TfrmListaPerfilUsuarios::selectedCode() const
{
    const int row = grdPerfis->currentIndex().row();
    // Column 0 of the query is the code and column 1 the name. With no row selected the result is
    // empty, which callers take as nothing to do.
    return row < 0 ? QString() : m_dtm.qryPerfil().record(row).value(0).toString();
}

QString TfrmListaPerfilUsuarios::selectedName() const
{
    const int row = grdPerfis->currentIndex().row();
    return row < 0 ? QString() : m_dtm.qryPerfil().record(row).value(1).toString();
}

void TfrmListaPerfilUsuarios::refreshCount()
{
    // The code is read before the reload because row numbers may shift when profiles are added or
    // removed. After an Add that was posted it is the new profile's code, so the cursor lands on
    // the new row.
    const QString keep = m_dtm.GetCurrentProfile();
    const int count = m_dtm.RefreshProfiles();
    lblContador->setText(profilelist::CountText(count));
    const int row = m_dtm.ProfileRow(keep);
    // A profile that is gone gives a negative row, and the cursor falls back to the first one.
    dts().setCurrentRow(row >= 0 ? row : 0);
    if (dts().currentRow() >= 0)
        grdPerfis->setCurrentIndex(m_dtm.qryPerfil().index(dts().currentRow(), 0));
}

void TfrmListaPerfilUsuarios::FormShow()
{
    TfrmPadrao::FormShow();
    refreshCount();
}

void TfrmListaPerfilUsuarios::openEditor(int mode, const QString& nameAtOpening)
{
    TfrmPerfilUsuarios form(m_dtm, this);
    form.SetMode(mode);
    form.SetProfileNameAtOpening(nameAtOpening);
    form.SetModuleAndUser(m_system, m_user);
    // Blocks until the editor closes, so mode, name and user must be set before it. The list's own
    // audit row and the reload follow.
    form.exec();
    btnConfirmarClick();
    refreshCount();
}

void TfrmListaPerfilUsuarios::btnNovoClick()
{
    TfrmPadrao::btnNovoClick();
    openEditor(ProfileEditor::Add, QString());
}

void TfrmListaPerfilUsuarios::btnEditarClick()
{
    const QString code = selectedCode();
    if (code.isEmpty())
        return;
    TfrmPadrao::btnEditarClick();
    // The editor works on the data module's current profile, so this must precede openEditor;
    // otherwise it would open whichever profile was current before.
    m_dtm.SetCurrentProfile(code);
    openEditor(ProfileEditor::Edit, selectedName());
}

void TfrmListaPerfilUsuarios::btnConfirmarClick()
{
    TfrmPadrao::btnConfirmarClick();
    audit::write(m_system, m_user, QStringLiteral("Ins./Alt. Perfil de Usuários."));
}

void TfrmListaPerfilUsuarios::btnExcluirClick()
{
    profilelist::DeleteProfile(m_dtm, selectedCode());
    refreshCount();
}
