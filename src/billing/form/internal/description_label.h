#pragma once
// DescriptionLabel: the description beside a code field. A text wider than
// the label ends in "…" and shows whole as the label's tool tip; text()
// stays the whole text.
#include <QLabel>

namespace korva::billing {

class DescriptionLabel : public QLabel {
    Q_OBJECT
public:
    explicit DescriptionLabel(QWidget *parent = nullptr);

    // True when the text does not fit and is drawn cut with "…".
    bool elided() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
};

}  // namespace korva::billing
