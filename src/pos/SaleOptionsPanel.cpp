/*
 * Shows the sale's options: a choice of three price tables and two check boxes, for automatic sale
 * and for confirming quantity and price. A table choice is announced by the tableChosen signal,
 * while the boxes are read through getters. The boxes are loaded from CBarra.INI by readOptions
 * and written back shortly after the focus leaves either one. Turning on the confirm box by a
 * click needs a master's approval, asked through the callback given to the constructor.
 */
#include "pos/SaleOptionsPanel.h"

#include "kit/ChoiceBox.h"
#include "platform/text/SettingsFile.h"
#include "pos/FaturaShared.h"
#include "pos/SaleClose.h"
#include "store/AppPaths.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

using namespace fatura;

namespace pos {

namespace {

const QString kAutomaticSaleHint = QStringLiteral(
    "\r  Marcando venda automatica, apos inserir o codigo  \r  o computador efetuará automaticamente a venda, não "
    "\r  precisando teclar ENTER, reconhecendo o codigo digitado \r  ou capturado pelo leitor de codigo de barra\r");

QString flag(bool on)
{
    return on ? QStringLiteral("S") : QStringLiteral("N");
}

} // namespace

SaleOptionsPanel::SaleOptionsPanel(Confirm confirm, Tell tell, QWidget* parent)
    : QWidget(parent), m_confirm(std::move(confirm)), m_tell(std::move(tell))
{
    setObjectName(QStringLiteral("PanelOpcoes"));
    auto* options = new QHBoxLayout(this);
    options->setContentsMargins(0, 0, 0, 0);
    m_group = named(new QGroupBox(QStringLiteral(" Tabelas"), this), QStringLiteral("RadioGroup1"));
    auto* tables = new QVBoxLayout(m_group);
    m_tables = new QButtonGroup(m_group);
    const QStringList designTables = {QStringLiteral("  Varejo"), QStringLiteral("  Atacado"),
                                      QStringLiteral("  Promoção")};
    // The loop index serves as button id and array position at once, so tableIndex and
    // setTableIndex speak of the same table.
    for (int i = 0; i < 3; ++i) {
        m_tableButtons[i] = named(new QRadioButton(designTables[i], m_group), QStringLiteral("RadioTabela%1").arg(i));
        m_tables->addButton(m_tableButtons[i], i);
        tables->addWidget(m_tableButtons[i]);
    }
    // Checked before the signal is connected, so building the panel does not emit tableChosen.
    m_tableButtons[0]->setChecked(true);
    choiceGroup(m_tables);
    // A change of table toggles two buttons, one off and one on; only the one turned on is
    // reported, so listeners hear of it once.
    connect(m_tables, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            emit tableChosen(id);
    });
    options->addWidget(m_group);
    auto* boxes = new QVBoxLayout;
    m_automatic = named(new QCheckBox(QStringLiteral("F9 Venda Automatica"), this), QStringLiteral("CheckBox1"));
    m_confirmQuantity = named(new QCheckBox(QStringLiteral("F4 Conf. quant/valor"), this), QStringLiteral("CheckBox2"));
    m_automatic->setToolTip(kAutomaticSaleHint);
    boxes->addWidget(m_automatic);
    boxes->addWidget(m_confirmQuantity);
    options->addLayout(boxes);

    // clicked, not toggled: loading the options from CBarra.INI asks nothing.
    connect(m_confirmQuantity, &QCheckBox::clicked, this, &SaleOptionsPanel::confirmQuantityChanged);
    m_automatic->installEventFilter(this);
    m_confirmQuantity->installEventFilter(this);
}

int SaleOptionsPanel::tableIndex() const
{
    return m_tables->checkedId();
}

// An index outside 0 to 2 is ignored and the current table stays.
void SaleOptionsPanel::setTableIndex(int index)
{
    if (index >= 0 && index < 3)
        m_tableButtons[index]->setChecked(true);
}

QStringList SaleOptionsPanel::tableTitles() const
{
    QStringList titles;
    for (auto* b : m_tableButtons)
        titles << b->text();
    return titles;
}

// Titles beyond the third are dropped, and with fewer the remaining buttons keep their text. The
// choice returns to the first table, which emits tableChosen if another was selected.
void SaleOptionsPanel::showTableTitles(const QStringList& titles)
{
    for (int i = 0; i < titles.size() && i < 3; ++i)
        m_tableButtons[i]->setText(titles[i]);
    m_tableButtons[0]->setChecked(true);
}

bool SaleOptionsPanel::automaticSale() const
{
    return m_automatic->isChecked();
}

bool SaleOptionsPanel::confirmQuantity() const
{
    return m_confirmQuantity->isChecked();
}

void SaleOptionsPanel::toggleAutomaticSale()
{
    // toggle does not emit clicked, and this box needs no approval.
    m_automatic->toggle();
}

void SaleOptionsPanel::clickConfirmQuantity()
{
    // click, unlike toggle, emits clicked, so the shortcut asks for the master's approval just as
    // the mouse does.
    m_confirmQuantity->click();
}

void SaleOptionsPanel::readOptions()
{
    bool exists = false;
    const QStringList cbarra = settingsLines(QStringLiteral("CBarra.INI"), &exists);
    // With no file the boxes stay as they are.
    if (!exists)
        return;
    // The first line holds automatic sale and the second the confirm option, the order
    // writeOptions uses. A missing line reads as empty and, like anything but "S", turns the box
    // off.
    m_automatic->setChecked(cbarra.value(0).trimmed() == QLatin1String("S"));
    m_confirmQuantity->setChecked(cbarra.value(1).trimmed() == QLatin1String("S"));
}

QRect SaleOptionsPanel::optionsArea() const
{
    // The children's rectangles are in the panel's coordinates; translating by pos() gives the
    // area in those of the parent widget.
    return m_group->geometry().united(m_automatic->geometry()).united(m_confirmQuantity->geometry()).translated(pos());
}

void SaleOptionsPanel::confirmQuantityChanged(bool checked)
{
    // Confirming quantity and price is a master's choice, asked when the box is
    // turned on; passing it by Tab asks nothing.
    if (!checked || m_confirm(0, /*masterOnly=*/true))
        return;
    // setChecked emits no clicked, so taking the tick back does not call this slot again.
    m_confirmQuantity->setChecked(false);
    m_tell(kSupervisorRefusal);
}

void SaleOptionsPanel::writeOptions()
{
    QString error;
    // A failed write is only reported; the boxes keep their state for the running session.
    if (!writeSettingsFile(apppaths::settingsFile(QStringLiteral("CBarra.INI")),
                           {flag(automaticSale()), flag(confirmQuantity())}, &error))
        m_tell(QStringLiteral("Erro ao gravar CBarra.INI: ") + error);
}

bool SaleOptionsPanel::eventFilter(QObject* watched, QEvent* event)
{
    // Focus that moves to or from a message window is no leaving of a box.
    if ((watched == m_automatic || watched == m_confirmQuantity) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // Run after the focus has settled: the options file is written when a box is left.
            QTimer::singleShot(0, this, [this] {
                if (!m_stopped)
                    writeOptions();
            });
        }
    }
    // The event is only observed and goes on to the box, which still handles its own loss of
    // focus.
    return QWidget::eventFilter(watched, event);
}

} // namespace pos
