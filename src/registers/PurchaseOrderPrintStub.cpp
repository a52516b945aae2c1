#include "registers/PurchaseOrderPrint.h"

#include "foundation/uMensagem.h"

// Stands in until the A4 purchase order is built.
void printPurchaseOrder(const WindowContext&, int, QWidget* parent)
{
    ShowMessageDialog(QStringLiteral("Impressão do pedido indisponível"), QStringLiteral("ATENÇÃO"),
                      QStringLiteral("1"), parent);
}
