#pragma once
// Where a sale goes, when, with which remarks and fee, without a window.
//
// The delivery place ("DADOS PARA ENTREGA" with schedule and fee) works on a
// stored note in the back office (system "WJX"), which it writes at once,
// and on the sale being keyed in the attendance programs, whose pending
// delivery data it fills. The delivery address (address and remarks only,
// stamped with the moment of OK) is told by its caller which of the two it
// works on.

#include "core/Money.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

class TNucleo;

namespace salenotes {

// The delivery data of the sale being keyed, kept for the program's run;
// the attendance program stores them with the sale.
struct PendingDelivery {
    QString address, complement, district;
    QStringList remarks{QString(), QString(), QString()};
    Money fee;
    QString dateText, timeText;
    bool given = false;           // delivery data were given
    QString delivererCode, delivererName;
    bool confirmed = false;       // the last dialog closed with OK

    static PendingDelivery& instance();
};

// A stored note.
struct DeliveryKey {
    QString number;
    QDateTime date;
    QString store;
    int status = 1;
};

struct DeliveryFields {
    QString address, complement, district;
    QString date, time, fee;      // the place's schedule and fee
    QStringList remarks{QString(), QString(), QString()};
};

class TfrmLocalEntregaClienteRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("DADOS PARA ENTREGA"); }
    static QString InvalidTimeText()
    {
        return QStringLiteral("ERRO !!!\n\r \n\rA HORA LANÇADA É INVALIDA.\n\rPOR FAVOR CORRIGA O LANÇAMENTO.\n\r \n\rEM CASO DE "
                              "DÚVIDA CONTATE O SUPORTE TÉCNICO.");
    }
    static QString InvalidDateText() { return QStringLiteral("Data Inválida !!!"); }
    static QString InvalidFeeText() { return QStringLiteral("VALOR DA TAXA DE ENTREGA INVÁLIDO."); }

    TfrmLocalEntregaClienteRules(TNucleo& nucleo, const QString& system, PendingDelivery& pending = PendingDelivery::instance());

    // The back office works on the stored note.
    bool OnStoredNote() const { return m_system == QStringLiteral("WJX"); }
    // What the dialog shows: the note's delivery data, or the pending ones.
    DeliveryFields Show(const DeliveryKey& key);
    // "HORA" between "00:00" and "24:00" with minutes up to 59.
    static bool ValidTime(const QString& time);
    // OK: false when the date, time or fee does not read (with its message;
    // nothing is written and the dialog stays). Otherwise the note is
    // written at once, or the pending data take the fields, and the
    // confirmed flag is set.
    bool Ok(const DeliveryKey& key, const DeliveryFields& f);
    // "FECHAR".
    void Close() { m_pending.confirmed = false; }

private:
    TNucleo& m_nucleo;
    QString m_system;
    PendingDelivery& m_pending;
};

class TfrmEntregaClienteRules {
public:
    static QString Caption() { return QStringLiteral("WJX Quorvel"); }
    static QString Title() { return QStringLiteral("DADOS PARA ENTREGA"); }

    // mode 1: the stored note; 0: the sale being keyed.
    TfrmEntregaClienteRules(TNucleo& nucleo, int mode, const QString& system, const QString& user,
                            PendingDelivery& pending = PendingDelivery::instance());

    DeliveryFields Show(const DeliveryKey& key);
    // OK: the note's remarks and address with the delivery stamped now (the
    // audit entry when a text changed), or the pending data.
    void Ok(const DeliveryKey& key, const DeliveryFields& f);
    void Close() { m_pending.confirmed = false; }

    // The moment of OK; tests fix it.
    std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };

    static QString AuditText(const DeliveryKey& key);

private:
    TNucleo& m_nucleo;
    int m_mode;
    QString m_system, m_user;
    PendingDelivery& m_pending;
};

} // namespace salenotes
