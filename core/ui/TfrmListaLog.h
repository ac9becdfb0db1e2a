#pragma once
// The two log lists: the current year's error rows ("LOG DE ERROS WJX") and
// audit rows ("LOG DO SISTEMA WJX"), oldest first, positioned on the newest.

#include <QDialog>

class QSqlQueryModel;
class QTableView;
class TNucleo;

class TfrmListaLog : public QDialog {
    Q_OBJECT
public:
    QTableView* grid() const { return m_grid; }
    QSqlQueryModel* model() const { return m_model; }

protected:
    TfrmListaLog(TNucleo& nucleo, const QString& objectName, const QString& title, QWidget* parent);
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    virtual void open_(QSqlQueryModel& model) = 0;
    TNucleo& m_nucleo;

private:
    QTableView* m_grid = nullptr;
    QSqlQueryModel* m_model = nullptr;
};

class TfrmListaLogError : public TfrmListaLog {
    Q_OBJECT
public:
    explicit TfrmListaLogError(TNucleo& nucleo, QWidget* parent = nullptr);

protected:
    void open_(QSqlQueryModel& model) override;
};

class TfrmListaLogSistema : public TfrmListaLog {
    Q_OBJECT
public:
    explicit TfrmListaLogSistema(TNucleo& nucleo, QWidget* parent = nullptr);

protected:
    void open_(QSqlQueryModel& model) override;
};
