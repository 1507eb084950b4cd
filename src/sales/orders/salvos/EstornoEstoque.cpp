#include "sales/orders/salvos/EstornoEstoque.h"

#include "sales/orders/gravacao/ComandosGravacao.h"
#include "sales/orders/gravacao/ContextoGravacao.h"
#include "shared/auditoria/Auditoria.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RegraEstoque.h"

#include <QList>
#include <QSqlQuery>

namespace pellurix {

namespace {

struct Cabecalho {
    QString tipo;
    QString venda;
    QString numero;
    QString jaBaixou;
    int filialEstoque = 0;
};

Cabecalho lerCabecalho(int chave)
{
    Cabecalho c;
    QSqlQuery q = Executa_Select(QStringLiteral("select TIPO_DOC, VENDA, NR_PED_ORC_OS, JA_BAIXOU_ESTOQ_CONTROLE_MESA, "
                                                "FILIAL_ESTOQUE from VEN_BASIC where CHAVE_TABELA = ?"),
        { chave });
    if (q.next()) {
        c.tipo = textoDoCampo(q, 0).trimmed();
        c.venda = textoDoCampo(q, 1).trimmed();
        c.numero = textoDoCampo(q, 2).trimmed();
        c.jaBaixou = textoDoCampo(q, 3).trimmed();
        c.filialEstoque = q.value(4).toInt();
    }
    return c;
}

bool estornar(const Cabecalho& c)
{
    if (Le_Config_Silencioso(QStringLiteral("NUM"), QStringLiteral("Pedido-Bx_Estoque_Pedido"), false).trimmed()
        != QLatin1String("S"))
        return false;
    return c.tipo == QLatin1String("PED") || (c.tipo == QLatin1String("ECF") && c.venda == QLatin1String("S"));
}

struct ItemSalvo {
    QString codigo;
    QString tipo;
    Decimal qtde;
};

QList<ItemSalvo> lerItens(int chave)
{
    QList<ItemSalvo> itens;
    QSqlQuery q
        = Executa_Select(QStringLiteral("select VI.CODIGO_PRODUTO, P.TIPO, VI.QTDE from VEN_ITENS VI left join "
                                        "PRODUTOS P on P.CODIGO = VI.CODIGO_PRODUTO where VI.CHAVE_TABELA = ? "
                                        "order by VI.ORDEM"),
            { chave });
    while (q.next())
        itens.append({ textoDoCampo(q, 0).trimmed(), textoDoCampo(q, 1).trimmed(), decimalDoCampo(q, 2) });
    return itens;
}

QString rotulo(OperacaoEstorno operacao)
{
    switch (operacao) {
    case OperacaoEstorno::CancelarPed:
        return QStringLiteral("CANC. PED");
    case OperacaoEstorno::CancelarCup:
        return QStringLiteral("CANC. CUP");
    case OperacaoEstorno::NovoAlt:
        break;
    }
    return QStringLiteral("ESTORN PED");
}

QString texto(const Decimal& valor)
{
    return valor.normalizado().toString();
}

void mostrar(const ContextoGravacao* c, const QString& linha)
{
    if (c)
        c->mostrar(linha);
}

} // namespace

bool EstornarEstoquePedido(int chave)
{
    return estornar(lerCabecalho(chave));
}

bool Estoque_Baixado_Pedido(int chave)
{
    const Cabecalho c = lerCabecalho(chave);
    return c.jaBaixou == QLatin1String("S") && estornar(c);
}

void ExtornaItensPed(OperacaoEstorno operacao, int chave, TDescTransacao& transacao, const ContextoGravacao* contexto)
{
    const TransacaoEmUso emUso(transacao);
    const Cabecalho cabecalho = lerCabecalho(chave);
    if (cabecalho.jaBaixou != QLatin1String("S") || !estornar(cabecalho))
        return;
    const QString coluna = QStringLiteral("ESTOQUE_ATUAL_FILIAL") + QString::number(cabecalho.filialEstoque);
    exigirNomeSql(coluna);
    const QString soma = QStringLiteral("UPDATE PRODUTOS SET %1 = COALESCE(%1, 0) + ? WHERE CODIGO = ?").arg(coluna);
    QStringList auditoria;
    const QString gorjeta = Produto_Gorjeta_Garcom();
    const QList<ItemSalvo> itens = lerItens(chave);
    QStringList produtos;
    for (const ItemSalvo& item : itens)
        produtos << item.codigo;
    const RegraEstoque regra(transacao, produtos);
    for (const ItemSalvo& item : itens) {
        if (!Produto_Move_Estoque(item.tipo, item.codigo, gorjeta))
            continue;
        try {
            for (const LinhaEstoque& linha : regra.linhas(item.codigo, item.qtde, SentidoEstoque::VoltaDoCliente)) {
                if (!linha.doProprio) {
                    mostrar(contexto,
                        QStringLiteral("- Inicio estorno de estoque, vinculado : ") + linha.codigo
                            + QStringLiteral(" - MSG-10052015172008x"));
                    Aplica_Linha_Estoque(transacao, linha, cabecalho.filialEstoque);
                    continue;
                }
                // One statement adds and answers the new stock: nothing can move it in between.
                QSqlQuery q = Cria_Query(soma + QStringLiteral(" RETURNING %1").arg(coluna));
                executar(q, { QVariant::fromValue(item.qtde), item.codigo });
                if (q.numRowsAffected() != 1 || !q.next())
                    continue; // a product no longer registered has no stock to receive
                const Decimal atual = decimalDoCampo(q, 0);
                auditoria << rotulo(operacao) + QLatin1Char(' ') + cabecalho.numero + QStringLiteral(", PROD=")
                        + item.codigo + QStringLiteral(" ANT=") + texto(atual - item.qtde)
                        + QStringLiteral(" ESTOR=") + texto(item.qtde) + QStringLiteral(" ATU=") + texto(atual);
            }
        } catch (const ErroBanco& erro) {
            // Another workstation's write of the same stock: the caller's unit runs again.
            if (conflitoDeConcorrencia(erro))
                throw;
            mostrar(contexto,
                QStringLiteral("- Erro estorno de estoque produto : ") + item.codigo
                    + QStringLiteral(" - MSG-10052015172045x"));
            mostrar(contexto, QStringLiteral("  Erro : ") + textoDoErro(erro));
            throw FalhaGravacao(textoDoErro(erro)
                    + QStringLiteral("||Erro tentando estornar os itens para o estoque. MSG-201502121118 ."),
                QStringLiteral("ERRO ESTORNO DE ITENS"));
        }
    }
    if (auditoria.isEmpty())
        return;
    if (contexto)
        contexto->log(QStringLiteral("ESTORNO"),
            QStringLiteral("Inicio auditoria de estorno de estoque NR_TRANSACAO=")
                + QString::number(transacao.IdTransacao));
    Auditoria_Sistema_Varios(QStringLiteral("E"), auditoria, transacao);
    if (contexto)
        contexto->log(QStringLiteral("ESTORNO"),
            QStringLiteral("Fim    auditoria de estorno de estoque NR_TRANSACAO=")
                + QString::number(transacao.IdTransacao));
}

} // namespace pellurix
