#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"

class QLineEdit;
class QToolButton;

// "Produtos por cliente": one customer's stock exits over a period, in a
// banded report; the window closes after the preview, and stays open when
// there is nothing to show.
class TFormProdCliente : public ListingForm {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    explicit TFormProdCliente(const WindowContext& ctx, QWidget* parent = nullptr);

    // "GERAR RELATÓRIO": the code and the period are checked before any query.
    void gerar() override;

private:
    const WindowContext& m_ctx;
    QLineEdit* EditCliente = nullptr;
    QToolButton* BtBuscaCliente = nullptr;
    QLineEdit* Maskedit1 = nullptr;
    QLineEdit* Maskedit2 = nullptr;
};
