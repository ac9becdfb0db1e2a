#pragma once
// Plain common form: a title across the top, a body for the descendant's
// controls and a status bar. TfrmPadraoDlg is the same frame as a dialog.
#include <QDialog>

class QLabel;
class QStatusBar;

class TfrmPadraoComum : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPadraoComum(QWidget* parent = nullptr);

    QWidget* body() const { return m_body; }
    void setTitle(const QString& title);

    QLabel* RXLabel2 = nullptr;
    QStatusBar* StatusBar1 = nullptr;

protected:
    // Status bar and caption through the core object, client area 662 by 346.
    virtual void FormCreate();
    void showEvent(QShowEvent* e) override;

private:
    QWidget* m_body = nullptr;
    bool m_created = false;
};

class TfrmPadraoDlg : public TfrmPadraoComum {
    Q_OBJECT
public:
    explicit TfrmPadraoDlg(QWidget* parent = nullptr);
};
