/*
 * Edits this terminal's receipt printing settings, which are held as a list of text lines. The
 * constructor loads the lines into m_loaded and showSetup() spreads them over the controls;
 * current() goes the other way, starting from m_loaded and replacing the lines that have a
 * control. confirmar() saves that result and then passes the same lines to the session, so the
 * running program follows the files without a second read. The texts of the fixed lists are part
 * of the format, because the first character of the selected entry is what gets written.
 */
#include "foundation/UnitSetCup.h"

#include "store/Session.h"

#include "kit/HouseColours.h"
#include "kit/uMensagem.h"
#include "platform/print/Printers.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Order and first letter both matter: showSetup() selects Sim as index 0 and Não as index 1, and
// current() stores S or N.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");

QComboBox* combo(const QString& name, const QStringList& items, bool editable, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->addItems(items);
    c->setEditable(editable);
    // Enter in an editable list would otherwise add the typed text as a new entry.
    if (editable)
        c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

QLabel* label(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// Shows `text` in an editable list: its entry when there is one, else as typed.
void showText(QComboBox* c, const QString& text)
{
    // A text that differs from an entry only in case counts as not found and keeps its stored
    // spelling. The same goes for a value the list does not offer, such as a font size typed by
    // hand.
    const int index = c->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        c->setCurrentIndex(index);
    else
        c->setEditText(text);
}

// Turns an entry into its stored form: "Sim" gives S and "2 Papel A4" gives 2. This suits
// one-character values only; an entry "10" would be stored as 1.
QString firstLetter(const QComboBox* c)
{
    return c->currentText().left(1);
}

} // namespace

TFormSetCup::TFormSetCup(Session& session, QWidget* parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FormSetCup"));
    setWindowTitle(QStringLiteral("Configuração do Cupom"));
    setModal(true);

    const HouseDialogFrame frame = buildHouseDialogFrame(this, QStringLiteral("Configuração do Cupom"));
    QWidget* content = frame.content;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 12, 16, 12);
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    layout->addLayout(grid);

    // Asked for once, because the same list fills the combo box and is handed to
    // CupomSetup::load() below.
    const QStringList destinations = CupomSetup::destinationChoices(installedPrinterNames());
    m_impressora = combo(QStringLiteral("ComboImpressora"), destinations, true, content);
    m_porta = new QLineEdit(content);
    m_porta->setObjectName(QStringLiteral("EditPorta"));
    m_fonte = combo(QStringLiteral("ComboFonte"), CupomSetup::fontSizes(), true, content);
    m_modo = combo(QStringLiteral("ComboModo"), {QStringLiteral("1 cupom"), QStringLiteral("2 Papel A4")}, false, content);
    // The entries 0 to 7 stand in order, so the value equals the index, which showSetup() relies
    // on.
    QStringList advances;
    for (int i = 0; i <= 7; ++i)
        advances << QString::number(i);
    m_avanco = combo(QStringLiteral("ComboAvanco"), advances, false, content);
    m_pularLinha = combo(QStringLiteral("ComboPularLinha"), {kSim, kNao}, false, content);
    m_estoque = combo(QStringLiteral("ComboVerificaEstoque"), {kSim, kNao}, false, content);
    m_cliente = combo(QStringLiteral("ComboDadosCliente"), {kSim, kNao}, false, content);
    // These lists change only by choosing, never by typing.
    for (QComboBox* c : {m_modo, m_avanco, m_pularLinha, m_estoque, m_cliente})
        c->installEventFilter(this);

    int row = 0;
    grid->addWidget(label(QStringLiteral("Selecione uma Impressora"), content), row, 0);
    grid->addWidget(m_impressora, row++, 1);
    grid->addWidget(label(QStringLiteral("Porta"), content), row, 0);
    grid->addWidget(m_porta, row++, 1);
    grid->addWidget(label(QStringLiteral("Tamanho da fonte cupom"), content), row, 0);
    grid->addWidget(m_fonte, row++, 1);
    grid->addWidget(label(QStringLiteral("Modo de Impressão"), content), row, 0);
    grid->addWidget(m_modo, row++, 1);
    grid->addWidget(label(QStringLiteral("1=[40 col/Mini Impressora]   2=[80 Col/Papel A4]"), content), row++, 1);
    grid->addWidget(label(QStringLiteral("Avanço papel"), content), row, 0);
    grid->addWidget(m_avanco, row++, 1);
    grid->addWidget(label(QStringLiteral("Pular linha"), content), row, 0);
    grid->addWidget(m_pularLinha, row++, 1);
    grid->addWidget(label(QStringLiteral("Verifica Estoque"), content), row, 0);
    grid->addWidget(m_estoque, row++, 1);
    grid->addWidget(label(QStringLiteral("Não permite a saida de produto com estoque\ninferior ou igual a zero"), content),
                    row++, 1);
    grid->addWidget(label(QStringLiteral("Imprimir Dados do Cliente no Cupom"), content), row, 0);
    grid->addWidget(m_cliente, row++, 1);
    layout->addStretch(1);

    auto* buttons = new QHBoxLayout;
    auto* confirmarBt = new QPushButton(QStringLiteral("Confirmar"), content);
    confirmarBt->setObjectName(QStringLiteral("BtConfirmar"));
    confirmarBt->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(confirmarBt);
    layout->addLayout(buttons);

    connect(confirmarBt, &QPushButton::clicked, this, [this] { confirmar(); });
    // Fires for typed text as well as for a picked entry, since this list is editable.
    connect(m_impressora, &QComboBox::currentTextChanged, this, [this] { updatePortField(); });

    resize(540, 440);

    // Opening the form already refreshes the session, so this takes effect even when the user
    // leaves without confirming.
    m_session.cupom = CfgCupomValues::load();
    m_loaded = CupomSetup::load(destinations);
    showSetup(m_loaded);
}

void TFormSetCup::showSetup(const CupomSetup& setup)
{
    const QStringList& l = setup.lines;
    showText(m_impressora, l[cupomini::Destination]);
    showText(m_fonte, l[cupomini::FontSize]);
    m_porta->setText(l[cupomini::Port]);
    // Everything except "1" selects the A4 entry, so an empty or unknown mode is stored as 2 at
    // the next confirmation.
    m_modo->setCurrentIndex(l[cupomini::PrintMode] == QLatin1String("1") ? 0 : 1);
    // Text that is not a number becomes 0, the first entry.
    m_avanco->setCurrentIndex(l[cupomini::PaperAdvance].toInt());
    m_pularLinha->setCurrentIndex(l[cupomini::SkipLine] == QLatin1String("S") ? 0 : 1);
    m_estoque->setCurrentIndex(l[cupomini::CheckStock] == QLatin1String("S") ? 0 : 1);
    m_cliente->setCurrentIndex(l[cupomini::CustomerData] == QLatin1String("S") ? 0 : 1);
    // Setting the printer above emits a signal only when the text changes, so the port field is
    // brought up to date here in any case.
    updatePortField();
}

void TFormSetCup::updatePortField()
{
    // Disabling the field keeps its text, and current() still reads it, so a port entered earlier
    // is saved along with a printer destination.
    m_porta->setEnabled(m_impressora->currentText() == cupomini::PortOutput);
}

CupomSetup TFormSetCup::current() const
{
    CupomSetup s = m_loaded;
    QStringList& l = s.lines;
    l[cupomini::CheckStock] = firstLetter(m_estoque);
    l[cupomini::CustomerData] = firstLetter(m_cliente);
    l[cupomini::PrintMode] = firstLetter(m_modo);
    l[cupomini::Destination] = m_impressora->currentText();
    l[cupomini::FontSize] = m_fonte->currentText();
    l[cupomini::SkipLine] = firstLetter(m_pularLinha);
    l[cupomini::Port] = m_porta->text();
    l[cupomini::PaperAdvance] = firstLetter(m_avanco);
    return s;
}

bool TFormSetCup::confirmar()
{
    const CupomSetup setup = current();
    const QString error = setup.save();
    // save() reports success as an empty text. On failure the session keeps the settings it had.
    if (!error.isEmpty()) {
        ShowMessageDialog(error, QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return false;
    }
    m_session.cupom = CfgCupomValues::fromLines(setup.lines);
    accept();
    return true;
}

// A list that is not editable jumps to the entry beginning with a typed letter; swallowing
// printable keys prevents such a change. Arrow keys carry no text and Enter yields a control
// character, so both pass, while Space counts as printable and is swallowed too.
bool TFormSetCup::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Combinations with Ctrl, Alt or Meta pass, so keyboard shortcuts keep working while one
        // of these lists has the focus.
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!shortcut && !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
