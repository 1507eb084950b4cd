#include "nfe/entry/UtilitariosItens.h"

#include "nfe/entry/FechamentoNF.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/ValoresSql.h"
#include "shared/estoque/Estoque.h"
#include "shared/estoque/RegraEstoque.h"
#include "shared/mensagens/Dialogos.h"

#include <optional>
#include "shared/mensagens/EstadoInterface.h"
#include "shared/numeros/FormatoNumero.h"
#include "shared/numeros/Numeros.h"
#include "shared/vendas/VinculosDocumento.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace pellurix::nfe {

void ExtornarItensNF(const QString& operacao, const QString& chaveNF, TDescTransacao& transacao)
{
    const QString letra = operacao.trimmed().toUpper();
    const bool saida = letra == QLatin1String("S") || letra == QLatin1String("R");
    if (!saida && letra != QLatin1String("E"))
        return;
    const SentidoEstoque sentido = saida ? SentidoEstoque::VoltaDoCliente : SentidoEstoque::Saida;
    const qlonglong chave = chaveNF.trimmed().toLongLong();
    struct Item {
        QString produto;
        Decimal qtde;
    };
    QList<Item> itens; // read whole first: the writes run on the same connection
    QSqlQuery q = Executa_Select(
        QStringLiteral("SELECT CODIGO_PRODUTO, QTDE FROM VEN_ITENS WHERE CHAVE_TABELA = ? ORDER BY ORDEM"), { chave });
    while (q.next())
        itens.append({ textoDoCampo(q, 0), decimalDoCampo(q, 1) });
    QString pedido;
    Pedido_Baixou_Estoque_NF(chaveNF.trimmed(), pedido);
    if (Config_NF(QStringLiteral("Nota_Fiscal-Baixar_Estoque")).trimmed() != QLatin1String("S")
        || pedido.trimmed() != QLatin1String("0"))
        return;
    exigirTransacaoAberta(transacao);
    const int filial
        = MostraCampo_Num(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), chaveNF.trimmed(), QStringLiteral("FILIAL"))
              .toInt();
    QStringList produtos;
    for (const Item& item : itens)
        produtos << item.produto;
    const RegraEstoque regra(transacao, produtos);
    for (const Item& item : itens)
        regra.mover(transacao, item.produto, filial, item.qtde, sentido);
}

QHash<QString, QString> Valores_Por_Codigos(
    const QString& tabela, const QString& chave, const QString& coluna, const QStringList& codigos)
{
    exigirNomeSql(tabela);
    exigirNomeSql(chave);
    exigirNomeSql(coluna);
    constexpr int kGrupo = 200;
    QHash<QString, QString> valores;
    QStringList unicos = codigos;
    unicos.removeDuplicates();
    for (qsizetype inicio = 0; inicio < unicos.size(); inicio += kGrupo) {
        const QStringList grupo = unicos.mid(inicio, kGrupo);
        QStringList marcas(grupo.size(), QStringLiteral("?"));
        QVariantList vinculos;
        for (const QString& codigo : grupo)
            vinculos << codigo;
        QSqlQuery q = Executa_Select(QStringLiteral("SELECT %1, %2 FROM %3 WHERE %1 IN (%4)")
                                         .arg(chave, coluna, tabela, marcas.join(QStringLiteral(", "))),
            vinculos);
        while (q.next())
            valores.insert(textoDoCampo(q, 0), textoDoCampo(q, 1));
    }
    return valores;
}

Decimal AtualizaPesoProdutosNF(NotaEntrada& nota)
{
    if (Config_NF(QStringLiteral("Nota_Fiscal-PesoAutomatico")).trimmed() != QLatin1String("S"))
        return {};
    Decimal peso;
    for (const ItemNF& item : nota.itens) {
        const QString texto
            = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.CODIGO, QStringLiteral("PESO"));
        peso += Converte_Texto_Float(texto) * item.QTDE;
    }
    peso = peso.arredondado(3, Arredondamento::MeioParaCima);
    nota.totais.pesoBruto = peso;
    nota.totais.pesoLiquido = peso;
    return peso;
}

int Limite_Complemento(const QString& nomeBase)
{
    return qMax(0, 59 - int(nomeBase.size()));
}

bool Edita_Complemento_Produto(ItemNF& item)
{
    if (Config_NF(QStringLiteral("Pedido-ComplementoProduto")).trimmed() != QLatin1String("S"))
        return true;
    const QString base
        = MostraCampo_Txt(QStringLiteral("PRODUTOS"), QStringLiteral("CODIGO"), item.CODIGO, QStringLiteral("NOME"));
    if (base.trimmed().isEmpty())
        return true;
    const int tamanho = int(base.size());
    QString complemento = item.NOME.mid(tamanho + 1, qMax(0, 60 - tamanho));
    Exibe_DialogoBox(QStringLiteral("Complemento/Grade"), QStringLiteral("Descrição"), complemento,
        Limite_Complemento(base), QString(), false, false, QString(), complemento);
    if (estadoInterface().bDialogoCancelado)
        return false;
    item.NOME = base + QLatin1Char(' ') + complemento.left(Limite_Complemento(base));
    return true;
}

QString Sem_Ponto_E_Virgula(const QString& texto)
{
    return QString(texto).remove(QLatin1Char(';'));
}

QString ConverteObsPara_Aproveitamento_DeCredito(const NotaEntrada& nota, const QString& memo)
{
    const QString taxa = Le_Config_Silencioso(
        QStringLiteral("NUM"), QStringLiteral("Nota_Fiscal_Eletronica_Aliquota_do_Mes_EPP_Simples"), false)
                             .trimmed();
    const Decimal aliquota = taxa.isEmpty() ? Decimal() : Converte_Texto_Float(taxa);
    QString textoTaxa;
    try {
        textoTaxa = Formata_Valor_Decimal(taxa.isEmpty() ? QStringLiteral("0") : taxa, false);
    } catch (const Erro&) {
        textoTaxa = formatarComMascara(aliquota, QStringLiteral(",0.00"));
    }
    const Decimal credito = (TotaisItens_Retorna(nota) * aliquota).dividido(Decimal(100), 10, Arredondamento::MeioParaCima);
    QString resultado = memo;
    resultado.replace(QStringLiteral("<valor_aproveitamento>"), formatarComMascara(credito, QStringLiteral(",0.00")),
        Qt::CaseInsensitive);
    resultado.replace(QStringLiteral("<aliquota_do_mes>"), textoTaxa, Qt::CaseInsensitive);
    return resultado;
}

} // namespace pellurix::nfe
