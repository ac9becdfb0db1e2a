#pragma once
// A FiscNET printer on a pseudo-terminal pair: the driver opens the slave
// side as its serial port; a thread on the master side takes the frames
// apart, keeps the printer's state (coupon, items, totals, reductions) and
// answers as the printer does, including error answers, paper out and
// silence.

#include "core/Money.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

class FiscNetSimulator {
public:
    FiscNetSimulator();
    ~FiscNetSimulator();

    QString portName() const { return m_slaveName; }

    // Every frame received, as received.
    QStringList frames() const;
    void clearFrames();

    // Behaviour switches.
    void setSilent(bool s) { m_silent = s; }
    void setPaperOut(bool p) { m_paperOut = p; }
    // The next command of that name is answered with this error.
    void failNext(const QString& command, int code, const QString& name);
    void setText(const QString& reg, const QString& value);
    void setInteger(const QString& reg, int value);
    // What a reading sent to the serial line prints, handed out by
    // LeImpressao in pieces of at most 100 characters.
    void setPrintText(const QString& text);
    // LeMoeda answers this text as it stands for the register.
    void setMoneyText(const QString& reg, const QString& text);

    // State read-outs for the tests.
    int estadoFiscal() const;
    int coo() const;
    int crz() const;
    int itemCount() const;
    Money couponTotal() const;
    Money grandTotal() const;

private:
    struct Item {
        int aliquota;
        QString codigo, nome;
        Money preco, quantidade, total;
    };
    void run();
    QString handle(int seq, const QString& name, const QMap<QString, QString>& params);
    QString answer(int seq, int code, const QString& params) const;
    QString error(int seq, int code, const QString& name, const QString& circ) const;

    int m_master = -1;
    int m_slave = -1;
    QString m_slaveName;
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_paperOut{false};
    mutable std::mutex m_mutex;

    QStringList m_frames;
    QMap<QString, QPair<int, QString>> m_failNext;
    QMap<QString, QString> m_texts;
    QMap<QString, int> m_integers;
    QMap<QString, QString> m_moneyTexts;
    QString m_printText, m_printPending;
    int m_estado = 1;   // 1 free, 2 sale, 4 payment, 128 non-fiscal
    QList<Item> m_items;
    Money m_subtotalAdj, m_paid, m_gt, m_dayGross;
    int m_coo = 100, m_crz = 10, m_cro = 1;
    QMap<int, QPair<Money, bool>> m_aliquotas;          // index -> (percentage, ICMS)
    QMap<int, QString> m_meios;                          // index -> name
    QMap<int, Money> m_aliquotaTotals;
};
