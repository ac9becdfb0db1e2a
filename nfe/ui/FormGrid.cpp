/*
 * Lays out a form as captioned boxes: textBox makes the edit box and placeCaptioned sets a label
 * on its row and the box one row below, so a field takes two grid rows.
 */
#include "nfe/ui/FormGrid.h"

#include "core/ui/TextBoxGuard.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace nfeui {

void placeCaptioned(QGridLayout* grid, QWidget* parent, std::initializer_list<CaptionedField> fields)
{
    for (const CaptionedField& f : fields) {
        auto* l = new QLabel(QString::fromUtf8(f.caption), parent);
        l->setBuddy(f.field);
        grid->addWidget(l, f.row, f.column, 1, f.span);
        grid->addWidget(f.field, f.row + 1, f.column, 1, f.span);
    }
}

QLineEdit* textBox(QWidget* parent, const char* name, int maxLength, bool upper)
{
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    if (maxLength > 0)
        coreui::limitBox(e, maxLength);
    if (upper)
        QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            const QString u = t.toUpper();
            // setText emits no textEdited, so this cannot loop; it does send the cursor to the
            // end, hence the saved position.
            if (u == t)
                return;
            const int pos = e->cursorPosition();
            e->setText(u);
            e->setCursorPosition(pos);
        });
    return e;
}

} // namespace nfeui
