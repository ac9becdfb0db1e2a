#pragma once
// The rights of the profile form: one checkbox per right column of
// tbPerfilUsuarios, placed by tab, sub-tab and group, each with the group
// code its group buttons act on; the group buttons; and the right columns
// the form holds without a checkbox (they keep their values).
#include <QList>
#include <QString>
#include <QStringList>

namespace rights {

struct RightBox {
    QString key;        // the column of tbPerfilUsuarios
    QString caption;
    QString tab;
    QString subTab;     // empty: directly on the tab
    QString group;      // the group box title; empty: the tab's own box
    QString groupCode;  // empty: reached only by "Tudo"/"Nada"
};

struct GroupButton {
    QString all;        // "Tudo ..."
    QString none;       // "Nada ..."
    QString code;       // "ALL" for every checkbox
};

const QList<RightBox>& boxes();
const QList<GroupButton>& groupButtons();
// Right columns without a checkbox.
const QStringList& columnsWithoutBox();

inline const QString kAll = QStringLiteral("ALL");

// The checkbox keys a group button with this code sets (every checkbox for
// "ALL"); the code is compared in upper case.
QStringList keysOfGroup(const QString& code);

} // namespace rights
