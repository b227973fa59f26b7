#pragma once
// Key and focus rules that the base forms share.
//
// KeyPreview: the form sees every key pressed in one of its controls before
// the control does, as `keyPress(sender, key)`; setting `key` to 0 swallows
// it. Only keys that carry a character are previewed (Enter is '\r').
//
// The Enter rule (applyEnterRule): in a memo, Enter is left alone (a new
// line); in a data grid the selected column moves one to the right, from
// the last back to the first, and the grid still receives the key; in any
// other control the key is swallowed and the focus moves on as with Tab.
#include <QChar>
#include <QObject>

#include <functional>

class QWidget;

namespace korva::forms {

class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(QObject *sender, QChar &key)>;
    // The object is a child of `form`.
    KeyPreview(QWidget *form, Handler handler);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *form_;
    Handler handler_;
};

// The Enter rule for the control that has the focus in `form`.
void applyEnterRule(QWidget *form, QChar &key);

// Takes the focus from every control of `form` (the active control becomes
// none); the control that had it runs its exit handling first.
void removeFocus(QWidget *form);

}  // namespace korva::forms
