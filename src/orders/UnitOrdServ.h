#pragma once

#include "kit/HouseDialog.h"
#include "orders/ServiceOrders.h"

#include <QDate>

#include <functional>
#include <optional>

struct WindowContext;
namespace fb {
class Connection;
}
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class LinesGrid;
class QTabWidget;

// "Ordem de serviço": one repair job at a time — customer, equipment, dates,
// the reported defects, technician and stage on the first page; services,
// parts and totals on the second. The order row is written by "Salvar" and
// before every switch away from it; lines are written at once.
class TFormOrdServ : public HouseDialog {
    Q_OBJECT
public:
    static void run(const WindowContext& ctx, QWidget* parent);

    TFormOrdServ(const WindowContext& ctx, QWidget* parent = nullptr);

    // Loads the order of that number (after saving the one shown).
    void CarregarOrdem(int number);
    // Writes the pending edits of the loaded order; false when the save failed
    // (the error was shown once and whatever asked for it is abandoned).
    bool SalvarOrdem(bool withMessage);
    void CarregarItens();
    void AtualizarTotais();
    // The lines and totals as a write of the lines left them.
    void showItems(const serviceorderitems::Items& items);

    int numeroOrdem() const { return m_numero; }
    Currency totalServicos() const { return m_items.servicesTotal; }
    Currency totalPecas() const { return m_items.partsTotal; }
    // Today's date for new orders and the conclusion date (tests fix it).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

    // The item dialog: true with the four values when the user confirmed valid ones.
    struct ItemValues {
        Currency quant;
        Currency valor;
        QString descricao;
        QString codigo;
    };
    bool DialogoItem(const QString& caption, const QString& codeCaption, bool part, ItemValues& values);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;
    // The order row is saved, never discarded, when the window closes.
    bool unsavedChanges() const override { return false; }

private:
    QWidget* buildHeader();
    QWidget* buildSearchBar();
    QWidget* buildAttendancePage();
    QWidget* buildItemsPage();
    void AplicarRotulosEquipamento();
    void HabilitarEdicao(bool on);
    void AtualizarEtapa();
    void showOrder(const serviceorders::OrderRow& row);
    std::optional<serviceorders::OrderRow> editedRow();
    bool pending();

    void buscar();
    void novaOrdem();
    void navegar(bool next);
    void selecionarCliente();
    void etapaEscolhida(int code);
    void imprimir();
    void excluirOrdem();
    void adicionarServico();
    void adicionarPeca();
    void excluirServico();
    void excluirPeca();
    using RemoveLine = serviceorderitems::Items (*)(fb::Connection&, const serviceorders::OrderRow&, qint64);
    void excluirLinha(LinesGrid* grid, qint64 id, const QString& question, const QString& failure, RemoveLine remove);

    const WindowContext& m_ctx;
    std::function<QDate()> m_today;
    int m_numero = 0;
    std::optional<serviceorders::OrderRow> m_row;    // as read
    std::optional<serviceorders::OrderRow> m_edited; // customer and stage chosen since
    serviceorderitems::Items m_items;
    std::vector<serviceorders::Technician> m_technicians;
    bool m_loading = false;

    QPushButton* btnSalvar = nullptr;
    QPushButton* btnImprimir = nullptr;
    QPushButton* btnExcluirOrdem = nullptr;
    QPushButton* btnFechar = nullptr;
    QLineEdit* edtNumero = nullptr;
    QPushButton* btnBuscar = nullptr;
    QPushButton* btnAnterior = nullptr;
    QPushButton* btnProximo = nullptr;
    QPushButton* btnNova = nullptr;
    QLabel* lblSituacao = nullptr;
    QLabel* lblFaturada = nullptr;
    QTabWidget* pages = nullptr;
    QLineEdit* edtCodCliente = nullptr;
    QLineEdit* edtCliente = nullptr;
    QPushButton* btnCliente = nullptr;
    QLabel* lblEquipamento = nullptr;
    QLabel* lblMarca = nullptr;
    QLabel* lblModelo = nullptr;
    QLabel* lblAno = nullptr;
    QLabel* lblKm = nullptr;
    QLineEdit* edtEquipamento = nullptr;
    QLineEdit* edtMarca = nullptr;
    QLineEdit* edtModelo = nullptr;
    QLineEdit* edtAno = nullptr;
    QLineEdit* edtKm = nullptr;
    QLineEdit* edtEntrada = nullptr;
    QLineEdit* edtConclusao = nullptr;
    QLineEdit* edtRetirada = nullptr;
    QLineEdit* edtDefeito1 = nullptr;
    QLineEdit* edtDefeito2 = nullptr;
    QLineEdit* edtDefeito3 = nullptr;
    QComboBox* cbTecnico = nullptr;
    QGroupBox* grpEtapa = nullptr;
    QButtonGroup* etapas = nullptr;
    LinesGrid* gridServicos = nullptr;
    LinesGrid* gridPecas = nullptr;
    QPushButton* btnAdicionarServico = nullptr;
    QPushButton* btnExcluirServico = nullptr;
    QPushButton* btnAdicionarPeca = nullptr;
    QPushButton* btnExcluirPeca = nullptr;
    QLabel* lblTotalServicos = nullptr;
    QLabel* lblTotalPecas = nullptr;
    QLabel* lblTotalGeral = nullptr;
};
