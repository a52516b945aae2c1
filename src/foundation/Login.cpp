#include "foundation/Login.h"

#include "foundation/AppPaths.h"
#include "foundation/UnitErro.h"
#include "foundation/uMensagem.h"
#include "platform/firebird/Embedded.h"
#include "platform/text/SettingsFile.h"

#include <QDir>
#include <QFileInfo>

TLogon* Logon = nullptr;

InstallationSettings readInstallationSettings(const QString& settingsFolder)
{
    const QString file = settingsPath(settingsFolder, QStringLiteral("Instalacao.ini"));
    InstallationSettings s;
    s.networked = ReadSettingLine(file, 0) == QLatin1String("1");
    s.databasePassword = ReadSettingLine(file, 1, s.databasePassword);
    return s;
}

DatabaseChoice chooseDatabases(bool networked, const QString& settingsFolder, const QString& mainPath,
                               const QString& localPath)
{
    DatabaseChoice c;
    c.role = QStringLiteral("0");
    c.serverAddress = networked ? QStringLiteral("127.0.0.1") : QString();

    if (!c.serverAddress.isEmpty()) {
        const QStringList lines = readSettingLines(settingsPath(settingsFolder, QStringLiteral("SetupRede.ini")));
        if (lines.size() > 0 && !lines[0].trimmed().isEmpty())
            c.serverAddress = lines[0].trimmed();
        if (lines.size() > 1 && !lines[1].trimmed().isEmpty())
            c.role = lines[1];
    }

    const QString address = c.serverAddress.trimmed();
    if (address.size() < 8 || !address[0].isDigit() || address[0].unicode() > '9')
        c.serverAddress.clear();
    c.role = c.role.trimmed() == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");

    c.mainDatabase = c.serverAddress.trimmed().isEmpty() ? mainPath : c.serverAddress.trimmed() + u':' + mainPath;
    c.localDatabase = c.role == QLatin1String("1") ? QStringLiteral("127.0.0.1:") + localPath : localPath;
    return c;
}

// --- SharedQuery -----------------------------------------------------------------

void SharedQuery::setSql(const QString& sql)
{
    close();
    m_sql = sql;
}

void SharedQuery::open(const fb::Params& params)
{
    close();
    m_rows = m_db->query(m_sql, params);
    m_open = true;
}

int SharedQuery::exec(const fb::Params& params)
{
    close();
    return m_db->execute(m_sql, params);
}

void SharedQuery::close()
{
    m_rows.clear();
    m_open = false;
}

fb::Value SharedQuery::fieldByName(const QString& column) const
{
    if (m_rows.empty())
        return {};
    return m_rows.front()[column];
}

// --- TLogon ------------------------------------------------------------------------

TLogon::TLogon(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Logon"));
    onServerUnreachable = [](const QString& server) {
        TFormErro form(server);
        form.exec();
        return form.aborted();
    };
    onError = [](const QString& message) { ShowMessageDialog(message); };

    fb::Connection* main = &Conecta;
    fb::Connection* local = &ConLocal;
    for (const char* scratch : {"Atualiza", "Atualiza2", "Atualiza3", "Pesquisa"})
        addQuery(QString::fromLatin1(scratch), main);
    for (const char* scratch : {"LocalAtu1", "LocalAtu2", "LocalPesq", "LocalPesq2", "ContCaixa", "ContData"})
        addQuery(QString::fromLatin1(scratch), local);

    const QList<QPair<QString, QString>> tableQueries = {
        {QStringLiteral("Clientes"), QStringLiteral("Select * from Clientes")},
        {QStringLiteral("Fornecedor"), QStringLiteral("select * from fornecedor")},
        {QStringLiteral("Produtos"), QStringLiteral("select * from produtos")},
        {QStringLiteral("Tipos"), QStringLiteral("select * from tipos")},
        {QStringLiteral("Empresa"), QStringLiteral("Select * from empresa")},
        {QStringLiteral("FormaPaga"), QStringLiteral("select * from FormaPaga")},
        {QStringLiteral("Vendedor"), QStringLiteral("select * from vendedor")},
        {QStringLiteral("Mirtuso"), QStringLiteral("select * from Mirtuso")},
        {QStringLiteral("CHEQUES"), QStringLiteral("select * from cheques")},
        {QStringLiteral("Despesas"), QStringLiteral("select * from desploja")},
        {QStringLiteral("RecArq"), QStringLiteral("select * from RecArq")},
        {QStringLiteral("CentroCusto"), QStringLiteral("select * from CentroCusto")},
        {QStringLiteral("EstFic"), QStringLiteral("Select * from estfic")},
        {QStringLiteral("OrcaPed"), QStringLiteral("Select * from OrcaPed")},
        {QStringLiteral("OrcaItem"), QStringLiteral("Select * from OrcaItem")},
        {QStringLiteral("KitProd"), QStringLiteral("select * from kitprod")},
        {QStringLiteral("KitMaster"), QStringLiteral("select * from kitMaster")},
        {QStringLiteral("Entregador"), QStringLiteral("select * from DELICAD")},
        {QStringLiteral("ENTREGA"), QStringLiteral("select * from ENTREGA")},
        {QStringLiteral("DELIVERE"),
         QStringLiteral("select DELI.*,entr.bairro, entr.taxa,mboy.nome from DELIVERE deli left join entrega entr on "
                        "deli.entrega = entr.id left join delicad mboy on  deli.motoboy = mboy.id")},
        {QStringLiteral("DELIITEM"),
         QStringLiteral("select ditem.*,prod.nome as NOMEPROD from DELIITEM ditem left join produtos prod on "
                        "ditem.codigo = prod.codigo")},
        {QStringLiteral("Navegar"), QStringLiteral("select Codigo,Nome  from produtos order by nome")},
        {QStringLiteral("OrcaClientes"), QStringLiteral("select codigo, nome from clientes order by nome")},
        {QStringLiteral("PesqBusca"), QStringLiteral("select first 30 * from clientes order by nome")},
    };
    for (const auto& [name, sql] : tableQueries)
        addQuery(name, main, sql);
}

TLogon::~TLogon()
{
    if (Logon == this)
        Logon = nullptr;
}

void TLogon::addQuery(const QString& name, fb::Connection* db, const QString& statement)
{
    m_queries.push_back(std::make_unique<SharedQuery>(name, db, statement));
    m_byName.insert(name.toUpper(), m_queries.back().get());
}

SharedQuery& TLogon::query(const QString& name)
{
    SharedQuery* q = m_byName.value(name.toUpper());
    return q ? *q : *m_byName.value(QStringLiteral("ATUALIZA"));
}

SharedQuery& TLogon::RunNamedQuery(const QString& name, const QString& statement, const QString& mode,
                                   const fb::Params& params)
{
    // Only these names reach their own query; every other name works on Atualiza.
    static const QStringList routed = {
        QStringLiteral("ATUALIZA2"), QStringLiteral("ATUALIZA3"), QStringLiteral("PESQUISA"),
        QStringLiteral("EMPRESA"),   QStringLiteral("PRODUTOS"),  QStringLiteral("TIPOS"),
        QStringLiteral("CLIENTES"),  QStringLiteral("ESTFIC"),    QStringLiteral("RECARQ"),
        QStringLiteral("VENDEDOR"),  QStringLiteral("FORNECEDOR"), QStringLiteral("CONTCAIXA"),
        QStringLiteral("CONTDATA"),  QStringLiteral("KITPROD"),   QStringLiteral("KITMASTER"),
        QStringLiteral("DESPESAS"),  QStringLiteral("NAVEGAR"),   QStringLiteral("ORCAPED"),
        QStringLiteral("ORCAITEM"),  QStringLiteral("FORMAPAGA"), QStringLiteral("ENTREGA"),
        QStringLiteral("ENTREGADOR"), QStringLiteral("DELIVERE"), QStringLiteral("DELIITEM"),
    };
    const QString key = name.toUpper();
    SharedQuery& q = query(routed.contains(key) ? key : QStringLiteral("ATUALIZA"));
    q.setSql(statement);
    const QString m = mode.toUpper();
    if (m == QLatin1String("OPEN"))
        q.open(params);
    else if (m == QLatin1String("EXEC"))
        q.exec(params);
    return q;
}

void TLogon::LogonClose() noexcept
{
    for (auto& q : m_queries)
        q->close();
    Conecta.disconnect();
    ConLocal.disconnect();
}

void TLogon::report(const QString& message)
{
    if (onError)
        onError(message);
}

void TLogon::ensureDatabaseFile(const QString& database, bool main)
{
    // Only a file on this computer is created here; a server's database is the server's business.
    QString path = database;
    if (path.startsWith(QLatin1String("127.0.0.1:")))
        path = path.mid(10);
    else if (path.contains(u':'))
        return;
    if (QFileInfo::exists(path))
        return;
    QDir().mkpath(QFileInfo(path).absolutePath());
    fb::ConnectionSettings s = main ? Conecta.settings() : ConLocal.settings();
    s.database = database;
    UpgradeReport r;
    if (main)
        createMainDatabase(s, &r);
    else
        createLocalDatabase(s, &r);
    if (!r.ok())
        report(QStringLiteral("Erro ao criar o banco de dados %1:\n%2").arg(path, r.errors.join(u'\n')));
}

TLogon::StartResult TLogon::DataModuleCreate()
{
    const QString folder = AppPaths::settingsFolder();
    QDir().mkpath(folder);
    const InstallationSettings inst = readInstallationSettings(folder);
    if (!inst.networked && qEnvironmentVariableIsEmpty("FIREBIRD")) {
        QString error;
        if (!fb::prepareEmbeddedEngine(QDir(AppPaths::baseFolder()).filePath(QStringLiteral("firebird")), &error))
            report(error);
    }

    choice = chooseDatabases(inst.networked, folder, AppPaths::mainDatabasePath(), AppPaths::localDatabasePath());
    ServerAddress = choice.serverAddress;

    fb::ConnectionSettings settings;
    settings.password = inst.databasePassword;
    auto connectTo = [&](const QString& mainDb, const QString& localDb) {
        settings.database = mainDb;
        Conecta.setSettings(settings);
        settings.database = localDb;
        ConLocal.setSettings(settings);
        ensureDatabaseFile(mainDb, true);
        ensureDatabaseFile(localDb, false);
        Conecta.connect();
        ConLocal.connect();
    };

    try {
        connectTo(choice.mainDatabase, choice.localDatabase);
    } catch (const fb::Error& first) {
        if (ServerAddress.trimmed().isEmpty()) {
            report(QStringLiteral("Não foi possível conectar ao banco de dados.\n") + first.message());
            LogonClose();
            return StartResult::Failed;
        }
        if (onServerUnreachable && onServerUnreachable(ServerAddress)) {
            LogonClose();
            return StartResult::Aborted;
        }
        // A computer that holds the database files can work on them directly.
        try {
            connectTo(AppPaths::mainDatabasePath(), AppPaths::localDatabasePath());
        } catch (const fb::Error& second) {
            report(QStringLiteral("Não foi possível conectar ao banco de dados.\n") + second.message());
            LogonClose();
            return StartResult::Failed;
        }
    }

    try {
        mainUpgrade = upgradeDatabase(Conecta, mainSchema());
        localUpgrade = upgradeDatabase(ConLocal, localSchema());
    } catch (const fb::Error& e) {
        report(QStringLiteral("Erro ao atualizar o banco de dados.\n") + e.message());
        return StartResult::Failed;
    }
    const QStringList errors = mainUpgrade.errors + localUpgrade.errors;
    if (!errors.isEmpty())
        report(QStringLiteral("A atualização do banco de dados não foi concluída; será tentada de novo na próxima "
                              "abertura.\n\n") + errors.join(u'\n'));
    return StartResult::Connected;
}
