#include "purchases/CadastroUnicoImportacao.h"

#include "platform/Relogio.h"
#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/data/Concorrencia.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/data/TransacaoAvulsa.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/sistema/RotinasSistema.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QThread>

namespace pellurix::compras {

bool Prepara_Trava_Cadastro_Importacao()
{
    if (Existe_Chave_Config(kTravaCadastroImportacao, QStringLiteral("1")))
        return true;
    // Only inserted, never updated: a registration may hold the row locked by now.
    try {
        TransacaoAvulsa escrita;
        escrita.emUso([&] {
            const qint64 chave = Proxima_Chave_Generator(
                QStringLiteral("CONFIG_GENERATOR"), QStringLiteral("CONFIG"), QStringLiteral("CHAVE_CONFIG"));
            InsereRegisto(QStringLiteral("CONFIG"),
                { QStringLiteral("CHAVE_CONFIG"), QStringLiteral("SECAO_CAMPO"), QStringLiteral("CONTEUDO"),
                    QStringLiteral("FILIAL") },
                { chave, kTravaCadastroImportacao, QString(), 1 }, escrita.transacao());
        });
        escrita.commit();
        return true;
    } catch (const std::exception& erro) {
        ExibeMsg(textoDoErro(erro) + QStringLiteral("|O produto não foi cadastrado."),
            QStringLiteral("Cadastro de Produtos"), MsgErro);
        return false;
    }
}

namespace {

constexpr qint64 kEsperaTravaCadastroMs = 15000;

// The holder is written so the row's new version is this unit's: a second registration waits on it. The one that
// waited for a registration that committed gets an update conflict; in its read-committed transaction the same
// update then goes through, so it tries again until the wait is spent.
void travaCadastroImportacao()
{
    const QVariantList valores { Nome_Computador() + QLatin1Char(' ')
            + plataforma::agora().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")),
        kTravaCadastroImportacao };
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        try {
            QSqlQuery trava
                = Cria_Query(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE SECAO_CAMPO = ? AND FILIAL = 1"));
            executar(trava, valores);
            if (trava.numRowsAffected() <= 0)
                throw Erro(QStringLiteral("A linha de trava do cadastro de produtos da importação de XML não existe."));
            return;
        } catch (const std::exception& erro) {
            if (!Conflito_Concorrencia(erro))
                throw;
            if (espera.elapsed() > kEsperaTravaCadastroMs)
                throw Erro(QStringLiteral("Outra estação está cadastrando produtos pela importação de XML.|Aguarde o "
                                          "término e grave novamente."));
            QThread::msleep(20);
        }
    }
}

} // namespace

ProdutoEncontrado Produto_Ja_Cadastrado_Importacao(
    const QStringList& codigosBarra, const QString& codigoFornecedor, TDescTransacao& transacao)
{
    const TransacaoEmUso emUso(transacao);
    travaCadastroImportacao();
    for (const QString& barra : codigosBarra)
        if (const ProdutoEncontrado p = Localiza_Produto_Por_Codigo_Barras(barra); !p.codigo.isEmpty())
            return p;
    return Localiza_Produto_Por_Pesquisa1(codigoFornecedor);
}

} // namespace pellurix::compras
