#pragma once
// Abre_Tela: every screen of the back office is opened by number. A row with
// a right key is opened only when the logged-in user's profile holds it;
// the request is written to the audit log, then the screen is created,
// shown modally and freed, or its one list instance is brought forward, or
// a sibling program of the program's folder is started.
//
// Screens are registered by class name as they are built; a row whose
// screen is not registered opens nothing, and its menu entry is disabled.

#include "backoffice/shell/ui/ScreenTable.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

class TNucleo;
class TdtmSistema;

class ScreenDispatcher {
public:
    using Factory = std::function<QWidget*(QWidget* owner, const menu::ScreenRow& row)>;

    ScreenDispatcher(TNucleo& nucleo, TdtmSistema& log, QWidget* owner, const menu::Edition& edition = menu::backOffice());

    const menu::Edition& edition() const { return m_edition; }

    void registerScreen(const QString& className, Factory factory);
    bool hasScreen(const QString& className) const { return m_factories.contains(className); }
    // The registered factory of the class (empty when none).
    Factory factory(const QString& className) const { return m_factories.value(className); }
    // True when the row exists and what it opens is part of the program.
    bool available(int number) const;

    void Abre_Tela(int number);

    // The open single-list instance of a row (null when none).
    QWidget* singleList(int number) const;
    // A list brought forward (from the menu, or its sub-window activated)
    // reads its rows again: its refreshList() slot, when it has one.
    static void refreshList(QWidget* list);

    // How programs and documents are started (replaced in tests).
    std::function<bool(const QString& path, const QStringList& args)> startProgram;
    std::function<bool(const QString& path)> openDocument;
    // Ends the running program (after log-off).
    std::function<void()> endProgram;
    // Where single lists are shown (the main window's document area).
    std::function<void(QWidget* list)> showSingleList;

    // The arguments sibling programs are started with: the config.ini given
    // to this program, when one was.
    static QStringList siblingArguments();

private:
    bool rightGranted(const menu::ScreenRow& row);
    void perform(const menu::ScreenRow& row);
    void openModal(const menu::ScreenRow& row, const QString& className);
    void openSingleList(const menu::ScreenRow& row);
    void startSibling(const menu::ScreenRow& row);
    QString choiceFor(const menu::ScreenRow& row) const;

    TNucleo& m_nucleo;
    TdtmSistema& m_log;
    const menu::Edition& m_edition;
    QPointer<QWidget> m_owner;
    QHash<QString, Factory> m_factories;
    QHash<int, QPointer<QWidget>> m_lists;
};
