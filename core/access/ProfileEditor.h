#pragma once
// The rules of the profile form (TfrmPerfilUsuarios), without a window: one
// profile row with its name and the rights of the form's checkboxes, the
// group buttons, Confirm and Cancel.
#include <QHash>
#include <QString>

class TdtmSenhas;

class ProfileEditor {
public:
    enum Mode { Add = 0, Edit = 1 };

    explicit ProfileEditor(TdtmSenhas& dtm);

    void SetMode(int mode) { m_mode = mode; }
    int mode() const { return m_mode; }
    void SetProfileNameAtOpening(const QString& name) { m_nameAtOpening = name; }
    void SetModuleAndUser(const QString& system, const QString& user);

    // Mode 0: a new row with the next free code (not yet in the table);
    // mode 1: the row of the current profile code of the data module.
    void FormShow();

    QString code() const { return m_code; }
    QString name() const { return m_name; }
    void setName(const QString& name) { m_name = name.toUpper(); }
    bool right(const QString& key) const { return m_rights.value(key.toLower(), false); }
    void setRight(const QString& key, bool on);
    // True while the row exists in the table (edited, or posted by a group
    // button while being added).
    bool posted() const { return m_posted; }

    // "Tudo" (true) or "Nada" (false) of group code G: posts the row, sets
    // every checkbox right of the group at once and reloads the row. Not
    // undone by a later Cancel.
    void ApplyGroup(const QString& groupCode, bool value);
    // Validates, posts and writes the audit row; false when a message kept
    // the form open.
    bool Confirm();
    // Drops the changes not yet posted.
    void Cancel();

private:
    void post();
    void load();

    TdtmSenhas& m_dtm;
    int m_mode = Add;
    QString m_nameAtOpening;
    QString m_system;
    QString m_user;
    QString m_code;
    QString m_name;
    QHash<QString, bool> m_rights;   // by key in lower case
    bool m_posted = false;
};
