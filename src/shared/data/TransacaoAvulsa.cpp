#include "shared/data/TransacaoAvulsa.h"

#include "shared/core/Erros.h"
#include "shared/data/DadosCad.h"
#include "shared/data/SqlGenerico.h"

#include <QSqlQuery>

namespace pellurix {

namespace {
TF_DadosCad& dados()
{
    TF_DadosCad* d = F_DadosCad();
    if (!d)
        throw ErroBanco(QStringLiteral("Módulo de dados não criado."));
    return *d;
}
} // namespace

TransacaoAvulsa::TransacaoAvulsa(std::optional<int> esperaBloqueioS)
{
    TF_DadosCad& d = dados();
    do
        m_transacao.IdTransacao = Gera_ID_Transacao();
    while (m_transacao.IdTransacao == 0 || d.transacaoAberta(m_transacao.IdTransacao));
    // Starting a transaction puts it in use: the one in use before is given back at once.
    const quint32 anterior = d.usarTransacao(0);
    d.iniciarTransacao(m_transacao.IdTransacao, esperaBloqueioS);
    d.usarTransacao(anterior);
}

TransacaoAvulsa::~TransacaoAvulsa()
{
    if (m_concluida)
        return;
    try {
        RoolBack(m_transacao);
    } catch (const std::exception&) {
        // The connection went, and the transaction with it.
    }
}

int TransacaoAvulsa::executar(const QString& sql, const QVariantList& valores)
{
    int linhas = 0;
    emUso([&] {
        QSqlQuery q = Cria_Query(sql);
        pellurix::executar(q, valores);
        linhas = q.numRowsAffected();
    });
    return linhas;
}

void TransacaoAvulsa::emUso(const std::function<void()>& trabalho)
{
    // Gone with a lost connection: its statements must not run on their own instead.
    exigirTransacaoAberta(m_transacao);
    struct Devolve {
        quint32 anterior;
        ~Devolve()
        {
            if (TF_DadosCad* d = F_DadosCad())
                d->usarTransacao(anterior);
        }
    } devolve { dados().usarTransacao(m_transacao.IdTransacao) };
    trabalho();
}

void TransacaoAvulsa::commit()
{
    CommitTransa(m_transacao);
    m_concluida = true;
}

} // namespace pellurix
