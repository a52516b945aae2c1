/*
 * Turns typed text into capitals by rewriting the field on textEdited, which setText does not
 * emit, so it cannot loop.
 */
#include "kit/UpperCaseEdit.h"

#include <QLineEdit>

void makeUpperCase(QLineEdit* edit)
{
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
        const QString upper = text.toUpper();
        if (upper == text)
            return;
        const int pos = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(pos);
    });
}
