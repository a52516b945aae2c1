/*
 * Exports products to the fixed-width text file that the label scales import, and drives the
 * dialog that starts it. collect reads the priced products, turns each into a line through build,
 * and counts the refused ones by reason. exportar takes the group from the list, feeds the
 * progress of collect to the bar, writes the lines only once they are all gathered, and reports
 * the path with the numbers left out. A failed read therefore leaves the file on disk as it was.
 */
#include "foundation/UnitCargaBal.h"
#include "store/ProductRows.h"

#include "kit/UnitBiblioteca.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/text/Cp1252.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace scaleitemfile {

namespace {

// Expects text already trimmed. The limit of six digits also means that toInt in build cannot
// overflow, and the range test admits ASCII digits only, so signs and the digits of other scripts
// are refused.
bool isSixDigitCode(const QString& code)
{
    if (code.isEmpty() || code.size() > 6)
        return false;
    for (QChar c : code)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// The name as the file's code page holds it, one byte per character, so the
// fixed-width fields stay in place; line breaks and other control
// characters become blanks.
QString fileText(const QString& name)
{
    QString text = decodeCp1252(encodeCp1252(name));
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    return text;
}

} // namespace

// Checks code and price first, then joins fields of 5, 6, 6, 3, 50 and 201 characters, which add
// up to kLineLength. Code 42 at 12,50 gives 01030, 000042, 001250 and 010, then the name and the
// blanks. A refused product comes back with empty text and a reason, so the caller must look at
// leftOut before using the line.
Line build(const QString& code, const std::optional<Currency>& price, const QString& name)
{
    const QString trimmed = code.trimmed();
    if (!isSixDigitCode(trimmed))
        return {{}, LeftOut::Code};
    const Currency value = price.value_or(Currency());
    // In hundredths, 9.999,99 becomes 999999, the largest number six digits hold.
    const std::int64_t cents = value.toScaled(2);
    // A seventh digit or a minus sign would shift every field after the price.
    if (value.isNegative() || cents > 999999)
        return {{}, LeftOut::Price};
    QString line;
    line.reserve(kLineLength);
    line += QStringLiteral("01030");
    line += QStringLiteral("%1").arg(trimmed.toInt(), 6, 10, QLatin1Char('0'));
    line += QStringLiteral("%1").arg(cents, 6, 10, QLatin1Char('0'));
    line += QStringLiteral("010");
    line += PadRight(fileText(name), 50);
    line += QString(201, u' ');
    return {line, LeftOut::None};
}

// Keeps the order in which pricedProducts delivers the rows. The lines and the two counters
// together account for each row read.
Result collect(fb::Connection& db, std::optional<int> group, const std::function<void(int)>& progress)
{
    const std::vector<productrows::PricedProduct> rows = productrows::pricedProducts(db, group);
    Result result;
    result.lines.reserve(qsizetype(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
        const productrows::PricedProduct& r = rows[i];
        const Line line = build(r.codigo, r.valor, r.nome);
        switch (line.leftOut) {
        case LeftOut::None:
            result.lines << line.text;
            break;
        case LeftOut::Code:
            ++result.leftOutForCode;
            break;
        case LeftOut::Price:
            ++result.leftOutForPrice;
            break;
        }
        // Integer division rounds down: three products report 33, 66 and 100, so the last one
        // reaches 100. Without rows the loop is not entered, so there is neither a division by
        // zero nor a report.
        if (progress)
            progress(int((i + 1) * 100 / rows.size()));
    }
    return result;
}

} // namespace scaleitemfile

TFormCargaBal::TFormCargaBal(fb::Connection& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FormCargaBal"));
    const QString title = QStringLiteral("EXPORTAR ARQ PARA BALANCA MGV5");
    setWindowTitle(title);
    setModal(true);
    resize(460, 210);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, title);
    frame.outer->setObjectName(QStringLiteral("PanelBorda"));
    frame.titleBar->setObjectName(QStringLiteral("PanelTitulo"));
    frame.content->setObjectName(QStringLiteral("PanelConteudo"));
    auto* close = new QToolButton(frame.titleBar);
    close->setObjectName(QStringLiteral("BtFechar"));
    close->setText(QStringLiteral("X"));
    close->setToolTip(QStringLiteral("Fechar (Esc)"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"));
    frame.titleBar->layout()->addWidget(close);

    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(new QLabel(QStringLiteral("Grupo/Familia"), frame.content));
    m_grupo = new QComboBox(frame.content);
    m_grupo->setObjectName(QStringLiteral("ComboGrupo"));
    layout->addWidget(m_grupo);
    m_progress = new QProgressBar(frame.content);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    layout->addWidget(m_progress);

    auto* buttons = new QHBoxLayout;
    auto* imprimir = new QPushButton(QStringLiteral("&Imprimir"), frame.content);
    imprimir->setObjectName(QStringLiteral("BtImprimir"));
    auto* retornar = new QPushButton(QStringLiteral("&Retornar"), frame.content);
    retornar->setObjectName(QStringLiteral("BtRetornar"));
    // Leaves Enter to BtImprimir, the one push button here that stays auto-default.
    retornar->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(imprimir);
    buttons->addWidget(retornar);
    layout->addLayout(buttons);

    connect(imprimir, &QPushButton::clicked, this, &TFormCargaBal::exportar);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    // Made first in the title bar, Tab reaches it last.
    setTabOrder(retornar, close);

    loadGroups();
}

QString TFormCargaBal::filePath()
{
    return QDir(apppaths::baseFolder()).filePath(QStringLiteral("TXTITEM.TXT"));
}

void TFormCargaBal::loadGroups()
{
    // The group's code travels with its entry, so a code of more than five
    // digits still picks its own products.
    m_grupo->addItem(QStringLiteral("00000  -  TODOS"));
    try {
        for (const productrows::ProductGroup& g : productrows::productGroups(m_db))
            m_grupo->addItem(FormatRightAligned(QStringLiteral("00000"), 5, g.codigo) + QStringLiteral("  -  ") +
                                 g.nome,
                             int(g.codigo));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler os grupos de produtos."), e, this);
    }
    m_grupo->setCurrentIndex(0);
}

void TFormCargaBal::exportar()
{
    const QVariant code = m_grupo->currentData();
    const std::optional<int> group = code.isValid() ? std::optional(code.toInt()) : std::nullopt;
    m_progress->setValue(0);

    scaleitemfile::Result result;
    try {
        int shown = 0;
        // Called once per product, but the bar and the event loop are touched only when the whole
        // percentage changes: 5000 products cause 100 updates.
        result = scaleitemfile::collect(m_db, group, [&](int percent) {
            if (percent == shown)
                return;
            shown = percent;
            m_progress->setValue(percent);
            // Lets the bar repaint during the loop. User input is excluded, so a second click
            // cannot start another export inside this one.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler os produtos."), e, this);
        return;
    }

    const QString path = filePath();
    QString error;
    // Reached with an empty list too, when the group has no products or all of them were refused.
    if (!writeSettingsFile(path, result.lines, &error)) {
        ShowMessageDialog(QStringLiteral("Não foi possível gravar o arquivo %1.\n%2").arg(QDir::toNativeSeparators(path), error),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }

    QString message = QStringLiteral("Arquivo gravador - ") + QDir::toNativeSeparators(path);
    // Each count is mentioned only when it is not zero, so a complete export shows the path alone.
    if (result.leftOutForPrice > 0)
        message += QStringLiteral("\n%1 produto(s) não exportado(s): preço negativo ou acima de 9.999,99.")
                       .arg(result.leftOutForPrice);
    if (result.leftOutForCode > 0)
        message += QStringLiteral("\n%1 produto(s) não exportado(s): código que não é um número de até 6 dígitos.")
                       .arg(result.leftOutForCode);
    ShowMessageDialog(message, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
}
