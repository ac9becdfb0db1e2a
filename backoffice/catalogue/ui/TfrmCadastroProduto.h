#pragma once
// The product register's window: the header, the five tabs and the two
// buttons over the rules of ProductRegister. Keys and focus changes are
// forwarded to the rules; the boxes show the rules' texts.

#include "backoffice/catalogue/ProductRegister.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TfrmCadastroProduto : public QDialog {
    Q_OBJECT
public:
    TfrmCadastroProduto(TNucleo& nucleo, TdtmProduto& produto, ProductRegister::Options options, QWidget* parent = nullptr);
    ~TfrmCadastroProduto() override;

    void SetOpenMode(const QString& store, const QString& barcode, int mode);
    ProductRegister& rules() { return m_rules; }
    bool saved() const { return m_rules.saved(); }

    QLineEdit* edit(ProductRegister::Field f) const { return m_edits.value(f); }
    QComboBox* unitBox() const { return m_unit; }
    QComboBox* brandBox() const { return m_brand; }
    QComboBox* departmentBox() const { return m_department; }
    QComboBox* sectionBox() const { return m_section; }
    QPushButton* saveButton() const { return m_save; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* pricesButton() const { return m_prices; }
    QPushButton* ncmButton() const { return m_ncmButton; }
    QPushButton* registerButton(ProductRegister::Field f) const { return m_registerButtons.value(f); }
    QTabWidget* tabs() const { return m_tabs; }
    QLineEdit* kitCodeBox() const { return m_kitCode; }
    QPushButton* kitAddButton() const { return m_kitAdd; }
    class QTableWidget* kitGrid() const { return m_kitGrid; }

    void btnSalvarClick();
    // Opens a screen of the back office by number (the main menu's
    // dispatcher); set by the opener.
    std::function<void(int)> openScreen;
    // The price formation the cost's "..." opens over the program-wide
    // price-formation values (modal); tests replace it.
    std::function<void()> openPriceFormation;
    QPushButton* costButton() const { return m_costButton; }
    // "Grava Foto" asks for the picture file (a file dialog; tests replace it).
    std::function<QString()> choosePhotoFile;
    QLabel* picture() const { return m_picture; }
    QCheckBox* savePhotoBox() const { return m_savePhoto; }
    QLineEdit* photoPathBox() const { return m_photo; }
    void GetValoresCadastroProduto();
    void SetPriceFieldsEnabled(bool enabled);
    void SetTaxFieldsEnabled(bool enabled);

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void pull();
    void push();
    void fillChoices(QComboBox* box, const QList<ProductRegister::Choice>& choices, const QString& code);
    void focusField(ProductRegister::Field f);
    void refreshTabs();
    void openRegisterOf(ProductRegister::Field f);

    ProductRegister m_rules;
    bool m_busy = false, m_built = false;
    bool m_toOrigin = false;   // an NCM taken: the origin is next
    QHash<ProductRegister::Field, QLineEdit*> m_edits;
    QHash<QLineEdit*, ProductRegister::Field> m_fieldOf;
    QHash<QLineEdit*, QString ProductRegister::Fields::*> m_member;
    QHash<QCheckBox*, bool ProductRegister::Fields::*> m_ticks;
    QHash<ProductRegister::Field, QPushButton*> m_registerButtons;
    QComboBox *m_unit = nullptr, *m_brand = nullptr, *m_department = nullptr, *m_section = nullptr;
    QLabel *m_code = nullptr, *m_lastUpdate = nullptr;
    QLineEdit *m_description = nullptr, *m_reference = nullptr, *m_equivalent = nullptr, *m_photo = nullptr;
    QPlainTextEdit *m_observation = nullptr, *m_application = nullptr;
    QCheckBox *m_kits = nullptr, *m_grade = nullptr;
    QPushButton *m_save = nullptr, *m_close = nullptr, *m_prices = nullptr, *m_costButton = nullptr, *m_ncmButton = nullptr;
    QTabWidget* m_tabs = nullptr;
    QWidget *m_kitTab = nullptr, *m_gradeTab = nullptr;
    QLineEdit* m_kitCode = nullptr;
    QPushButton* m_kitAdd = nullptr;
    class QTableWidget* m_kitGrid = nullptr;
    QLabel *m_kitCost = nullptr, *m_kitPrice = nullptr;
    void showKit();
    void showPhoto();
    QLabel* m_picture = nullptr;
    QCheckBox* m_savePhoto = nullptr;
    QList<QWidget*> m_priceWidgets, m_taxWidgets;
};

// The grain dealers' product register: the same window with the weights,
// over the grain dealers' rules.
class TfrmCadastroProdutoCerealista : public TfrmCadastroProduto {
    Q_OBJECT
public:
    TfrmCadastroProdutoCerealista(TNucleo& nucleo, TdtmProduto& produto, ProductRegister::Options options,
                                  QWidget* parent = nullptr)
        : TfrmCadastroProduto(nucleo, produto, grain(std::move(options)), parent)
    {
        setObjectName(QStringLiteral("frmCadastroProdutoCerealista"));
    }

private:
    static ProductRegister::Options grain(ProductRegister::Options o)
    {
        o.grainDealer = true;
        return o;
    }
};
