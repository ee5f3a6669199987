#include "error_box.h"

#include "active_window_keeper.h"

#include <QApplication>
#include <QMessageBox>
#include <QString>

namespace kirilon {

QString WithFullStop(const QString &message)
{
    constexpr char16_t fullStop = u'.';
    if (message.isEmpty() || message.back().unicode() <= fullStop)
        return message;
    return message + QChar(fullStop);
}

void ShowErrorBox(const QString &caption, const QString &text)
{
    const TActiveWindowKeeper keeper;
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    // A message is text, never markup: "<" in a file name must show as it is.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
}

} // namespace kirilon
