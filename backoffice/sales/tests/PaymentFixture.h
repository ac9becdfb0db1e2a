#pragma once
// A back-office database with the workstation's terminal, and the forms of
// payment, kinds and sale documents the payment tests add.

#include "backoffice/testing/BackOfficeFixture.h"

class PaymentFixture : public BackOfficeTest {
protected:
    void SetUp() override
    {
        BackOfficeTest::SetUp();
        if (HasFatalFailure())
            return;
        setParameter(QStringLiteral("terminal"), QStringLiteral("01"));
    }
    // A kind of payment with its flags set.
    void kind(const QString& code, QVariantMap flags)
    {
        flags.insert(QStringLiteral("CODTIP"), code);
        if (!flags.contains(QStringLiteral("NOMTIP")))
            flags.insert(QStringLiteral("NOMTIP"), code);
        insertRow(QStringLiteral("Tipcrd"), flags);
    }
    // A form of payment of a kind.
    void paymentForm(const QString& code, const QString& name, const QString& kindCode, int instalments, int days,
              Money rate = Money())
    {
        insertRow(QStringLiteral("Operac"), {{QStringLiteral("Codope"), code},
                                             {QStringLiteral("Descri"), name},
                                             {QStringLiteral("Codtip"), kindCode},
                                             {QStringLiteral("QTDPRC"), instalments},
                                             {QStringLiteral("NUMDIA"), days},
                                             {QStringLiteral("PERCEN"), QVariant::fromValue(rate)}});
    }
    // A sale document of store 01.
    void saleDocument(const QString& number, const QDateTime& date)
    {
        insertRow(QStringLiteral("Notven"), {{QStringLiteral("Numnfi"), number},
                                             {QStringLiteral("Dtanfi"), date},
                                             {QStringLiteral("Codloj"), QStringLiteral("01")},
                                             {QStringLiteral("Status"), 1}});
    }
};
