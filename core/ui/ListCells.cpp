#include "core/ui/ListCells.h"

#include "core/Db.h"

#include "core/Money.h"
#include "core/TaxIds.h"
#include "core/TextFold.h"
#include "core/ui/AppFilter.h"
#include "core/ui/InputBoxes.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QEvent>
#include <QFileSystemModel>
#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QTableView>

#include <typeinfo>

namespace listcells {

QString date(const QVariant& value)
{
    const QDate d = db::toDate(value);
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

namespace {

// A moment with its time; one at midnight sharp is a date column's value
// (SQLite keeps a date as "2026-11-10T00:00:00.000"): its date only, as
// PostgreSQL's date shows.
QString momentText(const QDateTime& t)
{
    if (!t.isValid())
        return QString();
    if (t.time() == QTime(0, 0))
        return t.date().toString(QStringLiteral("dd/MM/yyyy"));
    return t.toString(QStringLiteral("dd/MM/yyyy hh:mm"));
}

// An ISO date or moment as SQLite keeps them ("2026-12-30",
// "2026-12-30T10:30:00.000", "2026-12-30 10:30:00"); empty for other text.
QString isoText(const QString& s)
{
    static const QRegularExpression iso(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}(?:[T ]\\d{2}:\\d{2}(?::\\d{2}(?:\\.\\d{1,6})?)?(?:Z|[+-]\\d{2}(?::?\\d{2})?)?)?$"));
    const QString text = s.trimmed();
    if (!iso.match(text).hasMatch())
        return QString();
    if (text.size() == 10)
        return date(text);
    return momentText(db::toDateTime(text));
}

QString documentText(const QString& s)
{
    if (s.size() == 11 && taxids::AllDigits(s))
        return s.left(3) + u'.' + s.mid(3, 3) + u'.' + s.mid(6, 3) + u'-' + s.mid(9, 2);
    static const QRegularExpression cnpj(QStringLiteral("^[0-9A-Z]{12}[0-9]{2}$"));
    if (s.size() == 14 && cnpj.match(s).hasMatch())
        return s.left(2) + u'.' + s.mid(2, 3) + u'.' + s.mid(5, 3) + u'/' + s.mid(8, 4) + u'-' + s.mid(12, 2);
    return s;
}

QString moneyText(const QVariant& v, int decimals)
{
    bool ok = false;
    const qlonglong raw = v.toLongLong(&ok);
    if (!ok)
        return v.toString();
    return inputboxes::formatAmount(Money::fromRaw(raw), decimals);
}

QString formatted(const QVariant& value, Kind kind, const QString& heading, bool* handled);

// The column of a file list holding the moment a file was changed.
constexpr int kFileMomentColumn = 3;

class FormatDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QHash<int, Kind> kinds;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!(option->features & QStyleOptionViewItem::HasDisplay))
            return;
        QVariant value = index.data(Qt::DisplayRole);
        // a file list (a file dialog's) words its files' moments by the
        // computer's language: shown from the moment itself
        if (auto* files = qobject_cast<const QFileSystemModel*>(index.model()); files && index.column() == kFileMomentColumn)
            value = files->lastModified(index);
        const Kind kind = kinds.value(index.column(), Kind::Auto);
        const QString heading = index.model() ? index.model()->headerData(index.column(), Qt::Horizontal).toString() : QString();
        bool mine = false;
        const QString text = formatted(value, kind, heading, &mine);
        if (mine)
            option->text = text;
    }
};

FormatDelegate* formatDelegateOf(QAbstractItemView* view)
{
    if (auto* d = dynamic_cast<FormatDelegate*>(view->itemDelegate()))
        return d;
    // a delegate of the window's own draws its cells itself (one without
    // a meta-object of its own too: a grid's editor keys)
    if (QAbstractItemDelegate* own = view->itemDelegate(); own && typeid(*own) != typeid(QStyledItemDelegate))
        return nullptr;
    QAbstractItemDelegate* old = view->itemDelegate();
    auto* d = new FormatDelegate(view);
    view->setItemDelegate(d);
    if (old && old->parent() == view)
        old->deleteLater();
    return d;
}

class ListFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() != QEvent::Polish || !watched->isWidgetType())
            return false;
        auto* view = qobject_cast<QAbstractItemView*>(watched);
        if (!view)
            return false;
        // the open list of a list box shows its items as they are; a list
        // box whose open list is a grid (a document beside each name) shows
        // its columns as every grid does
        if (!qobject_cast<QTableView*>(view))
            for (QObject* p = view->parent(); p; p = p->parent())
                if (qobject_cast<QComboBox*>(p))
                    return false;
        formatDelegateOf(view);
        return false;
    }
};

} // namespace

Kind kindOfHeading(const QString& heading)
{
    const QString h = textfold::fold(heading).toUpper();
    static const QRegularExpression document(QStringLiteral("\\b(CPF|CNPJ|CGC)"));
    static const QRegularExpression postal(QStringLiteral("\\bCEP\\b"));
    static const QRegularExpression phone(QStringLiteral("FONE|\\bFAX\\b|CELULAR|WHATSAPP|\\bTEL\\b"));
    if (document.match(h).hasMatch())
        return Kind::Document;
    if (postal.match(h).hasMatch())
        return Kind::PostalCode;
    if (phone.match(h).hasMatch())
        return Kind::Phone;
    return Kind::Auto;
}

namespace {

// The text of the value when its kind, its type or its heading tell one
// (`handled` true); the value as text otherwise.
QString formatted(const QVariant& value, Kind kind, const QString& heading, bool* handled)
{
    *handled = true;
    if (!value.isValid() || value.isNull())
        return QString();
    switch (kind) {
    case Kind::Text: return value.toString();
    case Kind::Seconds: {
        const QDateTime t = db::toDateTime(value);
        return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")) : value.toString();
    }
    case Kind::Money: return moneyText(value, 2);
    case Kind::Money4: return moneyText(value, 4);
    default: break;
    }
    switch (value.metaType().id()) {
    case QMetaType::QDate: return date(value);
    case QMetaType::QDateTime:
        return kind == Kind::Date ? date(value) : momentText(value.toDateTime());
    case QMetaType::QTime: return value.toTime().toString(QStringLiteral("hh:mm"));
    default: break;
    }
    const QString text = value.toString();
    if (const QString iso = isoText(text); !iso.isEmpty())
        return kind == Kind::Date ? iso.left(10) : iso;
    const Kind by = kind == Kind::Auto ? kindOfHeading(heading) : kind;
    const QString digits = text.trimmed();
    switch (by) {
    case Kind::Document: return documentText(digits.toUpper());
    case Kind::PostalCode: return digits.size() == 8 && taxids::AllDigits(digits) ? digits.left(5) + u'-' + digits.mid(5) : text;
    case Kind::Phone: return (digits.size() == 10 || digits.size() == 11) && taxids::AllDigits(digits) ? inputboxes::formatPhone(digits) : text;
    default: break;
    }
    *handled = false;
    return text;
}

} // namespace

QString display(const QVariant& value, Kind kind, const QString& heading)
{
    bool handled = false;
    const QString text = formatted(value, kind, heading, &handled);
    if (handled)
        return text;
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float: return QLocale().toString(value.toDouble(), 'f', QLocale::FloatingPointShortest);
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: return QLocale().toString(value.toLongLong());
    default: return text;
    }
}

void setColumnKind(QAbstractItemView* view, int column, Kind kind)
{
    if (!view)
        return;
    if (FormatDelegate* d = formatDelegateOf(view)) {
        d->kinds.insert(column, kind);
        view->viewport()->update();
    }
}

QString shownText(const QAbstractItemView* view, const QModelIndex& index)
{
    struct Open : QStyledItemDelegate {
        using QStyledItemDelegate::initStyleOption;
    };
    auto* d = view ? qobject_cast<QStyledItemDelegate*>(view->itemDelegateForIndex(index)) : nullptr;
    if (!d)
        return index.data().toString();
    QStyleOptionViewItem o;
    o.initFrom(view);
    static_cast<Open*>(d)->initStyleOption(&o, index);
    return o.text;
}

void install()
{
    coreui::installAppFilterOnce<ListFilter>();
}

} // namespace listcells
