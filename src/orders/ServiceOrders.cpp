/*
 * Gives order windows and printouts their shared readings of an order: its row, the wording and
 * colour of its stage, its technician's text and its billing text. STATUS and TECNICO arrive as
 * text, so both are parsed to a number first, and whatever fails to parse ends in a "not informed"
 * wording instead of an error. Equipment captions and the warranty text live in two settings
 * files, with defaults chosen by the caller. Printing goes through a function held here, which has
 * to be set with setPrinter before print() can do anything.
 */
#include "orders/ServiceOrders.h"

#include "platform/firebird/Connection.h"
#include "platform/text/SettingsFile.h"

#include <QFileInfo>

namespace {

const QString kTechnicians = QStringLiteral("SELECT CODIGO, NOME FROM VENDEDOR ORDER BY NOME");
const QString kTechnicianName = QStringLiteral("SELECT FIRST 1 NOME FROM VENDEDOR WHERE CODIGO = :CODIGO");
// readOrder takes these columns by position, ID at 0 to TERMINALFAT at 20. A column added, removed
// or moved here shifts the indexes after it, so both must change together.
const QString kOrder = QStringLiteral(
    "SELECT ID, CODIGO, CODCLIENTE, CLIENTE, STATUS, TECNICO, DATAENTRADA, DATACONCLUSAO, DATARETIRADA, "
    "EQUIPAMENTO, MARCA, MODELO, ANO, KM, DEFEITO1, DEFEITO2, DEFEITO3, FATURADO, NOTAFAT, CAIXAFAT, TERMINALFAT "
    "FROM ORDSERVICO WHERE CODIGO = :CODIGO");

const QString kEquipmentFile = QStringLiteral("Equipamento.ini");
const QString kWarrantyFile = QStringLiteral("Garantia.txt");

using serviceorders::Stage;

// Blue marks stages 1 to 3, yellow 4, 5 and 7, red 6, green 8; grey is kept for kNoStage.
const QColor kBlue(0x1F, 0x4E, 0x78);
const QColor kYellow(0xF3, 0xB8, 0x44);
const QColor kRed(0xD6, 0x5B, 0x5B);
const QColor kGreen(0x5C, 0xA3, 0x63);
const QColor kGrey(0x80, 0x80, 0x80);

// The position is the code minus one, which stageOf relies on, so entries must stay in code order
// without gaps. The five texts follow the member order of Stage: choice, situation, numbered,
// numberedPlain, reportColumn. All are QString, so two swapped texts would still compile.
const std::array<Stage, 8> kStages{{
    {1, QStringLiteral("Recebido"), QStringLiteral("Recebido para serviço"),
     QStringLiteral("01 - Entrada para serviço"), QStringLiteral("01 - Entrada para servico"),
     QStringLiteral("Entrada servico"), kBlue},
    {2, QStringLiteral("Aguardando orçamento"), QStringLiteral("Aguardando orçamento"),
     QStringLiteral("02 - Entrada para orçamento"), QStringLiteral("02 - Entrada para orcamento"),
     QStringLiteral("Entrada orcamento"), kBlue},
    {3, QStringLiteral("Orçamento aprovado"), QStringLiteral("Orçamento aprovado"),
     QStringLiteral("03 - Serviço autorizado"), QStringLiteral("03 - Servico autorizado"),
     QStringLiteral("Autorizado"), kBlue},
    {4, QStringLiteral("Em execução"), QStringLiteral("Serviço em execução"),
     QStringLiteral("04 - Serviço sendo executado"), QStringLiteral("04 - Servico sendo executado"),
     QStringLiteral("Em execucao"), kYellow},
    {5, QStringLiteral("Aguardando peças"), QStringLiteral("Aguardando peças"),
     QStringLiteral("05 - Aguardando peças"), QStringLiteral("05 - Aguardando pecas"),
     QStringLiteral("Aguardando pecas"), kYellow},
    {6, QStringLiteral("Sem reparo"), QStringLiteral("Sem possibilidade de reparo"),
     QStringLiteral("06 - Sem conserto"), QStringLiteral("06 - Sem conserto"), QStringLiteral("Sem conserto"), kRed},
    {7, QStringLiteral("Orçamento concluído"), QStringLiteral("Orçamento concluído"),
     QStringLiteral("07 - Orçamento concluído"), QStringLiteral("07 - Orcamento concluido"),
     QStringLiteral("Orcamento concluido"), kYellow},
    {8, QStringLiteral("Concluído"), QStringLiteral("Concluído / pronto para retirada"),
     QStringLiteral("08 - Serviço concluído"), QStringLiteral("08 - Servico concluido"),
     QStringLiteral("Concluido"), kGreen},
}};

// Only choice and numbered are empty here; the other texts still say that no stage is informed, so
// a label or printout is not left blank.
const Stage kNoStage{0,
                     QString(),
                     QStringLiteral("Etapa não informada"),
                     QString(),
                     QStringLiteral("00 - Nao informado"),
                     QStringLiteral("Nao informado"),
                     kGrey};

// A caption line present in the file wins even when empty.
void takeLine(const QStringList& lines, int index, QString& caption)
{
    if (index < lines.size())
        caption = lines[index];
}

} // namespace

namespace serviceorders {

int stageCode(const QString& status)
{
    // Spaces around the number are ignored, so " 3 " gives 3, while "" and "3a" give 0. The range
    // is not checked here: "12" gives 12, and stageOf turns that into kNoStage.
    bool ok = false;
    const int code = status.trimmed().toInt(&ok);
    return ok ? code : 0;
}

const Stage& stageOf(int code)
{
    // The range test comes before the cast, because code 0 would otherwise become a huge unsigned
    // index. Code 8 reads index 7. The reference points to a constant of this file, so callers may
    // keep it.
    return code >= 1 && code <= 8 ? kStages[size_t(code - 1)] : kNoStage;
}

const Stage& stage(const QString& status)
{
    return stageOf(stageCode(status));
}

const std::array<Stage, 8>& stages()
{
    return kStages;
}

QDate conclusionDateAfter(int code, const QDate& current, const QDate& today)
{
    // Moving an order back from 8 to 4 keeps its date, and choosing 8 again keeps the first one,
    // since only an invalid date is replaced.
    if (code == 8 && !current.isValid())
        return today;
    return current;
}

std::vector<Technician> technicians(fb::Connection& main)
{
    std::vector<Technician> out;
    for (const fb::Row& r : main.query(kTechnicians))
        out.push_back({r.at(0).toInt(), r.at(1).toString().trimmed()});
    return out;
}

// Codes are compared as numbers, so "5" and "0005" find the same technician. A text that is no
// number and a code absent from the list give the same answer; the first match wins.
QString technicianName(const QString& tecnico, const std::vector<Technician>& list)
{
    bool ok = false;
    const int code = tecnico.trimmed().toInt(&ok);
    if (ok)
        for (const Technician& t : list)
            if (t.codigo == code)
                return t.nome;
    return QStringLiteral("Não informado");
}

QString technicianNumbered(const QString& tecnico, const std::optional<QString>& name)
{
    bool ok = false;
    const int code = tecnico.trimmed().toInt(&ok);
    // Zero and negative codes count as no technician, even when a name is passed.
    if (!ok || code <= 0)
        return QStringLiteral("Nao informado");
    // Pads to four digits without cutting: 5 gives "0005", 12345 stays "12345". A blank name is
    // treated like a missing one, so no dangling " - " appears.
    QString text = QStringLiteral("%1").arg(code, 4, 10, QLatin1Char('0'));
    if (name && !name->trimmed().isEmpty())
        text += QStringLiteral(" - ") + name->trimmed();
    return text;
}

QString technicianNumbered(fb::Connection& main, const QString& tecnico)
{
    bool ok = false;
    const int code = tecnico.trimmed().toInt(&ok);
    std::optional<QString> name;
    // The code is parsed here as well, so that the database is asked only for a code above 0; the
    // other overload then builds the text from the same input.
    if (ok && code > 0)
        if (const auto row = main.queryFirst(kTechnicianName, {{QStringLiteral("CODIGO"), code}}))
            name = row->at(0).toString();
    return technicianNumbered(tecnico, name);
}

std::optional<OrderRow> readOrder(fb::Connection& main, int number)
{
    const auto r = main.queryFirst(kOrder, {{QStringLiteral("CODIGO"), number}});
    if (!r)
        return std::nullopt;
    OrderRow o;
    o.id = r->at(0).toLongLong();
    o.codigo = r->at(1).toInt();
    // A NULL customer stays absent instead of becoming code 0.
    if (!r->at(2).isNull())
        o.codcliente = r->at(2).toInt();
    o.cliente = r->at(3).toString();
    o.status = r->at(4).toString();
    o.tecnico = r->at(5).toString();
    o.dataentrada = r->at(6).toDate();
    o.dataconclusao = r->at(7).toDate();
    o.dataretirada = r->at(8).toDate();
    o.equipamento = r->at(9).toString();
    o.marca = r->at(10).toString();
    o.modelo = r->at(11).toString();
    o.ano = r->at(12).toString();
    o.km = r->at(13).toString();
    o.defeito1 = r->at(14).toString();
    o.defeito2 = r->at(15).toString();
    o.defeito3 = r->at(16).toString();
    // FATURADO being non-null is what marks the order as billed; the sale, till and terminal
    // numbers are read only then.
    if (!r->at(17).isNull())
        o.billedBy = OrderRow::Billing{r->at(18).toLongLong(), r->at(19).toInt(), r->at(20).toInt()};
    return o;
}

QString billedText(const OrderRow& order)
{
    if (!order.billedBy)
        return QString();
    return QStringLiteral("Faturada na venda %1 (caixa %2, terminal %3)")
        .arg(order.billedBy->nota)
        .arg(order.billedBy->caixa)
        .arg(order.billedBy->terminal);
}

EquipmentCaptions EquipmentCaptions::orderDefaults()
{
    // The values follow the member order equipamento, ano, marca, km, modelo, not the order on the
    // printout. All are strings, so a swap would compile and put a caption on the wrong field.
    return {QStringLiteral("Equipamento"), QStringLiteral("Ano"), QStringLiteral("Marca"),
            QStringLiteral("Km / outros"), QStringLiteral("Modelo")};
}

EquipmentCaptions EquipmentCaptions::settingsDefaults()
{
    return {QStringLiteral("Equipamento"), QStringLiteral("Ano"), QStringLiteral("Marca"),
            QStringLiteral("Km/Outros"), QStringLiteral("Modelo")};
}

QStringList EquipmentCaptions::lines() const
{
    // This order must match the indexes in readEquipmentCaptions, or captions would come back on
    // other fields after being written and read.
    return {equipamento, ano, marca, km, modelo};
}

EquipmentCaptions readEquipmentCaptions(const QString& settingsFolder, const EquipmentCaptions& defaults)
{
    EquipmentCaptions c = defaults;
    // A file of three lines sets equipamento, ano and marca, and leaves km and modelo at their
    // defaults.
    const QStringList lines = readSettingLines(settingsPath(settingsFolder, kEquipmentFile));
    takeLine(lines, 0, c.equipamento);
    takeLine(lines, 1, c.ano);
    takeLine(lines, 2, c.marca);
    takeLine(lines, 3, c.km);
    takeLine(lines, 4, c.modelo);
    return c;
}

bool writeEquipmentCaptions(const QString& settingsFolder, const EquipmentCaptions& captions, QString* error)
{
    return writeSettingsFile(settingsPath(settingsFolder, kEquipmentFile), captions.lines(), error);
}

std::optional<QStringList> readWarrantyText(const QString& settingsFolder)
{
    const QString path = settingsPath(settingsFolder, kWarrantyFile);
    // Tested before reading so that a missing file stays distinct from an existing empty one; only
    // the missing one gives nothing and lets the caller choose default lines.
    if (!QFileInfo::exists(path))
        return std::nullopt;
    return readSettingLines(path);
}

bool writeWarrantyText(const QString& settingsFolder, const QStringList& lines, QString* error)
{
    return writeSettingsFile(settingsPath(settingsFolder, kWarrantyFile), lines, error);
}

QStringList warrantyEditorDefaults()
{
    // Three entries: the first is two adjacent literals joined by the compiler, so a comma between
    // them would make a fourth line.
    return {QStringLiteral("A mercadoria só será entregue mediante a apresentação deste, por favor, retire sua "
                           "mercadoria"),
            QStringLiteral("dentro do prazo previsto ou no maximo em 30 dias."),
            QStringLiteral("para alterar essa mensagem, clique no menu do Ordem de Servico, no botão \"M-Mensagem "
                           "Garantia\"  // pode escrever aqui até 4 linhas.")};
}

QStringList warrantyPrintDefaults()
{
    return {QStringLiteral("A retirada deverá ser feita mediante a apresentação desta ordem."),
            QStringLiteral("Confira os itens e as condições do equipamento no momento da entrega.")};
}

std::optional<Currency> LerNumero(const QString& text)
{
    return Currency::parse(text);
}

namespace {
Printer& printer()
{
    // Built on the first call, so a module that registers its printer during program start finds
    // it ready whatever the order in which files are initialised.
    static Printer p;
    return p;
}
} // namespace

void setPrinter(Printer p)
{
    // A later call replaces the earlier printer, and an empty function makes print() return false
    // again.
    printer() = std::move(p);
}

bool print(const PrintRequest& request, const WindowContext& ctx, QWidget* parent)
{
    // Calling an empty std::function would throw, hence this test. True means only that the
    // printer was called, as it returns no result.
    if (!printer())
        return false;
    printer()(request, ctx, parent);
    return true;
}

StatementList statements()
{
    return {
        {QStringLiteral("service orders: technicians"), kTechnicians},
        {QStringLiteral("service orders: technician name"), kTechnicianName},
        {QStringLiteral("service orders: order by number"), kOrder},
    };
}

const statementregistry::Entry kStatements{"service orders", &statements};

} // namespace serviceorders
