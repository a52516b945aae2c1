#pragma once

#include "kit/ListingForm.h"
#include "kit/WindowContext.h"
#include "registers/StockListings.h"

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QProgressBar;

// The parameter windows of the stock listings. Each group list keeps the
// group's code as its item's data, so a code longer than the list shows still
// selects its own group.

// "Relatorio por Centro de Custo (Saida)": goods out by group over a range of
// registers; closes after the preview.
class TFormBalCen : public ListingForm {
    Q_OBJECT
public:
    explicit TFormBalCen(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

protected:
    // Enter goes initial register, final register, group, "GERAR RELATÓRIO",
    // past the pickers and the value choices.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WindowContext m_ctx;
    QLineEdit* m_inicial = nullptr;
    QLineEdit* m_final = nullptr;
    QComboBox* m_grupo = nullptr;
    QButtonGroup* m_valor = nullptr;
    QButtonGroup* m_tabela = nullptr;
    QStringList m_titles;
    QProgressBar* m_progress = nullptr;
};

// "Listagem Geral dos Produtos"; closes after the preview.
class TFormListGeral : public ListingForm {
    Q_OBJECT
public:
    explicit TFormListGeral(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    WindowContext m_ctx;
    QComboBox* m_grupo = nullptr;
    QButtonGroup* m_ordem = nullptr;
    QProgressBar* m_progress = nullptr;
};

// "Produtos por validade": stays open for another run.
class TFormDatValid : public ListingForm {
    Q_OBJECT
public:
    explicit TFormDatValid(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    WindowContext m_ctx;
    QDateEdit* m_data = nullptr;
    QCheckBox* m_positivo = nullptr;
    QButtonGroup* m_destino = nullptr;
};

// ".: Estoque Atual - Impressão Rapida :.": stays open for another run.
class TFormImpRap : public ListingForm {
    Q_OBJECT
public:
    explicit TFormImpRap(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    WindowContext m_ctx;
    QComboBox* m_grupo = nullptr;
    QButtonGroup* m_destino = nullptr;
    QButtonGroup* m_valores = nullptr;
};

// "Listagem para Contar Estoque": the count sheet; closes after the preview.
class TFormContar : public ListingForm {
    Q_OBJECT
public:
    explicit TFormContar(const WindowContext& ctx, QWidget* parent = nullptr);
    void gerar() override;

private:
    WindowContext m_ctx;
    QComboBox* m_grupo = nullptr;
    QButtonGroup* m_filtro = nullptr;
    QButtonGroup* m_ordem = nullptr;
    QProgressBar* m_progress = nullptr;
};

void registerStockListingWindows();
