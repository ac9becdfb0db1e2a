#pragma once
// The two windows before fiscal-printer readings: "MEMÓRIA FISCAL" (which
// fiscal-memory reading, by dates or by reduction counters, on the printer
// or to disk) and "Informe a data " before a Z reduction. The till installs
// them for the drivers with installReadingWindows().

#include "devices/till/ZDateDialogs.h"

#include <QDialog>

class QButtonGroup;
class QDateEdit;
class QLineEdit;
class QPushButton;

class TfrmLeituraMemoria : public QDialog {
    Q_OBJECT
public:
    explicit TfrmLeituraMemoria(QWidget* parent = nullptr);

    QButtonGroup* rgTipo = nullptr;   // "&DATA" 0, "&REDUÇÃO" 1
    QButtonGroup* rgMeio = nullptr;   // "&FITA" 0, "&MAGNÉTICO" 1
    QLineEdit* txtInicial = nullptr;
    QLineEdit* txtFinal = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancelar = nullptr;

    // What the dialog leaves: confirmed only through "OK".
    const FiscalMemoryRequest& request() const { return m_request; }

    static QString dateMask() { return QStringLiteral("00/00/0000;_"); }
    static QString reductionMask() { return QStringLiteral("0000;_"); }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void kindChosen(int kind);
    // A date box left under "&DATA": a typed date must convert.
    bool dateBoxAccepted(QLineEdit* box);
    void ok();
    FiscalMemoryRequest m_request;
};

class TFrmDatLeitZ : public QDialog {
    Q_OBJECT
public:
    explicit TFrmDatLeitZ(const QDate& today, QWidget* parent = nullptr);

    QDateEdit* Data = nullptr;
    QPushButton* btnOk = nullptr;

    QDate chosen() const;

protected:
    // no way out but "Ok": the reduction follows in every case
    void reject() override {}
};

// The windows of the readings for the fiscal-printer drivers: shown
// through shower (modally by default); returns the windows installed
// before, for uninstalling.
zdialogs::Windows installReadingWindows(std::function<void(QDialog&)> shower = {});
