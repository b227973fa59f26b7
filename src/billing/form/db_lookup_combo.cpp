/*
 * Implements TDBLookupComboBox, a non-editable combo filled by rebuild from a query's rows. Each
 * item's text comes from listField_ and its data from keyField_. key_ is kept apart from the
 * items, so it survives rebuilds. Row n of the list is query record n + 1, which moveQueryTo
 * relies on. Only user choices arriving through activated emit Click.
 */
#include "billing/form/db_lookup_combo.h"

#include "platform/data/query.h"
#include "platform/ui/guard.h"

#include <QAbstractItemView>

#include <algorithm>

namespace korva::billing {
namespace {

bool sameKey(const QVariant &a, const QVariant &b)
{
    // A null key never matches, so a null key_ selects no row.
    if (a.isNull() || b.isNull())
        return false;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    // Keys that both read as numbers compare by value, so 1 and "1.0" match. Other keys compare as
    // text.
    if (aNumber && bNumber)
        return x == y;
    return a.toString() == b.toString();
}

}  // namespace

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent) : QComboBox(parent)
{
    setEditable(false);
    connect(this, &QComboBox::activated, this, ui::guarded([this](int index) { picked(index); }));
    // A name longer than the box: the box shows its start, the tool tip all
    // of it, and the open list is as wide as its longest name.
    connect(this, &QComboBox::currentTextChanged, this, [this](const QString &text) {
        // The 30 pixels leave room for the frame and the arrow.
        setToolTip(fontMetrics().horizontalAdvance(text) + 30 > width() ? text : QString());
    });
}

void TDBLookupComboBox::showPopup()
{
    int widest = width();
    for (int i = 0; i < count(); ++i)
        widest = std::max(widest, view()->fontMetrics().horizontalAdvance(itemText(i)) + 40);
    view()->setMinimumWidth(widest);
    QComboBox::showPopup();
}

void TDBLookupComboBox::setListSource(data::TQuery *query, const QString &keyField,
                                      const QString &listField)
{
    // Only this combo's connections to the old query are dropped.
    if (query_)
        disconnect(query_, nullptr, this, nullptr);
    query_ = query;
    keyField_ = keyField;
    listField_ = listField;
    if (query_)
        connect(query_, &data::TQuery::resultChanged, this, [this] { rebuild(); });
    rebuild();
}

void TDBLookupComboBox::SetKeyValue(const QVariant &key)
{
    key_ = key;
    const int index = findKey(key);
    setCurrentIndex(index);
    if (index >= 0)
        moveQueryTo(index);
}

int TDBLookupComboBox::findKey(const QVariant &key) const
{
    for (int i = 0; i < count(); ++i)
        if (sameKey(itemData(i), key))
            return i;
    return -1;
}

void TDBLookupComboBox::rebuild()
{
    clear();
    // A closed query, or a field name it does not have, leaves the list empty.
    if (!query_ || !query_->active())
        return;
    const data::TField *key = query_->findField(keyField_);
    const data::TField *shown = query_->findField(listField_);
    if (!key || !shown)
        return;
    for (int row = 0; row < query_->recordCount(); ++row) {
        const QVariant text = query_->valueAt(row, shown->index());
        addItem(text.toString(), query_->valueAt(row, key->index()));
    }
    // A key that no row holds gives -1, which shows nothing.
    setCurrentIndex(findKey(key_));
}

void TDBLookupComboBox::picked(int index)
{
    // Only activated calls this. SetKeyValue does not, so Click means a user choice.
    if (index < 0)
        return;
    key_ = itemData(index);
    moveQueryTo(index);
    emit Click();
}

void TDBLookupComboBox::moveQueryTo(int index)
{
    if (query_ && query_->active())
        query_->setRecNo(index + 1);
}

}  // namespace korva::billing
