#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

#include <utility>

// Closes each modal message box as soon as it opens and keeps its text, for
// tests whose runs may fail while the loop runs. The box runs its own loop
// inside the handler that raised it, so only a timer can reach it.
class MessageBoxTexts {
public:
    MessageBoxTexts()
    {
        QObject::connect(&poll_, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts_ << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        poll_.start(5);
    }

    // The texts of the boxes closed since the last call.
    QStringList Take() { return std::exchange(texts_, {}); }

private:
    QTimer poll_;
    QStringList texts_;
};
