#pragma once

#include "orders/ServiceOrderItems.h"
#include "platform/money/Currency.h"
#include "store/NamedStatement.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <array>
#include <functional>
#include <cstdint>
#include <optional>
#include <vector>

namespace fb {
class Connection;
}
struct WindowContext;
class QWidget;

// What every service-order window and printout shares: the stages, the
// technician texts, the order row, the two settings files, number entry.
// Items and totals: serviceorderitems::itemsAndTotals (orders/ServiceOrderItems.h).
namespace serviceorders {

// ---- Stages (ORDSERVICO.STATUS "1" to "8") ----

struct Stage {
    int code = 0;              // 1..8; 0 for empty or unknown
    QString choice;            // the order window's choice ("Recebido"); empty for 0
    QString situation;         // situation label and the order printout's stage line
    QString numbered;          // numbered wording with accents (report filter); empty for 0
    QString numberedPlain;     // numbered wording without accents (chooser printout)
    QString reportColumn;      // stage column of the services report
    QColor colour;             // background of the situation label
};

// STATUS read as a number; empty or not a number gives 0.
int stageCode(const QString& status);
// The stage of a STATUS value; anything but "1".."8" gives code 0,
// "Etapa não informada" on grey.
const Stage& stage(const QString& status);
const Stage& stageOf(int code);
// The eight stages in order.
const std::array<Stage, 8>& stages();

// DATACONCLUSAO after choosing stage `code`: "Concluído" sets today's date
// only when none is set; nothing else ever changes it.
QDate conclusionDateAfter(int code, const QDate& current, const QDate& today);

// ---- Technicians (VENDEDOR rows; ORDSERVICO.TECNICO holds the code as text) ----

struct Technician {
    int codigo = 0;
    QString nome;
};

// Every employee, ordered by name: the technicians offered.
std::vector<Technician> technicians(fb::Connection& main);
// The order window's and its printout's text: the name of the technician
// whose code TECNICO holds, or "Não informado".
QString technicianName(const QString& tecnico, const std::vector<Technician>& list);
// The chooser's text: "0005 - NAME", "0005" when the code has no name any
// more, "Nao informado" without a code.
QString technicianNumbered(const QString& tecnico, const std::optional<QString>& name);
QString technicianNumbered(fb::Connection& main, const QString& tecnico);

// ---- The order row ----

struct OrderRow {
    qint64 id = 0;
    int codigo = 0;
    std::optional<int> codcliente;
    QString cliente;
    QString status;
    QString tecnico;
    QDate dataentrada;
    QDate dataconclusao;
    QDate dataretirada;
    QString equipamento, marca, modelo, ano, km;
    QString defeito1, defeito2, defeito3;
    // The sale that billed the order (FATURADO 'S'); absent while not billed.
    struct Billing {
        std::int64_t nota = 0;
        int caixa = 0;
        int terminal = 0;
    };
    std::optional<Billing> billedBy;
};

std::optional<OrderRow> readOrder(fb::Connection& main, int number);

// "Faturada na venda 12345 (caixa 3, terminal 1)"; empty while not billed.
QString billedText(const OrderRow& order);

// ---- Settings files of the settings folder ----

// Captions of the five equipment fields, by column.
struct EquipmentCaptions {
    QString equipamento, ano, marca, km, modelo; // in the file's line order
    // The order window's and the printout's defaults.
    static EquipmentCaptions orderDefaults();
    // The settings window's defaults ("Km/Outros").
    static EquipmentCaptions settingsDefaults();
    QStringList lines() const; // lines 0..4
    bool operator==(const EquipmentCaptions&) const = default;
};

// Equipamento.ini: each line the file has replaces its default, an empty one
// too (an empty caption); a missing file or line keeps the default. Not trimmed.
EquipmentCaptions readEquipmentCaptions(const QString& settingsFolder, const EquipmentCaptions& defaults);
// Writes the five lines whole (Windows-1252, CR LF, temporary file and rename).
bool writeEquipmentCaptions(const QString& settingsFolder, const EquipmentCaptions& captions, QString* error);

// Garantia.txt: its lines, or nothing when the file is missing.
std::optional<QStringList> readWarrantyText(const QString& settingsFolder);
bool writeWarrantyText(const QString& settingsFolder, const QStringList& lines, QString* error);
// The warranty editor's three lines when the file is missing.
QStringList warrantyEditorDefaults();
// The printout's two lines when the file is missing.
QStringList warrantyPrintDefaults();

// ---- Number entry ----

// LerNumero: the text read as Currency::parse reads it ("2.5", "2,5" and
// "1.234,5"); an empty text or anything else that is not a number gives nothing.
std::optional<Currency> LerNumero(const QString& text);

// ---- The order printout ----

// What the order window and the chooser hand the printout (its Preparar).
struct PrintRequest {
    int number = 0;
    QString stageText;      // situation wording (order window) or numbered wording (chooser)
    QString technicianText; // technicianName or technicianNumbered
    Currency servicesTotal;
    Currency partsTotal;
};
using Printer = std::function<void(const PrintRequest&, const WindowContext&, QWidget* parent)>;
// The printout's module registers itself at start, as windows do.
void setPrinter(Printer printer);
// Previews the order; false when no printout is registered.
bool print(const PrintRequest& request, const WindowContext& ctx, QWidget* parent);

StatementList statements();

} // namespace serviceorders
