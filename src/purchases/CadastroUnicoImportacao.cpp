#include "purchases/CadastroUnicoImportacao.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/sistema/RotinasSistema.h"

#include <QSqlQuery>

namespace pellurix::compras {

bool Prepara_Trava_Cadastro_Importacao()
{
    const QString filial = QStringLiteral("1");
    return Existe_Chave_Config(kTravaCadastroImportacao, filial)
        || ConfigGrava_Filial(kTravaCadastroImportacao, QString(), QStringLiteral("N"), filial);
}

ProdutoEncontrado Produto_Ja_Cadastrado_Importacao(
    const QStringList& codigosBarra, const QString& codigoFornecedor, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    // The holder is written so the row's new version is this unit's: a second registration waits on it.
    QSqlQuery trava = Cria_Query(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = 1"));
    executar(trava,
        { Nome_Computador() + QLatin1Char(' ')
                + plataforma::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
            kTravaCadastroImportacao });
    if (trava.numRowsAffected() <= 0)
        throw Erro(QStringLiteral("A linha de trava do cadastro de produtos da importação de XML não existe."));
    for (const QString& barra : codigosBarra)
        if (const ProdutoEncontrado p = Localiza_Produto_Por_Codigo_Barras(barra); !p.codigo.isEmpty())
            return p;
    return Localiza_Produto_Por_Pesquisa1(codigoFornecedor);
}

} // namespace pellurix::compras
