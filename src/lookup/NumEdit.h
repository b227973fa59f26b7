#pragma once
// TNumEdit: a single-line input box for numbers (the report preview's
// go-to-page box is one).

#include <QLineEdit>

#include <functional>

namespace korva::lookup {

// The single-line input box for numbers. While focused it holds the number as
// editable fixed-notation text; unfocused it paints the formatted value
// (optionally with thousands separators). Keystrokes are filtered so only a
// well-formed number can be typed; "-" toggles the sign; the decimal
// separator jumps to the decimals; the decimals are capped. On leaving, an
// optional range [MinValue, MaxValue] is enforced (both 0: no range).
// Separators come from korva::ui::formatSettings().
class TNumEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue)
    Q_PROPERTY(int Decimals READ Decimals WRITE SetDecimals)
    Q_PROPERTY(double MinValue READ MinValue WRITE SetMinValue)
    Q_PROPERTY(double MaxValue READ MaxValue WRITE SetMaxValue)
    Q_PROPERTY(bool ShowSeparator READ ShowSeparator WRITE SetShowSeparator)

public:
    explicit TNumEdit(QWidget *parent = nullptr);

    double Value() const;
    void SetValue(double value);
    int Decimals() const { return FDecimals; }
    void SetDecimals(int decimals);
    double MinValue() const { return FMinValue; }
    void SetMinValue(double v) { FMinValue = v; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double v) { FMaxValue = v; }
    bool ShowSeparator() const { return FShowSeparator; }
    void SetShowSeparator(bool show);
    // Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter (default right).
    Qt::Alignment Alignment() const { return FAlignment; }
    void SetAlignment(Qt::Alignment alignment);

    // The text painted while the control does not have the focus.
    QString PaintedText() const;
    // The font it is painted in: smaller than font() when the text would
    // not fit the box.
    QFont PaintedFont() const;

    // Number <-> text under the current format settings.
    static double TextToValue(const QString &text);
    static QString FixedText(double value, int decimals);
    static QString NumberText(double value, int decimals);  // with thousands separators

    // The form's key-press handler: sees (and may replace or clear, with a null
    // QChar) each typed character before the control filters it.
    std::function<void(QChar &)> OnKeyPress;

signals:
    // Raised on leaving with the value out of range; unconnected: a beep.
    void OnOutOfRange();
    void OnEnter();  // the control received the focus
    void OnExit();   // the control was left with its value in range
    void Beeped();   // the audible signal sounded (a key was rejected, say)

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void Beep();
    bool WholeTextSelected() const;
    int CaretPos() const;
    void HandleChar(QChar key);
    void FilterKey();
    void ToggleSign();
    void JumpToDecimals();
    void LimitDecimals();
    void InsertPendingKey();
    bool FitsInBox(const QString &text) const;
    bool CheckRange() const;
    void Enter(QFocusEvent *event);
    void Exit(QFocusEvent *event);

    // The key being processed; any key routine may swallow it (null QChar).
    QChar PendingKey;

    Qt::Alignment FAlignment = Qt::AlignRight;
    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;
    bool selectAllOnRelease_ = false;  // focus came from a mouse click
    bool entered_ = false;             // between an enter and its exit
    bool refusingExit_ = false;        // taking the focus back after a range failure
};

}  // namespace korva::lookup
