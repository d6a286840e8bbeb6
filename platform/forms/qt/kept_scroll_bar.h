#pragma once
// A scroll bar that keeps the picture of its last drawing: a list refilled
// search after search shows its scroll bars as they were, and drawing one
// through the style (gradients, rounded handle) costs more than the cells
// of a screen. Drawn again when anything it shows changed (size, range,
// position, page, enabled, colours), and through the style as usual while
// the pointer is over it or a button is held on it.
#include <QPixmap>
#include <QScrollBar>
#include <QStyleOptionSlider>

namespace formsqt {

class KeptScrollBar : public QScrollBar {
public:
    explicit KeptScrollBar(Qt::Orientation o, QWidget* parent = nullptr) : QScrollBar(o, parent) {}
    // Times drawn through the style into the kept picture (for the tests).
    int drawn = 0;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QPixmap picture_;
    QStyleOptionSlider shown_;  // what the picture shows
    bool kept_ = false;
};

}  // namespace formsqt
