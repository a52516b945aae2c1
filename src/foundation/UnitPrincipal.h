#pragma once

#include <QMainWindow>

// The main window. For now it shows where this computer's databases are; the
// sign-in, the ribbon and the house colours come with their own forms.
class TFormPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TFormPrincipal(QWidget* parent = nullptr);
};
