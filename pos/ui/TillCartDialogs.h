#pragma once
// The dialogs of the till's cart routines: the base-price dialog
// TFrmPrecoBase, and the installer that gives the line routines the
// base-price, sale-unit and price-table dialogs.

#include "core/Money.h"
#include "pos/TillCart.h"

#include <QDialog>

#include <functional>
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

    // The attendance's form: the group "EXECUTOR" (the code box edExecutor,
    // upper case, at most 5 characters, and the name label NomeExecutor)
    // above the value, and the complement titled "COMPLEMENTO DE
    // DESCRIÇÃO". lookup gives an employee's short name, nullopt when the
    // code is no employee's.
    using ExecutorLookup = std::function<std::optional<QString>(const QString& code)>;
    void UseExecutor(ExecutorLookup lookup);
    QLineEdit* edExecutor = nullptr;
    QLabel* NomeExecutor = nullptr;
    // the refusals of the executor's code, those of the sale note's
    static QString ExecutorNotANumberText();
    static QString ExecutorUnknownText();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    // The value box's check when the cursor leaves it; false keeps it there.
    bool leaveValue();
    // The executor box's check when the cursor leaves it: the code written
    // with five digits and looked up; false keeps the cursor there.
    bool leaveExecutor();
    QWidget* m_executorBox = nullptr;
    QWidget* m_complementBox = nullptr;
    ExecutorLookup m_lookup;
    QString m_executor;
    std::optional<BasePriceAnswer> m_answer;
    Money m_value;
};

// The till's dialogs into TillCartDialogs::installed(); uninstall empties it.
void installCartDialogs(TNucleo& nucleo);
void uninstallCartDialogs();
