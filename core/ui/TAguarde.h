#pragma once
// The notice form of the general procedures: the message in bold red over
// a black face with its background picture, captioned "Quorvel", shown
// modally until its "OK" is pressed. The message service shows it for the
// notices of the sale screens (Tmsn::ShowNoticeDialog).

#include "core/Tmsn.h"
#include "core/ui/TfrmAguardar.h"

#include <QDialog>

class QLabel;
class QPushButton;

class TAguarde : public QDialog {
    Q_OBJECT
public:
    explicit TAguarde(QWidget* parent = nullptr);

    static QString Caption() { return Tmsn::noticeCaption(); }
    static QSize FormSize() { return {543, 280}; }
    // The message label's own size (pixels), when the caller gives none.
    static int DefaultFontSize() { return 27; }

    // The text and its size in pixels (0: the label's own).
    void SetMessage(const QString& text, int fontSize = 0);
    QString Message() const;
    void SetOkVisible(bool visible);
    QLabel* lblMensagem() const { return m_face.label; }
    QPushButton* btnOK() const { return m_face.ok; }

public slots:
    void btnOKClick();

private:
    noticeface::Parts m_face;
};
