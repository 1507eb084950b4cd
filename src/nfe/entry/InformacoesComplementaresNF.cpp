/*
 * Settles the text of the NF's complementary information in two steps. Lines of the NF that
 * mention approximate taxes are blanked first; then the memo comes either from a one-time
 * conversion of the branch's settings or, when blank, from those settings as they stand. The
 * conversion flag in the settings decides between the two, and an NF being altered or cloned never
 * starts the conversion.
 */
#include "nfe/entry/InformacoesComplementaresNF.h"

#include "shared/config/Configuracao.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"

namespace pellurix::nfe {

namespace {
QString chaveObs(int n)
{
    return QStringLiteral("Nota_Fiscal-Obs%1").arg(n);
}

QStringList obsConfiguradas()
{
    QStringList linhas;
    for (int n = 1; n <= 7; ++n)
        linhas << Config_NF(chaveObs(n));
    return linhas;
}

void gravarConfig(const QString& chave, const QString& valor, TDescTransacao& transacao)
{
    RodaSqlGenerico(QStringLiteral("UPDATE CONFIG SET CONTEUDO = ? WHERE UPPER(SECAO_CAMPO) = ? AND FILIAL = ?"),
        transacao, { valor, chave.toUpper(), sessao().iCodigoFilial });
}

// A row missing would make an update write nothing: the conversion would be lost, and repeated.
void garantirLinha(const QString& chave)
{
    if (Consulta_Valor_SQL(QStringLiteral("SELECT COUNT(*) FROM CONFIG WHERE SECAO_CAMPO = ? AND FILIAL = ?"),
            { chave.toUpper(), sessao().iCodigoFilial })
            .toInt()
        == 0)
        ConfigGrava(chave, QString(), QStringLiteral("N"));
}

// The seven lines become the memo, kept in the first four settings 1000 characters each; all or nothing.
void converter(NotaEntrada& nota)
{
    // Only the four keys that receive text and the flag need a row; keys 5 to 7 are merely
    // blanked, so a missing row there loses nothing.
    for (int n = 1; n <= 4; ++n)
        garantirLinha(chaveObs(n));
    garantirLinha(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"));
    QStringList linhas = obsConfiguradas();
    for (QString& linha : linhas)
        linha = linha.trimmed();
    const QString memo = linhas.join(QLatin1Char('\n'));
    try {
        UnidadeDeTrabalho unidade(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"));
        // The old lines were read into the memo above, so all seven can be blanked here; 5 to 7
        // must end empty because later reads join all seven.
        for (int n = 1; n <= 7; ++n)
            gravarConfig(chaveObs(n), QString(), unidade);
        // A memo of 2300 characters gives blocks of 1000, 1000 and 300, and an empty fourth.
        for (int n = 1; n <= 4; ++n)
            gravarConfig(chaveObs(n), memo.mid((n - 1) * 1000, 1000), unidade);
        gravarConfig(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP"), QStringLiteral("S"), unidade);
        unidade.commit();
        // Set only after the commit: a failed conversion leaves the NF's memo as it was.
        nota.totais.infoComplementar = memo;
    } catch (const std::exception& erro) {
        ExibeMsg(
            QStringLiteral("Não foi possível converter as informações complementares da NF.||") + textoDoErro(erro),
            QStringLiteral("INFORMAÇÕES COMPLEMENTARES"), MsgErro);
    }
}
} // namespace

void Prepara_Informacoes_Complementares(NotaEntrada& nota)
{
    for (QString& obs : nota.totais.obs) {
        const QString maiusculo = obs.toUpper();
        if (maiusculo.contains(QStringLiteral("VALOR")) && maiusculo.contains(QStringLiteral("APROXIMADO"))
            && maiusculo.contains(QStringLiteral("TRIBUTOS")))
            obs.clear();
    }
    const QString modo = nota.cab.modoEdicao;
    if (modo != QLatin1String("ALTERANDO") && modo != QLatin1String("CLONANDO")
        && Config_NF(QStringLiteral("NFE_JA_CONVERTEU_INF_COMP")).trimmed() != QLatin1String("S")) {
        converter(nota);
        return;
    }
    // Joined without a separator, since the blocks are cut at 1000 characters and may break inside
    // a word.
    if (nota.totais.infoComplementar.isEmpty())
        nota.totais.infoComplementar = obsConfiguradas().join(QString());
}

} // namespace pellurix::nfe
