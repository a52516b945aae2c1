#pragma once

class QWidget;
struct WindowContext;

void printPurchaseOrder(const WindowContext& ctx, int orderCode, QWidget* parent);
