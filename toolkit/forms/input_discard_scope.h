#pragma once

#include <QObject>

namespace kirilon {

// While a long handler holds the user-interface thread, clicks, keys and close
// requests pile up in the event queue. Left there they would be replayed when
// the handler returns: a second conversion, or the end of the program, that
// the user asked for while nothing could answer. For its lifetime this scope
// swallows such input; on leaving it delivers everything still queued, so the
// input that arrived meanwhile is dropped, and only then lets input through.
class InputDiscardScope final : public QObject {
public:
    InputDiscardScope();
    ~InputDiscardScope() override;

    InputDiscardScope(const InputDiscardScope &) = delete;
    InputDiscardScope &operator=(const InputDiscardScope &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace kirilon
