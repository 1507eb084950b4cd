/*
 * Compares the tax codes and rates in the fiscal printer's memory with the ones the database holds
 * for the logged-in branch. Both public checks read the printer through lerAliquotas, under a wait
 * notice, and stop if the driver is missing or the list is empty. Compara_AliquotasECF_ComBD goes
 * through the TRIBUTOS table, corrects differing rates and reports codes the printer lacks.
 * ExisteTodosTributos_NoECF_Daruma looks at one sale's items and changes nothing, answering
 * whether the coupon can be printed.
 */
#include "devices/AliquotasDaruma.h"

#include "devices/ApoioImpressoraFiscal.h"
#include "devices/ImpressoraFiscal.h"
#include "shared/core/Erros.h"
#include "shared/core/Sessao.h"
#include "shared/data/EscritaLogada.h"
#include "shared/data/SqlGenerico.h"
#include "shared/data/Transacao.h"
#include "shared/mensagens/ExibeMsg.h"
#include "shared/numeros/Numeros.h"
#include "shared/sistema/AvisoAguarde.h"

#include <QSqlQuery>
#include <optional>

namespace pellurix {

namespace {
const QString kAguarde = QStringLiteral("Aguarde carregando alíquotas do ECF");

// The printer's list split at the first "|": the codes, and beside each the rate (the five characters
// after the bar, "18,00").
struct AliquotasECF {
    QStringList codigos;
    QStringList aliquotas;
};

// The rates the Daruma printer holds; nullopt when its driver is missing (already told).
std::optional<AliquotasECF> lerAliquotas()
{
    // A missing driver gives nullopt, while a driver that returns no lines gives empty lists;
    // callers warn only in the second case.
    DriverImpressoraFiscal* driver = driverImpressoraFiscal(EcfDaruma);
    if (!driver)
        return std::nullopt;
    AliquotasECF lidas;
    for (const QString& linha : driver->aliquotas()) {
        const int barra = linha.indexOf(QLatin1Char('|'));
        // A line without a bar becomes a code with an empty rate, which keeps the lists the same
        // length. For "A|18,00 x" the code is "A" and the rate "18,00".
        lidas.codigos << (barra < 0 ? linha : linha.left(barra));
        lidas.aliquotas << (barra < 0 ? QString() : linha.mid(barra + 1, 5));
    }
    return lidas;
}

// Returns the advice once if FF, II or NU occurs among the missing codes in either case, otherwise
// an empty text. The ", " between codes stops two neighbours from forming a match: "F" and "F"
// join as "F, F", which does not contain "FF".
QString conselhoSubstituicao(const QStringList& faltantes)
{
    const QString todos = faltantes.join(QStringLiteral(", ")).toUpper();
    for (const char* codigo : { "FF", "II", "NU" })
        if (todos.contains(QLatin1String(codigo)))
            return QStringLiteral("Para evitar a exclusao de alguns, peça ao seu suporte técnico para substituir os "
                                  "seguintes tributos do cadastro: FF, NU, II pelos respectivos F1, N1, I1.");
    return {};
}

// Each correction has its own unit of work and commits at once, so those already made stay if a
// later one fails. The condition needs the branch as well as the code, since the same code can
// exist in other branches.
void corrigirImposto(const QString& codigo, const Decimal& aliquota)
{
    UnidadeDeTrabalho unidade;
    AlteraRegistro(QStringLiteral("TRIBUTOS"), QStringLiteral("IMPOSTO"), QVariant::fromValue(aliquota),
        Condicao(QStringLiteral(" Where CODIGO= ? and CODIGO_FILIAL=?"), { codigo, sessao().iCodigoFilial }), unidade);
    unidade.commit();
}
} // namespace

// Shown when the driver was found but returned no tax at all, a case both checks treat as a failed
// reading and not as a printer lacking every code.
void Aviso_Daruma_Sem_Tributos()
{
    ExibeMsg(QStringLiteral(
                 "Provavelmente seu ECF DARUMA está desligado, ou nao plugado na porta do computador - "
                 "MSG-22122015193655 |É possível também que a biblioteca da Daruma (o driver do fabricante) nao esteja "
                 "instalada neste computador, ou que o usuário do sistema nao tenha acesso à porta do ECF.||Por este "
                 "motivo, nao foi encontrado nenhum tributo na memória do ECF, consequentemente nao foi possível "
                 "carregar e comparar os tributos, e provavelmente voce nao conseguirá também emitir cupom fiscal.||"
                 "Porém se voce tem certeza de que está tudo ligado e a biblioteca instalada, entao com o sistema "
                 "fechado tente excluir o arquivo DarumaFrameWork.xml que se encontra na pasta principal deste "
                 "sistema, mas faça uma cópia do mesmo antes da exclusao, assim este arquivo xml será recriado "
                 "automaticamente pela biblioteca da Daruma com as configuraçoes padrao deste ECF. "),
        QStringLiteral("LEITURA AUTOMÁTICA DOS TRIBUTOS ECF DARUMA"), MsgInformacao);
}

void Compara_AliquotasECF_ComBD()
{
    std::optional<AliquotasECF> ecf;
    {
        // The block ends the wait notice's life before any message below is shown; the early
        // return closes it as well.
        const AvisoAguardeAberto aguarde(kAguarde);
        // In presentation mode or with another printer model nothing is read, compared or told.
        if (Modo_Apresentacao_ECF() || Retorna_TipoImpressoraFiscal() != EcfDaruma)
            return;
        ecf = lerAliquotas();
    }
    if (!ecf)
        return;
    // Without this stop every code in TRIBUTOS would count as missing, and the user would be told
    // to delete them all.
    if (ecf->codigos.isEmpty()) {
        Aviso_Daruma_Sem_Tributos();
        return;
    }
    struct Tributo {
        QString codigo;
        Decimal imposto;
    };
    QList<Tributo> tributos; // read whole first: the corrections run on the same connection
    QSqlQuery q = Executa_Select(
        QStringLiteral("select CODIGO, IMPOSTO from TRIBUTOS where CODIGO_FILIAL = ? order by CODIGO "),
        { sessao().iCodigoFilial });
    while (q.next())
        tributos.append({ textoDoCampo(q, 0), decimalDoCampo(q, 1) });

    QStringList faltantes;
    bool corrigiu = false;
    for (const Tributo& t : tributos) {
        // The position found in the codes also selects the rate below, which relies on the
        // parallel lists.
        const int i = Indice_Na_Lista(t.codigo, ecf->codigos);
        if (i < 0) {
            faltantes << t.codigo;
            continue;
        }
        const std::optional<Decimal> aliquota = lerNumero(ecf->aliquotas[i].trimmed());
        // An unreadable rate leaves IMPOSTO as it is, and an equal one avoids a needless write and
        // the correction message. With "18,00" in the printer and 17 stored, the row is updated to
        // 18.
        if (!aliquota || *aliquota == t.imposto)
            continue;
        corrigirImposto(t.codigo, *aliquota);
        corrigiu = true;
    }
    // Told once after the loop, however many rates changed; missing codes get a separate message,
    // so both can appear in one run.
    if (corrigiu)
        ExibeMsg(
            QStringLiteral("OK, alguns tributos foram corrigidos automaticamente |onde o campo TRIBUTOS->IMPOSTO foi "
                           "alterado |conforme a informaçao extraído da memória do seu ECF. "),
            QStringLiteral("CORREÇAO TRIBUTOS"), MsgInformacao);
    if (!faltantes.isEmpty())
        ExibeMsg(
            QStringLiteral("O Sistema consegiu comunicar com sucesso com seu ECF - MSG-22122015205248, porém os "
                           "seguintes códigos de tributos da tabela TRIBUTOS da filial logada nao foram encontrados "
                           "na memória do seu ECF e é IMPORTANTE que esses códigos de tributos sejam excluídos do "
                           "\"Cadastro de Tributos(ECF) de vendas internas\" para evitar erros no momento da "
                           "impressao de ITENS no ECF, os códigos de tributos a excluir sao:|")
                + faltantes.join(QStringLiteral(", ")) + QLatin1Char('|') + conselhoSubstituicao(faltantes)
                + QStringLiteral("||A nao conclusao desta solicitaçao acima, nao impede voce de imprimir cupom fiscal, "
                                 "deste que nao seja de algum produto com cadastro de alíquotas (códigos de tributos) "
                                 "inexistentes na memória do ECF."),
            QStringLiteral("CÓDIGOS DE TRIBUTOS/ALÍQUOTAS NAO ENCONTRADAS NO ECF"), MsgErro);
}

// Returns true only if each item's tax code is in the printer's list. Rates are not compared here,
// and the printer model is not tested, so the caller must already know this printer is the one in
// use.
bool ExisteTodosTributos_NoECF_Daruma(int chaveVenda)
{
    std::optional<AliquotasECF> ecf;
    {
        const AvisoAguardeAberto aguarde(kAguarde);
        ecf = lerAliquotas();
    }
    // A printer that could not be read counts as a refusal: without its list no item can be
    // confirmed.
    if (!ecf)
        return false;
    if (ecf->codigos.isEmpty()) {
        Aviso_Daruma_Sem_Tributos();
        return false;
    }
    // The left join keeps items whose product has no tax row for this branch; an inner join would
    // drop them and let the sale pass unchecked.
    QSqlQuery itens
        = Executa_Select(QStringLiteral("select I.ORDEM, I.CODIGO_PRODUTO, T.CODIGO_TRIBUTO from VEN_ITENS I "
                                        "left join PRODUTOS_TRIB T on T.CODIGO_PRODUTO = I.CODIGO_PRODUTO "
                                        "and T.CODIGO_FILIAL = ? where I.CHAVE_TABELA = ? order by I.ORDEM"),
            { sessao().iCodigoFilial, chaveVenda });
    while (itens.next()) {
        const QString codigo = textoDoCampo(itens, 2);
        if (Indice_Na_Lista(codigo, ecf->codigos) >= 0)
            continue;
        // Stops at the first item not matched, in ORDEM sequence, so a sale with several wrong
        // items reports one per attempt.
        ExibeMsg(QStringLiteral("Tributo ") + codigo
                + QStringLiteral(" é inválido para seu ECF. |Veja o item de ordem ") + textoDoCampo(itens, 0)
                + QStringLiteral(" |e código produto ") + textoDoCampo(itens, 1) + QStringLiteral(" |e Filial ")
                + QString::number(sessao().iCodigoFilial)
                + QStringLiteral(". |Para que este cupom fiscal seja impresso, |voce deverá corrigir os tributos "
                                 "inválidos no cadastro dos produtos."),
            QStringLiteral("Erro de tributos no cupom fiscal"), MsgErro);
        return false;
    }
    // Also reached by a sale without items, as there is nothing to refuse.
    return true;
}

} // namespace pellurix
