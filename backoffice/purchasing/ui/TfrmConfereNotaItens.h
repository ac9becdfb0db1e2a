#pragma once
// "CONFERÊNCIA": the item-by-item check-in screen over checkin::NoteCheckIn.
// Codes are typed or read into the code field ("*" takes the quantity for
// the next code, F7 reads a collector file); an alert panel with "Parar"
// locks the reading on every problem; "Conferir" marks the document
// checked; "Imprimir" previews the counted list. The lot choice dialog of
// lot-kept products is here too.

#include "backoffice/purchasing/NoteCheckIn.h"

#include <QDialog>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;
class TNucleo;

class TfrmSelecionarLoteCheckIn : public QDialog {
    Q_OBJECT
public:
    TfrmSelecionarLoteCheckIn(TNucleo& nucleo, const QString& code, QWidget* parent = nullptr);
    QString chosen() const { return m_chosen; }
    QTableWidget* grid = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QString m_chosen;
};

class TfrmConfereNotaItens : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConfereNotaItens(TNucleo& nucleo, QWidget* parent = nullptr);
    ~TfrmConfereNotaItens() override;

    void SetDocumentToCheck(const checkin::Document& document);
    checkin::NoteCheckIn* rules() { return m_rules.get(); }

    // Enter in the code field, "Parar", "Conferir", "Imprimir", F7.
    void ReadCode();
    void Stop();
    void Confirm();
    void Print();
    void ImportFile(const QString& path);

    QLineEdit *edtPedido = nullptr, *edtData = nullptr, *edtCodigo = nullptr, *edtQtd = nullptr;
    QLabel *lblTipoDoc = nullptr, *lblDestinatario = nullptr, *lblEndereco = nullptr, *lblMensagem = nullptr;
    QPushButton *btnConferir = nullptr, *btnPrint = nullptr, *btnStop = nullptr;
    QTableWidget* grditens = nullptr;
    QWidget* pnlErroItem = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void showLines();
    void showState();

    TNucleo& m_nucleo;
    checkin::Document m_doc;
    std::unique_ptr<checkin::NoteCheckIn> m_rules;
};
