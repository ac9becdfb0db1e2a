#pragma once
// The delivery board's rules: the issued sales of a store, a till and a
// period by delivery state (waiting, out for delivery, delivered,
// cancelled) with the time each has waited, computed by the server, and
// the state changes its keys make (the date stamps and the audit row are
// TdtmVenda::SetDeliveryStatus'). The delivery people of the picker are
// the employees whose job role contains "ENTREGADOR".

#include <QDate>
#include <QList>
#include <QSqlRecord>
#include <QString>

#include <optional>

class TNucleo;
class TdtmVenda;

namespace attendance {

enum class DeliveryTab { Pending, Dispatched, Delivered, Cancelled };

struct DeliveryFilter {
    QString store, till;
    QDate from, to;
};

// A store or till text of exactly two characters matches as it stands; any
// other (an empty one too) anywhere in the code.
QString DeliveryCodePattern(const QString& text);

class DeliveryBoard {
public:
    DeliveryBoard(TNucleo& nucleo, TdtmVenda& venda);

    // The calling program's system and user names, for the audit rows.
    void SetContext(const QString& system, const QString& user);
    QString system() const { return m_system; }
    QString user() const { return m_user; }

    // The rows of a tab: Numnfi, NumeroNF, Dtanfi, Hora, Codloj, Status,
    // the separation, dispatch and return columns, Vlrnfi, Codcli, Nomcli,
    // Nomabv, the delivery address, IdEntregador, Entregador and Tempo
    // ("0d 01:05:09"), ordered by Dtanfi, Numnfi, NumeroNF.
    QList<QSqlRecord> Rows(DeliveryTab tab, const DeliveryFilter& filter) const;

    // The delivery state a key (3 for F3, 4 for F4) gives a row of the tab;
    // nothing when the key changes no state there.
    static std::optional<int> StateOfKey(DeliveryTab tab, int key);
    // The key's state change on the row: F3 on the pending tab writes the
    // delivery person chosen in the picker (none when the picker was left),
    // every other change the row's own. False when the key does nothing.
    bool ApplyKey(DeliveryTab tab, int key, const QSqlRecord& row, const QString& chosenDeliverer);

    // Codfun, Nomfun, Nomabv of the delivery people, by Nomabv.
    QList<QSqlRecord> DeliveryPeople() const;

    // The waiting time in whole seconds as "<days>d hh:mm:ss".
    static QString ElapsedText(qint64 seconds);

private:
    TNucleo& m_nucleo;
    TdtmVenda& m_venda;
    QString m_system, m_user;
};

} // namespace attendance
