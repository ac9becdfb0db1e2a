#pragma once
// The vehicle form without widgets: one vehicle of the register's customer
// created or edited, its plate in the old pattern ("ABC1234") or the
// Mercosul one ("ABC1D23"), one plate per state.
#include <QString>

class TdmVeiculo;
class TNucleo;

class TfrmVeiculoClienteRules {
public:
    enum class Pattern { Old, Mercosul };
    enum class Field { Plate, State, Brand, Model, Power, Colour, Fuel, ModelYear, BuildYear, Rim };

    struct Vehicle {
        QString plate, state, brand, model, power, colour, fuel, modelYear, buildYear, rim;
    };

    // customerCode: the register's current customer (insert mode).
    TfrmVeiculoClienteRules(TNucleo& nucleo, TdmVeiculo& module, const QString& customerCode);

    // Insert mode: empty boxes, the old pattern. Edit mode: the current row
    // of the module's list, the pattern read from its plate.
    void FormShow();
    bool insertMode() const;
    Pattern pattern() const { return m_pattern; }
    // A new pattern empties the plate.
    void SetPattern(Pattern p);
    // The old pattern when the fifth character is a digit, else Mercosul.
    static Pattern patternOf(const QString& plate);
    // Letters and digits of the typed plate, in capitals.
    static QString plateText(const QString& typed);
    static bool fitsPattern(const QString& plate, Pattern p);

    Vehicle values;

    // Leaving the state box: whether another vehicle has this plate in this
    // state; a duplicate is reported at once.
    bool StateExit();
    bool PlateExists(const QString& plate, const QString& state) const;
    bool plateAlreadyRegistered() const { return m_plateAlreadyRegistered; }

    // The first failing check shows its warning and names the box that
    // takes the focus.
    bool ValidateVehicle();
    Field focus() const { return m_focus; }
    // Validates, then writes the row; false when a check failed.
    bool Salvar();
    int NextVehicleId() const;

private:
    bool fail(const QString& text, Field focus);
    void SaveVehicle();
    int editedId() const;

    TNucleo& m_nucleo;
    TdmVeiculo& m_module;
    QString m_customer;
    Pattern m_pattern = Pattern::Old;
    bool m_plateAlreadyRegistered = false;
    Field m_focus = Field::Plate;
};
