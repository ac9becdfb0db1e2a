#pragma once
// The button rules of the register form, without a window: which of the
// navigation and edit buttons are enabled, and what a navigation press does
// to the bound record cursor.
#include <QString>

class DataSource;

struct RegisterButtons {
    bool primeiro = true;
    bool anterior = true;
    bool proximo = true;
    bool ultimo = true;
    bool novo = true;
    bool editar = true;
    bool cancelar = false;
    bool excluir = true;
    bool confirmar = false;
    bool operator==(const RegisterButtons&) const = default;
};

class TfrmPadraoRules {
public:
    enum class Move { First, Prior, Next, Last };

    explicit TfrmPadraoRules(DataSource& dts) : m_dts(dts) {}

    const RegisterButtons& buttons() const { return m_buttons; }

    // At show: first and previous disabled, the rest as they are.
    void FormShow();
    // True when the cursor has a dataset; otherwise "Falta definir Dataset!"
    // through the message service.
    bool CheckDataSet();
    // Moves the cursor (when CheckDataSet passes) and updates the
    // navigation buttons.
    void Navigate(Move move);
    // Novo, Editar, Excluir enabled = not on; Cancelar, Confirmar = on.
    void SetEditState(bool on);
    void UpdateNavigationButtons();
    bool editing() const { return m_buttons.confirmar; }

    static QString missingDataSetText() { return QStringLiteral("Falta definir Dataset!"); }
    // Asked by Esc when something was typed into the record (Cancelar
    // discards without asking).
    static QString discardQuestion() { return QStringLiteral("Deseja descartar os dados digitados?"); }

private:
    DataSource& m_dts;
    RegisterButtons m_buttons;
};
