#pragma once
// The dialogs of the till's cart routines: the base-price dialog
// TFrmPrecoBase, and the installer that gives the line routines the
// base-price, sale-unit and price-table dialogs.

#include "core/Money.h"
#include "pos/TillCart.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class TNucleo;

// "PREÇO DO PRODUTO": the price of a product sold at a price set at the
// till, and the reference that names it. Enter in the value moves to the
// reference; Enter there confirms; Esc leaves without a price.
class TFrmPrecoBase : public QDialog {
    Q_OBJECT
public:
    explicit TFrmPrecoBase(const QString& title, QWidget* parent = nullptr);
    QLabel* Titulo = nullptr;
    QLineEdit* Vlrbase = nullptr;
    QLineEdit* edrefBase = nullptr;
    std::optional<BasePriceAnswer> answer() const { return m_answer; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The value box's check when the cursor leaves it; false keeps it there.
    bool leaveValue();
    std::optional<BasePriceAnswer> m_answer;
    Money m_value;
};

// The till's dialogs into TillCartDialogs::installed(); uninstall empties it.
void installCartDialogs(TNucleo& nucleo);
void uninstallCartDialogs();
