#pragma once

#include <QWidget>

namespace kirilon {

// A lowered frame drawn as an etched groove: a shadow rectangle with a
// highlight rectangle one pixel further right and down. It only decorates:
// it takes no input and lets clicks through to what lies beneath.
class TBevel : public QWidget {
public:
    explicit TBevel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kirilon
