#pragma once
// Price information ("FORMAÇÃO DE PREÇO DE VENDA", priced from the markup),
// over the rules of PriceInformation.

#include "backoffice/stock/PriceInformation.h"

#include <QDialog>
#include <QHash>

class QLineEdit;
class QPushButton;

class TFrmInfPrecos : public QDialog {
    Q_OBJECT
public:
    explicit TFrmInfPrecos(PriceFormationValues& values = PriceFormationValues::instance(), QWidget* parent = nullptr);

    // The edit of a field by its screen name (edtPLucro, ePrecoVendaTab, ...).
    QLineEdit* field(const QString& name) const { return m_edits.value(name); }
    const PriceInformation& rules() const { return m_rules; }
    QPushButton* bConfirmar = nullptr;
    QPushButton* bSair = nullptr;
    // The workstation's number format, as in the price formation.
    void SetDecimalFormat(bool usFormat) { m_usFormat = usFormat; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool readFields();
    void showAll();

    PriceFormationValues& m_values;
    PriceInformation m_rules;
    QHash<QString, QLineEdit*> m_edits;
    bool m_usFormat = false;
};

class TNucleo;
// The price information of an opener: created over the values, shown modally
// and freed, with the workstation's decimal key; true when confirmed.
bool ShowPriceInformation(TNucleo& nucleo, PriceFormationValues& values, QWidget* parent);
