#pragma once

#include <QWidget>

namespace kirilon {

// A captionless panel: a lowered outer bevel around a raised inner bevel, each
// one pixel wide, filled with its parent's colour. It hosts other controls,
// placed from its own top-left corner, and never takes the focus itself.
class TPanel : public QWidget {
public:
    explicit TPanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kirilon
