/*
 * Supplies the e-mail screens with texts an installation can override. The two word lists come
 * from the CONFIG row of the logged branch and share one parser, while the terms of use come from
 * a file in the system folder. Each source has a built-in fallback, but the lists and the terms
 * treat an empty override differently. Values are read again on each call, so a change takes
 * effect without a restart.
 */
#include "email/AjustesEmail.h"

#include "platform/Caminhos.h"
#include "shared/core/Sessao.h"
#include "shared/data/SqlGenerico.h"

#include <QFile>
#include <QSqlQuery>

namespace pellurix::email {

namespace {
// The entries of a branch setting in upper case; the default when the branch has no row for it (an empty
// row is a choice: no entry).
QStringList lista(const QString& chave, const QStringList& padrao)
{
    QSqlQuery q = Executa_Select(QStringLiteral("SELECT CONTEUDO FROM CONFIG WHERE FILIAL = ? AND SECAO_CAMPO = ?"),
        { sessao().iCodigoFilial, chave.toUpper() });
    // A missing row gives the default, while an existing empty row goes on to the loop and gives
    // an empty list.
    if (!q.next())
        return padrao;
    QStringList entradas;
    // " @hotmail. ;;@live." gives "@HOTMAIL." and "@LIVE.". Entries come out in upper case, so the
    // text compared with them must be upper case too.
    for (const QString& parte : q.value(0).toString().split(QLatin1Char(';'))) {
        const QString e = parte.trimmed().toUpper();
        if (!e.isEmpty())
            entradas << e;
    }
    return entradas;
}

const char* const kTermosPadrao
    = "Prezado usuário, o envio de email é uma cortesia de nossa empresa, nao somos provedores deste serviço, nesses "
      "provedores ocorre problemas e/ou mudanças em suas políticas a todo momento no que se refere a conteúdos que "
      "podem ou nao ser enviados / recebidos, isto tanto do lado do REMETENTE quanto do DESTINATÁRIO, lamentamos "
      "muito, mas por este motivo, NAO É POSSÍVEL DARMOS GARANTIA DO ENVIO / RECEBIMENTO desta mensagem de email. Os "
      "provedores devem aceitar anexos, links, disparo por aplicativos, pode ainda ocorrer de sua mensagem cair na "
      "caixa de SPAM (lixo eletrônico) do seu cliente. Para amenizar e contornar um pouco esses problemas externos, "
      "criamos a possibilidade de voce utilizar até 5 contas de email REMETENTE diferentes, mas só tem sentido se for "
      "de PROVEDORES DIFERENTES, exemplo: 1 conta do TERRA, outra do UOL, e assim por diante, planos básicos de "
      "provedores conceituados podem ser encontrados por até R$9,90/Mes, disponibilizamos como cortesia duas contas "
      "nossas de provedores diferentes para voce usar, mas nada impede de voce ter mais tres opçoes de contas "
      "próprias de outros provedores diferentes como forma de ter menos problemas, assim voce tenta enviar pela "
      "conta 1 de remetente, se tiver problemas, pode ainda tentar com mais 4 outras opçoes de remetentes. Se ainda "
      "tiver problemas, voce mesmo pode anexar o PDF em seu email (WebMail  ou  OutLook), o arquivo a se anexado se "
      "encontra na <\\Pasta do Sistema\\Enviados>.  Ao continuar, voce está concordando com esses termos de uso";
} // namespace

QStringList Dominios_Sem_Acento()
{
    return lista(kChaveDominiosSemAcento, { QStringLiteral("@HOTMAIL.") });
}

QStringList Palavras_Oculta_Conta_Assinatura()
{
    return lista(kChaveOcultaContaAssinatura, { QStringLiteral("QUORVAN"), QStringLiteral("PELLURIX") });
}

QString Termos_Uso_Email()
{
    // The folder is joined without a separator, so sPastaSistema has to end with one.
    QFile arquivo(plataforma::caminhoLocal(sessao().sPastaSistema + QStringLiteral("Dados\\TermosUsoEmail.txt")));
    if (arquivo.open(QIODevice::ReadOnly)) {
        const QString texto = QString::fromUtf8(arquivo.readAll()).trimmed();
        // Unlike the lists, a blank file does not count as a choice: it falls through to the
        // built-in terms, as an unreadable one does.
        if (!texto.isEmpty())
            return texto;
    }
    return QString::fromUtf8(kTermosPadrao);
}

} // namespace pellurix::email
