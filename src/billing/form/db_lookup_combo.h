#pragma once
// TDBLookupComboBox: a drop-down list over the rows of a query. Each row
// shows its ListField and stands for its KeyField. The key value is the
// control's value: setting it selects the row holding that key and moves
// the query to that row (so whatever reads the query's current row sees the
// company shown); choosing a row does the same and then emits Click.
//
// The list follows the query: it is rebuilt whenever the query opens,
// closes or runs a new statement. A key that no row holds shows nothing and
// leaves the query where it was; the key is kept.
#include <QComboBox>
#include <QVariant>

namespace korva::data {
class TQuery;
}

namespace korva::billing {

class TDBLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);

    void setListSource(data::TQuery *query, const QString &keyField, const QString &listField);

    QVariant KeyValue() const { return key_; }
    void SetKeyValue(const QVariant &key);

    void showPopup() override;

signals:
    // The user picked a row (mouse or keys); KeyValue is already its key.
    void Click();

private:
    int findKey(const QVariant &key) const;
    void rebuild();
    void picked(int index);
    void moveQueryTo(int index);

    data::TQuery *query_ = nullptr;
    QString keyField_;
    QString listField_;
    QVariant key_;
};

}  // namespace korva::billing
