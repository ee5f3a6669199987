#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

// Waits, while the loop runs, for the next modal message box and hands it to
// the answer, which reads it and closes it. The box runs its own loop inside
// the handler that raised it, so only a timer can reach it.
inline void AnswerNextMessageBox(std::function<void(QMessageBox &)> answer)
{
    auto *poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer = std::move(answer)] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            answer(*box);
        }
    });
    poll->start(5);
}
