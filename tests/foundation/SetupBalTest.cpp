/*
 * Drives the scale settings window against a fake scale and checks what it saves, shows and
 * reports. A test picks a model and port, connects, queues a reply on the fake scale and asks for
 * a reading; the result then comes back through the event loop to the quantity field, the labels
 * and the weightRead signal, so tests wait for it instead of checking at once. Connecting has to
 * come before reading. A modal watcher records message windows, which lets tests tell failures
 * shown in a dialog from those only returned as text. The folders are process-wide settings that
 * the fixture redirects into a temporary directory.
 */
#include "support/FakeScale.h"
#include "support/ScaleFrames.h"

#include "foundation/UnitSetupBal.h"
#include "kit/HouseColours.h"
#include "platform/scale/ScaleModels.h"
#include "platform/text/SettingsFile.h"
#include "store/AppPaths.h"
#include "support/FormTesting.h"
#include "support/ModalWatcher.h"
#include "support/TestDatabases.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace testing_support;

namespace {

// The old base folder is captured in the initialiser list, before the constructor body replaces
// it, so the destructor can put it back for tests that run later in the same process.
class SetupBal : public ::testing::Test {
protected:
    SetupBal() : previousBase(apppaths::baseFolder())
    {
        // The form reads its INI file while it is being constructed, so the folders must point
        // into the temporary directory before a test creates one.
        apppaths::setBaseFolder(dir.file(QStringLiteral("Mirtuso")));
        apppaths::setProgramFolder(dir.file(QStringLiteral("programa")));
        // Only the base folder is created. The program folder is left absent, and the log button
        // test depends on that for its missing-file case.
        QDir().mkpath(apppaths::baseFolder());
    }
    ~SetupBal() override
    {
        apppaths::setBaseFolder(previousBase);
        apppaths::setProgramFolder(QString());
    }

    QString iniPath() const { return QDir(apppaths::baseFolder()).filePath(QStringLiteral("Balanca.INI")); }

    void writeIni(const QStringList& lines) { ASSERT_TRUE(writeSettingsFile(iniPath(), lines)); }

    static QComboBox* box(QWidget& form, const char* name) { return child<QComboBox>(form, name); }
    static void click(QWidget& form, const char* name) { child<QPushButton>(form, name)->click(); }

    // A form talking to the fake scale, not yet connected.
    std::unique_ptr<TFormSetupBal> formOnFakeScale(int model = 2)
    {
        auto form = std::make_unique<TFormSetupBal>();
        // Index 2 is balToledo. Passing -1 leaves no model chosen, and 32 selects balMarte, which
        // can't be connected.
        box(*form, "cbBalanca")->setCurrentIndex(model);
        // The fake scale's path is not one of the listed COM ports; the list accepts it because
        // its text can be edited.
        box(*form, "cbPorta")->setCurrentText(scale.path());
        return form;
    }

    QString previousBase;
    TempDir dir;
    FakeScale scale;
    ModalWatcher watcher{QStringLiteral("OK")};
};

TEST_F(SetupBal, WithoutAFileTheDefaultsShowAndNoModelIsChosen)
{
    TFormSetupBal form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Cominucação da Balança (Serial)"));
    EXPECT_EQ(box(form, "cbBalanca")->count(), 33);
    EXPECT_EQ(box(form, "cbBalanca")->currentIndex(), -1);
    EXPECT_EQ(box(form, "cbPorta")->currentText(), QStringLiteral("COM1"));
    EXPECT_EQ(box(form, "cbBaudRate")->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(box(form, "cbDataBits")->currentText(), QStringLiteral("8"));
    EXPECT_EQ(box(form, "cbParity")->currentText(), QStringLiteral("none"));
    EXPECT_EQ(box(form, "cbStopBits")->currentText(), QStringLiteral("s1"));
    EXPECT_EQ(box(form, "cbHandShaking")->currentText(), QStringLiteral("Nenhum"));
    EXPECT_TRUE(child<QCheckBox>(form, "chbMonitorar")->isChecked());
    EXPECT_TRUE(form.driver().isMonitoring());
    EXPECT_EQ(form.timeoutMs(), 2000);
    EXPECT_EQ(form.logFilePath(), QDir(apppaths::programFolder()).filePath(QStringLiteral("BalLog.txt")));
    // Opening the window must not write the defaults to disk; the file appears only on saving.
    EXPECT_FALSE(QFile::exists(iniPath()));
}

TEST_F(SetupBal, SavingWritesTheFourteenLinesAndARestartReadsThemBack)
{
    {
        TFormSetupBal form;
        // The form is itself a window, so it is excluded from the watcher, which should count and
        // answer only the messages it raises.
        watcher.ignore(&form);
        box(form, "cbPorta")->setCurrentText(QStringLiteral("COM3"));
        box(form, "cbBalanca")->setCurrentIndex(1);
        box(form, "cbBaudRate")->setCurrentText(QStringLiteral("4800"));
        box(form, "cbParity")->setCurrentIndex(2);
        box(form, "cbStopBits")->setCurrentIndex(2);
        form.show();
        click(form, "btnSalvar");
        EXPECT_EQ(form.result(), QDialog::Accepted);
        EXPECT_FALSE(form.isVisible());
    }
    QFile file(iniPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first six lines are the texts of model, baud rate, data bits, parity, stop bits and
    // handshaking; the next six are the list indexes of the same settings in the same order. The
    // port's text and index close the file. Here parity is "even" on line four and 2 on line ten,
    // and COM3 is followed by its index 2.
    EXPECT_EQ(file.readAll(), QByteArray("balFilizola\r\n4800\r\n8\r\neven\r\ns2\r\nNenhum\r\n"
                                         "1\r\n5\r\n3\r\n2\r\n2\r\n0\r\nCOM3\r\n2\r\n"));

    // The first form is already destroyed, so these values can only have come from the file.
    TFormSetupBal again;
    EXPECT_EQ(box(again, "cbBalanca")->currentText(), QStringLiteral("balFilizola"));
    EXPECT_EQ(box(again, "cbBaudRate")->currentText(), QStringLiteral("4800"));
    EXPECT_EQ(box(again, "cbParity")->currentText(), QStringLiteral("even"));
    EXPECT_EQ(box(again, "cbStopBits")->currentText(), QStringLiteral("s2"));
    EXPECT_EQ(box(again, "cbPorta")->currentText(), QStringLiteral("COM3"));
}

TEST_F(SetupBal, APortTypedByHandSurvivesARestart)
{
    {
        TFormSetupBal form;
        box(form, "cbBalanca")->setCurrentIndex(2);
        box(form, "cbPorta")->setCurrentText(QStringLiteral("/dev/ttyUSB0"));
        click(form, "btnSalvar");
    }
    const QStringList lines = readSettingLines(iniPath());
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines[12], QStringLiteral("/dev/ttyUSB0"));
    // A typed port matches no list entry, so its index is saved as -1 and the text on the line
    // before it is what restores it.
    EXPECT_EQ(lines[13], QStringLiteral("-1"));

    TFormSetupBal again;
    EXPECT_EQ(box(again, "cbPorta")->currentText(), QStringLiteral("/dev/ttyUSB0"));
    // The restored text is shown without being added to the list, which keeps its eight entries.
    EXPECT_EQ(box(again, "cbPorta")->count(), 8);
}

TEST_F(SetupBal, EachUnreadableLineLeavesOnlyItsOwnListAsItWas)
{
    // The six text lines are left empty because the lists are restored from the indexes. With 33
    // models and eight ports, 33 and 8 are each one past the last valid index, so the model stays
    // unchosen and the port stays COM1 despite the COM9 text. In the short file, index 16 gives
    // balGenerica and 9 gives 38400, while the lists whose lines are absent keep their defaults.
    const struct {
        const char* name;
        QStringList lines;
        const char* model;
        const char* baud;
        const char* dataBits;
        const char* port;
    } cases[] = {
        {"baud not a number",
         {"", "", "", "", "", "", "2", "x", "2", "1", "0", "1", "COM2", "1"},
         "balToledo", "9600", "7", "COM2"},
        {"out of range",
         {"", "", "", "", "", "", "33", "12", "-1", "0", "0", "0", "COM9", "8"},
         "", "9600", "8", "COM1"},
        {"short file", {"", "", "", "", "", "", "16", "9"}, "balGenerica", "38400", "8", "COM1"},
    };
    for (const auto& c : cases) {
        writeIni(c.lines);
        // A new form per case starts again from the defaults, so a value kept from the previous
        // file can't hide a failure.
        TFormSetupBal form;
        EXPECT_EQ(box(form, "cbBalanca")->currentText(), QString::fromLatin1(c.model)) << c.name;
        EXPECT_EQ(box(form, "cbBaudRate")->currentText(), QString::fromLatin1(c.baud)) << c.name;
        EXPECT_EQ(box(form, "cbDataBits")->currentText(), QString::fromLatin1(c.dataBits)) << c.name;
        EXPECT_EQ(box(form, "cbPorta")->currentText(), QString::fromLatin1(c.port)) << c.name;
    }
}

TEST_F(SetupBal, ASaveThatFailsSaysSoAndKeepsTheWindowOpen)
{
    // The base folder is a file, so nothing can be written under it.
    apppaths::setBaseFolder(dir.file(QStringLiteral("arquivo")));
    QFile blocker(dir.file(QStringLiteral("arquivo")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    TFormSetupBal form;
    watcher.ignore(&form);
    form.show();
    click(form, "btnSalvar");
    // Checked with ASSERT because the next line indexes the first message.
    ASSERT_EQ(watcher.messages().size(), 1);
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("As configurações da balança não foram gravadas")));
    EXPECT_TRUE(form.isVisible());
    // The failed save left the window open, so the test has to close it.
    form.reject();
}

TEST_F(SetupBal, TheScaleAnswersReachTheQuantityFieldAndTheMessage)
{
    // A reply is five characters between the bytes 02 and 03. Digits are grams, so 01250 becomes
    // "1,250"; a run of I, S or N reports a state instead of a weight. The last column is the
    // reply as displayed: control bytes appear as # and their decimal code, other characters as
    // themselves, with a space after each. The byte 02 is a separate literal where digits follow,
    // since a hex escape would otherwise swallow them.
    const struct {
        const char* name;
        QByteArray reply;
        const char* quantity;
        const char* status;
        const char* shownWeight;
        const char* shownReply;
    } cases[] = {
        {"stable", QByteArray("\x02" "01250\x03"), "1,250", "Leitura OK !", "1,250", "#2 0 1 2 5 0 #3 "},
        {"unstable", QByteArray("\x02IIIII\x03"), "0", "Peso Instavel ! \nTente Nova Leitura", "0,000",
         "#2 I I I I I #3 "},
        {"overload", QByteArray("\x02SSSSS\x03"), "0", "Sobrepeso !", "0,000", "#2 S S S S S #3 "},
        {"negative", QByteArray("\x02NNNNN\x03"), "0", "Peso Negativo !", "0,000", "#2 N N N N N #3 "},
        {"silence", QByteArray(), "0", "TimeOut !\nColoque o produto sobre a Balança!", "0,000", ""},
    };
    auto form = formOnFakeScale();
    // With monitoring on, readings can arrive without a click, and the event count would no longer
    // belong to the case being run.
    child<QCheckBox>(*form, "chbMonitorar")->setChecked(false);
    QLineEdit quantity;
    form->setQuantityTarget(&quantity);
    int events = 0;
    QString announced;
    QObject::connect(form.get(), &TFormSetupBal::weightRead,
                     [&](Currency, const QString& text, const QString& status) {
                         ++events;
                         announced = text + u'|' + status;
                     });
    watcher.ignore(form.get());
    form->show();
    click(*form, "btnConectar");
    // A refused connection raises a message window, so its text is printed as the reason for the
    // failure.
    ASSERT_TRUE(form->isActive()) << watcher.messages().join(u'|').toStdString();

    for (const auto& c : cases) {
        scale.answerWith(c.reply);
        // A scale that answers is given time enough for a loaded machine; the silent one times out soon.
        child<QLineEdit>(*form, "edTimeOut")->setText(c.reply.isEmpty() ? QStringLiteral("150") : QStringLiteral("5000"));
        // A leftover value that no case expects: finding "0" afterwards proves that the form wrote
        // it.
        quantity.setText(QStringLiteral("9"));
        // Counted before the click so that a reading delivered quickly is not missed. The ten
        // second wait is longer than the 5000 ms time-out given to replies.
        const int before = events;
        click(*form, "btnLerPeso");
        ASSERT_TRUE(waitUntil([&] { return events > before; }, 10000)) << c.name;
        EXPECT_EQ(quantity.text(), QString::fromUtf8(c.quantity)) << c.name;
        EXPECT_EQ(form->statusText(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(child<QLabel>(*form, "LabelMensagem")->text(), QString::fromUtf8(c.status)) << c.name;
        EXPECT_EQ(child<QLabel>(*form, "LabelPesoLido")->text(), QString::fromUtf8(c.shownWeight)) << c.name;
        EXPECT_EQ(child<QLabel>(*form, "LabelUltimaResposta")->text(), QString::fromUtf8(c.shownReply)) << c.name;
        EXPECT_EQ(announced, QString::fromUtf8(c.quantity) + u'|' + QString::fromUtf8(c.status)) << c.name;
    }
    EXPECT_EQ(form->lastReadCode(), 0);
    // Unstable, overload, negative and silent readings are reported in the labels and the signal,
    // without a message window.
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

// Every frame of every protocol family ends in the message and quantity that
// the window shows for a reading.
TEST(SetupBalMessages, EveryFamilysFramesGiveTheMessageAndQuantity)
{
    using namespace testing_support::scale_frames;
    for (const Frame& f : frames()) {
        const std::string name = scalemodels::names()[f.model].toStdString() + " / " + f.what;
        QByteArray buffer = f.bytes;
        // The frame is decoded directly, with no form or port, and must yield exactly one reading.
        const auto readings = scaleprotocol::takeFrames(*scalemodels::profileOf(f.model), buffer);
        ASSERT_EQ(readings.size(), 1u) << name;
        // A valid frame of zero grams does not count as weighed: it gives the same TimeOut message
        // and "0" as a scale that stays silent.
        const bool weighed = f.status == Status::Weight && f.grams > 0;
        const QString message = weighed                          ? QStringLiteral("Leitura OK !")
                                : f.status == Status::Weight     ? QStringLiteral("TimeOut !\nColoque o produto sobre a Balança!")
                                : f.status == Status::Unstable   ? QStringLiteral("Peso Instavel ! \nTente Nova Leitura")
                                : f.status == Status::Negative   ? QStringLiteral("Peso Negativo !")
                                : f.status == Status::Overload   ? QStringLiteral("Sobrepeso !")
                                                                 : QStringLiteral("Resposta não reconhecida !\nConfira o modelo da balança");
        EXPECT_EQ(TFormSetupBal::statusFor(readings[0]), message) << name;
        // Kilograms and grams are split by integer division, and the grams are padded to three
        // digits: 1250 gives "1,250" and 5 gives "0,005". Without the padding, 5 grams would read
        // as "0,5".
        const QString quantity =
            weighed ? QStringLiteral("%1,%2").arg(f.grams / 1000).arg(f.grams % 1000, 3, 10, QLatin1Char('0'))
                    : QStringLiteral("0");
        EXPECT_EQ(TFormSetupBal::quantityTextFor(readings[0].weight), quantity) << name;
    }
}

TEST_F(SetupBal, AReplyItCannotReadNeverLeavesAnOldOkBehind)
{
    auto form = formOnFakeScale();
    child<QCheckBox>(*form, "chbMonitorar")->setChecked(false);
    QLineEdit quantity;
    form->setQuantityTarget(&quantity);
    int events = 0;
    QObject::connect(form.get(), &TFormSetupBal::weightRead, [&] { ++events; });
    ASSERT_TRUE(form->Ativar());

    // Establishes a good reading first, 980 grams or 0.980, so that there is an old weight and
    // status for the bad reply to replace.
    scale.answerWith(QByteArray("\x02" "00980\x03"));
    ASSERT_TRUE(form->LerPeso());
    ASSERT_TRUE(waitUntil([&] { return events == 1; }));
    EXPECT_EQ(form->statusText(), QStringLiteral("Leitura OK !"));
    EXPECT_EQ(form->lastWeight(), Currency::fromScaled(980, 3));

    // Correctly framed but neither a number nor a known state. It must still raise an event and
    // reset the field, the last weight and the status, or the previous 0,980 could be taken for
    // the new product.
    scale.answerWith(QByteArray("\x02" "9A9\x03"));
    ASSERT_TRUE(form->LerPeso());
    ASSERT_TRUE(waitUntil([&] { return events == 2; }));
    EXPECT_EQ(quantity.text(), QStringLiteral("0"));
    EXPECT_EQ(form->lastWeight(), Currency());
    EXPECT_EQ(form->statusText(), QStringLiteral("Resposta não reconhecida !\nConfira o modelo da balança"));
}

TEST_F(SetupBal, WhileMonitoringAWeightPlacedLaterArrivesByItself)
{
    auto form = formOnFakeScale();
    // A short polling interval lets the second weight be picked up quickly.
    form->driver().setPollInterval(20);
    QLineEdit quantity;
    form->setQuantityTarget(&quantity);
    // An empty scale: the zero weight ends in the TimeOut status, and monitoring must carry on
    // after it.
    scale.answerWith(QByteArray("\x02" "00000\x03"));
    ASSERT_TRUE(form->Ativar());
    ASSERT_TRUE(form->LerPeso());
    ASSERT_TRUE(waitUntil([&] { return form->statusText().startsWith(QStringLiteral("TimeOut !")); }));
    EXPECT_EQ(quantity.text(), QStringLiteral("0"));

    // LerPeso is not called again, so 2,500 can reach the field only through monitoring.
    scale.answerWith(QByteArray("\x02" "02500\x03"));
    ASSERT_TRUE(waitUntil([&] { return quantity.text() == QStringLiteral("2,500"); }));
    EXPECT_EQ(form->statusText(), QStringLiteral("Leitura OK !"));
}

TEST_F(SetupBal, AWeightAfterTheQuantityFieldIsGoneStillReachesTheSignal)
{
    auto form = formOnFakeScale();
    child<QCheckBox>(*form, "chbMonitorar")->setChecked(false);
    auto quantity = std::make_unique<QLineEdit>();
    form->setQuantityTarget(quantity.get());
    // The field is destroyed while still registered as the target. The form does not own it and
    // must drop its reference by itself; otherwise the reading that follows would write through a
    // dangling pointer.
    quantity.reset();
    QString announced;
    QObject::connect(form.get(), &TFormSetupBal::weightRead,
                     [&](Currency, const QString& text, const QString&) { announced = text; });
    scale.answerWith(QByteArray("\x02" "00333\x03"));
    ASSERT_TRUE(form->Ativar());
    ASSERT_TRUE(form->LerPeso());
    ASSERT_TRUE(waitUntil([&] { return !announced.isEmpty(); }));
    EXPECT_EQ(announced, QStringLiteral("0,333"));
    EXPECT_EQ(form->quantityTarget(), nullptr);
}

TEST_F(SetupBal, AnUnpluggedScaleSaysSoAndFreesTheSettings)
{
    auto form = formOnFakeScale();
    child<QCheckBox>(*form, "chbMonitorar")->setChecked(false);
    QLineEdit quantity(QStringLiteral("9"));
    form->setQuantityTarget(&quantity);
    ASSERT_TRUE(form->Ativar());
    scale.hangUp();
    // The return value is left unchecked; what counts is that the form goes inactive, which is
    // waited for because it may happen after the call returns.
    form->LerPeso();
    ASSERT_TRUE(waitUntil([&] { return !form->isActive(); }));
    EXPECT_TRUE(form->statusText().startsWith(QStringLiteral("Erro na porta da balança !\n")));
    // The 9 must not survive, since a sale could otherwise use a quantity the scale never
    // confirmed.
    EXPECT_EQ(quantity.text(), QStringLiteral("0"));
    EXPECT_TRUE(child<QWidget>(*form, "btnConectar")->isEnabled());
    EXPECT_TRUE(child<QWidget>(*form, "PanelConfig")->isEnabled());
    // Reading is off and connecting is on again, so the user can change the port or reconnect
    // without reopening the window.
    EXPECT_FALSE(child<QWidget>(*form, "btnLerPeso")->isEnabled());
}

TEST_F(SetupBal, TheButtonsFollowTheConnection)
{
    auto form = formOnFakeScale();
    auto enabled = [&](const char* name) { return child<QWidget>(*form, name)->isEnabled(); };
    EXPECT_TRUE(enabled("btnConectar"));
    EXPECT_FALSE(enabled("btnLerPeso"));
    EXPECT_FALSE(enabled("btnDesconectar"));

    click(*form, "btnConectar");
    EXPECT_FALSE(enabled("btnConectar"));
    // The settings are locked while connected and come back on disconnecting.
    EXPECT_FALSE(enabled("PanelConfig"));
    EXPECT_TRUE(enabled("btnLerPeso"));
    EXPECT_TRUE(enabled("btnDesconectar"));

    click(*form, "btnDesconectar");
    EXPECT_FALSE(form->isActive());
    EXPECT_TRUE(enabled("btnConectar"));
    EXPECT_TRUE(enabled("PanelConfig"));
    EXPECT_FALSE(enabled("btnLerPeso"));
    EXPECT_FALSE(enabled("btnDesconectar"));

    // Closing the window disconnects, whichever way it is closed.
    watcher.ignore(form.get());
    form->show();
    click(*form, "btnConectar");
    ASSERT_TRUE(form->isActive());
    // Hides the form without destroying it, so its state can still be examined afterwards.
    form->close();
    EXPECT_FALSE(form->isActive());
    EXPECT_TRUE(enabled("btnConectar"));
}

TEST_F(SetupBal, ConnectionFailuresAreShownAndChangeNothing)
{
    // A null port keeps the fake scale's working port, so the first two cases fail because of the
    // model alone. The third has a usable model but names a path that does not exist in the
    // temporary directory.
    const struct {
        int model;
        const char* port;
        const char* says;
    } cases[] = {
        {-1, nullptr, "Nenhum modelo de balança escolhido."},
        {32, nullptr, "O modelo de balança balMarte não é suportado por este sistema: o formato da resposta"},
        {2, "sem-porta", "Não foi possível abrir a porta "},
    };
    for (const auto& c : cases) {
        auto form = formOnFakeScale(c.model);
        if (c.port)
            box(*form, "cbPorta")->setCurrentText(dir.file(QString::fromLatin1(c.port)));
        watcher.ignore(form.get());
        form->show();
        QString failure;
        QObject::connect(form.get(), &TFormSetupBal::scaleFailed, [&](const QString& m) { failure = m; });
        // The watcher lives through the whole loop, so a new window is recognised by the count
        // rising above its value before the click.
        const int before = watcher.windowsSeen();
        click(*form, "btnConectar");
        ASSERT_TRUE(waitUntil([&] { return watcher.windowsSeen() > before; })) << c.says;
        // The same failure must reach three places: the message window, the scaleFailed signal and
        // the status text. The window is only searched for the text, while the other two must
        // begin with it.
        EXPECT_TRUE(watcher.messages().last().contains(QString::fromUtf8(c.says))) << watcher.messages().last().toStdString();
        EXPECT_TRUE(failure.startsWith(QString::fromUtf8(c.says))) << failure.toStdString();
        EXPECT_TRUE(form->statusText().startsWith(QString::fromUtf8(c.says)));
        EXPECT_FALSE(form->isActive());
        EXPECT_TRUE(child<QWidget>(*form, "btnConectar")->isEnabled());
        EXPECT_FALSE(child<QWidget>(*form, "btnLerPeso")->isEnabled());
    }
    // Even with its port selected in the first two cases, the fake scale received no enquiry: the
    // model is rejected before anything is sent.
    EXPECT_EQ(scale.enquiries(), 0);
}

TEST_F(SetupBal, TheBillingScreensCallsNeverOpenAWindow)
{
    auto form = formOnFakeScale(32);
    QString error;
    // Calling the methods directly returns false and fills in the error text, whereas the connect
    // button shows the same kind of failure in a window.
    EXPECT_FALSE(form->Ativar(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("não é suportado")));
    // The failed activation left the form inactive, so reading is refused with its own message,
    // which also replaces the status text.
    EXPECT_FALSE(form->LerPeso(&error));
    EXPECT_EQ(error, QStringLiteral("A balança não está ativa."));
    EXPECT_EQ(form->statusText(), error);
    EXPECT_EQ(watcher.windowsSeen(), 0);
}

TEST_F(SetupBal, AnUnsupportedModelSaysSoWhenChosen)
{
    TFormSetupBal form;
    auto* note = child<QLabel>(form, "LabelModeloSuporte");
    box(form, "cbBalanca")->setCurrentIndex(32); // balMarte
    EXPECT_EQ(note->text(),
              QStringLiteral("Modelo não suportado por este sistema: o formato da resposta desta balança não é conhecido."));
    // The first pass starts from the unsupported model and proves that the note is cleared; the
    // later ones check that it stays empty.
    for (int supported : {2, 5, 17, 31}) {
        box(form, "cbBalanca")->setCurrentIndex(supported);
        EXPECT_TRUE(note->text().isEmpty()) << supported;
    }
}

TEST_F(SetupBal, TimeOutAndLogFileReadAsTheReadingUsesThem)
{
    TFormSetupBal form;
    auto* timeout = child<QLineEdit>(form, "edTimeOut");
    auto* log = child<QLineEdit>(form, "edLog");
    const struct {
        const char* typed;
        int ms;
    } timeouts[] = {{"350", 350}, {"", 2000}, {"0", 2000}};
    // An empty field and 0 both fall back to 2000 ms, so a reading never runs with no time-out.
    for (const auto& t : timeouts) {
        timeout->setText(QString::fromLatin1(t.typed));
        EXPECT_EQ(form.timeoutMs(), t.ms) << t.typed;
    }
    // What is typed is kept; a time-out that is no whole number is refused naming the field, never read as 12.
    timeout->clear();
    typeText(timeout, QStringLiteral("1,2"));
    EXPECT_EQ(timeout->text(), QStringLiteral("1,2"));
    QString error;
    // The form was never connected, yet the error names the TimeOut field: the value is checked
    // before the connection is.
    EXPECT_FALSE(form.LerPeso(&error));
    EXPECT_EQ(error, QStringLiteral("O valor de TimeOut deve ser um número inteiro."));

    log->setText(QStringLiteral("/var/tmp/bal.txt"));
    EXPECT_EQ(form.logFilePath(), QStringLiteral("/var/tmp/bal.txt"));
    log->clear();
    // Unlike the time-out, an emptied log field has no fallback; the path stays empty.
    EXPECT_TRUE(form.logFilePath().isEmpty());
}

TEST_F(SetupBal, TheLogButtonOpensTheLogOfTheProgramFolder)
{
    TFormSetupBal form;
    watcher.ignore(&form);
    form.show();
    QString opened;
    // Replaces the opener so that no external program starts and the requested path can be
    // compared.
    form.openFile = [&](const QString& path) {
        opened = path;
        return true;
    };
    // Neither the log nor its folder exists yet, so the click must raise a message and leave the
    // opener uncalled.
    click(form, "btnLog");
    ASSERT_TRUE(waitUntil([&] { return watcher.windowsSeen() == 1; }));
    EXPECT_TRUE(watcher.messages()[0].contains(QStringLiteral("Arquivo de log não encontrado")));
    EXPECT_TRUE(opened.isEmpty());

    const QString path = QDir(apppaths::programFolder()).filePath(QStringLiteral("BalLog.txt"));
    // The fixture does not create the program folder, and opening a file for writing would fail
    // without it.
    QDir().mkpath(apppaths::programFolder());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    click(form, "btnLog");
    EXPECT_EQ(opened, path);
    form.reject();
}

// The one scale window of a run has no parent: it takes the house style of
// the window it is opened from, and a change of the style by the next opening.
TEST_F(SetupBal, ItIsPaintedInTheStyleOfTheWindowItIsOpenedFrom)
{
    HouseColours colours{QColor(10, 20, 30), QColor(200, 210, 220), QColor(90, 0, 0), {}};
    HouseTheme style;
    style.setColours(colours);
    QMainWindow main;
    style.holdFor(&main);
    main.show();
    // With no parent to inherit from, the form takes its style from the active window, so the main
    // window must really be active before the form is shown.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    TFormSetupBal form;
    watcher.ignore(&form);
    // Reads the colours from the pixels actually painted instead of from the style object. Points
    // 3 pixels inside a widget's corner are mapped to form coordinates, because the screenshot
    // covers the whole form. Hiding the form at the end makes the next call a new opening.
    const auto shownColours = [&form] {
        form.show();
        const QImage shot = form.grab().toImage();
        const auto at = [&](const char* name) {
            auto* w = child<QWidget>(form, name);
            return shot.pixelColor(w->mapTo(&form, QPoint(3, 3)));
        };
        const HouseColours seen{shot.pixelColor(form.width() / 2, 4), at("contentPanel"), at("titleBar"), {}};
        form.hide();
        return seen;
    };
    HouseColours seen = shownColours();
    EXPECT_EQ(seen.panel, colours.panel);
    EXPECT_EQ(seen.background, colours.background);
    EXPECT_EQ(seen.title, colours.title);

    colours.background = QColor(250, 240, 200);
    style.setColours(colours);
    // Showing the form may have taken the activation, so the main window is made active again
    // before the second opening.
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    // The same form object is shown again, so the new background proves that the style is taken at
    // each opening and not just at construction.
    EXPECT_EQ(shownColours().background, colours.background);
}

} // namespace
