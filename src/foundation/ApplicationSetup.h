#pragma once

class QApplication;

// Everything the program installs on the application before its first window:
// resources, style and style sheet, font, locale, Enter-as-Tab, fields that
// select their text when the program focuses them, and the window under a
// closed modal window becoming active again. The program and every test
// executable call this one routine, so a form is tested as the cashier sees and
// types at it.
void SetUpApplication(QApplication& app);
