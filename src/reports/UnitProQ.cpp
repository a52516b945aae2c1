/*
 * Lays out the products sold per register as a landscape report grouped by category. The
 * constructor declares the columns, the group and the totals against field names, then moves the
 * sale lines into a table with those same names. ConfigurarFiltros() adds the two filter lines to
 * the page header and places them. The column spans are shared by the headings, the cells and the
 * totals, so moving a span moves all that stands under it.
 */
#include "reports/UnitProQ.h"

namespace {

// Across the 980 of a Letter landscape band.
constexpr ColumnSpan kNota{8, 55};
// Each column starts 5 units after the one before it ends: the first ends at 8 + 55 = 63 and this
// one starts at 68.
constexpr ColumnSpan kVendedor{68, 55};
constexpr ColumnSpan kCodigo{128, 95};
constexpr ColumnSpan kProduto{228, 390};
constexpr ColumnSpan kUnidade{623, 35};
constexpr ColumnSpan kQuant{663, 80};
constexpr ColumnSpan kUnitario{748, 100};
constexpr ColumnSpan kTotal{853, 119};
// The caption ends at 455 + 203 = 658, which leaves the same gap of 5 before the quantity total at
// 663.
constexpr ColumnSpan kTotalCaption{455, 203};
// The last column ends at 853 + 119 = 972, and the build stops if a change pushes it past the
// band.
static_assert(kTotal.right() <= kLetterLandscapeBand);

// Up to three decimals, shown only when they are there. The column and its totals share the mask.
const QString kQuantityMask = QStringLiteral("#,##0.###");

// Used for the category footer and the grand total alike, so both put their sums under the columns
// they add up.
void totals(HouseReport& r, report::Band& band)
{
    r.total(band, QStringLiteral("QUANTIDADE"), kQuant.left, kQuant.width, kQuantityMask);
    r.total(band, QStringLiteral("VALOR_TOTAL"), kTotal.left, kTotal.width);
}

template <class Number>
report::Value orNull(const std::optional<Number>& n)
{
    // A missing number stays a null value, which the column prints as "-", while a 0 remains a
    // number.
    return n ? report::Value(std::int64_t(*n)) : report::Value();
}

} // namespace

TFormProQ::TFormProQ(const QString& companyName, const std::vector<productssold::Line>& lines)
    : m_house(std::make_unique<HouseReport>(QStringLiteral("PRODUTOS VENDIDOS POR CAIXA"), report::Paper::Letter,
                                            report::Orientation::Landscape, HouseStyle::DB))
{
    HouseReport& r = *m_house;
    r.setCompanyName(companyName);
    r.report().name = QStringLiteral("Produtos vendidos por caixa");
    r.report().printIfEmpty = false;

    r.textColumn(QStringLiteral("NOTA"), kNota.left, kNota.width, QStringLiteral("NFISCAL")).blankAs(QStringLiteral("-"));
    r.textColumn(QStringLiteral("VEND."), kVendedor.left, kVendedor.width, QStringLiteral("VENDEDOR"))
        .blankAs(QStringLiteral("-"));
    r.textColumn(QStringLiteral("CÓDIGO"), kCodigo.left, kCodigo.width, QStringLiteral("CODIGO"));
    r.textColumn(QStringLiteral("PRODUTO"), kProduto.left, kProduto.width, QStringLiteral("PRODUTO"));
    r.textColumn(QStringLiteral("UN."), kUnidade.left, kUnidade.width, QStringLiteral("UNIDADE"));
    r.numberColumn(QStringLiteral("QUANT."), kQuant.left, kQuant.width, QStringLiteral("QUANTIDADE"), kQuantityMask);
    r.moneyColumn(QStringLiteral("VLR. UNIT."), kUnitario.left, kUnitario.width, QStringLiteral("VALOR_UNITARIO"));
    r.moneyColumn(QStringLiteral("TOTAL"), kTotal.left, kTotal.width, QStringLiteral("VALOR_TOTAL"));

    report::Group& g = r.group(QStringLiteral("CATEGORIA"), [](const report::BandContext& c) {
        return QStringLiteral("CATEGORIA: ") + c.text(QStringLiteral("CATEGORIA")).trimmed();
    });
    g.header.setHeight(26);
    totals(r, r.groupFooter(g, QStringLiteral("SUBTOTAL DA CATEGORIA"), kTotalCaption.left, kTotalCaption.width));
    totals(r, r.summary(QStringLiteral("TOTAL GERAL"), kTotalCaption.left, kTotalCaption.width));

    // Cells are matched to these names by position, so addRow() below must keep the same order.
    // ORDEM is carried in the table without a column of its own, and CATEGORIA serves the group.
    report::Table t({QStringLiteral("ORDEM"), QStringLiteral("NFISCAL"), QStringLiteral("VENDEDOR"),
                     QStringLiteral("CODIGO"), QStringLiteral("PRODUTO"), QStringLiteral("UNIDADE"),
                     QStringLiteral("QUANTIDADE"), QStringLiteral("VALOR_UNITARIO"), QStringLiteral("VALOR_TOTAL"),
                     QStringLiteral("CATEGORIA")});
    for (const productssold::Line& l : lines)
        t.addRow({std::int64_t(l.ordem), orNull(l.nfiscal),
                  orNull(l.vendedor), l.codigo, l.produto,
                  l.unidade, l.quantidade, l.valorUnitario, l.valorTotal, l.categoria});
    r.report().setData(std::move(t));
}

void TFormProQ::ConfigurarFiltros(int caixaInicial, int caixaFinal, const QString& classe,
                                  const QString& codigoProduto, bool agrupado)
{
    if (!m_house)
        return;
    m_house->setFilterLine(QStringLiteral("CAIXAS: %1 A %2").arg(caixaInicial).arg(caixaFinal));
    const QString produto = codigoProduto.trimmed().isEmpty() ? QStringLiteral("TODOS") : codigoProduto.trimmed();
    // The three texts go into one arg() call, which fills all the places in a single pass, so a
    // "%2" inside a class name would be printed as it is.
    m_house->setSecondFilterLine(QStringLiteral("GRUPO: %1   PRODUTO: %2   AGRUPADO: %3")
                                     .arg(classe.trimmed(), produto,
                                          agrupado ? QStringLiteral("SIM") : QStringLiteral("NÃO")));
    // Both lines centred under the company; the range bold, the filters plain.
    report::Band& h = m_house->report().pageHeader;
    for (const char* name : {"Filtro", "Filtro2"}) {
        report::Element* e = h.find(QString::fromLatin1(name));
        QRect place = e->geometry();
        // Only the first line gets a new top. The second keeps the one it has, and both are
        // centred.
        if (qstrcmp(name, "Filtro") == 0)
            place.moveTop(79);
        e->move(place).center();
    }
    h.find(QStringLiteral("Filtro2"))->bold(false);
}
