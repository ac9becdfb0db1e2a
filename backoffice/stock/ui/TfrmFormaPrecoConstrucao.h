#pragma once
// "FORMAÇÃO DE PREÇO DE VENDA": the fields of the price formation, each an
// edit named as on the screen, over the rules of PriceFormation.

#include "backoffice/stock/PriceFormation.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

class TfrmFormaPrecoConstrucao : public QDialog {
    Q_OBJECT
public:
    explicit TfrmFormaPrecoConstrucao(PriceFormationValues& values = PriceFormationValues::instance(),
                                      QWidget* parent = nullptr);

    QLineEdit* field(PriceFormation::Field f) const { return m_edits.value(f); }
    const PriceFormation& rules() const { return m_rules; }
    QPushButton* bConfirmar = nullptr;
    QPushButton* bSair = nullptr;

    // The opener's ShowPriceFormationValues: the values into the fields.
    void ShowPriceFormationValues();
    // The workstation's number format (parameter GeralPadraoConfigWin): a
    // typed "." becomes "," unless it is on, then "," becomes ".".
    void SetDecimalFormat(bool usFormat) { m_usFormat = usFormat; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Reads the typed texts of the edited fields; false after the error box.
    bool readFields();
    void show(PriceFormation::Field f);
    void showAll();
    void act(PriceFormation::Field f, bool enter);

    PriceFormationValues& m_values;
    PriceFormation m_rules;
    QHash<PriceFormation::Field, QLineEdit*> m_edits;
    bool m_usFormat = false;
};

class TNucleo;
// The price formation of an opener: created over the values, filled, shown
// modally and freed, with the workstation's decimal key; true when the user
// confirmed (the values then hold what it worked out).
bool ShowPriceFormation(TNucleo& nucleo, PriceFormationValues& values, QWidget* parent);
