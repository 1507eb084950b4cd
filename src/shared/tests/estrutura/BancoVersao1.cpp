/*
 * Builds a Firebird database from a stored SQL script, then fills its tables with as many rows as
 * the caller asks for. Creation goes through the command line tools: small scripts are written to
 * a folder and run one after another, each step only if the one before succeeded, and errors
 * travel back as text, where empty means success. Filling goes through the program's own data
 * layer instead: for each table one model row is inserted, then multiplied by SQL expressions over
 * a counter I. The tables must exist before they are filled, and all rows go in under a single
 * transaction.
 */
#include "shared/tests/estrutura/BancoVersao1.h"

#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "testsupport/ReplicaLinhas.h"

#include <QFile>
#include <QProcess>
#include <algorithm>

namespace pellurix::teste {

namespace {

// Returns an empty string on success, otherwise the message to show. The folder must already
// exist, since opening a QFile creates no directories. The file is closed when f leaves scope, so
// its text is on disk before the caller starts the tool that reads it.
QString escrever(const QString& caminho, const QString& texto)
{
    QFile f(caminho);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("não foi possível escrever ") + caminho;
    f.write(texto.toUtf8());
    return {};
}

// Blocks until the program ends, for at most 300000 ms (five minutes), and returns an empty string
// only for a normal exit with code 0. Past the limit, the QProcess destructor kills the program
// still running.
QString executar(const QString& programa, const QStringList& argumentos)
{
    QProcess p;
    // Standard error joins standard output, so the single readAll() below picks up the tool's
    // error text too.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    // waitForFinished() is false both on time-out and when the program could not start; in the
    // latter case the message may hold little more than the program's name. The exit status is
    // tested before the code because the code means nothing after a crash. Only the last 3000
    // bytes of output are kept, the end being where a script that stops on error reports it.
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + QStringLiteral(": ") + QString::fromUtf8(p.readAll().right(3000));
    return {};
}

// With -b isql stops at the first failing statement and exits with an error code, which executar()
// turns into a message; without it, later statements would still run. -ch UTF8 matches the
// encoding escrever() uses.
QString isql(const QString& script)
{
    return executar(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"), QStringLiteral("-i"),
            script });
}

// A table's first row as the test writes it, and its copies.
struct TabelaDosPassos {
    // Must insert exactly the row that the condition in copias selects (such as M.ORDEM = 1), or
    // there is nothing to copy. Kept to ASCII, as it is read with fromLatin1().
    const char* modelo; // INSERT of the first row
    ModeloLinhas copias;
};

} // namespace

// Returns an empty string on success or the first error met. arquivo must not exist yet, because
// CREATE DATABASE refuses to overwrite, and its path goes between single quotes in the scripts, so
// it must contain none.
QString Cria_Banco_Versao_1(const QString& arquivo, const QString& pasta)
{
    const QString criacao = pasta + QStringLiteral("/criar_versao1.sql");
    // The dialect is set before CREATE DATABASE because the new database takes it from the
    // session.
    QString erro = escrever(criacao,
        QStringLiteral("SET SQL DIALECT 3;\nCREATE DATABASE '") + arquivo
            + QStringLiteral("' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n"));
    if (erro.isEmpty())
        erro = isql(criacao);
    // Turns forced writes off before the load, so the server does not wait for the disk on each
    // page written. This trades crash resistance for speed.
    if (erro.isEmpty())
        erro = executar(QStringLiteral("gfix"),
            { QStringLiteral("-write"), QStringLiteral("async"), arquivo, QStringLiteral("-user"), QStringLiteral("SYSDBA") });
    if (!erro.isEmpty())
        return erro;
    QFile congelado(QStringLiteral(PELLURIX_BANCO_VERSAO_1));
    if (!congelado.open(QIODevice::ReadOnly))
        return QStringLiteral("não foi possível ler ") + congelado.fileName();
    const QString carga = pasta + QStringLiteral("/versao1.sql");
    // SET NAMES has to come before CONNECT, since it applies to the connection opened next. The
    // server then converts the script's UTF-8 text to the database's WIN1252.
    erro = escrever(carga,
        QStringLiteral("SET SQL DIALECT 3;\nSET NAMES UTF8;\nCONNECT '") + arquivo + QStringLiteral("' USER 'SYSDBA';\n")
            + QString::fromUtf8(congelado.readAll()));
    return erro.isEmpty() ? isql(carga) : erro;
}

// linhas is the total per table, model row included. Returns the table names in the order they
// were filled.
QStringList Povoa_Tabelas_Dos_Passos(int linhas)
{
    // The repeats: a cheque's number, amount and day come back after three quarters of the cheques (7 days apart,
    // so the day repeats too), an access key after nineteen twentieths of the purchases.
    const int cheques = std::max(7, linhas * 3 / 4 / 7 * 7);
    // With linhas = 1000, chaves is 950 and cheques is 750 cut down to 749, a multiple of 7. The
    // minimums of 1 and 7 keep the MOD divisors below from being zero when linhas is small.
    const int chaves = std::max(1, linhas * 19 / 20);
    const QString umAMais = QStringLiteral("M.%1 + I");
    // Pairs a column with its shifted value. Columns that refer to another table's key shift by
    // the same I, so row 5 of TROCA_PEDIDO still points at row 5 of TROCA.
    const auto chave = [&umAMais](const char* coluna) {
        return std::pair { QString::fromLatin1(coluna), umAMais.arg(QLatin1String(coluna)) };
    };
    // Spreads dates over 365 days from the model's: from 2024-01-01, I = 364 gives 2024-12-30 and
    // I = 365 starts again at 2024-01-01.
    const auto noAno = [](const char* coluna) {
        return std::pair { QString::fromLatin1(coluna), QStringLiteral("DATEADD(MOD(I, 365) DAY TO M.%1)").arg(QLatin1String(coluna)) };
    };
    // The model's '000000' stands for I = 0. With cheques = 749, I = 750 gives '000001' again, the
    // same as I = 1. Six digits suffice up to a million distinct cheques; beyond that LPAD would
    // cut the number.
    const QString numeroCheque = QStringLiteral("LPAD(MOD(I, %1), 6, '0')").arg(cheques);
    const QString diaCheque = QStringLiteral("DATEADD(MOD(I, 7) DAY TO M.%1)");
    // Each entry holds the model INSERT, then the table, the condition that finds the model, and
    // the columns that vary per copy. Some expressions group or mix rows on purpose: 1 + I / 3 is
    // integer division, so adjustment 1 covers the model and I = 1 and 2, and I = 3 opens
    // adjustment 2; MOD(I, 4) cycles through four document types.
    const TabelaDosPassos tabelas[] = {
        { "INSERT INTO CHEQ_PRE (CHAVE_CHEQ_PRE, FILIAL, NUMERO_CHEQ, VALOR_CHEQ, SITUACAO, BAIXA) VALUES (1, 1, "
          "'000000', 50, 'B', '2024-01-01')",
            { QStringLiteral("CHEQ_PRE"), QStringLiteral("M.CHAVE_CHEQ_PRE = 1"),
                { chave("CHAVE_CHEQ_PRE"), { QStringLiteral("NUMERO_CHEQ"), numeroCheque },
                    { QStringLiteral("BAIXA"), diaCheque.arg(QLatin1String("BAIXA")) } } } },
        { "INSERT INTO MOV_BANC (CHAVE_MOV_BANC, FILIAL, NUMERO_DOC, VALOR, DATA_LCTO, DATA_CAIXA, DEBITO_CREDITO, "
          "TIPO_LANCAMENTO, SALDO) VALUES (1, 1, '000000', 50, '2024-01-01', '2024-01-01', 'C', 'DC', 0)",
            { QStringLiteral("MOV_BANC"), QStringLiteral("M.CHAVE_MOV_BANC = 1"),
                { chave("CHAVE_MOV_BANC"), { QStringLiteral("NUMERO_DOC"), numeroCheque },
                    { QStringLiteral("DATA_LCTO"), diaCheque.arg(QLatin1String("DATA_LCTO")) },
                    { QStringLiteral("DATA_CAIXA"), diaCheque.arg(QLatin1String("DATA_CAIXA")) } } } },
        { "INSERT INTO LOTE_CART (ORDEM, FILIAL, NUMERO_LOTE) VALUES (1, 1, '1_PARC1')",
            { QStringLiteral("LOTE_CART"), QStringLiteral("M.ORDEM = 1"),
                { chave("ORDEM"), { QStringLiteral("NUMERO_LOTE"), QStringLiteral("(1 + I) || '_PARC' || MOD(I, 3)") } } } },
        { "INSERT INTO CONFIG (CHAVE_CONFIG, SECAO_CAMPO, CONTEUDO, FILIAL) VALUES (1000000, 'TESTE-0', 'X', 1)",
            { QStringLiteral("CONFIG"), QStringLiteral("M.CHAVE_CONFIG = 1000000"),
                { chave("CHAVE_CONFIG"), { QStringLiteral("SECAO_CAMPO"), QStringLiteral("'TESTE-' || I") } } } },
        { "INSERT INTO AJUST_EST (ORDEM, NUMERO_AJUSTE, FILIAL) VALUES (1, 1, 1)",
            { QStringLiteral("AJUST_EST"), QStringLiteral("M.ORDEM = 1"),
                { chave("ORDEM"), { QStringLiteral("NUMERO_AJUSTE"), QStringLiteral("1 + I / 3") } } } },
        { "INSERT INTO DUP_PAG (CHAVE_DUP_PAG, NUMERO_DOC, FILIAL, DATA_VENCIMENTO, DATA_PAGAMENTO) VALUES (1, 'D1', 1, "
          "'2024-01-01', '2024-01-01')",
            { QStringLiteral("DUP_PAG"), QStringLiteral("M.CHAVE_DUP_PAG = 1"),
                { chave("CHAVE_DUP_PAG"), { QStringLiteral("NUMERO_DOC"), QStringLiteral("'D' || (1 + I)") },
                    noAno("DATA_VENCIMENTO"), noAno("DATA_PAGAMENTO") } } },
        { "INSERT INTO INSTRUCAO_BCO (CODIGO, DESCRICAO) VALUES (1, 'INSTRUCAO')",
            { QStringLiteral("INSTRUCAO_BCO"), QStringLiteral("M.CODIGO = 1"), { chave("CODIGO") } } },
        { "INSERT INTO TROCA (CHAVE_TROCA, FILIAL, DATA) VALUES (1, 1, '2024-01-01')",
            { QStringLiteral("TROCA"), QStringLiteral("M.CHAVE_TROCA = 1"), { chave("CHAVE_TROCA"), noAno("DATA") } } },
        { "INSERT INTO TROCA_PEDIDO (CHAVE, CHAVE_TROCA, CHAVE_VENBASIC) VALUES (1, 1, 1)",
            { QStringLiteral("TROCA_PEDIDO"), QStringLiteral("M.CHAVE = 1"),
                { chave("CHAVE"), chave("CHAVE_TROCA"), chave("CHAVE_VENBASIC") } } },
        { "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, FILIAL, DATA_VENCIMENTO, DATA_PAGAMENTO, NOSSO_NUMERO) VALUES "
          "('R1', 1, 1, '2024-01-01', '2024-01-01', '00001')",
            { QStringLiteral("DUP_REC"), QStringLiteral("M.ORDEM = 1"),
                { chave("ORDEM"), { QStringLiteral("NUMERO_DUPLIC"), QStringLiteral("'R' || (1 + I)") },
                    { QStringLiteral("NOSSO_NUMERO"), QStringLiteral("LPAD(1 + I, 8, '0')") }, noAno("DATA_VENCIMENTO"),
                    noAno("DATA_PAGAMENTO") } } },
        { "INSERT INTO FORNECE (CODIGO, NOME) VALUES (100000, 'FORNECEDOR')",
            { QStringLiteral("FORNECE"), QStringLiteral("M.CODIGO = 100000"), { chave("CODIGO") } } },
        { "INSERT INTO COM_BASIC (CHAVE_COMPRA, DATA, TIPO, FILIAL, CHAVE_NF_E) VALUES (1, '2024-01-01', 'NF', 1, "
          "LPAD('0', 44, '3'))",
            { QStringLiteral("COM_BASIC"), QStringLiteral("M.CHAVE_COMPRA = 1"),
                { chave("CHAVE_COMPRA"), noAno("DATA"),
                    { QStringLiteral("TIPO"), QStringLiteral("IIF(MOD(I, 10) = 0, 'OC', 'NF')") },
                    { QStringLiteral("CHAVE_NF_E"), QStringLiteral("LPAD(MOD(I, %1), 44, '3')").arg(chaves) } } } },
        { "INSERT INTO COM_ITENS (CHAVE_COMPRA, ORDEM, QTDE) VALUES (1, 1, 1)",
            { QStringLiteral("COM_ITENS"), QStringLiteral("M.CHAVE_COMPRA = 1"), { chave("CHAVE_COMPRA") } } },
        { "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, FILIAL, DATA_EMISSAO, DATA_FECHAMENTO, NR_NF) VALUES (1, 'NFC', "
          "1, '2024-01-01', '2024-01-01', 1)",
            { QStringLiteral("VEN_BASIC"), QStringLiteral("M.CHAVE_TABELA = 1"),
                { chave("CHAVE_TABELA"), chave("NR_NF"), noAno("DATA_EMISSAO"), noAno("DATA_FECHAMENTO"),
                    { QStringLiteral("TIPO_DOC"),
                        QStringLiteral("CASE MOD(I, 4) WHEN 0 THEN 'NFC' WHEN 1 THEN 'NF' WHEN 2 THEN 'NFS' ELSE 'PED' END") } } } },
        { "INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, VALOR_UNITARIO) VALUES (1, 1, 10)",
            { QStringLiteral("VEN_ITENS"), QStringLiteral("M.CHAVE_TABELA = 1"),
                { chave("CHAVE_TABELA"), { QStringLiteral("VALOR_UNITARIO"), QStringLiteral("M.VALOR_UNITARIO + MOD(I, 97)") } } } },
        { "INSERT INTO VEN_NF (CHAVE_TABELA, STATUS_NF) VALUES (1, '100')",
            { QStringLiteral("VEN_NF"), QStringLiteral("M.CHAVE_TABELA = 1"),
                { chave("CHAVE_TABELA"), { QStringLiteral("STATUS_NF"), QStringLiteral("IIF(MOD(I, 5) = 0, NULL, '100')") } } } },
        { "INSERT INTO VEN_NFS_T1 (CHAVE_TABELA_T1C1, DATA_RPS_T1C2, SERV_VALOR_T1C9, STATUS_T1C44, FILIAL_T1C45) VALUES (1, "
          "'2024-01-01', 10, 'A', 1)",
            { QStringLiteral("VEN_NFS_T1"), QStringLiteral("M.CHAVE_TABELA_T1C1 = 1"),
                { chave("CHAVE_TABELA_T1C1"), noAno("DATA_RPS_T1C2") } } },
        { "INSERT INTO TRF_BASIC (CHAVE_TRANSF, ORIGEM, DESTINO, CHAVE_VENDA) VALUES (1, 1, 1, 1)",
            { QStringLiteral("TRF_BASIC"), QStringLiteral("M.CHAVE_TRANSF = 1"),
                { chave("CHAVE_TRANSF"), chave("CHAVE_VENDA") } } },
        // The stock the ledger's opening reads, in two branches.
        { "INSERT INTO PRODUTOS (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1, ESTOQUE_ATUAL_FILIAL3) VALUES ('Q1', 'PRODUTO', 10, "
          "2.5)",
            { QStringLiteral("PRODUTOS"), QStringLiteral("M.CODIGO = 'Q1'"),
                { { QStringLiteral("CODIGO"), QStringLiteral("'Q' || (1 + I)") } } } },
        { "INSERT INTO SUB_PRODUTO (CODIGO, NOME, ESTOQUE_ATUAL_FILIAL1) VALUES ('S1', 'SUB', 3)",
            { QStringLiteral("SUB_PRODUTO"), QStringLiteral("M.CODIGO = 'S1'"),
                { { QStringLiteral("CODIGO"), QStringLiteral("'S' || (1 + I)") } } } },
    };
    QStringList nomes;
    // One transaction covers all the tables: an exception on the way leaves without commit() and
    // rolls everything back.
    UnidadeDeTrabalho u;
    // The model goes in first because its copies are made from it, in the same transaction. It
    // counts as one of the rows, hence linhas - 1 copies.
    for (const TabelaDosPassos& t : tabelas) {
        RodaSqlGenerico(QString::fromLatin1(t.modelo), u);
        Replica_Linhas(t.copias, linhas - 1, u);
        nomes << t.copias.tabela;
    }
    u.commit();
    return nomes;
}

} // namespace pellurix::teste
