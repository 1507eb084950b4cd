#include "nfe/emission/OrigemGravacaoNF.h"

#include "nfe/entry/UtilitariosItens.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"

namespace pellurix::nfe {

QList<qint64> Documentos_Origem_NF(const NotaEntrada& nota)
{
    QList<qint64> chaves;
    if (nota.iChaveTabelaOrigemNF > 0)
        chaves << nota.iChaveTabelaOrigemNF;
    for (const qint64 chave : nota.pedidosSelecionados)
        if (chave > 0 && !chaves.contains(chave))
            chaves << chave;
    return chaves;
}

void Estorna_Estoque_Alteracao_NF(qint64 chave, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    const QString texto = QString::number(chave);
    if (MostraCampo_Txt(QStringLiteral("VEN_BASIC"), QStringLiteral("CHAVE_TABELA"), texto, QStringLiteral("CANCELADO"))
            .trimmed()
        == QLatin1String("S"))
        return;
    const QString operacao
        = MostraCampo_Txt(QStringLiteral("VEN_NF"), QStringLiteral("CHAVE_TABELA"), texto, QStringLiteral("OPERACAO"))
              .trimmed();
    ExtornarItensNF(operacao.left(1), texto, transacao);
}

} // namespace pellurix::nfe
