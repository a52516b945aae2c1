#pragma once

class QWidget;

// Ctrl+Tab and Ctrl+PageDown turn to the next page of the page control the
// focus is in (else the window's first shown one), Ctrl+Shift+Tab and
// Ctrl+PageUp to the one before, once, whatever the page control; the focus
// goes into the page shown, or to its tab when the page has nothing to type.
void InstallPageKeys(QWidget* window);
void TurnPage(QWidget* window, int step);
