#include "orders/QuotePrint.h"

#include "foundation/uMensagem.h"

// Stands in until the quote printouts are built: says so instead of failing quietly.
void printQuoteMini(const WindowContext&, int, QWidget* parent)
{
    ShowMessageDialog(QStringLiteral("Impressão do orçamento indisponível"), QStringLiteral("ATENÇÃO"),
                      QStringLiteral("1"), parent);
}

void printQuoteA4(const WindowContext&, int, bool, QWidget* parent)
{
    ShowMessageDialog(QStringLiteral("Impressão do orçamento indisponível"), QStringLiteral("ATENÇÃO"),
                      QStringLiteral("1"), parent);
}
