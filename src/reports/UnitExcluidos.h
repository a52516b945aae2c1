#pragma once

struct WindowContext;
class QWidget;

// "Relatório de Vendas Excluídas": the cancelled-sales log, opened straight
// from the ribbon (no parameter window).
namespace TFormExcluidos {

// Queries behind the wait window and shows the preview, or says that no sale
// was cancelled.
void run(const WindowContext& ctx, QWidget* parent);

} // namespace TFormExcluidos
