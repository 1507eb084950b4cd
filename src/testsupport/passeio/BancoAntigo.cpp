#include "testsupport/passeio/BancoAntigo.h"

#include "shared/core/Erros.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/tests/estrutura/BancoVersao1.h"
#include "testsupport/passeio/estradas/GruposEstradas.h"

#include <QFile>
#include <QProcess>
#include <initializer_list>

namespace pellurix::passeio {

namespace {

// The banks the shop registered in its time (version 1 shipped only "999"): the cheques its clients gave name them.
QStringList bancosDaLojaAntiga()
{
    return { QStringLiteral("INSERT INTO BANCOS (CODIGO, ORDEM, NOME) VALUES ('237', 3, 'BRADESCO')") };
}

// The families whose rows an earlier version wrote in its own form. Each family's old rows join these lists: they are
// inserted in this order, before the upgrade, which they must meet as a shop's database meets it. The first give their
// statements; the others write their rows themselves (answering what failed).
const std::initializer_list<QStringList (*)()> kFamiliasAntigas = { bancosDaLojaAntiga, linhasAntigasDoCaixa };
const std::initializer_list<QStringList (*)()> kFamiliasQueGravam = { prepararLinhasAntigasDoFinanceiro };

QString rodarPrograma(const QString& programa, const QStringList& argumentos, const QString& saida = {})
{
    QProcess p;
    if (saida.isEmpty())
        p.setProcessChannelMode(QProcess::MergedChannels);
    else
        p.setStandardOutputFile(saida);
    p.start(programa, argumentos);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return programa + QStringLiteral(": ")
            + QString::fromLocal8Bit((p.readAllStandardError() + p.readAllStandardOutput()).right(3000));
    return {};
}

// The cities every installation got from the IBGE list beside the project (the frozen copy keeps the structure and
// the data files of version 1, not the rows its build generated).
QString cadastrarCidades(const QString& arquivo, const QString& pasta)
{
    const QString script = pasta + QStringLiteral("/cidades_versao1.sql");
    QFile f(script);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return QStringLiteral("não foi possível escrever ") + script;
    f.write(QStringLiteral("SET NAMES UTF8;\nCONNECT '%1' USER 'SYSDBA';\n").arg(arquivo).toUtf8());
    f.close();
    const QString cidades = pasta + QStringLiteral("/cidades.sql");
    if (const QString erro = rodarPrograma(QStringLiteral(PELLURIX_CIDADES_SH), {}, cidades); !erro.isEmpty())
        return erro;
    QFile lista(cidades);
    if (!lista.open(QIODevice::ReadOnly) || !f.open(QIODevice::Append))
        return QStringLiteral("lista das cidades não lida: ") + cidades;
    f.write(lista.readAll());
    f.write("COMMIT;\n");
    f.close();
    return rodarPrograma(QStringLiteral("isql-fb"),
        { QStringLiteral("-q"), QStringLiteral("-b"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
            QStringLiteral("-i"), script });
}

// The scripts of version 1 leave the database writing without waiting for the disk (a scratch database); a walk that
// kills its server needs it to wait, as an installation's does.
QString esperarDiscoNoBanco(const QString& arquivo)
{
    return rodarPrograma(QStringLiteral("gfix"),
        { QStringLiteral("-write"), QStringLiteral("sync"), arquivo, QStringLiteral("-user"),
            QStringLiteral("SYSDBA") });
}

} // namespace

QString criarBancoAntigo(const QString& arquivo, const QString& pasta, bool esperarDisco)
{
    QString erro = teste::Cria_Banco_Versao_1(arquivo, pasta);
    if (erro.isEmpty())
        erro = cadastrarCidades(arquivo, pasta);
    if (!erro.isEmpty() || !esperarDisco)
        return erro;
    return esperarDiscoNoBanco(arquivo);
}

QStringList inserirLinhasAntigas()
{
    QStringList comandos;
    for (const auto familia : kFamiliasAntigas)
        comandos << familia();
    try {
        TransacaoAvulsa transacao;
        for (const QString& comando : std::as_const(comandos))
            transacao.executar(comando);
        transacao.commit();
    } catch (const std::exception& e) {
        return { QStringLiteral("linhas antigas não gravadas: ") + textoDoErro(e) };
    }
    QStringList falhas;
    for (const auto familia : kFamiliasQueGravam)
        falhas << familia();
    return falhas;
}

QStringList linhasAntigasDoCaixa()
{
    // Keys and numbers drawn from the generators, as that version drew them; the values of version 1's columns only.
    const QString caixa = QStringLiteral(
        "INSERT INTO CAIXA (CHAVE_CAIXA, DATA, FILIAL, TURNO, DEPARTAMENTO, OPERADOR, NUMERO_CONTA, HISTORICO, VALOR, "
        "EXTRA_CAIXA) VALUES (NEXT VALUE FOR GEN_CAIXA_CHAVE, '2026-02-20', 1, '01', 'LOJA', NULL, %1, '%2', %3, 'N')");
    const QString receber = QStringLiteral(
        "INSERT INTO DUP_REC (NUMERO_DUPLIC, ORDEM, CHAVE_TABELA_VENDA, CODIGO_CLIENTE, FILIAL, NR_NF_OU_PEDIDO, "
        "PARCELA, HISTORICO, DATA_EMISSAO, DATA_VENCIMENTO, VALOR, VR_NF, SITUACAO, DATA_PAGAMENTO, VALOR_RECEBIDO, "
        "DESCONTOS, ACRESCIMOS, FORMA_PG, CODIGO_PORTADOR, IMPRESSO, FATURADO) VALUES ('%1', NEXT VALUE FOR "
        "GEN_DUP_REC_ORDEM, 0, 1, 1, '%1', '1', 'VENDA ANTIGA', '2026-02-02', '%2', %3, %3, '%4', %5, %6, 0, 0, 1, "
        "'999', 'N', 'N')");
    // The sale's rows name its key, the generator's last value.
    const QString venda = QStringLiteral("GEN_ID(CHAVE_VEN_BASIC, 0)");
    return {
        QStringLiteral("INSERT INTO AB_CAIX (FILIAL, DATA, TURNO, DEPARTAMENTO, OPERADOR, SITUACAO) VALUES (1, "
                       "'2026-02-20', '01', 'LOJA', NULL, 'F')"),
        caixa.arg(-17).arg(QStringLiteral("SALDO ANTERIOR")).arg(0),
        caixa.arg(-10).arg(QStringLiteral("TROCO")).arg(100),
        // Received in cash on that day, before a settlement kept its register day.
        receber.arg(QStringLiteral("ANT001"), QStringLiteral("2026-02-20"))
            .arg(50)
            .arg(QStringLiteral("Q"), QStringLiteral("'2026-02-20'"))
            .arg(50),
        // An order sold in cash on that day (two notebooks of the demo's), before a sale kept a version or its stock
        // a ledger: the product's stock already lowered.
        QStringLiteral(
            "INSERT INTO VEN_BASIC (CHAVE_TABELA, TIPO_DOC, NR_PED_ORC_OS, FILIAL, FILIAL_ESTOQUE, CODIGO_CLIENTE, "
            "CODIGO_VENDEDOR, ENTREGADOR, DATA_EMISSAO, HORA, TURNO, STATUS, VENDA, RECEBIDO, CANCELADO, DF, "
            "DESPACHADO, "
            "DATA_QUITACAO, BUSCA_GENERICA, DESCONTO_PERCENT, DESCONTO_VALOR, DESCONTO_TOTAL_VR, ACRESC_W15, FRETE, "
            "VR_TOTAL_LIQUIDO, VR_RECEBIDO, TROCO, VALOR_BONUS, CONTROLAR_BONUS, LOCAL_OS, ANDA_OS, "
            "JA_BAIXOU_ESTOQ_CONTROLE_MESA) VALUES (NEXT VALUE FOR CHAVE_VEN_BASIC, 'PED', 'PED01-' || NEXT VALUE "
            "FOR GEN_VEN_BASIC_PED_FILIAL01, 1, 1, 1, 1, 1, '2026-02-20', '10:30:00', '01', 'Q', 'S', 'N', 'N', 'S', "
            "'N', '2026-02-20', '', 0, 0, 0, 0, 0, 43.80, 43.80, 0, 0, 'N', 'I', 1, 'S')"),
        QStringLiteral("INSERT INTO VEN_ORCA (CHAVE_TABELA, CLIENTE, NOME_FANTASIA) VALUES (%1, 'CONSUMIDOR FINAL', "
                       "'CONSUMIDOR FINAL')")
            .arg(venda),
        QStringLiteral("INSERT INTO VEN_ITENS (CHAVE_TABELA, ORDEM, ORDEM_ITEM, CODIGO_PRODUTO, CODIGO_BARRA, "
                       "GR_PRECO_PROD, QTDE, VALOR_UNITARIO, VALOR_TOTAL, VALOR_TOTAL_COM_DESCONTO, DESCONTO_I17, "
                       "ACRESC_I17A, CUSTO_UNITARIO, NCM, CFOP_ITENS, SITUACAO_TRIB, CSOSN, ALIQUOTA_ICMS, "
                       "TOTALIZA_NA_NF) VALUES (%1, 1, 1, '000000003.52', 'SEM GTIN', 1, 2, 21.90, 43.80, 43.80, 0, "
                       "0, 9.90, '48202000', '5.102', '000', '102', 0, 'S')")
            .arg(venda),
        QStringLiteral("INSERT INTO VEN_PLANO (CHAVE_TABELA, ORDEM, CODIGO_PLANO, VENCIMENTO, VALOR, VALOR_BRUTO, "
                       "VR_DESCONTO, VR_LIQ_PECAS, VR_LIQ_SERV) VALUES (%1, 1, 1, '2026-02-20', 43.80, 43.80, 0, "
                       "43.80, 0)")
            .arg(venda),
        QStringLiteral("UPDATE PRODUTOS SET ESTOQUE_ATUAL_FILIAL1 = ESTOQUE_ATUAL_FILIAL1 - 2 WHERE CODIGO_PRODUTO = "
                       "'000000003.52'"),
        // The closing counts the carry, the supply, that receipt and that sale.
        caixa.arg(-16).arg(QStringLiteral("SALDO DE CAIXA")).arg(QStringLiteral("193.80")),
        receber.arg(QStringLiteral("ANT002"), QStringLiteral("2026-03-10"))
            .arg(80)
            .arg(QStringLiteral("A"), QStringLiteral("NULL"))
            .arg(0),
    };
}

} // namespace pellurix::passeio
