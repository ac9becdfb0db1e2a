#pragma once
// The profile form ("Cadastro de Perfis"): the profile's name and one
// checkbox per right, by tab and group, with the group buttons. The rules
// are ProfileEditor's.
#include "core/access/ProfileEditor.h"
#include "core/forms/ui/TfrmPadraoComum.h"

#include <QHash>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TfrmPerfilUsuarios : public TfrmPadraoComum {
    Q_OBJECT
public:
    explicit TfrmPerfilUsuarios(TdtmSenhas& dtm, QWidget* parent = nullptr);

    void SetMode(int mode) { m_rules.SetMode(mode); }
    void SetProfileNameAtOpening(const QString& name) { m_rules.SetProfileNameAtOpening(name); }
    void SetModuleAndUser(const QString& system, const QString& user) { m_rules.SetModuleAndUser(system, user); }

    ProfileEditor& rules() { return m_rules; }
    QCheckBox* checkBox(const QString& key) const { return m_boxes.value(key.toLower()); }
    // The "Tudo" (all = true) or "Nada" button of a group code.
    QPushButton* groupButton(const QString& code, bool all) const;

    QTabWidget* pgcPerfil = nullptr;
    QLineEdit* edtNome = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

public slots:
    void cmdokClick();
    void cmdcancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showRow();
    void setControlsEnabled(bool on);

    ProfileEditor m_rules;
    QHash<QString, QCheckBox*> m_boxes;   // by key in lower case
    QHash<QString, QPushButton*> m_groupButtons;
    bool m_loading = false;
};
