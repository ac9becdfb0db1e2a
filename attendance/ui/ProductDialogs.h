#pragma once
// The product dialogs of the attendance screen: the line's description in
// five pieces (TfrmMudaDescriProduto), the product line's technical
// specification with its picture (TfrmLinhasEspecificacao) and the product
// filter by department and section (TfrmLinhasFiltro).

#include <QDialog>
#include <QStringList>

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;
class QTextEdit;
class TNucleo;

namespace attendanceui {

class TfrmMudaDescriProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMudaDescriProduto(const QString& description, QWidget* parent = nullptr);
    QLineEdit* edLote[5] = {};
    // The description of the five boxes; set when Enter in the last box
    // confirmed it.
    bool confirmed() const { return m_confirmed; }
    QString description() const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    bool m_confirmed = false;
};

class TfrmLinhasEspecificacao : public QDialog {
    Q_OBJECT
public:
    TfrmLinhasEspecificacao(TNucleo& nucleo, QWidget* parent = nullptr);
    void SetProductLine(const QString& code) { m_line = code; }
    QTextEdit* redAplicacao = nullptr;
    QLabel* imgFotoLinha = nullptr;

protected:
    void showEvent(QShowEvent* e) override;

private:
    TNucleo& m_nucleo;
    QString m_line;
};

class TfrmLinhasFiltro : public QDialog {
    Q_OBJECT
public:
    TfrmLinhasFiltro(TNucleo& nucleo, QWidget* parent = nullptr);
    QComboBox* edtCodseg = nullptr;
    QComboBox* edtCodgrp = nullptr;
    QTableWidget* grid = nullptr;
    QString GetChosenLine() const { return m_chosen; }
    bool WasChosen() const { return m_wasChosen; }
    // "Filtrar": the lines of the chosen department and section, once for
    // every store row of their stock.
    void Filter();

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void loadSections();
    TNucleo& m_nucleo;
    QString m_chosen;
    bool m_wasChosen = false;
};

} // namespace attendanceui
