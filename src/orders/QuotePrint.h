#pragma once

class QWidget;
struct WindowContext;

// The quote's printouts: the 40-column text for the mini printer and the A4
// page (with prices, or the production variant without them).
void printQuoteMini(const WindowContext& ctx, int quoteId, QWidget* parent);
void printQuoteA4(const WindowContext& ctx, int quoteId, bool production, QWidget* parent);
