#pragma once
// The profile list ("PERFIL DE USUÁRIOS"): a register form over the
// profiles of the user module; Novo and Editar open the profile form,
// Excluir deletes the selected profile.
#include "core/forms/ui/TfrmPadrao.h"

class QLabel;
class QTableView;
class TdtmSenhas;

namespace profilelist {
// "Perfis: ###,###,##0"
QString CountText(int count);
// After Yes to "Deseja Excluir Perfil?", deletes the profile; its users
// keep the code. True when deleted.
bool DeleteProfile(TdtmSenhas& dtm, const QString& code);
} // namespace profilelist

class TfrmListaPerfilUsuarios : public TfrmPadrao {
    Q_OBJECT
public:
    explicit TfrmListaPerfilUsuarios(TdtmSenhas& dtm, QWidget* parent = nullptr);
    void SetModuleAndUser(const QString& system, const QString& user);

    QTableView* grdPerfis = nullptr;
    QLabel* lblContador = nullptr;

    QString selectedCode() const;
    QString selectedName() const;

public slots:
    void btnNovoClick() override;
    void btnEditarClick() override;
    void btnExcluirClick() override;
    void btnConfirmarClick() override;

protected:
    void FormShow() override;

private:
    void refreshCount();
    void openEditor(int mode, const QString& nameAtOpening);

    TdtmSenhas& m_dtm;
    QString m_system;
    QString m_user;
};
