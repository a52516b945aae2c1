/*
 * Lays out the seller commission report: the columns of a sale line, a heading and subtotal for
 * each seller, and a grand total. The constructor defines the whole layout on a HouseReport that
 * the object owns. Configurar then adds the filter line, and takeReport passes ownership to the
 * caller, so that call comes last. The column spans are shared by the detail lines and the totals,
 * which keeps the sums under their columns.
 */
#include "finance/UnitComissaoQui.h"

#include "kit/UnitBiblioteca.h"

namespace {

// Across the 980 of a Letter landscape band.
constexpr ColumnSpan kCaixa{8, 48};
// Each column starts 5 units after the previous one ends: 8 + 48 + 5 = 61, then 61 + 68 + 5 = 134.
// Widening one means moving all those to its right.
constexpr ColumnSpan kData{61, 68};
constexpr ColumnSpan kCupom{134, 80};
constexpr ColumnSpan kCodigo{219, 102};
constexpr ColumnSpan kProduto{326, 320};
constexpr ColumnSpan kQuant{651, 62};
constexpr ColumnSpan kVenda{718, 92};
constexpr ColumnSpan kPercentual{815, 60};
constexpr ColumnSpan kComissao{880, 92};
// Tests the last column alone, which ends at 880 + 92 = 972. An overlap between two columns
// further left would still compile.
static_assert(kComissao.right() <= kLetterLandscapeBand);

const QString kQuantityMask = QStringLiteral("#,##0.###");

QString sellerHeading(const report::BandContext& c)
{
    const QString name = c.text(QStringLiteral("VENDEDOR_NOME")).trimmed();
    // Pads the seller number with zeros to six digits, so 42 prints as 000042. A longer number
    // prints whole, and a text that is not a number prints as 000000.
    return QStringLiteral("VENDEDOR %1 - %2")
        .arg(c.text(QStringLiteral("VENDEDOR")).toLongLong(), 6, 10, QLatin1Char('0'))
        .arg(name.isEmpty() ? QStringLiteral("VENDEDOR NÃO CADASTRADO") : name);
}

// The quantity, net and commission totals of a footer or the summary.
void totals(HouseReport& r, report::Band& band)
{
    r.total(band, QStringLiteral("QUANTIDADE"), kQuant.left, kQuant.width, kQuantityMask);
    r.total(band, QStringLiteral("VENDA_LIQUIDA"), kVenda.left, kVenda.width);
    r.total(band, QStringLiteral("COMISSAO"), kComissao.left, kComissao.width);
}

} // namespace

TFormComissaoQui::TFormComissaoQui(const QString& companyName)
    : m_house(std::make_unique<HouseReport>(QStringLiteral("RELATÓRIO DE COMISSÃO DE VENDEDORES"),
                                            report::Paper::Letter, report::Orientation::Landscape))
{
    HouseReport& r = *m_house;
    r.setCompanyName(companyName);
    r.report().name = QStringLiteral("Relatório de comissão de vendedores");
    r.report().printIfEmpty = false;
    r.report().pageHeader.setHeight(105);
    r.report().columnHeader.setHeight(26);
    r.report().detail.setHeight(23);

    r.textColumn(QStringLiteral("CAIXA"), kCaixa.left, kCaixa.width, QStringLiteral("CAIXA")).mask(QStringLiteral("0"));
    r.textColumn(QStringLiteral("DATA"), kData.left, kData.width, QStringLiteral("DATA_MOVIMENTO"))
        .mask(QStringLiteral("dd/MM/yyyy"));
    r.textColumn(QStringLiteral("CUPOM"), kCupom.left, kCupom.width, QStringLiteral("NFISCAL")).mask(QStringLiteral("0"));
    r.textColumn(QStringLiteral("CÓDIGO"), kCodigo.left, kCodigo.width, QStringLiteral("CODIGO"));
    r.textColumn(QStringLiteral("PRODUTO / SERVIÇO"), kProduto.left, kProduto.width, QStringLiteral("DESCRICAO"));
    r.numberColumn(QStringLiteral("QUANT."), kQuant.left, kQuant.width, QStringLiteral("QUANTIDADE"), kQuantityMask);
    r.moneyColumn(QStringLiteral("VENDA LÍQ."), kVenda.left, kVenda.width, QStringLiteral("VENDA_LIQUIDA"));
    // The percentage is turned into text here to carry its sign, hence the empty mask at the end.
    // It is left out of totals because adding rates has no meaning.
    r.numberColumn(
        QStringLiteral("COM. %"), kPercentual.left, kPercentual.width,
        [](const report::BandContext& c) -> report::Value {
            return formatNumber(QStringLiteral("0.00"), c.money(QStringLiteral("PERCENTUAL"))) + u'%';
        },
        QString());
    r.moneyColumn(QStringLiteral("COMISSÃO"), kComissao.left, kComissao.width, QStringLiteral("COMISSAO")).bold();

    report::Group& seller = r.group(QStringLiteral("VENDEDOR"), &sellerHeading);
    // The caption uses the product column's span, which leaves the quantity and money columns free
    // for the sums.
    totals(r, r.groupFooter(seller, QStringLiteral("SUBTOTAL DO VENDEDOR:"), kProduto.left, kProduto.width));
    totals(r, r.summary(QStringLiteral("TOTAL GERAL:"), kProduto.left, kProduto.width));
}

void TFormComissaoQui::Configurar(const QString& filtros)
{
    // After takeReport the pointer is null and the call does nothing.
    if (m_house)
        m_house->setFilterLine(filtros);
}
