/*
 * Lets the user choose the house colour and the menu accent, previews the colour on the dialog
 * itself and stores both on request. A preset button or the colour dialog ends in setChosen, which
 * records the colour and clicks a hidden button whose handler, preview, derives the lighter
 * background and repaints the panels. m_chosen and m_background are the working state and must
 * change together. aplicar previews once more, saves the company row, and only when that succeeds
 * updates the shared theme, emits coloursSaved and closes. Leaving by VOLTAR or the X, or a failed
 * save, does not touch the theme.
 */
#include "foundation/UnitConfCor.h"
#include "kit/ChoiceBox.h"
#include "store/Company.h"

#include "kit/HouseColours.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"
#include "platform/widgets/RoundedCorners.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QConicalGradient>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadialGradient>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Each channel moves `percent` of the way to white, rounded half to even.
QColor lightenColor(const QColor& colour, int percent)
{
    // Here n is the distance to white times the percentage, q the step in whole units and r the
    // remainder in hundredths. At 80 percent, channel 103 gives 152 * 80 = 12160, so q is 121 and
    // r is 60; q rounds up to 122 and the result is 225.
    auto channel = [percent](int c) {
        const int n = (255 - c) * percent;
        int q = n / 100;
        const int r = n % 100;
        // An exact half goes up only from an odd q, to its even neighbour. At 80 percent r is a
        // multiple of 20, so a half cannot occur there.
        if (r > 50 || (r == 50 && q % 2 != 0))
            ++q;
        // For a percentage from 0 to 100 the sum stays between c and 255, so the mask changes
        // nothing.
        return (c + q) & 0xFF;
    };
    const QColor rgb = colour.toRgb();
    return QColor(channel(rgb.red()), channel(rgb.green()), channel(rgb.blue()));
}

// The position in this list is both the button id in the radio group and the code written to
// CORMENU. Reordering the names would give stored codes another meaning; a new name belongs at the
// end.
const QStringList kAccentNames = {QStringLiteral("Azul"), QStringLiteral("Verde"), QStringLiteral("Laranja"),
                                  QStringLiteral("Roxo"), QStringLiteral("Amarelo")};

// Draws the hues around the centre, then lays a white disc over them that fades out towards the
// rim, so the colours grow stronger outwards.
QIcon colourWheel(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(size / 2.0, size / 2.0);
    QConicalGradient hues(centre, 0);
    // Seven stops make six steps of 60 degrees. The last wraps to hue 0, the same red as the
    // first, so the circle closes without a seam.
    for (int i = 0; i <= 6; ++i)
        hues.setColorAt(i / 6.0, QColor::fromHsv((i * 60) % 360, 255, 255));
    p.setPen(Qt::NoPen);
    p.setBrush(hues);
    // One pixel short of the edge leaves room for the antialiased rim.
    p.drawEllipse(centre, size / 2.0 - 1, size / 2.0 - 1);
    QRadialGradient white(centre, size / 2.0);
    white.setColorAt(0, Qt::white);
    white.setColorAt(1, Qt::transparent);
    p.setBrush(white);
    p.drawEllipse(centre, size / 2.0 - 1, size / 2.0 - 1);
    return QIcon(pixmap);
}

} // namespace

// Built once at the first call and then shared, so the returned reference stays valid. The values
// hold red in the low byte: 27887 is 108 * 256 + 239, that is red 239, green 108 and blue 0.
const std::vector<TFormConfCor::Preset>& TFormConfCor::presets()
{
    static const std::vector<Preset> list = {
        {QStringLiteral("Azul Petróleo"), QStringLiteral("BtAzulPetroleo"), 9726208},
        {QStringLiteral("Verde Esmeralda"), QStringLiteral("BtVerdeEsmeralda"), 8951296},
        {QStringLiteral("Verde Floresta"), QStringLiteral("BtVerdeFloresta"), 3308846},
        {QStringLiteral("Roxo Moderno"), QStringLiteral("BtRoxoModerno"), 12008039},
        {QStringLiteral("Laranja Queimado"), QStringLiteral("BtLaranjaQueimado"), 27887},
        {QStringLiteral("Vermelho Vinho"), QStringLiteral("BtVermelhoVinho"), 1842359},
        {QStringLiteral("Cinza Grafite"), QStringLiteral("BtCinzaGrafite"), 5195575},
        {QStringLiteral("Azul Ardósia"), QStringLiteral("BtAzulArdosia"), 15042590},
        {QStringLiteral("Índigo"), QStringLiteral("BtIndigo"), 11882815},
        {QStringLiteral("Azul Royal"), QStringLiteral("BtAzulRoyal"), 16736809},
    };
    return list;
}

// Blanks around the code are ignored. The ok flag is needed because toInt returns 0 for text that
// is no number, and 0 is a valid accent. A stored -1 parses but fails the range test, so it comes
// back as -1.
int TFormConfCor::menuAccentIndex(const QString& code)
{
    bool ok = false;
    const int index = code.trimmed().toInt(&ok);
    return ok && index >= 0 && index < int(kAccentNames.size()) ? index : -1;
}

// Builds the widgets, then takes the current colours from the theme and previews them. The
// connection of m_previewButton has to exist before the click near the end, or that click would do
// nothing. Both references are kept, so the connection and the theme must outlive the dialog.
TFormConfCor::TFormConfCor(fb::Connection& db, HouseTheme& style, QWidget* parent)
    : QDialog(parent), m_db(db), m_style(style)
{
    setObjectName(QStringLiteral("FormConfCor"));
    setWindowTitle(QStringLiteral("APARENCIA DO SISTEMA"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("APARENCIA DO SISTEMA"));
    m_outer = frame.outer;
    m_titleBar = frame.titleBar;
    m_content = frame.content;

    auto* close = new QToolButton(m_titleBar);
    close->setObjectName(QStringLiteral("BtFechar"));
    close->setText(QStringLiteral("X"));
    close->setAutoRaise(true);
    close->setStyleSheet(QStringLiteral("QToolButton { color: white; font-weight: bold; }"));
    m_titleBar->layout()->addWidget(close);

    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(12, 12, 12, 12);
    auto* prompt = new QLabel(QStringLiteral("Personalize a cor"), m_content);
    prompt->setObjectName(QStringLiteral("LabelPersonalize"));
    QFont bold = prompt->font();
    bold.setBold(true);
    prompt->setFont(bold);
    layout->addWidget(prompt);

    auto* middle = new QHBoxLayout;
    auto* presetGrid = new QGridLayout;
    int i = 0;
    for (const Preset& preset : presets()) {
        auto* b = new QPushButton(preset.caption, m_content);
        b->setObjectName(preset.objectName);
        b->setAutoDefault(false);
        b->setMinimumWidth(140);
        b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: white; }")
                             .arg(colorFromWindows(preset.windowsValue).name()));
        // The handler runs long after this loop has ended, so it keeps its own copy of the number.
        const std::uint32_t value = preset.windowsValue;
        connect(b, &QPushButton::clicked, this, [this, value] { setChosen(colorFromWindows(value)); });
        // Five to a column, filled downwards: the eighth preset, with i at 7, lands in row 2 of
        // column 1.
        presetGrid->addWidget(b, i % 5, i / 5);
        ++i;
    }
    middle->addLayout(presetGrid);

    auto* side = new QVBoxLayout;
    m_picturePanel = new QFrame(m_content);
    m_picturePanel->setObjectName(QStringLiteral("PanelImagem"));
    m_picturePanel->setFixedSize(84, 84);
    auto* pictureLayout = new QVBoxLayout(m_picturePanel);
    pictureLayout->setContentsMargins(6, 6, 6, 6);
    m_picture = new QToolButton(m_picturePanel);
    m_picture->setObjectName(QStringLiteral("ImagemCor"));
    m_picture->setIcon(colourWheel(64));
    m_picture->setIconSize(QSize(64, 64));
    m_picture->setAutoRaise(true);
    m_picture->setToolTip(QStringLiteral("Escolher outra cor"));
    pictureLayout->addWidget(m_picture);
    side->addWidget(m_picturePanel, 0, Qt::AlignHCenter);

    m_editCor = new QLineEdit(m_content);
    m_editCor->setObjectName(QStringLiteral("EditCor"));
    // Disabled, as is m_editFundo below: both only display a colour as text, and their contents
    // are not read back.
    m_editCor->setEnabled(false);
    side->addWidget(m_editCor);
    m_editFundo = new QLineEdit(m_content);
    m_editFundo->setObjectName(QStringLiteral("EditFundo"));
    m_editFundo->setEnabled(false);
    side->addWidget(m_editFundo);
    side->addStretch(1);
    middle->addLayout(side);
    layout->addLayout(middle);

    auto* menuBox = new QGroupBox(QStringLiteral("Cor do Menu"), m_content);
    menuBox->setObjectName(QStringLiteral("RadioGroupMenu"));
    auto* menuLayout = new QGridLayout(menuBox);
    m_menu = new QButtonGroup(this);
    for (int index = 0; index < int(kAccentNames.size()); ++index) {
        auto* r = new QRadioButton(kAccentNames[index], menuBox);
        r->setObjectName(QStringLiteral("RadioMenu%1").arg(index));
        // With the index as id, checkedId() gives the accent code directly, and -1 while no button
        // is checked.
        m_menu->addButton(r, index);
        // Two columns, filled down the first one.
        menuLayout->addWidget(r, index % 3, index / 3);
    }
    choiceGroup(m_menu);
    layout->addWidget(menuBox);

    auto* buttons = new QHBoxLayout;
    auto* aplicarBt = new QPushButton(QStringLiteral("APLICAR/GRAVAR"), m_content);
    aplicarBt->setObjectName(QStringLiteral("BtAplicar"));
    auto* voltarBt = new QPushButton(QStringLiteral("VOLTAR"), m_content);
    voltarBt->setObjectName(QStringLiteral("BtVoltar"));
    // Hidden and in no layout, this button is the common way into preview: click() emits clicked
    // on a hidden button too, as long as it is enabled.
    m_previewButton = new QPushButton(m_content);
    m_previewButton->setObjectName(QStringLiteral("BtPreview"));
    m_previewButton->hide();
    for (QPushButton* b : {aplicarBt, voltarBt, m_previewButton})
        b->setAutoDefault(false);
    buttons->addWidget(aplicarBt);
    buttons->addStretch(1);
    buttons->addWidget(voltarBt);
    layout->addLayout(buttons);

    connect(m_previewButton, &QPushButton::clicked, this, &TFormConfCor::preview);
    connect(m_picture, &QToolButton::clicked, this, &TFormConfCor::pickColour);
    connect(aplicarBt, &QPushButton::clicked, this, &TFormConfCor::aplicar);
    connect(voltarBt, &QPushButton::clicked, this, &QDialog::reject);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);

    m_background = m_style.colours().background;
    m_editFundo->setText(windowsColorText(m_background));
    m_chosen = m_style.colours().title;
    m_editCor->setText(windowsColorText(m_chosen));
    // The background is always derived again from the chosen colour, so a
    // stored background that differs from it is replaced on screen.
    m_previewButton->click();
    adjustSize();
}

void TFormConfCor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    centreOnMainWindow(this);
}

void TFormConfCor::setChosen(const QColor& colour)
{
    // A colour picked in another model, such as HSV, becomes plain RGB before it is shown,
    // previewed and stored.
    m_chosen = colour.toRgb();
    m_editCor->setText(windowsColorText(m_chosen));
    m_previewButton->click();
}

// Starts from m_chosen each time and not from the previous background, so repeated previews do not
// lighten it further.
void TFormConfCor::preview()
{
    m_background = lightenColor(m_chosen, 80);
    paintHouseBackground(m_content, m_background);
    paintHouseBackground(m_outer, m_chosen);
    paintHouseBackground(m_titleBar, m_chosen);
    m_editFundo->setText(windowsColorText(m_background));
    RoundPanelCorners(m_picturePanel, 20, true, 1, Qt::black);
    RoundPanelCorners(m_outer, 20, true, 1, Qt::black);
    RoundFormCorners(this, 20, true, 1, Qt::black);
    update();
}

void TFormConfCor::pickColour()
{
    QColorDialog dialog(m_chosen, this);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    // Qt's own dialog, so it looks and behaves the same on every desktop.
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    // Cancelling leaves m_chosen as it was and only runs the preview again with it.
    if (dialog.exec() == QDialog::Accepted && dialog.selectedColor().isValid())
        setChosen(dialog.selectedColor());
    else
        m_previewButton->click();
}

void TFormConfCor::aplicar()
{
    m_previewButton->click();

    // No accent chosen keeps the one in use: the radio group always opens
    // empty, and the store's earlier choice must not be lost at the next start.
    QString accent;
    // A checked button wins; otherwise a valid accent already in the theme is kept; otherwise -1
    // is stored, which menuAccentIndex reads as none.
    if (m_menu->checkedId() >= 0)
        accent = QString::number(m_menu->checkedId());
    else if (menuAccentIndex(m_style.colours().menuAccent) >= 0)
        accent = m_style.colours().menuAccent.trimmed();
    else
        accent = QStringLiteral("-1");

    const QString chosenText = windowsColorText(m_chosen);
    const QString backgroundText = windowsColorText(m_background);
    // The chosen colour is stored twice, as CORBORDA and CORTITULO; CORFUNDO gets the derived one.
    const fb::Params params = {{QStringLiteral("CORBORDA"), chosenText},
                               {QStringLiteral("CORFUNDO"), backgroundText},
                               {QStringLiteral("CORTITULO"), chosenText},
                               {QStringLiteral("CORMENU"), accent}};
    try {
        saveCompany(m_db, params);
    } catch (const fb::Error& e) {
        // The window stays open with the choice intact, so the user can try again.
        ShowErrorDialog(QStringLiteral("As cores não foram gravadas."), e, this);
        return;
    }

    // The theme changes before the signal, so a receiver that reads it finds the new colours.
    // accept comes last, so an accepted dialog means that the row was saved.
    m_style.setColours({m_chosen, m_background, m_chosen, accent});
    emit coloursSaved();
    accept();
}
