#pragma once
// The campaign windows over TdtmCampanhas: the list "LISTA DE CAMPANHAS"
// (TfrmListaCampanhas, screen 2006) with its keys and rights, the campaign
// "CONTROLE DE CAMPANHAS" (TfrmControleDeCampanhas) with its header, items,
// price panels and stores, the product filter "FILTRO DE CADASTRO DE
// PRODUTOS" (TfrmFiltroProdutosCampanhas), and the two rankings of the
// sellers who sold at campaign prices (TfrmRankVendedoresCampanha,
// TfrmRankVendedoresItensCampanha).

#include "backoffice/reports/campaigns/TdtmCampanhas.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QTableWidget;
class QTabWidget;
class QTimeEdit;
class QPushButton;

namespace campaignsui {

// How a window runs the window it opens (tests replace it).
using ModalRunner = std::function<int(QDialog&)>;

class TfrmFiltroProdutosCampanhas : public QDialog {
    Q_OBJECT
public:
    TfrmFiltroProdutosCampanhas(campaigns::TdtmCampanhas& data, const QString& store, const QString& id,
                                QWidget* parent = nullptr);
    void Search();
    // F2: every matching product with a stock row goes into the campaign.
    void InsertAll();

    QLineEdit *edDescricao = nullptr, *edReferencia = nullptr, *edMarca = nullptr, *edFabricante = nullptr,
              *edTamanho = nullptr, *edCor = nullptr, *edDepartamento = nullptr, *edSetor = nullptr;
    QTableWidget* grProdutos = nullptr;
    bool inserted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Without a campaign number the search says so and closes.
    void showEvent(QShowEvent* event) override;

private:
    campaigns::ProductFilter filter() const;
    campaigns::TdtmCampanhas& m_data;
    QString m_store, m_id;
};

class TfrmControleDeCampanhas : public QDialog {
    Q_OBJECT
public:
    // showCancel: a new number (the "&Cancelar" button and the closing
    // question).
    TfrmControleDeCampanhas(campaigns::TdtmCampanhas& data, const QString& store, const QString& id, bool showCancel,
                            QWidget* parent = nullptr);

    // One key of the items grid (F2 ... F9, Delete).
    void gridKey(int key);
    // Enter in the open panel.
    void applyDiscount(const QString& text);        // F2 and F3
    void applySinglePrice(const QString& text);     // F4
    void locate(int field, const QString& text);    // F7: 0 code, 1 description, 2 reference
    void addByCode(const QString& text);            // F8
    void exportItems();                             // F9
    void Salvar();
    void Cancelar();
    void loadItems();

    QLabel* lblIDCampanha = nullptr;
    QLineEdit* edtDescricaoCampanha = nullptr;
    QCheckBox *ckbPorPeriodo = nullptr, *ckbPorQuantidade = nullptr;
    QDateEdit *dtpDataInicioCampanha = nullptr, *dtpDataFinalCampanha = nullptr;
    QTimeEdit *dtpHoraInicioCampanha = nullptr, *dtpHoraFinalCampanha = nullptr;
    QTabWidget* tabs = nullptr;
    QTableWidget* grListaProdutosCampanha = nullptr;
    QListWidget* chkEmpresas = nullptr;
    QPushButton *cmdsalvar = nullptr, *cmdcancelar = nullptr;
    QFrame* pnl = nullptr;
    QLabel* pnlCaption = nullptr;
    QLineEdit *pnlEdit = nullptr, *pnlEdit2 = nullptr, *pnlEdit3 = nullptr;
    ModalRunner runModal;
    std::function<void(const QString&)> openFile;

    // Closing other than by the buttons: a number without its header asks
    // the "&Cancelar" question first.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPanel(int key);
    void hidePanel();
    void saveRow(int row);
    QString currentProduct() const;

    campaigns::TdtmCampanhas& m_data;
    QString m_store, m_id;
    bool m_new = false;
    bool m_closing = false;
    bool m_loading = false;
    int m_panelKey = 0;
};

class TfrmRankVendedoresItensCampanha : public QDialog {
    Q_OBJECT
public:
    TfrmRankVendedoresItensCampanha(campaigns::TdtmCampanhas& data, const campaigns::RankingFilter& handed,
                                    QWidget* parent = nullptr);
    void btnOkClick();
    void btnPrintClick();

    QComboBox* cmbCampanhas = nullptr;
    QLabel* lblVendedor = nullptr;
    QTableWidget* grid = nullptr;

private:
    void fill();
    campaigns::TdtmCampanhas& m_data;
    campaigns::RankingFilter m_filter;
};

class TfrmRankVendedoresCampanha : public QDialog {
    Q_OBJECT
public:
    TfrmRankVendedoresCampanha(campaigns::TdtmCampanhas& data, QWidget* parent = nullptr);
    void btnOkClick();
    void btnPrintClick();
    // F2 on a row: the items ranking of its seller.
    void openItems();
    campaigns::RankingFilter currentFilter() const;

    QComboBox* cmbCampanhas = nullptr;
    QCheckBox *ckInativas = nullptr, *ckPeriodo = nullptr;
    QLineEdit* edLoja = nullptr;
    QDateEdit *edtInicio = nullptr, *edtFim = nullptr;
    QTableWidget* grid = nullptr;
    ModalRunner runModal;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillChoices();
    campaigns::TdtmCampanhas& m_data;
};

class TfrmListaCampanhas : public QDialog {
    Q_OBJECT
public:
    TfrmListaCampanhas(TNucleo& nucleo, const QString& system, const QString& profile, QWidget* parent = nullptr);

    campaigns::TdtmCampanhas& data() { return m_data; }
    void refresh(const QString& id = QString());
    void keyAction(int key);
    // The current row's campaign, eight digits; empty when none.
    QString currentId() const;

    QTableWidget* grid = nullptr;
    ModalRunner runModal;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool allowed(const QString& right, const QString& heading);

    TNucleo& m_nucleo;
    QString m_profile;
    campaigns::TdtmCampanhas m_data;
};

} // namespace campaignsui
