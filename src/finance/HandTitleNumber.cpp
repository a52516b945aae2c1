/*
 * Refuses a typed title number that is digits alone once trimmed: " 123 " gets a message proposing
 * "A-123", while "12-3" and an empty text pass.
 */
#include "finance/HandTitleNumber.h"

QString handTitleNumberRefusal(const QString& typed)
{
    const QString number = typed.trimmed();
    if (number.isEmpty())
        return {}; // the window asks for the number itself
    for (QChar c : number)
        if (!c.isDigit())
            return {};
    return QStringLiteral("A Duplicata não pode ter só números: esses são os números dos lançamentos da conta "
                          "corrente. Use uma letra ou um separador, por exemplo \"A-%1\".")
        .arg(number);
}
