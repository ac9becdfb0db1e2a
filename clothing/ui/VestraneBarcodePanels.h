#pragma once
// The clothing products list's bar-code panels: "INATIVAR PRODUTO" (F11)
// and "MUDANÇA DE CÓDIGO" (F12). The label shows the size a typed bar code
// names; "&SALVAR" stays disabled until it does.

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class TNucleo;

namespace vestrane {

class BarcodePanel : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Inactivate, Change };
    BarcodePanel(TNucleo& nucleo, Kind kind, const QString& system, const QString& user, QWidget* parent = nullptr);

    QLineEdit *edCodigo = nullptr, *edNovo = nullptr;   // edCodInativo or edOriginal, and edNovo
    QLabel* lblProduto = nullptr;                      // lblInativo or lblDescricao
    QPushButton *btnSalvar = nullptr, *btnCancelar = nullptr;

    void save();

private:
    TNucleo& m_nucleo;
    Kind m_kind;
    QString m_system, m_user;
};

} // namespace vestrane
