#pragma once
// The customer vehicle search of the attendance ("PESQUISA DE VEÍCULOS"):
// plate and state find a registered vehicle, its details and owner are
// shown, and the typed current mileage is kept on the vehicle module's
// vehicle (F2). The caller then takes the vehicle and its owner into the
// sale.

#include <QDialog>

class QLabel;
class QLineEdit;
class TdmVeiculo;

namespace attendanceui {

class TfrmPesquisaClienteVeiculo : public QDialog {
    Q_OBJECT
public:
    TfrmPesquisaClienteVeiculo(TdmVeiculo& vehicles, QWidget* parent = nullptr);

    // True once F2 stored the mileage on a found vehicle.
    bool saved() const { return m_saved; }
    static QString NotFoundText();   // "VEÍCULO NÃO ENCONTRADO EM NOSSA BASE DE DADOS"

    QLineEdit* txtPlaca = nullptr;
    QLineEdit* txtUF = nullptr;
    QLineEdit* txtKm = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Find();
    void Save();
    void Clear();

    TdmVeiculo& m_vehicles;
    bool m_saved = false, m_found = false;
    QLabel* lblMarca = nullptr;
    QLabel* lblModelo = nullptr;
    QLabel* lblAno = nullptr;
    QLabel* lblPotencia = nullptr;
    QLabel* lblCombustivel = nullptr;
    QLabel* lblAro = nullptr;
    QLabel* lblProprietario = nullptr;
};

} // namespace attendanceui
