#include "foundation/CommandIcons.h"
#include "foundation/RibbonCommands.h"
#include "foundation/UnitPrincipal.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/Ribbon.h"
#include "pos/FaturaCommands.h"
#include "pos/UnitFatura.h"
#include "store/AppPaths.h"
#include "store/TabPedido.h"
#include "support/ModalWatcher.h"
#include "support/StoreTest.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QHash>
#include <QImage>
#include <QPushButton>
#include <QToolButton>

using namespace testing_support;

namespace {

// What a control shows, reduced to pixels, so that two loads of one file compare equal.
QImage picture(const QIcon& icon)
{
    return icon.pixmap(32).toImage();
}

class CommandIcons : public StoreTest {};

TEST_F(CommandIcons, EveryRibbonAndBillingCommandShowsABuiltInIconOfItsOwn)
{
    // One row per command as the user meets it. Commands that run the same
    // window are the same action and may share an icon; the billing screen's
    // buttons that run a ribbon window without naming it say which here.
    const QHash<QString, QString> billingSameAsRibbon = {
        {QStringLiteral("SpeedButton17"), QStringLiteral("TFormAbrFec")},
        {QStringLiteral("SpeedButton18"), QStringLiteral("TFormDesp")},
        {QStringLiteral("SpeedButton19"), QStringLiteral("TFormFecha")},
    };
    struct Row {
        QString where;
        QString action;
        QString icon;
    };
    std::vector<Row> rows;
    for (const RibbonEntry& e : ribbonEntries())
        rows.push_back({e.tab + QStringLiteral(" / ") + e.caption, e.window, e.icon});
    for (const RibbonDropDown& d : ribbonDropDowns())
        rows.push_back({QStringLiteral("menu ") + d.caption, QStringLiteral("menu ") + d.caption, d.icon});
    for (const pos::FaturaCommand& c : pos::faturaCommands())
        rows.push_back({QStringLiteral("billing ") + c.button,
                        !c.window.isEmpty() ? c.window : billingSameAsRibbon.value(c.button, c.button), c.icon});

    QHash<QString, Row> firstWithIcon;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.where.toStdString() + " -> " + r.icon.toStdString());
        ASSERT_FALSE(r.icon.isEmpty());
        const QIcon icon = commandIcon(r.icon);
        ASSERT_FALSE(icon.isNull());
        EXPECT_TRUE(icon.availableSizes().contains(QSize(32, 32)));
        EXPECT_TRUE(icon.availableSizes().contains(QSize(48, 48)));
        EXPECT_FALSE(picture(icon).isNull());
        const auto seen = firstWithIcon.constFind(r.icon);
        if (seen == firstWithIcon.constEnd())
            firstWithIcon.insert(r.icon, r);
        else
            EXPECT_EQ(seen->action, r.action) << "shares its icon with " << seen->where.toStdString();
    }
    // Nothing else is built in: every command either names a file or fails above.
    EXPECT_TRUE(commandIcon(QStringLiteral("no-such-icon")).isNull());

    // The ribbon's buttons and menu items show their row's icon.
    {
        TFormPrincipal principal(context);
        for (const RibbonEntry& e : ribbonEntries()) {
            SCOPED_TRACE(e.caption.toStdString());
            const QAbstractButton* button = principal.ribbonButton(e.caption);
            const QAction* item = principal.ribbonMenuItem(e.caption);
            ASSERT_TRUE(button || item);
            EXPECT_EQ(picture(button ? button->icon() : item->icon()), picture(commandIcon(e.icon)));
        }
        for (const RibbonDropDown& d : ribbonDropDowns()) {
            const QToolButton* dropDown = nullptr;
            for (const QToolButton* b : principal.ribbon()->findChildren<QToolButton*>())
                if (b->menu() && b->toolTip() == d.caption)
                    dropDown = b;
            ASSERT_NE(dropDown, nullptr) << d.caption.toStdString();
            EXPECT_EQ(picture(dropDown->icon()), picture(commandIcon(d.icon))) << d.caption.toStdString();
        }
    }

    // So do the billing screen's buttons.
    // A confirmed receipt set-up, so that the screen opens without asking for one.
    ASSERT_TRUE(writeSettingsFile(apppaths::settingsFile(QStringLiteral("Cupom.INI")),
                                  {"N", "N", "J", "V", "S", "20", "S", "S", "2", "Visualizar", "10", "EDIT6", "Nao", "N",
                                   "LPT1", "0", "1", "10", "N"}));
    TFormFatura form(WindowContext{main, local, session, style});
    watcher.ignore(&form);
    for (const pos::FaturaCommand& c : pos::faturaCommands()) {
        const QPushButton* b = form.command(c.button);
        ASSERT_NE(b, nullptr) << c.button.toStdString();
        EXPECT_EQ(picture(b->icon()), picture(commandIcon(c.icon))) << c.button.toStdString();
    }
}

} // namespace
