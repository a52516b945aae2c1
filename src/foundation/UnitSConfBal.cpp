/*
 * Lets the user choose how the store's scale labels are laid out and whether they are read at all,
 * and keeps both answers in the company record. The constructor builds the radio buttons and then
 * calls load(), which checks the ones that match the stored values. From then on the buttons
 * themselves hold the state: chosenLayout() and useLabels() read them on demand, and confirmar()
 * writes what they return. A failed read leaves m_loaded false, which shuts off saving for the
 * life of the window.
 */
#include "foundation/UnitSConfBal.h"
#include "kit/ChoiceBox.h"
#include "store/Company.h"

#include "kit/HouseColours.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

const QStringList kLegend = {
    QStringLiteral("I = Indicativo Balança"),      QStringLiteral("C = Codigo do produto no sistema"),
    QStringLiteral("V = Valor resultante do peso"), QStringLiteral("P = Peso do produto"),
    QStringLiteral("D = Digito verificador"),
};

} // namespace

// The position of a text is the number that gets stored, so the entries must keep their order:
// picking the third one saves 2. Each pattern has 13 characters, so a longer product code leaves
// fewer digits for the value or weight: 1 + 4 + 7 + 1 against 1 + 6 + 5 + 1.
const QStringList& TFormSConfBal::layoutNames()
{
    static const QStringList names = {
        QStringLiteral("ICCCCVVVVVVVD  (codigo 4 digiros e valor na etiqueta)"),
        QStringLiteral("ICCCCCVVVVVVD (codigo 5 digiros e valor na etiqueta)"),
        QStringLiteral("ICCCCCCVVVVVD (codigo 6 digiros e valor na etiqueta)"),
        QStringLiteral("ICCCCPPPPPPPD(codigo 4 digiros e peso na etiqueta)"),
        QStringLiteral("ICCCCCPPPPPPD(codigo 5 digiros e peso na etiqueta)"),
        QStringLiteral("ICCCCCCPPPPPD(codigo 6 digiros e peso na etiqueta)"),
    };
    return names;
}

TFormSConfBal::TFormSConfBal(fb::Connection& db, QWidget* parent) : QDialog(parent), m_db(db)
{
    setObjectName(QStringLiteral("FormSConfBal"));
    setWindowTitle(QStringLiteral("Configuração da Etiqueta da Balança"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QString());
    frame.caption->setText(QStringLiteral(":: Configura Etiqueta Balança ::"));
    auto* layout = new QVBoxLayout(frame.content);
    layout->setContentsMargins(14, 12, 14, 12);

    auto* config = new QGroupBox(QStringLiteral("| Configuração"), frame.content);
    config->setObjectName(QStringLiteral("RadioConfiguracao"));
    auto* configLayout = new QVBoxLayout(config);
    auto* layoutGroup = new QButtonGroup(this);
    for (int i = 0; i < layoutNames().size(); ++i) {
        auto* r = new QRadioButton(layoutNames()[i], config);
        r->setObjectName(QStringLiteral("RadioConfig%1").arg(i));
        layoutGroup->addButton(r, i);
        configLayout->addWidget(r);
        // The list position equals the layout number, which chosenLayout() returns and load() uses
        // as an index.
        m_layouts << r;
    }
    choiceGroup(layoutGroup);
    auto* legend = new QLabel(kLegend.join(u'\n'), config);
    legend->setObjectName(QStringLiteral("LabelLegenda"));
    configLayout->addWidget(legend);
    layout->addWidget(config);

    auto* use = new QGroupBox(frame.content);
    use->setObjectName(QStringLiteral("RadioUsar"));
    auto* useLayout = new QHBoxLayout(use);
    auto* question = new QLabel(QStringLiteral("Lê a etiqueta gerada pela \nbalança?"), use);
    question->setObjectName(QStringLiteral("LabelPergunta"));
    useLayout->addWidget(question);
    // The parent is `use`, not `config`, which keeps these two apart from the layout buttons:
    // answering here does not clear the chosen layout.
    m_sim = new QRadioButton(QStringLiteral("Sim"), use);
    m_sim->setObjectName(QStringLiteral("RadioSim"));
    m_nao = new QRadioButton(QStringLiteral("Não"), use);
    m_nao->setObjectName(QStringLiteral("RadioNao"));
    useLayout->addWidget(m_sim);
    useLayout->addWidget(m_nao);
    choiceGroup({m_sim, m_nao}, use);
    useLayout->addStretch(1);
    layout->addWidget(use);

    auto* buttons = new QHBoxLayout;
    m_confirmar = new QPushButton(QStringLiteral("Confirmar"), frame.content);
    m_confirmar->setObjectName(QStringLiteral("BtConfirmar"));
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter could then press
    // one by accident.
    m_confirmar->setAutoDefault(false);
    auto* retornar = new QPushButton(QStringLiteral("Retornar"), frame.content);
    retornar->setObjectName(QStringLiteral("BtRetornar"));
    retornar->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(m_confirmar);
    buttons->addWidget(retornar);
    layout->addLayout(buttons);

    connect(m_confirmar, &QPushButton::clicked, this, &TFormSConfBal::confirmar);
    connect(retornar, &QPushButton::clicked, this, &QDialog::reject);

    ApplyHouseStyle(this, frame.outer, frame.content, frame.titleBar);
    // Has to follow the building of the widgets, since it checks radio buttons and may disable
    // m_confirmar.
    load();
    adjustSize();
}

void TFormSConfBal::load()
{
    std::optional<CompanyRow> company;
    try {
        company = readCompany(m_db);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler a configuração da etiqueta."), e, this);
        // Saving now would overwrite stored values that the user has never seen.
        m_confirmar->setEnabled(false);
        return;
    }
    m_loaded = true;
    int chosen = 0;
    QString use;
    if (company) {
        // An empty column counts as layout 0, just as a missing company record does.
        chosen = company->configBalanca.value_or(0);
        // Blanks around the letter would make the comparison with "S" below fail. That comparison
        // is case-sensitive, and any other text selects Não.
        use = company->usarBalanca.trimmed();
    }
    // A stored value outside the six layouts selects none, so it is never
    // silently replaced by one the store did not choose.
    if (chosen >= 0 && chosen < m_layouts.size())
        m_layouts[chosen]->setChecked(true);
    (use == QLatin1String("S") ? m_sim : m_nao)->setChecked(true);
}

int TFormSConfBal::chosenLayout() const
{
    for (int i = 0; i < m_layouts.size(); ++i)
        if (m_layouts[i]->isChecked())
            return i;
    // Reached, for example, when the stored number is 9 and the user has not picked a layout yet;
    // confirmar() refuses this value.
    return -1;
}

bool TFormSConfBal::useLabels() const
{
    return m_sim->isChecked();
}

void TFormSConfBal::confirmar()
{
    // The button is already disabled after a failed read; this also stops a call that does not
    // come from the button.
    if (!m_loaded)
        return;
    const int layout = chosenLayout();
    if (layout < 0) {
        ShowMessageDialog(QStringLiteral("Escolha a configuração da etiqueta."), QStringLiteral("ATENÇÃO"),
                          QStringLiteral("1"), this);
        return;
    }
    const fb::Params params = {{QStringLiteral("CONFIGBALANCA"), layout},
                               {QStringLiteral("USARBALANCA"), useLabels() ? QStringLiteral("S") : QStringLiteral("N")}};
    try {
        saveCompany(m_db, params);
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("A configuração da etiqueta não foi gravada."), e, this);
        return;
    }
    accept();
}
