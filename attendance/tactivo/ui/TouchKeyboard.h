#pragma once
// The touch screens' on-screen keyboard, drawn with Qt's own widgets (no
// keyboard program of the system is needed): a frameless window of large
// keys beside the dialog of the box it types into. A touch on a text box or
// a memo brings it up (ShowVirtualKeyboard), leaving the box dismisses it
// (CloseVirtualKeyboard). The keys never take the focus: each one reaches
// the box as the key a physical keyboard would send, so the box's own
// rules (validators, Enter) run as usual.

#include <QLineEdit>
#include <QPointer>
#include <QWidget>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tactivoui {

enum class KeyboardLayout { Full, Numbers };

class TouchKeyboard : public QWidget {
    Q_OBJECT
public:
    // The program's one keyboard (created on first use).
    static TouchKeyboard& instance();

    // The box is a line box (QLineEdit) or a memo (QPlainTextEdit).
    void ShowFor(QWidget* box, KeyboardLayout layout);
    void CloseKeyboard();
    QWidget* target() const { return m_target; }
    // The key of that caption ("Enter", "Back", "Space", "Clear" or a
    // character), as a touch would press it.
    void press(const QString& key);
    QPushButton* key(const QString& caption) const;

private:
    explicit TouchKeyboard(QWidget* parent = nullptr);
    void build(KeyboardLayout layout);
    QPointer<QWidget> m_target;
    KeyboardLayout m_layout = KeyboardLayout::Full;
    bool m_built = false;
};

void ShowVirtualKeyboard(QWidget* box, KeyboardLayout layout = KeyboardLayout::Full);
void CloseVirtualKeyboard();
// The box brings the keyboard up when touched and dismisses it when left.
void AttachKeyboard(QLineEdit* box, KeyboardLayout layout = KeyboardLayout::Full);
// Every text box and memo of the program does (the shared dialogs' too:
// the supervisor's login, the opening date, the reason of a cancellation):
// installed once on the application.
void AttachKeyboardToEveryBox();

} // namespace tactivoui
