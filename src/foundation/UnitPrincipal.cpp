/*
 * Takes the program from the sign-in to its main window and runs the commands of that window's
 * ribbon. signInThenBuildMainWindow fills the shared session first and builds the window
 * afterwards; the first showEvent then leaves the user on the ribbon or queues the single screen
 * of a restricted profile. Ribbon clicks meet in runCommand, which checks the entry's access rule
 * before it runs an action here or opens a window by name through the registry. Context and
 * session are held by reference, so a new terminal number or new colours reach later commands
 * without being passed on.
 */
#include "foundation/UnitPrincipal.h"
#include "store/Customers.h"
#include "store/ProductRows.h"

#include "foundation/CommandIcons.h"
#include "foundation/Login.h"
#include "foundation/UnSenha.h"
#include "foundation/UnitAbrFec.h"
#include "foundation/UnitAcessos.h"
#include "foundation/UnitCargaBal.h"
#include "foundation/UnitConfCor.h"
#include "foundation/UnitEmpresa.h"
#include "foundation/UnitLimpa.h"
#include "foundation/UnitManSen.h"
#include "foundation/UnitSetupRede.h"
#include "kit/HouseColours.h"
#include "kit/UnitBiblioteca.h"
#include "kit/WindowRegistry.h"
#include "kit/uMensInput.h"
#include "kit/uMensagem.h"
#include "platform/text/SettingsFile.h"
#include "platform/widgets/PageKeys.h"
#include "platform/widgets/Ribbon.h"
#include "store/AppPaths.h"
#include "store/Session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScopeGuard>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Content for a PORTA.INI that does not exist yet. The values carry no keys, so their order is
// what tells them apart.
const QStringList kPortaDefaults = {QStringLiteral("COM1"), QStringLiteral("2400"), QStringLiteral("0"),
                                    QStringLiteral("7"),    QStringLiteral("1"),    QStringLiteral("N")};

// The comparison is on the exact text: "0", an empty code and anything else outside "1" to "4" end
// at blue, so a caller gets a usable colour for any setting.
QColor accentColour(const QString& code)
{
    if (code == QLatin1String("1"))
        return QColor(0x38, 0x76, 0x1D); // green
    if (code == QLatin1String("2"))
        return QColor(0xC5, 0x5A, 0x11); // orange
    if (code == QLatin1String("3"))
        return QColor(0x70, 0x30, 0xA0); // purple
    if (code == QLatin1String("4"))
        return QColor(0xBF, 0x90, 0x00); // yellow
    return QColor(0x2F, 0x54, 0x96);     // blue
}

} // namespace

// The order of the tests is the rule. A master reaches the ribbon even with a restricting
// permission set, and a user holding both restrictions gets billing, because that test comes
// first. Only a capital "S" counts as master.
StartRoute routeFor(const QString& master, int permissions)
{
    if (master == QLatin1String("S"))
        return StartRoute::Ribbon;
    if (hasPermission(permissions, perm::SomenteVenda))
        return StartRoute::Billing;
    if (hasPermission(permissions, perm::SomenteBalcao))
        return StartRoute::Counter;
    return StartRoute::Ribbon;
}

// A picture that already fits comes back unchanged and is never enlarged; this also returns a 0 by
// 0 size before any division.
QSize centralPictureSize(const QSize& original)
{
    // Fits the picture in 1024 by 768 without distorting it.
    if (original.width() <= 1024 && original.height() <= 768)
        return original;
    // The smaller ratio has to win, or the other side would pass its limit. For 2048 by 1000 the
    // ratios are 0.5 and 0.768, and 0.5 gives 1024 by 500; with 0.768 the width would still be
    // 1573.
    const double factor = std::min(1024.0 / original.width(), 768.0 / original.height());
    return QSize(std::min(1024, qRound(original.width() * factor)), std::min(768, qRound(original.height() * factor)));
}

// Builds the widgets without showing any session data: startSignedIn adds the picture, the colours
// and the terminal number, and showEvent the status text. buildRibbon comes last because it needs
// m_ribbon.
TFormPrincipal::TFormPrincipal(const WindowContext& ctx, QWidget* parent)
    : QMainWindow(parent), m_ctx(ctx), m_session(ctx.session)
{
    setObjectName(QStringLiteral("FormPrincipal"));
    setWindowTitle(QStringLiteral("Vendiro 26"));
    resize(1366, 768);
    m_ctx.style.holdFor(this);
    InstallPageKeys(this);

    // Closing the window alone need not end the program, so the event loop is told to stop as
    // well. That call works only while the loop is running.
    endProgram = [this] {
        close();
        QCoreApplication::exit(0);
    };
    confirm = [this](int bit, bool masterOnly) {
        return confirmOperation(m_ctx.main, bit, masterOnly, this);
    };
    choosePicture = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Imagem central"), QString(),
            QStringLiteral("All (*.jpg *.jpeg *.bmp);;JPEG Image File (*.jpg);;Bitmaps (*.bmp);;JPEG Image File (*.jpeg)"));
    };

    // The picture has the stretch factor, so it takes the height the ribbon leaves over.
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    m_ribbon = new Ribbon(central);
    layout->addWidget(m_ribbon);
    m_picture = new QLabel(central);
    m_picture->setObjectName(QStringLiteral("ImagemCentral"));
    m_picture->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_picture, 1);
    setCentralWidget(central);

    // The wait panel is a child of the central widget but is not in its layout, so it floats over
    // the picture. It therefore needs setWaitVisible to size and centre it, and must be hidden
    // here or it would appear together with the window.
    m_wait = new QFrame(central);
    m_wait->setObjectName(QStringLiteral("PanelAguarde"));
    auto* waitLayout = new QVBoxLayout(m_wait);
    auto* waitText = new QLabel(QStringLiteral("A G U A R D E . . ."), m_wait);
    QFont f = waitText->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    waitText->setFont(f);
    waitLayout->addWidget(waitText);
    m_progress = new QProgressBar(m_wait);
    m_progress->setRange(0, 100);
    waitLayout->addWidget(m_progress);
    m_wait->hide();

    statusBar()->setObjectName(QStringLiteral("dxStatusBar1"));
    m_statusText = new QLabel(statusBar());
    m_statusText->setObjectName(QStringLiteral("StatusTexto"));
    statusBar()->addWidget(m_statusText, 1);

    buildRibbon();
}

// Goes through the tabs and, for each, through the whole entry list, so the order of that list
// decides the order of the commands inside a group. Each command is stored with its entry in
// m_commands, which refreshCommands and the caption lookups search later.
void TFormPrincipal::buildRibbon()
{
    QString lastGroupKey;
    for (const QString& tab : ribbonTabs()) {
        QWidget* page = m_ribbon->addPage(tab);
        // All groups of the tab are made before its entries are placed, so their order comes from
        // ribbonGroups and not from the first entry that uses them.
        QHash<QString, QWidget*> groups;
        for (const QString& g : ribbonGroups(tab))
            groups.insert(g, m_ribbon->addGroup(page, g));
        // Kept per tab: the same drop-down caption on two tabs gives two separate buttons.
        QHash<QString, QToolButton*> dropDowns;
        for (const RibbonEntry& e : ribbonEntries()) {
            if (e.tab != tab)
                continue;
            QWidget* group = groups.value(e.group);
            // The number runs on across tabs and counts menu items and buttons alike, starting at
            // 1. Inserting an entry therefore renames the commands after it.
            const QString name = QStringLiteral("dxBarLargeButton%1").arg(m_commands.size() + 1);
            if (!e.dropDown.isEmpty()) {
                // The lookup inserts an empty slot on first use, and the reference lets the new
                // button be stored in it. The slot is already counted when the name is made, so
                // the first drop-down of a tab is dxBarSubItem1.
                QToolButton*& drop = dropDowns[e.dropDown];
                if (!drop) {
                    drop = m_ribbon->addDropDown(group, QStringLiteral("dxBarSubItem%1").arg(dropDowns.size()), e.dropDown);
                    for (const RibbonDropDown& d : ribbonDropDowns())
                        if (d.caption == e.dropDown)
                            drop->setIcon(commandIcon(d.icon));
                }
                QAction* item = m_ribbon->addMenuItem(drop, name, e.caption);
                item->setIcon(commandIcon(e.icon));
                // The handler keeps its own copy of the entry, since it runs long after this loop
                // has ended.
                connect(item, &QAction::triggered, this, [this, e] { runCommand(e); });
                m_commands.append({item, e});
            } else {
                QToolButton* b = m_ribbon->addButton(group, name, e.caption);
                b->setIcon(commandIcon(e.icon));
                connect(b, &QToolButton::clicked, this, [this, e] { runCommand(e); });
                m_commands.append({b, e});
            }
        }
    }
    refreshCommands();
}

void TFormPrincipal::refreshCommands()
{
    // Menu items are actions and the others are buttons. Their common base, QObject, has no
    // enabled state, so the casts find out which kind each one is.
    for (const auto& [object, entry] : m_commands) {
        const bool available = ribbonEntryAvailable(entry);
        if (auto* action = qobject_cast<QAction*>(object))
            action->setEnabled(available);
        else if (auto* button = qobject_cast<QAbstractButton*>(object))
            button->setEnabled(available);
    }
}

// A menu item with the same caption is passed over and the search goes on to a later button. The
// result is null when no button carries the caption.
QAbstractButton* TFormPrincipal::ribbonButton(const QString& caption) const
{
    for (const auto& [object, entry] : m_commands)
        if (entry.caption == caption)
            if (auto* b = qobject_cast<QAbstractButton*>(object))
                return b;
    return nullptr;
}

// The counterpart of ribbonButton for entries inside drop-downs; a plain button with the caption
// is passed over, and null means no menu item has it.
QAction* TFormPrincipal::ribbonMenuItem(const QString& caption) const
{
    for (const auto& [object, entry] : m_commands)
        if (entry.caption == caption)
            if (auto* a = qobject_cast<QAction*>(object))
                return a;
    return nullptr;
}

// Empty until the window is first shown, because showEvent composes the text.
QString TFormPrincipal::statusText() const
{
    return m_statusText->text();
}

void TFormPrincipal::applyAccent()
{
    m_ribbon->setAccent(accentColour(m_ctx.style.colours().menuAccent));
}

// An unreadable file clears the picture instead of leaving the previous one. No orientation
// handling is needed for a copy stored by changeCentralPicture, which is saved already turned.
void TFormPrincipal::showCentralPicture(const QString& path)
{
    QImageReader reader(path);
    const QImage image = reader.read();
    m_picture->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image));
}

// The number is kept in two forms: for a file containing "007" the session gets 7 and the caller
// gets "007" for the caption. Empty, non-numeric or negative text gives 1 and "01".
QString prepareRun(Session& session)
{
    QString terminal = QStringLiteral("01");
    const QString written = ReadSettingLine(apppaths::terminalFileToRead(), 0);
    bool numeric = false;
    const int number = written.toInt(&numeric);
    if (numeric && number >= 0)
        terminal = written;
    session.terminal = terminal.toInt();

    QApplication::setApplicationDisplayName(QStringLiteral("Vendiro 26"));

    const QString porta = apppaths::settingsFile(QStringLiteral("PORTA.INI"));
    // Only a missing file is written, so settings already made for the port survive each start.
    if (!QFileInfo::exists(porta))
        writeSettingsFile(porta, kPortaDefaults);
    return terminal;
}

void readStoreColours(const WindowContext& ctx, QWidget* parent)
{
    try {
        // A failing read throws before setColours is reached, which is what leaves the old colours
        // in place. Exceptions other than fb::Error pass on to the caller.
        ctx.style.setColours(readHouseColours(ctx.main));
    } catch (const fb::Error& e) {
        ShowErrorDialog(QStringLiteral("Não foi possível ler as cores da empresa."), e, parent);
    }
}

// Blocks until the sign-in window closes. The session is written only after both refusals have
// been ruled out, so a cancelled sign-in does not alter it. A user name made of blanks also counts
// as not signed in.
bool signInOn(const WindowContext& ctx, QWidget* parent, DatabaseOpening* opening)
{
    TFormProtecao form(ctx.main, parent, opening);
    // Without the main window above it, the sign-in holds the style itself.
    ctx.style.holdFor(&form);
    form.paintColours();
    form.exec();
    if (form.terminateRequested() || form.found() != QLatin1String("S"))
        return false;
    Session& session = ctx.session;
    session.user = form.userName();
    session.master = form.userMaster();
    session.permissions = form.userPermissions();
    session.company = form.company();
    session.cupom = CfgCupomValues::load();
    return !session.user.trimmed().isEmpty();
}

// The colours are read at once when there is no opening or it has already succeeded, and on its
// done signal while it is still running. After a failed opening they are not read at all.
std::unique_ptr<TFormPrincipal> signInThenBuildMainWindow(const WindowContext& ctx, DatabaseOpening* opening,
                                                          const std::function<void()>& registerWindows)
{
    const QString terminal = prepareRun(ctx.session);
    QMetaObject::Connection coloursOnOpen;
    // The handler refers to the caller's context, and the opening may live longer than this call,
    // so the connection is cut on every way out.
    const auto restore = qScopeGuard([&coloursOnOpen] { QObject::disconnect(coloursOnOpen); });
    // Connected before the sign-in window connects its own repaint, so that it repaints in them.
    if (opening && !opening->finished())
        coloursOnOpen = QObject::connect(opening, &DatabaseOpening::done, opening, [&ctx](bool opened) {
            if (opened)
                readStoreColours(ctx, nullptr);
        });
    else if (!opening || opening->succeeded())
        readStoreColours(ctx, nullptr);

    if (!signInOn(ctx, nullptr, opening))
        return nullptr;
    // Must come before the window is built, because its constructor settles which commands are
    // enabled.
    if (registerWindows)
        registerWindows();
    auto principal = std::make_unique<TFormPrincipal>(ctx);
    principal->startSignedIn(terminal);
    return principal;
}

// The text is kept beside the session's number because the caption shows it as written, leading
// zeros included.
void TFormPrincipal::startSignedIn(const QString& terminalText)
{
    m_terminalText = terminalText;
    m_ribbon->setCurrentIndex(int(ribbonTabs().indexOf(QStringLiteral("Cadastros"))));
    // templogo.ini holds the path of the picture on its first line, as changeCentralPicture leaves
    // it. Without an entry or without the file, the centre stays empty.
    const QString logo = ReadSettingLine(apppaths::settingsFile(QStringLiteral("templogo.ini")), 0);
    if (!logo.isEmpty() && QFileInfo::exists(logo))
        showCentralPicture(logo);
    paintStoreColours();
    setWindowTitle(QStringLiteral(": Vendiro 26 : Terminal de N. ") + m_terminalText);
}

// The appearance command does not use this method, since it repaints the accent only under a
// condition.
void TFormPrincipal::paintStoreColours()
{
    paintHouseBackground(centralWidget(), m_ctx.style.colours().background);
    applyAccent();
}

// The status text is composed again on every show, but the routing happens once: a window also
// gets this event when it is restored after being minimised.
void TFormPrincipal::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    const QString operador = QStringLiteral("  Operador: ") + m_session.user + QStringLiteral("  ");
    const QString terminal = QStringLiteral("  Terminal de Caixa N. ") +
                             FormatRightAligned(QStringLiteral("000"), 3, std::int64_t(m_session.terminal)).trimmed();
    m_statusText->setText(QStringLiteral(" | ") + operador + QStringLiteral(" | ") + terminal + QStringLiteral(" | "));

    if (m_routed)
        return;
    // Set before anything is queued, so a further show event cannot start the restricted screen a
    // second time.
    m_routed = true;
    const StartRoute route = routeFor(m_session.master, m_session.permissions);
    if (route == StartRoute::Ribbon)
        return;
    // A restricted profile gets its one screen, and the program ends with it.
    const QString window = route == StartRoute::Billing ? QStringLiteral("TFormFatura") : QStringLiteral("TFormbalcao");
    // Queued so that this event finishes first and the event loop is running; endProgram could not
    // stop a loop that has not started.
    QMetaObject::invokeMethod(
        this,
        [this, window] {
            // Ending the program right after this relies on the opener returning only once its
            // screen is closed, as the exec-based openers registered below do. When nothing can be
            // opened, the program ends after the message.
            if (!windowregistry::open(window, m_ctx, this))
                ShowMessageDialog(QStringLiteral("A tela deste usuário ainda não está disponível nesta versão."),
                                  QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
            if (endProgram)
                endProgram();
        },
        Qt::QueuedConnection);
}

// A window name beginning with "@" stands for an action handled here; any other name, including an
// unmatched "@" one, goes to the registry as it is.
void TFormPrincipal::runCommand(const RibbonEntry& entry)
{
    AccessContext context;
    context.local = &m_ctx.local;
    std::optional<SupervisorConfirmation> confirmedBy;
    // checkAccess learns only yes or no, so the handler also notes who confirmed, for the window
    // opened at the end. It refers to locals of this call and must not be kept beyond it. With no
    // confirm function set, the answer is a refusal.
    context.confirm = [&](int bit, bool masterOnly) {
        confirmedBy = confirm ? confirm(bit, masterOnly) : std::nullopt;
        return confirmedBy.has_value();
    };
    if (!checkAccess(entry.rule, m_session, context, this))
        return;

    const QString& w = entry.window;
    if (w == QLatin1String("@sair")) {
        if (endProgram)
            endProgram();
    } else if (w == QLatin1String("@faturarOrdem")) {
        faturarOrdem();
    } else if (w == QLatin1String("@relFidelidade")) {
        windowregistry::open(QStringLiteral("TFormRelFidalidade"), m_ctx, this);
    } else if (w == QLatin1String("@vendasExcluidas")) {
        windowregistry::open(QStringLiteral("TFormExcluidos"), m_ctx, this);
    } else if (w == QLatin1String("@aparencia")) {
        // The form works on the context's own style, so once it has closed the new colours can be
        // read back from there for the repaint.
        windowregistry::open(QStringLiteral("TFormConfCor"), m_ctx, this);
        // An accent code outside 0 to 4 leaves the ribbon as it was.
        if (TFormConfCor::menuAccentIndex(m_ctx.style.colours().menuAccent) >= 0)
            applyAccent();
        paintHouseBackground(centralWidget(), m_ctx.style.colours().background);
    } else if (w == QLatin1String("@imagemCentral")) {
        changeCentralPicture();
    } else if (w == QLatin1String("@terminal")) {
        changeTerminalNumber();
    } else if (w == QLatin1String("@removerAcentos")) {
        removeAccents();
    } else if (w == QLatin1String("@backup")) {
        ShowMessageDialog(QStringLiteral("Utilize o Aplicativo instalado\r\njunto com o programa\r\n"
                                         "para fazer o Backup e restauração\r\nda base de dados"),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    } else {
        // The window receives a pointer to a local value, valid only during this call; it is null
        // when the access check passed without a confirmation.
        windowregistry::open(w, m_ctx, this, confirmedBy ? &*confirmedBy : nullptr);
    }
}

// Orders are billed inside the sale screen, by typing a backslash and the number as the product
// code. The command therefore explains this and then opens that screen.
void TFormPrincipal::faturarOrdem()
{
    ShowMessageDialog(QStringLiteral("Para fazer o faturamento da ordem de serviço  \r\n"
                                     "va no modulo de venda, e faça assim... \r\n"
                                     "(veja no botão ( ? ) na tela de venda tem essa explicação)\r\n"
                                     "no codigo do produto digite\r\n"
                                     " \\1   ( barra + o numero do orçamento)\r\n"
                                     " que o programa traz o orçamento para tela de venda\r\n"
                                     " e processa o seu faturamento"),
                      QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
    windowregistry::open(QStringLiteral("TFormFatura"), m_ctx, this);
}

void TFormPrincipal::changeTerminalNumber()
{
    // Only a master may renumber a terminal; the decision ends with this command.
    if (!confirm || !confirm(0, true).has_value()) {
        ShowMessageDialog(QStringLiteral("Usuario não autorizado"), QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    const QString terminalFile = apppaths::terminalFileToWrite();
    const QString answer = ShowInputDialog(QStringLiteral("ATENÇÃO"), QStringLiteral("Entre com o numero desse terminal"),
                                           m_terminalText, this);
    bool ok = false;
    const int number = answer.trimmed().toInt(&ok);
    // "7" becomes "07", while "123" stays as it is, since padding never shortens. An empty,
    // negative or non-numeric answer keeps the present text, and the steps below still run with
    // it.
    if (ok && number >= 0)
        m_terminalText = QString::number(number).rightJustified(2, u'0');
    m_session.terminal = m_terminalText.toInt();
    QString error;
    if (!writeSettingsFile(terminalFile, {m_terminalText}, &error)) {
        ShowMessageDialog(QStringLiteral("Não foi possível gravar o número do terminal.\n") + error,
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    setWindowTitle(QStringLiteral(": Vendiro 26 : Terminal de N. ") + m_terminalText);
    ShowMessageDialog(QStringLiteral("O sistema precisa ser reiniciado"), QStringLiteral("ATENÇÃO"), QStringLiteral("1"),
                      this);
    if (endProgram)
        endProgram();
}

// Stores a reduced JPEG copy and remembers its path, so the next start does not depend on the
// chosen file. The picture on screen changes only after the copy has been saved.
void TFormPrincipal::changeCentralPicture()
{
    const QString chosen = choosePicture ? choosePicture() : QString();
    if (chosen.isEmpty())
        return;
    QImageReader reader(chosen);
    // Applies the orientation recorded in the file before the size is measured; otherwise a photo
    // taken upright could be fitted as if it lay on its side.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull()) {
        ShowMessageDialog(QStringLiteral("Não foi possível abrir a imagem.\n") + reader.errorString(),
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    // Saving an image does not create missing folders.
    QDir().mkpath(apppaths::imagesFolder());
    const QString target = QDir(apppaths::imagesFolder()).filePath(QStringLiteral("TempLogo.jpg"));
    const QSize size = centralPictureSize(image.size());
    const QImage scaled = ResizeGraphic(image, size.width(), size.height());
    // The chosen picture is already decoded in memory, so it is not lost when the user picks the
    // stored copy itself.
    QFile::remove(target);
    if (!scaled.save(target, "JPG")) {
        ShowMessageDialog(QStringLiteral("Não foi possível gravar a imagem central em ") + target,
                          QStringLiteral("ATENÇÃO"), QStringLiteral("1"), this);
        return;
    }
    m_picture->setPixmap(QPixmap::fromImage(scaled));
    // Written last, so that the setting is not pointed at a picture that failed to save.
    writeSettingsFile(apppaths::settingsFile(QStringLiteral("templogo.ini")), {target});
}

void TFormPrincipal::setWaitVisible(bool visible)
{
    if (visible) {
        // The size has to be settled before the position is worked out from it. A panel 300 wide
        // in an area 1366 wide starts at 533. This is repeated at each showing because the window
        // may have been resized.
        m_wait->adjustSize();
        m_wait->move((centralWidget()->width() - m_wait->width()) / 2, (centralWidget()->height() - m_wait->height()) / 2);
        m_wait->raise();
    }
    m_wait->setVisible(visible);
    // The caller keeps the event loop busy, so without this the panel would not be painted. User
    // input is held back, so no other command can start in between.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Names are put into capitals as well as stripped of accents, so a lower-case name without accents
// is changed too. The work runs in this thread, behind the wait panel.
void TFormPrincipal::removeAccents()
{
    if (ShowMessageDialog(QStringLiteral("Remover acentos dos Cadastros?"), QStringLiteral("ATENÇÃO"), QStringLiteral("2"),
                          this) != QLatin1String("S"))
        return;
    setWaitVisible(true);
    fb::Connection& db = m_ctx.main;
    // The products first, then the customers, each with its own progress.
    const auto clean = [&](const auto& rows, const auto& rename) {
        for (size_t i = 0; i < rows.size(); ++i) {
            const QString& name = rows[i].nome;
            // "São João" becomes "SAO JOAO"; a name already in that form is not written to the
            // database.
            const QString clean = RemoveAccents(name).toUpper();
            if (clean != name)
                rename(db, rows[i].id, clean);
            // Dividing by the last index makes the bar run from 0 to exactly 100: with five rows
            // the second one gives 25. A single row is left out because the divisor would be zero.
            if (rows.size() > 1)
                m_progress->setValue(int(i * 100 / (rows.size() - 1)));
            // Lets the window repaint at the first row and then after every 200, instead of paying
            // for it at each row.
            if (i % 200 == 0)
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    };
    try {
        clean(productrows::names(db), productrows::rename);
        clean(customers::names(db), customers::rename);
    } catch (const fb::Error& e) {
        // The panel goes first, or it would stay up behind the error dialog. A failure among the
        // products also means the customers are not processed.
        setWaitVisible(false);
        ShowErrorDialog(QStringLiteral("Não foi possível remover os acentos."), e, this);
        return;
    }
    setWaitVisible(false);
}

// Each opener creates its form on the stack and runs it modally, so control returns when the form
// is closed and the form is gone by then. The names must match those used by the ribbon entries
// and by runCommand.
void registerFoundationWindows()
{
    windowregistry::add(QStringLiteral("TFormAbrFec"), [](const WindowContext& ctx, QWidget* parent) {
        TFormAbrFec form(ctx.local, ctx.session, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormEmpresa"), [](const WindowContext& ctx, QWidget* parent) {
        TFormEmpresa form(ctx.main, ctx.session, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormCargaBal"), [](const WindowContext& ctx, QWidget* parent) {
        TFormCargaBal form(ctx.main, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormLimpa"), [](const WindowContext& ctx, QWidget* parent) {
        TFormLimpa form(ctx.main, parent);
        form.exec();
    });
    // The server address only matters to a computer of a networked installation.
    if (readInstallationSettings(apppaths::settingsFolder()).networked)
        windowregistry::add(QStringLiteral("TFormSetupRede"), [](const WindowContext&, QWidget* parent) {
            TFormSetupRede form(parent);
            form.exec();
        });
    windowregistry::add(QStringLiteral("TFormConfCor"), [](const WindowContext& ctx, QWidget* parent) {
        TFormConfCor form(ctx.main, ctx.style, parent);
        form.exec();
    });
    windowregistry::add(QStringLiteral("TFormManSen"), [](const WindowContext& ctx, QWidget* parent) {
        TFormManSen form(ctx.main, parent);
        form.exec();
    });
}
