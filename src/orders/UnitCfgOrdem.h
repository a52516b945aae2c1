#pragma once

#include "kit/HouseDialog.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// ".: Configurar Ordem de Serviço :.": the captions of the five equipment
// fields of a service order, written whole to Equipamento.ini.
class TFormCfgOrdem : public HouseDialog {
    Q_OBJECT
public:
    static void run(QWidget* parent);
    explicit TFormCfgOrdem(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void confirmar();

    QLineEdit* Edit1 = nullptr;
    QLineEdit* Edit2 = nullptr;
    QLineEdit* Edit3 = nullptr;
    QLineEdit* Edit4 = nullptr;
    QLineEdit* Edit5 = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnVoltar = nullptr;
};

// ":: Mensagem da Garantia ::": the warranty conditions printed on every
// service order, written whole to Garantia.txt.
class TFormMensGar : public HouseDialog {
    Q_OBJECT
public:
    static void run(QWidget* parent);
    explicit TFormMensGar(QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool unsavedChanges() const override { return m_edited; }

private:
    void confirmar();

    bool m_edited = false;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* btnConfirmar = nullptr;
    QPushButton* btnVoltar = nullptr;
};
