/*
 * Shows a maximized launcher whose buttons come from one table, each naming the window it opens.
 * The constructor turns the table into buttons and remembers those that depend on the window
 * registry, so that refreshButtons can enable or disable them by what is registered at that
 * moment. A click passes the stored context on to the registry with this window as parent. The
 * registration function at the end supplies the counter itself and some of the windows it opens,
 * and has to run before those names can be found.
 */
#include "pos/UnitBalcao.h"

#include "foundation/UnitLcProd.h"
#include "foundation/UnitSetCup.h"
#include "kit/WindowRegistry.h"
#include "pos/UnitRelMDev.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace {

// One row of the button table. The window name is both the key looked up in the registry and, when
// empty, the mark of the closing button.
struct CounterButton {
    const char* name;
    const char* window; // empty: closes the counter window
    const char* hint;
    QStyle::StandardPixmap picture;
    int row;
    int column;
};

const CounterButton kButtons[] = {
    {"BitBtn1", "TFormOrcamento", "Pre-Venda", QStyle::SP_FileIcon, 0, 0},
    {"BitBtn4", "TFormAltOrcamento", "Altera Orcamento", QStyle::SP_FileDialogDetailedView, 0, 1},
    {"BitBtn3", "TFormSetCup", "Configuração do Cupom", QStyle::SP_FileDialogInfoView, 0, 2},
    {"BitBtn5", "TFormLcPro", "Localiza Produto", QStyle::SP_FileDialogContentsView, 1, 0},
    {"BitBtn6", "TFormOrdServ", "Ordem de serviço", QStyle::SP_FileDialogListView, 1, 1},
    {"BitBtn7", "TFormCliente", "Cadastro de clientes", QStyle::SP_DirHomeIcon, 1, 2},
    {"BitBtn2", "", "Sair", QStyle::SP_DialogCloseButton, 2, 0},
};

} // namespace

TFormbalcao::TFormbalcao(const WindowContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("Formbalcao"));
    setWindowTitle(QStringLiteral(".: Controle de Pedido Frente de Loja / Balcão :."));
    setModal(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);

    // Large picture buttons; a size in a sheet, as the house sheet sets button
    // heights, but each button's own: a sheet on this window would reach every
    // window opened over it and swell their buttons too.
    const QString largeButton =
        QStringLiteral("QPushButton { min-width: 104px; max-width: 104px; min-height: 96px; max-height: 96px; }");
    auto* layout = new QHBoxLayout(this);
    auto* grid = new QGridLayout;
    grid->setSpacing(10);
    for (const CounterButton& entry : kButtons) {
        auto* b = new QPushButton(this);
        b->setObjectName(QString::fromLatin1(entry.name));
        b->setIcon(style()->standardIcon(entry.picture));
        b->setIconSize(QSize(64, 64));
        b->setStyleSheet(largeButton);
        // In a dialog, push buttons are auto-default, so Enter would press one of them and open a
        // window unasked.
        b->setAutoDefault(false);
        b->setToolTip(QString::fromUtf8(entry.hint));
        b->setAccessibleName(QString::fromUtf8(entry.hint));
        grid->addWidget(b, entry.row, entry.column);
        // The handler below captures this string by value, because the loop variable is gone by
        // the time of the click.
        const QString window = QString::fromLatin1(entry.window);
        if (window.isEmpty()) {
            connect(b, &QPushButton::clicked, this, &QDialog::accept);
            // The closing button is left out of m_buttons, so refreshButtons never looks up its
            // empty name and never disables it.
            continue;
        }
        // The form opened here reads nothing back into the counter window.
        connect(b, &QPushButton::clicked, this, [this, window] { windowregistry::open(window, m_ctx, this); });
        m_buttons.append({b, window});
    }
    // The buttons stand in rows 0 to 2. The empty row 3 takes the spare height and keeps them at
    // the top; a further row of buttons would need this index moved.
    grid->setRowStretch(3, 1);
    layout->addLayout(grid);

    m_picture = new QLabel(this);
    m_picture->setObjectName(QStringLiteral("Image1"));
    m_picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    layout->addWidget(m_picture, 1);

    refreshButtons();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void TFormbalcao::refreshButtons()
{
    for (const auto& [button, window] : m_buttons)
        button->setEnabled(windowregistry::has(window));
}

void TFormbalcao::showEvent(QShowEvent* event)
{
    // The constructor has done this already, but a window may have been registered between
    // construction and showing.
    refreshButtons();
    QDialog::showEvent(event);
}

void TFormbalcao::keyPressEvent(QKeyEvent* event)
{
    // Closing this window ends the program: a stray Esc must not do it.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Other keys keep the dialog's usual handling. Only Esc is swallowed, since QDialog would
    // answer it with reject().
    QDialog::keyPressEvent(event);
}

void registerCounterWindows()
{
    // The form lives on the stack and exec() blocks, so the context and parent only have to last
    // until the window closes.
    windowregistry::add(QStringLiteral("TFormbalcao"), [](const WindowContext& ctx, QWidget* parent) {
        TFormbalcao form(ctx, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormRelMDev"), [](const WindowContext& ctx, QWidget* parent) {
        TFormRelMDev form(ctx, parent);
        form.exec();
    });
    // Foundation windows the counter opens; the product search's pick is not used here.
    if (!windowregistry::has(QStringLiteral("TFormLcPro")))
        windowregistry::add(QStringLiteral("TFormLcPro"), [](const WindowContext& ctx, QWidget* parent) {
            TFormLcPro form(ctx.main, parent);
            form.exec();
        });
    if (!windowregistry::has(QStringLiteral("TFormSetCup")))
        windowregistry::add(QStringLiteral("TFormSetCup"), [](const WindowContext& ctx, QWidget* parent) {
            TFormSetCup form(ctx.session, parent);
            form.exec();
        });
}
