#include "store/SchemaDef.h"

#include <QCryptographicHash>
#include <QRegularExpression>
#include <QStringList>

namespace {

// Moving a generator (ALTER SEQUENCE, SET GENERATOR) changes no structure, so
// it leaves the version alone.
void addSchemaVersion(SchemaDef& s)
{
    const QString table = QString::fromLatin1(kSchemaVersionTable);
    s.tables << TableDef{table, QString(), true, false, QStringLiteral("VERSAO VARCHAR(64)")};
    s.triggers << TriggerDef{QStringLiteral("ESQUEMA_DDL"), table, QString(), IdTrigger::Custom,
                             QStringLiteral("CREATE TRIGGER ESQUEMA_DDL ACTIVE AFTER CREATE TABLE OR ALTER TABLE OR DROP TABLE "
                                            "OR CREATE INDEX OR ALTER INDEX OR DROP INDEX OR CREATE TRIGGER "
                                            "OR ALTER TRIGGER OR DROP TRIGGER OR CREATE SEQUENCE OR DROP SEQUENCE "
                                            "POSITION 0 AS\n"
                                            "BEGIN\n"
                                            "  DELETE FROM ESQUEMA;\n"
                                            "END")};
}

// Sale numbers are the register number followed by a running number, which
// outgrows a 32-bit integer; these columns hold them.
const QStringList kSaleNumberColumns = {
    QStringLiteral("FATURA.NOTA"),     QStringLiteral("RECARQ.NFISCAL"),   QStringLiteral("ESTFIC.NFISCAL"),
    QStringLiteral("ESTFIC2.NFISCAL"), QStringLiteral("CRECEBER.NFISCAL"),
};

SchemaDef buildMain()
{
    SchemaDef s;
    s.tables = {
        {QStringLiteral("CAIXA"), QStringLiteral("CAIXA"), true, false,
         QStringLiteral("ID INTEGER NOT NULL, DATA DATE, HISTORICO VARCHAR(30), DEBITO FLOAT, CREDITO FLOAT, DESP INTEGER, CONTA INTEGER")},
        {QStringLiteral("CENTROCUSTO"), QStringLiteral("CENTROCUSTO"), true, false,
         QStringLiteral("ID INTEGER NOT NULL, NOME VARCHAR(30), TIPO INTEGER, CODIGO INTEGER")},
        {QStringLiteral("CHEQUES"), QStringLiteral("CHEQUES"), true, true,
         QStringLiteral("ID INTEGER NOT NULL, BANCO FLOAT, CHEQUE FLOAT, CONTA FLOAT, EMISSAO DATE, VENCIMENTO DATE, BAIXA DATE, VALOR FLOAT, CODCLI INTEGER, NOMEEMITENTE VARCHAR(30), JUROS FLOAT, FATURA VARCHAR(12), VENDEDOR INTEGER, TERMINAL INTEGER, CAIXA INTEGER")},
        {QStringLiteral("CLIENTES"), QStringLiteral("CLIENTES"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, BLOQUEADO VARCHAR(1), NOME VARCHAR(40), FANTASIA VARCHAR(40), ENDERECO VARCHAR(50), BAIRRO VARCHAR(20), CIDADE VARCHAR(20), ESTADO VARCHAR(2), CEP VARCHAR(9), FONE VARCHAR(15), FAX VARCHAR(15), VEDEDOR INTEGER, EMAIL VARCHAR(40), CONTATO VARCHAR(20), CNPJ VARCHAR(18), ESTADUAL VARCHAR(18), ENTENDERECO VARCHAR(40), ENTREFERENCIA VARCHAR(40), ENTBAIRRO VARCHAR(20), ENTCEP VARCHAR(9), ENTCIDADE VARCHAR(20), ENTESTADO VARCHAR(2), COBENDERECO VARCHAR(40), COBBAIRRO VARCHAR(20), COBCEP VARCHAR(9), COBCIDADE VARCHAR(20), COBESTADO VARCHAR(2), REFCOM VARCHAR(40), REFCOMFONE VARCHAR(15), REFBAN VARCHAR(40), REFBANFONE VARCHAR(15), REFPES VARCHAR(40), REFPESFONE VARCHAR(15), PROEMPRESA VARCHAR(40), PROENDERECO VARCHAR(40), PROBAIRRO VARCHAR(20), PROCIDADE VARCHAR(20), PROESTADO VARCHAR(2), PROCEP VARCHAR(9), PROFONE VARCHAR(15), PRORAMAL VARCHAR(5), PROCARGO VARCHAR(20), PROADMISSAO DATE, PROSALARIO NUMERIC, FILPAI VARCHAR(40), FILMAE VARCHAR(40), FILCONJ VARCHAR(40), NASC DATE, OBS VARCHAR(60), ULTCOMPRA DATE, LIMITE NUMERIC, DESCONTO INTEGER, CADNATUAL VARCHAR(20), CADESTADO VARCHAR(2), TIPOFISJUR VARCHAR(1), ALTERACAO VARCHAR(20), MEMO BLOB, INTERNET VARCHAR(40), CADASTRO DATE, PONTOS FLOAT, REF VARCHAR(40)")},
        {QStringLiteral("COMPPED"), QStringLiteral("PEDCOMP"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODPED INTEGER, CODIGO VARCHAR(14), QUANT NUMERIC, CUSTO NUMERIC, IPI INTEGER, ICM INTEGER")},
        {QStringLiteral("COMPRAS"), QStringLiteral("COMPRAS"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, FORNE INTEGER, DATA DATE, ENTREGA DATE, PRAZO VARCHAR(15), OBS VARCHAR(60)")},
        {QStringLiteral("CONTA"), QStringLiteral("CONTA"), true, false,
         QStringLiteral("ID INTEGER NOT NULL, CONTA INTEGER, NOME VARCHAR(20)")},
        {QStringLiteral("CRECEBER"), QStringLiteral("CRECEBER"), true, true,
         QStringLiteral("ID INTEGER NOT NULL, DUPLICATA VARCHAR(15), CODIGO INTEGER, NOME VARCHAR(50), EMISSAO DATE, VENCIMENTO DATE, VALOR NUMERIC(12,2), JUROS NUMERIC(12,2), DC VARCHAR(1), NFISCAL INTEGER, TOTAL NUMERIC(12,2), BANCO VARCHAR(10), VENDEDOR INTEGER, CAIXA INTEGER, TERMINAL INTEGER, HISTORICO VARCHAR(30), OPERADOR VARCHAR(20), HORA VARCHAR(20)")},
        {QStringLiteral("DELICAD"), QStringLiteral("DELICAD"), true, true,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, NOME VARCHAR(40), ENDERECO VARCHAR(40), CIDADE VARCHAR(20), ESTADO VARCHAR(2), FONE VARCHAR(15)")},
        {QStringLiteral("DELIITEM"), QStringLiteral("DELIITEM"), true, true,
         QStringLiteral("ID INTEGER NOT NULL, PEDIDO VARCHAR(14), CODIGO VARCHAR(16), NOME VARCHAR(40), OBS VARCHAR(40), QUANT FLOAT, VALOR FLOAT")},
        {QStringLiteral("DELIVERE"), QStringLiteral("DELIVERE"), true, true,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, DATA DATE, HORA VARCHAR(8), STATUS VARCHAR(15), VALOR FLOAT, MOTOBOY INTEGER, ENTREGA INTEGER, CLIENTE VARCHAR(40), FONE VARCHAR(20)")},
        {QStringLiteral("DESPESA"), QStringLiteral("DESPESA"), true, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, NOME VARCHAR(20), VALOR FLOAT")},
        {QStringLiteral("DESPLOJA"), QStringLiteral("DESPESAS"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, DATA DATE, HISTORICO VARCHAR(40), VALOR NUMERIC, CAIXA INTEGER, TERMINAL INTEGER, CCUSTO INTEGER")},
        {QStringLiteral("EMPRESA"), QStringLiteral(""), false, false,
         QStringLiteral("EMPRESA VARCHAR(40), ENDERECO VARCHAR(40), CIDADE VARCHAR(20), ESTADO VARCHAR(2), CNPJ VARCHAR(20), IESTADUAL VARCHAR(20), NUMERADOR INTEGER, FISCAL VARCHAR(1), DATAFATURA DATE, CHAVE VARCHAR(240), VENDA INTEGER, SCL1 INTEGER, SCL2 INTEGER, SCL3 INTEGER, SCL4 INTEGER, SCL5 INTEGER, SCC1 INTEGER, SCC2 INTEGER, SCC3 INTEGER, SCC4 INTEGER, SCC5 INTEGER, CANHOTO VARCHAR(1), IMPSIMPLES VARCHAR(1), SISTEMA VARCHAR(1), SANGRIA FLOAT, TELEFONE VARCHAR(20), GRADECOL BLOB, GRADEROW BLOB, CONFIGBALANCA INTEGER, USARBALANCA VARCHAR(1), VALIDADE VARCHAR(100), JUNTAR VARCHAR(1), PONTOS FLOAT, CORBORDA VARCHAR(12), CORFUNDO VARCHAR(12), CORTITULO VARCHAR(12), CORMENU VARCHAR(12)")},
        {QStringLiteral("ENTREGA"), QStringLiteral("ENTREGA"), true, true,
         QStringLiteral("ID INTEGER NOT NULL, BAIRRO VARCHAR(20), TAXA FLOAT")},
        {QStringLiteral("ESTFIC"), QStringLiteral("ESTFIC"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(14), DATA DATE, HISTORICO VARCHAR(50), ENTRADA NUMERIC, SAIDA NUMERIC, NFISCAL INTEGER, PEDIDO INTEGER, VENDEDOR INTEGER, VALOR NUMERIC, CLIENTE INTEGER, CCUSTO INTEGER, CAIXA INTEGER, TERMINAL INTEGER, PET VARCHAR(10), HORA VARCHAR(20), GCOL INTEGER, GROW INTEGER, CUSTO FLOAT, TABELA INTEGER")},
        {QStringLiteral("ESTFIC2"), QStringLiteral("ESTFIC2"), true, true,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(14), DATA DATE, HISTORICO VARCHAR(50), ENTRADA NUMERIC(12,3), SAIDA NUMERIC(12,3), NFISCAL INTEGER, PEDIDO INTEGER, VENDEDOR INTEGER, VALOR NUMERIC(12,2), CLIENTE INTEGER, CCUSTO INTEGER, CAIXA INTEGER, TERMINAL INTEGER, PET VARCHAR(10), HORA VARCHAR(20), GCOL INTEGER, GROW INTEGER, CUSTO FLOAT, TABELA INTEGER")},
        {QStringLiteral("EXCLUIDOS"), QStringLiteral("EXCLUIDOS"), true, false,
         QStringLiteral("ID INTEGER NOT NULL, DATA DATE, VALOR FLOAT, CUPOM VARCHAR(30), USUARIO VARCHAR(20)")},
        {QStringLiteral("FATURA"), QStringLiteral("FATURA"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, NOTA INTEGER, DATA DATE, CLIENTE VARCHAR(50), VALOR NUMERIC, VENDEDOR INTEGER, CODCLIENTE INTEGER, CAIXA INTEGER, TERMINAL INTEGER, HORA VARCHAR(20), DESCONTOS FLOAT, ACRESCIMO FLOAT, TABELA INTEGER, FRETE FLOAT, DELYENTREGA INTEGER, DELYTAXA FLOAT")},
        {QStringLiteral("FORMAPAGA"), QStringLiteral("FORMAPAGA"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, NOME VARCHAR(20), VALOR FLOAT, VALOR1 FLOAT, VALOR2 FLOAT, BX VARCHAR(1), CD INTEGER, DAV VARCHAR(2)")},
        {QStringLiteral("FORNECEDOR"), QStringLiteral("FORNECEDOR"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, NOME VARCHAR(40), ENDERECO VARCHAR(40), CIDADE VARCHAR(20), ESTADO VARCHAR(2), CEP VARCHAR(9), FONE VARCHAR(18), FAX VARCHAR(18), ESTADUAL VARCHAR(18), OPERADOR VARCHAR(20), CNPJ VARCHAR(20), EMAIL VARCHAR(40), PAGINA VARCHAR(40), CONTATO VARCHAR(40)")},
        {QStringLiteral("GERAID"), QStringLiteral(""), false, false,
         QStringLiteral("ID INTEGER NOT NULL")},
        {QStringLiteral("KITMASTER"), QStringLiteral("KITMASTER"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(10), NOME VARCHAR(30), VALOT NUMERIC, IMPFISCAL VARCHAR(4)")},
        {QStringLiteral("KITPROD"), QStringLiteral("KITPROD"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(10), CODPROD VARCHAR(14), QUANT FLOAT")},
        {QStringLiteral("MIRTUSO"), QStringLiteral("SENHA"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, NOME VARCHAR(15), SENHA VARCHAR(10), MASTER VARCHAR(1), RECEBER VARCHAR(1), ESTOQUE VARCHAR(1), PAGAR VARCHAR(1), CODVEND INTEGER")},
        {QStringLiteral("ORCAITEM"), QStringLiteral("ORCAITEM"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(14), ORCA INTEGER, QUANTIDADE NUMERIC, VALOR NUMERIC, NOME VARCHAR(40), OBS VARCHAR(50), GCOL INTEGER, GROW INTEGER, GRADE VARCHAR(512), GRADEROW BLOB")},
        {QStringLiteral("ORCAPED"), QStringLiteral("ORCAPED"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, CODCLIENTE INTEGER, VENDEDOR INTEGER, DATA DATE, PAGA VARCHAR(20), DESCONTO FLOAT, PRAZO VARCHAR(24), OBSERVACAO VARCHAR(80), PARCELA VARCHAR(300), TABELA VARCHAR(20), FORMA VARCHAR(24), NPARCELA VARCHAR(20), FATURADO VARCHAR(1), VALOR FLOAT, INTERVALO VARCHAR(3)")},
        {QStringLiteral("ORDARQPROD"), QStringLiteral("ORDARQPROD"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(14), CODPROD VARCHAR(14), QUANT NUMERIC, VALOR NUMERIC")},
        {QStringLiteral("ORDARQSERV"), QStringLiteral("ORDARQSERV"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(14), NOME VARCHAR(40), QUANT NUMERIC, VALOR NUMERIC")},
        {QStringLiteral("ORDSERVICO"), QStringLiteral("ORDSERVICO"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, CODCLIENTE INTEGER, STATUS VARCHAR(2), TECNICO VARCHAR(4), DATAENTRADA DATE, MODELO VARCHAR(15), MARCA VARCHAR(15), KM VARCHAR(15), ANO VARCHAR(4), DEFEITO1 VARCHAR(80), DEFEITO2 VARCHAR(80), DEFEITO3 VARCHAR(80), DATARETIRADA DATE, DATACONCLUSAO DATE, EQUIPAMENTO VARCHAR(20), CLIENTE VARCHAR(40), CAIXA INTEGER")},
        {QStringLiteral("PAGARQ"), QStringLiteral("PAGARQ"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, DUPLICATA VARCHAR(15), CODIGO INTEGER, EMISSAO DATE, VENCIMENTO DATE, BAIXA DATE, VALOR NUMERIC, JUROS NUMERIC, TIPO INTEGER, IMPRESSO VARCHAR(1), NOME VARCHAR(30), NFISCAL INTEGER, TOTAL NUMERIC, BANCO VARCHAR(10), OBS VARCHAR(40)")},
        {QStringLiteral("PAGFIC"), QStringLiteral("PAGFIC"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, DUPLICATA VARCHAR(15), CODIGO INTEGER, DATA DATE, VALOR NUMERIC, DC VARCHAR(1), VENCIMENTO DATE, JUROS NUMERIC")},
        {QStringLiteral("PRODUTOS"), QStringLiteral("PRODUTO"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(14), NOME VARCHAR(40), PESO NUMERIC, CUBAGEM NUMERIC, IPI NUMERIC, CLAS VARCHAR(4), CLASSE INTEGER, VALOR NUMERIC, UNIDADE VARCHAR(2), ESTOQUE NUMERIC, CUSTO NUMERIC, MEDIO NUMERIC, FORNECEDOR INTEGER, MINIMO NUMERIC, COMPOSICAO VARCHAR(1), IMPFISCAL VARCHAR(4), TIPO VARCHAR(1), LOCACAO VARCHAR(5), REFERENCIA VARCHAR(12), COR VARCHAR(12), NUMERO VARCHAR(5), GARANTIA VARCHAR(15), VALIDADE DATE, COMISSAO NUMERIC, VALOR1 NUMERIC, VALOR2 NUMERIC, ENTRADA FLOAT, SAIDA FLOAT, CONTROLE FLOAT, ESTGERAL NUMERIC, MARCA VARCHAR(20), VALOR3 FLOAT, VALOR4 FLOAT, VALOR5 FLOAT, VALOR6 FLOAT, VALOR7 FLOAT, VALOR8 FLOAT, BALANCA VARCHAR(1), CAIXA FLOAT, GRADE VARCHAR(1), CODBARRA VARCHAR(16), VLRPROM FLOAT, ATIVAPROM VARCHAR(1), QUANTPROM FLOAT, GRADECOL VARCHAR(2000), GRADEROW VARCHAR(2000), ETIQUETA VARCHAR(1)")},
        {QStringLiteral("RECARQ"), QStringLiteral("RECARQ"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, DUPLICATA VARCHAR(15), CODIGO INTEGER, EMISSAO DATE, VENCIMENTO DATE, BAIXA DATE, VALOR NUMERIC, JUROS NUMERIC, TIPO INTEGER, IMPRESSO VARCHAR(1), NOME VARCHAR(50), NFISCAL INTEGER, TOTAL NUMERIC, BANCO VARCHAR(10), VENDEDOR INTEGER, CAIXA INTEGER, CAIXABAIXA INTEGER, VALOR1 NUMERIC, VALOR2 NUMERIC, VALOR3 NUMERIC, TERMINAL INTEGER, HORA VARCHAR(20), FPAGTO INTEGER, TABELA INTEGER, TERMINALBAIXA INTEGER")},
        {QStringLiteral("RECFIC"), QStringLiteral("RECFIC"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, DUPLICATA VARCHAR(15), CODIGO INTEGER, DATA DATE, VALOR NUMERIC, DC VARCHAR(1), VENCIMENTO DATE, JUROS NUMERIC")},
        {QStringLiteral("SANGRIA"), QStringLiteral("SANGRIA"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CAIXA INTEGER, VALOR FLOAT, DC VARCHAR(1), HISTORICO VARCHAR(25), TERMINAL INTEGER")},
        {QStringLiteral("SERVICO"), QStringLiteral("SERVICO"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO VARCHAR(14), NOME VARCHAR(30), VALOR NUMERIC")},
        {QStringLiteral("TIPBAIXA"), QStringLiteral("TIPBAIXA"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, NOME VARCHAR(20)")},
        {QStringLiteral("TIPOS"), QStringLiteral("TIPOS"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, NOME VARCHAR(20), QUANT NUMERIC, VALOR NUMERIC")},
        {QStringLiteral("TPAGAR"), QStringLiteral("TPAGAR"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, TITULO VARCHAR(12), VENCIMENTO DATE, VALOR NUMERIC")},
        {QStringLiteral("VALES"), QStringLiteral("VALES"), true, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, DATA DATE, HISTORICO VARCHAR(40), DEBITO DECIMAL(12,2), CREDITO DECIMAL(12,2)")},
        {QStringLiteral("VENDEDOR"), QStringLiteral("VENDEDOR"), false, false,
         QStringLiteral("ID INTEGER NOT NULL, CODIGO INTEGER, NOME VARCHAR(30), ENDERECO VARCHAR(30), CIDADE VARCHAR(20), ESTADO VARCHAR(2), CNPJ VARCHAR(20), ESTADUAL VARCHAR(20), CEP VARCHAR(10), VALOR NUMERIC, FONE VARCHAR(14)")},
    };

    // MIRTUSO keeps passwords as salted hashes beside the old plain column.
    // ORCAPED records which terminal's billing screen claimed an order, so that
    // only that terminal can give it back when its sale is abandoned.
    for (TableDef& t : s.tables) {
        if (t.name == QLatin1String("MIRTUSO"))
            t.declaredColumns += QStringLiteral(", SENHAHASH VARCHAR(200)");
        else if (t.name == QLatin1String("ORCAPED"))
            t.declaredColumns += QStringLiteral(", FATURADOPOR INTEGER");
    }
    // A service order is billed once: the mark and the sale that set it, so a
    // second billing is refused and cancelling that sale clears them.
    for (TableDef& t : s.tables)
        if (t.name == QLatin1String("ORDSERVICO"))
            t.declaredColumns += QStringLiteral(", FATURADO VARCHAR(1), NOTAFAT BIGINT, CAIXAFAT INTEGER, "
                                                "TERMINALFAT INTEGER");

    // The product search reads names and codes through this narrow copy: a
    // "contains" search must read every record it tests, and product records
    // are wide (the two grid columns alone are thousands of bytes).
    TableDef search{QStringLiteral("PRODBUSCA"), QString(), true, false,
                    QStringLiteral("CODIGO VARCHAR(14), NOME VARCHAR(40), REFERENCIA VARCHAR(12), CODBARRA VARCHAR(16)")};
    search.maintainedBy = QStringLiteral("PRODUTOS_BUSCA");
    search.rebuild = {
        QStringLiteral("DELETE FROM PRODBUSCA"),
        QStringLiteral("INSERT INTO PRODBUSCA (CODIGO, NOME, REFERENCIA, CODBARRA) "
                       "SELECT CODIGO, NOME, REFERENCIA, CODBARRA FROM PRODUTOS"),
    };
    s.tables << search;

    // Stock balances, kept as insert-only deltas of the ledger (one row per
    // ledger row written, changed or deleted) that readers fold now and then
    // into one row per cell. Sellers only ever insert here, so terminals
    // selling the same product never wait on each other; LINHAS counts the
    // ledger rows behind a cell, so a cell whose rows are all gone disappears.
    TableDef balance{QStringLiteral("ESTSALDO"), QString(), true, false,
                     QStringLiteral("CODIGO VARCHAR(14), GCOL INTEGER, GROW INTEGER, QUANT NUMERIC(18,4), LINHAS INTEGER")};
    balance.maintainedBy = QStringLiteral("ESTFIC_SALDO");
    balance.rebuild = {
        QStringLiteral("DELETE FROM ESTSALDO"),
        QStringLiteral("INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS) "
                       "SELECT CODIGO, GCOL, GROW, COALESCE(SUM(ENTRADA), 0) - COALESCE(SUM(SAIDA), 0), COUNT(*) "
                       "FROM ESTFIC GROUP BY CODIGO, GCOL, GROW"),
    };
    s.tables << balance;

    // The in-memory name searches ask one row whether products changed: N is
    // raised by every change of a product's code or name, under the row's
    // lock, so numbers commit in order; PRODMUDA says which codes changed.
    TableDef version{QStringLiteral("PRODVERSAO"), QString(), true, false, QStringLiteral("N BIGINT")};
    version.maintainedBy = QStringLiteral("PRODUTOS_VERSAO");
    version.rebuild = {QStringLiteral("INSERT INTO PRODVERSAO (N) SELECT 0 FROM RDB$DATABASE "
                                      "WHERE NOT EXISTS (SELECT 1 FROM PRODVERSAO)")};
    s.tables << version;
    s.tables << TableDef{QStringLiteral("PRODMUDA"), QString(), true, false,
                         QStringLiteral("SEQ BIGINT, CODIGO VARCHAR(14)")};

    for (const TableDef& t : s.tables)
        if (!t.generator.isEmpty() && !s.generators.contains(t.generator))
            s.generators << t.generator;

    s.triggers = {
        // A delivery order's items are written by the lines kit, which stores each under the ID it chose; the
        // order is written with them. Other versions' inserts, with ID 0 or none, still get the generator's.
        {QStringLiteral("DELIITEM"), QStringLiteral("DELIITEM"), QStringLiteral("DELIITEM"), IdTrigger::WhenNoneOrZero},
        {QStringLiteral("DELIVERE"), QStringLiteral("DELIVERE"), QStringLiteral("DELIVERE"), IdTrigger::WhenNoneOrZero},
        // The district register takes its IDs from the generator, as the courier register does.
        {QStringLiteral("ENTREGA"), QStringLiteral("ENTREGA"), QStringLiteral("ENTREGA"), IdTrigger::WhenNoneOrZero},
        // The courier register takes its IDs from the generator itself and must store the row under the ID it
        // chose; an ID of 0 is none (older versions insert their couriers so).
        {QStringLiteral("DELICAD"), QStringLiteral("DELICAD"), QStringLiteral("DELICAD"), IdTrigger::WhenNoneOrZero},
        {QStringLiteral("VALES_BI0"), QStringLiteral("VALES"), QStringLiteral("VALES"), IdTrigger::Always},
        // Ledger writers pass a placeholder ID (or none): every row gets its own.
        {QStringLiteral("ESTFIC_BI"), QStringLiteral("ESTFIC"), QStringLiteral("ESTFIC"), IdTrigger::Always},
        {QStringLiteral("FATURA_BI"), QStringLiteral("FATURA"), QStringLiteral("FATURA"), IdTrigger::WhenMissing},
        {QStringLiteral("DESPLOJA_BI"), QStringLiteral("DESPLOJA"), QStringLiteral("DESPESAS"), IdTrigger::WhenMissing},
        {QStringLiteral("PRODUTOS_BUSCA"), QStringLiteral("PRODUTOS"), QString(), IdTrigger::Custom,
         QStringLiteral("CREATE TRIGGER PRODUTOS_BUSCA FOR PRODUTOS ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 0 AS\n"
                        "BEGIN\n"
                        "  IF (UPDATING AND NEW.CODIGO IS NOT DISTINCT FROM OLD.CODIGO\n"
                        "      AND NEW.NOME IS NOT DISTINCT FROM OLD.NOME\n"
                        "      AND NEW.REFERENCIA IS NOT DISTINCT FROM OLD.REFERENCIA\n"
                        "      AND NEW.CODBARRA IS NOT DISTINCT FROM OLD.CODBARRA) THEN\n"
                        "    EXIT;\n"
                        "  IF (DELETING OR UPDATING) THEN\n"
                        "    DELETE FROM PRODBUSCA WHERE CODIGO = OLD.CODIGO;\n"
                        "  IF (INSERTING OR UPDATING) THEN\n"
                        "    INSERT INTO PRODBUSCA (CODIGO, NOME, REFERENCIA, CODBARRA)\n"
                        "    VALUES (NEW.CODIGO, NEW.NOME, NEW.REFERENCIA, NEW.CODBARRA);\n"
                        "END")},
        {QStringLiteral("ESTFIC_SALDO"), QStringLiteral("ESTFIC"), QString(), IdTrigger::Custom,
         QStringLiteral("CREATE TRIGGER ESTFIC_SALDO FOR ESTFIC ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10 AS\n"
                        "BEGIN\n"
                        "  IF (UPDATING AND NEW.CODIGO IS NOT DISTINCT FROM OLD.CODIGO\n"
                        "      AND NEW.GCOL IS NOT DISTINCT FROM OLD.GCOL\n"
                        "      AND NEW.GROW IS NOT DISTINCT FROM OLD.GROW\n"
                        "      AND NEW.ENTRADA IS NOT DISTINCT FROM OLD.ENTRADA\n"
                        "      AND NEW.SAIDA IS NOT DISTINCT FROM OLD.SAIDA) THEN\n"
                        "    EXIT;\n"
                        "  IF (DELETING OR UPDATING) THEN\n"
                        "    INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS)\n"
                        "    VALUES (OLD.CODIGO, OLD.GCOL, OLD.GROW, COALESCE(OLD.SAIDA, 0) - COALESCE(OLD.ENTRADA, 0), -1);\n"
                        "  IF (INSERTING OR UPDATING) THEN\n"
                        "    INSERT INTO ESTSALDO (CODIGO, GCOL, GROW, QUANT, LINHAS)\n"
                        "    VALUES (NEW.CODIGO, NEW.GCOL, NEW.GROW, COALESCE(NEW.ENTRADA, 0) - COALESCE(NEW.SAIDA, 0), 1);\n"
                        "END")},
        {QStringLiteral("PRODUTOS_VERSAO"), QStringLiteral("PRODUTOS"), QString(), IdTrigger::Custom,
         QStringLiteral("CREATE TRIGGER PRODUTOS_VERSAO FOR PRODUTOS ACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 1 AS\n"
                        "DECLARE VARIABLE V BIGINT;\n"
                        "BEGIN\n"
                        "  IF (UPDATING AND NEW.CODIGO IS NOT DISTINCT FROM OLD.CODIGO\n"
                        "      AND NEW.NOME IS NOT DISTINCT FROM OLD.NOME) THEN\n"
                        "    EXIT;\n"
                        "  UPDATE PRODVERSAO SET N = N + 1 RETURNING N INTO :V;\n"
                        "  IF (DELETING OR UPDATING) THEN\n"
                        "    INSERT INTO PRODMUDA (SEQ, CODIGO) VALUES (:V, OLD.CODIGO);\n"
                        "  IF (INSERTING OR (UPDATING AND NEW.CODIGO IS DISTINCT FROM OLD.CODIGO)) THEN\n"
                        "    INSERT INTO PRODMUDA (SEQ, CODIGO) VALUES (:V, NEW.CODIGO);\n"
                        "END")},
        // The order forms and the order maintenance set and clear FATURADO alone:
        // an order that is not billed carries no terminal's claim, so a claim mark
        // can never outlive the flag it was set with.
        {QStringLiteral("ORCAPED_FATURADOPOR"), QStringLiteral("ORCAPED"), QString(), IdTrigger::Custom,
         QStringLiteral("CREATE TRIGGER ORCAPED_FATURADOPOR FOR ORCAPED ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS\n"
                        "BEGIN\n"
                        "  IF (NEW.FATURADO IS DISTINCT FROM 'X') THEN\n"
                        "    NEW.FATURADOPOR = NULL;\n"
                        "END")},
    };

    // Business codes are unique so that two terminals can never store the same
    // one; the rest serve the hot look-ups.
    s.indexes = {
        {QStringLiteral("UNQ_PRODUTOS_CODIGO"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("UNQ_CLIENTES_CODIGO"), QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("UNQ_FORNECEDOR_CODIGO"), QStringLiteral("FORNECEDOR"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("UNQ_TIPOS_CODIGO"), QStringLiteral("TIPOS"), QStringLiteral("CODIGO"), true},
        // Sales and quotes carry the payment form's code: one row per code.
        {QStringLiteral("UNQ_FORMAPAGA_CD"), QStringLiteral("FORMAPAGA"), QStringLiteral("CD"), true},
        {QStringLiteral("UNQ_ORDSERVICO_CODIGO"), QStringLiteral("ORDSERVICO"), QStringLiteral("CODIGO"), true},
        // Kit codes are typed, never proposed: a code another terminal stored first is refused.
        {QStringLiteral("UNQ_KITMASTER_CODIGO"), QStringLiteral("KITMASTER"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("IDX_PRODUTOS_CODBARRA"), QStringLiteral("PRODUTOS"), QStringLiteral("CODBARRA"), false},
        // The register compares codes and barcodes trimmed and upper-cased, across
        // both columns; these keep every such comparison an indexed equality and
        // make a barcode unique among the products that have one.
        {QStringLiteral("UNQ_PRODUTOS_CODIGO_NORM"), QStringLiteral("PRODUTOS"), QStringLiteral("UPPER(TRIM(CODIGO))"),
         true, false, true},
        {QStringLiteral("UNQ_PRODUTOS_CODBARRA_NORM"), QStringLiteral("PRODUTOS"),
         QStringLiteral("NULLIF(UPPER(TRIM(CODBARRA)), '')"), true, false, true},
        // The next automatic code: the greatest all-digit code as a number, read
        // from the top of this index instead of from every product.
        {QStringLiteral("IDX_PRODUTOS_CODIGO_NUM"), QStringLiteral("PRODUTOS"), QStringLiteral("LPAD(TRIM(CODIGO), 14, '0')"),
         false, true, true},
        {QStringLiteral("IDX_PRODUTOS_NOME"), QStringLiteral("PRODUTOS"), QStringLiteral("NOME"), false},
        // The promotions that are on, of every group or of one.
        {QStringLiteral("IDX_PRODUTOS_ATIVAPROM"), QStringLiteral("PRODUTOS"), QStringLiteral("ATIVAPROM, CLASSE"), false},
        {QStringLiteral("IDX_ESTFIC_CODIGO_DATA"), QStringLiteral("ESTFIC"), QStringLiteral("CODIGO, DATA"), false},
        {QStringLiteral("IDX_ESTFIC_VENDA"), QStringLiteral("ESTFIC"), QStringLiteral("NFISCAL, CAIXA, TERMINAL"), false},
        // The cash reports read one register's rows; the period reports, a range of days.
        {QStringLiteral("IDX_ESTFIC_CAIXA"), QStringLiteral("ESTFIC"), QStringLiteral("CAIXA, TERMINAL"), false},
        {QStringLiteral("IDX_ESTFIC_DATA"), QStringLiteral("ESTFIC"), QStringLiteral("DATA"), false},
        {QStringLiteral("IDX_RECARQ_CAIXA"), QStringLiteral("RECARQ"), QStringLiteral("CAIXA, TERMINAL"), false},
        // A register's settlements are those booked at its terminal, whichever terminal sold the title.
        {QStringLiteral("IDX_RECARQ_CAIXABAIXA_TB"), QStringLiteral("RECARQ"), QStringLiteral("CAIXABAIXA, TERMINALBAIXA"), false},
        {QStringLiteral("IDX_RECARQ_CODIGO"), QStringLiteral("RECARQ"), QStringLiteral("CODIGO"), false},
        // A customer's open titles without reading the ones settled over the years.
        {QStringLiteral("IDX_RECARQ_CODIGO_BAIXA"), QStringLiteral("RECARQ"), QStringLiteral("CODIGO, BAIXA"), false},
        {QStringLiteral("IDX_RECARQ_DUPLICATA"), QStringLiteral("RECARQ"), QStringLiteral("DUPLICATA"), false},
        {QStringLiteral("IDX_RECARQ_VENDA"), QStringLiteral("RECARQ"), QStringLiteral("NFISCAL, CAIXA, TERMINAL"), false},
        {QStringLiteral("IDX_FATURA_CAIXA"), QStringLiteral("FATURA"), QStringLiteral("CAIXA, TERMINAL"), false},
        {QStringLiteral("IDX_FATURA_NOTA"), QStringLiteral("FATURA"), QStringLiteral("NOTA"), false},
        // The cash report suggests the highest register without sorting every sale.
        {QStringLiteral("IDX_FATURA_CAIXA_DESC"), QStringLiteral("FATURA"), QStringLiteral("CAIXA"), false, true},
        // The takings by period read one range of issue dates.
        {QStringLiteral("IDX_RECARQ_EMISSAO"), QStringLiteral("RECARQ"), QStringLiteral("EMISSAO"), false},
        // A kit's ledger rows find their kit's name.
        {QStringLiteral("IDX_KITMASTER_CODIGO"), QStringLiteral("KITMASTER"), QStringLiteral("CODIGO"), false},
        // The kit register's last kit, for its list's "|>" button.
        {QStringLiteral("IDX_KITMASTER_CODIGO_DESC"), QStringLiteral("KITMASTER"), QStringLiteral("CODIGO"), false, true},
        {QStringLiteral("IDX_DESPLOJA_CAIXA"), QStringLiteral("DESPLOJA"), QStringLiteral("CAIXA, TERMINAL"), false},
        {QStringLiteral("IDX_SANGRIA_CAIXA"), QStringLiteral("SANGRIA"), QStringLiteral("CAIXA, TERMINAL"), false},
        {QStringLiteral("IDX_PRODBUSCA_CODIGO"), QStringLiteral("PRODBUSCA"), QStringLiteral("CODIGO"), false},
        {QStringLiteral("IDX_PRODBUSCA_NOME"), QStringLiteral("PRODBUSCA"), QStringLiteral("NOME"), false},
        {QStringLiteral("IDX_PRODBUSCA_REFERENCIA"), QStringLiteral("PRODBUSCA"), QStringLiteral("REFERENCIA"), false},
        {QStringLiteral("IDX_ESTSALDO_CODIGO"), QStringLiteral("ESTSALDO"), QStringLiteral("CODIGO"), false},
        {QStringLiteral("IDX_PRODMUDA_SEQ"), QStringLiteral("PRODMUDA"), QStringLiteral("SEQ"), false},
        // A kit's components, a quote's lines and a service order's parts and
        // services are read by their owner's code at every sale.
        {QStringLiteral("IDX_KITPROD_CODIGO"), QStringLiteral("KITPROD"), QStringLiteral("CODIGO"), false},
        {QStringLiteral("IDX_ORCAITEM_ORCA"), QStringLiteral("ORCAITEM"), QStringLiteral("ORCA"), false},
        // The quote list reads the open quotes only, however many were billed before.
        {QStringLiteral("IDX_ORCAPED_FATURADO"), QStringLiteral("ORCAPED"), QStringLiteral("FATURADO"), false},
        // The packing list gathers quotes by the number the customer quotes.
        {QStringLiteral("IDX_ORCAPED_CODIGO"), QStringLiteral("ORCAPED"), QStringLiteral("CODIGO"), false},
        // The quote maintenance lists the newest billed quotes, however many there are.
        {QStringLiteral("IDX_ORCAPED_ID_DESC"), QStringLiteral("ORCAPED"), QStringLiteral("ID"), false, true},
        {QStringLiteral("IDX_ORDARQPROD_CODIGO"), QStringLiteral("ORDARQPROD"), QStringLiteral("CODIGO"), false},
        {QStringLiteral("IDX_ORDARQSERV_CODIGO"), QStringLiteral("ORDARQSERV"), QStringLiteral("CODIGO"), false},
        // A cancelled sale finds the service orders it billed.
        {QStringLiteral("IDX_ORDSERVICO_NOTAFAT"), QStringLiteral("ORDSERVICO"), QStringLiteral("NOTAFAT"), false},
        // The next order number and "Anterior" read the highest numbers first.
        {QStringLiteral("IDX_ORDSERVICO_CODIGO_DESC"), QStringLiteral("ORDSERVICO"), QStringLiteral("CODIGO"), false, true},
        // The sale lists of the cancellation and the reprint: the newest sales,
        // or those of one day or one amount.
        {QStringLiteral("IDX_FATURA_ID_DESC"), QStringLiteral("FATURA"), QStringLiteral("ID"), false, true},
        {QStringLiteral("IDX_FATURA_DATA"), QStringLiteral("FATURA"), QStringLiteral("DATA"), false},
        {QStringLiteral("IDX_FATURA_VALOR"), QStringLiteral("FATURA"), QStringLiteral("VALOR"), false},
        // The customer search lists customers by name; the scale file, one product group.
        {QStringLiteral("IDX_CLIENTES_NOME"), QStringLiteral("CLIENTES"), QStringLiteral("NOME"), false},
        {QStringLiteral("IDX_PRODUTOS_CLASSE"), QStringLiteral("PRODUTOS"), QStringLiteral("CLASSE"), false},
        // The stock reports of one supplier, and the products by expiry date.
        {QStringLiteral("IDX_PRODUTOS_FORNECEDOR"), QStringLiteral("PRODUTOS"), QStringLiteral("FORNECEDOR"), false},
        {QStringLiteral("IDX_PRODUTOS_VALIDADE"), QStringLiteral("PRODUTOS"), QStringLiteral("VALIDADE"), false},
        // The register picker reads the newest days of the ledger first and stops at its sixtieth register.
        {QStringLiteral("IDX_ESTFIC_DATA_CAIXA_DESC"), QStringLiteral("ESTFIC"), QStringLiteral("DATA, CAIXA"), false, true},
        // The product search's first page by reference.
        {QStringLiteral("IDX_PRODUTOS_REFERENCIA"), QStringLiteral("PRODUTOS"), QStringLiteral("REFERENCIA"), false},
        // The product register's last product, by code or by name (ties by code),
        // and its list read backwards from a product.
        {QStringLiteral("IDX_PRODUTOS_CODIGO_DESC"), QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), false, true},
        // The greatest ID, when the generator is found behind the rows.
        {QStringLiteral("IDX_PRODUTOS_ID_DESC"), QStringLiteral("PRODUTOS"), QStringLiteral("ID"), false, true},
        {QStringLiteral("IDX_PRODUTOS_NOME_CODIGO_DESC"), QStringLiteral("PRODUTOS"), QStringLiteral("NOME, CODIGO"), false, true},
        // The customer and supplier registers: the next code from the top of an
        // index, their greatest ID, and a CPF/CNPJ unique among those given,
        // compared trimmed and upper-cased.
        {QStringLiteral("IDX_CLIENTES_CODIGO_DESC"), QStringLiteral("CLIENTES"), QStringLiteral("CODIGO"), false, true},
        {QStringLiteral("IDX_CLIENTES_ID_DESC"), QStringLiteral("CLIENTES"), QStringLiteral("ID"), false, true},
        {QStringLiteral("IDX_FORNECEDOR_CODIGO_DESC"), QStringLiteral("FORNECEDOR"), QStringLiteral("CODIGO"), false, true},
        {QStringLiteral("UNQ_CLIENTES_CNPJ_NORM"), QStringLiteral("CLIENTES"), QStringLiteral("NULLIF(UPPER(TRIM(CNPJ)), '')"),
         true, false, true},
        {QStringLiteral("UNQ_FORNECEDOR_CNPJ_NORM"), QStringLiteral("FORNECEDOR"),
         QStringLiteral("NULLIF(UPPER(TRIM(CNPJ)), '')"), true, false, true},
        // Order numbers are drawn from a counter; two terminals never store the same one.
        {QStringLiteral("UNQ_COMPRAS_CODIGO"), QStringLiteral("COMPRAS"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("IDX_COMPRAS_CODIGO_DESC"), QStringLiteral("COMPRAS"), QStringLiteral("CODIGO"), false, true},
        {QStringLiteral("IDX_COMPPED_CODPED"), QStringLiteral("COMPPED"), QStringLiteral("CODPED"), false},
        // An invoice's titles are checked against every payable by number.
        {QStringLiteral("IDX_PAGARQ_DUPLICATA"), QStringLiteral("PAGARQ"), QStringLiteral("DUPLICATA"), false},
        // A new courier's code is the last one plus one: two terminals never store the same code.
        {QStringLiteral("UNQ_DELICAD_CODIGO"), QStringLiteral("DELICAD"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("IDX_DELICAD_CODIGO_DESC"), QStringLiteral("DELICAD"), QStringLiteral("CODIGO"), false, true},
        // A service code names one service of the price list, also when two terminals save at once.
        {QStringLiteral("UNQ_SERVICO_CODIGO"), QStringLiteral("SERVICO"), QStringLiteral("CODIGO"), true},
        // A district is known by its name: one row a name, also when two terminals add it at once.
        {QStringLiteral("UNQ_ENTREGA_BAIRRO"), QStringLiteral("ENTREGA"), QStringLiteral("BAIRRO"), true},
        // A typed payable number names one title, also when two terminals create it at once;
        // a title's entries are found by its number, its titles by supplier.
        {QStringLiteral("UNQ_PAGARQ_DUPLICATA"), QStringLiteral("PAGARQ"), QStringLiteral("DUPLICATA"), true},
        {QStringLiteral("IDX_PAGFIC_DUPLICATA"), QStringLiteral("PAGFIC"), QStringLiteral("DUPLICATA"), false},
        {QStringLiteral("IDX_PAGARQ_CODIGO"), QStringLiteral("PAGARQ"), QStringLiteral("CODIGO"), false},
        // A new cost centre's code is the last one plus one: two terminals never store the same code.
        {QStringLiteral("UNQ_CENTROCUSTO_CODIGO"), QStringLiteral("CENTROCUSTO"), QStringLiteral("CODIGO"), true},
        // The title listings read one range of due or settlement dates (issue dates have theirs above).
        {QStringLiteral("IDX_RECARQ_VENCIMENTO"), QStringLiteral("RECARQ"), QStringLiteral("VENCIMENTO"), false},
        {QStringLiteral("IDX_RECARQ_BAIXA"), QStringLiteral("RECARQ"), QStringLiteral("BAIXA"), false},
        {QStringLiteral("IDX_PAGARQ_EMISSAO"), QStringLiteral("PAGARQ"), QStringLiteral("EMISSAO"), false},
        {QStringLiteral("IDX_PAGARQ_VENCIMENTO"), QStringLiteral("PAGARQ"), QStringLiteral("VENCIMENTO"), false},
        {QStringLiteral("IDX_PAGARQ_BAIXA"), QStringLiteral("PAGARQ"), QStringLiteral("BAIXA"), false},
        // A new employee's code is the last one plus one: two terminals never store the same code.
        {QStringLiteral("UNQ_VENDEDOR_CODIGO"), QStringLiteral("VENDEDOR"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("IDX_VENDEDOR_CODIGO_DESC"), QStringLiteral("VENDEDOR"), QStringLiteral("CODIGO"), false, true},
        // Deleting an employee tells what still names the code; an advance's ledger is one employee's days.
        // On an expression, so that grouping the sales by seller does not walk it end to end.
        {QStringLiteral("IDX_FATURA_VENDEDOR"), QStringLiteral("FATURA"), QStringLiteral("COALESCE(VENDEDOR, 0)"), false,
         false, true},
        {QStringLiteral("IDX_CLIENTES_VEDEDOR"), QStringLiteral("CLIENTES"), QStringLiteral("VEDEDOR"), false},
        {QStringLiteral("IDX_ORDSERVICO_TECNICO"), QStringLiteral("ORDSERVICO"), QStringLiteral("TECNICO"), false},
        {QStringLiteral("IDX_VALES_CODIGO_DATA"), QStringLiteral("VALES"), QStringLiteral("CODIGO, DATA"), false},
        // The bank book: an account number and an entry code name one row each, also
        // when two terminals store them at once; a new account is the top one plus one.
        {QStringLiteral("UNQ_CONTA_CONTA"), QStringLiteral("CONTA"), QStringLiteral("CONTA"), true},
        {QStringLiteral("IDX_CONTA_CONTA_DESC"), QStringLiteral("CONTA"), QStringLiteral("CONTA"), false, true},
        {QStringLiteral("UNQ_DESPESA_CODIGO"), QStringLiteral("DESPESA"), QStringLiteral("CODIGO"), true},
        {QStringLiteral("IDX_DESPESA_CODIGO_DESC"), QStringLiteral("DESPESA"), QStringLiteral("CODIGO"), false, true},
        // One account's entries by date, and every account's over a period.
        {QStringLiteral("IDX_CAIXA_CONTA_DATA"), QStringLiteral("CAIXA"), QStringLiteral("CONTA, DATA"), false},
        {QStringLiteral("IDX_CAIXA_DATA"), QStringLiteral("CAIXA"), QStringLiteral("DATA"), false},
    };
    // Rows are found again by ID after an edit: tables without a primary key get an index on it.
    for (const TableDef& t : s.tables)
        if (t.hasId() && !t.primaryKey)
            s.indexes << IndexDef{QStringLiteral("IDX_%1_ID").arg(t.name), t.name, QStringLiteral("ID"), false};
    // Settlements used to overwrite the sale's terminal with the settling one:
    // for those, the terminal stored is the one that settled.
    s.fills << ColumnFill{QStringLiteral("RECARQ"), QStringLiteral("TERMINALBAIXA"),
                          QStringLiteral("UPDATE RECARQ SET TERMINALBAIXA = TERMINAL WHERE BAIXA IS NOT NULL")};
    s.retiredIndexes << QStringLiteral("IDX_RECARQ_CAIXABAIXA");
    addSchemaVersion(s);
    return s;
}

SchemaDef buildLocal()
{
    SchemaDef s;
    s.tables = {
        {QStringLiteral("CONTCAIXA"), QString(), false, false, QStringLiteral("CAIXA INTEGER, NUMEDADOR INTEGER")},
        {QStringLiteral("CONTDATA"), QStringLiteral("CONTDATA"), false, false,
         QStringLiteral("ID INTEGER, CAIXA INTEGER, DATA DATE, ABERTURA NUMERIC, NUMERADOR INTEGER, "
                        "OPERADOR VARCHAR(25), MENSAGEM1 VARCHAR(20), MENSAGEM2 VARCHAR(20)")},
    };
    s.generators = {QStringLiteral("CONTDATA")};
    // The register reports look a register's opening up by its number.
    s.indexes = {{QStringLiteral("IDX_CONTDATA_CAIXA"), QStringLiteral("CONTDATA"), QStringLiteral("CAIXA"), false}};
    addSchemaVersion(s);
    return s;
}

} // namespace

QList<ColumnDef> TableDef::columns() const
{
    QList<ColumnDef> out;
    for (const QString& part : declaredColumns.split(u',')) {
        // A comma inside NUMERIC(12,2) splits the type; join it back.
        if (!out.isEmpty() && out.last().type.count(u'(') > out.last().type.count(u')')) {
            out.last().type += u',' + part.trimmed();
            continue;
        }
        const QString p = part.trimmed();
        const qsizetype sp = p.indexOf(u' ');
        ColumnDef c;
        c.name = p.left(sp).toUpper();
        QString type = p.mid(sp + 1).trimmed().toUpper();
        if (type.endsWith(QLatin1String(" NOT NULL"))) {
            c.notNull = true;
            type.chop(9);
        }
        c.type = type.trimmed();
        out << c;
    }
    for (ColumnDef& c : out) {
        c.declaredType = c.type;
        c.type = mendedColumnType(name, c.name, c.type);
    }
    return out;
}

QString mendedColumnType(const QString& table, const QString& column, const QString& declaredType)
{
    const QString t = declaredType.trimmed().toUpper();
    if (kSaleNumberColumns.contains(table.toUpper() + u'.' + column.toUpper()))
        return QStringLiteral("BIGINT");
    if (t == QLatin1String("NUMERIC"))
        return QStringLiteral("NUMERIC(18,4)");
    if (t == QLatin1String("FLOAT"))
        return QStringLiteral("DOUBLE PRECISION");
    return t;
}

QString createTableStatement(const TableDef& table)
{
    QStringList cols;
    for (const ColumnDef& c : table.columns())
        cols << c.name + u' ' + c.type + (c.notNull ? QStringLiteral(" NOT NULL") : QString());
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table.name, cols.join(QStringLiteral(", ")));
}

QString TriggerDef::createStatement() const
{
    if (kind == IdTrigger::Custom)
        return statement;
    const QString body =
        kind == IdTrigger::Always        ? QStringLiteral("NEW.ID = GEN_ID(%1, 1);").arg(generator)
        : kind == IdTrigger::WhenMissing ? QStringLiteral("IF (NEW.ID IS NULL) THEN NEW.ID = GEN_ID(%1, 1);").arg(generator)
                                         : QStringLiteral("IF (NEW.ID IS NULL OR NEW.ID = 0) THEN NEW.ID = GEN_ID(%1, 1);")
                                               .arg(generator);
    return QStringLiteral("CREATE TRIGGER %1 FOR %2 ACTIVE BEFORE INSERT POSITION 0 AS\nBEGIN\n  %3\nEND")
        .arg(name, table, body);
}

QString IndexDef::createStatement() const
{
    return QStringLiteral("CREATE %1%2INDEX %3 ON %4 %5(%6)")
        .arg(unique ? QStringLiteral("UNIQUE ") : QString(), descending ? QStringLiteral("DESCENDING ") : QString(),
             name, table, computed ? QStringLiteral("COMPUTED BY ") : QString(), columns);
}

QString schemaVersion(const SchemaDef& schema)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const auto add = [&hash](const QString& text) { hash.addData((text + u'\n').toUtf8()); };
    for (const TableDef& t : schema.tables) {
        add(QStringLiteral("T %1 %2 %3").arg(t.name, t.generator).arg(t.primaryKey));
        add(createTableStatement(t));
        add(t.maintainedBy + u' ' + t.rebuild.join(u';'));
    }
    for (const QString& g : schema.generators)
        add(QStringLiteral("G ") + g);
    for (const TriggerDef& tr : schema.triggers)
        add(tr.createStatement());
    for (const IndexDef& ix : schema.indexes)
        add(ix.createStatement());
    for (const ColumnFill& f : schema.fills)
        add(QStringLiteral("F %1 %2 %3").arg(f.table, f.column, f.statement));
    for (const QString& ix : schema.retiredIndexes)
        add(QStringLiteral("R ") + ix);
    return QString::fromLatin1(hash.result().toHex());
}

const TableDef* SchemaDef::table(const QString& name) const
{
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

const SchemaDef& mainSchema()
{
    static const SchemaDef s = buildMain();
    return s;
}

const SchemaDef& localSchema()
{
    static const SchemaDef s = buildLocal();
    return s;
}
