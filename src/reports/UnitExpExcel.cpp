/*
 * Exports a register to a CSV file while the window stays painted. A button leads to exportar(),
 * which asks for a file name, and then to exportTo(), which starts a worker thread with its own
 * database connection and waits for it in a local event loop. The worker touches no widget: its
 * progress and its end reach this thread as queued calls. m_busy is set for the whole export,
 * messages included, and blocks a second export and the closing of the window. Once the outcome
 * has been told, the form returns to its resting state.
 */
#include "reports/UnitExpExcel.h"

#include "kit/UnitVisao.h"
#include "kit/uMensagem.h"
#include "platform/firebird/Connection.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QStandardPaths>
#include <QVBoxLayout>

#include <exception>
#include <thread>

const QString TFormExpExcel::kResting = QStringLiteral("Selecione os dados que deseja exportar.");

void TFormExpExcel::run(const WindowContext& ctx, QWidget* parent)
{
    TFormExpExcel form(ctx, parent);
    form.exec();
}

TFormExpExcel::TFormExpExcel(const WindowContext& ctx, QWidget* parent)
    : HouseDialog(QStringLiteral("Exportar dados para CSV"), parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("FormExpExcel"));
    caption()->setText(QStringLiteral("EXPORTAÇÃO DE DADOS PARA CSV"));
    auto* layout = new QVBoxLayout(content());
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);

    auto* exports = new QHBoxLayout;
    m_products = houseButton("BtnProdutos", QStringLiteral("EXPORTAR &PRODUTOS"));
    m_suppliers = houseButton("BtnFornecedores", QStringLiteral("EXPORTAR &FORNECEDORES"));
    m_customers = houseButton("BtnClientes", QStringLiteral("EXPORTAR &CLIENTES"));
    for (QPushButton* b : {m_products, m_suppliers, m_customers}) {
        b->setMinimumHeight(40);
        exports->addWidget(b, 1);
    }
    layout->addLayout(exports);

    m_status = named(new QLabel(kResting, content()), "LabelStatus");
    layout->addWidget(m_status);
    m_progress = named(new QProgressBar(content()), "ProgressBar1");
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    m_back = houseButton("BtnVoltar", QStringLiteral("&VOLTAR"));
    m_back->setMinimumWidth(120);
    bottom->addWidget(m_back);
    layout->addLayout(bottom);

    chainTabOrder({m_products, m_suppliers, m_customers, m_back});
    connect(m_products, &QPushButton::clicked, this, [this] { exportar(csvexport::Register::Products); });
    connect(m_suppliers, &QPushButton::clicked, this, [this] { exportar(csvexport::Register::Suppliers); });
    connect(m_customers, &QPushButton::clicked, this, [this] { exportar(csvexport::Register::Customers); });
    connect(m_back, &QPushButton::clicked, this, &TFormExpExcel::reject);

    resize(640, 200);
    m_products->setFocus();
}

QString TFormExpExcel::statusText() const
{
    return m_status->text();
}

// The label is set before the signal goes out, so a listener that calls statusText() reads the
// same line.
void TFormExpExcel::setStatus(const QString& text)
{
    m_status->setText(text);
    emit statusShown(text);
}

// The flag and the buttons change together. Disabling the buttons is not enough, as Esc and the
// window's close box do not go through them, so reject() and closeEvent() test the flag.
void TFormExpExcel::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton* b : {m_products, m_suppliers, m_customers, m_back})
        b->setEnabled(!busy);
}

QString TFormExpExcel::askFileName(const csvexport::Export& what)
{
    QFileDialog dialog(this, QStringLiteral("Salvar como"));
    dialog.setObjectName(QStringLiteral("SaveDialog1"));
    // The house dialog, typed at like every other window.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // Asked below, of the name the file will really have once ".csv" is added.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters({QStringLiteral("Arquivo CSV (*.csv)"), QStringLiteral("Todos os arquivos (*.*)")});
    dialog.setSizeGripEnabled(true);
    // Where the last file was written, so a second export proposes its place; a
    // folder that refused the file (such as /proc, whose files block a reader) is never proposed.
    QString folder = m_lastFolder;
    // The last folder is empty until an export succeeds, and may have been removed since. The
    // documents folder is tried next, and the home folder last.
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    dialog.setDirectory(folder);
    dialog.selectFile(what.proposedFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // The extension is settled before the file is looked for: "clientes" is checked as
    // "clientes.csv", the name that will be written.
    const QString path = csvexport::withCsvExtension(dialog.selectedFiles().constFirst());
    if (QFileInfo::exists(path) &&
        !AskDefaultNo(QStringLiteral("O arquivo %1 já existe.\nDeseja substituí-lo?").arg(QDir::toNativeSeparators(path)),
                      QStringLiteral("ATENÇÃO"), this))
        return {};
    return path;
}

void TFormExpExcel::exportar(csvexport::Register which)
{
    if (m_busy)
        return;
    // An empty path means the dialog was cancelled or the overwrite declined, and nothing is
    // started.
    const QString path = askFileName(csvexport::of(which));
    if (!path.isEmpty())
        exportTo(which, path);
}

bool TFormExpExcel::exportTo(csvexport::Register which, const QString& chosen)
{
    // Tested here as well as in exportar(), because this method is public and can be called
    // without it.
    if (m_busy)
        return false;
    const csvexport::Export& what = csvexport::of(which);
    const QString path = csvexport::withCsvExtension(chosen);
    // Taken before setBusy(), since disabling the focused button makes it lose the focus.
    QPushButton* pressed = qobject_cast<QPushButton*>(focusWidget());
    setBusy(true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_progress->setRange(0, 0); // a running marquee
    setStatus(QStringLiteral("Preparando a consulta..."));

    // The rows are read and written on a connection of the worker's own; this
    // thread keeps the window painted and shows the progress it is sent.
    const fb::ConnectionSettings settings = m_ctx.main.settings();
    // The locale is read here and passed on as a value, so the worker does not look it up.
    const QChar decimalPoint = QLocale().decimalPoint().front();
    const QString noun = what.noun;
    std::exception_ptr error;
    int rows = 0;
    QEventLoop loop;
    // The worker holds references to locals of this method, such as `path`, `rows`, `error` and
    // `loop`, so the method must not return before join().
    std::thread worker([&] {
        try {
            fb::Connection db(settings);
            db.connect();
            // The callback runs on the worker, where widgets may not be touched. It queues a call
            // that carries its own copies of the noun and the count to the window's thread.
            rows = csvexport::write(db, what, path, decimalPoint, [this, noun](int written) {
                QMetaObject::invokeMethod(
                    this, [this, noun, written] { setStatus(QStringLiteral("Exportando %1... %2 registros").arg(noun).arg(written)); },
                    Qt::QueuedConnection);
            });
        } catch (...) {
            // An exception leaving a thread function would end the program, so it is kept and
            // rethrown on this thread after the join.
            error = std::current_exception();
        }
        // Queued after every progress line, so they are all shown before the loop ends.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // Painting and the queued progress still get through, while clicks and keys are held back. The
    // quit is queued too, so a worker that finishes before exec() starts does not leave the loop
    // waiting for ever.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // The quit is the worker's last step, so this wait is short. Only after it may `rows` and
    // `error` be read here.
    worker.join();
    QApplication::restoreOverrideCursor();

    bool written = false;
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ShowFailure(QStringLiteral("Não foi possível exportar o arquivo CSV."), e, this);
        } catch (...) {
            ShowMessage(MessageKind::Error, QStringLiteral("Não foi possível exportar o arquivo CSV."), this);
        }
    } else if (rows == 0) {
        ShowMessage(MessageKind::Information, QStringLiteral("Nenhum registro de %1 foi encontrado.").arg(noun), this,
                    QStringLiteral("Informação"));
    } else {
        written = true;
        // Remembered only after rows were written, so a failed or empty export leaves the proposed
        // folder as it was.
        m_lastFolder = QFileInfo(path).absolutePath();
        m_progress->setRange(0, 100);
        m_progress->setValue(100);
        setStatus(QStringLiteral("%1 registros exportados.").arg(rows));
        const QString question = QStringLiteral("Arquivo gravado com sucesso.\r\n\r\n%1\r\n\r\nDeseja visualizar o conteúdo?")
                                     .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        if (ShowMessageDialog(question, QStringLiteral("Confirmação"), QStringLiteral("2"), this) == QLatin1String("S"))
            showFile(path);
    }

    // Reset only now, so that the full bar and the count stay visible behind the question and the
    // viewer. The buttons must be enabled again before one of them can take the focus back.
    setBusy(false);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    setStatus(kResting);
    // Back on the button that started it, for the next export.
    if (pressed && pressed->isEnabled())
        pressed->setFocus();
    return written;
}

void TFormExpExcel::showFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowMessage(MessageKind::Error,
                    QStringLiteral("Não foi possível abrir o arquivo %1:\n%2").arg(QDir::toNativeSeparators(path), file.errorString()),
                    this);
        return;
    }
    QString text = QString::fromUtf8(file.readAll());
    // A byte order mark left at the front would become part of the first line.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // The last line ends in a break too, so "a\r\nb\r\n" splits into "a", "b" and an empty string,
    // which is dropped so as not to show a blank line.
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.constLast().isEmpty())
        lines.removeLast();
    TFormVisao viewer(this);
    viewer.setLines(lines);
    viewer.exec();
}

// The back button and Esc both arrive here. Closing is refused during an export because the worker
// still posts to this window.
void TFormExpExcel::reject()
{
    if (m_busy)
        return;
    HouseDialog::reject();
}

// An ignored close event leaves the window open, so the close box obeys the same rule as reject().
void TFormExpExcel::closeEvent(QCloseEvent* event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    HouseDialog::closeEvent(event);
}
