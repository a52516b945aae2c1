/*
 * Prints the list of customers or of suppliers, with three lines for each party. One set of code
 * serves both: textsOf() supplies the table name and the wording, statement() builds the query
 * from them, and read() runs it. layout() walks kCells once to place the headings and the values,
 * so a caption and its field share the same position.
 */
#include "reports/PartyListings.h"

#include "platform/firebird/Connection.h"
#include "reports/ShortHeader.h"

namespace partylistings {

namespace {

// Both tables are read with this one list, so a column added here must exist in CLIENTES and in
// FORNECEDOR. The columns named in kCells have to appear here too.
const QString kColumns =
    QStringLiteral("CODIGO, NOME, ENDERECO, CIDADE, ESTADO, CEP, CNPJ, ESTADUAL, FONE, FAX");

// One heading with the value below it. The row is an index into kRowTops, not a distance; left and
// width are used as they stand in both bands.
struct Cell {
    const char* heading; // empty: the party's name heading
    const char* column;
    int row;
    int left;
    int width;
    report::Align align = report::Align::Left;
};

// The three lines of an entry; headings and values share them.
const Cell kCells[] = {
    {"CÓDIGO", "CODIGO", 0, 6, 52, report::Align::Right},
    {"", "NOME", 0, 70, 300},
    {"ENDEREÇO", "ENDERECO", 0, 380, 330},
    {"CIDADE", "CIDADE", 1, 6, 190},
    {"UF", "ESTADO", 1, 210, 32},
    {"CEP", "CEP", 1, 250, 82},
    {"CPF / CNPJ", "CNPJ", 1, 344, 132},
    {"INSCRIÇÃO ESTADUAL", "ESTADUAL", 1, 486, 132},
    {"TELEFONE", "FONE", 2, 6, 180},
    {"FAX", "FAX", 2, 210, 180},
};
// Cells are 14 high and rows start 16 apart, which leaves a gap of 2. The last row ends at 36 + 14
// = 50, inside the band height of 52; a fourth row needs another top and a taller band.
constexpr int kRowTops[] = {4, 20, 36};
constexpr int kBandHeight = 52;

} // namespace

// The texts are static, so the returned reference stays valid after the call. Their values are
// given by position and must follow the order of the fields in Texts.
const Texts& textsOf(Party party)
{
    static const Texts customers{QStringLiteral("CLIENTES"),
                                 QStringLiteral("FormRelCli"),
                                 QStringLiteral("Relação de Clientes"),
                                 QStringLiteral("RELATORIO DE CLIENTES"),
                                 QStringLiteral("Listagem de Clientes"),
                                 QStringLiteral("NOME DO CLIENTE"),
                                 QStringLiteral("Nenhum cliente foi encontrado para o relatório."),
                                 QStringLiteral("Não foi possível gerar o relatório de clientes.")};
    static const Texts suppliers{QStringLiteral("FORNECEDOR"),
                                 QStringLiteral("FormRelFor"),
                                 QStringLiteral("Relatório de Fornecedores"),
                                 QStringLiteral("LISTAGEM DE FORNECEDORES"),
                                 QStringLiteral("Listagem de Fornecedores"),
                                 QStringLiteral("NOME DO FORNECEDOR"),
                                 QStringLiteral("Nenhum fornecedor foi encontrado para o relatório."),
                                 QStringLiteral("Não foi possível gerar o relatório de fornecedores.")};
    return party == Party::Customers ? customers : suppliers;
}

// The text is put together from fixed parts alone, with no typed input. In the alphabetic order
// CODIGO settles equal names, so parties of the same name keep a steady sequence.
QString statement(Party party, Order order)
{
    return QStringLiteral("select ") + kColumns + QStringLiteral(" from ") + textsOf(party).table +
           (order == Order::Code ? QStringLiteral(" order by CODIGO") : QStringLiteral(" order by NOME, CODIGO"));
}

report::Table read(fb::Connection& main, Party party, Order order)
{
    return houseQuery(main, statement(party, order));
}

std::unique_ptr<HouseReport> layout(Party party, const QString& companyName)
{
    const Texts& t = textsOf(party);
    auto r = std::make_unique<HouseReport>(t.reportName, report::Paper::A4, report::Orientation::Portrait,
                                           HouseStyle::L);
    r->report().name = t.reportName;
    r->setCompanyName(companyName);
    ShortHeader{}.applyTo(*r);

    report::Report& rep = r->report();
    // Both bands need the same height because the cells are placed at the same tops in each.
    rep.columnHeader.setHeight(kBandHeight);
    rep.detail.setHeight(kBandHeight);
    const QColor captionColour = r->look().columnCaption;
    for (const Cell& c : kCells) {
        // The empty heading in kCells is the party's name, whose caption differs between customers
        // and suppliers. The others hold accented letters and are therefore read as UTF-8.
        const QString heading = *c.heading ? QString::fromUtf8(c.heading) : t.nameHeading;
        const int top = kRowTops[c.row];
        rep.columnHeader.label({c.left, top, c.width, 14}, heading)
            .name(QStringLiteral("Coluna:") + heading)
            .font({QStringLiteral("Arial"), 7, true})
            .color(captionColour)
            .align(c.align);
        // The field is bound to its column by name, so the order of the select list does not
        // matter here.
        rep.detail.field({c.left, top, c.width, 14}, QString::fromLatin1(c.column))
            .name(QString::fromLatin1(c.column))
            .font({QStringLiteral("Arial"), 8, false})
            .color(Qt::black)
            .align(c.align);
    }
    return r;
}

// Lists the four combinations of party and order that statement() can build; a new order or party
// needs its own entries.
StatementList statements()
{
    return {{QStringLiteral("customer listing: by code"), statement(Party::Customers, Order::Code)},
            {QStringLiteral("customer listing: by name"), statement(Party::Customers, Order::Alphabetic)},
            {QStringLiteral("supplier listing: by code"), statement(Party::Suppliers, Order::Code)},
            {QStringLiteral("supplier listing: by name"), statement(Party::Suppliers, Order::Alphabetic)}};
}

// Stands below kColumns on purpose of order: constants in one source file are initialised from top
// to bottom, so the column list is ready before this entry is made.
const statementregistry::Entry kStatements{"party listings", &statements};

} // namespace partylistings
